// The memory board played by its script as a player plays it, from a fresh visit to location D, as a new player
// meets its lessons and as one who has seen them; and the scripts of the camp, the entrance and the board in a row
// over the one fixture the whole game's run shares.
#include "WalkthroughRunner.h"
#include "minigames/TrapPlayer.h"
#include "support/FolderReplaces.h"
#include "support/SlidersFixture.h"

#include "base/TextUtils.h"
#include "base/Utils.h"
#include "game/core/MenuWidget.h"
#include "game/frontend/MenuScreen.h"
#include "game/locations/LocationA.h"
#include "game/locations/LocationD.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// The base the whole game's fixture shares under every location's script.
using WholeGameBase = ChapterLocationPlayer<TrapPlayer<SlidersFixture>>;

class FirstScreensTest : public WalkthroughRunner<WholeGameBase> {
protected:
    void SetUp() override
    {
        WholeGameBase::SetUp();
        if (HasFatalFailure())
            return;
        TLocationA::ResetAmbientFirstCalls();
    }
};

// A new player from the name frame through the camp, the entrance and the board to D, their scripts in a row:
// each arrives with the inventory and profile the one before left, every lesson met for the first time. The
// files saved from the camp on, the entrance's and the board's hand-overs among them, reach the disk at most once
// a frame each.
TEST_F(FirstScreensTest, ANewPlayerFromTheNameFrameToLocationD)
{
    ASSERT_NE(WaitForMainMenu(), nullptr);
    ASSERT_NE(WaitForBuiltMenu(), nullptr);
    FolderReplaces replaces(WStringToUTF8(GetProfileFolder()));
    ASSERT_TRUE(replaces.IsWatching());
    int frames = 0;
    std::string twice;
    for (const char* name : {"A", "B", "MemoBoard"}) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(PlayWalkthrough(name, true));
        // From the camp on: the new profile's file is made and then saved with its options in one frame.
        if (frames == 0 && !replaces.Take().empty())
            SetAfterFrame([&] {
                ++frames;
                std::map<std::string, int> thisFrame;
                for (const std::string& file : replaces.Take())
                    if (++thisFrame[file] == 2)
                        twice += " " + file + " in frame " + std::to_string(frames);
            });
    }
    SetAfterFrame(nullptr);
    EXPECT_EQ(twice, "") << "a file written more than once in a frame";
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
    const auto board = [this] { return std::dynamic_pointer_cast<TMemoBoard>(App().GetTopScreen()); };
    std::weak_ptr<TMemoBoard> left;
    PlayWalkthroughChecking(
        "MemoBoard",
        {{"@arrived",
          [&] {
              EXPECT_FALSE(board()->IsInMinigame());
              EXPECT_FALSE(board()->IsMinigameEnded());
          }},
         {"@crystal-set",
          [&] {
              EXPECT_NE(board()->GetLauncher(), nullptr) << "the crystal sits in its slot";
              EXPECT_FALSE(MemoHeld(*board(), "HiddenCrystal")) << "the crystal is used up";
          }},
         {"@launched",
          [&] {
              EXPECT_TRUE(board()->IsInMinigame());
              EXPECT_EQ(board()->GetGemCount(), 2);
          }},
         {"@first-stage-won", [&] { EXPECT_EQ(board()->GetGemCount(), 3) << "the second stage is laid out"; }},
         {"@continued",
          [&] {
              const std::shared_ptr<TMemoBoard> again = board();
              ASSERT_NE(again, nullptr);
              EXPECT_TRUE(again->IsInMinigame()) << "the continue resumed inside the board game";
              EXPECT_TRUE(again->IsCrystalFound());
              EXPECT_EQ(again->GetGemCount(), 3) << "at the stage it was left in";
              EXPECT_EQ(MemoObject(*again, "Chink"), nullptr) << "the crystal is out of the chink";
              EXPECT_EQ(again->GetLauncher(), nullptr) << "the crystal sits in its slot already";
              EXPECT_FALSE(again->GetPanelHint()->IsActive()) << "no arrival text";
          }},
         {"@board-won", [&] {
              const std::shared_ptr<TMemoBoard> won = board();
              left = won;
              EXPECT_TRUE(won->IsMinigameEnded());
              EXPECT_FALSE(won->IsInMinigame());
              ASSERT_TRUE(WaitUntil([&] { return won->GetExit()->IsActive(); }));
              ASSERT_NE(won->GetExitArrow()->GetClip(), nullptr);
              EXPECT_TRUE(won->GetExitArrow()->GetClip()->IsVisible());
          }}});
    ASSERT_FALSE(HasFatalFailure());
    RunFor(0.5f);
    EXPECT_TRUE(left.expired()) << "location D replaced the board";
    ASSERT_NE(std::dynamic_pointer_cast<TLocationD>(App().GetTopScreen()), nullptr);
    EXPECT_TRUE(ProfileIsGameCompleted(TMemoBoard::kTutorialName));
    EXPECT_TRUE(GetCurrentProfile()->GetBool(TMemoBoard::kEndedKey, false));
    EXPECT_EQ(GetCurrentProfile()->GetCurrentLocation(), "TLocationD");
    EXPECT_EQ(LookupMisses(), std::vector<std::string>());
}

// A board won, left before its exit is taken and continued by Play: it stays ended. Its accept never comes
// back to start the fall again; the exit still leads on to D.
TEST_P(MemoBoardWalkthroughTest, AWonBoardContinuedStaysEnded)
{
    ASSERT_NE(Start<TMemoBoard>(TMemoBoard::kClassName), nullptr);
    ASSERT_TRUE(PlayWalkthroughTo("MemoBoard", "@board-won"));
    std::shared_ptr<TMemoBoard> board = std::dynamic_pointer_cast<TMemoBoard>(App().GetTopScreen());
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->IsMinigameEnded());
    const std::shared_ptr<TMenuWidget> hud = board->GetMenu();
    ASSERT_NE(hud, nullptr);
    board.reset();
    PressKey(kEscape);
    Step();
    ASSERT_TRUE(ClickButton(hud->GetExitButton()));
    Step();
    ASSERT_TRUE(ClickButton(hud->GetYesButton()));
    const std::shared_ptr<TMenuScreen> menu = WaitForTop<TMenuScreen>();
    ASSERT_NE(menu, nullptr);
    RunFor(0.5f);
    ASSERT_TRUE(ClickButton(menu->GetPlayButton()));
    board = WaitForTop<TMemoBoard>(20.0f);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(WaitBuilt(*board));
    EXPECT_TRUE(board->IsMinigameEnded());
    // Longer than the accept's delay after a build.
    for (int i = 0; i < static_cast<int>(6.0f / GetStep()); ++i) {
        Step();
        ASSERT_FALSE(board->GetAcceptButton() && board->GetAcceptButton()->IsActive()) << "the accept came back";
    }
    EXPECT_FALSE(board->IsInMinigame());
    ASSERT_TRUE(PlayWalkthroughFrom("MemoBoard", "@board-won"));
    EXPECT_NE(std::dynamic_pointer_cast<TLocationD>(App().GetTopScreen()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Lessons, MemoBoardWalkthroughTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Seen") : std::string("New");
                         });

} // namespace
} // namespace Mivo
