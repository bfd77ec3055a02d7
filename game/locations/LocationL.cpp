// TLocationL: the arrival cutscene, the set-up, the puzzle chain of L1 with its two minigames, the rat, and the
// end of the game.
#include "game/locations/LocationL.h"
#include "game/locations/LocationLRows.h"
#include "game/locations/LocationLTexts.h"

#include "app/MivoAppBase.h"
#include "bindings/FunctionInfoRecord.h"
#include "game/core/ActiveObject.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/TrophyTable.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/TrapMiniGame.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/Scene.h"
#include "scene/Transform.h"
#include "game/core/SoundIds.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>

namespace Mivo {

namespace {

// Runs the last location as a chain in which each solved step enables the objects of the next. The
// key opens the front door, which enables the fence. The cut fence enables the chest and the inner
// door, each with its own minigame. The chest's game gives the handle, the inner door's game lets
// that handle be used, and using it starts the ending. Progress lives in mF, which Fields writes
// and reads, while the minigame and cutscene objects stay out of it. Most later steps are queued
// as commands on handlers registered by name at the end.
const float kFade = 0.2f;
const char* const kCutscene9 = "properties\\Cutscenes\\Cutscene9.xml";
const char* const kCutscene10 = "properties\\Cutscenes\\Cutscene10.xml";
const char* const kCredits = "properties\\Cutscenes\\Credits.xml";
const char* const kCreditsScene = "properties\\SceneCutsceneCredits.xml";
const char* const kCutsceneGroup = "Cutscene_9_10";
const char* const kCutsceneAtlas = "properties/atlases/Cutscene_9_10_atlas.xml";
const char* const kGroup = "MacroLGame";
const char* const kAtlas = "properties/atlases/Location_L_atlas.xml";

using Fields = TLocationL::sSavedFields;
using Binding = TLocationBase::sRowBinding<TLocationL>;
using L = TLocationL;

// All but the toolbox, the doormat and the door wait for the chain.
constexpr Binding kL1Bindings[] = {
    {LRows::L1Toolbox, {&L::mL1ToolboxClick, &L::mL1ToolboxUse}},
    {LRows::L1Doormat, {&L::mL1DoormatClick, &L::mL1DoormatUse}},
    {LRows::L1Doormat2, {nullptr, &L::mL1DoormatUse, &Fields::mL1Doormat2}},
    {LRows::L1Chest, {&L::mL1ChestClick, &L::mL1ChestUse, &Fields::mL1Chest}},
    {LRows::L1Figures, {nullptr, &L::mL1FiguresUse, &Fields::mL1Figures}},
    {LRows::L1Doors2, {&L::mL1Doors2Click, &L::mL1Doors2Use, &Fields::mL1Doors2}},
    {LRows::L1Fence, {nullptr, &L::mL1FenceUse, &Fields::mL1Fence}},
    {LRows::L1Doors, {&L::mL1DoorsClick, &L::mL1DoorsUse}},
};
// Checked while compiling against the row count, so a new row in LRows::eL1 also needs its binding
// in the table above.
static_assert(TLocationBase::BindsRowsOnce(kL1Bindings, LRows::kL1Count), "L1's bindings");

// The hint steps take their object names from the same rows that BuildObjects builds from, so a
// renamed object cannot leave its hint behind.
const char* L1Name(LRows::eL1 row)
{
    return LRows::kL1[row].mName;
}

} // namespace

TLocationL::TLocationL(MivoAppBase* app) : TLocationBase(app)
{
    SetUpSubGames({&mSubGameL1}, {}, app == nullptr);
}

TLocationL::~TLocationL()
{
    // Called here, in the class's own destructor, because the members, mF among them, still exist
    // until this body ends.
    ReleaseShared();
}

const TLocationBase::sLocationDesc& TLocationL::GetDesc() const
{
    // Built once, at the first call, and kept for the program's life, so the returned reference
    // stays valid for callers that hold on to it.
    static const sLocationDesc desc = [] {
        sLocationDesc d;
        d.mNotebookId = "L";
        d.mLocalizedFiles = {"properties\\localized\\L1.xml"};
        d.mSceneFiles = {std::begin(LRows::kSceneFiles), std::end(LRows::kSceneFiles)};
        d.mObservations = 0;
        d.mTraces = 0;
        d.mGivesMachete = true;
        // The cutscenes' pictures come with the location's own: cutscene 9 plays over L as it arrives.
        d.mGroups = {kCutsceneGroup, kGroup};
        // Set this and mGroups before mCutscenes below: cutscene 9's row copies both as they stand
        // at that moment, and a later addition would not reach it.
        d.mAtlases = {kAtlas, kCutsceneAtlas};
        d.mMinigameGroups = {"RotateGame", "TrapMiniGame"};
        d.mMinigameAtlases = {"properties/atlases/Minigame_Rotate_atlas.xml",
                              "properties/atlases/Minigame_Trap_atlas.xml"};
        // Cutscene 9 comes before L is built: it loads L's own groups and atlases, its own among them.
        d.mCutscenes = {{kCutscene9, d.mGroups, d.mAtlases},
                        {kCutscene10, {kCutsceneGroup}, {kCutsceneAtlas}},
                        {kCredits, {"Credits"}, {"properties/atlases/Credits_atlas.xml"}, kCreditsScene}};
        return d;
    }();
    return desc;
}

void TLocationL::SaveState()
{
    // mFinalAction sets mGameEnded just before it clears the profile's vars. From then on nothing
    // is saved from here, so the finished game is not written back into the fresh profile.
    if (mGameEnded)
        return;
    TLocationBase::SaveState();
}

// The wait belongs to the queued command, not to the fader, whose own second argument stays 0.
// mL1DoorsUse uses this to let the lock's faders start first and the door's a second later.
void TLocationL::FadeLater(const std::string& clip, float delay)
{
    AddTrackedCommand(nsFunctionInfo::Bind<GamesBase>(&GamesBase::StartFaderNoResult, this, clip, 0.0f, false), 0.0f,
                      delay);
}

// ---------------------------------------------------------------- arrival and build

void TLocationL::BeginLocation()
{
    const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    // Without a profile there is nowhere to remember that the cutscene was seen, so it counts as
    // due.
    const bool due = !profile || !profile->GetBool(kIntroFlag, false);
    if (!due) {
        StartSceneInit();
        return;
    }
    AddCommand(nsFunctionInfo::Bind(&TLocationL::mShowCutscene, this), 0.0f, 0.0f, false);
    // Stored before the cutscene has played: a quit during it does not show it again.
    if (profile)
        profile->SetBool(kIntroFlag, true);
}

void TLocationL::mShowCutscene()
{
    if (GetLocationApp() == nullptr)
        return;
    mIntroCutscene = ShowCutscene(kCutscene9);
    // Queued rather than called, so the scene's set-up starts from a command after this handler
    // has returned, with the cutscene already requested. The lambda is Transient and, unlike the
    // bound handlers, has no registered name.
    AddCommand(nsFunctionInfo::Transient([this] { StartSceneInit(); }), 0.0f, 0.0f, false);
}

void TLocationL::ResetOwnState()
{
    // Assigning a fresh struct returns every saved field to its start value and drops the old
    // objects together. A rotate game still open from before then finds another chest, or none, in
    // mF, and its win callback does nothing.
    mF = sSavedFields();
    mTrapGame.reset();
    mRotateGame.reset();
    mEndCutscene.reset();
}

void TLocationL::BuildScene()
{
    // Must come first: it fills the mF pointers through the bindings, and the loop below would
    // find only nulls without it. The five objects switched off there are turned on again by
    // mL1DoormatClick, mL1DoorsUse and mL1FenceUse.
    BuildObjects(this, mF, LRows::kL1, kL1Bindings);
    for (const std::shared_ptr<ActiveObject>& off :
         {mF.mL1Chest, mF.mL1Fence, mF.mL1Doormat2, mF.mL1Figures, mF.mL1Doors2})
        if (off)
            off->SetEnabled(false);
}

void TLocationL::AddHints()
{
    using K = eHintKind;
    sSubGame* l1 = &mSubGameL1;
    // Steps 60 and 70 both wait for step 50 alone, because the cut fence opens the chest and the
    // inner door together and the player may take them in either order. Their count of 9999 keeps
    // repeated clicks from using them up. Winning the minigame sets the count to 0 through the
    // pointers kept in mF.
    AddHintSteps({
        // step kind    where item          object                      count after
        {10, K::Click, l1,   "",           L1Name(LRows::L1Toolbox),   1,    {}},
        {20, K::Click, l1,   "",           L1Name(LRows::L1Doormat),   1,    {}},
        {30, K::Pick,  l1,   "Key",        "",                         1,    {}},
        {40, K::Use,   l1,   "Key",        L1Name(LRows::L1Doors),     1,    {}},
        {50, K::Use,   l1,   "Pincers",    L1Name(LRows::L1Fence),     1,    {40}},
        {60, K::Click, l1,   "",           L1Name(LRows::L1Chest),     9999, {50}, {}, &mF.mHintL1Chest},
        {70, K::Click, l1,   "",           L1Name(LRows::L1Doors2),    9999, {50}, {}, &mF.mHintL1Doors2},
        {80, K::Use,   l1,   "DoorHandle", L1Name(LRows::L1Doors2),    9999, {}},
    });
}

void TLocationL::StartStory()
{
    mL1RatAnim();
}

// ---------------------------------------------------------------- saved state

template <class Archive>
void TLocationL::Fields(Archive& ar)
{
    // One function serves both writing and reading, so this order is the save format itself.
    // Moving, removing or inserting a field makes existing saves read the wrong values, which is
    // why mL1Reserved keeps its place in the row.
    ar & mF.mL1Chest & mF.mL1Fence & mF.mL1Doormat2 & mF.mL1Doors2 & mF.mL1Figures & mF.mL1ChestPointer &
        mF.mL1Doors2Pointer & mF.mHintL1Chest & mF.mHintL1Doors2 & mF.mLaunchPending & mF.mL1Reserved &
        mF.mChestGameWon & mF.mTrapGameStarted & mF.mTrapGameWon & mF.mRotateLevelsSolved;
}

// ---------------------------------------------------------------- the chain

void TLocationL::mL1ToolboxClick(ActiveObject& toolbox)
{
    // Taken off first, so that a second click cannot place a second pair of pincers.
    toolbox.SetClickHandler(nullptr);
    PlaySound(Snd::SND_ML_GETTING_TOOL);
    StartFader("_root.ToolBox", 0.0f, false);
    const MivoVector2 at = toolbox.GetPosition();
    PlaceItemByName(kPincers, static_cast<int>(at.x), static_cast<int>(at.y), true);
    // Its own words: the chest's would call the emptied toolbox a chest.
    toolbox.SetHint(SceneText("ToolboxHint2"));
}

void TLocationL::mL1DoormatClick(ActiveObject& doormat)
{
    // The clicked mat goes out of play, so the key is created once. The second mat takes over
    // without a click handler and only answers items, through the same mL1DoormatUse.
    doormat.SetEnabled(false);
    if (mF.mL1Doormat2)
        mF.mL1Doormat2->SetEnabled(true);
    StartFader("_root.Mat1", 0.0f, false);
    StartFader("_root.Mat2", 0.0f, false);
    PlaySound(Snd::SND_ML_KEY_REVEAL);
    if (const std::shared_ptr<Item> key = CreateItem(kKey))
        PlaceObject(key, 0.0f, 0.0f, true);
    Say("MatUseHint");
}

void TLocationL::mL1DoorsClick(ActiveObject& /*door*/)
{
    PlaySound(Snd::SND_COMMON_CHEST_TRY);
}

eUseResult TLocationL::mL1ToolboxUse(ActiveObject& /*toolbox*/, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "MacheteToolboxWarning");
}

