// Location I as a player meets it: the trap that wakes I1, the two doors and their games, the trace before I3,
// the barrel, bridge, roots and raft, both searches, the gate and the hand-over to J; its own fields through a
// quit and continue, and its ambient loops.
#include "ChapterLocationFixture.h"
#include "minigames/TrapGameFixture.h"

#include "app/MivoAppBase.h"
#include "game/frontend/ProfileManager.h"
#include "game/core/ObjectsContainer.h"
#include "tools/qm-data/LocationIData.h"
#include "app/ICursorManager.h"
#include "bindings/FunctionInfoRecord.h"
#include "scene/Command.h"
#include "scene/CommandManager.h"
#include "app/System.h"
#include "app/TextUtils.h"
#include "sound/MusicInterface.h"
#include "game/core/Hint.h"
#include "game/core/ScreensManager.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/MinigamePointer.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/GameStatsCollector.h"
#include "game/frontend/NotebookData.h"
#include "game/locations/LocationI.h"
#include "game/locations/LocationJ.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TrapMiniGame.h"
#include "scene/FaderInf.h"
#include "scene/SceneVar.h"
#include "scene/ImageExRenderable.h"
#include "support/HiddenMatchingDriver.h"
#include "support/RotateDriver.h"
#include "support/SlidersFixture.h"
#include "widgets/ButtonEx.h"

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
    if (!handler)
        return std::string();
    nsFunctionInfo::sFunWrapperImpl<Sig> wrapper(&handler);
    const nsFunctionInfo::cFunctionInfoBase* record = nsFunctionInfo::cFunctionInfoBase::FindByTarget(wrapper);
    return record != nullptr ? record->GetName() : "(unregistered)";
}

// The trap's player on the chapter locations' fixture.
class LocationITest : public TrapPlayer<ChapterLocationFixture> {
protected:
    void SetUp() override
    {
        TrapPlayer<ChapterLocationFixture>::SetUp();
        if (HasFatalFailure())
            return;
        // The lessons seen: the tests play the games themselves.
        for (const char* game : {TrapMiniGame::kClassName, SlidersMinigame::kClassName, TRotateGame::kClassName,
                                 HiddenMatchingElements::kClassName, HOSubgame::kTutorialDone})
            ProfileAddCompletedGame(game);
    }

    std::shared_ptr<TLocationI> StartI() { return Start<TLocationI>("TLocationI"); }

    // How often the sound was started (the trap's player only answers whether it was).
    int Count(const std::string& sound) const { return ChapterLocationFixture::Played(sound); }

    static bool ImageShown(Scene& scene, const std::string& path)
    {
        const auto image = scene.GetContentAs<TImageExRenderable>(path);
        return image && image->IsVisible();
    }

    // The text id of the scene variable of the current sub-scene.
    static std::string Text(TLocationI& i, const std::string& variable)
    {
        return i.GetScene()->GetString(variable, "");
    }

    // The text id of the message that is up.
    static std::string Said(TLocationI& i)
    {
        return i.GetHintHint() && i.GetHintHint()->IsShowing() ? i.GetHintHint()->GetText() : std::string();
    }

    // A click on the message of the sub-scene on top: it goes, and so does a reveal's highlight.
    void ClickAway(TLocationI& i)
    {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        i.GetHintRect(x, y, width, height);
        Click(x + width / 2.0f, y + height / 2.0f);
        RunFor(0.5f);
    }

    // "M1" clicked, the trap game played or skipped, back in I1.
    void WinTrap(TLocationI& i, bool byClicks)
    {
        const int screens = App().GetScreenCount();
        ClickOn(i, "_root.M1");
        const std::shared_ptr<TrapMiniGame> trap = WaitForTop<TrapMiniGame>();
        ASSERT_NE(trap, nullptr);
        EXPECT_EQ(trap, i.GetTrapGame());
        RunFor(2.5f);
        EXPECT_EQ(App().GetScreenCount(), screens + 1) << "one minigame at a time";
        if (!byClicks) {
            trap->Skip();
        } else {
            // Each stage by its solution's steps, then out through the last column.
            for (int round = 0; round < 5 && !i.IsTrapGameWon(); ++round) {
                for (int k = 0; k < 300 && !(trap->GetBoard().IsBuilt() && !trap->IsMoveRunning()); ++k)
                    RunFor(0.1f);
                const int stage = trap->GetStage();
                ASSERT_TRUE(PlayMainSteps(*trap)) << "stage " << stage;
                ASSERT_TRUE(WalkToLastColumn(*trap)) << "stage " << stage;
                for (int k = 0; k < 300 && trap->GetStage() == stage && !i.IsTrapGameWon(); ++k)
                    RunFor(0.1f);
            }
        }
        RunFor(4.0f);
        ASSERT_EQ(App().GetTopScreen().get(), &i);
        ASSERT_TRUE(i.IsTrapGameWon());
    }

