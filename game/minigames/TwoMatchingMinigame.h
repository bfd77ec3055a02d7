// TwoMatchingMinigame: the scene of the two-matching puzzle. It loads its scene and the instance's level,
// owns the game and passes it the clicks, drives the in-game menu, runs the one-time tutorial, shows hints,
// keeps the stage reached in the player profile, reports statistics, and finishes or is skipped.
#pragma once

#include "game/core/TakeUseGamesBase.h"
#include "game/minigames/TwoMatchingGame.h"
#include "game/profile/ProfileAccess.h"

#include <functional>
#include <memory>
#include <string>

namespace Mivo {

class Scene;

class TwoMatchingMinigame : public TakeUseGamesBase {
public:
    using TwoMatchingGame = Mivo::TwoMatchingGame;

    static constexpr const char* kClassName = "TwoMatchingMinigame";
    static constexpr const char* kSceneFile = "properties\\SceneTwoMatchingMinigame.xml";
    static constexpr const char* kLevelFolder = "properties\\MinigameInstances\\TwoMatchingLevels\\";
    static constexpr const char* kPropertiesFile = "properties\\localized\\TwoMatching.xml";
    static constexpr const char* kQuestionScene = "properties/QuestionHints/Matching.xml";
    static constexpr const char* kGroup = "TwoMatchingMinigame";
    static constexpr const char* kAtlas = "properties/atlases/Minigame_TwoMatching_atlas.xml";
    static constexpr const char* kPointsProperty = "TWO_MATCHING_ELEMENTS";

    // For archives: nothing is loaded, inserted or registered.
    TwoMatchingMinigame();
    // instance: "First", "Second", "Third" or "Fourth"; it selects the level file and the profile key.
    TwoMatchingMinigame(MivoAppBase* app, const std::string& instance);
    ~TwoMatchingMinigame() override;

    void AddedToManager(WidgetManager* manager) override;
    // Stores the stage reached in the profile.
    void RemovedFromManager(WidgetManager* manager) override;
    void UpdateF(float dt) override;
    void Draw(Graphics* g) override;
    void KeyDown(int key) override;
    void GetResourceGroups(NameList& groups, NameList& atlases) override;
    // The base's reset, then the scene starts again: the current stage's board is rebuilt.
    void mReset() override;
    void StartSceneInit() override;
    void CloseScene() override;
    std::string GetClassName() const override { return kClassName; }
    bool ShowHint() override;
    // The current stage's board, which the lesson's texts leave in sight.
    std::vector<TRect<float>> GetAreasKeptClear() const override;
    // Dust, then FinishGame.
    void Skip() override;
    // The HUD's exit: the close only, so leaving never wins (a door stays shut); once the last stage is won the
    // win is kept and the game closes at once.
    void Finish() override;
    // A leave during the last stage's change keeps the win, as the exit does; once the game is finished the
    // close's end reports are sent now, as the close never runs when the game goes.
    void SettleBeforeLeave() override;
    // The win, also after a skip: the finish callback with 1, the finish sound, and the close 2.0 s later.
    void FinishGame();
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    void PlaySubGameIntro() { StartTutorialIfNeeded(); }

    // Called with 1 when the minigame finishes, also after a skip; not when the player leaves.
    void SetOnFinished(const std::function<void(int)>& onFinished) { mOnFinished = onFinished; }
    // Reads the level's stages into a new game; false when the level cannot be read (no game then).
    bool LoadLevel(const std::string& path);

    // The scene's steps, public for the game and for the tests.
    void InitScene();
    void StartMinigameTimer();
    void StartTutorialIfNeeded();
    void TutorialStep(int step);
    // 2.0 s after a correct pair and at the tutorial's end: the view back to normal and, once the tutorial is
    // done, the dust and the next stage.
    void OnMatchDone();
    void ShowHintHighlight();
    void SpawnDust();
    bool IsTutorialCompleted() const;

    // Statistics; all but the close's wait for the tutorial.
    void ReportMove(bool correct);
    void ReportStageStarted();
    void ReportStageEnd();

    const std::string& GetInstance() const { return mInstance; }
    const std::shared_ptr<TwoMatchingGame>& GetGame() const { return mGame; }
    const std::shared_ptr<Scene>& GetOwnScene() const { return mOwnScene; }
    int GetStageReached() const { return mStageReached; }
    // The location was handed its finish (a win, or a skip).
    bool IsFinishCalled() const { return mFinishCalled; }
    std::string GetProgressKey() const { return mInstance + kClassName; }

private:
    std::string mInstance;
    sSubGame mSubGame;
    std::shared_ptr<Scene> mOwnScene;
    std::shared_ptr<TwoMatchingGame> mGame;
    std::function<void(int)> mOnFinished;
    int mStageReached;
    // Without a level the close itself hands the location its finish, once.
    bool mFinishCalled;
    // A win's close and the HUD's exit both ask for the close: it runs once.
    bool mCloseQueued = false;
    // Sent by the close, or by a leave before it; one instance serves one launch.
    BoardEndReports mEndReports;

    void ReportEnd(bool lastStage);
};

} // namespace Mivo
