// The rotate minigame in the running game: every generated level solved by clicks along its hint cells, the three
// stages of location H with their callbacks, reports and stored stage, the timeline of a won stage, location A's
// single stage, the build's buttons and scale, quick clicks, the HUD's end and exit buttons, the tutorial with
// the reset area, and the hint trail's timing.
#include "support/GameFixture.h"
#include "support/RotateDriver.h"
#include "support/StatsScenes.h"

#include "base/Utils.h"
#include "game/core/ActiveObject.h"
#include "game/core/MenuWidget.h"
#include "game/minigames/RotateGame.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/RenderableString.h"
#include "scene/Scene.h"
#include "scene/pyxParticleManager.h"
#include "tools/qm-data/Rotate.h"
#include "widgets/ButtonEx.h"
#include "widgets/ButtonWidget.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// Open shows a game whose callbacks write into mCalls in the order they come, and a win also
// stores its time in mWinAt. Solve plays a stage, and RunUntilAfterWin then moves to a moment
// counted from that win, which is what the timeline checks rest on.
class RotateSceneTest : public GameFixture {
protected:
    bool StrictLookups() const override { return true; }
    void SetUp() override
    {
        GameFixture::SetUp();
        mProfile = UseProfile(1);
        ASSERT_TRUE(mProfile);
        // The listener fills mEvents with lines that begin with the given tag; Events() cuts it
        // off again.
        CurrentStatsCollector()->AddListener(std::make_shared<LoggingListener>(mEvents, "T"));
        // There are two random sources, the C library's and the project's own. Both are seeded, so
        // a run can be repeated.
        std::srand(7);
        SeedRand(7);
    }

    std::shared_ptr<TRotateGame> Open(const char* sceneFile, bool tutorialDone = true, bool singleStage = false)
    {
        // The profile entry keeps the tutorial from starting, so it has to be there before the
        // game is shown.
        if (tutorialDone)
            ProfileAddCompletedGame(TRotateGame::kClassName);
        auto game = std::make_shared<TRotateGame>(&App(), sceneFile);
        // The reported number counts from 1 while GetStage counts from 0: winning stage 1 is
        // logged as "win 2".
        game->SetWinCallback([this](int stage, bool all) {
            mCalls.push_back("win " + std::to_string(stage) + (all ? " all" : ""));
            mWinAt = Now();
        });
        game->SetExitCallback([this] { mCalls.push_back("exit"); });
        game->SetOnFinished([this] { mCalls.push_back("finish"); });
        // Single-stage mode is chosen before the game is shown, because the stage to play depends
        // on it.
        if (singleStage)
            game->SetSingleStage();
        Show(game);
        WaitForLoading();
        RunFor(0.3f);
        // The HUD's buttons wait for its change into the minigame layout.
        for (int i = 0; i < 50 && game->GetMenu() && game->GetMenu()->IsModeTransition(); ++i)
            RunFor(0.1f);
        return game;
    }

    bool Solve(TRotateGame& game)
    {
        // The driver gets clicking and the passing of time as functions, so it needs no access to
        // the fixture's protected methods.
        return SolveRotateStage(
            game, [this](int id) { return ClickWidget(id); }, [this](float seconds) { RunFor(seconds); });
    }

    // Until the seconds after the last won stage.
    void RunUntilAfterWin(float seconds) { RunFor(std::max(0.0f, seconds - (Now() - mWinAt))); }

    // Looping or not.
    int Played(const std::string& sound) const
    {
        // The log has a different line for a looping sound. Whole lines are compared, so a sound
        // whose name merely begins with the same text is not counted.
        const auto& log = SoundLog();
        return static_cast<int>(std::count(log.begin(), log.end(), "play " + sound) +
                                std::count(log.begin(), log.end(), "play " + sound + " looping"));
    }

    // The stage and minigame events, without the class name.
    std::vector<std::string> Events() const
    {
        std::vector<std::string> events;
        for (const std::string& e : mEvents) {
            // This drops the two leading characters and everything from the last colon on. Without
            // a colon rfind gives npos, and substr simply takes the rest of the line.
            const std::string name = e.substr(2, e.rfind(':') - 2);
            if (name.find("Stage") != std::string::npos || name.find("Minigame") != std::string::npos)
                events.push_back(name);
        }
        return events;
    }

