// Location I as a player meets it: the trap that wakes I1, the two doors and their games, the trace before I3,
// the barrel, bridge, roots and raft, both searches, the gate and the hand-over to J; its own fields through a
// quit and continue, and its ambient loops.
#include "locations/LocationIPlayer.h"
#include "locations/WalkthroughRunner.h"

#include "app/MivoAppBase.h"
#include "base/ICursorManager.h"
#include "base/System.h"
#include "base/TextUtils.h"
#include "bindings/FunctionInfoRecord.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/SceneOverlays.h"
#include "game/frontend/Cutscene.h"
#include "game/locations/LocationI.h"
#include "game/locations/LocationJ.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TrapMiniGame.h"
#include "game/profile/GameStatsCollector.h"
#include "game/profile/NotebookData.h"
#include "game/profile/ProfileManager.h"
#include "scene/Command.h"
#include "scene/CommandManager.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/SceneVar.h"
#include "sound/MusicInterface.h"
#include "support/HiddenMatchingDriver.h"
#include "support/RotateDriver.h"
#include "support/SlidersFixture.h"
#include "tools/qm-data/SceneI.h"
#include "widgets/ButtonEx.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace Mivo {
namespace {

// The name a handler was bound under; empty for an empty one, "(unregistered)" for one bound otherwise.
template <class Sig>
std::string HandlerName(std::function<Sig> handler)
{
    // An empty function has no target to look up, so it is answered before a wrapper is built
    // around it.
    if (!handler)
        return std::string();
    // The wrapper is given the address of the parameter, which is this call's own copy and lives
    // until the return, so the caller's handler is not touched by the lookup.
    nsFunctionInfo::sFunWrapperImpl<Sig> wrapper(&handler);
    const nsFunctionInfo::cFunctionInfoBase* record = nsFunctionInfo::cFunctionInfoBase::FindByTarget(wrapper);
    return record != nullptr ? record->GetName() : "(unregistered)";
}

// I's player on the chapter locations' fixture with the trap's player.
class LocationITest : public LocationIPlayer<TrapPlayer<ChapterLocationFixture>> {
protected:
    // The walkthrough meets the lessons as a new player does; the other tests have seen them.
    virtual bool LessonsSeen() const { return true; }

    // Runs after the object is fully built, so the virtual LessonsSeen answers with a derived
    // class's override. The lessons go into the profile here because each test builds its location
    // afterwards, by StartI or Start.
    void SetUp() override
    {
        TrapPlayer<ChapterLocationFixture>::SetUp();
        // A fatal assertion in the base's set-up returns from that function alone. Without this
        // check the lessons would be written to a profile that may not have been set up.
        if (HasFatalFailure())
            return;
        if (LessonsSeen())
            for (const char* game : {TrapMiniGame::kClassName, SlidersMinigame::kClassName, TRotateGame::kClassName,
                                     HiddenMatchingElements::kClassName, HOSubgame::kTutorialDone})
                ProfileAddCompletedGame(game);
    }

    std::shared_ptr<TLocationI> StartI() { return Start<TLocationI>("TLocationI"); }
};

// Reads the state of a newly built I, then clicks what should still be closed and checks that
// nothing but a text comes of it. Later tests rely on this starting point: the big rock's trigger,
// the second island and the moved raft begin inactive and are switched on by the barrel, the
// cenote's search and the crossing.
TEST_F(LocationITest, AFreshSetUpShowsOnlyTheTrapPointerAndTheDoorsWaitForTheTrap)
{
    const std::shared_ptr<TLocationI> i = StartI();
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->GetCurrentSubGame(), &i->SubGameI1());
    EXPECT_TRUE(InInventory(*i, "Machete"));
    ASSERT_NE(i->GetTrapPointer(), nullptr);
    EXPECT_TRUE(i->GetTrapPointer()->GetClip()->IsVisible());
    for (int door = 0; door < 2; ++door) {
        ASSERT_NE(i->GetDoorPointer(door), nullptr) << door;
        EXPECT_FALSE(i->GetDoorPointer(door)->GetClip()->IsVisible()) << door;
    }
    // The arrow to J exists from the start; what later changes is its clip's visibility, which the
    // gate's tests check.
    EXPECT_FALSE(i->GetArrowJ() == nullptr);
    EXPECT_FALSE(i->GetBigRockTrigg()->IsActive());
    EXPECT_FALSE(i->GetIsland2()->IsActive());
    EXPECT_FALSE(i->GetMovedRaft()->IsActive());
    EXPECT_NE(FindItem(*i, "Stone"), nullptr);
    EXPECT_NE(FindItem(*i, "LongPlank"), nullptr);
    // I1 counts as discovered as soon as the location is built, while I3 is checked for after the
    // first visit to it.
    const auto& discovered = App().GetNotebookData()->GetDiscoveredLocations();
    EXPECT_NE(std::find(discovered.begin(), discovered.end(), "I1"), discovered.end());

    // Before the trap: the doors and the stalactites answer with their texts only.
    const int screens = App().GetScreenCount();
    // Each click must leave a text and nothing else: an unchanged screen count shows that no
    // minigame was put on top, and the sub-scene stays I1. The text is then dismissed so that the
    // next object is asked with nothing said before it.
    for (const char* object : {"_root.I2Door", "_root.I3Door", "_root.BrokenStals"}) {
        SCOPED_TRACE(object);
        ClickOn(*i, object);
        // Dropping the first six characters turns a scene path into an object's name:
        // "_root.I2Door" becomes "I2Door".
        EXPECT_EQ(Said(*i), Object(std::string(object).substr(6))->GetDescription()) << "its hint";
        RunFor(1.0f);
        EXPECT_EQ(App().GetScreenCount(), screens);
        EXPECT_EQ(i->GetCurrentSubGame(), &i->SubGameI1());
        ClickAway(*i);
    }
    ClickOn(*i, "_root.I1Trace");
    EXPECT_EQ(Said(*i), Text(*i, "Trace1Hint1")) << "the trace waits for the trap";
    ClickAway(*i);
    EXPECT_FALSE(i->IsTraceFound());
    EXPECT_FALSE(i->IsTrapGameStarted());
    EXPECT_EQ(Stdout(), "");
}

// Covers the two ways out of the trap. The exit button must leave it unwon with its pointer's
// object still clickable, and Skip must win it. The pointer to the first game is kept to show that
// the second click brings back that very object and not a new one.
TEST_F(LocationITest, ATrapLeftByTheHudsExitWinsNothingAndComesBackTheSameGame)
{
    const std::shared_ptr<TLocationI> i = StartI();
    ASSERT_NE(i, nullptr);
    ClickOn(*i, "_root.M1");
    const std::shared_ptr<TrapMiniGame> trap = WaitForTop<TrapMiniGame>();
    ASSERT_NE(trap, nullptr);
    EXPECT_TRUE(i->IsTrapGameStarted());
    RunFor(2.5f);
    ASSERT_TRUE(ClickButton(trap->GetMenu()->GetExitMinigameButton()));
    RunFor(4.0f);
    ASSERT_EQ(App().GetTopScreen(), i);
    EXPECT_FALSE(i->IsTrapGameWon());
    // Two std::function objects cannot be compared with each other, so the handler is recognised
    // by the name it was registered under.
    EXPECT_EQ(HandlerName(i->GetDoor(0)->GetClickHandler()), "TLocationI::mGate1Click");
    // Waits at most 100 times 0.1 s, that is 10 s of game time, for the HUD to finish its change
    // of layout and the inventory to wake. If the time runs out the checks below report it, so the
    // loop needs no failure of its own.
    for (int k = 0; k < 100 && (i->GetMenu()->IsModeTransition() || !i->GetInventory()->IsActive()); ++k)
        RunFor(0.1f);
    EXPECT_EQ(i->GetMenu()->GetMode(), 0);
    EXPECT_TRUE(i->GetInventory()->IsActive()) << "the items are usable again";
    ClickOn(*i, "_root.M1");
    EXPECT_EQ(WaitForTop<TrapMiniGame>(), trap) << "the same game again";
    RunFor(2.5f);
    trap->Skip();
    RunFor(4.0f);
    EXPECT_TRUE(i->IsTrapGameWon());
    EXPECT_EQ(Stdout(), "");
}

