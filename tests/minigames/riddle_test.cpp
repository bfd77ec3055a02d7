// The riddle chest in the running game: the letter model on answers of every shape, damaged riddle texts, the
// tooth slots a word stands on, the hint's count of fixed teeth and its refusal while busy, the four riddles of a
// chest spelled by clicks with the chest's opening and the stored progress, the exit and a relaunch, the skip, and
// the tutorial.
#include "support/GameFixture.h"
#include "support/LauncherGroups.h"
#include "support/RiddleDriver.h"
#include "support/StatsScenes.h"
#include "support/TextBoxes.h"

#include "base/TextUtils.h"
#include "base/Utils.h"
#include "game/core/MenuWidget.h"
#include "game/minigames/RiddleGame.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "graphics/Font.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/FaderInf.h"
#include "scene/Scene.h"
#include "scene/pyxParticleManager.h"
#include "widgets/ButtonEx.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// Runs riddle chests inside the game fixture and checks the letter table, sounds, stored progress
// and reported events. Make builds a chest without showing it, which is enough for the letter
// table; Open also shows it and waits until it can be played. Row 0 of the table is what the teeth
// show, the other rows are the letters a turn brings up. Teeth are counted by letter in the table
// but by slot in the widget ids. Solving moves the riddle index at once while the next word comes
// after a delay, so time must run between riddles.
const char* const kLetters[] = {"D", "F", "G"};

class RiddleTest : public GameFixture {
protected:
    // Every name the chest looks up is in the generated data.
    bool StrictLookups() const override { return true; }

    // The base fixture comes first because the profile and the statistics collector belong to the
    // game it starts. Both random sources get a fixed seed, so that a failing draw of letters
    // comes up again on the next run.
    void SetUp() override
    {
        GameFixture::SetUp();
        mProfile = UseProfile(1);
        ASSERT_TRUE(mProfile);
        CurrentStatsCollector()->AddListener(std::make_shared<LoggingListener>(mEvents, "T"));
        std::srand(11);
        SeedRand(11);
    }

    // The callback writes into the fixture's mCalls through the captured this, so a test sees both
    // how often the chest reported its end and with which result.
    std::shared_ptr<TRiddleGame> Make(const char* letter)
    {
        auto game = LaunchedRiddle(&App(), true, letter);
        game->SetOnFinished([this](bool won) { mCalls.push_back(won ? "finished true" : "finished false"); });
        return game;
    }

    // The chest on screen, its build done and the HUD in its minigame layout. answers replace the riddles' texts.
    std::shared_ptr<TRiddleGame> Open(const char* letter, const std::vector<std::wstring>& answers = {},
                                      bool tutorialDone = true)
    {
        // Marked before the launch, since a chest opened on a profile without this mark starts the
        // tutorial, which waits for clicks of its own.
        if (tutorialDone)
            ProfileAddCompletedGame(TRiddleGame::kTutorialName);
        auto game = Make(letter);
        // Text keys count from 1, the vector from 0: Open("G", {L"", L"ON"}) replaces ANSWER_G_1
        // and ANSWER_G_2 and leaves the later riddles as generated. The texts must be in place
        // before Show, as the chest draws its letters from them while it is built.
        for (size_t n = 0; n < answers.size(); ++n)
            App().AddString(std::string("ANSWER_") + letter + "_" + std::to_string(n + 1), answers[n]);
        Show(game);
        WaitForLoading();
        RunFor(0.3f);
        // Waits at most 50 x 0.1 = 5 seconds, so a HUD stuck in its transition leads to a failing
        // test and not to an endless one.
        for (int i = 0; i < 50 && game->GetMenu() && game->GetMenu()->IsModeTransition(); ++i)
            RunFor(0.1f);
        return game;
    }

    bool Spell(TRiddleGame& game)
    {
        return SpellRiddle(game, [this](int id) { return ClickWidget(id); });
    }

    bool SolveChest(TRiddleGame& game)
    {
        return SolveRiddleChest(
            game, [this](int id) { return ClickWidget(id); }, [this](float seconds) { RunFor(seconds); });
    }

    // The hint by the HUD's button, recharged first.
    bool PressHint(TRiddleGame& game)
    {
        // The result tells only that the button was clicked, not that a hint was given: on a busy
        // chest the click still answers true, and just the missing hint sound shows the refusal.
        game.GetMenu()->ResetHintRecharge();
        RunFor(0.1f);
        return ClickButton(game.GetMenu()->GetHintButton());
    }