    static bool Visible(TRotateGame& game, const std::string& path)
    {
        // A missing clip counts as not visible. If the clip holds an image, that image must be
        // visible too, as either of the two can be switched off alone; other content is judged by
        // the clip only.
        const std::shared_ptr<ClipBase> clip = game.GetOwnScene()->GetClip(path);
        const auto image = clip ? std::dynamic_pointer_cast<TImageExRenderable>(clip->GetContent()) : nullptr;
        return clip && clip->IsVisible() && (!image || image->IsVisible());
    }

    static std::shared_ptr<TFaderInf> Fader(TRotateGame& game, const std::string& path)
    {
        return game.GetOwnScene()->GetContentAs<TFaderInf>(path);
    }

    static Color Tint(TRotateGame& game, const std::string& path)
    {
        const auto image = game.GetOwnScene()->GetContentAs<TImageExRenderable>(path);
        // Without an image the answer is fully transparent black, which IsOil rejects, so a
        // missing picture fails the check without a null access.
        return image ? image->GetFinalColor() : Color(0, 0, 0, 0);
    }

    // Alpha is left out, so a picture that is still fading in already counts as oiled.
    static bool IsOil(const Color& c) { return c.mRed == 180 && c.mGreen == 230 && c.mBlue == 50; }

    std::shared_ptr<PlayerProfile> mProfile;
    std::vector<std::string> mEvents;
    std::vector<std::string> mCalls;
    float mWinAt = 0.0f;
};

TEST_F(RotateSceneTest, EveryGeneratedLevelIsSolvedByClicksAlongItsHints)
{
    struct Case {
        const char* mScene;
        bool mSingleStage;
        std::vector<std::string> mCalls;
    };
    // Scene A plays only its stage 1, hence the single "win 2 all". In the other scenes the
    // numbers rise from 1, and "all" stands only on the last.
    const Case cases[] = {
        {DataGen::kRotateSceneA, true, {"win 2 all", "exit", "finish"}},
        {DataGen::kRotateSceneH, false, {"win 1", "win 2", "win 3 all", "exit", "finish"}},
        {DataGen::kRotateSceneI, false, {"win 1", "win 2 all", "exit", "finish"}},
        {DataGen::kRotateSceneL, false, {"win 1", "win 2", "win 3 all", "exit", "finish"}},
    };
    for (const Case& c : cases) {
        // The log belongs to the fixture and not to one game, so calls from the scene before must
        // go first.
        mCalls.clear();
        auto game = Open(c.mScene, true, c.mSingleStage);
        // The limit of three keeps the loop finite even if a game never reports that it is done.
        for (int stage = 0; stage < 3 && !game->IsAllDone(); ++stage) {
            EXPECT_FALSE(game->GetHints().empty()) << c.mScene << " stage " << game->GetStage();
            EXPECT_FALSE(RotatePathOf(*game).empty()) << c.mScene << " stage " << game->GetStage();
            ASSERT_TRUE(Solve(*game)) << c.mScene << " stage " << game->GetStage();
            // The next stage is built 3.1 s after a win. At 3.2 s the new pieces are in place for
            // the next Solve, and after the last stage the game has closed.
            RunUntilAfterWin(3.2f);
        }
        RunFor(0.2f);
        EXPECT_EQ(mCalls, c.mCalls) << c.mScene;
        EXPECT_NE(App().GetTopScreen(), game) << c.mScene;
    }
}

