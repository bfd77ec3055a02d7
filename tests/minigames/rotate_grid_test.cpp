// The rotate minigame's model without the game: turning pieces, what connects, tracing the flow, the grid's
// bounds, the level texts and the level variables read into the grid, damaged levels included, and the layout of
// the field.
#include "game/minigames/RotateGame.h"

#include "scene/Scene.h"
#include "scene/SceneVar.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Mivo {
namespace {

// Only the two openings are set; the neighbour links stay as PipeTile makes them. The order of a
// and b matters, because the tests check which opening is the first.
PipeTile Piece(int a, int b)
{
    PipeTile tile;
    tile.mOpeningA = static_cast<uint8_t>(a);
    tile.mOpeningB = static_cast<uint8_t>(b);
    return tile;
}

// The sides count clockwise from 0 for up: 1 is right, 2 down, 3 left. A turn adds one to each
// opening modulo four and keeps first and second apart, so the elbow (3, 0) becomes (0, 1) and not
// (1, 0).
TEST(RotatePipeTile, TurnsClockwiseAndFourTurnsRestoreAPiece)
{
    struct Case {
        const char* mName;
        int mA, mB;
        int mTurnedA, mTurnedB;
    };
    const Case cases[] = {
        {"straight up-down", 2, 0, 3, 1},
        {"straight, read the other way", 0, 2, 1, 3},
        {"elbow left-up", 3, 0, 0, 1},
        {"elbow right-down", 1, 2, 2, 3},
    };
    for (const Case& c : cases) {
        PipeTile tile = Piece(c.mA, c.mB);
        tile.Rotate();
        EXPECT_EQ(tile.mOpeningA, c.mTurnedA) << c.mName;
        EXPECT_EQ(tile.mOpeningB, c.mTurnedB) << c.mName;
        // HasOpening has to take a side modulo four. For the first case the second argument is 1 +
        // 4 = 5, which must count as side 1.
        EXPECT_TRUE(tile.HasOpening(c.mTurnedA) && tile.HasOpening(c.mTurnedB + 4)) << c.mName;
        // With the turn above these three make four, so both openings must be back in their own
        // places and not swapped.
        tile.Rotate();
        tile.Rotate();
        tile.Rotate();
        EXPECT_EQ(tile.mOpeningA, c.mA) << c.mName;
        EXPECT_EQ(tile.mOpeningB, c.mB) << c.mName;
    }
}

TEST(RotatePipeTile, TwoPiecesConnectOnlyWhenEachIsOpenTowardsTheOther)
{
    struct Case {
        const char* mName;
        int mLeftA, mLeftB;
        int mRightA, mRightB;
        bool mConnected;
    };
    // The left piece needs side 1 and the right piece side 3. In the second row the left one, (3,
    // 1), is open to the right, but its partner (0, 2) has no side 3, so nothing connects.
    const Case cases[] = {
        {"straight left-right into elbow left-up", 3, 1, 3, 0, true},
        {"only the left one is open", 3, 1, 0, 2, false},
        {"only the right one is open", 0, 2, 3, 0, false},
        {"neither", 0, 2, 0, 1, false},
    };
    for (const Case& c : cases) {
        PipeTile left = Piece(c.mLeftA, c.mLeftB);
        PipeTile right = Piece(c.mRightA, c.mRightB);
        // The two pieces are linked by hand in both directions, without a PipeGrid, so the result
        // depends on nothing but their openings.
        left.mNeighbour[PipeTile::kRight] = &right;
        right.mNeighbour[PipeTile::kLeft] = &left;
        EXPECT_EQ(left.NextConnected() == &right, c.mConnected) << c.mName;
        // The flow never turns back into the cell it came from.
        right.mPrevious = &left;
        // This holds in every case: the left piece is ruled out as the previous one, and the right
        // piece has no other neighbour. In the first case its side 3 leads back and its side 0
        // leads nowhere.
        EXPECT_EQ(right.NextConnected(), nullptr) << c.mName;
    }
}

// A grid of w x h straight up-down pieces, entered from above column 0 and left below it.
struct Column {
    // The tiles hold raw pointers to one another, from the grid's edge to the endpoints and back,
    // so a Column must stay where it was built; a copy would still point into the first one. The
    // checks are EXPECT and not ASSERT because ASSERT returns from its function, which a
    // constructor does not allow.
    Column(int w, int h)
    {
        grid.Resize(w, h);
        grid.LinkCells();
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                grid.TileAt(c, r).mOpeningA = PipeTile::kDown;
                grid.TileAt(c, r).mOpeningB = PipeTile::kUp;
            }
        // Endpoints are named by the frame around the grid, in which column 0 is x = 1. Row 0 lies
        // above the field and h + 1 below it, so a grid three rows high has its exit at (1, 4).
        EXPECT_TRUE(grid.PlaceEndpoint(start, 1, 0));
        EXPECT_TRUE(grid.PlaceEndpoint(end, 1, h + 1));
        // The start is its own predecessor, which is also the state the level tests expect after
        // LoadLevel.
        start.mPrevious = &start;
        start.LinkNeighbours();
        end.LinkNeighbours();
    }
    PipeGrid grid;
    PipeTile start;
    PipeTile end;
};

