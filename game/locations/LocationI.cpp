// TLocationI: set-up and saved state, the ambient loops, the I1 puzzles, the bridge, roots and raft of I2 and
// I3, and the gate, cutscene 7 and the hand-over to J.
#include "game/locations/LocationI.h"
#include "game/locations/LocationIRows.h"

#include "app/MivoAppBase.h"
#include "base/ICursorManager.h"
#include "base/System.h"
#include "base/Utils.h"
#include "bindings/BoundCall.h"
#include "bindings/FunctionInfoRecord.h"
#include "game/core/ActiveObject.h"
#include "game/core/Hint.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/frontend/AmbientEffects.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/LocationFactory.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TrapMiniGame.h"
#include "game/profile/NotebookData.h"
#include "game/profile/NotebookData.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"
#include "game/core/SoundIds.h"
#include "game/locations/LocationITexts.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <algorithm>
#include <cstdlib>

namespace Mivo {

namespace {

// Passed to both the trace's and the relief's reveal, so the two fade alike.
const float kFade = 0.2f;
// Put back wherever a special cursor no longer fits: on two statues after the trap, on the broken
// stalactites after their search, and on the pointer itself after the cenote search.
const int kPlainCursor = 0;
// Over the broken stalactites once the trap is won.
const int kStalsCursor = 13;
// For the arrows that lead on to I2 and I3. The arrows back to I1 are given an empty sound name
// instead.
const char* const kArrowSound = Snd::SND_COMMON_LOCATION_PTR;
const char* const kCutSound = Snd::SND_COMMON_BUSH_CUT_01;

// Set when the program starts and shared by every location object: the first run of each picker in I2 or I3
// after start-up is silent.
bool sTreesFirstCall = true;
// Kept apart from the trees' flag so that each picker skips its own first sound. A run in I1
// leaves the flag set, because PickSound clears it only in I2 or I3.
bool sAnimalFirstCall = true;

using Fields = TLocationI::sSavedFields;
using Binding = TLocationBase::sRowBinding<TLocationI>;
using Handlers = TLocationBase::sRowHandlers<TLocationI>;
using I = TLocationI;

// The braces after a row hold its click handler, its item test and the saved field that receives
// the object, in that order; what is left out is null. The statues name no field here because
// BuildI1 stores them in an array by row number. A handler added here also needs its
// MIVO_REGISTER_HANDLER line at the end, since saves name handlers.
constexpr Binding kI1Bindings[] = {
    {IRows::I2Door, {&I::mGate1Click, nullptr, &Fields::mI2Door}},
    {IRows::I3Door, {&I::mGate2Click, nullptr, &Fields::mI3Door}},
    {IRows::BrokenStals, {&I::mStalsClick, nullptr, &Fields::mBrokenStals}},
    {IRows::Barrel, {nullptr, &I::mBarrelTest}},
    {IRows::I1Trace, {&I::mI1Trace, nullptr, &Fields::mI1Trace}},
    {IRows::BigRockTrigg, {nullptr, nullptr, &Fields::mBigRockTrigg}},
    {IRows::Statute1, {nullptr, &I::mTestStatute}},
    {IRows::Statute2, {nullptr, &I::mTestStatute}},
    {IRows::Statute3, {nullptr, &I::mTestStatute}},
};
// The shelf is the way back to I1, whose arrow points at it.
constexpr Binding kI2Bindings[] = {
    {IRows::Shelf, {&I::mShelfClick}},
    {IRows::Roots, {nullptr, &I::mRootsTest}},
    {IRows::I2Bridge, {nullptr, &I::mBridgeTest}},
};
// Kept out of kI2Bindings because its object is built by itself, after the long plank it has to
// lie over (BuildI2). It reacts to nothing; the handle is there so that mBridgeTest can disable
// it.
const Handlers kPlankTriggHandlers = {nullptr, nullptr, &Fields::mPlankTrigg};
constexpr Binding kI3Bindings[] = {
    {IRows::I1Trigg, {&I::mGotoI1Click, nullptr, &Fields::mI1Trigg}},
    {IRows::I3Island, {&I::mIslands1Click, &I::mIslands1Test, &Fields::mI3Island}},
    {IRows::Island2, {&I::mIslands2Click, &I::mIslands2Test, &Fields::mIsland2}},
    {IRows::BigIsland, {nullptr, &I::mI3BigIslandTest}},
    {IRows::MovedRaft, {nullptr, nullptr, &Fields::mMovedRaft}},
    {IRows::I3Bridge, {nullptr, &I::mI3BridgeTest}},
    {IRows::I3Gate, {&I::mI3GateClick, nullptr, &Fields::mI3Gate}},
    {IRows::I3Stairs, {nullptr, nullptr, &Fields::mI3Stairs}},
    {IRows::RootTrigg, {nullptr, &I::mI3RootTest}},
    {IRows::I3Relief, {&I::mI3ReliefClick, &I::mI3ReliefTest, &Fields::mI3Relief}},
};
// Checked while compiling against the number of rows of the sub-scene, so a mistake in a table
// stops the build instead of showing up in the game.
static_assert(TLocationBase::BindsRowsOnce(kI1Bindings, IRows::kI1Count), "I1's bindings");
static_assert(TLocationBase::BindsRowsOnce(kI2Bindings, IRows::kI2Count), "I2's bindings");
static_assert(TLocationBase::BindsRowsOnce(kI3Bindings, IRows::kI3Count), "I3's bindings");

// The hints take object names through these three helpers, so a hint and the object it points at
// use the same spelling from the rows.
const char* I1Name(IRows::eI1 row)
{
    return IRows::kI1[row].mName;
}

const char* I2Name(IRows::eI2 row)
{
    return IRows::kI2[row].mName;
}

const char* I3Name(IRows::eI3 row)
{
    return IRows::kI3[row].mName;
}

// I1's glint loops: how often each runs, and its particles and clips. The first two attach theirs through
// tracked steps, even those without a delay; the others attach at once.
struct sGlint {
    // Null marks the end of a loop's list: entries left out of the array of four are zero-filled,
    // and GlintLoop stops at the first null name.
    const char* mParticle;
    const char* mClip;
    // Counted from the start of the loop's run, not from the glint before it. It is read only for
    // a loop whose mDelayed is true.
    float mDelay;
};
struct sGlintLoop {
    // The method that is queued again for the next run. It is a named member and not a lambda, so
    // that a pending repeat can be saved by name.
    void (TLocationI::*mSelf)();
    // The time from one run to the next. In the first loop the last glint comes at 3.7 and the
    // next run at 5.0, so the runs do not overlap.
    float mPeriod;
    bool mDelayed;
    sGlint mGlints[4];
};
// The order counts: GlintLoop(n) reads entry n - 1, so mI1ParticleEff1 has to stay first and a new
// loop belongs at the end.
const sGlintLoop kGlintLoops[] = {
    {&I::mI1ParticleEff1,
     5.0f,
     true,
     {{"PAR_MI_GREEN_CRYS_1", "_root.Particle1", 0.0f},
      {"PAR_MI_GREEN_CRYS_2", "_root.Particle2", 1.5f},
      {"PAR_MI_GREEN_CRYS_3", "_root.Particle3", 2.7f},
      {"PAR_MI_GREEN_CRYS_5", "_root.Particle4", 3.7f}}},
    {&I::mI1ParticleEff2,
     8.0f,
     true,
     {{"PAR_MI_GREEN_CRYS_2", "_root.Particle5", 0.0f},
      {"PAR_MI_GREEN_CRYS_4", "_root.Particle6", 1.3f},
      {"PAR_MI_GREEN_CRYS_5", "_root.Particle7", 2.0f}}},
    {&I::mI1ParticleEff3, 25.0f, false, {{"PAR_MI_EYE_BLINK", "_root.Particle8", 0.0f}}},
    {&I::mI1ParticleEff4, 29.0f, false, {{"PAR_MI_EYE_SMALL_BLINK", "_root.Particle9", 0.0f}}},
    {&I::mI1ParticleEff5, 17.0f, false, {{"PAR_MI_SMOKE_1", "_root.Particle10", 0.0f}}},
    {&I::mI1ParticleEff6,
     18.0f,
     false,
     {{"PAR_MI_SMOKE_2", "_root.Particle11", 0.0f}, {"PAR_MI_SMOKE_2", "_root.Particle12", 0.0f}}},
    {&I::mI1ParticleEff7,
     19.0f,
     false,
     {{"PAR_MI_SMOKE_3", "_root.Particle13", 0.0f}, {"PAR_MI_SMOKE_3", "_root.Particle14", 0.0f}}},
};

} // namespace


TLocationI::TLocationI(MivoAppBase* app) : TLocationBase(app)
{
    // The sub-scenes and the two searches are members, handed to the base by address, and the code
    // later tells sub-scenes apart by comparing those addresses.
    SetUpSubGames({&mSubGameI1, &mSubGameI2, &mSubGameI3}, {&mStalsHO, &mCenoteHO}, app == nullptr);
}

TLocationI::~TLocationI()
{
    ReleaseShared();
    mStalsHO.Reset();
    mCenoteHO.Reset();
}

bool TLocationI::IsTreesFirstCall()
{
    return sTreesFirstCall;
}

bool TLocationI::IsAnimalFirstCall()
{
    return sAnimalFirstCall;
}

const TLocationBase::sLocationDesc& TLocationI::GetDesc() const
{
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // while the program runs.
    static const sLocationDesc desc = [] {
        sLocationDesc d;
        d.mNotebookId = "I1";
        d.mLocalizedFiles = {"properties\\localized\\I1.xml", "properties\\localized\\I2.xml",
                             "properties\\localized\\I3.xml"};
        d.mSceneFiles = {std::begin(IRows::kSceneFiles), std::end(IRows::kSceneFiles)};
        d.mCriticalMoments = "properties/CryticMoments/I.xml";
        // The relief in I3, revealed by mI3ReliefClick.
        d.mObservations = 1;
        // The trace in I1, revealed by RevealI1Trace. This count and the one above have to follow
        // when a reveal is added or removed.
        d.mTraces = 1;
        // The machete comes after the objects of I1 (BuildI1).
        d.mGivesMachete = false;
        d.mResetsHintRecharge = false;
        d.mGroups = {"MacroI1", "MacroI2", "MacroI3", "MacroI_HOstalactits", "MacroI_HOcenote"};
        d.mAtlases = {"properties/atlases/Location_I1_atlas.xml", "properties/atlases/Location_I2_atlas.xml",
                      "properties/atlases/Location_I3_atlas.xml", "properties/atlases/Location_I_atlas_HOstal.xml",
                      "properties/atlases/Location_I_atlas_HOcenote.xml"};
        d.mMinigameGroups = {"TrapMiniGame", "SlidersGame", "RotateGame"};
        d.mMinigameAtlases = {"properties/atlases/Minigame_Rotate_atlas.xml",
                              "properties/atlases/Minigame_Trap_atlas.xml",
                              "properties/atlases/Minigame_Sliders_atlas.xml"};
        // The cutscene takes its pictures with it: those of I1 and I3.
        d.mCutscenes = {{kCutscene7,
                         {"MacroI1", "MacroI3"},
                         {"properties/atlases/Location_I1_atlas.xml", "properties/atlases/Location_I3_atlas.xml"}}};
        return d;
    }();
    return desc;
}

void TLocationI::OnItemPicked()
{
    mStalsHO.Activate();
    mCenoteHO.Activate();
    TLocationBase::OnItemPicked();
    // The stone says nothing once it is in the hand.
    if (IsItem(mCarried, "Stone"))
        mCarried->SetHint("");
}

// ---------------------------------------------------------------- build

void TLocationI::ResetOwnState()
{
    // Clears progress flags, counters and object handles in one step. The games are not part of
    // the saved fields and are dropped separately, so that the next click builds new ones rather
    // than reopening a game from the earlier run.
    mF = sSavedFields();
    mTrapGame.reset();
    mDoorGames = {};
    mGateGame.reset();
}

void TLocationI::BuildScene()
{
    // The build functions work on the current sub-scene, so each needs the switch before it. The
    // final switch at the end leaves the player in I1 whatever was built last.
    SwitchSubGame(&mSubGameI1);
    BuildI1();
    SwitchSubGame(&mSubGameI2);
    BuildI2();
    SwitchSubGame(&mSubGameI3);
    BuildI3();
    SwitchSubGame(&mStalsHO.GetSubGame());
    // The stalactite search is opened from I1, but its elements come from the I3 file ending in
    // HO2. The cenote search, opened in I3, uses the one ending in HO.
    mStalsHO.LoadElements("properties\\SceneI3_HO2.xml", GetSelfPtr());
    mStalsHO.SetOnFinished(nsFunctionInfo::Bind(&TLocationI::mStalsWin, this));
    SwitchSubGame(&mCenoteHO.GetSubGame());
    mCenoteHO.LoadElements("properties\\SceneI3_HO.xml", GetSelfPtr());
    mCenoteHO.SetOnFinished(nsFunctionInfo::Bind(&TLocationI::mI3WinHO, this));
    SwitchSubGame(&mSubGameI1);
}

void TLocationI::BuildI1()
{
    using std::placeholders::_1;
    // Each sub-scene in its rows' order: the order of drawing, of hits and of the save's object lists.
    const auto objects = BuildObjects(this, mF, IRows::kI1, kI1Bindings);
    // The loop below reads the statues as consecutive rows from Statute1. With three rows the sum
    // is 2 + 1 = 3, which must equal the array's size; a fourth statue therefore needs both a row
    // next to the others and a larger array.
    static_assert(IRows::Statute3 - IRows::Statute1 + 1 == std::tuple_size<decltype(Fields::mStatutes)>::value,
                  "a statue without its handle");
    for (size_t i = 0; i < mF.mStatutes.size(); ++i)
        mF.mStatutes[i] = objects[IRows::Statute1 + i];

    // Clicking this pointer runs mStartTrap. The door pointers below only mark the doors, whose
    // games start from a click on the door.
    mF.mTrapPointer = AddMinigameLauncher("M1", nsFunctionInfo::Bind(&TLocationI::mStartTrap, this, _1));
    if (mF.mTrapPointer)
        mF.mTrapPointer->Show(true);
    // The two door pointers wait hidden until mWinTrap shows them, and the two arrows after them
    // until mWinSliders opens the matching door.
    mF.mDoor1Pointer = AddMinigamePointer("M2", mF.mI2Door, false);
    mF.mDoor2Pointer = AddMinigamePointer("M3", mF.mI3Door, false);
    mF.mArrowI2 = AddChangeLocationPtr("ArrowI2", "Arrow", kArrowSound, mF.mI2Door, false);
    mF.mArrowI3 = AddChangeLocationPtr("ArrowI3", "Arrow", kArrowSound, mF.mI3Door, false);

    GiveMachete();
    // Off until the barrel is crushed; mBarrelTest then turns it on together with the rock's
    // picture.
    if (mF.mBigRockTrigg)
        mF.mBigRockTrigg->SetEnabled(false);
}

void TLocationI::BuildI2()
{
    const auto objects = BuildObjects(this, mF, IRows::kI2, kI2Bindings);
    // The shelf has no saved field, so its handle is taken from the list of built objects by row
    // number.
    mF.mArrowI1FromI2 = AddChangeLocationPtr("ArrowI1", "Arrow", "", objects[IRows::Shelf], true);
    if (const std::shared_ptr<Item> plank = CreateItem(kLongPlank))
        PlaceObjectRecorded(plank, true);
    // Built after the plank on purpose: build order is also the order of drawing and hits, so this
    // object covers the plank until the third board is laid.
    const sSceneRow& plank = IRows::kPlankTrigg;
    BuildObject(this, mF, Bound(plank.mParent, plank.mName, plank.mDef, kPlankTriggHandlers));
}

void TLocationI::BuildI3()
{
    BuildObjects(this, mF, IRows::kI3, kI3Bindings);

    mF.mArrowI1FromI3 = AddChangeLocationPtr("ArrowI1", "Arrow", "", mF.mI1Trigg, true);
    // Shown by mI3OnGateMinigameFinished once the gate's game is done.
    mF.mArrowJ = AddChangeLocationPtr("ArrowJ", "ArrowL", Snd::SND_COMMON_MACRO_PTR, mF.mI3Gate, false);
    // Takes the place of the first island object when the cenote search is won (mI3WinHO).
    if (mF.mIsland2)
        mF.mIsland2->SetEnabled(false);
    // Enabled by mIslands2Click, when the raft has crossed.
    if (mF.mMovedRaft)
        mF.mMovedRaft->SetEnabled(false);
    PlaceItems(kStones);
}

void TLocationI::AddHints()
{
    using K = eHintKind;
    sSubGame* i1 = &mSubGameI1;
    sSubGame* i2 = &mSubGameI2;
    sSubGame* i3 = &mSubGameI3;
    // A count that play does not use up. These steps end when a win method calls SetCount(0) on
    // the handle stored through the last column: the trap, the stalactite search and the two door
    // games.
    const int kByHand = 99999;
    // The first number is the step's id, and the list after the count holds the ids that must come
    // first. Step 160, the click that sails the raft, waits for 130, 140 and 150, which may be
    // done in any order and themselves wait for 120. The counts of 3 for the boards match the
    // three boards that mBridgeTest asks for.
    AddHintSteps({
        // step kind     where item         object                    count    after
        {10,  K::Click, i1, "",          "M1",                     kByHand, {}, {}, &mF.mHintTrap},
        {20,  K::Click, i1, "",          I1Name(IRows::BrokenStals), kByHand, {}, {}, &mF.mHintStals},
        {30,  K::Click, i1, "",          I1Name(IRows::I2Door),    kByHand, {}, {}, &mF.mHintDoors[0]},
        {40,  K::Click, i1, "",          I1Name(IRows::I3Door),    kByHand, {}, {}, &mF.mHintDoors[1]},
        {50,  K::Pick,  i3, "Stone",     "",                       1,       {}},
        {60,  K::Use,   i1, "Stone",     I1Name(IRows::Barrel),    1,       {50}},
        {70,  K::Pick,  i1, "Board",     "",                       3,       {60}},
        {80,  K::Use,   i2, "Board",     I2Name(IRows::I2Bridge),  3,       {70}},
        {90,  K::Pick,  i2, "LongPlank", "",                       1,       {80}},
        {100, K::Use,   i2, "Machete",   I2Name(IRows::Roots),     1,       {}},
        {110, K::Use,   i3, "Machete",   I3Name(IRows::RootTrigg), 1,       {}},
        {120, K::Use,   i3, "ThickRoot", I3Name(IRows::I3Island),  1,       {}},
        {130, K::Use,   i3, "StalsAll",  I3Name(IRows::Island2),   1,       {120}},
        {140, K::Use,   i3, "LongPlank", I3Name(IRows::Island2),   1,       {120}},
        {150, K::Use,   i3, "ThinRoots", I3Name(IRows::Island2),   1,       {120}},
        {160, K::Click, i3, "",          I3Name(IRows::Island2),   1,       {130, 140, 150}},
        {170, K::Click, i3, "",          I3Name(IRows::I3Gate),    1,       {160}},
    });
    AddLocationHint(i1, I1Name(IRows::I2Door), i2);
    AddLocationHint(i1, I1Name(IRows::I3Door), i3);
    AddLocationHint(i2, I2Name(IRows::Shelf), nullptr);
    AddLocationHint(i3, I3Name(IRows::I1Trigg), nullptr);
}

void TLocationI::StartStory()
{
    // Each call below starts a loop that queues its own next run, so calling this twice would
    // leave two copies of every loop running.
    mI1ParticleEff1();
    mI1ParticleEff2();
    mI1ParticleEff3();
    mI1ParticleEff4();
    mI1ParticleEff5();
    mI1ParticleEff6();
    mI1ParticleEff7();
    mMakeAnimalSound();
    mMakeTreesSound();
    // The 5.0 is kept only when the player is in I2 or I3. In I1 mFishAnim replaces it with
    // kFishPoll.
    mFishAnim(5.0f);
}

// ---------------------------------------------------------------- saved state

template <class Archive>
void TLocationI::Fields(Archive& ar)
{
    // One function serves both saving and loading, so the order of these lines is the format of
    // the save. A field moved, added or removed here makes existing saves read wrongly from that
    // point on.
    ar & mF.mTrapPointer & mF.mDoor1Pointer & mF.mDoor2Pointer;
    ar & mF.mArrowI2 & mF.mArrowI3 & mF.mArrowI1FromI2 & mF.mArrowI1FromI3 & mF.mArrowJ;
    ar & mF.mI1Trigg;
    ar & mF.mStalsHODone & mF.mDoorOpen[0] & mF.mDoorOpen[1] & mF.mTrapGameWon & mF.mLaunchPending &
        mF.mTrapGameStarted & mF.mTraceFound & mF.mI3Allowed & mF.mBoardsOnBridge & mF.mReservedFlag &
        mF.mCenoteHODone;
    // Goes through a fixed 32-bit integer so that the enum's own size does not affect the save.
    // When saving, the copy already holds the current stage and the conversion back changes
    // nothing.
    int32_t raft = mF.mRaftStage;
    ar & raft & mF.mPlankPlaced & mF.mOnIsland & mF.mBarrelCrushed;
    // A stage outside the three is no raft at all.
    mF.mRaftStage = raft == RaftStals || raft == RaftRoots ? static_cast<eRaftStage>(raft) : RaftNothing;
    ar & mF.mI2Door & mF.mI3Door & mF.mPlankTrigg & mF.mBigRockTrigg & mF.mBrokenStals & mF.mI3Island & mF.mIsland2 &
        mF.mMovedRaft & mF.mI3Stairs;
    // Written one by one without a count, which makes the size of the array a part of the format
    // too.
    for (std::shared_ptr<ActiveObject>& statue : mF.mStatutes)
        ar & statue;
    ar & mF.mI3Gate & mF.mI3Relief & mF.mI1Trace & mF.mHintTrap & mF.mHintStals;
    for (HintPtr& hint : mF.mHintDoors)
        ar & hint;
    ar & mF.mGatePointer;
    Sync(ar, mStalsHO);
    Sync(ar, mCenoteHO);
}

// ---------------------------------------------------------------- shared steps

void TLocationI::CutFrom(ActiveObject& object, const sItemDescriptor& descriptor)
{
    // The new item appears where the cut object stood, with the position cut to whole numbers:
    // 312.7 becomes 312.
    const MivoVector2 at = object.GetPosition();
    // The hand is emptied while the new item is placed and given the machete again afterwards, so
    // cutting does not cost the player the tool.
    const std::shared_ptr<Item> machete = mCarried;
    mCarried.reset();
    PlaceItemByName(descriptor, static_cast<int>(at.x), static_cast<int>(at.y), true);
    mCarried = machete;
}

void TLocationI::Consume(std::shared_ptr<Item>& item)
{
    // The used item stays listed in the sub-scene it came from: its button must not stay behind where it was
    // used, over the objects there.
    if (item)
        item->SetEnabled(false);
    // The parameter is a reference, so this empties the caller's own pointer. Anything still
    // needed from the item must be read before Consume.
    item.reset();
}

bool TLocationI::StartSceneFader(const std::string& path)
{
    Scene* scene = GetScene();
    // False means that there is no scene or no fader at that path. The callers here ignore the
    // result, so a missing fader simply leaves out the effect.
    const std::shared_ptr<TFaderInf> fader = scene != nullptr ? scene->GetContentAs<TFaderInf>(path) : nullptr;
    if (!fader)
        return false;
    fader->Start();
    return true;
}

bool TLocationI::InI2OrI3() const
{
    // Compares addresses of the sub-scene members. I1 and having no current sub-scene both give
    // false.
    return mCurrentSubGame != nullptr && (mCurrentSubGame == &mSubGameI2 || mCurrentSubGame == &mSubGameI3);
}

// ---------------------------------------------------------------- ambience

void TLocationI::PickSound(bool& firstCall, const char* const* names, int count, void (TLocationI::*self)())
{
    // Sound is made in I2 and I3 only, but the next run is queued below in either case, so the
    // loop is still alive when the player arrives there.
    if (InI2OrI3()) {
        if (!firstCall) {
            // The volume is drawn before the name.
            const double volume = (std::rand() % 3 + 4) / 10.0;
            // The remainder keeps the index inside the list, so count must be above zero and no
            // larger than the number of names. The volume drawn just before is (0 to 2, plus 4) /
            // 10, so 0.4, 0.5 or 0.6.
            const char* name = names[Rand() % static_cast<unsigned>(count)];
            PlaySound(name, 0, volume, false, 0.0f, false);
        }
        firstCall = false;
    }
    // A random wait before the next run: a draw of 27 gives 7 + 3 = 10.
    AddTrackedCommand(nsFunctionInfo::Bind(self, this), 0.0f, static_cast<float>(Rand() % 10 + 3));
}

void TLocationI::mMakeTreesSound()
{
    static const char* const kTrees[] = {Snd::SND_COMMON_TREES_01, Snd::SND_COMMON_TREES_02, Snd::SND_COMMON_TREES_03};
    // The count has to follow the list above: a fourth name would not be drawn while 3 is passed.
    PickSound(sTreesFirstCall, kTrees, 3, &TLocationI::mMakeTreesSound);
}

void TLocationI::mMakeAnimalSound()
{
    static const char* const kAnimals[] = {Snd::SND_COMMON_ANIMAL_01, Snd::SND_COMMON_ANIMAL_02,
                                           Snd::SND_COMMON_ANIMAL_03, Snd::SND_COMMON_BIRD_01,
                                           Snd::SND_COMMON_BIRD_02,   Snd::SND_COMMON_BIRD_03};
    PickSound(sAnimalFirstCall, kAnimals, 6, &TLocationI::mMakeAnimalSound);
}

void TLocationI::GlintLoop(int loop)
{
    // Loops are counted from 1, and the number is not checked: it must lie between 1 and the
    // number of rows in kGlintLoops.
    const sGlintLoop& row = kGlintLoops[loop - 1];
    // Queued before the test for I1, so the loop keeps ticking while the player is elsewhere and
    // its glints resume on return.
    AddTrackedCommand(nsFunctionInfo::Bind(row.mSelf, this), 0.0f, row.mPeriod);
    if (mCurrentSubGame != &mSubGameI1)
        return;
    for (const sGlint& glint : row.mGlints) {
        if (glint.mParticle == nullptr)
            break;
        // These loops attach their glints within this call. The others go through a command even
        // for a delay of 0.0.
        if (!row.mDelayed) {
            AttachParticlesToObject(glint.mParticle, glint.mClip);
            continue;
        }
        // Not saved: a load drops a pending glint, its loop goes on. One that comes after the player has left
        // I1 attaches in the scene current then, when that scene has such a clip.
        const char* const particle = glint.mParticle;
        // Both pointers are captured by value and point to string literals, so they are still
        // valid when the delayed step runs.
        const char* const clip = glint.mClip;
        AddTrackedCommand(nsFunctionInfo::Transient([this, particle, clip] {
                              Scene* scene = GetScene();
                              if (scene != nullptr && scene->FindClip(clip, 0))
                                  AttachParticlesToObject(particle, clip);
                          }),
                          0.0f, glint.mDelay);
    }
}

void TLocationI::mFishAnim(float seconds)
{
    // Each jump answers the wait until the next one. One jump per call: a scene whose timing answers no wait
    // at all would otherwise jump for ever within this frame.
    if (InI2OrI3() && !(seconds > 0.0f)) {
        // A positive argument means a wait is still to be served, so no fish jumps. The queued
        // call below passes 0.0, which lets the next one jump: if a jump answers 4.0, this method
        // runs again 4.0 later and then makes the next jump.
        seconds = LaunchJumpingFish(this);
        if (!(seconds > 0.0f))
            seconds = kFishPoll;
    }
    // Away from the water the method just looks again after kFishPoll, whatever wait was passed
    // in.
    if (!InI2OrI3())
        seconds = kFishPoll;
    AddCommand(nsFunctionInfo::Bind(&TLocationI::mFishAnim, this, 0.0f), seconds);
}

// ---------------------------------------------------------------- I1: the trap

void TLocationI::mStartTrap(ActiveObject& /*pointer*/)
{
    if (mF.mTrapGameWon)
        return;
    mF.mTrapGameStarted = true;
    // The game object is kept, so opening the trap again after leaving it shows the same game. It
    // is not saved, so the first click after a load makes a new one.
    if (!mTrapGame)
        mTrapGame = MakeTrapGame("I", nsFunctionInfo::Bind(&TLocationI::mWinTrap, this),
                                 nsFunctionInfo::Bind(&TLocationI::mOnMinigameExit, this));
    PushScreenLater(mTrapGame);
}

void TLocationI::mWinTrap()
{
    // A second report of the win would otherwise undo later changes, for example by showing the
    // door pointers again after a door was opened.
    if (mF.mTrapGameWon)
        return;
    // The main switch of I1: the doors, the stalactite search and the trace's real message all
    // test this flag.
    mF.mTrapGameWon = true;
    const std::string statueHint = SceneText("StatuteHint2");
    for (const std::shared_ptr<ActiveObject>& statue : mF.mStatutes)
        if (statue)
            statue->SetHint(statueHint);
    if (mF.mBrokenStals)
        mF.mBrokenStals->SetHint("");
    if (mF.mTrapPointer)
        mF.mTrapPointer->Show(false);
    if (mF.mDoor1Pointer)
        mF.mDoor1Pointer->Show(true);
    if (mF.mDoor2Pointer)
        mF.mDoor2Pointer->Show(true);
    for (const std::shared_ptr<ActiveObject>& door : {mF.mI2Door, mF.mI3Door})
        if (door)
            door->SetHint("");
    // The first statue is left out and keeps its cursor.
    for (const std::shared_ptr<ActiveObject>& statue : {mF.mStatutes[1], mF.mStatutes[2]})
        if (statue && statue->GetButton())
            statue->GetButton()->SetOverCursor(kPlainCursor);
    // From now on a click starts the search (mStalsClick), and the cursor shows it. mStalsWin sets
    // the plain one again.
    if (mF.mBrokenStals && mF.mBrokenStals->GetButton())
        mF.mBrokenStals->GetButton()->SetOverCursor(kStalsCursor);
    // Closes hint step 10, which does not count down by itself.
    if (mF.mHintTrap)
        mF.mHintTrap->SetCount(0);
}

// Named, so the minigames' leaving actions are saved with them.
void TLocationI::mOnMinigameExit()
{
    ReturnFromMinigame();
}

// ---------------------------------------------------------------- I1: the doors

void TLocationI::mGate1Click(ActiveObject& /*door*/)
{
    if (!mF.mTrapGameWon || mF.mLaunchPending)
        return;
    // One click handler serves both states of the door: it starts the game while the door is shut
    // and walks through once mWinSliders has set the flag.
    if (mF.mDoorOpen[0])
        GotoI2();
    else
        LaunchDoorGame(0);
}

void TLocationI::mGate2Click(ActiveObject& /*door*/)
{
    if (!mF.mTrapGameWon || mF.mLaunchPending)
        return;
    if (mF.mDoorOpen[1])
        GotoI3();
    else
        LaunchDoorGame(1);
}

void TLocationI::LaunchDoorGame(int door)
{
    // The number is used as an index, so it is forced to 0 or 1: a 5 would become 1.
    door = std::clamp(door, 0, 1);
    MivoAppBase* app = GetLocationApp();
    if (app == nullptr)
        return;
    std::shared_ptr<GamesBase> game;
    if (door == 0) {
        // A new game is made on each launch, unlike the trap and the gate game, so a door's game
        // that was left starts over.
        auto sliders = std::make_shared<SlidersMinigame>(app, kSlidersInstance);
        sliders->SetOnFinished(nsFunctionInfo::Bind(&TLocationI::mWinSliders, this, 0));
        game = sliders;
    } else {
        auto rotate = std::make_shared<TRotateGame>(app, kRotateScene);
        // Both door games report to mWinSliders; the bound number tells it which door was won.
        rotate->SetOnFinished(nsFunctionInfo::Bind(&TLocationI::mWinSliders, this, 1));
        game = rotate;
    }
    mDoorGames[static_cast<size_t>(door)] = game;
    // Back from the door's game, won or left, the HUD returns to the inventory.
    game->SetDetachAction(nsFunctionInfo::Bind(&TLocationI::mOnMinigameExit, this));
    PushScreenLater(game);
    mF.mLaunchPending = false;
}

void TLocationI::mWinSliders(int door)
{
    // The number comes back through a bound call that can be saved, so it is clamped again before
    // it is used as an index.
    door = std::clamp(door, 0, 1);
    // Keeps a repeated report from running the changes below twice.
    if (mF.mDoorOpen[door])
        return;
    mF.mDoorOpen[door] = true;
    if (const std::shared_ptr<ActiveObject>& object = door == 0 ? mF.mI2Door : mF.mI3Door)
        object->SetHint("");
    // Closes hint step 30 for door 0 or step 40 for door 1.
    if (const HintPtr& hint = mF.mHintDoors[static_cast<size_t>(door)])
        hint->SetCount(0);
    // For door 0 the changes from here on are: pointer M2 hidden, ArrowI2 shown and the Gate1
    // picture hidden. Door 1 does the same with M3, ArrowI3 and Gate2.
    if (const std::shared_ptr<MinigamePointer>& pointer = door == 0 ? mF.mDoor1Pointer : mF.mDoor2Pointer)
        pointer->Show(false);
    if (const std::shared_ptr<ChangeLocationPtr>& arrow = door == 0 ? mF.mArrowI2 : mF.mArrowI3)
        arrow->Show(true);
    SetVisible(door == 0 ? "_root.Gate1" : "_root.Gate2", false);
}

void TLocationI::GotoI2()
{
    // A missing app or notebook only skips the notebook entry; the switch to I2 happens all the
    // same.
    if (MivoAppBase* app = GetLocationApp())
        if (const std::shared_ptr<NotebookInfo> notebook = NotebookOf(app))
            notebook->MarkLocationDiscovered("I2");
    SwitchSubGame(&mSubGameI2);
}

void TLocationI::GotoI3()
{
    // I3 stays closed until the trace in I1 has been seen, even when its door is open.
    if (mF.mI3Allowed) {
        if (MivoAppBase* app = GetLocationApp())
            if (const std::shared_ptr<NotebookInfo> notebook = NotebookOf(app))
                notebook->MarkLocationDiscovered("I3");
        SwitchSubGame(&mSubGameI3);
        return;
    }
    // RevealI1Trace sets mI3Allowed, and that is what lets the second GotoI3 call, run when the
    // message ends, take the branch above.
    if (mF.mI1Trace)
        RevealI1Trace(*mF.mI1Trace, true);
    // The way on waits for the player to click the trace's message away.
    SetHintEndAction(nsFunctionInfo::Transient([this] { GotoI3(); }));
}

// ---------------------------------------------------------------- I1: the trace

void TLocationI::mI1Trace(ActiveObject& trace)
{
    // Before the trap is won the trace gives just a remark and stays clickable, so it can still be
    // revealed later.
    if (mF.mTrapGameWon)
        RevealI1Trace(trace, false);
    else
        Say("Trace1Hint1");
}

void TLocationI::RevealI1Trace(ActiveObject& object, bool automatic)
{
    // Reached both by a click on the trace and by the first walk to I3, so whichever comes first
    // does the work.
    if (mF.mTraceFound)
        return;
    object.SetClickHandler(nullptr);
    mF.mTraceFound = true;
    // Has to be set together with the found flag. With the trace found but this flag unset, the
    // guard above would return early on each later try and GotoI3 would never get through.
    mF.mI3Allowed = true;
    const MivoVector2 at = object.GetPosition();
    RevealTrace(at.x, at.y, "I1", ITexts::kSignHint.mId, ITexts::kTraceNote.mId, SceneText("Trace1Hint2"), kFade,
                automatic);
}

// Bound to nothing (the trace's reveal opens the way); kept because saved handler tables name it.
void TLocationI::mI1AllowI3()
{
    mF.mI3Allowed = true;
}

// ---------------------------------------------------------------- I1: barrel, statues, stalactites

eUseResult TLocationI::mBarrelTest(ActiveObject& barrel, std::shared_ptr<Item>& item)
{
    // Once the barrel is crushed, items are no longer handled here, and a second stone is neither
    // taken nor turned into more boards.
    if (mF.mBarrelCrushed)
        return UseNotHandled;
    if (!IsItem(item, "Stone"))
        return WarnUse(item, "Machete", "MacheteBarrelWarning");
    Consume(item);
    // The boards' clips are numbered from 1 while the rows start at 0, so the second row is placed
    // at _root.Board2. The list ends at the row with a null name.
    int i = 1;
    for (const sItemDescriptor* row = kBoards; row->mName != nullptr; ++row, ++i) {
        const std::string clip = StrFormat("_root.Board%d", i);
        if (const std::shared_ptr<Item> board = CreateItemFromDef(*row, clip.c_str()))
            PlaceObjectRecorded(board, true);
    }
    PlaySound(Snd::SND_MI_BARREL_CRUSH, 0, 1.0, false, 0.0f, false);
    StartSceneFader("_root.BarrelImg");
    // The rock's picture and its trigger change together, since BuildI1 left the trigger disabled.
    SetVisible("_root.BigRock", true);
    if (mF.mBigRockTrigg)
        mF.mBigRockTrigg->SetEnabled(true);
    barrel.SetHint("");
    mF.mBarrelCrushed = true;
    return UseDone;
}

eUseResult TLocationI::mTestStatute(ActiveObject& /*statue*/, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "MacheteStatuteWarning");
}