// Takes the doors in the order their state depends on: trap first, then the launcher, then each
// door's win, and at last the passages to I3 and I2. Wins are partly made by calling the handlers
// directly, which sets the same state as a played game without the time it takes.
TEST_F(LocationITest, TheDoorsOpenByTheirGamesOnceAndTheWayToI3WaitsForTheTrace)
{
    const std::shared_ptr<TLocationI> i = StartI();
    ASSERT_NE(i, nullptr);
    ASSERT_NO_FATAL_FAILURE(WinTrap(*i, false));
    EXPECT_TRUE(i->IsTrapGameStarted());
    EXPECT_TRUE(i->GetHintTrap()->IsDone());
    EXPECT_FALSE(i->GetTrapPointer()->GetClip()->IsVisible());
    EXPECT_TRUE(i->GetDoorPointer(0)->GetClip()->IsVisible());
    EXPECT_TRUE(i->GetDoorPointer(1)->GetClip()->IsVisible());
    EXPECT_EQ(i->GetStatute(0)->GetDescription(), i->GetScene()->GetString("StatuteHint2", ""));
    EXPECT_EQ(i->GetBrokenStals()->GetButton()->GetOverCursor(), 13);

    // The launcher clamps its door and makes a new game each time.
    struct Case {
        // The number handed to the launcher, which may lie outside the two doors; mSlot is the
        // door it has to end up at.
        int mDoor;
        int mSlot;
        bool mSliders;
    };
    // With two doors, -1 is clamped to 0 and gives the sliders, 5 is clamped to 1 and gives the
    // rotate game. The third case asks for door 0 again, so its earlier game is there to be
    // replaced.
    for (const Case& c : {Case{-1, 0, true}, Case{5, 1, false}, Case{0, 0, true}}) {
        SCOPED_TRACE(c.mDoor);
        // Holding the earlier game keeps its memory in use, so a new game cannot get the same
        // address and the comparison below really tells two objects apart.
        const std::shared_ptr<GamesBase> before = i->GetDoorGame(c.mSlot);
        i->LaunchDoorGame(c.mDoor);
        const std::shared_ptr<GamesBase> game = i->GetDoorGame(c.mSlot);
        ASSERT_NE(game, nullptr);
        EXPECT_NE(game, before);
        if (c.mSliders) {
            const auto sliders = std::dynamic_pointer_cast<SlidersMinigame>(game);
            ASSERT_NE(sliders, nullptr);
            EXPECT_EQ(sliders->GetInstanceName(), TLocationI::kSlidersInstance);
        } else {
            const auto rotate = std::dynamic_pointer_cast<TRotateGame>(game);
            ASSERT_NE(rotate, nullptr);
            EXPECT_EQ(rotate->GetSceneFile(), TLocationI::kRotateScene);
        }
        // The launched game need not be the top screen in the same frame, so up to 100 frames are
        // run until it is.
        for (int k = 0; k < 100 && App().GetTopScreen() != game; ++k)
            Step();
        ASSERT_EQ(App().GetTopScreen(), game);
        RunFor(2.5f);
        // The HUD's exit leaves the door shut.
        ASSERT_TRUE(ClickButton(game->GetMenu()->GetExitMinigameButton()));
        RunFor(4.0f);
        ASSERT_EQ(App().GetTopScreen().get(), i.get());
        // Asked for the clamped door, as the number passed in may not name one.
        EXPECT_FALSE(i->IsDoorOpen(c.mSlot));
    }

    // A door won twice acts once.
    i->mWinSliders(0);
    EXPECT_TRUE(i->IsDoorOpen(0));
    EXPECT_TRUE(i->GetHintDoor(0)->IsDone());
    EXPECT_FALSE(ImageShown(*i->SubGameI1().mScene, "_root.Gate1"));
    // This text is planted as the door's hint. If the second win set the hint again, the
    // description would no longer equal it.
    const std::string marker = Text(*i, "StatuteHint2");
    i->GetDoor(0)->SetHint(marker);
    // A door of -3 is clamped to 0, the door already won, so the other door must stay shut as
    // well.
    i->mWinSliders(-3);
    EXPECT_EQ(i->GetDoor(0)->GetDescription(), marker) << "the second win does nothing";
    EXPECT_FALSE(i->IsDoorOpen(1));

    // The rotate door played by clicks.
    ASSERT_NO_FATAL_FAILURE(OpenDoor(*i, 1));
    EXPECT_FALSE(ImageShown(*i->SubGameI1().mScene, "_root.Gate2"));
    EXPECT_TRUE(i->GetHintDoor(1)->IsDone());

    // The door to I3 before the trace: the trace is revealed for the player, without points.
    const std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector();
    ASSERT_NE(stats, nullptr);
    // The count is taken before the click because the same flag, IsTraceFound, is set both for a
    // trace the player finds and for one that is shown; the points tell them apart. The
    // walkthrough checks the other case, where the count rises by one.
    const int traces = stats->GetCurrent()->mTracesFound;
    // The click sets both flags at once but leaves the player in I1 until the message is clicked
    // away; the change to I3 follows within the half second run below.
    ClickOn(*i, "_root.I3Door");
    EXPECT_TRUE(i->IsTraceFound());
    EXPECT_TRUE(i->IsI3Allowed());
    EXPECT_EQ(stats->GetCurrent()->mTracesFound, traces) << "no points for a trace shown";
    EXPECT_EQ(i->GetCurrentSubGame(), &i->SubGameI1()) << "the way waits for the message";
    ClickAway(*i);
    RunFor(0.5f);
    EXPECT_EQ(i->GetCurrentSubGame(), &i->SubGameI3());
    const auto& discovered = App().GetNotebookData()->GetDiscoveredLocations();
    EXPECT_NE(std::find(discovered.begin(), discovered.end(), "I3"), discovered.end());

    // Back through the arrow's object, and the next click goes at once.
    ClickOn(*i, "_root.I1Trigg");
    EXPECT_EQ(i->GetCurrentSubGame(), &i->SubGameI1());
    // I3 is allowed by now, so the same click that had to wait for a message changes the sub-scene
    // with no time run in between.
    ClickOn(*i, "_root.I3Door");
    EXPECT_EQ(i->GetCurrentSubGame(), &i->SubGameI3());
    ClickOn(*i, "_root.I1Trigg");
    ClickOn(*i, "_root.I2Door");
    EXPECT_EQ(i->GetCurrentSubGame(), &i->SubGameI2());
    ClickOn(*i, "_root.Shelf");
    EXPECT_EQ(i->GetCurrentSubGame(), &i->SubGameI1());
    EXPECT_EQ(Stdout(), "");
}