TEST(RotatePipeTile, TheFlowRunsToTheExitAndARotatingPieceStopsIt)
{
    Column column(2, 3);
    // Flow returns the last tile it reaches. Here it goes from the start through (0, 0), (0, 1)
    // and (0, 2) to the end, and it writes mPrevious on the way, as the next check shows.
    EXPECT_EQ(column.start.Flow(), &column.end);
    EXPECT_EQ(column.end.mPrevious, &column.grid.TileAt(0, 2));

    column.grid.TileAt(0, 1).mRotating = true;
    EXPECT_EQ(column.start.Flow(), &column.grid.TileAt(0, 0)) << "the trace stops in front of the turning piece";
    column.grid.TileAt(0, 1).mRotating = false;
    // The turn makes (2, 0) into (3, 1), a piece lying across, with no opening towards (0, 0). The
    // trace is repeated on the same tiles, so links left by an earlier run must not lead it on.
    column.grid.TileAt(0, 1).Rotate();
    EXPECT_EQ(column.start.Flow(), &column.grid.TileAt(0, 0)) << "a turned piece breaks the way";
}

TEST(RotatePipeTile, AnElbowOnTheCellOfBothEndpointsSolvesTheStage)
{
    PipeGrid grid;
    grid.Resize(3, 3);
    grid.LinkCells();
    PipeTile start;
    PipeTile end;
    // In from the top of (0, 0), out to its left.
    ASSERT_TRUE(grid.PlaceEndpoint(start, 1, 0));
    // The frame position (0, 1) lies left of row 0. Both endpoints therefore hang on the same
    // cell, one on its upper side and one on its left side.
    ASSERT_TRUE(grid.PlaceEndpoint(end, 0, 1));
    start.mPrevious = &start;
    start.LinkNeighbours();
    end.LinkNeighbours();
    PipeTile& cell = grid.TileAt(0, 0);
    cell.mOpeningA = PipeTile::kLeft;
    // Up is deliberately the second opening, so that mEnteredViaA has to come out false; with the
    // two swapped the flow would take the same way but enter through the first.
    cell.mOpeningB = PipeTile::kUp;
    EXPECT_EQ(start.Flow(), &end);
    EXPECT_TRUE(cell.mEnteredViaA == false) << "entered through the top, its second opening";
}

