// TrapMiniGame: the trap puzzle scene that locations H, I and L open over themselves: the heroine crosses a
// square board to its last column, pushing statues past fire lines and crystal bolts, over one to three
// stages, with a restart lever, hints, a one-time tutorial in H and the stage reached kept in the profile.
#pragma once

#include "base/MivoVector.h"
#include "game/core/GamesBase.h"
#include "game/minigames/TrapBoard.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class ButtonEx;
class ClipBase;
class Scene;

class TrapMiniGame : public GamesBase {
public:
    using Callback = std::function<void()>;
    // A random number in [0, 1); the stage lights' flicker draws from it.
    using RandomSource = std::function<float()>;

    static constexpr const char* kSceneFile = "properties\\SceneTrap.xml";
    static constexpr const char* kStringsFile = "properties\\localized\\Trap.xml";
    static constexpr const char* kGroup = "TrapMiniGame";
    static constexpr const char* kAtlas = "properties/atlases/Minigame_Trap_atlas.xml";
    static constexpr const char* kClassName = "TrapMiniGame";
    // Arrow buttons: up, down, left, right; then the lever.
    static constexpr int kArrowUpId = 2000;
    static constexpr int kLeverId = 2004;
    static constexpr float kMoveTime = 0.5f;
    static constexpr float kFinishStageDelay = 5.5f;

    // For archives: no scene, no letter, nothing loaded.
    TrapMiniGame();
    TrapMiniGame(MivoAppBase* app, const std::string& letter);
    ~TrapMiniGame() override;

    void SetOnWin(const Callback& callback) { mOnWin = callback; }
    void SetOnClose(const Callback& callback) { mOnClose = callback; }

    // ---- scene base

    void AddedToManager(WidgetManager* manager) override;
    // Keeps the stage reached in the profile.
    void RemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void KeyDown(int key) override;
    void ButtonPress(int id) override;
    void GetResourceGroups(NameList& groups, NameList& atlases) override;
    // The next stage.
    void mReset() override;
    void StartSceneInit() override;
    // Once per showing: a win's close and a leave's close in one frame leave and report once.
    void CloseScene() override;
    // She reached the last column of the last stage and the game is left before her walk ends: the win runs now;
    // and the stage reached goes into the profile.
    void SettleBeforeLeave() override;
    std::string GetClassName() const override { return kClassName; }
    // False while a move runs or the board shakes.
    bool ShowHint() override;
    void Skip() override;

    // ---- stages

    void InitScene();
    void StartStage();
    void BuildBoard();
    void CreateArrows();
    void CreateLever();
    void ShowStageLights();
    void CompleteStage();
    void FinishStage(bool completed);
    // "properties\MinigameInstances\Trap\TrapMinigameLevel_" + letter + "_Stage_" + stage + ".xml"
    std::string LevelFileName() const;

    // ---- moves

    void TryMove(int direction);
    void MoveFigure(int fromX, int fromY, int toX, int toY, bool heroine, float delay);
    void DestroyAt(int x, int y);
    void Shake(const std::string& clip, int swings, float amplitude);

    // ---- fire, crystals, dead ends

    void InitFires();
    void TriggerFires(int x, int y, bool reset);
    void FireShot(const std::shared_ptr<FireFigure>& figure);
    void FlyFireball(const std::shared_ptr<FireFigure>& figure, int dy, int dx);
    void FireBurst(int x, int y);
    void PlaceStatueFire(int x, int y);
    std::string BoltName(int x, int y) const;
    void EndBoltEffect(int x, int y);
    void ShowDeadEndNotice(int x, int y);

    // ---- hints and tutorial

    void ShowTrapHint();
    void Tutorial(int step);
    // Runs in H until the profile lists the game as completed.
    bool IsTutorialRunning() const;

    // ---- geometry

    static std::string CellName(int x, int y);
    // The cell's centre relative to "_root.tremble.BoardBlocks".
    MivoVector2 CellCenter(int x, int y) const;
    // The cell's centre on the screen.
    MivoVector2 CellScreenPosition(int x, int y) const;