// Bound to nothing (the broken stalactites take no item); kept because saved handler tables name it.
eUseResult TLocationI::mStalsTest(ActiveObject& /*object*/, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "MacheteStalsWarning");
}

void TLocationI::mStalsClick(ActiveObject& object)
{
    // The search opens between two events: after the trap is won and before the search itself has
    // been finished.
    if (mF.mStalsHODone || !mF.mTrapGameWon)
        return;
    object.SetHint("");
    EnterSearch(mStalsHO);
}

void TLocationI::mStalsWin()
{
    if (mF.mStalsHODone)
        return;
    // Goes back to I1 first, so that the steps below happen outside the search.
    LeaveSearch(mStalsHO, mSubGameI1);
    ReturnToInventoryLayout(-1);
    mF.mStalsHODone = true;
    if (mF.mHintStals)
        mF.mHintStals->SetCount(0);
    if (mF.mBrokenStals && mF.mBrokenStals->GetButton())
        mF.mBrokenStals->GetButton()->SetOverCursor(kPlainCursor);
    // Bound by name and not transient, so a game saved during this wait still gives the
    // stalactites after loading.
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationI::mSpawnAllStals, this), 0.0f, 2.0f);
}

void TLocationI::mSpawnAllStals()
{
    // The definition is I1's, wherever the player is now.
    Scene* before = GetScene();
    // The scene is swapped just for the lookup and put back below. The player may have left I1
    // during the delay of 2.0, and the item must still be found and placed there.
    SetScene(mSubGameI1.mScene.get());
    MivoVector2 at(0.0f, 0.0f);
    // Without the object the item is placed at 0, 0 rather than not at all, so the raft can still
    // be built.
    if (mF.mBrokenStals)
        at = mF.mBrokenStals->GetPosition();
    PlaceItemByName(kStalsAll, static_cast<int>(at.x), static_cast<int>(at.y), true);
    SetScene(before);
    PutBackCarriedItem();
}

