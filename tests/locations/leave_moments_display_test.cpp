// The game left at a moment when a step of a location's story is under way (a cutscene playing, an entry text
// up, a skip's closing, a HUD change, a critical moment's text), by the in-game menu, the window's close or the
// machine going down, and continued by the main menu's Play: the location can still be finished, nothing done
// is lost, no step runs twice and no completion is counted twice.
#include "FinishLog.h"
#include "LeavingFixture.h"
#include "LocationAPlayer.h"
#include "LocationDFixture.h"
#include "LocationEFixture.h"
#include "LocationGFixture.h"
#include "LocationKFixture.h"
#include "MemoBoardPlayer.h"
#include "WalkthroughRunner.h"
#include "minigames/TrapPlayer.h"

#include "game/core/HOSubgame.h"
#include "game/core/Hint.h"
#include "game/core/MinigamePointer.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/TrophyTable.h"
#include "game/frontend/TrophyRules.h"
#include "game/locations/LocationF.h"
#include "game/locations/LocationI.h"
#include "game/locations/LocationJ.h"
#include "game/minigames/MemoBoard.h"
#include "game/minigames/RiddleGame.h"
#include "game/minigames/TrapMiniGame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/profile/GameStatsCollector.h"
#include "game/profile/ProfileAccess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace {

constexpr const char* kNoFunctionInfo = "There is no function info";

std::string WayName(const ::testing::TestParamInfo<eLeave>& info)
{
    return LeaveName(info.param);
}

// ---------------------------------------------------------------- D: cutscene 3

class LeaveDTest : public LeavingFixture<LocationDFixture>, public ::testing::WithParamInterface<eLeave> {};

