// The wheels minigame with the game's HUD: the minigame layout, the rules' page, the countdown started once the
// tutorial is done, and the HUD's end and exit buttons skipping or leaving the game.
#include "WheelsSceneFixture.h"

#include "game/core/MenuWidget.h"
#include "game/core/QuestionScreen.h"
#include "widgets/ButtonEx.h"

namespace Mivo {
namespace {

class WheelsHudTest : public WheelsSceneTest {
protected:
    static bool HudShows(TMenuWidget& menu, const std::string& path)
    {
        const std::shared_ptr<Scene> hud = menu.GetScene();
        const std::shared_ptr<ClipBase> clip = hud ? hud->GetClip(path) : nullptr;
        return clip && clip->IsVisible();
    }
    // A click where the HUD's clip put the button.
    void ClickHudButton(const std::shared_ptr<ButtonEx>& button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(ClickButton(button));
    }
};

TEST_F(WheelsHudTest, MinigameLayoutRulesPageAndTheCountdownWithItsSkip)
{
    const auto game = Open("D");
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->GetMenu(), nullptr);
    TMenuWidget& menu = *game->GetMenu();
    EXPECT_TRUE(HudShows(menu, "_root.ExMin")) << "the exit button";
    ASSERT_NE(menu.GetQuestionScreen(), nullptr);
    EXPECT_NE(menu.GetQuestionScreen()->GetPageScene(0), nullptr) << "the rules' page";

    RunFor(2.1f);
    EXPECT_EQ(menu.GetMode(), 2);
    RunFor(1.5f);
    EXPECT_TRUE(menu.IsTimerCounting()) << "the tutorial was seen: the countdown runs";
    EXPECT_GT(menu.GetTimeLeft(), 55.0f);
    EXPECT_LT(menu.GetTimeLeft(), 60.0f);

    RunFor(60.0f);
    ASSERT_TRUE(menu.IsEndButtonAvailable());
    EXPECT_TRUE(HudShows(menu, "_root.MinigameEndButt.ButtonClip.FinishText"));
    EXPECT_FALSE(HudShows(menu, "_root.MinigameEndButt.ButtonClip.SkipText"));
    RunFor(0.5f);
    ClickHudButton(menu.GetEndButton());
    EXPECT_TRUE(game->IsGameFinished());
    RunFor(TMinigameWheels2D::kCloseDelay + 0.2f);
    EXPECT_EQ(mWins, 1);
    EXPECT_EQ(CountStats("MinigameSkipped"), 1);
}

TEST_F(WheelsHudTest, ExitButtonLeavesWithTheStagesSolved)
{
    const auto game = Open("K", 5);
    ASSERT_NE(game, nullptr);
    RunFor(2.5f);
    ClickHudButton(game->GetMenu()->GetExitMinigameButton());
    RunFor(0.2f);
    EXPECT_EQ(mExits, (std::vector<int>{1}));
    EXPECT_EQ(mWins, 0);
    EXPECT_EQ(mProfile->GetInt(TMinigameWheels2D::ProgressKey("K"), 0), 5);
}

TEST_F(WheelsHudTest, FirstTimeTheCountdownWaitsForTheTutorial)
{
    const auto game = Open("D", kNoStoredCount, std::string(), false);
    ASSERT_NE(game, nullptr);
    TMenuWidget& menu = *game->GetMenu();
    RunFor(3.0f);
    EXPECT_EQ(menu.GetMode(), 2);
    EXPECT_FALSE(menu.IsTimerCounting() || menu.IsTimerFilling()) << "the tutorial is still on";
    // Through the tutorial: the launch text, the wheel's text, the first wheel, the reset text.
    Click(100.0f, 100.0f);
    RunFor(0.5f);
    Click(100.0f, 100.0f);
    RunFor(0.5f);
    ClickWheel(*game, 1);
    RunFor(1.0f);
    Click(100.0f, 100.0f);
    RunFor(0.5f);
    EXPECT_EQ(game->mTutorial.size(), 4u);
    EXPECT_TRUE(menu.IsTimerCounting() || menu.IsTimerFilling());
}

} // namespace
} // namespace Mivo
