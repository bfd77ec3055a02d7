// TLocationG: construction, the build of G1 and G2, the own state, the switch between the sub-scenes with the
// cenote's search, the ambient loops, the puzzles of both sub-scenes and the hand-over to H through cutscene 5.
#include "game/locations/LocationG.h"
#include "game/locations/LocationGRows.h"

#include "app/MivoAppBase.h"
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
#include "game/core/ObjectsContainer.h"
#include "game/frontend/AmbientEffects.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/LocationFactory.h"
#include "game/minigames/RiddleGame.h"
#include "game/profile/NotebookData.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/CommandManager.h"
#include "scene/Fader.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "scene/TransModifiers.h"
#include "scene/Transform.h"
#include "scene/TransformTree.h"
#include "game/core/SoundIds.h"
#include "game/locations/LocationGTexts.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <algorithm>
#include <cfloat>
#include <cstdlib>

namespace Mivo {

namespace {

// Runs a location made of two sub-scenes whose puzzles feed each other. Binding tables join scene
// objects to handlers; the build creates the objects, switches later steps off, and each handler
// enables the next step and records progress in the saved fields. In the dungeon the riddle gives
// the crank, which opens the figure slots; the cenote's search gives the lever and the figures,
// and three placed figures give the rope. Lever and rope together make the raft that opens the way
// out. Sub-scene changes go through GoToSubGame, which also keeps the HUD in step with the search.
const float kFade = 0.2f;

using Saved = TLocationG::sSavedFields;
using Binding = TLocationBase::sRowBinding<TLocationG>;
using Handlers = TLocationBase::sRowHandlers<TLocationG>;
using G = TLocationG;

// In the dungeon the objects follow the three figure slots.
constexpr Binding kG1Bindings[] = {
    {GRows::Slot, {nullptr, &G::mCrankTest}},
    {GRows::Button, {&G::mWhellPressed, nullptr, &Saved::mWheelButton}},
    {GRows::Cenote, {&G::mSwitchToCenote}},
    {GRows::Riddle, {&G::mRiddle, nullptr, &Saved::mRiddleDoor}},
};
static_assert(TLocationBase::BindsRowsOnce(kG1Bindings, GRows::kG1Count), "G1's bindings");
// A click handler alone, shared by the whole family of paintings: whichever is clicked first gives
// the one observation, at its own place.
const Handlers kPaintingHandlers = {&G::mObservation1};
// Lianas take items but no clicks, hence the empty first handler.
const Handlers kLianaHandlers = {nullptr, &G::mLianasTest};

// Each entry gives the click handler, the use handler and the saved field that keeps the object.
// Water has no handler, yet it is bound because mPlanksTest changes its hint later; StoneTrigg has
// no field because mRockTest gets it as an argument.
constexpr Binding kG2Bindings[] = {
    {GRows::StoneTrigg, {nullptr, &G::mRockTest}},
    {GRows::PlanksTrigg, {nullptr, &G::mPlanksTest, &Saved::mPlanksTrigg}},
    {GRows::LeverOk, {&G::mMoveStone, nullptr, &Saved::mLeverOk}},
    {GRows::Water, {nullptr, nullptr, &Saved::mWater}},
    {GRows::RaftBorder, {&G::mUseRaft, nullptr, &Saved::mRaftBorder}},
    {GRows::RaftWaterButton, {&G::mUseWaterRaft, nullptr, &Saved::mRaftWaterButton}},
    {GRows::Column1, {nullptr, &G::mColumnTest}},
    {GRows::Column2, {nullptr, &G::mColumnTest}},
    {GRows::Tunnel, {&G::mTunnelClick, &G::mTunnelDef, &Saved::mTunnel}},
    {GRows::Statute, {&G::mObservation2, &G::mStatuteTest, &Saved::mStatute}},
    {GRows::DungeonDoor, {&G::mSwitchToDungeon}},
    {GRows::G2Trace, {&G::mTraceClick, nullptr, &Saved::mG2Trace}},
};
static_assert(TLocationBase::BindsRowsOnce(kG2Bindings, GRows::kG2Count), "G2's bindings");

// A row's name, for the hints and the arrows.
const char* G1Name(GRows::eG1 row)
{
    return GRows::kG1[row].mName;
}

const char* G2Name(GRows::eG2 row)
{
    return GRows::kG2[row].mName;
}

const char* SlotName(GRows::eFigureSlot row)
{
    return GRows::kFigureSlots[row].mName;
}

// Times read from the scene stay between a hundredth of a second and the largest float.
float ClampTime(float seconds)
{
    // Callers divide distances and angles by this time, so zero must not get through: a scene
    // value of 0 becomes 0.01, and a shift of 10 then runs at 1000 a second for a hundredth of a
    // second.
    return std::clamp(seconds, 0.01f, FLT_MAX);
}

// Moves the fader's value in a straight line to the target over the seconds, after the delay, on that manager.
void FadeImageFader(TCommandManager& commands, const std::shared_ptr<TFader>& fader, float target, float seconds,
                    float delay)
{
    if (!fader)
        return;
    // The command holds the fader weakly, so a pending fade neither keeps it alive nor touches it
    // once it is gone.
    const std::weak_ptr<TFader> weak = fader;
    auto from = std::make_shared<float>(0.0f);
    // A negative time means not started yet. The start value is therefore read on the first update
    // after the delay, not when the fade is asked for, and a change made in between is respected.
    auto elapsed = std::make_shared<float>(-1.0f);
    commands.AddUpdateCommand(nsFunctionInfo::Transient([weak, from, elapsed, target, seconds](float dt) {
                                  const std::shared_ptr<TFader> f = weak.lock();
                                  if (!f)
                                      return;
                                  if (*elapsed < 0.0f) {
                                      *from = f->GetValue();
                                      *elapsed = 0.0f;
                                  }
                                  *elapsed += dt;
                                  // Capped at 1 so that a long last step lands on the target
                                  // instead of passing it. From 0 to 1 over 0.3 seconds, an
                                  // elapsed 0.1 gives a third and an elapsed 0.35 gives exactly 1.
                                  // With zero seconds the first update jumps to the target.
                                  const float t = seconds > 0.0f ? std::min(*elapsed / seconds, 1.0f) : 1.0f;
                                  f->SetValue(*from + (target - *from) * t);
                              }),
                              seconds, delay, false);
}

} // namespace


TLocationG::TLocationG(MivoAppBase* app) : TLocationBase(app)
{
    // Only registered, with an application too: the build gives the sub-scenes their scenes and makes one current.
    SetUpSubGames({&mSubGameG1, &mSubGameG2}, {}, true);
}

TLocationG::~TLocationG()
{
    ReleaseShared();
    mRiddleGame.reset();
    mCutscene.reset();
    // A virtual call in a destructor runs this class's own version, so this clears mF and with it
    // the shared pointers to scene objects.
    ResetOwnState();
}

// The description is built on the first call and shared by every instance, so the returned
// reference stays valid and nothing in it may depend on one location's state.
const TLocationBase::sLocationDesc& TLocationG::GetDesc() const
{
    static const sLocationDesc desc = [] {
        sLocationDesc d;
        // G marks its two sub-scenes itself, on the first arrival in each.
        d.mLocalizedFiles = {"properties\\localized\\G1.xml", "properties\\localized\\G2.xml"};
        d.mSceneFiles = {std::begin(GRows::kSceneFiles), std::end(GRows::kSceneFiles)};
        d.mCriticalMoments = "properties/CryticMoments/G.xml";
        d.mObservations = 2;
        d.mTraces = 1;
        d.mGivesMachete = true;
        d.mOverlayBeforeParticles = true;
        // Cutscene 5 and the riddle take the location's own groups.
        d.mGroups = {"MacroG1", "MacroG2", "Cutscene5"};
        d.mAtlases = {kAtlas};
        d.mMinigameGroups = {TRiddleGame::kGroup};
        d.mMinigameAtlases = {TRiddleGame::kAtlas};
        // Copies the groups and atlases set above, so it has to stay below them; a group added to
        // the description after this line would not reach the cutscene.
        d.mCutscenes = {{kCutscene, d.mGroups, d.mAtlases}};
        return d;
    }();
    return desc;
}

void TLocationG::Update()
{
    TLocationBase::Update();
    // Done on each update without asking whether anything changed.
    MarkDirty();
}

// ---------------------------------------------------------------- state

void TLocationG::ResetOwnState()
{
    // A fresh struct brings back all start values at once, so a field added to sSavedFields needs
    // no line here. The riddle game lives outside the struct and is dropped separately.
    mF = sSavedFields();
    mRiddleGame.reset();
}

// One function serves both saving and loading, since the archive's & operator works in either
// direction. The sequence of fields is the save format: moving, adding or removing one shifts what
// an existing save reads into the fields after it.
template <class Archive>
void TLocationG::Fields(Archive& ar)
{
    ar & mF.mArrowG2 & mF.mArrowG1 & mF.mArrowH1 & mF.mPlanksTrigg & mF.mG2Trace;
    // The slots go in one by one with no count before them, so their number is part of the format
    // too.
    for (auto& slot : mF.mFigureSlots)
        ar & slot;
    ar & mF.mRaftBorder & mF.mRiddleDoor & mF.mLeverOk & mF.mRaftWaterButton & mF.mStatute & mF.mWater & mF.mTunnel;
    ar & mF.mRiddlePointer & mF.mWheelButton & mF.mWheelOkImage & mF.mRiddleImage & mF.mFaceTeethClip &
        mF.mWheelClip;
    ar & mF.mHintRiddle & mF.mHOList & mF.mLeverItem;
    ar & mF.mFiguresPlaced & mF.mStoneMoved & mF.mRaftOnWater & mF.mTraceFound & mF.mG1ObservationFound &
        mF.mSearchDone & mF.mG1DiscoveryPending & mF.mG2DiscoveryPending & mF.mRiddlePointerShown;
}

// ---------------------------------------------------------------- attach, leave, load

void TLocationG::BeginLocation()
{
    // At least five seconds pass before the first bat, with a random part on top.
    QueueBat(5.0f + RandFloat(10.0f), false);
    StartSceneInit();
}

void TLocationG::LoadOwnState(boost::archive::binary_iarchive& ar)
{
    // The base call comes first because the check below looks at the state just read.
    TLocationBase::LoadOwnState(ar);
    // Saves of earlier builds kept the notch drawn beside the stone before the lever sits in it.
    const bool leverIn = mF.mStoneMoved || (mF.mLeverOk && mF.mLeverOk->IsActive());
    // Two fields cover the lever's time in the stone: mRockTest enables mLeverOk, then mMoveStone
    // disables it and sets mStoneMoved. With neither true the lever is not placed yet and the
    // notch has to be hidden.
    if (!leverIn)
        ShowNotch(false);
}

void TLocationG::RemovedFromManager(WidgetManager* manager)
{
    // The fire loops without an end of its own, so leaving has to stop it.
    StopSound(kFireSound, true);
    TLocationBase::RemovedFromManager(manager);
}

// Queues one bat flight under the bat's tag. Each flight queues the next, so a second pending
// command would start a second endless chain; callers that may run while one is pending look for
// the tag first. The flag chooses between the location's tracked commands and the plain command
// manager.
void TLocationG::QueueBat(float delay, bool tracked)
{
    const auto bat = nsFunctionInfo::Bind(&TLocationG::mMakeAnimBat, this);
    CommandPtr command;
    if (tracked)
        command = AddTrackedCommand(bat, 0.0f, delay);
    else
        command = GetCommandManager().AddCommand(bat, 0.0f, delay);
    if (command)
        command->mTag = kBatTag;
}

void TLocationG::PlayFire()
{
    // Looped for the largest float, which in practice means until StopSound is called.
    PlaySound(kFireSound, 0, 1.0, true, FLT_MAX, false);
}

void TLocationG::CancelPending()
{
    TLocationBase::CancelPending();
    // Older saves hold a right figure blocked in its slot, which hid it.
    for (const std::shared_ptr<ItemSlot>& slot : mF.mFigureSlots)
        if (const std::shared_ptr<Item> figure = slot ? slot->GetHeldItem() : nullptr)
            if (!figure->IsUnblocked()) {
                // Gives the figure the state mFigureOk leaves it in now: unblocked, so that it is
                // drawn, but not pickable, so that it stays in its hollow.
                figure->SetInputLocked(false);
                figure->SetPickable(false);
            }
    // The read state let the scene's sounds go and brought its own pending steps: each loop runs once.
    StopSound(kFireSound, false);
    PlayFire();
    // A fish or bat step that came with the save goes on with its remaining wait; a new one is
    // queued just where none is pending.
    if (!GetCommandManager().FindPending(kFishTag))
        mFishAnim(kFishFirstDelay);
    if (!GetCommandManager().FindPending(kBatTag))
        QueueBat(5.0f + RandFloat(10.0f), false);
    // A save made while the cenote's arrival text showed holds the visit, which brings no text again, but not
    // the search the text's closing starts.
    StartSearch();
}

// ---------------------------------------------------------------- build

void TLocationG::BuildSearchList()
{
    // A list that could not be made leaves the field null. The code that uses the list tests for
    // that, and IsSearchIdle then answers false, so no search starts.
    mF.mHOList = MakeHiddenObjectsList(kListName);
    if (!mF.mHOList)
        return;
    const std::shared_ptr<Scene>& g2 = mSubGameG2.mScene;
    // The table ends at the row without a name. The row's name is the key of the text shown to the
    // player, looked up in the cenote's scene; a missing scene gives an empty entry, while the
    // type is added all the same.
    for (const sItemDescriptor* row = kHiddenObjects; row->mName != nullptr; ++row)
        mF.mHOList->AddHiddenItem(g2 ? g2->GetString(row->mName, "") : std::string(), row->mType);
    mF.mHOList->SetBackground(false);
    mF.mHOList->SetEntriesPerColumn(2);
    mF.mHOList->SetStrikeOut(true);
    mF.mHOList->SetFoundColor(Color(255, 255, 255, 255));
    // Set on the class, not on this list, so it holds for other lists as well.
    HiddenObjectsList::SetCrossOutImage("IMAGE_GUI_CRUSH_LINE");
    mF.mHOList->SetOnAllFound(nsFunctionInfo::Bind(&TLocationG::mHOCompleted, this));
    mF.mHOList->Arrange();
    // The search belongs to the cenote alone.
    if (g2)
        g2->ReplaceWithContent("_root.List", mF.mHOList, "List", true);
}

void TLocationG::BuildScene()
{
    BuildSearchList();
    // Without the scene these pointers stay null, and the handlers test each one before use.
    if (const std::shared_ptr<Scene>& g1 = mSubGameG1.mScene) {
        mF.mRiddleImage = g1->GetContentAs<TImageExRenderable>("_root.Riddle");
        mF.mWheelOkImage = g1->GetContentAs<TImageExRenderable>("_root.Wheel.Ok");
        mF.mWheelClip = g1->GetClip("_root.Wheel");
        mF.mFaceTeethClip = g1->GetClip("_root.Face.Teeth");
    }
    BuildG1();
    BuildG2();
    // Left in the cenote: the switch to the dungeon that follows the HUD's set-up puts the HUD back from the
    // search layout.
}

void TLocationG::BuildG1()
{
    // The build helpers below are not told which sub-scene they work for, so the current one has
    // to be set first.
    SetCurrentSubGame(&mSubGameG1);
    // Slot and figure are paired by index: slot i accepts the figure named in kFigures[i]. The two
    // tables must keep the same order, or a figure would belong in another hollow.
    for (int i = 0; i < GRows::kFigureSlotCount; ++i) {
        const sSceneRow& row = GRows::kFigureSlots[i];
        std::shared_ptr<ItemSlot> slot =
            BuildSlot(this, row.mParent, row.mName, row.mDef, "Figure", kFigures[i].mName, &TLocationG::mFigureOk,
                      &TLocationG::mFigureAlign, &TLocationG::mLockedSlotTest);
        // Shut until the wheel turns; the button's handler opens them.
        if (slot)
            slot->mLockSlot(true);
        mF.mFigureSlots[static_cast<size_t>(i)] = slot;
    }
    // The result is indexed by the row enum, which is how the arrow below finds the cenote's
    // entrance.
    const auto objects = BuildObjects(this, mF, GRows::kG1, kG1Bindings);
    BuildFamily(this, mF, GRows::kPaintings, kPaintingHandlers);
    BuildFamily(this, mF, GRows::kLianas, kLianaHandlers);
    // Off until the crank sits on its axis.
    if (mF.mWheelButton)
        mF.mWheelButton->SetEnabled(false);
    mF.mArrowG2 = AddChangeLocationPtr("ArrowG2", "Arrow", "", objects[GRows::Cenote], true);
    mF.mRiddlePointer = AddMinigamePointer("M1", mF.mRiddleDoor, false);
    // Enabled by a command a thousandth of a second later rather than directly, so it happens when
    // the command manager next runs and not in the middle of the build.
    if (mF.mRiddlePointer)
        AddCommand(nsFunctionInfo::Bind(&MinigamePointer::mMinigamePointerEnable, mF.mRiddlePointer, true), 0.0f,
                   0.001f);
    mF.mRiddlePointerShown = true;
}

void TLocationG::BuildG2()
{
    SetCurrentSubGame(&mSubGameG2);
    const auto objects = BuildObjects(this, mF, GRows::kG2, kG2Bindings);
    mF.mArrowG1 = AddChangeLocationPtr("ArrowG1", "Arrow", "", objects[GRows::DungeonDoor], true);
    // Created switched off, unlike the arrow above; mUseRaft shows it once the raft leaves the
    // bank.
    mF.mArrowH1 = AddChangeLocationPtr("ArrowH1", "ArrowL", Snd::SND_COMMON_MACRO_PTR, mF.mTunnel, false);
    // Each wakes when its step comes: the lever in place, the stone moved, the raft built, the raft afloat.
    for (const std::shared_ptr<ActiveObject>& off : {mF.mPlanksTrigg, mF.mRaftWaterButton, mF.mLeverOk,
                                                     mF.mRaftBorder})
        if (off)
            off->SetEnabled(false);
    // The notch is part of the big stone until the lever sits in it: drawn and named on its own before, it took
    // the lever that only the stone takes.
    ShowNotch(false);

    // The lever lies among the hidden objects and is taken only once they are found.
    mF.mLeverItem = CreateItem(kLever);
    if (mF.mLeverItem) {
        mF.mLeverItem->SetPickable(false);
        mF.mLeverItem->SetGlimmering(false);
        PlaceObjectRecorded(mF.mLeverItem, true);
    }
    // Each search object is a pick step, numbered from 1000 in the list's order, ahead of the chain's steps.
    std::vector<sHintStep> searchSteps;
    for (int i = 0; kHiddenObjects[i].mName != nullptr; ++i) {
        const std::shared_ptr<Item> item = CreateItem(kHiddenObjects[i]);
        // A row whose item cannot be made is skipped, but the step numbers come from the row index
        // and keep a gap: if the third row fails, the steps run 1000, 1001, 1003.
        if (!item)
            continue;
        item->SetGlimmering(false);
        PlaceObjectRecorded(item, true);
        searchSteps.push_back({1000 + i, eHintKind::Pick, &mSubGameG2, kHiddenObjects[i].mName, "", 1, {}});
    }
    AddHintSteps(searchSteps);
    AttachParticleClip(kLampParticles, "_root.Particles.Dust");
}

// Enters through GoToSubGame rather than a bare switch, so that the first arrival is marked in the
// notebook and the HUD leaves the search layout; the build ended in the cenote for that purpose.
void TLocationG::EnterFirstSubGame(sSubGame& first)
{
    GoToSubGame(first);
}

void TLocationG::AddHints()
{
    using K = eHintKind;
    // Makes a condition that holds as long as the given step is not done.
    const auto notDone = [](int step) { return SharedCnd(HintNeg::Make(RequiredHint::Create(step))); };
    sSubGame* g1 = &mSubGameG1;
    sSubGame* g2 = &mSubGameG2;
    // The numbers name the steps, and the list in the last columns names the steps that must come
    // before: step 40, using the crank, waits for 30, picking it up. The very high counts are for
    // steps that may be repeated, such as opening the riddle or lifting a figure again. The
    // riddle's hint is also stored in mF, because mRiddleResult has to end it by hand.
    AddHintSteps({
        // step kind     where item            object                             count  after
        {20,  K::Click, g1,   "",             G1Name(GRows::Riddle),             99999, {}, {}, &mF.mHintRiddle},
        {30,  K::Pick,  g1,   "Crank",        "",                                1,     {}},
        {40,  K::Use,   g1,   "Crank",        G1Name(GRows::Slot),               1,     {30}},
        {50,  K::Click, g1,   "",             G1Name(GRows::Button),             1,     {40}},
        {60,  K::Use,   g1,   "FigureTurtle", SlotName(GRows::TurtleSlot),       1,     {50}},
        {90,  K::Use,   g1,   "FigureBird",   SlotName(GRows::BirdSlot),         1,     {50}},
        {100, K::Use,   g1,   "FigureSpider", SlotName(GRows::SpiderSlot),       1,     {50}},
        // Each figure while it is not in its own hollow: pick it up (again).
        {101, K::Pick,  g1,   "FigureTurtle", "",                                999,   {}, notDone(60)},
        {102, K::Pick,  g1,   "FigureBird",   "",                                999,   {}, notDone(90)},
        {103, K::Pick,  g1,   "FigureSpider", "",                                999,   {}, notDone(100)},
        {110, K::Pick,  g1,   "Rope",         "",                                1,     {}},
        {120, K::Pick,  g2,   "Lever",        "",                                1,     {}},
        {130, K::Use,   g2,   "Lever",        G2Name(GRows::StoneTrigg),         1,     {120}},
        {140, K::Click, g2,   "",             G2Name(GRows::LeverOk),            1,     {130}},
        {150, K::Use,   g2,   "Rope",         G2Name(GRows::PlanksTrigg),        1,     {140}},
        {160, K::Click, g2,   "",             G2Name(GRows::RaftBorder),         1,     {150}},
        {170, K::Click, g2,   "",             G2Name(GRows::Tunnel),             1,     {160}},
    });
    // One hint for each direction, so the player can be sent to the sub-scene where the next step
    // waits.
    AddLocationHint(g1, G1Name(GRows::Cenote), g2);
    AddLocationHint(g2, G2Name(GRows::DungeonDoor), g1);
}

void TLocationG::StartStory()
{
    PlayFire();
    // Each flag stays set until GoToSubGame first enters that sub-scene. The cenote's flag also
    // holds back the search layout on that first visit.
    mF.mG1DiscoveryPending = true;
    mF.mG2DiscoveryPending = true;
    mFishAnim(kFishFirstDelay);
    // The build's reset dropped the bat the attach queued.
    if (!GetCommandManager().FindPending(kBatTag))
        QueueBat(5.0f + RandFloat(10.0f), false);
}

// ---------------------------------------------------------------- switching and the search

bool TLocationG::IsSearchIdle() const
{
    // True while the list exists and has been neither started nor finished. Once Refresh has
    // started it this turns false, which makes repeated calls of StartSearch harmless.
    return !mF.mSearchDone && mF.mHOList && !mF.mHOList->IsFinished() && !mF.mHOList->IsStarted();
}

// Swaps the inventory for the search list. What the player carries is put down first and the items
// are disabled; the list stays inactive until the HUD's change has ended. Without a menu there is
// no change to wait for, so the list is activated at once.
void TLocationG::ShowSearchLayout()
{
    DropCarriedItem();
    if (mInventory)
        mInventory->SetItemsEnabled(false);
    if (mF.mHOList)
        mF.mHOList->mSetActive(false);
    if (!mMenu) {
        if (mF.mHOList)
            mF.mHOList->mSetActive(true);
        return;
    }
    // Puts the menu in the inventory's mode first, so that the change to mode 1 starts from there
    // whatever the menu showed before.
    mMenu->SetMode(0);
    // Bound by name: the HUD's change under way is saved with its end, and a continue brings the list in.
    mMenu->ApplyMode(1, mF.mHOList ? std::function<void()>(nsFunctionInfo::Bind(&HiddenObjectsList::mSetActive, mF.mHOList,
                                                                             true))
                                : std::function<void()>());
}

void TLocationG::GoToSubGame(sSubGame& target)
{
    // Asking for the current sub-scene does nothing, so the HUD does not run through its change
    // again.
    if (&target == mCurrentSubGame)
        return;
    // Leaving the cenote in the middle of the search puts the HUD back from mode 1 to mode 0, and
    // the inventory wakes at the end of that change. After the search is done the layout is
    // already the normal one.
    if (mCurrentSubGame == &mSubGameG2 && !mF.mSearchDone) {
        if (mInventory)
            mInventory->SetItemsEnabled(false);
        if (mMenu) {
            mMenu->SetMode(1);
            mMenu->ApplyMode(0, mInventory ? std::function<void()>(nsFunctionInfo::Bind(&Inventory::mSetActive,
                                                                                        mInventory, true))
                                           : std::function<void()>());
        } else if (mInventory) {
            mInventory->SetItemsEnabled(true);
        }
    }
    const bool toCenote = &target == &mSubGameG2;
    // On the first visit the flag is still set, so neither the layout nor the list comes now;
    // closing a panel then leads to StartSearch. On later visits the layout comes back here.
    if (toCenote && !mF.mSearchDone && !mF.mG2DiscoveryPending)
        ShowSearchLayout();
    SwitchSubGame(&target);
    // Starts the list if it was never started. A search already under way keeps its progress,
    // since IsSearchIdle is false for it.
    if (toCenote && !mF.mG2DiscoveryPending && IsSearchIdle())
        mF.mHOList->Refresh();
    MivoAppBase* app = GetLocationApp();
    const std::shared_ptr<NotebookInfo> notebook = app != nullptr ? NotebookOf(app) : nullptr;
    if (mCurrentSubGame == &mSubGameG1 && mF.mG1DiscoveryPending) {
        if (notebook)
            notebook->MarkLocationDiscovered("G1");
        // Cleared even when there is no notebook to write to, so the arrival counts once either
        // way.
        mF.mG1DiscoveryPending = false;
    }
    if (mCurrentSubGame == &mSubGameG2 && mF.mG2DiscoveryPending) {
        if (notebook)
            notebook->MarkLocationDiscovered("G2");
        mF.mG2DiscoveryPending = false;
    }
}

void TLocationG::mSwitchToDungeon(ActiveObject&)
{
    GoToSubGame(mSubGameG1);
}

void TLocationG::mSwitchToCenote(ActiveObject&)
{
    GoToSubGame(mSubGameG2);
}

// Any closing panel comes through here, not just the arrival text; StartSearch itself decides
// whether there is something to start.
void TLocationG::OnPanelClosed()
{
    TLocationBase::OnPanelClosed();
    StartSearch();
}

void TLocationG::StartSearch()
{
    // Both conditions are needed because CancelPending calls this after any load: the player may
    // be in the dungeon, or the search may already run or be over.
    if (mCurrentSubGame != &mSubGameG2 || !IsSearchIdle())
        return;
    ShowSearchLayout();
    mF.mHOList->Refresh();
}

void TLocationG::OnItemPicked()
{
    if (!mCarried)
        return;
    // The rope's particles stand at the face in the dungeon; the rope may be taken up again anywhere.
    if (mCarried->GetName() == kRope.mName && mSubGameG1.mScene)
        SetSceneParticlesPaused("_root.Face.RopePar", mSubGameG1.mScene, true);
    // In the cenote each item picked up is offered to the list, which decides whether it is one of
    // those searched for.
    if (mCurrentSubGame == &mSubGameG2 && mF.mHOList)
        mF.mHOList->TryPickItem(mCarried);
}

void TLocationG::mHOCompleted()
{
    // Set before the HUD changes: from here on GoToSubGame leaves the layout alone and the search
    // cannot start again.
    mF.mSearchDone = true;
    ShowModalLayer(false);
    if (mInventory)
        mInventory->SetItemsEnabled(false);
    // The figures wait for the end of the HUD's change, which is also when the items are enabled
    // again. Without a menu both happen at once.
    if (mMenu)
        mMenu->ApplyMode(0, nsFunctionInfo::Bind(&TLocationG::mSpawnFoundItems, this));
    else
        mSpawnFoundItems();
    // The lever can be taken right away, without waiting for the HUD. The field then lets go of
    // it; the sub-scene's records still hold the object.
    if (mF.mLeverItem) {
        mF.mLeverItem->SetPickable(true);
        mF.mLeverItem->SetGlimmering(true);
        mF.mLeverItem.reset();
    }
}

void TLocationG::mSpawnFoundItems()
{
    if (mInventory)
        mInventory->SetItemsEnabled(true);
    // Sub-scene and scene are remembered separately and both put back below. Restoring just one
    // would leave the player in one place with later work going to the other.
    sSubGame* previous = mCurrentSubGame;
    Scene* previousScene = GetScene();
    // The figures are made in the cenote, wherever the player is when the HUD's change ends.
    mCurrentSubGame = &mSubGameG2;
    SetScene(mSubGameG2.mScene.get());
    for (const sItemDescriptor& figure : kFigures)
        PlaceItemByName(figure, 0, 0, true);
    mCurrentSubGame = previous;
    SetScene(previousScene);
}

// ---------------------------------------------------------------- ambience

void TLocationG::mMakeAnimBat()
{
    const std::shared_ptr<Scene> scene = CurrentScene();
    if (mCurrentSubGame == &mSubGameG1 && scene) {
        // Receives the length of the flight, which is added to the next wait so that a new bat
        // does not start while this one is still flying.
        float seconds = 0.0f;
        LaunchFlyingBat(this, kBatImage, kBatSound, &seconds, scene->GetClip("_root.FlyingBat"));
        QueueBat(RandFloat(10.0f) + seconds + 3.0f, false);
        return;
    }
    // Away from the dungeon no bat is shown, and the next try comes after 40, 46, 52, 58 or 64
    // seconds: a random number of 13 leaves 3, which gives 58.
    QueueBat(40.0f + 6.0f * static_cast<float>(std::rand() % 5), true);
}

// With a positive time this just schedules itself again after that wait, so the first call starts
// no fish. The scheduled call passes zero, launches a fish and uses the returned time as the next
// wait; a result of zero launches another at once. With neither sub-scene current it tries again
// in five seconds.
void TLocationG::mFishAnim(float seconds)
{
    for (;;) {
        if (mCurrentSubGame != &mSubGameG1 && mCurrentSubGame != &mSubGameG2) {
            seconds = 5.0f;
            break;
        }
        if (seconds > 0.0f)
            break;
        seconds = LaunchJumpingFish(this);
    }
    if (const CommandPtr next = AddCommand(nsFunctionInfo::Bind(&TLocationG::mFishAnim, this, 0.0f), seconds))
        next->mTag = kFishTag;
}

// ---------------------------------------------------------------- items used up

void TLocationG::UseUp(std::shared_ptr<Item>& item)
{
    if (!item)
        return;
    // Out of the records of the sub-scene that made it, and without its button: a recorded item would otherwise
    // stay alive where it was used and take the next click there.
    const std::shared_ptr<BaseObject> object = item;
    // Both sub-scenes are searched, because an item can be used away from where it was made: the
    // rope comes from the dungeon and is used up in the cenote.
    for (sSubGame* s : {&mSubGameG1, &mSubGameG2}) {
        s->mObjects.erase(std::remove(s->mObjects.begin(), s->mObjects.end(), object), s->mObjects.end());
        if (s->mContainer)
            s->mContainer->TakeObject(item->GetIndex());
    }
    item->SetHidden(true);
    item->ReleaseButton();
    item.reset();
}

// ---------------------------------------------------------------- G1: the riddle doors

void TLocationG::mRiddle(ActiveObject&)
{
    LaunchRiddle();
}

void TLocationG::LaunchRiddle()
{
    MivoAppBase* app = GetLocationApp();
    if (app == nullptr)
        return;
    // Each launch makes a new game in place of the last, so a riddle that was left unsolved begins
    // afresh.
    mRiddleGame = std::make_shared<TRiddleGame>(app, true, "G", "Riddle_G");
    // The riddle draws on the location's own pictures.
    mRiddleGame->SetLaunchGroups(GetDesc().mGroups, GetDesc().mAtlases);
    using std::placeholders::_1;
    mRiddleGame->SetOnFinished(nsFunctionInfo::Bind(&TLocationG::mRiddleResult, this, _1));
    // Two callbacks with separate tasks: mRiddleResult handles winning or losing, while this one
    // brings the player back to the location.
    LaunchMinigame(mRiddleGame, nsFunctionInfo::Transient([this] { ReturnFromMinigame(); }));
}

void TLocationG::mRiddleResult(bool won)
{
    // A lost or abandoned riddle changes nothing, so the door stays clickable for another try.
    if (!won)
        return;
    if (mF.mRiddleImage)
        mF.mRiddleImage->mSetVisible(false);
    if (mF.mRiddleDoor)
        mF.mRiddleDoor->SetEnabled(false);
    if (mF.mRiddlePointer)
        mF.mRiddlePointer->Show(false);
    SetVisible("_root.M1", false);
    // The crank comes a tenth of a second later, as a tracked command, not inside the game's own
    // result call.
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationG::mSpawnWheel, this), 0.0f, 0.1f);
    // The hint's count is too high to be used up by clicks, so it is set to zero to end it.
    if (mF.mHintRiddle)
        mF.mHintRiddle->SetCount(0);
}

