// The trap level file reader: attributes and their conversions, the pieces and steps it builds, and the
// errors that end a read while keeping what was read before them.
#include "game/minigames/TrapBoard.h"
#include "support/SceneFiles.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

// Fixture whose tests write a small level file, load it into mBoard and ask the board what it
// holds. Several tests load more than once into the same board, so they also rely on a load
// replacing the earlier squares, hints and error text.
class TrapLevelTest : public SceneFilesTest {
protected:
    // Reads a level whose root holds the body; mRead is the reader's answer.
    TrapBoard& Read(const std::string& body, const std::string& root = "dimention=\"5\" stages_left=\"3\"")
    {
        // The declaration and the comment stand before the root so that each read through this
        // helper has to get past them first. The default root is a 5 x 5 board with 3 stages left.
        Write("level.xml", "<?xml version=\"1.0\"?>\n<!-- a stage -->\n<TrapLevelDefinition " + root + ">\n" +
                               body + "\n</TrapLevelDefinition>\n");
        mRead = mBoard.LoadLevel("level.xml");
        return mBoard;
    }

    TrapBoard mBoard;
    bool mRead = false;
};

TEST_F(TrapLevelTest, RootGivesTheBoardAndTheStagesLeft)
{
    Read("");
    EXPECT_TRUE(mRead) << mBoard.GetLevelError();
    EXPECT_EQ(5, mBoard.GetDimension());
    EXPECT_EQ(3, mBoard.GetStagesLeft());
    // With no elements in the body, the 25 cells must still exist and be empty.
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            EXPECT_EQ(SQUARE_EMPTY, mBoard.KindAt(x, y));
    EXPECT_TRUE(mBoard.GetHints().empty());
    EXPECT_TRUE(mBoard.GetLevelError().empty());
}

