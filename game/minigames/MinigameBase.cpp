// TMinigameBase: construction, the lifecycle steps in their order around the minigames' hooks, the queued build
// and its common steps, the end step, the close sequence and the progress kept in the profile.
#include "game/minigames/MinigameBase.h"

#include "app/MivoAppBase.h"
#include "bindings/BoundCall.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/core/ObjectsContainer.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "resources/ResourceManager.h"
#include "scene/Command.h"
#include "scene/Scene.h"

namespace Mivo {

// Carries a minigame's screen from being added to the manager until it leaves. AddedToManager
// clears the state of an earlier visit and queues the build, which runs InitScene and then lifts
// the cover. EndGame runs the finish callback and queues the close, whose steps send the reports
// and leave the screen. mEnded and mCloseQueued make the end and the close happen once, until
// mReset or a new visit clears them. Progress is read in the constructor and written on removal,
// if there is a progress key.
TMinigameBase::TMinigameBase()
    : mProgress(0), mStageCompleted(false), mMinigameCompleted(false), mEnded(false), mCloseQueued(false)
{
}

TMinigameBase::TMinigameBase(MivoAppBase* app, const std::string& progressKey, int32_t defaultProgress)
    : TakeUseGamesBase(app), mProgressKey(progressKey), mProgress(defaultProgress), mStageCompleted(false),
      mMinigameCompleted(false), mEnded(false), mCloseQueued(false)
{
    if (ResourceManager* resources = GetGlobalResourceManager())
        if (Font* font = resources->FindFont("FONT_DEFAULT"))
            SetFont(font);
    mSubGame.mScene = Scene::Create();
    mSubGame.mScene->SetOwner(this);
    SetCurrentSubGame(&mSubGame);
    // Without a key or a profile, mProgress keeps the default set above.
    if (!mProgressKey.empty())
        if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile())
            mProgress = profile->GetInt(mProgressKey, defaultProgress);
}

TMinigameBase::~TMinigameBase()
{
    mOnFinished = nullptr;
    // The sub-game is a member and goes with this object, so the pointer must not outlive it; a
    // pointer to another sub-game is left alone.
    if (mCurrentSubGame == &mSubGame)
        SetCurrentSubGame(nullptr);
}

// ---------------------------------------------------------------- screen stack

void TMinigameBase::AddedToManager(WidgetManager* manager)
{
    TakeUseGamesBase::AddedToManager(manager);
    // Cleared before OnAttached, so that the hook already finds the state of a new visit.
    mEnded = false;
    mCloseQueued = false;
    mPendingEnd = nullptr;
    mCloseReports.Drop();
    OnAttached();
    QueueBuild();
}

void TMinigameBase::RemovedFromManager(WidgetManager* manager)
{
    OnDetaching();
    // Asked once and remembered, so progress is stored exactly once, either before or after the
    // base class removes the screen.
    const bool first = StoresProgressFirst();
    if (first)
        StoreProgress();
    TakeUseGamesBase::RemovedFromManager(manager);
    if (!first)
        StoreProgress();
    OnDetached();
}

void TMinigameBase::StoreProgress()
{
    if (mProgressKey.empty())
        return;
    if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile())
        profile->SetInt(mProgressKey, mProgress);
}

void TMinigameBase::GetResourceGroups(NameList& groups, NameList& atlases)
{
    GetOwnResourceGroups(groups, atlases);
    mLaunchGroups.AppendTo(groups, atlases);
}

void TMinigameBase::Draw(Graphics* g)
{
    // Without a scene the hook is skipped, but DrawSceneFrame is still called, with null.
    Scene* scene = mCurrentSubGame != nullptr ? mCurrentSubGame->mScene.get() : nullptr;
    if (scene != nullptr)
        BeforeSceneDrawn(*scene);
    DrawSceneFrame(g, scene, mCarried);
}

void TMinigameBase::mReset()
{
    SetCurrentSubGame(&mSubGame);
    mSubGame.mObjects.clear();
    TakeUseGamesBase::mReset();
    mSubGame.Reset();
    mSubGame.mScene->SetOwner(this);
    SetCurrentSubGame(&mSubGame);
    // The reset dropped every queued command, a queued close with them.
    mEnded = false;
    // If this stayed set, CloseScene would return at once although its queued command is gone, and
    // the screen would not close.
    mCloseQueued = false;
    mPendingEnd = nullptr;
    mCloseReports.Drop();
}

// ---------------------------------------------------------------- build

void TMinigameBase::QueueBuild()
{
    // The build runs from a queued command after the leave delay, not inside AddedToManager.
    const CommandPtr init = AddCommand(TCommand::Action(), 0.0f, GetLeaveDelay(), false);
    init->AddFinishFunction(nsFunctionInfo::Transient([this] { RunInitScene(); }));
}

void TMinigameBase::RunInitScene()
{
    InitScene();
    // Nothing else lifts the cover that hides the scene while it is built.
    StartCoverFadeOut();
}

void TMinigameBase::BeginInit()
{
    // Only the stage's result is cleared here; mMinigameCompleted keeps its value.
    mReset();
    mStageCompleted = false;
}

