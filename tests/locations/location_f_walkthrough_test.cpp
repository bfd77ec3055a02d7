// Location F played through as a player plays it, from the cobweb to the labyrinth that leads on to G, with a
// quit and continue in the middle of the gold search; and the search's start, cursor and end on their own.
#include "LocationFFixture.h"

#include "tools/qm-data/LocationFData.h"

#include "app/ICursorManager.h"
#include "app/System.h"
#include "game/core/Hint.h"
#include "game/core/ScreensManager.h"
#include "game/frontend/LocationFactory.h"
#include "resources/ResourceManager.h"
#include "support/LabyrinthDriver.h"

#include <algorithm>

namespace Mivo {
namespace {

class LocationFSearchTest : public LocationFFixture {
protected:
    template <class Condition>
    float SecondsUntil(Condition&& condition, float limit = 20.0f)
    {
        const float start = Now();
        while (!condition()) {
            if (Now() - start > limit)
                return -1.0f;
            Step();
        }
        return Now() - start;
    }

    static int Cursor() { return System::GetCursorManager()->GetCursor(); }

    // The water loops F keeps playing.
    static int WaterLoops(TLocationF& f)
    {
        const int id = GetGlobalResourceManager()->GetSoundId(TLocationF::kWaterSound);
        int loops = 0;
        for (const GamesBase::sKeptSound& kept : f.GetKeptSounds())
            loops += kept.mSoundId == id ? 1 : 0;
        return loops;
    }

    // Objects of the name in the object table.
    static int Count(const std::string& name)
    {
        int count = 0;
        for (int index = BaseObject::FindIndexByName(-1, name); index >= 0;
             index = BaseObject::FindIndexByName(index, name))
            ++count;
        return count;
    }

    // The gold piece of that number, lying in the scene.
    std::shared_ptr<Item> Gold(TLocationF& f, int n) { return FindItem(f, "Gold" + std::to_string(n)); }

    // A click on the gold piece: the list takes it and counts it once its flight has ended.
    void Find(TLocationF& f, int n)
    {
        const std::shared_ptr<Item> gold = Gold(f, n);
        ASSERT_NE(gold, nullptr) << n;
        const int before = f.GetGoldList()->GetRemaining();
        ASSERT_TRUE(ClickButton(gold->GetButton())) << n;
        RunFor(3.5f);
        ASSERT_EQ(f.GetGoldList()->GetRemaining(), before - 1) << "gold " << n;
        EXPECT_FALSE(InInventory(f, "Gold" + std::to_string(n)));
    }