void TLocationG::mSpawnWheel()
{
    MivoVector2 at(0.0f, 0.0f);
    if (mF.mRiddleDoor)
        at = AbsolutePosition(*mF.mRiddleDoor);
    // The casts drop the fraction, so a door at 310.7 places the crank at 310. Without a door the
    // position is 0, 0.
    PlaceItemByName(kCrank, static_cast<int>(at.x), static_cast<int>(at.y), true);
    // The HUD may still be on its way back from the riddle's layout with the items off: the crank goes into the
    // inventory all the same instead of staying on the cursor.
    if (mCarried && mCarried->GetName() == kCrank.mName)
        ReturnCarriedItem();
}

// ---------------------------------------------------------------- G1: the wheel

eUseResult TLocationG::mCrankTest(ActiveObject& axis, std::shared_ptr<Item>& item)
{
    if (!item || item->GetName() != kCrank.mName)
        return WarnUse(item, "Lever", "LeverCrankSlWarning");
    // From here on the item is null; the name test above had to come first.
    UseUp(item);
    axis.SetEnabled(false);
    if (mF.mWheelOkImage)
        mF.mWheelOkImage->mSetVisible(true);
    if (mF.mWheelClip)
        if (const std::shared_ptr<Scene> scene = CurrentScene())
            if (const auto fader = scene->GetContentAs<TFaderInf>("_root.Wheel.Fader"))
                fader->Start();
    PlaySound(Snd::SND_MG_WHEEL_INTO_AXIS, 0, 1.0, false, 0.0f, false);
    // The button takes over from the axis, which was switched off above, so the same place now
    // answers clicks instead of items.
    if (mF.mWheelButton)
        mF.mWheelButton->SetEnabled(true);
    ShowMessage(SceneText("CrankOkHint"), 0, kFade);
    return UseDone;
}

