// TMinigameBase: what every puzzle scene that a location opens on top of itself shares: its own sub-scene and
// scene, the progress kept in the player profile, the scene build queued after the push, the HUD's minigame
// layout, the end step of a win or a skip, and the close sequence with its statistics reports. The frame owns
// the order of the lifecycle steps (attach, build, draw, detach, close); a minigame fills their hooks.
#pragma once

#include "game/core/TakeUseGamesBase.h"
#include "game/minigames/LaunchGroups.h"
#include "game/core/SoundIds.h"
#include "game/profile/ProfileAccess.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Mivo {

class Scene;
class TCommand;

class TMinigameBase : public TakeUseGamesBase {
public:
    using FinishCallback = std::function<void()>;

    static constexpr const char* kStartSound = Snd::SND_COMMON_MG_START;
    static constexpr const char* kFinishSound = Snd::SND_COMMON_MG_FINISH;
    // The HUD's hint recharge in a minigame.
    static constexpr float kHintRecharge = 60.0f;
    // The HUD's minigame layout.
    static constexpr int kMinigameMode = 2;

    // For archives and tests: nothing is read, inserted or registered.
    TMinigameBase();
    // progressKey: the profile key of the progress value (none kept when empty), read now with the default.
    explicit TMinigameBase(MivoAppBase* app, const std::string& progressKey = std::string(),
                           int32_t defaultProgress = 0);
    ~TMinigameBase() override;

    // ---- the lifecycle steps: the frame runs them in this order, a minigame fills the hooks below

    // The statistics level opened (base), the launch's flags cleared, OnAttached, then the build queued.
    void AddedToManager(WidgetManager* manager) final;
    // OnDetaching, the base's leave with the progress stored before it (StoresProgressFirst) or after it, then
    // OnDetached.
    void RemovedFromManager(WidgetManager* manager) final;
    // The current sub-scene's scene, after BeforeSceneDrawn, in the one draw order of every scene screen.
    void Draw(Graphics* g) final;
    // The own sub-scene emptied and current again, with a fresh scene owned by this minigame.
    void mReset() override;
    // A restart of the scene (the start button): the build queued again. A minigame whose restart is a new stage
    // rather than a new scene runs that instead.
    void StartSceneInit() override { QueueBuild(); }
    // Once per launch: the close command after the leave delay, its finish functions (AddCloseSteps) holding the
    // flags of now, then OnCloseQueued.
    void CloseScene() final;
    // The minigame's own groups, then those its launching location handed it.
    void GetResourceGroups(NameList& groups, NameList& atlases) final;
    // The end step with completed false: a failed stage and a skipped minigame, the story goes on.
    void Skip() override;
    // The HUD's exit: closes without the end step, so no finish callback. Never overridden: leaving never wins.
    // Once the game is won (or skipped), the exit runs the pending end at once instead.
    void Finish() final;
    // A minigame has no sub-scene intro to replay.
    void OnQuestionButton() override {}
    // The hint button: HasOpenHint.
    bool ShowHint() override { return HasOpenHint(); }

    // The launching location's pictures that this minigame's scene shows: loaded with the minigame's own.
    void SetLaunchGroups(const NameList& groups, const NameList& atlases) { mLaunchGroups = {groups, atlases}; }

    // ---- the minigame's own

    // Builds the scene; queued by the attach, and again by the frame's StartSceneInit.
    virtual void InitScene() = 0;
    // The minigame's hint; false when there is nothing to show. The base offers the take/use hint steps.
    virtual bool HasOpenHint();
    // Asks the HUD for the 60 s hint recharge.
    virtual void StartHintRecharge();
    // The profile's list of completed games holds this name once the tutorial was seen to its end.
    virtual std::string GetTutorialName() const { return GetClassName(); }

    // The end step of a win (completed) or a skip: the finish callback, the stage flag, the finish sound, the
    // close. Once per launch.
    void EndGame(bool completed);

    // The end of a game already won or skipped, whose closing sequence is still playing: the sequence runs it
    // when it ends (RunPendingEnd), or the HUD's exit runs it at once; either way once.
    void SetPendingEnd(const Action& end) { mPendingEnd = end; }
    void RunPendingEnd();
    bool HasPendingEnd() const { return static_cast<bool>(mPendingEnd); }
    // A leave (the in-game menu, the window's close) while the end is pending runs it now, so that the location
    // beneath saves the win; a close already queued sends its reports now, as the game may go before it runs.
    void SettleBeforeLeave() override;

