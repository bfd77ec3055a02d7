// TLocationH: construction, the build of H1, H2 and H3, the own state, the sub-scene switch, picking up, the
// bats and the eyes. The puzzles' handlers are in LocationHPuzzles.cpp.
#include "game/locations/LocationH.h"
#include "game/locations/LocationHRows.h"

#include "app/MivoAppBase.h"
#include "base/Utils.h"
#include "bindings/BoundCall.h"
#include "bindings/FunctionInfoRecord.h"
#include "game/core/ActiveObject.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/frontend/AmbientEffects.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/LocationFactory.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/OrderGame.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TrapMiniGame.h"
#include "game/profile/NotebookData.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "scene/TransModifiers.h"
#include "widgets/ButtonEx.h"
#include "game/core/SoundIds.h"
#include "game/locations/LocationHTexts.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <cstdlib>

namespace Mivo {

namespace {

// mMakeEyes hands both names to ShowEyes, and a false result from that call in H3 ends the loop
// for good.
const char* const kEyesImage = "IMAGE_CAVES_3_EYES";
const char* const kEyesImage2 = "IMAGE_CAVES_3_EYES_2";

// 3 to 7 seconds.
float EyesPause()
{
    // The remainder is 0 to 4, so the pause is a whole number of seconds: a rand() of 13 gives 13
    // % 5 = 3 and a pause of 6.0.
    return 3.0f + static_cast<float>(std::rand() % 5);
}

using Fields = TLocationH::sSavedFields;
using Binding = TLocationBase::sRowBinding<TLocationH>;
using H = TLocationH;

// Each sub-scene's bindings; the way back to H1 is bound in H2 and H3 alike, and its arrow points at it.
constexpr Binding kH1Bindings[] = {
    {HRows::ThinStal, {&H::mStalactitesClick, &H::mStalactitesTest, &Fields::mThinStal}},
    {HRows::ThickStal, {&H::mGoToH2, &H::mThickStalactitesTest, &Fields::mThickStal}},
    {HRows::Chest, {&H::mH1ChestClick, &H::mChestH1Test}},
    {HRows::Relief, {&H::mH1Observation1, &H::mRelicsTestFunc}},
    {HRows::Corridor, {&H::mCheesTrigger, nullptr, &Fields::mCorridor}},
    {HRows::Pedestal1, {nullptr, &H::mPedestalTst1}},
    {HRows::Pedestal2, {nullptr, &H::mPedestalTst2}},
    {HRows::Pedestal4, {nullptr, &H::mPedestalTst4}},
};
// In each row the click handler comes first, then the item test, then the saved field for the
// built object. The stairs have no click handler because they only take items. H2Entrance has no
// field, so BuildH2 takes its object from the array that BuildObjects returns.
constexpr Binding kH2Bindings[] = {
    {HRows::Chest1, {&H::mChest1Minigame, &H::mH2ChestsTest1, &Fields::mChest1}},
    {HRows::Chest2, {&H::mChest2Minigame, &H::mH2ChestsTest2, &Fields::mChest2}},
    {HRows::Chest3, {&H::mChest3Minigame, &H::mH2ChestsTest3, &Fields::mChest3}},
    {HRows::Stairs, {nullptr, &H::mStairsTest}},
    {HRows::H2Entrance, {&H::mGoToH1}},
};
// The gate and its three key holes share mGateClick, but each has its own test, so a used item can
// be judged by the place it is used on.
constexpr Binding kH3Bindings[] = {
    {HRows::GateAct, {&H::mGateClick, &H::mGateTest, &Fields::mGate}},
    {HRows::GateKeyAct1, {&H::mGateClick, &H::mGateKeyTest1, &Fields::mGateKey1}},
    {HRows::GateKeyAct2, {&H::mGateClick, &H::mGateKeyTest2, &Fields::mGateKey2}},
    {HRows::GateKeyAct3, {&H::mGateClick, &H::mGateKeyTest3, &Fields::mGateKey3}},
    {HRows::H3Entrance, {&H::mGoToH1}},
    {HRows::Painting1, {&H::mH3Observation2}},
    {HRows::Painting2, {&H::mH3Observation2}},
    {HRows::H3Trace, {&H::mH3Trace, nullptr, &Fields::mH3TraceObject}},
};
// The tables are constexpr so that these checks against the row counts run while compiling; a
// mismatch stops the build instead of showing up in play.
static_assert(TLocationBase::BindsRowsOnce(kH1Bindings, HRows::kH1Count), "H1's bindings");
static_assert(TLocationBase::BindsRowsOnce(kH2Bindings, HRows::kH2Count), "H2's bindings");
static_assert(TLocationBase::BindsRowsOnce(kH3Bindings, HRows::kH3Count), "H3's bindings");

// AddHints takes object names through these three helpers, so a hint names the same object that
// the build made from the row. The index is not checked: pass a real row, not kH1Count.
const char* H1Name(HRows::eH1 row)
{
    return HRows::kH1[row].mName;
}

const char* H2Name(HRows::eH2 row)
{
    return HRows::kH2[row].mName;
}

const char* H3Name(HRows::eH3 row)
{
    return HRows::kH3[row].mName;
}

} // namespace

TLocationH::TLocationH(MivoAppBase* app) : TLocationBase(app)
{
    // The order given here, H1, H2, H3, is also the order of the localized files and atlases in
    // GetDesc.
    SetUpSubGames({&mSubGameH1, &mSubGameH2, &mSubGameH3});
    // The first sub-scene has its scene from the frame.
    GiveOwnSubGamesScenes();
    SetCurrentSubGame(&mSubGameH1);
}

TLocationH::~TLocationH()
{
    ReleaseShared();
    mCutscene.reset();
    ResetOwnState();
}

const TLocationBase::sLocationDesc& TLocationH::GetDesc() const
{
    // Built once, on the first call, and then shared by every TLocationH; the returned reference
    // stays valid because the object is static.
    static const sLocationDesc desc = [] {
        sLocationDesc d;
        // H marks its sub-scenes one by one on the first arrival.
        d.mLocalizedFiles = {"properties\\localized\\H1.xml", "properties\\localized\\H2.xml",
                             "properties\\localized\\H3.xml"};
        d.mSceneFiles = {std::begin(HRows::kSceneFiles), std::end(HRows::kSceneFiles)};
        d.mCriticalMoments = "properties/CryticMoments/H.xml";
        d.mObservations = 2;
        d.mTraces = 1;
        d.mGivesMachete = true;
        d.mGroups = {"MacroH1", "MacroH2", "MacroH3", "MacroHOrder", "Cutscene6"};
        d.mAtlases = {"properties/atlases/Location_H1_atlas.xml", "properties/atlases/Location_H2_atlas.xml",
                      "properties/atlases/Location_H3_atlas.xml"};
        d.mMinigameGroups = {"RotateGame", "TrapMiniGame", "SlidersGame", "HiddenMatchingElements"};
        d.mMinigameAtlases = {"properties/atlases/Minigame_Trap_atlas.xml",
                              "properties/atlases/Minigame_HiddenMatching_atlas.xml",
                              "properties/atlases/Minigame_Rotate_atlas.xml",
                              "properties/atlases/Minigame_Sliders_atlas.xml"};
        // The cutscene takes its pictures with it: H2's and its own.
        d.mCutscenes = {{kCutscene6, {"MacroH2", "Cutscene6"}, {"properties/atlases/Location_H2_atlas.xml"}}};
        return d;
    }();
    return desc;
}

// Marks the location dirty after each update, so it asks to be redrawn even when nothing in its
// own state has changed.
void TLocationH::Update()
{
    GamesBase::Update();
    MarkDirty();
}

// ---------------------------------------------------------------- state

void TLocationH::ResetOwnState()
{
    // Assigning a fresh struct puts every saved field back to its default and lets go of the
    // items, pointers and gem list held there. The minigames are not part of mF, so each is reset
    // by hand; a new one has to be added to this list.
    mF = sSavedFields();
    mTrapGame.reset();
    mOrderGame.reset();
    mChest1Game.reset();
    mChest2Game.reset();
    mChest3Game.reset();
}

void TLocationH::mReset()
{
    TLocationBase::mReset();
    // After the base: its reset drops every list registered with the scene.
    mF.mGemList = HiddenObjectsList::Create(GetSelfPtr(), kGemListName);
    // This colour holds only until BuildScene runs, since SetUpGemList sets white for the same
    // list. The test covers a failed creation; the later users of mGemList check for null too.
    if (mF.mGemList)
        mF.mGemList->SetFoundColor(Color(192, 192, 255, 255));
    SetCurrentSubGame(&mSubGameH1);
}

// One function serves both reading and writing, so the order of the fields is the save format.
// Moving, removing or inserting a field shifts everything after it, and existing saves would be
// read into the wrong places.
template <class Archive>
void TLocationH::Fields(Archive& ar)
{
    ar & mF.mTrapWon & mF.mStalStagesLeft & mF.mPassageToH2Open & mF.mH1ChestOpened & mF.mGemSearchStarted &
        mF.mGemSearchDone & mF.mObservation2Revealed & mF.mTrace1Revealed & mF.mDoorsOpened & mF.mStatuesPlaced &
        mF.mChest1Result & mF.mChest2Result & mF.mChest3Level;
    for (bool& opened : mF.mChestOpened)
        ar & opened;
    // The enum travels as a fixed 32-bit integer. When writing, the local copy goes out and the
    // assignment below changes nothing for a valid state; when reading, it receives the stored
    // number, so a stray 7 matches neither named state and becomes GateClosed.
    int32_t gate = mF.mGateState;
    ar & mF.mH1Unvisited & mF.mH2Unvisited & mF.mH3Unvisited & gate & mF.mKeysMissing & mF.mStairsStones;
    // A damaged value is the closed gate.
    mF.mGateState = gate == GateGemsInserted ? GateGemsInserted : gate == GateUnlocked ? GateUnlocked : GateClosed;
    // Boost tracks objects saved through shared pointers, so one reached both from the list and
    // from the gem array is stored once and comes back as a single shared object, not as two
    // copies.
    ar & mF.mGemList;
    for (std::shared_ptr<Item>& gem : mF.mGems)
        ar & gem;
    // These values have to stay in the sequence even if nothing reads them, as they hold their
    // place between the gems and the hint steps.
    for (int32_t& reserved : mF.mReserved)
        ar & reserved;
    ar & mF.mHintThinStal & mF.mHintChest1 & mF.mHintChest2 & mF.mHintChest3 & mF.mSmallKey;
    ar & mF.mArrowToH2 & mF.mArrowToH3 & mF.mArrowReserved1 & mF.mArrowReserved2 & mF.mArrowToI;
    ar & mF.mChest1Pointer & mF.mChest2Pointer & mF.mChest3Pointer & mF.mCorridorPointer;
    ar & mF.mGate & mF.mGateKey1 & mF.mGateKey2 & mF.mGateKey3 & mF.mThickStal & mF.mCorridor & mF.mChest1 &
        mF.mChest2 & mF.mChest3 & mF.mH3TraceObject & mF.mThinStal;
    for (bool& key : mF.mKeyInHole)
        ar & key;
}

void TLocationH::AfterRead()
{
    // H3 shows the list read back, and the scene counts picks into it.
    if (mF.mGemList) {
        // Registration is repeated here because a list that comes from the archive did not pass
        // through HiddenObjectsList::Create in mReset.
        AddHiddenObjectsList(mF.mGemList);
        BindGemList();
    }
}

void TLocationH::LoadOwnState(boost::archive::binary_iarchive& ar)
{
    // The base goes first: the tests below rely on fields that have already been read.
    TLocationBase::LoadOwnState(ar);
    // A save left while a fragment fell or the doors rose, or by a build that left them standing, shows the hall
    // as play leaves it.
    if (mF.mStalStagesLeft < 4)
        for (int n = 1; n <= 4; ++n)
            ShowFragmentSunk(n);
    // Zero is the same condition that mGoToH2 checks, so the picture and the click agree. With 2
    // stages left, all four fragments are shown sunk above but the way stays shut; with 0 both
    // steps run.
    if (mF.mStalStagesLeft == 0)
        ShowWayToH2();
    if (mF.mDoorsOpened)
        ShowDoorsRaised();
}

// A missing scene gives an empty string instead of a crash, and the empty default is passed for a
// name the scene lacks.
std::string TLocationH::Text(const std::shared_ptr<Scene>& scene, const char* name)
{
    return scene ? scene->GetString(name, "") : std::string();
}

void TLocationH::Say(const std::shared_ptr<Scene>& scene, const char* name)
{
    ShowMessage(Text(scene, name), 0, 0.2f);
}

// ---------------------------------------------------------------- build

void TLocationH::SetUpGemList()
{
    if (!mF.mGemList)
        return;
    // Four kinds with four gems each make 16, the same number as the gem steps in AddHints.
    // Changing a count here means changing the gem tables and those steps as well.
    mF.mGemList->AddHiddenType(HTexts::kH3GemAmetysts.mId, "Ametyst", 4);
    mF.mGemList->AddHiddenType(HTexts::kH3GemEmeralds.mId, "Emerald", 4);
    mF.mGemList->AddHiddenType(HTexts::kH3GemOpals.mId, "Opal", 4);
    mF.mGemList->AddHiddenType(HTexts::kH3GemRubins.mId, "Rubin", 4);
    mF.mGemList->SetBackground(false);
    mF.mGemList->SetEntriesPerColumn(1);
    mF.mGemList->SetRecolourFound(true);
    mF.mGemList->SetFoundColor(Color(255, 255, 255, 255));
    // Called on the class and not on this list, so the image is not a setting of the gem list
    // alone.
    HiddenObjectsList::SetCrossOutImage("IMAGE_GUI_CRUSH_LINE");
    // Comes last because the layout depends on the entries and on the column setting made above.
    mF.mGemList->Arrange();
}

// Puts the list in place of the content of H3's list clip. Both a new build and a loaded save come
// through here; without a list or an H3 scene it does nothing.
void TLocationH::BindGemList()
{
    if (mF.mGemList && mSubGameH3.mScene)
        mSubGameH3.mScene->ReplaceWithContent("_root.List", mF.mGemList, "List", true);
}

// The builders take no sub-scene argument, so each one runs only after its own sub-scene has been
// made current. H1 is set directly, as GoToSubScene returns at once when the target is already
// current.
void TLocationH::BuildScene()
{
    SetUpGemList();
    BindGemList();
    if (mF.mGemList)
        mF.mGemList->SetOnAllFound(nsFunctionInfo::Bind(&TLocationH::mOnHiddenCompleted, this));
    SetCurrentSubGame(&mSubGameH1);
    BuildH1();
    GoToSubScene(&mSubGameH2);
    BuildH2();
    GoToSubScene(&mSubGameH3);
    BuildH3();
    // Set after the build's own switches, because GoToSubScene clears the flag of the sub-scene it
    // enters. The call below then counts as the first arrival in H1, while H2 and H3 stay
    // unvisited until the player gets there.
    mF.mH1Unvisited = mF.mH2Unvisited = mF.mH3Unvisited = true;
    GoToSubScene(&mSubGameH1);
}

void TLocationH::BuildH1()
{
    // Each sub-scene in its rows' order: the order of drawing, of hits and of the save's object lists.
    BuildObjects(this, mF, HRows::kH1, kH1Bindings);
    mF.mCorridorPointer = AddMinigamePointer("M1", mF.mCorridor, false);
    mF.mArrowToH2 = AddChangeLocationPtr("ArrowH2", "Arrow", Snd::SND_COMMON_LOCATION_PTR, mF.mThickStal, false);
    // Pedestal 3 has no row in kH1Bindings and takes no item; its picture is simply there from the
    // start, and the hints ask for figures on pedestals 1, 2 and 4 only.
    SetContentVisible("_root.Pedestal3Img", mSubGameH1.mScene, true);
    if (const std::shared_ptr<Item> key = CreateItem(kKeyH1)) {
        PlaceObjectRecorded(key, true);
        // The key is placed with hovering turned off; BuildH2 does the same with its own key.
        key->SetHoverable(false, 0);
    }
    PlaceItems(kH1Items);
}

void TLocationH::BuildH2()
{
    // The result is kept for the entrance, which has no saved field but is needed for the arrow
    // back to H1.
    const auto objects = BuildObjects(this, mF, HRows::kH2, kH2Bindings);
    AddChangeLocationPtr("ArrowH1", "Arrow", "", objects[HRows::H2Entrance], true);
    // GoToSubScene shows the pointers of chests 1 and 2 on the first arrival in H2, but not that
    // of chest 3, whose hint step waits for the four stones on the stairs.
    mF.mChest1Pointer = AddMinigamePointer("M1", mF.mChest1, false);
    mF.mChest2Pointer = AddMinigamePointer("M2", mF.mChest2, false);
    mF.mChest3Pointer = AddMinigamePointer("M3", mF.mChest3, false);
    if (const std::shared_ptr<Item> key = CreateItem(kKeyH2)) {
        PlaceObjectRecorded(key, true);
        key->SetHoverable(false, 0);
    }
    PlaceItems(kH2Items);
    // H2 is still current at this point, so this call draws nothing and only schedules the next
    // try, 3 to 7 seconds later.
    mMakeEyes();
}

void TLocationH::BuildH3()
{
    const auto objects = BuildObjects(this, mF, HRows::kH3, kH3Bindings);
    AddChangeLocationPtr("ArrowH1", "Arrow", "", objects[HRows::H3Entrance], true);
    mF.mArrowToI = AddChangeLocationPtr("ArrowI", "ArrowL", Snd::SND_COMMON_MACRO_PTR, mF.mGate, false);
    if (mF.mGate && mF.mGate->GetButton())
        mF.mGate->GetButton()->SetOverCursor(13);
    // The holes start disabled, unlike the gate itself, which shares their click handler.
    for (const std::shared_ptr<ActiveObject>& hole : {mF.mGateKey1, mF.mGateKey2, mF.mGateKey3})
        if (hole)
            hole->SetEnabled(false);
    // The index ties three tables together: kGems[i] makes the item, mGems[i] keeps it, and
    // gemSteps[i] in AddHints numbers its hint. A gem that cannot be created leaves a null entry
    // and the others are still built.
    for (int i = 0; i < kGemCount; ++i) {
        std::shared_ptr<Item> gem = CreateItem(kGems[i]);
        mF.mGems[static_cast<size_t>(i)] = gem;
        if (!gem)
            continue;
        // Until the search the gems are mere decoration: they cannot be picked, and an alpha of
        // 128 out of 255 draws them about half transparent.
        gem->SetPickable(false);
        gem->SetHint(HTexts::kH3GemHint.mId);
        gem->SetColor(Color(255, 255, 255, 128));
        PlaceObjectRecorded(gem, true);
    }
    mF.mSmallKey = CreateItem(kSmallKey);
    if (mF.mSmallKey)
        PlaceObjectRecorded(mF.mSmallKey, true);
}

void TLocationH::AddHints()
{
    using K = eHintKind;
    sSubGame* h1 = &mSubGameH1;
    sSubGame* h2 = &mSubGameH2;
    sSubGame* h3 = &mSubGameH3;
    // Makes a condition that holds until the given step is done: notAfter(380) keeps step 410 open
    // only while 380 is still outstanding.
    const auto notAfter = [](int step) { return HintNeg::Make(AllOf({step})); };
    // Stones are picked under their own names, Stone1 to Stone4, but used as plain "Stone",
    // because OnItemPicked renames them once carried. The four identical use steps, 70 to 100,
    // therefore count stones placed on the stairs, in whatever order they were found.
    std::vector<sHintStep> steps = {
        // step kind     where item       object                         count   after
        {10,  K::Pick,  h1, "Stone1",  "",                            1,      {}},
        {15,  K::Pick,  h1, "Stone2",  "",                            1,      {}},
        {20,  K::Pick,  h1, "Key",     "",                            1,      {}},
        {30,  K::Use,   h1, "Machete", H1Name(HRows::ThinStal),       1,      {}},
        {40,  K::Click, h1, "",        H1Name(HRows::ThinStal),       99999,  {30}, {}, &mF.mHintThinStal},
        {50,  K::Pick,  h2, "Stone3",  "",                            1,      {}},
        {60,  K::Pick,  h2, "Stone4",  "",                            1,      {}},
        {70,  K::Use,   h2, "Stone",   H2Name(HRows::Stairs),         1,      {}},
        {80,  K::Use,   h2, "Stone",   H2Name(HRows::Stairs),         1,      {}},
        {90,  K::Use,   h2, "Stone",   H2Name(HRows::Stairs),         1,      {}},
        {100, K::Use,   h2, "Stone",   H2Name(HRows::Stairs),         1,      {}},
        {110, K::Pick,  h2, "Key",     "",                            1,      {}},
        {120, K::Click, h2, "",        H2Name(HRows::Chest1),         99999,  {}, {}, &mF.mHintChest1},
        {130, K::Click, h2, "",        H2Name(HRows::Chest2),         99999,  {}, {}, &mF.mHintChest2},
        {140, K::Click, h2, "",        H2Name(HRows::Chest3),         99999,  {70, 80, 90, 100}, {}, &mF.mHintChest3},
        {150, K::Use,   h1, "Statute", H1Name(HRows::Pedestal1),      1,      {}},
        {160, K::Use,   h1, "Statute", H1Name(HRows::Pedestal2),      1,      {}},
        {170, K::Use,   h1, "Statute", H1Name(HRows::Pedestal4),      1,      {}},
        {180, K::Click, h1, "",        H1Name(HRows::Corridor),       1,      {150, 160, 170}},
        {210, K::Click, h3, "",        H3Name(HRows::GateAct),        1,      {}},
    };
    // The gems in their table's order; the two emerald steps numbered 260 are deliberate: both register.
    const int gemSteps[kGemCount] = {220, 230, 240, 250, 260, 260, 270, 280,
                                     290, 300, 310, 320, 330, 340, 350, 360};
    // Each gem waits only for step 210, the click on the gate, so all of them open together and
    // can be found in any order.
    for (int i = 0; i < kGemCount; ++i)
        steps.push_back({gemSteps[i], K::Pick, h3, kGems[i].mName, "", 1, {210}});
    // Each of the three keys has two steps, on its hole of the gate or on the gate (410 or 380, 420 or 390, 430 or
    // 400): each is open while the other is not done.
    const std::vector<sHintStep> gate = {
        {190, K::Pick,  h3, "SmallKey", "",                           1,      {}},
        {200, K::Use,   h1, "SmallKey", H1Name(HRows::Chest),         1,      {}},
        {370, K::Use,   h3, "Gems",     H3Name(HRows::GateAct),       1,      {}},
        {410, K::Use,   h3, "Key",      H3Name(HRows::GateKeyAct1),   1,      {}, notAfter(380)},
        {420, K::Use,   h3, "Key",      H3Name(HRows::GateKeyAct2),   1,      {}, notAfter(390)},
        {430, K::Use,   h3, "Key",      H3Name(HRows::GateKeyAct3),   1,      {}, notAfter(400)},
        {380, K::Use,   h3, "Key",      H3Name(HRows::GateAct),       1,      {}, notAfter(410)},
        {390, K::Use,   h3, "Key",      H3Name(HRows::GateAct),       1,      {}, notAfter(420)},
        {400, K::Use,   h3, "Key",      H3Name(HRows::GateAct),       1,      {}, notAfter(430)},
        {440, K::Click, h3, "",         H3Name(HRows::GateAct),       99,     {},
         And::Make(AllOf({370}), And::Make(And::Make(AnyOf({430, 400}), AnyOf({420, 390})), AnyOf({410, 380})))},
    };
    // Step 440 in these rows needs the gems (370) and one step from each key's pair. Done steps
    // 370, 380, 420 and 400 satisfy it; 370, 380 and 420 do not, as neither 430 nor 400 is done.
    steps.insert(steps.end(), gate.begin(), gate.end());
    AddHintSteps(steps);
    // The ways between sub-scenes are hinted through the objects that are clicked to take them, so
    // these names must follow the handlers bound to those rows.
    AddLocationHint(h1, H1Name(HRows::ThickStal), h2);
    AddLocationHint(h1, H1Name(HRows::Corridor), h3);
    AddLocationHint(h2, H2Name(HRows::H2Entrance), nullptr);
    AddLocationHint(h3, H3Name(HRows::H3Entrance), nullptr);
}

// The first bat is due after 5 seconds; from then on mMakeBat keeps itself going.
void TLocationH::StartStory()
{
    mMakeBat(5.0f);
}

// ---------------------------------------------------------------- sub-scenes

void TLocationH::GoToSubScene(sSubGame* target)
{
    // Going to the current sub-scene is ignored, so the layout and menu changes below are not
    // applied twice.
    if (target == nullptr || target == mCurrentSubGame)
        return;
    // Has to happen before the switch, while H3 is still current: the search's layout belongs to
    // H3 and must not follow the player into H1 or H2.
    if (mCurrentSubGame == &mSubGameH3 && GemSearchRunning()) {
        ReturnToInventoryLayout(-1);
    }
    SwitchSubGame(target);
    // A missing app or notebook only skips the notebook entry; the caller clears the unvisited
    // flag in either case.
    const auto mark = [this](const char* id) {
        if (MivoAppBase* app = GetLocationApp())
            if (const std::shared_ptr<NotebookInfo> notebook = NotebookOf(app))
                notebook->MarkLocationDiscovered(id);
    };
    if (target == &mSubGameH1 && mF.mH1Unvisited) {
        mark("H1");
        mF.mH1Unvisited = false;
    } else if (target == &mSubGameH2 && mF.mH2Unvisited) {
        mark("H2");
        mF.mH2Unvisited = false;
        if (mF.mChest1Pointer)
            mF.mChest1Pointer->Show(true);
        if (mF.mChest2Pointer)
            mF.mChest2Pointer->Show(true);
    } else if (target == &mSubGameH3 && mF.mH3Unvisited) {
        mark("H3");
        mF.mH3Unvisited = false;
    }
    // Entering H3 in the middle of a search sets the search layout up again, which covers coming
    // back after the inventory layout was restored on leaving.
    if (target == &mSubGameH3 && GemSearchRunning()) {
        // The carried item goes back first, while the inventory's items are still enabled.
        PutBackCarriedItem();
        if (mInventory)
            mInventory->SetItemsEnabled(false);
        if (mF.mGemList)
            mF.mGemList->mSetActive(false);
        // The list was made inactive just above, and the menu receives the call that activates it
        // again. Without a list the menu gets an empty callback, so nothing is bound to a null
        // object.
        if (mMenu)
            mMenu->ChangeMode(1, mF.mGemList ? nsFunctionInfo::Bind(&HiddenObjectsList::mSetActive, mF.mGemList, true)
                                          : TMenuWidget::Callback());
    }
}

void TLocationH::mGoToH1(ActiveObject&)
{
    GoToSubScene(&mSubGameH1);
}

void TLocationH::mGoToH2(ActiveObject&)
{
    // Clicks on the thick stalactites do nothing until the last stage is gone.
    if (mF.mStalStagesLeft == 0)
        GoToSubScene(&mSubGameH2);
}

// Bound to nothing (the corridor leads to H3); kept because saved handler tables name it.
void TLocationH::mGoToH3(ActiveObject&) {}

// ---------------------------------------------------------------- picking up

void TLocationH::OnItemPicked()
{
    // Gives all stones one name, the one the stairs' hint steps use; it is done before the
    // sub-scene test because the stones lie in H1 and H2.
    if (mCarried && mCarried->GetType() == "Stone")
        mCarried->SetName("Stone");
    if (mCurrentSubGame != &mSubGameH3 || !mCarried)
        return;
    // The list takes the item out of the carried pointer when it accepts it.
    const std::shared_ptr<Item> item = mCarried;
    if (mF.mGemList && mF.mGemList->TryPickItem(mCarried)) {
        item->SetScale2(0.35f);
        return;
    }
    // Outside a search the item simply stays in the player's hand.
    if (!GemSearchRunning() || !mInventory)
        return;
    // Another item picked during a search goes straight to the inventory, whose items are disabled
    // at that time. They are enabled just for the insertion and then put back to the state
    // remembered here.
    const bool wasActive = mInventory->IsActive();
    mInventory->SetItemsEnabled(true);
    item->PlayDropSound();
    mInventory->PutItem(mCarried);
    // The inventory holds the item now; leaving it in mCarried would have it in two places.
    mCarried.reset();
    mInventory->SetItemsEnabled(wasActive);
}

// ---------------------------------------------------------------- bats and eyes

void TLocationH::mMakeBat(float delay)
{
    // A positive delay only queues a second call with 0, and that call launches the bat. So
    // mMakeBat(5) waits 5 seconds, launches, and then calls itself with 10 or more, which queues
    // again instead of recursing.
    if (delay > 0.0f) {
        GetCommandManager().AddCommand(nsFunctionInfo::Bind(&TLocationH::mMakeBat, this, 0.0f), 0.0f, delay);
        return;
    }
    // Looked up at launch time, so the bat flies in whichever sub-scene the player is in by then.
    // Without a scene a null clip is passed.
    const std::shared_ptr<Scene> scene = CurrentScene();
    LaunchFlyingBat(this, "IMAGE_NETOPEREK", Snd::SND_COMMON_NETOPEREK, nullptr,
                    scene ? scene->GetClip("_root.Bat") : nullptr);
    mMakeBat(10.0f + RandFloat(10.0f));
}

void TLocationH::mMakeEyes()
{
    // Only in H3, the glow staying lit; without the pictures the loop ends.
    if (mCurrentSubGame == &mSubGameH3 && !ShowEyes(kEyesImage, kEyesImage2, false))
        return;
    // Also reached outside H3, where nothing is drawn: the loop keeps ticking so that the eyes
    // appear once the player arrives there.
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationH::mMakeEyes, this), 0.0f, EyesPause());
}