void TLocationG::mWhellPressed(ActiveObject& button)
{
    using std::placeholders::_1;
    using std::placeholders::_2;
    const std::shared_ptr<Scene> scene = CurrentScene();
    if (scene)
        if (const auto fader = scene->GetContentAs<TFaderInf>("_root.Face.Fader"))
            fader->Start();
    // The circles get rising times, 0 for the first, 0.6 for the second and 3.0 for the sixth, so
    // they light in turn.
    for (int i = 0; i < 6; ++i)
        StartFader(StrFormat("_root.Circle%d", i + 1), 0.6f * static_cast<float>(i), false);
    for (int i = 1; i <= 3; ++i)
        FireParticles(StrFormat("_root.SlotOpenPar%d", i));
    const std::string slotHint = SceneText("FigureSlotsHint2");
    // Unlocks the slots and replaces mLockedSlotTest with mOpenedSlotTest in the same step. If
    // just the lock changed, a slot that now accepts figures would still warn about them as if it
    // were shut.
    for (const std::shared_ptr<ItemSlot>& slot : mF.mFigureSlots) {
        if (!slot)
            continue;
        slot->SetHint(slotHint);
        slot->mLockSlot(false);
        slot->SetUseHandler(nsFunctionInfo::Bind(&TLocationG::mOpenedSlotTest, this, _1, _2));
    }
    if (mF.mWheelClip && mSubGameG1.mScene) {
        // One full turn of the crank and its shine.
        for (const char* path : {"_root.Wheel.Ok", "_root.Wheel.Fader"})
            if (const std::shared_ptr<TTransform> turning = mSubGameG1.mScene->GetTransform(path))
                StartRotation(turning, 90.0f, kWheelSeconds, 0.0f, true);
    }
    // Speeds for x and y, one row for each closer in the order of their names. The distance
    // covered is speed times kWheelSeconds, so changing that time also changes how far they open.
    static const float kCloserVelocity[3][2] = {{-12.0f, 12.0f}, {-12.0f, -12.0f}, {12.0f, -12.0f}};
    if (scene)
        for (int k = 1; k <= 3; ++k)
            if (const std::shared_ptr<ClipBase> closer = scene->GetClip(StrFormat("_root.Closer%d", k)))
                StartMove(closer, kCloserVelocity[k - 1][0], kCloserVelocity[k - 1][1], kWheelSeconds, 0.0f, true);
    PlaySound(Snd::SOUND_GATE_MOVE, 0, 1.0, true, kWheelSeconds, false);
    // Timed to the end of the looping sound above, so the stop is heard as the closers come to
    // rest.
    PlaySoundDelayed(kWheelSeconds, "SOUNDG_STONE_MOVE_END", 0, 1.0, false, 0.0f, false);
    // The wheel works once; another press would push the closers further on.
    button.SetEnabled(false);
    ShowMessage(SceneText("CrankMovedHint"), 0, kFade);
}

