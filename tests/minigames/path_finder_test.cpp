// The labyrinth search's helpers: the estimate, the generation stamps of the cell table, the pool's end, the
// ordered open list, the neighbour step, and the shared clamp.
#include "game/minigames/Labirynth.h"
#include "game/minigames/PathFinder.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace Mivo {
namespace {

class PathFinderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cPathFinder::ResetGenerations();
        mFinder = std::make_unique<cPathFinder>();
    }
    void TearDown() override { cPathFinder::ResetGenerations(); }

    std::unique_ptr<cPathFinder> mFinder;
};

TEST_F(PathFinderTest, EstimateIs32PerCellOfManhattanDistance)
{
    mFinder->SetGoal(5, 7);
    EXPECT_EQ(mFinder->Heuristic(5, 7), 0);
    EXPECT_EQ(mFinder->Heuristic(4, 7), 32);
    EXPECT_EQ(mFinder->Heuristic(5, 8), 32);
    EXPECT_EQ(mFinder->Heuristic(2, 3), 32 * 7);
    EXPECT_EQ(mFinder->Estimate(6 * 16, 7 * 16), 32);
}

TEST_F(PathFinderTest, GenerationsStampCellsAndWrapAfter255Searches)
{
    mFinder->Reset();
    EXPECT_EQ(cPathFinder::GetGeneration(), 2) << "the first search";
    cPathNode* node = mFinder->GetCellNode(3, 4);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(mFinder->GetNode(4, 3), node) << "GetCellNode takes (row, col)";
    EXPECT_EQ(mFinder->GetPoolUsed(), 1);

    // The next search does not take the stamped cell as valid: it gets a node of its own pool afresh.
    mFinder->Reset();
    EXPECT_EQ(mFinder->GetPoolUsed(), 0);
    cPathNode* again = mFinder->GetNode(4, 3);
    EXPECT_EQ(mFinder->GetPoolUsed(), 1);
    EXPECT_EQ(again->mF, 0) << "a new node of the zeroed pool";

    for (int search = 3; search <= 254; ++search)
        mFinder->Reset();
    EXPECT_EQ(cPathFinder::GetGeneration(), 255);
    mFinder->GetNode(10, 10);
    mFinder->Reset();
    EXPECT_EQ(cPathFinder::GetGeneration(), 1) << "the 255th search clears the stamps";
    // A cell stamped 255 earlier is not valid in generation 1, nor one stamped 1 before the wrap.
    mFinder->GetNode(10, 10);
    EXPECT_EQ(mFinder->GetPoolUsed(), 1);
}

TEST_F(PathFinderTest, ACellLeftWithoutANodeAnswersNoneAgainWithoutTakingOne)
{
    mFinder->Reset();
    mFinder->SetPoolLimit(2);
    EXPECT_NE(mFinder->GetNode(0, 0), nullptr);
    EXPECT_NE(mFinder->GetNode(1, 0), nullptr);
    EXPECT_EQ(mFinder->GetNode(2, 0), nullptr) << "the pool is used up";
    mFinder->SetPoolLimit(cPathFinder::kPoolSize);
    EXPECT_EQ(mFinder->GetNode(2, 0), nullptr) << "the cell was given none in this search";
    EXPECT_EQ(mFinder->GetPoolUsed(), 2);
    EXPECT_NE(mFinder->GetNode(3, 0), nullptr);
}

TEST_F(PathFinderTest, CellsOutsideTheTableHaveNoNode)
{
    mFinder->Reset();
    for (const auto& cell : std::vector<std::array<int, 2>>{{-1, 0}, {0, -1}, {128, 0}, {0, 128}, {500, 500}})
        EXPECT_EQ(mFinder->GetNode(cell[0], cell[1]), nullptr) << cell[0] << ", " << cell[1];
    EXPECT_EQ(mFinder->GetCellNode(127, 127), mFinder->GetNode(127, 127));
    EXPECT_EQ(mFinder->GetPoolUsed(), 1);
}

