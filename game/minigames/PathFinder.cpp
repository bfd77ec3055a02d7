// cPathFinder: reset with the generation stamps, the cell table, the pool, the ordered open list and the
// neighbour step.
#include "game/minigames/PathFinder.h"

#include "game/minigames/LabLevel.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace Mivo {

namespace {

// Runs a best-first search over a cell grid and turns the result into a short list of turning
// points. Search resets the state, places the start on the open list, then repeatedly takes the
// entry with the smallest f, closes it and lets Expand offer its four neighbours to TryStep. Nodes
// come from the pool and are linked back through mParent, so the way is read from the goal to the
// start. MakePath has to follow a successful Search and come before the next Reset, which wipes
// those nodes. The stamps and the generation are shared by all finders, so two searches must not
// be interleaved.
constexpr int kCells = cPathFinder::kMapSide * cPathFinder::kMapSide;

// Shared by every search: a cell's table entry counts only when its stamp equals the generation, so no table
// needs clearing between searches.
std::array<uint8_t, kCells> gStamps{};
// Starts at 1 because the stamps start at 0, so no entry counts as current before it is written.
uint8_t gGeneration = 1;

} // namespace

cPathFinder::cPathFinder()
    : mExpanded(0),
      mWallRows(nullptr),
      mOpen(kPoolSize, nullptr),
      mOpenCount(0),
      mPool(kPoolSize),
      mCells(kCells, nullptr),
      mPoolPointers(kPoolSize, nullptr),
      mPoolUsed(0),
      mResult(nullptr),
      mPathHead(nullptr),
      mPathLength(0),
      mExpansionLimit(-1),
      mStartX16(0),
      mStartY16(0),
      mGoalX16(0),
      mGoalY16(0),
      mGoalX(0),
      mGoalY(0),
      mGridWidth(64),
      mGridHeight(64),
      mFound(false),
      mCurrent(nullptr),
      mPoolLimit(kPoolSize)
{
    for (size_t i = 0; i < mPool.size(); ++i)
        mPoolPointers[i] = &mPool[i];
}

uint8_t cPathFinder::GetGeneration()
{
    return gGeneration;
}

void cPathFinder::ResetGenerations()
{
    gStamps.fill(0);
    gGeneration = 1;
}

void cPathFinder::Reset()
{
    // AllocNode hands nodes out as they are, so the cleared mOpen and mClosed flags that TryStep
    // relies on come from here.
    std::fill(mPool.begin(), mPool.end(), cPathNode());
    // The stamp is one byte. Without clearing at the wrap, entries left by an earlier search with
    // the same number would look current and hand out stale nodes.
    if (gGeneration == 255) {
        gStamps.fill(0);
        gGeneration = 1;
    } else {
        ++gGeneration;
    }
    mOpenCount = 0;
    mPoolUsed = 0;
    mResult = nullptr;
    mPathHead = nullptr;
    mPathLength = 0;
    mStartX16 = mStartY16 = 0;
    mGoalX16 = mGoalY16 = 0;
    mGoalX = mGoalY = 0;
    mFound = false;
    mCurrent = nullptr;
}

void cPathFinder::SetGrid(const uint8_t* const* wallRows, int32_t width, int32_t height)
{
    mWallRows = wallRows;
    mGridWidth = width;
    mGridHeight = height;
}

void cPathFinder::SetGoal(int32_t x, int32_t y)
{
    mGoalX = x;
    mGoalY = y;
    mGoalX16 = x * 16;
    mGoalY16 = y * 16;
}

int32_t cPathFinder::Estimate(int32_t x16, int32_t y16) const
{
    // A cell 3 columns away is 48 units off, giving 96, which equals three straight steps of 32.
    // Turns only add cost, so the estimate does not exceed the true cost.
    return 2 * (std::abs(x16 - mGoalX16) + std::abs(y16 - mGoalY16));
}

cPathNode* cPathFinder::GetNode(int32_t x, int32_t y)
{
    // The table has 128 columns and rows; a cell beyond them has no entry to write.
    if (x < 0 || y < 0 || x >= kMapSide || y >= kMapSide)
        return nullptr;
    const size_t k = static_cast<size_t>(y) * kMapSide + static_cast<size_t>(x);
    if (gStamps[k] == gGeneration)
        return mCells[k];
    // Stamped before the allocation, so a null from an exhausted pool is remembered as this cell's
    // answer for the rest of the search.
    gStamps[k] = gGeneration;
    mCells[k] = AllocNode();
    return mCells[k];
}