TEST_F(TrapLevelTest, PiecesAndTheirAttributes)
{
    // Rows and columns in the file count from 1 and the board's x and y from 0, so row 3, col 1
    // becomes the cell (0, 2). The column gives x and the row gives y.
    Read("<Character row=\"3\" col=\"1\"/>\n"
         "<FigureFire row=\"1\" col=\"2\" dir=\"d\"/>\n"
         "<FigureFire row=\"5\" col=\"5\" dir=\"x\"/>\n"
         "<Crystals row=\"4\" col=\"1\" distance=\"2\" vertical=\"TRUE\"/>\n"
         "<Crystals row=\"1\" col=\"5\" distance=\"3\" vertical=\"true\"/>\n"
         "<Obstacle row=\"1\" col=\"6\"/>\n"
         "<FigureSmall row=\"2\" col=\"2\" not_movable=\"false\" destroyed=\"\"/>\n"
         "<FigureWithRock row=\"2\" col=\"3\" block_fire=\"true\"/>\n"
         "<FigureWithRock row=\"2\" col=\"4\" block_fire=\"3,4\" banned_places=\"2,5;3;4,1\"/>\n"
         "<FigureWithRock row=\"3\" col=\"4\" block_fire=\"3,4,5\"/>\n"
         "<Obstacle row=\"5\" col=\"1\"/>\n"
         "<FigureSmall row=\"5\" col=\"1\"/>");
    ASSERT_TRUE(mRead) << mBoard.GetLevelError();
    EXPECT_EQ(SQUARE_CHARACTER, mBoard.KindAt(0, 2));
    EXPECT_EQ(SQUARE_FIGURE_FIRE, mBoard.KindAt(1, 0));
    ASSERT_EQ(1u, mBoard.GetFires().size()) << "an unknown direction makes no fire record";
    const FireFigure& fire = *mBoard.GetFires().front();
    EXPECT_EQ(1, fire.mX);
    EXPECT_EQ(0, fire.mY);
    EXPECT_EQ(TRAP_DOWN, fire.mDirection);
    // The small statue at (1, 1) stands right below this one, yet the reach is still 5, the
    // board's dimension. Reading places the pieces without shortening the fire by what stands in
    // its way.
    EXPECT_EQ(5, fire.mReach);
    EXPECT_EQ(5, fire.mVisibleLength);
    EXPECT_FALSE(fire.mShooting);
    EXPECT_FALSE(fire.mHitsRock);

    EXPECT_FALSE(mBoard.At(0, 3)->mVertical) << "only the exact text true";
    EXPECT_EQ(2, mBoard.At(0, 3)->mDistance);
    EXPECT_TRUE(mBoard.At(4, 0)->mVertical);
    // The square keeps its own place counted from 0 too: row 2, col 2 is stored as 1 and 1.
    EXPECT_EQ(1, mBoard.At(1, 1)->mCol);
    EXPECT_EQ(1, mBoard.At(1, 1)->mRow);

    // For not_movable and destroyed the text is ignored: "false" and an empty text both set the
    // flag, unlike vertical, which compares its text.
    EXPECT_TRUE(mBoard.At(1, 1)->mNotMovable) << "a flag by its presence";
    EXPECT_TRUE(mBoard.At(1, 1)->mDestroyed);
    // The text true makes the whole statue block fire and leaves the cell list empty.
    EXPECT_TRUE(mBoard.At(2, 1)->mBlockFire);
    EXPECT_TRUE(mBoard.At(2, 1)->mBlockFireCells.empty());
    // A pair is column, then row: "3,4" becomes the cell (2, 3), and the general flag stays off
    // because the blocking is tied to that cell. In "2,5;3;4,1" the middle entry is no pair and is
    // dropped without an error, which leaves (1, 4) and (3, 0).
    const Square& listed = *mBoard.At(3, 1);
    EXPECT_FALSE(listed.mBlockFire);
    EXPECT_EQ((std::vector<TrapCell>{{2, 3}}), listed.mBlockFireCells);
    EXPECT_EQ((std::vector<TrapCell>{{1, 4}, {3, 0}}), listed.mBannedCells);
    // Three numbers are not a pair either, but here the text falls back to the general flag
    // instead of being dropped.
    EXPECT_TRUE(mBoard.At(3, 2)->mBlockFire);
    EXPECT_TRUE(mBoard.At(3, 2)->mBlockFireCells.empty());
    EXPECT_EQ(SQUARE_FIGURE_SMALL, mBoard.KindAt(0, 4)) << "the later square on a cell wins";
    EXPECT_EQ(SQUARE_FIGURE_FIRE, mBoard.KindAt(4, 4)) << "a statue without a known direction stays a statue";
    // The obstacle at column 6 of a 5 x 5 board went nowhere.
    int obstacles = 0;
    // The count of zero also needs the obstacle first read at (0, 4) to be replaced by the small
    // statue there, not kept beside it.
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            obstacles += mBoard.KindAt(x, y) == SQUARE_OBSTACLE;
    EXPECT_EQ(0, obstacles);
}

