// A board won by its last move whose end still waits for its closing moment (the board dropping out, the key's
// counter fading in, the pipes' last flow, the last stage's change, the wheels' last glow), left then by the
// in-game menu or the window's close, and continued by the main menu's Play: the location has the win, counted
// once, what it does on the win has run once, and the board's end reports (the trophies' counts) reached the
// profile once. A process killed at any frame of that ending, while the board is on screen, is continued on the
// files it left: nothing is written between the save made as the board opened and the board's end, so the board
// comes back (the location as it was, or the board itself) with nothing of its end counted yet, and is won again;
// then the location has the win and the trophies hold the end once.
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
#include <utility>
#include <vector>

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
    // The script's mark where the location stands just before the player opens the board.
    const char* mLaunchMark;
    std::function<bool(TLocationBase&)> mWon;
    // What the board's end reports move by one in the profile's trophies; null where they feed none.
    std::function<int()> mEndsCounted;
    // The trophy the win gives at once; null where none.
    std::function<bool()> mTrophyGiven;
};

// The sum over the profile's trophies of type T.
template <class T>
int SumOver(const std::function<int(const T&)>& read)
{
    int sum = 0;
    for (const std::shared_ptr<Trophy>& trophy : CurrentTrophyList())
        if (const auto* found = dynamic_cast<const T*>(trophy.get()))
            sum += read(*found);
    return sum;
}

int SlidersWins()
{
    return SumOver<SlidersTrophy>([](const SlidersTrophy& t) { return t.iTotal; });
}

// Stage completions counted: the last stage's is sent by the end.
int MatchingStagesCounted()
{
    return SumOver<FishTrophy>([](const FishTrophy& t) { return -t.m_occurs; });
}

int PipesRuns()
{
    return SumOver<EMUTTrophy>([](const EMUTTrophy& t) { return t.sMinigame == "TRotateGame" ? t.iTotal : 0; });
}

int WheelsRuns()
{
    return SumOver<AMUTTrophy>([](const AMUTTrophy& t) { return t.iTotal; });
}

bool WheelsTrophyGiven()
{
    return SumOver<AMUTTrophy>([](const AMUTTrophy& t) { return t.bFinished ? 1 : 0; }) == 1;
}

bool WonChestOpen(TLocationBase& location, int chest)
{
    const auto h = dynamic_cast<TLocationH*>(&location);
    return h != nullptr && h->IsChestOpened(chest);
}

const sWonBoard kWonBoards[] = {
    {"HiddenMatching", TLocationH::kClassName, true, "H", "@chest-1-board", "@stairs",
     [](TLocationBase& l) { return WonChestOpen(l, 0); }, nullptr, nullptr},
    {"Sliders", TLocationH::kClassName, true, "H", "@chest-2-board", "@chest-1-open", [](TLocationBase& l) { return WonChestOpen(l, 1); },
     SlidersWins, nullptr},
    {"TwoMatching", TLocationE::kClassName, false, "E", "@gate-1-board", "@gate-1-launch",
     [](TLocationBase& l) {
         const auto e = dynamic_cast<TLocationE*>(&l);
         return e != nullptr && e->Fields().gateOpen[0];
     },
     MatchingStagesCounted, nullptr},
    {"Pipes", TLocationI::kClassName, true, "I", "@pipes-board", "@pipes-launch",
     [](TLocationBase& l) {
         const auto i = dynamic_cast<TLocationI*>(&l);
         return i != nullptr && i->IsDoorOpen(1);
     },
     PipesRuns, nullptr},
    {"Wheels", TLocationD::kClassName, false, "D", "@wheels-board", "@wheels-set",
     [](TLocationBase& l) {
         const auto d = dynamic_cast<TLocationD*>(&l);
         return d != nullptr && d->GetFlag(TLocationD::gateOpened);
     },
     WheelsRuns, WheelsTrophyGiven},
};

int EndsCounted(const sWonBoard& board)
{
    return board.mEndsCounted ? board.mEndsCounted() : 0;
}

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

    // The board's script played to where the board comes up, the trophies given to the profile, then the board
    // played to its last move: won, with its end still to come. OPENED: the trophies' count as the board opened.
    void PlayToPendingEnd(const sWonBoard& board, std::shared_ptr<GamesBase>& game,
                          std::shared_ptr<TLocationBase>& location, int* opened = nullptr)
    {
        GetCurrentProfile()->SetCurrentLocation(board.mLocation);
        // The script quits and continues on its way: the first location is not held.
        if (board.mStarted) {
            ASSERT_NE(Start<TLocationBase>(board.mLocation), nullptr);
        }
        ASSERT_TRUE(PlayWalkthroughTo(board.mScript, board.mMark));
        game = std::dynamic_pointer_cast<GamesBase>(App().GetTopScreen());
        ASSERT_NE(game, nullptr);
        location = LocationBeneath();
        ASSERT_NE(location, nullptr);
        ASSERT_EQ(location->GetClassName(), board.mLocation);
        // The trophies a player's profile is given by the menu, from here on: the scripts meet no popup on the
        // way. On disk too, as a player's profile has them when the board opens.
        BuildProfileTrophies(GetCurrentProfile());
        ASSERT_TRUE(SaveCurrentProfile());
        if (opened != nullptr)
            *opened = EndsCounted(board);
        WaitForLoading();
        RunFor(2.5f);

        WinToThePendingEnd(*game);
        ASSERT_TRUE(WonEndPending(*game)) << "the board is won and its end waits";
        ASSERT_EQ(App().GetTopScreen(), game);
        ASSERT_FALSE(board.mWon(*location));
    }

    std::shared_ptr<TLocationBase> LocationBeneath()
    {
        std::shared_ptr<TLocationBase> location;
        for (const std::shared_ptr<Widget>& screen : App().GetScreens())
            if (const auto found = std::dynamic_pointer_cast<TLocationBase>(screen))
                location = found;
        return location;
    }

    bool BoardOnStack(const GamesBase* game)
    {
        for (const std::shared_ptr<Widget>& screen : App().GetScreens())
            if (screen.get() == game)
                return true;
        return false;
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
    std::shared_ptr<GamesBase> game;
    std::shared_ptr<TLocationBase> location;
    ASSERT_NO_FATAL_FAILURE(PlayToPendingEnd(board, game, location));
    const int counted = EndsCounted(board);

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
    EXPECT_EQ(EndsCounted(board), counted + (board.mEndsCounted ? 1 : 0)) << "the board's end reported once";
    if (board.mTrophyGiven) {
        EXPECT_TRUE(board.mTrophyGiven()) << "the win's trophy given";
    }
    RunFor(4.0f);
    EXPECT_EQ(App().GetTopScreen(), location) << "no board comes back";
    EXPECT_EQ(Stdout().find("There is no function info"), std::string::npos);
}

