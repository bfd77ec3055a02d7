// The order minigame: the melody texts, and in the running game the melodies repeated by clicks on the icicles,
// a wrong click, the hint, clicks while the game plays, three melodies to the close, skip, leaving and coming
// back, and the tutorial.
#include "support/GameFixture.h"
#include "support/StatsScenes.h"

#include "game/core/ActiveObject.h"
#include "game/core/Hint.h"
#include "game/core/MenuWidget.h"
#include "game/minigames/OrderGame.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "tools/qm-data/Order.h"
#include "widgets/ButtonEx.h"

#include <algorithm>

namespace Mivo {
namespace {

using Melody = TH1OrderGame::Melody;
using Note = TH1OrderGame::Note;

// Notes are pairs of an icicle, counted from 0 to 7, and a wait in seconds, separated by spaces,
// tabs or line breaks. A bad note is dropped by itself: of the six pieces in the second text,
// those for 5, 0 and 7 remain. The default melody steps in when no note is left, as with "8:1
// 12:3", where both icicles are out of range.
TEST(OrderMelodyTest, TextsOfNotes)
{
    struct Case {
        const char* mText;
        Melody mNotes;
    };
    const Melody fallback = TH1OrderGame::ParseMelody(TH1OrderGame::kDefaultMelody);
    const Case cases[] = {
        {"1:0.5\t2:1\n\n3:2", {{1, 0.5f}, {2, 1.0f}, {3, 2.0f}}},
        // No colon: ignored; no icicle 9 or -1; text that is no number reads as 0.
        {"x 5:1 9:1 -1:2 abc:1 7:zz", {{5, 1.0f}, {0, 1.0f}, {7, 0.0f}}},
        {"", fallback},
        {"no notes at all", fallback},
        {"8:1 12:3", fallback},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TH1OrderGame::ParseMelody(c.mText), c.mNotes) << c.mText;
    ASSERT_EQ(fallback.size(), 7u);
    EXPECT_EQ(fallback[3], Note(3, 0.8f)) << "after icicle 3 the game waits 0.8 s";
}

// Runs the order game with a profile in use and records three things: the reports in mEvents, the
// numbers handed to the finish callback in mCalls, and the sounds in the fixture's log. Most tests
// wait for the game to finish playing, click icicles through their clips, and compare these
// records with the melody the game itself returns.
class OrderGameTest : public GameFixture {
protected:
    bool StrictLookups() const override { return true; }
    void SetUp() override
    {
        GameFixture::SetUp();
        mProfile = UseProfile(1);
        ASSERT_TRUE(mProfile);
        CurrentStatsCollector()->AddListener(std::make_shared<LoggingListener>(mEvents, "T"));
    }