// ---------------------------------------------------------------- the ways back

void TLocationI::mShelfClick(ActiveObject& /*shelf*/)
{
    SwitchSubGame(&mSubGameI1);
}

void TLocationI::mGotoI1Click(ActiveObject& /*trigger*/)
{
    SwitchSubGame(&mSubGameI1);
}

// ---------------------------------------------------------------- I2: bridge and roots

eUseResult TLocationI::mBridgeTest(ActiveObject& bridge, std::shared_ptr<Item>& item)
{
    // The type is compared and not the name, so any of the boards will do. The null test comes
    // first because GetType is called on the item.
    if (!item || item->GetType() != "Board")
        return WarnUse(item, "Machete", "MacheteBridgeWarning");
    // Raised before it is used, so the count is also the number of the picture: the first board
    // turns 0 into 1 and shows _root.Board1. This is a clip of I2, not the one of the same name in
    // I1.
    ++mF.mBoardsOnBridge;
    SetVisible(StrFormat("_root.Board%d", mF.mBoardsOnBridge), true);
    if (mF.mBoardsOnBridge >= 3) {
        // With three boards laid the bridge takes no more items, and the object covering the long
        // plank is switched off so that the plank can be picked up.
        bridge.SetUseHandler(nullptr);
        if (mF.mPlankTrigg)
            mF.mPlankTrigg->SetEnabled(false);
        // Its picture lay over the plank: the plank shows now that it can be taken.
        SetVisible("_root.PlankTrigg.Picture", false);
        Say("AllBoardOK");
    }
    PlaySound(Snd::SND_MI_MBRIDGE_REPAIR, 0, 1.0, false, 0.0f, false);
    Consume(item);
    return UseDone;
}