    // ---- state

    TrapBoard& GetBoard() { return mBoard; }
    const std::string& GetLetter() const { return mLetter; }
    int GetStage() const { return mStage; }
    int GetStagesLeft() const { return mBoard.GetStagesLeft(); }
    bool IsMoveRunning() const { return mMoveRunning; }
    // She reached the last column: the stage is won, whatever its end still shows.
    bool IsStageComplete() const { return mStageComplete; }
    // The puzzle's win has run (its last stage, or a skip): the location was told.
    bool IsWon() const { return mWon; }
    bool IsShaking() const { return mShaking; }
    bool AreHintsValid() const { return mHintsValid; }
    bool IsCleanStage() const { return mCleanStage; }
    bool IsNotSkipped() const { return mNotSkipped; }
    float GetBoardSize() const { return mBoardSize; }
    float GetTileScale() const { return mTileScale; }
    const std::vector<std::shared_ptr<ButtonEx>>& GetArrowButtons() const { return mArrowButtons; }
    std::shared_ptr<Scene> GetTrapScene() const { return mTrapScene; }
    // The message line's last text id (a scene string's name or a text id), and how many were shown.
    const std::string& GetLastMessage() const { return mLastMessage; }
    int GetMessageCount() const { return mMessageCount; }
    void SetRandomSource(const RandomSource& random) { mRandom = random; }

private:
    // A transient step on the scene's command manager.
    CommandPtr Later(float delay, const std::function<void()>& action);
    // A scene string when the scene has one of the name, else the text id itself; noted as the last message.
    std::string SceneText(const std::string& id);
    // The message line with such a text.
    void ShowSceneText(const std::string& id, float fade, const Callback& onEnd = Callback());
    std::shared_ptr<ClipBase> FindClip(const std::string& path) const;
    std::shared_ptr<ClipBase> BoardBlocks() const;
    std::shared_ptr<ClipBase> BoardEffects() const;
    void AddBlockClip(int x, int y, const std::string& imageId);
    void StartHeroineAnimation(int dx, int dy, bool pushing, float delay);
    void FadeOutBlock(int x, int y);
    void HandBackMenu();
    // The puzzle's end, once: the stage back to 1 and the location's win callback.
    void RunWin();
    // The last stage's and the puzzle's end in the statistics, once.
    void ReportPuzzleEnd();
    // The stage a next visit starts at, into the profile.
    void StoreStage();
    void StartBolt(const std::string& parentPath, const std::string& fromClip, const std::string& toClip,
                   float delay, int index);
    float Random();

    std::shared_ptr<Scene> mTrapScene;
    // Stands in for a scene without "_root.tremble.BoardBlocks".
    std::shared_ptr<ClipBase> mBlocks;
    bool mStageLightsReady = false;
    float mBoardSize = 0.0f;
    float mTileScale = 1.0f;
    int mStage = 1;
    std::string mLetter;
    bool mFirstShow = true;
    bool mCleanStage = true;
    bool mNotSkipped = true;
    TrapBoard mBoard;
    std::array<CommandPtr, 3> mStageLightCommands;
    std::shared_ptr<TTransform> mHeroineTransform;
    std::shared_ptr<ClipBase> mHeroineClip;
    std::vector<std::shared_ptr<ButtonEx>> mArrowButtons;
    bool mMoveRunning = false;
    bool mHintsValid = true;
    bool mShaking = false;
    // From the heroine's arrival in the last column until the next stage starts.
    bool mStageComplete = false;
    // Set by RunWin until the scene is shown again.
    bool mWon = false;
    bool mEndReported = false;
    bool mCloseQueued = false;
    int mTutorialStep = -1;
    // A lesson's texts are up: her keys wait until it hands the board back.
    bool mLessonRunning = false;
    Callback mOnClose;
    Callback mOnWin;
    std::string mLastMessage;
    int mMessageCount = 0;
    RandomSource mRandom;
};

} // namespace Mivo