    std::shared_ptr<TH1OrderGame> Open(bool tutorialSeen = true)
    {
        // A test may open the game twice on one profile, so the mark is added only when it is not
        // there yet.
        if (tutorialSeen && !ProfileIsGameCompleted(TH1OrderGame::kClassName))
            ProfileAddCompletedGame(TH1OrderGame::kClassName);
        auto game = std::make_shared<TH1OrderGame>(&App());
        // A constant source makes whatever the game draws at random come out the same on every
        // run.
        game->SetRandomSource([] { return 1; });
        game->SetOnFinished([this](int left) { mCalls.push_back(left); });
        // The resources the game names for itself are loaded here before it is shown, atlases
        // first and then groups. A failed load is reported by name, and the opening goes on.
        Widget::NameList groups;
        Widget::NameList atlases;
        game->GetResourceGroups(groups, atlases);
        if (ResourceManager* resources = GetGlobalResourceManager()) {
            for (const char* atlas : atlases)
                EXPECT_TRUE(resources->LoadAtlasFile(atlas)) << atlas;
        }
        for (const char* group : groups)
            EXPECT_TRUE(LoadGroup(group)) << group;
        Show(game);
        RunFor(0.2f);
        return game;
    }
    // Until the game has played its melody; false after the seconds.
    bool WaitWhileBusy(TH1OrderGame& game, float seconds = 20.0f)
    {
        // Advances in steps of 0.05 s, so the default 20 s is about 400 steps. The result is read
        // from the game afterwards, so a melody that ends on the last step still counts.
        for (int i = 0; i < static_cast<int>(seconds / 0.05f) && game.IsBusy(); ++i)
            RunFor(0.05f);
        return !game.IsBusy();
    }
    bool ClickIcicle(TH1OrderGame& game, int index)
    {
        // Indices count from 0 and the clips from 1: index 0 clicks "_root.Stal1". The sound names
        // count from 1 as well.
        return ClickClip(*game.GetOwnScene(), "_root.Stal" + std::to_string(index + 1));
    }
    // Plays the current melody back by clicks, once the game has played it.
    void PlayBack(TH1OrderGame& game)
    {
        ASSERT_TRUE(WaitWhileBusy(game));
        // A copy, taken before the first click, because the last right click already moves the
        // game on to its next melody. A failed assertion in this helper ends the helper but not
        // the test that called it.
        const Melody melody = game.GetCurrentMelody();
        for (const Note& note : melody)
            ASSERT_TRUE(ClickIcicle(game, note.first));
    }
    std::vector<std::string> Events() const
    {
        std::vector<std::string> events;
        for (const std::string& e : mEvents) {
            const std::string name = e.substr(2, e.rfind(':') - 2);
            // The level's own events are left out, so the lists in the tests hold the stage, move
            // and minigame reports in order.
            if (name != "LevelStarted" && name != "LevelLeft")
                events.push_back(name);
        }
        return events;
    }
    // The icicles sounded since the log was cleared, as numbers 1..8.
    std::vector<int> IciclesSounded() const
    {
        std::vector<int> icicles;
        const std::string prefix = "play SND_ORDER_SOUND";
        for (const std::string& entry : SoundLog())
            if (entry.compare(0, prefix.size(), prefix) == 0)
                icicles.push_back(std::stoi(entry.substr(prefix.size())));
        return icicles;
    }
    bool WaitUntilGone(const std::shared_ptr<TH1OrderGame>& game, float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / 0.05f) && App().GetTopScreen() == game; ++i)
            RunFor(0.05f);
        return App().GetTopScreen() != game;
    }

    std::shared_ptr<PlayerProfile> mProfile;
    std::vector<std::string> mEvents;
    // The numbers given to the finish callback, in the order of the calls.
    std::vector<int> mCalls;
};

TEST_F(OrderGameTest, TheGamePlaysItsFirstMelodyAndClicksMeanwhileCountForNothing)
{
    auto game = Open();
    // The full melody is expected below, so its first note must come later than the 0.2 s that
    // Open has already run.
    ClearSoundLog();
    EXPECT_TRUE(game->IsBusy());
    RunFor(1.0f);
    ASSERT_TRUE(ClickIcicle(*game, 0));
    EXPECT_TRUE(game->GetInput().empty());
    ASSERT_TRUE(WaitWhileBusy(*game));
    std::vector<int> expected;
    for (const Note& note : game->GetMelody(0))
        expected.push_back(note.first + 1);
    EXPECT_EQ(IciclesSounded(), expected) << "the click during the melody sounded nothing";
    EXPECT_EQ(Events(), (std::vector<std::string>{"StageStarted"}));
}