eUseResult TLocationI::mRootsTest(ActiveObject& roots, std::shared_ptr<Item>& item)
{
    if (!IsItem(item, "Machete"))
        return UseNotHandled;
    // The roots can be cut once. The machete is not consumed; CutFrom leaves it in the hand.
    roots.SetUseHandler(nullptr);
    roots.SetEnabled(false);
    SetVisible("_root.RootsImg", false);
    CutFrom(roots, kThinRoots);
    Say("RootsPickup");
    PlaySound(kCutSound, 0, 1.0, false, 0.0f, false);
    return UseDone;
}

// ---------------------------------------------------------------- I3: root, cenote, raft

eUseResult TLocationI::mI3RootTest(ActiveObject& root, std::shared_ptr<Item>& item)
{
    if (!IsItem(item, "Machete"))
        return UseNotHandled;
    // Disabling the object is what ends its use here, as its handler stays set.
    root.SetEnabled(false);
    SetVisible("_root.RootImg", false);
    CutFrom(root, kThickRoot);
    Say("RootPickup");
    PlaySound(kCutSound, 0, 1.0, false, 0.0f, false);
    return UseDone;
}

eUseResult TLocationI::mIslands1Test(ActiveObject& /*island*/, std::shared_ptr<Item>& item)
{
    // The root is spent on opening the search and not on winning it. After the win the flag keeps
    // a further root from starting it again.
    if (IsItem(item, "ThickRoot") && !mF.mCenoteHODone) {
        Consume(item);
        mI3StartHO();
        return UseDone;
    }
    return WarnUse(item, {{"LongPlank", "PlankIslands1Warning"}, {"Machete", "MacheteIslands1Warning"}});
}

