// TMemoBoard: the scene build with its objects and hint steps, and the story around the board: the crystal in
// the chink, its slot, the launch, the tutorial, the end of the board game, the skip and the two ways out.
#include "game/minigames/MemoBoard.h"

#include "app/MivoAppBase.h"
#include "base/Utils.h"
#include "bindings/BoundCall.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/frontend/GameApp.h"
#include "game/frontend/LocationFactory.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/BouncingBody.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/Scene.h"
#include "scene/TransformTree.h"
#include "widgets/ButtonEx.h"
#include "game/core/SoundIds.h"
#include "game/minigames/MemoBoardTexts.h"

#include <functional>

namespace Mivo {

namespace {

using ItemRows::kHiddenCrystal;
const char* const kQuestionScene = "properties/QuestionHints/Memo.xml";
// Both ways out stop every sound in this list. A looping sound added to the board belongs here
// too, or it is left playing when the board closes.
const char* const kSounds[] = {Snd::SOUND_MEMO_WATER, Snd::SOUND_MEMO_FIRE, Snd::SOUND_MEMO_GATE_MOVE};

} // namespace

// ---------------------------------------------------------------- scene build

void TMemoBoard::InitScene()
{
    mReset();
    // Queued with no delay instead of called, because the board and the scene are only built
    // further down.
    const CommandPtr setUp = AddCommand(TCommand::Action(), 0.0f, 0.0f, false);
    setUp->AddFinishFunction(nsFunctionInfo::Transient([this] { StartSceneInit(); }));
    CreateBoard(ReadGemCount(GetCurrentProfile(), kMinGems));
    // The board body is put at its resting place without old hit functions or motion, so nothing
    // from an earlier run carries over.
    mBoardBody->ClearHitFunctions();
    mBoardBody->SetPosition(kBoardX, kBoardY);
    mBoardBody->Stop();
    if (MivoAppBase* app = GetBoardApp())
        app->LoadProperties("properties\\localized\\C.xml", false);

    mScene = Scene::Create();
    mScene->SetOwner(this);
    // The sub game shares the scene: CrystalsAppear finds its root clip through mCurrentSubGame,
    // not through mScene.
    mSubGame.mScene = mScene;
    SetCurrentSubGame(&mSubGame);
    mScene->Load("properties\\SceneMemo.xml");
    SetCurrentSubGame(&mSubGame);
    // True when the scene is built with the board game already under way or over. The start hint
    // is then dropped, and the end of this method puts the menu, the inventory and the accept
    // image into their board game state.
    const bool running = mInMinigame || mMinigameEnded;
    if (running)
        mSubGame.mAutoShowStartHint = false;

    if (mMenu)
        mScene->ReplaceWithContent("_root.Menu", mMenu, "Menu", true);
    mScene->ReplaceWithContent("_root.MemoBoard", mBoardTree, "MemoBoard", true);
    if (mInventory)
        mScene->ReplaceWithContent("_root.Inventory", mInventory, "Inventory", true);
    mScene->ReplaceWithContent("_root.Items", mSubGame.mContainer, "Items", true);

    CreateActiveObject("_root", "Column1", "Column1");
    CreateActiveObject("_root", "Column2", "Column2");
    // Either flag means the story is past the chink, so the chink then gets no click handler and
    // its crystal is not shown.
    if (!mCrystalFound && !mCrystalSet) {
        if (const std::shared_ptr<ActiveObject> chink = CreateActiveObject("_root", "Chink", "Chink"))
            chink->SetClickHandler(nsFunctionInfo::Transient([this](ActiveObject& object) { OnChinkClick(object); }));
        SetVisible("_root.Chink.hiddenCrystal", true);
    }
    // Objects of an earlier build are detached before the array is refilled, as their pointers are
    // lost after that.
    for (std::shared_ptr<ActiveObject>& object : mBoardObjects)
        if (object) {
            object->DetachFromClip();
            object->SetGlimmering(false);
        }
    // The gate takes index 0, so the holes are shifted by one: "Hole0" is at index 1.
    // OnCrystalSlotUse relies on the gate being first.
    mBoardObjects[0] = CreateActiveObject("_root", "Gate", "Gate");
    for (int i = 0; i < kHoleCount; ++i)
        mBoardObjects[static_cast<size_t>(i) + 1] =
            CreateActiveObject("_root", ("Hole" + std::to_string(i)).c_str(), "Hole");
    CreateAcceptButton();
    SetAcceptEnabled(false);
    ShowAcceptImage(false);
    CreateSpider();
    ShowSetCrystal(mCrystalFound || mCrystalSet);
    if (mCrystalFound || mCrystalSet)
        FireParticles("_root.WaterParticle");
    // BatLoop and SparkleLoop queue themselves again, so each is started just once here. The first
    // bat comes after 5 to 15 seconds.
    const CommandPtr bat = AddCommand(TCommand::Action(), 0.0f, 5.0f + RandFloat(10.0f), false);
    bat->AddFinishFunction(nsFunctionInfo::Transient([this] { BatLoop(); }));
    const CommandPtr sparkle = AddCommand(TCommand::Action(), 0.0f, 1.0f + RandFloat(3.0f), false);
    sparkle->AddFinishFunction(nsFunctionInfo::Transient([this] { SparkleLoop(); }));

    // The exit must exist before the arrow, which is built on it. It stays inactive until
    // OnBoardGameEnded opens the way out.
    mExit = CreateActiveObject("_root", "Exit", "ExitDef");
    if (mExit) {
        mExit->SetClickHandler(nsFunctionInfo::Transient([this](ActiveObject& object) { OnExitClick(object); }));
        mExit->mSetActive(false);
    }
    mExitArrow = AddChangeLocationPtr("MacroD", "ArrowL", Snd::SND_COMMON_MACRO_PTR, mExit, false);

    if (mMenu) {
        mMenu->SetMode(0);
        mMenu->SetEndButtonLabel(false);
    }
    ShowMajorHint(false);
    std::shared_ptr<Item> machete;
    if (GiveItem(ItemRows::kMachete, machete) && machete) {
        using std::placeholders::_1;
        using std::placeholders::_2;
        machete->SetOnUsed(nsFunctionInfo::Bind(&ItemsUseAnimations::mMacheteAnim, _1, _2));
    }
    PlaySound(Snd::SOUND_MEMO_FIRE, 0, 1.0, true);
    if (running) {
        if (mMenu)
            mMenu->SetMode(kMinigameMode);
        if (mInventory)
            mInventory->mSetActive(false);
        ShowAcceptImage(true);
        if (mMenu)
            mMenu->LoadQuestionScene(kQuestionScene, false, 0);
        PlaySound(Snd::SOUND_MEMO_WATER, 0, 0.1, true);
    }
    // Narrower than the check above: a board game that has ended gets no hint timer.
    if (mInMinigame && mMenu)
        mMenu->StartTimer(kHintRecharge, nullptr);
}

// The button starts disabled and undrawn. Its click goes to PressAccept, which decides between
// launching the board and pressing the button proper.
void TMemoBoard::CreateAcceptButton()
{
    mAcceptButton = CreateActiveObject("_root", "AcceptButton", "AcceptButtonDef");
    if (mAcceptButton) {
        mAcceptButton->SetClickHandler(nsFunctionInfo::Transient([this](ActiveObject&) { PressAccept(); }));
        mAcceptButton->SetEnterHandler(nsFunctionInfo::Transient([this] { ShowAcceptGlow(true); }));
        mAcceptButton->SetLeaveHandler(nsFunctionInfo::Transient([this] { ShowAcceptGlow(false); }));
    }
    SetAcceptEnabled(false);
    ShowAcceptImage(false);
}

// A slot from an earlier call is switched off and detached first, so just one slot takes the
// crystal.
void TMemoBoard::CreateCrystalSlot()
{
    if (mCrystalSlot) {
        mCrystalSlot->mSetActive(false);
        mCrystalSlot->DetachFromClip();
    }
    mCrystalSlot = CreateActiveObject("_root", "HiddenCrystalSlot", "HiddenCrystalSlot");
    if (mCrystalSlot)
        mCrystalSlot->SetUseHandler(nsFunctionInfo::Transient(
            [this](ActiveObject& slot, std::shared_ptr<Item>& item) { return OnCrystalSlotUse(slot, item); }));
}

void TMemoBoard::CreateResetButton()
{
    // The button of an earlier set-up goes, so only the new one takes clicks.
    if (mResetButton) {
        mResetButton->mSetActive(false);
        mResetButton->DetachFromClip();
        mResetButton->ReleaseButton();
    }
    mResetButton = CreateActiveObject("_root", "ResetButton", "ResetButtonDef");
    if (!mResetButton)
        return;
    mResetButton->SetImage("IMAGE_RESET_GLOW", false);
    mResetButton->SetHoverText(std::string());
    mResetButton->SetClickHandler(nsFunctionInfo::Transient([this](ActiveObject&) { ButtonDepress(kResetButtonId); }));
    mResetButton->SetEnterHandler(nsFunctionInfo::Transient([this] { ShowResetGlow(true); }));
    mResetButton->SetLeaveHandler(nsFunctionInfo::Transient([this] { ShowResetGlow(false); }));
    // Created inactive: a click does nothing until the button is switched on for play.
    mResetButton->mSetActive(false);
}

void TMemoBoard::ShowAcceptGlow(bool show)
{
    SetVisible("_root.AcceptButton.glow", show);
}

void TMemoBoard::ShowResetGlow(bool show)
{
    SetVisible("_root.ResetButton.ResetButtonGlowImage", show);
}

// Changes the picture only. Whether the button takes clicks is set apart from it, through
// SetAcceptEnabled, so the two must be kept in step.
void TMemoBoard::ShowAcceptImage(bool show)
{
    SetVisible("_root.AcceptButton.buttonImage", show);
}

void TMemoBoard::ShowSetCrystal(bool show)
{
    SetVisible("_root.SlotCrystal", show);
}

// Adds the hint steps once, guarded by mHintStepsAdded. The three story steps form a chain, 10
// before 20 before 30, and are left out when the board game is running or over; the exit step is
// added in either case.
void TMemoBoard::AddStageHints()
{
    if (mHintStepsAdded)
        return;
    mHintStepsAdded = true;
    if (!mInMinigame && !mMinigameEnded) {
        const HintPtr chink = AddClickHint(10, &mSubGame, "Chink", 1);
        const HintPtr slot =
            AddUseHint(20, &mSubGame, "HiddenCrystal", "HiddenCrystalSlot", 1, RequiredHint::Create(10));
        AddClickHint(30, &mSubGame, "M2", 1, RequiredHint::Create(20));
        // With the crystal already in its slot, steps 10 and 20 are marked done at once. Step 30
        // requires 20, so the hints would otherwise stay stuck on work the player has finished.
        if (mCrystalSet)
            for (const HintPtr& done : {chink, slot})
                if (done)
                    done->SetDone(true);
    }
    AddClickHint(40, &mSubGame, "Exit", 99);
}

// ---------------------------------------------------------------- the crystal and the launch

void TMemoBoard::OnChinkClick(ActiveObject& chink)
{
    // Switched off before the item is placed, so a second click cannot bring a second crystal.
    chink.mSetActive(false);
    SetVisible("_root.Chink.hiddenCrystal", false);
    std::shared_ptr<Item> crystal;
    PlaceNewItem(kHiddenCrystal, 0, 0, crystal, true);
    FireParticles("_root.WaterParticle");
    PlaySound(Snd::SOUND_MEMO_WATER, 0, 0.1, true);
}

// Takes the hidden crystal only. For no item or another one it returns UseNotHandled and leaves
// the pointer as it was.
eUseResult TMemoBoard::OnCrystalSlotUse(ActiveObject& slot, std::shared_ptr<Item>& item)
{
    if (!item || item->GetName() != kHiddenCrystal.mName)
        return UseNotHandled;
    // The item comes by reference, so this empties the caller's pointer too: the crystal is used
    // up.
    item.reset();
    mCrystalSet = true;
    slot.mSetActive(false);
    ShowSetCrystal(true);
    ShowAcceptImage(true);
    if (mBoardObjects[0])
        mBoardObjects[0]->SetDescription(std::string());
    // The launcher comes before the accept button is enabled, because PressAccept needs an active
    // launcher to start the board. Without one the press would go to ButtonDepress.
    CreateLauncher();
    SetAcceptEnabled(true);
    PlaySound(Snd::SOUND_MEMO_BIG_JEWEL_INSERT);
    return UseDone;
}

void TMemoBoard::CreateLauncher()
{
    mLauncher = CreateActiveObject("_root", "M2", "M2Def");
    if (mLauncher)
        mLauncher->SetClickHandler(
            nsFunctionInfo::Transient([this](ActiveObject& object) { LaunchBoardGame(object); }));
    mLauncherPointer = AddMinigamePointer("M1", mLauncher, true);
}

// The accept button shows once the crystal is set: before the launch a press on it launches the board as the slot
// does, rather than being a drawn button that ignores the player.
void TMemoBoard::PressAccept()
{
    // LaunchBoardGame switches the launcher off and sets mInMinigame, so from the second press on
    // the button acts as the board's own accept button.
    if (!mInMinigame && !mMinigameEnded && mLauncher && mLauncher->IsActive()) {
        LaunchBoardGame(*mLauncher);
        return;
    }
    ButtonDepress(kAcceptButtonId);
}

// Moves from the story to the board game: the launcher and the inventory go off, the menu changes
// mode, and the glows light up. The player who has not finished the tutorial is also shown the
// message and the zoom to the accept button.
void TMemoBoard::LaunchBoardGame(ActiveObject& launcher)
{
    if (mMenu)
        mMenu->LoadQuestionScene(kQuestionScene, false, 0);
    mCrystalFound = true;
    launcher.mSetActive(false);
    if (mLauncherPointer)
        mLauncherPointer->mMinigamePointerEnable(false);
    SetAcceptEnabled(true);
    if (mInventory)
        mInventory->mSetActive(false);
    // Stays empty when the tutorial is still to be done. The hint timer then starts from
    // OnResetTutorialClosed instead of at the end of the menu's mode change.
    TMenuWidget::Callback done;
    if (ProfileIsGameCompleted(kTutorialName)) {
        done = nsFunctionInfo::Transient([this] { StartHintRechargeIfCompleted(); });
    } else {
        ShowModalMessage(MemoTexts::kMemoTutLaunch.mId, nullptr);
        ZoomToAccept();
    }
    if (mMenu)
        mMenu->ChangeMode(kMinigameMode, done);
    ShowGlows();
    StatsReportStageStarted();
    // Set here, this flag lets Skip work and tells OnBoardGameEnded that there are results to
    // report.
    mInMinigame = true;
    PlaySound(kStartSound);
}

void TMemoBoard::ZoomToAccept()
{
    if (mAcceptButton)
        ZoomToObject(mAcceptButton->GetButton(), nsFunctionInfo::Transient([this] { CancelHint(); }), "", 1.0);
}

// The profile is checked again here, so calling this before the tutorial is recorded as completed
// starts nothing.
void TMemoBoard::StartHintRechargeIfCompleted()
{
    if (ProfileIsGameCompleted(kTutorialName) && mMenu)
        mMenu->StartTimer(kHintRecharge, nullptr);
}

// Goes on from the verify message to the one about reset. Accept is disabled while that is open
// and is enabled again in OnResetTutorialClosed, so the callback must stay attached.
void TMemoBoard::OnVerifyTutorialClosed()
{
    mTutorialMessageOpen = false;
    CancelHint();
    ZoomToPoint(MemoTexts::kMemoTutReset.mId, 506.0f, 65.0f,
                nsFunctionInfo::Transient([this] { OnResetTutorialClosed(); }), true, false);
    SetAcceptEnabled(false);
}

void TMemoBoard::OnResetTutorialClosed()
{
    // Must come first: StartHintRechargeIfCompleted looks for this very entry in the profile.
    ProfileAddCompletedGame(kTutorialName);
    StartHintRechargeIfCompleted();
    SetAcceptEnabled(true);
}

// ---------------------------------------------------------------- skip and end

void TMemoBoard::Skip()
{
    if (!mInMinigame)
        return;
    mClosingBoardGame = true;
    // A setup still waiting would otherwise bring in a new stage while the board is closing.
    if (mPendingSetup)
        mPendingSetup->Stop();
    CancelFall();
    // Stays 0 when no stage is active: the gems are just moved away and the end follows without a
    // wait. Otherwise SolveForSkip gives the time to wait.
    float delay = 0.0f;
    if (mStageActive) {
        delay = SolveForSkip();
    } else {
        HideGlows();
        MoveGemsAway();
    }
    mStageActive = false;
    // Cleared before EndBoardGame is queued. OnBoardGameEnded then finds it false and does not
    // report the stage and the game a second time.
    mInMinigame = false;
    StatsReportStageEnd(false);
    StatsReportMinigameEnd(false);
    const CommandPtr end = AddCommand(TCommand::Action(), 0.0f, delay, false);
    end->AddFinishFunction(nsFunctionInfo::Transient([this] { EndBoardGame(); }));
}

// Closes the board on a fixed timetable: the lift starts after 1 second, the finish sound plays
// after 2, and after 3 the bodies stop and OnBoardGameEnded runs. The lift thus has 2 seconds, so
// these delays should be changed together.
void TMemoBoard::EndBoardGame()
{
    // Set again for a call that does not come through Skip.
    mClosingBoardGame = true;
    if (mResetButton)
        mResetButton->mSetActive(false);
    ShowResetGlow(false);
    SetAcceptEnabled(false);
    if (mMenu)
        mMenu->HideMinigameEndButton();
    const CommandPtr lift = AddCommand(TCommand::Action(), 0.0f, 1.0f, false);
    lift->AddFinishFunction(nsFunctionInfo::Transient([this] { LiftBoard(-6.0f); }));
    const CommandPtr stop = AddCommand(TCommand::Action(), 0.0f, 3.0f, false);
    stop->AddFinishFunction(nsFunctionInfo::Transient([this] { StopBodies(); }));
    const CommandPtr ended = AddCommand(TCommand::Action(), 0.0f, 3.0f, false);
    ended->AddFinishFunction(nsFunctionInfo::Transient([this] { OnBoardGameEnded(); }));
    PlaySoundDelayed(2.0f, kFinishSound);
}

void TMemoBoard::OnBoardGameEnded()
{
    mMinigameEnded = true;
    mClosingBoardGame = false;
    if (mExitArrow)
        mExitArrow->Show(true);
    if (mExit)
        mExit->mSetActive(true);
    // True only if the game was not skipped, as Skip clears the flag and reports for itself.
    if (mInMinigame) {
        StatsReportMove(mStageWon);
        StatsReportStageEnd(mStageWon);
        StatsReportMinigameEnd(mStageWon);
    }
    mInMinigame = false;
    if (mMenu) {
        // The mode is set first, so the change to 0 starts from the board game's mode whatever the
        // menu was in. The inventory wakes up only when that change is done.
        mMenu->SetMode(kMinigameMode);
        mMenu->ChangeMode(0, nsFunctionInfo::Transient([this] {
                              if (mInventory)
                                  mInventory->mSetActive(true);
                          }));
    }
}

// ---------------------------------------------------------------- leaving

void TMemoBoard::OnExitClick(ActiveObject& /*exit*/)
{
    GoToLocationD();
}

void TMemoBoard::GoToLocationD()
{
    // A double click hands over once.
    if (mLeaving)
        return;
    MivoAppBase* app = GetBoardApp();
    const std::shared_ptr<GamesBase> next = LocationFactory::Create(kNextClassName, app);
    if (!next || app == nullptr)
        return;
    // Set only after the next location has been created. If that fails, the board stays open and a
    // later click can try again.
    mLeaving = true;
    for (const char* sound : kSounds)
        StopSound(sound, true);
    const CommandPtr handOver = AddCommand(TCommand::Action(), 0.0f, GetLeaveDelay(), false);
    // The function holds the next location, which keeps it alive through the leave delay until the
    // app takes it over.
    handOver->AddFinishFunction(nsFunctionInfo::Transient([this, app, next] { app->ReplaceScreen(this, next); }));
    handOver->AddFinishFunction(nsFunctionInfo::Transient([this] { StatsReportLocationFinished(this, true); }));
    FadeOutCurrentMusic();
}

// Adds the steps of a plain close to the command it is given: the screen is popped, not replaced,
// and the location is reported with false where GoToLocationD reports true.
void TMemoBoard::AddCloseSteps(TCommand& close)
{
    // A board handing over to D leaves that way only.
    if (mLeaving)
        return;
    // The flag is shared with GoToLocationD, so the way out that comes first blocks the other.
    mLeaving = true;
    for (const char* sound : kSounds)
        StopSound(sound, true);
    MivoAppBase* app = GetBoardApp();
    close.AddFinishFunction(nsFunctionInfo::Transient([app] {
        if (app != nullptr)
            app->PopScreen();
    }));
    close.AddFinishFunction(nsFunctionInfo::Transient([this] { StatsReportLocationFinished(this, false); }));
    // Leaving in the middle of play counts as not won. These reports go out at once, not when the
    // close command finishes.
    if (mInMinigame) {
        StatsReportStageEnd(false);
        StatsReportMinigameEnd(false);
    }
}

} // namespace Mivo
