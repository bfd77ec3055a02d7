// The wheels minigame in the running game: the scene start and the stage a profile resumes at, arm angles per
// stage, presses, reset, the hint's arrows, leaving, skipping, winning, the tutorial once per profile, and
// scene files with missing, zero or oversized variables.
#include "WheelsSceneFixture.h"

#include "game/core/Hint.h"
#include "game/core/HintArrow.h"
#include "game/core/MenuWidget.h"
#include "game/minigames/WheelsSolver.h"
#include "platform/WindowEvent.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/ParticleContents.h"
#include "scene/pyxParticleSystem.h"
#include "widgets/ButtonEx.h"

#include <algorithm>

namespace Mivo {
namespace {

// In degrees. It leaves room for the last frame's rounding and is tiny beside the 90 degrees
// between two values of a wheel.
constexpr float kAngleTolerance = 0.6f;

// The position one forward turn of the wheel away from the goal.
std::vector<int> OneTurnFromGoal(const TMinigameWheels2D& game, int wheel)
{
    // Adding 3 modulo 4 steps back by one without going negative: goal 1 gives 0, goal 0 gives 3.
    // The wheel is counted from 0 here, while ClickWheel counts from 1, so a position made for
    // wheel 2 is solved by ClickWheel(3). The links never point a wheel at itself, so two
    // different wheels are set back.
    std::vector<int> values(game.GetWheelCount(), game.GetGoal());
    values[wheel] = (values[wheel] + 3) % 4;
    values[game.GetLinks()[wheel]] = (values[game.GetLinks()[wheel]] + 3) % 4;
    return values;
}

TEST_F(WheelsSceneTest, StartsWithFourWheelsAtTheFirstStageAngles)
{
    const auto game = Open("D");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetMaxWheels(), 7);
    EXPECT_EQ(game->GetWheelCount(), 4);
    EXPECT_EQ(game->GetGoal(), 1);
    EXPECT_EQ(game->GetGoalColor(), 0xFFDC00EFu);
    EXPECT_EQ(game->GetValues().size(), 4u);
    EXPECT_FALSE(game->IsSolved());
    // Objects exist for all seven arms from the start. The stage only decides which of them are
    // enabled and visible.
    ASSERT_EQ(game->GetWheelObjects().size(), 7u);
    for (int arm = 1; arm <= 7; ++arm) {
        SCOPED_TRACE(arm);
        EXPECT_EQ(game->GetWheelObjects()[arm - 1]->IsEnabled(), arm <= 4) << "only wheels 1 to 4 react";
        EXPECT_EQ(game->GetWheelsScene()->GetClip(TMinigameWheels2D::ArmPath(arm))->IsVisible(), arm <= 4);
    }
    // With n arms, arm k stands at 360 / n * (k - 0.5) degrees, so four arms begin at 45 and stand
    // 90 apart.
    const float angles[] = {45.0f, 135.0f, 225.0f, 315.0f};
    for (int arm = 1; arm <= 4; ++arm)
        EXPECT_NEAR(ArmAngle(*game, arm), angles[arm - 1], kAngleTolerance) << arm;