// A click on the island does nothing: the handler is bound and saved by name all the same.
void TLocationI::mIslands1Click(ActiveObject& /*island*/) {}

void TLocationI::mI3StartHO()
{
    if (mF.mCenoteHODone)
        return;
    EnterSearch(mCenoteHO);
}

void TLocationI::mI3WinHO()
{
    if (mF.mCenoteHODone)
        return;
    LeaveSearch(mCenoteHO, mSubGameI3);
    ReturnToInventoryLayout(-1);
    // Set at once and a second time 0.1 later, so the plain cursor also replaces one set in
    // between.
    if (const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager())
        cursors->SetCursor(kPlainCursor);
    AddTrackedCommand(nsFunctionInfo::Transient([] {
                          if (const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager())
                              cursors->SetCursor(kPlainCursor);
                      }),
                      0.0f, 0.1f);
    // The two island objects change places: the first took the thick root, the second takes the
    // parts of the raft and the click to sail.
    if (mF.mI3Island)
        mF.mI3Island->SetEnabled(false);
    if (mF.mIsland2)
        mF.mIsland2->SetEnabled(true);
    // The pictures tell the stage: Islands2 after the search, Islands3 with the stalactites and
    // Islands4 with the roots as well.
    SetVisible("_root.Islands1", false);
    SetVisible("_root.Islands2", true);
    mF.mCenoteHODone = true;
    Say("HOWin");
}

