// The labyrinth's level on its own: the level file and its tiles, refused files, the cursor cells, the grid
// search's ways, and the rules of a run, a bump and the walk back.
#include "game/minigames/LabHint.h"
#include "game/minigames/Labirynth.h"
#include "game/minigames/PathFinder.h"
#include "tools/qm-data/Labyrinth.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace {

using DataGen::LabyrinthData::MapBytes;
using Map = std::vector<std::string>;

// A 1 x 1 tile level: the four wall bytes and key bytes as given, start (0, 0), exit (1, 1).
std::vector<uint8_t> OneTile(const std::vector<uint8_t>& walls, const std::vector<uint8_t>& keys = {0, 0, 0, 0})
{
    // The file layout is six 32-bit header values (width and height in tiles, then start and exit
    // in cells), followed by four wall bytes and four key bytes per tile. A tile is 2 x 2 cells,
    // so exit (1, 1) is the last cell of this single tile, and the whole file is 24 + 8 = 32
    // bytes.
    std::vector<uint8_t> bytes;
    // Each value goes out low byte first. It is made unsigned before the shift so that a negative
    // value would split into its plain bit pattern.
    for (const int32_t value : {1, 1, 0, 0, 1, 1})
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>((static_cast<uint32_t>(value) >> shift) & 0xFFu));
    bytes.insert(bytes.end(), walls.begin(), walls.end());
    bytes.insert(bytes.end(), keys.begin(), keys.end());
    return bytes;
}

// Particle systems asked for, by name; none is made.
class RecordingSpawner : public ParticlesSpawner {
public:
    std::shared_ptr<PYX::pyxParticleSystem> Spawn(const std::string& name, float, float) override
    {
        // The name is noted before the null return, so a test can count effects without any
        // graphics. Every level built on this spawner therefore has to run with no particle system
        // in hand.
        mNames.push_back(name);
        return nullptr;
    }
    int Count(const std::string& name) const
    {
        int n = 0;
        for (const std::string& s : mNames)
            n += s == name ? 1 : 0;
        return n;
    }
    std::vector<std::string> mNames;
};

// Shared ground for the level tests: a level is loaded from a text map, driven by cursor clicks
// and by fixed 10 ms ticks, and its effects are read back from the recording spawner. No window or
// game object is involved.
class LabLevelTest : public ::testing::Test {
protected:
    // The generation counter is static in the path finder and so outlives a single test. Resetting
    // it keeps each test independent of how many searches ran before it.
    void SetUp() override { cPathFinder::ResetGenerations(); }

    // The map loaded, the origin at (100, 50).
    std::unique_ptr<cLabLevel> Load(const Map& map)
    {
        // The level gets a plain pointer to the fixture's spawner, so it must not be used after
        // the fixture is gone. Levels loaded within one test share this spawner, and their counts
        // add up.
        auto level = std::make_unique<cLabLevel>(&mSpawner);
        const std::vector<uint8_t> bytes = MapBytes(map);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void. After a refused map the test goes on with the level in its constructed
        // state.
        EXPECT_TRUE(level->LoadLevelData(bytes.data(), bytes.size()));
        // The origin differs from zero and differs between x and y, so a click calculation that
        // left it out or swapped the axes would land on another cell.
        level->SetOrigin(100.0f, 50.0f);
        return level;
    }

    // A click on the cell's middle, through the cursor.
    static void ClickCell(cLabLevel& level, int x, int y)
    {
        // The cursor has to be set first, since the click carries no position of its own. With the
        // origin at (100, 50), cell (5, 3) is clicked at x = 100 + 200 + 20 = 320 and y = 50 + 120
        // + 20 = 190.
        level.SetCursor(level.GetOriginX() + static_cast<float>(x * 40 + 20),
                        level.GetOriginY() + static_cast<float>(y * 40 + 20));
        level.Click();
    }