eUseResult TLocationL::mL1DoormatUse(ActiveObject& /*doormat*/, std::shared_ptr<Item>& item)
{
    // Bound to both mats, so the warnings stay the same before and after the mat is moved.
    return WarnUse(item, {{"Machete", "MacheteDoormatWarning"}, {"Pincers", "PincersDoormatWarning"}});
}

eUseResult TLocationL::mL1DoorsUse(ActiveObject& door, std::shared_ptr<Item>& item)
{
    if (!IsItem(item, "Key"))
        return WarnUse(item, "Pincers", "PincersDoorsWarning");
    // The item comes by reference, so emptying it here takes the key from the caller: it is used
    // up. The wrong-item path above returns before this and leaves the item alone.
    item.reset();
    PlaySound(Snd::SND_COMMON_CHEST_OPEN_02);
    StartFader("_root.LockA", 0.0f, false);
    StartFader("_root.LockB", 0.0f, false);
    FadeLater("_root.DoorsC", 1.0f);
    FadeLater("_root.DoorsO", 1.0f);
    door.SetEnabled(false);
    // The fence could not be used until now. This is the only place that enables it, so the
    // pincers do nothing to it before the front door is open.
    if (mF.mL1Fence)
        mF.mL1Fence->SetEnabled(true);
    Say("DoorOpenHint");
    return UseDone;
}