// ---------------------------------------------------------------- G1: the figures and the face

eUseResult TLocationG::mLockedSlotTest(ActiveObject&, const std::shared_ptr<Item>& item)
{
    return WarnUse(item, {{"Figure", "FigureSlotWarning", true}, {"Crank", "CrankSlotWarning", true},
                          {"Lever", "LeverSlotWarning", true}});
}

eUseResult TLocationG::mOpenedSlotTest(ActiveObject&, const std::shared_ptr<Item>& item)
{
    return WarnUse(item, {{"Lever", "LeverSlotWarning", true}});
}

// Sets the figure exactly on the slot whenever there is one, but plays the sound just for putting
// it in, not for taking it out.
void TLocationG::mFigureAlign(ItemSlot& slot, std::shared_ptr<Item>& item, bool inserted)
{
    if (item) {
        const MivoVector2 at = AbsolutePosition(slot);
        item->SetPosition(at.x, at.y);
    }
    if (inserted)
        PlaySound(Snd::SND_MG_FIGURE_INSERT, 0, 1.0, false, 0.0f, false);
}

void TLocationG::mFigureOk(ItemSlot& slot, std::shared_ptr<Item>& item, bool inserted)
{
    // Counts figures in their own hollows, up on insertion and down on removal. The third takes it
    // from 2 to 3 and runs the opening below; as the slots are locked by then, it stays at 3.
    mF.mFiguresPlaced += inserted ? 1 : -1;
    if (inserted) {
        slot.mLockSlot(true);
        slot.SetHint(SceneText("FigureOkHint"));
        // It stays drawn in its hollow: a blocked item would not be.
        if (item)
            item->SetPickable(false);
    }
    if (mF.mFiguresPlaced < 3)
        return;
    for (const std::shared_ptr<ItemSlot>& each : mF.mFigureSlots)
        if (each)
            each->mLockSlot(true);
    if (mF.mFaceTeethClip)
        StartMove(mF.mFaceTeethClip, 0.0f, 5.0f, kTeethSeconds, 0.0f, true);
    PlaySound(Snd::SND_MG_MOVE_LOOP, 0, 1.0, true, kTeethSeconds, false);
    // The rope is made under the face's node, where its particles are fired next; OnItemPicked
    // pauses those when the rope is taken.
    if (const std::shared_ptr<Item> rope = CreateItemFromDef(kRope, "_root.Face"))
        PlaceObjectRecorded(rope, true);
    FireParticles("_root.Face.RopePar");
    if (mCriticalMoments)
        ShowTimedMessage(mCriticalMoments);
}