    // Counts from the last ClearSoundLog on, so a test clears the log right before the action
    // whose sounds it wants to count.
    int Played(const std::string& sound) const
    {
        const auto& log = SoundLog();
        return static_cast<int>(std::count(log.begin(), log.end(), "play " + sound));
    }

    // Cuts the event's name out of entries such as "T:StageCompleted:TRiddleGame": it starts at 2,
    // behind the one-letter tag and its colon, and runs to the last colon at 16, which gives 16 -
    // 2 = 14 characters. A longer tag in SetUp would shift the names. Other kinds of events are
    // dropped, the order is kept.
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

    static int Wrong(const TRiddleGame& game) { return static_cast<int>(game.WrongLetters().size()); }

    // Goes over all eight positions, also those behind the end of a shorter word. The first
    // letter's tooth does not count as locked although clicks leave it alone: the hint test
    // expects 0 here before any letter has landed.
    static int Locked(const TRiddleGame& game)
    {
        int locked = 0;
        for (int p = 0; p < TRiddleGame::kTeeth; ++p)
            locked += game.IsToothLocked(p);
        return locked;
    }

    // Puts the right letter on every tooth but the given ones, which show a wrong candidate.
    static void SetWrongTeeth(TRiddleGame& game, const std::vector<int>& wrong)
    {
        // Must stay a reference: CycleTooth changes the game's own table, and a copy would keep
        // showing the old letter, so the loop below would never see a turn take effect.
        TRiddleGame::RiddleLetterTable& letters = game.EditLetters();
        const std::wstring& answer = game.GetAnswer();
        for (int p = 0; p < game.GetAnswerLength(); ++p) {
            const size_t at = static_cast<size_t>(p);
            const bool makeWrong = std::find(wrong.begin(), wrong.end(), p) != wrong.end();
            // Stops as soon as the tooth is in the wanted state, right or wrong. After kCandidates
            // turns it is back where it began, so a tooth that cannot reach the state is left
            // unchanged. That holds for tooth 0, whose candidates are all its own letter: it
            // cannot be made wrong.
            for (int turn = 0; turn < TRiddleGame::kCandidates; ++turn) {
                if ((letters[0][at] == answer[at]) != makeWrong)
                    break;
                game.CycleTooth(p);
            }
        }
        game.RebuildAnswer();
    }

    // Holds the chest's progress under its letter and class name, such as "GTRiddleGame", which is
    // 2 after two solved riddles.
    std::shared_ptr<PlayerProfile> mProfile;
    // Filled by the listener from SetUp in the form tag, event, game. Tests clear it to look at
    // the events of one action alone.
    std::vector<std::string> mEvents;
    // One entry for each call of the finish callback. It stays empty after an exit, while a skip
    // counts as "finished true".
    std::vector<std::string> mCalls;
};

// ---------------------------------------------------------------- the letter model

TEST_F(RiddleTest, EveryToothOffersItsLetterAmongTheAnswersLettersAndTheFirstShowsOnlyItsOwn)
{
    // Covers distinct letters, the shortest word, repeated letters, letters outside the Latin
    // script, a space and a comma as letters, and a word where upper and lower case count as
    // different letters.
    const std::vector<std::wstring> answers = {L"CAT", L"ON", L"BOTTLE", L"CHARCOAL", L"\u039D\u0399\u039A\u0397",
                                               L"a b,", L"AbBa"};
    auto game = Make("F");
    for (const std::wstring& answer : answers) {
        App().AddString("ANSWER_F_1", answer);
        // The candidates are drawn at random, so a single draw could satisfy the rules by luck;
        // thirty draws for each answer make a broken rule likely to show.
        for (int round = 0; round < 30; ++round) {
            game->GenerateLetters();
            SCOPED_TRACE(WStringToUTF8(answer) + " round " + std::to_string(round));
            ASSERT_EQ(game->GetAnswer(), answer);
            ASSERT_EQ(game->GetAnswerLength(), static_cast<int>(answer.size()));
            const auto& letters = game->GetLetters();
            for (int j = 0; j < TRiddleGame::kCandidates; ++j)
                EXPECT_EQ(letters[static_cast<size_t>(j)][0], answer[0]) << "the first tooth, row " << j;
            for (size_t p = 0; p < answer.size(); ++p) {
                bool offered = false;
                for (size_t j = 0; j < TRiddleGame::kCandidates; ++j) {
                    EXPECT_NE(answer.find(letters[j][p]), std::wstring::npos) << "a letter of the answer";
                    offered = offered || letters[j][p] == answer[p];
                }
                // A tooth without its right letter could never be turned to it, and the riddle
                // could not be solved by clicks.
                EXPECT_TRUE(offered) << "tooth " << p;
            }
        }
    }
    // Three distinct letters: every tooth offers all three, one of them twice.
    App().AddString("ANSWER_F_1", L"CAT");
    game->GenerateLetters();
    for (size_t p = 1; p < 3; ++p) {
        std::set<wchar_t> seen;
        for (size_t j = 0; j < TRiddleGame::kCandidates; ++j)
            seen.insert(game->GetLetters()[j][p]);
        EXPECT_EQ(seen, (std::set<wchar_t>{L'C', L'A', L'T'})) << "tooth " << p;
    }
}