TEST_F(TrapLevelTest, HintsAndTheirAlternatives)
{
    // A Hint inside another Hint is an alternative to it; one directly under the root is a main
    // step. The coordinates lose 1 like the pieces' do, so sx 2, sy 3 starts at (1, 2).
    Read("<Hint number=\"1\" sx=\"2\" sy=\"3\" dx=\"2\" dy=\"5\">\n"
         "  <Hint sx=\"2\" sy=\"3\" dx=\"2\" dy=\"4\" over=\"true\"/>\n"
         "  <Hint sx=\"2\" sy=\"3\" dx=\"2.5\" dy=\"4\" over=\"True\"/>\n"
         "</Hint>\n"
         "<Hint sx=\"4\" sy=\"4\" dx=\"1\" dy=\"4\"/>");
    ASSERT_TRUE(mRead) << mBoard.GetLevelError();
    ASSERT_EQ(2u, mBoard.GetHints().size());
    const TrapGameHint& main = *mBoard.GetHints()[0];
    EXPECT_EQ(1, main.mNumber);
    EXPECT_TRUE(main.StartsAt(1, 2));
    EXPECT_TRUE(main.EndsAt(1, 4));
    EXPECT_FALSE(main.mOver);
    ASSERT_EQ(2u, main.mAlternatives.size());
    EXPECT_TRUE(main.mAlternatives[0]->EndsAt(1, 3));
    EXPECT_TRUE(main.mAlternatives[0]->mOver);
    // Hint coordinates are fractions where a piece's row must be whole: 2.5 is kept as 1.5 and not
    // rounded to a cell. The text "True" does not set mOver, because the comparison is
    // case-sensitive.
    EXPECT_FLOAT_EQ(1.5f, main.mAlternatives[1]->mDx);
    EXPECT_FALSE(main.mAlternatives[1]->mOver);
    EXPECT_TRUE(mBoard.GetHints()[1]->mAlternatives.empty());
    // The number is optional and stays 0 when it is not given.
    EXPECT_EQ(0, mBoard.GetHints()[1]->mNumber);

    // An alternative with no main step before it is a main step.
    Read("<Obstacle row=\"1\" col=\"1\"><Hint sx=\"2\" sy=\"3\" dx=\"2\" dy=\"4\"/></Obstacle>");
    ASSERT_TRUE(mRead) << mBoard.GetLevelError();
    // The two main steps of the first read are gone, so the count is 1 and not 3.
    EXPECT_EQ(1u, mBoard.GetHints().size());
}

// Steps for one arrangement of the pieces stand apart from the solution: the hint takes the one of the
// arrangement on the board, an empty one says that she can walk to the end, and any other arrangement falls
// back to the solution's steps.
TEST_F(TrapLevelTest, StepsForAnArrangementOfThePieces)
{
    // The when text lists pieces as a letter with column and row from 1. The rock at row 2, col 2
    // is r2,2 and the small statue at row 3, col 2 is s2,3. The heroine has no entry, so where she
    // stands does not affect the match.
    Read("<Character row=\"1\" col=\"1\"/>\n"
         "<FigureWithRock row=\"2\" col=\"2\"/>\n"
         "<FigureSmall row=\"3\" col=\"2\"/>\n"
         "<Crystals row=\"5\" col=\"1\" distance=\"2\"/>\n"
         "<Hint number=\"1\" sx=\"2\" sy=\"2\" dx=\"4\" dy=\"2\"/>\n"
         "<Hint when=\"c1,5;r2,2;s2,3;c3,5\" sx=\"2\" sy=\"3\" dx=\"3\" dy=\"3\"/>\n"
         "<Hint when=\"s2,3;r3,2\" sx=\"1\" sy=\"1\" dx=\"1\" dy=\"1\"/>");
    ASSERT_TRUE(mRead) << mBoard.GetLevelError();
    ASSERT_EQ(1u, mBoard.GetHints().size()) << "not main steps";
    EXPECT_TRUE(mBoard.GetHints()[0]->mAlternatives.empty()) << "not alternatives";
    ASSERT_EQ(2u, mBoard.GetArrangementHints().size());
    // The file names just the left crystal, at (0, 4) with distance 2. The entry c3,5 is its
    // partner at (2, 4), so the pair is completed before the arrangement is compared.
    mBoard.CompleteCrystalPairs();
    EXPECT_EQ("c1,5;r2,2;s2,3;c3,5", mBoard.Arrangement()) << "column by column";
    ASSERT_NE(nullptr, mBoard.NextHintStep());
    // The arrangement's step starts at (1, 2), the solution's at (1, 1), so the start cell tells
    // which of the two was chosen.
    EXPECT_TRUE(mBoard.NextHintStep()->StartsAt(1, 2));
    EXPECT_TRUE(mBoard.NextHintStep()->EndsAt(2, 2));

    // The rock moves one column right, from r2,2 to r3,2. In the column order it now comes after
    // s2,3, and with the crystals still present neither when text matches.
    mBoard.MoveSquare(1, 1, 2, 1);
    EXPECT_EQ("c1,5;s2,3;r3,2;c3,5", mBoard.Arrangement());
    ASSERT_NE(nullptr, mBoard.NextHintStep());
    EXPECT_TRUE(mBoard.NextHintStep()->StartsAt(1, 1)) << "no step for this arrangement: the solution's";

    // Removing the left crystal takes its partner away too, which leaves exactly the second when
    // text. That step starts and ends on the same cell, and such a step is answered with null.
    mBoard.RemovePiece(0, 4);
    EXPECT_EQ("s2,3;r3,2", mBoard.Arrangement()) << "a broken pair is gone";
    EXPECT_EQ(nullptr, mBoard.NextHintStep()) << "an empty step: she walks to the end";
}

