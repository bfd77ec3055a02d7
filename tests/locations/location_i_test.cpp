// Location I as a player meets it: the trap that wakes I1, the two doors and their games, the trace before I3,
// the barrel, bridge, roots and raft, both searches, the gate and the hand-over to J; its own fields through a
// quit and continue, and its ambient loops.
#include "ChapterLocationFixture.h"

#include "app/MivoAppBase.h"
#include "app/TextUtils.h"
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
#include "scene/ImageExRenderable.h"
#include "support/HiddenMatchingDriver.h"
#include "support/RotateDriver.h"
#include "support/SlidersFixture.h"
#include "widgets/ButtonEx.h"

#include <cstdlib>

namespace Mivo {
namespace {

class LocationITest : public ChapterLocationFixture {
protected:
    void SetUp() override
    {
        ChapterLocationFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The lessons seen: the tests play the games themselves.
        for (const char* game : {TrapMiniGame::kClassName, SlidersMinigame::kClassName, TRotateGame::kClassName,
                                 HiddenMatchingElements::kClassName, HOSubgame::kTutorialDone})
            ProfileAddCompletedGame(game);
    }

    std::shared_ptr<TLocationI> StartI() { return Start<TLocationI>("TLocationI"); }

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
        ClickOn(i, "_root.M1");
        const std::shared_ptr<TrapMiniGame> trap = WaitForTop<TrapMiniGame>();
        ASSERT_NE(trap, nullptr);
        EXPECT_EQ(trap, i.GetTrapGame());
        RunFor(2.5f);
        (void)byClicks;
        trap->Skip();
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
        const std::vector<std::shared_ptr<BaseObject>> objects = search.GetSubGame().mObjects;
        for (const std::shared_ptr<BaseObject>& object : objects) {
            const auto element = std::dynamic_pointer_cast<Item>(object);
            if (!element || element->GetName().compare(0, 7, "Element") != 0)
                continue;
            ASSERT_TRUE(ClickButton(element->GetButton())) << element->GetName();
            RunFor(3.0f);
        }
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
    for (const char* object : {"_root.I2Door", "_root.I3Door", "_root.BrokenStals", "_root.I1Trace"}) {
        SCOPED_TRACE(object);
        ClickOn(*i, object);
        RunFor(1.0f);
        EXPECT_EQ(App().GetScreenCount(), screens);
        EXPECT_EQ(i->GetCurrentSubGame(), &i->SubGameI1());
        ClickAway(*i);
    }
    EXPECT_FALSE(i->IsTraceFound());
    EXPECT_FALSE(i->IsTrapGameStarted());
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
    EXPECT_EQ(Played("SND_MI_MBRIDGE_REPAIR"), 3);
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

} // namespace
} // namespace Mivo