    // Ticks of 10 ms until the condition holds; false after the limit.
    static bool RunUntil(cLabLevel& level, const std::function<bool()>& done, int limit = 5000)
    {
        // The default limit is 5000 ticks of 0.01 s, or 50 seconds of game time, so a run that
        // never ends fails its test and does not hang.
        for (int i = 0; i < limit; ++i) {
            // Asked before the tick, so a condition that already holds costs no time and the level
            // stays exactly in the state that met it.
            if (done())
                return true;
            level.Tick(0.01f);
        }
        // The last tick may be the one that fulfils the condition, so it is asked once more.
        return done();
    }

    RecordingSpawner mSpawner;
};

// ---------------------------------------------------------------- level file

TEST_F(LabLevelTest, TilesComeFromTheirFourWallCells)
{
    struct Case {
        std::vector<uint8_t> mWalls;
        int mTile;
    };
    // The wall bytes as a group choose the tile number; they are not added up. The last case holds
    // a byte that is neither 0 nor 1 and expects tile 0, the same number that {1, 1, 0, 0} gets.
    const Case cases[] = {
        {{1, 1, 1, 1}, 12}, {{0, 0, 0, 0}, 15}, {{1, 1, 0, 0}, 0}, {{0, 1, 1, 0}, 13},
        {{1, 0, 0, 1}, 14}, {{0, 0, 0, 1}, 7},  {{2, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        cLabLevel level;
        const std::vector<uint8_t> bytes = OneTile(c.mWalls);
        ASSERT_TRUE(level.LoadLevelData(bytes.data(), bytes.size()));
        // The casts to int make the failure message show numbers, since a uint8_t is streamed as a
        // character.
        EXPECT_EQ(level.GetTile(0, 0), c.mTile) << int(c.mWalls[0]) << int(c.mWalls[1]) << int(c.mWalls[2])
                                                << int(c.mWalls[3]);
    }
}

TEST_F(LabLevelTest, KeyBytesCountAndBecomeKeysThatBelong)
{
    // The bytes run along the row first: {1, 0, 1, 1} leaves only cell (1, 0) without a key. A key
    // byte of 1 in the file reads back as 3 once loaded, while a 0 stays 0, and the count is of
    // cells with a key, not a sum of the values.
    cLabLevel level;
    const std::vector<uint8_t> bytes = OneTile({0, 0, 0, 0}, {1, 0, 1, 1});
    ASSERT_TRUE(level.LoadLevelData(bytes.data(), bytes.size()));
    EXPECT_EQ(level.GetKeysRemaining(), 3);
    EXPECT_EQ(level.GetKeyByte(0, 0), 3);
    EXPECT_EQ(level.GetKeyByte(1, 0), 0);
    EXPECT_EQ(level.GetKeyByte(0, 1), 3);
    EXPECT_EQ(level.GetKeyByte(1, 1), 3);
    EXPECT_EQ(level.GetStartX(), 0);
    EXPECT_EQ(level.GetExitX(), 1);
    // A cell's resting point lies 8 pixels in from its left edge, so column 0 gives 0 * 40 + 8.
    EXPECT_EQ(level.GetCharacter().GetPosition().x, 8.0f) << "resting on the start's point";
}

// Walls all round, but for the exit: the way out opens the maze's edge, where a player sees it.
TEST_F(LabLevelTest, TheGeneratedLevelsLoadFramedByWallsOpenAtTheirExit)
{
    for (int number = 1; number <= DataGen::LabyrinthData::kLevelCount; ++number) {
        const Map map = DataGen::LabyrinthData::LevelMap(number);
        auto level = Load(map);
        // The level's width is in tiles and the map's rows are in cells, two to a tile.
        EXPECT_EQ(level->GetWidth() * 2, static_cast<int>(map.front().size()));
        const int columns = 2 * level->GetWidth();
        const int rows = 2 * level->GetHeight();
        int openings = 0;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x) {
                // Inner cells are skipped; only the outermost ring is judged.
                if (x != 0 && y != 0 && x != columns - 1 && y != rows - 1)
                    continue;
                const bool exit = x == level->GetExitX() && y == level->GetExitY();
                EXPECT_EQ(level->IsFree(x, y), exit) << number << ": (" << x << ", " << y << ")";
                openings += level->IsFree(x, y) ? 1 : 0;
            }
        // The check per cell would also pass if the exit lay inside the maze and the ring were
        // closed all round. Counting exactly one opening rules that out.
        EXPECT_EQ(openings, 1) << number;
        EXPECT_EQ(level->GetKeysRemaining(), 3) << number;
    }
}

// The column is (x - origin) / 40 with the fraction cut off, then held between -1 and the number
// of columns. At x = 60.5 this is -39.5 / 40, which becomes 0, so nearly a full cell left of the
// board still reads as column 0; at 60 it is -1, and at 20 the -2 is held at -1. The unloaded
// level is 12 tiles wide, so the upper end is 24, one past the last column 23.
TEST_F(LabLevelTest, CursorCellsTruncateTowardZero)
{
    cLabLevel level;
    level.SetOrigin(100.0f, 50.0f);
    struct Case {
        float mX;
        int mColumn;
    };
    const Case cases[] = {{99.0f, 0}, {60.5f, 0}, {60.0f, -1}, {20.0f, -1}, {100.0f, 0}, {139.9f, 0}, {140.0f, 1},
                          {100.0f + 24 * 40, 24}, {100.0f + 30 * 40, 24}};
    for (const Case& c : cases) {
        level.SetCursor(c.mX, 60.0f);
        EXPECT_EQ(level.GetCursorX(), c.mColumn) << c.mX;
    }
    // Rows are cut the same way: 49 lies one pixel above the origin, and -1 / 40 becomes 0.
    level.SetCursor(500.0f, 49.0f);
    EXPECT_EQ(level.GetCursorY(), 0);
}

class LabLevelDamagedTest : public LabLevelTest {};

TEST_F(LabLevelDamagedTest, RefusedFilesLeaveTheLevelAsConstructed)
{
    // Builds the 24-byte header and appends the given number of zero bytes as the body. A full
    // body takes 8 bytes per tile, so a 2 x 2 level needs 32.
    const auto header = [](int32_t w, int32_t h, int32_t sx, int32_t sy, int32_t ex, int32_t ey, size_t body) {
        std::vector<uint8_t> bytes;
        for (const int32_t value : {w, h, sx, sy, ex, ey})
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<uint8_t>((static_cast<uint32_t>(value) >> shift) & 0xFFu));
        bytes.resize(bytes.size() + body, 0);
        return bytes;
    };
    struct Case {
        const char* mName;
        std::vector<uint8_t> mBytes;
    };
    // Each case breaks one rule. The body for width 65 has its full length, so only the width can
    // be the reason; 16 bytes for 2 x 2 tiles hold the walls alone. Two tiles give columns 0 to 3,
    // which makes start column 4 the first one outside. The huge height needs 0x40000000 * 2 * 8 =
    // 2^34 bytes, a product that wraps to 0 in 32 bits and would then seem to fit the body.
    const Case cases[] = {
        {"width 0", header(0, 2, 0, 0, 1, 1, 64)},
        {"width 65", header(65, 2, 0, 0, 1, 1, 8 * 65 * 2)},
        {"negative height", header(2, -3, 0, 0, 1, 1, 64)},
        {"huge height", header(2, 0x40000000, 0, 0, 1, 1, 64)},
        {"start off the grid", header(2, 2, 4, 0, 1, 1, 32)},
        {"exit off the grid", header(2, 2, 0, 0, 1, -1, 32)},
        {"no key bytes", header(2, 2, 0, 0, 1, 1, 16)},
        {"half a header", std::vector<uint8_t>(10, 1)},
    };
    for (const Case& c : cases) {
        cLabLevel level;
        // Capturing starts right before the load and ends right after it, so the text holds only
        // what this load wrote. Each refusal must say exactly one line.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(level.LoadLevelData(c.mBytes.data(), c.mBytes.size())) << c.mName;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.mName << ": " << said;
        // These are the values a new level starts with. Finding them after the refusal shows that
        // no part of the header was taken over before the whole file was accepted.
        EXPECT_EQ(level.GetWidth(), 12) << c.mName;
        EXPECT_EQ(level.GetHeight(), 9) << c.mName;
        EXPECT_EQ(level.GetStartX(), 2) << c.mName;
        EXPECT_EQ(level.GetExitY(), 31) << c.mName;
    }
}

