// cPathFinder: the labyrinth's best-first grid search with a Manhattan estimate, a cost per step and an extra
// cost per turn, over a fixed node pool and a 128 x 128 cell table whose entries are made valid per search by
// a process-wide generation stamp. cPathNode is one searched cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Mivo {

class cLabLevel;

// A found way: the cells where it turns, from the start cell to the goal cell, each as (16x + 8, 16y + 8).
struct cFinalPath {
    struct sPoint {
        int32_t mX;
        int32_t mY;
    };
    std::vector<sPoint> mPoints;

    int32_t GetCount() const { return static_cast<int32_t>(mPoints.size()); }
    const sPoint& GetPoint(int32_t index) const { return mPoints[static_cast<size_t>(index)]; }
    // The cell of a point.
    int32_t GetCellX(int32_t index) const { return GetPoint(index).mX / 16; }
    int32_t GetCellY(int32_t index) const { return GetPoint(index).mY / 16; }
};

struct cPathNode {
    cPathNode* mParent = nullptr;
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mG = 0;
    int32_t mF = 0;
    // The step that reached the cell: 0 down (y + 1), 2 right (x + 1), 4 up (y - 1), 6 left (x - 1); 8 start.
    uint8_t mStep = 0;
    bool mOpen = false;
    bool mClosed = false;
};

class cPathFinder {
public:
    static constexpr int kMapSide = 128;
    static constexpr int kPoolSize = 0x4000;
    static constexpr int kExpansionLimit = 2000;
    static constexpr int32_t kStepCost = 32;
    static constexpr int32_t kTurnCost = 64;
    static constexpr uint8_t kStepDown = 0;
    static constexpr uint8_t kStepRight = 2;
    static constexpr uint8_t kStepUp = 4;
    static constexpr uint8_t kStepLeft = 6;
    static constexpr uint8_t kStepStart = 8;

    cPathFinder();

    // The search over the cell grid (2 * width x 2 * height cells) from the start cell to the goal cell; false
    // at once when either lies outside, and when the open list runs dry or the expansion limit is reached.
    bool Search(const uint8_t* const* wallRows, int32_t width, int32_t height, int32_t startX, int32_t startY,
                int32_t goalX, int32_t goalY);
    bool Search(const cLabLevel& level, int32_t startX, int32_t startY, int32_t goalX, int32_t goalY);
    // The found way with only the cells where it turns (and its ends); none when no goal was found.
    std::shared_ptr<cFinalPath> MakePath();
    // -1: no limit; FindPath sets 2000.
    void SetExpansionLimit(int32_t limit) { mExpansionLimit = limit; }
    int32_t GetExpanded() const { return mExpanded; }
    bool IsFound() const { return mFound; }

    // Every pool node zeroed, the next generation (after 255 the stamps are cleared and it is 1 again), the
    // lists, counts, start and goal, result and current emptied.
    void Reset();

    // Rows of bytes indexed [row][col], non-zero is a wall; the cell grid is 2 * width x 2 * height.
    void SetGrid(const uint8_t* const* wallRows, int32_t width, int32_t height);
    void SetGoal(int32_t x, int32_t y);

    // 2 * (|x16 - goal x16| + |y16 - goal y16|): 32 per cell of Manhattan distance.
    int32_t Estimate(int32_t x16, int32_t y16) const;
    int32_t Heuristic(int32_t x, int32_t y) const { return Estimate(x * 16, y * 16); }

    // The cell's node in this search, taken from the pool on the first request; none when the pool is used
    // up (asked again, the cell still answers none) or the cell lies outside the table.
    cPathNode* GetNode(int32_t x, int32_t y);
    cPathNode* GetCellNode(int32_t row, int32_t col) { return GetNode(col, row); }
    // The next node of the pool; none when all are used.
    cPathNode* AllocNode();

    // The open list runs from the largest f (first) to the smallest (last). A new node goes right after the
    // last entry whose f is not smaller, so among equal f the newest is taken first.
    void Insert(cPathNode* node);
    // Puts an open node whose f changed back where Insert would put it.
    void Reposition(cPathNode* node);
    void RepositionOpen(cPathNode* node) { Reposition(node); }
    // The last entry of the open list; none when it is empty.
    cPathNode* Best() const;
    cPathNode* BestOpen() const { return Best(); }

    // Tries the current node's neighbours west, south, east and north.
    void Expand();
    void ExpandCurrent() { Expand(); }
    // One neighbour of the current node: cost 32 straight and 96 for a turn, plus the estimate; a cell outside
    // the grid, a wall, the current node's parent cell, or a node already known at a lower f is left alone.
    void TryStep(int32_t x, int32_t y, uint8_t step);

    void SetCurrent(cPathNode* node) { mCurrent = node; }
    cPathNode* GetCurrent() const { return mCurrent; }
    int32_t GetOpenCount() const { return mOpenCount; }
    cPathNode* GetOpen(int32_t index) const { return mOpen[static_cast<size_t>(index)]; }
    int32_t GetPoolUsed() const { return mPoolUsed; }
    // Tests shrink the pool to reach its end.
    void SetPoolLimit(int32_t limit) { mPoolLimit = limit; }

    static uint8_t GetGeneration();
    // The state at program start: generation 1 and every stamp 0.
    static void ResetGenerations();

private:
    // Drops the nodes that go on in the direction of the node after them, from the goal back.
    void Simplify();

    int32_t mExpanded;
    const uint8_t* const* mWallRows;
    std::vector<cPathNode*> mOpen;
    int32_t mOpenCount;
    std::vector<cPathNode> mPool;
    std::vector<cPathNode*> mCells;
    std::vector<cPathNode*> mPoolPointers;
    int32_t mPoolUsed;
    cPathNode* mResult;
    cPathNode* mPathHead;
    int32_t mPathLength;
    int32_t mExpansionLimit;
    int32_t mStartX16;
    int32_t mStartY16;
    int32_t mGoalX16;
    int32_t mGoalY16;
    int32_t mGoalX;
    int32_t mGoalY;
    int32_t mGridWidth;
    int32_t mGridHeight;
    bool mFound;
    cPathNode* mCurrent;
    int32_t mPoolLimit;
};

using LabPathFinder = cPathFinder;
using LabPathNode = cPathNode;

} // namespace Mivo
