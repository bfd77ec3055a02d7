// Hidden-object lists and the hidden-object subgame on the test location: the panel's layout and counters,
// picking, pulsing, flying and counting with one completion, the misclick penalty, entering and leaving the
// search with its inventory, menu, tutorial and cursor, and a completion handler that drops its list.
#include "base/ICursorManager.h"
#include "base/InputManager.h"
#include "base/System.h"
#include "bindings/BoundCall.h"
#include "bindings/FunctionInfo.h"
#include "game/core/HOSubgame.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/profile/GameStatsCollector.h"
#include "game/profile/ProfileAccess.h"
#include "resources/ExportKeys.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/SceneVar.h"
#include "support/TakeUseFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// The menu's mode calls, in order.
class ModeLogMenu : public PointsMenu {
public:
    explicit ModeLogMenu(GamesBase* owner) : PointsMenu(owner) {}
    // The entry is logged before the base class runs, so a mode call made from inside the base
    // would appear after the call that caused it. The base still does the real work, and the
    // location behaves as with the plain menu.
    void SetMode(int mode) override
    {
        mModes.push_back("set " + std::to_string(mode));
        PointsMenu::SetMode(mode);
    }
    // The handler `done` goes on to the base unchanged. The tests depend on that: the list becomes
    // visible when the mode change ends, so a log that swallowed the handler would leave the list
    // hidden.
    void ChangeMode(int mode, const Callback& done) override
    {
        mModes.push_back("change " + std::to_string(mode));
        PointsMenu::ChangeMode(mode, done);
    }
    // Grows for as long as the menu lives. A test that compares the whole log clears it after the
    // location has started, so that just the calls of the entry remain.
    std::vector<std::string> mModes;
};

// Gives each location a logging menu. It replaces the base's Spawn without calling it, so it has
// to fill the inherited mLast itself for code that reaches the menu through the base class.
class ModeLogSpawner : public PointsMenuSpawner {
public:
    std::shared_ptr<TMenuWidget> Spawn(GamesBase* owner) override
    {
        auto menu = std::make_shared<ModeLogMenu>(owner);
        mLast = menu;
        mLogged = menu;
        return menu;
    }
    // Weak, so that the log does not keep a menu alive after its location is gone. It follows the
    // menu spawned last.
    std::weak_ptr<ModeLogMenu> mLogged;
};

// Keeps the search time as it stands at the moment of each report. One element is added per
// report, so the sizes of the two vectors also tell how often a search was reported done or
// abandoned.
struct HiddenObjectReports : StatsListener {
    void OnHiddenObjectsDone(sLevelInfo& level) override { mDone.push_back(level.mHiddenObjectsTime); }
    void OnHiddenObjectsAbandoned(sLevelInfo& level) override { mAbandoned.push_back(level.mHiddenObjectsTime); }
    std::vector<float> mDone;
    std::vector<float> mAbandoned;
};

// Starts from the take-and-use fixture and exchanges its menu spawner for the logging one. A test
// picks a profile, starts the location, then enters the search with EnterSearch or builds a list
// of its own with MakeList.
class HiddenObjectsTest : public TakeUseFixture {
protected:
    void SetUp() override
    {
        TakeUseFixture::SetUp();
        // A fatal assertion in the base's SetUp returns from that function alone, so the failure
        // has to be asked for here before its half-made state is used.
        if (HasFatalFailure())
            return;
        mModeSpawner = std::make_shared<ModeLogSpawner>();
        mSpawner = mModeSpawner;
        // The base fixture's scope ends before the one with the logging spawner begins. This has
        // to happen before StartLocation, because Modes() relies on the menu having come from
        // mModeSpawner.
        mScope.reset();
        mScope.emplace(mModeSpawner);
    }

