// Location L as a player meets it: the arrival cutscene, the toolbox, doormat, door and fence, the chest's pipes
// and the inner door's trap, and the end of the game down to the main menu; its own fields through a quit and
// continue.
#include "LocationLFixture.h"
#include "WalkthroughRunner.h"

#include "tools/qm-data/SceneL.h"

#include "base/OSFunctions.h"
#include "game/core/ActiveObject.h"
#include "game/core/LocationSave.h"
#include "game/locations/LocationLRows.h"
#include "game/locations/LocationLTexts.h"
#include "game/core/MinigamePointer.h"
#include "game/frontend/Cutscene.h"
#include "game/profile/ProfileAccess.h"
#include "widgets/ButtonEx.h"

namespace Mivo {
namespace {

using LocationLTest = LocationLFixture;

TEST_F(LocationLTest, TheFirstArrivalStoresTheFlagThenPlaysCutsceneNineAndALaterOneBuildsAtOnce)
{
    ASSERT_FALSE(Profile()->GetBool(TLocationL::kIntroFlag, false));
    auto l = std::dynamic_pointer_cast<TLocationL>(LocationFactory::Create("TLocationL", &App()));
    ASSERT_NE(l, nullptr);
    Show(l);
    // Its groups load in real time first.
    for (int i = 0; i < 2000 && !l->GetIntroCutscene(); ++i) {
        Step();
        if (!App().IsLoadingSettled())
            WaitForLoading();
    }
    ASSERT_NE(l->GetIntroCutscene(), nullptr);
    // The step that made the cutscene has only queued its push: it has not started.
    EXPECT_NE(App().GetTopScreen(), l->GetIntroCutscene());
    EXPECT_TRUE(Profile()->GetBool(TLocationL::kIntroFlag, false)) << "held before the cutscene starts";
    const std::shared_ptr<Cutscene> intro = WaitForTop<Cutscene>();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->GetDescriptionFile(), "properties\\Cutscenes\\Cutscene9.xml");
    EXPECT_EQ(WaitForTop<TLocationL>(40.0f), l) << "back in L after the cutscene";
    EXPECT_TRUE(WaitBuilt(*l));

