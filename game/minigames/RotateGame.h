// TRotateGame: the pipe puzzle that locations A, H, I and L open. Each click turns a piece a quarter; the oil is
// traced from the entry after every turn and the connected pieces take its colour. A stage whose oil reaches the
// exit plays its oil effects and the next of up to three stages is built from scratch; the stage reached is kept
// in the profile under the scene file's name.
#pragma once

#include "game/minigames/MinigameBase.h"
#include "game/minigames/PipeGrid.h"
#include "game/core/SoundIds.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Mivo {

class ActiveObject;
class ButtonWidget;
class Clip;

class TRotateGame : public TMinigameBase {
public:
    // (stage, all stages done)
    using WinCallback = std::function<void(int, bool)>;
    // Hint step -> (column, row).
    using HintTable = std::map<int, std::pair<float, float>>;

    static constexpr const char* kClassName = "TRotateGame";
    // The field's three tubes: one stage each.
    static constexpr int kMaxStages = 3;
    static constexpr const char* kTexts = "properties\\localized\\Rotate.xml";
    static constexpr const char* kQuestionScene = "properties/QuestionHints/Rotate.xml";
    static constexpr const char* kGroup = "RotateGame";
    static constexpr const char* kAtlas = "properties/atlases/Minigame_Rotate_atlas.xml";
    static constexpr const char* kTurnSound = Snd::SND_ROT_TURN;
    static constexpr const char* kResetSound = Snd::SND_ROT_RESET;
    static constexpr const char* kOilSound = Snd::SND_ROT_OIL;
    static constexpr const char* kStageSound = Snd::SND_ROT_STAGE_FINISH;
    // The pieces' pictures; the oil colours the whole piece it runs through.
    static constexpr const char* kElbowImage = "IMAGE_ROTATE_PIPE1";
    static constexpr const char* kStraightImage = "IMAGE_ROTATE_PIPE2";
    static constexpr const char* kResetParticle = "PARTICLE_ROT_RESET";
    static constexpr const char* kHintParticle = "PARTICLE_ROT_HINT";
    static constexpr int kFirstButtonId = 2000;
    // The playing field is always this many units high.
    static constexpr float kFieldHeight = 420.0f;
    static constexpr float kTurnTime = 0.25f;
    static constexpr float kNextStageDelay = 3.0f;
    static constexpr float kResetUnlockDelay = 4.0f;
    // Level sizes past this are damaged data: the built-in level is played instead.
    static constexpr int kMaxSide = 32;

    TRotateGame() = default;
    TRotateGame(MivoAppBase* app, const std::string& sceneFile);
    ~TRotateGame() override;

    std::string GetClassName() const override { return kClassName; }

    // ---- the scene operations

    // The reset area's rebuild of the current stage, with sound and particles.
    void StartSceneInit() override;
    // The hint trail along the numbered cells; always true.
    bool ShowHint() override;
    // The spout, the outlet and the hinges: what the lesson's texts teach about stay in sight.
    std::vector<TRect<float>> GetAreasKeptClear() const override;
    // Finishes as skipped: the stage callback gets (stageCount + 1, true).
    void Skip() override;
    void ButtonPress(int id) override;
    // The first stage's build.
    void InitScene() override { BuildStage(); }

    // ---- the stages

    // The stage built again 0.1 s later, with the reset sound and particles.
    virtual void ResetStage();
    void BuildStage();
    void StartHintRechargeIfCompleted();

    // ---- the puzzle

    // The level of the stage into the grid and the endpoints; the built-in level when "Level%d" is missing.
    void LoadLevel(int stage);
    void UseBuiltInLevel();
    // White pipes, the flow traced and tinted; true when it reaches the exit (the stage is then won).
    bool CheckFlow();
    void CompleteStage(bool animate);
    void FinishAfterWin();
    void OnResetAreaClick();

    // ---- furniture and oil

    void PlaceHinge(int k);
    void SetHingeDone(int k, bool instant);
    void TintClip(const std::string& path, const Color& colour);
    void PlayStageEndEffects();
    void StartSpoutOil();
    void EndSpoutOil();
    void StartOutletOil();
    void EndOutletOil();

    // ---- the tutorial

    void TutorialStep(int step);

    // Where the grid's cells go in "_root.Rotate.Pipes" and the scale that makes the field 420 units high.
    struct sFieldLayout {
        int mOriginX;
        int mOriginY;
        float mScale;
        // False when no scaling is needed, or none is possible (no cell picture).
        bool mScaled;
    };
    static sFieldLayout FieldLayout(int width, int height, int cellWidth, int cellHeight);

    // ---- level text readers, shared with the tests