    // Needs a started location: the locked pointer is a temporary, and the reference stays valid
    // just as long as another owner holds the menu. Without a living menu this dereferences null.
    ModeLogMenu& Modes() { return *mModeSpawner->mLogged.lock(); }
    HOSubgame& HO() { return mLocation->HO(); }
    HiddenObjectsList& List() { return *HO().GetList(); }
    // Compares whole entries, so the text must include the leading "play " and match the log
    // exactly.
    int Count(const std::string& entry) const
    {
        return static_cast<int>(std::count(SoundLog().begin(), SoundLog().end(), entry));
    }
    // The hall, then a click on its way into the search.
    void EnterSearch()
    {
        mLocation->SwitchSubGame(&mLocation->Hall());
        RunFor(0.5f); // the cover lifts
        ASSERT_TRUE(ClickClip(*mLocation->Hall().mScene, "_root.ToHO"));
        // A fatal assertion leaves this helper but not the test that called it, which is why
        // callers wrap EnterSearch and Pick in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(mLocation->GetCurrentSubGame(), &HO().GetSubGame());
    }
    // Picks the element lying in the search.
    void Pick(const std::string& name)
    {
        // Goes through the location's TakeItem, the path of a real pick, so it also checks that
        // the search gets the item before it can end up carried.
        Item* item = FindItem(name);
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(mLocation->TakeItem(item)) << name;
        EXPECT_FALSE(mLocation->GetCarried()) << name << " went to the list";
    }
    // A list of the location's with the entries of the table.
    std::shared_ptr<HiddenObjectsList> MakeList(const std::vector<std::pair<std::string, int>>& entries)
    {
        // The first string of each pair serves as both type and label, and the number is the count
        // wanted. The list comes back neither arranged nor started; a test does that itself when
        // it needs it.
        auto list = HiddenObjectsList::Create(mLocation, "TestList");
        for (const auto& entry : entries)
            list->AddHiddenType(entry.first, entry.first, entry.second);
        return list;
    }

    std::shared_ptr<ModeLogSpawner> mModeSpawner;
};

// Saved handlers are found again by their registered names and saved lists by their export key, so
// a lost registration would show up when a save is written or read. This catches it without a
// save.
TEST(HiddenObjectsRegistrationTest, HandlersAndExportKeyAreRegistered)
{
    for (const char* name : {"HiddenObjectsList::mSetActive", "TTestLocation::mToHOClick",
                             "TTestLocation::mHoCompleted"})
        EXPECT_NE(nsFunctionInfo::cFunctionInfoBase::FindByName(name), nullptr) << name;
    EXPECT_TRUE(IsExportKeyRegistered("HiddenObjectsList"));
}

TEST_F(HiddenObjectsTest, FourEntriesOfOneRowFillThePanelWithColumnsAtLeastFivePixelsApart)
{
    // Labels made up for the widths have no texts.
    SetStrictLookups(false);
    StartLocation();
    ASSERT_NE(HiddenObjectsList::GetFont(), nullptr) << "the application set the list font";
    ASSERT_EQ(HiddenObjectsList::GetPanelWidth(), 710);
    ASSERT_EQ(HiddenObjectsList::GetPanelHeight(), 50);
    // Short labels spread over the panel; long ones meet the smallest spacing.
    const std::vector<std::vector<std::pair<std::string, int>>> cases = {
        {{"Key", 1}, {"Rope", 1}, {"Lamp", 1}, {"Hat", 1}},
        {{std::string(60, 'W'), 1}, {std::string(60, 'M'), 1}, {"Lamp", 2}, {"Hat", 1}},
    };
    for (const auto& entries : cases) {
        const auto list = MakeList(entries);
        // One row per column puts each of the four entries in a column of its own, which leaves
        // three gaps to check.
        list->SetRowsPerColumn(1);
        list->Arrange();
        ASSERT_EQ(list->GetColumnCount(), 4);
        EXPECT_GE(list->GetColumnSpacing(), 5);
        const float origin = list->GetTextOrigin().x;
        for (int i = 0; i < 3; ++i) {
            // The gap is what lies between the right edge of one column and the left edge of the
            // next. With columns at 10 and 120 and a first width of 90, it is 120 - 10 - 90 = 20.
            const float gap = list->GetEntryPosition(i + 1).x - list->GetEntryPosition(i).x -
                              static_cast<float>(list->GetColumnWidth(i));
            EXPECT_EQ(gap, static_cast<float>(list->GetColumnSpacing())) << i;
            EXPECT_EQ(list->GetEntryPosition(i).y, list->GetEntryPosition(i + 1).y) << "one row";
        }
        // Width of the text from the first column's left edge to the last one's right edge: the
        // four columns and the three gaps between them.
        const int spread = list->GetTotalWidth() + 3 * list->GetColumnSpacing();
        // Above the minimum of 5 the text fills the panel between two equal margins; the tolerance
        // of 3 leaves room for rounding over three gaps. At the minimum the columns no longer fit,
        // so the text has to be wider than that space.
        if (list->GetColumnSpacing() > 5)
            EXPECT_NEAR(static_cast<float>(spread), 710.0f - 2.0f * origin, 3.0f);
        else
            EXPECT_GT(static_cast<float>(spread), 710.0f - 2.0f * origin);
    }
    // One column is centred.
    const auto single = MakeList({{"Key", 1}, {"Rope", 1}});
    // No row count is set here, and the two entries stack in one column. Without a second column
    // there is no spacing, and the origin takes half of the free width: a column 110 wide would
    // start at (710 - 110) * 0.5 = 300.
    single->Arrange();
    EXPECT_EQ(single->GetColumnSpacing(), 0);
    EXPECT_EQ(single->GetTextOrigin().x, (710.0f - static_cast<float>(single->GetColumnWidth(0))) * 0.5f);
}