    App().RemoveScreen(l.get());
    l.reset();
    RunFor(0.5f);
    auto again = std::dynamic_pointer_cast<TLocationL>(LocationFactory::Create("TLocationL", &App()));
    Show(again);
    EXPECT_TRUE(WaitBuilt(*again));
    EXPECT_EQ(again->GetIntroCutscene(), nullptr) << "no cutscene the second time";
    EXPECT_EQ(Stdout(), "");
}

// L's walk by its script (walkthroughs/L.script), down to the menu after the credits: for a new player, who meets
// its arrival cutscene and the pipes' introduction, and for one who has learnt the pipes and the trap.
class LocationLWalkthroughTest : public LocationLFixture,
                                 public WalkthroughRunner<ChapterLocationPlayer<TrapPlayer<SlidersFixture>>>,
                                 public ::testing::WithParamInterface<bool> {
protected:
    bool NewPlayer() const override { return GetParam(); }
    void SetUp() override { LocationLFixture::SetUp(); }
    void TearDown() override { LocationLFixture::TearDown(); }
};

TEST_P(LocationLWalkthroughTest, FromTheArrivalThroughTheChainTheCutsceneAndTheCreditsToTheMenu)
{
    std::weak_ptr<TLocationL> l = Start<TLocationL>("TLocationL");
    ASSERT_NE(l.lock(), nullptr);
    const auto top = [this] {
        const auto location = std::dynamic_pointer_cast<TLocationL>(App().GetTopScreen());
        EXPECT_NE(location, nullptr) << "L on top";
        return location;
    };
    std::weak_ptr<TLocationL> leaving;
    PlayWalkthroughChecking(
        "L",
        {{"@door-open", [&] { EXPECT_FALSE(InInventory(*top(), "Key")) << "the key is used up"; }},
         {"@fence-open", [&] { EXPECT_FALSE(InInventory(*top(), "Pincers")); }},
         // The chain up to the fence stays.
         {"@continued",
          [&] {
              const std::shared_ptr<TLocationL> location = top();
              ASSERT_NE(location, nullptr);
              EXPECT_TRUE(location->IsStepDone(50));
              for (const auto& on : {location->GetChest(), location->GetFigures(), location->GetDoors2()})
                  EXPECT_TRUE(on && on->IsActive()) << (on ? on->GetName() : std::string("?"));
              EXPECT_FALSE(location->GetFence()->IsActive());
          }},
         {"@chest-open", [&] { EXPECT_TRUE(top()->IsChestGameWon()); }},
         {"@trap",
          [&] {
              const auto trap = std::dynamic_pointer_cast<TrapMiniGame>(App().GetTopScreen());
              ASSERT_NE(trap, nullptr);
              EXPECT_EQ(trap->GetLetter(), "L");
          }},
         {"@trap-won",
          [&] {
              leaving = top();
              EXPECT_TRUE(top()->IsTrapGameWon());
          }},
         {"@inner-door-open", [&] {
              const std::shared_ptr<TLocationL> location = leaving.lock();
              ASSERT_NE(location, nullptr);
              EXPECT_FALSE(InInventory(*location, "DoorHandle"));
          }}});
    ASSERT_FALSE(HasFatalFailure());
    RunFor(0.5f);
    EXPECT_TRUE(l.expired()) << "L left the screens";
    EXPECT_TRUE(ProfileIsGameCompleted(TRotateGame::kClassName));
    // The game's values are gone with its end.
    EXPECT_FALSE(Profile()->GetBool(TLocationL::kIntroFlag, false));
    EXPECT_EQ(Profile()->GetCurrentLocation(), "");
    std::string bytes;
    EXPECT_FALSE(ReadDiskFile(GetLocationSavePath(*Profile()), bytes)) << "the location save is gone";
    EXPECT_EQ(Stdout(), "");
}

INSTANTIATE_TEST_SUITE_P(Introductions, LocationLWalkthroughTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "NewPlayer" : "SeenBefore";
                         });

