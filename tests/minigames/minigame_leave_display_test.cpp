// Every minigame the chapters open, left as a player leaves it in the game's OpenGL frame under X: Escape, the in-game menu's Exit, then Yes, back to
// the main menu, twice; for a new player (its lesson, when it has one, on screen) and for one who has seen the
// lessons. The game leaves the screens and the widget manager as they were, its lesson is not counted as seen, and
// a fresh one opens again in the same layout.
#include "support/GameFixture.h"
#include "support/LauncherGroups.h"
#include "support/MinigameLessons.h"

#include "game/core/MenuWidget.h"
#include "game/frontend/MenuScreen.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/Labirynth.h"
#include "game/minigames/MemoBoard.h"
#include "game/minigames/OrderGame.h"
#include "game/minigames/RiddleGame.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TrapMiniGame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/minigames/Wheels2D.h"
#include "game/profile/ProfileAccess.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace {

constexpr int kEscape = 27;

struct sLeaveCase {
    const char* name;
    std::function<std::shared_ptr<GamesBase>(MivoAppBase*)> make;
    // The profile's name for the lesson seen to its end.
    const char* lesson;
    // A new player's lesson talks as soon as the game is built.
    bool talksAtOnce = true;
};

const sLeaveCase kLeaveCases[] = {
    {"Pipes", [](MivoAppBase* app) { return std::make_shared<TRotateGame>(app, "properties/SceneL_Rotate.xml"); },
     TRotateGame::kClassName},
    {"Sliders", [](MivoAppBase* app) { return std::make_shared<SlidersMinigame>(app, "First"); },
     SlidersMinigame::kClassName},
    {"Order", [](MivoAppBase* app) { return std::make_shared<TH1OrderGame>(app); }, TH1OrderGame::kClassName},
    {"Riddle", [](MivoAppBase* app) { return LaunchedRiddle(app, true, "D"); },
     TRiddleGame::kTutorialName},
    {"Labyrinth", [](MivoAppBase* app) { return std::make_shared<TLabirynth>(app); }, TLabirynth::kClassName},
    // The board's lesson waits for the first card taken.
    {"MemoBoard", [](MivoAppBase* app) { return std::make_shared<TMemoBoard>(app); }, TMemoBoard::kTutorialName,
     false},
    {"HiddenMatching", [](MivoAppBase* app) { return std::make_shared<HiddenMatchingElements>(app); },
     HiddenMatchingElements::kClassName},
    {"TwoMatching", [](MivoAppBase* app) { return std::make_shared<TwoMatchingMinigame>(app, "First"); },
     TwoMatchingMinigame::kClassName},
    {"Wheels", [](MivoAppBase* app) { return LaunchedWheels(app, "D"); }, "TMinigameWheels2D"},
    // H's trap is the one that teaches.
    {"Trap", [](MivoAppBase* app) { return std::make_shared<TrapMiniGame>(app, "H"); }, TrapMiniGame::kClassName},
};

class MinigameLeaveTest : public GameFixture, public ::testing::WithParamInterface<bool> {
protected:
    bool UseOpenGl() const override { return true; }

    void SetUp() override
    {
        GameFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(SettledMenu(), nullptr);
        ASSERT_TRUE(UseProfile(1));
    }

    // Pushed over the main menu as a location pushes its minigame, on top and built; only the screens hold it.
    std::weak_ptr<GamesBase> Open(const sLeaveCase& c)
    {
        const std::shared_ptr<GamesBase> game = c.make(&App());
        App().PushScreen(game, false);
        EXPECT_TRUE(WaitForScreen(game));
        WaitForLoading();
        RunFor(3.0f);
        return game;
    }

    // A click at the middle of a button that has its picture's size and hit mask: it lands only where the picture is.
    void ClickDrawn(const std::shared_ptr<ButtonEx>& button, const char* what)
    {
        ASSERT_NE(button, nullptr) << what;
        ASSERT_GT(button->mWidth, 1) << what << " has no picture";
        ASSERT_TRUE(ClickButton(button)) << what;
    }

    // Escape, Exit, Yes on the game on top, back to the main menu with the game gone and the widget manager
    // holding what it held before the game came; lessonUp: a lesson talks when the game is left; layout: the HUD's
    // layout in the game.
    void Leave(std::weak_ptr<GamesBase> game, bool lessonUp, const WidgetList& before, int& layout)
    {
        {
            const std::shared_ptr<GamesBase> on = game.lock();
            ASSERT_NE(on, nullptr);
            ASSERT_EQ(App().GetTopScreen(), on) << "the game is on top";
            const std::shared_ptr<TMenuWidget> hud = on->GetMenu();
            ASSERT_NE(hud, nullptr);
            layout = hud->GetMode();
            EXPECT_EQ(Lessons::TextUp(*on), lessonUp) << "a lesson's text on screen";
            PressKey(kEscape);
            Step();
            ASSERT_TRUE(hud->IsMenuOpen()) << "Escape opens the in-game menu";
            ASSERT_NO_FATAL_FAILURE(ClickDrawn(hud->GetExitButton(), "Exit"));
            Step();
            ASSERT_NO_FATAL_FAILURE(ClickDrawn(hud->GetYesButton(), "Yes"));
        }
        ASSERT_NE(WaitForTop<TMenuScreen>(20.0f), nullptr) << "Yes leads to the main menu";
        // The pointer moves over what is left, as a player's does.
        MoveTo(300.0f, 200.0f);
        MoveTo(700.0f, 600.0f);
        RunFor(1.0f);
        EXPECT_TRUE(game.expired()) << "the game left the screens";
        EXPECT_EQ(App().GetWidgetManager()->GetChildren(), before) << "nothing of the game stays in the widget manager";
    }
};

// Each game twice: left, opened again in the same layout, and left again.
TEST_P(MinigameLeaveTest, EscapeExitYesLeavesToTheMainMenuAndTheGameOpensAgain)
{
    const bool learnt = GetParam();
    const WidgetList before = App().GetWidgetManager()->GetChildren();
    for (const sLeaveCase& c : kLeaveCases) {
        SCOPED_TRACE(c.name);
        if (learnt)
            ProfileAddCompletedGame(c.lesson);
        int layout = 0;
        const bool lessonUp = !learnt && c.talksAtOnce;
        ASSERT_NO_FATAL_FAILURE(Leave(Open(c), lessonUp, before, layout));
        EXPECT_EQ(ProfileIsGameCompleted(c.lesson), learnt) << "leaving does not count the lesson as seen";
        int again = -1;
        ASSERT_NO_FATAL_FAILURE(Leave(Open(c), lessonUp, before, again));
        EXPECT_EQ(again, layout) << "opened again in its minigame layout";
        EXPECT_EQ(ProfileIsGameCompleted(c.lesson), learnt);
    }
}

INSTANTIATE_TEST_SUITE_P(AllMinigames, MinigameLeaveTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "LessonsSeen" : "NewPlayer");
                         });

} // namespace
} // namespace Mivo
