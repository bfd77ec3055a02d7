// The seconds between a minigame's last win and its own close, in the game's OpenGL frame under X: the HUD's exit
// pressed at every quarter second of that sequence finishes the game once, as a win, with the location's finish
// callback and the finished stage stored; the hint pressed all through it changes nothing of that;
// and the exit at every quarter second after a skip ends the game once too.
// One case per minigame, so the runs share out over ctest's jobs.
#include "support/GameFixture.h"
#include "support/HiddenMatchingDriver.h"
#include "support/LauncherGroups.h"
#include "support/RotateDriver.h"
#include "support/SlidersFixture.h"
#include "locations/MinigameWins.h"

#include "game/core/MenuWidget.h"
#include "game/frontend/MenuScreen.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TwoMatchingGame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/minigames/Wheels2D.h"
#include "game/minigames/WheelsSolver.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "tools/qm-data/Rotate.h"
#include "widgets/ButtonEx.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// What the location hears from the game.
struct sHeard {
    int mFinished = 0;
    int mExits = 0;
};

class LastSecondsTest;

struct sLastCase {
    const char* mName;
    // The profile's name for the game's lesson, marked seen.
    const char* mLesson;
    // The game at its last stage, its callbacks counted.
    std::function<std::shared_ptr<GamesBase>(MivoAppBase*, const std::shared_ptr<sHeard>&)> mMake;
    // Whether the last stage has been won.
    std::function<bool(GamesBase&)> mWon;
    // Plays the last stage by real clicks until it is won; the clock stops at the win.
    std::function<bool(GamesBase&, LastSecondsTest&)> mPlay;
    // The profile's stored stage once the game is won, and under which key; no check without a key.
    std::function<std::string()> mStageKey;
    int mFinishedStage;
    // How long the sequence after the last win lasts at most before the game closes.
    float mSequence;
    // The same after a skip.
    float mSkipSequence;
};

void PrintTo(const sLastCase& c, std::ostream* out) { *out << c.mName; }

class LastSecondsTest : public GameFixture, public ::testing::WithParamInterface<sLastCase> {
public:
    // The clock, stopped once the stage is won: a player's next input comes at the chosen moment after the win.
    void RunUnlessWon(GamesBase& game, float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / GetStep() + 0.5f) && !GetParam().mWon(game); ++i)
            Step();
    }
    std::function<void(float)> ClockOf(GamesBase& game)
    {
        return [this, &game](float seconds) { RunUnlessWon(game, seconds); };
    }
    std::function<bool(int)> Clicks()
    {
        return [this](int id) { return ClickWidget(id); };
    }
    using GameFixture::Click;
    using GameFixture::RunFor;