// The trap skipped, the handle refused before it, a right click putting it back.
TEST_F(LocationLTest, TheChainFromToolboxToInnerDoorEndsTheGameAndTheMenuComesBack)
{
    std::shared_ptr<TLocationL> l = StartL();
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(InInventory(*l, "Machete"));
    for (const auto& off : {l->GetChest(), l->GetFence(), l->GetDoormat2(), l->GetFigures(), l->GetDoors2()}) {
        ASSERT_NE(off, nullptr);
        EXPECT_FALSE(off->IsActive()) << off->GetName();
    }

    // The toolbox gives the pincers once, and then says it is empty in its own words, not the chest's; the
    // doormat gives the key.
    ClickOn(*l, "_root.L1Toolbox");
    ASSERT_NO_FATAL_FAILURE(PickUp(*l, "Pincers"));
    const std::shared_ptr<ActiveObject> toolbox = Object(LRows::kL1[LRows::L1Toolbox].mName);
    ASSERT_NE(toolbox, nullptr);
    EXPECT_EQ(toolbox->GetDescription(), LTexts::kToolboxHint2.mId);
    EXPECT_EQ(std::string(LTexts::kToolboxHint2.mText).find("chest"), std::string::npos);
    ClickOn(*l, "_root.L1Doormat");
    EXPECT_TRUE(l->GetDoormat2()->IsActive());
    ASSERT_NO_FATAL_FAILURE(PickUp(*l, "Key"));
    EXPECT_TRUE(l->IsStepDone(30));
    ASSERT_NO_FATAL_FAILURE(UseItemOn(*l, "Key", "_root.L1Doors"));
    EXPECT_FALSE(InInventory(*l, "Key")) << "the key is used up";
    EXPECT_TRUE(l->GetFence()->IsActive());
    ASSERT_NO_FATAL_FAILURE(UseItemOn(*l, "Pincers", "_root.L1Fence"));
    EXPECT_FALSE(InInventory(*l, "Pincers"));
    for (const auto& on : {l->GetChest(), l->GetFigures(), l->GetDoors2()})
        EXPECT_TRUE(on->IsActive()) << on->GetName();
    ASSERT_NE(l->GetChestPointer(), nullptr);
    ASSERT_NE(l->GetDoors2Pointer(), nullptr);

    // A quit and continue keeps the chain.
    l = QuitAndContinue(l);
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->IsStepDone(50));
    for (const auto& on : {l->GetChest(), l->GetFigures(), l->GetDoors2()})
        EXPECT_TRUE(on->IsActive()) << on->GetName();
    EXPECT_FALSE(l->GetFence()->IsActive());
    ASSERT_NE(l->GetChestPointer(), nullptr);

    // The chest's pipes: one stage, then out; the count stays and the next click opens a new game.
    RunFor(1.0f);
    ClickOn(*l, "_root.L1Chest");
    std::shared_ptr<TRotateGame> rotate = WaitForTop<TRotateGame>();
    ASSERT_NE(rotate, nullptr);
    EXPECT_EQ(rotate->GetSceneFile(), TLocationL::kRotateScene);
    RunFor(2.5f);
    ASSERT_NO_FATAL_FAILURE(LSolveRotate(*rotate, 1));
    RunFor(3.2f);
    ASSERT_TRUE(ClickButton(rotate->GetMenu()->GetExitMinigameButton()));
    ASSERT_EQ(WaitForTop<TLocationL>(), l);
    RunFor(2.0f);
    EXPECT_EQ(l->GetRotateLevelsSolved(), 1);
    EXPECT_FALSE(l->IsChestGameWon());
    EXPECT_TRUE(l->GetInventory()->IsActive()) << "the items are back after the HUD changed";
    ClickOn(*l, "_root.L1Chest");
    const std::shared_ptr<TRotateGame> second = WaitForTop<TRotateGame>();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, rotate);
    rotate.reset();
    RunFor(2.5f);
    ASSERT_NO_FATAL_FAILURE(LSolveRotate(*second, 0));
    ASSERT_EQ(WaitForTop<TLocationL>(), l);
    EXPECT_TRUE(l->IsChestGameWon());
    EXPECT_TRUE(l->IsStepDone(60));
    RunFor(3.0f);
    const std::shared_ptr<Item> handle = FindItem(*l, "DoorHandle");
    ASSERT_NE(handle, nullptr) << "placed at the chest 2.2 s after the win";
    EXPECT_FALSE(l->GetChest()->GetClickHandler());
    EXPECT_FALSE(l->GetChest()->GetUseHandler());

    // The handle before the trap: refused, and it stays with the player.
    ASSERT_NO_FATAL_FAILURE(PickUp(*l, "DoorHandle"));
    ASSERT_NO_FATAL_FAILURE(UseItemOn(*l, "DoorHandle", "_root.L1Doors2"));
    RunFor(1.0f);
    EXPECT_TRUE(InInventory(*l, "DoorHandle") || l->GetCarried() == FindItem(*l, "DoorHandle"))
        << "refused until the trap is won";
    EXPECT_TRUE(l->IsHintActive()) << "with its message";
    // A right click puts a carried item back.
    Click(500.0f, 150.0f, 1);
    RunFor(1.0f);
    EXPECT_TRUE(InInventory(*l, "DoorHandle"));
    EXPECT_TRUE(l->GetDoors2()->IsActive());

    // The inner door's trap, skipped.
    ClickOn(*l, "_root.L1Doors2");
    const std::shared_ptr<TrapMiniGame> trap = WaitForTop<TrapMiniGame>();
    ASSERT_NE(trap, nullptr);
    EXPECT_EQ(trap->GetLetter(), "L");
    EXPECT_TRUE(l->IsTrapGameStarted());
    RunFor(2.5f);
    trap->Skip();
    ASSERT_EQ(WaitForTop<TLocationL>(), l);
    RunFor(2.0f);
    EXPECT_TRUE(l->IsTrapGameWon());
    EXPECT_TRUE(l->IsStepDone(70));

    // The handle opens the door; the profile is reset before cutscene 10 starts.
    ASSERT_TRUE(ProfileIsGameCompleted(TRotateGame::kClassName));
    ASSERT_NO_FATAL_FAILURE(UseItemOn(*l, "DoorHandle", "_root.L1Doors2"));
    EXPECT_FALSE(InInventory(*l, "DoorHandle"));
    const std::shared_ptr<Cutscene> last = WaitForTop<Cutscene>(30.0f);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetDescriptionFile(), "properties\\Cutscenes\\Cutscene10.xml");
    // The settings stay with the profile; the game's values are gone.
    EXPECT_FALSE(Profile()->GetBool(TLocationL::kIntroFlag, false));
    EXPECT_EQ(Profile()->GetCurrentLocation(), "");
    std::string bytes;
    EXPECT_FALSE(ReadDiskFile(GetLocationSavePath(*Profile()), bytes)) << "the location save is gone";

    // Then the credits, and the menu under them.
    const std::weak_ptr<TLocationL> old = l;
    l.reset();
    // The credits' pictures come in on the loader's thread, in real time.
    std::shared_ptr<Cutscene> credits;
    WaitUntil([&] {
        auto top = std::dynamic_pointer_cast<Cutscene>(App().GetTopScreen());
        if (top && top != last)
            credits = top;
        return credits != nullptr;
    });
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->GetDescriptionFile(), "properties\\Cutscenes\\Credits.xml");
    const std::shared_ptr<TMenuScreen> menu = WaitForTop<TMenuScreen>(60.0f);
    ASSERT_NE(menu, nullptr);
    RunFor(0.5f);
    EXPECT_TRUE(old.expired()) << "L left the screens";
    for (const std::shared_ptr<Widget>& screen : App().GetScreens())
        EXPECT_NE(screen, credits);
}