// ---------------------------------------------------------------- search

class LabSearchTest : public LabLevelTest {
protected:
    // The way from the start to the goal over the map, with the 2000-expansion limit.
    std::shared_ptr<cFinalPath> Way(const Map& map, int sx, int sy, int gx, int gy)
    {
        // The search starts from the character's cell, so the character is put on the wanted start
        // before the way is asked for. Any level from an earlier call is replaced.
        mLevel = Load(map);
        mLevel->GetCharacter().PlaceOn(sx, sy);
        return mLevel->FindPath(gx, gy);
    }
    // Kept as a member so that the level stays alive while a test looks at the returned way. As a
    // member of the derived class it is destroyed before the spawner it points to.
    std::unique_ptr<cLabLevel> mLevel;
};

TEST_F(LabSearchTest, WaysKeepTheirEndsAndTurns)
{
    const Map open = {"########", "#......#", "#......#", "#......#", "#......#", "########"};
    const Map corridor = {"########", "#......#", "########", "########"};
    const Map ell = {"########", "#.....##", "#####.##", "#####.##", "#####.##", "########"};
    struct Case {
        const char* mName;
        Map mMap;
        int mSX, mSY, mGX, mGY;
        std::vector<std::pair<int, int>> mCells;
    };
    const Case cases[] = {
        {"start is goal", corridor, 3, 1, 3, 1, {{3, 1}}},
        {"straight corridor of five cells", corridor, 1, 1, 5, 1, {{1, 1}, {5, 1}}},
        {"an L", ell, 1, 1, 5, 4, {{1, 1}, {5, 1}, {5, 4}}},
        // Every way of the open room is as long; a turn costs 64 more, so one turn wins over a staircase.
        {"two equal ways, the fewer turns", open, 1, 1, 4, 4, {{1, 1}, {1, 4}, {4, 4}}},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<cFinalPath> path = Way(c.mMap, c.mSX, c.mSY, c.mGX, c.mGY);
        ASSERT_TRUE(path) << c.mName;
        std::vector<std::pair<int, int>> cells;
        // A way holds only its two ends and the cells where it turns, so five cells in a line give
        // two points. Its points use a scale of 16 units to a cell with the middle at 8: cell 5
        // lies at 5 * 16 + 8 = 88.
        for (int i = 0; i < path->GetCount(); ++i) {
            EXPECT_EQ(path->GetPoint(i).mX, path->GetCellX(i) * 16 + 8) << c.mName;
            EXPECT_EQ(path->GetPoint(i).mY, path->GetCellY(i) * 16 + 8) << c.mName;
            cells.emplace_back(path->GetCellX(i), path->GetCellY(i));
        }
        // Going down first or right first costs the same, so either corner is right and the listed
        // cells are not compared here. Three points mean one turn; a staircase would have more.
        if (std::string(c.mName).find("equal") != std::string::npos) {
            ASSERT_EQ(cells.size(), 3u) << "one turn";
            EXPECT_TRUE(cells[1] == std::make_pair(1, 4) || cells[1] == std::make_pair(4, 1));
        } else {
            EXPECT_EQ(cells, c.mCells) << c.mName;
        }
    }
}