protected:
    bool UseOpenGl() const override { return true; }

    void SetUp() override
    {
        GameFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(SettledMenu(), nullptr);
        ASSERT_TRUE(UseProfile(1));
        ProfileAddCompletedGame(GetParam().mLesson);
    }

    // Opened over the menu as a location opens it, built, and played to the last win.
    std::shared_ptr<GamesBase> OpenAndWin(const std::shared_ptr<sHeard>& heard)
    {
        const sLastCase& c = GetParam();
        const std::shared_ptr<GamesBase> game = c.mMake(&App(), heard);
        App().PushScreen(game, false);
        EXPECT_TRUE(WaitForScreen(game));
        WaitForLoading();
        RunFor(1.0f);
        for (int i = 0; i < 50 && game->GetMenu() && game->GetMenu()->IsModeTransition(); ++i)
            RunFor(0.1f);
        EXPECT_FALSE(c.mWon(*game));
        const bool played = c.mPlay(*game, *this);
        EXPECT_TRUE(c.mWon(*game)) << "the last stage is won (the driver " << (played ? "finished" : "stopped")
                                   << ")";
        EXPECT_EQ(heard->mFinished, 0) << "not before its time";
        return c.mWon(*game) ? game : nullptr;
    }

    // A click on the HUD's button where the hit test finds it; false when it is nowhere to be hit now.
    bool Press(const std::shared_ptr<ButtonEx>& button)
    {
        if (!button)
            return false;
        const std::optional<TPoint<int>> at = HitPointOf(*button);
        if (!at)
            return false;
        Click(static_cast<float>(at->mX), static_cast<float>(at->mY));
        return true;
    }

    // The game has left the screens: the location heard one finish, and after a win the finished stage is stored.
    void ExpectFinishedOnce(const std::weak_ptr<GamesBase>& game, const sHeard& heard, bool won = true)
    {
        ASSERT_TRUE(WaitUntil([&] { return game.expired() || App().GetTopScreen() != game.lock(); }))
            << "the game closes";
        ASSERT_TRUE(std::dynamic_pointer_cast<TMenuScreen>(App().GetTopScreen()))
            << "back to the screen under the game";
        RunFor(GetParam().mSequence + 1.0f);
        EXPECT_EQ(heard.mFinished, 1) << "one finish";
        EXPECT_EQ(heard.mExits, 0) << "no plain exit";
        if (won && GetParam().mStageKey) {
            EXPECT_EQ(GetCurrentProfile()->GetInt(GetParam().mStageKey(), -1), GetParam().mFinishedStage);
        }
    }

    // Opened as OpenAndWin opens it, then skipped by the HUD's end button once its countdown has run out.
    std::shared_ptr<GamesBase> OpenAndSkip(const std::shared_ptr<sHeard>& heard)
    {
        const std::shared_ptr<GamesBase> game = GetParam().mMake(&App(), heard);
        App().PushScreen(game, false);
        EXPECT_TRUE(WaitForScreen(game));
        WaitForLoading();
        const std::shared_ptr<TMenuWidget> hud = game->GetMenu();
        if (!hud)
            return nullptr;
        SetStep(0.05f);
        for (int i = 0; i < 4000 && !HitPointOf(*hud->GetEndButton()); ++i)
            Step();
        SetStep(0.01f);
        if (!Press(hud->GetEndButton())) {
            ADD_FAILURE() << "the end button is never offered";
            return nullptr;
        }
        EXPECT_EQ(heard->mExits, 0);
        return game;
    }
};

TEST_P(LastSecondsTest, TheExitAtAnyMomentAfterTheLastWinFinishesTheGameOnce)
{
    const float sequence = GetParam().mSequence;
    for (float at = 0.0f; at <= sequence + 0.001f; at += 0.25f) {
        SCOPED_TRACE("the exit " + std::to_string(at) + " s after the win");
        const auto heard = std::make_shared<sHeard>();
        std::weak_ptr<GamesBase> weak;
        bool pressed = false;
        {
            const std::shared_ptr<GamesBase> game = OpenAndWin(heard);
            ASSERT_NE(game, nullptr);
            weak = game;
            RunFor(at);
            if (App().GetTopScreen() == game)
                pressed = Press(game->GetMenu()->GetExitMinigameButton());
        }
        ASSERT_NO_FATAL_FAILURE(ExpectFinishedOnce(weak, *heard));
        if (!pressed)
            std::printf("[ info ] %s: the exit is not offered %.2f s after the win\n", GetParam().mName, at);
    }
}

// The HUD's other button in a minigame opens the trophies, which is no part of the game's end.
TEST_P(LastSecondsTest, TheHintAllThroughTheLastSecondsChangesNothing)
{
    const auto heard = std::make_shared<sHeard>();
    std::weak_ptr<GamesBase> weak;
    {
        const std::shared_ptr<GamesBase> game = OpenAndWin(heard);
        ASSERT_NE(game, nullptr);
        weak = game;
        const std::shared_ptr<TMenuWidget> hud = game->GetMenu();
        ASSERT_NE(hud, nullptr);
        for (float at = 0.0f; at <= GetParam().mSequence && App().GetTopScreen() == game; at += 0.25f) {
            Press(hud->GetHintButton());
            RunFor(0.25f);
        }
    }
    ASSERT_NO_FATAL_FAILURE(ExpectFinishedOnce(weak, *heard));
}

