// The in-game menu's HUD in the running game: the description file's objects, the modes and their two-second
// transition, the minigame timer and its buttons, the hint compass's shared recharge, the menu page with its
// yes/no question, the question pages, a second build, and the saved state.
#include "support/HudScene.h"

#include "bindings/FunctionInfoRecord.h"
#include "bindings/StoredPtr.h"
#include "game/core/QuestionScreen.h"
#include "game/core/SettingsDialog.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/ParticleContents.h"
#include "scene/Scene.h"
#include "scene/TransModifiers.h"
#include "support/OutputCapture.h"
#include "widgets/ButtonEx.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>

#include <cmath>
#include <sstream>

namespace Mivo {
namespace {

// Exercises the in-game menu widget by pressing its buttons, advancing the clock with RunFor or
// Step, and reading back clips, counters and played sounds. Three pieces of state link the tests:
// the layout mode with its completion callback, a count of input blocks that a mode transition and
// an open menu raise by one, and the hint recharge, which is static in TMenuWidget and so outlives
// one scene's widget. The timer builds on the modes, moving to mode 2 before it fills the bar.
// Tests that use Menu() or Hud() call ShowHud first; the last two build a bare TMenuWidget
// instead.
class HudTest : public HudFixture {};

// The number is not padded, so the names run C_1, C_2 and on to C_13.
std::string Numbered(const std::string& prefix, int number)
{
    return prefix + std::to_string(number);
}

// Walks a table of clip paths and checks each clip for the content its kind calls for, then the
// images, sounds, particle system and question pages by their ids. A renamed clip or resource is
// thus reported under its own name here, not only as a puzzling failure in a behaviour test.
TEST_F(HudTest, TheDescriptionFileHasEveryObjectTheHudUses)
{
    ShowHud();
    struct Row {
        std::string mPath;
        // The kind selects the check: AnyClip asks just that the clip exists, Image, Fader and
        // Particles look at its content, and Rotator looks at its transform modifier instead.
        enum Kind { AnyClip, Image, Fader, Particles, Rotator } mKind;
    };
    std::vector<Row> rows = {
        {"_root.Note", Row::AnyClip}, {"_root.Reset", Row::AnyClip}, {"_root.Menu", Row::AnyClip},
        {"_root.Question", Row::AnyClip}, {"_root.Hint", Row::AnyClip}, {"_root.ExMin.Button", Row::AnyClip},
        {"_root.MinigameEndButt.ButtonClip.Button", Row::AnyClip},
        {"_root.MinigameEndButt.ButtonClip.FinishText", Row::AnyClip},
        {"_root.MinigameEndButt.ButtonClip.SkipText", Row::AnyClip}, {"_root.continue", Row::AnyClip},
        {"_root.settings", Row::AnyClip}, {"_root.exit", Row::AnyClip}, {"_root.MenuSquare", Row::AnyClip},
        {"_root.MenuImg", Row::AnyClip}, {"_root.continueIm", Row::AnyClip}, {"_root.settingsIm", Row::AnyClip},
        {"_root.exitIm", Row::AnyClip}, {"_root.YESNO.YES_CLIP.YesBtn", Row::AnyClip},
        {"_root.YESNO.NO_CLIP.NoBtn", Row::AnyClip}, {"_root.Trophy.Frame1", Row::AnyClip},
        {"_root.Trophy.TrophyName", Row::AnyClip}, {"_root.ControlFader", Row::Fader},
        {"_root.Compass.Glow", Row::Fader}, {"_root.HintText", Row::AnyClip}, {"_root.HintRefFader", Row::Fader},
        {"_root.HintParticleA", Row::Particles}, {"_root.HintParticleB", Row::Particles},
        {"_root.HoleParticles.1", Row::Particles}, {"_root.HoleParticles.2", Row::Particles},
        {"_root.NoteOpen", Row::Image}, {"_root.NoteClosed", Row::Image}, {"_root.NoteFader", Row::AnyClip},
        {"_root.ObsParticleA", Row::Particles}, {"_root.ObsParticleB", Row::Particles},
        {"_root.Progress", Row::Image}, {"_root.E", Row::AnyClip}, {"_root.S", Row::AnyClip},
    };
    // Numbered clips start at 1, not 0. This loop adds 26 rows and the next three add 36 strip
    // pictures, 4 wheels and 4 compass segments.
    for (int i = 1; i <= 13; ++i) {
        rows.push_back({Numbered("_root.C_", i), Row::Image});
        rows.push_back({Numbered("_root.RC_", i), Row::Image});
    }
    for (const char* strip : {"_root.EE_", "_root.ES_", "_root.SE_"})
        for (int i = 1; i <= 12; ++i)
            rows.push_back({Numbered(strip, i), Row::Image});
    for (const char* wheel : {"_root.Wheel1_1", "_root.Wheel1_2", "_root.Wheel3_1", "_root.Wheel3_2"})
        rows.push_back({wheel, Row::Rotator});
    for (int i = 1; i <= 4; ++i)
        rows.push_back({Numbered("_root.CompassIm.Load.", i), Row::Fader});

    for (const Row& row : rows) {
        SCOPED_TRACE(row.mPath);
        const std::shared_ptr<ClipBase> clip = HudClip(row.mPath);
        // Ends the whole test at the first missing clip, because the Rotator case dereferences the
        // pointer.
        ASSERT_NE(clip, nullptr);
        switch (row.mKind) {
        case Row::Image:
            EXPECT_NE(HudImage(row.mPath), nullptr);
            break;
        case Row::Fader:
            EXPECT_NE(Hud().GetContentAs<TFaderInf>(row.mPath), nullptr);
            break;
        case Row::Particles:
            EXPECT_NE(Hud().GetContentAs<TParticleControler>(row.mPath), nullptr);
            break;
        case Row::Rotator:
            EXPECT_NE(std::dynamic_pointer_cast<TRotator>(clip->GetTransModifier()), nullptr);
            break;
        case Row::AnyClip:
            break;
        }
    }
    // The four Load rows above would still pass with a fifth segment present, so the exact count
    // is checked as well.
    EXPECT_EQ(HudClip("_root.CompassIm.Load")->GetChildCount(), 4);
    EXPECT_EQ(Hud().GetString("TrophyTutorial", ""), "COMMON_TROPHY_TUTORIAL");

    ResourceManager* resources = GetGlobalResourceManager();
    ASSERT_NE(resources, nullptr);
    for (const char* id : {"IMAGE_GUI_NOTE", "IMAGE_GUI_NOTE_H", "IMAGE_GUI_HAT", "IMAGE_GUI_HAT_H",
                           "IMAGE_GUI_CIRCLE_CENTER", "IMAGE_GUI_QUESTION", "IMAGE_GUI_QUESTION_H",
                           "IMAGE_GUI_MINIGAME_END_B", "IMAGE_GUI_MINIGAME_END_BO", "IMAGE_GUI_MINIGAME_END_BP",
                           "IMAGE_GUI_MENU_B_ON", "IMAGE_GUI_MENU_B_PRESS", "IMAGE_GUI_MENU_B", "IMAGE_GUI_IGM_CONTINUE",
                           "IMAGE_GUI_IGM_CONTINUE_O", "IMAGE_GUI_IGM_CONTINUE_P", "IMAGE_GUI_IGM_EXIT",
                           "IMAGE_GUI_IGM_EXIT_O", "IMAGE_GUI_IGM_EXIT_P", "IMAGE_MM_OK_SIGN", "IMAGE_MM_OK_SIGN_H",
                           "IMAGE_MM_OK_SIGN_O", "IMAGE_MM_FAIL_SIGN", "IMAGE_MM_FAIL_SIGN_H", "IMAGE_MM_FAIL_SIGN_O",
                           "IMAGE_GUI_IGM_SETTINGS", "IMAGE_GUI_IGM_SETTINGS_O", "IMAGE_GUI_IGM_SETTINGS_P"})
        EXPECT_TRUE(resources->HasImage(id)) << id;
    // Zero is a valid sound id, hence the test for at least 0.
    for (const char* id : {"SND_COMMON_ON_TIME_END", "SND_COMMON_HIGHLIGHT", "SND_COMMON_HINT", "SND_COMMON_MENUCLICK",
                           "SND_COMMON_GUI_OVER"})
        EXPECT_GE(resources->GetSoundId(id), 0) << id;
    EXPECT_NE(GamesBase::LoadParticleSystem("PARTICLE_COMMON_ON_TIME_END", 0.0f, 0.0f), nullptr);

    for (const char* page : {"Wheels.xml", "Matching.xml", "Sliders.xml", "Riddle.xml", "HiddenMatchingEl.xml",
                             "Order.xml", "Memo.xml", "Labirynth.xml", "Rotate.xml", "Trap1.xml", "Trap2.xml"}) {
        // A fresh scene for each page keeps a clip left over from the page before from hiding a
        // missing _root.Page.
        const std::shared_ptr<Scene> scene = Scene::Create();
        EXPECT_TRUE(scene->Load(std::string("properties/QuestionHints/") + page)) << page;
        EXPECT_NE(scene->GetClip("_root.Page"), nullptr) << page;
    }
}

// ---------------------------------------------------------------- modes

TEST_F(HudTest, ModeChangeFromZeroToTwoPlaysItsStripThenCallsDoneOnce)
{
    ShowHud();
    // Sets the starting layout without a transition, so that the change below runs from E to S and
    // should use the ES strip alone.
    Menu().SetMode(0);
    EXPECT_TRUE(IsShown("_root.E"));
    EXPECT_FALSE(IsShown("_root.S"));
    int done = 0;
    const float start = Now();
    Menu().ChangeMode(2, [&done] { ++done; });
    EXPECT_EQ(Menu().GetMode(), 2) << "reported at once";
    // The transition holds one block from this moment until its completion runs.
    EXPECT_EQ(Menu().GetInputBlockCount(), 1);
    EXPECT_TRUE(Menu().IsInputBlocked());

    // When each of the twelve pictures starts to play: a frame after its step, which runs a frame after its delay.
    float started[12] = {};
    // Runs past the last expected start, 0.4 + 0.08 x 11 = 1.28 s. A zero in started means not
    // seen yet, so each picture's time is recorded once, on the first step that finds it playing.
    while (Now() - start < 1.45f) {
        Step();
        for (int i = 0; i < 12; ++i)
            if (started[i] == 0.0f && !HudImage(Numbered("_root.ES_", i + 1))->IsPaused())
                started[i] = Now() - start;
    }
    // The tolerance is under a third of the 0.08 s spacing, so a picture that starts one place too
    // early or too late fails.
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(started[i], 0.4f + 0.08f * static_cast<float>(i), 0.025f) << "ES_" << i + 1;
    EXPECT_FALSE(HudImage("_root.EE_1")->IsVisible()) << "only the strip of E to S";

    // The wait is reckoned from start, so time already stepped is taken off. It stops at 1.98 s,
    // just short of the two-second end, and the 0.04 s that follow cross it.
    RunFor(1.98f - (Now() - start));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Menu().GetInputBlockCount(), 1);
    EXPECT_TRUE(IsShown("_root.S"));
    RunFor(0.04f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Menu().GetInputBlockCount(), 0);
    EXPECT_FALSE(Menu().IsModeTransition());
    // Runs on well past the end to show that the completion is not called again and that the final
    // layout stays.
    RunFor(3.0f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(IsShown("_root.S"));
    EXPECT_FALSE(IsShown("_root.E"));
    EXPECT_FALSE(IsShown("_root.RC_1"));
}

// A transition that is cut short has to give its block back exactly once. A missing release would
// leave input blocked, and a second one could take away a block that something else holds.
TEST_F(HudTest, TransitionsCutShortReleaseTheirBlockOnce)
{
    ShowHud();
    int done = 0;
    Menu().ChangeMode(2, [&done] { ++done; });
    RunFor(1.0f);
    // Cuts in halfway through the two seconds. The block count is read before any further step, so
    // the release has to happen inside SetMode itself.
    Menu().SetMode(1);
    EXPECT_EQ(Menu().GetInputBlockCount(), 0);
    RunFor(2.0f);
    EXPECT_EQ(done, 0) << "SetMode drops the pending completion";
    EXPECT_EQ(Menu().GetInputBlockCount(), 0);
    EXPECT_TRUE(IsShown("_root.E"));
    EXPECT_FALSE(IsShown("_root.S"));

    // A second change during the first: its own completion at once, the first one's never.
    int first = 0;
    int second = 0;
    Menu().ChangeMode(2, [&first] { ++first; });
    RunFor(0.5f);
    // Arrives 0.5 s into the first change and starts no transition of its own: mode 0, the
    // released block and the second completion are all in place when the call returns.
    Menu().ChangeMode(0, [&second] { ++second; });
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Menu().GetMode(), 0);
    EXPECT_EQ(Menu().GetInputBlockCount(), 0);
    RunFor(2.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(Menu().GetInputBlockCount(), 0);

    // The same mode: done at once, no animation.
    Menu().ChangeMode(0, [&second] { ++second; });
    EXPECT_EQ(second, 2);
    EXPECT_FALSE(Menu().IsModeTransition());
}

// With the bar disabled, the two ways of asking for mode 2 end differently. SetMode leaves mode 5
// as it was, while ChangeMode falls back to mode 0 and still calls its completion at once, so a
// caller that waits for the completion can go on.
TEST_F(HudTest, UnknownModeShowsNoLayoutAndADisabledBarKeepsModeZero)
{
    ShowHud();
    Menu().SetMode(5);
    EXPECT_EQ(Menu().GetMode(), 5);
    for (const char* layout : {"_root.E", "_root.S", "_root.Progress", "_root.C_1", "_root.RC_13", "_root.SE_12"})
        EXPECT_FALSE(IsShown(layout)) << layout;

    Menu().SetProgressVisible(false);
    Menu().SetMode(2);
    EXPECT_EQ(Menu().GetMode(), 5) << "mode 2 is refused";
    int done = 0;
    Menu().ChangeMode(2, [&done] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Menu().GetMode(), 0);
    EXPECT_TRUE(IsShown("_root.E"));
    EXPECT_EQ(Menu().GetInputBlockCount(), 0);
}

// ---------------------------------------------------------------- timer

TEST_F(HudTest, TimerChangesModeFillsAndCountsSixtyUnblockedSeconds)
{
    ShowHud();
    int ended = 0;
    const float start = Now();
    // The first argument does not set the length of the count: with 6.0 here a full bar still
    // lasts 60 seconds, and with 3.0 in the next test half a bar still lasts 30.
    Menu().StartTimer(6.0f, [&ended] { ++ended; });
    // At 2.1 s the two-second transition is over and the one-second fill is under way. At 3.1 s
    // the count has run for about 0.1 s, which the tolerance of 0.2 on the sixty allows for.
    RunFor(2.1f);
    EXPECT_EQ(Menu().GetMode(), 2);
    EXPECT_TRUE(Menu().IsTimerFilling());
    RunFor(1.0f);
    EXPECT_TRUE(Menu().IsTimerCounting());
    EXPECT_NEAR(Menu().GetTimeLeft(), 60.0f, 0.2f);

    // Ten seconds with the menu open do not count.
    RunFor(20.0f);
    PressKey(27);
    ASSERT_TRUE(Menu().IsMenuOpen());
    // Compared for exact equality after ten seconds, since an open menu has to stop the count
    // altogether and not merely slow it.
    const float bar = Menu().GetBarValue();
    RunFor(10.0f);
    EXPECT_EQ(Menu().GetBarValue(), bar);
    PressKey(27);
    EXPECT_FALSE(Menu().IsMenuOpen());

    // The whole run takes 73 s: 2 of transition, 1 of filling, 60 counted and 10 with the menu
    // open. This stops at 72.7 s, and the next 0.6 s lead to 73.3 s, so an end that is early or
    // late by more than 0.3 s fails.
    RunFor(2.0f + 1.0f + 60.0f + 10.0f - 0.3f - (Now() - start));
    EXPECT_EQ(ended, 0) << Now() - start;
    RunFor(0.6f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Played("SND_COMMON_ON_TIME_END"), 1);
    EXPECT_FALSE(IsShown("_root.Progress"));
    EXPECT_TRUE(Menu().IsEndButtonAvailable()) << "skip is allowed: the end button comes in";
    EXPECT_TRUE(Menu().GetEndButton()->GetHitTestWhenHidden());
    RunFor(5.0f);
    EXPECT_EQ(ended, 1);
}

// A start during a count does not go back to a full bar. From half, it fills for 0.5 s and counts
// 0.5 x 60 = 30 s, about 30.5 s together, and the callback given last is the one that runs.
TEST_F(HudTest, ASecondStartRefillsToTheBarAndCountsItsShare)
{
    ShowHud();
    Menu().SetMode(2);
    int first = 0;
    int second = 0;
    Menu().StartTimer(60.0f, [&first] { ++first; });
    // Mode 2 is already set, so no transition comes first: 1 s of filling and 30 s of counting
    // leave half of the bar.
    RunFor(1.0f + 30.0f + 0.05f);
    ASSERT_TRUE(Menu().IsTimerCounting());
    ASSERT_NEAR(Menu().GetBarValue(), 0.5f, 0.01f);
    Menu().StartTimer(3.0f, [&second] { ++second; });
    EXPECT_TRUE(Menu().IsTimerFilling());
    const float start = Now();
    // The limit of 40 s lies between the expected 30.5 s and the 61 s that a full refill would
    // take, so a wrong refill ends the loop with second still at 0.
    while (second == 0 && Now() - start < 40.0f)
        Step();
    EXPECT_NEAR(Now() - start, 0.5f + 30.0f, 0.4f);
    EXPECT_EQ(first, 0) << "the second start replaced the callback";
}

// Turning skip off changes only what follows the count: the callback and the sound come as usual,
// but the end button neither appears nor takes hits.
TEST_F(HudTest, WithoutSkipTheEndButtonStaysOutAndTheSparkLeaves)
{
    ShowHud();
    Menu().SetMode(2);
    Menu().SetSkipAllowed(false);
    int ended = 0;
    Menu().StartTimer(60.0f, [&ended] { ++ended; });
    // One second of filling and sixty of counting, with about a second to spare.
    RunFor(62.0f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Played("SND_COMMON_ON_TIME_END"), 1);
    EXPECT_FALSE(Menu().IsEndButtonAvailable());
    EXPECT_FALSE(Menu().GetEndButton()->GetHitTestWhenHidden());
    // The time-end particle leaves the HUD after its walk.
    const int children = Hud().GetRoot()->GetChildCount();
    // The number of children was taken while the particle was still among them, so exactly one
    // fewer shows that it was removed and that nothing else came or went.
    RunFor(3.5f);
    EXPECT_EQ(Hud().GetRoot()->GetChildCount(), children - 1);
}

// The two buttons report to different scene counters: the end button that follows the timer raises
// mSkips, and the exit button shown by ShowMinigameExit raises mFinishes.
TEST_F(HudTest, EndAndExitButtonsTellTheScene)
{
    ShowHud();
    Menu().SetMode(2);
    Menu().StartTimer(60.0f, nullptr);
    RunFor(62.0f);
    ASSERT_TRUE(Menu().IsEndButtonAvailable());
    // True selects the skip text. Both texts sit in the same button clip, so one has to be hidden
    // when the other is shown.
    Menu().SetEndButtonLabel(true);
    EXPECT_TRUE(HudClip("_root.MinigameEndButt.ButtonClip.SkipText")->IsVisible());
    EXPECT_FALSE(HudClip("_root.MinigameEndButt.ButtonClip.FinishText")->IsVisible());
    RunFor(0.5f);
    ASSERT_TRUE(ClickButton(Menu().GetEndButton()));
    EXPECT_EQ(mScene->mSkips, 1);
    EXPECT_EQ(Played("SND_COMMON_MENUCLICK"), 1);
    // The click itself ends the button's hit testing, so a second click cannot report another
    // skip.
    EXPECT_FALSE(Menu().GetEndButton()->GetHitTestWhenHidden());

    // After a skip a new start hides the button and counts again.
    RunFor(1.0f);
    Menu().StartTimer(60.0f, nullptr);
    EXPECT_TRUE(Menu().IsTimerFilling());
    EXPECT_FALSE(Menu().IsEndButtonAvailable());

    Menu().ShowMinigameExit(true);
    EXPECT_TRUE(IsShown("_root.ExMin"));
    ASSERT_TRUE(ClickButton(Menu().GetExitMinigameButton()));
    EXPECT_EQ(mScene->mFinishes, 1);
    Menu().ShowMinigameExit(false);
    EXPECT_FALSE(IsShown("_root.ExMin"));
    // Hiding the clip is not enough: the button has a hit test of its own, which has to go off
    // with it.
    EXPECT_FALSE(Menu().GetExitMinigameButton()->GetHitTestWhenHidden());
}

// ---------------------------------------------------------------- hint compass

TEST_F(HudTest, HintRechargeEmptiesTheSegmentsInTurn)
{
    ShowHud();
    // The scene decides whether a hint is given. On a false answer the request is counted, but no
    // sound plays and no recharge starts, so the next click may ask again.
    mScene->mHintAnswer = false;
    ASSERT_TRUE(ClickButton(Menu().GetHintButton()));
    EXPECT_EQ(mScene->mHintRequests, 1);
    EXPECT_EQ(Played("SND_COMMON_HINT"), 0) << "a refused hint plays nothing";
    EXPECT_TRUE(Menu().IsHintReadyFlag());
    EXPECT_EQ(TMenuWidget::GetHintRechargeLeft(), 0.0f);

    mScene->mHintAnswer = true;
    const float start = Now();
    ASSERT_TRUE(ClickButton(Menu().GetHintButton()));
    EXPECT_EQ(Played("SND_COMMON_HINT"), 1);
    EXPECT_FALSE(Menu().IsHintReadyFlag());
    EXPECT_NEAR(TMenuWidget::GetHintRechargeLeft(), 60.0f, 0.05f);
    // The requests stay at 2, one refused and one granted, because the widget stops this click
    // before it reaches the scene.
    ASSERT_TRUE(ClickButton(Menu().GetHintButton()));
    EXPECT_EQ(mScene->mHintRequests, 2) << "a click during the recharge asks for nothing";

    // Which segments are fading out, sampled just after each quarter.
    const auto segment = [this](int i) {
        return Hud().GetContentAs<TFaderInf>(Numbered("_root.CompassIm.Load.", i));
    };
    // Sixty seconds over four segments make 15 each: the first fades from the start and the others
    // from 15, 30 and 45 s. The rows at 14 and 16 s bracket the second one's turn, and those at 31
    // and 46 s come just after the third's and the fourth's.
    const struct {
        float mAt;
        bool mOut[4];
    } rows[] = {{5.0f, {true, false, false, false}},
                {14.0f, {true, false, false, false}},
                {16.0f, {true, true, false, false}},
                {31.0f, {true, true, true, false}},
                {46.0f, {true, true, true, true}}};
    for (const auto& row : rows) {
        RunFor(row.mAt - (Now() - start));
        SCOPED_TRACE(row.mAt);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(!segment(i + 1)->IsFadingIn(), row.mOut[i]) << "segment " << i + 1;
    }
    // Looks 0.1 s before and 0.1 s after the sixty seconds, so the ready flag has to change
    // between the two.
    RunFor(59.9f - (Now() - start));
    EXPECT_FALSE(Menu().IsHintReadyFlag());
    RunFor(0.2f);
    EXPECT_TRUE(Menu().IsHintReadyFlag());
    EXPECT_EQ(TMenuWidget::GetHintRechargeLeft(), 0.0f);
    for (int i = 1; i <= 4; ++i)
        EXPECT_LT(segment(i)->GetValue(), 0.05f);
    EXPECT_TRUE(Hud().GetContentAs<TFaderInf>("_root.Compass.Glow")->IsLooping()) << "the compass glows";
}

TEST_F(HudTest, TheRechargeGoesOnInTheNextSceneUnlessItResets)
{
    ShowHud();
    ASSERT_TRUE(ClickButton(Menu().GetHintButton()));
    RunFor(10.0f);
    // Holding the first widget keeps it alive, so the new one cannot reuse its address and the
    // comparison below really proves that there is a second widget.
    const std::shared_ptr<TMenuWidget> first = mScene->GetMenu();

    ShowHud();
    ASSERT_NE(mScene->GetMenu(), first);
    EXPECT_FALSE(Menu().IsHintReadyFlag()) << "the new compass shows the recharge";
    // The click left 60 s and ten have gone by. The new widget reads the same static value, so it
    // carries on from 50.
    EXPECT_NEAR(TMenuWidget::GetHintRechargeLeft(), 50.0f, 0.1f);
    ASSERT_TRUE(ClickButton(Menu().GetHintButton()));
    // The count belongs to the new scene and starts at zero, so it shows that the recharge begun
    // in the previous scene stopped this click.
    EXPECT_EQ(mScene->mHintRequests, 0);

    ShowHud();
    // Clears the static time and this widget's ready flag together, so the very next click reaches
    // the scene.
    Menu().ResetHintRecharge();
    EXPECT_EQ(TMenuWidget::GetHintRechargeLeft(), 0.0f);
    EXPECT_TRUE(Menu().IsHintReadyFlag());
    ASSERT_TRUE(ClickButton(Menu().GetHintButton()));
    EXPECT_EQ(mScene->mHintRequests, 1);
}

// ---------------------------------------------------------------- menu

TEST_F(HudTest, EscapeTogglesTheMenuExceptWhileClicksAreBlocked)
{
    ShowHud();
    // An ordinary input block does not stop Escape. The menu opens and adds its own block, from 1
    // to 2, and closing it takes back just that one.
    Menu().PushInputBlock();
    PressKey(27);
    EXPECT_TRUE(Menu().IsMenuOpen());
    EXPECT_EQ(Menu().GetInputBlockCount(), 2);
    EXPECT_TRUE(mScene->GetMenuFlag());
    for (const char* page : {"_root.continue", "_root.settings", "_root.exit", "_root.MenuSquare", "_root.MenuImg"})
        EXPECT_TRUE(IsShown(page)) << page;
    EXPECT_TRUE(Menu().GetMenuBlocker()->GetHitTestWhenHidden());
    PressKey(27);
    EXPECT_FALSE(Menu().IsMenuOpen());
    EXPECT_EQ(Menu().GetInputBlockCount(), 1);
    EXPECT_FALSE(mScene->GetMenuFlag());
    EXPECT_FALSE(IsShown("_root.continue"));
    Menu().PopInputBlock();

    // This kind of block does stop Escape: while the click blocker takes hits the key has no
    // effect, and once the second is over the same key opens the menu.
    Menu().BlockClicksFor(1.0f);
    PressKey(27);
    EXPECT_FALSE(Menu().IsMenuOpen());
    EXPECT_TRUE(Menu().GetClickBlocker()->GetHitTestWhenHidden());
    RunFor(1.0f);
    EXPECT_FALSE(Menu().GetClickBlocker()->GetHitTestWhenHidden());
    PressKey(27);
    EXPECT_TRUE(Menu().IsMenuOpen());
}

TEST_F(HudTest, MenuButtonContinueExitAndNo)
{
    ShowHud();
    ASSERT_TRUE(ClickButton(Menu().GetMenuButton()));
    EXPECT_TRUE(Menu().IsMenuOpen());
    EXPECT_EQ(Played("SND_COMMON_MENUCLICK"), 1);
    // Drops the menu button's own click from the log, so that the zero below speaks for Continue
    // alone.
    ClearSoundLog();
    ASSERT_TRUE(ClickButton(Menu().GetContinueButton()));
    EXPECT_FALSE(Menu().IsMenuOpen());
    EXPECT_EQ(Played("SND_COMMON_MENUCLICK"), 0) << "continue closes without the click";
    EXPECT_EQ(Menu().GetInputBlockCount(), 0);

    // Yes and no take no clicks until the question shows.
    EXPECT_FALSE(Menu().GetYesButton()->GetHitTestWhenHidden());
    PressKey(27);
    ASSERT_TRUE(ClickButton(Menu().GetExitButton()));
    EXPECT_TRUE(IsShown("_root.YESNO"));
    EXPECT_FALSE(IsShown("_root.continue")) << "the page gives way to the question";
    EXPECT_TRUE(Menu().IsMenuOpen());
    EXPECT_TRUE(Menu().GetYesButton()->GetHitTestWhenHidden());
    // No does not lead back to the menu page. It closes the question and the whole menu, and the
    // block and the hit tests go with them.
    ASSERT_TRUE(ClickButton(Menu().GetNoButton()));
    EXPECT_FALSE(Menu().IsMenuOpen());
    EXPECT_FALSE(IsShown("_root.YESNO"));
    EXPECT_FALSE(IsShown("_root.continue"));
    EXPECT_FALSE(Menu().GetMenuBlocker()->GetHitTestWhenHidden());
    EXPECT_FALSE(Menu().GetYesButton()->GetHitTestWhenHidden());
    EXPECT_EQ(Menu().GetInputBlockCount(), 0);

    // Exit, then yes: the scene is asked to leave and the menu stays blocked.
    PressKey(27);
    ASSERT_TRUE(ClickButton(Menu().GetExitButton()));
    ASSERT_TRUE(ClickButton(Menu().GetYesButton()));
    EXPECT_EQ(mScene->mCloses, 1);
    EXPECT_TRUE(Menu().IsMenuOpen());
    // The one block left is the menu's own. Yes does not release it, so the HUD stays blocked
    // after the scene has been asked to close.
    EXPECT_EQ(Menu().GetInputBlockCount(), 1);
}

TEST_F(HudTest, SettingsOpenTheDialogWhoseCloseClosesTheMenu)
{
    ShowHud();
    // The dialog already exists, hidden, once the HUD is built, so this one pointer serves for
    // both openings below.
    const auto dialog = std::dynamic_pointer_cast<SettingsDialog>(Menu().GetSettingsDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->mVisible);
    PressKey(27);
    ClearSoundLog();
    ASSERT_TRUE(ClickButton(Menu().GetSettingsButton()));
    EXPECT_EQ(Played("SND_COMMON_MENUCLICK"), 1);
    EXPECT_TRUE(dialog->mVisible);
    EXPECT_TRUE(Menu().IsMenuOpen());
    EXPECT_FALSE(IsShown("_root.continue")) << "the page gives way to the dialog";
    EXPECT_TRUE(Menu().GetMenuBlocker()->GetHitTestWhenHidden());
    // The dialog's exit button closes the menu as well, without going back to the menu page, and
    // so releases the menu's block.
    ASSERT_TRUE(ClickButton(dialog->GetExitButton()));
    EXPECT_FALSE(dialog->mVisible);
    EXPECT_FALSE(Menu().IsMenuOpen());
    EXPECT_EQ(Menu().GetInputBlockCount(), 0);

    // Escape closes the dialog and the menu together.
    PressKey(27);
    ASSERT_TRUE(ClickButton(Menu().GetSettingsButton()));
    ASSERT_TRUE(dialog->mVisible);
    PressKey(27);
    EXPECT_FALSE(dialog->mVisible);
    EXPECT_FALSE(Menu().IsMenuOpen());
    EXPECT_EQ(Menu().GetInputBlockCount(), 0);
}

// Yes runs the action and nothing more: the question and the menu stay up until something else
// closes them, here Escape. An action that should leave the player in the game therefore has to
// close the menu itself.
TEST_F(HudTest, ConfirmWithYesNoRunsTheActionOnYesAndLeavesTheQuestionToIt)
{
    ShowHud();
    int yes = 0;
    Menu().ConfirmWithYesNo([&yes] { ++yes; });
    EXPECT_TRUE(Menu().IsMenuOpen());
    EXPECT_TRUE(IsShown("_root.YESNO"));
    EXPECT_FALSE(IsShown("_root.continue"));
    EXPECT_EQ(yes, 0);
    ASSERT_TRUE(ClickButton(Menu().GetYesButton()));
    EXPECT_EQ(yes, 1);
    EXPECT_TRUE(IsShown("_root.YESNO"));
    EXPECT_TRUE(Menu().IsMenuOpen());
    PressKey(27);
    EXPECT_FALSE(IsShown("_root.YESNO"));
    EXPECT_FALSE(Menu().IsMenuOpen());
    EXPECT_EQ(Menu().GetInputBlockCount(), 0);
}

TEST_F(HudTest, ButtonLocksAndASecondBuild)
{
    ShowHud();
    Menu().SetAllButtonsLocked(true);
    for (const auto& button : {Menu().GetNoteButton(), Menu().GetHintButton(), Menu().GetResetButton(),
                               Menu().GetQuestionButton(), Menu().GetMenuButton()})
        EXPECT_FALSE(button->GetHitTestWhenHidden());
    EXPECT_TRUE(Menu().IsTrophyButtonLocked());
    // SetButtonsLocked reaches less far than SetAllButtonsLocked: it frees the trophy button but
    // not the menu button. A lock set by the second call needs the second call to undo it fully.
    Menu().SetButtonsLocked(false);
    EXPECT_FALSE(Menu().IsTrophyButtonLocked());
    EXPECT_FALSE(Menu().GetMenuButton()->GetHitTestWhenHidden()) << "left alone";
    Menu().SetAllButtonsLocked(false);
    EXPECT_TRUE(Menu().GetMenuButton()->GetHitTestWhenHidden());

    const std::shared_ptr<Scene> scene = Menu().GetScene();
    // Keeps the old button alive past the rebuild, so that its mWidgetManager can still be read.
    const std::shared_ptr<ButtonEx> menuButton = Menu().GetMenuButton();
    Menu().Init();
    EXPECT_EQ(Menu().GetScene(), scene) << "the scene is not read again";
    EXPECT_NE(Menu().GetMenuButton(), menuButton);
    EXPECT_EQ(menuButton->mWidgetManager, nullptr) << "the old button left the widget manager";
    for (const char* host : {"_root.Note", "_root.Reset", "_root.Menu", "_root.Question"}) {
        // Init builds into the clips that are already there, so an old button left behind would
        // show up as a second backBtn child.
        int backs = 0;
        for (const auto& child : HudClip(host)->GetChildren())
            backs += child->GetName() == "backBtn";
        EXPECT_EQ(backs, 1) << host;
    }
    ASSERT_TRUE(ClickButton(Menu().GetMenuButton()));
    EXPECT_TRUE(Menu().IsMenuOpen());
    const std::shared_ptr<ButtonEx> closeLayer = Menu().GetQuestionScreen()->GetCloseLayer();
    // Builds once more, this time with the menu open, and checks a widget that belongs to the
    // question screen and not to the bar.
    Menu().Init();
    EXPECT_EQ(closeLayer->mWidgetManager, nullptr) << "the question screen's old layer left too";
}

TEST_F(HudTest, HintFeedbackWheelsAndHoleParticles)
{
    ShowHud();
    const auto wheel = [this](const char* path) {
        return std::dynamic_pointer_cast<TRotator>(HudClip(path)->GetTransModifier());
    };
    // Gives a hint's sound and wheel movement without starting the recharge, unlike a granted
    // click on the compass.
    Menu().UseHint();
    EXPECT_EQ(Played("SND_COMMON_HINT"), 1);
    EXPECT_TRUE(Menu().IsHintReadyFlag()) << "no recharge";
    // The two wheels of the first set turn at the same speed in opposite directions, and the third
    // set stands still until the menu opens.
    EXPECT_EQ(wheel("_root.Wheel1_1")->mSpeed, 200.0f);
    EXPECT_EQ(wheel("_root.Wheel1_2")->mSpeed, -200.0f);
    EXPECT_EQ(wheel("_root.Wheel1_1")->GetDamping(), 0.25f);
    EXPECT_EQ(wheel("_root.Wheel3_1")->mSpeed, 0.0f);
    PressKey(27);
    EXPECT_GT(wheel("_root.Wheel3_1")->mSpeed, 150.0f) << "opening the menu spins the third set, which slows down";
    PressKey(27);

    Menu().ShowHoleParticles(300.0f, 200.0f, true);
    // The particles move to the point at once, but the sound comes later: none has played right
    // after the call and one has by 0.15 s.
    EXPECT_EQ(HudClip("_root.HoleParticles")->GetTranslation(), MivoVector2(300.0f, 200.0f));
    EXPECT_EQ(Played("SND_COMMON_HIGHLIGHT"), 0);
    RunFor(0.15f);
    EXPECT_EQ(Played("SND_COMMON_HIGHLIGHT"), 1);
}

// ---------------------------------------------------------------- question pages

TEST_F(HudTest, QuestionPagesOpenFlipAndClose)
{
    ShowHud();
    ASSERT_TRUE(ClickButton(Menu().GetQuestionButton()));
    EXPECT_EQ(mScene->mQuestionButtons, 1) << "without pages the scene answers";
    EXPECT_FALSE(Menu().IsQuestionScreenShown());

    Menu().LoadQuestionScene("properties/QuestionHints/Trap1.xml", true, 0);
    const std::shared_ptr<cQuestionScreen> screen = Menu().GetQuestionScreen();
    ASSERT_NE(screen, nullptr);
    const std::shared_ptr<Scene> page0 = screen->GetPageScene(0);
    ASSERT_NE(page0, nullptr);
    EXPECT_EQ(page0->GetClip("_root.Page")->GetTranslation().x, 0.0f) << "the page's middle at its origin";
    EXPECT_FALSE(screen->GetPageButton()->GetHitTestWhenHidden()) << "one page: no page button";
    screen->Show();
    RunFor(0.6f);
    // Aims at the spot where the page button sits, the same one that flips pages further down.
    // With a single page the button takes no hits, so the click falls through to the layer that
    // closes the screen.
    Click(448.0f + 70.0f, 640.0f + 20.0f);
    EXPECT_EQ(screen->GetPage(), 0);
    RunFor(0.6f);
    ASSERT_FALSE(Menu().IsQuestionScreenShown()) << "the click went to the closing layer";
    Menu().LoadQuestionScene("properties/QuestionHints/Wheels.xml", false, 0);
    EXPECT_EQ(screen->GetPageScene(0), page0) << "not forced: the page stays";

    const std::shared_ptr<Scene> page1 = Scene::Create();
    ASSERT_TRUE(page1->Load("properties/QuestionHints/Trap2.xml"));
    // Index 5 lies beyond the single page loaded so far. The scene goes into the next slot, 1,
    // with no gap, and having two pages switches the page button on.
    Menu().SetQuestionScene(5, page1);
    EXPECT_EQ(screen->GetPageScene(1), page1);
    EXPECT_TRUE(screen->GetPageButton()->GetHitTestWhenHidden());

    ASSERT_TRUE(ClickButton(Menu().GetQuestionButton()));
    EXPECT_EQ(mScene->mQuestionButtons, 1);
    EXPECT_TRUE(Menu().IsQuestionScreenShown());
    RunFor(0.6f);
    EXPECT_EQ(screen->GetScale(), 1.0f);
    EXPECT_EQ(screen->GetFadeValue(), 1.0f);
    EXPECT_EQ(screen->GetColor(), 0xFFFFFFFFu);
    std::vector<int> pages = {screen->GetPage()};
    // Flipping wraps round: with two pages the first click leads from 0 to 1 and the second back
    // to 0.
    for (int i = 0; i < 2; ++i) {
        Click(448.0f + 70.0f, 640.0f + 20.0f);
        pages.push_back(screen->GetPage());
    }
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(Menu().IsQuestionScreenShown()) << "the page button does not close";

    // A click away from the page button starts the closing. The screen still counts as shown until
    // the fade has ended, so its state has to be read after the wait.
    Click(100.0f, 100.0f);
    EXPECT_TRUE(Menu().IsQuestionScreenShown()) << "fading out";
    RunFor(0.6f);
    EXPECT_FALSE(Menu().IsQuestionScreenShown());
    EXPECT_EQ(screen->GetScale(), cQuestionScreen::kMinScale);
}

// ---------------------------------------------------------------- saved state and points

// A mode change's completion, registered so that a save keeps it.
struct ModeDone {
    int mCalls = 0;
    void mDone() { ++mCalls; }
    // Boost needs this member to save the object through a pointer. It writes nothing, so a loaded
    // copy starts with mCalls at 0.
    template <class Archive>
    void serialize(Archive&, const unsigned int)
    {
    }
};

} // namespace
} // namespace Mivo