TEST_F(HiddenObjectsTest, SubgameBuildsItsListAndItemsFromTheGeneratedScene)
{
    StartLocation();
    ASSERT_TRUE(HO().HasOwner());
    ASSERT_EQ(List().GetTypes().size(), 2u) << "two feathers share one entry";
    EXPECT_EQ(List().GetTypes()[0].mLabel, "Feather");
    EXPECT_EQ(List().GetTypes()[0].mCount, 2);
    EXPECT_EQ(List().GetTypes()[1].mLabel, "Cup");
    // Counts objects, not entries: two feathers and one cup.
    EXPECT_EQ(List().GetRemaining(), 3);
    EXPECT_EQ(List().GetRowsPerColumn(), 1);
    EXPECT_FALSE(List().GetDrawBackground());
    EXPECT_TRUE(List().GetStrikeOut());
    EXPECT_NE(HiddenObjectsList::GetCrossOutImage(), nullptr);
    ASSERT_EQ(HO().GetItems().size(), 3u);
    EXPECT_EQ(HO().GetItems()[2].mObjectVar, "Element3");
    EXPECT_EQ(HO().GetItems()[2].mDefVar, "Element3Def");
    EXPECT_EQ(HO().GetItems()[2].mType, "Cup");
    ASSERT_TRUE(HO().GetFirstItem());
    EXPECT_EQ(HO().GetFirstItem()->GetName(), "Element1");
    EXPECT_EQ(FindItem("Element2")->GetPosition().x, ClipPosition(HO().GetSubGame(), "Element2").x);
    // The scene's clip and the subgame share one list object, so a change made through either is
    // seen by both.
    EXPECT_EQ(HO().GetSubGame().mScene->GetContent("_root.List"), HO().GetList());
    EXPECT_TRUE(HO().UsesCustomCursor());
    EXPECT_EQ(HO().GetCursorImageName(), "IMAGE_TLHO_CURSOR");
    EXPECT_FALSE(HO().IsActive());
    EXPECT_EQ(mLocation->GetCurrentSubGame(), &mLocation->Room()) << "the location shows its room";
}

