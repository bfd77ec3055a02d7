// SlidersMinigame: the sliding-block puzzle scene. Straight blocks slide along their axis until something stops
// them; the key block must leave through the exit in the bottom wall. Three stages per instance, each from its
// own level file, with a reset, a tutorial, a hint that searches the solution and the stage kept in the profile.
// The board (SlidersGame) holds the position, its blocks' pictures and arrow buttons, and runs the moves.
#pragma once

#include "game/minigames/MinigameBase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class ActiveObject;
class ButtonWidget;
class Clip;
class ClipBase;
class TCommand;
class TImageExRenderable;

class SlidersMinigame : public TMinigameBase {
public:
    using RandomSource = std::function<int()>;

    static constexpr const char* kClassName = "SlidersMinigame";
    static constexpr const char* kSceneFile = "properties\\SceneSlidersMinigame.xml";
    static constexpr const char* kTextsFile = "properties\\localized\\Sliders.xml";
    static constexpr const char* kQuestionScene = "properties/QuestionHints/Sliders.xml";
    static constexpr const char* kGroup = "SlidersGame";
    static constexpr const char* kAtlas = "properties/atlases/Minigame_Sliders_atlas.xml";
    static constexpr const char* kLevelPrefix =
        "properties\\MinigameInstances\\SlidersMinigameLevels\\SlidersMinigameLevel_";
    static constexpr int kStages = 3;
    // A position must fit the hint's state: 9 x 9 cells with the walls, one 4-bit coordinate per block.
    static constexpr int kMaxDimension = 7;
    static constexpr int kMaxBlocks = 20;
    // Arrow button ids: 200 + i moves block i toward smaller coordinates, 400 + i toward larger ones.
    static constexpr int kArrowBackId = 200;
    static constexpr int kArrowForwardId = 400;

    // Cell codes of the grids.
    static constexpr uint8_t kExit = 125;
    static constexpr uint8_t kEmpty = 126;
    static constexpr uint8_t kWall = 127;

    using Grid = std::vector<std::vector<uint8_t>>;

    struct Block {
        bool isKey = false;
        int32_t length = 0;
        bool isHorizontal = false;
        int32_t row = 0;
        int32_t col = 0;
        std::shared_ptr<Clip> clip;
        // Direction -1, then +1.
        std::shared_ptr<ButtonWidget> buttons[2];
    };

    // The board: the position, the goal layout of the level file, the blocks and their pictures.
    class SlidersGame : public std::enable_shared_from_this<SlidersGame> {
    public:
        // Without an owner only the position is kept (no clips, buttons or commands).
        SlidersGame(SlidersMinigame* owner, int dimension);
        ~SlidersGame();
        SlidersGame(const SlidersGame&) = delete;
        SlidersGame& operator=(const SlidersGame&) = delete;

        // '}' at the cell in both grids; a cell outside the grid is not written.
        void SetExit(int row, int col);
        // False when the block is ignored: a cell it would cover is not empty or lies outside the grid.
        bool AddBlock(int row, int col, int goalRow, int goalCol, bool isHorizontal, int length, bool isKey);
        int KeyBlockIndex() const;
        // Slides the block across every empty cell in the direction (-1 or +1); during a slide the move waits.
        void Move(int index, int direction);
        // The search from the current position and its first moves as arrows; false when it finds none.
        bool ShowHint();
        // The key picture flies to the point (the stage counter of a won stage).
        void FlyKey(float x, float y);
        // Every arrow button on or off.
        void SetArrowsEnabled(bool enabled);

        // Empty cells in a row beyond the block's end in the direction.
        static int CountFree(const Grid& grid, const Block& block, int direction);

        int GetDimension() const { return mDimension; }
        const Grid& GetGrid() const { return mGrid; }
        const Grid& GetGoalGrid() const { return mGoalGrid; }
        int GetExitRow() const { return mExitRow; }
        int GetExitCol() const { return mExitCol; }
        const std::vector<Block>& GetBlocks() const { return mBlocks; }
        bool IsMoving() const { return mMoving; }
        void SetMoving(bool moving) { mMoving = moving; }
        void SetOnKeyOut(const std::function<void()>& onKeyOut) { mOnKeyOut = onKeyOut; }
        const std::shared_ptr<Clip>& GetBoardClip() const { return mBoardClip; }
        void SetBoardClip(const std::shared_ptr<Clip>& clip) { mBoardClip = clip; }
        const std::shared_ptr<TImageExRenderable>& GetKeyImage() const { return mKeyImage; }
        const std::shared_ptr<Clip>& GetKeyClip() const { return mKeyClip; }
        const Block* GetCurrentBlock() const { return mCurrentBlock; }
        const std::vector<std::shared_ptr<TCommand>>& GetHintArrows() const { return mHintArrows; }
        // The moves of the last successful search, (block, direction -1/+1, cells), all of them.
        struct Move_ {
            int block;
            int direction;
            int cells;
        };
        const std::vector<Move_>& GetLastSolution() const { return mLastSolution; }
        // The search alone: false when it fails; the moves from the start to the key above the exit.
        bool Solve(std::vector<Move_>& moves) const;