class KillWonBoardTest : public LeaveWonBoardTest {};

TEST_P(KillWonBoardTest, KilledAsTheWonBoardEndsTheContinueHasTheWinOnce)
{
    const sWonBoard& board = std::get<0>(GetParam());
    std::shared_ptr<GamesBase> game;
    std::shared_ptr<TLocationBase> location;
    int opened = 0;
    ASSERT_NO_FATAL_FAILURE(PlayToPendingEnd(board, game, location, &opened));

    // The files a kill leaves at each frame from the win on, while the board is on screen; each new set of files
    // once, with the first frame that had it.
    std::vector<std::pair<int, Files>> kills;
    int frame = 0;
    for (; frame < static_cast<int>(40.0f / GetStep()) && BoardOnStack(game.get()); ++frame) {
        Files files = PlayerFiles();
        if (kills.empty() || kills.back().second != files)
            kills.emplace_back(frame, std::move(files));
        Step();
    }
    ASSERT_FALSE(BoardOnStack(game.get())) << "the board ended";
    RunFor(1.0f);
    ASSERT_TRUE(board.mWon(*location)) << "the location took the win";
    // The profile a board played to its end without a kill holds.
    const int counted = EndsCounted(board);
    game.reset();
    location.reset();

    for (const auto& [killed, files] : kills) {
        SCOPED_TRACE("killed " + std::to_string(killed) + " frames after the win");
        KeepFiles(files);
        ASSERT_NO_FATAL_FAILURE(Reboot());
        const std::shared_ptr<TMenuScreen> menu = SettledMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(ClickButton(menu->GetPlayButton()));
        ASSERT_TRUE(WaitUntil([this] {
            const auto top = std::dynamic_pointer_cast<TakeUseGamesBase>(App().GetTopScreen());
            return top != nullptr && top->GetCurrentSubGame() != nullptr && !top->IsLoadRequested() &&
                   App().IsLoadingSettled();
        }));
        RunFor(2.5f);
        game = std::dynamic_pointer_cast<GamesBase>(App().GetTopScreen());
        ASSERT_NE(game, nullptr);
        const auto shown = std::dynamic_pointer_cast<TLocationBase>(game);
        if (!shown || !board.mWon(*shown)) {
            // Not won: nothing of the board's end may be counted yet.
            EXPECT_EQ(EndsCounted(board), opened) << "the end counted before the board is won again";
        }
        if (shown && !board.mWon(*shown)) {
            // The location as the board opened: the player opens it again.
            ASSERT_TRUE(PlayWalkthroughBetween(board.mScript, board.mLaunchMark, board.mMark));
            game = std::dynamic_pointer_cast<GamesBase>(App().GetTopScreen());
            ASSERT_NE(game, nullptr);
            WaitForLoading();
            RunFor(2.5f);
        }
        if (!std::dynamic_pointer_cast<TLocationBase>(game)) {
            // The board again, won once more.
            WinToThePendingEnd(*game);
            ASSERT_TRUE(WonEndPending(*game)) << "the board is won again";
            ASSERT_TRUE(WaitUntil([this, &game] { return !BoardOnStack(game.get()); }));
        }
        game.reset();
        location = LocationBeneath();
        ASSERT_NE(location, nullptr);
        EXPECT_EQ(location->GetClassName(), board.mLocation);
        EXPECT_TRUE(board.mWon(*location)) << "the win was kept";
        EXPECT_EQ(EndsCounted(board), counted) << "the board's end counted once";
        if (board.mTrophyGiven) {
            EXPECT_TRUE(board.mTrophyGiven()) << "the win's trophy given";
        }
        RunFor(4.0f);
        EXPECT_EQ(App().GetTopScreen(), location) << "no board comes back";
        location.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, LeaveWonBoardTest,
                         ::testing::Combine(::testing::ValuesIn(kWonBoards),
                                            ::testing::Values(eLeave::Menu, eLeave::Close)),
                         [](const ::testing::TestParamInfo<WonBoardParam>& info) {
                             return std::string(std::get<0>(info.param).mName) +
                                    LeaveName(std::get<1>(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(Boards, KillWonBoardTest,
                         ::testing::Combine(::testing::ValuesIn(kWonBoards), ::testing::Values(eLeave::Abrupt)),
                         [](const ::testing::TestParamInfo<WonBoardParam>& info) {
                             return std::string(std::get<0>(info.param).mName);
                         });

} // namespace
} // namespace Mivo