// Follows one pick through its stages, then two at once to the end. An item pulses for about two
// seconds, flies to its entry, and is counted when it lands. The last landing finishes the list
// and the search in the same frame; the location's own completion is checked half a second later.
TEST_F(HiddenObjectsTest, PickedItemsPulseFlyAndAreCountedWithOneCompletionInTheFrameOfTheLastLanding)
{
    UseProfile(1);
    ProfileAddCompletedGame(HOSubgame::kTutorialDone);
    StartLocation();
    const auto reports = std::make_shared<HiddenObjectReports>();
    // Attached before the search is entered, so the listener is there for whatever the search
    // reports from its start on.
    CurrentStatsCollector()->AddListener(reports);
    ASSERT_NO_FATAL_FAILURE(EnterSearch());
    EXPECT_EQ(Count("play SND_COMMON_HO_FINISH"), 1) << "the start plays the finish sound";
    EXPECT_EQ(List().GetEntryText(List().GetTypes()[0]), L"Feather 0/2");
    EXPECT_EQ(List().GetEntryText(List().GetTypes()[1]), L"Cup") << "no counter for one";

    ASSERT_NO_FATAL_FAILURE(Pick("Element1"));
    ASSERT_EQ(List().GetPulsing().size(), 1u);
    Item* feather = FindItem("Element1");
    EXPECT_FALSE(feather->IsShown()) << "catches no clicks";
    EXPECT_TRUE(feather->IsDrawnByContainer());
    RunFor(1.0f);
    EXPECT_NEAR(feather->GetScale(), 1.3f, 0.01f) << "half-way through the pulse";
    // Together 2.05 seconds since the pick: just past the two-second pulse and early enough to
    // catch the item still in the air.
    RunFor(1.05f);
    ASSERT_EQ(List().GetFlying().size(), 1u);
    EXPECT_EQ(List().GetTypes()[0].mFound, 0) << "counted when it lands";
    EXPECT_EQ(List().GetRemaining(), 3);
    // The limit on frames turns a flight that never lands into a failed assertion below instead of
    // an endless loop.
    for (int i = 0; i < 500 && !List().GetFlying().empty(); ++i)
        Step();
    ASSERT_TRUE(List().GetFlying().empty());
    EXPECT_EQ(List().GetEntryText(List().GetTypes()[0]), L"Feather 1/2");
    EXPECT_EQ(List().GetRemaining(), 2);

    ASSERT_NO_FATAL_FAILURE(Pick("Element2"));
    ASSERT_NO_FATAL_FAILURE(Pick("Element3"));
    // Both items pulse and fly within this one loop, so it gets more frames than the flight alone.
    // It stops right after the frame in which the remaining count reaches zero, which the checks
    // below need.
    for (int i = 0; i < 700 && List().GetRemaining() > 0; ++i)
        Step();
    ASSERT_EQ(List().GetRemaining(), 0);
    // The frame of the last landing.
    EXPECT_TRUE(List().IsFinished());
    EXPECT_TRUE(HO().IsFinished());
    EXPECT_EQ(Count("play SND_COMMON_HO_START"), 1) << "the finish plays the start sound";
    ASSERT_EQ(reports->mDone.size(), 1u);
    // The pulse of the first item alone takes two seconds of the search, so a shorter time would
    // mean a stopwatch started late or reset.
    EXPECT_GT(reports->mDone[0], 2.0f);
    EXPECT_EQ(List().GetTypes()[0].mFound, 2);
    EXPECT_EQ(List().GetTypes()[1].mFound, 1);
    RunFor(0.5f);
    EXPECT_EQ(mLocation->GetHoCompletions(), 1);
    EXPECT_EQ(mLocation->GetCurrentSubGame(), &mLocation->Hall());
    EXPECT_FALSE(mLocation->GetInventory()->IsActive()) << "the finished search leaves it to the location";
    RunFor(2.1f);
    EXPECT_TRUE(mLocation->GetInventory()->IsActive()) << "back with the menu's normal layout";
    // Later changes of the sub-scene no longer touch it.
    mLocation->GetInventory()->mSetActive(false);
    // Enters and leaves the finished search once more, telling it of each change directly. The
    // inventory was switched off by hand above, so a search that still saved and restored its
    // state would be caught switching it on.
    mLocation->SwitchSubGame(&HO().GetSubGame());
    HO().OnSubGameChanged(mLocation->GetCurrentSubGame());
    EXPECT_FALSE(mLocation->GetInventory()->IsActive());
    mLocation->SwitchSubGame(&mLocation->Hall());
    HO().OnSubGameChanged(mLocation->GetCurrentSubGame());
    EXPECT_FALSE(mLocation->GetInventory()->IsActive());
    // Time for a second completion to appear, if there were one: sound, report and handler must
    // each still have run exactly once.
    RunFor(1.0f);
    EXPECT_EQ(Count("play SND_COMMON_HO_START"), 1);
    EXPECT_EQ(reports->mDone.size(), 1u);
    EXPECT_TRUE(reports->mAbandoned.empty());
    EXPECT_EQ(mLocation->GetHoCompletions(), 1);
}