    // The door clicked and its game won: the sliders by their moves, the pipes along their way.
    void OpenDoor(TLocationI& i, int door)
    {
        ClickOn(i, door == 0 ? "_root.I2Door" : "_root.I3Door");
        if (door == 0) {
            // The sliders' own scene still lacks a clip its game asks for; that is not I's to mend.
            SetStrictLookups(false);
            const std::shared_ptr<SlidersMinigame> sliders = WaitForTop<SlidersMinigame>();
            ASSERT_NE(sliders, nullptr);
            EXPECT_EQ(sliders->GetInstanceName(), "Third");
            RunFor(2.5f);
            const auto click = [this](int id) { return ClickWidget(id); };
            const auto run = [this](float s) { RunFor(s); };
            for (int stage = 0; stage < 10 && !sliders->HasEnded(); ++stage)
                ASSERT_TRUE(SlidersDriver::PlayStage(*sliders, click, run)) << "stage " << stage;
        } else {
            const std::shared_ptr<TRotateGame> rotate = WaitForTop<TRotateGame>();
            ASSERT_NE(rotate, nullptr);
            EXPECT_EQ(rotate->GetSceneFile(), TLocationI::kRotateScene);
            RunFor(2.5f);
            for (int stage = 0; stage < 5 && !rotate->IsAllDone(); ++stage) {
                ASSERT_TRUE(SolveRotateStage(
                    *rotate, [this](int id) { return ClickWidget(id); }, [this](float s) { RunFor(s); }));
                if (!rotate->IsAllDone())
                    RunFor(3.2f);
            }
        }
        RunFor(4.0f);
        SetStrictLookups(true);
        ASSERT_EQ(App().GetTopScreen().get(), &i);
        ASSERT_TRUE(i.IsDoorOpen(door)) << door;
    }

    // Clicks the search's elements one by one until it is over.
    void PlaySearch(TLocationI& i, HOSubgame& search)
    {
        for (int k = 0; k < 1000 && !(search.GetList() && search.GetList()->IsActive()); ++k)
            Step();
        ASSERT_EQ(i.GetCurrentSubGame(), &search.GetSubGame());
        ASSERT_NE(search.GetSubGame().mContainer, nullptr);
        const ObjectsContainer::ObjectList objects = search.GetSubGame().mContainer->GetObjectList();
        int clicked = 0;
        for (const std::shared_ptr<BaseObject>& object : objects) {
            const auto element = std::dynamic_pointer_cast<Item>(object);
            if (!element || element->GetName().compare(0, 7, "Element") != 0)
                continue;
            ASSERT_TRUE(ClickButton(element->GetButton())) << element->GetName();
            RunFor(3.0f);
            ++clicked;
        }
        EXPECT_EQ(clicked, DataGen::kISearchElements);
        RunFor(1.0f);
    }