    // Kinds of one row: "D" a straight piece (2), any other token an elbow (1); cells past the tokens stay 0.
    static void ReadRowKinds(const std::string& text, std::vector<int>& kinds);
    // Hint steps of one row into the table; a step already there is replaced (with a diagnostic). Tokens that
    // are no integer and tokens past the row's width are dropped.
    static void ReadHintRow(const std::string& text, int row, int width, HintTable& table);

    // ---- setters of the launching location

    void SetWinCallback(const WinCallback& onWin) { mOnWin = onWin; }
    void SetExitCallback(const std::function<void()>& onExit) { mOnExit = onExit; }
    // The finish callback is the frame's SetOnFinished: run after the close of a won or skipped game.
    void SetSingleStage() { mSingleStage = true; }

    // ---- state

    const WinCallback& GetWinCallback() const { return mOnWin; }
    const std::function<void()>& GetExitCallback() const { return mOnExit; }
    PipeGrid& GetGrid() { return mGrid; }
    PipeTile& GetStart() { return mStart; }
    PipeTile& GetEnd() { return mEnd; }
    const HintTable& GetHints() const { return mHints; }
    HintTable& EditHints() { return mHints; }
    const std::string& GetSceneFile() const { return mSceneFile; }
    int GetStage() const { return mProgress; }
    int GetStageCount() const { return mStageCount; }
    int GetWidth() const { return mGrid.GetWidth(); }
    int GetHeight() const { return mGrid.GetHeight(); }
    int GetCellWidth() const { return mCellWidth; }
    int GetCellHeight() const { return mCellHeight; }
    int GetOriginX() const { return mOriginX; }
    int GetOriginY() const { return mOriginY; }
    float GetFieldScale() const { return mFieldScale; }
    bool IsSingleStage() const { return mSingleStage; }
    bool IsTutorial() const { return mTutorial; }
    bool IsInputLocked() const { return mInputLocked; }
    bool IsResetLocked() const { return mResetLocked; }
    bool IsAllDone() const { return mAllDone; }
    bool IsStageDone() const { return mStageDone; }
    bool IsFirstShow() const { return mFirstShow; }
    int GetBuildCount() const { return mBuilds; }
    // The tutorial step run last, 0 before the first.
    int GetTutorialStep() const { return mTutorialStep; }
    const std::shared_ptr<ButtonWidget>& GetFirstTileButton() const { return mFirstTileButton; }
    const std::shared_ptr<ActiveObject>& GetResetArea() const { return mResetArea; }
    // The button of the cell, empty outside the grid or before a build.
    std::shared_ptr<ButtonWidget> GetTileButton(int column, int row) const;

protected:
    // No cover to fade; the first show; the start sound.
    void OnAttached() override;
    // The oil sound stopped, then (StoresProgressFirst) the stage reached stored, then the base's leave.
    void OnDetaching() override;
    bool StoresProgressFirst() const override { return true; }
    void GetOwnResourceGroups(NameList& groups, NameList& atlases) override;
    // The leave after the delay, with the reports unless the HUD's exit closed it.
    void AddCloseSteps(TCommand& close) override;
    // The exit callback at once, on every close.
    void OnCloseQueued() override;

private:
    // The build's last steps: the HUD in its minigame layout, the flow checked, the tutorial or the reset unlocked
    // later, the rules page, the cover lifted.
    void CheckFlowAndStartHud();
    void ClearRotatingFlag(int column, int row);
    // The absolute position of a cell's clip; false without it.
    bool CellPosition(int column, int row, MivoVector2& at);
    void ScrambleTile(PipeTile& tile);
    std::shared_ptr<Scene> OwnScene() const { return mSubGame.mScene; }
    void ShowClip(const std::string& path, bool visible);

    bool mSingleStage = false;
    PipeGrid mGrid;
    PipeTile mStart;
    PipeTile mEnd;
    WinCallback mOnWin;
    std::function<void()> mOnExit;
    std::shared_ptr<ButtonWidget> mFirstTileButton;
    bool mTutorial = false;
    bool mInputLocked = false;
    bool mResetLocked = false;
    bool mAllDone = false;
    bool mStageDone = false;
    bool mOilEffects = true;
    bool mFirstShow = true;
    int32_t mStageCount = 1;
    int32_t mCellWidth = 0;
    int32_t mCellHeight = 0;
    int32_t mOriginX = 0;
    int32_t mOriginY = 0;
    float mFieldScale = 1.0f;
    std::string mSceneFile;
    HintTable mHints;
    std::shared_ptr<ActiveObject> mResetArea;
    // The piece buttons of the current build, row by row.
    std::vector<std::shared_ptr<ButtonWidget>> mButtons;
    int mBuilds = 0;
    int mTutorialStep = 0;
};

} // namespace Mivo