// TryPickItem takes the caller's pointer by reference and empties it only when it accepts the
// item. The pointer's state after the call therefore tells who holds the item, and the test checks
// it for accepted and refused ones.
TEST_F(HiddenObjectsTest, ItemsBeyondAnEntrysCountAreRefusedAndCountFoundCallsTheHandlerWithoutSound)
{
    // The item beyond the count has no clip in the room.
    SetStrictLookups(false);
    StartLocation();
    mLocation->SetCurrentSubGame(&mLocation->Room());
    const auto list = MakeList({{"Coin", 3}, {"Key", 1}});
    list->Start();
    int calls = 0;
    list->SetOnAllFound([&calls] { ++calls; });
    EXPECT_EQ(list->GetEntryText(list->GetTypes()[0]), L"Coin 0/3");
    for (int i = 1; i <= 3; ++i) {
        // A reference of the test's own, which TryPickItem can empty without touching the pointer
        // the location keeps.
        std::shared_ptr<Item> coin =
            std::static_pointer_cast<Item>(FindItem("Coin" + std::to_string(i))->GetSelfObject());
        EXPECT_TRUE(list->TryPickItem(coin)) << i;
        EXPECT_FALSE(coin) << "taken from the caller";
    }
    // Three on their way fill the entry: a fourth coin is refused, as is an item no entry lists.
    std::shared_ptr<Item> fourth = mLocation->CreateItem(sItemDescriptor{"Coin4", "Coin", "CoinDef"});
    ASSERT_TRUE(fourth);
    // No coin has landed, so mFound is still 0. The refusal shows that items pulsing or flying
    // count against the entry too: 0 found and 3 on their way make the 3 wanted.
    EXPECT_FALSE(list->TryPickItem(fourth));
    EXPECT_TRUE(fourth);
    std::shared_ptr<Item> gem = std::static_pointer_cast<Item>(FindItem("Gem")->GetSelfObject());
    EXPECT_FALSE(list->TryPickItem(gem)) << "not listed";
    EXPECT_TRUE(gem);

    ClearSoundLog();
    // Counts at once, with no pulse or flight. The entry wants one key, so the second call finds
    // it full and returns false without changing anything.
    EXPECT_TRUE(list->CountFound("Key"));
    EXPECT_FALSE(list->CountFound("Key")) << "full";
    // The key's entry is full, but the three coins have not landed, so the handler must wait.
    EXPECT_EQ(calls, 0);
    // Stops at the first landing. The three coins were picked in the same frame, yet the entry
    // shows 1/3 here, so they land one after another.
    for (int i = 0; i < 700 && list->GetTypes()[0].mFound == 0; ++i)
        Step();
    EXPECT_EQ(list->GetEntryText(list->GetTypes()[0]), L"Coin 1/3") << "after the first landing";
    for (int i = 0; i < 700 && (!list->GetFlying().empty() || !list->GetPulsing().empty()); ++i)
        Step();
    EXPECT_EQ(list->GetTypes()[0].mFound, 3);
    EXPECT_EQ(list->GetRemaining(), 0);
    EXPECT_EQ(calls, 1) << "the landing finished the search";
    EXPECT_EQ(Count("play SND_COMMON_HO_START"), 1);

    // The last open object found by a click: the handler without the sound.
    const auto clicked = MakeList({{"Bell", 1}});
    int clickedCalls = 0;
    clicked->SetOnAllFound([&clickedCalls] { ++clickedCalls; });
    ClearSoundLog();
    EXPECT_TRUE(clicked->CountFound("Bell"));
    EXPECT_EQ(clickedCalls, 1);
    // CountFound ran the handler, but the list was never started and does not count itself as
    // finished. The handler is the only sign of completion on this path.
    EXPECT_FALSE(clicked->IsFinished());
    EXPECT_EQ(Count("play SND_COMMON_HO_START"), 0);
    EXPECT_FALSE(clicked->CountFound("Bell"));
    EXPECT_EQ(clickedCalls, 1);
}

// Covers the ways a list can end: its handler releases the last reference during a landing, the
// same happens inside CountFound, or the list is destroyed while its search runs. In the first two
// the list's own method is still executing when its owner lets go.
TEST_F(HiddenObjectsTest, AHandlerThatDropsItsListAndADestroyedStartedList)
{
    UseProfile(1);
    StartLocation();
    const auto reports = std::make_shared<HiddenObjectReports>();
    CurrentStatsCollector()->AddListener(reports);
    mLocation->SetCurrentSubGame(&mLocation->Room());
    // Only the handler's owner holds the list.
    struct Holder {
        std::shared_ptr<HiddenObjectsList> mList;
    };
    auto holder = std::make_shared<Holder>();
    holder->mList = MakeList({{"Coin", 1}});
    std::weak_ptr<HiddenObjectsList> watch = holder->mList;
    // Holder, list and handler refer to each other in a ring: the handler holds the holder, which
    // holds the list, which holds the handler. Resetting mList in the handler breaks the ring; if
    // it never ran, neither object would be released.
    holder->mList->SetOnAllFound([holder] { holder->mList.reset(); });
    holder->mList->Start();
    std::shared_ptr<Item> coin = std::static_pointer_cast<Item>(FindItem("Coin1")->GetSelfObject());
    ASSERT_TRUE(holder->mList->TryPickItem(coin));
    // Driven by its holder alone, as a script may drive its own list.
    for (int i = 0; i < 700 && holder->mList; ++i)
        holder->mList->UpdateF(0.01f);
    // Checked after UpdateF has returned, so whatever kept the list alive through its own call
    // must have let go by now. A leftover reference elsewhere would show here.
    EXPECT_TRUE(watch.expired()) << "dropped by its handler in its last landing";
    EXPECT_EQ(reports->mDone.size(), 1u);

    // A script's count of the last object, its handler dropping the only reference.
    holder->mList = MakeList({{"Bell", 1}});
    // Has to be pointed at the new list; the old value has already expired and would make the
    // check below pass for nothing.
    watch = holder->mList;
    holder->mList->SetOnAllFound([holder] { holder->mList.reset(); });
    EXPECT_TRUE(holder->mList->CountFound("Bell"));
    EXPECT_TRUE(watch.expired());

    // Destroyed while its search runs: abandoned, with its stopwatch's time.
    auto abandoned = MakeList({{"Key", 1}});
    abandoned->Start();
    // The list was started but is not driven by anyone here, so the time reported below comes from
    // its stopwatch and not from its updates.
    RunFor(1.5f);
    abandoned.reset();
    // One report, from this list alone: the first list finished its search, and the second was
    // never started.
    ASSERT_EQ(reports->mAbandoned.size(), 1u);
    EXPECT_NEAR(reports->mAbandoned[0], 1.5f, 0.05f);
}