TEST_F(LabSearchTest, AWalledGoalHasNoWay)
{
    // A small walled room: the open list runs dry.
    EXPECT_FALSE(Way({"########", "#..#...#", "#..#...#", "########"}, 1, 1, 5, 1));

    // The largest grid, open but for a walled goal: the search stops after 2000 expansions.
    Map big(128, std::string(128, '.'));
    big[100][100] = '.';
    // Only the four side neighbours are walled and the diagonal ones stay open, so the goal is
    // shut off only for a search that never steps diagonally.
    for (const auto& wall : {std::make_pair(99, 100), std::make_pair(101, 100), std::make_pair(100, 99),
                             std::make_pair(100, 101)})
        big[static_cast<size_t>(wall.second)][static_cast<size_t>(wall.first)] = '#';
    const std::vector<uint8_t> bytes = MapBytes(big);
    cLabLevel level;
    ASSERT_TRUE(level.LoadLevelData(bytes.data(), bytes.size()));
    cPathFinder finder;
    finder.SetExpansionLimit(cPathFinder::kExpansionLimit);
    EXPECT_FALSE(finder.Search(level, 0, 0, 100, 100));
    // The grid has 128 * 128 = 16384 cells, far more than 2000, so it is the limit that ends this
    // search and not an empty open list.
    EXPECT_EQ(finder.GetExpanded(), 2000);
    EXPECT_EQ(finder.MakePath(), nullptr);
}