// Calls the use handlers directly, without pointer or clicks, and reads three things from each:
// the result, whether the item reference was cleared, and what changed in the scene. The refusals
// come first, while the scene is still untouched; the uses that work follow in an order where each
// changes the state for the next.
TEST_F(LocationITest, TheUseHandlersTakeTheirItemsOnly)
{
    std::shared_ptr<TLocationI> i = StartI();
    ASSERT_NE(i, nullptr);
    // A lambda that returns a value cannot hold an ASSERT, whose return carries none, so it notes
    // the failure with EXPECT and the table's loop asserts on the pointer it gets.
    const auto object = [](const char* name) {
        const std::shared_ptr<ActiveObject> found = Object(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    };
    std::shared_ptr<Item> machete = FindItem(*i, "Machete");
    ASSERT_NE(machete, nullptr);
    struct Case {
        // The item comes by reference to the shared pointer, which lets a handler use it up by
        // clearing the caller's pointer.
        eUseResult (TLocationI::*mHandler)(ActiveObject&, std::shared_ptr<Item>&);
        const char* mObject;
        const char* mItem;
        // Compared as a plain number. In this test 1 comes back for a use that works, while both 0
        // and 2 leave the item with the player. The barrel shows the difference between those two:
        // it answers the machete with 2 while whole and with 0 once crushed.
        int mResult;
    };
    // Every row is a refusal, so no row changes what the next one finds. The same item can be
    // answered differently by object: the long plank gets 2 from the first island but 0 from the
    // barrel.
    const Case cases[] = {
        {&TLocationI::mTestStatute, "Statute1", "Machete", 2},
        {&TLocationI::mTestStatute, "Statute3", "LongPlank", 0},
        {&TLocationI::mStalsTest, "BrokenStals", "Machete", 2},
        {&TLocationI::mBarrelTest, "Barrel", "Machete", 2},
        {&TLocationI::mBarrelTest, "Barrel", "LongPlank", 0},
        {&TLocationI::mBridgeTest, "Bridge", "Machete", 2},
        {&TLocationI::mBridgeTest, "Bridge", "Stone", 0},
        {&TLocationI::mRootsTest, "Roots", "Stone", 0},
        {&TLocationI::mI3RootTest, "RootTrigg", "LongPlank", 0},
        {&TLocationI::mIslands1Test, "I3Island", "LongPlank", 2},
        {&TLocationI::mIslands1Test, "I3Island", "Machete", 2},
        {&TLocationI::mIslands1Test, "I3Island", "Stone", 0},
        {&TLocationI::mIslands2Test, "Island2", "Machete", 2},
        {&TLocationI::mIslands2Test, "Island2", "Stone", 0},
        {&TLocationI::mI3BridgeTest, "Bridge", "Machete", 2},
        {&TLocationI::mI3BigIslandTest, "BigIsland", "Machete", 2},
        {&TLocationI::mI3BigIslandTest, "BigIsland", "Stone", 0},
        {&TLocationI::mI3ReliefTest, "Relief", "Machete", 2},
        {&TLocationI::mI3ReliefTest, "Relief", "LongPlank", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mItem) + " on " + c.mObject);
        // A new local pointer for each row, so a handler that cleared it would show here without
        // touching the pointers held elsewhere in the test.
        std::shared_ptr<Item> item = FindItem(*i, c.mItem);
        ASSERT_NE(item, nullptr);
        const std::shared_ptr<ActiveObject> target = object(c.mObject);
        ASSERT_NE(target, nullptr);
        // A shared pointer has no operator for members called through a pointer, hence the
        // dereference before the call.
        EXPECT_EQ(static_cast<int>(((*i).*(c.mHandler))(*target, item)), c.mResult);
        EXPECT_NE(item, nullptr) << "a refused item stays";
    }

    // The stone crushes the barrel into exactly three boards.
    std::shared_ptr<Item> stone = FindItem(*i, "Stone");
    // Unlike the rows above, this use works: the result is 1 and the local pointer comes back
    // empty.
    EXPECT_EQ(static_cast<int>(i->mBarrelTest(*object("Barrel"), stone)), 1);
    EXPECT_EQ(stone, nullptr) << "used up";
    EXPECT_EQ(CountItems(i->SubGameI1(), "Board"), 3);
    EXPECT_TRUE(i->IsBarrelCrushed());
    EXPECT_TRUE(i->GetBigRockTrigg()->IsActive());
    EXPECT_TRUE(ImageShown(*i->SubGameI1().mScene, "_root.BigRock"));
    std::shared_ptr<Item> other = FindItem(*i, "LongPlank");
    // The same pair gave 2 in the table. The barrel's answer depends on whether it is crushed, so
    // this has to come after the stone.
    EXPECT_EQ(static_cast<int>(i->mBarrelTest(*object("Barrel"), machete)), 0) << "the crushed barrel warns no more";
    EXPECT_EQ(static_cast<int>(i->mBarrelTest(*object("Barrel"), other)), 0);

    // Three boards on the bridge clear its handler, uncover the plank (the picture lying over it goes) and say so.
    std::vector<std::shared_ptr<Item>> boards;
    // Other objects share this container, and the cast gives null for those that are no items. The
    // vector keeps its own references, so a board used up later does not disturb the loop over the
    // three.
    for (const std::shared_ptr<BaseObject>& o : i->SubGameI1().mObjects)
        if (const auto board = std::dynamic_pointer_cast<Item>(o); board && board->GetName() == "Board")
            boards.push_back(board);
    ASSERT_EQ(boards.size(), 3u);
    i->SwitchSubGame(&i->SubGameI2());
    const std::shared_ptr<ActiveObject> bridge = object("Bridge");
    // Emptied here so that the count of three repair sounds below belongs to the three boards
    // alone.
    ClearSoundLog();
    for (int n = 1; n <= 3; ++n) {
        // A copy is handed over because the handler clears the pointer it is given; the vector's
        // entry stays.
        std::shared_ptr<Item> board = boards[static_cast<size_t>(n - 1)];
        EXPECT_EQ(static_cast<int>(i->mBridgeTest(*bridge, board)), 1);
        EXPECT_EQ(board, nullptr);
        EXPECT_EQ(i->GetBoardsOnBridge(), n);
        EXPECT_TRUE(ImageShown(*i->SubGameI2().mScene, "_root.Board" + std::to_string(n)));
        // With one and two boards laid, the handler is still bound and the plank still covered, by
        // both trigger and picture. At the third, n < 3 turns false and these change together, so
        // no later board can be laid and the plank is free.
        EXPECT_EQ(static_cast<bool>(bridge->GetUseHandler()), n < 3);
        EXPECT_EQ(i->GetPlankTrigg()->IsActive(), n < 3);
        EXPECT_EQ(ImageShown(*i->SubGameI2().mScene, "_root.PlankTrigg.Picture"), n < 3);
    }
    EXPECT_EQ(Count("SND_MI_MBRIDGE_REPAIR"), 3);
    EXPECT_EQ(Said(*i), Text(*i, "AllBoardOK"));

    // The machete, taken from its cell, cuts the roots and keeps to the hand.
    ASSERT_TRUE(ClickButton(machete->GetButton()));
    // The click takes the item out of its cell; a short run lets it reach the pointer before the
    // carried item is asked for.
    RunFor(0.3f);
    ASSERT_EQ(i->GetCarried(), machete);
    // The result is 1 as for the boards, yet the machete is not used up. A result of 1 therefore
    // does not by itself mean that the item is gone.
    EXPECT_EQ(static_cast<int>(i->mRootsTest(*object("Roots"), machete)), 1);
    EXPECT_EQ(i->GetCarried(), machete);
    EXPECT_NE(FindItem(*i, "ThinRoots"), nullptr);
    EXPECT_FALSE(ImageShown(*i->SubGameI2().mScene, "_root.RootsImg"));
    EXPECT_FALSE(object("Roots")->IsActive());
    i->SwitchSubGame(&i->SubGameI3());
    EXPECT_EQ(static_cast<int>(i->mI3RootTest(*object("RootTrigg"), machete)), 1);
    EXPECT_EQ(i->GetCarried(), machete);
    EXPECT_NE(FindItem(*i, "ThickRoot"), nullptr);
    EXPECT_FALSE(object("RootTrigg")->IsActive());
    // The trigger is put out of use by being made inactive and keeps its handler, while the bridge
    // above loses its handler.
    EXPECT_TRUE(static_cast<bool>(object("RootTrigg")->GetUseHandler()));
    ASSERT_NO_FATAL_FAILURE(PutBack(*i));

    // The thick root opens the cenote once; after its search it is refused.
    std::shared_ptr<Item> root = FindItem(*i, "ThickRoot");
    // Finishes the cenote's search by its win handler, without playing it. From then on the first
    // island answers even the right item with 0 and leaves it in place.
    i->mI3WinHO();
    EXPECT_TRUE(i->IsCenoteHODone());
    EXPECT_EQ(static_cast<int>(i->mIslands1Test(*object("I3Island"), root)), 0);
    EXPECT_NE(root, nullptr);

    // A continued game keeps the plank uncovered.
    root.reset();
    const std::shared_ptr<TLocationI> continued = QuitAndContinue(i);
    i = continued;
    ASSERT_NE(i, nullptr);
    // The picture was hidden by the third board before the quit; this looks at the scene built
    // again from the save.
    EXPECT_FALSE(ImageShown(*i->SubGameI2().mScene, "_root.PlankTrigg.Picture"));
    EXPECT_EQ(Stdout(), "");
}

