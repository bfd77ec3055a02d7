// The memory board played as a player plays it, from a fresh visit to location D, as a new player meets its
// lessons and as one who has seen them; and the walks of the camp, the entrance and the board in a row over the
// one fixture the whole game's run shares.
#include "LocationAPlayer.h"
#include "LocationBPlayer.h"
#include "MemoBoardPlayer.h"
#include "WalkthroughRunner.h"
#include "minigames/TrapGameFixture.h"
#include "support/SlidersFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mivo {
namespace {

// The base the whole game's fixture shares under every location's walk.
using WholeGameBase = ChapterLocationPlayer<TrapPlayer<SlidersFixture>>;

class FirstScreensTest : public LocationAPlayer<WholeGameBase>,
                         public LocationBPlayer<WholeGameBase>,
                         public MemoBoardPlayer<WholeGameBase> {
protected:
    void SetUp() override
    {
        WholeGameBase::SetUp();
        if (HasFatalFailure())
            return;
        TLocationA::ResetAmbientFirstCalls();
    }
};

// A new player from the name frame through the camp, the entrance and the board to D: each arrives with the
// inventory and profile the one before left, every lesson met for the first time.
TEST_F(FirstScreensTest, ANewPlayerFromTheNameFrameToLocationD)
{
    std::shared_ptr<TLocationA> a = StartNewGame("Ash");
    ASSERT_NE(a, nullptr);
    PlayLocationA(a);
    ASSERT_FALSE(HasFatalFailure());
    std::shared_ptr<TLocationB> b = WaitForTop<TLocationB>();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(WaitBuilt(*b));
    PlayLocationB(b);
    ASSERT_FALSE(HasFatalFailure());
    std::shared_ptr<TMemoBoard> board = WaitForTop<TMemoBoard>();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(WaitBuilt(*board));
    PlayMemoBoard(board);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(std::dynamic_pointer_cast<TLocationD>(App().GetTopScreen()), nullptr);
    EXPECT_EQ(GetCurrentProfile()->GetCurrentLocation(), "TLocationD");
    EXPECT_EQ(LookupMisses(), std::vector<std::string>());
    // Three saves read back on the way: every handler they name is known.
    for (const char* line : {"There is no function info", "Loading boost::function failed"})
        EXPECT_EQ(Stdout().find(line), std::string::npos) << line;
}

// Played by its script (walkthroughs/MemoBoard.script), the lessons met or not.
class MemoBoardWalkthroughTest : public WalkthroughRunner<ChapterLocationFixture>,
                                 public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        ChapterLocationFixture::SetUp();
        if (HasFatalFailure())
            return;
        if (GetParam())
            ProfileAddCompletedGame(TMemoBoard::kTutorialName);
    }
};

TEST_P(MemoBoardWalkthroughTest, FromAFreshVisitThroughThreeStagesToLocationD)
{
    ASSERT_NE(Start<TMemoBoard>(TMemoBoard::kClassName), nullptr);
    PlayWalkthrough("MemoBoard");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(std::dynamic_pointer_cast<TLocationD>(App().GetTopScreen()), nullptr);
    EXPECT_TRUE(ProfileIsGameCompleted(TMemoBoard::kTutorialName));
    EXPECT_TRUE(GetCurrentProfile()->GetBool(TMemoBoard::kEndedKey, false));
    EXPECT_EQ(GetCurrentProfile()->GetCurrentLocation(), "TLocationD");
    EXPECT_EQ(LookupMisses(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Lessons, MemoBoardWalkthroughTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Seen") : std::string("New");
                         });

} // namespace
} // namespace Mivo