TEST(RotatePipeTile, EndpointsByTheFrameAroundTheGrid)
{
    // For 5 x 4 cells the frame runs from 0 to 6 across and from 0 to 5 down. The top and bottom
    // edges win over the sides, and the column x - 1 is then held inside the grid: at the corner
    // (6, 0), 6 - 1 = 5 becomes column 4. The direction is the side on which the endpoint opens
    // into the field.
    struct Case {
        const char* mName;
        int mX, mY;
        bool mPlaced;
        int mDirection;
        int mColumn, mRow;
    };
    // A 5 x 4 grid.
    const Case cases[] = {
        {"above column 0", 1, 0, true, PipeTile::kDown, 0, 0},
        {"the top left corner", 0, 0, true, PipeTile::kDown, 0, 0},
        {"below column 0", 1, 5, true, PipeTile::kUp, 0, 3},
        {"left of row 1", 0, 2, true, PipeTile::kRight, 0, 1},
        {"right of row 1", 6, 2, true, PipeTile::kLeft, 4, 1},
        {"the top right corner names the last column", 6, 0, true, PipeTile::kDown, 4, 0},
        {"the bottom right corner names the last column", 6, 5, true, PipeTile::kUp, 4, 3},
        {"inside the grid", 2, 2, false, -1, -1, -1},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh grid, since placing an endpoint also writes a link into the edge
        // cell.
        PipeGrid grid;
        grid.Resize(5, 4);
        grid.LinkCells();
        PipeTile endpoint;
        EXPECT_EQ(grid.PlaceEndpoint(endpoint, c.mX, c.mY), c.mPlaced) << c.mName;
        // A placed endpoint touches exactly one cell, and a refused one must be left without
        // links.
        int linked = 0;
        for (PipeTile* n : endpoint.mNeighbour)
            linked += n != nullptr ? 1 : 0;
        if (!c.mPlaced) {
            EXPECT_EQ(linked, 0) << c.mName;
            continue;
        }
        EXPECT_EQ(linked, 1) << c.mName;
        // Both openings name the same side, so an endpoint is open only towards the field.
        EXPECT_EQ(endpoint.mOpeningA, c.mDirection) << c.mName;
        EXPECT_EQ(endpoint.mOpeningB, c.mDirection) << c.mName;
        PipeTile& edge = grid.TileAt(c.mColumn, c.mRow);
        EXPECT_EQ(endpoint.mNeighbour[c.mDirection], &edge) << c.mName;
        // The link must exist from both ends, or a trace could enter the grid from the start but
        // never step out of it to the end.
        EXPECT_EQ(edge.mNeighbour[PipeTile::Opposite(c.mDirection)], &endpoint) << c.mName;
    }
}

TEST(RotatePipeGrid, ACellOutsideTheGridThrowsTheIntOne)
{
    PipeGrid grid;
    grid.Resize(3, 2);
    // Each pair is one step past an edge: column 3 equals the width and row 2 equals the height,
    // so both limits are exclusive.
    for (const auto& at : {std::make_pair(-1, 0), std::make_pair(3, 0), std::make_pair(0, 2), std::make_pair(0, -1)}) {
        // EXPECT_THROW checks only the type of what is thrown; the explicit catch is needed to
        // check its value as well.
        try {
            grid.TileAt(at.first, at.second);
            ADD_FAILURE() << at.first << ", " << at.second << " did not throw";
        } catch (int thrown) {
            EXPECT_EQ(thrown, 1);
        }
        EXPECT_THROW(grid.KindAt(at.first, at.second), int);
    }
    EXPECT_NO_THROW(grid.TileAt(2, 1));
    // After shrinking to nothing even (0, 0) is outside, so a cell left from the earlier size must
    // not be handed out.
    grid.Resize(0, 0);
    EXPECT_THROW(grid.TileAt(0, 0), int);
}