// ---------------------------------------------------------------- G1: paintings and lianas

void TLocationG::mObservation1(ActiveObject& painting)
{
    // The other paintings keep their click handler, so this flag is what stops a second one from
    // giving the observation again.
    if (mF.mG1ObservationFound)
        return;
    mF.mG1ObservationFound = true;
    painting.SetClickHandler(nullptr);
    const MivoVector2 at = AbsolutePosition(painting);
    RevealObservation(at.x, at.y, "G1", GTexts::kG1Observation1.mId, GTexts::kG1NoteObs1.mId,
                      SceneText("Observation1"), kFade);
}

eUseResult TLocationG::mLianasTest(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "MacheteLianasHint");
}

// ---------------------------------------------------------------- G2: lever and stone

void TLocationG::ShowNotch(bool shown)
{
    // The notch is drawn by two things, the object and its picture in the scene, and both must
    // change together. Hiding is separate from enabling, which the callers handle themselves.
    if (mF.mLeverOk)
        mF.mLeverOk->SetHidden(!shown);
    if (const std::shared_ptr<Scene>& g2 = mSubGameG2.mScene)
        if (const auto picture = g2->GetContentAs<TImageExRenderable>("_root.LeverOk.Picture"))
            picture->mSetVisible(shown);
}

eUseResult TLocationG::mRockTest(ActiveObject& trigger, std::shared_ptr<Item>& item)
{
    if (item && item->GetName() == kLever.mName) {
        UseUp(item);
        // The trigger goes off as the notch comes on, so the next click reaches mMoveStone. The
        // enabled notch is also what tells LoadOwnState that the lever is in place.
        trigger.SetEnabled(false);
        if (mF.mLeverOk)
            mF.mLeverOk->SetEnabled(true);
        ShowNotch(true);
        if (const std::shared_ptr<Scene> scene = CurrentScene())
            if (const auto lever = scene->GetContentAs<TImageExRenderable>("_root.LeverImg.Img"))
                lever->mSetVisible(true);
        PlaySound(Snd::SND_MG_LEVER_MAKING, 0, 1.0, false, 0.0f, false);
        ShowMessage(SceneText("RockMovedHint"), 0, kFade);
        return UseDone;
    }
    return WarnUse(item, {{"Machete", "MacheteRockWarning"}, {"Rope", "RopeRockWarning"},
                          {"Figure", "FigureRockWarning", true}, {"Crank", "CrankRockWarning", true}});
}

