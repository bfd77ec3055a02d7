// The minigame frame in the running game, on the test minigame: the build on the first update after the push,
// the HUD's hint, end and exit buttons clicked, what each reports, calls back and stores, and the report flags
// bound when the close is queued.
#include "TestMinigame.h"

#include "support/GameFixture.h"
#include "support/StatsScenes.h"

#include "game/core/MenuWidget.h"
#include "game/core/QuestionScreen.h"
#include "game/profile/PlayerProfile.h"
#include "scene/Clip.h"
#include "scene/WidgetFader.h"
#include "widgets/ButtonEx.h"

#include <algorithm>

namespace Mivo {
namespace {

// Each test starts with a fresh profile in use and a listener that writes the game's reports into
// mEvents. Open brings the minigame up, Played and Events read the two logs, and Clear empties
// them so that a check sees just what the next action caused.
class MinigameFrameTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        mProfile = UseProfile(1);
        ASSERT_TRUE(mProfile);
        CurrentStatsCollector()->AddListener(std::make_shared<LoggingListener>(mEvents, "T"));
    }

    // The completed-game mark has to be in the profile before the minigame starts, because it
    // decides whether the tutorial runs. After the first half second the loop gives the HUD up to
    // 50 further steps of 0.1 s, so a HUD that stays in transition ends the wait after 5 s instead
    // of hanging the test.
    std::shared_ptr<TTestMinigame> Open(bool tutorialDone = true)
    {
        if (tutorialDone)
            ProfileAddCompletedGame(TTestMinigame::kClassName);
        auto game = std::make_shared<TTestMinigame>(&App());
        game->SetOnFinished([this] { ++mFinished; });
        Show(game);
        RunFor(0.5f);
        // The HUD's exit waits for its change into the minigame layout.
        for (int i = 0; i < 50 && game->GetMenu() && game->GetMenu()->IsModeTransition(); ++i)
            RunFor(0.1f);
        return game;
    }

    // Looks for the whole entry "play " plus the name, anywhere since the sound log was last
    // cleared. A check that a sound was not played therefore needs a Clear before the action.
    bool Played(const std::string& sound) const
    {
        const auto& log = SoundLog();
        return std::find(log.begin(), log.end(), "play " + sound) != log.end();
    }

    // The stage and minigame events, without the class name.
    std::vector<std::string> Events() const
    {
        std::vector<std::string> events;
        for (const std::string& e : mEvents) {
            // Drops the two characters in front and everything from the last colon on. The 2 is
            // subtracted because rfind counts from the start of the entry while substr wants a
            // length: with the last colon at 13, the name is the 11 characters from 2 to 12, as in
            // "StageFailed".
            const std::string name = e.substr(2, e.rfind(':') - 2);
            if (name.find("Stage") != std::string::npos || name.find("Minigame") != std::string::npos)
                events.push_back(name);
        }
        return events;
    }

    // mFinished is left alone here, so a test that opens several games has to reset it itself.
    void Clear()
    {
        mEvents.clear();
        ClearSoundLog();
    }

    std::shared_ptr<PlayerProfile> mProfile;
    std::vector<std::string> mEvents;
    int mFinished = 0;
};

TEST_F(MinigameFrameTest, TheBuildRunsOnTheFirstUpdateAfterThePush)
{
    // Stored before the construction below, since the constructor is what reads the progress. Open
    // is not used here because it would run past the build this test watches.
    mProfile->SetInt(TTestMinigame::kProgressKey, 2);
    ProfileAddCompletedGame(TTestMinigame::kClassName);
    auto game = std::make_shared<TTestMinigame>(&App());
    EXPECT_EQ(game->GetProgress(), 2) << "read from the profile at construction";
    EXPECT_EQ(game->GetOwnScene()->GetClip("_root.Background"), nullptr) << "nothing loaded before the build";

    App().PushScreen(game, true);
    // mUpdatesAtInit stays negative until the build has run, so the loop stops on the frame that
    // built the game, or gives up after 100 frames.
    for (int i = 0; i < 100 && game->mUpdatesAtInit < 0; ++i)
        Step();
    EXPECT_EQ(game->mUpdatesAtInit, 1) << "built in its first update";
    EXPECT_NE(game->GetOwnScene()->GetClip("_root.Background"), nullptr);
    EXPECT_EQ(game->mStages, 3) << "the scene's tuning value";
    EXPECT_TRUE(Played(TMinigameBase::kStartSound));
    EXPECT_EQ(Events(), (std::vector<std::string>{"StageStarted"}));

    RunFor(3.0f);
    const std::shared_ptr<TMenuWidget> menu = game->GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetMode(), TMinigameBase::kMinigameMode);
    EXPECT_TRUE(menu->IsTimerFilling() || menu->IsTimerCounting()) << "the tutorial was seen: the recharge runs";
    ASSERT_NE(menu->GetQuestionScreen(), nullptr);
    EXPECT_NE(menu->GetQuestionScreen()->GetPageScene(0), nullptr) << "the rules page";
    ASSERT_NE(game->GetCover(), nullptr);
    EXPECT_FALSE(game->GetCover()->mVisible) << "the cover was lifted";
}