TEST(RotateLevelText, RowTokensGiveTheKinds)
{
    struct Case {
        const char* mName;
        std::string mText;
        int mWidth;
        std::vector<int> mKinds;
    };
    // Kind 2 is a straight piece, 1 an elbow, and 0 a cell left open. The byte strings are split
    // into several literals because a hex escape takes in every hex digit that follows: without
    // the split, the 1 after \x01 and the D after \xff would become part of the escape.
    const Case cases[] = {
        {"one or two blanks between, x an elbow, the fifth left to chance", "D  1 x D", 5, {2, 1, 1, 2, 0}},
        {"more tokens than the width", "D D 1 1 D D", 4, {2, 2, 1, 1}},
        {"only an upper-case D alone is straight", "d DD D. D", 4, {1, 1, 1, 2}},
        {"tabs, control and high bytes separate", "\tD\x01" "1\x80\xff" "D\n", 4, {2, 1, 2, 0}},
        {"empty", "", 3, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The size of the vector is the row's width, and its zeros are what remains where the text
        // has too few tokens.
        std::vector<int> kinds(static_cast<size_t>(c.mWidth), 0);
        TRotateGame::ReadRowKinds(c.mText, kinds);
        EXPECT_EQ(kinds, c.mKinds) << c.mName;
    }
}

TEST(RotateLevelText, HintRowsEnterTheirSteps)
{
    using Table = TRotateGame::HintTable;
    struct Case {
        const char* mName;
        std::vector<std::string> mRows;
        Table mTable;
    };
    // A step maps to its column and row. Dropped tokens still use up a column: in "1 x 2 3z" the 2
    // is the third token and lands in column 2. Negative steps are kept, so -4 stands at column 1
    // after the number that is too large.
    const Case cases[] = {
        {"step 3 at (2, 1); zeros enter nothing", {"", "0 0 3 0 0"}, {{3, {2.0f, 1.0f}}}},
        {"a repeated step keeps the later cell", {"1 0 2", "0  2 0"}, {{1, {0.0f, 0.0f}}, {2, {1.0f, 1.0f}}}},
        {"a token that is no integer is dropped", {"1 x 2 3z"}, {{1, {0.0f, 0.0f}}, {2, {2.0f, 0.0f}}}},
        {"a token past the row's width is dropped", {"0 0 0 0 0 7"}, {}},
        {"an integer out of range is dropped", {"99999999999 -4"}, {{-4, {1.0f, 0.0f}}}},
    };
    for (const Case& c : cases) {
        // All rows of a case go into one table, which is how the 2 in the second row at (1, 1)
        // replaces the 2 first read at (2, 0).
        Table table;
        for (size_t r = 0; r < c.mRows.size(); ++r)
            TRotateGame::ReadHintRow(c.mRows[r], static_cast<int>(r), 5, table);
        EXPECT_EQ(table, c.mTable) << c.mName;
    }
}

TEST(RotateFieldLayout, OriginAndScaleOfTheField)
{
    struct Case {
        const char* mName;
        int mWidth, mHeight, mCellWidth, mCellHeight;
        int mOriginX, mOriginY;
        float mScale;
        bool mScaled;
    };
    // The origin is the centre of the first cell when the field is centred on zero: four columns
    // of 100 give -(3 * 100) / 2 = -150. The scale brings the height to 420, so three rows of 100
    // give 420 / 300 = 1.4. For cells of 15, -45 / 2 is -22.5 and becomes -22. A cell size of zero
    // must not be divided by.
    const Case cases[] = {
        {"4 x 3 of 100", 4, 3, 100, 100, -150, -100, 1.4f, true},
        {"420 high", 5, 5, 84, 84, -168, -168, 1.0f, false},
        {"halves truncated towards zero", 4, 2, 15, 15, -22, -7, 14.0f, true},
        {"no cell picture", 4, 3, 0, 0, 0, 0, 1.0f, false},
    };
    for (const Case& c : cases) {
        const TRotateGame::sFieldLayout layout = TRotateGame::FieldLayout(c.mWidth, c.mHeight, c.mCellWidth,
                                                                          c.mCellHeight);
        EXPECT_EQ(layout.mOriginX, c.mOriginX) << c.mName;
        EXPECT_EQ(layout.mOriginY, c.mOriginY) << c.mName;
        EXPECT_FLOAT_EQ(layout.mScale, c.mScale) << c.mName;
        EXPECT_EQ(layout.mScaled, c.mScaled) << c.mName;
    }
}

// The level variables of a scene, read into a game that is never shown.
class RotateLevelTest : public ::testing::Test {
protected:
    void Var(const std::string& name, const std::string& value)
    {
        mGame.GetOwnScene()->AddVar(name, std::make_shared<sVar>(value));
    }
    void Struct(const std::string& name, const std::vector<sNamedSubVar>& members)
    {
        mGame.GetOwnScene()->AddVar(name, std::make_shared<sVar>(members));
    }
    // The sizes are passed as text, so a test can also give values that are no proper number.
    void Level(int stage, const std::string& width, const std::string& height)
    {
        Struct("Level" + std::to_string(stage), {{"Width", width}, {"Height", height}});
    }
    // The endpoint's side and the cell it opens into.
    void ExpectEndpoint(PipeTile& endpoint, int direction, int column, int row, const char* what)
    {
        EXPECT_EQ(endpoint.mOpeningA, direction) << what;
        // TileAt throws outside the grid, so the cell is checked first. A failed ASSERT leaves
        // only this helper, and the test that called it goes on.
        ASSERT_TRUE(mGame.GetGrid().Contains(column, row)) << what;
        EXPECT_EQ(endpoint.mNeighbour[direction], &mGame.GetGrid().TileAt(column, row)) << what;
    }
    void ExpectBuiltIn(const char* what)
    {
        ASSERT_EQ(mGame.GetWidth(), 5) << what;
        ASSERT_EQ(mGame.GetHeight(), 5) << what;
        const int row2[5] = {2, 1, 0, 2, 1};
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(mGame.GetGrid().KindAt(c, 2), row2[c]) << what;
        ExpectEndpoint(mGame.GetStart(), PipeTile::kRight, 0, 2, what);
        ExpectEndpoint(mGame.GetEnd(), PipeTile::kLeft, 4, 2, what);
        EXPECT_EQ(mGame.GetStart().mPrevious, &mGame.GetStart()) << what;
        EXPECT_TRUE(mGame.GetHints().empty()) << what;
    }

    // GoogleTest builds a new fixture for every test, so variables added to this game's scene do
    // not reach the next one.
    TRotateGame mGame{nullptr, "properties/SceneRotateTest.xml"};
};

TEST_F(RotateLevelTest, RowsHintsAndDefaultEndpoints)
{
    Level(0, "5", "4");
    // Rows are counted from 1 in the names and from 0 in the grid: L0_Y1 fills row 0, and
    // L0_Y2_HINT puts its step into row 1.
    Var("L0_Y1", "D  1 x D");
    Var("L0_Y2_HINT", "0 0 3 0 0");
    mGame.LoadLevel(0);
    ASSERT_EQ(mGame.GetWidth(), 5);
    ASSERT_EQ(mGame.GetHeight(), 4);
    const int row0[5] = {2, 1, 1, 2, 0};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(mGame.GetGrid().KindAt(c, 0), row0[c]) << c;
    EXPECT_EQ(mGame.GetGrid().KindAt(4, 3), 0) << "a missing row is left to chance";
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(mGame.GetHints(), (TRotateGame::HintTable{{3, {2.0f, 1.0f}}}));
    ExpectEndpoint(mGame.GetStart(), PipeTile::kDown, 0, 0, "entry above (0, 0)");
    ExpectEndpoint(mGame.GetEnd(), PipeTile::kUp, 0, 3, "exit below (0, 3)");
    EXPECT_EQ(mGame.GetStart().mPrevious, &mGame.GetStart());
}

TEST_F(RotateLevelTest, EndpointsAreClampedIntoTheFrame)
{
    Level(2, "5", "4");
    Struct("L2_Start", {{"x", "7"}, {"y", "2"}});
    Struct("L2_End", {{"x", "-3"}, {"y", "9.7"}});
    mGame.LoadLevel(2);
    // A 5 x 4 grid ends its frame at 6 and 5. The first point becomes (6, 2), right of row 1; the
    // second becomes the bottom left corner, which opens upwards into (0, 3).
    ExpectEndpoint(mGame.GetStart(), PipeTile::kLeft, 4, 1, "(7, 2) is clamped to (6, 2)");
    ExpectEndpoint(mGame.GetEnd(), PipeTile::kUp, 0, 3, "(-3, 9.7) is clamped to (0, 5)");
}

TEST_F(RotateLevelTest, AMissingLevelPlaysTheBuiltInOne)
{
    Level(0, "3", "3");
    mGame.LoadLevel(0);
    // A hint is planted between the two loads, so the empty table afterwards proves that loading
    // clears what the previous level left behind.
    mGame.EditHints()[1] = {0.0f, 0.0f};
    mGame.LoadLevel(1);
    ExpectBuiltIn("no Level1");
}

TEST(RotateLevelDamaged, BadLevelDataLoadsWithoutACrash)
{
    struct Case {
        const char* mName;
        std::vector<std::pair<std::string, std::string>> mVars;
        std::vector<std::pair<std::string, std::vector<sNamedSubVar>>> mStructs;
        // Only true is checked. False means that the case makes no claim about which level is
        // played, just that what was loaded is consistent.
        bool mBuiltIn;
    };
    const Case cases[] = {
        {"width 0", {}, {{"Level0", {{"Width", "0"}, {"Height", "4"}}}}, true},
        {"negative height", {}, {{"Level0", {{"Width", "4"}, {"Height", "-2"}}}}, true},
        {"a size no screen can show", {}, {{"Level0", {{"Width", "100000"}, {"Height", "100000"}}}}, true},
        {"size not a number", {}, {{"Level0", {{"Width", "wide"}, {"Height", "tall"}}}}, false},
        {"hints past the grid and no numbers",
         {{"L0_Y1_HINT", "1 2 3 4 5 6 7 8"}, {"L0_Y2_HINT", "a b c"}, {"L0_Y9_HINT", "9"}},
         {{"Level0", {{"Width", "3"}, {"Height", "2"}}}},
         false},
        {"corner endpoints right of the grid", {},
         {{"Level0", {{"Width", "3"}, {"Height", "2"}}},
          {"L0_Start", {{"x", "4"}, {"y", "0"}}},
          {"L0_End", {{"x", "4"}, {"y", "3"}}}},
         false},
        {"endpoints inside the grid", {},
         {{"Level0", {{"Width", "3"}, {"Height", "3"}}}, {"L0_Start", {{"x", "2"}, {"y", "2"}}}},
         false},
        {"a plain value where a struct belongs", {{"Level0", "5"}, {"L0_Start", "1"}}, {}, true},
    };
    for (const Case& c : cases) {
        TRotateGame game(nullptr, "properties/SceneRotateTest.xml");
        for (const auto& v : c.mVars)
            game.GetOwnScene()->AddVar(v.first, std::make_shared<sVar>(v.second));
        for (const auto& s : c.mStructs)
            game.GetOwnScene()->AddVar(s.first, std::make_shared<sVar>(s.second));
        // A cell access out of bounds throws an int, so a wrong index while loading ends up here
        // as a failure.
        ASSERT_NO_THROW(game.LoadLevel(0)) << c.mName;
        EXPECT_GT(game.GetWidth(), 0) << c.mName;
        EXPECT_LE(game.GetWidth(), TRotateGame::kMaxSide) << c.mName;
        for (const auto& step : game.GetHints())
            EXPECT_TRUE(game.GetGrid().Contains(static_cast<int>(step.second.first),
                                                static_cast<int>(step.second.second)))
                << c.mName << ": step " << step.first;
        for (PipeTile* endpoint : {&game.GetStart(), &game.GetEnd()}) {
            for (PipeTile* n : endpoint->mNeighbour) {
                // A refused endpoint has null links, and these are allowed; what matters is where
                // the remaining ones point.
                if (n == nullptr || n == &game.GetStart() || n == &game.GetEnd())
                    continue;
                // The pointer is compared with the address of each cell and never followed, so a
                // stray one is reported without being read.
                bool inside = false;
                for (int r = 0; r < game.GetHeight(); ++r)
                    for (int col = 0; col < game.GetWidth(); ++col)
                        inside = inside || n == &game.GetGrid().TileAt(col, r);
                EXPECT_TRUE(inside) << c.mName << ": an endpoint points outside the grid";
            }
        }
        // The pieces may be random here, so the result is not compared; the trace only has to
        // finish without throwing.
        ASSERT_NO_THROW(game.GetStart().Flow()) << c.mName;
        if (c.mBuiltIn) {
            EXPECT_EQ(game.GetGrid().KindAt(0, 2), 2) << c.mName << ": the built-in level";
        }
    }
}

} // namespace
} // namespace Mivo
