// TrapBoard: the trap puzzle's board model without any drawing: the squares, the passable cells, the fire
// statues' records, the solution steps, the level file reader, and the rules that need only the board
// (line searches, fire line updates, dead-end pushes, hint bookkeeping). TrapMiniGame animates on top of it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace PYX {
class pyxParticleSystem;
}

namespace Mivo {

// Directions of moves, fire lines and searches.
enum eTrapDirection : int { TRAP_UP = 0, TRAP_DOWN = 1, TRAP_LEFT = 2, TRAP_RIGHT = 3 };

// Square kinds, one bit each so that searches take masks.
enum eSquareKind : int {
    SQUARE_EMPTY = 2,
    SQUARE_CHARACTER = 4,
    SQUARE_FIGURE_FIRE = 8,
    SQUARE_FIGURE_SMALL = 16,
    SQUARE_OBSTACLE = 32,
    SQUARE_CRYSTALS = 64,
    SQUARE_FIGURE_WITH_ROCK = 128,
};
constexpr int SQUARE_PUSHABLE = SQUARE_FIGURE_SMALL | SQUARE_FIGURE_WITH_ROCK;

// A cell (x, y) as the level data keeps it.
using TrapCell = std::pair<float, float>;

struct Square {
    int mKind = SQUARE_EMPTY;
    int mRow = -1;
    int mCol = -1;
    // First crystal of a pair: d >= 1 to the second one; the second: -d.
    int mDistance = 0;
    bool mVertical = false;
    // Dead-end data.
    bool mNotMovable = false;
    bool mDestroyed = false;
    bool mBlockFire = false;
    std::vector<TrapCell> mBlockFireCells;
    std::vector<TrapCell> mBannedCells;

    // Takes the piece of another square (kind, dead-end flags and lists); the other becomes empty floor.
    void TakePieceOf(Square& other);
    void MakeEmpty();
};

struct FireFigure {
    int mShots = 0;
    int mX = 0;
    int mY = 0;
    int mReach = 0;
    int mVisibleLength = 0;
    int mHitX = -1;
    int mHitY = -1;
    bool mHitsRock = false;
    bool mShooting = false;
    int mDirection = TRAP_UP;
    std::shared_ptr<PYX::pyxParticleSystem> mIdleFire;
};

struct TrapGameHint {
    int mNumber = 0;
    float mSx = 0.0f;
    float mSy = 0.0f;
    float mDx = 0.0f;
    float mDy = 0.0f;
    bool mDone = false;
    bool mOver = false;
    std::vector<std::shared_ptr<TrapGameHint>> mAlternatives;
    // For a step of one arrangement of the pieces (TrapBoard::Arrangement); empty for the solution's steps.
    std::string mWhen;

    bool StartsAt(int x, int y) const;
    bool EndsAt(int x, int y) const;
};

// What one press of an arrow does, decided on the board as it stands before anything moves.
struct TrapMovePlan {
    enum eKind : int {
        kNothing,
        // Onto a free passable cell.
        kWalk,
        // A statue pushed on from the target cell to the cell beyond it.
        kPush,
        // A statue with a rock pushed on because, moved, it would shield the cell it leaves.
        kShieldPush,
        // Into a fire line or onto a bolt: she walks in and back.
        kRefused,
    };
    eKind mKind = kNothing;
    int mDirection = TRAP_UP;
    int mFromX = 0, mFromY = 0;
    int mToX = 0, mToY = 0;
    int mBeyondX = 0, mBeyondY = 0;
};

class TrapBoard {
public:
    using SquarePtr = std::shared_ptr<Square>;
    using FirePtr = std::shared_ptr<FireFigure>;
    using HintPtr = std::shared_ptr<TrapGameHint>;

    // The largest board a level may ask for.
    static constexpr int kMaxDimension = 32;
    // The heroine's cell before a stage has one: far enough off the board that no neighbour rule matches.
    static constexpr int kNoCell = -1000;

    TrapBoard() = default;
    // Shares the squares, fires and steps with the other board; Clone copies them.
    TrapBoard(const TrapBoard&) = default;
    TrapBoard& operator=(const TrapBoard&) = default;
    // A board of its own: squares, fire records and steps copied, so that moves on it leave this one alone.
    TrapBoard Clone() const;

    static int OppositeDirection(int direction);
    // Moves (x, y) one cell in the direction.
    static void StepCell(int direction, int& x, int& y);

    // ---- board

    // N columns of N new empty squares; a dimension of 0 or less leaves no board.
    void ResetBoard(int dimension);
    // Puts a read square on its cell when the cell is on the board; otherwise drops it.
    void PlaceSquare(const SquarePtr& square);
    bool IsInside(int x, int y) const;
    // Every column is there and the dimension is at least 1.
    bool IsBuilt() const;
    // Null outside the board.
    Square* At(int x, int y) const;
    int KindAt(int x, int y) const;
    int GetDimension() const { return mDimension; }