    // The wheels turn to show their values.
    RunFor(game->GetWheelsRotationTime() + 0.1f);
    // A value is shown in the middle of its quarter: 0 at 45 degrees, 3 at 315.
    for (int arm = 1; arm <= 4; ++arm)
        EXPECT_NEAR(WheelAngle(*game, arm), (game->GetValues()[arm - 1] + 0.5f) * 90.0f, kAngleTolerance) << arm;
    EXPECT_EQ(CountSounds("play SND_COMMON_MG_START"), 1);
    EXPECT_EQ(CountSounds("play SOUND_WHEELS_ROTATE_LOOP looping"), 1);
    EXPECT_EQ(CountStats("StageStarted"), 1);
}

// Six wheels are the third stage, since a game starts with four and each solved stage adds one.
// The goals run 1, 2, 3, 0, so the third is 3.
TEST_F(WheelsSceneTest, StoredSixStartsAtSixWheelsWithTheFirstTwoSymbolsLit)
{
    const auto game = Open("D", 6);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetWheelCount(), 6);
    EXPECT_EQ(game->GetGoal(), 3);
    EXPECT_EQ(game->GetValues().size(), 6u);
    EXPECT_EQ(game->GetLinks().size(), 6u);
    const Scene& scene = *game->GetWheelsScene();
    for (int symbol = 1; symbol <= 4; ++symbol) {
        SCOPED_TRACE(symbol);
        // Symbols count from 1 and goals from 0. The two stages already passed had goals 1 and 2,
        // which light symbols 2 and 3.
        const bool lit = symbol == 2 || symbol == 3;
        EXPECT_EQ(scene.GetContentAs<TFaderInf>("_root.Table.CenterGlow" + std::to_string(symbol))->mRunning, lit);
        EXPECT_EQ(scene.GetContentAs<TFaderInf>("_root.Eyes" + std::to_string(symbol))->mRunning, lit);
        const auto sign = scene.GetContentAs<TParticleControler>("_root.Table.Sign" + std::to_string(symbol) + "b");
        ASSERT_NE(sign, nullptr);
        // The sign's particles exist in either case. An unlit sign is one whose particle system is
        // paused.
        EXPECT_EQ(!sign->GetSystem()->IsPaused(), lit);
    }
    EXPECT_TRUE(scene.GetContentAs<TFaderInf>("_root.Table.CenterWheel4")->mRunning) << "the goal's symbol";
    for (int arm = 1; arm <= 7; ++arm)
        EXPECT_EQ(game->GetWheelObjects()[arm - 1]->IsEnabled(), arm <= 6) << arm;
    for (int arm = 1; arm <= 6; ++arm)
        EXPECT_NEAR(ArmAngle(*game, arm), 30.0f + 60.0f * (arm - 1), kAngleTolerance) << arm;
    // Only the stage the player really starts is reported. The two skipped on the way to six
    // wheels add no report and no finishing sound.
    EXPECT_EQ(CountStats("StageStarted"), 1) << "catching up reports nothing";
    EXPECT_EQ(CountSounds("play SOUND_WHEELS2D_LEVEL_FINISHED"), 0);
}

TEST_F(WheelsSceneTest, ASolvedStageAddsAnArmAndAWheel)
{
    const auto game = Open("D");
    ASSERT_NE(game, nullptr);
    RunFor(1.0f);
    // Wheel 2 counted from 0 is the one that ClickWheel(3) presses.
    game->SetValues(OneTurnFromGoal(*game, 2));
    ClickWheel(*game, 3);
    EXPECT_TRUE(game->IsSolved());
    // The stage's end is handled in steps: the values are solved at the press, the goal moves on
    // when the turn has ended, and the wheel is added only after the delay.
    RunFor(game->GetWheelsRotationTime() + 0.05f);
    EXPECT_EQ(game->GetGoal(), 2) << "the next goal";
    EXPECT_EQ(CountSounds("play SOUND_WHEELS2D_LEVEL_FINISHED"), 1);
    EXPECT_EQ(game->GetWheelCount(), 4) << "the next stage waits 4 s";
    RunFor(TMinigameWheels2D::kNextStageDelay);
    EXPECT_EQ(game->GetWheelCount(), 5);
    EXPECT_EQ(game->GetLastWheelsNr(), 5);
    EXPECT_FALSE(game->IsSolved());
    // The new arm makes the others move closer together, so the angles are only final once this
    // move is over.
    RunFor(game->GetNextStageTime() + 0.1f);
    // Five arms stand 72 degrees apart, and the first is at half of that, 36.
    const float angles[] = {36.0f, 108.0f, 180.0f, 252.0f, 324.0f};
    for (int arm = 1; arm <= 5; ++arm) {
        EXPECT_NEAR(ArmAngle(*game, arm), angles[arm - 1], kAngleTolerance) << arm;
        EXPECT_TRUE(game->GetWheelObjects()[arm - 1]->IsEnabled()) << arm;
    }
    EXPECT_TRUE(game->GetWheelsScene()->GetClip(TMinigameWheels2D::ArmPath(5))->IsVisible());
    EXPECT_FALSE(game->GetWheelObjects()[5]->IsEnabled());
    EXPECT_EQ(CountStats("StageCompleted"), 1);
    // One start for the opening stage and one for the stage with five wheels.
    EXPECT_EQ(CountStats("StageStarted"), 2);
    EXPECT_EQ(CountSounds("play SOUND_WHEELS_WHEEL_SPAWN"), 1);
}

