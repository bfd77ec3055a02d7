// The take-and-use scene on the test location: picking and using items with the combo score, where a dropped
// item goes, entering sub-scenes, the glimmer, the hint steps and their conditions, and the reset.
#include "base/IZoomManager.h"
#include "base/System.h"
#include "bindings/FunctionInfo.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ObjectsContainer.h"
#include "game/profile/GameStatsCollector.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "support/TakeUseFixture.h"

#include <algorithm>

namespace Mivo {
namespace {

// Plays the take-and-use rules on the test location: StartLocation builds it, TakeItem or Carry
// moves an item into the inventory or onto the cursor, and UseAt offers the carried item to the
// objects under a point. The object's answer decides whether the item is consumed or kept and what
// happens to the combo. Results are read from the menu's points, the step table, the hints and the
// sound log. Items fly to their cells, so tests run some time between putting an item away and
// taking it again.
class TakeUseTest : public TakeUseFixture {};

// Counts the item actions the stats collector reports, so a test can tell one wrong try from
// several.
struct ItemActions : StatsListener {
    void OnCorrectItemAction(sLevelInfo&) override { ++mCorrect; }
    void OnWrongItemAction(sLevelInfo&) override { ++mWrong; }
    int mCorrect = 0;
    int mWrong = 0;
};

// The test location without a combo divider.
class NoDividerLocation : public TTestLocation {
public:
    // The constructor body runs after the base class is built, so the zero is in place before the
    // location starts.
    explicit NoDividerLocation(MivoAppBase* app) : TTestLocation(app) { mComboDivider = 0; }
};

// Hints add their clips directly under the scene's root, so the difference between two counts is
// the number of hint clips shown. A scene without "_root" counts as 0.
size_t RootChildren(TakeUseGamesBase::sSubGame& subGame)
{
    const std::shared_ptr<ClipBase> root = subGame.mScene->GetClip("_root");
    return root ? root->GetChildren().size() : 0;
}

// No location is created in this test, so the lookups depend on registration alone. A handler
// renamed in code but not here comes back as null.
TEST(TakeUseRegistrationTest, HandlersAreFoundUnderTheirNames)
{
    for (const char* name : {"TakeUseGamesBase::mEnableArrow", "TTestLocation::mDoorUse", "TTestLocation::mChestUse",
                             "TTestLocation::mToHallClick", "TTestLocation::mToRoomClick", "TTestLocation::mBellClick"})
        EXPECT_NE(nsFunctionInfo::cFunctionInfoBase::FindByName(name), nullptr) << name;
}

TEST_F(TakeUseTest, LocationBuildsItsSubScenesFromTheGeneratedFiles)
{
    StartLocation();
    ASSERT_EQ(mLocation->GetCurrentSubGame(), &mLocation->Room());
    for (const char* name : {"Key", "Gem", "Coin1", "Coin2", "Coin3"}) {
        Item* item = FindItem(name);
        ASSERT_NE(item, nullptr) << name;
        // Items must lie where the scene file put the clip of the same name.
        EXPECT_EQ(item->GetPosition().x, ClipPosition(mLocation->Room(), name).x) << name;
    }
    // Name and type differ: several coins have their own names but share the type "Coin".
    EXPECT_EQ(FindItem("Coin2")->GetType(), "Coin");
    ASSERT_TRUE(mLocation->GetDoor() && mLocation->GetChest() && mLocation->GetLock() && mLocation->GetBell());
    EXPECT_TRUE(mLocation->GetDoor()->IsGlimmering());
    EXPECT_FALSE(FindItem("Key")->IsGlimmering()) << "a missing Glimmering key gives false";
    EXPECT_EQ(mLocation->Room().mStartHint, "TEST_ROOM_START");
    EXPECT_EQ(mLocation->Room().mStartSound, "SND_TL_START");
    EXPECT_TRUE(mLocation->Room().mHighlight);
    EXPECT_EQ(mLocation->GetHints().size(), 7u) << "four, and a pick step for each element of the search";
    EXPECT_FALSE(mLocation->IsLoadRequested()) << "served by the first update";
    EXPECT_FALSE(mLocation->IsSaveRequested());
}

// An item taken from the scene scores and goes to the inventory without passing through the
// cursor. The combo counts the picks before it, so the bonus comes in steps and not with each
// pick.
TEST_F(TakeUseTest, PickingScoresIntoTheInventoryAndCombosGrow)
{
    StartLocation();
    ASSERT_TRUE(mLocation->TakeItem(FindItem("Key")));
    EXPECT_FALSE(mLocation->GetCarried()) << "flies into the inventory";
    EXPECT_EQ(FindItem("Key")->GetContainer().get(), static_cast<ItemContainer*>(mLocation->GetInventory().get()));
    EXPECT_EQ(Menu().mPoints, std::vector<int>({100}));
    EXPECT_TRUE(mLocation->IsStepDone(10));
    EXPECT_EQ(mLocation->GetIdleTime(), 30.0f);
    for (const char* coin : {"Coin1", "Coin2", "Coin3", "Gem"})
        ASSERT_TRUE(mLocation->TakeItem(FindItem(coin))) << coin;
    // The first three picks give 100 each; the fourth and fifth, made with a combo of 3 and 4,
    // give 110.
    EXPECT_EQ(Menu().mPoints, std::vector<int>({100, 100, 100, 110, 110}));
}

TEST_F(TakeUseTest, WrongItemResetsTheComboAndNotHandledCountsAWrongTry)
{
    // The profile has to be chosen before the start, because the listener is added to the current
    // profile's stats collector.
    UseProfile(1);
    StartLocation();
    const auto actions = std::make_shared<ItemActions>();
    ASSERT_TRUE(CurrentStatsCollector());
    CurrentStatsCollector()->AddListener(actions);
    for (const char* coin : {"Coin1", "Coin2", "Coin3"})
        ASSERT_TRUE(mLocation->TakeItem(FindItem(coin)));
    ASSERT_EQ(mLocation->GetCombo(), 3);
    RunFor(2.0f); // landed in their cells
    const MivoVector2 door = ClipPosition(mLocation->Room(), "Door");
    const MivoVector2 bell(300.0f, 220.0f); // on the door only, away from the chest

    ASSERT_NO_FATAL_FAILURE(Carry("Gem"));
    // The door answers the gem with a warning, which drops the combo from 3 to 0 but leaves the
    // item carried. It must then be put back by hand before another can be tried.
    ASSERT_TRUE(UseAt(door.x, door.y - 80.0f));
    EXPECT_EQ(mLocation->GetCombo(), 0) << "result 2";
    EXPECT_TRUE(mLocation->GetCarried()) << "a warned item stays on the cursor";
    mLocation->DropCarriedItem();
    RunFor(2.0f);

    ASSERT_NO_FATAL_FAILURE(Carry("Coin1"));
    // Taken as a baseline, so that whatever the gem's try counted does not matter.
    const int wrongBefore = actions->mWrong;
    ASSERT_TRUE(UseAt(bell.x, bell.y)); // the door returns 0 for a coin: DefaultCantUse
    EXPECT_EQ(mLocation->GetCombo(), 0);
    EXPECT_EQ(actions->mWrong, wrongBefore + 1) << "one wrong try";
    mLocation->DropCarriedItem();
    RunFor(2.0f);
    ASSERT_NO_FATAL_FAILURE(Carry("Coin1"));
    const size_t pointsBefore = Menu().mPoints.size();
    ASSERT_TRUE(UseAt(330.0f, 350.0f)); // the chest takes coins
    ASSERT_EQ(Menu().mPoints.size(), pointsBefore + 1);
    // With the combo back at 0 the accepted coin earns the plain 100.
    EXPECT_EQ(Menu().mPoints.back(), 100);
    ASSERT_NO_FATAL_FAILURE(Carry("Coin2"));
    ASSERT_TRUE(UseAt(bell.x, bell.y)); // 0: not a reset
    mLocation->DropCarriedItem();
    RunFor(2.0f);
    ASSERT_NO_FATAL_FAILURE(Carry("Coin2"));
    ASSERT_TRUE(UseAt(330.0f, 350.0f));
    // The first accepted coin raised the combo from 0 to 1, the door's 0 answer left it there, and
    // the second accepted coin made it 2. If a 0 answer reset the combo, this would be 1.
    EXPECT_EQ(mLocation->GetCombo(), 2) << "a 0 result does not reset the combo";
}

// The point lies on both the door and the chest. Objects are asked from the last to the first, and
// the walk ends at the first one that handles the item, so the door never sees the key.
TEST_F(TakeUseTest, KeyOverDoorAndChestGoesToTheChestAlone)
{
    StartLocation();
    ASSERT_NO_FATAL_FAILURE(Carry("Key"));
    ASSERT_TRUE(UseAt(330.0f, 350.0f));
    EXPECT_EQ(mLocation->GetAskedObjects(), std::vector<std::string>({"Chest"})) << "the later object wins";
    EXPECT_FALSE(mLocation->IsStepDone(20));
}

// A use handler may change the room while the walk is under way. The walk must therefore go over
// its own copy of the object list, or clearing the list would lose the door.
TEST_F(TakeUseTest, TheUseWalkRunsOverASnapshotOfTheObjects)
{
    StartLocation();
    // The chest's handler empties the room's objects and leaves for the hall; the door is still asked.
    mLocation->GetChest()->SetUseHandler([this](ActiveObject&, std::shared_ptr<Item>&) {
        mLocation->Room().mObjects.clear();
        mLocation->SwitchSubGame(&mLocation->Hall());
        // Not handled sends the walk on to the next object, here the door.
        return UseNotHandled;
    });
    ASSERT_NO_FATAL_FAILURE(Carry("Key"));
    ASSERT_TRUE(UseAt(330.0f, 350.0f));
    // The chest's name is absent because the replaced handler does not record itself; the door's
    // presence shows that the walk outlived the cleared list.
    EXPECT_EQ(mLocation->GetAskedObjects(), std::vector<std::string>({"Door"}));
    EXPECT_FALSE(mLocation->GetCarried()) << "the door took the key";
}

// A zero divider has to switch the bonus off. The five picks are as many as reach 110 with the
// usual divider, and here they all stay at 100.
TEST_F(TakeUseTest, ADividerOfZeroGivesNoComboBonus)
{
    StartLocation(std::make_shared<NoDividerLocation>(&App()));
    for (const char* item : {"Coin1", "Coin2", "Coin3", "Gem", "Key"})
        ASSERT_TRUE(mLocation->TakeItem(FindItem(item))) << item;
    EXPECT_EQ(Menu().mPoints, std::vector<int>({100, 100, 100, 100, 100}));
}

TEST_F(TakeUseTest, KeyOnTheDoorIsConsumedAndDoneStep)
{
    StartLocation();
    // The same call does two things: an item lying in the scene goes into the inventory and
    // scores, while one already in the inventory goes onto the cursor without scoring.
    ASSERT_TRUE(mLocation->TakeItem(FindItem("Key")));
    RunFor(2.0f);
    // The key from the inventory: no score, no hint.
    const size_t before = Menu().mPoints.size();
    ASSERT_TRUE(mLocation->TakeItem(FindItem("Key")));
    ASSERT_TRUE(mLocation->GetCarried());
    EXPECT_EQ(Menu().mPoints.size(), before);
    ASSERT_TRUE(UseAt(300.0f, 220.0f));
    EXPECT_FALSE(mLocation->GetCarried()) << "consumed";
    EXPECT_TRUE(mLocation->IsStepDone(20));
    // The successful use earns exactly one entry; taking the key out of its cell added none.
    EXPECT_EQ(Menu().mPoints.size(), before + 1);
}

// The player's own way: each item clicked where it lies, then taken from its cell and clicked onto the door.
TEST_F(TakeUseTest, ItemsPickedAndUsedByClicks)
{
    StartLocation();
    RunFor(1.0f);
    ASSERT_TRUE(PickUp("Gem"));
    ASSERT_TRUE(PickUp("Key"));
    for (const char* name : {"Gem", "Key"})
        EXPECT_EQ(FindItem(name)->GetContainer().get(), static_cast<ItemContainer*>(mLocation->GetInventory().get()))
            << name << " taken into the inventory";
    EXPECT_EQ(Menu().mPoints.size(), 2u) << "each pick scores";

    // A warned item is neither consumed nor put away, so the gem has to be returned before the key
    // can be taken.
    ASSERT_TRUE(UseItemOn("Gem", "Door"));
    EXPECT_TRUE(mLocation->GetCarried()) << "the door warns and the gem stays on the pointer";
    EXPECT_TRUE(mLocation->GetMessageHint()->IsActive());
    // The last argument selects the right button, which returns the item wherever the pointer is.
    Click(600.0f, 100.0f, 1);
    EXPECT_FALSE(mLocation->GetCarried()) << "a right click puts it back";
    RunFor(2.0f);

    ASSERT_TRUE(UseItemOn("Key", "Door"));
    EXPECT_FALSE(mLocation->GetCarried()) << "consumed";
    EXPECT_TRUE(mLocation->IsStepDone(20));
}

// Three places give two results: over the strip or over nothing the item returns to the inventory
// without a message, while over an object that refuses it the item stays carried and a message
// appears.
TEST_F(TakeUseTest, WhereADroppedItemGoes)
{
    StartLocation();
    std::shared_ptr<Inventory> inventory = mLocation->GetInventory();
    // Over the strip and over no object: back into the inventory silently.
    ASSERT_NO_FATAL_FAILURE(Carry("Gem"));
    // The state is remembered instead of assumed to be off, since a message may already be
    // showing; the drop must only leave it unchanged.
    const bool messageBefore = mLocation->GetMessageHint()->IsActive();
    ASSERT_TRUE(UseAt(700.0f, 720.0f));
    EXPECT_FALSE(mLocation->GetCarried());
    EXPECT_EQ(mLocation->GetMessageHint()->IsActive(), messageBefore);
    RunFor(2.0f);
    // Over nothing: back into the strip too, so that the next click acts on the scene.
    ASSERT_TRUE(mLocation->TakeItem(FindItem("Gem")));
    ASSERT_TRUE(mLocation->GetCarried());
    UseAt(600.0f, 100.0f);
    EXPECT_FALSE(mLocation->GetCarried());
    EXPECT_EQ(mLocation->GetMessageHint()->IsActive(), messageBefore);
    RunFor(2.0f);
    // Over a refusing object: "DefaultCantUse", and it stays on the cursor.
    ASSERT_TRUE(mLocation->TakeItem(FindItem("Gem")));
    ASSERT_TRUE(UseAt(900.0f, 200.0f));
    EXPECT_TRUE(mLocation->GetCarried());
    EXPECT_TRUE(mLocation->GetMessageHint()->IsActive());
    // A right press puts it back.
    mLocation->ButtonPressButton(mLocation->GetToHall()->GetButtonId(), 1, 1);
    EXPECT_FALSE(mLocation->GetCarried());
    // A pick with the inventory inactive scores nothing.
    const size_t before = Menu().mPoints.size();
    // With no active inventory to fly to, the picked item goes straight onto the cursor and earns
    // no points.
    inventory->mSetActive(false);
    ASSERT_TRUE(mLocation->TakeItem(FindItem("Coin1")));
    EXPECT_TRUE(mLocation->GetCarried());
    EXPECT_EQ(Menu().mPoints.size(), before);
}

// Start text and step sound belong to entering through SwitchSubGame, not to building the
// location, so right after the start the room still counts as unvisited.
TEST_F(TakeUseTest, EnteringSubScenes)
{
    StartLocation();
    EXPECT_FALSE(mLocation->Room().mVisited) << "before the start nothing";
    EXPECT_TRUE(SoundLog().empty());
    EXPECT_FALSE(mLocation->IsSecondHintActive());

    mLocation->SwitchSubGame(&mLocation->Hall());
    EXPECT_TRUE(SoundLog().empty()) << "the hall has no step sound";
    mLocation->SwitchSubGame(&mLocation->Room());
    // The text appears at once, but the start sound waits: it is still silent after 0.05 s and has
    // played by 0.11 s.
    EXPECT_TRUE(mLocation->IsSecondHintActive()) << "first entry shows the start text";
    EXPECT_TRUE(SoundLog().empty());
    RunFor(0.05f);
    EXPECT_TRUE(SoundLog().empty());
    RunFor(0.06f);
    EXPECT_EQ(SoundLog(), std::vector<std::string>({"play SND_TL_START"}));
    ClearSoundLog();
    mLocation->SwitchSubGame(&mLocation->Hall());
    mLocation->SwitchSubGame(&mLocation->Room());
    // On a return visit the start sound is not repeated; the common sound plays instead, and
    // without a delay. The two switches leave a single entry.
    EXPECT_EQ(SoundLog(), std::vector<std::string>({"play SND_COMMON_NEXT_LOCATION"}));

    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    ASSERT_TRUE(zoom);
    zoom->SetZoom(1.0);
    zoom->SetCenter(100.0f, 100.0f);
    // Switching has to undo the zoom itself, back to factor 0 and the centre (512, 384); no frame
    // runs before the values are read.
    mLocation->SwitchSubGame(&mLocation->Hall());
    float x = 0.0f, y = 0.0f;
    zoom->GetCenter(x, y);
    EXPECT_EQ(zoom->GetZoom(), 0.0);
    EXPECT_EQ(x, 512.0f);
    EXPECT_EQ(y, 384.0f);
}

TEST_F(TakeUseTest, GlimmerSparklesEligibleObjectsAndDropsBlockedOnes)
{
    StartLocation();
    // Glimmer time and candidates are static and outlive a location, so they must be reset or an
    // earlier test would shift the timing.
    TakeUseGamesBase::ResetGlimmer();
    SetStep(0.1f);
    // With steps of 0.1 s, 29 of them end just short of the first sparkle; the single step after
    // that reaches 3 s.
    RunFor(2.9f);
    EXPECT_TRUE(TakeUseGamesBase::GetGlimmerCandidates().empty());
    Step();
    // The door is the room's one glimmering object: it sparkled, and the list is used up.
    EXPECT_TRUE(TakeUseGamesBase::GetGlimmerCandidates().empty());
    // Each sparkle picks the next interval from 10 to 17 seconds and restarts the timer, so the
    // test reads the interval instead of assuming one.
    const float interval = TakeUseGamesBase::GetGlimmerInterval();
    EXPECT_GE(interval, 10.0f);
    EXPECT_LE(interval, 17.0f);
    EXPECT_LT(TakeUseGamesBase::GetGlimmerTime(), 0.05f);
    // A blocked door is skipped; the candidate still leaves the list.
    mLocation->GetDoor()->SetBlocked(true);
    // One whole interval brings the next round. An empty list afterwards shows that the blocked
    // door was taken out as well, so it cannot hold up later rounds.
    RunFor(interval);
    EXPECT_TRUE(TakeUseGamesBase::GetGlimmerCandidates().empty());
}

// Each row gives the expected answer with no step done, only step 10, only step 20, and both. The
// last row, 10 and not 20, is true only in its second column.
TEST_F(TakeUseTest, ConditionTable)
{
    StartLocation();
    struct Row {
        TakeUseGamesBase::SharedCnd mCondition;
        bool mNone, m10, m20, mBoth;
    };
    const Row rows[] = {
        {And::Make(RequiredHint::Create(10), 20), false, false, false, true},
        {Or::Make(RequiredHint::Create(10), 20), false, true, true, true},
        {HintNeg::Make(Or::Make(RequiredHint::Create(10), 20)), true, false, false, false},
        {And::Make(RequiredHint::Create(10), HintNeg::Make(RequiredHint::Create(20))), false, true, false, false},
    };
    std::vector<uint8_t> table(TakeUseGamesBase::kStepCount, 0);
    for (const Row& row : rows) {
        // The row before leaves steps 10 and 20 set, so the table is cleared before the "none"
        // case.
        std::fill(table.begin(), table.end(), 0);
        EXPECT_EQ(row.mCondition.mCondition->IsTrue(table.data()), row.mNone);
        table[10] = 1;
        EXPECT_EQ(row.mCondition.mCondition->IsTrue(table.data()), row.m10);
        table[10] = 0;
        table[20] = 1;
        EXPECT_EQ(row.mCondition.mCondition->IsTrue(table.data()), row.m20);
        table[10] = 1;
        EXPECT_EQ(row.mCondition.mCondition->IsTrue(table.data()), row.mBoth);
    }
    // Numbers outside the table share byte 4095, conditions included.
    const auto high = mLocation->AddPickHint(5000, &mLocation->Room(), "Nothing", 1);
    const auto low = mLocation->AddPickHint(-3, &mLocation->Room(), "Nothing", 1);
    EXPECT_EQ(high->GetStep(), 4095);
    EXPECT_EQ(low->GetStep(), 4095);
    // Bringing the count to 0 finishes the step and marks byte 4095. Steps 5000, -3 and 9999 all
    // map to that byte, so the two checks below see it as done.
    high->SetCount(0);
    EXPECT_TRUE(mLocation->IsStepDone(-3));
    EXPECT_TRUE(RequiredHint::Create(9999).mCondition->IsTrue(mLocation->GetDoneSteps()));
}

TEST_F(TakeUseTest, HintsShowTheNextStep)
{
    StartLocation();
    TakeUseGamesBase::sSubGame& room = mLocation->Room();
    // Counted again before each hint, because only the number of clips added by that one call
    // matters.
    const size_t children = RootChildren(room);
    const MivoVector2 key = FindItem("Key")->GetPosition();
    ASSERT_TRUE(mLocation->ShowNextHint());
    ASSERT_EQ(RootChildren(room), children + 1);
    const std::shared_ptr<ClipBase> spiral = room.mScene->GetClip("_root")->GetChildren().back();
    // The spiral starts 10 pixels to the left of its target and then winds around it.
    EXPECT_EQ(spiral->GetTranslationAbsolute().x, key.x - 10.0f);
    EXPECT_EQ(spiral->GetTranslationAbsolute().y, key.y);
    RunFor(3.0f);
    const float middleX = spiral->GetTranslationAbsolute().x;
    EXPECT_NE(middleX, key.x - 10.0f) << "winding";
    // Together with the 3 s before, this makes 6.5 s, past the end of the spiral, so the position
    // must no longer change.
    RunFor(3.5f);
    const float endX = spiral->GetTranslationAbsolute().x;
    RunFor(0.5f);
    EXPECT_EQ(spiral->GetTranslationAbsolute().x, endX) << "the spiral is over after about 6.3 s";

    // After the pick: the inventory cell circles and the door spirals.
    ASSERT_TRUE(mLocation->TakeItem(FindItem("Key")));
    RunFor(2.0f);
    const size_t before = RootChildren(room);
    ASSERT_TRUE(mLocation->ShowNextHint());
    // Two clips this time: one at the inventory cell that holds the key and one at the door where
    // it is to be used.
    EXPECT_EQ(RootChildren(room), before + 2);

    // Nothing open in the room, step 30 open in the hall: the way there spirals and the answer is false.
    ASSERT_TRUE(mLocation->TakeItem(FindItem("Key")));
    ASSERT_TRUE(UseAt(300.0f, 220.0f));
    ASSERT_TRUE(mLocation->IsStepDone(20));
    const size_t atArrow = RootChildren(room);
    const int used = Menu().mHintsUsed;
    // False although a clip is shown: the open step lies in another sub-scene, so the hint points
    // at the way there. It still counts as a used hint.
    EXPECT_FALSE(mLocation->ShowNextHint());
    EXPECT_EQ(RootChildren(room), atArrow + 1);
    EXPECT_EQ(Menu().mHintsUsed, used + 1);
    const std::shared_ptr<ClipBase> arrow = room.mScene->GetClip("_root")->GetChildren().back();
    EXPECT_EQ(arrow->GetTranslationAbsolute().x, ClipPosition(room, "ToHall").x - 10.0f);
}

TEST_F(TakeUseTest, ResetLeavesNoHintAndNoDoneStep)
{
    StartLocation();
    ASSERT_TRUE(mLocation->TakeItem(FindItem("Key")));
    ASSERT_TRUE(mLocation->IsStepDone(10));
    // The qualified name calls the base class's version directly, even if the location overrides
    // it.
    mLocation->TakeUseGamesBase::mReset();
    EXPECT_FALSE(mLocation->ShowNextHint());
    EXPECT_TRUE(mLocation->GetHints().empty());
    // 4095 is included because it is the byte shared by all step numbers outside the table.
    for (int step : {0, 10, 20, 30, 4095})
        EXPECT_FALSE(mLocation->IsStepDone(step)) << step;
    EXPECT_FALSE(RequiredHint::Create(10).mCondition->IsTrue(mLocation->GetDoneSteps()));
}

} // namespace
} // namespace Mivo