TEST_F(TrapLevelTest, ErrorsEndTheReadAndKeepWhatCameBefore)
{
    // These two elements are sound and come before the bad one in each case, so they must survive
    // the error.
    const std::string before = "<Obstacle row=\"1\" col=\"1\"/>\n<Hint sx=\"1\" sy=\"2\" dx=\"1\" dy=\"3\"/>\n";
    struct Case {
        const char* mBody;
        const char* mError; // empty: a conversion error
    };
    // The first five cases end with a fixed message, the others while a text is converted.
    // Conversion is strict: a space on either side, a plus sign, a fraction in a whole number, an
    // empty text or trailing letters all fail. The second case lacks both sx and dx, and sx is the
    // one reported.
    const Case cases[] = {
        {"<Hint sx=\"2\" sy=\"3\" dx=\"2\"/>", "Brak atrybtu 'dy'"},
        {"<Hint sy=\"3\" dy=\"3\"/>", "Brak atrybtu 'sx'"},
        {"<Obstacle col=\"2\"/>", "Brak atrybtu 'row'"},
        {"<Obstacle row=\"2\"/>", "Brak atrybtu 'col'"},
        {"<Statue row=\"2\" col=\"2\"/>", "Nieoczekiwana sekcja 'Statue'"},
        {"<FigureWithRock row=\"2\" col=\"2\" banned_places=\"a,5\"/>", ""},
        {"<FigureWithRock row=\"2\" col=\"2\" block_fire=\"3,x\"/>", ""},
        {"<Obstacle row=\" 2\" col=\"2\"/>", ""},
        {"<Obstacle row=\"2 \" col=\"2\"/>", ""},
        {"<Obstacle row=\"+2\" col=\"2\"/>", ""},
        {"<Obstacle row=\"2.0\" col=\"2\"/>", ""},
        {"<Crystals row=\"2\" col=\"2\" distance=\"\"/>", ""},
        {"<Hint sx=\"2\" sy=\"3\" dx=\"2\" dy=\"4x\"/>", ""},
        {"<Hint sx=\"nan\" sy=\"3\" dx=\"2\" dy=\"4\"/>", ""},
        {"<Hint number=\"one\" sx=\"2\" sy=\"3\" dx=\"2\" dy=\"4\"/>", ""},
    };
    // The board is shared by the cases, so finding exactly one hint each time also shows that
    // hints do not pile up from load to load.
    for (const Case& c : cases) {
        Read(before + c.mBody + "\n<Obstacle row=\"5\" col=\"5\"/>");
        EXPECT_FALSE(mRead) << c.mBody;
        if (*c.mError) {
            EXPECT_EQ(c.mError, mBoard.GetLevelError()) << c.mBody;
        } else {
            EXPECT_FALSE(mBoard.GetLevelError().empty()) << c.mBody;
        }
        EXPECT_EQ(SQUARE_OBSTACLE, mBoard.KindAt(0, 0)) << c.mBody;
        EXPECT_EQ(1u, mBoard.GetHints().size()) << c.mBody;
        // In several cases row and col are good and a later attribute fails. The cell still stays
        // empty, so a piece goes on the board only once its attributes have been read.
        EXPECT_EQ(SQUARE_EMPTY, mBoard.KindAt(1, 1)) << c.mBody;
        EXPECT_EQ(SQUARE_EMPTY, mBoard.KindAt(4, 4)) << "nothing after the error: " << c.mBody;
    }
}