TEST_F(LabSearchTest, AGoalOutsideFailsAtOnce)
{
    // The map is 8 x 4 cells, so (8, 1) and (3, 4) are the first cells past the right and lower
    // edges, and the -1 goals lie just before the other two.
    const Map corridor = {"########", "#......#", "########", "########"};
    for (const auto& goal : {std::make_pair(8, 1), std::make_pair(-1, 1), std::make_pair(3, 4), std::make_pair(3, -1)}) {
        mLevel = Load(corridor);
        cPathFinder finder;
        // Read before the search and compared after it: a goal outside must be turned away before
        // the shared counter moves or a cell is expanded.
        const uint8_t generation = cPathFinder::GetGeneration();
        EXPECT_FALSE(finder.Search(*mLevel, 1, 1, goal.first, goal.second));
        EXPECT_EQ(finder.GetExpanded(), 0);
        EXPECT_EQ(cPathFinder::GetGeneration(), generation) << "no search was begun";
    }
}

// ---------------------------------------------------------------- play

class LabPlayTest : public LabLevelTest {};

TEST_F(LabPlayTest, StartTakesTheFirstFreeOfUpRightDownLeft)
{
    struct Case {
        const char* mName;
        Map mMap;
        int mDirection;
    };
    // The start (5, 3) of a 10 x 8 map; its free neighbours differ.
    const Case cases[] = {
        {"up and right free", {"##########", "##########", "#####.####", "#####S.###", "##########", "##########",
                               "##########", "##########"}, 0},
        {"right and down free", {"##########", "##########", "##########", "#####S.###", "#####.####", "##########",
                                 "##########", "##########"}, 1},
        {"down and left free", {"##########", "##########", "##########", "####.S####", "#####.####", "##########",
                                "##########", "##########"}, 2},
        {"only left free", {"##########", "##########", "##########", "####.S####", "##########", "##########",
                            "##########", "##########"}, 3},
    };
    for (const Case& c : cases) {
        auto level = Load(c.mMap);
        // An arrow on the start is not read as the run begins.
        ClickCell(*level, 5, 3);
        // The case with right and down free tells the two rules apart: the new arrow there points
        // down (2), yet the run must set off to the right (1).
        ASSERT_TRUE(level->GetArrow(5, 3)) << c.mName;
        TLabirynth::StartRun(*level);
        EXPECT_FALSE(level->IsInputEnabled()) << c.mName;
        EXPECT_TRUE(level->GetCharacter().IsMoving()) << c.mName;
        EXPECT_EQ(level->GetCharacter().GetDirection(), c.mDirection) << c.mName;
    }
}