// D's exit taken; the game ends while cutscene 3 plays. The continue goes on to E, which a player can reach.
TEST_P(LeaveDTest, DuringCutsceneThreeTheContinueGoesOnToE)
{
    std::shared_ptr<TLocationD> d = StartD();
    ASSERT_NE(d, nullptr);
    GetCurrentProfile()->SetCurrentLocation(TLocationD::kClassName);
    d->mD1WheelsGameWon();
    RunFor(3.2f);
    ASSERT_NO_FATAL_FAILURE(CloseMessage(*d));
    ClickObject(*d, "Exit");
    std::shared_ptr<Cutscene> cutscene = WaitForTop<Cutscene>(30.0f);
    ASSERT_NE(cutscene, nullptr) << "cutscene 3";
    RunFor(1.0f);
    cutscene.reset();
    ASSERT_NO_FATAL_FAILURE(Leave(*d, GetParam()));
    d.reset();
    ASSERT_NO_FATAL_FAILURE(Reboot());

    const std::shared_ptr<TMenuScreen> menu = SettledMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(ClickButton(menu->GetPlayButton()));
    // D may come up before it hands over; a player who meets it clicks its exit.
    std::shared_ptr<TLocationE> e;
    ASSERT_TRUE(WaitUntil([&] {
        if (auto again = std::dynamic_pointer_cast<TLocationD>(App().GetTopScreen());
            again && again->GetCurrentSubGame() == &again->D1() && !again->IsLoadRequested() && Now() > 0.0f) {
            if (const std::shared_ptr<ActiveObject> exit = Object(*again, "Exit"); exit && exit->IsActive())
                (void)ClickButton(exit->GetButton());
        }
        e = std::dynamic_pointer_cast<TLocationE>(App().GetTopScreen());
        return e != nullptr;
    })) << "E never came";
    ASSERT_TRUE(WaitBuilt(*e));
    EXPECT_EQ(GetCurrentProfile()->GetCurrentLocation(), "TLocationE");
    EXPECT_EQ(Stdout().find(kNoFunctionInfo), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveDTest, ::testing::Values(eLeave::Close, eLeave::Abrupt), WayName);

// ---------------------------------------------------------------- K: cutscene 8 and a critical moment's text

class LeaveKTest : public LeavingFixture<LocationKFixture>, public ::testing::WithParamInterface<eLeave> {};

// Door 2 opened the first time; the game ends while cutscene 8 plays. The continue has the cutscene's end: its
// note, the later music and K3.
TEST_P(LeaveKTest, DuringCutsceneEightTheContinueHasItsEnd)
{
    std::shared_ptr<TLocationK> k = Start();
    ASSERT_NE(k, nullptr);
    GetCurrentProfile()->SetCurrentLocation(TLocationK::kClassName);
    ASSERT_NO_FATAL_FAILURE(PlaceFigures(*k));
    ASSERT_NO_FATAL_FAILURE(OpenDoors(*k));
    SetStrictLookups(true);
    RunFor(2.0f);
    ClickObject(*k, "K1SecretDoor2");
    std::shared_ptr<Cutscene> cutscene = WaitForTop<Cutscene>();
    ASSERT_NE(cutscene, nullptr) << "cutscene 8";
    RunFor(1.0f);
    cutscene.reset();
    ASSERT_NO_FATAL_FAILURE(Leave(*k, GetParam()));
    k.reset();
    ASSERT_NO_FATAL_FAILURE(Reboot());

    k = PlayOn<TLocationK>();
    ASSERT_NE(k, nullptr);
    RunFor(1.0f);
    EXPECT_EQ(App().GetTopScreen(), k);
    EXPECT_TRUE(k->IsCutscene8Finished()) << "the cutscene's end ran";
    EXPECT_EQ(Playlist(), "TLocationK_2");
    const std::shared_ptr<NotebookInfo> notebook = App().GetNotebookData();
    ASSERT_NE(notebook, nullptr);
    EXPECT_TRUE(notebook->HasNote("K2_Kidnapers")) << "the cutscene's note";
    EXPECT_TRUE(k->IsDoorOpen(0) && k->IsDoorOpen(1) && k->AreAllFiguresPlaced());
    EXPECT_EQ(Stdout().find(kNoFunctionInfo), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveKTest, ::testing::Values(eLeave::Close, eLeave::Abrupt), WayName);

class LeaveKTextTest : public LeavingFixture<LocationKFixture> {};

// The fourth figure's critical moment shows its text; the game is left by the in-game menu while it is up. The
// save holds every step (nothing saved empty) and the continued K has its figures placed and its gate to open.
TEST_F(LeaveKTextTest, WhileACriticalMomentsTextShowsTheSaveHoldsEveryStep)
{
    std::shared_ptr<TLocationK> k = Start();
    ASSERT_NE(k, nullptr);
    GetCurrentProfile()->SetCurrentLocation(TLocationK::kClassName);
    UseOn(*k, "HO_Fish", "K1Postument2");
    UseOn(*k, "HO_Fire", "K1Postument1");
    UseOn(*k, "HO_Bird", "K1Postument3");
    UseOn(*k, "HO_Human", "K1Postument4");
    ASSERT_TRUE(k->AreAllFiguresPlaced());
    RunFor(1.0f);
    ASSERT_NO_FATAL_FAILURE(Leave(*k, eLeave::Menu));
    EXPECT_EQ(Stdout().find(kNoFunctionInfo), std::string::npos) << "a step saved empty";
    k.reset();
    k = PlayOn<TLocationK>();
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->AreAllFiguresPlaced());
    ClickAway();
    ASSERT_NO_FATAL_FAILURE(OpenDoors(*k));
    EXPECT_TRUE(k->IsDoorOpen(0) && k->IsDoorOpen(1));
    EXPECT_EQ(Stdout().find(kNoFunctionInfo), std::string::npos);
}

// ---------------------------------------------------------------- E: E5's entry text and cutscene 4

class LeaveETest : public LeavingFixture<LocationEFixture>, public ::testing::WithParamInterface<eLeave> {
protected:
    void SetUp() override
    {
        LeavingFixture<LocationEFixture>::SetUp();
        if (HasFatalFailure())
            return;
        ProfileAddCompletedGame(TwoMatchingMinigame::kClassName);
        ProfileAddCompletedGame(SlidersMinigame::kClassName);
        ProfileAddCompletedGame(HiddenMatchingElements::kClassName);
    }
};

// Into E5 the first time; the game is left while its entry text is up. The continued E5 has its search: the
// fruits are found, and the bridge back to E1 is there.
TEST_F(LeaveETest, WhileE5sEntryTextIsUpTheContinuedSearchRuns)
{
    std::shared_ptr<TLocationE> e = StartE();
    ASSERT_NE(e, nullptr);
    GetCurrentProfile()->SetCurrentLocation(TLocationE::kClassName);
    ASSERT_NO_FATAL_FAILURE(ToTheBridge(*e));
    ClickObject(*e, "E1Lianas");
    ASSERT_EQ(e->GetCurrentSubGame(), &e->E5());
    RunFor(1.0f);
    ASSERT_TRUE(e->GetPanelHint()->IsActive()) << "the entry text";
    ASSERT_FALSE(e->Fields().E5HiddenObjects->IsStarted()) << "not before the entry text went";
    ASSERT_NO_FATAL_FAILURE(Leave(*e, eLeave::Menu));
    e.reset();

    e = PlayOn<TLocationE>();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->GetCurrentSubGame(), &e->E5());
    RunFor(1.0f);
    if (e->GetPanelHint()->IsActive())
        ClickAway();
    RunFor(1.0f);
    ASSERT_TRUE(e->Fields().E5HiddenObjects->IsStarted()) << "the search runs";
    ASSERT_NO_FATAL_FAILURE(PickAll(*e, {"R", "RR", "G"}, 4));
    ASSERT_NO_FATAL_FAILURE(PickAll(*e, {"Y"}, 4));
    RunFor(3.0f);
    EXPECT_TRUE(e->Fields().e5SearchDone);
    EXPECT_TRUE(InInventory(*e, "Fruits"));
}