cPathNode* cPathFinder::AllocNode()
{
    if (mPoolUsed >= mPoolLimit || mPoolUsed >= kPoolSize)
        return nullptr;
    return mPoolPointers[static_cast<size_t>(mPoolUsed++)];
}

void cPathFinder::Insert(cPathNode* node)
{
    if (node == nullptr || mOpenCount >= kPoolSize)
        return;
    // Scans from the small end. With f values 90, 70, 50, a new 70 stops at the old 70 and lands
    // between it and 50.
    int32_t i = mOpenCount - 1;
    while (i >= 0 && mOpen[static_cast<size_t>(i)]->mF < node->mF)
        --i;
    const auto at = mOpen.begin() + (i + 1);
    std::copy_backward(at, mOpen.begin() + mOpenCount, mOpen.begin() + mOpenCount + 1);
    *at = node;
    ++mOpenCount;
}

void cPathFinder::Reposition(cPathNode* node)
{
    // Looked up by pointer, because the node's f has already changed and the list is out of order
    // at this place.
    int32_t a = mOpenCount - 1;
    while (a >= 0 && mOpen[static_cast<size_t>(a)] != node)
        --a;
    if (a < 0)
        return;
    const int32_t f = node->mF;
    auto at = [this](int32_t i) -> cPathNode*& { return mOpen[static_cast<size_t>(i)]; };
    // The f grew past the entry before it, so the node moves towards the front and the entries
    // between shift back by one.
    if (a > 0 && at(a - 1)->mF < f) {
        int32_t i = a - 1;
        while (i >= 0 && at(i)->mF < f)
            --i;
        const int32_t dest = i + 1;
        for (int32_t k = a; k > dest; --k)
            at(k) = at(k - 1);
        at(dest) = node;
    } else {
        // Otherwise it moves towards the end, passing entries of equal f as Insert would. For 90,
        // 40, 70, 50 with the 40 changed at index 1, i stops at 4, dest is 3, and the list becomes
        // 90, 70, 50, 40.
        int32_t i = a + 1;
        while (i < mOpenCount && at(i)->mF >= f)
            ++i;
        const int32_t dest = i - 1;
        for (int32_t k = a; k < dest; ++k)
            at(k) = at(k + 1);
        at(dest) = node;
    }
}

cPathNode* cPathFinder::Best() const
{
    return mOpenCount > 0 ? mOpen[static_cast<size_t>(mOpenCount - 1)] : nullptr;
}

void cPathFinder::Expand()
{
    if (mCurrent == nullptr)
        return;
    const int32_t x = mCurrent->mX;
    const int32_t y = mCurrent->mY;
    // The order settles ties: among equal f the newest entry is taken first, so a later direction
    // here wins over an earlier one.
    TryStep(x - 1, y, kStepLeft);
    TryStep(x, y + 1, kStepDown);
    TryStep(x + 1, y, kStepRight);
    TryStep(x, y - 1, kStepUp);
}

void cPathFinder::TryStep(int32_t x, int32_t y, uint8_t step)
{
    if (mCurrent == nullptr)
        return;
    if (x < 0 || y < 0 || x >= 2 * mGridWidth || y >= 2 * mGridHeight)
        return;
    if (mWallRows != nullptr && mWallRows[y][x] != 0)
        return;
    const cPathNode* parent = mCurrent->mParent;
    if (parent != nullptr && parent->mX == x && parent->mY == y)
        return;
    // The start's step value matches no direction, so the first step out of the start also pays
    // for a turn, 32 + 64 = 96.
    int32_t g = mCurrent->mG + kStepCost;
    if (step != mCurrent->mStep)
        g += kTurnCost;
    const int32_t f = g + Heuristic(x, y);
    cPathNode* node = GetNode(x, y);
    if (node == nullptr)
        return;
    // The estimate depends on the cell alone, so comparing f compares g. An equal f passes and
    // replaces the parent, and a closed node that passes goes back on the open list.
    if ((node->mOpen || node->mClosed) && f > node->mF)
        return;
    const bool wasOpen = node->mOpen;
    node->mParent = mCurrent;
    node->mG = g;
    node->mF = f;
    node->mX = x;
    node->mY = y;
    node->mStep = step;
    if (wasOpen) {
        Reposition(node);
    } else {
        node->mOpen = true;
        Insert(node);
    }
}