TEST_F(WheelsSceneTest, LeftPressTurnsForwardRightPressBackwardAndPressesDuringATurnDoNothing)
{
    const auto game = Open("D");
    ASSERT_NE(game, nullptr);
    RunFor(1.0f);
    const std::vector<int> links = game->GetLinks();
    // Away from the goal on every wheel, so that no press solves the stage.
    game->SetValues({3, 3, 3, 3});
    // Read before the press, so the checks below compare with the angle the wheel really had,
    // whatever value was set.
    const float shown = WheelAngle(*game, 2);

    ClickWheel(*game, 2);
    std::vector<int> expected = {3, 3, 3, 3};
    // Wheel 2 is index 1. A forward turn takes 3 to 0 by the wrap, on it and on its partner.
    expected[1] = 0;
    expected[links[1]] = 0;
    EXPECT_EQ(game->GetValues(), expected) << "forward: wheel 2 and its partner";
    EXPECT_FALSE(game->GetWheelObjects()[0]->IsEnabled());
    EXPECT_FALSE(game->GetResetButton()->IsEnabled());
    // Both buttons are tried on two wheels while the first turn still runs. An accepted press
    // would change the values again and start another loop sound, which the count at the end would
    // show.
    ClickWheel(*game, 2);
    ClickWheel(*game, 1, 1);
    EXPECT_EQ(game->GetValues(), expected) << "during the turn nothing reacts";

    RunFor(game->GetWheelsRotationTime());
    // The shown angle wraps too: from 315 degrees a forward turn gives 405, which is 45.
    EXPECT_NEAR(WheelAngle(*game, 2), std::fmod(shown + 90.0f, 360.0f), kAngleTolerance);
    EXPECT_TRUE(game->GetWheelObjects()[3]->IsEnabled());
    EXPECT_TRUE(game->GetResetButton()->IsEnabled());
    // The end of a turn enables only the wheels of the stage. Wheel 5 must stay off, as there are
    // four.
    EXPECT_FALSE(game->GetWheelObjects()[4]->IsEnabled());
    ClickWheel(*game, 2, 1);
    EXPECT_EQ(game->GetValues(), (std::vector<int>{3, 3, 3, 3})) << "backward undoes it";
    RunFor(game->GetWheelsRotationTime() + 0.05f);
    EXPECT_NEAR(WheelAngle(*game, 2), shown, kAngleTolerance);

    // A disabled wheel's button runs nothing, whatever reaches it.
    game->GetWheelObjects()[5]->GetButton()->mLeftPressCallback();
    EXPECT_EQ(game->GetValues(), (std::vector<int>{3, 3, 3, 3}));
    // One for the turn at the scene's start and one for each of the two accepted presses.
    EXPECT_EQ(CountSounds("play SOUND_WHEELS_ROTATE_LOOP looping"), 3);
}

TEST_F(WheelsSceneTest, ResetScramblesAgainWithTheSameLinks)
{
    const auto game = Open("K");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetMaxWheels(), 6);
    RunFor(1.0f);
    const std::vector<int> links = game->GetLinks();
    // The table's middle serves as the reset button.
    ASSERT_TRUE(ClickClip(*game->GetWheelsScene(), "_root.Table"));
    EXPECT_EQ(CountSounds("play SOUND_WHEELS_RESET"), 1);
    EXPECT_EQ(game->GetLinks(), links);
    EXPECT_FALSE(game->IsSolved());
    // Wheels stay disabled until the reset time is over, so no press can mix with the turn to the
    // new values.
    EXPECT_FALSE(game->GetWheelObjects()[0]->IsEnabled());
    RunFor(game->GetResetTime() + 0.05f);
    EXPECT_TRUE(game->GetWheelObjects()[0]->IsEnabled());
    for (int arm = 1; arm <= 4; ++arm)
        EXPECT_NEAR(WheelAngle(*game, arm), (game->GetValues()[arm - 1] + 0.5f) * 90.0f, kAngleTolerance) << arm;
    // A reset counts as a failed stage followed by a fresh start of the same one, hence two starts
    // in all.
    EXPECT_EQ(CountStats("StageFailed"), 1);
    EXPECT_EQ(CountStats("StageStarted"), 2);
}