void TLocationG::mMoveStone(ActiveObject& lever)
{
    // Disabled first, because the moves below are relative and a second click would shift the
    // stone again.
    lever.SetEnabled(false);
    const std::shared_ptr<Scene> scene = CurrentScene();
    // These values stand when there is no scene, and the same ones are the fallbacks for variables
    // the scene does not set.
    MivoVector2 stoneTrans(10.0f, -10.0f);
    float stoneRot = 0.0f;
    float stoneTime = 0.5f;
    float leverRot = 0.0f;
    float leverTime = 0.5f;
    if (scene) {
        scene->GetVectorVar("StoneTrans", stoneTrans, MivoVector2(10.0f, -10.0f));
        scene->GetFloatVar("StoneRot", stoneRot, 0.0f);
        scene->GetFloatVar("StoneTime", stoneTime, 0.5f);
        scene->GetFloatVar("LeverRot", leverRot, 0.0f);
        scene->GetFloatVar("LeverTime", leverTime, 0.5f);
    }
    stoneTime = ClampTime(stoneTime);
    leverTime = ClampTime(leverTime);
    if (scene) {
        if (const std::shared_ptr<ClipBase> stone = scene->GetClip("_root.Stone")) {
            // The scene gives the whole shift, while StartMove takes a speed, hence the division.
            // The default shift of 10 and -10 over 0.5 seconds gives 20 and -20 a second.
            StartMove(stone, stoneTrans.x / stoneTime, stoneTrans.y / stoneTime, stoneTime, 0.0f, true);
            StartRotation(stone, stoneRot / stoneTime, stoneTime, 0.0f, true);
        }
        if (const auto shadow = scene->GetContentAs<TFaderInf>("_root.StalShadow")) {
            // The shadow changes in the lever's time, once and without looping.
            shadow->SetFadeInTime(leverTime);
            shadow->SetLoop(false);
            shadow->SetCycles(0);
            shadow->Start();
        }
        if (const std::shared_ptr<ClipBase> image = scene->GetClip("_root.LeverImg"))
            StartRotation(image, leverRot / leverTime, leverTime, 0.0f, true);
    }
    PlaySound(Snd::SND_MG_LEVER_USE, 0, 1.0, false, 0.0f, false);
    // Required by mPlanksTest for the rope, and read by LoadOwnState to know that the lever was
    // used.
    mF.mStoneMoved = true;
    if (mF.mPlanksTrigg) {
        mF.mPlanksTrigg->SetEnabled(true);
        mF.mPlanksTrigg->SetHint(SceneText("PlanksHint2"));
    }
}

