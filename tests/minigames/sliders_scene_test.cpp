// The sliders minigame in the running game: moves by clicks on the arrow buttons and their timing, the hint's
// arrows, a failed search, the instance "Zero" played through its three stages, leaving and coming back, the
// reset button, and the tutorial.
#include "SlidersBoards.h"

#include "support/SlidersFixture.h"
#include "support/StatsScenes.h"
#include "tools/qm-data/Sliders.h"

#include "game/core/ActiveObject.h"
#include "game/core/Hint.h"
#include "game/profile/GameStatsCollector.h"
#include "scene/Clip.h"
#include "scene/CommandManager.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"
#include "widgets/ButtonWidget.h"

#include <algorithm>
#include <cmath>

namespace Mivo {
namespace {

using Board = SlidersMinigame::SlidersGame;

// Plays the sliders in the running game and judges them by the board's state and by three records:
// the sound log, the stats events in mEvents and the times in mKeyOut at which the key left. Tests
// of single rules open a bare board with OpenEmpty and place their own blocks; tests of stages,
// reset and tutorial open a named instance, whose levels come from files. An arrow's widget id is
// a base id plus its block's index, so the order of the AddBlock calls decides which id moves
// which block. Records are cleared just before the step under test where earlier entries would
// blur the result.
class SlidersSceneTest : public SlidersFixture {
protected:
    // The base fixture has to be up before a profile can be chosen. The progress tests later read
    // the stored stage from mSlidersProfile, and a failed ASSERT here keeps the test body from
    // running.
    void SetUp() override
    {
        SlidersFixture::SetUp();
        mSlidersProfile = UseProfile(1);
        ASSERT_TRUE(mSlidersProfile);
        CurrentStatsCollector()->AddListener(std::make_shared<LoggingListener>(mEvents, "T"));
    }
    // The tuning is static and outlives a game, so without this the slow speed set by OpenEmpty
    // would carry over into whichever test runs next in the process.
    void TearDown() override
    {
        // The scene file's values for the next test.
        SlidersMinigame::SetTuning(64.0f, 384.0f, 4.0f, 3);
        SlidersFixture::TearDown();
    }

    // "TEMP" has no level files: the test builds its own board, at one cell per second.
    std::shared_ptr<SlidersMinigame> OpenEmpty(int dimension, int exit)
    {
        auto game = OpenSliders("TEMP");
        // The third value is the speed in cells per second: at 1.0 a slide of three cells lasts
        // three seconds, which lets the tests read distances as times.
        SlidersMinigame::SetTuning(64.0f, 384.0f, 1.0f, 3);
        game->CreateBoard(dimension, exit);
        // Boards opened in the same test all report into the one mKeyOut, so a test that opens a
        // second board clears it first.
        game->GetBoard()->SetOnKeyOut([this] { mKeyOut.push_back(Now()); });
        return game;
    }