// Gate 2 taken; the game ends while cutscene 4 plays. The continue goes on to F, and E is counted completed once
// over both games.
TEST_P(LeaveETest, DuringCutsceneFourTheContinueGoesOnToFAndECountsOnce)
{
    std::shared_ptr<TLocationE> e = StartE();
    ASSERT_NE(e, nullptr);
    GetCurrentProfile()->SetCurrentLocation(TLocationE::kClassName);
    ClickObject(*e, "E1Footprints");
    ASSERT_TRUE(e->Fields().footprintsRevealed);
    RunFor(6.0f);
    ClickAway();
    e->mE1AxeFinal();
    e->mE1WinSliders(1);
    RunFor(3.5f);
    FinishLog finished(EventLog());
    ClickObject(*e, "E1Gate2");
    std::shared_ptr<Cutscene> cutscene = WaitForTop<Cutscene>();
    ASSERT_NE(cutscene, nullptr) << "cutscene 4";
    RunFor(1.0f);
    EXPECT_EQ(finished.Lines(), std::vector<std::string>({"TLocationE completed"}));
    cutscene.reset();
    ASSERT_NO_FATAL_FAILURE(Leave(*e, GetParam()));
    e.reset();
    ASSERT_NO_FATAL_FAILURE(Reboot());

    const std::shared_ptr<TMenuScreen> menu = SettledMenu();
    ASSERT_NE(menu, nullptr);
    finished.Restart();
    ASSERT_TRUE(ClickButton(menu->GetPlayButton()));
    std::shared_ptr<TLocationF> f;
    ASSERT_TRUE(WaitUntil([&] {
        // E, when it comes up, is played on as a player would: its gate 2 clicked.
        if (auto again = std::dynamic_pointer_cast<TLocationE>(App().GetTopScreen());
            again && again->GetCurrentSubGame() == &again->E1() && !again->IsLoadRequested())
            for (const std::shared_ptr<BaseObject>& object : again->E1().mObjects)
                if (object && object->GetName() == "E1Gate2" && object->IsActive())
                    (void)ClickButton(object->GetButton());
        f = std::dynamic_pointer_cast<TLocationF>(App().GetTopScreen());
        return f != nullptr;
    })) << "F never came";
    RunFor(1.0f);
    for (const std::string& line : finished.Lines())
        EXPECT_NE(line, "TLocationE completed") << "E was counted completed before the game ended";
    EXPECT_EQ(GetCurrentProfile()->GetCurrentLocation(), "TLocationF");
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveETest, ::testing::Values(eLeave::Close, eLeave::Abrupt), WayName);

class LeaveEHammerTest : public LeaveETest {};