TEST_F(LabPlayTest, ArrowsTurnOnceAndOnlyTowardsAFreeCell)
{
    // Right along row 3 from the start (2, 3); above (5, 3) a free cell.
    const Map map = {"############", "############", "#####.######", "##S.......##", "############",
                     "############", "############", "############"};
    auto level = Load(map);
    // (5, 3): down is a wall. New, the arrow points left; turns go up, right, and past down to left again.
    ClickCell(*level, 5, 3);
    ASSERT_TRUE(level->GetArrow(5, 3));
    EXPECT_EQ(level->GetArrow(5, 3)->mDirection, 3);
    ClickCell(*level, 5, 3);
    EXPECT_EQ(level->GetArrow(5, 3)->mDirection, 0);
    ClickCell(*level, 5, 3);
    EXPECT_EQ(level->GetArrow(5, 3)->mDirection, 1);
    ClickCell(*level, 5, 3);
    ASSERT_EQ(level->GetArrow(5, 3)->mDirection, 3);

    // The arrow pointing back at (5, 3) turns the character round; it goes back left to the row's end: used
    // once, the arrow is gone.
    TLabirynth::StartRun(*level);
    ASSERT_TRUE(RunUntil(*level, [&] { return !level->GetArrow(5, 3); }));
    EXPECT_EQ(level->GetCharacter().GetDirection(), 3);
    EXPECT_EQ(mSpawner.Count("PARTICLE_LAB_ARROW_DISAPPEAR"), 1);
    // The timer stays below zero until a bump starts it, which makes it the sign that the
    // character has hit a wall.
    ASSERT_TRUE(RunUntil(*level, [&] { return level->GetWalkBackTimer() >= 0.0f; }));
    EXPECT_EQ(level->GetCharacter().GetCellX(), 2) << "bumped at the row's end";

    // Straight over an arrow that points into a wall.
    auto second = Load(map);
    ClickCell(*second, 7, 3);
    // Set by hand, because clicks never turn an arrow towards a wall while another way is free.
    // The cells above (7, 3) and below (6, 3) are both walls.
    second->GetArrow(7, 3)->mDirection = 0;
    ClickCell(*second, 6, 3);
    second->GetArrow(6, 3)->mDirection = 2;
    TLabirynth::StartRun(*second);
    ASSERT_TRUE(RunUntil(*second, [&] { return second->GetWalkBackTimer() >= 0.0f; }));
    EXPECT_EQ(second->GetCharacter().GetCellX(), 9) << "passed both and bumped at the end";
    EXPECT_TRUE(second->GetArrow(6, 3) && second->GetArrow(7, 3)) << "neither was used";
}

TEST_F(LabPlayTest, ABumpTurnsTheCharacterAndASecondLaterItWalksBackForTheKeys)
{
    // Right from (2, 2) over the key at (4, 2) to the bump at (6, 2); a side cell (5, 3) with an unused arrow.
    const Map map = {"##########", "##########", "##S.K..###", "#####.####", "##########", "##########",
                     "##########", "##########"};
    auto level = Load(map);
    ClickCell(*level, 5, 3);
    ASSERT_TRUE(level->GetArrow(5, 3));
    TLabirynth::StartRun(*level);
    // The character passes (5, 2) without an arrow on that cell, so it never turns down to (5, 3)
    // and the arrow there is still unused at the bump.
    ASSERT_TRUE(RunUntil(*level, [&] { return level->GetWalkBackTimer() >= 0.0f; }));
    EXPECT_EQ(level->GetCharacter().GetCellX(), 6);
    EXPECT_EQ(level->GetKeysRemaining(), 0) << "the key on the way was collected";
    EXPECT_FALSE(level->HasKey(4, 2));
    EXPECT_EQ(mSpawner.Count("PARTICLE_LAB_KEY_COLLECT"), 1);
    EXPECT_EQ(level->GetCharacter().GetDirection(), 3) << "facing back";

    // The arrows stay until the walk back begins, 1.0 s after the bump.
    for (int i = 0; i < 99; ++i)
        level->Tick(0.01f);
    EXPECT_TRUE(level->GetArrow(5, 3));
    EXPECT_FALSE(level->GetCharacter().IsOnPath());
    // The 99 ticks before make 0.99 s, and this one brings the sum to 1.001 s. The extra
    // millisecond keeps float rounding from leaving it just short of the full second.
    level->Tick(0.011f);
    EXPECT_FALSE(level->GetArrow(5, 3)) << "gone as the walk back starts";
    EXPECT_TRUE(level->GetCharacter().IsOnPath());
    const float x = level->GetCharacter().GetPosition().x;
    level->Tick(0.01f);
    EXPECT_FLOAT_EQ(level->GetCharacter().GetPosition().x, x - 2.0f) << "2 pixels per 10 ms";
    EXPECT_FALSE(level->IsInputEnabled());

    // Input was switched off when the run began and comes back only when the walk back is over, so
    // it marks the arrival at the start.
    ASSERT_TRUE(RunUntil(*level, [&] { return level->IsInputEnabled(); }));
    EXPECT_EQ(level->GetCharacter().GetCellX(), 2);
    EXPECT_EQ(level->GetKeysRemaining(), 1) << "the count is full again";
    EXPECT_TRUE(level->HasKey(4, 2));
    // One key was collected, so one is put back; keys still lying in the maze would get no such
    // effect.
    EXPECT_EQ(mSpawner.Count("PARTICLE_LAB_KEY_SPAWN"), 1);
    EXPECT_EQ(level->GetCharacter().GetDirection(), 1);
    EXPECT_FLOAT_EQ(level->GetCharacter().GetPosition().x, 2 * 40 + 8.0f);
}