eUseResult TLocationI::mIslands2Test(ActiveObject& island, std::shared_ptr<Item>& item)
{
    // Stalactites come first, then the roots. The long plank is separate and can be laid at any
    // stage.
    if (IsItem(item, "StalsAll") && mF.mRaftStage == RaftNothing) {
        Consume(item);
        SetVisible("_root.Islands2", false);
        SetVisible("_root.Islands3", true);
        mF.mRaftStage = RaftStals;
        PlaySound(Snd::SND_MI_STALS_ISLANDS, 0, 1.0, false, 0.0f, false);
        return UseDone;
    }
    if (IsItem(item, "ThinRoots")) {
        if (mF.mRaftStage == RaftStals) {
            Consume(item);
            SetVisible("_root.Islands3", false);
            SetVisible("_root.Islands4", true);
            mF.mRaftStage = RaftRoots;
            PlaySound(Snd::SND_MI_ROOTS_STALS, 0, 1.0, false, 0.0f, false);
            Say("RaftFinished");
            island.SetHint("");
            // The raft is complete when it has both the roots and the plank, whichever came last.
            // If the plank was laid first the raft is finished here; otherwise the plank branch
            // below finishes it, and until then the island's hint asks for the stick.
            if (mF.mPlankPlaced) {
                if (mCriticalMoments)
                    ShowTimedMessage(mCriticalMoments);
            } else {
                island.SetHint(SceneText("RaftStickNeeded"));
            }
            return UseDone;
        }
        // Refused roots never score: the player keeps them and sees why.
        if (mF.mRaftStage == RaftNothing)
            Say("StalsNeeded");
        return UseWrongItem;
    }
    if (IsItem(item, "LongPlank")) {
        Consume(item);
        PlaySound(Snd::SND_MI_PLANK_RAFT, 0, 1.0, false, 0.0f, false);
        mF.mPlankPlaced = true;
        SetVisible("_root.IslandsStick", true);
        // True when the plank is the last part. Laid earlier, it is just remembered in
        // mPlankPlaced, and the roots branch ends the work.
        if (mF.mRaftStage == RaftRoots) {
            island.SetHint("");
            if (mCriticalMoments)
                ShowTimedMessage(mCriticalMoments);
        }
        Say("RaftStick");
        return UseDone;
    }
    return WarnUse(item, {{"Machete", "MacheteIslands2Warning"}, {"Board", "BoardIslands2Warning"}});
}

