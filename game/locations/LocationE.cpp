// TLocationE: construction, the saved state, the build of the five sub-scenes and the hint chain, the sub-scene
// switch with the searches' HUD layouts, the ambient loops, E4's and E5's searches and the registrations.
#include "game/locations/LocationE.h"
#include "game/locations/LocationERows.h"

#include "app/MivoAppBase.h"
#include "base/System.h"
#include "base/Utils.h"
#include "bindings/BoundCall.h"
#include "bindings/FunctionInfoRecord.h"
#include "game/core/ActiveObject.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemContainer.h"
#include "game/core/ItemSlot.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/LocationFactory.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/profile/NotebookData.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/Scene.h"
#include "scene/Transform.h"
#include "game/core/SoundIds.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/vector.hpp>

#include <cfloat>
#include <cstdlib>

namespace Mivo {


namespace {

const char* const kWaterSound = Snd::SND_E2_WATER;
const char* const kArrowSound = Snd::SND_COMMON_LOCATION_PTR;
const char* const kMacroSound = Snd::SND_COMMON_MACRO_PTR;

// The two sound loops' first ticks are silent once per run of the program.
bool sTreeFirstTick = true;
bool sAnimalFirstTick = true;

// Each row pairs the key of a label in the sub-scene's own strings with the type name handed to
// AddHiddenType. SetUpList walks exactly four rows, so a table of another length needs that loop
// changed too.
const char* const kE5Entries[][2] = {{"HO_R", "R"}, {"HO_RR", "RR"}, {"HO_G", "G"}, {"HO_Y", "Y"}};
const char* const kE4Entries[][2] = {{"HO_Bat", "Bat"}, {"HO_Bird", "Bird"}, {"HO_Spider", "Spider"}, {"HO_Snake", "Snake"}};

using Saved = TLocationE::sSavedFields;
using Binding = TLocationBase::sRowBinding<TLocationE>;
using E = TLocationE;

// The handlers of each sub-scene's rows. E1's button slot comes between the table and the gates.
constexpr Binding kE1TableBindings[] = {
    {ERows::E1Tree1, {nullptr, &E::mE1TreeUse}},
    {ERows::E1Tree2, {nullptr, &E::mE1TreeUse}},
    {ERows::E1Tree3, {nullptr, &E::mE1TreeUse}},
    {ERows::E1Table, {nullptr, &E::mE1TableUse, &Saved::e1Table}},
};
// The check runs at compile time against the row count in ERows, so an edit to the bindings or to
// the rows has to pass it before the program builds.
static_assert(TLocationBase::BindsRowsOnce(kE1TableBindings, ERows::kE1TableCount), "E1 table's bindings");
// Gate 2 has no handler row here, though ERows names it. The built gates go to mF.e1Gates by
// index, and BuildE1 gives gate 2 its arrow and minigame pointer from there.
constexpr Binding kE1GateBindings[] = {
    {ERows::E1Gate1, {nullptr, &E::mE1GatesTest}},
    {ERows::E1Gate3, {nullptr, &E::mE1GatesTest}},
};
static_assert(TLocationBase::BindsRowsOnce(kE1GateBindings, ERows::kE1GatesCount), "E1 gates' bindings");
// A row holds the click handler, then the use handler, then the saved field that keeps the built
// object. What is left out is null: the stones answer both click and use, while the way to E2 has
// a click handler alone.
constexpr Binding kE1Bindings[] = {
    {ERows::E1Lianas, {nullptr, &E::mE1LianasUse, &Saved::e1Lianas}},
    {ERows::E1GotoE2, {&E::mGotoE2}},
    {ERows::E1Root, {nullptr, &E::mE1RootUse}},
    {ERows::E1Stones, {&E::mE1StonesClick, &E::mE1StonesUse}},
    {ERows::E1Footprints, {&E::mE1FootprintsClick, nullptr, &Saved::e1Footprints}},
    {ERows::E1Branch, {nullptr, &E::mE1BranchUse}},
};
static_assert(TLocationBase::BindsRowsOnce(kE1Bindings, ERows::kE1Count), "E1's bindings");
constexpr Binding kE2Bindings[] = {
    {ERows::E2Balance, {nullptr, &E::mE2Balance1Use}},
    {ERows::E2Root, {nullptr, &E::mE2RootUse}},
    {ERows::E2Tree, {nullptr, &E::mE2TreeUse}},
    {ERows::E2Stream, {nullptr, &E::mE2StreamUse}},
    {ERows::E2GotoE1, {&E::mGotoE1}},
    {ERows::E2Rim, {&E::mE2RimClick}},
};
static_assert(TLocationBase::BindsRowsOnce(kE2Bindings, ERows::kE2Count), "E2's bindings");
constexpr Binding kE3StatueBindings[] = {
    {ERows::E3Statute1, {nullptr, &E::mE3Statute1Use}},
    {ERows::E3Statute2, {nullptr, &E::mE3Statute2Use}},
};
static_assert(TLocationBase::BindsRowsOnce(kE3StatueBindings, ERows::kE3StatuesCount), "E3 statues' bindings");
constexpr Binding kE3Bindings[] = {
    {ERows::E3Cabinet, {&E::mE3CabinetClick, &E::mE3CabinetUse}},
    {ERows::E3Pedestal, {nullptr, &E::mE3PedestalUse, &Saved::e3Pedestal}},
    {ERows::E3GotoE1, {&E::mGotoE1}},
};
static_assert(TLocationBase::BindsRowsOnce(kE3Bindings, ERows::kE3Count), "E3's bindings");
constexpr Binding kE4Bindings[] = {
    {ERows::E4StoneShelf1, {nullptr, &E::mE4Shelf1Use, &Saved::e4Shelf1}},
    {ERows::E4StoneShelf2, {nullptr, &E::mE4Shelf2Use, &Saved::e4Shelf2}},
    {ERows::E4GotoE1, {&E::mGotoE1}},
};
static_assert(TLocationBase::BindsRowsOnce(kE4Bindings, ERows::kE4Count), "E4's bindings");
constexpr Binding kE5Bindings[] = {
    {ERows::E5GotoE1, {&E::mGotoE1}},
};
static_assert(TLocationBase::BindsRowsOnce(kE5Bindings, ERows::kE5Count), "E5's bindings");

} // namespace

// The text a delayed message shows: one for the whole program, as the last call left it.
std::string& TLocationE::DelayedMessageText()
{
    // Built on the first call and shared by every TLocationE object. It outlives them, so a new
    // location still sees the last text until ResetProcessState clears it.
    static std::string text;
    return text;
}

// Puts back what belongs to the program and not to one location: both first-tick flags and the
// delayed text. Building a new TLocationE leaves these three as they are, so a fresh start within
// one process has to come through here.
void TLocationE::ResetProcessState()
{
    sTreeFirstTick = true;
    sAnimalFirstTick = true;
    DelayedMessageText().clear();
}

// Stays true until a tree tick comes due while E1, E2 or E5 is current; ticks in E3 and E4 leave
// the flag alone.
bool TLocationE::IsTreeTickPending()
{
    return sTreeFirstTick;
}

bool TLocationE::IsAnimalTickPending()
{
    return sAnimalFirstTick;
}

TLocationE::TLocationE(MivoAppBase* app) : TLocationBase(app)
{
    SetUpSubGames({&mE1, &mE2, &mE3, &mE4, &mE5});
    GiveOwnSubGamesScenes();
    // BuildE1 runs with no switch before it, so it relies on E1 being current already. The
    // constructor and mReset both see to that.
    SetCurrentSubGame(&mE1);
}

// ResetOwnState deliberately carries the two search lists over, so they have to be released by
// hand after it.
TLocationE::~TLocationE()
{
    ReleaseShared();
    mMatchingGame.reset();
    mSlidersGame.reset();
    mHiddenMatchingGame.reset();
    ResetOwnState();
    mF.E4HiddenObjects.reset();
    mF.E5HiddenObjects.reset();
}

const TLocationBase::sLocationDesc& TLocationE::GetDesc() const
{
    // The lambda fills the description on the first call, and later calls from any instance get
    // the same object, so the returned reference stays valid.
    static const sLocationDesc desc = [] {
        sLocationDesc d;
        d.mNotebookId = "E1";
        for (int i = 1; i <= 5; ++i) {
            d.mLocalizedFiles.push_back("properties\\localized\\E" + std::to_string(i) + ".xml");
        }
        d.mSceneFiles = {std::begin(ERows::kSceneFiles), std::end(ERows::kSceneFiles)};
        d.mCriticalMoments = "properties/CryticMoments/E1.xml";
        // The rim of E2 and the cabinet of E3; the footprints of E1.
        d.mObservations = 2;
        d.mTraces = 1;
        d.mGivesMachete = true;
        d.mGroups = {"MacroE1", "MacroE2", "MacroE3", "MacroE4", "MacroE5_HO", "Cutscene4"};
        d.mAtlases = {"properties/atlases/Location_E1_atlas.xml", "properties/atlases/Location_E2_atlas.xml",
                      "properties/atlases/Location_E3_atlas.xml", "properties/atlases/Location_E4_atlas.xml",
                      "properties/atlases/Location_E5_atlas.xml"};
        d.mMinigameGroups = {"SlidersGame", "TwoMatchingMinigame", "HiddenMatchingElements"};
        d.mMinigameAtlases = {"properties/atlases/Minigame_Sliders_atlas.xml",
                              "properties/atlases/Minigame_HiddenMatching_atlas.xml",
                              "properties/atlases/Minigame_TwoMatching_atlas.xml"};
        // The cutscene names its own needs: besides its own group it takes E1's group and atlas.
        d.mCutscenes = {{kCutscene4, {"Cutscene4", "MacroE1"}, {"properties/atlases/Location_E1_atlas.xml"}}};
        return d;
    }();
    return desc;
}

// ---------------------------------------------------------------- state

void TLocationE::ResetOwnState()
{
    // Every handle of the save except the two lists, which mReset replaces.
    const bool axeNoticeShown = mF.axeNoticeShown;
    // These copies keep the lists alive while the whole struct is overwritten. BuildScene depends
    // on it: it sets the lists up and places them in the scenes before it calls this method.
    const std::shared_ptr<HiddenObjectsList> e4 = mF.E4HiddenObjects;
    const std::shared_ptr<HiddenObjectsList> e5 = mF.E5HiddenObjects;
    // Assigning a default struct clears each field without naming it. A field added to
    // sSavedFields is therefore reset as well, unless it is carried across like the axe notice and
    // the two lists.
    mF = sSavedFields();
    mF.axeNoticeShown = axeNoticeShown;
    mF.E4HiddenObjects = e4;
    mF.E5HiddenObjects = e5;
    mMatchingGame.reset();
    mSlidersGame.reset();
    mHiddenMatchingGame.reset();
}

void TLocationE::Close()
{
    // On its way out E writes no save over the one its hand-over left.
    if (mLeavingE)
        return;
    TLocationBase::Close();
}

void TLocationE::mReset()
{
    TLocationBase::mReset();
    if (mCurrentSubGame != nullptr)
        mCurrentSubGame->mObjects.clear();
    // New lists, registered with this location; the build sets their colour to white again.
    const std::shared_ptr<TakeUseGamesBase> self = GetSelfPtr();
    // With no self pointer to register with, plain unregistered lists are made, so both handles
    // are filled either way.
    mF.E5HiddenObjects = self ? HiddenObjectsList::Create(self, "E5HO") : std::make_shared<HiddenObjectsList>("E5HO");
    mF.E4HiddenObjects = self ? HiddenObjectsList::Create(self, "E4HO") : std::make_shared<HiddenObjectsList>("E4HO");
    for (const std::shared_ptr<HiddenObjectsList>& list : {mF.E5HiddenObjects, mF.E4HiddenObjects})
        if (list)
            list->SetFoundColor(Color(192, 192, 255, 255));
    // Sets the sub-scene directly and not through SwitchToSubScene, so a reset changes neither the
    // HUD nor the arrival flags.
    SetCurrentSubGame(&mE1);
}

template <class Archive>
void TLocationE::Fields(Archive& ar)
{
    // One body serves both writing and reading, as & does either depending on the archive. The
    // order of the fields is thus the save format: a binary archive stores no field names, so
    // adding, dropping or swapping one shifts what is read for those after it.
    ar & mF.axeNoticeShown & mF.figureItem & mF.e1ButtonSlot & mF.e1Table & mF.e1Footprints;
    for (auto& gate : mF.e1Gates)
        ar & gate;
    for (auto& pointer : mF.gatePointers)
        ar & pointer;
    for (auto& arrow : mF.arrows)
        ar & arrow;
    ar & mF.e3Pedestal & mF.e1Lianas & mF.E5HiddenObjects & mF.E4HiddenObjects & mF.e4SearchItems & mF.e4Shelf1 &
        mF.e4Shelf2;
    ar & mF.lianasOnTable & mF.buttonPressed & mF.tableSignsLit & mF.scaleOnBalance & mF.rockOnBalance &
        mF.e2RootCut & mF.statue1Hand & mF.statue2Hat & mF.statue2Fruits & mF.statue1Water & mF.e5SearchDone &
        mF.e4SearchActive & mF.footprintsRevealed & mF.gameLaunched;
    // The loop variable has to be a reference: with a copy, reading would fill a temporary and
    // leave the array unchanged.
    for (bool& open : mF.gateOpen)
        ar & open;
    for (bool& arrival : mF.ArrivalFlags)
        ar & arrival;
    ar & mF.statueStages & mF.hammerHitsLeft & mF.axeCuts;
}

void TLocationE::AfterRead()
{
    // The water depends on the current sub-scene and on arrows[5], so it is settled once the read
    // is over.
    UpdateWaterSound();
}

void TLocationE::CancelPending()
{
    // The loops are not saved, and the load took the build's away: a continued game gets them anew.
    RestartLoops();
    // The way back from E4 stays clickable over whatever the load raised.
    if (const std::shared_ptr<ChangeLocationPtr>& arrow = mF.arrows[7])
        if (const std::shared_ptr<ActiveObject> target = arrow->GetTarget())
            if (target->GetButton())
                target->BringButtonToFront();
    ShowModalLayer(false);
    // A save made while E5's entry text showed holds the visit but not the search the text's closing starts.
    StartE5Search();
}

// ---------------------------------------------------------------- helpers

bool TLocationE::InSearch(const sSubGame* subGame) const
{
    // E5 counts as a search from the very start until it is won, even before its list has started.
    // E4 counts only between the figure being put on a shelf and the last find, so an early visit
    // to E4 keeps the inventory.
    return (subGame == &mE5 && !mF.e5SearchDone) || (subGame == &mE4 && mF.e4SearchActive);
}

std::shared_ptr<HiddenObjectsList> TLocationE::ListOf(const sSubGame* subGame) const
{
    // Gives null for E1, E2 and E3; HudToList and HudTo both accept that.
    return subGame == &mE5 ? mF.E5HiddenObjects : subGame == &mE4 ? mF.E4HiddenObjects : nullptr;
}

template <class W>
void TLocationE::HudTo(int mode, const std::shared_ptr<W>& shown)
{
    // With no menu there is no mode to change, so the widget is switched on at once. With a menu
    // the activation is handed over as a call along with the mode.
    if (!mMenu) {
        if (shown)
            shown->mSetActive(true);
        return;
    }
    if (shown)
        mMenu->ChangeMode(mode, nsFunctionInfo::Bind(&W::mSetActive, shown, true));
    else
        mMenu->ChangeMode(mode, nullptr);
}

void TLocationE::HudToInventory()
{
    // Mode 0 goes with the inventory and mode 1 with a search list, as in HudToList.
    HudTo(0, mInventory);
}

void TLocationE::HudToList(const std::shared_ptr<HiddenObjectsList>& list)
{
    // The list is switched off first, so that it turns active through the call given to the menu
    // and not before.
    if (list)
        list->mSetActive(false);
    HudTo(1, list);
}

void TLocationE::UpdateWaterSound()
{
    // arrows[5] is E2's way back, made in BuildE2. During the build the switch to E2 comes before
    // BuildE2, so the arrow is still null and the water stays off. FLT_MAX as the length lets the
    // sound run until it is stopped.
    if (mCurrentSubGame == &mE2 && mF.arrows[5])
        PlaySound(kWaterSound, 0, 0.5, true, FLT_MAX, false);
    else
        StopSound(kWaterSound, true);
}

// ---------------------------------------------------------------- the sub-scene switch

void TLocationE::SwitchToSubScene(sSubGame* target)
{
    // A switch to the current sub-scene does nothing at all: no HUD change and no arrival flag.
    // mE4SpawnAxe relies on this when the player is still in E4.
    if (target == nullptr || target == mCurrentSubGame)
        return;
    // Leaving a search is handled before entering one. Going straight from one search to another
    // therefore passes through the inventory's mode and ends in the list's mode.
    if (InSearch(mCurrentSubGame)) {
        if (mInventory)
            mInventory->mSetActive(false);
        HudToInventory();
    }
    // The carried item is dropped before the inventory gives way to the list. InSearch looks at
    // the target here, so E4 gets the list only if its search is already running.
    if (InSearch(target)) {
        DropCarriedItem();
        if (mInventory)
            mInventory->mSetActive(false);
        HudToList(ListOf(target));
    }
    // Read before the switch, so that it tells about earlier visits and not about the one now
    // beginning.
    const bool visited = target->mVisited;
    SwitchSubGame(target);
    // Only a first visit brings E5's entry text, whose closing starts the search.
    if (visited)
        StartE5Search();
    // The position in mSubGames5 is also the index into ArrivalFlags, so the two must keep the
    // same order. Arriving clears the flag of the sub-scene now current and leaves the others.
    for (size_t i = 0; i < mSubGames5.size(); ++i)
        if (mSubGames5[i] == mCurrentSubGame)
            mF.ArrivalFlags[i] = false;
    UpdateWaterSound();
}

void TLocationE::mGotoE1(ActiveObject&)
{
    SwitchToSubScene(&mE1);
}

// The notebook marks the sub-scene discovered on the way in.
void TLocationE::GoToDiscovered(sSubGame& target, const char* notebookId)
{
    // With no app or no notebook the mark is skipped, but the player still moves.
    if (MivoAppBase* app = GetLocationApp())
        if (const std::shared_ptr<NotebookInfo> notebook = NotebookOf(app))
            notebook->MarkLocationDiscovered(notebookId);
    SwitchToSubScene(&target);
}

void TLocationE::mGotoE2(ActiveObject&) { GoToDiscovered(mE2, "E2"); }
void TLocationE::mGotoE3(ActiveObject&) { GoToDiscovered(mE3, "E3"); }
void TLocationE::mGotoE4(ActiveObject&) { GoToDiscovered(mE4, "E4"); }
void TLocationE::mGotoE5(ActiveObject&) { GoToDiscovered(mE5, "E5"); }

void TLocationE::OnItemPicked()
{
    // Nothing carried means nothing to react to. The branches below all read mCarried's name or
    // pass it to a list.
    if (!mCarried)
        return;
    // Taking the better rock swaps the picture of the balance: the loaded scale and its rope go,
    // and Balance2 stands in their place.
    if (mCurrentSubGame == &mE2 && mCarried->GetName() == "BetterRock") {
        SetVisible("_root.Balance4", false);
        SetVisible("_root.Rope4", false);
        SetVisible("_root.Balance2", true);
    }
    // In E5 any picked item is offered to the list, which decides whether it counts. The return
    // keeps E4's handling out of it.
    if (mCurrentSubGame == &mE5 && mF.E5HiddenObjects) {
        mF.E5HiddenObjects->TryPickItem(mCarried);
        return;
    }
    if (mCurrentSubGame != &mE4)
        return;
    // The glow switched on by mE4SpawnAxe goes out at the first pick. The notice comes once: the
    // flag is saved and ResetOwnState keeps it.
    if (mCarried->GetName() == "Axe" && !mF.axeNoticeShown) {
        SetVisible("_root.AxeGlow", false);
        if (mCriticalMoments2)
            ShowTimedMessage(mCriticalMoments2);
        // Set even when the notice's scene is not there, so a later pick does not try again.
        mF.axeNoticeShown = true;
    }
    if (mF.E4HiddenObjects)
        mF.E4HiddenObjects->TryPickItem(mCarried);
}

void TLocationE::OnPanelClosed()
{
    // The base goes first. What follows checks its own conditions, so a panel closed in another
    // sub-scene starts nothing.
    TLocationBase::OnPanelClosed();
    // After the first balloon in E5 went.
    StartE5Search();
}

// Can be called at any time and repeatedly, because it acts only in E5 with an unfinished search
// and a list neither started nor finished. A closing panel, a later visit and a loaded game all
// come through here.
void TLocationE::StartE5Search()
{
    const std::shared_ptr<HiddenObjectsList>& list = mF.E5HiddenObjects;
    if (mCurrentSubGame == &mE5 && !mF.e5SearchDone && list && !list->IsStarted() && !list->IsFinished())
        list->Refresh();
}

// ---------------------------------------------------------------- build

void TLocationE::SetUpList(HiddenObjectsList& list, sSubGame& subGame, const char* const (*entries)[2], int each)
{
    // The count applies to each of the four types: E5 asks for 4 of each, 16 pictures in all, and
    // E4 for 3 of each, 12 animals. Without a scene the labels are empty but the types are still
    // added.
    for (int i = 0; i < 4; ++i) {
        const std::string label = subGame.mScene ? subGame.mScene->GetString(entries[i][0], "") : "";
        list.AddHiddenType(label, entries[i][1], each);
    }
    list.SetDrawBackground(false);
    list.SetRowsPerColumn(1);
    list.SetStrikeOut(true);
    list.SetFoundColor(Color(255, 255, 255, 255));
    // Set on the class and not on this list, so the two searches share one image.
    HiddenObjectsList::SetCrossOutImage("IMAGE_GUI_CRUSH_LINE");
    // Comes last, once the types and the column layout it has to work with are set.
    list.Arrange();
}

void TLocationE::BuildScene()
{
    if (mF.E5HiddenObjects)
        SetUpList(*mF.E5HiddenObjects, mE5, kE5Entries, 4);
    if (mF.E4HiddenObjects)
        SetUpList(*mF.E4HiddenObjects, mE4, kE4Entries, 3);
    // The search sub-scenes hold their list where the inventory would stand.
    mE4.mScene->ReplaceWithContent("_root.List", mF.E4HiddenObjects, "List", true);
    mE5.mScene->ReplaceWithContent("_root.List", mF.E5HiddenObjects, "List", true);
    // E5's win call is tied on at the build because its search needs no trigger. E4's is set in
    // StartE4HiddenObjects.
    if (mF.E5HiddenObjects)
        mF.E5HiddenObjects->SetOnAllFound(nsFunctionInfo::Bind(&TLocationE::mE5Win, this));

    // Must come before the starting values below and before the sub-scenes are built, since it
    // would wipe both. The lists prepared above survive it.
    ResetOwnState();
    mF.lianasOnTable = true;
    // AddHints takes this value as the number of hammer blows its step 60 asks for.
    mF.hammerHitsLeft = kHammerBlows;

    // Each sub-scene is made current before its own build method runs. The switch to E5 already
    // counts as entering a search, so the HUD goes to its list, and the final switch to E1 brings
    // it back to the inventory.
    BuildE1();
    SwitchToSubScene(&mE2);
    BuildE2();
    SwitchToSubScene(&mE3);
    BuildE3();
    SwitchToSubScene(&mE4);
    BuildE4();
    SwitchToSubScene(&mE5);
    BuildE5();
    // Filled after the build's own switches, which clear flags on the way, and before the return
    // to E1, which clears E1's. Play thus starts with E1's flag false and the other four true.
    mF.ArrivalFlags.fill(true);
    SwitchToSubScene(&mE1);
}

void TLocationE::BuildE1()
{
    using std::placeholders::_1;
    using std::placeholders::_2;
    using std::placeholders::_3;
    BuildObjects(this, mF, ERows::kE1Table, kE1TableBindings);
    // Any rock is the right one.
    const sSceneRow& button = ERows::kE1Button;
    mF.e1ButtonSlot = BuildSlot(this, button.mParent, button.mName, button.mDef, "Rock", nullptr,
                                &TLocationE::mE1ButSlotFun, nullptr, &TLocationE::mE1ButtonUse);
    // A slot that could not be made is left out, and the rest of E1 is still built.
    if (const std::shared_ptr<ItemSlot>& slot = mF.e1ButtonSlot) {
        slot->SetClickHandler(nsFunctionInfo::Bind(&TLocationE::mE1ButtonClick, this, _1));
        slot->SetFollow(true);
        slot->SetFireParticle(false);
        // Its click area and the rock on it move with the button's clip.
        slot->SetRenderFlag(true);
    }
    // The saved gates keep the order of their rows: index 0 is gate 1, 1 is gate 2 and 2 is gate
    // 3. The arrows and minigame pointers below count on it.
    mF.e1Gates = BuildObjects(this, mF, ERows::kE1Gates, kE1GateBindings);
    const auto objects = BuildObjects(this, mF, ERows::kE1, kE1Bindings);

    // The positions in mF.arrows are fixed: 0 to 4 lead out of E1, and 5 to 8 lead back from E2 to
    // E5. Other code uses them by number, the water sound 5 and CancelPending 7, and the save
    // keeps them in this order. The last argument is true for the passage to E2 and the ways back,
    // false for the lianas and the gates.
    mF.arrows[0] = AddChangeLocationPtr("ArrowE2", "Arrow", "", objects[ERows::E1GotoE2], true);
    mF.arrows[1] = AddChangeLocationPtr("ArrowE5", "Arrow", kArrowSound, mF.e1Lianas, false);
    mF.arrows[2] = AddChangeLocationPtr("ArrowG1", "Arrow", kArrowSound, mF.e1Gates[0], false);
    mF.arrows[3] = AddChangeLocationPtr("ArrowG2", "ArrowL", kMacroSound, mF.e1Gates[1], false);
    mF.arrows[4] = AddChangeLocationPtr("ArrowG3", "Arrow", kArrowSound, mF.e1Gates[2], false);
    // gatePointers uses the same index as e1Gates, so pointer n and gate n belong together.
    mF.gatePointers[0] = AddMinigamePointer("M1", mF.e1Gates[0], false);
    mF.gatePointers[1] = AddMinigamePointer("M2", mF.e1Gates[1], false);
    mF.gatePointers[2] = AddMinigamePointer("M3", mF.e1Gates[2], false);
    PlaceItems(kE1StartItems);
}

void TLocationE::BuildE2()
{
    const auto objects = BuildObjects(this, mF, ERows::kE2, kE2Bindings);
    mF.arrows[5] = AddChangeLocationPtr("ArrowE1", "Arrow", "", objects[ERows::E2GotoE1], true);
    // Placed one by one and not by PlaceItems, because the hammer needs its use animation before
    // it is placed. A row with a null name ends the table, and an item that cannot be made is
    // skipped.
    for (const sItemDescriptor* row = kE2StartItems; row->mName != nullptr; ++row) {
        const std::shared_ptr<Item> item = CreateItem(*row);
        if (!item)
            continue;
        if (std::string(row->mName) == "Hammer") {
            using std::placeholders::_1;
            using std::placeholders::_2;
            item->SetOnUsed(nsFunctionInfo::Bind(&ItemsUseAnimations::mHammerAnim, _1, _2));
        }
        PlaceObjectRecorded(item, true);
    }
}

void TLocationE::BuildE3()
{
    // The statues are built ahead of the cabinet, the pedestal and the way back, and kept apart so
    // that the loop below can reach them.
    const auto statues = BuildObjects(this, mF, ERows::kE3Statues, kE3StatueBindings);
    const auto objects = BuildObjects(this, mF, ERows::kE3, kE3Bindings);
    // The statues' click areas follow their clips, which the table's stages move.
    for (const std::shared_ptr<ActiveObject>& statue : statues)
        if (statue)
            statue->SetRenderFlag(true);
    mF.arrows[6] = AddChangeLocationPtr("ArrowE1", "Arrow", "", objects[ERows::E3GotoE1], true);
    PlaceItems(kE3StartItems);
    // The figure lies on the table's centre and rises with it until the statues release it.
    if (const std::shared_ptr<Item> figure = CreateItemFromDef(kFigureItem, "_root.TableCenter")) {
        figure->SetRenderFlag(true);
        // The offset counts from the table's centre, which is the figure's parent here, so the
        // figure keeps its place on the table while the table moves.
        figure->SetPosition(0.0f, -25.0f);
        figure->SetPickable(false);
        // Kept in the saved fields, so the figure can still be reached after a load, when it has
        // to be made pickable.
        mF.figureItem = figure;
        PlaceObjectRecorded(figure, true);
    }
}

void TLocationE::BuildE4()
{
    const auto objects = BuildObjects(this, mF, ERows::kE4, kE4Bindings);
    mF.arrows[7] = AddChangeLocationPtr("ArrowE1", "Arrow", "", objects[ERows::E4GotoE1], true);
    // E4's search waits for the figure on its shelf.
    PlaceSearchItems(kE4SearchItems, &mF.e4SearchItems);
}

void TLocationE::BuildE5()
{
    const auto objects = BuildObjects(this, mF, ERows::kE5, kE5Bindings);
    mF.arrows[8] = AddChangeLocationPtr("ArrowE1", "Arrow", "", objects[ERows::E5GotoE1], true);
    // A null second argument leaves the pictures pickable from the start, unlike E4's animals.
    PlaceSearchItems(kE5SearchItems, nullptr);
}

void TLocationE::PlaceSearchItems(const sItemDescriptor* table, std::vector<std::shared_ptr<Item>>* waiting)
{
    for (const sItemDescriptor* row = table; row->mName != nullptr; ++row) {
        const std::shared_ptr<Item> item = CreateItem(*row);
        if (!item)
            continue;
        // The waiting list decides two things: its items cannot be picked yet, and they are
        // collected so that StartE4HiddenObjects can free them later.
        if (waiting != nullptr)
            item->SetPickable(false);
        item->SetGlimmering(false);
        PlaceObjectRecorded(item, true);
        if (waiting != nullptr)
            waiting->push_back(item);
    }
}

void TLocationE::AddHints()
{
    using K = eHintKind;
    // True as long as the given step is not done. It makes two steps exclude each other: once the
    // machete is used on the table (5), the hint to use it on the button (6) drops out, and the
    // other way round. Steps 205 and 210 do the same for the two shelves.
    const auto notAfter = [](int step) { return HintNeg::Make(AllOf({step})); };
    sSubGame* e1 = &mE1;
    sSubGame* e2 = &mE2;
    sSubGame* e3 = &mE3;
    sSubGame* e4 = &mE4;
    sSubGame* e5 = &mE5;
    // These lambdas take the names from the ERows tables, so a renamed object reaches the hints
    // with no change here.
    const auto tableName = [](ERows::eE1Table row) { return ERows::kE1Table[row].mName; };
    const auto gateName = [](ERows::eE1Gates row) { return ERows::kE1Gates[row].mName; };
    const auto e1Name = [](ERows::eE1 row) { return ERows::kE1[row].mName; };
    const auto e2Name = [](ERows::eE2 row) { return ERows::kE2[row].mName; };
    const auto statueName = [](ERows::eE3Statues row) { return ERows::kE3Statues[row].mName; };
    const char* const button = ERows::kE1Button.mName;
    // The list under "after" names steps that must come first, and a condition may follow it for
    // what a plain list cannot say. Step 70, for example, wants either 5 or 6 together with 65.
    // Step numbers are names that other steps refer to, so changing one means changing its users
    // too.
    std::vector<sHintStep> steps = {
        // step kind     where item          object                        count                after
        {5,   K::Use,   e1, "Machete",    tableName(ERows::E1Table),    1,                   {}, notAfter(6)},
        {6,   K::Use,   e1, "Machete",    button,                       1,                   {}, notAfter(5)},
        {10,  K::Pick,  e1, "Statute",    "",                           1,                   {}},
        {20,  K::Pick,  e1, "Scale",      "",                           1,                   {}},
        {30,  K::Click, e1, "",           e1Name(ERows::E1Stones),      1,                   {}},
        {35,  K::Pick,  e1, "Rock",       "",                           99999,               {}},
        {31,  K::Pick,  e2, "Hammer",     "",                           1,                   {}},
        {40,  K::Use,   e2, "Scale",      e2Name(ERows::E2Balance),     1,                   {20}},
        {50,  K::Use,   e2, "Rock",       e2Name(ERows::E2Balance),     1,                   {40, 30}},
        {60,  K::Use,   e2, "Hammer",     e2Name(ERows::E2Balance),     mF.hammerHitsLeft,   {50, 31}},
        {65,  K::Pick,  e2, "BetterRock", "",                           1,                   {}},
        {70,  K::Use,   e1, "BetterRock", button,                       1,                   {},
         And::Make(AnyOf({5, 6}), 65)},
        {80,  K::Use,   e2, "Machete",    e2Name(ERows::E2Root),        1,                   {}},
        {90,  K::Use,   e1, "RootStick",  e1Name(ERows::E1Branch),      1,                   {80}},
    };
    // The pictures of E5's wall: green and yellow, then the lianas that open it, then red and dark red.
    const auto pictures = [&steps, e5](int first, const char* colour) {
        // The numbers start one above the given base: pictures(90, "G") makes steps 91 to 94 for
        // G1 to G4, and base 94 makes 95 to 98. Bases 100 and 104 fill 101 to 108, which leaves
        // 90, 100 and 110 to steps of their own.
        for (int i = 1; i <= 4; ++i)
            steps.push_back({first + i, K::Pick, e5, colour + std::to_string(i), "", 1, {}});
    };
    pictures(90, "G");
    pictures(94, "Y");
    steps.push_back({100, K::Click, e1, "", e1Name(ERows::E1Lianas), 1, {90}});
    pictures(100, "R");
    pictures(104, "RR");
    const std::vector<sHintStep> statues = {
        {110, K::Pick,  e2, "Hat",        "",                           1,                   {}},
        {120, K::Click, e1, "",           gateName(ERows::E1Gate1),     1,                   {70}},
        {130, K::Pick,  e3, "Bowl",       "",                           1,                   {}},
        {140, K::Use,   e3, "Statute",    statueName(ERows::E3Statute1), 1,                  {}},
        {150, K::Use,   e3, "Hat",        statueName(ERows::E3Statute2), 1,                  {}},
        {160, K::Use,   e3, "Fruits",     statueName(ERows::E3Statute2), 1,                  {}},
        {170, K::Use,   e2, "Bowl",       e2Name(ERows::E2Stream),      1,                   {130}},
        {180, K::Use,   e3, "BowlWater",  statueName(ERows::E3Statute1), 1,                  {}},
        {190, K::Pick,  e3, "Figure",     "",                           1,                   {140, 150, 160, 180}},
        {200, K::Click, e1, "",           gateName(ERows::E1Gate3),     1,                   {190}},
        {205, K::Use,   e4, "Figure",     ERows::kE4[ERows::E4StoneShelf1].mName, 1,         {},
         And::Make(notAfter(210), 190)},
        {210, K::Use,   e4, "Figure",     ERows::kE4[ERows::E4StoneShelf2].mName, 1,         {},
         And::Make(notAfter(205), 190)},
    };
    steps.insert(steps.end(), statues.begin(), statues.end());
    // The animals on E4's shelves and the snakes, each once the figure stands on a shelf.
    int step = 211;
    // The counter runs on through the three families: bats take 211 to 213, birds 214 to 216 and
    // spiders 217 to 219. It ends just below the axe at 220, and the snakes follow at 221 to 223,
    // so a fourth animal in a family would collide.
    for (const char* family : {"Bat", "Bird", "Spider"})
        for (int i = 1; i <= 3; ++i)
            steps.push_back({step++, K::Pick, e4, family + std::to_string(i), "", 1, {}, AnyOf({210, 205})});
    steps.push_back({220, K::Pick, e4, "Axe", "", 1, {}});
    for (int i = 1; i <= 3; ++i)
        steps.push_back({220 + i, K::Pick, e4, "Snake" + std::to_string(i), "", 1, {}, AnyOf({210, 205})});
    steps.push_back({230, K::Use, e1, "Axe", e1Name(ERows::E1Root), kRootBlows, {220}});
    steps.push_back({240, K::Click, e1, "", gateName(ERows::E1Gate2), 99, {230}});
    AddHintSteps(steps);

    // The ways out of E1 name the sub-scene they lead to, while the ways back pass null.
    AddLocationHint(e1, e1Name(ERows::E1GotoE2), e2);
    AddLocationHint(e1, gateName(ERows::E1Gate1), e3);
    AddLocationHint(e1, gateName(ERows::E1Gate3), e4);
    AddLocationHint(e1, e1Name(ERows::E1Lianas), e5);
    AddLocationHint(e2, e2Name(ERows::E2GotoE1), nullptr);
    AddLocationHint(e3, ERows::kE3[ERows::E3GotoE1].mName, nullptr);
    AddLocationHint(e4, ERows::kE4[ERows::E4GotoE1].mName, nullptr);
    AddLocationHint(e5, ERows::kE5[ERows::E5GotoE1].mName, nullptr);
}

void TLocationE::StartStory()
{
    // Loaded here and shown by OnItemPicked when the axe is first taken; that method checks the
    // handle before using it.
    mCriticalMoments2 = Scene::Create();
    mCriticalMoments2->SetOwner(this);
    mCriticalMoments2->Load("properties/CryticMoments/E2.xml");
    // A new run number turns any tick still waiting from an earlier start into a dead one. It must
    // be raised before the loops below start, as they capture it.
    ++mLoopRun;
    PlayAnimalSounds();
    PlayTreeSounds();
    AnimateAnimalHeads(4.0f);
}

// Starts the loops anew without a sound at once: both sound loops begin with a queued tick,
// whereas StartStory calls them directly.
void TLocationE::RestartLoops()
{
    // Without this, ticks already queued would go on beside the new ones, and each loop would run
    // twice.
    ++mLoopRun;
    QueueAmbientTick(&TLocationE::PlayTreeSounds);
    QueueAmbientTick(&TLocationE::PlayAnimalSounds);
    AnimateAnimalHeads(4.0f);
}

// ---------------------------------------------------------------- ambient loops

void TLocationE::AnimateAnimalHeads(float delay)
{
    if (mLeavingE)
        return;
    // Away from E1 and E2 the heads wait, asking again every 5 s.
    const bool away = mCurrentSubGame != &mE1 && mCurrentSubGame != &mE2;
    // A call with a delay only queues itself again with zero, and the zero call does the work.
    // After AnimateAnimalHeads(4.0f) the first head moves 4 s later if E1 or E2 is current by
    // then.
    if (away || delay > 0.0f) {
        AddCommand(nsFunctionInfo::Transient([this, run = mLoopRun] {
                       if (run == mLoopRun)
                           AnimateAnimalHeads(0.0f);
                   }),
                   0.0f, away ? 5.0f : delay, false);
        return;
    }
    float moveTime = 0.5f;
    float stayTime = 1.0f;
    const std::shared_ptr<Scene> scene = CurrentScene();
    int count = 0;
    if (scene)
        scene->GetIntVar("AnimalHeadsCount", count, 0);
    if (scene && count != 0) {
        // Picks a head from 1 to count, as the scene numbers them from 1: with 3 heads the
        // remainder 0, 1 or 2 becomes 1, 2 or 3. The test for zero above also keeps the remainder
        // from dividing by zero.
        const int n = std::rand() % count + 1;
        MivoVector2 shift;
        scene->GetVectorVar("AnimalHeadsShift", shift, MivoVector2(0.0f, 0.0f));
        scene->GetFloatVar("AnimalHeadsMoveTime", moveTime, 0.5f);
        scene->GetFloatVar("AnimalHeadsStayTime", stayTime, 0.5f);
        // A move time of zero or less would divide by zero.
        if (!(moveTime > 0.0f))
            moveTime = 0.5f;
        if (const std::shared_ptr<TTransform> head = scene->GetTransform("_root.AnimalHead" + std::to_string(n))) {
            // Shift divided by time is the speed, so the head covers exactly the shift: 10 units
            // in 0.5 s is 20 per second. The second move runs the same way back, once the first is
            // over and the stay has passed.
            StartMove(head, shift.x / moveTime, shift.y / moveTime, moveTime, 0.0f, false);
            StartMove(head, -shift.x / moveTime, -shift.y / moveTime, moveTime, moveTime + stayTime, false);
        }
    }
    // The wait covers the way out, the stay and the way back, plus a pause of 5 s and a random
    // part. With 0.5 s to move and 1 s to stay it is 7 s before the random part, so the next move
    // starts after this one ends. A scene without heads still comes here and keeps the loop alive.
    AnimateAnimalHeads(RandFloat(5.0f) + 2.0f * moveTime + stayTime + 5.0f);
}

void TLocationE::QueueAmbientTick(void (TLocationE::*loop)())
{
    // The tick remembers the run it was queued in and does nothing if mLoopRun has moved on. The
    // wait is 3 to 12 whole seconds.
    AddTrackedCommand(nsFunctionInfo::Transient([this, loop, run = mLoopRun] {
                          if (run == mLoopRun)
                              (this->*loop)();
                      }),
                      0.0f, static_cast<float>(Rand() % 10 + 3));
}

void TLocationE::PlayAmbientTick(const char* const* sounds, int count, bool& firstTick, void (TLocationE::*loop)())
{
    // Leaving runs the pending ticks to their end: they neither play nor come back.
    if (mLeavingE)
        return;
    // In E3 and E4 the tick is silent but is still queued again below, so the sounds return with
    // the player. The volume is 0.4, 0.5 or 0.6.
    if (mCurrentSubGame == &mE1 || mCurrentSubGame == &mE2 || mCurrentSubGame == &mE5) {
        if (!firstTick)
            PlaySound(sounds[Rand() % count], 0, (std::rand() % 3 + 4) / 10.0, false, 0.0f, false);
        // Clears the caller's program-wide flag through the reference, and only where a sound
        // could have played.
        firstTick = false;
    }
    QueueAmbientTick(loop);
}

void TLocationE::PlayTreeSounds()
{
    static const char* const kTrees[] = {Snd::SND_COMMON_TREES_01, Snd::SND_COMMON_TREES_02, Snd::SND_COMMON_TREES_03};
    // The number has to match the length of the array, as the tick picks its index from it.
    PlayAmbientTick(kTrees, 3, sTreeFirstTick, &TLocationE::PlayTreeSounds);
}

void TLocationE::PlayAnimalSounds()
{
    static const char* const kAnimals[] = {Snd::SND_COMMON_ANIMAL_01, Snd::SND_COMMON_ANIMAL_02,
                                           Snd::SND_COMMON_ANIMAL_03, Snd::SND_COMMON_BIRD_01,
                                           Snd::SND_COMMON_BIRD_02,   Snd::SND_COMMON_BIRD_03};
    PlayAmbientTick(kAnimals, 6, sAnimalFirstTick, &TLocationE::PlayAnimalSounds);
}

// ---------------------------------------------------------------- E4 and E5: the searches

bool TLocationE::PutFigureOnShelf(std::shared_ptr<Item>& item)
{
    // Anything but the figure leaves the item as it was, so each shelf can give its own answer:
    // shelf 1 tries its machete warning and shelf 2 reports the use as not handled.
    if (!item || item->GetName() != "Figure")
        return false;
    // Clearing the caller's handle uses the figure up. It comes before StartE4HiddenObjects, which
    // drops whatever is still carried.
    item.reset();
    // Deliberately shelf 1's text, whichever shelf took it: shelf 2 keeps its own until the axe appears.
    if (mF.e4Shelf1)
        mF.e4Shelf1->SetHint("");
    StartE4HiddenObjects();
    return true;
}

eUseResult TLocationE::mE4Shelf1Use(ActiveObject&, std::shared_ptr<Item>& item)
{
    if (PutFigureOnShelf(item))
        return UseDone;
    return WarnUse(item, "Machete", "MacheteShelf1Warning");
}

eUseResult TLocationE::mE4Shelf2Use(ActiveObject&, std::shared_ptr<Item>& item)
{
    return PutFigureOnShelf(item) ? UseDone : UseNotHandled;
}

// Does by hand what SwitchToSubScene does on entering a search, because the player is already in
// E4 when the search begins.
void TLocationE::StartE4HiddenObjects()
{
    StartFader("_root.Figure", 0.0f, false);
    // Moves at 15 units per second for 2 s, 30 units in all; the gate sound is given the same 2 s.
    if (const std::shared_ptr<TTransform> postument = mE4.mScene->GetTransform("_root.Postument1"))
        StartMove(postument, 0.0f, -15.0f, 2.0f, 0.0f, true);
    PlaySound(Snd::SOUND_GATE_MOVE, 0, 1.0, true, 2.0f, false);
    // The all-found call is set and the animals are made pickable before Refresh starts the list,
    // so nothing can be found before both are ready.
    const std::shared_ptr<HiddenObjectsList>& list = mF.E4HiddenObjects;
    if (list)
        list->SetOnAllFound(nsFunctionInfo::Bind(&TLocationE::mE4OpenPostument, this));
    for (const std::shared_ptr<Item>& item : mF.e4SearchItems)
        if (item)
            item->SetPickable(true);
    // They no longer wait, so the saved list goes empty and a later save does not hold them as
    // waiting.
    mF.e4SearchItems.clear();
    if (list)
        list->Refresh();
    DropCarriedItem();
    if (mInventory)
        mInventory->mSetActive(false);
    // From here InSearch is true for E4, so leaving and coming back swaps the inventory and the
    // list.
    mF.e4SearchActive = true;
    HudToList(list);
    ShowMessage(SceneText("StartHOHint"), 0, 0.2f);
}

void TLocationE::mE4OpenPostument()
{
    // The faders are given E4's scene by name, so they do not depend on which sub-scene is
    // current.
    const std::weak_ptr<Scene> e4 = mE4.mScene;
    StartSceneFader("_root.Postument1", e4, 0.0f, false);
    StartSceneFader("_root.Postument2", e4, 0.0f, false);
    HudToInventory();
    // Cleared before the axe is made: mE4SpawnAxe may switch to E4, and with the flag still set
    // that switch would bring the list back.
    mF.e4SearchActive = false;
    // Queued with no delay, so the axe is made from the command queue and not inside the list's
    // own all-found call.
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationE::mE4SpawnAxe, this), 0.0f, 0.0f);
}

