// The wheels solver: the worked single-move case, solutions of scrambled positions replayed as forward turns,
// the same answer for the same input, nothing for a solved position, the hint's arrow counts and radii, and
// the generic search on a small state type whose pool runs dry.
#include "game/minigames/PathSearch.h"
#include "game/minigames/Wheels2D.h"
#include "game/minigames/WheelsSolver.h"

#include <gtest/gtest.h>

#include <random>

namespace Mivo {
namespace {

std::vector<uint8_t> Solve(int wheels, int goal, const std::vector<int>& links, const std::vector<int>& values)
{
    WheelsState::SetSolveParams(wheels, goal, links);
    std::vector<uint8_t> moves;
    SolveWheels(values, moves);
    return moves;
}

TEST(WheelsSolver, ThePositionOneTurnAwayGivesThatTurn)
{
    // A forward turn of wheel i also advances wheel i + 1; 1, 1, 0, 0 is one turn of wheel 2 from the goal.
    EXPECT_EQ(Solve(4, 1, {1, 2, 3, 0}, {1, 1, 0, 0}), (std::vector<uint8_t>{2}));
}

TEST(WheelsSolver, SolvedPositionGivesNoMoves)
{
    EXPECT_TRUE(Solve(4, 1, {1, 2, 3, 0}, {1, 1, 1, 1}).empty());
    EXPECT_TRUE(Solve(6, 3, {2, 3, 4, 5, 0, 1}, {3, 3, 3, 3, 3, 3}).empty());
}

TEST(WheelsSolver, ScrambledPositionsAreSolvedByTheMovesReplayedAsForwardTurns)
{
    std::mt19937 engine(20261212);
    TMinigameWheels2D game;
    game.SetRandomSource([&engine] { return static_cast<int>(engine() & 0x7FFFFFFF); });
    for (int round = 0; round < 1000; ++round) {
        const int wheels = 4 + round % 4;
        game.SetWheelCount(wheels);
        game.SetGoal(round % 4);
        game.GenerateLinks();
        game.Scramble(1 + round % 50);
        const std::vector<int> start = game.GetValues();

        const std::vector<uint8_t> moves = Solve(wheels, game.GetGoal(), game.GetLinks(), start);
        ASSERT_FALSE(moves.empty()) << "round " << round;
        for (uint8_t move : moves) {
            ASSERT_LT(move, wheels);
            game.TurnWheel(true, move, false);
        }
        ASSERT_TRUE(game.IsSolved()) << "round " << round;
        if (round % 10 == 0) {
            EXPECT_EQ(Solve(wheels, game.GetGoal(), game.GetLinks(), start), moves) << "the same input";
        }
    }
}

TEST(WheelsSolver, HintShowsTheFirstFewMovesOnGrowingCircles)
{
    const struct {
        size_t mMoves;
        int mArrows;
    } rows[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 3}, {6, 4}, {9, 4}, {40, 4}};
    for (const auto& row : rows)
        EXPECT_EQ(WheelsHintArrowCount(row.mMoves), row.mArrows) << row.mMoves << " moves";
    EXPECT_FLOAT_EQ(WheelsHintArrowRadius(0), 26.0f);
    EXPECT_FLOAT_EQ(WheelsHintArrowRadius(1), 39.0f);
    EXPECT_FLOAT_EQ(WheelsHintArrowRadius(2), 52.0f);
    EXPECT_FLOAT_EQ(WheelsHintArrowRadius(3), 65.0f);
}

// A walk on a line from 0 to a goal, one step left or right: enough to run the generic search dry.
struct LineState {
    int mAt = 0;
    float Heuristic(const LineState& goal) const
    {
        return static_cast<float>(goal.mAt > mAt ? goal.mAt - mAt : mAt - goal.mAt);
    }
    bool MatchesGoal(LineState& goal) const { return mAt == goal.mAt; }
    bool SameAs(const LineState& other) const { return mAt == other.mAt; }
    bool Expand(PathSearch<LineState>& search, const LineState* parent) const
    {
        // The way back is left out, as a state type may.
        for (int step : {-1, 1})
            if (parent == nullptr || parent->mAt != mAt + step)
                search.AddSuccessor(LineState{mAt + step});
        return true;
    }
    float StepCost(const LineState&) const { return 1.0f; }
};

int RunToEnd(PathSearch<LineState>& search)
{
    int state = search.GetState();
    while (state == PathSearch<LineState>::kSearching)
        state = search.Step();
    return state;
}

TEST(WheelsSolver, GenericSearchFindsAPathAndGivesUpCleanlyWhenThePoolRunsDry)
{
    PathSearch<LineState> search;
    search.Start(LineState{0}, LineState{5});
    ASSERT_EQ(RunToEnd(search), PathSearch<LineState>::kSucceeded);
    std::vector<int> path;
    search.SolutionStart();
    while (const LineState* node = search.SolutionNext())
        path.push_back(node->mAt);
    EXPECT_EQ(path, (std::vector<int>{1, 2, 3, 4, 5}));
    search.FreeSolution();
    EXPECT_EQ(search.GetPool().GetAllocated(), 0) << "every node back in the pool";

    // Twenty nodes cannot reach 100: successors are dropped, the open list drains, the search fails.
    PathSearch<LineState> small(20);
    small.Start(LineState{0}, LineState{100});
    EXPECT_EQ(RunToEnd(small), PathSearch<LineState>::kFailed);
    EXPECT_EQ(small.GetPool().GetAllocated(), 0);

    // A cancelled search fails at its next step.
    PathSearch<LineState> cancelled;
    cancelled.Start(LineState{0}, LineState{50});
    cancelled.Step();
    cancelled.Cancel();
    EXPECT_EQ(cancelled.Step(), PathSearch<LineState>::kFailed);
    EXPECT_EQ(cancelled.GetStepCount(), 1);
}

} // namespace
} // namespace Mivo