void TLocationI::mIslands2Click(ActiveObject& island)
{
    // The click is ignored until the roots are tied and the plank is laid, the same two conditions
    // that complete the raft in mIslands2Test.
    if (mF.mRaftStage != RaftRoots || !mF.mPlankPlaced)
        return;
    PlaySound(Snd::SND_MI_SWIM, 0, 1.0, false, 0.0f, false);
    if (mF.mI3Gate)
        mF.mI3Gate->SetHint("");
    if (mF.mI3Stairs)
        mF.mI3Stairs->SetHint("");
    // The trigger and the arrow back to I1 go together: once the raft has sailed, the player can
    // no longer return that way.
    if (mF.mI1Trigg)
        mF.mI1Trigg->SetEnabled(false);
    if (mF.mArrowI1FromI3)
        mF.mArrowI1FromI3->Show(false);
    for (const char* fader : {"_root.Raft", "_root.Islands4", "_root.IslandsStick"})
        StartSceneFader(fader);
    if (mF.mMovedRaft)
        mF.mMovedRaft->SetEnabled(true);
    // Switched off after the crossing, so the raft cannot sail twice.
    island.SetEnabled(false);
    // From here on the relief and the gate answer clicks.
    mF.mOnIsland = true;
    // Made now and not in BuildI3, so the handle is empty until the crossing, also in a save made
    // before it.
    mF.mGatePointer = AddMinigamePointer("GateMinigamepointer", mF.mI3Gate, true);
}

eUseResult TLocationI::mI3BridgeTest(ActiveObject& /*bridge*/, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "MacheteBridgeWarning");
}

eUseResult TLocationI::mI3BigIslandTest(ActiveObject& /*island*/, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "MacheteBigIslandWarning");
}

// ---------------------------------------------------------------- I3: relief, gate, departure

void TLocationI::mI3ReliefClick(ActiveObject& relief)
{
    if (!mF.mOnIsland)
        return;
    // The observation is revealed once; clearing the handler takes the place of a saved flag.
    relief.SetClickHandler(nullptr);
    relief.SetHint("");
    const MivoVector2 at = relief.GetPosition();
    RevealObservation(at.x, at.y, "I3", ITexts::kReliefObservation.mId, ITexts::kReliefNote.mId,
                      SceneText("Reliefhint2"), kFade);
}