// The first click after a pause opens the count at 0, and each further quick one adds 1. Counting
// four therefore takes five calls: 0, 1, 2, 3, and then the throw, which sets the count back to 0.
TEST_F(HiddenObjectsTest, FourQuickMisclicksThrowThePointerTowardsTheMiddle)
{
    UseProfile(1);
    ProfileAddCompletedGame(HOSubgame::kTutorialDone);
    StartLocation();
    ASSERT_NO_FATAL_FAILURE(EnterSearch());
    RunFor(2.1f); // the menu's mode change shows the list
    ASSERT_TRUE(List().IsActive());
    const std::shared_ptr<InputManager> input = System::GetInputManager();
    struct Case {
        MivoVector2 mFrom;
        bool mRight;
        bool mDown;
    };
    // One start lies right of and below the middle, the other left of and above it. From (600,
    // 500) the pointer has to go left and up, from (100, 100) right and down, so both signs of
    // each axis are tried.
    for (const Case& c : {Case{MivoVector2(600.0f, 500.0f), false, false}, Case{MivoVector2(100.0f, 100.0f), true, true}}) {
        mLocation->SetPointerPosition(c.mFrom.x, c.mFrom.y);
        // One frame with the pointer at its new place before the first misclick.
        Step();
        ClearSoundLog();
        // After a pause: the first only starts the count.
        for (int i = 0; i < 4; ++i) {
            List().OnMisclick();
            RunFor(0.5f);
        }
        EXPECT_FALSE(mLocation->IsCursorMoving()) << "three do nothing";
        EXPECT_EQ(List().GetClickCount(), 3);
        List().OnMisclick();
        EXPECT_TRUE(mLocation->IsCursorMoving());
        // Input stays locked while the pointer travels, so the player cannot pull against the
        // movement; the lock has to be gone when the curve ends.
        EXPECT_TRUE(input->IsInputLocked());
        EXPECT_EQ(Count("play SOUND_PENALTY"), 1);
        EXPECT_EQ(List().GetClickCount(), 0);
        RunFor(1.1f);
        EXPECT_FALSE(mLocation->IsCursorMoving()) << "a curve of one second";
        EXPECT_FALSE(input->IsInputLocked());
        const MivoVector2 to = mLocation->GetPointerPosition();
        const float dx = to.x - c.mFrom.x;
        const float dy = to.y - c.mFrom.y;
        EXPECT_EQ(dx > 0.0f, c.mRight) << dx;
        EXPECT_EQ(dy > 0.0f, c.mDown) << dy;
        // The distance is not fixed, so a range is checked. From x = 600 the pointer lands between
        // 309 and 381, from x = 100 between 319 and 391.
        EXPECT_GE(std::abs(dx), 219.0f);
        EXPECT_LE(std::abs(dx), 291.0f);
        // Longer than the two-second limit, so the next case, or the checks after the loop, begin
        // with a fresh count.
        RunFor(2.1f);
    }

    // A pause of more than two seconds, or a pick, starts the count again.
    List().OnMisclick();
    RunFor(0.5f);
    List().OnMisclick();
    List().OnMisclick();
    // Three calls, of which the first opened the count: 0, 1, 2.
    EXPECT_EQ(List().GetClickCount(), 2);
    RunFor(2.1f);
    List().OnMisclick();
    EXPECT_EQ(List().GetClickCount(), 0) << "after a pause the count starts again without the click";
    List().OnMisclick();
    List().OnMisclick();
    List().OnMisclick();
    EXPECT_EQ(List().GetClickCount(), 3);
    // The count stands at 3, one misclick short of the penalty, and a successful pick clears it.
    ASSERT_NO_FATAL_FAILURE(Pick("Element3"));
    EXPECT_EQ(List().GetClickCount(), 0);
}