TEST_F(RiddleTest, TheInjectedShuffleDecidesTheCandidatesAndCyclingFourTimesRestoresATooth)
{
    // On screen: a letter set rebuilds the answer where its teeth are drawn.
    auto game = Open("D", {L"BOTTLE"});
    // Every swap of the shuffle leaves a letter in place: the letters stay in their order of first occurrence.
    game->SetShuffleSource([](int n) { return n - 1; });
    // Open has already drawn letters with the usual shuffle, so they are drawn again for the
    // injected one to count.
    game->GenerateLetters();
    const auto& letters = game->GetLetters();
    // BOTTLE has five distinct letters for four rows. B, O, T, L already hold the right letter of
    // teeth 1 to 4, which are O, T, T, L. Tooth 5 is left out because its E is not among those
    // four.
    for (size_t p = 1; p < 5; ++p) {
        const std::wstring column = {letters[0][p], letters[1][p], letters[2][p], letters[3][p]};
        EXPECT_EQ(column, L"BOTL") << "tooth " << p;
    }
    // A copy to compare with, whereas letters above is a reference that follows every turn.
    const auto before = game->GetLetters();
    // A turn moves each row up by one and the shown letter to the last row: tooth 2 goes from B,
    // O, T, L to O, T, L, B.
    game->CycleTooth(2);
    EXPECT_EQ(game->GetLetters()[0][2], before[1][2]);
    EXPECT_EQ(game->GetLetters()[3][2], before[0][2]);
    for (int i = 0; i < 3; ++i)
        game->CycleTooth(2);
    EXPECT_EQ(game->GetLetters(), before) << "four turns bring the tooth back";

    // The hint's letter swaps places with the tooth's old one: the tooth keeps its four letters.
    game->SetLetter(L'T', 1, true);
    EXPECT_EQ(game->GetLetters()[0][1], L'T');
    const std::wstring column = {game->GetLetters()[0][1], game->GetLetters()[1][1], game->GetLetters()[2][1],
                                 game->GetLetters()[3][1]};
    // T stood in row 2 and B in row 0 of B, O, T, L, and the two changed places. T is not the
    // right letter here, the word has O at this position: SetLetter shows and locks what it is
    // given without comparing it with the answer.
    EXPECT_EQ(column, L"TOBL");
    EXPECT_TRUE(game->IsToothLocked(1));
}

// Both teeth of AA can show nothing but A, so every draw comes out already spelled. Drawing again
// must therefore have a limit, and the riddle that remains must still be solvable by a click.
TEST_F(RiddleTest, AnAnswerOfOneRepeatedLetterStopsAfterAHundredGenerationsAlreadySpelled)
{
    auto game = Open("G", {L"AA"});
    EXPECT_EQ(game->GetGenerations(), TRiddleGame::kMaxGenerations);
    EXPECT_TRUE(game->IsSolved());
    EXPECT_EQ(game->GetRiddleIndex(), 0) << "not solved until a tooth is turned";
    // The first tooth ignores clicks; a turn of the second solves it.
    ASSERT_TRUE(ClickWidget(TRiddleGame::kFirstToothId + 3));
    EXPECT_EQ(game->GetRiddleIndex(), 0);
    // The word is centred on the eight teeth: two letters start on slot (8 - 2) / 2 = 3, so slot 4
    // holds the second. The turn brings up another A, and it is the turn that makes the chest
    // check the word.
    ASSERT_TRUE(ClickWidget(TRiddleGame::kFirstToothId + 4));
    EXPECT_EQ(game->GetRiddleIndex(), 1);
    EXPECT_TRUE(game->IsBusy());
}