eUseResult TLocationI::mI3ReliefTest(ActiveObject& /*relief*/, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "MacheteReliefWarning1");
}

void TLocationI::mI3GateClick(ActiveObject& /*gate*/)
{
    if (!mF.mOnIsland)
        return;
    // Made on the first click and then kept, so leaving the gate's game and coming back opens the
    // same one. It is not saved.
    if (!mGateGame) {
        MivoAppBase* app = GetLocationApp();
        if (app == nullptr)
            return;
        mGateGame = std::make_shared<HiddenMatchingElements>(app);
        // The bool reported by the game is ignored: whenever it finishes, the gate counts as
        // solved.
        mGateGame->SetOnFinished([this](bool) { mI3OnGateMinigameFinished(); });
        mGateGame->SetDetachAction(nsFunctionInfo::Bind(&TLocationI::mOnMinigameExit, this));
    }
    PushScreenLater(mGateGame);
}

void TLocationI::mI3OnGateMinigameFinished()
{
    using std::placeholders::_1;
    if (mF.mGatePointer)
        mF.mGatePointer->Show(false);
    if (mF.mArrowJ)
        mF.mArrowJ->Show(true);
    // Replaces mI3GateClick, so the next click on the gate leaves the location instead of opening
    // the game. The new handler is registered by name and can be restored from a save.
    if (mF.mI3Gate)
        mF.mI3Gate->SetClickHandler(nsFunctionInfo::Bind(&TLocationI::mI3GateClickNextLocation, this, _1));
}

void TLocationI::mI3GateClickNextLocation(ActiveObject& /*gate*/)
{
    GoNextLocation();
}

void TLocationI::GoNextLocation()
{
    // Ignores further clicks once the departure is under way.
    if (IsLeaving())
        return;
    DepartThen(nsFunctionInfo::Bind(&TLocationI::mShowCutsceneOnEnd, this));
}

void TLocationI::mShowCutsceneOnEnd()
{
    // A second departure click before the first one's end finds the cutscene running.
    if (mCutscene || IsLeaving())
        return;
    // Written before the cutscene starts and after the guard above, so a second click does not add
    // the notes again.
    AddNumberedNote(ITexts::kCutsceneNotes, "I1");
    // The stored pointer is what the guard tests, and mGoNextScene hands it on when the cutscene
    // ends.
    mCutscene = ShowCutscene(kCutscene7, nsFunctionInfo::Bind(&TLocationI::mGoNextScene, this));
}

void TLocationI::mGoNextScene()
{
    HandOverNow(kNextClassName, mCutscene);
}

// Saves refer to bound methods by these names, so a method bound by name needs a line here, and
// renaming one breaks saves that mention it. Lambdas marked transient have no line because they
// are not saved.
MIVO_REGISTER_HANDLER(TLocationI, mStalsClick);
MIVO_REGISTER_HANDLER(TLocationI, mStartTrap);
MIVO_REGISTER_HANDLER(TLocationI, mGate1Click);
MIVO_REGISTER_HANDLER(TLocationI, mGate2Click);
MIVO_REGISTER_HANDLER(TLocationI, mShelfClick);
MIVO_REGISTER_HANDLER(TLocationI, mGotoI1Click);
MIVO_REGISTER_HANDLER(TLocationI, mI1Trace);
MIVO_REGISTER_HANDLER(TLocationI, mIslands1Click);
MIVO_REGISTER_HANDLER(TLocationI, mIslands2Click);
MIVO_REGISTER_HANDLER(TLocationI, mI3GateClick);
MIVO_REGISTER_HANDLER(TLocationI, mI3GateClickNextLocation);
MIVO_REGISTER_HANDLER(TLocationI, mI3ReliefClick);
MIVO_REGISTER_HANDLER(TLocationI, mBarrelTest);
MIVO_REGISTER_HANDLER(TLocationI, mStalsTest);
MIVO_REGISTER_HANDLER(TLocationI, mTestStatute);
MIVO_REGISTER_HANDLER(TLocationI, mIslands1Test);
MIVO_REGISTER_HANDLER(TLocationI, mIslands2Test);
MIVO_REGISTER_HANDLER(TLocationI, mRootsTest);
MIVO_REGISTER_HANDLER(TLocationI, mBridgeTest);
MIVO_REGISTER_HANDLER(TLocationI, mI3RootTest);
MIVO_REGISTER_HANDLER(TLocationI, mI3BridgeTest);
MIVO_REGISTER_HANDLER(TLocationI, mI3BigIslandTest);
MIVO_REGISTER_HANDLER(TLocationI, mI3ReliefTest);
MIVO_REGISTER_HANDLER(TLocationI, mStalsWin);
MIVO_REGISTER_HANDLER(TLocationI, mI3WinHO);
MIVO_REGISTER_HANDLER(TLocationI, mSpawnAllStals);
MIVO_REGISTER_HANDLER(TLocationI, mI1AllowI3);
MIVO_REGISTER_HANDLER(TLocationI, mWinTrap);
MIVO_REGISTER_HANDLER(TLocationI, mOnMinigameExit);
MIVO_REGISTER_HANDLER(TLocationI, mI3StartHO);
MIVO_REGISTER_HANDLER(TLocationI, mI3OnGateMinigameFinished);
MIVO_REGISTER_HANDLER(TLocationI, mShowCutsceneOnEnd);
MIVO_REGISTER_HANDLER(TLocationI, mGoNextScene);
MIVO_REGISTER_HANDLER(TLocationI, mMakeAnimalSound);
MIVO_REGISTER_HANDLER(TLocationI, mMakeTreesSound);
MIVO_REGISTER_HANDLER(TLocationI, mI1ParticleEff1);
MIVO_REGISTER_HANDLER(TLocationI, mI1ParticleEff2);
MIVO_REGISTER_HANDLER(TLocationI, mI1ParticleEff3);
MIVO_REGISTER_HANDLER(TLocationI, mI1ParticleEff4);
MIVO_REGISTER_HANDLER(TLocationI, mI1ParticleEff5);
MIVO_REGISTER_HANDLER(TLocationI, mI1ParticleEff6);
MIVO_REGISTER_HANDLER(TLocationI, mI1ParticleEff7);
// Bound together with its door number, as mFishAnim below is with its wait.
MIVO_REGISTER_HANDLER(TLocationI, mWinSliders);
MIVO_REGISTER_HANDLER(TLocationI, mFishAnim);

namespace {
// Runs during static initialisation and ties the class name to a function that makes the location,
// so it can be created from its name alone.
const LocationRegistrar kLocationIRow(TLocationI::kClassName,
                                      [](MivoAppBase* app) { return std::make_shared<TLocationI>(app); });
}

} // namespace Mivo

MIVO_LOCATION_IMPLEMENT(Mivo::TLocationI, "TLocationI")
MIVO_LOCATION_FIELDS_IMPLEMENT(Mivo::TLocationI)