// What a player sees says where the oil must go: in every stage of every scene the spout stands right above the
// cell the way enters, and the outlet with this stage's final tube right under the column the way leaves by (a
// player brought the oil to the bottom beside a drawn outlet and the stage went on).
TEST_F(RotateSceneTest, TheSpoutAndTheOutletStandWhereEachLevelsWayEntersAndLeaves)
{
    struct Case {
        const char* mScene;
        int mStages;
        bool mSingleStage;
    };
    const Case cases[] = {{DataGen::kRotateSceneA, 1, true},
                          {DataGen::kRotateSceneH, 3, false},
                          {DataGen::kRotateSceneI, 2, false},
                          {DataGen::kRotateSceneL, 3, false}};
    for (const Case& c : cases)
        for (int stage = 0; stage < c.mStages; ++stage) {
            SCOPED_TRACE(std::string(c.mScene) + " stage " + std::to_string(stage));
            // The profile key is the scene's path followed directly by the class name. Storing a
            // stage there opens the game at that stage without solving the earlier ones; a
            // single-stage game picks its stage itself.
            if (!c.mSingleStage)
                mProfile->SetInt(std::string(c.mScene) + TRotateGame::kClassName, stage);
            auto game = Open(c.mScene, true, c.mSingleStage);
            const std::vector<sRotatePathCell> path = RotatePathOf(*game);
            ASSERT_FALSE(path.empty());
            const std::shared_ptr<Scene> scene = game->GetOwnScene();
            // Clips are compared by absolute position. A missing one is put far away, so the
            // comparisons with the spout and the exit's column fail instead of reading through
            // null.
            auto at = [&](const std::string& clip) {
                const std::shared_ptr<ClipBase> found = scene->GetClip(clip);
                return found ? found->GetTranslationAbsolute() : MivoVector2(-9999.0f, -9999.0f);
            };
            auto cell = [&](const sRotatePathCell& p) {
                // The clip's name has the row first and the column second, the reverse of TileAt's
                // arguments.
                return at(StrFormat("_root.Rotate.Pipes.Pipe[%d][%d]", p.mRow, p.mColumn));
            };
            // Half of a cell as it is shown. A field of six rows is scaled to 420 high, so a cell
            // is 70 and its half 35. The value is also used across, which takes the cells as
            // square.
            const float half = game->GetCellHeight() * game->GetFieldScale() / 2.0f;
            // The field is 420 high around its centre, so its edges lie 210 away from it. Heights
            // grow downwards: above the field means a smaller y.
            const float top = DataGen::RotateLayout::kCentreY - 210.0f;
            const float bottom = DataGen::RotateLayout::kCentreY + 210.0f;

            const sRotatePathCell& first = path.front();
            // Sides are numbered as in the grid: the way comes in through 0, the top, and goes out
            // through 2, the bottom.
            EXPECT_TRUE(first.mRow == 0 && first.mIn == 0) << "the way enters at the top, where the spout is";
            const MivoVector2 spout = at("_root.Rotate.Spout");
            EXPECT_NEAR(spout.x, cell(first).x, 1.0f) << "the spout stands over the entry's column";
            EXPECT_LT(spout.y, top) << "above the field";
            EXPECT_NEAR(at("_root.Rotate.Oil").x, spout.x, 1.0f) << "its oil falls under it";

            const sRotatePathCell& last = path.back();
            EXPECT_TRUE(last.mRow == game->GetHeight() - 1 && last.mOut == 2) << "the way leaves at the bottom";
            // Tube and base clips are numbered from 1, stages from 0, so stage 0 shows Tube1.
            const int shown = game->GetStage() + 1;
            for (const std::string& clip : {std::string("_root.Rotate.Out"), StrFormat("_root.Rotate.FinalTubes.Tube%d", shown),
                                            StrFormat("_root.Rotate.FinalTubes.Base%d", shown)}) {
                EXPECT_NEAR(at(clip).x, cell(last).x, 1.0f) << clip << " stands under the exit's column";
                EXPECT_GT(at(clip).y, bottom) << clip << " below the field";
            }
            // No hinge over the spout.
            for (int k = 1; k <= 3; ++k)
                EXPECT_GT(std::abs(at(StrFormat("_root.Rotate.Hinges.RustHinge%d", k)).x - spout.x), half)
                    << "hinge " << k;
            // A field of few rows is scaled up: its hinges still stand over its columns (a third hinge went off
            // the screen and the second under the HUD's corner button), and "Mix anew" stays clear of its left.
            const float left = cell({0, 0, 0, 0}).x - half;
            // The first member of a path cell is its column. Both borders are taken half a cell
            // beyond the outer cells' centres.
            const float right = cell({game->GetWidth() - 1, 0, 0, 0}).x + half;
            for (int k = 1; k <= 3; ++k) {
                const float x = at(StrFormat("_root.Rotate.Hinges.Hinge%d", k)).x;
                EXPECT_TRUE(x > left && x < right) << "hinge " << k << " at " << x << ", the field " << left << ".." << right;
            }
            // The area's right edge, taken as its position plus half its width, must end before
            // the field begins.
            EXPECT_LT(at("_root.ResetArea").x + DataGen::RotateLayout::kResetWidth / 2.0f, left)
                << "the reset area's picture over the field";
            ASSERT_NE(game->GetMenu(), nullptr);
            // Each game is left through the HUD before the next one opens, so no two of them are
            // on the screen stack together.
            ASSERT_TRUE(ClickButton(game->GetMenu()->GetExitMinigameButton()));
            ASSERT_TRUE(WaitUntil([&] { return App().GetTopScreen() != game; }));
        }
}