TEST_F(HiddenObjectsTest, EnteringSwitchesTheInventoryOffAndTheMenuToItsModesAndLeavingRestoresIt)
{
    // Runs with the inventory on and then off, since leaving has to bring back the state found on
    // entry and not simply switch it on. Each round has a profile of its own.
    for (const bool inventoryOn : {true, false}) {
        UseProfile(inventoryOn ? 1 : 2);
        ProfileAddCompletedGame(HOSubgame::kTutorialDone);
        StartLocation();
        mLocation->GetInventory()->mSetActive(inventoryOn);
        // Drops what the menu logged while the location started; the exact comparison below would
        // fail on those entries.
        Modes().mModes.clear();
        ASSERT_NO_FATAL_FAILURE(EnterSearch());
        EXPECT_TRUE(HO().IsActive());
        EXPECT_FALSE(mLocation->GetInventory()->IsActive());
        EXPECT_EQ(Modes().mModes, std::vector<std::string>({"set 0", "change 1"}));
        EXPECT_TRUE(List().IsStarted());
        EXPECT_FALSE(List().IsActive()) << "until the mode change ends";
        RunFor(2.1f);
        EXPECT_TRUE(List().IsActive());

        mLocation->SwitchSubGame(&mLocation->Hall());
        HO().OnSubGameChanged(mLocation->GetCurrentSubGame());
        EXPECT_FALSE(HO().IsActive());
        EXPECT_EQ(mLocation->GetInventory()->IsActive(), inventoryOn);
        // Entering again does not start the introduction again.
        ASSERT_NO_FATAL_FAILURE(EnterSearch());
        EXPECT_FALSE(mLocation->IsPanelShown());
        // Releases this round's location, then gives it a frame, before the next round starts
        // another.
        mLocation.reset();
        Step();
    }
}

TEST_F(HiddenObjectsTest, TheTutorialRunsOncePerProfileAndAStartHintShowsInstead)
{
    UseProfile(1);
    StartLocation();
    ASSERT_NO_FATAL_FAILURE(EnterSearch());
    EXPECT_TRUE(mLocation->IsPanelShown());
    EXPECT_EQ(mLocation->GetPanelHint()->GetText(), "HO_TUT_LAUNCH");
    EXPECT_TRUE(HO().IsIntroShown());
    // Showing the first step is not enough to record the tutorial: a player who leaves here will
    // see it again.
    EXPECT_FALSE(ProfileIsGameCompleted(HOSubgame::kTutorialDone));
    // Its last step records it in the profile and lets the first element go.
    HO().ShowTutorial(3);
    EXPECT_TRUE(ProfileIsGameCompleted(HOSubgame::kTutorialDone));
    EXPECT_FALSE(HO().GetFirstItem());

    // A profile that finished the tutorial sees nothing.
    UseProfile(2);
    ProfileAddCompletedGame(HOSubgame::kTutorialDone);
    StartLocation();
    ASSERT_NO_FATAL_FAILURE(EnterSearch());
    EXPECT_FALSE(mLocation->IsPanelShown());

    // The search's own start text replaces the tutorial.
    UseProfile(3);
    StartLocation();
    // The variable has to be in the scene before the search is entered, since the choice between
    // this text and the tutorial is made on entry.
    HO().GetSubGame().mScene->AddVar("LocationStartHint", std::make_shared<sVar>("TEST_HO_START"));
    ASSERT_NO_FATAL_FAILURE(EnterSearch());
    EXPECT_EQ(mLocation->GetHintHint()->GetText(), "TEST_HO_START");
    EXPECT_FALSE(HO().GetFirstItem()) << "no tutorial";
    // The panel may be up for another reason; what must not happen is that it shows the tutorial's
    // first text.
    EXPECT_FALSE(mLocation->IsPanelShown() && mLocation->GetPanelHint()->GetText() == "HO_TUT_LAUNCH");
}

// The cursor table is shared by all subgames, and the running search renews its entry and its
// choice of cursor as frames pass. Each change is therefore followed by a Step before the cursor
// is read.
TEST_F(HiddenObjectsTest, TheOwnCursorShowsOnlyWithCustomCursorsEnabled)
{
    UseProfile(1);
    ProfileAddCompletedGame(HOSubgame::kTutorialDone);
    StartLocation();
    const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager();
    ASSERT_TRUE(cursors);
    ASSERT_NE(cursors->GetCursorImage(HOSubgame::kCursorEntry), nullptr) << "entry 15 holds the scene's cursor";
    ASSERT_NO_FATAL_FAILURE(EnterSearch());
    RunFor(2.1f);
    cursors->SetCustomCursors(true);
    Step();
    EXPECT_EQ(cursors->GetCursor(), HOSubgame::kCursorEntry);
    cursors->SetCustomCursors(false);
    Step();
    EXPECT_EQ(cursors->GetCursor(), 0);
    cursors->SetCustomCursors(true);
    Step();
    EXPECT_EQ(cursors->GetCursor(), HOSubgame::kCursorEntry);
    {
        // Lives just for this block and never loads anything, yet its destructor still clears the
        // shared entry.
        HOSubgame other;
    }
    // Read before the next Step, while the entry is still empty; one frame later the active search
    // has filled it again.
    EXPECT_EQ(cursors->GetCursorImage(HOSubgame::kCursorEntry), nullptr) << "a subgame's end empties entry 15";
    Step();
    EXPECT_NE(cursors->GetCursorImage(HOSubgame::kCursorEntry), nullptr) << "the search puts it back";
}