TEST_F(WheelsSceneTest, HintCirclesTheNextTurnsOneASecond)
{
    const auto game = Open("D", 7);
    ASSERT_NE(game, nullptr);
    RunFor(1.0f);

    // Positions with solutions of 2, 3, 5 and 9 moves, found among scrambles of this stage.
    std::mt19937 engine(99);
    // Each pair is the length of the solution and the number of arrows expected for it: two moves
    // show one arrow, nine moves show four.
    for (const auto& row : {std::pair<size_t, size_t>{2, 1}, {3, 2}, {5, 3}, {9, 4}}) {
        SCOPED_TRACE(row.first);
        std::vector<uint8_t> moves;
        std::vector<int> values;
        // Random turns can cancel out, for example four of the same wheel, so a scramble of k
        // turns may have a shorter solution. The solver's count decides, and the search goes on
        // until it matches or 2000 attempts are used up.
        for (int attempt = 0; attempt < 2000 && moves.size() != row.first; ++attempt) {
            values.assign(7, game->GetGoal());
            for (size_t k = 0; k < row.first; ++k) {
                const int wheel = static_cast<int>(engine() % 7);
                values[wheel] = (values[wheel] + 3) % 4;
                values[game->GetLinks()[wheel]] = (values[game->GetLinks()[wheel]] + 3) % 4;
            }
            // The solver takes count, goal and links through a static call, so they must be set
            // before SolveWheels runs.
            WheelsState::SetSolveParams(7, game->GetGoal(), game->GetLinks());
            moves.clear();
            SolveWheels(values, moves);
        }
        // Also fails when the search gave up without finding a position of this length.
        ASSERT_EQ(moves.size(), row.first);
        game->SetValues(values);
        // Arrows and sounds of the previous row would otherwise be counted again.
        game->mArrows.clear();
        ClearSoundLog();
        // Taken before the hint is asked for, because the arrows' times are measured from this
        // moment.
        const float start = Now();
        ASSERT_TRUE(game->ShowHint());
        EXPECT_EQ(CountSounds("play SND_COMMON_HINT"), 1);
        // Long enough for four arrows, which come at 0, 1, 2 and 3 seconds.
        RunFor(4.0f);
        ASSERT_EQ(game->mArrows.size(), row.second);
        for (size_t j = 0; j < row.second; ++j) {
            const auto& arrow = game->mArrows[j];
            EXPECT_NEAR(arrow.mTime - start, static_cast<float>(j), 0.03f) << j;
            // Later arrows circle wider, with radii 26, 39, 52 and 65, so that circles round the
            // same wheel do not cover each other.
            EXPECT_FLOAT_EQ(arrow.mRadius, 26.0f + 13.0f * j);
            // The solver's moves count wheels from 0 and the clip paths from 1.
            const MivoVector2 wheel =
                game->GetWheelsScene()->GetClip(TMinigameWheels2D::WheelPath(moves[j] + 1))->GetTranslationAbsolute();
            EXPECT_NEAR(arrow.mX, wheel.x, 0.5f);
            EXPECT_NEAR(arrow.mY, wheel.y, 0.5f);
        }
        EXPECT_EQ(game->GetValues(), values) << "the hint changes nothing";
    }

    // A solved position has no hint and no sound.
    game->SetValues(std::vector<int>(7, game->GetGoal()));
    game->mArrows.clear();
    ClearSoundLog();
    // With nothing left to turn, the call returns false, and the second that follows shows that no
    // arrow comes late.
    EXPECT_FALSE(game->ShowHint());
    RunFor(1.0f);
    EXPECT_TRUE(game->mArrows.empty());
    EXPECT_EQ(CountSounds("play SND_COMMON_HINT"), 0);
}

TEST_F(WheelsSceneTest, ASolvedStageEndsItsHint)
{
    const auto game = Open("D");
    ASSERT_NE(game, nullptr);
    RunFor(1.0f);
    // Three turns from the goal: the hint circles two wheels, a second apart.
    std::vector<int> values(static_cast<size_t>(game->GetWheelCount()), game->GetGoal());
    // Wheel 0 and its partner stand one past the goal. With goal 1 both show 2, and three forward
    // turns of wheel 0 make 5, which is 1 modulo 4.
    for (const int wheel : {0, game->GetLinks()[0]})
        values[static_cast<size_t>(wheel)] = (values[static_cast<size_t>(wheel)] + 1) % 4;
    game->SetValues(values);
    const std::shared_ptr<ClipBase> root = game->GetWheelsScene()->GetRoot();
    // The circling arrow is a child of the scene's root, so the number of children tells whether
    // it is there.
    const int children = root->GetChildCount();
    ASSERT_TRUE(game->ShowHint());
    RunFor(0.3f);
    // After 0.3 seconds only the first arrow has come; the second is due at 1 second.
    ASSERT_EQ(game->mArrows.size(), 1u);
    EXPECT_EQ(root->GetChildCount(), children + 1);

    // The position is swapped for one that a single press solves, so the stage ends while the hint
    // still has an arrow to show.
    game->SetValues(OneTurnFromGoal(*game, 2));
    ClickWheel(*game, 3);
    ASSERT_TRUE(game->IsSolved());
    // Well past the second arrow's time, yet short of the four-second wait before the next stage.
    RunFor(3.0f);
    // mArrows records the arrows shown and keeps its entry after the clip has left the scene, so
    // both are checked.
    EXPECT_EQ(game->mArrows.size(), 1u) << "no arrow of the old hint after the stage is solved";
    EXPECT_EQ(root->GetChildCount(), children) << "the circling arrow is gone";
}