TEST_F(RotateSceneTest, LocationHPlaysThreeStagesAndAReopenGoesOnFromTheStoredOne)
{
    auto game = Open(DataGen::kRotateSceneH);
    EXPECT_EQ(game->GetStageCount(), 3);
    for (int stage = 1; stage <= 3; ++stage) {
        const int builds = game->GetBuildCount();
        ASSERT_TRUE(Solve(*game)) << stage;
        EXPECT_EQ(mCalls.back(), "win " + std::to_string(stage) + (stage == 3 ? " all" : "")) << "at once";
        if (stage < 3) {
            // 3.05 s lies between the reset particles at 3.0 s and the build at 3.1 s, so the
            // count must not have changed yet.
            RunUntilAfterWin(3.05f);
            EXPECT_EQ(game->GetBuildCount(), builds) << "the next stage waits 3 s";
            RunUntilAfterWin(3.2f);
            EXPECT_EQ(game->GetBuildCount(), builds + 1) << stage;
        }
    }
    // The last win is reported at once as well, but leaving waits for the same 3 s, so exit and
    // finish are still absent here.
    RunUntilAfterWin(2.9f);
    EXPECT_EQ(mCalls, (std::vector<std::string>{"win 1", "win 2", "win 3 all"}));
    RunUntilAfterWin(3.2f);
    EXPECT_EQ(mCalls, (std::vector<std::string>{"win 1", "win 2", "win 3 all", "exit", "finish"}));
    // After the last stage the stored number equals the count of stages. The default of -1 would
    // show that nothing had been written.
    EXPECT_EQ(mProfile->GetInt("properties/SceneH_Rotate1.xmlTRotateGame", -1), 3);
    // Every stage reports its start, but StageCompleted comes just once, directly before
    // MinigameCompleted.
    EXPECT_EQ(Events(), (std::vector<std::string>{"StageStarted", "StageStarted", "StageStarted", "StageCompleted",
                                                  "MinigameCompleted"}));

    // The stored 1 stands for one finished stage, so the second is played, and the hinges have to
    // show the first as already done.
    mProfile->SetInt("properties/SceneH_Rotate1.xmlTRotateGame", 1);
    auto again = Open(DataGen::kRotateSceneH);
    EXPECT_EQ(again->GetStage(), 1);
    EXPECT_EQ(again->GetWidth(), 5) << "level 1";
    EXPECT_TRUE(Visible(*again, "_root.Rotate.Hinges.Hinge1")) << "hinge 1 done";
    // The pointer is checked first because the next line reads through it.
    ASSERT_TRUE(Fader(*again, "_root.Rotate.Hinges.RustHinge1"));
    EXPECT_FALSE(Fader(*again, "_root.Rotate.Hinges.RustHinge1")->mRunning);
    EXPECT_FALSE(Visible(*again, "_root.Rotate.Hinges.Hinge2"));
    EXPECT_TRUE(Fader(*again, "_root.Rotate.Hinges.GlowHinge2")->mRunning) << "the stage being played glows";
}