// Plays each workable order of the raft's three items on one location. The stage moves from
// nothing through stalactites to roots, while the plank is a flag of its own and can be laid at
// any point. The raft is whole once the stage is at roots and the plank is placed, whichever came
// last.
TEST_F(LocationITest, EveryOrderOfTheRaftGivesItsTextResultAndCriticalMoment)
{
    const std::shared_ptr<TLocationI> i = StartI();
    ASSERT_NE(i, nullptr);
    i->SwitchSubGame(&i->SubGameI3());
    const std::shared_ptr<ActiveObject> island = i->GetIsland2();
    ASSERT_NE(island, nullptr);
    struct Use {
        const char* mItem;
        int mResult;
        // The text said after the use; empty: none checked.
        const char* mText;
        TLocationI::eRaftStage mStage;
        // Whether this very use puts the critical moments' scene on the major hint screen, which
        // happens at the use that makes the raft whole.
        bool mMoment;
        // The island's hint after, as a scene variable; null: empty.
        const char* mHint;
    };
    struct Order {
        const char* mName;
        std::vector<Use> mUses;
    };
    // Roots need the stalactites first: without them the result is 2 and the stage stays at
    // nothing. In "plank first" the plank leaves the stage at nothing, the stalactites raise it,
    // and the roots both finish the stage and bring the moment. The hint asking for a stick
    // appears just where roots are tied and no plank is laid.
    const Order orders[] = {
        {"stalactites, roots, plank",
         {{"StalsAll", 1, "", TLocationI::RaftStals, false, nullptr},
          {"StalsAll", 0, "", TLocationI::RaftStals, false, nullptr},
          {"ThinRoots", 1, "RaftFinished", TLocationI::RaftRoots, false, "RaftStickNeeded"},
          {"ThinRoots", 2, "", TLocationI::RaftRoots, false, "RaftStickNeeded"},
          {"LongPlank", 1, "RaftStick", TLocationI::RaftRoots, true, nullptr}}},
        {"stalactites, plank, roots",
         {{"StalsAll", 1, "", TLocationI::RaftStals, false, nullptr},
          {"LongPlank", 1, "RaftStick", TLocationI::RaftStals, false, nullptr},
          {"ThinRoots", 1, "RaftFinished", TLocationI::RaftRoots, true, nullptr}}},
        {"roots first",
         {{"ThinRoots", 2, "StalsNeeded", TLocationI::RaftNothing, false, nullptr},
          {"StalsAll", 1, "", TLocationI::RaftStals, false, nullptr},
          {"ThinRoots", 1, "RaftFinished", TLocationI::RaftRoots, false, "RaftStickNeeded"},
          {"LongPlank", 1, "RaftStick", TLocationI::RaftRoots, true, nullptr}}},
        {"plank first",
         {{"LongPlank", 1, "RaftStick", TLocationI::RaftNothing, false, nullptr},
          {"StalsAll", 1, "", TLocationI::RaftStals, false, nullptr},
          {"ThinRoots", 1, "RaftFinished", TLocationI::RaftRoots, true, nullptr}}},
    };
    // A use names its item by text, and the descriptor with that name is used to create it. Each
    // use gets a new item, since an accepted one is consumed; the first order needs the
    // stalactites twice for that reason.
    const sItemDescriptor* descriptors[] = {&TLocationI::kStalsAll, &TLocationI::kThinRoots, &TLocationI::kLongPlank};
    for (const Order& order : orders) {
        SCOPED_TRACE(order.mName);
        // The orders share one location, so the raft is taken apart by writing its saved fields.
        // Those two fields do not cover the island's hint, the text on screen or the finished
        // raft's picture, so these are cleared or waited out as well.
        i->Saved().mRaftStage = TLocationI::RaftNothing;
        i->Saved().mPlankPlaced = false;
        island->SetHint("");
        ClickAway(*i);
        // Long enough for the picture of the previous order's finished raft to go before the next
        // order starts.
        RunFor(6.0f);
        for (const Use& use : order.mUses) {
            SCOPED_TRACE(use.mItem);
            std::shared_ptr<Item> item;
            for (const sItemDescriptor* d : descriptors)
                if (std::string(d->mName) == use.mItem)
                    item = i->CreateItem(*d);
            ASSERT_NE(item, nullptr);
            ASSERT_NE(i->GetMajorHintScreen(), nullptr);
            // The scene is taken off the screen before each use. Otherwise the one set by an
            // earlier use would still be there and a later use would wrongly count as the moment.
            i->GetMajorHintScreen()->SetScene(nullptr);
            EXPECT_EQ(static_cast<int>(i->mIslands2Test(*island, item)), use.mResult);
            // Holds in both directions: a result of 1 must clear the pointer, and a result of 0 or
            // 2 must leave it.
            EXPECT_EQ(item == nullptr, use.mResult == 1) << "consumed only when used";
            EXPECT_EQ(i->GetRaftStage(), use.mStage);
            if (*use.mText != '\0') {
                EXPECT_EQ(Said(*i), Text(*i, use.mText));
            }
            const bool moment = i->GetMajorHintScreen()->GetScene() == i->GetCriticalMoments();
            EXPECT_EQ(moment, use.mMoment);
            EXPECT_EQ(island->GetDescription(), use.mHint ? i->GetScene()->GetString(use.mHint, "") : "");
        }
        // Different ways, one end: every order must leave the plank placed and the stage at roots.
        EXPECT_TRUE(i->IsPlankPlaced());
        EXPECT_EQ(i->GetRaftStage(), TLocationI::RaftRoots);
    }
    EXPECT_EQ(Stdout(), "");
}

// I played by its script to the raft's island, the raft then built by clicks. The picture of the raft finished
// shows for its time although a text follows it at once. An item used up leaves its cell empty, every other item
// keeping its cell (the cells never close up); the next item put into the strip takes the first empty cell.
class LocationIRaftTest : public WalkthroughRunner<TrapPlayer<ChapterLocationFixture>> {
protected:
    // Gives one entry for each group of the strip, with an empty string for a group without items.
    // Empty cells stay in the list, so an index means the same cell before and after an item is
    // used.
    static std::vector<std::string> Cells(TLocationI& i)
    {
        std::vector<std::string> names;
        for (const Inventory::sGroup& group : i.GetInventory()->GetGroups())
            names.push_back(group.mItems.empty() ? std::string() : group.mName);
        return names;
    }
    static int CellOf(TLocationI& i, const std::string& name)
    {
        // Kept in a variable because Cells builds a new vector at each call, and the search and
        // the subtraction need iterators of the same one.
        const std::vector<std::string> cells = Cells(i);
        const auto at = std::find(cells.begin(), cells.end(), name);
        return at == cells.end() ? -1 : static_cast<int>(at - cells.begin());
    }
    // The item clicked in its cell, then the island clicked with it.
    void UseOnIsland(TLocationI& i, const std::string& name)
    {
        const std::shared_ptr<Item> item = ChapterLocationFixture::Held(i, name);
        ASSERT_NE(item, nullptr) << name;
        // An item already on the pointer is not clicked again; the assertion after this block
        // makes sure that one of the two ways left it there.
        if (i.GetCarried() != item) {
            ASSERT_TRUE(ClickButton(item->GetButton())) << name;
            RunFor(0.3f);
        }
        ASSERT_EQ(i.GetCarried(), item) << name << " on the pointer";
        ASSERT_TRUE(ClickObjectButton(*i.GetIsland2())) << name;
        RunFor(0.5f);
        // An empty pointer shows that the island took the item; a refused one would still be
        // carried.
        ASSERT_EQ(i.GetCarried(), nullptr) << name << " used up";
    }
};