TEST_F(WheelsSceneTest, LeavingDuringStageTwoHandsOverTwoAndStopsTheLoops)
{
    // A stored count of 6 means that two stages are solved, which is the number handed over on
    // leaving.
    const auto game = Open("D", 6);
    ASSERT_NE(game, nullptr);
    RunFor(1.0f);
    // The goal is 3 here, so turning two wheels from 0 to 1 cannot solve the stage.
    game->SetValues({0, 0, 0, 0, 0, 0});
    ClickWheel(*game, 1);
    // Cleared while the wheels still turn, so the log then holds only what closing does.
    ClearSoundLog();
    game->Close();
    RunFor(0.1f);
    EXPECT_EQ(mExits, (std::vector<int>{2}));
    EXPECT_EQ(mWins, 0);
    EXPECT_EQ(CountSounds("fade SOUND_WHEELS_ROTATE_LOOP"), 1) << "the turn's loop stops";
    // Leaving keeps the stored count, so the next visit resumes with six wheels.
    EXPECT_EQ(mProfile->GetInt(TMinigameWheels2D::ProgressKey("D"), 0), 6);
    EXPECT_EQ(CountStats("MinigameSkipped") + CountStats("MinigameCompleted"), 0);
}

TEST_F(WheelsSceneTest, LeavingWhileTheArmsMoveStopsTheirLoop)
{
    const auto game = Open("D");
    ASSERT_NE(game, nullptr);
    RunFor(1.0f);
    game->SetValues(OneTurnFromGoal(*game, 0));
    ClickWheel(*game, 1);
    // Stops shortly after the fifth wheel has been added, while the arms are still on their way to
    // the new angles.
    RunFor(game->GetWheelsRotationTime() + TMinigameWheels2D::kNextStageDelay + 0.1f);
    ASSERT_EQ(game->GetWheelCount(), 5);
    EXPECT_EQ(CountSounds("play SOUND_WHEELS_MOVE_LOOP looping"), 1);
    ClearSoundLog();
    game->Close();
    RunFor(0.1f);
    EXPECT_EQ(CountSounds("fade SOUND_WHEELS_MOVE_LOOP"), 1);
    // The stage with four wheels was solved before leaving, so one is handed over.
    EXPECT_EQ(mExits, (std::vector<int>{1}));
}