TEST_F(RotateSceneTest, AWonStageTwoOfThreePlaysItsOilAndHingeEffectsThenBuildsTheNext)
{
    mProfile->SetInt("properties/SceneH_Rotate1.xmlTRotateGame", 1);
    auto game = Open(DataGen::kRotateSceneH);
    const int builds = game->GetBuildCount();
    // The cells are counted before the win, since the level built afterwards may have another
    // size.
    const int cells = game->GetWidth() * game->GetHeight();
    // Sounds from opening the game are dropped, so the counts below belong to the win alone.
    ClearSoundLog();
    ASSERT_TRUE(Solve(*game));
    // The checks from here on sit about 0.05 s before or after each step of the timeline. All are
    // measured from the win itself, so earlier waits do not add up.
    RunUntilAfterWin(0.05f);
    EXPECT_TRUE(IsOil(Tint(*game, "_root.Rotate.FinalTubes.Tube2")));
    EXPECT_FALSE(Visible(*game, "_root.Rotate.Spout"));
    EXPECT_TRUE(Visible(*game, "_root.Rotate.OilAnim"));
    EXPECT_EQ(Played(TRotateGame::kStageSound), 1);
    EXPECT_EQ(Played(TRotateGame::kOilSound), 1);
    EXPECT_TRUE(game->IsInputLocked());

    RunUntilAfterWin(0.45f);
    EXPECT_TRUE(Visible(*game, "_root.Rotate.Spout")) << "the spout is back at 0.4 s";
    EXPECT_TRUE(Visible(*game, "_root.Rotate.Oil"));
    // The outlet's oil runs later than the spout's: still hidden at 0.45 s, visible at 0.8 s.
    EXPECT_FALSE(Visible(*game, "_root.Rotate.Out.OilAnim"));
    RunUntilAfterWin(0.8f);
    EXPECT_TRUE(Visible(*game, "_root.Rotate.Out.OilAnim")) << "the outlet at 0.75 s";

    const auto glow2 = Fader(*game, "_root.Rotate.Hinges.GlowHinge2");
    const auto glow3 = Fader(*game, "_root.Rotate.Hinges.GlowHinge3");
    ASSERT_TRUE(glow2 && glow3);
    RunUntilAfterWin(1.45f);
    // Just before 1.5 s the old hinge is still glowing and the new one has not begun, which pins
    // the change to that moment.
    EXPECT_TRUE(glow2->IsLooping());
    EXPECT_FALSE(glow3->mRunning);
    RunUntilAfterWin(1.55f);
    // The end shows in IsLooping and not in mRunning: the glow merely stops repeating, and it may
    // still play out its last round.
    EXPECT_FALSE(glow2->IsLooping()) << "hinge 2 stops glowing at 1.5 s";
    EXPECT_TRUE(glow3->mRunning) << "and hinge 3 starts";
    EXPECT_TRUE(Visible(*game, "_root.Rotate.Hinges.Hinge2"));

    RunUntilAfterWin(2.95f);
    EXPECT_EQ(Played(TRotateGame::kResetSound), 0);
    // Other particles may be alive already, so the reset is measured as a difference, and at least
    // one new particle is needed for each cell.
    const int before = game->GetParticleManager()->GetCount();
    RunUntilAfterWin(3.05f);
    EXPECT_EQ(Played(TRotateGame::kResetSound), 1) << "at 3.0 s";
    EXPECT_GE(game->GetParticleManager()->GetCount() - before, cells) << "reset particles on every cell";
    EXPECT_EQ(game->GetBuildCount(), builds);
    RunUntilAfterWin(3.15f);
    EXPECT_EQ(game->GetBuildCount(), builds + 1) << "built at 3.1 s";
    // The build replaces the pieces but must not clear the particle manager, or the effect would
    // be cut off after 0.1 s.
    EXPECT_GE(game->GetParticleManager()->GetCount(), cells) << "the particles play on across the build";
    EXPECT_EQ(game->GetStage(), 2);
    EXPECT_TRUE(Visible(*game, "_root.Rotate.FinalTubes.Tube3"));
    EXPECT_FALSE(Visible(*game, "_root.Rotate.FinalTubes.Tube2"));
}