TEST_F(LocationLTest, TheUseHandlersTakeTheirItemsAndWarnOffTheRest)
{
    const std::shared_ptr<TLocationL> l = StartL();
    ASSERT_NE(l, nullptr);
    struct Case {
        const char* mObject;
        const sItemDescriptor* mItem;
        int mResult;
    };
    const sItemDescriptor machete = TLocationBase::kMachete;
    const Case cases[] = {
        {"L1Toolbox", &machete, 2},           {"L1Toolbox", &TLocationL::kKey, 0},
        {"L1Doormat", &machete, 2},           {"L1Doormat", &TLocationL::kPincers, 2},
        {"L1Doormat2", &TLocationL::kPincers, 2}, {"L1Doormat", &TLocationL::kKey, 0},
        {"L1Doors", &TLocationL::kPincers, 2}, {"L1Doors", &machete, 0},
        {"L1Fence", &machete, 2},             {"L1Fence", &TLocationL::kKey, 0},
        {"L1Figures", &machete, 2},           {"L1Figures", &TLocationL::kPincers, 0},
        {"L1Chest", &machete, 0},             {"L1Chest", &TLocationL::kDoorHandle, 0},
        {"L1Doors2", &TLocationL::kDoorHandle, 2}, {"L1Doors2", &machete, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mItem->mName) + " on " + c.mObject);
        const std::shared_ptr<ActiveObject> object = Object(c.mObject);
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(object->GetUseHandler());
        std::shared_ptr<Item> item = l->CreateItem(*c.mItem);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(static_cast<int>(object->GetUseHandler()(*object, item)), c.mResult);
        EXPECT_NE(item, nullptr) << "a refused item stays with the player";
    }
    EXPECT_FALSE(l->GetFence()->IsActive()) << "nothing opened";
    EXPECT_FALSE(l->IsTrapGameWon());
}