TEST_F(WheelsSceneTest, HoveringAWheelShowsItsGlow)
{
    const auto game = Open("K");
    ASSERT_NE(game, nullptr);
    RunFor(1.0f);
    const auto glow = game->GetWheelsScene()->GetContentAs<TImageExRenderable>("_root.Table.Arm3.Wheel.Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->IsVisible());
    // The position is taken from the clip, as the arm's angle decides where the wheel is on the
    // screen.
    const MivoVector2 wheel =
        game->GetWheelsScene()->GetClip(TMinigameWheels2D::WheelPath(3))->GetTranslationAbsolute();
    MoveTo(wheel.x, wheel.y);
    EXPECT_TRUE(glow->IsVisible());
    MoveTo(20.0f, 20.0f);
    EXPECT_FALSE(glow->IsVisible());
}

TEST_F(WheelsSceneTest, OnlyTheLocationsConstructorReadsTheProfile)
{
    mProfile = UseProfile(1);
    ASSERT_NE(mProfile, nullptr);
    mProfile->SetInt(TMinigameWheels2D::ProgressKey("K"), 6);
    // The default constructor keeps the starting count of 4 although the profile holds 6.
    const TMinigameWheels2D surrogate;
    EXPECT_EQ(surrogate.GetLastWheelsNr(), 4);
    EXPECT_EQ(surrogate.GetWheelsScene(), nullptr) << "nothing loaded";
    const TMinigameWheels2D game(&App(), "K");
    // The stored count is only remembered at this point. The game itself stays at four wheels and
    // the first goal, since the scene has not been started.
    EXPECT_EQ(game.GetLastWheelsNr(), 6);
    EXPECT_EQ(game.GetWheelCount(), 4);
    EXPECT_EQ(game.GetGoal(), 1);
    EXPECT_EQ(game.GetClassName(), "TMinigameWheels2D");
}

TEST_F(WheelsSceneTest, SkipCallsTheWinCallbackAndReportsTheMinigameNotCompleted)
{
    const auto game = Open("D");
    ASSERT_NE(game, nullptr);
    RunFor(0.5f);
    game->Skip();
    EXPECT_EQ(CountSounds("play SND_COMMON_MG_FINISH"), 1);
    // Just before and just after the delay: the win callback must not run early, and it runs once.
    RunFor(TMinigameWheels2D::kCloseDelay - 0.1f);
    EXPECT_EQ(mWins, 0) << "the scene closes 2 s later";
    RunFor(0.3f);
    EXPECT_EQ(mWins, 1);
    EXPECT_TRUE(mExits.empty());
    EXPECT_EQ(CountStats("MinigameSkipped"), 1);
    EXPECT_EQ(CountStats("MinigameCompleted"), 0);
    // Skipping adds no progress: the profile holds the starting count.
    EXPECT_EQ(mProfile->GetInt(TMinigameWheels2D::ProgressKey("D"), 0), 4);
}

TEST_F(WheelsSceneTest, WinningTheLastStageStoresOneMoreThanTheMaximum)
{
    const auto game = Open("D", 7);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetWheelCount(), 7);
    EXPECT_EQ(game->GetGoal(), 0) << "the fourth goal";
    RunFor(1.0f);
    // Index 6 is the seventh wheel, pressed below as ClickWheel(7).
    game->SetValues(OneTurnFromGoal(*game, 6));
    ClickWheel(*game, 7);
    // The last stage waits for the same delay as the others, but the game then finishes instead of
    // adding a wheel.
    RunFor(game->GetWheelsRotationTime() + TMinigameWheels2D::kNextStageDelay + 0.05f);
    EXPECT_TRUE(game->IsGameFinished());
    // One more than the seven wheels marks the last stage as solved too.
    EXPECT_EQ(game->GetLastWheelsNr(), 8);
    RunFor(TMinigameWheels2D::kCloseDelay + 0.2f);
    EXPECT_EQ(mWins, 1);
    EXPECT_TRUE(mExits.empty());
    EXPECT_EQ(CountStats("StageCompleted"), 1) << "reported once, at closing";
    EXPECT_EQ(CountStats("MinigameCompleted"), 1);
    EXPECT_EQ(CountStats("MinigameSkipped"), 0);
    EXPECT_EQ(mProfile->GetInt(TMinigameWheels2D::ProgressKey("D"), 0), 8);
}

TEST_F(WheelsSceneTest, StoredCountBeyondTheLastStageResumesAtTheLastStage)
{
    // K has six wheels at most, so 7 is one past its last stage. The game must open playable with
    // six wheels, neither finished nor solved.
    const auto game = Open("K", 7);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetWheelCount(), 6);
    EXPECT_FALSE(game->IsGameFinished());
    EXPECT_FALSE(game->IsSolved());
}

TEST_F(WheelsSceneTest, TheLessonNamesItsWheelAndTheQuitQuestionAnswersWhileItWaits)
{
    // With false as the last argument the tutorial has not been seen yet, so the game opens with
    // its lesson.
    const auto game = Open("D", kNoStoredCount, std::string(), false);
    ASSERT_NE(game, nullptr);
    RunFor(1.0f);
    Click(100.0f, 100.0f);
    RunFor(1.0f);
    // By now the log holds the launch text, the message about the wheel and the zoom on its arm.
    ASSERT_EQ(game->mTutorial.size(), 3u) << "the lesson waits for the first wheel";
    ASSERT_NE(game->GetObjectArrow(), nullptr);
    // The hint holds a text's name, not the words. GetString looks the words up, and they are
    // searched for what the player needs to be told.
    const std::string arrowText = game->GetObjectArrow()->GetHint()->GetText();
    EXPECT_FALSE(arrowText.empty()) << "the arrow at the wheel says what to do";
    EXPECT_NE(App().GetString(arrowText).find(L"wheel"), std::wstring::npos);
    EXPECT_NE(App().GetString("WHEELS2D_TUT_MOVE_WHEEL").find(L"arrow"), std::wstring::npos)
        << "the message tells where the wheel is";

    const std::shared_ptr<TMenuWidget> menu = game->GetMenu();
    ASSERT_NE(menu, nullptr);
    // The same question must come up for the window's close button and for Alt+F4.
    for (const bool alt : {false, true}) {
        if (alt)
            PressAltKey(VK_F4);
        else
            CloseWindow();
        // One step lets the game take in the window's event before the question is looked for.
        Step();
        ASSERT_TRUE(menu->GetNoButton()->mVisible) << "the quit question is up over the lesson";
        ASSERT_TRUE(ClickButton(menu->GetNoButton()));
        RunFor(0.2f);
        EXPECT_FALSE(menu->GetNoButton()->mVisible);
        EXPECT_FALSE(game->IsFrozen()) << "No gives the scene back";
        EXPECT_FALSE(App().HasQuit());
    }
    // The lesson must have survived both questions and still take the press it waits for.
    ClickWheel(*game, 1);
    RunFor(1.0f);
    EXPECT_EQ(game->mTutorial.size(), 4u) << "the lesson goes on with the wheel it named";

    CloseWindow();
    Step();
    ASSERT_TRUE(ClickButton(menu->GetYesButton()));
    RunFor(0.2f);
    EXPECT_TRUE(App().HasQuit()) << "Yes answers too while a lesson waits";
}

