// The sliders board without a scene: the level file reader (what it builds, and the damaged files it refuses),
// the slide rule, and the hint search: its solution lengths, the goal test, and a search that cannot succeed.
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/SlidersState.h"
#include "support/SceneFiles.h"
#include "SlidersBoards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mivo {
namespace {

using Board = SlidersMinigame::SlidersGame;

// Level tests write a small XML file, let a game object read it, and inspect the board that object
// then holds; search tests skip the file and build boards in code from an exit and blocks. Both
// rely on one layout: a ring of wall surrounds the cells, so playing rows and columns run from 1
// to the dimension and the exit lies in the row below the last. A grid cell holds the index of the
// block on it, so the order in which blocks are added decides the numbers expected here.
class SlidersLevelTest : public SceneFilesTest {
protected:
    // Reads a level with the root's attributes and body; mRead is the reader's answer.
    std::shared_ptr<Board> Read(const std::string& root, const std::string& body,
                                const std::string& rootName = "SlidersLevelDefinition")
    {
        // The same name opens and closes the root, so a wrong root name still gives well-formed
        // XML and is refused for its name alone.
        Write("level.xml", "<?xml version=\"1.0\"?>\n<!-- a stage -->\n<" + rootName + " " + root + ">\n" + body +
                               "\n</" + rootName + ">\n");
        // The board is returned whatever the reader answered, so a refused file shows up as null
        // here.
        mRead = mGame.ReadLevelFile("level.xml");
        return mGame.GetBoard();
    }
    // The goal is set equal to the start, so tests that need another goal, or a missing attribute,
    // spell the element out. The direction is text rather than a bool so that a value such as
    // "True" can be passed.
    static std::string Slider(int row, int col, const char* horizontal, int length, const char* key = "false")
    {
        return "<slider row=\"" + std::to_string(row) + "\" col=\"" + std::to_string(col) + "\" goalRow=\"" +
               std::to_string(row) + "\" goalCol=\"" + std::to_string(col) + "\" isHorizontal=\"" + horizontal +
               "\" length=\"" + std::to_string(length) + "\" isKey=\"" + key + "\"/>\n";
    }

    // There is no application behind this game, so reading a level has to work without one.
    SlidersMinigame mGame{nullptr, "TEMP"};
    bool mRead = false;
};

TEST_F(SlidersLevelTest, WallsExitAndBlocksOfAFile)
{
    // Accepted in file order: the key on rows 1 and 2 of column 3 is block 0, row 3 columns 1 to 3
    // is block 1, and the block starting at row 4 column 4 is block 2. The slider at row 2 column
    // 3 hits block 0 and is dropped, so row 5 becomes block 3 and the last slider block 4.
    const std::shared_ptr<Board> board =
        Read("dimention=\"5\" exitPosition=\"3\"",
             Slider(1, 3, "false", 2, "true") + Slider(3, 1, "true", 3) + Slider(4, 4, "True", 2) +
                 // On the cells of the first block: it takes no index.
                 Slider(2, 3, "false", 2) + Slider(5, 1, "true", 2) +
                 "<slider row=\"1\" col=\"1\" goalRow=\"5\" goalCol=\"4\" length=\"2\"><note/></slider>");
    ASSERT_TRUE(mRead);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetDimension(), 5);
    const SlidersMinigame::Grid& grid = board->GetGrid();
    // Five playing cells plus a wall on either side.
    ASSERT_EQ(grid.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        for (int edge : {0, 6}) {
            // The exit replaces one wall cell in the bottom row, so that cell is left to the
            // checks below.
            if (!(edge == 6 && i == 3)) {
                EXPECT_EQ(grid[edge][i], SlidersMinigame::kWall) << edge << "," << i;
            }
            EXPECT_EQ(grid[i][edge], SlidersMinigame::kWall) << i << "," << edge;
        }
    }
    // The file gives just the exit's column; its row follows from the dimension, 5 + 1 = 6.
    EXPECT_EQ(board->GetExitRow(), 6);
    EXPECT_EQ(board->GetExitCol(), 3);
    EXPECT_EQ(grid[6][3], SlidersMinigame::kExit);
    EXPECT_EQ(board->GetGoalGrid()[6][3], SlidersMinigame::kExit);

