// The temple entrance played as a player plays it, from its start to the memory board: statue, trunk, locker,
// snakes, eyes, the gate's search, the sliders behind its panel, the trace and the cutscene, by clicks; a reload
// in the middle; and the ambient loops.
#include "TempleEntranceFixture.h"
#include "WalkthroughRunner.h"

#include "game/core/MinigamePointer.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/MenuScreen.h"
#include "game/frontend/NotebookScreen.h"

namespace Mivo {
namespace {

class TempleEntranceWalkthroughTest : public TempleEntranceFixture,
                                      public WalkthroughRunner<ChapterLocationPlayer<SlidersFixture>> {
protected:
    bool StrictLookups() const override { return true; }
    // The script meets the help balloon as a new player does.
    bool HelpBalloonSeen() const override { return false; }

    // Everything up to the gate's search done by the script: the eyes right, the critical moment gone.
    std::shared_ptr<TLocationB> ToTheGate()
    {
        // The entrance as started is let go: the script's continue builds it anew.
        if (!Start())
            return nullptr;
        if (!PlayWalkthroughTo("B", "@eyes-filled"))
            return nullptr;
        const auto location = std::dynamic_pointer_cast<TLocationB>(App().GetTopScreen());
        EXPECT_NE(location, nullptr);
        if (location) {
            EXPECT_EQ(location->GetState().mCorrectCrystals, 4);
        }
        return location;
    }

    // The screen the hand-over brings up, known by its class name alone (whichever class the factory builds).
    std::shared_ptr<GamesBase> WaitForMemoryBoard()
    {
        for (int i = 0; i < 6000; ++i) {
            const auto top = std::dynamic_pointer_cast<GamesBase>(App().GetTopScreen());
            if (top && top->GetClassName() == TLocationB::kNextClassName)
                return top;
            Step();
            if (!App().IsLoadingSettled())
                WaitForLoading();
        }
        ADD_FAILURE() << "no memory board";
        return nullptr;
    }
};

// As a new player meets it: the help balloon, the sliders' tutorial and the notebook's lesson unseen; played by
// its script (walkthroughs/B.script).
class TempleEntranceNewPlayerTest : public TempleEntranceWalkthroughTest {
protected:
    bool SlidersTutorialSeen() const override { return false; }
};

TEST_F(TempleEntranceNewPlayerTest, FromItsStartThroughTheGateToTheMemoryBoardWithTheTraceUnfound)
{
    {
        const std::shared_ptr<TLocationB> location = Start();
        ASSERT_NE(location, nullptr);
    }
    ASSERT_FALSE(ProfileIsGameCompleted(SlidersMinigame::kClassName));
    const auto entrance = [this] { return std::dynamic_pointer_cast<TLocationB>(App().GetTopScreen()); };
    TLocationB::sState before;
    std::weak_ptr<TLocationB> left;
    PlayWalkthroughChecking(
        "B",
        {{"@balloon-answered", [&] { EXPECT_TRUE(entrance()->IsHelpHintShown()); }},
         {"@snakes-done",
          [&] {
              before = entrance()->GetState();
              EXPECT_TRUE(before.mWallHoleOpen);
          }},
         {"@continued",
          [&] {
              const std::shared_ptr<TLocationB> b = entrance();
              ASSERT_NE(b, nullptr);
              const TLocationB::sState after = b->GetState();
              EXPECT_TRUE(after.mWallHoleOpen) << "the continue resumed with the snakes done";
              EXPECT_EQ(after.mPlacedCrystals, before.mPlacedCrystals);
              EXPECT_EQ(after.mCorrectCrystals, before.mCorrectCrystals);
          }},
         {"@eyes-filled", [&] { EXPECT_EQ(entrance()->GetState().mCorrectCrystals, 4); }},
         {"@searched",
          [&] {
              const std::shared_ptr<TLocationB> b = entrance();
              EXPECT_TRUE(b->GetState().mHiddenObjectsDone);
              EXPECT_EQ(b->GetCurrentSubGame(), &b->Entrance());
          }},
         {"@sliders-solved",
          [&] {
              const std::shared_ptr<TLocationB> b = entrance();
              EXPECT_TRUE(b->GetState().mSlidersSolved);
              EXPECT_NE(b->GetGateArrow(), nullptr);
          }},
         {"@trace-found",
          [&] {
              const std::shared_ptr<TLocationB> b = entrance();
              left = b;
              EXPECT_TRUE(b->GetState().mTraceFound);
              ASSERT_TRUE(WaitUntil([&] { return b->IsPanelShown(); }));
              EXPECT_EQ(b->GetPanelHint()->GetText(), "B_TUTORIALHINT6");
          }},
         {"@cutscene",
          [&] {
              const auto cutscene = std::dynamic_pointer_cast<Cutscene>(App().GetTopScreen());
              ASSERT_NE(cutscene, nullptr);
              EXPECT_EQ(cutscene->GetDescriptionFile(), TLocationB::kCutsceneFile);
          }}});
    ASSERT_FALSE(HasFatalFailure());
    RunFor(0.5f);
    EXPECT_TRUE(left.expired()) << "the memory board replaced the entrance";
    EXPECT_EQ(std::dynamic_pointer_cast<GamesBase>(App().GetTopScreen())->GetClassName(), TLocationB::kNextClassName);
    EXPECT_TRUE(ProfileIsGameCompleted(SlidersMinigame::kClassName));
    EXPECT_TRUE(GetCurrentProfile()->GetBool(TLocationB::kHelpHintShown, false));
    // The cutscene's start ran the tracked steps out and ended the loops: no call is heard over the board.
    QuietThenClearSoundLog();
    RunFor(5.0f);
    for (const std::string& sound : SoundLog())
        EXPECT_TRUE(sound.find("SOUND_BIRD_") == std::string::npos && sound.find("SOUND_ANIMAL_") == std::string::npos)
            << sound;
    EXPECT_EQ(LookupMisses(), std::vector<std::string>());
}

TEST_F(TempleEntranceWalkthroughTest, TheTraceFoundFirstTheSlidersLeftThenSkippedAndADoubleClickOnTheGateLeavesOnce)
{
    // The notebook's own lesson was seen: the player reads and closes it.
    ProfileAddCompletedGame(NotebookScreen::kLessonRecord);
    std::shared_ptr<TLocationB> location = ToTheGate();
    ASSERT_NE(location, nullptr);

    // The trace found by the player earns its points; its tutorial ends with no exit waiting.
    const int points = GetCurrentProfile()->GetPoints();
    ClickOn("ChildrenTrace");
    EXPECT_TRUE(location->GetState().mTraceFound);
    EXPECT_GT(GetCurrentProfile()->GetPoints(), points);
    for (int i = 0; i < 400 && !location->IsPanelShown(); ++i)
        RunFor(0.05f);
    ASSERT_TRUE(location->IsPanelShown());
    ASSERT_TRUE(ClickButton(location->GetMenu()->GetNoteButton()));
    ASSERT_NE(WaitForTop<NotebookScreen>(), nullptr);
    RunFor(1.0f);
    PressKey(kEscape);
    ASSERT_TRUE(WaitForScreen(location));
    RunFor(3.0f);
    EXPECT_FALSE(location->IsLeavingThroughGate());
    EXPECT_FALSE(location->GetAfterTraceStep());

    // The search, then the sliders: left through the HUD's exit they win nothing and open again.
    ClickOn("GateButt");
    RunFor(0.5f);
    PlaySearch(*location);
    RunFor(4.5f);
    SetStrictLookups(false);
    ClickOn("GateButt");
    std::shared_ptr<SlidersMinigame> sliders = WaitForTop<SlidersMinigame>();
    ASSERT_NE(sliders, nullptr);
    RunFor(2.5f);
    ASSERT_NE(sliders->GetMenu(), nullptr);
    ASSERT_TRUE(ClickButton(sliders->GetMenu()->GetExitMinigameButton()));
    ASSERT_TRUE(WaitForScreen(location, 20.0f));
    RunFor(1.5f);
    EXPECT_FALSE(location->GetState().mSlidersSolved);
    ClickOn("GateButt");
    sliders = WaitForTop<SlidersMinigame>();
    ASSERT_NE(sliders, nullptr);
    EXPECT_EQ(sliders, location->GetSliders()) << "a new one";
    RunFor(2.5f);
    // Skipped: the panel opens as for a win.
    const std::shared_ptr<ClipBase> panel = location->Entrance().mScene->GetClip("_root.sliders");
    const float panelY = panel->GetTranslation().y;
    sliders->Skip();
    ASSERT_TRUE(WaitForScreen(location, 20.0f));
    SetStrictLookups(true);
    ClearLookupMisses();
    RunFor(5.5f);
    EXPECT_TRUE(location->GetState().mSlidersSolved);
    EXPECT_NEAR(panel->GetTranslation().y, panelY - 160.0f, 1.0f);
    EXPECT_EQ(location->GetGateButton()->GetHoverText(), "B_ENTER");

    // The trace found: a double click leaves at once, and once.
    QuietThenClearSoundLog();
    const std::shared_ptr<ButtonEx> gate = location->GetGateButton()->GetButton();
    ASSERT_TRUE(ClickButton(gate));
    // The second click of the pair lands where the gate is drawn, on whatever the first one brought over it.
    Step();
    ClickMiddleOf(*gate);
    RunFor(0.1f);
    EXPECT_EQ(Played(TLocationB::kNextLocationSound), 1);
    const std::shared_ptr<Cutscene> cutscene = WaitForTop<Cutscene>();
    ASSERT_NE(cutscene, nullptr);
    RunFor(0.5f);
    const FinishLog finished(EventLog());
    const std::weak_ptr<TLocationB> old = location;
    location.reset();
    const std::shared_ptr<GamesBase> board = WaitForMemoryBoard();
    ASSERT_NE(board, nullptr);
    RunFor(1.0f);
    EXPECT_TRUE(old.expired());
    int cutscenes = 0;
    for (const auto& screen : App().GetScreens())
        cutscenes += std::dynamic_pointer_cast<Cutscene>(screen) != nullptr;
    EXPECT_EQ(cutscenes, 0);
    EXPECT_EQ(finished.Lines(), std::vector<std::string>({"TLocationB completed"}));
    EXPECT_EQ(Played(TLocationB::kNextLocationSound), 1);
    EXPECT_EQ(LookupMisses(), std::vector<std::string>());
}

} // namespace
} // namespace Mivo