TEST_F(RotateSceneTest, LocationAPlaysLevelOneWithHingesOneAndThreeDone)
{
    auto game = Open(DataGen::kRotateSceneA, true, true);
    EXPECT_EQ(game->GetStage(), 1);
    // Stage 1 is the last of two by this count, which is why a single win already carries "all".
    EXPECT_EQ(game->GetStageCount(), 2);
    EXPECT_EQ(game->GetHints().size(), 9u) << "level 1 of its scene";
    EXPECT_TRUE(Visible(*game, "_root.Rotate.Hinges.Hinge1"));
    EXPECT_FALSE(Visible(*game, "_root.Rotate.Hinges.Hinge2"));
    EXPECT_TRUE(Visible(*game, "_root.Rotate.Hinges.Hinge3"));
    ASSERT_TRUE(Solve(*game));
    EXPECT_EQ(mCalls, (std::vector<std::string>{"win 2 all"}));
    RunUntilAfterWin(3.2f);
    EXPECT_EQ(mCalls, (std::vector<std::string>{"win 2 all", "exit", "finish"}));
}

TEST_F(RotateSceneTest, TheBuildPlacesButtonsAndScalesTheFieldAndQuickClicksTurnOnce)
{
    // Pictures have no size on the null renderer: the display test sees the real numbers.
    auto game = Open(DataGen::kRotateSceneH);
    ASSERT_EQ(game->GetHeight(), 6);
    const std::shared_ptr<ClipBase> pipes = game->GetOwnScene()->GetClip("_root.Rotate.Pipes");
    ASSERT_TRUE(pipes);
    // Six rows must fill 420, so the factor is 420 divided by six cell heights, whatever size the
    // cell has here.
    EXPECT_FLOAT_EQ(pipes->GetScale().y, 420.0f / static_cast<float>(game->GetCellHeight() * 6));
    // The tubes below follow the field only across, to stay under their columns; their height is
    // not stretched.
    EXPECT_FLOAT_EQ(game->GetOwnScene()->GetClip("_root.Rotate.FinalTubes")->GetScale().y, 1.0f);
    EXPECT_FLOAT_EQ(game->GetOwnScene()->GetClip("_root.Rotate.FinalTubes")->GetScale().x, pipes->GetScale().x);

    mProfile->SetInt("properties/SceneH_Rotate1.xmlTRotateGame", 1);
    auto five = Open(DataGen::kRotateSceneH);
    ASSERT_EQ(five->GetWidth(), 5);
    ASSERT_TRUE(five->GetTileButton(2, 1));
    // Button ids run row by row: row 1 times width 5 plus column 2 is 7, on top of 2000.
    EXPECT_EQ(five->GetTileButton(2, 1)->mId, 2007);

    // A reference is enough because nothing rebuilds the grid in this test. The first opening is
    // copied, as it is about to change.
    const PipeTile& tile = five->GetGrid().TileAt(2, 1);
    const int a = tile.mOpeningA;
    ClearSoundLog();
    ASSERT_TRUE(ClickWidget(2007));
    // No time passes between the two clicks, so this one meets a piece that is still turning and
    // must be ignored, not queued. A piece starting at 3 is then at 0 and not at 1.
    ASSERT_TRUE(ClickWidget(2007));
    RunFor(0.3f);
    EXPECT_EQ(tile.mOpeningA, (a + 1) % 4) << "the second click came while the piece turned";
    EXPECT_EQ(Played(TRotateGame::kTurnSound), 1);
    // After 0.3 s the turn is over, so this click counts and gives the second step.
    ASSERT_TRUE(ClickWidget(2007));
    RunFor(0.3f);
    EXPECT_EQ(tile.mOpeningA, (a + 2) % 4);
}

