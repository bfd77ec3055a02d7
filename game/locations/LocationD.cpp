// TLocationD: construction, resource groups, the own state in the location save, the room switch, the item and
// modal-click hooks, and the registration of its named handlers. The build is in LocationDBuild.cpp, the play
// in LocationDPlay.cpp.
#include "game/locations/LocationD.h"
#include "game/locations/LocationDRows.h"

#include "app/MivoAppBase.h"
#include "bindings/BoundCall.h"
#include "bindings/FunctionInfoRecord.h"
#include "game/core/ActiveObject.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/LocationFactory.h"
#include "game/minigames/RiddleGame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/minigames/Wheels2D.h"
#include "scene/Command.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "game/core/SoundIds.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/vector.hpp>

namespace Mivo {

namespace {

const char* const kFireSound = Snd::SOUND_D_FIRE;

} // namespace

// The rooms are members of the location and are known by their address: SetCurrentSubGame, In and
// SwitchToSubScene all work on &d1, &d2 or &d3. Play starts in d1, set directly here and not
// through SwitchToSubScene, so none of that method's arrival steps run at construction.
TLocationD::TLocationD(MivoAppBase* app) : TLocationBase(app)
{
    SetUpSubGames({&d1, &d2, &d3}, {}, app == nullptr);
    GiveOwnSubGamesScenes();
    SetCurrentSubGame(&d1);
}

// ResetOwnState also drops the three minigames and stops the shadow command. The cutscene and
// mListContent are outside its reach, so they are released here by hand.
TLocationD::~TLocationD()
{
    ReleaseShared();
    mCutscene.reset();
    mMatchingGame.reset();
    mRiddleGame.reset();
    mWheelsGame.reset();
    ResetOwnState();
    mListContent.reset();
}

const TLocationBase::sLocationDesc& TLocationD::GetDesc() const
{
    // Built once, on the first call, and shared by every instance afterwards. The lambda captures
    // nothing, so no entry can depend on the state of one location, and the returned reference
    // stays valid after that location is gone.
    static const sLocationDesc desc = [] {
        sLocationDesc d;
        d.mNotebookId = "D1";
        d.mLocalizedFiles = {"properties\\localized\\D1.xml", "properties\\localized\\D2.xml",
                             "properties\\localized\\D3.xml", "properties\\localized\\Tutorial.xml"};
        d.mSceneFiles = {std::begin(DRows::kSceneFiles), std::end(DRows::kSceneFiles)};
        d.mCriticalMoments = "properties/CryticMoments/D.xml";
        d.mObservations = 2;
        d.mTraces = 1;
        d.mGivesMachete = true;
        // The attach takes the cover away at once.
        d.mCoverOffAtAttach = true;
        d.mGroups = {"MacroD1Game", "MacroD2Game", "MacroD3Game"};
        d.mAtlases = {"properties/atlases/Location_D1_atlas.xml", "properties/atlases/Location_D2_atlas.xml",
                      "properties/atlases/Location_D3_atlas.xml"};
        d.mMinigameGroups = {"WheelsMinigame2D", "RiddleMinigame", "TwoMatchingMinigame",
                             // The cutscene's pictures travel with the minigames', not with the location's own.
                             "Cutscene3"};
        d.mMinigameAtlases = {"properties/atlases/Minigame_Riddle_atlas.xml",
                              "properties/atlases/Minigame_TwoMatching_atlas.xml",
                              "properties/atlases/Minigame_Wheels_atlas.xml", "properties/atlases/Cutscene3_atlas.xml"};
        d.mCutscenes = {{kCutsceneFile, {"Cutscene3"}, {"properties/atlases/Cutscene3_atlas.xml"}}};
        // Each launch row ties a minigame to the group and atlas of a single room: the wheels to
        // D3's, the riddle to D1's.
        d.mLaunches = {{kWheelsLaunch, {"MacroD3Game"}, {"properties/atlases/Location_D3_atlas.xml"}},
                       {kRiddleLaunch, {"MacroD1Game"}, {"properties/atlases/Location_D1_atlas.xml"}}};
        return d;
    }();
    return desc;
}

// ---------------------------------------------------------------- state

void TLocationD::ResetPuzzleState()
{
    // The starting values come from a default-built sSavedFields, so they are kept in one place
    // only. Just the flags and counters are copied back; the object pointers, hints and arrows in
    // mF stay as they are, unlike in ResetOwnState.
    const sSavedFields start;
    mF.mPuzzleFlags = start.mPuzzleFlags;
    mF.mPuzzleCounters = start.mPuzzleCounters;
}

void TLocationD::ResetOwnState()
{
    // Has to come before mF is overwritten: the assignment drops mShadowCommand, and with it the
    // pointer needed to call Stop on a running shadow.
    StopShadow();
    mF = sSavedFields();
    mWheelsGame.reset();
    mRiddleGame.reset();
    mMatchingGame.reset();
    mPickedFromScene = false;
}

// One body serves both directions, since & writes to an output archive and reads from an input
// one. The sequence of fields is therefore the save format: moving, adding or removing one shifts
// everything read after it. The minigame pointers and mPickedFromScene are not written here.
template <class Archive>
void TLocationD::Fields(Archive& ar)
{
    // No element count is stored with the flags or the counters, so the lengths of both arrays are
    // part of the format too.
    for (bool& flag : mF.mPuzzleFlags)
        ar & flag;
    for (int32_t& counter : mF.mPuzzleCounters)
        ar & counter;
    ar & mF.mExitObject & mF.mTableObject;
    ar & mF.mFireSlots & mF.mFrontCircles;
    ar & mF.mCentralCircle & mF.mWheelsPointer & mF.mShadowCommand;
    ar & mF.mD2BackArrowObject & mF.mStonyPlate1 & mF.mStonyPlate2 & mF.mRiddlePointer & mF.mMatchingPointer &
        mF.mCubby1 & mF.mCubby2 & mF.mSkeleton;
    ar & mF.mPaintings & mF.mButtonList & mF.mLastButton & mF.mGlowWormPath;
    ar & mF.mArrowD1toD2 & mF.mArrowD1toD3 & mF.mArrowD2toD1 & mF.mArrowD3toD1 & mF.mExitArrow;
    ar & mF.mCubby1Hint & mF.mCubby2Hint & mF.mWheelsPointerHint;
    ar & mF.mSceneReady & mF.mObservationTutorialTried;
}

// ---------------------------------------------------------------- rooms

void TLocationD::StopShadow()
{
    // Does nothing when no shadow is held, so callers need not check first. Clearing the pointer
    // after Stop makes a second call a no-op.
    if (!mF.mShadowCommand)
        return;
    mF.mShadowCommand->Stop();
    mF.mShadowCommand.reset();
}

void TLocationD::SwitchToSubScene(sSubGame* target)
{
    // Asking for the current room changes nothing: the fire sound is not restarted and no message
    // is touched. It also means that the d3 leaving and d3 entering blocks below can't both run in
    // one switch.
    if (target == nullptr || target == mCurrentSubGame)
        return;
    // Lowered before the OnModalClick call below. When d2 is being left, that call would otherwise
    // pass the tutorial's test and use up its single try during the switch.
    mF.mSceneReady = false;
    ShowMessage("", 0, 0.2f);
    OnModalClick();
    // Until SwitchSubGame runs, In still answers for the room being left. The fire loop and the
    // shadow belong to d1, so both end here.
    if (In(d1)) {
        StopSound(kFireSound, true);
        StopShadow();
    }
    const std::shared_ptr<TMenuWidget> menu = GetMenu();
    if (In(d3) && mF.mButtonList) {
        mF.mButtonList->mSetActive(false);
        ReturnToInventoryLayout(-1);
    }
    // With the button list already started, the player arrives in d3 with empty hands and the
    // inventory off. The list is switched off as well, and the call that turns it on again is
    // handed to the menu's mode change.
    if (target == &d3 && mF.mButtonList && mF.mButtonList->IsStarted()) {
        DropCarriedItem();
        if (mInventory)
            mInventory->mSetActive(false);
        mF.mButtonList->mSetActive(false);
        if (menu)
            menu->ChangeMode(1, nsFunctionInfo::Bind(&HiddenObjectsList::mSetActive, mF.mButtonList, true));
    }
    // From here on In answers for the room just entered.
    SwitchSubGame(target);
    if (In(d1)) {
        PlaySound(kFireSound, 0, 1.0, true, 9999.0f, false);
        // A fresh loop: the first walk comes a while after the arrival, never at once.
        StopShadow();
        // Once gateOpened is set, returning to d1 brings back the fire sound but no shadow.
        if (!mF.mPuzzleFlags[gateOpened])
            mMakeMovingShadow();
    }
    // Cleared only after the switch, so code run by SwitchSubGame or mMakeMovingShadow still sees
    // the value from before this arrival.
    if (In(d1))
        mF.mPuzzleFlags[d1NotEntered] = false;
    else if (In(d2))
        mF.mPuzzleFlags[d2NotEntered] = false;
    else if (In(d3))
        mF.mPuzzleFlags[d3NotEntered] = false;
    mF.mSceneReady = true;
}

void TLocationD::OnModalClick()
{
    TLocationBase::OnModalClick();
    if (!mF.mObservationTutorialTried && mF.mSceneReady && In(d2)) {
        // Set before the command is queued, so a second click can't queue another. The flag is
        // part of the saved fields, which makes this one try per playthrough and not per session;
        // ResetOwnState arms it again.
        mF.mObservationTutorialTried = true;
        // On the next update: the release of this very click would otherwise end the tutorial's zoom at once.
        AddTrackedCommand(nsFunctionInfo::Bind(&TLocationD::mShowObservableTutorial, this, 0), 0.0f, 0.0f);
    }
}

void TLocationD::OnItemTaken(bool fromContainer, bool fromScene)
{
    // OnItemPicked takes no arguments, so the item's origin reaches it through this member. An
    // item from the scene gives true; one with both fromScene and fromContainer set gives false.
    // It is lowered right after the call, so a pick arriving by another path is not counted.
    mPickedFromScene = fromScene && !fromContainer;
    OnItemPicked();
    mPickedFromScene = false;
}

void TLocationD::OnItemPicked()
{
    // Deliberately without the take/use body: D has no list that takes items.
    if (!mCarried || mCarried->GetName() != kWheel.mName || !mPickedFromScene)
        return;
    ++mF.mPuzzleCounters[wheelsPicked];
    CheckWheelsPicked();
}

void TLocationD::CheckWheelsPicked()
{
    // Tests for equality, so the message comes with the third wheel and not again at a fourth. The
    // counter is saved, so wheels picked before a load still count: two before and one after make
    // three.
    if (mF.mPuzzleCounters[wheelsPicked] == 3 && mCriticalMoments)
        ShowTimedMessage(mCriticalMoments);
}

void TLocationD::OnObjectClicked(ActiveObject& object)
{
    TLocationBase::OnObjectClicked(object);
    // Slots are matched by address, not by name. The return straight after the hit also means the
    // loop never goes on over mFireSlots once FireSlotClick has run.
    for (const std::shared_ptr<ActiveObject>& slot : mF.mFireSlots)
        if (slot.get() == &object) {
            FireSlotClick(object);
            return;
        }
}

// ---------------------------------------------------------------- registrations, in the table's order

MIVO_REGISTER_HANDLER(TLocationD, mShowObservableTutorial);
MIVO_REGISTER_HANDLER(TLocationD, mReset);
MIVO_REGISTER_HANDLER(TLocationD, mMakeBat);
MIVO_REGISTER_HANDLER(TLocationD, mMakeGlowWorm);
// Besides being registered, this one is called directly by SwitchToSubScene on arrival in d1, so a
// change to it affects both paths.
MIVO_REGISTER_HANDLER(TLocationD, mMakeMovingShadow);
MIVO_REGISTER_HANDLER(TLocationD, mMakeEyes);
MIVO_REGISTER_HANDLER(TLocationD, mGotoD1);
MIVO_REGISTER_HANDLER(TLocationD, mGotoD2);
MIVO_REGISTER_HANDLER(TLocationD, mGotoD3);
MIVO_REGISTER_HANDLER(TLocationD, mD1AxisClick);
MIVO_REGISTER_HANDLER(TLocationD, mD1LaunchWheelsClick);
MIVO_REGISTER_HANDLER(TLocationD, mD1TableClick);
MIVO_REGISTER_HANDLER(TLocationD, mD1CentralCircleClick);
MIVO_REGISTER_HANDLER(TLocationD, mD1ExitClick);
MIVO_REGISTER_HANDLER(TLocationD, mD1FireUse);
MIVO_REGISTER_HANDLER(TLocationD, mD1CentralCircleUse);
MIVO_REGISTER_HANDLER(TLocationD, mD1ScratchUse);
MIVO_REGISTER_HANDLER(TLocationD, mD1CircleUse);
MIVO_REGISTER_HANDLER(TLocationD, mD1AxisUse);
MIVO_REGISTER_HANDLER(TLocationD, mD1ScratchClick);
MIVO_REGISTER_HANDLER(TLocationD, mD1ChangeFireHint);
MIVO_REGISTER_HANDLER(TLocationD, mD1WheelsGameExit);
MIVO_REGISTER_HANDLER(TLocationD, mD1WheelsGameWon);
MIVO_REGISTER_HANDLER(TLocationD, mD1CheckExitTrace);
MIVO_REGISTER_HANDLER(TLocationD, mD2PlaySpider);
MIVO_REGISTER_HANDLER(TLocationD, mD2CheckRubys);
MIVO_REGISTER_HANDLER(TLocationD, mD2OpenDoors);
MIVO_REGISTER_HANDLER(TLocationD, mD2EnableCubbys);
MIVO_REGISTER_HANDLER(TLocationD, mD2Face2Click);
MIVO_REGISTER_HANDLER(TLocationD, mD2Face1Click);
MIVO_REGISTER_HANDLER(TLocationD, mD2Cubby1Click);
MIVO_REGISTER_HANDLER(TLocationD, mD2Cubby2Click);
MIVO_REGISTER_HANDLER(TLocationD, mD2SkeletonClick);
MIVO_REGISTER_HANDLER(TLocationD, mD2ReliefsClick);
MIVO_REGISTER_HANDLER(TLocationD, mD2Face2Use);
MIVO_REGISTER_HANDLER(TLocationD, mD1Face2Use);
MIVO_REGISTER_HANDLER(TLocationD, mD2CubbyUse);
MIVO_REGISTER_HANDLER(TLocationD, mD2StonyPlateUse);
MIVO_REGISTER_HANDLER(TLocationD, mD2SkeletonUse);
MIVO_REGISTER_HANDLER(TLocationD, mD2ReliefsUse);
MIVO_REGISTER_HANDLER(TLocationD, mD2Game1Win);
MIVO_REGISTER_HANDLER(TLocationD, mD2Game2Win);
MIVO_REGISTER_HANDLER(TLocationD, mD2CubbyOpen);
MIVO_REGISTER_HANDLER(TLocationD, mD3CubbyClick);
MIVO_REGISTER_HANDLER(TLocationD, mD3ButtonClick);
MIVO_REGISTER_HANDLER(TLocationD, mD3PaintingsUse);
MIVO_REGISTER_HANDLER(TLocationD, mD3CubbyUse);
MIVO_REGISTER_HANDLER(TLocationD, mShowCutsceneOnEnd);
MIVO_REGISTER_HANDLER(TLocationD, mGoNextScene);
// The two kinds of their own come after the table's others, as their registrations are made apart.
MIVO_REGISTER_HANDLER(TLocationD, mD1BlackRubyFromFire);
MIVO_REGISTER_HANDLER(TLocationD, mD2ReturnRuby);

namespace {
// A namespace-scope object, so its constructor runs during static initialisation. Only the
// creating function is handed over at that point; a location is built when that function is called
// with an app.
const LocationRegistrar kLocationDRow(TLocationD::kClassName,
                                      [](MivoAppBase* app) { return std::make_shared<TLocationD>(app); });
}

} // namespace Mivo

MIVO_LOCATION_IMPLEMENT(Mivo::TLocationD, "TLocationD")
MIVO_LOCATION_FIELDS_IMPLEMENT(Mivo::TLocationD)
