// TMinigameWheels2D: the wheels puzzle that locations D and K open over themselves. Wheels on the arms of a
// round table, each linked to a partner that turns with it, must all show the stage's goal orientation; each
// solved stage adds an arm and a wheel until the scene file's maximum. Holds the puzzle state and its rules,
// the scene built from the letter's scene file, the hint, the tutorial and the progress kept in the profile.
#pragma once

#include "game/core/TakeUseGamesBase.h"
#include "game/minigames/LaunchGroups.h"
#include "game/profile/ProfileAccess.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class Clip;
class TWheelsObject;

class TMinigameWheels2D : public TakeUseGamesBase {
public:
    using WinCallback = std::function<void()>;
    using ExitCallback = std::function<void(int)>;
    // Draws like the runtime's rand(): a non-negative int.
    using RandomSource = std::function<int()>;

    static constexpr int kFirstWheels = 4;
    // The solver holds at most this many wheels.
    static constexpr int kMostWheels = 7;
    static constexpr float kNextStageDelay = 4.0f;
    static constexpr float kCloseDelay = 2.0f;
    static constexpr float kGlowFadeTime = 1.0f;
    static constexpr float kGlowHideDelay = 0.95f;

    // Scene-file defaults, used when a variable is missing or not a number.
    static constexpr int kDefaultMaxWheels = 7;
    static constexpr float kDefaultWheelsRotationTime = 0.5f;
    static constexpr float kDefaultNextStageTime = 2.0f;
    static constexpr int kDefaultComplexity = 10;
    static constexpr float kDefaultResetTime = 1.0f;

    // Nothing of the application or the profile is touched: a save's surrogate.
    TMinigameWheels2D();
    // Reads the wheel count reached from the current profile.
    TMinigameWheels2D(MivoAppBase* app, const std::string& letter);
    ~TMinigameWheels2D() override;

    static constexpr const char* kGroup = "WheelsMinigame2D";
    static constexpr const char* kAtlas = "properties/atlases/Minigame_Wheels_atlas.xml";

    void SetWinCallback(WinCallback callback) { mOnWin = std::move(callback); }
    // The launching location's pictures that the table's scene shows: loaded with the game's own.
    void SetLaunchGroups(const NameList& groups, const NameList& atlases) { mLaunchGroups = {groups, atlases}; }
    void SetExitCallback(ExitCallback callback) { mOnExit = std::move(callback); }
    // The one random source of the links and the scramble turns; std::rand unless set.
    void SetRandomSource(RandomSource random);

    // ---- the rules

    // A quarter turn of the wheel and its partner; with animate the two wheels turn on screen and sound.
    void TurnWheel(bool forward, int index, bool animate);
    bool IsSolved() const;
    // A random link table without a fixed point and without two wheels linked to each other.
    void GenerateLinks();
    // The solved position turned backward at random wheels, again and again until it is not solved.
    void Scramble(int turns);
    void StageCompleted(bool fast, bool completed);
    void NextStage(bool fast, bool completed);
    // The game ends (last stage solved, or skipped); the scene closes 2 seconds later.
    void FinishGame();
    // The pending step of the closing sequence, once.
    void RunPendingEnd();

    // ---- scene operations

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void UpdateF(float dt) override;
    void Draw(Graphics* g) override;
    void GetResourceGroups(NameList& groups, NameList& atlases) override;
    void mReset() override;
    void StartSceneInit() override;
    void CloseScene() override;
    // The HUD's exit: a plain close, or once the last stage is won (or the game skipped) the rest of the
    // closing sequence at once, so the win is kept.
    void Finish() override;
    // A leave once the last stage is won runs the rest of the closing sequence, so the location saves the win,
    // and sends the close's end reports now: the close itself never runs when the game goes.
    void SettleBeforeLeave() override;
    std::string GetClassName() const override { return "TMinigameWheels2D"; }
    void Skip() override;
    bool ShowHint() override { return HasOpenHint(); }
    // Searches the solution and circles the next wheels to turn; false when there is nothing to show.
    virtual bool HasOpenHint();

    // ---- the steps of the scene flow

    void InitScene();
    void OnWheelPressed(TWheelsObject& object);
    void OnWheelClicked(TWheelsObject& object);
    void OnResetPressed(TWheelsObject& object);
    void ShowWheelGlow(int arm);
    void HideWheelGlow(int arm);
    void DisableInput();
    void EnableInput();
    void RotateWheelsToValues(float seconds);
    void SpinWheels(float seconds);
    void UpdateGoodGlows(bool animate);
    void UpdateGoodGlow(int index, bool animate);
    void HideGoodGlows();
    void SetUpStage(bool fast, int wheelCount);
    void PlaceArm(int arm, bool fast);
    void SpawnWheel(const std::string& armPath, bool fast);
    void AlignWheelButtons();
    void StartDust();
    void StopDust(int arms);
    void LavaBlow(int index);
    void ShowTutorialStep(int step);
    void OfferEndButton();