TEST_F(RotateSceneTest, TheHudsEndButtonSkipsAsAWinForTheLocation)
{
    auto game = Open(DataGen::kRotateSceneH);
    const std::shared_ptr<TMenuWidget> menu = game->GetMenu();
    ASSERT_NE(menu, nullptr);
    // The button appears only after a while; the wait goes in steps of one second and gives up
    // after 80.
    for (int i = 0; i < 80 && !menu->IsEndButtonAvailable(); ++i)
        RunFor(1.0f);
    ASSERT_TRUE(menu->IsEndButtonAvailable());
    RunFor(0.5f);
    // The tab's shown label says what a click does.
    std::wstring label;
    // The tab holds both labels and shows one of them, so the text is taken from the clip that is
    // visible.
    for (const char* name : {"FinishText", "SkipText"})
        if (const std::shared_ptr<ClipBase> clip = menu->GetScene()->GetClip(std::string("_root.MinigameEndButt.ButtonClip.") + name))
            if (const auto text = std::dynamic_pointer_cast<TRenderableString>(clip->GetContent()); text && clip->IsVisible())
                label = text->GetText();
    EXPECT_EQ(label, L"Skip");
    // The StageStarted from opening is removed, which leaves only what the skip itself reports.
    mEvents.clear();
    ASSERT_TRUE(ClickButton(menu->GetEndButton()));
    RunFor(0.2f);
    // A skip reports and stores 4, one more than the three stages, where solving everything ends
    // with 3. There is no 3 s wait either: all callbacks have come within 0.2 s.
    EXPECT_EQ(mCalls, (std::vector<std::string>{"win 4 all", "exit", "finish"}));
    EXPECT_EQ(Events(), (std::vector<std::string>{"StageFailed", "MinigameSkipped"}));
    EXPECT_EQ(mProfile->GetInt("properties/SceneH_Rotate1.xmlTRotateGame", -1), 4);
    EXPECT_NE(App().GetTopScreen(), game);
    EXPECT_EQ(Played(TRotateGame::kOilSound), 0) << "no oil effects when skipping";
}

TEST_F(RotateSceneTest, TheHudsExitCallsTheExitCallbackOnlyAndReportsNothing)
{
    auto game = Open(DataGen::kRotateSceneL);
    mEvents.clear();
    ASSERT_TRUE(ClickButton(game->GetMenu()->GetExitMinigameButton()));
    RunFor(0.2f);
    // Leaving is neither a win nor an end, so the finish callback must stay silent.
    EXPECT_EQ(mCalls, (std::vector<std::string>{"exit"}));
    EXPECT_EQ(Events(), (std::vector<std::string>{}));
    EXPECT_NE(App().GetTopScreen(), game);
    // The entry exists with 0, not the default of -1, so the next visit begins with the first
    // stage again.
    EXPECT_EQ(mProfile->GetInt("properties/SceneL_Rotate.xmlTRotateGame", -1), 0);
}

TEST_F(RotateSceneTest, TheTutorialRunsOncePerProfileWithTheResetAreaDead)
{
    auto game = Open(DataGen::kRotateSceneI, false);
    ASSERT_TRUE(game->IsTutorial());
    const int builds = game->GetBuildCount();
    ClearSoundLog();
    // The reset area does nothing while the tutorial runs.
    ASSERT_TRUE(ClickClip(*game->GetOwnScene(), "_root.ResetArea"));
    // A working reset would rebuild after 0.1 s, so half a second is ample to notice one that
    // should not happen.
    RunFor(0.5f);
    EXPECT_EQ(game->GetBuildCount(), builds);
    EXPECT_EQ(Played(TRotateGame::kResetSound), 0);

    // Each message is clicked away; the first piece is clicked when the view zooms onto it.
    for (int i = 0; i < 20 && !ProfileIsGameCompleted(TRotateGame::kClassName); ++i) {
        // Step 2 waits for the first piece.
        if (game->GetTutorialStep() == 2)
            ClickWidget(TRotateGame::kFirstButtonId);
        else
            Click(512.0f, 700.0f);
        // The pause lets the step change before its number is read again. If a step never ends,
        // the loop stops after 20 rounds and the assertion below fails.
        RunFor(0.7f);
    }
    ASSERT_TRUE(ProfileIsGameCompleted(TRotateGame::kClassName));
    EXPECT_FALSE(game->IsResetLocked());
    const std::shared_ptr<TMenuWidget> menu = game->GetMenu();
    // The recharge may have passed from filling to counting by now, so either state proves that it
    // was started.
    EXPECT_TRUE(menu->IsTimerFilling() || menu->IsTimerCounting()) << "the hint recharge starts at the end";

    RunFor(1.0f);
    ClearSoundLog();
    ASSERT_TRUE(ClickClip(*game->GetOwnScene(), "_root.ResetArea"));
    RunFor(0.2f);
    EXPECT_EQ(Played(TRotateGame::kResetSound), 1);
    EXPECT_EQ(game->GetBuildCount(), builds + 1) << "rebuilt 0.1 s after the click";
    EXPECT_FALSE(game->IsTutorial()) << "once per profile";
}