eUseResult TLocationL::mL1FenceUse(ActiveObject& fence, std::shared_ptr<Item>& item)
{
    if (!IsItem(item, "Pincers"))
        return WarnUse(item, "Machete", "MacheteFenceWarning");
    item.reset();
    StartFader("_root.Grill", 0.0f, false);
    fence.SetEnabled(false);
    PlaySound(Snd::SND_ML_FENCE_CUT);
    for (const std::shared_ptr<ActiveObject>& on : {mF.mL1Chest, mF.mL1Figures, mF.mL1Doors2})
        if (on)
            on->SetEnabled(true);
    // Kept in mF, so that the pointers are saved with the location and the two win handlers can
    // hide them later.
    mF.mL1ChestPointer = AddMinigamePointer("M1", mF.mL1Chest, true);
    mF.mL1Doors2Pointer = AddMinigamePointer("M2", mF.mL1Doors2, true);
    return UseDone;
}

eUseResult TLocationL::mL1FiguresUse(ActiveObject& /*figures*/, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "MacheteFiguresWarning");
}

// The chest takes no item; its use handler is bound all the same, and saved with it by name.
eUseResult TLocationL::mL1ChestUse(ActiveObject& /*chest*/, std::shared_ptr<Item>& /*item*/)
{
    return UseNotHandled;
}