    // Cobweb, mask 3 oiled, the chest slid out at pattern 2, and the silver key in hand.
    void ReachTheChest(TLocationF& f)
    {
        ASSERT_NO_FATAL_FAILURE(CutWeb(f));
        std::shared_ptr<Item> oil = f.CreateItem(TLocationF::kOil);
        ASSERT_EQ(static_cast<int>(f.mF1MaskUse3(*Object("F1MaskHook3"), oil)), 1);
        ASSERT_NO_FATAL_FAILURE(TurnTo(f, 2));
        RunFor(1.0f);
        std::shared_ptr<Item> key;
        ASSERT_TRUE(f.GiveItem(TLocationF::kSilverKey, key));
        RunFor(1.0f);
    }
};

TEST_F(LocationFSearchTest, TheSearchStartsAfterTheLaterOfBowlAndChestAndEndsWithGoldKeyB)
{
    const std::shared_ptr<TLocationF> f = StartF();
    ASSERT_NE(f, nullptr);
    ASSERT_NO_FATAL_FAILURE(ReachTheChest(*f));
    ClearSoundLog();
    ClickOn(*f, "_root.F1Chest");
    EXPECT_EQ(Played("SND_COMMON_CHEST_TRY"), 1);
    EXPECT_EQ(f->GetHintHint()->GetText(), "F1_ChestCloseHint");
    f->EndHint();

    // The chest first: gold key B is told of, and nothing starts without the bowl.
    ASSERT_NO_FATAL_FAILURE(UseItemOn(*f, "SilverKey", "_root.F1Chest"));
    EXPECT_TRUE(f->IsChestOpen());
    EXPECT_EQ(f->GetHintHint()->GetText(), "F1_GoldKeyFoundB");
    EXPECT_TRUE(InInventory(*f, "GoldKeyA"));
    RunFor(3.0f);
    EXPECT_FALSE(f->IsGoldSearchActive());
    EXPECT_FALSE(f->GetInventory()->IsLocked());
    ClickOn(*f, "_root.F1Chest");
    EXPECT_EQ(f->GetHintHint()->GetText(), "F1_ChestOpenHint");
    // A gold piece is not to be had before the search.
    ASSERT_TRUE(ClickButton(Gold(*f, 1)->GetButton()));
    RunFor(0.5f);
    EXPECT_EQ(f->GetCarried(), nullptr);
    EXPECT_FALSE(InInventory(*f, "Gold1"));

    // The bowl second: its hint, the inventory locked from 0.1 s, the search from 2.1 s.
    const float picked = Now();
    ASSERT_TRUE(ClickButton(FindItem(*f, "Bowl")->GetButton()));
    EXPECT_TRUE(f->IsBowlTaken());
    EXPECT_EQ(f->GetHintHint()->GetText(), "F1_BowlHint1");
    SecondsUntil([&] { return f->GetInventory()->IsLocked(); });
    const float locked = Now() - picked;
    EXPECT_NEAR(locked, 0.1f, 0.03f);
    std::shared_ptr<Item> refused = f->CreateItem(TLocationF::kOil);
    EXPECT_FALSE(f->GetInventory()->StoreItem(refused)) << "the inventory takes nothing now";
    const float started = SecondsUntil([&] { return f->IsGoldSearchActive(); });
    EXPECT_NEAR(locked + started, 2.1f, 0.03f);
    EXPECT_FALSE(f->GetInventory()->IsLocked());
    EXPECT_FALSE(f->GetInventory()->IsActive()) << "the items rest during the search";
    for (int n = 1; n <= 6; ++n) {
        EXPECT_TRUE(Gold(*f, n)->IsPickable()) << n;
        EXPECT_TRUE(Gold(*f, n)->IsGlimmering()) << n;
        EXPECT_EQ(Gold(*f, n)->GetColor().mAlpha, 255) << n;
    }
    EXPECT_TRUE(f->GetGoldList()->IsStarted());
    RunFor(3.0f);
    EXPECT_TRUE(f->GetGoldList()->IsActive()) << "shown once the HUD changed to the list";

    // The bowl cursor while no panel is up and custom cursors are on.
    EXPECT_EQ(Cursor(), TLocationF::kBowlCursor);
    PressKey(kEscape);
    RunFor(0.5f);
    ASSERT_TRUE(f->GetMenu()->IsMenuOpen());
    EXPECT_EQ(Cursor(), 0);
    ASSERT_TRUE(ClickButton(f->GetMenu()->GetContinueButton()));
    RunFor(0.5f);
    ASSERT_FALSE(f->GetMenu()->IsMenuOpen());
    EXPECT_EQ(Cursor(), TLocationF::kBowlCursor);
    // A HUD button's text beside the pointer.
    const std::shared_ptr<ButtonEx> menuButton = f->GetMenu()->GetMenuButton();
    if (menuButton->mWidth <= 1) {
        menuButton->SetUseHitMask(false);
        menuButton->SetBounds(static_cast<int>(menuButton->mX) - 15, static_cast<int>(menuButton->mY) - 15, 32, 32);
    }
    MoveTo(menuButton->mX + static_cast<float>(menuButton->mWidth) / 2.0f,
           menuButton->mY + static_cast<float>(menuButton->mHeight) / 2.0f);
    RunFor(0.5f);
    EXPECT_TRUE(f->GetMenu()->IsHoverTextShown());
    EXPECT_EQ(Cursor(), 0);
    MoveTo(512.0f, 400.0f);
    RunFor(0.5f);
    EXPECT_EQ(Cursor(), TLocationF::kBowlCursor);
    System::GetCursorManager()->SetCustomCursors(false);
    Step();
    EXPECT_EQ(Cursor(), 0);
    System::GetCursorManager()->SetCustomCursors(true);
    // A cursor table that lost the bowl gets it back.
    System::GetCursorManager()->SetCursorImage(TLocationF::kBowlCursor, nullptr);
    Step();
    EXPECT_EQ(System::GetCursorManager()->GetCursorImage(TLocationF::kBowlCursor), f->GetBowlCursor());
    EXPECT_EQ(Cursor(), TLocationF::kBowlCursor);

    // The gate keeps still during the search.
    ASSERT_NO_FATAL_FAILURE(TurnTo(*f, 4));
    f->EndHint();
    ClickOn(*f, "_root.F1Gate");
    EXPECT_NE(f->GetHintHint()->GetText(), "F1_GateHint1");
    EXPECT_NE(f->GetHintHint()->GetText(), "F1_TooHighHint");

    for (int n = 1; n <= 6; ++n)
        ASSERT_NO_FATAL_FAILURE(Find(*f, n));
    RunFor(1.0f);
    EXPECT_FALSE(f->IsGoldSearchActive());
    EXPECT_TRUE(f->GetGoldList()->IsFinished());
    EXPECT_EQ(Cursor(), 0);
    EXPECT_FALSE(InInventory(*f, "Bowl"));
    EXPECT_FALSE(InInventory(*f, "GoldKeyA"));
    RunFor(2.0f);
    EXPECT_TRUE(InInventory(*f, "GoldKeyB"));
    EXPECT_TRUE(f->GetInventory()->IsActive());
    ASSERT_NE(f->GetMajorHintScreen(), nullptr);
    EXPECT_EQ(f->GetMajorHintScreen()->GetScene(), f->GetCriticalMoments());
    EXPECT_EQ(Stdout(), "");
}

TEST_F(LocationFSearchTest, TheBowlFirstThenTheChestTellsOfTheGlitteringGold)
{
    const std::shared_ptr<TLocationF> f = StartF();
    ASSERT_NE(f, nullptr);
    ASSERT_NO_FATAL_FAILURE(ReachTheChest(*f));
    ASSERT_NO_FATAL_FAILURE(PickUp(*f, "Bowl"));
    EXPECT_TRUE(f->IsBowlTaken());
    EXPECT_NE(f->GetHintHint()->GetText(), "F1_BowlHint1") << "no word of the bowl while the chest is shut";
    RunFor(3.0f);
    EXPECT_FALSE(f->IsGoldSearchActive());
    ASSERT_NO_FATAL_FAILURE(UseItemOn(*f, "SilverKey", "_root.F1Chest"));
    EXPECT_EQ(f->GetHintHint()->GetText(), "F1_GoldKeyFoundA");
    EXPECT_GE(SecondsUntil([&] { return f->IsGoldSearchActive(); }), 1.5f);
}

// Set up a second time, F holds each of its things once.
TEST_F(LocationFSearchTest, ASecondSetUpHoldsOneOfEverything)
{
    const std::shared_ptr<TLocationF> f = StartF();
    ASSERT_NE(f, nullptr);
    f->StartSceneInit();
    ASSERT_TRUE(WaitBuilt(*f));
    for (const char* name : {"Machete", "Bowl", "Gold1", "Gold6", "F1Gate", "F1MaskHook3"})
        EXPECT_EQ(Count(name), 1) << name;
    ASSERT_NE(f->FindHiddenObjectsList("FHO"), nullptr);
    EXPECT_EQ(f->FindHiddenObjectsList("FHO"), f->GetGoldList());
    EXPECT_EQ(WaterLoops(*f), 1);
}

TEST_F(LocationFSearchTest, PlayedThroughFromTheCobwebToTheLabyrinthAndOnToG)
{
    std::shared_ptr<TLocationF> f = StartF();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Profile()->GetCurrentLocation(), "TLocationF");
    ASSERT_NO_FATAL_FAILURE(CutWeb(*f));

