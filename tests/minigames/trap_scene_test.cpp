// The trap minigame in the running game: moves on the test pack's small boards, fire statues and crystals,
// dead-end pushes, the game's levels played by their solution steps, and the flow of stages with its profile
// value, statistics and callbacks.
#include "TrapPlayer.h"

#include "game/core/Hint.h"
#include "game/core/MenuWidget.h"
#include "game/frontend/LocationFactory.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/pyxParticleSystem.h"
#include "support/StatsScenes.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>

namespace Mivo {
namespace {

using TrapSceneTest = TrapGameFixture;

// Finds a piece's clip by the name of its cell. The name follows the board, not the picture: while
// the heroine walks into a fire line and back, her clip keeps the name of the cell she started
// from. Null when the blocks' clip or the cell's clip is absent.
std::shared_ptr<ClipBase> Block(TrapMiniGame& game, int x, int y)
{
    const std::shared_ptr<ClipBase> blocks = game.GetTrapScene()->GetClip("_root.tremble.BoardBlocks");
    return blocks ? blocks->FindChild(TrapMiniGame::CellName(x, y)) : nullptr;
}

// Compares a clip's position with the centre of a cell, within one unit on each axis. A null clip
// ends this helper early, but the calling test goes on.
void ExpectAt(TrapMiniGame& game, const std::shared_ptr<ClipBase>& clip, int x, int y, const char* what)
{
    ASSERT_TRUE(clip) << what;
    const MivoVector2 centre = game.CellCenter(x, y);
    EXPECT_NEAR(centre.x, clip->GetTranslation().x, 1.0f) << what;
    EXPECT_NEAR(centre.y, clip->GetTranslation().y, 1.0f) << what;
}

TEST_F(TrapSceneTest, PushesAndRefusedSteps)
{
    {
        // The heroine starts at (2, 2) with the rock below her at (2, 3), so one step down moves
        // both by a cell.
        auto game = Open("TestPush");
        ASSERT_EQ(4u, game->GetArrowButtons().size());
        ASSERT_EQ(5, game->GetBoard().GetDimension());
        Move(TRAP_DOWN);
        EXPECT_EQ(SQUARE_FIGURE_WITH_ROCK, game->GetBoard().KindAt(2, 4));
        EXPECT_EQ(SQUARE_CHARACTER, game->GetBoard().KindAt(2, 3));
        EXPECT_EQ(2, game->GetBoard().GetHeroX());
        EXPECT_EQ(3, game->GetBoard().GetHeroY());
        ExpectAt(*game, Block(*game, 2, 4), 2, 4, "the rock's clip went with it");
        ExpectAt(*game, Block(*game, 2, 3), 2, 3, "the heroine's clip");
        EXPECT_TRUE(Played("SOUND_MINIGAME_TRAP_MOVE_START"));
        EXPECT_FALSE(game->IsMoveRunning());
    }
    {
        // At the bottom edge the rock's cell may be entered, but nothing lies beyond it.
        auto game = Open("TestEdge");
        // The log is cleared after opening, so that the sounds checked below can come just from
        // the step.
        ClearSoundLog();
        Move(TRAP_DOWN);
        EXPECT_EQ(SQUARE_FIGURE_WITH_ROCK, game->GetBoard().KindAt(2, 3));
        EXPECT_EQ(2, game->GetBoard().GetHeroY());
        // A step refused for lack of room is silent; a message is kept for steps into danger, as
        // in the next block.
        EXPECT_EQ(0, game->GetMessageCount());
        EXPECT_FALSE(Played("SOUND_MINIGAME_TRAP_MOVING"));
    }
    {
        auto game = Open("TestFireLine");
        ClearSoundLog();
        // The arrows' widget ids follow the direction values, so adding a direction to kArrowUpId
        // gives the id of its button. The click is made directly here because the test looks at
        // the middle of the move.
        EXPECT_TRUE(ClickWidget(TrapMiniGame::kArrowUpId + TRAP_UP));
        // A bad step still runs as a move, since she walks in and back, though the board never
        // gives her the new cell.
        EXPECT_TRUE(game->IsMoveRunning());
        EXPECT_EQ("BadMove", game->GetLastMessage());
        EXPECT_EQ(game->GetTrapScene()->GetString("BadMove", ""), game->GetHintHint()->GetText());
        EXPECT_TRUE(Played("SOUND_MINIGAME_TRAP_FIRE_LINE"));
        // Half a second in she stands in the fire line's cell; a second in she is back.
        RunFor(0.45f);
        // Her clip is looked up at (1, 2), the cell where the board still has her, while its
        // position is compared with (1, 1).
        const std::shared_ptr<ClipBase> heroine = Block(*game, 1, 2);
        ASSERT_TRUE(heroine);
        // At 0.45 seconds she has not quite arrived, hence the wide tolerance of 10 units.
        EXPECT_NEAR(game->CellCenter(1, 1).y, heroine->GetTranslation().y, 10.0f) << "walked in";
        RunFor(0.55f);
        ExpectAt(*game, Block(*game, 1, 2), 1, 2, "walked back");
        EXPECT_EQ(1, game->GetBoard().GetHeroX());
        EXPECT_EQ(2, game->GetBoard().GetHeroY());
        EXPECT_EQ(SQUARE_CHARACTER, game->GetBoard().KindAt(1, 2));
        EXPECT_EQ(SQUARE_EMPTY, game->GetBoard().KindAt(1, 1));
        EXPECT_FALSE(game->IsMoveRunning());
    }
    {
        // The rock in the fire, pushed towards the statue that fires at it: in the trial it shields the cell.
        auto game = Open("TestTrial");
        // She starts at (3, 1) and pushes the rock from (2, 1) to (1, 1). The cell she enters must
        // be judged with the rock already at its new place; judged before the push, it would look
        // open to the fire.
        Move(TRAP_LEFT);
        EXPECT_EQ(SQUARE_FIGURE_WITH_ROCK, game->GetBoard().KindAt(1, 1));
        EXPECT_EQ(2, game->GetBoard().GetHeroX());
        EXPECT_EQ(1, game->GetBoard().GetHeroY());
        EXPECT_EQ(0, game->GetMessageCount());
    }
}

TEST_F(TrapSceneTest, SmallStatueOnABoltFallsHalfASecondLater)
{
    auto game = Open("TestSmall");
    // The first push brings the small statue to (1, 2), just above the bolt; the second puts it on
    // the bolt at (1, 3).
    Move(TRAP_DOWN);
    ASSERT_EQ(SQUARE_FIGURE_SMALL, game->GetBoard().KindAt(1, 2));
    ClearSoundLog();
    EXPECT_TRUE(ClickWidget(TrapMiniGame::kArrowUpId + TRAP_DOWN));
    RunFor(0.45f);
    // The board keeps the statue until the half second is over: it is there at 0.45 seconds and
    // gone at 0.55.
    EXPECT_EQ(SQUARE_FIGURE_SMALL, game->GetBoard().KindAt(1, 3));
    RunFor(0.1f);
    EXPECT_EQ(SQUARE_EMPTY, game->GetBoard().KindAt(1, 3));
    EXPECT_TRUE(Played("SOUND_MINIGAME_TRAP_BRIDGE_CRUSH"));
    EXPECT_TRUE(game->IsShaking());
    // Without its cell's name the falling clip can no longer be taken for a piece that stands on
    // (1, 3).
    EXPECT_EQ(nullptr, Block(*game, 1, 3)) << "the falling piece's clip lost its name";
    // The crystals stay; keys and buttons wait for the shake.
    EXPECT_EQ(SQUARE_CRYSTALS, game->GetBoard().KindAt(0, 3));
    // Her row is remembered so that the refused click can be told from a move that starts at once.
    const int heroY = game->GetBoard().GetHeroY();
    ClickWidget(TrapMiniGame::kArrowUpId + TRAP_UP);
    EXPECT_EQ(heroY, game->GetBoard().GetHeroY());
    RunFor(1.0f);
    EXPECT_FALSE(game->IsShaking());
}

TEST_F(TrapSceneTest, WalkingIntoTheLastColumnCompletesTheStage)
{
    int wins = 0;
    int closes = 0;
    auto game = Open("TestWalk");
    game->SetOnWin([&] { ++wins; });
    game->SetOnClose([&] { ++closes; });
    Move(TRAP_RIGHT, 0.1f);
    // The board has her in the last column soon after the step begins, while the move itself stays
    // running from here to the end of the stage.
    EXPECT_EQ(3, game->GetBoard().GetHeroX());
    EXPECT_TRUE(game->IsMoveRunning()) << "no input after the last column";
    RunFor(0.5f);
    EXPECT_TRUE(game->IsMoveRunning());
    EXPECT_TRUE(game->GetArrowButtons().empty());
    const std::shared_ptr<ClipBase> arrows = game->GetTrapScene()->GetClip("_root.Arrows");
    ASSERT_TRUE(arrows);
    EXPECT_FALSE(arrows->IsVisible()) << "her arrows leave the board with her";
    // Key 37 is the left arrow. It would take her back out of the last column if input were still
    // accepted.
    PressKey(37);
    EXPECT_EQ(3, game->GetBoard().GetHeroX());
    // The win has to fall between these two runs, at about 5.3 to 5.5 seconds after the step. Both
    // callbacks are then due once, the win as well as the close.
    RunFor(4.8f);
    EXPECT_EQ(0, wins);
    RunFor(0.2f);
    EXPECT_EQ(1, wins);
    EXPECT_EQ(1, closes);
    EXPECT_TRUE(Played("SND_COMMON_MG_FINISH"));
}

TEST_F(TrapSceneTest, ARockInAFireLineIsShotAtEveryOneAndAHalfSeconds)
{
    auto game = Open("TestFire");
    ASSERT_EQ(1u, game->GetBoard().GetFires().size());
    const std::shared_ptr<FireFigure> fire = game->GetBoard().GetFires().front();
    // Before the push the line is open, with a reach of 6 and no shot fired.
    EXPECT_EQ(6, fire->mReach);
    EXPECT_EQ(0, fire->mShots);
    ClearSoundLog();
    // The short wait leaves the first shot in flight: the count is already 1, but the hit is not
    // heard yet.
    Move(TRAP_UP, 0.05f);
    EXPECT_EQ(SQUARE_FIGURE_WITH_ROCK, game->GetBoard().KindAt(3, 2));
    // The rock at (3, 2) cuts the reach from 6 to 3, and this is what starts the shooting.
    EXPECT_EQ(3, fire->mReach);
    EXPECT_TRUE(fire->mShooting);
    EXPECT_EQ(1, fire->mShots);
    EXPECT_FALSE(Played("SOUND_MINIGAME_TRAP_FIREBALL_HIT_STATUE"));
    // The fireball needs up to a second to arrive. The next shots are counted from the first one
    // and not from its hit, so the count is 2 at about 1.5 seconds and 3 at about 3.
    RunFor(1.0f);
    EXPECT_TRUE(Played("SOUND_MINIGAME_TRAP_FIREBALL_HIT_STATUE"));
    EXPECT_TRUE(Played("SOUND_MINIGAME_TRAP_FIRE_BLOW"));
    RunFor(0.5f);
    EXPECT_EQ(2, fire->mShots);
    RunFor(1.5f);
    EXPECT_EQ(3, fire->mShots);
    // The rock shields the cells behind it.
    game->GetBoard().ComputePassable();
    // The cell at (4, 2) lies behind the rock and opens, while (2, 2), between the statue and the
    // rock, stays closed.
    EXPECT_TRUE(game->GetBoard().IsPassable(4, 2));
    EXPECT_FALSE(game->GetBoard().IsPassable(2, 2));
}

TEST_F(TrapSceneTest, FireBreaksACrystalPairThroughASmallStatue)
{
    auto game = Open("TestCrystal");
    const std::shared_ptr<Scene> scene = game->GetTrapScene();
    // The bolt's clip is named by the x and y of its two crystals, here (5, 2) and (5, 4). The
    // cell between them, (5, 3), is closed while the bolt stands.
    ASSERT_TRUE(scene->GetClip("_root.tremble.BoardEffects.52-54"));
    game->GetBoard().ComputePassable();
    EXPECT_FALSE(game->GetBoard().IsPassable(5, 3));
    ClearSoundLog();
    // No time is run with the move, so that the waits below count from the shot.
    Move(TRAP_UP, 0.0f);
    // 5 / N + 0.5 seconds after the shot.
    RunFor(1.25f);
    // With N = 6 the formula gives about 1.33 seconds, which lies between the checks at 1.25 and
    // 1.45.
    EXPECT_EQ(SQUARE_CRYSTALS, game->GetBoard().KindAt(5, 2));
    RunFor(0.2f);
    EXPECT_EQ(SQUARE_EMPTY, game->GetBoard().KindAt(5, 2));
    // One hit removes both ends of the pair, since a single crystal holds no bolt.
    EXPECT_EQ(SQUARE_EMPTY, game->GetBoard().KindAt(5, 4));
    EXPECT_TRUE(Played("SOUND_MINIGAME_TRAP_CRYSTAL_CRUSH"));
    // The bolt's clip outlives the crystals for a moment, so it is looked up a little later than
    // the board's cells.
    RunFor(0.1f);
    EXPECT_FALSE(scene->GetClip("_root.tremble.BoardEffects.52-54")) << "the bolt ended";
    game->GetBoard().ComputePassable();
    EXPECT_TRUE(game->GetBoard().IsPassable(5, 3));
}

TEST_F(TrapSceneTest, ADeadEndPushShowsRestartAndStopsTheHints)
{
    auto game = Open("TestBanned");
    ClearSoundLog();
    // The hint is asked for before the push, while the stage can still be solved, to set it
    // against the answer after the dead end.
    EXPECT_TRUE(game->ShowHint());
    EXPECT_EQ(0, game->GetMessageCount()) << "a valid hint shows the step, not a text";
    // The step runs two cells: a mark on each of its three cells, half a second apart.
    RunFor(1.1f);
    int marks = 0;
    for (const std::string& line : SoundLog())
        marks += line == "play SOUND_MINIGAME_TRAP_HINT";
    EXPECT_EQ(3, marks);
    Move(TRAP_DOWN);
    EXPECT_EQ(SQUARE_FIGURE_WITH_ROCK, game->GetBoard().KindAt(2, 3)) << "the push still happens";
    EXPECT_FALSE(game->AreHintsValid());
    EXPECT_EQ("Restart", game->GetLastMessage());
    // The hand points at the piece that was pushed into the dead end, on its new cell.
    const std::shared_ptr<ClipBase> hand = game->GetTrapScene()->GetClip("_root.tremble.BoardBlocks.Hand");
    ExpectAt(*game, hand, 2, 3, "the hand");
    game->ShowHint();
    EXPECT_EQ("Restart", game->GetLastMessage());
    // One message came from the push and one from the hint. Once the hints are invalid, asking
    // again repeats the restart text in place of a step.
    EXPECT_EQ(2, game->GetMessageCount());

    // The lever starts the stage again: hints are valid, and the stage is no longer clean.
    EXPECT_TRUE(ClickWidget(TrapMiniGame::kLeverId));
    RunFor(0.1f);
    EXPECT_TRUE(game->AreHintsValid());
    EXPECT_FALSE(game->IsCleanStage());
    // The rock is back at (2, 2), the cell it was pushed from, so the board was set up afresh and
    // not merely marked valid.
    EXPECT_EQ(SQUARE_FIGURE_WITH_ROCK, game->GetBoard().KindAt(2, 2));
    EXPECT_TRUE(Played("SOUND_MINIGAME_TRAP_RESET"));
}

TEST_F(TrapSceneTest, AStageWithoutABoardCanOnlyBeSkipped)
{
    int wins = 0;
    auto game = Open("TestNoBoard");
    game->SetOnWin([&] { ++wins; });
    EXPECT_FALSE(game->GetBoard().IsBuilt());
    EXPECT_TRUE(game->GetArrowButtons().empty());
    // Input, a direct move, a hint and running time are each tried on a board without cells, and
    // none of them may fail or end the stage. Skip is then the one way to the win.
    PressKey(39);
    game->TryMove(TRAP_RIGHT);
    game->ShowHint();
    RunFor(0.5f);
    game->Skip();
    EXPECT_EQ(1, wins);
}

// Every level of the game: its main steps, pushed one cell at a time by a heroine who walks only over free
// passable floor, are all fulfilled and leave a way to the last column.
TEST_F(TrapSceneTest, EveryLevelIsSolvedByItsMainSteps)
{
    UseProfile(1);
    // The tutorial's texts are not waited for.
    ProfileAddCompletedGame(TrapMiniGame::kClassName);
    // Each letter comes with its number of stages, which is also the stages left that its first
    // stage must report.
    const std::pair<const char*, int> levels[] = {{"H", 3}, {"I", 2}, {"L", 1}};
    for (const auto& level : levels) {
        for (int stage = 1; stage <= level.second; ++stage) {
            // The stage is taken from the profile as the game opens, so it is stored first. The
            // key is the letter followed by the class name.
            GetCurrentProfile()->SetInt(std::string(level.first) + TrapMiniGame::kClassName, stage);
            auto game = Open(level.first);
            const std::string name = std::string(level.first) + " stage " + std::to_string(stage);
            ASSERT_EQ(stage, game->GetStage()) << name;
            ASSERT_TRUE(game->GetBoard().IsBuilt()) << name << ": " << game->GetBoard().GetLevelError();
            // The count includes the stage being played: for H, stage 1 has 3 left and stage 3 has
            // 1.
            EXPECT_EQ(level.second - stage + 1, game->GetStagesLeft()) << name;
            EXPECT_FALSE(game->GetBoard().GetHints().empty()) << name;
            EXPECT_TRUE(PlayMainSteps(*game)) << name;
            EXPECT_TRUE(game->AreHintsValid()) << name << ": the solution is no dead end";
            // With the steps fulfilled a hint still succeeds, but answers with the text for the
            // last walk.
            EXPECT_TRUE(game->ShowHint()) << name;
            EXPECT_EQ("TRAP_LAST_MOVE_HINT", game->GetLastMessage()) << name << ": no step is left";
            for (const auto& step : game->GetBoard().GetHints())
                EXPECT_TRUE(step->mDone) << name;
            // The steps alone do not end a stage; she must still be able to reach the last column
            // on foot. The move that then stays running is the sign of a completed stage.
            EXPECT_TRUE(WalkToLastColumn(*game)) << name;
            EXPECT_TRUE(game->IsMoveRunning()) << name;
            // Skipping closes this game without waiting for the stage's ending, before the next
            // one opens.
            game->Skip();
            RunFor(0.2f);
        }
    }
}

// H's stage 2 with the small statue pushed up off the solution (left, up, right, down by the arrow keys): the
// hint's steps, each pushed by a heroine who walks to it, win the stage without a restart notice.
TEST_F(TrapSceneTest, AfterAStepOffTheSolutionTheHintsStillLeadToAWin)
{
    UseProfile(1);
    ProfileAddCompletedGame(TrapMiniGame::kClassName);
    GetCurrentProfile()->SetInt("HTrapMiniGame", 2);
    auto game = Open("H");
    ASSERT_EQ(2, game->GetStage());
    // The codes 37 to 40 are left, up, right and down. Each key gets 0.6 seconds because a key
    // pressed during a move is ignored, and a lost one would change the path.
    for (const int key : {37, 38, 39, 40}) {
        PressKey(key);
        RunFor(0.6f);
    }
    RunFor(2.0f);
    // This confirms that the detour really happened; otherwise the loop would merely play the
    // normal solution.
    ASSERT_EQ(SQUARE_FIGURE_SMALL, game->GetBoard().KindAt(2, 2)) << "the statue went up";
    ASSERT_TRUE(game->AreHintsValid());
    // The bound of 20 turns hints that go round in circles into a failure instead of an endless
    // test.
    for (int steps = 0; steps < 20; ++steps) {
        ASSERT_TRUE(game->AreHintsValid());
        EXPECT_TRUE(game->ShowHint());
        // The step is read from the board after the hint was shown, and read again in each round,
        // because it depends on where the pieces stand now.
        const TrapBoard::HintPtr step = game->GetBoard().NextHintStep();
        // No step means that the way is free, so the round ends with the walk. This is the loop's
        // one successful exit.
        if (!step) {
            EXPECT_EQ("TRAP_LAST_MOVE_HINT", game->GetLastMessage());
            EXPECT_TRUE(WalkToLastColumn(*game));
            EXPECT_TRUE(game->IsMoveRunning()) << "the stage is complete";
            return;
        }
        ASSERT_TRUE(PushOnce(*game, *step)) << "the hint's statue at " << step->mSx << "," << step->mSy
                                            << " cannot be reached";
        // Falling statues and breaking crystals take longer than the push. The next step is chosen
        // by the arrangement, so the board must have settled first.
        RunFor(2.0f);
    }
    ADD_FAILURE() << "the hints do not end";
}

// The names in the minigame's sources: every picture, sound and particle system is declared, every scene text
// and clip that the scene looks up is in its scene file.
TEST_F(TrapSceneTest, EveryNameTheMinigameLooksUpIsInTheData)
{
    // The sources are searched as text, so a name is checked even when no test runs the code that
    // uses it. A misspelt name would otherwise show up just when its picture or sound is needed.
    std::string sources;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QM_SOURCE_DIR) + "/game/minigames")) {
        const std::string file = entry.path().filename().string();
        // Calling rfind with position 0 tests whether the file name starts with Trap; headers are
        // left out.
        if (file.rfind("Trap", 0) == 0 && entry.path().extension() == ".cpp") {
            std::ifstream in(entry.path());
            sources += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    ResourceManager* resources = GetGlobalResourceManager();
    ASSERT_NE(resources, nullptr);
    // Sounds are named by their constants (game/core/SoundIds.h).
    const std::regex resource("\"((IMAGE|SOUND|SND|PARTICLE)_[A-Z0-9_]+)\"|Snd::((SOUND|SND)_[A-Z0-9_]+)");
    int names = 0;
    for (std::sregex_iterator it(sources.begin(), sources.end(), resource), end; it != end; ++it, ++names) {
        // The pattern has two forms. A quoted name fills groups 1 and 2, a constant behind Snd::
        // fills groups 3 and 4; the second group of each pair is the kind that selects the lookup.
        const bool constant = (*it)[3].matched;
        const std::string id = (*it)[constant ? 3 : 1];
        const std::string kind = (*it)[constant ? 4 : 2];
        if (kind == "IMAGE") {
            EXPECT_TRUE(resources->HasImage(id)) << id;
        } else if (kind == "PARTICLE") {
            std::shared_ptr<PYX::pyxParticleSystem> system;
            // The system pointer starts out null, so it is set afterwards only if the lookup found
            // one.
            resources->GetParticleSystem(system, id);
            EXPECT_TRUE(system) << id;
        } else {
            // A sound id of 0 is valid; a negative one means that the name is unknown.
            EXPECT_GE(resources->GetSoundId(id), 0) << id;
        }
    }
    // If the folder were empty or the pattern stopped matching, the loop would pass without
    // checking anything. The minimum count guards against that.
    EXPECT_GT(names, 30);

    auto game = Open("TestPush");
    const std::shared_ptr<Scene> scene = game->GetTrapScene();
    const std::regex text("\"(TUTORIAL_[0-9]+|BadMove|Restart|BoardSize|LeverBtnDef)\"");
    for (std::sregex_iterator it(sources.begin(), sources.end(), text), end; it != end; ++it)
        EXPECT_TRUE(scene->FindVar((*it)[1])) << (*it)[1];
    // Whole paths of the minigame's own scene (the HUD's are its own): a path that code completes
    // ("..." + number) is checked below.
    const std::regex path("\"(_root\\.(tremble|Arrows|Menu)[A-Za-z_.]*[A-Za-z])\"(?!\\s*\\+)");
    // The lookahead passes over a path followed by a plus sign, since such text is just the start
    // of a name. The numbered clips below are therefore spelled out by hand.
    for (std::sregex_iterator it(sources.begin(), sources.end(), path), end; it != end; ++it)
        EXPECT_TRUE(scene->GetClip((*it)[1])) << (*it)[1];
    for (const char* pole : {"1a", "1b", "2a", "2b", "3a", "3b"})
        EXPECT_TRUE(scene->GetClip(std::string("_root.tremble.stage_") + pole)) << pole;
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(scene->GetClip("_root.Arrows." + std::to_string(k))) << k;
}

// Fixture for tests that need a profile: it adds a listener to the profile's statistics, which
// writes its events to mLog as text, so a test can count stages started, completed or failed.
class TrapFlowTest : public TrapGameFixture {
protected:
    // The base set-up runs first, and the listener comes last because it hangs on the statistics
    // of the profile just chosen. It is in place before a test opens its game, so the first
    // stage's start is logged too.
    void SetUp() override
    {
        TrapGameFixture::SetUp();
        mProfile = UseProfile(1);
        ASSERT_TRUE(mProfile);
        mProfile->GetStatsCollector()->AddListener(std::make_shared<LoggingListener>(mLog, "trap"));
    }

    // Picks the logged lines of one event, in the order they came. The colons on both sides keep a
    // longer event name that contains this one from matching; a full line looks like
    // trap:MinigameCompleted:TrapMiniGame.
    std::vector<std::string> Events(const std::string& event) const
    {
        std::vector<std::string> found;
        for (const std::string& line : mLog)
            if (line.find(":" + event + ":") != std::string::npos)
                found.push_back(line);
        return found;
    }

    std::shared_ptr<PlayerProfile> mProfile;
    std::vector<std::string> mLog;
};

TEST_F(TrapFlowTest, ThreeStagesOfHWinOnceAndKeepStageOne)
{
    int wins = 0;
    auto game = Open("H");
    game->SetOnWin([&] { ++wins; });
    // The first lesson has to be finished before the steps can be played, as it holds back the
    // input while it speaks.
    ClickThroughFirstTutorial();
    for (int stage = 1; stage <= 3; ++stage) {
        ASSERT_EQ(stage, game->GetStage());
        // Stage 2 opens with two texts of its own, which are clicked away before the first push.
        if (stage == 2) {
            ClickText();
            ClickText();
        }
        ASSERT_TRUE(PlayMainSteps(*game)) << "stage " << stage;
        if (stage == 2) {
            // The crystals broke: the lever's and the hint button's texts.
            ClickText();
            ClickText();
        }
        ASSERT_TRUE(WalkToLastColumn(*game)) << "stage " << stage;
        // The walk to the pole, the stage's end, the shake and the next stage's set-up.
        RunFor(7.5f);
    }
    // The win comes once for the whole game and not once for each of the three stages.
    EXPECT_EQ(1, wins);
    EXPECT_EQ(3u, Events("StageStarted").size());
    EXPECT_EQ(3u, Events("StageCompleted").size());
    EXPECT_EQ(0u, Events("StageFailed").size());
    ASSERT_EQ(1u, Events("MinigameCompleted").size());
    EXPECT_EQ("trap:MinigameCompleted:TrapMiniGame", Events("MinigameCompleted").front());
    RunFor(0.5f);
    EXPECT_NE(App().GetTopScreen(), game) << "the scene left";
    // A finished game leaves 1 in the profile, so the next visit starts from the first stage and
    // not from the third.
    EXPECT_EQ(1, mProfile->GetInt("HTrapMiniGame", 0));
    // The tutorial ran on stage 2 as its crystals broke, and is done for good.
    EXPECT_TRUE(ProfileIsGameCompleted(TrapMiniGame::kClassName));
}

TEST_F(TrapFlowTest, AStoredStageIsWhereIResumes)
{
    mProfile->SetInt("ITrapMiniGame", 2);
    auto game = Open("I");
    std::wstring text;
    EXPECT_TRUE(App().FindString("TRAP_LAST_MOVE_HINT", text)) << "the minigame's strings are loaded";
    EXPECT_EQ(2, game->GetStage());
    // Stage 2 of I's two stages is the last, so 1 is left, counting itself.
    EXPECT_EQ(1, game->GetStagesLeft());
    // Resuming past the first stage plays the new stage's sound in place of the minigame's opening
    // one.
    EXPECT_TRUE(Played("SOUND_MINIGAME_TRAP_NEW_STAGE"));
    EXPECT_FALSE(Played("SND_COMMON_MG_START"));
}

// A save's surrogate: nothing read, loaded or made.
TEST_F(TrapFlowTest, TheDefaultConstructorTouchesNothing)
{
    // This is the key a game without a letter would use. The stored 3 would show up as the stage
    // if the constructor read the profile.
    mProfile->SetInt("TrapMiniGame", 3);
    TrapMiniGame game;
    EXPECT_EQ(1, game.GetStage());
    EXPECT_EQ("", game.GetLetter());
    EXPECT_EQ(nullptr, game.GetTrapScene());
    EXPECT_FALSE(game.GetBoard().IsBuilt());
    std::wstring text;
    // The text can be found after a game is opened from its letter, as the test above shows, so
    // its absence means that no strings were loaded here.
    EXPECT_FALSE(App().FindString("TRAP_LAST_MOVE_HINT", text));
}

TEST_F(TrapFlowTest, LeavingMidwayKeepsTheStage)
{
    auto game = Open("I");
    ASSERT_TRUE(PlayMainSteps(*game));
    ASSERT_TRUE(WalkToLastColumn(*game));
    RunFor(7.5f);
    ASSERT_EQ(2, game->GetStage());
    // The screen is taken away without a win or a skip, as when the player leaves. The reached
    // stage 2 stays stored, whereas a win or a skip puts it back to 1.
    App().RemoveScreen(game.get());
    RunFor(0.1f);
    EXPECT_EQ(2, mProfile->GetInt("ITrapMiniGame", 0));
}

TEST_F(TrapFlowTest, TheLeverMakesTheStageEndFailed)
{
    ProfileAddCompletedGame(TrapMiniGame::kClassName);
    auto game = Open("L");
    // The lever is pulled before the first push. The stage is then played exactly as in a clean
    // run, so the lever alone turns its end into a failure.
    EXPECT_TRUE(ClickWidget(TrapMiniGame::kLeverId));
    RunFor(0.1f);
    ASSERT_TRUE(PlayMainSteps(*game));
    ASSERT_TRUE(WalkToLastColumn(*game));
    RunFor(7.0f);
    EXPECT_EQ(1u, Events("StageFailed").size());
    EXPECT_EQ(0u, Events("StageCompleted").size());
    EXPECT_EQ(1u, Events("MinigameCompleted").size()) << "the puzzle was still solved";
}

TEST_F(TrapFlowTest, SkipWinsAndReportsTheMinigameSkipped)
{
    int wins = 0;
    int closes = 0;
    auto game = Open("I");
    game->SetOnWin([&] { ++wins; });
    game->SetOnClose([&] { ++closes; });
    game->Skip();
    // The win is reported within the call to Skip, while the close is checked after the scene has
    // had half a second to leave.
    EXPECT_EQ(1, wins);
    RunFor(0.5f);
    EXPECT_EQ(1, closes);
    EXPECT_EQ(1u, Events("MinigameSkipped").size());
    // A skipped stage counts as failed in the statistics, although the win callback ran.
    EXPECT_EQ(1u, Events("StageFailed").size());
    EXPECT_EQ(1, mProfile->GetInt("ITrapMiniGame", 0));
}

TEST_F(TrapFlowTest, HsTutorialTextsFollowEachOtherAndTheLeverStartsThemAgain)
{
    auto game = Open("H");
    ASSERT_TRUE(game->IsTutorialRunning());
    EXPECT_EQ("TUTORIAL_1", game->GetLastMessage());
    // Each click brings the next text straight away, with no time run in between.
    for (const char* next : {"TUTORIAL_2", "TUTORIAL_3"}) {
        ClickText();
        EXPECT_EQ(next, game->GetLastMessage());
    }
    // The third text stays up while the lesson waits for the right arrow, whose click ends the zoom and moves her.
    ClickText();
    EXPECT_EQ("TUTORIAL_3", game->GetLastMessage());
    EXPECT_FALSE(game->GetLessonWords().empty()) << "the lesson waits for the arrow with no words";
    // The click may not leave the player without instructions: the lesson's words must still be
    // showing, and not merely be stored.
    EXPECT_TRUE(game->GetHintHint()->IsShowing() && game->GetHintHint()->GetText() == game->GetLessonWords())
        << "a click on the words sent them away while the lesson waited";
    const int x = game->GetBoard().GetHeroX();
    // This arrow does two things, so both are checked: she is one cell further right and the
    // fourth text has come.
    EXPECT_TRUE(ClickWidget(TrapMiniGame::kArrowUpId + TRAP_RIGHT));
    RunFor(0.6f);
    EXPECT_EQ(x + 1, game->GetBoard().GetHeroX());
    EXPECT_EQ("TUTORIAL_4", game->GetLastMessage());
    ClickText();
    EXPECT_EQ("TUTORIAL_4", game->GetLastMessage()) << "stage 1's texts end with the fourth";
    EXPECT_TRUE(game->IsTutorialRunning()) << "until stage 2's last text";

    // The lever sets the lesson back along with the board, and as elsewhere the stage is no longer
    // clean.
    EXPECT_TRUE(ClickWidget(TrapMiniGame::kLeverId));
    RunFor(0.1f);
    EXPECT_EQ("TUTORIAL_1", game->GetLastMessage());
    EXPECT_FALSE(game->IsCleanStage());
}

TEST_F(TrapFlowTest, KeysWaitForMovesShakesAndTheTutorial)
{
    // While H's lesson speaks, keys do nothing; once it hands the board back they move her as the arrows do.
    {
        auto game = Open("H");
        // Her starting column is the reference for the whole block: x + 1 after the lesson's own
        // step, x + 2 after the first free key.
        const int x = game->GetBoard().GetHeroX();
        PressKey(39);
        RunFor(0.6f);
        EXPECT_EQ(x, game->GetBoard().GetHeroX()) << "a key during the lesson";
        ClickThroughFirstTutorial();
        ASSERT_EQ(x + 1, game->GetBoard().GetHeroX()) << "the lesson's arrow";
        ASSERT_TRUE(game->IsTutorialRunning()) << "until stage 2's last text";
        PressKey(39);
        RunFor(0.6f);
        EXPECT_EQ(x + 2, game->GetBoard().GetHeroX()) << "a key after the lesson";
        PressKey(37);
        RunFor(0.6f);
        EXPECT_EQ(x + 1, game->GetBoard().GetHeroX());
        Move(TRAP_RIGHT);
        EXPECT_EQ(x + 2, game->GetBoard().GetHeroX());
        // The lever starts the lesson again, and keys wait for it once more.
        EXPECT_TRUE(ClickWidget(TrapMiniGame::kLeverId));
        // The wait lets the restarted stage settle, so that the key below is refused by the lesson
        // and not by a move still running.
        RunFor(0.6f);
        PressKey(39);
        RunFor(0.6f);
        // She is back on her starting column, which shows both that the board was reset and that
        // the key did nothing.
        EXPECT_EQ(x, game->GetBoard().GetHeroX());
        App().RemoveScreen(game.get());
        RunFor(0.1f);
    }
    // Marking the game as completed keeps the tutorial away, so the refusals below can come just
    // from a move or a shake.
    ProfileAddCompletedGame(TrapMiniGame::kClassName);
    auto game = Open("TestPush");
    PressKey(38);
    EXPECT_TRUE(game->IsMoveRunning());
    // The board has her new row as soon as the move starts, while her clip still walks. A second
    // key accepted here would therefore show at once as another change of row.
    EXPECT_EQ(1, game->GetBoard().GetHeroY());
    PressKey(40);
    EXPECT_EQ(1, game->GetBoard().GetHeroY()) << "a key during a move";
    // The first move must be over before the shake begins, or the next refusal could have either
    // cause.
    RunFor(0.6f);
    game->Shake("_root.tremble", 4, 10.0f);
    PressKey(40);
    EXPECT_EQ(1, game->GetBoard().GetHeroY()) << "a key during a shake";
    // The same key that was refused during the shake works after it, so the refused one was
    // dropped and not queued: she moves one row, from 1 to 2.
    RunFor(0.5f);
    PressKey(40);
    EXPECT_EQ(2, game->GetBoard().GetHeroY());
}

} // namespace
} // namespace Mivo