// ---------------------------------------------------------------- G2: planks and raft

eUseResult TLocationG::mPlanksTest(ActiveObject& planks, std::shared_ptr<Item>& item)
{
    // The rope counts just after the stone has moved; before that it falls through and is reported
    // as not handled, so the player keeps it.
    if (item && item->GetName() == kRope.mName && mF.mStoneMoved) {
        UseUp(item);
        planks.SetEnabled(false);
        if (mF.mRaftBorder)
            mF.mRaftBorder->SetEnabled(true);
        const std::shared_ptr<Scene> scene = CurrentScene();
        if (scene)
            if (const auto image = scene->GetContentAs<TImageExRenderable>("_root.Planks"))
                image->mSetVisible(false);
        PlaySound(Snd::SND_MG_RAFT_BUILD, 0, 1.0, false, 0.0f, false);
        if (scene)
            if (const auto raft = scene->GetContentAs<TImageExRenderable>("_root.Raft.A")) {
                raft->mSetVisible(true);
                if (const std::shared_ptr<TFader> fader = raft->GetFader()) {
                    // Set to zero first, because FadeImageFader starts from the value it finds; a
                    // fader already at 1 would show no fade.
                    fader->SetValue(0.0f);
                    FadeImageFader(GetCommandManager(), fader, 1.0f, 0.3f, 0.0f);
                }
                raft->Rewind();
                raft->Play();
            }
        FireParticles("_root.Raft.dust");
        // The dust gets a second and a half and is then paused, as nothing else here would end it.
        SetParticlesPausedLater("_root.Raft.dust", true, 1.5f);
        if (mF.mWater)
            mF.mWater->SetHint(SceneText("WaterHint2"));
        return UseDone;
    }
    if (item && item->GetName() == "Machete") {
        ShowMessage(SceneText("MachetePlanksWarning"), 0, kFade);
        return UseWrongItem;
    }
    return UseNotHandled;
}

void TLocationG::mUseRaft(ActiveObject& raft)
{
    const std::shared_ptr<Scene> scene = CurrentScene();
    // Used when the scene is missing or does not set the target and the time.
    MivoVector2 water(512.0f, 200.0f);
    float seconds = 2.0f;
    if (scene) {
        scene->GetVectorVar("RaftWater", water, MivoVector2(512.0f, 200.0f));
        scene->GetFloatVar("RaftMoveTime", seconds, 2.0f);
    }
    seconds = ClampTime(seconds);
    // A player who passed the trace by gets it now, quietly. The flag keeps one already found from
    // being revealed twice.
    if (!mF.mTraceFound)
        RevealChildrenTrace(true);
    const std::shared_ptr<ClipBase> clip = scene ? scene->GetClip("_root.Raft") : nullptr;
    if (clip) {
        const MivoVector2 from = clip->GetTranslationAbsolute();
        // Speed is the remaining way over the time: from 312, 300 to 512, 200 in 2 seconds gives
        // 100 and -50 a second.
        StartMove(clip, (water.x - from.x) / seconds, (water.y - from.y) / seconds, seconds, 0.0f, true);
        // The raft on the bank fades out while its floating picture fades in over the same time,
        // so one turns into the other on the way.
        if (const auto a = scene->GetContentAs<TImageExRenderable>("_root.Raft.A"))
            FadeImageFader(GetCommandManager(), a->GetFader(), 0.0f, seconds, 0.0f);
        if (const auto b = scene->GetContentAs<TFaderInf>("_root.Raft.B")) {
            b->SetFadeInTime(seconds);
            b->Start();
        }
        if (const auto onWater = scene->GetContentAs<TFaderInf>("_root.Raft.RaftWater")) {
            onWater->SetFadeInTime(0.5f);
            const std::weak_ptr<TFaderInf> weak = onWater;
            // Starts after three quarters of the trip and takes half a second: in a trip of 2
            // seconds it runs from 1.5 to 2.0 and ends as the raft arrives.
            AddTrackedCommand(nsFunctionInfo::Transient([weak] {
                                  if (const std::shared_ptr<TFaderInf> fader = weak.lock())
                                      fader->Start();
                              }),
                              0.0f, 0.75f * seconds);
        }
        if (const std::shared_ptr<ClipBase> floating = scene->GetClip("_root.Raft.B")) {
            auto waver = std::make_shared<TWaver>();
            waver->mAmplitudeY = 1.0f;
            waver->mSpeedY = 0.5f;
            waver->mRotationAmplitude = 2.0f;
            waver->mRotationSpeed = 0.5f;
            const std::weak_ptr<ClipBase> weakClip = floating;
            // The bobbing is reset and attached when the trip ends, so the sway does not mix with
            // the move. The reset is queued ahead of the attaching, so the motion begins from its
            // start.
            AddTrackedCommand(nsFunctionInfo::Transient([waver] { waver->Reset(); }), 0.0f, seconds);
            AddTrackedCommand(nsFunctionInfo::Transient([waver, weakClip] {
                                  if (const std::shared_ptr<ClipBase> bobbing = weakClip.lock())
                                      bobbing->SetTransModifier(waver);
                              }),
                              0.0f, seconds);
        }
        PlaySound(Snd::SND_MG_RAFT_ON_WATER, 0, 1.0, false, 0.0f, false);
    }
    if (mF.mTunnel)
        mF.mTunnel->SetHint("");
    if (mF.mArrowH1)
        mF.mArrowH1->Show(true);
    // The bank's object goes off and the one on the water comes on, so later clicks on the raft
    // get a message instead of a second launch.
    raft.SetEnabled(false);
    if (mF.mRaftWaterButton)
        mF.mRaftWaterButton->SetEnabled(true);
    // Opens the tunnel and the statue's observation. It is set as the trip begins, so the player
    // need not wait for the raft to arrive.
    mF.mRaftOnWater = true;
    const std::weak_ptr<ActiveObject> statue = mF.mStatute;
    AddTrackedCommand(nsFunctionInfo::Transient([statue] {
                          if (const std::shared_ptr<ActiveObject> s = statue.lock())
                              s->SetHint("");
                      }),
                      0.0f, seconds);
}