    // The whole entry has to match, suffixes included: a looping sound is found only with "
    // looping" at its end.
    bool Played(const std::string& entry) const
    {
        const auto& log = SoundLog();
        return std::find(log.begin(), log.end(), entry) != log.end();
    }
    int CountPlayed(const std::string& entry) const
    {
        const auto& log = SoundLog();
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
    // Reduces the log to the names of stage and minigame events, in the order they came. The first
    // two characters and everything from the last colon on are cut: "T:StageStarted:x" has that
    // colon at 14, so 12 characters from position 2 give "StageStarted". Other events are dropped
    // so that they cannot upset an exact comparison.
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
    // The text of the message or long message on screen.
    static std::string ShownText(SlidersMinigame& game)
    {
        // A hint that does not exist or has no text is passed over, and the first with text wins;
        // an empty result therefore means that none of the three shows anything.
        for (const std::shared_ptr<Hint>& hint : {game.GetHintHint(), game.GetMessageHint(), game.GetPanelHint()})
            if (hint && !hint->GetText().empty())
                return hint->GetText();
        return std::string();
    }
    // Steps until the minigame has left the screens; false after the seconds.
    bool WaitUntilGone(const std::shared_ptr<SlidersMinigame>& game, float seconds)
    {
        // Looks at the top screen between steps of 0.1 s and stops early once the game is no
        // longer there; 5 seconds allow at most about 50 steps.
        for (int i = 0; i < static_cast<int>(seconds / 0.1f) && App().GetTopScreen() == game; ++i)
            RunFor(0.1f);
        return App().GetTopScreen() != game;
    }

    std::vector<std::string> mEvents;
    std::vector<float> mKeyOut;
};

TEST_F(SlidersSceneTest, ASlideTakesACellASecondAndAClickDuringItWaitsForItsEnd)
{
    // Block 0 stands in column 1 on rows 1 and 2 and can slide three cells down to rows 4 and 5.
    // Block 1 lies in row 4 on columns 2 and 3, so that slide takes away its one free cell on the
    // left.
    auto game = OpenEmpty(5, 4);
    Board& board = *game->GetBoard();
    ASSERT_TRUE(board.AddBlock(1, 1, 1, 1, false, 2, false));
    // Free to slide one cell left now, none once block 0 stands in row 4.
    ASSERT_TRUE(board.AddBlock(4, 2, 4, 2, true, 2, false));
    const float y0 = board.GetBlocks()[0].clip->GetTranslation().y;
    RunFor(0.05f);
    // Each block's arrows sit on its two end cells: -1 above or left, +1 below or right.
    const auto& vertical = board.GetBlocks()[0].buttons;
    const auto& horizontal = board.GetBlocks()[1].buttons;
    EXPECT_NEAR(vertical[1]->mY - vertical[0]->mY, 384.0f / 5, 2.0f);
    EXPECT_NEAR(vertical[1]->mX, vertical[0]->mX, 1.0f);
    EXPECT_NEAR(horizontal[1]->mX - horizontal[0]->mX, 384.0f / 5, 2.0f);
    EXPECT_NEAR(horizontal[1]->mY, horizontal[0]->mY, 1.0f);
    ClearSoundLog();

    const float start = Now();
    ASSERT_TRUE(ClickWidget(SlidersMinigame::kArrowForwardId + 0));
    // This click comes while block 0 is still sliding. Its move has to be worked out when its turn
    // comes: worked out now from the old positions, it would send block 1 into the cell block 0 is
    // about to fill.
    ASSERT_TRUE(ClickWidget(SlidersMinigame::kArrowBackId + 1));
    EXPECT_EQ(board.GetBlocks()[0].row, 4) << "the board changes at once";
    EXPECT_EQ(board.GetBlocks()[1].col, 2) << "the second click waits";
    // Clicking may use up game time itself, so the wait is counted from the start: at 2.9 s the
    // three-second slide must still run, and half a second later it must be over.
    RunFor(2.9f - (Now() - start));
    EXPECT_TRUE(board.IsMoving());
    RunFor(0.5f);
    EXPECT_FALSE(board.IsMoving()) << "three cells at one cell a second";
    // The clip's own translation counts 64 units a cell whatever the board's dimension, whereas
    // the arrows above are measured on the screen, where a cell of this board is 384 / 5 = 76.8
    // wide.
    EXPECT_NEAR(board.GetBlocks()[0].clip->GetTranslation().y - y0, 3 * 64.0f, 2.0f);
    EXPECT_EQ(board.GetBlocks()[1].col, 2) << "computed on the first slide's result: no room left";
    // A grid cell holds the index of the block on it, so 0 here means block 0, not an empty cell.
    EXPECT_EQ(board.GetGrid()[4][1], 0);
    EXPECT_EQ(CountPlayed("play SOUND_SLIDERS_MOVING_BLOCK"), 1) << "a block that cannot move is silent";
}

TEST_F(SlidersSceneTest, TheKeyLeavesThroughTheExitTwoCellsFurtherAndAHorizontalKeyNever)
{
    // The key fills rows 2 and 3 of column 4, the exit's column, so rows 4 and 5 are its two free
    // cells. The second block is there to show that the other blocks' arrows are locked too.
    auto game = OpenEmpty(5, 4);
    Board& board = *game->GetBoard();
    ASSERT_TRUE(board.AddBlock(2, 4, 2, 4, false, 2, true));
    ASSERT_TRUE(board.AddBlock(1, 1, 1, 1, true, 2, false));
    ClearSoundLog();
    const float start = Now();
    ASSERT_TRUE(ClickWidget(SlidersMinigame::kArrowForwardId + 0));
    EXPECT_TRUE(Played("play SOUND_SLIDERS_KEYBLOCK_TO_CUBBY looping"));
    for (const SlidersMinigame::Block& block : board.GetBlocks())
        for (const auto& button : block.buttons)
            EXPECT_TRUE(button->mDisabled) << "no move after the key";
    // The reset button counts as locked if any one of the three fails: it has no button, the
    // button is disabled, or it is not active.
    EXPECT_FALSE(game->GetResetButton()->GetButton() && !game->GetResetButton()->GetButton()->mDisabled &&
                 game->GetResetButton()->IsActive());
    // Four cells at one cell a second end at 4.0 s; the checks at 3.9 s and about 4.2 s close in
    // on that moment from both sides.
    RunFor(3.9f - (Now() - start));
    EXPECT_TRUE(mKeyOut.empty());
    RunFor(0.3f);
    ASSERT_EQ(mKeyOut.size(), 1u);
    EXPECT_NEAR(mKeyOut[0] - start, 4.0f, 0.05f) << "two free cells and two more into the lock";

    mKeyOut.clear();
    auto flat = OpenEmpty(5, 3);
    // Lying in row 5 on columns 1 and 2, this key has three free cells to the right and stops with
    // its left end in column 4. Five seconds leave time for two more cells, had it gone on as a
    // vertical key does.
    ASSERT_TRUE(flat->GetBoard()->AddBlock(5, 1, 5, 1, true, 2, true));
    ASSERT_TRUE(ClickWidget(SlidersMinigame::kArrowForwardId + 0));
    RunFor(5.0f);
    EXPECT_EQ(flat->GetBoard()->GetBlocks()[0].col, 4);
    EXPECT_TRUE(mKeyOut.empty()) << "a horizontal key never leaves";
    EXPECT_FALSE(flat->GetBoard()->GetBlocks()[0].buttons[0]->mDisabled);
}

TEST_F(SlidersSceneTest, IdsOutsideTheArrowsDoNothing)
{
    // The block has three free cells below it, so an id wrongly taken for its forward arrow would
    // change the grid and be noticed.
    auto game = OpenEmpty(5, 3);
    ASSERT_TRUE(game->GetBoard()->AddBlock(1, 1, 1, 1, false, 2, false));
    const SlidersMinigame::Grid before = game->GetBoard()->GetGrid();
    for (int id : {199, 600, 250, 450, 1000})
        game->ButtonPress(id);
    RunFor(0.5f);
    EXPECT_EQ(game->GetBoard()->GetGrid(), before);
}

// The arrows shown depend on the solution's length: one for up to three moves, two for up to five,
// three for six and four beyond that. The cases here cover one, three and four arrows.
TEST_F(SlidersSceneTest, TheHintShowsTheFirstMovesOneASecond)
{
    struct Case {
        std::vector<sPlaced> mBlocks;
        size_t mArrows;
    };
    for (const Case& c : {Case{SimpleRows(2), 1}, Case{SimpleRows(5), 3}, Case{NineMoves(), 4}}) {
        auto game = OpenEmpty(7, 4);
        AddKeyInColumnFour(*game->GetBoard(), c.mBlocks);
        ClearSoundLog();
        const std::shared_ptr<Scene> scene = game->GetOwnScene();
        ASSERT_TRUE(game->HasOpenHint());
        const auto& arrows = game->GetBoard()->GetHintArrows();
        ASSERT_EQ(arrows.size(), c.mArrows);
        // Each arrow waits at its block until its second comes.
        std::vector<MivoVector2> placed;
        // -1 marks an arrow that has not moved yet. One that never moves keeps it and fails the
        // check below, since even the first arrow's expected 0 is further away than the tolerance.
        std::vector<float> started(c.mArrows, -1.0f);
        for (size_t j = 1; j <= c.mArrows; ++j)
            placed.push_back(scene->GetClip("_root.root3.Hint" + std::to_string(j))->GetTranslationAbsolute());
        const float start = Now();
        // 90 steps of 0.05 s make 4.5 s, enough for the fourth arrow, due at 3 s. A start is
        // noticed at the end of a step, hence a tolerance of about two steps.
        for (int step = 0; step < 90; ++step) {
            RunFor(0.05f);
            for (size_t j = 0; j < c.mArrows; ++j) {
                const MivoVector2 at =
                    scene->GetClip("_root.root3.Hint" + std::to_string(j + 1))->GetTranslationAbsolute();
                if (started[j] < 0.0f && (std::fabs(at.x - placed[j].x) > 0.5f || std::fabs(at.y - placed[j].y) > 0.5f))
                    started[j] = Now() - start;
            }
        }
        for (size_t j = 0; j < c.mArrows; ++j)
            EXPECT_NEAR(started[j], static_cast<float>(j), 0.11f) << c.mArrows << " arrows, arrow " << j + 1;
        EXPECT_FALSE(Played("play SND_COMMON_HINT")) << "the HUD sounds a shown hint";
    }
}

TEST_F(SlidersSceneTest, ASolvedPositionAndAFailedSearch)
{
    // A solved board still counts as an open hint although there is no move to show, so callers
    // cannot take a true result to mean that arrows exist.
    auto game = OpenEmpty(5, 2);
    ASSERT_TRUE(game->GetBoard()->AddBlock(4, 2, 1, 2, false, 2, true));
    EXPECT_TRUE(game->HasOpenHint());
    EXPECT_TRUE(game->GetBoard()->GetHintArrows().empty()) << "the key sits above the exit";

    auto stuck = OpenEmpty(5, 2);
    // The key is vertical in column 4 and the exit is in column 2. Sliding keeps a vertical block
    // in its column, so the search must fail however empty the board is.
    ASSERT_TRUE(stuck->GetBoard()->AddBlock(1, 4, 5, 4, false, 2, true));
    ClearSoundLog();
    EXPECT_FALSE(stuck->HasOpenHint());
    EXPECT_TRUE(Played("play SND_COMMON_HINT"));
    ASSERT_TRUE(stuck->HasHighlightPos());
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    stuck->GetHighlightPos(x1, y1, x2, y2);
    // Both corners are the same, so the highlight marks a point and not a move from one place to
    // another.
    EXPECT_EQ(std::vector<float>({x1, y1, x2, y2}), std::vector<float>({508.0f, 72.0f, 508.0f, 72.0f}));
    EXPECT_TRUE(stuck->GetBoard()->GetHintArrows().empty());
}

// The hint highlight is drawn: a light that winds in onto a point, and for a move a light circling its start.
TEST_F(SlidersSceneTest, TheHighlightWindsInOntoItsPoint)
{
    auto game = OpenEmpty(5, 2);
    const std::shared_ptr<ClipBase> root = game->GetOwnScene()->GetClip("_root");
    ASSERT_NE(root, nullptr);
    const size_t before = root->GetChildren().size();
    game->SetHighlightPos(508.0f, 72.0f);
    // The new light is added behind the root's other children; the count proves that one was added
    // before back() is taken for it.
    ASSERT_EQ(root->GetChildren().size(), before + 1);
    const std::shared_ptr<ClipBase> light = root->GetChildren().back();
    EXPECT_NEAR(light->GetTranslationAbsolute().x, 448.0f, 1.0f) << "it starts 60 px left of the point";
    RunFor(2.0f);
    const MivoVector2 midway = light->GetTranslationAbsolute();
    // The light circles while it closes in and may be level with the point on one axis at this
    // moment, so the offsets of both axes are added up.
    EXPECT_GT(std::fabs(midway.x - 508.0f) + std::fabs(midway.y - 72.0f), 2.0f);
    RunFor(2.8f);
    EXPECT_NEAR(light->GetTranslationAbsolute().x, 508.0f, 2.0f);
    EXPECT_NEAR(light->GetTranslationAbsolute().y, 72.0f, 2.0f);

    game->UpdateHighlightPos(100.0f, 100.0f, 300.0f, 300.0f);
    // One light from the first call, which is still a child of the root, and two for the move.
    EXPECT_EQ(root->GetChildren().size(), before + 3) << "the move's two lights";
}

TEST_F(SlidersSceneTest, ASecondHintStopsTheFirstsArrows)
{
    auto game = OpenEmpty(7, 4);
    AddKeyInColumnFour(*game->GetBoard(), NineMoves());
    ASSERT_TRUE(game->HasOpenHint());
    // A copy, not a reference, because the second hint replaces the board's list. It also keeps
    // the old commands alive, so a new one cannot get the address of an old one and be mistaken
    // for it.
    const std::vector<std::shared_ptr<TCommand>> first = game->GetBoard()->GetHintArrows();
    ASSERT_EQ(first.size(), 4u);
    // The fourth arrow is due at 3 s, so the second hint comes in the middle of the first.
    RunFor(0.5f);
    ASSERT_TRUE(game->HasOpenHint());
    RunFor(0.05f);
    const auto& running = game->GetCommandManager().GetCommands();
    for (const std::shared_ptr<TCommand>& arrow : first)
        EXPECT_EQ(std::find(running.begin(), running.end(), arrow), running.end());
    EXPECT_EQ(game->GetBoard()->GetHintArrows().size(), 4u);
}

TEST_F(SlidersSceneTest, TheHintSearchSolvesEveryGeneratedStage)
{
    auto game = OpenSliders("TEMP");
    for (const char* instance : {"Zero", "First", "Second", "Third", "Fourth"}) {
        for (int stage = 1; stage <= 3; ++stage) {
            const std::string path = SlidersMinigame::LevelPath(instance, stage);
            ASSERT_TRUE(game->ReadLevelFile(path)) << path;
            // Fetched again after each file is read, since the board belongs to the level just
            // loaded.
            const Board& board = *game->GetBoard();
            EXPECT_GE(board.GetDimension(), 5);
            EXPECT_LE(board.GetDimension(), 7);
            EXPECT_LE(board.GetBlocks().size(), 20u);
            std::vector<Board::Move_> moves;
            ASSERT_TRUE(board.Solve(moves)) << path;
            EXPECT_FALSE(moves.empty()) << path << ": not solved at the start";
            // Solve's word is not enough: its moves are played out on the board, so a wrong
            // solution fails even when the search reports success.
            EXPECT_TRUE(Replay(board, moves)) << path;
        }
    }
}

TEST_F(SlidersSceneTest, ZeroIsPlayedThroughItsThreeStagesByClicks)
{
    auto game = OpenSliders("Zero");
    ASSERT_NE(game->GetBoard(), nullptr);
    for (int stage = 1; stage <= 3; ++stage) {
        EXPECT_EQ(game->GetStage(), stage);
        ASSERT_TRUE(PlaySlidersStage(*game)) << "stage " << stage;
    }
    ASSERT_TRUE(WaitUntilGone(game, 10.0f));
    EXPECT_EQ(mSlidersFinished, 1);
    EXPECT_EQ(mSlidersProfile->GetInt(SlidersMinigame::ProgressKey("Zero"), -1), 3);
    const std::vector<std::string> events = Events();
    // The exact list also rules out a StageFailed on the way and a MinigameCompleted before the
    // third stage is done.
    EXPECT_EQ(events, (std::vector<std::string>{"StageStarted", "StageCompleted", "StageStarted", "StageCompleted",
                                                "StageStarted", "StageCompleted", "MinigameCompleted"}));
}

TEST_F(SlidersSceneTest, LeftAtTheSecondStageItComesBackThere)
{
    auto game = OpenSliders("Zero");
    ASSERT_TRUE(PlaySlidersStage(*game));
    ASSERT_EQ(game->GetStage(), 2);
    RunFor(0.6f);
    ASSERT_TRUE(ClickButton(game->GetMenu()->GetExitMinigameButton()));
    ASSERT_TRUE(WaitUntilGone(game, 5.0f));
    EXPECT_EQ(mSlidersFinished, 0) << "leaving is no win";
    // The profile keeps the stage to come back to, here 2. The default of -1 would show that
    // nothing had been stored.
    EXPECT_EQ(mSlidersProfile->GetInt(SlidersMinigame::ProgressKey("Zero"), -1), 2);

    auto again = OpenSliders("Zero");
    EXPECT_EQ(again->GetStage(), 2);
    EXPECT_EQ(again->GetLevelPath(), SlidersMinigame::LevelPath("Zero", 2));
    const std::shared_ptr<Scene> scene = again->GetOwnScene();
    // The counter of a finished stage is lit; that of the stage now being played is not.
    EXPECT_TRUE(scene->GetClip("_root.root2.StageCounter1.im")->IsVisible());
    EXPECT_FALSE(scene->GetClip("_root.root2.StageCounter2.im")->IsVisible());
}

TEST_F(SlidersSceneTest, TheResetButtonReplaysTheStageFile)
{
    auto game = OpenSliders("First");
    RunFor(0.2f);
    ASSERT_NE(game->GetBoard(), nullptr);
    const SlidersMinigame::Grid start = game->GetBoard()->GetGrid();
    std::vector<Board::Move_> moves;
    // The solver's first move is sure to be possible, whatever the level file holds, so the click
    // below really changes the board. Its direction picks the arrow and its block the offset.
    ASSERT_TRUE(game->GetBoard()->Solve(moves));
    ASSERT_FALSE(moves.empty());
    ASSERT_TRUE(ClickWidget((moves[0].direction > 0 ? SlidersMinigame::kArrowForwardId : SlidersMinigame::kArrowBackId) +
                            moves[0].block));
    ASSERT_TRUE(WaitForSlidersRest(*game));
    ASSERT_NE(game->GetBoard()->GetGrid(), start);
    // Drops the StageStarted from opening the game, so that the list below holds what the reset
    // alone caused.
    mEvents.clear();
    ClearSoundLog();
    ASSERT_TRUE(ClickClip(*game->GetOwnScene(), "_root.root2.ResetButton"));
    EXPECT_TRUE(Played("play SOUND_SLIDERS_RESET"));
    RunFor(0.7f);
    // The board is asked for anew because the reset loads the stage again; a pointer or reference
    // kept from before must not be relied on.
    ASSERT_NE(game->GetBoard(), nullptr);
    EXPECT_EQ(game->GetBoard()->GetGrid(), start);
    EXPECT_EQ(Events(), (std::vector<std::string>{"StageFailed", "StageStarted"}));
    EXPECT_EQ(game->GetStage(), 1);
}

TEST_F(SlidersSceneTest, TheTutorialRunsToItsEndButNeverInTemp)
{
    // Passing false leaves the tutorial still to be played, as the "First" instance below shows;
    // "TEMP" gets none even so.
    auto temp = OpenSliders("TEMP", false);
    RunFor(1.0f);
    EXPECT_EQ(ShownText(*temp), "");
    EXPECT_FALSE(temp->GetMenu()->IsTimerFilling() || temp->GetMenu()->IsTimerCounting())
        << "the recharge still waits for the tutorial";

    auto game = OpenSliders("First", false);
    RunFor(1.0f);
    EXPECT_EQ(ShownText(*game), "SLIDERS_TUT_LAUNCH");
    Click(512.0f, 400.0f);
    RunFor(1.0f);
    EXPECT_EQ(ShownText(*game), "SLIDERS_TUT_MOVE_BLOCK");
    // The zoom points at the first arrow that can move a block.
    const auto& blocks = game->GetBoard()->GetBlocks();
    int id = -1;
    // Blocks are tried in index order, back arrow before forward. If block 0 has no room backwards
    // but some forwards, the id is kArrowForwardId + 0, and both loops end there.
    for (size_t i = 0; i < blocks.size() && id < 0; ++i)
        for (int which = 0; which < 2 && id < 0; ++which)
            if (Board::CountFree(game->GetBoard()->GetGrid(), blocks[i], which == 0 ? -1 : 1) > 0)
                id = (which == 0 ? SlidersMinigame::kArrowBackId : SlidersMinigame::kArrowForwardId) + static_cast<int>(i);
    // This step of the tutorial is passed by the arrow itself; the others go on at a click in the
    // middle of the screen.
    ASSERT_TRUE(ClickWidget(id));
    RunFor(1.0f);
    EXPECT_EQ(ShownText(*game), "SLIDERS_TUT_CANTSTOP");
    for (const char* text : {"SLIDERS_TUT_CUBBY", "SLIDERS_TUT_RESET"}) {
        Click(512.0f, 400.0f);
        RunFor(1.5f);
        EXPECT_EQ(ShownText(*game), text);
    }
    Click(512.0f, 400.0f);
    RunFor(1.5f);
    // The last click ends the tutorial, which marks the game as completed in the profile and lets
    // the hint's recharge begin.
    EXPECT_TRUE(ProfileIsGameCompleted(SlidersMinigame::kClassName));
    EXPECT_TRUE(game->GetMenu()->IsTimerFilling() || game->GetMenu()->IsTimerCounting());
}

} // namespace
} // namespace Mivo