void TLocationL::mL1ChestClick(ActiveObject& chest)
{
    // A won chest never opens its game again. An unfinished one does, since mL1ChestGameWin sets
    // mChestGameWon only when all levels are solved.
    if (mF.mChestGameWon || mF.mLaunchPending)
        return;
    mF.mLaunchPending = true;
    chest.SetHint("");
    mL1LaunchMinigame1(chest);
}

void TLocationL::mL1LaunchMinigame1(ActiveObject& chest)
{
    // Cleared before anything can return, so a launch that stops for lack of an application does
    // not leave both the chest and the inner door ignoring clicks.
    mF.mLaunchPending = false;
    MivoAppBase* app = GetLocationApp();
    if (app == nullptr)
        return;
    mRotateGame = std::make_shared<TRotateGame>(app, kRotateScene);
    // The game may call back after this location was reset or has gone: then the call does nothing.
    const std::weak_ptr<Widget> self = GetSelfRef();
    const std::weak_ptr<BaseObject> chestRef = chest.GetSelfRef();
    mRotateGame->SetWinCallback([self, chestRef](int levels, bool allSolved) {
        const std::shared_ptr<Widget> location = self.lock();
        const std::shared_ptr<BaseObject> object = chestRef.lock();
        auto* l = dynamic_cast<TLocationL*>(location.get());
        auto* target = dynamic_cast<ActiveObject*>(object.get());
        // Besides both objects still being alive, the chest must be the one this location holds
        // now. After a reset, mF has a different chest or none, and the old game's win must not
        // count for it.
        if (l == nullptr || target == nullptr || l->mF.mL1Chest.get() != target)
            return;
        l->mL1ChestGameWin(*target, levels, allSolved);
    });
    mRotateGame->SetExitCallback(nsFunctionInfo::Bind(&TLocationL::mOnMinigameExit, this));
    PushScreenLater(mRotateGame);
}