    void SetOnFinished(const FinishCallback& onFinished) { mOnFinished = onFinished; }
    const FinishCallback& GetOnFinished() const { return mOnFinished; }

    // ---- state

    const std::shared_ptr<Scene>& GetOwnScene() const { return mSubGame.mScene; }
    sSubGame& GetOwnSubGame() { return mSubGame; }
    int32_t GetProgress() const { return mProgress; }
    void SetProgress(int32_t progress) { mProgress = progress; }
    const std::string& GetProgressKey() const { return mProgressKey; }
    bool IsStageCompleted() const { return mStageCompleted; }
    bool IsMinigameCompleted() const { return mMinigameCompleted; }
    void SetStageCompleted(bool completed) { mStageCompleted = completed; }
    void SetMinigameCompleted(bool completed) { mMinigameCompleted = completed; }
    bool HasEnded() const { return mEnded; }
    bool IsCloseQueued() const { return mCloseQueued; }
    bool IsTutorialDone() const;

protected:
    // ---- hooks of the lifecycle steps

    // At the attach, after the base's and before the build is queued.
    virtual void OnAttached() {}
    // At the detach: first of all (looping sounds, held input), and last of all.
    virtual void OnDetaching() {}
    virtual void OnDetached() {}
    // True: the progress is stored before the base's leave, so the location's leaving action finds it there.
    virtual bool StoresProgressFirst() const { return false; }
    // The progress into the profile, when there is a key and a profile.
    virtual void StoreProgress();
    // Every frame before the scene is drawn: the contents the minigame puts into it.
    virtual void BeforeSceneDrawn(Scene& /*scene*/) {}
    // The minigame's own resource groups and atlases.
    virtual void GetOwnResourceGroups(NameList& /*groups*/, NameList& /*atlases*/) {}
    // After the close command is queued: what runs at once on every close.
    virtual void OnCloseQueued() {}

    // Runs the finish callback of the end step; minigames with another kind of callback run theirs here.
    virtual void RunFinishCallback(bool completed);
    // True: the end step runs the finish callback right after CloseScene instead of before it.
    virtual bool CallsBackAfterClose() const { return false; }
    // The close command's finish functions: the two reports, then the leave. Variants reorder or drop them (the
    // riddle leaves first, the rotate game sends no reports after the HUD's exit, the labyrinth reports its own
    // flag and goes on to its next location).
    virtual void AddCloseSteps(TCommand& close);
    // StatsReportStageEnd(stage), then StatsReportMinigameEnd(minigame), with the values given now; sent once,
    // by the close or by a leave before it.
    void AddReportSteps(TCommand& close, bool stageCompleted, bool minigameCompleted);
    // LeaveScreen on this scene.
    void AddLeaveStep(TCommand& close);

    // ---- the common steps of InitScene, in the order a minigame runs them

    // mReset and the stage flag cleared.
    void BeginInit();
    // The minigame's localized texts, not required.
    bool LoadLocalizedFile(const std::string& path);
    // The scene file into the own scene, owned by this minigame, the own sub-scene current.
    bool LoadOwnScene(const std::string& path);
    // "_root.Menu", "_root.Inventory" and "_root.Items" hold the HUD, the inventory and the items container.
    void BindSceneWidgets();
    // The modal layers rebuilt (with resetHud the HUD first in mode 0), the exit control shown, the HUD into its
    // minigame layout; once there the hint recharge starts unless the tutorial is still to come.
    void EnterMinigameMode(bool resetHud);
    // The tutorial's end: the name into the profile's completed games, then the hint recharge.
    void CompleteTutorial();
    void PlayStartSound();
    // The question button's rules page, unless the HUD holds one already.
    void LoadQuestionScene(const std::string& path);

    sSubGame mSubGame;
    std::string mProgressKey;
    int32_t mProgress;
    bool mStageCompleted;
    bool mMinigameCompleted;

private:
    // InitScene after the leave delay, on the first update after the push; the cover is lifted after it.
    void QueueBuild();
    // The queued build: InitScene, then the cover lifted.
    void RunInitScene();

    sLaunchGroups mLaunchGroups;

    FinishCallback mOnFinished;
    Action mPendingEnd;
    BoardEndReports mCloseReports;
    // Set by the end step and the close of this launch; a reset or a new push clears them.
    bool mEnded;
    bool mCloseQueued;
};

} // namespace Mivo