    // Pattern 4: stairs 3 reach locker 2 and its riddle gives the oil.
    ASSERT_NO_FATAL_FAILURE(TurnTo(*f, 4));
    ClickOn(*f, "_root.F1Locker2");
    ASSERT_NO_FATAL_FAILURE(WinRiddle(*f));
    RunFor(3.0f);
    ASSERT_TRUE(InInventory(*f, "Oil"));
    ASSERT_NO_FATAL_FAILURE(UseItemOn(*f, "Oil", "_root.F1MaskHook3"));
    EXPECT_TRUE(f->IsMask3Oiled());
    EXPECT_FALSE(InInventory(*f, "Oil"));
    EXPECT_TRUE(f->IsStepDone(30));

    // Pattern 1: stairs 1 reach locker 1, whose pairs leave the silver key.
    ASSERT_NO_FATAL_FAILURE(TurnTo(*f, 1));
    ClickOn(*f, "_root.F1Locker1");
    ASSERT_NO_FATAL_FAILURE(WinMatching(*f));
    // The HUD back in its inventory layout.
    RunFor(3.0f);
    ASSERT_TRUE(f->GetLockerOpen()[0]);
    ASSERT_NO_FATAL_FAILURE(PickUp(*f, "SilverKey"));

    // Pattern 2: the chest slides out; the key opens it; the bowl starts the search.
    ASSERT_NO_FATAL_FAILURE(TurnTo(*f, 2));
    RunFor(1.0f);
    ASSERT_NO_FATAL_FAILURE(UseItemOn(*f, "SilverKey", "_root.F1Chest"));
    ASSERT_TRUE(f->IsChestOpen());
    ASSERT_NO_FATAL_FAILURE(PutAway(*f));
    ASSERT_TRUE(ClickButton(FindItem(*f, "Bowl")->GetButton()));
    ASSERT_GE(SecondsUntil([&] { return f->IsGoldSearchActive(); }), 0.0f);
    RunFor(2.0f);
    for (int n = 1; n <= 3; ++n)
        ASSERT_NO_FATAL_FAILURE(Find(*f, n));