    // The items of that name in the sub-scene's objects.
    static int CountItems(TakeUseGamesBase::sSubGame& subGame, const std::string& name)
    {
        int count = 0;
        for (const std::shared_ptr<BaseObject>& object : subGame.mObjects)
            if (const auto item = std::dynamic_pointer_cast<Item>(object); item && item->GetName() == name)
                ++count;
        return count;
    }
};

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
    EXPECT_FALSE(i->GetArrowJ() == nullptr);
    EXPECT_FALSE(i->GetBigRockTrigg()->IsActive());
    EXPECT_FALSE(i->GetIsland2()->IsActive());
    EXPECT_FALSE(i->GetMovedRaft()->IsActive());
    EXPECT_NE(FindItem(*i, "Stone"), nullptr);
    EXPECT_NE(FindItem(*i, "LongPlank"), nullptr);
    const auto& discovered = App().GetNotebookData()->GetDiscoveredLocations();
    EXPECT_NE(std::find(discovered.begin(), discovered.end(), "I1"), discovered.end());

    // Before the trap: the doors and the stalactites answer with their texts only.
    const int screens = App().GetScreenCount();
    for (const char* object : {"_root.I2Door", "_root.I3Door", "_root.BrokenStals"}) {
        SCOPED_TRACE(object);
        ClickOn(*i, object);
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
    EXPECT_EQ(HandlerName(i->GetDoor(0)->GetClickHandler()), "TLocationI::mGate1Click");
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
        int mDoor;
        int mSlot;
        bool mSliders;
    };
    for (const Case& c : {Case{-1, 0, true}, Case{5, 1, false}, Case{0, 0, true}}) {
        SCOPED_TRACE(c.mDoor);
        const std::shared_ptr<GamesBase> before = i->GetDoorGame(c.mSlot);
        i->LaunchDoorGame(c.mDoor);
        const std::shared_ptr<GamesBase> game = i->GetDoorGame(c.mSlot);
        ASSERT_NE(game, nullptr);
        EXPECT_NE(game, before);
        if (c.mSliders) {
            const auto sliders = std::dynamic_pointer_cast<SlidersMinigame>(game);
            ASSERT_NE(sliders, nullptr);
            EXPECT_EQ(sliders->GetInstanceName(), TLocationI::kSlidersInstance);
            SetStrictLookups(false);
        } else {
            const auto rotate = std::dynamic_pointer_cast<TRotateGame>(game);
            ASSERT_NE(rotate, nullptr);
            EXPECT_EQ(rotate->GetSceneFile(), TLocationI::kRotateScene);
        }
        for (int k = 0; k < 100 && App().GetTopScreen() != game; ++k)
            Step();
        ASSERT_EQ(App().GetTopScreen(), game);
        RunFor(2.5f);
        // The HUD's exit leaves the door shut.
        ASSERT_TRUE(ClickButton(game->GetMenu()->GetExitMinigameButton()));
        RunFor(4.0f);
        SetStrictLookups(true);
        ASSERT_EQ(App().GetTopScreen().get(), i.get());
        EXPECT_FALSE(i->IsDoorOpen(c.mSlot));
    }

    // A door won twice acts once.
    i->mWinSliders(0);
    EXPECT_TRUE(i->IsDoorOpen(0));
    EXPECT_TRUE(i->GetHintDoor(0)->IsDone());
    EXPECT_FALSE(ImageShown(*i->SubGameI1().mScene, "_root.Gate1"));
    const std::string marker = Text(*i, "StatuteHint2");
    i->GetDoor(0)->SetHint(marker);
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
    const int traces = stats->GetCurrent()->mTracesFound;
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
    ClickOn(*i, "_root.I3Door");
    EXPECT_EQ(i->GetCurrentSubGame(), &i->SubGameI3());
    ClickOn(*i, "_root.I1Trigg");
    ClickOn(*i, "_root.I2Door");
    EXPECT_EQ(i->GetCurrentSubGame(), &i->SubGameI2());
    ClickOn(*i, "_root.Shelf");
    EXPECT_EQ(i->GetCurrentSubGame(), &i->SubGameI1());
    EXPECT_EQ(Stdout(), "");
}

