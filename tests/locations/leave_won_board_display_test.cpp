// A board won by its last move whose end still waits for its closing moment (the board dropping out, the key's
// counter fading in, the pipes' last flow, the last stage's change, the wheels' last glow), left then by the
// in-game menu or the window's close, and continued by the main menu's Play: the location has the win, counted
// once, and what it does on the win has run once. A killed process leaves the save made as the board opened, and
// the continue plays the board again (what came after the last save is what it loses).
#include "LeavingFixture.h"
#include "MinigameWins.h"
#include "WalkthroughRunner.h"
#include "minigames/TrapPlayer.h"

#include "game/frontend/TrophyRules.h"
#include "game/frontend/TrophyTable.h"
#include "game/locations/LocationD.h"
#include "game/locations/LocationE.h"
#include "game/locations/LocationH.h"
#include "game/locations/LocationI.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TwoMatchingGame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/minigames/Wheels2D.h"
#include "game/profile/ProfileAccess.h"
#include "support/RotateDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

namespace Mivo {
namespace {

// A board a location opens: the script's mark where it has just come up (the script starts at the location when
// STARTED, else at the main menu), and what the location holds once the board is won.
struct sWonBoard {
    const char* mName;
    const char* mLocation;
    bool mStarted;
    const char* mScript;
    const char* mMark;
    std::function<bool(TLocationBase&)> mWon;
};

bool WonChestOpen(TLocationBase& location, int chest)
{
    const auto h = dynamic_cast<TLocationH*>(&location);
    return h != nullptr && h->IsChestOpened(chest);
}

const sWonBoard kWonBoards[] = {
    {"HiddenMatching", TLocationH::kClassName, true, "H", "@chest-1-board",
     [](TLocationBase& l) { return WonChestOpen(l, 0); }},
    {"Sliders", TLocationH::kClassName, true, "H", "@chest-2-board", [](TLocationBase& l) { return WonChestOpen(l, 1); }},
    {"TwoMatching", TLocationE::kClassName, false, "E", "@gate-1-board",
     [](TLocationBase& l) {
         const auto e = dynamic_cast<TLocationE*>(&l);
         return e != nullptr && e->Fields().gateOpen[0];
     }},
    {"Pipes", TLocationI::kClassName, true, "I", "@pipes-board",
     [](TLocationBase& l) {
         const auto i = dynamic_cast<TLocationI*>(&l);
         return i != nullptr && i->IsDoorOpen(1);
     }},
    {"Wheels", TLocationD::kClassName, false, "D", "@wheels-board",
     [](TLocationBase& l) {
         const auto d = dynamic_cast<TLocationD*>(&l);
         return d != nullptr && d->GetFlag(TLocationD::gateOpened);
     }},
};

// Won, with the end still to come.
bool WonEndPending(const GamesBase& game)
{
    if (const auto* board = dynamic_cast<const TMinigameBase*>(&game))
        return board->HasPendingEnd();
    if (const auto* wheels = dynamic_cast<const TMinigameWheels2D*>(&game))
        return wheels->HasPendingEnd();
    if (const auto* matching = dynamic_cast<const TwoMatchingMinigame*>(&game)) {
        const TwoMatchingGame* stages = matching->GetGame().get();
        return !matching->IsFinishCalled() && stages != nullptr && stages->IsLastStage() &&
               stages->IsNextStageComing();
    }
    return false;
}

void PrintTo(const sWonBoard& board, std::ostream* out)
{
    *out << board.mName;
}

using WonBoardParam = std::tuple<sWonBoard, eLeave>;

class LeaveWonBoardTest : public LeavingFixture<WalkthroughRunner<TrapPlayer<ChapterLocationFixture>>>,
                          public ::testing::WithParamInterface<WonBoardParam> {
protected:
    static constexpr float kTick = 0.02f;

    int SlidersWins()
    {
        for (const std::shared_ptr<Trophy>& trophy : CurrentTrophyList())
            if (const auto sliders = std::dynamic_pointer_cast<SlidersTrophy>(trophy))
                return sliders->iTotal;
        ADD_FAILURE() << "no sliders trophy";
        return -1;
    }

    // The player's hands, whose clock stops as the board's end begins to wait.
    MinigameWins::Input HandsUntilPending(const GamesBase& game)
    {
        return {[this](float x, float y) { Click(x, y); }, [this](int id) { return ClickWidget(id); },
                [this, &game](float seconds) {
                    for (float t = 0.0f; t < seconds && !WonEndPending(game); t += kTick)
                        RunFor(kTick);
                }};
    }

    // The board on top played to its last move by its driver.
    void WinToThePendingEnd(GamesBase& game)
    {
        const MinigameWins::Input hands = HandsUntilPending(game);
        if (auto* hidden = dynamic_cast<HiddenMatchingElements*>(&game)) {
            (void)MinigameWins::WinHiddenMatching(*hidden, hands);
        } else if (auto* sliders = dynamic_cast<SlidersMinigame*>(&game)) {
            (void)MinigameWins::WinSliders(*sliders, hands);
        } else if (auto* rotate = dynamic_cast<TRotateGame*>(&game)) {
            // Stage after stage; the next one comes in once the solved one has shown itself done.
            for (int stage = 0; stage < 10 && !WonEndPending(game); ++stage) {
                if (!SolveRotateStage(*rotate, hands.clickWidget, hands.runFor))
                    break;
                hands.runFor(3.2f);
            }
        } else if (auto* wheels = dynamic_cast<TMinigameWheels2D*>(&game)) {
            (void)MinigameWins::WinWheels(*wheels, hands);
        } else if (auto* matching = dynamic_cast<TwoMatchingMinigame*>(&game)) {
            (void)MinigameWins::WinTwoMatching(*matching, hands, [this, &game] {
                return App().GetTopScreen().get() == &game && !WonEndPending(game);
            });
        } else {
            ADD_FAILURE() << "no driver for " << game.GetClassName();
        }
    }
};

TEST_P(LeaveWonBoardTest, LeftAsTheWonBoardClosesTheContinuedLocationHasTheWinOnce)
{
    const sWonBoard& board = std::get<0>(GetParam());
    const eLeave way = std::get<1>(GetParam());
    GetCurrentProfile()->SetCurrentLocation(board.mLocation);
    // The script quits and continues on its way: the first location is not held.
    if (board.mStarted) {
        ASSERT_NE(Start<TLocationBase>(board.mLocation), nullptr);
    }
    ASSERT_TRUE(PlayWalkthroughTo(board.mScript, board.mMark));
    std::shared_ptr<GamesBase> game = std::dynamic_pointer_cast<GamesBase>(App().GetTopScreen());
    ASSERT_NE(game, nullptr);
    std::shared_ptr<TLocationBase> location;
    for (const std::shared_ptr<Widget>& screen : App().GetScreens())
        if (const auto found = std::dynamic_pointer_cast<TLocationBase>(screen))
            location = found;
    ASSERT_NE(location, nullptr);
    ASSERT_EQ(location->GetClassName(), board.mLocation);
    // The trophies a player's profile is given by the menu, from here on: the scripts meet no popup on the way.
    BuildProfileTrophies(GetCurrentProfile());
    WaitForLoading();
    RunFor(2.5f);

    WinToThePendingEnd(*game);
    ASSERT_TRUE(WonEndPending(*game)) << "the board is won and its end waits";
    ASSERT_EQ(App().GetTopScreen(), game);
    ASSERT_FALSE(board.mWon(*location));

    ASSERT_NO_FATAL_FAILURE(Leave(*game, way));
    game.reset();
    location.reset();
    if (way != eLeave::Menu) {
        ASSERT_NO_FATAL_FAILURE(Reboot());
    }

    location = PlayOn<TLocationBase>();
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->GetClassName(), board.mLocation);
    EXPECT_TRUE(board.mWon(*location)) << "the win was kept";
    EXPECT_EQ(SlidersWins(), std::string(board.mName) == "Sliders" ? 1 : 0)
        << "the sliders' win counted once";
    RunFor(4.0f);
    EXPECT_EQ(App().GetTopScreen(), location) << "no board comes back";
    EXPECT_EQ(Stdout().find("There is no function info"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Boards, LeaveWonBoardTest,
                         ::testing::Combine(::testing::ValuesIn(kWonBoards),
                                            ::testing::Values(eLeave::Menu, eLeave::Close)),
                         [](const ::testing::TestParamInfo<WonBoardParam>& info) {
                             return std::string(std::get<0>(info.param).mName) +
                                    LeaveName(std::get<1>(info.param));
                         });

} // namespace
} // namespace Mivo