// Three blows struck on the balance and the hammer still in hand over it; the game is left by the in-game menu
// or the window's close. The hammer goes back as the menu comes up, so the press on Yes strikes no blow: the
// continued balance takes the two blows left and gives the better rock.
TEST_P(LeaveEHammerTest, WithTheHammerInHandTheYesStrikesNoBlow)
{
    std::shared_ptr<TLocationE> e = StartE();
    ASSERT_NE(e, nullptr);
    GetCurrentProfile()->SetCurrentLocation(TLocationE::kClassName);
    UseOn(*e, "Machete", "E1Table");
    ASSERT_NO_FATAL_FAILURE(PutAway(*e));
    ClickObject(*e, "E1Stones");
    RunFor(2.0f);
    PickUp(*e, "Statute");
    PickUp(*e, "Scale");
    ClickObject(*e, "E1GotoE2");
    UseOn(*e, "Scale", "E2Balance");
    UseOn(*e, "Rock", "E2Balance");
    PickUp(*e, "Hammer");
    for (int blow = 1; blow <= 3; ++blow) {
        UseOn(*e, "Hammer", "E2Balance");
        RunFor(0.5f);
    }
    ASSERT_EQ(e->Fields().hammerHitsLeft, 2);
    ASSERT_EQ(NameOfCarried(*e), "Hammer");
    const size_t from = EventLog().size();
    ASSERT_NO_FATAL_FAILURE(Leave(*e, GetParam()));
    EXPECT_EQ(e->Fields().hammerHitsLeft, 2) << "a blow struck by the leave";
    for (size_t i = from; i < EventLog().size(); ++i)
        EXPECT_EQ(EventLog()[i].find("use "), std::string::npos) << "the leave logged: " << EventLog()[i];
    e.reset();
    if (GetParam() != eLeave::Menu) {
        ASSERT_NO_FATAL_FAILURE(Reboot());
    }

    e = PlayOn<TLocationE>();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->GetCurrentSubGame(), &e->E2());
    EXPECT_EQ(e->Fields().hammerHitsLeft, 2);
    EXPECT_TRUE(InInventory(*e, "Hammer"));
    UseOn(*e, "Hammer", "E2Balance");
    RunFor(0.5f);
    UseOn(*e, "Hammer", "E2Balance");
    RunFor(1.0f);
    EXPECT_EQ(e->Fields().hammerHitsLeft, 0);
    EXPECT_TRUE(e->IsStepDone(60)) << "the balance gave the better rock";
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveEHammerTest, ::testing::Values(eLeave::Menu, eLeave::Close), WayName);

// ---------------------------------------------------------------- G: the cenote's search

class LeaveGTest : public LeavingFixture<LocationGFixture>, public ::testing::WithParamInterface<bool> {};

// The first arrival in the cenote, left by the in-game menu while its arrival text is up (the search starts as
// the text closes) or within the 2 s after, the list on its way in. The continued G shows the list in place of
// the inventory, and the search can be finished and gives the figures.
TEST_P(LeaveGTest, AroundTheSearchsStartTheContinuedListIsOnScreen)
{
    const bool textUp = GetParam();
    std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    ASSERT_NO_FATAL_FAILURE(ToCenote(*g));
    ASSERT_TRUE(g->GetPanelHint()->IsActive()) << "the cenote's arrival text";
    if (!textUp) {
        ClickAway();
        RunFor(0.5f);
        ASSERT_TRUE(g->GetSearchList()->IsStarted());
        ASSERT_FALSE(g->GetSearchList()->IsActive()) << "the HUD's change is under way";
    }
    ASSERT_NO_FATAL_FAILURE(Leave(*g, eLeave::Menu));
    g.reset();

    g = PlayOn<TLocationG>();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->GetCurrentSubGame(), &g->SubGameG2());
    // A text the continue shows is clicked away, as a player would.
    if (g->GetPanelHint()->IsActive())
        ClickAway();
    RunFor(2.5f);
    EXPECT_EQ(g->GetMenu()->GetMode(), 1);
    EXPECT_TRUE(g->GetSearchList()->IsActive()) << "the list is on screen";
    ASSERT_NO_FATAL_FAILURE(FindElements(*g, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    RunFor(3.0f);
    EXPECT_TRUE(g->IsSearchDone());
    for (const sItemDescriptor& figure : TLocationG::kFigures)
        EXPECT_TRUE(InInventory(*g, figure.mName)) << figure.mName;
    EXPECT_EQ(Stdout().find(kNoFunctionInfo), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Moments, LeaveGTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "ArrivalTextUp" : "ListComingIn");
});

// ---------------------------------------------------------------- I: cutscene 7

class LeaveITest : public LeavingFixture<WalkthroughRunner<TrapPlayer<ChapterLocationFixture>>>,
                   public ::testing::WithParamInterface<eLeave> {};