TEST_F(WheelsSceneTest, TutorialRunsOncePerProfile)
{
    const auto first = Open("D", kNoStoredCount, std::string(), false);
    ASSERT_NE(first, nullptr);
    RunFor(1.0f);
    EXPECT_EQ(first->mTutorial, (std::vector<std::string>{"long WHEELS2D_TUT_LAUNCH"}));
    // The player reads on: a click ends the launch text, one the wheel's text, a click on the first wheel ends
    // its zoom, one more the reset text.
    Click(100.0f, 100.0f);
    RunFor(1.0f);
    EXPECT_EQ(first->mTutorial.size(), 3u);
    Click(100.0f, 100.0f);
    // This click closes the message but starts no new step, so the log stays at three until the
    // first wheel is pressed.
    RunFor(0.5f);
    EXPECT_EQ(first->mTutorial.size(), 3u);
    ClickWheel(*first, 1);
    RunFor(1.0f);
    ASSERT_EQ(first->mTutorial.size(), 4u);
    // The tutorial is marked as done only when its last text is closed. A player who leaves
    // earlier has not completed it.
    EXPECT_FALSE(mProfile->IsGameCompleted("TMinigameWheels2D")) << "the reset text is up";
    Click(100.0f, 100.0f);
    RunFor(0.5f);
    EXPECT_EQ(first->mTutorial,
              (std::vector<std::string>{"long WHEELS2D_TUT_LAUNCH", "modal WHEELS2D_TUT_MOVE_WHEEL",
                                        "zoom _root.Table.Arm1", "point WHEELS2D_TUT_RESET 512 365"}));
    const auto& done = mProfile->GetCompletedGames();
    // Counted rather than just searched for, so a double entry would fail.
    EXPECT_EQ(std::count(done.begin(), done.end(), "TMinigameWheels2D"), 1);
    first->Close();
    RunFor(0.5f);

    // Opened with false again, so it is the entry left in the profile by the first game that keeps
    // the tutorial away.
    const auto second = Open("D", kNoStoredCount, std::string(), false);
    ASSERT_NE(second, nullptr);
    RunFor(2.0f);
    EXPECT_TRUE(second->mTutorial.empty());
}

TEST_F(WheelsSceneTest, SceneVariablesOutOfRangeOrMissingTakeSafeValues)
{
    {
        const auto game = Open("D", kNoStoredCount, "properties/test/SceneWheels2D_ComplexityZero.xml");
        ASSERT_NE(game, nullptr);
        // Zero turns would leave the wheels solved, so the complexity is raised to 1.
        EXPECT_EQ(game->GetComplexity(), 1);
        EXPECT_EQ(game->GetMaxWheels(), 5);
        EXPECT_FALSE(game->IsSolved());
        game->Close();
        RunFor(0.5f);
    }
    {
        const auto game = Open("D", 9, "properties/test/SceneWheels2D_MaxWheelsNine.xml");
        ASSERT_NE(game, nullptr);
        // The limit of nine from the file is cut to seven, the number of arms there are, and the
        // stored count of 9 follows it.
        EXPECT_EQ(game->GetMaxWheels(), 7);
        EXPECT_EQ(game->GetWheelObjects().size(), 7u);
        EXPECT_EQ(game->GetWheelCount(), 7) << "the last stage";
        game->Close();
        RunFor(0.5f);
    }
    // The capture must begin before the scene is opened, because the missing variables are
    // reported while it loads.
    testing::internal::CaptureStderr();
    const auto game = Open("D", kNoStoredCount, "properties/test/SceneWheels2D_NoVariables.xml");
    // Ends the capture before the first assertion can leave the test, so that later messages reach
    // the real stderr again.
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_NE(game, nullptr);
    for (const char* name : {"MaxWheels", "WheelsRotationTime", "NextStageTime", "Complexity", "ResetTime"})
        EXPECT_NE(errors.find(std::string("scene variable ") + name), std::string::npos) << name;
    // Each variable that the file lacks falls back to the class's own default.
    EXPECT_EQ(game->GetMaxWheels(), TMinigameWheels2D::kDefaultMaxWheels);
    EXPECT_EQ(game->GetComplexity(), TMinigameWheels2D::kDefaultComplexity);
    EXPECT_FLOAT_EQ(game->GetWheelsRotationTime(), TMinigameWheels2D::kDefaultWheelsRotationTime);
    EXPECT_FALSE(game->IsSolved());
}

} // namespace
} // namespace Mivo

