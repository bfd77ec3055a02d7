// The labyrinth in the running game: both generated levels won through real clicks (after the short arrow
// list missed a key), the hint walking to the exit, the HUD's end button skipping, the close with and without a
// next location, the hint recharge of a profile that saw the tutorial, and the tutorial of a fresh profile.
#include "support/GameFixture.h"
#include "support/LabyrinthDriver.h"
#include "support/StatsScenes.h"

#include "game/core/ActiveObject.h"
#include "game/core/Hint.h"
#include "game/core/MenuWidget.h"
#include "game/frontend/LocationFactory.h"
#include "game/minigames/LabHint.h"
#include "game/minigames/Labirynth.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/WidgetFader.h"
#include "widgets/ButtonEx.h"

#include <algorithm>

namespace Mivo {
namespace {

using namespace DataGen::LabyrinthData;

class LabyrinthSceneTest : public GameFixture {
protected:
    bool StrictLookups() const override { return true; }
    void SetUp() override
    {
        GameFixture::SetUp();
        mProfile = UseProfile(1);
        ASSERT_TRUE(mProfile);
    }
    void TearDown() override
    {
        // The next location's objects go with the game.
        mNext.reset();
        GameFixture::TearDown();
    }

    // The labyrinth on the level, its next location G unless none is wanted.
    std::shared_ptr<TLabirynth> Open(int level, bool tutorialDone = true, bool withNext = true)
    {
        if (tutorialDone)
            ProfileAddCompletedGame(TLabirynth::kClassName);
        // Registered once: the profile keeps its listeners when a location shown before registers its trophies anew.
        if (!mLogger)
            mLogger = std::make_shared<LoggingListener>(mEvents, "T");
        const auto& listeners = CurrentStatsCollector()->GetListeners();
        if (std::find(listeners.begin(), listeners.end(), mLogger) == listeners.end())
            CurrentStatsCollector()->AddListener(mLogger);
        auto game = std::make_shared<TLabirynth>(&App());
        if (level == 2)
            game->SetLevelFile(TLabirynth::kSecondLevel);
        if (withNext) {
            mNext = LocationFactory::Create("TLocationG", &App());
            EXPECT_TRUE(mNext);
            game->SetNextLocation(mNext);
        }
        game->SetOnFinished([this] { ++mFinished; });
        Show(game);
        // Its group is loaded in the background, the sounds with it.
        EXPECT_TRUE(WaitForLoading());
        return game;
    }

    int Played(const std::string& sound) const
    {
        const auto& log = SoundLog();
        return static_cast<int>(std::count(log.begin(), log.end(), "play " + sound));
    }

    // The next location, once on top, taken off the screens again and let go.
    void LeaveNext()
    {
        if (App().GetTopScreen() == mNext)
            App().PopScreen();
        RunFor(0.5f);
        mNext.reset();
    }

    std::vector<std::string> Events() const
    {
        std::vector<std::string> events;
        for (const std::string& e : mEvents) {
            const std::string name = e.substr(2, e.rfind(':') - 2);
            if (name.find("Stage") != std::string::npos || name.find("Minigame") != std::string::npos)
                events.push_back(name);
        }
        return events;
    }

    // Steps until the condition holds, counting the times the message of the text id came up; false after the
    // seconds.
    bool RunCounting(TLabirynth& game, const std::function<bool()>& done, float seconds, int& shown,
                     const std::string& textId)
    {
        bool up = false;
        for (int i = 0; i < static_cast<int>(seconds / GetStep()); ++i) {
            if (done())
                return true;
            Step();
            const std::shared_ptr<Hint> box = game.GetHintHint();
            const bool now = box && box->IsShowing() && box->GetText() == textId;
            shown += now && !up ? 1 : 0;
            up = now;
        }
        return done();
    }