// Saved handler tables refer to these methods by name, so renaming or dropping one affects
// existing saves. The list goes beyond the binding tables: timed calls such as mMakeBat and
// callbacks such as mOnHiddenCompleted are bound by name too.
MIVO_REGISTER_HANDLER(TLocationH, mCheesTrigger);
MIVO_REGISTER_HANDLER(TLocationH, mH1ChestClick);
MIVO_REGISTER_HANDLER(TLocationH, mH3Trace);
MIVO_REGISTER_HANDLER(TLocationH, mH1Observation1);
MIVO_REGISTER_HANDLER(TLocationH, mH3Observation2);
MIVO_REGISTER_HANDLER(TLocationH, mStalactitesClick);
MIVO_REGISTER_HANDLER(TLocationH, mGoToH1);
MIVO_REGISTER_HANDLER(TLocationH, mGoToH2);
MIVO_REGISTER_HANDLER(TLocationH, mGoToH3);
MIVO_REGISTER_HANDLER(TLocationH, mGateClick);
MIVO_REGISTER_HANDLER(TLocationH, mChest1Minigame);
MIVO_REGISTER_HANDLER(TLocationH, mChest2Minigame);
MIVO_REGISTER_HANDLER(TLocationH, mChest3Minigame);
MIVO_REGISTER_HANDLER(TLocationH, mStalactitesTest);
MIVO_REGISTER_HANDLER(TLocationH, mThickStalactitesTest);
MIVO_REGISTER_HANDLER(TLocationH, mRelicsTestFunc);
MIVO_REGISTER_HANDLER(TLocationH, mGateTest);
MIVO_REGISTER_HANDLER(TLocationH, mChestH1Test);
MIVO_REGISTER_HANDLER(TLocationH, mPedestalTst1);
MIVO_REGISTER_HANDLER(TLocationH, mPedestalTst2);
MIVO_REGISTER_HANDLER(TLocationH, mPedestalTst3);
MIVO_REGISTER_HANDLER(TLocationH, mPedestalTst4);
MIVO_REGISTER_HANDLER(TLocationH, mReliefTest);
MIVO_REGISTER_HANDLER(TLocationH, mStairsTest);
MIVO_REGISTER_HANDLER(TLocationH, mGateKeyTest1);
MIVO_REGISTER_HANDLER(TLocationH, mGateKeyTest2);
MIVO_REGISTER_HANDLER(TLocationH, mGateKeyTest3);
MIVO_REGISTER_HANDLER(TLocationH, mH2ChestsTest1);
MIVO_REGISTER_HANDLER(TLocationH, mH2ChestsTest2);
MIVO_REGISTER_HANDLER(TLocationH, mH2ChestsTest3);
MIVO_REGISTER_HANDLER(TLocationH, mChestCallback2);
MIVO_REGISTER_HANDLER(TLocationH, mCheesWin);
MIVO_REGISTER_HANDLER(TLocationH, mHReturnFromMinigame);
MIVO_REGISTER_HANDLER(TLocationH, mLaunchOrderMinigame);
MIVO_REGISTER_HANDLER(TLocationH, mOnHiddenCompleted);
MIVO_REGISTER_HANDLER(TLocationH, mSpawnItemsAfterHO);
MIVO_REGISTER_HANDLER(TLocationH, mMakeEyes);
MIVO_REGISTER_HANDLER(TLocationH, mFinalAction);
MIVO_REGISTER_HANDLER(TLocationH, mShowCutsceneOnEnd);
MIVO_REGISTER_HANDLER(TLocationH, mGoNextScene);
MIVO_REGISTER_HANDLER(TLocationH, mChestCallback1);
MIVO_REGISTER_HANDLER(TLocationH, mChestCallback3);
MIVO_REGISTER_HANDLER(TLocationH, mMakeBat);
MIVO_REGISTER_HANDLER(TLocationH, mH2SpawnFigure);
MIVO_REGISTER_HANDLER(TLocationH, mStalProgressFun);
MIVO_REGISTER_HANDLER(TLocationH, mSetStalWaver);

namespace {
// A namespace-level constant, so its constructor registers the class name and its maker during
// static initialization, with no explicit call from elsewhere in this code.
const LocationRegistrar kLocationHRow(TLocationH::kClassName,
                                      [](MivoAppBase* app) { return std::make_shared<TLocationH>(app); });
}

} // namespace Mivo

// Both macros stand after the namespace has closed, which is why they spell the class with its
// Mivo:: prefix.
MIVO_LOCATION_IMPLEMENT(Mivo::TLocationH, "TLocationH")
MIVO_LOCATION_FIELDS_IMPLEMENT(Mivo::TLocationH)