namespace Mivo {
namespace {

TEST_F(WheelsSceneTest, SceneFilesHoldEveryObjectTheGameNames)
{
    for (const char* letter : {"D", "K"}) {
        SCOPED_TRACE(letter);
        const auto game = Open(letter);
        ASSERT_NE(game, nullptr);
        const Scene& scene = *game->GetWheelsScene();
        std::vector<std::string> paths = {"_root.Menu", "_root.Inventory", "_root.Items", "_root.Table",
                                          "_root.lava.LavaFire_1", "_root.lava.LavaFire_2"};
        // The two scenes differ in their background, and K has one more lava picture.
        paths.push_back(std::string(letter) == "D" ? "_root.background1" : "_root.background2");
        if (std::string(letter) == "K")
            paths.push_back("_root.lava.img");
        // All seven arms are required in both scenes, although K plays with six wheels at most.
        for (int arm = 1; arm <= 7; ++arm) {
            const std::string armPath = TMinigameWheels2D::ArmPath(arm);
            for (const char* child : {".Wheel", ".Wheel.Glow", ".Wheel.GoodGlow", ".Wheel.Dust", ".WheelFader",
                                      ".CreateEffect"})
                paths.push_back(armPath + child);
        }
        for (int n = 1; n <= 4; ++n) {
            const std::string s = std::to_string(n);
            for (const std::string& path :
                 {"_root.Table.CenterGlow" + s, "_root.Eyes" + s, "_root.Table.Sign" + s + "a",
                  "_root.Table.Sign" + s + "b", "_root.Table.Sign" + s + "c", "_root.Table.CenterWheel" + s,
                  "_root.lava.LavaBlow_" + s})
                paths.push_back(path);
        }
        for (int n = 1; n <= 12; ++n)
            paths.push_back("_root.Fire_" + std::to_string(n));
        for (const std::string& path : paths)
            EXPECT_NE(scene.GetClip(path), nullptr) << path;
        // A clip of the right name is not enough here: its content must be of this type as well,
        // or GetContentAs gives null.
        EXPECT_NE(scene.GetContentAs<TImageExRenderable>("_root.Table.Arm1.Wheel.GoodGlow"), nullptr);
        for (const char* name : {"MaxWheels", "WheelsRotationTime", "NextStageTime", "Complexity", "ResetTime",
                                 "WheelButtonDef", "ResetButtonDef"})
            EXPECT_NE(scene.FindVar(name), nullptr) << name;
        // The game is closed and given time to leave before the next letter's scene opens.
        game->Close();
        RunFor(0.5f);
    }
    ResourceManager* resources = GetGlobalResourceManager();
    ASSERT_NE(resources, nullptr);
    for (const char* sound : {"SOUND_WHEELS_ROTATE_LOOP", "SOUND_WHEELS_ROTATE_END", "SOUND_WHEELS_MOVE_LOOP",
                              "SOUND_WHEELS_MOVE_END", "SOUND_WHEELS_WHEEL_SPAWN", "SOUND_WHEELS_RESET",
                              "SOUND_WHEELS2D_LEVEL_FINISHED", "SND_COMMON_MG_START", "SND_COMMON_MG_FINISH",
                              "SND_COMMON_HINT"})
        EXPECT_GE(resources->GetSoundId(sound), 0) << sound;
    EXPECT_NE(resources->RequireParticle("PARTICLE_WHEELS2D_ARROW"), nullptr);
    // A text that comes back equal to its own name counts as missing. The name is widened
    // character by character for the comparison.
    for (const char* text : {"WHEELS2D_TUT_LAUNCH", "WHEELS2D_TUT_MOVE_WHEEL", "WHEELS2D_TUT_RESET"})
        EXPECT_NE(App().GetString(text), std::wstring(text, text + std::char_traits<char>::length(text))) << text;
}

} // namespace
} // namespace Mivo