TEST_F(RiddleTest, TheChestsRiddlesRunFromTwoToEightLettersAndTheirFontsDrawEveryOne)
{
    Font* answerFont = GetGlobalResourceManager()->FindFont(TRiddleGame::kAnswerFont);
    Font* questionFont = GetGlobalResourceManager()->FindFont(TRiddleGame::kQuestionFont);
    ASSERT_NE(answerFont, nullptr);
    ASSERT_NE(questionFont, nullptr);
    std::set<size_t> lengths;
    bool repeats = false;
    bool nonLatin = false;
    for (const char* letter : kLetters) {
        auto game = Make(letter);
        for (const auto& riddle : game->GetRiddles()) {
            SCOPED_TRACE(riddle.first);
            std::wstring answer;
            std::wstring question;
            ASSERT_TRUE(App().GetString(riddle.first, answer));
            ASSERT_TRUE(App().GetString(riddle.second, question));
            lengths.insert(answer.size());
            // A set keeps each letter once, so it is smaller than the answer exactly when a letter
            // repeats.
            repeats = repeats || std::set<wchar_t>(answer.begin(), answer.end()).size() < answer.size();
            for (wchar_t ch : answer) {
                // 0x24F is the last code of the Latin Extended-B block, so a letter above it
                // counts as another script.
                nonLatin = nonLatin || ch > 0x24F;
                EXPECT_TRUE(answerFont->HasCharacter(ch)) << static_cast<int>(ch);
            }
            for (wchar_t ch : question)
                EXPECT_TRUE(questionFont->HasCharacter(ch)) << static_cast<int>(ch);
        }
    }
    // Demands that each length from 2 to 8 occurs in some chest and that no other does; a word of
    // nine would not fit on the teeth.
    EXPECT_EQ(lengths, (std::set<size_t>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(repeats) << "an answer repeating a letter";
    EXPECT_TRUE(nonLatin) << "an answer in another script";
}

class RiddleDamagedTextsTest : public RiddleTest {};

TEST_F(RiddleDamagedTextsTest, LongAnswersAreCutToEightLettersAndEmptyOrMissingOnesCountAsSolved)
{
    // The missing text is the point of the test: it is noted, not failed.
    SetStrictLookups(false);
    auto game = Make("F");
    App().AddString("ANSWER_F_1", L"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    game->GenerateLetters();
    EXPECT_EQ(game->GetAnswer(), L"ABCDEFGH");
    EXPECT_EQ(game->GetAnswerLength(), TRiddleGame::kTeeth);

    // A chest whose first riddle has an empty answer and whose second has none at all.
    auto chest = Make("Z");
    App().AddString("ANSWER_Z_1", L"");
    chest->GenerateLetters();
    EXPECT_TRUE(chest->IsSolved());
    EXPECT_EQ(chest->GetAnswerLength(), 0);
    // The index counts from 0 and the text keys from 1, so index 1 asks for ANSWER_Z_2.
    chest->SetRiddleIndex(1);
    chest->GenerateLetters();
    EXPECT_EQ(chest->GetAnswer(), L"") << "the key is not spelled in place of a missing text";
    const std::vector<std::string> misses = LookupMisses();
    EXPECT_NE(std::find(misses.begin(), misses.end(), "text ANSWER_Z_2"), misses.end());
    // An index beyond the chest's four riddles is treated like an empty answer: nothing is left to
    // spell.
    chest->SetRiddleIndex(7);
    chest->GenerateLetters();
    EXPECT_TRUE(chest->IsSolved());

    // In play the empty answer is solved at once, and the chest goes on to the next riddle.
    auto shown = Open("G", {L"", L"ON"});
    RunFor(0.1f);
    EXPECT_EQ(shown->GetRiddleIndex(), 1);
    // The index moved on at once, but the word on the teeth changes and the chest takes input
    // again only after the delay.
    RunFor(TRiddleGame::kNextRiddleDelay + 0.2f);
    EXPECT_FALSE(shown->IsBusy());
    EXPECT_EQ(shown->GetAnswer(), L"ON");
}

// ---------------------------------------------------------------- clicks and the hint

TEST_F(RiddleTest, AFiveLetterWordStandsOnTheSecondToTheSixthToothAndTheOthersIgnoreClicks)
{
    auto game = Open("F", {L"PIANO"});
    ASSERT_EQ(game->GetAnswerLength(), 5);
    EXPECT_EQ(game->GetFirstSlot(), 1);
    const auto before = game->GetLetters();
    ClearSoundLog();
    // Ids are 6531 plus the slot. PIANO stands on slots 1 to 5, so 6531, 6537 and 6538 are teeth
    // without a letter and 6532 is the given first letter.
    for (int id : {6531, 6532, 6537, 6538}) {
        ASSERT_TRUE(ClickWidget(id));
        EXPECT_EQ(game->GetLetters(), before) << id;
    }
    EXPECT_EQ(Played(TRiddleGame::kSwitchSound), 0);
    ASSERT_TRUE(ClickWidget(6533));
    EXPECT_EQ(game->GetLetters()[0][1], before[1][1]) << "id 6533 turns the second letter";
    EXPECT_EQ(Played(TRiddleGame::kSwitchSound), 1);
}

TEST_F(RiddleTest, TheHintFixesOneTwoOrThreeTeethByTheWrongOnesAndTheyTurnNoMore)
{
    struct Case {
        std::vector<int> mWrong;
        int mFixed;
    };
    // The expected number is half of the wrong teeth, rounded up: 1 for one or two, 2 for three or
    // four, 3 for five or six. All letters of ABCDEFG differ, so each of the teeth 1 to 6 can be
    // made wrong.
    const Case cases[] = {{{3}, 1}, {{2, 5}, 1}, {{1, 2, 3}, 2}, {{1, 3, 5, 6}, 2}, {{1, 2, 3, 4, 5}, 3},
                          {{1, 2, 3, 4, 5, 6}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mWrong.size()) + " wrong");
        // Each case starts on the first riddle again.
        mProfile->SetInt("DTRiddleGame", 0);
        auto game = Open("D", {L"ABCDEFG"});
        SetWrongTeeth(*game, c.mWrong);
        ASSERT_EQ(Wrong(*game), static_cast<int>(c.mWrong.size()));
        ClearSoundLog();
        ASSERT_TRUE(PressHint(*game));
        EXPECT_EQ(Played("SND_COMMON_HINT"), 1);
        EXPECT_EQ(Locked(*game), 0) << "the letters land a second later";
        RunFor(1.1f);
        EXPECT_EQ(Locked(*game), c.mFixed);
        // With a single wrong tooth the hint completes the word and the riddle counts as solved,
        // so locked teeth can be tried only in the other cases.
        if (c.mFixed < static_cast<int>(c.mWrong.size())) {
            EXPECT_EQ(Wrong(*game), static_cast<int>(c.mWrong.size()) - c.mFixed);
            for (int p = 1; p < game->GetAnswerLength(); ++p) {
                if (!game->IsToothLocked(p))
                    continue;
                const auto before = game->GetLetters();
                ASSERT_TRUE(ClickWidget(TRiddleGame::kFirstToothId + game->GetFirstSlot() + p));
                EXPECT_EQ(game->GetLetters(), before) << "a fixed tooth " << p;
            }
        } else {
            EXPECT_EQ(game->GetRiddleIndex(), 1) << "the hint's last letter solves the riddle";
        }
        // Closes this case's chest before the next one opens on the same profile.
        App().PopScreen();
        RunFor(0.2f);
    }
}

TEST_F(RiddleTest, TheHintIsRefusedWhileARiddleIsCompletedAndItsLateLetterDoesNotSolveTwice)
{
    auto game = Open("F", {L"ABCDE"});
    SetWrongTeeth(*game, {2});
    ASSERT_TRUE(PressHint(*game));
    // The click solves the riddle before the hint's letter lands.
    const int turns = [&] {
        // Counts the clicks the tooth needs: a letter in row t reaches row 0 after t turns. The
        // search ends because each tooth has its right letter among its candidates, and the count
        // is at least 1 because the tooth was made wrong.
        int t = 0;
        while (game->GetLetters()[static_cast<size_t>(t)][2] != L'C')
            ++t;
        return t;
    }();
    for (int i = 0; i < turns; ++i)
        ASSERT_TRUE(ClickWidget(TRiddleGame::kFirstToothId + game->GetFirstSlot() + 2));
    ASSERT_EQ(game->GetRiddleIndex(), 1);
    ClearSoundLog();
    RunFor(1.1f);
    EXPECT_EQ(game->GetRiddleIndex(), 1) << "solved once";
    // The level sound comes half a second after the solving, so it still falls into the log
    // cleared just before. A second solving by the late letter would make it two.
    EXPECT_EQ(Played(TRiddleGame::kLevelSound), 1);
    EXPECT_EQ(std::count(mEvents.begin(), mEvents.end(), "T:StageCompleted:TRiddleGame"), 1);
    // Busy until the next riddle: the hint button is refused and starts no recharge.
    ASSERT_TRUE(game->IsBusy());
    EXPECT_FALSE(game->ShowHint());
    ClearSoundLog();
    ASSERT_TRUE(PressHint(*game));
    EXPECT_EQ(Played("SND_COMMON_HINT"), 0);
}

// Each chest's four questions, reached by spelling the riddles before them, stand over the middle of the board
// (510 units wide about the screen's centre), wrapped only between words.
TEST_F(RiddleTest, EveryQuestionStandsOverTheBoardWrappedBetweenWords)
{
    for (const char* letter : kLetters) {
        auto game = Open(letter);
        for (int riddle = 0; riddle < TRiddleGame::kRiddles; ++riddle) {
            SCOPED_TRACE(std::string(letter) + " riddle " + std::to_string(riddle + 1));
            const std::shared_ptr<Scene> scene = game->GetOwnScene();
            const std::shared_ptr<ClipBase> clip = scene->GetClip("_root.Question");
            ASSERT_NE(clip, nullptr);
            const auto text = std::dynamic_pointer_cast<TRenderableString>(clip->GetContent());
            ASSERT_NE(text, nullptr);
            const sTextLines laid = LayOutText(*text, *clip);
            ASSERT_FALSE(laid.mBoxes.empty());
            for (const sTextBox& line : laid.mBoxes) {
                // The screen is 1024 wide with its centre at 512, and the board reaches 255 to
                // either side of it, from 257 to 767.
                EXPECT_NEAR((line.mLeft + line.mRight) / 2.0f, 512.0f, 2.0f) << line.Text();
                EXPECT_TRUE(line.Inside({257.0f, 0.0f, 767.0f, 768.0f}, 1.0f)) << line.Text();
            }
            EXPECT_EQ(TextFaults(*scene), std::vector<std::string>());
            ASSERT_TRUE(Spell(*game));
            // After the last riddle no next one follows; the chest opens and closes instead, which
            // has its own wait below the loop.
            if (riddle + 1 < TRiddleGame::kRiddles)
                RunFor(TRiddleGame::kNextRiddleDelay + 0.1f);
        }
        RunFor(TRiddleGame::kCloseDelay + 0.2f);
        EXPECT_NE(App().GetTopScreen(), game);
    }
}

TEST_F(RiddleTest, TheHintAloneSolvesEveryGeneratedRiddle)
{
    for (const char* letter : kLetters) {
        SCOPED_TRACE(letter);
        auto game = Open(letter);
        for (int riddle = 0; riddle < TRiddleGame::kRiddles; ++riddle) {
            int hints = 0;
            // The limit of ten ends the loop when hints make no progress; the check of the index
            // after it then reports the riddle.
            while (game->GetRiddleIndex() == riddle && hints < 10) {
                if (game->IsSolved() && game->GetRiddleIndex() == riddle) {
                    // Spelled from the start: the hint has nothing to fix.
                    EXPECT_TRUE(game->ShowHint());
                    // A word that is spelled from the start is solved only once a tooth is turned,
                    // which the hint does not do here, so the clicks must finish it.
                    ASSERT_TRUE(Spell(*game));
                    break;
                }
                ASSERT_TRUE(game->ShowHint());
                ++hints;
                RunFor(TRiddleGame::kHintLetterDelay + 0.1f);
            }
            ASSERT_EQ(game->GetRiddleIndex(), riddle + 1) << "riddle " << riddle + 1;
            // By the counts tested above, six wrong teeth take three hints: 6 - 3 = 3, 3 - 2 = 1,
            // 1 - 1 = 0. Only an eight-letter word can have one wrong tooth more.
            EXPECT_LE(hints, 4);
            if (riddle + 1 < TRiddleGame::kRiddles)
                RunFor(TRiddleGame::kNextRiddleDelay + 0.1f);
        }
        RunFor(TRiddleGame::kCloseDelay + 0.2f);
        EXPECT_NE(App().GetTopScreen(), game);
    }
}

// ---------------------------------------------------------------- the chest

TEST_F(RiddleTest, FourRiddlesSpelledByClicksOpenTheChestAndCloseItSixSecondsLater)
{
    auto game = Open("F");
    const std::wstring first = game->GetAnswer();
    ASSERT_TRUE(Spell(*game));
    EXPECT_EQ(game->GetRiddleIndex(), 1);
    const auto sign = game->GetOwnScene()->GetContentAs<TFaderInf>("_root.Sign1");
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(sign->IsRunning()) << "sign 1 is celebrated at once";
    RunFor(0.6f);
    EXPECT_EQ(Played(TRiddleGame::kLevelSound), 1) << "half a second later";
    // The solved word stays on the teeth during the celebration, although the index already names
    // the next riddle.
    EXPECT_EQ(game->GetAnswer(), first);
    RunFor(TRiddleGame::kNextRiddleDelay - 0.5f);
    EXPECT_NE(game->GetAnswer(), first) << "the next riddle three seconds later";
    EXPECT_FALSE(game->IsBusy());

    std::vector<float> before;
    for (int t = 1; t <= 8; ++t)
        before.push_back(game->GetOwnScene()->GetClip("_root.Teeth.t" + std::to_string(t))->GetTranslation().y);
    ASSERT_TRUE(SolveChest(*game));
    EXPECT_EQ(mCalls, (std::vector<std::string>{"finished true"}));
    const float openedAt = Now();
    RunFor(TRiddleGame::kChestOpenTime + 0.2f);
    for (int t = 1; t <= 8; ++t) {
        // The teeth move in mirrored pairs, the middle ones farthest: t1 and t8 give 1 and move
        // 47, t4 and t5 give 4 and move 4 x 47 = 188.
        const int pair = std::min(t, 9 - t);
        const float moved =
            game->GetOwnScene()->GetClip("_root.Teeth.t" + std::to_string(t))->GetTranslation().y - before[t - 1];
        EXPECT_NEAR(moved, 47.0f * pair, 1.0f) << "tooth " << t;
    }
    EXPECT_EQ(game->GetOwnScene()->FindClip("_root.Question", 0), nullptr) << "the question is taken away";
    EXPECT_NE(game->GetOwnScene()->GetClip("_root.ItemClipCopy"), nullptr);
    // The closing delay runs from the opening, so the time already spent on the teeth is taken
    // off. This stops 0.1 seconds short of it, and the 0.3 seconds further down step over it.
    RunFor(TRiddleGame::kCloseDelay - (Now() - openedAt) - 0.1f);
    EXPECT_EQ(App().GetTopScreen(), game) << "still open just before six seconds";
    RunFor(0.3f);
    EXPECT_NE(App().GetTopScreen(), game);
    EXPECT_EQ(mCalls.size(), 1u) << "called back once";
    // The stored number ends at 3, not 4, after the whole chest; the default of -1 would show that
    // nothing was stored.
    EXPECT_EQ(mProfile->GetInt("FTRiddleGame", -1), 3);
    const std::vector<std::string> events = Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "StageCompleted"), 4);
    EXPECT_EQ(events.back(), "MinigameCompleted");
    EXPECT_FALSE(game->GetMenu()->IsInputBlocked()) << "the HUD answers again once the chest has gone";
}