void TLocationL::mL1ChestGameWin(ActiveObject& chest, int levelsSolved, bool allSolved)
{
    if (mF.mChestGameWon)
        return;
    // Also called for partial progress: with levels = 2 and allSolved = false, the 2 is stored and
    // the chest stays as it was. Only allSolved = true goes on to the reward, and the check above
    // keeps that from happening twice.
    mF.mRotateLevelsSolved = levelsSolved;
    mF.mChestGameWon = allSolved;
    if (!allSolved)
        return;
    StartFader("_root.Chest", 0.0f, false);
    if (mF.mL1ChestPointer)
        mF.mL1ChestPointer->Show(false);
    const MivoVector2 at = chest.GetPosition();
    // The position is passed as two plain numbers, so the delayed command does not depend on the
    // chest. It is cut to whole pixels: 310.7 becomes 310.
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationL::mL1SpawnDoorhandle, this, static_cast<int>(at.x),
                                           static_cast<int>(at.y)),
                      0.0f, kHandleDelay);
    chest.SetClickHandler(nullptr);
    chest.SetUseHandler(nullptr);
    chest.SetHint(SceneText("ChestHint2"));
    if (mF.mHintL1Chest)
        mF.mHintL1Chest->SetCount(0);
}

void TLocationL::mL1SpawnDoorhandle(int x, int y)
{
    // Items are enabled just for the placing, and the earlier state is put back after it. If the
    // inventory was inactive when the handle appeared, it ends up disabled again.
    const bool enabled = mInventory && mInventory->IsActive();
    if (mInventory)
        mInventory->SetItemsEnabled(true);
    PlaceItemByName(kDoorHandle, x, y, true);
    if (mInventory)
        mInventory->SetItemsEnabled(enabled);
}

void TLocationL::mL1Doors2Click(ActiveObject& door)
{
    if (mF.mLaunchPending)
        return;
    // After the win, a click only shows a message, and the door then waits for the handle in
    // mL1Doors2Use.
    if (mF.mTrapGameWon) {
        ShowMessage(LTexts::kInnerDoor.mId, 0, kFade);
        return;
    }
    mF.mLaunchPending = true;
    mL1LaunchMinigame2(door);
    mF.mTrapGameStarted = true;
}

void TLocationL::mL1LaunchMinigame2(ActiveObject& /*door*/)
{
    mF.mLaunchPending = false;
    // Any carried item goes back before the minigame's screen is pushed over the location.
    PutBackCarriedItem();
    mTrapGame = MakeTrapGame("L", nsFunctionInfo::Bind(&TLocationL::mL1TrapGameWin, this),
                             nsFunctionInfo::Bind(&TLocationL::mOnMinigameExit, this));
    PushScreenLater(mTrapGame);
}

void TLocationL::mL1TrapGameWin()
{
    Say("TrapWinHint");
    if (mF.mL1Doors2Pointer)
        mF.mL1Doors2Pointer->Show(false);
    if (mF.mHintL1Doors2)
        mF.mHintL1Doors2->SetCount(0);
    // Unlocks the handle in mL1Doors2Use and stops further launches in mL1Doors2Click.
    mF.mTrapGameWon = true;
}

