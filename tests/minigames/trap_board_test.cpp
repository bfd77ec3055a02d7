// The trap board's rules on small boards: passable cells, line searches, fire line updates, dead-end pushes
// and the solution steps' bookkeeping.
#include "TrapBoards.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

using test::AddCrystals;
using test::DrawBoard;
using test::PassableRows;
using Rows = std::vector<std::string>;

// Each case draws a five by five board and compares the whole map of passable cells, so a cell
// wrongly opened or closed anywhere on it fails the case.
TEST(TrapBoardTest, PassableCellsFollowFireLinesStatuesAndBolts)
{
    // Rows run down the board and characters across it, so character x of row y is cell (x, y). In
    // mPassable a plus marks a cell the heroine may enter and a minus a closed one. In the first
    // case the rock at (2, 0) closes cells 0 to 2 of its row and leaves 3 and 4 open.
    struct Case {
        const char* mName;
        Rows mBoard;
        Rows mPassable;
    };
    const Case cases[] = {
        {"a rock stops the fire and is itself in it",
         {">.R..", ".....", "H.s..", ".....", "....#"},
         {"---++", "+++++", "++-++", "+++++", "++++-"}},
        {"small statues, obstacles and the heroine do not stop fire",
         {"v....", ".....", "s....", "#....", "H...."},
         {"-++++", "-++++", "-++++", "-++++", "-++++"}},
        {"a statue beside the heroine may be entered when the cell beyond is free",
         {".....", ".....", ".Hs..", ".....", "....."},
         {"+++++", "+++++", "+++++", "+++++", "+++++"}},
        {"not when the cell beyond is taken",
         {".....", ".....", ".Hs#.", ".....", "....."},
         {"+++++", "+++++", "++--+", "+++++", "+++++"}},
        {"at the board's edge the statue may be entered",
         {".....", ".....", "...HR", ".....", "....."},
         {"+++++", "+++++", "+++++", "+++++", "+++++"}},
        // Only one coordinate is compared: a statue one row below the heroine's row counts as her neighbour.
        {"rows are compared alone",
         {"H....", "...R.", ".....", ".....", "....."},
         {"+++++", "+++++", "+++++", "+++++", "+++++"}},
        {"a fire statue without a direction closes only its own cell",
         {".....", ".....", ".....", ".....", "....."},
         {"+++++", "+++++", "++-++", "+++++", "+++++"}},
    };
    for (const Case& c : cases) {
        TrapBoard board;
        DrawBoard(board, c.mBoard);
        // The case's name decides the setup here: the picture leaves the board empty and the
        // statue is placed by hand. Renaming the case without this phrase would drop the statue,
        // and the closed cell expected at (2, 2) would then be missing.
        if (std::string(c.mName).find("without a direction") != std::string::npos)
            board.PlaceSquare(test::MakeSquare(SQUARE_FIGURE_FIRE, 2, 2));
        EXPECT_EQ(c.mPassable, PassableRows(board)) << c.mName;
    }

    TrapBoard board;
    DrawBoard(board, {".....", ".....", ".....", ".....", "....."});
    // The arguments are the first cell, the distance to its partner and whether the pair stands
    // vertically. This pair spans (1, 3) to (4, 3) and the next one (0, 0) to (0, 2); both the
    // crystals and the bolt cells between them are closed.
    AddCrystals(board, 1, 3, 3, false);
    AddCrystals(board, 0, 0, 2, true);
    EXPECT_EQ((Rows{"-++++", "-++++", "-++++", "+----", "+++++"}), PassableRows(board));
    // The far crystal holds the distance back to its partner as a negative number: 1 - 4 = -3
    // here, and 0 - 2 = -2 for the vertical pair.
    EXPECT_EQ(-3, board.At(4, 3)->mDistance);
    EXPECT_EQ(-2, board.At(0, 2)->mDistance);
    EXPECT_TRUE(board.At(0, 2)->mVertical);
}