TEST_F(LabPlayTest, ALongFrameMovesAtMost4Point7Steps)
{
    const Map map = {"##########", "##########", "##S.....##", "##########", "##########", "##########",
                     "##########", "##########"};
    for (const float dt : {0.1f, 0.02f}) {
        auto level = Load(map);
        TLabirynth::StartRun(*level);
        const float x = level->GetCharacter().GetPosition().x;
        level->Tick(dt);
        // One step stands for 10 ms and moves the running character 0.99 pixels. A frame of 0.02 s
        // gives 2 steps, or 1.98 pixels; a frame of 0.1 s is held at 4.7 steps, or 4.653 pixels,
        // so a slow frame cannot carry the character across a whole 40-pixel cell.
        const float steps = dt >= 0.047f ? 4.7f : dt / 0.01f;
        EXPECT_NEAR(level->GetCharacter().GetPosition().x - x, 0.99f * steps, 1e-4f) << dt;
    }
}

TEST_F(LabPlayTest, ClicksOnTheBorderCellsLayNoArrow)
{
    // 10 x 8 cells, all free inside the frame: arrows go on columns 4..7 and rows 2..5 only.
    const Map map = {"##########", "#........#", "#........#", "#........#", "#........#", "#........#",
                     "#S.......#", "##########"};
    struct Case {
        int mX, mY;
        bool mArrow;
    };
    // The cases pair the last cell that takes an arrow with the first one that does not. Column -1
    // is clicked 20 pixels left of the board, where the cut-off makes it column 0, and column 10
    // is one past the last; neither may lay an arrow.
    const Case cases[] = {{3, 3, false}, {4, 3, true}, {7, 3, true}, {8, 3, false}, {5, 1, false},
                          {5, 2, true},  {5, 5, true}, {5, 6, false}, {-1, 3, false}, {10, 3, false}};
    for (const Case& c : cases) {
        auto level = Load(map);
        ClickCell(*level, c.mX, c.mY);
        EXPECT_EQ(static_cast<bool>(level->GetArrow(c.mX, c.mY)), c.mArrow) << c.mX << ", " << c.mY;
    }
    // Nothing while a run holds the input.
    auto level = Load(map);
    // Cell (5, 3) lies well inside the area that takes arrows, so only the switched-off input can
    // refuse this click.
    level->SetInputEnabled(false);
    ClickCell(*level, 5, 3);
    EXPECT_FALSE(level->GetArrow(5, 3));
}

TEST_F(LabPlayTest, ANewArrowPointsToItsFirstFreeOfDownLeftUpRight)
{
    struct Case {
        const char* mWalls; // of the neighbours of (5, 3): D down, L left, U up, R right
        int mDirection;
    };
    // Each further wall pushes the arrow to the next choice in the order. With all four neighbours
    // walled there is no free one, and the arrow falls back to down (2).
    const Case cases[] = {{"", 2}, {"D", 3}, {"DL", 0}, {"DLU", 1}, {"DLUR", 2}, {"L", 2}, {"DU", 3}};
    for (const Case& c : cases) {
        Map map = {"##########", "#........#", "#........#", "#........#", "#........#", "#........#",
                   "#S.......#", "##########"};
        for (const char* w = c.mWalls; *w != 0; ++w) {
            // Each letter becomes a step of one cell, with y growing downwards: 'U' walls (5, 2)
            // and 'L' walls (4, 3).
            const int dx = *w == 'L' ? -1 : *w == 'R' ? 1 : 0;
            const int dy = *w == 'U' ? -1 : *w == 'D' ? 1 : 0;
            map[static_cast<size_t>(3 + dy)][static_cast<size_t>(5 + dx)] = '#';
        }
        auto level = Load(map);
        ClickCell(*level, 5, 3);
        ASSERT_TRUE(level->GetArrow(5, 3)) << c.mWalls;
        EXPECT_EQ(level->GetArrow(5, 3)->mDirection, c.mDirection) << c.mWalls;
    }
}