// Each solved riddle lights its sign for good: while the chest opens, all four shine, whichever was solved first.
TEST_F(RiddleTest, TheChestOpensWithAllFourSignsLit)
{
    auto game = Open("D");
    ASSERT_TRUE(SolveChest(*game));
    RunFor(0.6f);
    // Thirty looks, 0.1 seconds apart, follow the signs for three seconds, so one that goes dark
    // again after its celebration is noticed too.
    for (int look = 0; look < 30; ++look) {
        for (int n = 1; n <= 4; ++n) {
            const auto sign = game->GetOwnScene()->GetContentAs<TFaderInf>("_root.Sign" + std::to_string(n));
            ASSERT_NE(sign, nullptr);
            EXPECT_TRUE(sign->mRunning && sign->GetValue() > 0.99f)
                << "sign " << n << " at " << look * 0.1f << " s after the opening: " << sign->GetValue();
        }
        // Leaves after the first look that fails, which would otherwise be reported again for
        // every later one.
        if (HasFailure())
            return;
        RunFor(0.1f);
    }
}

TEST_F(RiddleTest, AnExitAfterTwoRiddlesKeepsThemAndARelaunchLightsTheirSignsQuietly)
{
    auto game = Open("G");
    ASSERT_TRUE(Spell(*game));
    RunFor(TRiddleGame::kNextRiddleDelay + 0.1f);
    ASSERT_TRUE(Spell(*game));
    RunFor(TRiddleGame::kNextRiddleDelay + 0.1f);
    // Drops the events of the two solved riddles, so that only those of the exit are compared.
    mEvents.clear();
    ASSERT_TRUE(ClickButton(game->GetMenu()->GetExitMinigameButton()));
    RunFor(0.2f);
    EXPECT_NE(App().GetTopScreen(), game);
    EXPECT_TRUE(mCalls.empty()) << "no callback";
    EXPECT_EQ(Events(), (std::vector<std::string>{"StageFailed", "MinigameSkipped"}));
    EXPECT_EQ(mProfile->GetInt("GTRiddleGame", -1), 2);

    auto again = Open("G");
    EXPECT_EQ(again->GetRiddleIndex(), 2);
    std::wstring third;
    ASSERT_TRUE(App().GetString("ANSWER_G_3", third));
    EXPECT_EQ(again->GetAnswer(), third);
    for (int n = 1; n <= 4; ++n) {
        const auto sign = again->GetOwnScene()->GetContentAs<TFaderInf>("_root.Sign" + std::to_string(n));
        ASSERT_NE(sign, nullptr);
        // Index 2 means that riddles 1 and 2 are solved, so just their signs run. They are paused
        // at full value, lit without being celebrated again.
        EXPECT_EQ(sign->mRunning, n <= 2) << "sign " << n;
        if (n <= 2) {
            EXPECT_TRUE(sign->IsPaused());
            EXPECT_FLOAT_EQ(sign->GetValue(), 1.0f);
        }
    }
    EXPECT_EQ(again->GetParticleManager()->GetCount(), 0) << "no celebration";
}