TEST(TrapBoardTest, LineSearchStopsAtStopKindsAndTheEdge)
{
    TrapBoard board;
    DrawBoard(board, {">.R.s", ".....", ".....", ".....", "....."});
    TrapCell found;
    // The last argument is the kind that ends the search early. With 0 the search passes the empty
    // cell (1, 0) and goes on to the rock.
    EXPECT_TRUE(board.FindAlongLine(TRAP_RIGHT, 0, 0, SQUARE_FIGURE_WITH_ROCK, found, 0));
    EXPECT_EQ(TrapCell(2, 0), found);
    // The small statue is at (4, 0), but the rock at (2, 0) comes first and is the stop kind, so
    // nothing is found.
    EXPECT_FALSE(board.FindAlongLine(TRAP_RIGHT, 0, 0, SQUARE_FIGURE_SMALL, found, SQUARE_FIGURE_WITH_ROCK));
    // From (3, 0) the search passes the rock, which is not the stop kind here, and reaches the
    // fire statue at (0, 0). One cell further right it starts on the small statue and stops at
    // once, so the start cell is checked against the stop kind too.
    EXPECT_TRUE(board.FindAlongLine(TRAP_LEFT, 3, 0, SQUARE_FIGURE_FIRE, found, SQUARE_FIGURE_SMALL));
    EXPECT_FALSE(board.FindAlongLine(TRAP_LEFT, 4, 0, SQUARE_FIGURE_FIRE, found, SQUARE_FIGURE_SMALL));
    // The start cell itself is looked at first.
    EXPECT_TRUE(board.FindAlongLine(TRAP_DOWN, 4, 0, SQUARE_FIGURE_SMALL, found, 0));
    EXPECT_EQ(TrapCell(4, 0), found);
    EXPECT_FALSE(board.FindAlongLine(TRAP_DOWN, 1, 0, SQUARE_FIGURE_WITH_ROCK, found, 0));
    // A start cell outside the board finds nothing, whatever kind is asked for.
    EXPECT_FALSE(board.FindAlongLine(TRAP_UP, 9, 9, SQUARE_EMPTY, found, 0));
    EXPECT_EQ(TRAP_DOWN, TrapBoard::OppositeDirection(TRAP_UP));
    EXPECT_EQ(TRAP_LEFT, TrapBoard::OppositeDirection(TRAP_RIGHT));
}

TEST(TrapBoardTest, FireLineShortensAtARockAndShootsAtStatues)
{
    TrapBoard board;
    DrawBoard(board, {"......", "......", ">.....", "......", "......", "......"});
    FireFigure& fire = *board.GetFires().front();
    EXPECT_FALSE(board.UpdateFireLine(fire, true));
    // The reach counts cells from the statue to whatever ends the line. With nothing in the way it
    // is the first column past the edge: from column 0 on a board six wide, 6.
    EXPECT_EQ(6, fire.mReach);

    // A rock pushed into the line: the reach becomes 3 and the statue starts shooting.
    board.PlaceSquare(test::MakeSquare(SQUARE_FIGURE_WITH_ROCK, 3, 2));
    bool hitRock = false;
    EXPECT_TRUE(board.UpdateFireLine(fire, false, &hitRock));
    EXPECT_TRUE(hitRock);
    EXPECT_EQ(3, fire.mReach);
    EXPECT_EQ(3, fire.mVisibleLength);
    EXPECT_TRUE(fire.mHitsRock);
    EXPECT_EQ(3, fire.mHitX);
    EXPECT_EQ(2, fire.mHitY);
    // Nothing new: the rock is no nearer than the reach.
    EXPECT_FALSE(board.UpdateFireLine(fire, false, &hitRock));
    EXPECT_FALSE(hitRock);

    // A crystal ends the line; a small statue before it, which the fire passes, makes the statue shoot.
    TrapBoard crystals;
    DrawBoard(crystals, {"......", "......", ">.....", "......", "......", "......"});
    AddCrystals(crystals, 5, 2, 2, true);
    FireFigure& line = *crystals.GetFires().front();
    EXPECT_FALSE(crystals.UpdateFireLine(line, true));
    EXPECT_EQ(5, line.mReach);
    crystals.PlaceSquare(test::MakeSquare(SQUARE_FIGURE_SMALL, 2, 2));
    EXPECT_TRUE(crystals.UpdateFireLine(line, false));
    // The small statue triggers the shot but does not shorten it: both lengths run on to the
    // crystal in column 5, not to the statue in column 2.
    EXPECT_EQ(5, line.mReach);
    EXPECT_EQ(5, line.mVisibleLength);
    EXPECT_FALSE(line.mHitsRock);
    // A reset never starts shooting.
    EXPECT_FALSE(crystals.UpdateFireLine(line, true));
    // Without the crystal the visible length stays at the small statue: no new shot for the same place.
    TrapBoard open;
    DrawBoard(open, {"......", "......", ">.s...", "......", "......", "......"});
    FireFigure& free = *open.GetFires().front();
    // There is no reset first: an ordinary update on a freshly drawn board already reports the
    // shot.
    EXPECT_TRUE(open.UpdateFireLine(free, false));
    EXPECT_EQ(2, free.mVisibleLength);
    EXPECT_FALSE(open.UpdateFireLine(free, false));
}