bool cPathFinder::Search(const cLabLevel& level, int32_t startX, int32_t startY, int32_t goalX, int32_t goalY)
{
    return Search(level.GetWallRows(), level.GetWidth(), level.GetHeight(), startX, startY, goalX, goalY);
}

bool cPathFinder::Search(const uint8_t* const* wallRows, int32_t width, int32_t height, int32_t startX,
                         int32_t startY, int32_t goalX, int32_t goalY)
{
    // Start and goal are given in cells, two per grid unit on each axis, so a width of 20 allows x
    // from 0 to 39.
    const int32_t columns = 2 * width;
    const int32_t rows = 2 * height;
    if (startX < 0 || goalX < 0 || startX >= columns || goalX >= columns || startY < 0 || goalY < 0 ||
        startY >= rows || goalY >= rows)
        return false;
    // The cell table holds 128 x 128 cells; a larger grid would write past it.
    if (columns > kMapSide || rows > kMapSide)
        return false;
    Reset();
    SetGrid(wallRows, width, height);
    SetGoal(goalX, goalY);
    mStartX16 = startX * 16;
    mStartY16 = startY * 16;

    // The start node is not entered in the cell table.
    cPathNode* start = AllocNode();
    if (start == nullptr)
        return false;
    start->mParent = nullptr;
    start->mG = 0;
    start->mX = startX;
    start->mY = startY;
    start->mStep = kStepStart;
    start->mF = Heuristic(startX, startY);
    start->mOpen = true;
    Insert(start);

    mExpanded = 0;
    mCurrent = Best();
    for (;;) {
        if (mCurrent->mX == mGoalX && mCurrent->mY == mGoalY) {
            mResult = mCurrent;
            mFound = true;
            return true;
        }
        // Best is the last entry, so lowering the count removes it. This must come before Expand,
        // whose inserts would otherwise bury it.
        --mOpenCount;
        mCurrent->mOpen = false;
        mCurrent->mClosed = true;
        Expand();
        mCurrent = Best();
        ++mExpanded;
        // Checked before the next goal test: with a limit of 1 the start is expanded and the
        // search fails even if the next best node is the goal.
        if (mCurrent == nullptr || (mExpansionLimit >= 0 && mExpanded >= mExpansionLimit))
            return false;
    }
}

void cPathFinder::Simplify()
{
    mPathHead = mResult;
    mPathLength = 0;
    for (const cPathNode* node = mResult; node != nullptr; node = node->mParent)
        ++mPathLength;
    cPathNode* a = mResult;
    if (a == nullptr)
        return;
    cPathNode* b = a->mParent;
    while (b != nullptr && b->mParent != nullptr) {
        cPathNode* c = b->mParent;
        // Equal steps mean b lies in the middle of a straight run, so a is linked past it. For
        // (0,0), (1,0), (2,0), (2,1) the cell (1,0) is dropped and the length goes from 4 to 3.
        // The start has no parent, so the loop ends before dropping it.
        if (b->mStep == a->mStep) {
            a->mParent = c;
            --mPathLength;
        } else {
            a = b;
        }
        b = c;
    }
}

std::shared_ptr<cFinalPath> cPathFinder::MakePath()
{
    if (mResult == nullptr)
        return nullptr;
    Simplify();
    auto path = std::make_shared<cFinalPath>();
    path->mPoints.resize(static_cast<size_t>(mPathLength));
    // The parent links run from goal to start, so the array is filled from its end to come out in
    // walking order.
    size_t i = path->mPoints.size();
    for (const cPathNode* node = mPathHead; node != nullptr && i > 0; node = node->mParent)
        path->mPoints[--i] = {node->mX * 16 + 8, node->mY * 16 + 8};
    return path;
}

} // namespace Mivo