    // ---- state

    const std::string& GetLetter() const { return mLetter; }
    int GetWheelCount() const { return mWheelCount; }
    int GetLastWheelsNr() const { return mLastWheelsNr; }
    int GetGoal() const { return mGoal; }
    uint32_t GetGoalColor() const { return mGoalColor; }
    const std::vector<int>& GetValues() const { return mValues; }
    const std::vector<int>& GetLinks() const { return mLinks; }
    int GetMaxWheels() const { return mMaxWheels; }
    int GetComplexity() const { return mComplexity; }
    float GetWheelsRotationTime() const { return mWheelsRotationTime; }
    float GetNextStageTime() const { return mNextStageTime; }
    float GetResetTime() const { return mResetTime; }
    bool IsGameFinished() const { return mFinished; }
    // The last stage is won and the closing sequence still runs.
    bool HasPendingEnd() const { return static_cast<bool>(mPendingEnd); }
    const std::vector<std::shared_ptr<TWheelsObject>>& GetWheelObjects() const { return mWheelObjects; }
    const std::shared_ptr<TWheelsObject>& GetResetButton() const { return mResetButton; }
    const std::shared_ptr<Scene>& GetWheelsScene() const { return mWheelsScene; }

    // Tests set a position, links or a goal directly.
    void SetWheelCount(int count) { mWheelCount = count; }
    void SetGoal(int goal);
    void SetValues(const std::vector<int>& values) { mValues = values; }
    void SetLinks(const std::vector<int>& links) { mLinks = links; }
    void SetComplexity(int complexity) { mComplexity = complexity; }
    void SetMaxWheels(int maxWheels) { mMaxWheels = maxWheels; }

    // The colour that tints the wheels showing goal g.
    static uint32_t GoalColor(int goal);
    // The profile key of the wheel count reached.
    static std::string ProgressKey(const std::string& letter);
    // The arm path of arm 1..n and its wheel clip.
    static std::string ArmPath(int arm);
    static std::string WheelPath(int arm);

protected:
    // The letter's scene file; none for another letter.
    virtual std::string GetSceneFile() const;
    // The tutorial's texts and zooms, through the scene base's messages and zooms.
    virtual void ShowTutorialLongMessage(const std::string& textId, const Action& done);
    virtual void ShowTutorialModalMessage(const std::string& textId, const Action& done);
    virtual void ZoomTutorialToObject(const std::shared_ptr<TWheelsObject>& object, const Action& done);
    virtual void ZoomTutorialToPoint(const std::string& textId, float x, float y, const Action& done);
    // The arrow of a hint: the particles circling the point.
    virtual void SpawnHintArrow(float x, float y, float radius);
    // A solved stage ends its hint: the arrows still circling and those still to come.
    void EndHintArrows();

private:
    sLaunchGroups mLaunchGroups;
    int Random();
    void ReadSceneVariables();
    void ReleaseObjects();
    // The scene's commands clear their own tracked steps; a plain lambda is never saved.
    CommandPtr Later(float delay, const Action& action);
    std::shared_ptr<TTransform> WheelTransform(int index) const;
    void StartFaderNamed(const std::string& name);
    void PlaySceneSound(const std::string& id, bool looping = false, float playTime = 0.0f);

    std::string mLetter;
    int mWheelCount;
    int mLastWheelsNr;
    int mGoal;
    uint32_t mGoalColor;
    std::vector<int> mValues;
    std::vector<int> mLinks;
    bool mTurnForward;
    // The puzzle's own end (won or skipped), apart from the scene base's closing flag.
    bool mFinished;
    int mMaxWheels;
    int mComplexity;
    float mWheelsRotationTime;
    float mNextStageTime;
    float mResetTime;
    WinCallback mOnWin;
    ExitCallback mOnExit;
    // The next step of a won game's closing sequence, run once: when its time comes or at the exit.
    Action mPendingEnd;
    // The close is on its way: an exit pressed during it calls back no second time.
    bool mCloseQueued = false;
    // The end reports of a finished game's close, sent once: by the close, or by a leave before it ran.
    BoardEndReports mCloseReports;

    // The game's one sub-scene; its scene is the table the wheels stand on.
    sSubGame mWheels;
    std::shared_ptr<Scene>& mWheelsScene = mWheels.mScene;
    std::vector<std::shared_ptr<TWheelsObject>> mWheelObjects;
    std::shared_ptr<TWheelsObject> mResetButton;
    bool mStartSoundPlayed;
    RandomSource mRandom;
    // The hint's arrows on the wheels and its steps that spawn the next ones.
    std::vector<std::weak_ptr<Clip>> mHintArrows;
    std::vector<std::weak_ptr<TCommand>> mHintArrowSpawns;
};

} // namespace Mivo