    std::shared_ptr<PlayerProfile> mProfile;
    std::vector<std::string> mEvents;
    std::shared_ptr<StatsListener> mLogger;
    std::shared_ptr<Widget> mNext;
    int mFinished = 0;
};

TEST_F(LabyrinthSceneTest, BothLevelsAreWonWithTheirArrowsAfterTheShortListMissedAKey)
{
    for (int number = 1; number <= kLevelCount; ++number) {
        SCOPED_TRACE("level " + std::to_string(number));
        mEvents.clear();
        mFinished = 0;
        auto game = Open(number);
        LabyrinthDriver driver(*this);
        ASSERT_TRUE(driver.WaitForBoard(*game));
        const std::shared_ptr<cLabLevel> level = game->GetLevel();
        EXPECT_EQ(level->GetStartX() != 0 || level->GetStartY() != 0, true);
        EXPECT_EQ(game->GetLevelFile(), number == 1 ? TLabirynth::kDefaultLevel : TLabirynth::kSecondLevel);

        // The short list reaches the exit with a key missed: the message once, and the way back.
        ASSERT_TRUE(driver.LayArrows(*game, ShortArrows(number)));
        ClearSoundLog();
        ASSERT_TRUE(driver.PressStart(*game));
        EXPECT_EQ(Played("SOUND_LAB_MOVING"), 0) << "the moving sound loops";
        EXPECT_EQ(std::count(SoundLog().begin(), SoundLog().end(), "play SOUND_LAB_MOVING looping"), 1);
        int shown = 0;
        bool arrived = false;
        ASSERT_TRUE(RunCounting(
            *game,
            [&] {
                arrived = arrived || level->IsAtExit();
                return arrived && level->IsInputEnabled();
            },
            120.0f, shown, TLabirynth::kNotEnoughKeys));
        EXPECT_FALSE(game->IsWon());
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(level->GetKeysRemaining(), 3) << "the keys came back";
        EXPECT_EQ(level->GetCharacter().GetCellX(), level->GetStartX());
        EXPECT_EQ(std::count(SoundLog().begin(), SoundLog().end(), "play SOUND_LAB_RESET looping"), 1);
        EXPECT_EQ(game->GetKeptSounds().size(), 0u) << "both loops stopped";

        // Then the full list wins.
        ClearSoundLog();
        ASSERT_TRUE(driver.Win(*game, number));
        RunFor(0.2f);
        EXPECT_TRUE(game->IsStageCompleted() || game->IsWon());
        EXPECT_EQ(Played(TMinigameBase::kFinishSound), 1);
        EXPECT_EQ(mFinished, 1);
        EXPECT_EQ(Events(), (std::vector<std::string>{"StageStarted", "StageCompleted", "MinigameCompleted"}));
        EXPECT_TRUE(WaitForScreen(mNext)) << "the next location was pushed, once its pictures are in";
        // The location goes before the next round: it would hear of that round's events and read its save.
        LeaveNext();
        EXPECT_EQ(game->GetNextLocation(), nullptr) << "and let go";
    }
}

TEST_F(LabyrinthSceneTest, TheHintWalksFromTheStartToTheExit)
{
    auto game = Open(1);
    LabyrinthDriver driver(*this);
    ASSERT_TRUE(driver.WaitForBoard(*game));
    const std::shared_ptr<TMenuWidget> menu = game->GetMenu();
    ASSERT_NE(menu, nullptr);
    // The HUD's hint button takes a press once its recharge is over.
    for (int i = 0; i < 70 && !game->GetLevel()->GetHint(); ++i) {
        EXPECT_TRUE(ClickButton(menu->GetHintButton()));
        if (!game->GetLevel()->GetHint())
            RunFor(1.0f);
    }
    const std::shared_ptr<cLabHint> hint = game->GetLevel()->GetHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_NE(hint->GetParticles(), nullptr) << "its trail";
    for (int i = 0; i < 3000 && game->GetLevel()->GetHint(); ++i)
        Step();
    EXPECT_EQ(game->GetLevel()->GetHint(), nullptr) << "done and dropped";
    EXPECT_EQ(hint->GetCellX(), game->GetLevel()->GetExitX());
    EXPECT_EQ(hint->GetCellY(), game->GetLevel()->GetExitY());
}

TEST_F(LabyrinthSceneTest, SkipAndTheCloseGoOnToTheNextLocationWhenThereIsOne)
{
    for (const bool withNext : {true, false}) {
        SCOPED_TRACE(withNext ? "with a next location" : "without");
        mEvents.clear();
        mFinished = 0;
        auto game = Open(1, true, withNext);
        LabyrinthDriver driver(*this);
        ASSERT_TRUE(driver.WaitForBoard(*game));
        const std::shared_ptr<TMenuWidget> menu = game->GetMenu();
        ASSERT_NE(menu, nullptr);
        for (int i = 0; i < 80 && !menu->IsEndButtonAvailable(); ++i)
            RunFor(1.0f);
        ASSERT_TRUE(menu->IsEndButtonAvailable());
        RunFor(0.5f);
        ClearSoundLog();
        ASSERT_TRUE(ClickButton(menu->GetEndButton()));
        EXPECT_TRUE(game->IsSkipped());
        EXPECT_EQ(mFinished, 1) << "called back at once";
        RunFor(0.2f);
        EXPECT_EQ(mFinished, 1);
        EXPECT_EQ(Played(TMinigameBase::kFinishSound), 0);
        EXPECT_EQ(Events(), (std::vector<std::string>{"StageStarted", "StageFailed", "MinigameSkipped"}));
        if (withNext) {
            EXPECT_TRUE(WaitForScreen(mNext));
            LeaveNext();
        }
        else
            EXPECT_NE(App().GetTopScreen(), game) << "only removed";
        EXPECT_FALSE(menu->GetExitMinigameButton() && menu->GetExitMinigameButton()->mVisible &&
                     game->GetMenu() == menu && App().GetTopScreen() == game);
    }
}

TEST_F(LabyrinthSceneTest, WithTheTutorialSeenTheRechargeStartsInTheMinigameLayout)
{
    auto game = Open(1);
    LabyrinthDriver driver(*this);
    ASSERT_TRUE(driver.WaitForBoard(*game));
    RunFor(2.0f);
    const std::shared_ptr<TMenuWidget> menu = game->GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetMode(), TMinigameBase::kMinigameMode);
    EXPECT_TRUE(menu->IsTimerFilling() || menu->IsTimerCounting());
    EXPECT_EQ(game->GetTutorialStep(), 0) << "no tutorial";
    ASSERT_NE(game->GetCover(), nullptr);
    EXPECT_FALSE(game->GetCover()->mVisible) << "the cover was lifted";
}

TEST_F(LabyrinthSceneTest, AFreshProfilesTutorialRunsItsFiveStepsOnce)
{
    auto game = Open(1, false);
    for (int i = 0; i < 300 && game->GetTutorialStep() < 1; ++i)
        Step();
    ASSERT_EQ(game->GetTutorialStep(), 1);
    RunFor(1.0f);
    const std::shared_ptr<cLabLevel> level = game->GetLevel();
    ASSERT_TRUE(level);
    const std::shared_ptr<TMenuWidget> menu = game->GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->IsTimerFilling() || menu->IsTimerCounting());