TEST_F(LocationLTest, TheRatRunsSixteenSecondsAndStartsAgainEveryFortySeconds)
{
    const std::shared_ptr<TLocationL> l = StartL();
    ASSERT_NE(l, nullptr);
    const std::shared_ptr<ClipBase> rat = l->SubGameL1().mScene->GetClip("_root.rat");
    ASSERT_NE(rat, nullptr);
    const MivoVector2 home(static_cast<float>(DataGen::kLRatX), static_cast<float>(DataGen::kLRatY));
    // The run began with the set-up, less than 3 s ago.
    RunFor(6.0f);
    MivoVector2 at = rat->GetTranslationAbsolute();
    EXPECT_LT(at.x, home.x - 80.0f * 6.0f + 1.0f);
    EXPECT_GT(at.x, home.x - 80.0f * 9.0f - 1.0f);
    EXPECT_GT(at.y, home.y + 5.0f * 6.0f - 1.0f);
    RunFor(12.0f);
    at = rat->GetTranslationAbsolute();
    EXPECT_NEAR(at.x, home.x, 0.5f) << "back at its start after 16 s";
    EXPECT_NEAR(at.y, home.y, 0.5f);
    RunFor(23.0f);
    at = rat->GetTranslationAbsolute();
    EXPECT_LT(at.x, home.x - 40.0f) << "running again 40 s after the last start";
}

TEST_F(LocationLTest, APipesWinThatComesAfterLWasResetOrHasGoneDoesNothing)
{
    std::shared_ptr<TLocationL> l = StartL();
    ASSERT_NE(l, nullptr);
    l->mL1LaunchMinigame1(*l->GetChest());
    const std::shared_ptr<TRotateGame> first = l->GetRotateGame();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->GetWinCallback());
    first->GetWinCallback()(1, false);
    EXPECT_EQ(l->GetRotateLevelsSolved(), 1) << "a live callback reaches L";

    // Reset: the chest the game was opened from is gone.
    l->mReset();
    first->GetWinCallback()(3, true);
    EXPECT_FALSE(l->IsChestGameWon());
    EXPECT_EQ(l->GetRotateLevelsSolved(), 0);

    // Gone: L off the screens and destroyed.
    const std::weak_ptr<TLocationL> old = l;
    App().RemoveScreen(l.get());
    l.reset();
    for (int i = 0; i < 100 && !old.expired(); ++i)
        Step();
    ASSERT_TRUE(old.expired());
    first->GetWinCallback()(3, true);
    SUCCEED() << "no call into a destroyed location";
}

// The left L is still held while the stored one loads: its objects' slots go to the loaded L.
TEST_F(LocationLTest, AContinueAfterLeavingTheChestsPipesKeepsTheChain)
{
    std::shared_ptr<TLocationL> l = StartL();
    ASSERT_NE(l, nullptr);
    ClickOn(*l, "_root.L1Toolbox");
    ClickOn(*l, "_root.L1Doormat");
    ASSERT_NO_FATAL_FAILURE(PickUp(*l, "Key"));
    ASSERT_NO_FATAL_FAILURE(UseItemOn(*l, "Key", "_root.L1Doors"));
    ASSERT_NO_FATAL_FAILURE(UseItemOn(*l, "Pincers", "_root.L1Fence"));
    RunFor(1.0f);
    ClickOn(*l, "_root.L1Chest");
    std::shared_ptr<TRotateGame> rotate = WaitForTop<TRotateGame>();
    ASSERT_NE(rotate, nullptr);
    RunFor(2.5f);
    ASSERT_NO_FATAL_FAILURE(LSolveRotate(*rotate, 1));
    RunFor(3.2f);
    ASSERT_TRUE(ClickButton(rotate->GetMenu()->GetExitMinigameButton()));
    ASSERT_EQ(WaitForTop<TLocationL>(), l);
    rotate.reset();
    RunFor(2.0f);
    l = QuitAndContinue(l);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetRotateLevelsSolved(), 1);
    EXPECT_TRUE(l->GetChest()->IsActive());
    EXPECT_EQ(Stdout(), "");
}

} // namespace
} // namespace Mivo