    // The cells the heroine may stand on, as the board stands now.
    void ComputePassable();
    bool IsPassable(int x, int y) const;

    // Walks from (x, y) itself: the first cell of a wanted kind, unless a stop kind comes first.
    bool FindAlongLine(int direction, int x, int y, int wanted, TrapCell& out, int stopMask) const;

    // The second crystal of every pair, when it is on the board (the level names only the first).
    void CompleteCrystalPairs();
    // The last heroine square in column-major order; false without one.
    bool FindHeroine(int& x, int& y) const;
    // The heroine's cell (X, Y) that the rules use; it stays put while she walks into a refused cell and back.
    void SetHeroine(int x, int y)
    {
        mHeroX = x;
        mHeroY = y;
    }
    int GetHeroX() const { return mHeroX; }
    int GetHeroY() const { return mHeroY; }
    // The heroine's move in the direction, as the rules decide it; recomputes the passable cells.
    TrapMovePlan PlanMove(int direction);
    // A statue pushed in the direction onto (x, y) stands strictly between the two crystals of a pair
    // across its way, on their bolt, and falls.
    bool FallsOnBolt(int direction, int x, int y) const;
    // The piece at (x, y) is gone (a fallen statue; a crystal takes its partner with it).
    void RemovePiece(int x, int y);
    // The partner cell of a crystal square.
    bool CrystalPartner(int x, int y, int& px, int& py) const;
    // The piece at `from` goes to `to`; `from` becomes floor.
    void MoveSquare(int fromX, int fromY, int toX, int toY);

    // ---- level file

    // Reads the stage's level file; false on any error, keeping what was read before it.
    bool LoadLevel(const std::string& fileName);
    // The reader's last error text, empty after a clean read.
    const std::string& GetLevelError() const { return mLevelError; }
    int GetStagesLeft() const { return mStagesLeft; }
    void SetStagesLeft(int stagesLeft) { mStagesLeft = stagesLeft; }

    // ---- fire statues

    FirePtr FindFireFigure(int x, int y) const;
    // The fire record's new shooting flag; hitRock tells that the fire newly reached a statue with a rock.
    bool UpdateFireLine(FireFigure& figure, bool reset, bool* hitRock = nullptr);
    // The crystal a shot of the statue reaches (no statue with a rock before it), and its distance.
    bool FindShotCrystal(const FireFigure& figure, int& x, int& y, int& distance) const;
    // A push of the statue at `from` to `to` that leaves the stage unsolvable answers false.
    bool IsPushSafe(int fromX, int fromY, int toX, int toY) const;
    // `to` lies on the bolt between the two crystals of one pair, looked for across the push direction.
    bool IsOnBolt(int pushDirection, int x, int y) const;
    static int PushDirection(int fromX, int fromY, int toX, int toY);

    std::vector<FirePtr>& GetFires() { return mFires; }
    const std::vector<FirePtr>& GetFires() const { return mFires; }

    // ---- solution steps

    std::vector<HintPtr>& GetHints() { return mHints; }
    const std::vector<HintPtr>& GetHints() const { return mHints; }
    // Marks the steps a statue move fulfils, or adjusts the next one to it.
    void MatchHintMove(int fromX, int fromY, int toX, int toY);
    void AdjustHints(int fromX, int fromY, int toX, int toY);
    // The next step to show: the level's step for the pieces as they stand now when it gives one (none when
    // that step is empty: she can walk to the end), else the first main step not done whose start and
    // destination differ; empty when none is left.
    HintPtr NextHintStep() const;
    // Steps the level gives for one arrangement of the pieces, whatever way the player took to it.
    std::vector<HintPtr>& GetArrangementHints() { return mArrangementHints; }
    const std::vector<HintPtr>& GetArrangementHints() const { return mArrangementHints; }
    // The pieces that moves can change, as a level's step names them: "r" (statue with a rock), "s" (small
    // statue) or "c" (crystal), then column and row (1-based), joined by ";" in column-major order.
    std::string Arrangement() const;
    // A step's coordinate as a cell index of this board; false when it lies off the board.
    bool CellOf(float value, int& cell) const;

    // Empties board, fires and hints.
    void Clear();

private:
    void ClearCell(int x, int y);
    void ReadLevel(const std::string& fileName);

    int mDimension = 0;
    int mStagesLeft = 0;
    int mHeroX = kNoCell;
    int mHeroY = kNoCell;
    // [x][y]
    std::vector<std::vector<SquarePtr>> mBoard;
    std::vector<std::vector<bool>> mPassable;
    std::vector<FirePtr> mFires;
    std::vector<HintPtr> mHints;
    std::vector<HintPtr> mArrangementHints;
    std::string mLevelError;
};

} // namespace Mivo
