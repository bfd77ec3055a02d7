// Every state of every trap level, reached under the game's own rules from the generated level files: a push
// that leaves a stage that can no longer be won shows the restart notice, and from every state that can still
// be won, doing what the hints show wins the stage.
#include "game/minigames/TrapSolver.h"
#include "support/GamePaks.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>

namespace Mivo {
namespace {

struct TrapLevelCase {
    const char* mLetter;
    int mStage;
};

std::ostream& operator<<(std::ostream& out, const TrapLevelCase& level)
{
    return out << level.mLetter << level.mStage;
}

class TrapEveryStateTest : public ::testing::TestWithParam<TrapLevelCase> {
protected:
    // The states she can walk to from `state` without pushing anything, `state` first.
    std::vector<size_t> WalkRegion(size_t state) const
    {
        std::vector<size_t> region = {state};
        std::set<size_t> seen = {state};
        for (size_t i = 0; i < region.size(); ++i)
            for (const TrapSolver::Edge& edge : mSolver.GetStates()[region[i]].mEdges)
                if (!edge.mOutcome.mPushed && seen.insert(edge.mTo).second)
                    region.push_back(edge.mTo);
        return region;
    }

    // Follows the hints from the state: each hint's statue pushed one cell towards its destination by a
    // heroine who walks to it, until she can walk to the last column. Empty when that wins, else what failed.
    std::string FollowHints(size_t state) const
    {
        const auto& states = mSolver.GetStates();
        for (size_t pushes = 0; pushes <= states.size(); ++pushes) {
            if (states[state].mWon)
                return std::string();
            const std::vector<size_t> region = WalkRegion(state);
            const TrapBoard::HintPtr step = states[state].mBoard.NextHintStep();
            if (!step) {
                for (size_t at : region)
                    if (states[at].mWon)
                        return std::string();
                return "no step is shown, and she cannot walk to the last column in " +
                       states[state].mBoard.Arrangement();
            }
            const int sx = static_cast<int>(step->mSx);
            const int sy = static_cast<int>(step->mSy);
            const int tx = sx + (step->mDx > step->mSx) - (step->mDx < step->mSx);
            const int ty = sy + (step->mDx == step->mSx ? (step->mDy > step->mSy) - (step->mDy < step->mSy) : 0);
            bool pushed = false;
            for (size_t at : region) {
                for (const TrapSolver::Edge& edge : states[at].mEdges) {
                    const TrapMoveOutcome& o = edge.mOutcome;
                    if (!o.mPushed || o.mPieceFromX != sx || o.mPieceFromY != sy || o.mPieceToX != tx ||
                        o.mPieceToY != ty)
                        continue;
                    if (o.mDeadEnd)
                        return "the hint's push shows the restart notice in " + states[state].mBoard.Arrangement();
                    state = edge.mTo;
                    pushed = true;
                    break;
                }
                if (pushed)
                    break;
            }
            if (!pushed)
                return "she cannot make the hint's push " + std::to_string(sx + 1) + "," + std::to_string(sy + 1) +
                       " to " + std::to_string(tx + 1) + "," + std::to_string(ty + 1) + " in " +
                       states[state].mBoard.Arrangement();
        }
        return "the hints go round in circles";
    }

    TrapSolver mSolver;
};

TEST_P(TrapEveryStateTest, DeadEndsShowTheNoticeAndHintsLeadToAWin)
{
    ScopedGamePaks paks(false);
    ASSERT_TRUE(paks.IsMounted()) << paks.GetError();
    const std::string file = std::string("properties\\MinigameInstances\\Trap\\TrapMinigameLevel_") +
                             GetParam().mLetter + "_Stage_" + std::to_string(GetParam().mStage) + ".xml";
    TrapBoard level;
    ASSERT_TRUE(level.LoadLevel(file)) << level.GetLevelError();
    ASSERT_TRUE(mSolver.Explore(level));
    const auto& states = mSolver.GetStates();
    ASSERT_TRUE(mSolver.IsWinnable(0));
    const std::vector<bool> reached = mSolver.ReachedWithoutNotice();

    size_t unwinnable = 0;
    size_t followed = 0;
    for (size_t i = 0; i < states.size(); ++i) {
        if (!mSolver.IsWinnable(i)) {
            ++unwinnable;
            EXPECT_FALSE(reached[i]) << "reached without the notice, and cannot be won: "
                                     << states[i].mBoard.Arrangement() << " heroine " << states[i].mBoard.GetHeroX()
                                     << "," << states[i].mBoard.GetHeroY();
            continue;
        }
        // A notice on a push that leaves the stage winnable would send the player to the lever for nothing.
        for (const TrapSolver::Edge& edge : states[i].mEdges)
            EXPECT_FALSE(edge.mOutcome.mDeadEnd && mSolver.IsWinnable(edge.mTo))
                << "a notice after a push that can still be won, from " << states[i].mBoard.Arrangement();
        if (!reached[i])
            continue;
        ++followed;
        const std::string failure = FollowHints(i);
        EXPECT_TRUE(failure.empty()) << failure;
    }
    RecordProperty("states", static_cast<int>(states.size()));
    RecordProperty("unwinnable", static_cast<int>(unwinnable));
    EXPECT_GT(followed, 1u);
}

INSTANTIATE_TEST_SUITE_P(GameLevels, TrapEveryStateTest,
                         ::testing::Values(TrapLevelCase{"H", 1}, TrapLevelCase{"H", 2}, TrapLevelCase{"H", 3},
                                           TrapLevelCase{"I", 1}, TrapLevelCase{"I", 2}, TrapLevelCase{"L", 1}),
                         [](const ::testing::TestParamInfo<TrapLevelCase>& info) {
                             return std::string(info.param.mLetter) + std::to_string(info.param.mStage);
                         });

} // namespace
} // namespace Mivo