void TLocationE::mE4SpawnAxe()
{
    // The axe, its sparkle and its glow belong to E4, but another sub-scene may be current when
    // the queued call runs. E4 is made current for the work and the player's place is restored
    // after it; if E4 is current already, both switches do nothing.
    sSubGame* previous = mCurrentSubGame;
    SwitchToSubScene(&mE4);
    AttachParticleClip("COMMON_SIGN_SPARKLE", "_root.AxeSign");
    PlaySound(Snd::SND_COMMON_AXE, 0, 1.0);
    SetVisible("_root.AxeGlow", true);
    if (const std::shared_ptr<Item> axe = CreateItem(kAxeItem)) {
        using std::placeholders::_1;
        using std::placeholders::_2;
        // The axe takes the same use animation as the hammer in BuildE2, set before it is placed.
        axe->SetOnUsed(nsFunctionInfo::Bind(&ItemsUseAnimations::mHammerAnim, _1, _2));
        PlaceObjectRecorded(axe, true);
    }
    SwitchToSubScene(previous);
    if (mF.e4Shelf2)
        mF.e4Shelf2->SetHint("");
    ShowModalLayer(false);
}

void TLocationE::mE5Win()
{
    // Set first: from here InSearch is false for E5, so later visits keep the inventory and
    // StartE5Search does nothing.
    mF.e5SearchDone = true;
    // The inventory is active while the fruits are placed. It is switched off again below, so that
    // HudToInventory can bring it in with the menu's change of mode.
    if (mInventory)
        mInventory->mSetActive(true);
    // The fruits appear where the list was last drawn, in E5.
    sSubGame* previous = mCurrentSubGame;
    // Set directly, because a full switch would also change the HUD and the arrival flag for what
    // is only a short detour.
    SetCurrentSubGame(&mE5);
    const MivoVector2 at = mF.E5HiddenObjects ? mF.E5HiddenObjects->GetPosition() : MivoVector2(0.0f, 0.0f);
    // Rounds to the nearest whole number on both sides of zero, since the cast alone cuts toward
    // zero: 10.6 becomes 11.1 and then 11, and -10.6 becomes -11.1 and then -11.
    PlaceItemByName(kFruitsItem, static_cast<int>(at.x + (at.x < 0 ? -0.5f : 0.5f)),
                    static_cast<int>(at.y + (at.y < 0 ? -0.5f : 0.5f)), true);
    SetCurrentSubGame(previous);
    ShowModalLayer(false);
    if (mInventory)
        mInventory->mSetActive(false);
    HudToInventory();
}