void TLocationL::mOnMinigameExit()
{
    // Shared by both minigames and called however they end. It touches no progress: that is
    // recorded only by the win callbacks.
    ReturnFromMinigame();
}

eUseResult TLocationL::mL1Doors2Use(ActiveObject& door, std::shared_ptr<Item>& item)
{
    if (!IsItem(item, "DoorHandle"))
        return UseNotHandled;
    // The handle may be won before the trap game. It is then refused but not used up, as
    // item.reset() is reached only after the win.
    if (!mF.mTrapGameWon) {
        Say("CantGoHint");
        return UseWrongItem;
    }
    door.SetEnabled(false);
    item.reset();
    PlaySound(Snd::SND_L_DOOR_OPENED);
    StartFader("_root.Handle", 0.0f, false);
    AddCommand(nsFunctionInfo::Bind(&TLocationL::mDoors2Open, this), 1.0f);
    door.SetHint("");
    return UseDone;
}

void TLocationL::mL1RatAnim()
{
    Scene* scene = GetScene();
    const std::shared_ptr<ClipBase> rat = scene != nullptr ? scene->GetClip("_root.rat") : nullptr;
    if (!rat)
        return;
    const std::shared_ptr<TTransform> transform = rat->GetTransform();
    if (!transform)
        return;
    // Read afresh on each run, as the place the finish function returns the rat to. The next run
    // must therefore start after this one has finished, or it would take a point along the way for
    // the start and the rat would drift.
    const MivoVector2 start = transform->GetTranslationAbsolute();
    if (const CommandPtr run = StartMove(transform, kRatSpeedX, kRatSpeedY, kRatRun, 0.0f, true))
        run->AddFinishFunction(
            nsFunctionInfo::Bind(&TTransform::mTTransformSetTranslationAbsolute, transform, start.x, start.y));
    // The handler queues itself, so one call from StartStory keeps the rat going. The returns
    // above come before this line, so a scene without the clip or its transform ends the loop.
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationL::mL1RatAnim, this), 0.0f, kRatPeriod);
}

// ---------------------------------------------------------------- the end of the game

void TLocationL::mDoors2Open()
{
    SetVisible("_root.Handle", false);
    SetVisible("_root.Handle2", true);
    StartFader("_root.Handle2", 0.0f, false);
    StartFader("_root.Door2", 0.0f, false);
    const float shown = ShowMessage(SceneText("LevelWin"), 0, kFade);
    // The ending waits for the message and three seconds more: if ShowMessage returns 4,
    // mFinalAction comes after 7.
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationL::mFinalAction, this), 0.0f, shown + 3.0f);
}

void TLocationL::mFinalAction()
{
    PlaySound(kNextLocationSound);
    DropCarriedItem();
    // An empty action that serves as a timer: its finish function starts the ending once the leave
    // delay is over. From there the path runs through mShowCutsceneOnEnd and mShowCredits to
    // mGoNextScene.
    const CommandPtr next = AddCommand(TCommand::Action(), 0.0f, GetLeaveDelay(), false);
    next->AddFinishFunction(nsFunctionInfo::Bind(&TLocationL::mShowCutsceneOnEnd, this));
    // A new game from here on: the achieved trophies stay, the rest of the profile starts afresh.
    mGameEnded = true;
    if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile()) {
        // Keep this before ClearVars, while the profile's vars are still in place.
        RebuildProfileTrophies(profile);
        profile->ClearVars();
    }
}

void TLocationL::mShowCutsceneOnEnd()
{
    ShowEndCutscene(kCutscene10, nsFunctionInfo::Bind(&TLocationL::mShowCredits, this));
}

void TLocationL::mShowCredits()
{
    ShowEndCutscene(kCredits, nsFunctionInfo::Bind(&TLocationL::mGoNextScene, this));
}