TEST_F(RotateSceneTest, TheHintTrailSpawnsOneCellEveryTenthOfASecond)
{
    struct Case {
        const char* mName;
        TRotateGame::HintTable mHints;
        std::vector<int> mCounts; // at 0.05, 0.15, 0.25, 0.35, 0.45 s
    };
    // Step n appears n tenths of a second after the click. The trail counts up from 1 and ends at
    // the first missing number, so with 1, 2 and 4 it stops at two cells and never reaches the 4.
    const Case cases[] = {
        {"steps 1, 2, 3", {{1, {0.0f, 0.0f}}, {2, {1.0f, 0.0f}}, {3, {2.0f, 0.0f}}}, {0, 1, 2, 3, 3}},
        {"a gap: 1, 2, 4", {{1, {0.0f, 0.0f}}, {2, {1.0f, 0.0f}}, {4, {2.0f, 0.0f}}}, {0, 1, 2, 2, 2}},
        {"no hints", {}, {0, 0, 0, 0, 0}},
    };
    auto game = Open(DataGen::kRotateSceneH);
    const std::shared_ptr<TMenuWidget> menu = game->GetMenu();
    for (const Case& c : cases) {
        game->EditHints() = c.mHints;
        // The hint button has to be ready again for every case, since the click before used it up.
        menu->ResetHintRecharge();
        RunFor(0.5f);
        const int before = game->GetParticleManager()->GetCount();
        ClearSoundLog();
        ASSERT_TRUE(ClickButton(menu->GetHintButton())) << c.mName;
        EXPECT_EQ(Played("SND_COMMON_HINT"), 1) << c.mName << ": the hint is always accepted";
        const float clicked = Now();
        std::vector<int> counts;
        // The samples lie midway between two spawns, so a frame more or less does not change a
        // count.
        for (float at : {0.05f, 0.15f, 0.25f, 0.35f, 0.45f}) {
            // The time already passed is subtracted, so frames that run a little over do not push
            // the later samples back.
            RunFor(at - (Now() - clicked));
            counts.push_back(game->GetParticleManager()->GetCount() - before);
        }
        EXPECT_EQ(counts, c.mCounts) << c.mName;
        // The trail needs time to end. Particles dying during the next case would lower its count
        // below the starting value taken there.
        RunFor(2.0f);
    }
}

} // namespace
} // namespace Mivo

namespace Mivo {
namespace {

class RotateSceneDamagedTest : public RotateSceneTest {
protected:
    // Damaged scenes lack the clips they are damaged of.
    bool StrictLookups() const override { return false; }
};

// The build still runs once but leaves a grid of width 0. The hint, a click into the field and the
// exit are then tried, because each of them could reach for a cell or a clip that is not there.
TEST_F(RotateSceneDamagedTest, ASceneWithoutTheGridsClipsShowsNoGridAndStillCloses)
{
    auto game = Open(DataGen::kRotateTestSceneNoGrid);
    EXPECT_EQ(game->GetWidth(), 0) << "no grid";
    EXPECT_EQ(game->GetBuildCount(), 1);
    ASSERT_TRUE(game->GetMenu());
    game->GetMenu()->ResetHintRecharge();
    RunFor(0.5f);
    ASSERT_TRUE(ClickButton(game->GetMenu()->GetHintButton()));
    // This point lies where the field would be, and without tile buttons the click must have no
    // effect.
    Click(512.0f, 330.0f);
    RunFor(0.5f);
    ASSERT_TRUE(ClickButton(game->GetMenu()->GetExitMinigameButton()));
    RunFor(0.2f);
    // Neither a win nor a finish may be reported, just as when an intact game is left.
    EXPECT_EQ(mCalls, (std::vector<std::string>{"exit"}));
    EXPECT_NE(App().GetTopScreen(), game);
}

} // namespace
} // namespace Mivo