// The first hidden item creates the list in the named clip and starts it; the second joins the
// same entry and raises its count to 2. From then on TakeItem offers picks to this list before the
// inventory.
TEST_F(HiddenObjectsTest, HiddenItemsOfALocationFillAStartedListInItsClipThatTakesTheirPicks)
{
    // The hidden items added here have no clips of their own in the room.
    SetStrictLookups(false);
    StartLocation();
    mLocation->SetCurrentSubGame(&mLocation->Room());
    ClearSoundLog();
    std::vector<std::shared_ptr<Item>> coins;
    for (const char* name : {"HiddenCoin1", "HiddenCoin2"})
        coins.push_back(mLocation->AddHiddenItem(sItemDescriptor{name, "Coin", "CoinDef"}, "_root", "Coins", "Coin"));
    ASSERT_TRUE(coins[0] && coins[1]);
    const std::shared_ptr<HiddenObjectsList> list = mLocation->FindHiddenObjectsList("Coins");
    ASSERT_TRUE(list);
    EXPECT_EQ(mLocation->GetHiddenObjects(), list) << "the scene's first list";
    EXPECT_TRUE(list->IsStarted());
    EXPECT_EQ(Count("play SND_COMMON_HO_FINISH"), 1) << "started once";
    ASSERT_EQ(list->GetTypes().size(), 1u);
    EXPECT_EQ(list->GetTypes()[0].mLabel, "Coin");
    EXPECT_EQ(list->GetTypes()[0].mCount, 2);
    const std::shared_ptr<ClipBase> clip = mLocation->Room().mScene->GetClip("_root.Coins");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->GetContent(), list);
    EXPECT_EQ(clip->GetTranslationAbsolute().x, 400.0f);
    EXPECT_EQ(clip->GetTranslationAbsolute().y, 600.0f);

    ASSERT_TRUE(mLocation->TakeItem(coins[0].get()));
    EXPECT_FALSE(mLocation->GetCarried());
    EXPECT_EQ(list->GetPulsing().size(), 1u);
    // An item the list does not want goes on as before: into the inventory.
    ASSERT_TRUE(mLocation->TakeItem(FindItem("Key")));
    EXPECT_EQ(list->GetPulsing().size(), 1u);
    // Both sides are compared as pointers to the same base class, since an object's address can
    // differ between its bases.
    EXPECT_EQ(FindItem("Key")->GetContainer().get(), static_cast<ItemContainer*>(mLocation->GetInventory().get()));
}

// With no entries the remaining count is zero from the start. That alone must not finish a search:
// completion comes from a landing or a count, and here there is neither.
TEST_F(HiddenObjectsTest, ASearchWithoutElementsNeverFinishes)
{
    UseProfile(1);
    ProfileAddCompletedGame(HOSubgame::kTutorialDone);
    StartLocation();
    HOSubgame empty;
    // The hall's scene is loaded as a search because it has no elements, as the check for empty
    // types below confirms.
    empty.LoadElements(TTestLocation::kHallFile, mLocation);
    int finished = 0;
    empty.SetOnFinished([&finished] { ++finished; });
    ASSERT_TRUE(empty.HasOwner());
    ASSERT_TRUE(empty.GetList()->GetTypes().empty());
    mLocation->SwitchSubGame(&empty.GetSubGame());
    empty.OnSubGameChanged(&empty.GetSubGame());
    ASSERT_TRUE(empty.GetList()->IsStarted());
    RunFor(3.0f);
    EXPECT_FALSE(empty.GetList()->IsFinished());
    EXPECT_FALSE(empty.IsFinished());
    EXPECT_EQ(finished, 0);
    mLocation->SwitchSubGame(&mLocation->Room());
    // Tells the search that it has been left before the local subgame is destroyed at the end of
    // the test, while the location still exists.
    empty.OnSubGameChanged(mLocation->GetCurrentSubGame());
}

} // namespace
} // namespace Mivo