// Compares the whole strip, cell by cell, with a copy changed by hand in the way the rule says.
// This catches an item that moves without need as well as a used one that stays.
TEST_F(LocationIRaftTest, TheFinishedRaftShowsItsPictureAndAUsedItemLeavesItsCellEmpty)
{
    ASSERT_NE(Start<TLocationI>(TLocationI::kClassName), nullptr);
    GetCurrentProfile()->SetCurrentLocation(TLocationI::kClassName);
    ASSERT_TRUE(PlayWalkthroughTo("I", "@island-not-whole"));
    // Taken from the top of the screens after the script has run. The script quits and continues
    // on its way, so the location first started may no longer be the one being played.
    const std::shared_ptr<TLocationI> i = std::dynamic_pointer_cast<TLocationI>(App().GetTopScreen());
    ASSERT_NE(i, nullptr);
    RunFor(3.0f);

    const std::vector<std::string> before = Cells(*i);
    const int stals = CellOf(*i, "StalsAll");
    const int roots = CellOf(*i, "ThinRoots");
    // A missing item gives -1, which would become a huge index in the casts below.
    ASSERT_GE(stals, 0);
    ASSERT_GE(roots, 0);
    ASSERT_NO_FATAL_FAILURE(UseOnIsland(*i, "StalsAll"));
    std::vector<std::string> expected = before;
    expected[static_cast<size_t>(stals)].clear();
    EXPECT_EQ(Cells(*i), expected) << "the stalactites' cell empty, the others as they were";

    // The roots taken out and put back away from the strip: they go to the first empty cell.
    ASSERT_TRUE(ClickButton(ChapterLocationFixture::Held(*i, "ThinRoots")->GetButton()));
    RunFor(0.3f);
    MoveTo(512.0f, 300.0f);
    RunFor(0.1f);
    ASSERT_TRUE(PutCarriedItemBackByClick(*i));
    RunFor(2.0f);
    // The roots' own cell is emptied before the first empty one is looked for, as it may be that
    // one. With cells A, empty, ThinRoots, B the roots land in the second cell and leave the third
    // empty; with A, ThinRoots, empty, B they come back to their own.
    expected[static_cast<size_t>(roots)].clear();
    const auto firstEmpty = std::find(expected.begin(), expected.end(), std::string());
    ASSERT_NE(firstEmpty, expected.end());
    *firstEmpty = "ThinRoots";
    EXPECT_EQ(Cells(*i), expected);

    ASSERT_NO_FATAL_FAILURE(UseOnIsland(*i, "ThinRoots"));
    // The plank comes last here, so it makes the raft whole and also has its text said: both claim
    // the player's attention at the same use.
    ASSERT_NO_FATAL_FAILURE(UseOnIsland(*i, "LongPlank"));
    ASSERT_EQ(i->GetRaftStage(), TLocationI::RaftRoots);
    ASSERT_TRUE(i->IsPlankPlaced());
    // The plank's text came after the picture; the picture stays for its time.
    const std::shared_ptr<cFadingSceneScreen> moment = i->GetMajorHintScreen();
    ASSERT_NE(moment, nullptr);
    EXPECT_EQ(moment->GetScene(), i->GetCriticalMoments());
    RunFor(1.0f);
    EXPECT_TRUE(moment->IsActive()) << "the finished raft shows";
    EXPECT_EQ(moment->GetAlpha(), 1.0f);
    // The plank's use already ran 0.5 s, so the first look comes about 1.5 s after the click, with
    // the picture at full alpha, and the second about 5.5 s after it. Code that clicks on after
    // the raft is finished has to wait longer than that; the other tests wait 6 s.
    RunFor(4.0f);
    EXPECT_FALSE(moment->IsActive()) << "gone after its time";
    // The output is searched for this one message and need not be empty, unlike in the tests that
    // compare it with an empty string.
    EXPECT_EQ(Stdout().find("There is no function info"), std::string::npos);
}

// The whole location by its script (walkthroughs/I.script), from the factory's I to J: a new player meets the
// lessons of the doors' games, the searches and the gate's game on the way; one who has seen them plays on.
class LocationIWalkthroughTest : public LocationITest,
                                 public WalkthroughRunner<TrapPlayer<ChapterLocationFixture>>,
                                 public ::testing::WithParamInterface<bool> {
protected:
    bool LessonsSeen() const override { return GetParam(); }
    // Both bases bring a set-up. This names LocationITest's, the one that enters the lessons in
    // the profile when LessonsSeen says so.
    void SetUp() override { LocationITest::SetUp(); }
    void TearDown() override { LocationITest::TearDown(); }
};