// Each case builds the board anew, puts a rock on the from cell, gives it one kind of dead-end
// data and asks whether the push may be made. The rock is not moved.
TEST(TrapBoardTest, DeadEndPushes)
{
    // Fire at (0, 1) to the right; a crystal pair on row 3 from (0, 3) to (3, 3).
    const Rows picture = {".....", ">....", ".....", ".....", "....."};
    struct Case {
        const char* mName;
        int mFromX, mFromY, mToX, mToY;
        void (*mMark)(Square&);
        bool mSafe;
    };
    // Row 1 is the fire's line and row 3 holds the bolt up to column 3. So a piece that gets stuck
    // at the edge is lost on (4, 3), just past the bolt's end, but accepted on (4, 1), which lies
    // in the fire.
    const Case cases[] = {
        {"banned destination", 2, 2, 2, 4, [](Square& s) { s.mBannedCells = {{2, 4}}; }, false},
        {"banned elsewhere", 2, 2, 2, 1, [](Square& s) { s.mBannedCells = {{2, 4}}; }, true},
        {"blocks a fire line", 2, 2, 2, 1, [](Square& s) { s.mBlockFire = true; }, false},
        {"blocks no fire line", 2, 2, 1, 2, [](Square& s) { s.mBlockFire = true; }, true},
        {"blocks the listed statue", 2, 2, 2, 1, [](Square& s) { s.mBlockFireCells = {{0, 1}}; }, false},
        {"blocks an unlisted statue", 2, 2, 2, 1, [](Square& s) { s.mBlockFireCells = {{4, 4}}; }, true},
        {"lands on a bolt", 1, 2, 1, 3, [](Square& s) { s.mDestroyed = true; }, false},
        {"lands beside a bolt", 1, 2, 1, 1, [](Square& s) { s.mDestroyed = true; }, true},
        {"stuck at the edge", 1, 2, 0, 2, [](Square& s) { s.mNotMovable = true; }, false},
        {"not at the edge", 2, 2, 3, 2, [](Square& s) { s.mNotMovable = true; }, true},
        {"at the edge but in fire", 4, 2, 4, 1, [](Square& s) { s.mNotMovable = true; }, true},
        {"at the edge out of fire", 4, 2, 4, 3, [](Square& s) { s.mNotMovable = true; }, false},
        {"no dead-end data", 1, 2, 0, 2, [](Square&) {}, true},
    };
    for (const Case& c : cases) {
        TrapBoard board;
        DrawBoard(board, picture);
        AddCrystals(board, 0, 3, 3, false);
        board.PlaceSquare(test::MakeSquare(SQUARE_FIGURE_WITH_ROCK, c.mFromX, c.mFromY));
        // The mark is set on the square held by the board, after the rock has been placed, because
        // IsPushSafe reads the data from there.
        c.mMark(*board.At(c.mFromX, c.mFromY));
        EXPECT_EQ(c.mSafe, board.IsPushSafe(c.mFromX, c.mFromY, c.mToX, c.mToY)) << c.mName;
    }
}