TEST_F(PathFinderTest, OpenListKeepsLargestFirstAndRepositionsByF)
{
    mFinder->Reset();
    std::vector<cPathNode*> nodes;
    for (int f : {50, 40, 30, 20}) {
        cPathNode* node = mFinder->AllocNode();
        node->mF = f;
        node->mOpen = true;
        mFinder->Insert(node);
        nodes.push_back(node);
    }
    EXPECT_EQ(mFinder->BestOpen(), nodes[3]);
    // An equal f goes after its equals, nearer the end: the newest is taken first.
    cPathNode* twin = mFinder->AllocNode();
    twin->mF = 40;
    mFinder->Insert(twin);
    EXPECT_EQ(mFinder->GetOpen(2), twin);

    // f fell below every later element's: to the end, where BestOpen finds it.
    nodes[0]->mF = 10;
    mFinder->RepositionOpen(nodes[0]);
    EXPECT_EQ(mFinder->BestOpen(), nodes[0]);
    EXPECT_EQ(mFinder->GetOpen(0), nodes[1]);
    // f rose above every earlier element's: to the front.
    nodes[3]->mF = 99;
    mFinder->Reposition(nodes[3]);
    EXPECT_EQ(mFinder->GetOpen(0), nodes[3]);
    std::vector<int> fs;
    for (int i = 0; i < mFinder->GetOpenCount(); ++i)
        fs.push_back(mFinder->GetOpen(i)->mF);
    EXPECT_EQ(fs, (std::vector<int>{99, 40, 40, 30, 10}));
}

TEST_F(PathFinderTest, NeighboursGoWestSouthEastNorthAtStraightAndTurnCosts)
{
    // An open 4 x 4 cell grid (level 2 x 2), the goal far to the east.
    std::vector<std::vector<uint8_t>> walls(4, std::vector<uint8_t>(4, 0));
    std::vector<const uint8_t*> rows;
    for (const auto& row : walls)
        rows.push_back(row.data());
    mFinder->Reset();
    mFinder->SetGrid(rows.data(), 2, 2);
    mFinder->SetGoal(3, 1);
    cPathNode* start = mFinder->AllocNode();
    start->mX = 1;
    start->mY = 1;
    start->mStep = cPathFinder::kStepRight;
    start->mClosed = true;
    mFinder->SetCurrent(start);
    mFinder->ExpandCurrent();

    ASSERT_EQ(mFinder->GetOpenCount(), 4);
    // Taken in the order of the pool: west, south, east, north.
    const int expected[4][4] = {
        // x, y, step, g
        {0, 1, cPathFinder::kStepLeft, 96},
        {1, 2, cPathFinder::kStepDown, 96},
        {2, 1, cPathFinder::kStepRight, 32},
        {1, 0, cPathFinder::kStepUp, 96},
    };
    for (int i = 0; i < 4; ++i) {
        const cPathNode* node = mFinder->GetNode(expected[i][0], expected[i][1]);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->mStep, expected[i][2]) << i;
        EXPECT_EQ(node->mG, expected[i][3]) << i;
        EXPECT_EQ(node->mF, node->mG + mFinder->Heuristic(node->mX, node->mY)) << i;
        EXPECT_EQ(node->mParent, start);
    }
    EXPECT_EQ(mFinder->BestOpen(), mFinder->GetNode(2, 1)) << "straight on toward the goal is cheapest";

    // From the east neighbour neither its parent's cell nor a wall is entered.
    walls[2][2] = 1;
    cPathNode* east = mFinder->GetNode(2, 1);
    mFinder->SetCurrent(east);
    const int before = mFinder->GetOpenCount();
    const int used = mFinder->GetPoolUsed();
    mFinder->Expand();
    EXPECT_EQ(mFinder->GetOpenCount(), before + 2) << "(3, 1) and (2, 0)";
    EXPECT_EQ(mFinder->GetPoolUsed(), used + 2);
    EXPECT_EQ(mFinder->GetNode(3, 1)->mG, 64);
    EXPECT_EQ(mFinder->GetNode(2, 0)->mG, 128);
}

TEST(Clamp, KeepsValuesInsideTheRange)
{
    const int cases[][4] = {{5, 0, 3, 3}, {-1, 0, 3, 0}, {2, 0, 3, 2}, {0, 0, 3, 0}, {3, 0, 3, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(Clamp(c[0], c[1], c[2]), c[3]) << c[0];
}

} // namespace
} // namespace Mivo