TEST_F(OrderGameTest, AWrongClickAfterThreeRightOnesPlaysTheMelodyAgain)
{
    auto game = Open();
    ASSERT_TRUE(WaitWhileBusy(*game));
    const Melody melody = game->GetCurrentMelody();
    // Three right clicks and a fourth note to get wrong need at least four notes; without this
    // check the indexing below could run past the end.
    ASSERT_GE(melody.size(), 4u);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ClickIcicle(*game, melody[i].first));
    // The neighbour of the right icicle, wrapped to stay within 0 to 7. If the fourth note is
    // icicle 7, the wrong one is (7 + 1) % 8 = 0; if it is 3, the wrong one is 4, which the sound
    // log shows as 5.
    const int wrong = (melody[3].first + 1) % 8;
    ClearSoundLog();
    ASSERT_TRUE(ClickIcicle(*game, wrong));
    EXPECT_TRUE(game->GetInput().empty());
    EXPECT_NE(std::find(SoundLog().begin(), SoundLog().end(), "play SND_ORDER_BAD_MOVE"), SoundLog().end());
    // The wrong icicle still sounds its own note beside the bad-move sound, and the three right
    // clicks before it are forgotten at once.
    EXPECT_EQ(IciclesSounded(), std::vector<int>{wrong + 1});
    // Two checks close in on the 2 s pause: nothing new after 1.9 s, and the melody's first note
    // by 2.1 s.
    RunFor(1.9f);
    EXPECT_EQ(IciclesSounded().size(), 1u);
    RunFor(0.2f);
    EXPECT_EQ(IciclesSounded(), (std::vector<int>{wrong + 1, melody[0].first + 1})) << "from the start, after 2 s";
    EXPECT_EQ(Events(), (std::vector<std::string>{"StageStarted", "CorrectMove", "CorrectMove", "CorrectMove",
                                                  "WrongMove"}));
}

TEST_F(OrderGameTest, AHintAfterTwoRightClicksPlaysTheRest)
{
    auto game = Open();
    ASSERT_TRUE(WaitWhileBusy(*game));
    const Melody melody = game->GetCurrentMelody();
    ASSERT_TRUE(ClickIcicle(*game, melody[0].first));
    ASSERT_TRUE(ClickIcicle(*game, melody[1].first));
    // Cleared after the two clicks, which sound their icicles too, so that the log holds just the
    // notes the hint plays.
    ClearSoundLog();
    ASSERT_TRUE(ClickButton(game->GetMenu()->GetHintButton()));
    EXPECT_TRUE(game->IsBusy());
    EXPECT_FALSE(game->HasOpenHint()) << "no hint while the game plays";
    ASSERT_TRUE(WaitWhileBusy(*game));
    std::vector<int> rest;
    for (size_t i = 2; i < melody.size(); ++i)
        rest.push_back(melody[i].first + 1);
    EXPECT_EQ(IciclesSounded(), rest);
    // The notes played by the hint are not entered as the player's. Clicking the remaining notes
    // after the first two must then complete the melody, which brings the melodies left from 3
    // down to 2.
    EXPECT_EQ(game->GetInput().size(), 2u) << "the player goes on from where they stood";
    for (size_t i = 2; i < melody.size(); ++i)
        ASSERT_TRUE(ClickIcicle(*game, melody[i].first));
    EXPECT_EQ(game->GetMelodiesLeft(), 2);
}

TEST_F(OrderGameTest, ThreeMelodiesCallBackThreeTwoOneAndClose)
{
    auto game = Open();
    for (int melody = 0; melody < 3; ++melody) {
        ASSERT_TRUE(WaitWhileBusy(*game));
        EXPECT_EQ(game->GetCurrentMelody(), game->GetMelody(melody));
        PlayBack(*game);
    }
    // The callback gets the count as it stood before the finished melody is taken off: 3 after the
    // first, when 2 are left, and 1 after the last.
    EXPECT_EQ(mCalls, (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(game->IsBusy());
    // Still on top at 1.9 s and gone by about 2.2 s, which brackets the 2 s delay. The game counts
    // as busy in between.
    RunFor(1.9f);
    EXPECT_EQ(App().GetTopScreen(), game);
    ASSERT_TRUE(WaitUntilGone(game, 0.3f)) << "closed 2 s after the last click";
    // The key stores the melodies left and not those done, so a finished game leaves 0. The
    // default of -1 tells a missing value from a stored 0.
    EXPECT_EQ(mProfile->GetInt(TH1OrderGame::kProgressKey, -1), 0);
    const std::vector<std::string> events = Events();
    // Guards the step back of two from the end in the next check.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
              (std::vector<std::string>{"StageCompleted", "MinigameCompleted"}));
    EXPECT_EQ(std::count(events.begin(), events.end(), "StageCompleted"), 4) << "three melodies and the close";
}

TEST_F(OrderGameTest, SkipAfterOneMelodyCallsBackForTheOthers)
{
    auto game = Open();
    PlayBack(*game);
    ASSERT_EQ(mCalls, std::vector<int>{3});
    game->Skip();
    // Skip makes the outstanding calls, 2 and 1, before it returns, so whoever counts on three
    // calls gets them. The stored count is not run down with them and remains 2.
    EXPECT_EQ(mCalls, (std::vector<int>{3, 2, 1}));
    ASSERT_TRUE(WaitUntilGone(game, 1.0f));
    EXPECT_EQ(mProfile->GetInt(TH1OrderGame::kProgressKey, -1), 2) << "the melodies left are kept";
    const std::vector<std::string> events = Events();
    EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
              (std::vector<std::string>{"StageFailed", "MinigameSkipped"}));
}