// Dead-end data belongs to the piece and not to the cell: it must arrive with the rock, and the
// cell left behind must come out empty and without it.
TEST(TrapBoardTest, MovingAPieceCarriesItsDeadEndData)
{
    TrapBoard board;
    DrawBoard(board, {"....", ".R..", "....", "...."});
    board.At(1, 1)->mBannedCells = {{3, 3}};
    board.At(1, 1)->mNotMovable = true;
    board.MoveSquare(1, 1, 1, 2);
    EXPECT_EQ(SQUARE_EMPTY, board.KindAt(1, 1));
    EXPECT_TRUE(board.At(1, 1)->mBannedCells.empty());
    EXPECT_FALSE(board.At(1, 1)->mNotMovable);
    EXPECT_EQ(SQUARE_FIGURE_WITH_ROCK, board.KindAt(1, 2));
    EXPECT_TRUE(board.At(1, 2)->mNotMovable);
    EXPECT_EQ(1u, board.At(1, 2)->mBannedCells.size());
}

// dx and dy are the cell where the step ends, not an offset from its start.
std::shared_ptr<TrapGameHint> Step(float sx, float sy, float dx, float dy, bool over = false)
{
    auto hint = std::make_shared<TrapGameHint>();
    hint->mSx = sx;
    hint->mSy = sy;
    hint->mDx = dx;
    hint->mDy = dy;
    hint->mOver = over;
    return hint;
}

TEST(TrapBoardTest, StatueMovesMarkAndAdjustTheSolutionSteps)
{
    TrapBoard board;
    // This must be a reference: the steps assigned below have to reach the board, and the step it
    // inserts later has to show up here.
    auto& hints = board.GetHints();
    hints = {Step(1, 2, 1, 4), Step(3, 3, 3, 1), Step(0, 0, 2, 0)};
    hints[0]->mAlternatives = {Step(1, 2, 1, 3, true)};
    hints[2]->mAlternatives = {Step(0, 0, 0, 2)};

    // The alternative with "over" is taken: the next step, without alternatives, is done too.
    board.MatchHintMove(1, 2, 1, 3);
    EXPECT_TRUE(hints[0]->mDone);
    EXPECT_TRUE(hints[0]->mAlternatives[0]->mDone);
    EXPECT_TRUE(hints[1]->mDone);
    EXPECT_EQ(hints[2], board.NextHintStep());

    // A step along the planned line moves the step's start.
    board.MatchHintMove(0, 0, 1, 0);
    EXPECT_EQ(1.0f, hints[2]->mSx);
    EXPECT_EQ(1.0f, hints[2]->mAlternatives[0]->mSx);
    // A step off the line inserts a step back.
    board.MatchHintMove(1, 0, 1, 1);
    ASSERT_EQ(4u, hints.size());
    EXPECT_TRUE(hints[2]->StartsAt(1, 1));
    EXPECT_TRUE(hints[2]->EndsAt(1, 0));
    // Making the step back finishes the inserted step, and the next move finishes the original
    // one, so no step is left.
    board.MatchHintMove(1, 1, 1, 0);
    board.MatchHintMove(1, 0, 2, 0);
    EXPECT_EQ(nullptr, board.NextHintStep());

    // An over-alternative before a step with alternatives rewrites that step.
    TrapBoard other;
    other.GetHints() = {Step(1, 2, 1, 4), Step(3, 3, 3, 1)};
    other.GetHints()[0]->mAlternatives = {Step(1, 2, 1, 3, true)};
    other.GetHints()[1]->mAlternatives = {Step(2, 3, 2, 0)};
    // The second step was (3, 3) to (3, 1). It is not marked done this time but takes over the
    // start and end of its own alternative, (2, 3) to (2, 0).
    other.MatchHintMove(1, 2, 1, 3);
    EXPECT_FALSE(other.GetHints()[1]->mDone);
    EXPECT_TRUE(other.GetHints()[1]->StartsAt(2, 3));
    EXPECT_TRUE(other.GetHints()[1]->EndsAt(2, 0));
}

} // namespace
} // namespace Mivo