    private:
        void MakeArrowButtons(Block& block, int index);
        void ShowHintMoves(const std::vector<Move_>& moves, size_t count);
        void WriteBlock(const Block& block, uint8_t code);
        static bool Inside(const Grid& grid, int row, int col);

        int32_t mDimension;
        Grid mGrid;
        Grid mGoalGrid;
        int32_t mExitRow;
        int32_t mExitCol;
        std::shared_ptr<TImageExRenderable> mKeyImage;
        std::shared_ptr<Clip> mKeyClip;
        std::vector<Block> mBlocks;
        bool mMoving;
        std::function<void()> mOnKeyOut;
        std::shared_ptr<Clip> mBoardClip;
        SlidersMinigame* mOwner;
        const Block* mCurrentBlock;
        std::vector<std::shared_ptr<TCommand>> mHintArrows;
        std::vector<Move_> mLastSolution;
    };

    // For archives and tests: nothing is read, inserted or registered.
    SlidersMinigame();
    // instance: "Zero" .. "Fourth"; it names the level files and the profile key. "TEMP" shows no tutorial.
    SlidersMinigame(MivoAppBase* app, const std::string& instance);
    ~SlidersMinigame() override;

    static std::string ProgressKey(const std::string& instance)
    {
        return std::string(kClassName) + instance + "_LAST_STAGE";
    }
    static std::string LevelPath(const std::string& instance, int stage)
    {
        return std::string(kLevelPrefix) + instance + "_" + std::to_string(stage) + ".xml";
    }

    std::string GetClassName() const override { return kClassName; }
    void UpdateF(float dt) override;
    void KeyDown(int key) override;
    void ButtonPress(int id) override;
    void InitScene() override;
    // The board's search; false without a board.
    bool HasOpenHint() override;
    // The board and its reset knocker, which the lesson teaches.
    std::vector<TRect<float>> GetAreasKeptClear() const override;

    // ---- the scene's steps

    void LoadStage(float delay);
    void StageWon();
    void OnResetClicked();
    void RunTutorialStep(int step);
    void ShowStageCounters();
    void BuildBackground(int dimension, int exitPosition);
    // A new board under "_root.root2.Board", with its exit.
    void CreateBoard(int dimension, int exitPosition);
    // Builds the board from one level file; false on any failure, and then no board is left in play.
    bool ReadLevelFile(const std::string& path);
    // The arrow buttons' ids: 200..399 back, 400..599 forward; any other id does nothing.
    void ArrowClicked(int id);
    // The move lock of a running slide: the board's moving flag.
    void SetMoveLock(bool locked);
    bool IsMoveLocked() const;
    // Takes the arrow button out of the scene's widgets.
    void ReleaseArrow(const std::shared_ptr<ButtonWidget>& button);

    void SetRandomSource(RandomSource random);
    int Random();

    // ---- state

    const std::string& GetInstanceName() const { return mInstanceName; }
    int GetStage() const { return mProgress; }
    const std::shared_ptr<SlidersGame>& GetBoard() const { return mBoard; }
    const std::shared_ptr<ActiveObject>& GetResetButton() const { return mResetButton; }
    const std::string& GetLevelPath() const { return mLevelPath; }
    float GetStageCountersFadingTime() const { return mStageCountersFadingTime; }
    Scene* GetSceneForBoard() const;
    TCommandManager& GetCommands() { return mCommands; }

    static float BoardCellSize() { return sBoardCellSize; }
    static float BoardSize() { return sBoardSize; }
    static float SlidingSpeed() { return sSlidingSpeed; }
    static int NoOfDifferentTiles() { return sNoOfDifferentTiles; }
    // Tests set the tuning values the scene file would give.
    static void SetTuning(float cellSize, float boardSize, float slidingSpeed, int tiles);
    // The largest cell or board the game area shows, and the most tile pictures a board picks from.
    static constexpr float kMaxTunedSize = 1024.0f;
    static constexpr int kMaxTiles = 64;

protected:
    void GetOwnResourceGroups(NameList& groups, NameList& atlases) override;

private:
    void ReadTuning();
    void ReadLevel(const std::string& path);
    void OnStageFileFailed();

    static float sBoardCellSize;
    static float sBoardSize;
    static float sSlidingSpeed;
    static int sNoOfDifferentTiles;

    std::string mInstanceName;
    std::shared_ptr<ActiveObject> mResetButton;
    std::shared_ptr<SlidersGame> mBoard;
    float mStageCountersFadingTime;
    std::shared_ptr<ClipBase> mBackground;
    std::string mLevelPath;
    RandomSource mRandom;
    // The lock of a default-made scene, which has no board.
    bool mMoveLocked = false;
};

} // namespace Mivo