// Opened without the completed-game mark, so the tutorial holds the recharge back. The timer is
// checked both while filling and while counting, as either one would mean that it had started.
TEST_F(MinigameFrameTest, TheRechargeWaitsForTheTutorialsEnd)
{
    auto game = Open(false);
    const std::shared_ptr<TMenuWidget> menu = game->GetMenu();
    ASSERT_NE(menu, nullptr);
    RunFor(2.0f);
    EXPECT_EQ(menu->GetMode(), TMinigameBase::kMinigameMode);
    EXPECT_FALSE(menu->IsTimerFilling() || menu->IsTimerCounting()) << "the tutorial is still on";
    EXPECT_FALSE(game->IsTutorialDone());

    // Its message clicked away.
    Click(512.0f, 400.0f);
    RunFor(0.5f);
    EXPECT_TRUE(ProfileIsGameCompleted(TTestMinigame::kClassName));
    EXPECT_TRUE(menu->IsTimerFilling() || menu->IsTimerCounting());
}

TEST_F(MinigameFrameTest, TheHudsHintAndEndButtonsShowTheHintAndSkip)
{
    auto game = Open();
    const std::shared_ptr<TMenuWidget> menu = game->GetMenu();
    ASSERT_NE(menu, nullptr);

    // Cleared after the opening, so that the sounds and events below come from the buttons alone.
    Clear();
    ASSERT_TRUE(ClickButton(menu->GetHintButton()));
    EXPECT_EQ(game->mHints, 1);
    EXPECT_TRUE(Played("SND_COMMON_HINT"));

    // The end button comes in when the recharge has run out.
    for (int i = 0; i < 80 && !menu->IsEndButtonAvailable(); ++i)
        RunFor(1.0f);
    // The wait above allows about 80 s of game time for the recharge. A click on the end button
    // before it is available would not test the skip.
    ASSERT_TRUE(menu->IsEndButtonAvailable());
    RunFor(0.5f);
    Clear();
    ASSERT_TRUE(ClickButton(menu->GetEndButton()));
    EXPECT_EQ(mFinished, 1);
    EXPECT_TRUE(Played("SND_COMMON_MENUCLICK"));
    EXPECT_TRUE(Played(TMinigameBase::kFinishSound));
    // A second skip ends nothing more.
    game->Skip();
    RunFor(0.2f);
    EXPECT_EQ(mFinished, 1);
    // One pair of reports for two skips: the list is compared whole, so a repeated report from the
    // second call would fail here.
    EXPECT_EQ(Events(), (std::vector<std::string>{"StageFailed", "MinigameSkipped"}));
    EXPECT_NE(App().GetTopScreen(), game) << "the minigame left the screens";
}

TEST_F(MinigameFrameTest, TheHudsExitLeavesWithoutTheFinishCallbackAndKeepsTheProgress)
{
    auto game = Open();
    // One stage won out of three raises the progress to 1 and leaves the minigame open. The Clear
    // after it keeps this win out of the events compared below.
    game->WinStage();
    Clear();
    // The HUD's button on its clip "_root.ExMin.Button".
    const std::shared_ptr<ButtonEx> exit = game->GetMenu()->GetExitMinigameButton();
    const std::shared_ptr<ClipBase> clip = game->GetMenu()->GetScene()->GetClip("_root.ExMin.Button");
    ASSERT_TRUE(exit && clip);
    EXPECT_NEAR(exit->mX + exit->mWidth / 2, clip->GetTranslationAbsolute().x, 1.0f) << "centred on its clip";
    EXPECT_NEAR(exit->mY + exit->mHeight / 2, clip->GetTranslationAbsolute().y, 1.0f);
    // The exit reports the same two events as the end button's skip. What sets it apart is that
    // the finish sound is not played and the finish callback is not called.
    ASSERT_TRUE(ClickButton(exit));
    RunFor(0.2f);
    EXPECT_TRUE(Played("SND_COMMON_MENUCLICK"));
    EXPECT_FALSE(Played(TMinigameBase::kFinishSound));
    EXPECT_EQ(mFinished, 0);
    EXPECT_EQ(Events(), (std::vector<std::string>{"StageFailed", "MinigameSkipped"}));
    EXPECT_NE(App().GetTopScreen(), game);
    EXPECT_EQ(mProfile->GetInt(TTestMinigame::kProgressKey, -1), 1) << "the stage won is kept";
    // A second minigame built on the spot reads its progress from the profile, which shows that
    // the value was stored and not just held by the game that left.
    EXPECT_EQ(TTestMinigame(&App()).GetProgress(), 1) << "a new launch goes on from there";
}

TEST_F(MinigameFrameTest, TheReportsHoldTheFlagsOfTheMomentTheCloseIsQueued)
{
    struct Case {
        const char* mName;
        bool mWin;
        std::vector<std::string> mEvents;
        int mFinished;
    };
    const Case cases[] = {
        {"the exit, the flags set afterwards", false, {"StageFailed", "MinigameSkipped"}, 0},
        {"the last stage won", true, {"StageCompleted", "MinigameCompleted"}, 1},
    };
    for (const Case& c : cases) {
        mFinished = 0;
        auto game = Open();
        // Sets the progress one short of the end, 2 of 3 stages, so a single WinStage completes
        // the minigame. It also overrides any progress that the previous case left in the profile.
        game->SetProgress(game->mStages - 1);
        Clear();
        if (c.mWin) {
            game->WinStage();
        } else {
            game->Finish();
            // Set after Finish has queued the close but before any frame has run. The reports must
            // still say failed and skipped; flags read when the close is carried out would turn
            // them into completed ones.
            game->SetStageCompleted(true);
            game->SetMinigameCompleted(true);
        }
        RunFor(0.2f);
        EXPECT_EQ(Events(), c.mEvents) << c.mName;
        EXPECT_EQ(mFinished, c.mFinished) << c.mName;
    }
}

} // namespace
} // namespace Mivo