TEST_F(RiddleTest, TheHudsEndButtonOpensTheChestAsAWinForTheLocationAndReportsASkip)
{
    auto game = Open("D");
    const std::shared_ptr<TMenuWidget> menu = game->GetMenu();
    // The end button becomes available only after a while; the wait is limited to 80 seconds.
    for (int i = 0; i < 80 && !menu->IsEndButtonAvailable(); ++i)
        RunFor(1.0f);
    ASSERT_TRUE(menu->IsEndButtonAvailable());
    RunFor(0.5f);
    mEvents.clear();
    ASSERT_TRUE(ClickButton(menu->GetEndButton()));
    RunFor(0.2f);
    // The location is told of a win although the events below report a failed stage and a skipped
    // minigame.
    EXPECT_EQ(mCalls, (std::vector<std::string>{"finished true"}));
    EXPECT_TRUE(game->IsBusy());
    EXPECT_TRUE(menu->IsEndButtonAvailable()) << "the flag is kept";
    EXPECT_FALSE(game->ShowHint());
    // A second skip while the chest is already opening must change nothing: the checks below still
    // find one callback and one pair of events.
    game->Skip();
    RunFor(TRiddleGame::kCloseDelay + 0.1f);
    EXPECT_NE(App().GetTopScreen(), game);
    EXPECT_EQ(mCalls.size(), 1u);
    EXPECT_EQ(Events(), (std::vector<std::string>{"StageFailed", "MinigameSkipped"}));
}

TEST_F(RiddleTest, TheTutorialZoomsOntoTheFirstTurnableToothOncePerProfile)
{
    auto game = Open("F", {L"AGE"}, false);
    EXPECT_FALSE(ProfileIsGameCompleted(TRiddleGame::kTutorialName));
    // The tutorial's mark and the chest's own name are separate entries, and an opened chest has
    // neither yet.
    EXPECT_FALSE(ProfileIsGameCompleted(TRiddleGame::kClassName));
    // The long message first, clicked away.
    Click(512.0f, 384.0f);
    RunFor(1.0f);
    // Then the zoom onto the tooth of slot 3 (the word of three starts on slot 2).
    const auto before = game->GetLetters();
    ASSERT_TRUE(ClickWidget(TRiddleGame::kFirstToothId + 3));
    RunFor(1.0f);
    EXPECT_TRUE(ProfileIsGameCompleted(TRiddleGame::kTutorialName));
    // Slot 3 is letter 1 of the word: three letters start on slot (8 - 3) / 2 = 2, rounded down,
    // and the table is indexed by letter.
    EXPECT_NE(game->GetLetters()[0][1], before[0][1]) << "the click turned the tooth";
}

} // namespace
} // namespace Mivo