TEST_P(LastSecondsTest, TheExitAtAnyMomentAfterASkipEndsTheGameOnce)
{
    const float sequence = GetParam().mSkipSequence;
    for (float at = 0.0f; at <= sequence + 0.001f; at += 0.25f) {
        SCOPED_TRACE("the exit " + std::to_string(at) + " s after the skip");
        const auto heard = std::make_shared<sHeard>();
        std::weak_ptr<GamesBase> weak;
        {
            const std::shared_ptr<GamesBase> game = OpenAndSkip(heard);
            ASSERT_NE(game, nullptr);
            weak = game;
            RunFor(at);
            if (App().GetTopScreen() == game)
                Press(game->GetMenu()->GetExitMinigameButton());
        }
        ASSERT_NO_FATAL_FAILURE(ExpectFinishedOnce(weak, *heard, false));
    }
}

// ---------------------------------------------------------------- the games

bool PlaySliders(GamesBase& base, LastSecondsTest& test)
{
    auto& game = static_cast<SlidersMinigame&>(base);
    SlidersDriver::PlayStage(game, test.Clicks(), test.ClockOf(game));
    return game.IsMinigameCompleted();
}

bool PlayRotate(GamesBase& base, LastSecondsTest& test)
{
    auto& game = static_cast<TRotateGame&>(base);
    return SolveRotateStage(game, test.Clicks(), test.ClockOf(game));
}

bool PlayHiddenMatching(GamesBase& base, LastSecondsTest& test)
{
    auto& game = static_cast<HiddenMatchingElements&>(base);
    return PlayHiddenMatching(game, test.Clicks(), test.ClockOf(game));
}

// The solver's turns, each by a click on the wheel's centre, each turn waited out.
bool PlayWheels(GamesBase& base, LastSecondsTest& test)
{
    auto& game = static_cast<TMinigameWheels2D&>(base);
    const std::vector<int> values = game.GetValues();
    WheelsState::SetSolveParams(game.GetWheelCount(), game.GetGoal(), game.GetLinks());
    std::vector<uint8_t> moves;
    SolveWheels(values, moves);
    const int goal = game.GetGoal();
    for (const uint8_t move : moves) {
        const std::shared_ptr<ClipBase> clip = game.GetWheelsScene()->GetClip(TMinigameWheels2D::WheelPath(move + 1));
        if (!clip)
            return false;
        const MivoVector2 at = clip->GetTranslationAbsolute();
        test.Click(at.x, at.y);
        test.RunUnlessWon(game, game.GetWheelsRotationTime() + 0.05f);
    }
    test.RunUnlessWon(game, 1.0f);
    return game.GetGoal() != goal;
}

// The last stage's pair, by the pair search.
bool PlayTwoMatching(GamesBase& base, LastSecondsTest& test)
{
    auto& game = static_cast<TwoMatchingMinigame&>(base);
    const MinigameWins::Input in{[&test](float x, float y) { test.Click(x, y); }, test.Clicks(), test.ClockOf(game)};
    MinigameWins::WinTwoMatching(game, in, [] { return true; });
    const std::shared_ptr<TwoMatchingGame>& board = game.GetGame();
    return board && board->IsLastStage() && board->IsNextStageComing();
}

std::string HiddenMatchingKey()
{
    return GetCurrentProfile()->GetCurrentLocation() + HiddenMatchingElements::kClassName;
}