TEST_F(LocationITest, TheUseHandlersTakeTheirItemsOnly)
{
    const std::shared_ptr<TLocationI> i = StartI();
    ASSERT_NE(i, nullptr);
    const auto object = [](const char* name) {
        const std::shared_ptr<ActiveObject> found = Object(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    };
    std::shared_ptr<Item> machete = FindItem(*i, "Machete");
    ASSERT_NE(machete, nullptr);
    struct Case {
        eUseResult (TLocationI::*mHandler)(ActiveObject&, std::shared_ptr<Item>&);
        const char* mObject;
        const char* mItem;
        int mResult;
    };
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
        std::shared_ptr<Item> item = FindItem(*i, c.mItem);
        ASSERT_NE(item, nullptr);
        const std::shared_ptr<ActiveObject> target = object(c.mObject);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(static_cast<int>(((*i).*(c.mHandler))(*target, item)), c.mResult);
        EXPECT_NE(item, nullptr) << "a refused item stays";
    }

    // The stone crushes the barrel into exactly three boards.
    std::shared_ptr<Item> stone = FindItem(*i, "Stone");
    EXPECT_EQ(static_cast<int>(i->mBarrelTest(*object("Barrel"), stone)), 1);
    EXPECT_EQ(stone, nullptr) << "used up";
    EXPECT_EQ(CountItems(i->SubGameI1(), "Board"), 3);
    EXPECT_TRUE(i->IsBarrelCrushed());
    EXPECT_TRUE(i->GetBigRockTrigg()->IsActive());
    EXPECT_TRUE(ImageShown(*i->SubGameI1().mScene, "_root.BigRock"));
    std::shared_ptr<Item> other = FindItem(*i, "LongPlank");
    EXPECT_EQ(static_cast<int>(i->mBarrelTest(*object("Barrel"), machete)), 0) << "the crushed barrel warns no more";
    EXPECT_EQ(static_cast<int>(i->mBarrelTest(*object("Barrel"), other)), 0);

    // Three boards on the bridge clear its handler, uncover the plank and say so.
    std::vector<std::shared_ptr<Item>> boards;
    for (const std::shared_ptr<BaseObject>& o : i->SubGameI1().mObjects)
        if (const auto board = std::dynamic_pointer_cast<Item>(o); board && board->GetName() == "Board")
            boards.push_back(board);
    ASSERT_EQ(boards.size(), 3u);
    i->SwitchSubGame(&i->SubGameI2());
    const std::shared_ptr<ActiveObject> bridge = object("Bridge");
    ClearSoundLog();
    for (int n = 1; n <= 3; ++n) {
        std::shared_ptr<Item> board = boards[static_cast<size_t>(n - 1)];
        EXPECT_EQ(static_cast<int>(i->mBridgeTest(*bridge, board)), 1);
        EXPECT_EQ(board, nullptr);
        EXPECT_EQ(i->GetBoardsOnBridge(), n);
        EXPECT_TRUE(ImageShown(*i->SubGameI2().mScene, "_root.Board" + std::to_string(n)));
        EXPECT_EQ(static_cast<bool>(bridge->GetUseHandler()), n < 3);
        EXPECT_EQ(i->GetPlankTrigg()->IsActive(), n < 3);
    }
    EXPECT_EQ(Count("SND_MI_MBRIDGE_REPAIR"), 3);
    EXPECT_EQ(Said(*i), Text(*i, "AllBoardOK"));

    // The machete cuts the roots and keeps to the hand.
    i->GetCarriedRef() = machete;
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
    EXPECT_TRUE(static_cast<bool>(object("RootTrigg")->GetUseHandler()));
    i->PutBackCarriedItem();

    // The thick root opens the cenote once; after its search it is refused.
    std::shared_ptr<Item> root = FindItem(*i, "ThickRoot");
    i->mI3WinHO();
    EXPECT_TRUE(i->IsCenoteHODone());
    EXPECT_EQ(static_cast<int>(i->mIslands1Test(*object("I3Island"), root)), 0);
    EXPECT_NE(root, nullptr);
    EXPECT_EQ(Stdout(), "");
}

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
        bool mMoment;
        // The island's hint after, as a scene variable; null: empty.
        const char* mHint;
    };
    struct Order {
        const char* mName;
        std::vector<Use> mUses;
    };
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
    const sItemDescriptor* descriptors[] = {&TLocationI::kStalsAll, &TLocationI::kThinRoots, &TLocationI::kLongPlank};
    for (const Order& order : orders) {
        SCOPED_TRACE(order.mName);
        i->ClearProgress();
        island->SetHint("");
        ClickAway(*i);
        RunFor(6.0f);
        for (const Use& use : order.mUses) {
            SCOPED_TRACE(use.mItem);
            std::shared_ptr<Item> item;
            for (const sItemDescriptor* d : descriptors)
                if (std::string(d->mName) == use.mItem)
                    item = i->CreateItem(*d);
            ASSERT_NE(item, nullptr);
            ASSERT_NE(i->GetMajorHintScreen(), nullptr);
            i->GetMajorHintScreen()->SetScene(nullptr);
            EXPECT_EQ(static_cast<int>(i->mIslands2Test(*island, item)), use.mResult);
            EXPECT_EQ(item == nullptr, use.mResult == 1) << "consumed only when used";
            EXPECT_EQ(i->GetRaftStage(), use.mStage);
            if (*use.mText != '\0') {
                EXPECT_EQ(Said(*i), Text(*i, use.mText));
            }
            const bool moment = i->GetMajorHintScreen()->GetScene() == i->GetCriticalMoments();
            EXPECT_EQ(moment, use.mMoment);
            EXPECT_EQ(island->GetDescription(), use.mHint ? i->GetScene()->GetString(use.mHint, "") : "");
        }
        EXPECT_TRUE(i->IsPlankPlaced());
        EXPECT_EQ(i->GetRaftStage(), TLocationI::RaftRoots);
    }
    EXPECT_EQ(Stdout(), "");
}

// The registered name of a command's action; empty for none, "(unregistered)" for a transient one.
std::string ActionName(const std::shared_ptr<TCommand>& command)
{
    if (!command || !command->mAction)
        return std::string();
    std::function<void()> action = command->mAction;
    nsFunctionInfo::sFunWrapperImpl<void()> wrapper(&action);
    const nsFunctionInfo::cFunctionInfoBase* record = nsFunctionInfo::cFunctionInfoBase::FindByTarget(wrapper);
    return record != nullptr ? record->GetName() : "(unregistered)";
}

// How many commands of the location, pending or tracked, run each of its ten loops.
std::map<std::string, int> PendingLoops(TLocationI& i)
{
    std::map<std::string, int> loops;
    std::set<TCommand*> seen;
    const auto count = [&](const std::shared_ptr<TCommand>& command) {
        if (!command || command->IsFinished() || !seen.insert(command.get()).second)
            return;
        const std::string name = ActionName(command);
        if (name.find("TLocationI::m") == 0)
            ++loops[name];
    };
    for (const auto& command : i.GetTrackedCommands())
        count(command);
    for (const auto& command : i.GetCommandManager().GetCommands())
        count(command);
    return loops;
}