bool TMinigameBase::LoadLocalizedFile(const std::string& path)
{
    MivoAppBase* app = mApp != nullptr ? mApp : GetMivoApp();
    return app != nullptr && app->LoadProperties(path, false);
}

bool TMinigameBase::LoadOwnScene(const std::string& path)
{
    mSubGame.mScene->SetOwner(this);
    const bool loaded = mSubGame.mScene->Load(path);
    // Made current even when loading fails, so the caller has to look at the result.
    SetCurrentSubGame(&mSubGame);
    return loaded;
}

void TMinigameBase::BindSceneWidgets()
{
    Scene& scene = *mSubGame.mScene;
    if (mMenu)
        scene.ReplaceWithContent("_root.Menu", mMenu, "Menu", true);
    if (mInventory)
        scene.ReplaceWithContent("_root.Inventory", mInventory, "Inventory", true);
    scene.ReplaceWithContent("_root.Items", mSubGame.mContainer, "Items", true);
}

void TMinigameBase::EnterMinigameMode(bool resetHud)
{
    ShowMajorHint(resetHud);
    if (!mMenu)
        return;
    mMenu->ShowMinigameExit(true);
    // A player who has not finished the tutorial gets no recharge here; CompleteTutorial starts it
    // later.
    mMenu->ChangeMode(kMinigameMode, nsFunctionInfo::Transient([this] {
                          if (IsTutorialDone())
                              StartHintRecharge();
                      }));
}

bool TMinigameBase::IsTutorialDone() const
{
    return ProfileIsGameCompleted(GetTutorialName());
}

void TMinigameBase::CompleteTutorial()
{
    ProfileAddCompletedGame(GetTutorialName());
    StartHintRecharge();
}

void TMinigameBase::StartHintRecharge()
{
    if (mMenu)
        mMenu->StartTimer(kHintRecharge, nullptr);
}

void TMinigameBase::PlayStartSound()
{
    PlaySound(kStartSound);
}

void TMinigameBase::LoadQuestionScene(const std::string& path)
{
    if (mMenu)
        mMenu->LoadQuestionScene(path, false, 0);
}

bool TMinigameBase::HasOpenHint()
{
    // More than a question: asking also shows the next hint.
    return ShowNextHint();
}

// ---------------------------------------------------------------- end, skip, exit, close

void TMinigameBase::EndGame(bool completed)
{
    // A win and a skip in the same frame end the game once.
    if (mEnded)
        return;
    // Set before the callback, so that a call of EndGame from inside it does nothing.
    mEnded = true;
    const bool afterClose = CallsBackAfterClose();
    if (!afterClose)
        RunFinishCallback(completed);
    // Has to come before CloseScene, which hands this value to the reports. A callback that runs
    // before the close is called ahead of this line; the other kind runs once the close is queued,
    // not once the screen has left.
    mStageCompleted = completed;
    PlaySound(kFinishSound);
    CloseScene();
    if (afterClose)
        RunFinishCallback(completed);
}

void TMinigameBase::RunFinishCallback(bool /*completed*/)
{
    // A copy: the location may set a new callback from inside this one.
    if (const FinishCallback onFinished = mOnFinished)
        onFinished();
}

void TMinigameBase::Skip()
{
    // Ends the stage as not completed, yet the finish callback and the close run just as after a
    // win.
    EndGame(false);
}

void TMinigameBase::Finish()
{
    // A game won before the exit was pressed keeps its win.
    if (mPendingEnd) {
        RunPendingEnd();
        return;
    }
    GamesBase::Finish();
}

void TMinigameBase::RunPendingEnd()
{
    GamesBase::RunOnce(mPendingEnd);
}

void TMinigameBase::SettleBeforeLeave()
{
    // The pending end goes first, as it can queue a close and so hold reports, which the next line
    // then sends.
    RunPendingEnd();
    mCloseReports.Send();
}

void TMinigameBase::CloseScene()
{
    // The exit and the end step in one frame leave and report once.
    if (mCloseQueued)
        return;
    mCloseQueued = true;
    const CommandPtr close = AddCommand(TCommand::Action(), 0.0f, GetLeaveDelay(), false);
    AddCloseSteps(*close);
    OnCloseQueued();
}

void TMinigameBase::AddCloseSteps(TCommand& close)
{
    // Reports are added ahead of the leave step, so that the result goes out before the screen is
    // left.
    AddReportSteps(close, mStageCompleted, mMinigameCompleted);
    AddLeaveStep(close);
}

void TMinigameBase::AddReportSteps(TCommand& close, bool stageCompleted, bool minigameCompleted)
{
    // The results are held in the member rather than in the command, so SettleBeforeLeave can send
    // them when the screen goes before the close has run. mReset drops them.
    mCloseReports.Hold(stageCompleted, minigameCompleted);
    close.AddFinishFunction(nsFunctionInfo::Transient([this] { mCloseReports.Send(); }));
}

void TMinigameBase::AddLeaveStep(TCommand& close)
{
    close.AddFinishFunction(nsFunctionInfo::Transient([this] { LeaveScreen(); }));
}

} // namespace Mivo