TEST_F(OrderGameTest, LeftAfterTheFirstMelodyItResumesAtTheSecond)
{
    auto game = Open();
    PlayBack(*game);
    ASSERT_TRUE(ClickButton(game->GetMenu()->GetExitMinigameButton()));
    ASSERT_TRUE(WaitUntilGone(game, 1.0f));
    // Unlike Skip, the exit button makes no calls for the melodies still open.
    EXPECT_EQ(mCalls, std::vector<int>{3});
    EXPECT_EQ(mProfile->GetInt(TH1OrderGame::kProgressKey, -1), 2);

    auto again = Open();
    EXPECT_EQ(again->GetMelodiesLeft(), 2);
    // With 2 of 3 melodies left the game goes on at index 3 - 2 = 1.
    EXPECT_EQ(again->GetCurrentMelody(), again->GetMelody(1));
    // The plates go in falling order, numbered like the melodies left: the first melody takes
    // plate 3, and plate 2 is still there for the second.
    EXPECT_FALSE(again->GetOwnScene()->GetClip("_root.Stal3Bkg")->IsVisible()) << "the first melody's sank";
    EXPECT_TRUE(again->GetOwnScene()->GetClip("_root.Stal2Bkg")->IsVisible());
}

TEST_F(OrderGameTest, TheTutorialWalksThroughTheFirstNotes)
{
    // Without the completed-game mark the lesson leads: a click anywhere moves past the first
    // text, an icicle starts the melody, the melody's first note brings the fourth text, and a
    // last click ends the lesson. The short runs between the steps give each text time to change.
    auto game = Open(false);
    RunFor(0.3f);
    ASSERT_TRUE(game->IsTutorialPending());
    EXPECT_EQ(game->GetPanelHint()->GetText(), "ORDER_HINT_1");
    EXPECT_FALSE(game->IsBusy()) << "no melody before the lesson asks for it";
    Click(512.0f, 400.0f);
    RunFor(1.0f);
    EXPECT_EQ(game->GetHintHint()->GetText(), "ORDER_HINT_2");
    // This click just sets the melody going and is not entered as a note, which is why the input
    // at the end holds one note and not two.
    ASSERT_TRUE(ClickIcicle(*game, 0));
    EXPECT_TRUE(game->IsBusy()) << "the click starts the melody";
    ASSERT_TRUE(WaitWhileBusy(*game));
    RunFor(0.5f);
    EXPECT_EQ(game->GetHintHint()->GetText(), "ORDER_HINT_3");
    // Either state will do, as both keep the hint out of the player's reach while the lesson waits
    // for the first note.
    EXPECT_TRUE(game->GetMenu()->GetHintButton()->mDisabled || game->GetMenu()->IsTrophyButtonLocked());
    ASSERT_TRUE(ClickIcicle(*game, game->GetCurrentMelody()[0].first));
    RunFor(1.0f);
    EXPECT_EQ(game->GetHintHint()->GetText(), "ORDER_HINT_4");
    Click(512.0f, 400.0f);
    RunFor(0.5f);
    EXPECT_FALSE(game->IsTutorialPending());
    EXPECT_TRUE(ProfileIsGameCompleted(TH1OrderGame::kClassName));
    EXPECT_TRUE(game->GetMenu()->IsTimerFilling() || game->GetMenu()->IsTimerCounting());
    EXPECT_EQ(game->GetInput().size(), 1u) << "the lesson's click was the melody's first note";
}

} // namespace
} // namespace Mivo