    const std::vector<SlidersMinigame::Block>& blocks = board->GetBlocks();
    ASSERT_EQ(blocks.size(), 5u) << "the overlapping block is ignored";
    EXPECT_TRUE(blocks[0].isKey);
    EXPECT_EQ(board->KeyBlockIndex(), 0);
    EXPECT_TRUE(blocks[1].isHorizontal);
    EXPECT_FALSE(blocks[2].isHorizontal) << "only the exact text \"true\"";
    EXPECT_EQ(grid[3][1], 1);
    EXPECT_EQ(grid[3][3], 1);
    // Row 5 belongs to block 2 because "True" left it vertical, over rows 4 and 5; lying flat it
    // would have covered columns 4 and 5 of row 4.
    EXPECT_EQ(grid[5][4], 2);
    EXPECT_EQ(grid[5][1], 3) << "the next block takes the index the ignored one did not";
    EXPECT_EQ(grid[1][1], 4) << "what a slider holds is skipped";
    // Block 2 has its goal on this cell too; the later block overwrites it instead of being
    // refused as it would be on the playing grid.
    EXPECT_EQ(board->GetGoalGrid()[5][4], 4) << "the goal cells are written untested";
    EXPECT_EQ(grid[2][2], SlidersMinigame::kEmpty);
}

// Files the reader refuses: no board is left, and nothing crashes.
class SlidersLevelDamagedTest : public SlidersLevelTest {};

TEST_F(SlidersLevelDamagedTest, RefusedFilesLeaveNoBoard)
{
    struct Case {
        const char* mName;
        std::string mRoot;
        std::string mBody;
        std::string mRootName;
    };
    std::string many;
    // Three blocks of two cells fit in each of the seven rows, at columns 1, 3 and 5. None
    // overlap, so none is dropped for that and the count really reaches 21.
    for (int i = 0; i < 21; ++i)
        many += Slider(1 + i / 3, 1 + (i % 3) * 2, "true", 2);
    // The spelling "dimention" is the attribute name that loading files use, so it must stay. Two
    // cases put a good block before the bad element, to show that a partly read board is not kept.
    const Case cases[] = {
        {"no dimention", "exitPosition=\"3\"", "", "SlidersLevelDefinition"},
        {"no exitPosition", "dimention=\"5\"", "", "SlidersLevelDefinition"},
        {"wrong root", "dimention=\"5\" exitPosition=\"3\"", "", "TrapLevelDefinition"},
        {"a dimention that is no number", "dimention=\"5x\" exitPosition=\"3\"", "", "SlidersLevelDefinition"},
        {"a dimention above 7", "dimention=\"8\" exitPosition=\"3\"", "", "SlidersLevelDefinition"},
        {"a dimention of 0", "dimention=\"0\" exitPosition=\"1\"", "", "SlidersLevelDefinition"},
        {"an exit left of the board", "dimention=\"5\" exitPosition=\"0\"", "", "SlidersLevelDefinition"},
        {"an exit right of the board", "dimention=\"5\" exitPosition=\"6\"", "", "SlidersLevelDefinition"},
        {"more than 20 blocks", "dimention=\"7\" exitPosition=\"3\"", many, "SlidersLevelDefinition"},
        {"a block without its length, after a good one", "dimention=\"5\" exitPosition=\"3\"",
         Slider(1, 3, "false", 2, "true") + "<slider row=\"3\" col=\"1\" goalRow=\"3\" goalCol=\"1\"/>",
         "SlidersLevelDefinition"},
        {"a row that is no number", "dimention=\"5\" exitPosition=\"3\"",
         "<slider row=\"two\" col=\"1\" goalRow=\"3\" goalCol=\"1\" length=\"2\"/>", "SlidersLevelDefinition"},
        {"an unknown element", "dimention=\"5\" exitPosition=\"3\"", Slider(1, 3, "false", 2, "true") + "<block/>",
         "SlidersLevelDefinition"},
    };
    for (const Case& c : cases) {
        // A board is put in play before each read, so the null afterwards proves that a refused
        // file also removes the previous board.
        mGame.CreateBoard(5, 3);
        const std::shared_ptr<Board> board = Read(c.mRoot, c.mBody, c.mRootName);
        EXPECT_FALSE(mRead) << c.mName;
        EXPECT_EQ(board, nullptr) << c.mName << ": no board in play";
        EXPECT_FALSE(mGame.HasOpenHint()) << c.mName;
    }
    mGame.CreateBoard(5, 3);
    EXPECT_FALSE(mGame.ReadLevelFile("missing.xml"));
    EXPECT_EQ(mGame.GetBoard(), nullptr);
}

TEST_F(SlidersLevelDamagedTest, BlocksNeverWriteOffTheGrid)
{
    // Off the grid, of no length, a goal off the grid: the first two are ignored, the goal cells outside are
    // not written.
    const std::shared_ptr<Board> board =
        Read("dimention=\"5\" exitPosition=\"5\"",
             Slider(-3, 1, "false", 2) + Slider(5, 5, "true", 4) + Slider(1, 1, "true", 0) +
                 "<slider row=\"2\" col=\"2\" goalRow=\"40\" goalCol=\"-9\" length=\"2\"/>" +
                 "<slider row=\"3\" col=\"3\" goalRow=\"6\" goalCol=\"3\" length=\"3\"/>");
    ASSERT_TRUE(mRead);
    ASSERT_NE(board, nullptr);
    // Three of the five sliders are dropped: one starting at row -3, one running from column 5 to
    // 8, and one of length 0. A goal outside the grid does not cost a block its place.
    ASSERT_EQ(board->GetBlocks().size(), 2u);
    EXPECT_EQ(board->GetGrid()[2][2], 0);
    EXPECT_EQ(board->GetGoalGrid()[6][3], 1) << "the goal's cell in the wall row is on the grid";
    // Stray goal cells must not have changed the width of a row either.
    for (const auto& row : board->GetGoalGrid())
        EXPECT_EQ(row.size(), 7u);
}

