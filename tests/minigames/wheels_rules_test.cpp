// The wheels puzzle's rules on a scene object that is never shown: turns and their wrap, link tables,
// scrambles (also when the random turns cancel out), and the progress key.
#include "game/minigames/Wheels2D.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <set>
#include <vector>

namespace Mivo {
namespace {

// Replays the given numbers, then fails the test if more are drawn.
struct ScriptedRandom {
    // The queue sits behind a shared pointer, so copies of this functor draw from the same
    // numbers. The test can hand one to the game and still see through its own object how many are
    // left.
    explicit ScriptedRandom(std::deque<int> values) : mValues(std::make_shared<std::deque<int>>(std::move(values))) {}
    int operator()() const
    {
        // front() on an empty deque is undefined, so the failure is recorded and 0 is returned to
        // let the test run to its end.
        if (mValues->empty()) {
            ADD_FAILURE() << "more random numbers drawn than scripted";
            return 0;
        }
        const int value = mValues->front();
        mValues->pop_front();
        return value;
    }
    std::shared_ptr<std::deque<int>> mValues;
};

TMinigameWheels2D::RandomSource Seeded(unsigned seed)
{
    // Copies of the returned lambda share one engine, so the sequence goes on instead of starting
    // over. The mask clears the top bit, which keeps the number non-negative as an int.
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return static_cast<int>((*engine)() & 0x7FFFFFFF); };
}

// Follows the links from start until they lead back to it and returns the steps taken, at least 1.
// If they never lead back, the walk stops at size + 1, a length no real cycle can have.
int CycleLength(const std::vector<int>& links, int start)
{
    int length = 0;
    int at = start;
    do {
        at = links[at];
        ++length;
    } while (at != start && length <= static_cast<int>(links.size()));
    return length;
}

TEST(WheelsRules, TurnsMoveTheWheelAndItsPartnerByOneQuarterWithWrap)
{
    TMinigameWheels2D game;
    game.SetWheelCount(5);
    // Wheel i takes links[i] along: 0 moves 2, 1 moves 3, 2 moves 4, 3 moves 0 and 4 moves 1.
    game.SetLinks({2, 3, 4, 0, 1});
    game.SetValues({0, 1, 2, 3, 0});

    game.TurnWheel(false, 0, false);
    EXPECT_EQ(game.GetValues(), (std::vector<int>{3, 1, 1, 3, 0})) << "backward at 0 gives 3; partner 2 too";
    game.TurnWheel(true, 3, false);
    EXPECT_EQ(game.GetValues(), (std::vector<int>{0, 1, 1, 0, 0})) << "forward at 3 gives 0, on both";

    // Four quarter turns add 4 to the wheel and to its partner, which is 0 modulo 4. Each pass
    // therefore ends where it began, and one saved position serves for all five wheels.
    const std::vector<int> before = game.GetValues();
    for (int wheel = 0; wheel < 5; ++wheel) {
        for (int k = 0; k < 4; ++k)
            game.TurnWheel(true, wheel, false);
        EXPECT_EQ(game.GetValues(), before) << "four forward turns of wheel " << wheel;
    }
    // A backward turn is three forward ones.
    TMinigameWheels2D other;
    // The second game needs the same count, links and values, or the two results could not be
    // compared. Wheel 4 goes from 0 to 3 and its partner 1 from 1 to 0 either way.
    other.SetWheelCount(5);
    other.SetLinks(game.GetLinks());
    other.SetValues(before);
    game.TurnWheel(false, 4, false);
    for (int k = 0; k < 3; ++k)
        other.TurnWheel(true, 4, false);
    EXPECT_EQ(game.GetValues(), other.GetValues());
}

TEST(WheelsRules, LinkTablesHaveNoFixedPointAndNoPairOverManySeeds)
{
    std::set<std::vector<int>> fourWheelTables;
    for (unsigned seed = 1; seed <= 1000; ++seed) {
        TMinigameWheels2D game;
        game.SetRandomSource(Seeded(seed));
        for (int n = 4; n <= 7; ++n) {
            game.SetWheelCount(n);
            game.GenerateLinks();
            const std::vector<int>& links = game.GetLinks();
            ASSERT_EQ(static_cast<int>(links.size()), n);
            // A set drops duplicates, so n distinct targets, each within 0 to n - 1 as checked
            // below, make a permutation.
            std::set<int> targets(links.begin(), links.end());
            ASSERT_EQ(static_cast<int>(targets.size()), n) << "a permutation";
            for (int i = 0; i < n; ++i) {
                ASSERT_GE(links[i], 0);
                ASSERT_LT(links[i], n);
                ASSERT_NE(links[i], i) << "seed " << seed << " n " << n;
                ASSERT_NE(links[links[i]], i) << "seed " << seed << " n " << n;
            }
            if (n == 4) {
                // Without fixed points and pairs, four wheels can only form one cycle of length 4,
                // and there are 3! = 6 of those.
                EXPECT_EQ(CycleLength(links, 0), 4) << "seed " << seed;
                fourWheelTables.insert(links);
            }
        }
    }
    // All six 4-cycles come up.
    EXPECT_EQ(fourWheelTables.size(), 6u);
}

TEST(WheelsRules, ScrambleNeverAnswersASolvedPosition)
{
    // Four backward turns of wheel 0 cancel out; the scramble then turns again (wheels 1, 2, 1, 3).
    TMinigameWheels2D game;
    game.SetWheelCount(4);
    game.SetGoal(1);
    game.SetLinks({1, 2, 3, 0});
    ScriptedRandom script({0, 0, 0, 0, 1, 2, 1, 3});
    game.SetRandomSource(script);
    game.Scramble(4);
    EXPECT_TRUE(script.mValues->empty()) << "a second round of turns";
    EXPECT_FALSE(game.IsSolved());
    // From {1, 1, 1, 1} the second round's backward turns give {1, 0, 0, 1}, {1, 0, 3, 0}, {1, 3,
    // 2, 0} and then {0, 3, 2, 3}.
    EXPECT_EQ(game.GetValues(), (std::vector<int>{0, 3, 2, 3}));

    for (unsigned seed = 1; seed <= 1000; ++seed) {
        TMinigameWheels2D random;
        random.SetRandomSource(Seeded(seed));
        // The seed's remainders cover 4 to 7 wheels with goals 0 to 3, and 1 to 3 turns. So few
        // turns leave the position close to the goal.
        random.SetWheelCount(4 + static_cast<int>(seed % 4));
        random.SetGoal(static_cast<int>(seed % 4));
        random.GenerateLinks();
        random.Scramble(1 + static_cast<int>(seed % 3));
        ASSERT_EQ(static_cast<int>(random.GetValues().size()), random.GetWheelCount());
        ASSERT_FALSE(random.IsSolved()) << "seed " << seed;
    }
}

TEST(WheelsRules, NoTurnsAtAllStillScramblesAndLeavesTheLinks)
{
    TMinigameWheels2D game;
    game.SetWheelCount(4);
    game.SetLinks({2, 0, 3, 1});
    game.SetRandomSource(Seeded(7));
    for (int complexity : {0, -5}) {
        game.Scramble(complexity);
        EXPECT_FALSE(game.IsSolved()) << complexity;
    }
    EXPECT_EQ(game.GetLinks(), (std::vector<int>{2, 0, 3, 1}));
}

TEST(WheelsRules, SolvedCheckAndGoalColours)
{
    TMinigameWheels2D game;
    EXPECT_EQ(game.GetGoal(), 1);
    EXPECT_EQ(game.GetGoalColor(), 0xFFDC00EFu);
    game.SetWheelCount(4);
    // The fifth value, 3, is off the goal but lies past the count of four.
    game.SetValues({1, 1, 1, 1, 3});
    EXPECT_TRUE(game.IsSolved()) << "wheels past the count take no part";
    game.SetValues({1, 1, 0, 1});
    EXPECT_FALSE(game.IsSolved());
    const uint32_t colours[] = {0xFFFCD25Au, 0xFFDC00EFu, 0xFF21FAF2u, 0xFF8AE106u};
    for (int goal = 0; goal < 4; ++goal) {
        game.SetGoal(goal);
        EXPECT_EQ(game.GetGoalColor(), colours[goal]);
    }
    EXPECT_EQ(TMinigameWheels2D::ProgressKey("K"), "KTMinigameWheels2D_LAST_WHEELS_NR");
}

} // namespace
} // namespace Mivo