    // A quit and continue in the middle of the search.
    const std::array<bool, 16> flags = f->GetFlags();
    const std::array<int32_t, 3> turns = f->GetMaskTurns();
    const std::array<MivoVector2, 3> hooks = f->GetMaskHookPositions();
    f = QuitAndContinue(f);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetFlags(), flags);
    EXPECT_EQ(f->GetMaskTurns(), turns);
    EXPECT_EQ(f->GetMaskPattern(), 2);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(f->GetMaskHookPositions()[k].x, hooks[k].x);
        EXPECT_FLOAT_EQ(f->GetMaskHookPositions()[k].y, hooks[k].y);
    }
    ASSERT_NE(f->GetGoldList(), nullptr);
    EXPECT_EQ(f->GetGoldList()->GetName(), "FHO");
    EXPECT_EQ(f->GetGoldList()->GetRemaining(), 3);
    EXPECT_EQ(f->GetGoldList()->GetTypes()[0].mFound, 3);
    EXPECT_TRUE(f->IsGoldSearchActive());
    EXPECT_EQ(Cursor(), TLocationF::kBowlCursor);
    ASSERT_NE(Object("F1Figure"), nullptr);
    EXPECT_TRUE(static_cast<bool>(Object("F1Figure")->GetClickHandler())) << "the figure still to be observed";
    EXPECT_EQ(WaterLoops(*f), 1);
    for (int n = 4; n <= 6; ++n)
        ASSERT_NO_FATAL_FAILURE(Find(*f, n));
    RunFor(3.0f);
    EXPECT_FALSE(f->IsGoldSearchActive());
    ASSERT_TRUE(InInventory(*f, "GoldKeyB"));
    EXPECT_FALSE(InInventory(*f, "Bowl"));
    RunFor(6.0f);

    // The figure observed once.
    ClickOn(*f, "_root.F1Figure");
    EXPECT_FALSE(static_cast<bool>(Object("F1Figure")->GetClickHandler()));
    RunFor(10.0f);

    // Gold key B into the gate with stairs 2 out, then the gate clicked twice: the key turns, then F is left.
    ASSERT_NO_FATAL_FAILURE(TurnTo(*f, 4));
    ClearSoundLog();
    ASSERT_NO_FATAL_FAILURE(UseItemOn(*f, "GoldKeyB", "_root.F1Gate"));
    EXPECT_TRUE(f->IsKeyInserted());
    EXPECT_EQ(Played("SND_COMMON_HAMER_HIT"), 1);
    const std::shared_ptr<ClipBase> gate = f->SubGameF1().mScene->GetClip("_root.Gate");
    const float gateY = gate->GetTransform()->GetTranslation().y;
    ClickOn(*f, "_root.F1Gate");
    EXPECT_TRUE(f->IsKeyTurned());
    EXPECT_EQ(Played("SND_MF_KEY_ROTATE"), 1);
    ClickOn(*f, "_root.F1Gate");
    EXPECT_FALSE(f->IsLeaving()) << "not while the key turns";
    RunFor(1.2f);
    EXPECT_TRUE(f->IsGateOpen());
    ASSERT_NE(f->GetGatePointer(), nullptr);
    RunFor(3.0f);
    EXPECT_NEAR(gate->GetTransform()->GetTranslation().y, gateY - 105.0f, 1.0f);
    ClickOn(*f, "_root.F1Gate");
    EXPECT_TRUE(f->IsLeaving());
    EXPECT_EQ(WaterLoops(*f), 0) << "the gate's click stops F's loops";

    const std::shared_ptr<TLabirynth> labyrinth = WaitForTop<TLabirynth>();
    ASSERT_NE(labyrinth, nullptr);
    EXPECT_EQ(labyrinth, f->GetLabyrinth());
    EXPECT_EQ(labyrinth->GetLevelFile(), TLabirynth::kDefaultLevel);
    const std::shared_ptr<GamesBase> g = std::dynamic_pointer_cast<GamesBase>(labyrinth->GetNextLocation());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetClassName(), "TLocationG");
    const std::weak_ptr<TLocationF> old = f;
    f.reset();
    LabyrinthDriver driver(*this);
    ASSERT_TRUE(driver.Win(*labyrinth, 1));
    EXPECT_TRUE(WaitForScreen(g)) << "G follows the labyrinth";
    RunFor(0.5f);
    EXPECT_TRUE(old.expired()) << "F left the screens";
    EXPECT_EQ(System::GetCursorManager()->GetCursorImage(TLocationF::kBowlCursor), nullptr)
        << "the bowl left the cursor table with F";
    EXPECT_EQ(Stdout(), "");
}

TEST_F(LocationFSearchTest, PlayOnAProfileAtFBuildsF)
{
    std::shared_ptr<TLocationF> f = StartF();
    ASSERT_NE(f, nullptr);
    ASSERT_NO_FATAL_FAILURE(CutWeb(*f));
    f = QuitAndContinue(f);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->IsStepDone(1));
    EXPECT_FALSE(Object("F1Web")->IsActive());
    EXPECT_TRUE(Object("F1MaskHook1")->IsActive());
}

} // namespace
} // namespace Mivo