// I played by its script to the gate's departure; the game ends while cutscene 7 plays. The continue goes on to J
// by itself, with the cutscene's note, and I is counted completed once.
TEST_P(LeaveITest, DuringCutsceneSevenTheContinueGoesOnToJ)
{
    // The script quits and continues on its way: the first I is not held.
    ASSERT_NE(Start<TLocationI>(TLocationI::kClassName), nullptr);
    GetCurrentProfile()->SetCurrentLocation(TLocationI::kClassName);
    ASSERT_TRUE(PlayWalkthroughTo("I", "@departure"));
    FinishLog finished(EventLog());
    std::shared_ptr<Cutscene> cutscene = WaitForTop<Cutscene>();
    ASSERT_NE(cutscene, nullptr) << "cutscene 7";
    RunFor(1.0f);
    ASSERT_NO_FATAL_FAILURE(Leave(*cutscene, GetParam()));
    cutscene.reset();
    ASSERT_NO_FATAL_FAILURE(Reboot());

    const std::shared_ptr<TMenuScreen> menu = SettledMenu();
    ASSERT_NE(menu, nullptr);
    finished.Restart();
    ASSERT_TRUE(ClickButton(menu->GetPlayButton()));
    const std::shared_ptr<TLocationJ> j = WaitForTop<TLocationJ>(30.0f);
    ASSERT_NE(j, nullptr) << "J never came";
    ASSERT_TRUE(WaitBuilt(*j));
    EXPECT_EQ(finished.Lines(), std::vector<std::string>({"TLocationI completed"}));
    EXPECT_EQ(GetCurrentProfile()->GetCurrentLocation(), "TLocationJ");
    const std::shared_ptr<NotebookInfo> notebook = App().GetNotebookData();
    ASSERT_NE(notebook, nullptr);
    EXPECT_TRUE(notebook->HasNote("CUTSCENE7_TEXT")) << "the cutscene's note";
    EXPECT_EQ(Stdout().find(kNoFunctionInfo), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveITest, ::testing::Values(eLeave::Close, eLeave::Abrupt), WayName);

// ---------------------------------------------------------------- I: the trap's last stage

class LeaveITrapTest : public LeavingFixture<TrapPlayer<ChapterLocationFixture>>,
                       public ::testing::WithParamInterface<eLeave> {
protected:
    int TrapTrophyCount()
    {
        for (const std::shared_ptr<Trophy>& trophy : CurrentTrophyList())
            if (const auto trap = std::dynamic_pointer_cast<AAFATrophy>(trophy))
                return trap->iTotal;
        ADD_FAILURE() << "no trap trophy";
        return -1;
    }
};

// I's trap on its last stage, played to the last column by the arrows; the game is left, by the in-game menu or
// the window's close, while she walks to the pole. The continued I has the trap won once: its pointer gone and
// the doors' open, the next trap starting at stage 1, and one win counted towards the trap's trophy.
TEST_P(LeaveITrapTest, WhileSheWalksToTheLastPoleTheContinuedTrapIsWon)
{
    // The trophies a player's profile is given by the menu.
    BuildProfileTrophies(GetCurrentProfile());
    for (const char* lesson : {TrapMiniGame::kClassName, HOSubgame::kTutorialDone})
        ProfileAddCompletedGame(lesson);
    GetCurrentProfile()->SetInt("ITrapMiniGame", 2);
    std::shared_ptr<TLocationI> i = Start<TLocationI>(TLocationI::kClassName);
    ASSERT_NE(i, nullptr);
    GetCurrentProfile()->SetCurrentLocation(TLocationI::kClassName);
    ASSERT_EQ(TrapTrophyCount(), 0);
    ClickOn(*i, "_root.M1");
    std::shared_ptr<TrapMiniGame> trap = WaitForTop<TrapMiniGame>();
    ASSERT_NE(trap, nullptr);
    for (int k = 0; k < 300 && !(trap->GetBoard().IsBuilt() && !trap->IsMoveRunning()); ++k)
        RunFor(0.1f);
    ASSERT_EQ(trap->GetStagesLeft(), 1) << "the last stage";
    ASSERT_TRUE(PlayMainSteps(*trap));
    ASSERT_TRUE(WalkToLastColumn(*trap));
    ASSERT_TRUE(trap->IsStageComplete());
    ASSERT_FALSE(i->IsTrapGameWon()) << "her walk to the pole still runs";

    if (GetParam() == eLeave::Menu) {
        // Her walk takes no keys: the menu is opened by its button.
        const std::shared_ptr<TMenuWidget> hud = trap->GetMenu();
        ASSERT_NE(hud, nullptr);
        ASSERT_TRUE(ClickButton(hud->GetMenuButton()));
        Step();
        ASSERT_TRUE(hud->IsMenuOpen());
        ASSERT_TRUE(ClickButton(hud->GetExitButton()));
        Step();
        ASSERT_TRUE(ClickButton(hud->GetYesButton()));
        ASSERT_NE(WaitForTop<TMenuScreen>(20.0f), nullptr);
    } else {
        ASSERT_NO_FATAL_FAILURE(Leave(*trap, GetParam()));
    }
    trap.reset();
    i.reset();
    if (GetParam() != eLeave::Menu) {
        ASSERT_NO_FATAL_FAILURE(Reboot());
    }

    i = PlayOn<TLocationI>();
    ASSERT_NE(i, nullptr);
    EXPECT_TRUE(i->IsTrapGameWon());
    EXPECT_TRUE(i->GetHintTrap()->IsDone());
    EXPECT_FALSE(i->GetTrapPointer()->GetClip()->IsVisible()) << "no way back into the trap";
    for (int door = 0; door < 2; ++door)
        EXPECT_TRUE(i->GetDoorPointer(door)->GetClip()->IsVisible()) << door;
    EXPECT_EQ(GetCurrentProfile()->GetInt("ITrapMiniGame", 0), 1);
    EXPECT_EQ(TrapTrophyCount(), 1);
    RunFor(8.0f);
    EXPECT_EQ(App().GetTopScreen(), i) << "no trap comes back";
    EXPECT_EQ(Stdout().find(kNoFunctionInfo), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveITrapTest, ::testing::Values(eLeave::Menu, eLeave::Close), WayName);

// ---------------------------------------------------------------- the memory board's skip

class LeaveMemoBoardTest : public LeavingFixture<MemoBoardPlayer<ChapterLocationFixture>>,
                           public ::testing::WithParamInterface<int> {};

// The board game skipped by the HUD's end button with 2 or 3 gems; the game is left by the in-game menu before
// the board has lifted. The continued board is done with its game: its exit hands over to D.
TEST_P(LeaveMemoBoardTest, WithinTheSkipsClosingTheContinuedBoardIsDone)
{
    ASSERT_NO_FATAL_FAILURE(this->SaveProfileInTheBoardGame(GetParam()));
    std::shared_ptr<TMemoBoard> board = Start<TMemoBoard>(TMemoBoard::kClassName);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->IsInMinigame());
    const std::shared_ptr<TMenuWidget> hud = board->GetMenu();
    // The end button comes in once the HUD's timer has run out.
    SetStep(0.05f);
    ASSERT_TRUE(WaitUntil([&] { return hud->GetEndButton()->GetHitTestWhenHidden(); }));
    SetStep(0.01f);
    RunFor(0.5f);
    ASSERT_TRUE(ClickButton(hud->GetEndButton()));
    EXPECT_FALSE(board->IsInMinigame());
    RunFor(1.0f);
    ASSERT_FALSE(board->IsMinigameEnded()) << "the board is still closing";
    ASSERT_NO_FATAL_FAILURE(Leave(*board, eLeave::Menu));
    board.reset();

    board = PlayOn<TMemoBoard>();
    ASSERT_NE(board, nullptr);
    RunFor(4.0f);
    EXPECT_FALSE(board->IsInMinigame()) << "not back in the skipped game";
    EXPECT_TRUE(board->IsMinigameEnded());
    ASSERT_TRUE(board->GetExit()->IsActive()) << "the way out is open";
    AnswerTrophies(*board, 3.0f);
    ASSERT_TRUE(ClickObjectButton(*board->GetExit()));
    EXPECT_NE(WaitForTop<TLocationD>(20.0f), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Gems, LeaveMemoBoardTest, ::testing::Values(2, 3));

// ---------------------------------------------------------------- the camp's lesson

class LeaveCampTest : public LeavingFixture<LocationAPlayer<ChapterLocationFixture>> {};

// The camp's entry text is up; the game is left by the in-game menu. The continued camp's lesson runs each step
// once: the chest, then the excavations, and the lesson is done.
TEST_F(LeaveCampTest, WhileTheEntryTextIsUpTheContinuedLessonRunsEachStepOnce)
{
    std::shared_ptr<TLocationA> a = Start<TLocationA>(TLocationA::kClassName);
    ASSERT_NE(a, nullptr);
    GetCurrentProfile()->SetCurrentLocation(TLocationA::kClassName);
    ASSERT_TRUE(a->GetPanelHint()->IsShowing());
    ASSERT_EQ(a->GetPanelHint()->GetText(), "A_START");
    ASSERT_NO_FATAL_FAILURE(Leave(*a, eLeave::Menu));
    a.reset();

    a = PlayOn<TLocationA>();
    ASSERT_NE(a, nullptr);
    ASSERT_NO_FATAL_FAILURE(PlayContinuedCampTutorial(*a));
    EXPECT_TRUE(a->GetObject(TLocationA::ObjPath)->IsActive());
}

} // namespace
} // namespace Mivo