const sLastCase kCases[] = {
    {"Sliders", SlidersMinigame::kClassName,
     [](MivoAppBase* app, const std::shared_ptr<sHeard>& heard) {
         GetCurrentProfile()->SetInt(SlidersMinigame::ProgressKey("First"), 3);
         auto game = std::make_shared<SlidersMinigame>(app, "First");
         game->SetOnFinished([heard] { ++heard->mFinished; });
         return game;
     },
     [](GamesBase& game) { return static_cast<SlidersMinigame&>(game).IsMinigameCompleted(); }, PlaySliders,
     [] { return SlidersMinigame::ProgressKey("First"); }, 3, 2.5f, 0.5f},
    {"Rotate", TRotateGame::kClassName,
     [](MivoAppBase* app, const std::shared_ptr<sHeard>& heard) {
         GetCurrentProfile()->SetInt(std::string(DataGen::kRotateSceneH) + TRotateGame::kClassName, 2);
         auto game = std::make_shared<TRotateGame>(app, DataGen::kRotateSceneH);
         game->SetOnFinished([heard] { ++heard->mFinished; });
         return game;
     },
     [](GamesBase& game) { return static_cast<TRotateGame&>(game).IsAllDone(); }, PlayRotate,
     [] { return std::string(DataGen::kRotateSceneH) + TRotateGame::kClassName; }, 3, 3.25f, 0.5f},
    {"HiddenMatching", HiddenMatchingElements::kClassName,
     [](MivoAppBase* app, const std::shared_ptr<sHeard>& heard) {
         GetCurrentProfile()->SetInt(HiddenMatchingKey(), 1);
         auto game = std::make_shared<HiddenMatchingElements>(app);
         game->SetOnFinished([heard](bool won) {
             if (won)
                 ++heard->mFinished;
             else
                 ++heard->mExits;
         });
         return game;
     },
     [](GamesBase& game) { return static_cast<HiddenMatchingElements&>(game).GetStage() >= 2; },
     PlayHiddenMatching, nullptr, 0, 3.0f, 5.0f},
    {"Wheels", "TMinigameWheels2D",
     [](MivoAppBase* app, const std::shared_ptr<sHeard>& heard) {
         GetCurrentProfile()->SetInt(TMinigameWheels2D::ProgressKey("D"), 7);
         auto game = LaunchedWheels(app, "D");
         game->SetWinCallback([heard] { ++heard->mFinished; });
         game->SetExitCallback([heard](int) { ++heard->mExits; });
         return game;
     },
     // The last stage won: the goal of its seven wheels has moved on to the next symbol.
     [](GamesBase& base) {
         const auto& game = static_cast<TMinigameWheels2D&>(base);
         return game.IsGameFinished() || (game.GetWheelCount() == 7 && game.GetGoal() != 0);
     },
     PlayWheels, [] { return TMinigameWheels2D::ProgressKey("D"); }, 8,
     TMinigameWheels2D::kNextStageDelay + TMinigameWheels2D::kCloseDelay + 0.25f,
     TMinigameWheels2D::kCloseDelay + 0.25f},
    {"TwoMatching", TwoMatchingMinigame::kClassName,
     [](MivoAppBase* app, const std::shared_ptr<sHeard>& heard) {
         // "First" has three stages.
         GetCurrentProfile()->SetInt(std::string("First") + TwoMatchingMinigame::kClassName, 2);
         auto game = std::make_shared<TwoMatchingMinigame>(app, "First");
         game->SetOnFinished([heard](int) { ++heard->mFinished; });
         return game;
     },
     // The last pair found: the end is on its way.
     [](GamesBase& base) {
         const std::shared_ptr<TwoMatchingGame>& board = static_cast<TwoMatchingMinigame&>(base).GetGame();
         return board && board->IsLastStage() && board->IsNextStageComing();
     },
     PlayTwoMatching, nullptr, 0, 5.25f, 2.25f},
};

INSTANTIATE_TEST_SUITE_P(Minigames, LastSecondsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<sLastCase>& info) { return info.param.mName; });

} // namespace
} // namespace Mivo