TEST_F(TrapLevelTest, RootErrorsLeaveNoBoard)
{
    struct Case {
        const char* mRoot;
        const char* mError; // empty: a conversion error or a size out of range
        int mStagesLeft;
    };
    // Both attributes are needed before a board is built: a good dimention of 4 gives nothing when
    // stages_left is missing or is no number. The sizes 0, -1 and 1000 are numbers but out of
    // range, while 99999999999 does not fit an int.
    const Case cases[] = {
        {"stages_left=\"2\"", "Brak atrybtu 'dimention'", 0},
        {"dimention=\"4\"", "Brak atrybtu 'stages_left'", 0},
        {"dimention=\"0\" stages_left=\"2\"", "", 0},
        {"dimention=\"-1\" stages_left=\"2\"", "", 0},
        {"dimention=\"1000\" stages_left=\"2\"", "", 0},
        {"dimention=\"99999999999\" stages_left=\"2\"", "", 0},
        {"dimention=\"four\" stages_left=\"2\"", "", 0},
        {"dimention=\"4\" stages_left=\"two\"", "", 0},
    };
    for (const Case& c : cases) {
        Read("<Obstacle row=\"1\" col=\"1\"/>\n<Hint sx=\"1\" sy=\"2\" dx=\"1\" dy=\"3\"/>", c.mRoot);
        EXPECT_FALSE(mRead) << c.mRoot;
        if (*c.mError) {
            EXPECT_EQ(c.mError, mBoard.GetLevelError()) << c.mRoot;
        }
        EXPECT_FALSE(mBoard.GetLevelError().empty()) << c.mRoot;
        EXPECT_FALSE(mBoard.IsBuilt()) << c.mRoot;
        // The body is well formed, so a missing hint means that reading stopped at the root.
        EXPECT_TRUE(mBoard.GetHints().empty()) << c.mRoot;
        EXPECT_EQ(c.mStagesLeft, mBoard.GetStagesLeft()) << c.mRoot;
        // A board without cells answers every rule quietly.
        mBoard.ComputePassable();
        EXPECT_FALSE(mBoard.IsPassable(0, 0));
        TrapCell found;
        EXPECT_FALSE(mBoard.FindAlongLine(TRAP_RIGHT, 0, 0, SQUARE_OBSTACLE, found, 0));
        // Without cells the answer is yes: nothing on the board speaks against the push.
        EXPECT_TRUE(mBoard.IsPushSafe(0, 0, 1, 0));
    }
    // The largest board is read.
    Read("", "dimention=\"32\" stages_left=\"1\"");
    EXPECT_TRUE(mRead);
    EXPECT_EQ(32, mBoard.GetDimension());
}