void TLocationG::mUseWaterRaft(ActiveObject&)
{
    ShowMessage(SceneText("RaftOnWaterUseHint"), 0, kFade);
}

// ---------------------------------------------------------------- G2: trace, statue, columns

void TLocationG::mTraceClick(ActiveObject&)
{
    if (!mF.mTraceFound)
        RevealChildrenTrace(false);
}

void TLocationG::RevealChildrenTrace(bool quiet)
{
    // Set before the object is looked at, so a missing trace still counts as found and is not
    // tried again.
    mF.mTraceFound = true;
    if (!mF.mG2Trace)
        return;
    mF.mG2Trace->SetClickHandler(nullptr);
    const MivoVector2 at = AbsolutePosition(*mF.mG2Trace);
    RevealTrace(at.x, at.y, "G2", GTexts::kG2ChildrenTrace.mId, GTexts::kG2ChildrenTraceNote1.mId,
                SceneText("ChildrenTrace"), kFade, quiet);
}

void TLocationG::mObservation2(ActiveObject& statue)
{
    // Until the raft is afloat a click does nothing and the handler stays; the first click
    // afterwards removes it, so the observation comes once.
    if (!mF.mRaftOnWater)
        return;
    statue.SetClickHandler(nullptr);
    const MivoVector2 at = AbsolutePosition(statue);
    RevealObservation(at.x, at.y, "G2", GTexts::kG2Observation1.mId, GTexts::kG2NoteObs1.mId,
                      SceneText("Observation2"), kFade);
}

eUseResult TLocationG::mStatuteTest(ActiveObject&, std::shared_ptr<Item>&)
{
    // Bound but takes no item itself: the answer leaves the use to whatever handles refused items.
    return UseNotHandled;
}

eUseResult TLocationG::mColumnTest(ActiveObject&, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "ColumnHitWarning");
}

// ---------------------------------------------------------------- G2: the tunnel and the hand-over

eUseResult TLocationG::mTunnelDef(ActiveObject&, std::shared_ptr<Item>&)
{
    return UseNotHandled;
}

void TLocationG::mTunnelClick(ActiveObject&)
{
    // The tunnel is clickable from the start but leads on just when the raft floats.
    if (mF.mRaftOnWater)
        LeaveThroughTunnel();
}

void TLocationG::LeaveThroughTunnel()
{
    // Once: the cutscene covers the location from the first click on.
    if (IsLeaving() || mCutscene)
        return;
    // The cutscene is passed on as the step to run when the departure is through, not shown here.
    DepartThen(nsFunctionInfo::Bind(&TLocationG::mShowCutsceneOnEnd, this));
}

void TLocationG::mShowCutsceneOnEnd()
{
    // Asked again because this runs later than the click: a second cutscene would replace the one
    // whose end leads to the next location.
    if (GetLocationApp() == nullptr || mCutscene)
        return;
    StopSound(kFireSound, true);
    AddNumberedNote(GTexts::kCutsceneNotes, "G1");
    // Kept in the field because GoToLocationH, which runs at its end, hands it over together with
    // the next location's name.
    mCutscene = ShowCutscene(kCutscene, nsFunctionInfo::Bind(&TLocationG::GoToLocationH, this));
}

void TLocationG::GoToLocationH()
{
    HandOverNow(kNextClassName, mCutscene);
}

// Handlers are bound by name, so a TLocationG method given to a binding table, a slot or
// nsFunctionInfo::Bind needs its line here. One added without it could not be found by that name.
MIVO_REGISTER_HANDLER(TLocationG, mRiddle);
MIVO_REGISTER_HANDLER(TLocationG, GoToLocationH);
MIVO_REGISTER_HANDLER(TLocationG, mRiddleResult);
MIVO_REGISTER_HANDLER(TLocationG, mSpawnWheel);
MIVO_REGISTER_HANDLER(TLocationG, mCrankTest);
MIVO_REGISTER_HANDLER(TLocationG, mWhellPressed);
MIVO_REGISTER_HANDLER(TLocationG, mLockedSlotTest);
MIVO_REGISTER_HANDLER(TLocationG, mOpenedSlotTest);
MIVO_REGISTER_HANDLER(TLocationG, mFigureOk);
MIVO_REGISTER_HANDLER(TLocationG, mFigureAlign);
MIVO_REGISTER_HANDLER(TLocationG, mObservation1);
MIVO_REGISTER_HANDLER(TLocationG, mLianasTest);
MIVO_REGISTER_HANDLER(TLocationG, mRockTest);
MIVO_REGISTER_HANDLER(TLocationG, mMoveStone);
MIVO_REGISTER_HANDLER(TLocationG, mPlanksTest);
MIVO_REGISTER_HANDLER(TLocationG, mUseRaft);
MIVO_REGISTER_HANDLER(TLocationG, mUseWaterRaft);
MIVO_REGISTER_HANDLER(TLocationG, mTraceClick);
MIVO_REGISTER_HANDLER(TLocationG, mObservation2);
MIVO_REGISTER_HANDLER(TLocationG, mStatuteTest);
MIVO_REGISTER_HANDLER(TLocationG, mColumnTest);
MIVO_REGISTER_HANDLER(TLocationG, mTunnelClick);
MIVO_REGISTER_HANDLER(TLocationG, mTunnelDef);
MIVO_REGISTER_HANDLER(TLocationG, mShowCutsceneOnEnd);
MIVO_REGISTER_HANDLER(TLocationG, mSwitchToCenote);
MIVO_REGISTER_HANDLER(TLocationG, mSwitchToDungeon);
MIVO_REGISTER_HANDLER(TLocationG, mHOCompleted);
MIVO_REGISTER_HANDLER(TLocationG, mSpawnFoundItems);
MIVO_REGISTER_HANDLER(TLocationG, mMakeAnimBat);
MIVO_REGISTER_HANDLER(TLocationG, mFishAnim);

namespace {
// Built during static initialisation, which enters the class name with a function that makes the
// location, so it can be created by name without its type being known.
const LocationRegistrar kLocationGRow(TLocationG::kClassName,
                                      [](MivoAppBase* app) { return std::make_shared<TLocationG>(app); });
}

} // namespace Mivo

MIVO_LOCATION_IMPLEMENT(Mivo::TLocationG, "TLocationG")
MIVO_LOCATION_FIELDS_IMPLEMENT(Mivo::TLocationG)