// The game has ended and its profile is reset: the last cutscene and the credits are no story steps to save.
void TLocationL::ShowEndCutscene(const char* file, const Action& then)
{
    MivoAppBase* app = GetLocationApp();
    if (app == nullptr)
        return;
    // When the credits start, mEndCutscene still holds cutscene 10. Its screen must go before the
    // member is overwritten, as no other pointer to it is kept here.
    if (mEndCutscene)
        app->RemoveScreen(mEndCutscene.get());
    mEndCutscene = MakeCutscene(file);
    if (!mEndCutscene)
        return;
    mEndCutscene->SetOnFinished(then);
    app->PushScreen(mEndCutscene, false);
}

void TLocationL::mGoNextScene()
{
    MivoAppBase* app = GetLocationApp();
    if (app != nullptr) {
        // By now this is the credits, the last screen ShowEndCutscene pushed.
        if (mEndCutscene)
            app->RemoveScreen(mEndCutscene.get());
        app->RemoveScreen(this);
    }
    SetCurrentSubGame(nullptr);
    StatsReportLocationFinished(this, true);
}

// Saves refer to handlers by these names, so renaming one breaks saves that hold the old name. A
// new handler that is bound by name needs its line here as well.
MIVO_REGISTER_HANDLER(TLocationL, mShowCutscene);
MIVO_REGISTER_HANDLER(TLocationL, mL1ToolboxClick);
MIVO_REGISTER_HANDLER(TLocationL, mL1DoormatClick);
MIVO_REGISTER_HANDLER(TLocationL, mL1DoorsClick);
MIVO_REGISTER_HANDLER(TLocationL, mL1ChestClick);
MIVO_REGISTER_HANDLER(TLocationL, mL1Doors2Click);
MIVO_REGISTER_HANDLER(TLocationL, mL1ToolboxUse);
MIVO_REGISTER_HANDLER(TLocationL, mL1DoormatUse);
MIVO_REGISTER_HANDLER(TLocationL, mL1DoorsUse);
MIVO_REGISTER_HANDLER(TLocationL, mL1FenceUse);
MIVO_REGISTER_HANDLER(TLocationL, mL1FiguresUse);
MIVO_REGISTER_HANDLER(TLocationL, mL1ChestUse);
MIVO_REGISTER_HANDLER(TLocationL, mL1Doors2Use);
MIVO_REGISTER_HANDLER(TLocationL, mL1LaunchMinigame1);
MIVO_REGISTER_HANDLER(TLocationL, mL1LaunchMinigame2);
MIVO_REGISTER_HANDLER(TLocationL, mL1ChestGameWin);
MIVO_REGISTER_HANDLER(TLocationL, mL1SpawnDoorhandle);
MIVO_REGISTER_HANDLER(TLocationL, mL1TrapGameWin);
MIVO_REGISTER_HANDLER(TLocationL, mOnMinigameExit);
MIVO_REGISTER_HANDLER(TLocationL, mL1RatAnim);
MIVO_REGISTER_HANDLER(TLocationL, mDoors2Open);
MIVO_REGISTER_HANDLER(TLocationL, mFinalAction);
MIVO_REGISTER_HANDLER(TLocationL, mShowCutsceneOnEnd);
MIVO_REGISTER_HANDLER(TLocationL, mShowCredits);
MIVO_REGISTER_HANDLER(TLocationL, mGoNextScene);

namespace {
// Constructed at program start, which enters the class name and its maker in the location factory
// before any location is asked for.
const LocationRegistrar kLocationLRow(TLocationL::kClassName,
                                      [](MivoAppBase* app) { return std::make_shared<TLocationL>(app); });
}

} // namespace Mivo

MIVO_LOCATION_IMPLEMENT(Mivo::TLocationL, "TLocationL")
MIVO_LOCATION_FIELDS_IMPLEMENT(Mivo::TLocationL)