MIVO_REGISTER_HANDLER(Mivo::ModeDone, mDone);

namespace Mivo {
namespace {

TEST_F(HudTest, ASaveMidTransitionFinishesOnceAfterLoading)
{
    ShowHud();
    ModeDone done;
    // Bound as a member function on an object, not passed as a lambda as in the other tests,
    // because this completion has to go through the archive.
    Menu().ChangeMode(2, nsFunctionInfo::Bind(&ModeDone::mDone, &done));
    RunFor(0.5f);
    ASSERT_TRUE(ClickButton(Menu().GetHintButton()));
    std::ostringstream out(std::ios::binary);
    SaveWithoutUnregisteredHandlers([&] {
        // The archive lives inside the lambda, so it is destroyed, and its output complete, before
        // out.str() is read. The no_header flag has to match on the reading side.
        boost::archive::binary_oarchive ar(out, boost::archive::no_header);
        ModeDone* owner = &done;
        // The owner's pointer goes in ahead of the menu, and the reading below has to keep that
        // order.
        ar << owner;
        Menu().save(ar);
    });

    // Read into the next scene's widget, as a location load does.
    ShowHud();
    // The recharge is static and would survive the new scene by itself. Clearing it makes sure
    // that the 60 s checked below come from the archive.
    TMenuWidget::ResetSharedState();
    {
        sStoredPtrScope scope;
        std::istringstream in(out.str(), std::ios::binary);
        boost::archive::binary_iarchive ar(in, boost::archive::no_header);
        ModeDone* surrogate = nullptr;
        ar >> surrogate;
        // Reading a pointer makes Boost allocate a new object, which the reader then owns.
        std::unique_ptr<ModeDone> owned(surrogate);
        Menu().load(ar);
        // Turns the loaded completion from the surrogate to done. This has to happen before owned
        // deletes the surrogate at the end of the block, or the completion would be left with a
        // dangling pointer.
        ReplaceStoredRawPtrs(surrogate, &done);
    }
    EXPECT_EQ(Menu().GetMode(), 2);
    EXPECT_FALSE(Menu().IsModeTransition());
    EXPECT_TRUE(IsShown("_root.S"));
    EXPECT_EQ(Menu().GetInputBlockCount(), 0);
    EXPECT_NEAR(TMenuWidget::GetHintRechargeLeft(), 60.0f, 0.05f);
    EXPECT_FALSE(Menu().IsHintReadyFlag()) << "the loaded recharge shows";
    // Loading goes straight to the transition's final state, but the completion waits for the next
    // step, by which time its pointer leads to done.
    EXPECT_EQ(done.mCalls, 0);
    Step();
    EXPECT_EQ(done.mCalls, 1);
    RunFor(3.0f);
    EXPECT_EQ(done.mCalls, 1);
}

TEST_F(HudTest, PointsCatchUpWithTheProfileOnTheEleventhUpdate)
{
    const std::shared_ptr<PlayerProfile> profile = UseProfile(1);
    ASSERT_NE(profile, nullptr);
    TMenuWidget widget;
    widget.SetPoints(profile->GetPoints());
    profile->AddPoints(10);
    // Ten updates leave the widget 10 points behind the profile. The eleventh takes over the whole
    // difference at once.
    for (int update = 1; update <= 10; ++update)
        widget.UpdateF(0.01f);
    EXPECT_EQ(widget.GetPoints(), profile->GetPoints() - 10);
    widget.UpdateF(0.01f);
    EXPECT_EQ(widget.GetPoints(), profile->GetPoints());
    // Only the widget's own figure changes: it falls 5 below the profile, whose total stays as it
    // was.
    EXPECT_EQ(widget.AddPoints(-5), -5);
    EXPECT_EQ(widget.GetPoints(), profile->GetPoints() - 5);
    // The block count stops at zero, so a release without a matching push gives 0 and not -1, and
    // a later push still blocks.
    EXPECT_EQ(widget.PopInputBlock(), 0);
    EXPECT_EQ(widget.PopInputBlock(), 0);
}

// Without an owner Init loads no scene, so there is nothing to animate or ask with. The calls that
// take a callback run it before they return, and the state queries still answer with no buttons or
// question screen built.
TEST_F(HudTest, AWidgetWithoutOwnerChangesAtOnceAndBuildsNothing)
{
    TMenuWidget loose;
    EXPECT_EQ(loose.GetOwner(), nullptr);
    loose.Init();
    EXPECT_EQ(loose.GetScene(), nullptr);
    int calls = 0;
    loose.ChangeMode(1, [&calls] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loose.GetMode(), 1);
    loose.ConfirmWithYesNo([&calls] { ++calls; });
    EXPECT_EQ(calls, 2) << "no question to ask: the action runs";
    EXPECT_TRUE(loose.IsTrophyButtonLocked());
    EXPECT_FALSE(loose.IsMenuOpen());
    EXPECT_FALSE(loose.IsQuestionScreenShown());
}

} // namespace
} // namespace Mivo