// The script does the playing; the list below ties checks to its marks, and each runs when the
// script reaches its mark. Checks share the local variables above the call by reference, so a
// value noted at one mark can be compared at a later one.
TEST_P(LocationIWalkthroughTest, AWalkThroughTheCaveFromTheTrapToJ)
{
    // Held weakly so that the test does not keep the location alive; the check that it has expired
    // would otherwise fail by the test's own doing.
    std::weak_ptr<TLocationI> i = StartI();
    ASSERT_NE(i.lock(), nullptr);
    // Asks for the top screen anew at each call, because the continue in the middle of the script
    // replaces the location. A pointer taken once at the start would go on showing the old one.
    const auto top = [this] {
        const auto location = std::dynamic_pointer_cast<TLocationI>(App().GetTopScreen());
        EXPECT_NE(location, nullptr) << "I on top";
        return location;
    };
    // After a search the HUD changes its layout over several frames, so both conditions are waited
    // for. Mode 0 is then the layout with the inventory.
    const auto settledHud = [&] {
        EXPECT_TRUE(WaitUntil(
            [&] { return !top()->GetMenu()->IsModeTransition() && top()->GetInventory()->IsActive(); }));
        EXPECT_EQ(top()->GetMenu()->GetMode(), 0);
    };
    // Counts that keep growing through the game are noted shortly before the event and compared
    // after it: the traces at the won trap, the swims at the built raft, the departures at the
    // open gate. Each later check expects exactly one more.
    int traces = 0;
    int swims = 0;
    int departures = 0;
    // The I the continue built.
    std::weak_ptr<TLocationI> continued;
    // I held from its last minute on, as the hand-over lets it go, to look at what it left.
    std::shared_ptr<TLocationI> leaving;
    PlayWalkthroughChecking(
        "I",
        {{"@trap-won", [&] { traces = CurrentStatsCollector()->GetCurrent()->mTracesFound; }},
         // The trace found by the player earns its points.
         {"@trace",
          [&] {
              EXPECT_TRUE(top()->IsTraceFound());
              // The player clicks this trace himself, so it is counted; one revealed by the door
              // to I3 is not.
              EXPECT_EQ(CurrentStatsCollector()->GetCurrent()->mTracesFound, traces + 1);
          }},
         {"@doors-open",
          [&] {
              EXPECT_TRUE(top()->IsDoorOpen(0));
              EXPECT_TRUE(top()->IsDoorOpen(1));
              EXPECT_NE(top()->GetArrowI2(), nullptr);
          }},
         // The items come back once the HUD is in its inventory layout again.
         {"@stals-searched",
          [&] {
              EXPECT_TRUE(top()->IsStalsHODone());
              EXPECT_EQ(top()->GetCurrentSubGame(), &top()->SubGameI1());
              EXPECT_TRUE(top()->GetHintStals()->IsDone());
              settledHud();
          }},
         {"@root-cut", [&] { EXPECT_TRUE(top()->IsStepDone(110)); }},
         {"@barrel", [&] { EXPECT_TRUE(top()->IsBarrelCrushed()); }},
         {"@boards", [&] { EXPECT_TRUE(top()->IsStepDone(70)); }},
         {"@bridge",
          [&] {
              EXPECT_EQ(top()->GetBoardsOnBridge(), 3);
              EXPECT_FALSE(top()->GetPlankTrigg()->IsActive());
          }},
         // The continue keeps the own fields and both searches' states.
         {"@continued",
          [&] {
              const std::shared_ptr<TLocationI> location = top();
              ASSERT_NE(location, nullptr);
              // The continue comes back to the sub-scene the player left, not to I1 where a fresh
              // location begins.
              EXPECT_EQ(location->GetCurrentSubGame(), &location->SubGameI2());
              EXPECT_TRUE(location->IsTrapGameWon());
              EXPECT_TRUE(location->IsTraceFound());
              EXPECT_TRUE(location->IsI3Allowed());
              EXPECT_TRUE(location->IsDoorOpen(0));
              EXPECT_TRUE(location->IsDoorOpen(1));
              EXPECT_TRUE(location->IsStalsHODone());
              EXPECT_TRUE(location->IsBarrelCrushed());
              EXPECT_EQ(location->GetBoardsOnBridge(), 3);
              EXPECT_FALSE(location->GetReservedFlag());
              EXPECT_FALSE(location->IsCenoteHODone());
              // The searches carry their own state besides the location's flags, so both are
              // asked: the stalactites' search must come back finished and the cenote's must not.
              EXPECT_TRUE(location->StalsSearch().IsFinished());
              EXPECT_FALSE(location->CenoteSearch().IsFinished());
              EXPECT_TRUE(location->GetHintTrap()->IsDone());
              EXPECT_TRUE(location->GetHintDoor(0)->IsDone());
              // These triggers are built anew by the continue, so their state has to be derived
              // from the restored fields: active for the crushed barrel's rock, inactive for the
              // plank whose bridge is whole.
              ASSERT_NE(location->GetBigRockTrigg(), nullptr);
              EXPECT_TRUE(location->GetBigRockTrigg()->IsActive());
              EXPECT_FALSE(location->GetPlankTrigg()->IsActive());
              for (const char* item : {"StalsAll", "ThickRoot", "LongPlank", "ThinRoots", "Machete"})
                  EXPECT_TRUE(InInventory(*location, item)) << item;
              // Building and restoring both run for a continued location; this makes sure that
              // together they leave each ambient loop scheduled a single time.
              ExpectEachLoopOnce(*location);
          }},
         {"@in-i3",
          [&] {
              EXPECT_EQ(top()->GetCurrentSubGame(), &top()->SubGameI3());
              EXPECT_TRUE(ImageShown(*top()->SubGameI3().mScene, "_root.Islands1"));
          }},
         {"@cenote-searched",
          [&] {
              const std::shared_ptr<TLocationI> location = top();
              EXPECT_TRUE(location->IsCenoteHODone());
              EXPECT_EQ(location->GetCurrentSubGame(), &location->SubGameI3());
              // The islands are swapped as pairs: the first one's object and picture go, the
              // second one's come. A picture left behind would show an island that no longer
              // answers, or the other way round.
              EXPECT_FALSE(location->GetI3Island()->IsActive());
              EXPECT_TRUE(location->GetIsland2()->IsActive());
              EXPECT_FALSE(ImageShown(*location->SubGameI3().mScene, "_root.Islands1"));
              EXPECT_TRUE(ImageShown(*location->SubGameI3().mScene, "_root.Islands2"));
              EXPECT_EQ(System::GetCursorManager()->GetCursor(), 0);
              settledHud();
          }},
         {"@island-not-whole", [&] { EXPECT_FALSE(top()->IsOnIsland()); }},
         {"@raft-built",
          [&] {
              EXPECT_EQ(top()->GetRaftStage(), TLocationI::RaftRoots);
              EXPECT_TRUE(top()->IsPlankPlaced());
              EXPECT_EQ(top()->GetMajorHintScreen()->GetScene(), top()->GetCriticalMoments());
              // Noted after the raft is whole and before the crossing, so the next mark sees the
              // one swim of the crossing.
              swims = Count("SND_MI_SWIM");
          }},
         {"@on-the-island",
          [&] {
              const std::shared_ptr<TLocationI> location = top();
              EXPECT_TRUE(location->IsOnIsland());
              EXPECT_EQ(Count("SND_MI_SWIM"), swims + 1);
              // Crossing is one-way: the object that leads back to I1 and the arrow that points to
              // it are both switched off, which leaves the gate as the way on.
              EXPECT_FALSE(location->GetI1Trigg()->IsActive()) << "no way back";
              EXPECT_FALSE(location->GetArrowI1FromI3()->GetClip()->IsVisible());
              EXPECT_TRUE(location->GetMovedRaft()->IsActive());
              ASSERT_NE(location->GetGatePointer(), nullptr);
              EXPECT_TRUE(location->GetGatePointer()->GetClip()->IsVisible());
          }},
         {"@relief",
          [&] {
              // Kept for the next mark, where the gate's game is on top and top() could not find
              // the location. It is weak, so it does not lengthen the location's life.
              continued = top();
              EXPECT_FALSE(static_cast<bool>(top()->GetI3Relief()->GetClickHandler()));
          }},
         {"@gate-game",
          [&] {
              const auto gate = std::dynamic_pointer_cast<HiddenMatchingElements>(App().GetTopScreen());
              ASSERT_NE(gate, nullptr);
              ASSERT_NE(continued.lock(), nullptr);
              EXPECT_EQ(gate, continued.lock()->GetGateGame());
          }},
         {"@gate-open",
          [&] {
              leaving = top();
              ASSERT_NE(leaving, nullptr);
              // Playing both stages stores 2 in the profile. A skipped game leaves the number as
              // it was, as the gate's own test shows.
              EXPECT_EQ(Profile()->GetInt("TLocationIHiddenMatchingElements", -1), 2) << "both stages kept for I";
              EXPECT_FALSE(leaving->GetGatePointer()->GetClip()->IsVisible());
              ASSERT_NE(leaving->GetArrowJ(), nullptr);
              EXPECT_TRUE(leaving->GetArrowJ()->GetClip()->IsVisible());
              departures = Count(TLocationBase::kNextLocationSound);
          }},
         {"@departure", [&] {
              EXPECT_EQ(Count(TLocationBase::kNextLocationSound), departures + 1);
              const std::shared_ptr<Cutscene> cutscene = leaving->GetCutscene();
              ASSERT_NE(cutscene, nullptr);
              EXPECT_EQ(cutscene->GetDescriptionFile(), TLocationI::kCutscene7);
              std::string noteLocation;
              std::string noteName;
              int noteType = 0;
              ASSERT_TRUE(App().GetNotebookData()->GetLastNote(noteLocation, noteName, noteType));
              EXPECT_EQ(noteLocation, "I1");
              EXPECT_NE(noteName.find("CUTSCENE7_TEXT"), std::string::npos) << noteName;
              // Looked at after every frame until J comes up: while J loads, a busy machine runs many frames,
              // and J's own music may already have begun by the time J is on top.
              const std::shared_ptr<MusicInterface> music = System::GetMusicInterface();
              ASSERT_NE(music, nullptr);
              bool fadedOut = false;
              // Measured by the real clock and not by frames, because the number of frames run
              // while J loads differs from machine to machine.
              const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(3);
              while (std::dynamic_pointer_cast<TLocationJ>(App().GetTopScreen()) == nullptr) {
                  ASSERT_LT(std::chrono::steady_clock::now(), limit) << "J never came up";
                  // A negative fade duration is a song fading out. There may be no current song in
                  // a given frame, and the flag stays set once seen, so it does not matter that
                  // the song has changed before the loop ends.
                  if (const Song* song = music->FindSong(music->GetCurrentSongId()))
                      fadedOut = fadedOut || song->mFadeDuration < 0.0f;
                  Step();
              }
              EXPECT_TRUE(fadedOut) << "the music fades out at the hand-over";
              // The test's strong reference has done its work and is dropped, so that it does not
              // keep the location alive past the hand-over.
              leaving.reset();
          }}});
    // An ASSERT inside a check leaves that check alone and not the test, so a fatal failure among
    // them is picked up here.
    ASSERT_FALSE(HasFatalFailure());
    RunFor(1.0f);
    EXPECT_TRUE(i.expired()) << "I left the screens";
    EXPECT_EQ(Profile()->GetCurrentLocation(), "TLocationJ");
    // With the "New" parameter SetUp enters none of these, so the entries have to come from
    // playing.
    for (const char* game : {SlidersMinigame::kClassName, TRotateGame::kClassName, HiddenMatchingElements::kClassName,
                             HOSubgame::kTutorialDone})
        EXPECT_TRUE(ProfileIsGameCompleted(game)) << game << "'s lesson met";
    EXPECT_EQ(Stdout(), "");
}