// Numbers at the ends of an int's range read, land off the board or span past it, and no rule overflows.
TEST_F(TrapLevelTest, ExtremeNumbersStayOffTheBoard)
{
    // Turning a row into an index takes 1 from it, which for the smallest int would overflow. The
    // crystals' distances pose the same danger when added to a cell.
    Read("<Obstacle row=\"-2147483648\" col=\"2\"/>\n"
         "<Obstacle row=\"2147483647\" col=\"2\"/>\n"
         "<Character row=\"1\" col=\"1\"/>\n"
         "<Crystals row=\"3\" col=\"1\" distance=\"2147483647\"/>\n"
         "<Crystals row=\"4\" col=\"1\" distance=\"-2147483648\" vertical=\"true\"/>\n"
         "<FigureWithRock row=\"2\" col=\"2\" banned_places=\"-2147483648,1;2147483647,2\" destroyed=\"\"/>\n"
         "<Hint sx=\"1e30\" sy=\"-1e30\" dx=\"3\" dy=\"3\"/>");
    ASSERT_TRUE(mRead) << mBoard.GetLevelError();
    EXPECT_EQ(SQUARE_EMPTY, mBoard.KindAt(1, 0));
    // Both pairs are kept although neither is a cell of this board; the list is not filtered while
    // reading.
    EXPECT_EQ(2u, mBoard.At(1, 1)->mBannedCells.size());
    // The pairs come first, since the bolts between crystals decide which cells ComputePassable
    // closes.
    mBoard.CompleteCrystalPairs();
    mBoard.SetHeroine(0, 0);
    mBoard.ComputePassable();
    for (int x = 0; x < 5; ++x)
        EXPECT_FALSE(mBoard.IsPassable(x, 2)) << "the pair's bolt ends at the board's edge";
    int px = 0;
    int py = 0;
    // A partner far off the board counts as none, although the bolt towards it still closes the
    // row.
    EXPECT_FALSE(mBoard.CrystalPartner(0, 2, px, py));
    EXPECT_FALSE(mBoard.CrystalPartner(0, 3, px, py));
    EXPECT_TRUE(mBoard.IsPushSafe(1, 1, 1, 2));
    EXPECT_TRUE(mBoard.IsPushSafe(1, 1, 2, 1));
    ASSERT_EQ(1u, mBoard.GetHints().size());
    int cell = 0;
    // A float as large as 1e30 has no int value, and converting it would be undefined, so CellOf
    // has to refuse it before the conversion. The plain 3 is stored as 2 and gives cell 2.
    EXPECT_FALSE(mBoard.CellOf(mBoard.GetHints()[0]->mSx, cell));
    EXPECT_FALSE(mBoard.CellOf(mBoard.GetHints()[0]->mSy, cell));
    EXPECT_TRUE(mBoard.CellOf(mBoard.GetHints()[0]->mDx, cell));
    EXPECT_EQ(2, cell);
}

TEST_F(TrapLevelTest, FileAndRootErrors)
{
    // These cases call LoadLevel directly, because Read would wrap the text in a correct root.
    EXPECT_FALSE(mBoard.LoadLevel("no_such_level.xml"));
    EXPECT_EQ("Nie mozna otworzyc pliku 'no_such_level.xml'", mBoard.GetLevelError());

    Write("wrong.xml", "<TrapLevel dimention=\"5\" stages_left=\"1\"/>");
    EXPECT_FALSE(mBoard.LoadLevel("wrong.xml"));
    // The literal is split after \xB3 because a hex escape takes in each hex digit that follows,
    // and the e of the next letters is one.
    EXPECT_EQ("Oczekiwa\xB3"
              "em sekcji 'TrapLevelDefinition' a dosta\xB3"
              "em 'TrapLevel'",
              mBoard.GetLevelError());

    // A closing tag ahead of the root is reported by its name, and the good root behind it is not
    // reached.
    Write("end.xml", "</Stray><TrapLevelDefinition dimention=\"5\" stages_left=\"1\"/>");
    EXPECT_FALSE(mBoard.LoadLevel("end.xml"));
    EXPECT_EQ("Nieoczekiwana sekcja 'Stray'", mBoard.GetLevelError());

    Write("empty.xml", "");
    EXPECT_FALSE(mBoard.LoadLevel("empty.xml"));
    EXPECT_FALSE(mBoard.IsBuilt());

    Write("cut.xml", "<TrapLevelDefinition dimention=\"5\" stages_left=\"1\"><Obstacle row=\"2\" col=\"2\"/><Obst");
    // The answer for a file cut off inside a tag is left unchecked; what counts is that the
    // complete piece before the cut is on the board.
    mBoard.LoadLevel("cut.xml");
    EXPECT_EQ(SQUARE_OBSTACLE, mBoard.KindAt(1, 1));
}

} // namespace
} // namespace Mivo