    // A board click while the tutorial holds it lays nothing; it only takes the first text away.
    const MivoVector2 free = level->CellCentre(10, 3);
    Click(free.x, free.y);
    RunFor(1.0f);
    EXPECT_FALSE(level->GetArrow(10, 3));
    EXPECT_EQ(game->GetTutorialStep(), 2);
    Click(free.x, free.y);
    RunFor(1.0f);
    EXPECT_FALSE(level->GetArrow(10, 3));
    EXPECT_EQ(game->GetTutorialStep(), 3);

    // Step 3 waits for the point; its click lays the arrow there through the scene's own press.
    const std::shared_ptr<ActiveObject> point = game->GetArrowTutorialPoint();
    ASSERT_TRUE(point && point->GetButton());
    ASSERT_TRUE(ClickButton(point->GetButton()));
    RunFor(1.0f);
    EXPECT_EQ(game->GetTutorialStep(), 4);
    EXPECT_TRUE(level->GetArrow(kTutorialCellX, kTutorialCellY)) << "laid at the tutorial's point";
    EXPECT_TRUE(game->IsTutorialLocked());
    Click(free.x, free.y);
    RunFor(1.0f);
    EXPECT_FALSE(level->GetArrow(10, 3));
    EXPECT_EQ(game->GetTutorialStep(), 5);
    EXPECT_FALSE(game->IsTutorialLocked());
    EXPECT_TRUE(ProfileIsGameCompleted(TLabirynth::kClassName));
    EXPECT_TRUE(menu->IsTimerFilling() || menu->IsTimerCounting());

    // The board takes clicks now.
    Click(free.x, free.y);
    EXPECT_TRUE(level->GetArrow(10, 3));

    // A second game of the profile has no tutorial.
    auto again = Open(1, false);
    RunFor(2.0f);
    EXPECT_EQ(again->GetTutorialStep(), 0);
}

} // namespace
} // namespace Mivo