void ExpectEachLoopOnce(TLocationI& i)
{
    const std::map<std::string, int> loops = PendingLoops(i);
    for (const char* loop : {"mMakeTreesSound", "mMakeAnimalSound", "mI1ParticleEff1", "mI1ParticleEff2",
                             "mI1ParticleEff3", "mI1ParticleEff4", "mI1ParticleEff5", "mI1ParticleEff6",
                             "mI1ParticleEff7", "mFishAnim"}) {
        const auto found = loops.find(std::string("TLocationI::") + loop);
        EXPECT_EQ(found == loops.end() ? 0 : found->second, 1) << loop;
    }
}

// The whole location by a player's clicks: the trap by its solution, the doors' games, both searches with a quit
// and continue between them, the raft, the relief, the gate's game, the departure and cutscene 7 to J.
TEST_F(LocationITest, AWalkThroughTheCaveFromTheTrapToJ)
{
    std::shared_ptr<TLocationI> i = StartI();
    ASSERT_NE(i, nullptr);
    ASSERT_NO_FATAL_FAILURE(WinTrap(*i, true));
    EXPECT_EQ(Stdout(), "");

    // The trace found by the player earns its points.
    const std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector();
    ASSERT_NE(stats, nullptr);
    const int traces = stats->GetCurrent()->mTracesFound;
    ClickOn(*i, "_root.I1Trace");
    EXPECT_TRUE(i->IsTraceFound());
    EXPECT_EQ(stats->GetCurrent()->mTracesFound, traces + 1);
    ClickAway(*i);
    RunFor(3.0f);

    ASSERT_NO_FATAL_FAILURE(OpenDoor(*i, 0));
    ASSERT_NO_FATAL_FAILURE(OpenDoor(*i, 1));
    EXPECT_TRUE(i->GetArrowI2() != nullptr);

    // The stalactites' search; the items come back once the HUD is in its inventory layout again.
    ClickOn(*i, "_root.BrokenStals");
    RunFor(0.5f);
    ASSERT_NO_FATAL_FAILURE(PlaySearch(*i, i->StalsSearch()));
    EXPECT_TRUE(i->IsStalsHODone());
    EXPECT_EQ(i->GetCurrentSubGame(), &i->SubGameI1());
    EXPECT_TRUE(i->GetHintStals()->IsDone());
    for (int k = 0; k < 200 && (i->GetMenu()->IsModeTransition() || !i->GetInventory()->IsActive()); ++k)
        RunFor(0.1f);
    EXPECT_EQ(i->GetMenu()->GetMode(), 0);
    EXPECT_TRUE(i->GetInventory()->IsActive());
    RunFor(2.5f);
    ASSERT_NO_FATAL_FAILURE(PickUp(*i, "StalsAll"));

    // I3: the stone, and the machete on the root.
    ClickOn(*i, "_root.I3Door");
    ASSERT_EQ(i->GetCurrentSubGame(), &i->SubGameI3());
    ASSERT_NO_FATAL_FAILURE(PickUp(*i, "Stone"));
    ASSERT_NO_FATAL_FAILURE(UseItemOn(*i, "Machete", "_root.RootTrigg"));
    EXPECT_TRUE(i->IsStepDone(110));
    i->PutBackCarriedItem();
    RunFor(1.0f);
    ASSERT_NO_FATAL_FAILURE(PickUp(*i, "ThickRoot"));

    // I1: the stone on the barrel, the three boards.
    ClickOn(*i, "_root.I1Trigg");
    ASSERT_NO_FATAL_FAILURE(UseItemOn(*i, "Stone", "_root.Barrel"));
    ASSERT_TRUE(i->IsBarrelCrushed());
    RunFor(1.0f);
    {
        // Held only while they are picked: the quit below must let them go with the location.
        std::vector<std::shared_ptr<Item>> boards;
        for (const std::shared_ptr<BaseObject>& o : i->SubGameI1().mObjects)
            if (const auto board = std::dynamic_pointer_cast<Item>(o); board && board->GetName() == "Board")
                boards.push_back(board);
        ASSERT_EQ(boards.size(), 3u);
        for (const std::shared_ptr<Item>& board : boards) {
            ASSERT_TRUE(ClickButton(board->GetButton()));
            RunFor(2.0f);
        }
    }
    EXPECT_TRUE(i->IsStepDone(70));

    // I2: the boards mend the bridge, the plank is free, the machete cuts the roots.
    ClickOn(*i, "_root.I2Door");
    ASSERT_EQ(i->GetCurrentSubGame(), &i->SubGameI2());
    for (int n = 0; n < 3; ++n)
        ASSERT_NO_FATAL_FAILURE(UseItemOn(*i, "Board", "_root.Bridge")) << n;
    EXPECT_EQ(i->GetBoardsOnBridge(), 3);
    EXPECT_FALSE(i->GetPlankTrigg()->IsActive());
    RunFor(3.0f);
    ASSERT_NO_FATAL_FAILURE(PickUp(*i, "LongPlank"));
    ASSERT_NO_FATAL_FAILURE(UseItemOn(*i, "Machete", "_root.Roots"));
    i->PutBackCarriedItem();
    RunFor(1.0f);
    ASSERT_NO_FATAL_FAILURE(PickUp(*i, "ThinRoots"));
    RunFor(3.0f);

    // A quit and continue between the searches keeps the own fields and both searches' states.
    i = QuitAndContinue(i);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->GetCurrentSubGame(), &i->SubGameI2());
    EXPECT_TRUE(i->IsTrapGameWon());
    EXPECT_TRUE(i->IsTraceFound());
    EXPECT_TRUE(i->IsI3Allowed());
    EXPECT_TRUE(i->IsDoorOpen(0));
    EXPECT_TRUE(i->IsDoorOpen(1));
    EXPECT_TRUE(i->IsStalsHODone());
    EXPECT_TRUE(i->IsBarrelCrushed());
    EXPECT_EQ(i->GetBoardsOnBridge(), 3);
    EXPECT_FALSE(i->GetReservedFlag());
    EXPECT_FALSE(i->IsCenoteHODone());
    EXPECT_TRUE(i->StalsSearch().IsFinished());
    EXPECT_FALSE(i->CenoteSearch().IsFinished());
    EXPECT_TRUE(i->GetHintTrap()->IsDone());
    EXPECT_TRUE(i->GetHintDoor(0)->IsDone());
    ASSERT_NE(i->GetBigRockTrigg(), nullptr);
    EXPECT_TRUE(i->GetBigRockTrigg()->IsActive());
    EXPECT_FALSE(i->GetPlankTrigg()->IsActive());
    for (const char* item : {"StalsAll", "ThickRoot", "LongPlank", "ThinRoots", "Machete"})
        EXPECT_TRUE(InInventory(*i, item)) << item;
    ExpectEachLoopOnce(*i);

    // I3: the thick root opens the cenote's search.
    ClickOn(*i, "_root.Shelf");
    ClickOn(*i, "_root.I3Door");
    ASSERT_EQ(i->GetCurrentSubGame(), &i->SubGameI3());
    EXPECT_TRUE(ImageShown(*i->SubGameI3().mScene, "_root.Islands1"));
    ASSERT_NO_FATAL_FAILURE(UseItemOn(*i, "ThickRoot", "_root.I3Island"));
    ASSERT_NO_FATAL_FAILURE(PlaySearch(*i, i->CenoteSearch()));
    EXPECT_TRUE(i->IsCenoteHODone());
    EXPECT_EQ(i->GetCurrentSubGame(), &i->SubGameI3());
    EXPECT_FALSE(i->GetI3Island()->IsActive());
    EXPECT_TRUE(i->GetIsland2()->IsActive());
    EXPECT_FALSE(ImageShown(*i->SubGameI3().mScene, "_root.Islands1"));
    EXPECT_TRUE(ImageShown(*i->SubGameI3().mScene, "_root.Islands2"));
    EXPECT_EQ(System::GetCursorManager()->GetCursor(), 0);
    for (int k = 0; k < 200 && (i->GetMenu()->IsModeTransition() || !i->GetInventory()->IsActive()); ++k)
        RunFor(0.1f);
    EXPECT_EQ(i->GetMenu()->GetMode(), 0);
    EXPECT_TRUE(i->GetInventory()->IsActive());
    RunFor(1.0f);

    // The raft: the island before it is whole only answers with its text.
    ClickOn(*i, "_root.Island2");
    EXPECT_FALSE(i->IsOnIsland());
    for (const char* item : {"StalsAll", "ThinRoots", "LongPlank"}) {
        ASSERT_NO_FATAL_FAILURE(UseItemOn(*i, item, "_root.Island2")) << item;
        RunFor(1.0f);
    }
    EXPECT_EQ(i->GetRaftStage(), TLocationI::RaftRoots);
    EXPECT_TRUE(i->IsPlankPlaced());
    EXPECT_EQ(i->GetMajorHintScreen()->GetScene(), i->GetCriticalMoments());
    RunFor(6.0f);
    ClearSoundLog();
    ClickOn(*i, "_root.Island2");
    EXPECT_TRUE(i->IsOnIsland());
    EXPECT_EQ(Count("SND_MI_SWIM"), 1);
    EXPECT_FALSE(i->GetI1Trigg()->IsActive()) << "no way back";
    EXPECT_FALSE(i->GetArrowI1FromI3()->GetClip()->IsVisible());
    EXPECT_TRUE(i->GetMovedRaft()->IsActive());
    ASSERT_NE(i->GetGatePointer(), nullptr);
    EXPECT_TRUE(i->GetGatePointer()->GetClip()->IsVisible());
    RunFor(2.0f);

    // The relief's observation, once.
    ClickOn(*i, "_root.Relief");
    EXPECT_FALSE(static_cast<bool>(i->GetI3Relief()->GetClickHandler()));
    RunFor(10.0f);

    // The gate's game, then the arrow and the departure.
    ClickOn(*i, "_root.I3Gate");
    const std::shared_ptr<HiddenMatchingElements> gate = WaitForTop<HiddenMatchingElements>();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate, i->GetGateGame());
    RunFor(2.5f);
    ASSERT_TRUE(PlayHiddenMatching(*gate, [this](int id) { return ClickWidget(id); }, [this](float s) { RunFor(s); }));
    RunFor(4.0f);
    EXPECT_EQ(Profile()->GetInt("TLocationIHiddenMatchingElements", -1), 2) << "both stages kept for I";
    ASSERT_EQ(App().GetTopScreen(), i);
    EXPECT_FALSE(i->GetGatePointer()->GetClip()->IsVisible());
    ASSERT_NE(i->GetArrowJ(), nullptr);
    EXPECT_TRUE(i->GetArrowJ()->GetClip()->IsVisible());
    // A game saved after the gate's minigame comes back with the arrow and the departure bound by name.
    i = QuitAndContinue(i);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->GetCurrentSubGame(), &i->SubGameI3());
    EXPECT_TRUE(i->IsOnIsland());
    EXPECT_EQ(i->GetGateGame(), nullptr) << "the gate's game is not saved";
    ASSERT_NE(i->GetArrowJ(), nullptr);
    EXPECT_TRUE(i->GetArrowJ()->GetClip()->IsVisible());
    EXPECT_EQ(HandlerName(i->GetI3Gate()->GetClickHandler()), "TLocationI::mI3GateClickNextLocation");
    const std::shared_ptr<MusicInterface> music = System::GetMusicInterface();
    ASSERT_NE(music, nullptr);
    ClearSoundLog();
    ClickOn(*i, "_root.I3Gate");
    EXPECT_EQ(Count(TLocationBase::kNextLocationSound), 1);
    RunFor(0.5f);
    const std::shared_ptr<Cutscene> cutscene = i->GetCutscene();
    ASSERT_NE(cutscene, nullptr);
    EXPECT_EQ(cutscene->GetDescriptionFile(), TLocationI::kCutscene7);
    std::string noteLocation;
    std::string noteName;
    int noteType = 0;
    ASSERT_TRUE(App().GetNotebookData()->GetLastNote(noteLocation, noteName, noteType));
    EXPECT_EQ(noteLocation, "I1");
    EXPECT_NE(noteName.find("CUTSCENE7_TEXT"), std::string::npos) << noteName;

    // The cutscene's end: J in I's place, the music faded.
    const std::weak_ptr<TLocationI> old = i;
    i.reset();
    const std::shared_ptr<TLocationJ> j = WaitForTop<TLocationJ>(60.0f);
    ASSERT_NE(j, nullptr);
    const Song* song = music->FindSong(music->GetCurrentSongId());
    if (song != nullptr) {
        EXPECT_LT(song->mFadeDuration, 0.0f) << "the music fades out at the hand-over";
    }
    RunFor(1.0f);
    EXPECT_TRUE(old.expired()) << "I left the screens";
    EXPECT_EQ(Stdout(), "");
}