TEST_F(LabPlayTest, TheExitWithAKeyMissingWalksBackOncePerArrival)
{
    // Right from (2, 2) to the exit (7, 2), past a key below the way at (4, 3).
    const Map map = {"##########", "##########", "##S....E##", "####K#####", "##########", "##########",
                     "##########", "##########"};
    auto level = Load(map);
    int missing = 0;
    int all = 0;
    level->SetKeysMissingCallback([&] { ++missing; });
    level->SetAllKeysCallback([&] { ++all; });
    TLabirynth::StartRun(*level);
    // No arrow is laid, so the run goes straight over (4, 2), never enters the key's cell and
    // reaches the exit with one key still missing.
    ASSERT_TRUE(RunUntil(*level, [&] { return level->IsAtExit(); }));
    EXPECT_EQ(missing, 1);
    // Unlike after a bump, there is no second of waiting: the way back is already set in the tick
    // that reached the exit.
    EXPECT_TRUE(level->GetCharacter().IsOnPath()) << "walking back at once";
    ASSERT_TRUE(RunUntil(*level, [&] { return level->IsInputEnabled(); }));
    EXPECT_EQ(missing, 1) << "once per arrival";
    EXPECT_EQ(all, 0);
    EXPECT_EQ(level->GetCharacter().GetCellX(), 2);
}

TEST_F(LabPlayTest, AWalkBackWithoutAWayPutsTheCharacterOnTheStart)
{
    const Map map = {"##########", "##########", "##S#...###", "##########", "##########", "##########",
                     "##########", "##########"};
    auto level = Load(map);
    int done = 0;
    level->SetWalkBackDoneCallback([&] { ++done; });
    // The wall at (3, 2) cuts the character's cell off from the start, so the search for the way
    // back must fail.
    level->GetCharacter().PlaceOn(5, 2);
    level->WalkBack();
    // No tick has run, so the callback came from within the call itself. Code that sets it must
    // expect it before WalkBack returns.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(level->GetCharacter().GetCellX(), 2);
    EXPECT_FLOAT_EQ(level->GetCharacter().GetPosition().x, 88.0f);
    EXPECT_TRUE(level->IsInputEnabled());
    EXPECT_FALSE(level->GetCharacter().IsMoving());
}

TEST_F(LabPlayTest, TheHintFromTheExitIsDoneAtOnce)
{
    const Map map = {"##########", "##########", "##S....E##", "##########", "##########", "##########",
                     "##########", "##########"};
    auto level = Load(map);
    level->GetCharacter().PlaceOn(7, 2);
    level->ShowHint(nullptr);
    ASSERT_TRUE(level->GetHint());
    EXPECT_FALSE(level->GetHint()->HasPath()) << "a one-point way";
    // Even a hint with nowhere to go lives until the next tick, which updates it once and then
    // lets go of it.
    level->Tick(0.01f);
    EXPECT_FALSE(level->GetHint()) << "dropped after its first update";

    // From the start it walks to the exit at 4 pixels per update.
    level->GetCharacter().PlaceOn(2, 2);
    level->ShowHint(nullptr);
    ASSERT_TRUE(level->GetHint());
    level->Tick(0.01f);
    ASSERT_TRUE(level->GetHint());
    // The start's point is 2 * 40 + 8 = 88, and one update brings the hint to 92.
    EXPECT_FLOAT_EQ(level->GetHint()->GetX(), 2 * 40 + 8 + 4.0f);
    // A second owner is needed here, because the level drops its hint on arrival and the checks
    // below still read where it ended.
    std::shared_ptr<cLabHint> hint = level->GetHint();
    ASSERT_TRUE(RunUntil(*level, [&] { return !level->GetHint(); }));
    EXPECT_EQ(hint->GetCellX(), 7);
    EXPECT_TRUE(hint->HasArrived());
}

} // namespace
} // namespace Mivo