// Runs the walkthrough twice and names the runs by the parameter: false gives ".../New" and true
// gives ".../Seen".
INSTANTIATE_TEST_SUITE_P(Lessons, LocationIWalkthroughTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Seen" : "New";
                         });

// Seeded generators: a minute in I1 glints only at I1's clips and plays no tree or animal call; the pickers'
// first runs in I2 after start-up are silent, the next ones play; the fish jump in I2 and never in I1.
TEST_F(LocationITest, TheAmbientLoopsKeepToTheirSubScenes)
{
    // Seeded before the location is built, so that random choices made while it starts are
    // repeatable too.
    SeedGenerators(7);
    // Both flags are static and so outlive a location. If a test run earlier in this process has
    // already used them up, the silent first run cannot be seen again, and the checks for it below
    // are skipped.
    const bool freshProcess = TLocationI::IsTreesFirstCall() && TLocationI::IsAnimalFirstCall();
    const std::shared_ptr<TLocationI> i = StartI();
    ASSERT_NE(i, nullptr);
    ExpectEachLoopOnce(*i);
    const auto ambient = [this] {
        int count = 0;
        for (const std::string& line : SoundLog())
            for (const char* kind : {"SND_COMMON_TREES_", "SND_COMMON_ANIMAL_", "SND_COMMON_BIRD_"})
                count += line.find(kind) != std::string::npos ? 1 : 0;
        return count;
    };
    const auto fishJumps = [this] { return Count("SND_COMMON_FISH_JUMP"); };
    // Emptied after the start, so the minute that follows is judged without the sounds of the
    // start-up.
    ClearSoundLog();
    RunFor(60.0f);
    EXPECT_EQ(ambient(), 0) << "no calls in I1";
    EXPECT_EQ(fishJumps(), 0) << "no fish in I1";
    // Compared with the value read before the start and not with a fixed one, as the flag may
    // already have been used up by an earlier test.
    EXPECT_EQ(TLocationI::IsTreesFirstCall(), freshProcess) << "a run in I1 leaves the flag";
    // Every glint of I1 went to its own clip; the other sub-scenes have none.
    int glinting = 0;
    // A glint hangs as a child on its clip, so a clip with children has been used. All fourteen
    // must have had one within the minute.
    for (int n = 1; n <= 14; ++n)
        if (const auto clip = i->SubGameI1().mScene->GetClip("_root.Particle" + std::to_string(n)))
            glinting += clip->GetChildren().empty() ? 0 : 1;
    EXPECT_EQ(glinting, 14);
    for (TakeUseGamesBase::sSubGame* other : {&i->SubGameI2(), &i->SubGameI3()})
        EXPECT_EQ(other->mScene->FindClip("_root.Particle1", 0), nullptr);
    ExpectEachLoopOnce(*i);

    // I2: the first run of each picker is silent, later ones play.
    i->mWinTrap();
    i->mWinSliders(0);
    // The trap and the first door were won by their handlers just before, so this click changes to
    // I2 at once.
    ClickOn(*i, "_root.I2Door");
    ASSERT_EQ(i->GetCurrentSubGame(), &i->SubGameI2());
    ClearSoundLog();
    const auto calls = [this](const char* kind) {
        int count = 0;
        for (const std::string& line : SoundLog())
            count += line.find(kind) != std::string::npos ? 1 : 0;
        return count;
    };
    // The moment each picker's flag goes, nothing of its kind has played.
    int treesAtFirst = -1;
    // As with the trees, -1 stands for a flag that is still up; 0 or more is the number of calls
    // heard when it went.
    int animalsAtFirst = -1;
    // Runs at most 130 steps of 0.1 s, 13 s in all, and stops once both kinds are read. The steps
    // are short so that the log is read close to the moment a flag goes, before a second run can
    // add a sound.
    for (int k = 0; k < 130 && (treesAtFirst < 0 || animalsAtFirst < 0); ++k) {
        RunFor(0.1f);
        if (treesAtFirst < 0 && !TLocationI::IsTreesFirstCall())
            treesAtFirst = calls("SND_COMMON_TREES_");
        if (animalsAtFirst < 0 && !TLocationI::IsAnimalFirstCall())
            animalsAtFirst = calls("SND_COMMON_ANIMAL_") + calls("SND_COMMON_BIRD_");
    }
    EXPECT_FALSE(TLocationI::IsTreesFirstCall());
    EXPECT_FALSE(TLocationI::IsAnimalFirstCall());
    if (freshProcess) {
        EXPECT_EQ(treesAtFirst, 0) << "the first run of the trees is silent";
        EXPECT_EQ(animalsAtFirst, 0) << "the first run of the animals is silent";
    }
    // The log has not been emptied since I2 was entered, so the counts below take in the steps
    // above as well as these 24 s.
    RunFor(24.0f);
    EXPECT_GE(ambient(), 2) << "the later runs play";
    EXPECT_GE(fishJumps(), 1) << "the fish jump in I2";
    ExpectEachLoopOnce(*i);

    // A scene whose fish answer no wait before the next jump: one jump per run, the loop goes on.
    ASSERT_TRUE(i->SubGameI2().mScene->AddVar("FishJumpNextTime", std::make_shared<sVar>("-20")));
    ClearSoundLog();
    // Called by hand while the loop's own next run is still waiting, so afterwards two are
    // pending: that one and the one this call has scheduled. A jump time below zero must not stop
    // the loop from being scheduled.
    i->mFishAnim(0.0f);
    EXPECT_EQ(fishJumps(), 1);
    EXPECT_EQ(PendingLoops(*i)["TLocationI::mFishAnim"], 2) << "the loop's own and this run's";
    EXPECT_EQ(Stdout(), "");
}