// ---------------------------------------------------------------- registrations

MIVO_REGISTER_HANDLER(TLocationE, mGotoE1);
// Besides the handlers named in the binding tables, the list holds methods passed to Bind, such as
// mE4SpawnAxe and mE5Win. The ambient loops run through Transient lambdas and have no entry.
MIVO_REGISTER_HANDLER(TLocationE, mGotoE2);
MIVO_REGISTER_HANDLER(TLocationE, mGotoE3);
MIVO_REGISTER_HANDLER(TLocationE, mGotoE4);
MIVO_REGISTER_HANDLER(TLocationE, mGotoE5);
MIVO_REGISTER_HANDLER(TLocationE, mE1StonesClick);
MIVO_REGISTER_HANDLER(TLocationE, mE1ButtonClick);
MIVO_REGISTER_HANDLER(TLocationE, mE1EndGateClick);
MIVO_REGISTER_HANDLER(TLocationE, mE1FootprintsClick);
MIVO_REGISTER_HANDLER(TLocationE, mE1ClickGate1);
MIVO_REGISTER_HANDLER(TLocationE, mE1ClickGate3);
MIVO_REGISTER_HANDLER(TLocationE, mE1WinSliders);
MIVO_REGISTER_HANDLER(TLocationE, mE1TableUse);
MIVO_REGISTER_HANDLER(TLocationE, mE1ButtonUse);
MIVO_REGISTER_HANDLER(TLocationE, mE1StonesUse);
MIVO_REGISTER_HANDLER(TLocationE, mE1TreeUse);
MIVO_REGISTER_HANDLER(TLocationE, mE1LianasUse);
MIVO_REGISTER_HANDLER(TLocationE, mE1GatesTest);
MIVO_REGISTER_HANDLER(TLocationE, mE1BranchUse);
MIVO_REGISTER_HANDLER(TLocationE, mE1RootUse);
MIVO_REGISTER_HANDLER(TLocationE, mE1ButSlotFun);
MIVO_REGISTER_HANDLER(TLocationE, mE1DepressButton);
MIVO_REGISTER_HANDLER(TLocationE, mE1FadeTableSigns);
MIVO_REGISTER_HANDLER(TLocationE, mSetButtonPressed);
MIVO_REGISTER_HANDLER(TLocationE, mE1FadeWallSigns);
MIVO_REGISTER_HANDLER(TLocationE, mE1AxeFinal);
MIVO_REGISTER_HANDLER(TLocationE, mE2RockHit);
MIVO_REGISTER_HANDLER(TLocationE, mE2RockHitLast);
MIVO_REGISTER_HANDLER(TLocationE, mE2RimClick);
MIVO_REGISTER_HANDLER(TLocationE, mE3CabinetClick);
MIVO_REGISTER_HANDLER(TLocationE, mE2RootUse);
MIVO_REGISTER_HANDLER(TLocationE, mE2StreamUse);
MIVO_REGISTER_HANDLER(TLocationE, mE2Balance1Use);
MIVO_REGISTER_HANDLER(TLocationE, mE2TreeUse);
MIVO_REGISTER_HANDLER(TLocationE, mE3CabinetUse);
MIVO_REGISTER_HANDLER(TLocationE, mE3Statute1Use);
MIVO_REGISTER_HANDLER(TLocationE, mE3Statute2Use);
MIVO_REGISTER_HANDLER(TLocationE, mE3PedestalUse);
MIVO_REGISTER_HANDLER(TLocationE, mE3EnableFigure);
MIVO_REGISTER_HANDLER(TLocationE, mE4Shelf1Use);
MIVO_REGISTER_HANDLER(TLocationE, mE4Shelf2Use);
MIVO_REGISTER_HANDLER(TLocationE, mE4OpenPostument);
MIVO_REGISTER_HANDLER(TLocationE, mE5Win);
MIVO_REGISTER_HANDLER(TLocationE, mE4SpawnAxe);
MIVO_REGISTER_HANDLER(TLocationE, ShowCutscene4);
MIVO_REGISTER_HANDLER(TLocationE, GoToLocationF);
MIVO_REGISTER_HANDLER(TLocationE, LeaveLocation);

namespace {
// A constant at namespace scope, so it is constructed during static initialisation and the
// location needs no separate call to register.
const LocationRegistrar kLocationERow(TLocationE::kClassName,
                                      [](MivoAppBase* app) { return std::make_shared<TLocationE>(app); });
}

} // namespace Mivo

MIVO_LOCATION_IMPLEMENT(Mivo::TLocationE, "TLocationE")
MIVO_LOCATION_FIELDS_IMPLEMENT(Mivo::TLocationE)