// Seeded generators: a minute in I1 glints only at I1's clips and plays no tree or animal call; the pickers'
// first runs in I2 after start-up are silent, the next ones play; the fish jump in I2 and never in I1.
TEST_F(LocationITest, TheAmbientLoopsKeepToTheirSubScenes)
{
    SeedGenerators(7);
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
    ClearSoundLog();
    RunFor(60.0f);
    EXPECT_EQ(ambient(), 0) << "no calls in I1";
    EXPECT_EQ(fishJumps(), 0) << "no fish in I1";
    EXPECT_EQ(TLocationI::IsTreesFirstCall(), freshProcess) << "a run in I1 leaves the flag";
    // Every glint of I1 went to its own clip; the other sub-scenes have none.
    int glinting = 0;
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
    int animalsAtFirst = -1;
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
    RunFor(24.0f);
    EXPECT_GE(ambient(), 2) << "the later runs play";
    EXPECT_GE(fishJumps(), 1) << "the fish jump in I2";
    ExpectEachLoopOnce(*i);

    // A scene whose fish answer no wait before the next jump: one jump per run, the loop goes on.
    ASSERT_TRUE(i->SubGameI2().mScene->AddVar("FishJumpNextTime", std::make_shared<sVar>("-20")));
    ClearSoundLog();
    i->mFishAnim(0.0f);
    EXPECT_EQ(fishJumps(), 1);
    EXPECT_EQ(PendingLoops(*i)["TLocationI::mFishAnim"], 2) << "the loop's own and this run's";
    EXPECT_EQ(Stdout(), "");
}