// The gate's golden lids left by the HUD's exit open nothing and start again at the stage left; the end button's
// skip wins and shows the arrow to J without advancing the stage, and a continue keeps the way to J.
TEST_F(LocationITest, TheGatesGameLeftByTheHudsExitOpensNothingAndItsSkipWins)
{
    std::shared_ptr<TLocationI> i = StartI();
    ASSERT_NE(i, nullptr);
    // The key is the location's name followed by the game's. It is set to 1 before any game is
    // made, which is why the first one opened below starts at stage 1.
    const std::string key = "TLocationIHiddenMatchingElements";
    Profile()->SetInt(key, 1);
    // The raft whole and crossed, by its handlers.
    i->SwitchSubGame(&i->SubGameI3());
    i->mI3WinHO();
    // The order matters: roots are refused until the stalactites are in place. With the plank
    // last, each of the three gives 1 and the raft is whole after the loop.
    for (const sItemDescriptor* d : {&TLocationI::kStalsAll, &TLocationI::kThinRoots, &TLocationI::kLongPlank}) {
        std::shared_ptr<Item> item = i->CreateItem(*d);
        ASSERT_EQ(static_cast<int>(i->mIslands2Test(*i->GetIsland2(), item)), 1) << d->mName;
    }
    // The finished raft's picture has to go and the last text be clicked away before the island
    // takes the click that crosses.
    RunFor(6.0f);
    ClickAway(*i);
    ClickOn(*i, "_root.Island2");
    ASSERT_TRUE(i->IsOnIsland());
    RunFor(2.0f);

    // Gives null when the game does not come up, which the callers assert on; the extra run is
    // made just when there is a game to wait for.
    const auto open = [&]() -> std::shared_ptr<HiddenMatchingElements> {
        ClickOn(*i, "_root.I3Gate");
        std::shared_ptr<HiddenMatchingElements> game = WaitForTop<HiddenMatchingElements>();
        if (game)
            RunFor(2.6f);
        return game;
    };
    std::shared_ptr<HiddenMatchingElements> game = open();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetStage(), 1);
    ASSERT_TRUE(ClickButton(game->GetMenu()->GetExitMinigameButton()));
    RunFor(4.0f);
    ASSERT_EQ(App().GetTopScreen(), i);
    EXPECT_FALSE(i->GetArrowJ()->GetClip()->IsVisible()) << "leaving opens nothing";
    // The gate keeps the handler that opens its game, so leaving by the exit lets the player try
    // again.
    EXPECT_EQ(HandlerName(i->GetI3Gate()->GetClickHandler()), "TLocationI::mI3GateClick");
    EXPECT_EQ(Profile()->GetInt(key, -1), 1);

    std::shared_ptr<HiddenMatchingElements> again = open();
    // The gate keeps one game and launches it again, unlike the doors in I1, whose launcher makes
    // a new one each time.
    ASSERT_EQ(again, game) << "the game made once is launched again";
    EXPECT_EQ(again->GetStage(), 1) << "a relaunch starts the stage left";
    const std::shared_ptr<TMenuWidget> menu = again->GetMenu();
    // The end button becomes available after a while of play; up to 80 s of game time are allowed
    // for it.
    for (int k = 0; k < 80 && !menu->IsEndButtonAvailable(); ++k)
        RunFor(1.0f);
    ASSERT_TRUE(menu->IsEndButtonAvailable());
    RunFor(0.5f);
    ASSERT_TRUE(ClickButton(menu->GetEndButton()));
    RunFor(5.0f);
    ASSERT_EQ(App().GetTopScreen(), i);
    EXPECT_TRUE(i->GetArrowJ()->GetClip()->IsVisible()) << "a skip opens the gate";
    // Winning swaps the gate's handler, so the next click on it leads to J and no longer to the
    // game.
    EXPECT_EQ(HandlerName(i->GetI3Gate()->GetClickHandler()), "TLocationI::mI3GateClickNextLocation");
    EXPECT_EQ(Profile()->GetInt(key, -1), 1) << "the stage is not advanced";

    // A game saved after the gate's minigame comes back with the arrow and the departure bound by name.
    game.reset();
    // Both pointers name the same game; the test lets go of them so that it does not keep the old
    // game alive across the quit.
    again.reset();
    i = QuitAndContinue(i);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->GetCurrentSubGame(), &i->SubGameI3());
    EXPECT_TRUE(i->IsOnIsland());
    // The arrow and the departure therefore have to come back from the save and cannot depend on a
    // game object.
    EXPECT_EQ(i->GetGateGame(), nullptr) << "the gate's game is not saved";
    ASSERT_NE(i->GetArrowJ(), nullptr);
    EXPECT_TRUE(i->GetArrowJ()->GetClip()->IsVisible());
    EXPECT_EQ(HandlerName(i->GetI3Gate()->GetClickHandler()), "TLocationI::mI3GateClickNextLocation");
    EXPECT_EQ(Stdout(), "");
}

// A damaged save of I (cut anywhere, or a byte changed among I's own fields at its end) never crashes the build: I
// comes up either restored or fresh, with its objects and the machete.
using LocationIDamagedSaveTest = LocationITest;

TEST_F(LocationIDamagedSaveTest, ACutOrChangedSaveBuildsIFreshOrRestored)
{
    std::shared_ptr<TLocationI> i = StartI();
    ASSERT_NE(i, nullptr);
    i->mWinTrap();
    i->mWinSliders(0);
    // The in-game menu's exit writes the save.
    const std::shared_ptr<TMenuWidget> hud = i->GetMenu();
    ASSERT_NE(hud, nullptr);
    // Escape opens the HUD's menu, and the exit has to be confirmed with the yes button before the
    // main menu comes up.
    PressKey(kEscape);
    Step();
    ASSERT_TRUE(ClickButton(hud->GetExitButton()));
    Step();
    ASSERT_TRUE(ClickButton(hud->GetYesButton()));
    ASSERT_NE(WaitForTop<TMenuScreen>(), nullptr);
    // The test's reference is dropped and some frames run, so the old location is out of the way
    // before its save is read.
    i.reset();
    RunFor(0.5f);
    const std::string path = WStringToUTF8(GetProfileFilePath("Profile_01.locsave"));
    std::string original;
    {
        // Binary mode keeps the bytes as they are, and the block closes the file before it is
        // written again below.
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.good()) << path;
        original.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Sizes are unsigned, so the subtractions below, the largest being 97, would wrap round on a
    // shorter save.
    ASSERT_GT(original.size(), 200u);
    std::vector<std::pair<std::string, std::string>> copies;
    // From an empty file to one lacking its last byte. For a save of 900 bytes the cuts are at 0,
    // 20, 300, 450, 840 and 899.
    for (size_t cut : {size_t(0), size_t(20), original.size() / 3, original.size() / 2, original.size() - 60,
                       original.size() - 1})
        copies.emplace_back(original.substr(0, cut), "cut to " + std::to_string(cut));
    for (size_t back : {size_t(1), size_t(7), size_t(19), size_t(41), size_t(97)}) {
        std::string copy = original;
        // XOR with a value other than zero changes the byte whatever it was. Counted from the end,
        // 7 in a save of 900 bytes is byte 893.
        copy[copy.size() - back] = static_cast<char>(copy[copy.size() - back] ^ 0x5A);
        copies.emplace_back(copy, "byte " + std::to_string(copy.size() - back) + " changed");
    }
    SetStrictLookups(false);
    for (const auto& copy : copies) {
        SCOPED_TRACE(copy.second);
        {
            // The earlier copy is replaced entirely, and the inner block closes the file so that
            // its bytes are written out before the location reads it.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << copy.first;
        }
        std::shared_ptr<TLocationI> again = StartI();
        ASSERT_NE(again, nullptr);
        EXPECT_NE(again->GetDoor(0), nullptr);
        EXPECT_NE(again->GetI3Gate(), nullptr);
        EXPECT_TRUE(InInventory(*again, "Machete"));
        EXPECT_FALSE(again->GetReservedFlag());
        // A changed byte could give a number that no stage has; the stage must stay within the
        // three from nothing to roots, 0 to 2.
        const int raft = static_cast<int>(again->GetRaftStage());
        EXPECT_TRUE(raft >= 0 && raft <= 2) << raft;
        // The save holds a won trap and an open first door, a fresh location neither. An open door
        // without a won trap would mean that the fields were restored in part.
        EXPECT_TRUE(!again->IsDoorOpen(0) || again->IsTrapGameWon()) << "restored whole or fresh";
        // Taken off the screens, released and given some frames, so the next copy is not loaded
        // beside the location built from this one.
        App().PopScreen();
        again.reset();
        RunFor(0.5f);
    }
}

} // namespace
} // namespace Mivo