// ---------------------------------------------------------------- the search

TEST(SlidersSearchTest, SolutionsOfKnownLengthsReplayToTheExit)
{
    struct Case {
        std::vector<sPlaced> mBlocks;
        size_t mMoves;
    };
    // The lengths are exact, so a solution that works but takes a detour fails too. SimpleRows
    // needs one move more than its argument: 2 gives 3, 5 gives 6.
    for (const Case& c : {Case{SimpleRows(2), 3}, Case{SimpleRows(5), 6}, Case{NineMoves(), 9}}) {
        const std::unique_ptr<Board> board = KeyInColumnFour(c.mBlocks);
        std::vector<Board::Move_> moves;
        ASSERT_TRUE(board->Solve(moves)) << c.mMoves;
        EXPECT_EQ(moves.size(), c.mMoves);
        EXPECT_TRUE(Replay(*board, moves)) << c.mMoves;
        // Stops the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(moves.empty());
        EXPECT_EQ(moves.back().block, 0) << "the key slides down last";
    }
}

TEST(SlidersSearchTest, TheGoalNeedsOnlyTheKeyAboveTheExit)
{
    Board board(nullptr, 5);
    board.SetExit(6, 2);
    // The key covers rows 4 and 5 of column 2, directly above the exit at row 6, so no move is
    // needed although its own goal is row 1, column 1.
    board.AddBlock(4, 2, 1, 1, false, 2, true);
    // Far from its goal place, which does not matter.
    board.AddBlock(1, 3, 5, 3, true, 2, false);
    std::vector<Board::Move_> moves;
    EXPECT_TRUE(board.Solve(moves));
    EXPECT_TRUE(moves.empty());
    EXPECT_TRUE(board.ShowHint()) << "a solved position is a hint without arrows";
    EXPECT_TRUE(board.GetHintArrows().empty());
}

TEST(SlidersSearchTest, AKeyOutsideTheExitsColumnHasNoSolution)
{
    Board board(nullptr, 5);
    board.SetExit(6, 2);
    // A vertical key stays in its column, here 4, while the exit is in 2. Both blocks can still
    // move, so the search has to run out of positions and answer false rather than go on.
    board.AddBlock(1, 4, 5, 4, false, 2, true);
    board.AddBlock(5, 1, 5, 1, true, 2, false);
    std::vector<Board::Move_> moves;
    EXPECT_FALSE(board.Solve(moves));
    EXPECT_FALSE(board.ShowHint());
    // A horizontal key in the bottom row never leaves either.
    Board flat(nullptr, 5);
    flat.SetExit(6, 3);
    // One slide to the right puts part of this key on row 5, column 3, right above the exit, and
    // the answer must still be false.
    flat.AddBlock(5, 1, 5, 1, true, 2, true);
    EXPECT_FALSE(flat.Solve(moves));
}

TEST(SlidersSearchTest, TheSlideRuleCountsTheEmptyCellsInARow)
{
    Board board(nullptr, 5);
    board.SetExit(6, 3);
    board.AddBlock(1, 1, 1, 1, false, 2, false);
    board.AddBlock(4, 1, 4, 1, true, 3, false);
    // Held by reference, so the checks after each move read the new positions.
    const auto& blocks = board.GetBlocks();
    EXPECT_EQ(Board::CountFree(board.GetGrid(), blocks[0], 1), 1) << "stopped by the block in row 4";
    EXPECT_EQ(Board::CountFree(board.GetGrid(), blocks[0], -1), 0) << "the wall";
    EXPECT_EQ(Board::CountFree(board.GetGrid(), blocks[1], 1), 2);
    // The second argument is a direction, not a distance: the block slides both free cells, from
    // column 1 to 3, and clears column 1 of row 4.
    board.Move(1, 1);
    EXPECT_EQ(blocks[1].col, 3);
    // Rows 3, 4 and 5 are now free, so the upper end goes from row 1 to 4.
    board.Move(0, 1);
    EXPECT_EQ(blocks[0].row, 4) << "down to the bottom row now that it is free";
    // Row 3 was crossed on the way and must be empty again; the block's cells are now rows 4 and
    // 5.
    EXPECT_EQ(board.GetGrid()[3][1], SlidersMinigame::kEmpty);
    EXPECT_EQ(board.GetGrid()[5][1], 0);
}

} // namespace
} // namespace Mivo