// The gate's golden lids left by the HUD's exit open nothing and start again at the stage left; the end button's
// skip wins and shows the arrow to J without advancing the stage.
TEST_F(LocationITest, TheGatesGameLeftByTheHudsExitOpensNothingAndItsSkipWins)
{
    const std::shared_ptr<TLocationI> i = StartI();
    ASSERT_NE(i, nullptr);
    const std::string key = "TLocationIHiddenMatchingElements";
    Profile()->SetInt(key, 1);
    // The raft whole and crossed, by its handlers.
    i->SwitchSubGame(&i->SubGameI3());
    i->mI3WinHO();
    for (const sItemDescriptor* d : {&TLocationI::kStalsAll, &TLocationI::kThinRoots, &TLocationI::kLongPlank}) {
        std::shared_ptr<Item> item = i->CreateItem(*d);
        ASSERT_EQ(static_cast<int>(i->mIslands2Test(*i->GetIsland2(), item)), 1) << d->mName;
    }
    RunFor(6.0f);
    ClickAway(*i);
    ClickOn(*i, "_root.Island2");
    ASSERT_TRUE(i->IsOnIsland());
    RunFor(2.0f);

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
    EXPECT_EQ(HandlerName(i->GetI3Gate()->GetClickHandler()), "TLocationI::mI3GateClick");
    EXPECT_EQ(Profile()->GetInt(key, -1), 1);

    std::shared_ptr<HiddenMatchingElements> again = open();
    ASSERT_EQ(again, game) << "the game made once is launched again";
    EXPECT_EQ(again->GetStage(), 1) << "a relaunch starts the stage left";
    const std::shared_ptr<TMenuWidget> menu = again->GetMenu();
    for (int k = 0; k < 80 && !menu->IsEndButtonAvailable(); ++k)
        RunFor(1.0f);
    ASSERT_TRUE(menu->IsEndButtonAvailable());
    RunFor(0.5f);
    ASSERT_TRUE(ClickButton(menu->GetEndButton()));
    RunFor(5.0f);
    ASSERT_EQ(App().GetTopScreen(), i);
    EXPECT_TRUE(i->GetArrowJ()->GetClip()->IsVisible()) << "a skip opens the gate";
    EXPECT_EQ(HandlerName(i->GetI3Gate()->GetClickHandler()), "TLocationI::mI3GateClickNextLocation");
    EXPECT_EQ(Profile()->GetInt(key, -1), 1) << "the stage is not advanced";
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
    PressKey(kEscape);
    Step();
    ASSERT_TRUE(ClickButton(hud->GetExitButton()));
    Step();
    ASSERT_TRUE(ClickButton(hud->GetYesButton()));
    ASSERT_NE(WaitForTop<TMenuScreen>(), nullptr);
    i.reset();
    RunFor(0.5f);
    const std::string path = WStringToUTF8(GetProfileFilePath("Profile_01.locsave"));
    std::string original;
    {
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.good()) << path;
        original.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(original.size(), 200u);
    std::vector<std::pair<std::string, std::string>> copies;
    for (size_t cut : {size_t(0), size_t(20), original.size() / 3, original.size() / 2, original.size() - 60,
                       original.size() - 1})
        copies.emplace_back(original.substr(0, cut), "cut to " + std::to_string(cut));
    for (size_t back : {size_t(1), size_t(7), size_t(19), size_t(41), size_t(97)}) {
        std::string copy = original;
        copy[copy.size() - back] = static_cast<char>(copy[copy.size() - back] ^ 0x5A);
        copies.emplace_back(copy, "byte " + std::to_string(copy.size() - back) + " changed");
    }
    SetStrictLookups(false);
    for (const auto& copy : copies) {
        SCOPED_TRACE(copy.second);
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << copy.first;
        }
        std::shared_ptr<TLocationI> again = StartI();
        ASSERT_NE(again, nullptr);
        EXPECT_NE(again->GetDoor(0), nullptr);
        EXPECT_NE(again->GetI3Gate(), nullptr);
        EXPECT_TRUE(InInventory(*again, "Machete"));
        EXPECT_FALSE(again->GetReservedFlag());
        const int raft = static_cast<int>(again->GetRaftStage());
        EXPECT_TRUE(raft >= 0 && raft <= 2) << raft;
        EXPECT_TRUE(!again->IsDoorOpen(0) || again->IsTrapGameWon()) << "restored whole or fresh";
        App().PopScreen();
        again.reset();
        RunFor(0.5f);
    }
}

} // namespace
} // namespace Mivo
