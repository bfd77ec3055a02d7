// Location H played as a player: the set-up and its save, the stalactites and the order minigame, the stairs
// and chests of H2, the statues, doors and trap, the gate and its holes, the gem search and the way to I.
#include "locations/LocationHFixture.h"
#include "locations/WalkthroughRunner.h"

#include "game/core/BaseObjectTable.h"
#include "base/OSFunctions.h"
#include "game/core/LocationSave.h"
#include "game/core/SceneOverlays.h"
#include "scene/ImageExRenderable.h"
#include "scene/Transform.h"
#include "scene/TransformTree.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <sstream>

namespace Mivo {
namespace {

using LocationHTest = LocationHFixture;

// Reads the notebook of the running app and answers false as well when there is no app or no
// notebook. A false answer therefore says something only next to a true one, as in the set-up
// test, where H1 is found discovered before H2 is expected not to be.
bool Discovered(const std::string& id)
{
    const std::shared_ptr<NotebookInfo> notebook = GetMivoApp() ? NotebookOf(GetMivoApp()) : nullptr;
    if (!notebook)
        return false;
    const auto& ids = notebook->GetDiscoveredLocations();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Answers from the scene's own visibility flag, without drawing a frame. A null scene, a path that
// leads nowhere and content that is no TImageExRenderable all give false, so an expected false
// does not prove that the picture exists.
bool ImageShown(const std::shared_ptr<Scene>& scene, const std::string& path)
{
    const auto image = scene ? scene->GetContentAs<TImageExRenderable>(path) : nullptr;
    return image && image->IsVisible();
}

// The counterpart of ImageShown for a clip, which holds content or child clips: arrows and
// pointers are looked up this way, single pictures the other way. A missing clip counts as hidden.
bool ClipShown(const std::shared_ptr<Scene>& scene, const std::string& path)
{
    const std::shared_ptr<ClipBase> clip = scene ? scene->GetClip(path) : nullptr;
    return clip && clip->IsVisible();
}

// Saves H's own state right after the set-up into memory and reads it back with bare archive
// reads. A binary archive carries no field names, so the sequence of reads below is the format: a
// field added, dropped or moved in the save shifts everything after it, and this test has to
// change in step.
TEST_F(LocationHTest, TheSetUpsOwnStateReadsBackFieldByFieldWithTheMacheteInTheInventory)
{
    auto location = Start();
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->GetCurrentSubGame(), &location->SubGameH1());
    EXPECT_TRUE(Discovered("H1"));
    EXPECT_FALSE(Discovered("H2"));
    ASSERT_NE(location->GetInventory(), nullptr);
    std::vector<std::string> held;
    for (const Inventory::sGroup& group : location->GetInventory()->GetGroups())
        for (const std::shared_ptr<Item>& item : group.mItems)
            if (item)
                held.push_back(item->GetName());
    // Comparing the whole list, not looking for one name, also shows that nothing else is held at
    // the start.
    EXPECT_EQ(held, std::vector<std::string>{"Machete"});

    // The archive lives in a block of its own so that it is finished with the stream before
    // out.str() is taken further down.
    std::ostringstream out(std::ios::binary);
    {
        boost::archive::binary_oarchive ar(out);
        location->SaveTakeUseState(ar);
    }
    // Read once the location has gone: the objects read back take the table slots the live ones held. Their
    // pictures stay at hand, as they are for a build that reads its save: the location's groups are held past its
    // exit (its atlas pictures have no files to load again from).
    Widget::NameList groups;
    Widget::NameList atlases;
    location->GetResourceGroups(groups, atlases);
    for (const char* group : groups)
        ASSERT_TRUE(LoadGroup(group)) << group;
    // The HUD is held by its own pointer because the quit below goes through several of its
    // buttons: Escape first, then the exit button, then the yes button, with a drawn step between
    // them.
    const std::shared_ptr<TMenuWidget> hud = location->GetMenu();
    ASSERT_NE(hud, nullptr);
    PressKey(kEscape);
    Step();
    ASSERT_TRUE(ClickButton(hud->GetExitButton()));
    Step();
    ASSERT_TRUE(ClickButton(hud->GetYesButton()));
    ASSERT_NE(WaitForTop<TMenuScreen>(), nullptr);
    // A weak pointer watches the location without keeping it alive. Once the test's own reference
    // is reset, expiry proves that no screen or pending call still holds H; reading the objects
    // back before that would meet the live ones in the table.
    const std::weak_ptr<TLocationH> old = location;
    location.reset();
    RunFor(0.5f);
    ASSERT_TRUE(old.expired());
    std::istringstream in(out.str(), std::ios::binary);
    boost::archive::binary_iarchive ar(in);
    // Both readers take the same archive by reference, so each call moves on to the next field.
    // The starting values are chosen to be noticed: most booleans here are expected false and
    // start as true, and no integer field is expected to be -7.
    const auto boolean = [&ar] {
        bool value = true;
        ar >> value;
        return value;
    };
    const auto int32 = [&ar] {
        int32_t value = -7;
        ar >> value;
        return value;
    };
    EXPECT_FALSE(boolean()) << "trap won";
    // Four stages stand at the set-up. The machete's cut takes the first, which leaves the three
    // that the order game plays, as the next test shows.
    EXPECT_EQ(int32(), 4) << "stalactite stages";
    for (const char* field : {"passage", "small chest", "search started", "search done", "observation 2",
                              "trace", "doors"})
        EXPECT_FALSE(boolean()) << field;
    // The count starts at one, not zero. The doors open at four, so three statues placed by the
    // player are enough: 1 + 3 = 4.
    EXPECT_EQ(int32(), 1) << "statues";
    for (const char* field : {"chest 1 result", "chest 2 result", "chest 3 level"})
        EXPECT_EQ(int32(), 0) << field;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(boolean()) << "chest " << i + 1 << " opened";
    // These three flags mean "not visited yet". H1's is already false because the location starts
    // there, while the other two sub-scenes still wait for their first visit.
    EXPECT_FALSE(boolean()) << "H1 was marked as it was entered";
    EXPECT_TRUE(boolean()) << "H2 unvisited";
    EXPECT_TRUE(boolean()) << "H3 unvisited";
    EXPECT_EQ(int32(), 0) << "gate";
    EXPECT_EQ(int32(), 3) << "keys missing";
    EXPECT_EQ(int32(), 0) << "stairs";
    // The list comes back through a shared pointer, so the archive makes a new object of it. Its
    // four types are the four kinds of gem whose found counts the walkthrough compares later.
    std::shared_ptr<HiddenObjectsList> list;
    ar >> list;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetName(), "HHO");
    EXPECT_EQ(list->GetTypes().size(), 4u);
    for (int i = 0; i < TLocationH::kGemCount; ++i) {
        std::shared_ptr<Item> gem;
        ar >> gem;
        ASSERT_NE(gem, nullptr) << i;
        EXPECT_EQ(gem->GetName(), TLocationH::kGems[i].mName);
        // Before the search has started a gem must not be pickable, and the save has to carry
        // that, or a continued game would let gems be taken too early.
        EXPECT_FALSE(gem->IsPickable());
    }
    // Reserved fields still take up room in the stream. They have to be read, though nothing uses
    // them here, or the hints after them would be read from the wrong place.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(int32(), 0) << "reserved " << i;
    // The names here only label a failure: a step is known by its position in the stream and
    // checked for being there at all. The active objects further down are different, since their
    // names are compared.
    for (const char* hint : {"ThinStal", "Chest1", "Chest2", "Chest3"}) {
        TakeUseGamesBase::HintPtr step;
        ar >> step;
        EXPECT_NE(step, nullptr) << hint;
    }
    std::shared_ptr<Item> smallKey;
    ar >> smallKey;
    ASSERT_NE(smallKey, nullptr);
    EXPECT_EQ(smallKey->GetName(), "SmallKey");
    // Five slots are written whatever their content, and an empty slot reads back as a null
    // pointer. A null is thus a proper value here: slot 1 stays empty until the trap is won, slots
    // 2 and 3 are reserved.
    std::shared_ptr<ChangeLocationPtr> arrows[5];
    for (auto& arrow : arrows)
        ar >> arrow;
    EXPECT_NE(arrows[0], nullptr) << "ArrowH2";
    EXPECT_EQ(arrows[1], nullptr) << "ArrowH3 comes with the trap's win";
    EXPECT_EQ(arrows[2], nullptr) << "reserved";
    EXPECT_EQ(arrows[3], nullptr) << "reserved";
    EXPECT_NE(arrows[4], nullptr) << "ArrowI";
    for (int i = 0; i < 4; ++i) {
        std::shared_ptr<MinigamePointer> pointer;
        ar >> pointer;
        EXPECT_NE(pointer, nullptr) << "pointer " << i;
    }
    // The order is that of the save, not of the sub-scenes: the gate's objects come first and
    // ThinStal last. Each name is compared, so two objects swapped in the save are noticed.
    for (const char* name : {"GateAct", "GateKeyAct1", "GateKeyAct2", "GateKeyAct3", "ThickStal", "Corridor", "Chest1",
                             "Chest2", "Chest3", "H3Trace", "ThinStal"}) {
        std::shared_ptr<ActiveObject> object;
        ar >> object;
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->GetName(), name);
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(boolean()) << "key in hole " << i + 1;
    EXPECT_EQ(Stdout().find("There is no function info"), std::string::npos) << Stdout();
}

// Follows the stalactites through their whole life: nothing before the machete, four stages down
// to three by the cut, the order game three seconds later, and zero stages with the passage open
// after it. Then it checks that none of this can be started again.
TEST_F(LocationHTest, TheCutOpensTheOrderGameAfterThreeSecondsAndItsStagesOpenThePassageOnce)
{
    auto location = Start();
    ASSERT_NE(location, nullptr);
    const std::shared_ptr<Scene> h1 = location->SubGameH1().mScene;
    // Before the machete the thin stalactite does nothing, nor does the thick one.
    ClickObject(*location, "ThinStal");
    ClickObject(*location, "ThickStal");
    RunFor(0.5f);
    EXPECT_EQ(App().GetTopScreen(), location);
    EXPECT_EQ(location->GetCurrentSubGame(), &location->SubGameH1());

    UseOn(*location, "Machete", "ThinStal");
    EXPECT_EQ(location->GetStalStagesLeft(), 3);
    EXPECT_EQ(Heard("SND_MH_MACHETTE_STALS"), 1);
    EXPECT_EQ(Message(*location), "H1_StalHit");
    // The two waits bracket the delay. After 2 s H must still be on top, and the game must come
    // within the next second, so a launch that is clearly early or late fails.
    RunFor(2.0f);
    EXPECT_EQ(App().GetTopScreen(), location) << "not before 3 s";
    const std::shared_ptr<TH1OrderGame> order = WaitForTop<TH1OrderGame>(1.0f);
    ASSERT_NE(order, nullptr) << "3 s after the cut";
    EXPECT_EQ(order, location->GetOrderGame());
    RunFor(1.0f);
    // The arrow's sound is counted just before the win, so the check below sees only what the win
    // itself adds. A passage opened once per stage, for example, would add three instead of one.
    const int arrowSounds = Heard("SND_COMMON_LOCATION_PTR");
    // Skipping wins the game in one go: the stages left fall from 3 to 0 without a separate play
    // of each.
    order->Skip();
    BackIn(*location);
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(ImageShown(h1, "_root.Stal" + std::to_string(n))) << n;
    EXPECT_EQ(location->GetStalStagesLeft(), 0);
    EXPECT_TRUE(location->IsPassageToH2Open());
    EXPECT_TRUE(ClipShown(h1, "_root.ArrowH2"));
    EXPECT_FALSE(ImageShown(h1, "_root.StarsOnStalactites"));
    EXPECT_EQ(Heard("SND_COMMON_LOCATION_PTR"), arrowSounds + 1) << "the passage opened once";

    // Opened, the thin stalactite does nothing and a second machete is not handled.
    ClickObject(*location, "ThinStal");
    RunFor(0.5f);
    EXPECT_EQ(App().GetTopScreen(), location);
    std::shared_ptr<Item> machete = Held(*location, "Machete");
    ASSERT_NE(machete, nullptr);
    const auto thin = std::dynamic_pointer_cast<ActiveObject>(InScene(*location, "ThinStal"));
    ASSERT_NE(thin, nullptr);
    // The handler is called directly because a click would not give back its result. It takes the
    // item by reference and empties the pointer when it uses the item up, so the pointer checked
    // on the next line shows that the refused machete stays with the player.
    EXPECT_EQ(location->mStalactitesTest(*thin, machete), UseNotHandled);
    EXPECT_NE(machete, nullptr);

    ClickObject(*location, "ThickStal");
    EXPECT_EQ(location->GetCurrentSubGame(), &location->SubGameH2()) << "the thick stalactite leads to H2";
}

// The stones come from two places, two from the hall and two from the side cave. All are called
// Stone once held, so the stairs cannot tell them apart and merely count them.
TEST_F(LocationHTest, TheFirstVisitOfH2ShowsTwoPointersAndFourStonesOfAnyKindRebuildTheStairs)
{
    auto location = Start();
    ASSERT_NE(location, nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenPassage(*location));
    Gather(*location, "Stone1");
    Gather(*location, "Stone2");
    EXPECT_EQ(CountInInventory(*location, "Stone"), 2) << "a stone picked up is named Stone";
    ClickObject(*location, "ThickStal");
    ASSERT_EQ(location->GetCurrentSubGame(), &location->SubGameH2());
    const std::shared_ptr<Scene> h2 = location->SubGameH2().mScene;
    EXPECT_TRUE(Discovered("H2"));
    // Two of the three chests can be reached at once and have their pointers from the first visit.
    // The third pointer, M3, waits for the finished stairs.
    EXPECT_TRUE(ClipShown(h2, "_root.M1"));
    EXPECT_TRUE(ClipShown(h2, "_root.M2"));
    EXPECT_FALSE(ClipShown(h2, "_root.M3"));
    Gather(*location, "Stone3");
    Gather(*location, "Stone4");
    EXPECT_EQ(CountInInventory(*location, "Stone"), 4);

    // Chest 3 before the stairs: its click opens nothing, a key on it shows its text.
    ClickObject(*location, "Chest3");
    RunFor(0.5f);
    EXPECT_EQ(App().GetTopScreen(), location);
    // Each stone is checked on its own: the count rises by one, the picture of that number
    // appears, and M3 is compared with n == 4. It must therefore still be hidden after the third
    // stone and shown after the fourth, neither earlier nor later.
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        UseOn(*location, "Stone", "Stairs");
        EXPECT_EQ(location->GetStairsStones(), n);
        EXPECT_TRUE(ImageShown(h2, "_root.Stairs" + std::to_string(n)));
        EXPECT_EQ(ClipShown(h2, "_root.M3"), n == 4);
    }
    EXPECT_EQ(Message(*location), "H2_StairsFinished");
    EXPECT_EQ(Heard("SND_MH_ROCK_STAIRS"), 4);
    EXPECT_EQ(CountInInventory(*location, "Stone"), 0);
    // A fifth stone is not handled.
    std::shared_ptr<Item> fifth = location->CreateItem(TLocationH::kH1Items[0]);
    ASSERT_NE(fifth, nullptr);
    const auto stairs = std::dynamic_pointer_cast<ActiveObject>(InScene(*location, "Stairs"));
    ASSERT_NE(stairs, nullptr);
    EXPECT_EQ(location->mStairsTest(*stairs, fifth), UseNotHandled);
    EXPECT_EQ(location->GetStairsStones(), 4);
}

// Chests are numbered from 1 in the scene and from 0 in the code, so Chest2 is IsChestOpened(1).
// The statue is handed over some time after the win, and the test brackets that delay before it
// reports a second win by hand.
TEST_F(LocationHTest, ChestTwoWonTwiceGivesOneStatue2Point2SecondsAfterTheWin)
{
    auto location = Start();
    ASSERT_NE(location, nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenPassage(*location));
    ClickObject(*location, "ThickStal");
    const std::shared_ptr<SlidersMinigame> sliders = OpenByClick<SlidersMinigame>(*location, "Chest2");
    ASSERT_NE(sliders, nullptr);
    EXPECT_EQ(sliders->GetInstanceName(), "Second");
    // The number of stages is not fixed here: the loop ends as soon as the chest reports itself
    // opened. The limit of ten keeps a game that is never won from running on, and the check after
    // the loop then fails.
    for (int stage = 0; stage < 10 && !location->IsChestOpened(1); ++stage)
        ASSERT_TRUE(PlaySlidersStage(*sliders)) << stage;
    ASSERT_TRUE(location->IsChestOpened(1));
    // 2.0 s and then 0.4 s more give 2.4 s in all, so the statue has to arrive between the two
    // looks, around the 2.2 s mark.
    RunFor(2.0f);
    EXPECT_EQ(CountInInventory(*location, "Statute"), 0) << "not before 2.2 s";
    RunFor(0.4f);
    EXPECT_EQ(CountInInventory(*location, "Statute"), 1);
    EXPECT_EQ(Heard("SND_MH_CHEST_OPEN"), 1);
    // Calls the win's callback again, as a repeated report of the win would. The wait of 3 s is
    // longer than the 2.2 s delay, so a second statue would have arrived by the time the inventory
    // is counted.
    location->mChestCallback2();
    RunFor(3.0f);
    BackIn(*location);
    EXPECT_EQ(CountInInventory(*location, "Statute"), 1) << "a second win gives nothing";
    EXPECT_FALSE(ClipShown(location->SubGameH2().mScene, "_root.M2"));
    // The empty chest opens nothing.
    ClickObject(*location, "Chest2");
    RunFor(0.5f);
    EXPECT_EQ(App().GetTopScreen(), location);
}

// One use of an item on an object, by the object's use handler, and what the player sees.
struct sUseCase {
    // The object's name in the sub-scene that is current when the case runs; a name from another
    // sub-scene is not what the case is meant to reach.
    const char* mObject;
    // An item of the location's tables.
    sItemDescriptor mItem;
    // The handler's answer, which also decides the item's fate: UseDone must consume it, and every
    // other result must leave it.
    eUseResult mResult;
    // The text id then shown; empty: none asked for.
    const char* mMessage;
};

// Runs tables of uses against the handlers themselves. The items are made fresh for each case, so
// what the player really holds does not matter and the refusals can be tried in any number.
class LocationHUseTest : public LocationHFixture {
protected:
    std::shared_ptr<ActiveObject> Object(TLocationH& location, const std::string& name)
    {
        // Null when the object is missing or is not an ActiveObject, and Run stops on that.
        return std::dynamic_pointer_cast<ActiveObject>(InScene(location, name));
    }

    // Each case on the current sub-scene's object with a new item of its descriptor.
    void Run(TLocationH& location, const std::vector<sUseCase>& cases)
    {
        // The cases share one location and run in the order of the table, so each sees the state
        // its predecessors left. Moving a UseDone row changes what the rows after it should
        // expect.
        for (const sUseCase& c : cases) {
            SCOPED_TRACE(std::string(c.mObject) + " <- " + c.mItem.mName);
            // Ends the hint left by the case before, so that the message read below belongs to
            // this use.
            location.EndHint();
            const std::shared_ptr<ActiveObject> object = Object(location, c.mObject);
            ASSERT_NE(object, nullptr);
            // An object can lose its handler during play, as a pedestal does once it holds a
            // statue. A further case on such an object stops here. A failed ASSERT leaves only
            // Run, and the test that called it goes on.
            ASSERT_TRUE(object->GetUseHandler());
            std::shared_ptr<Item> item = location.CreateItem(c.mItem);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(object->GetUseHandler()(*object, item), c.mResult);
            EXPECT_EQ(item == nullptr, c.mResult == UseDone) << "only a use consumes the item";
            // A null message means that the text is not looked at, which is not the same as
            // proving that none appeared.
            if (c.mMessage != nullptr) {
                EXPECT_EQ(Message(location), c.mMessage);
            }
            RunFor(0.1f);
        }
    }
};

const sItemDescriptor kMachete = TLocationBase::kMachete;
// The first entry of the hall's item table is the stone; the stairs tests make their extra stones
// from the same entry.
const sItemDescriptor kStone = TLocationH::kH1Items[0];
const sItemDescriptor kKey = TLocationH::kKeyH1;
const sItemDescriptor kSmallKey = TLocationH::kSmallKey;
const sItemDescriptor kStatute = TLocationH::kStatute;
const sItemDescriptor kGems = TLocationH::kGemsItem;

// Tries the hall's pedestal, chest, stalactite and relief with each item that matters to them,
// then goes on from the state this leaves to the doors, which need two more statues.
TEST_F(LocationHUseTest, TheHallsObjectsAnswerEachItem)
{
    auto location = Start();
    ASSERT_NE(location, nullptr);
    // The order matters at the chest. Before the small key the machete and the big key get
    // H1_ChestCloWarning and H1_WrongKey; after it the same two items get H1_ChestOpeWarning and
    // H1_WrongKey2. The rows on both sides of the small key check that switch.
    Run(*location, {
                       {"Pedestal1", kStone, UseWrongItem, "H1_PedestalWarning1"},
                       {"Pedestal1", kMachete, UseWrongItem, "H1_PedestalWarning2"},
                       {"Pedestal1", kKey, UseNotHandled, nullptr},
                       {"Pedestal1", kStatute, UseDone, nullptr},
                       {"Chest", kMachete, UseWrongItem, "H1_ChestCloWarning"},
                       {"Chest", kKey, UseWrongItem, "H1_WrongKey"},
                       {"Chest", kStone, UseNotHandled, nullptr},
                       {"Chest", kSmallKey, UseDone, nullptr},
                       {"Chest", kMachete, UseWrongItem, "H1_ChestOpeWarning"},
                       {"Chest", kKey, UseWrongItem, "H1_WrongKey2"},
                       {"ThickStal", kMachete, UseWrongItem, "H1_ThickStalWarning1"},
                       {"ThickStal", kStone, UseWrongItem, "H1_ThickStalWarning2"},
                       {"ThickStal", kKey, UseNotHandled, nullptr},
                       {"Relief", kMachete, UseNotHandled, nullptr},
                       {"Relief", kStone, UseNotHandled, nullptr},
                   });
    // One statue counted from the set-up and one placed by the table: 1 + 1 = 2, still two short
    // of the doors.
    EXPECT_EQ(location->GetStatuesPlaced(), 2);
    EXPECT_TRUE(ImageShown(location->SubGameH1().mScene, "_root.Pedestal1Img"));
    EXPECT_FALSE(Object(*location, "Pedestal1")->GetUseHandler()) << "a pedestal takes one statue";
    EXPECT_FALSE(location->AreDoorsOpened());
    EXPECT_TRUE(location->IsH1ChestOpened());
    EXPECT_TRUE(ImageShown(location->SubGameH1().mScene, "_root.ChestOpened"));
    // Only the two tries of the key on the chest sound, one with the chest closed and one with it
    // open. The pedestal and the thick stalactite do not handle a key and stay silent.
    EXPECT_EQ(Heard("SND_COMMON_WRONG_KEY"), 2);
    EXPECT_EQ(Heard("SND_COMMON_CHEST_OPEN_01"), 1);
    RunFor(1.0f);
    EXPECT_EQ(CountInInventory(*location, "Key"), 1) << "the chest's key, handed over";
    // Two more statues open the doors; a statue more (pedestal 3's registered handler) moves them no further.
    const std::shared_ptr<ClipBase> doors = location->SubGameH1().mScene->GetClip("_root.Doors");
    ASSERT_NE(doors, nullptr);
    // The doors' height is noted before the next statues, since the rise is checked as a
    // difference. A smaller y is higher on the screen, so a rise of 195 units reads as -195.
    const float closed = doors->GetTranslationAbsolute().y;
    // These two bring the count from 2 to 4, and the fourth opens the doors. Pedestal 3 is left
    // free on purpose, for the extra statue below.
    Run(*location, {{"Pedestal2", kStatute, UseDone, nullptr}, {"Pedestal4", kStatute, UseDone, nullptr}});
    EXPECT_TRUE(location->AreDoorsOpened());
    RunFor(3.5f);
    const float open = doors->GetTranslationAbsolute().y;
    EXPECT_NEAR(open - closed, -195.0f, 2.0f);
    std::shared_ptr<Item> extra = location->CreateItem(kStatute);
    // The extra statue is accepted and counted, 4 + 1 = 5, though the doors are already up. The
    // wait after it is as long as the one for the first rise, so a second rise would show in the
    // height and in the sound count.
    EXPECT_EQ(location->mPedestalTst3(*Object(*location, "Pedestal3"), extra), UseDone);
    EXPECT_EQ(location->GetStatuesPlaced(), 5);
    RunFor(3.5f);
    EXPECT_FLOAT_EQ(doors->GetTranslationAbsolute().y, open) << "the doors open once";
    EXPECT_EQ(Heard("SOUND_GATE_MOVE"), 1);
    // The relief's own warnings are registered but bound to no object.
    std::shared_ptr<Item> machete = location->CreateItem(kMachete);
    const auto relief = Object(*location, "Relief");
    // Called straight from the location's member: the table above has shown that the relief's
    // bound handler leaves the machete unhandled, so a normal use would not reach this warning.
    EXPECT_EQ(location->mReliefTest(*relief, machete), UseWrongItem);
    EXPECT_EQ(Message(*location), "H1_ReliefWarning1");
}

// Checks the chests of H2 on both sides of the stairs' completion. The sub-scene is entered
// directly, so neither the stalactites nor the order game has to be played first.
TEST_F(LocationHUseTest, TheSideCavesChestsAndStairsAnswerEachItem)
{
    auto location = Start();
    ASSERT_NE(location, nullptr);
    location->GoToSubScene(&location->SubGameH2());
    // Chest 3 appears twice, before the four stones and after them, because the same key gets a
    // text the first time and the wrong-key sound the second time. Only the fourth stone brings a
    // message, and the fifth finds the stairs full.
    Run(*location, {
                       {"Chest1", kMachete, UseWrongItem, "H2_ChestsWarning1"},
                       {"Chest1", kKey, UseWrongItem, nullptr},
                       {"Chest1", kStone, UseNotHandled, nullptr},
                       {"Chest2", kKey, UseWrongItem, nullptr},
                       // Before the stairs are whole a key on chest 3 shows its text.
                       {"Chest3", kKey, UseWrongItem, "H2_CHEST3_HINT"},
                       {"Stairs", kKey, UseNotHandled, nullptr},
                       {"Stairs", kMachete, UseNotHandled, nullptr},
                       {"Stairs", kStone, UseDone, nullptr},
                       {"Stairs", kStone, UseDone, nullptr},
                       {"Stairs", kStone, UseDone, nullptr},
                       {"Stairs", kStone, UseDone, "H2_StairsFinished"},
                       {"Stairs", kStone, UseNotHandled, nullptr},
                       {"Chest3", kKey, UseWrongItem, nullptr},
                   });
    // Five rows try a key, but only three of them sound: the early try on chest 3 answers with its
    // text instead, and the stairs do not handle a key at all.
    EXPECT_EQ(Heard("SND_COMMON_WRONG_KEY"), 3) << "chests 1 and 2, and 3 once the stairs are whole";
    EXPECT_EQ(location->GetStairsStones(), 4);
    EXPECT_TRUE(ClipShown(location->SubGameH2().mScene, "_root.M3"));
}

// Takes the gate through its three states: waiting for the gems, waiting for keys, and unlocked.
// The same items are offered in each state, because the gate's answer to a key, the gems or the
// machete depends on it.
TEST_F(LocationHUseTest, TheGateTakesTheGemsThenAKeyInTheLowestFreeHoleOrInTheHoleItWasUsedOn)
{
    auto location = Start();
    ASSERT_NE(location, nullptr);
    location->GoToSubScene(&location->SubGameH3());
    const std::shared_ptr<Scene> h3 = location->SubGameH3().mScene;
    // A key is useless on the gate here and becomes a proper use only after the gems, which is why
    // the gems' row closes the table. The stray key on a hole must leave that hole empty, or the
    // three keys missing below would be two.
    Run(*location, {
                       {"GateAct", kKey, UseWrongItem, "H3_UselessKey"},
                       {"GateAct", kSmallKey, UseWrongItem, "H3_H3DefaultWarning"},
                       {"GateAct", kMachete, UseWrongItem, "H3_GateWarning1"},
                       {"GateAct", kStone, UseNotHandled, nullptr},
                       // A stray key on a hole while the gate waits for no keys: handled, nothing changes.
                       {"GateKeyAct2", kKey, UseWrongItem, nullptr},
                       {"GateAct", kGems, UseDone, "H3_KeysGate"},
                   });
    EXPECT_EQ(location->GetGateState(), TLocationH::GateGemsInserted);
    EXPECT_EQ(location->GetKeysMissing(), 3);
    EXPECT_FALSE(ImageShown(h3, "_root.Gate"));
    EXPECT_EQ(Heard("SND_MH_JEWEL_INSERT"), 1);
    // The key used on the gate itself takes the lowest free hole, index 0; the next is used on
    // GateKeyAct3 and goes to index 2. Two of three are placed, so one is missing, and hole 2
    // stays empty for the last key.
    Run(*location, {
                       {"GateAct", kGems, UseNotHandled, nullptr},
                       {"GateAct", kKey, UseDone, nullptr},
                       {"GateKeyAct3", kKey, UseDone, nullptr},
                       {"GateKeyAct2", kStone, UseNotHandled, nullptr},
                       {"GateAct", kMachete, UseWrongItem, "H3_GateWarning1"},
                   });
    EXPECT_TRUE(location->IsKeyInHole(0)) << "the lowest free hole";
    EXPECT_FALSE(location->IsKeyInHole(1));
    EXPECT_TRUE(location->IsKeyInHole(2)) << "the hole it was used on";
    EXPECT_TRUE(ImageShown(h3, "_root.GateGems.Hole1"));
    EXPECT_FALSE(ImageShown(h3, "_root.GateGems.Hole2"));
    EXPECT_EQ(location->GetKeysMissing(), 1);
    const std::shared_ptr<ClipBase> gems = h3->GetClip("_root.GateGems");
    ASSERT_NE(gems, nullptr);
    const float before = gems->GetTranslationAbsolute().y;
    // With holes 0 and 2 filled, the lowest free one is index 1, so this key lands in the middle.
    // It is the third, which unlocks the gate and shows the arrow to I.
    Run(*location, {{"GateAct", kKey, UseDone, "H3_GateUnlocked"}});
    EXPECT_EQ(location->GetGateState(), TLocationH::GateUnlocked);
    EXPECT_TRUE(location->IsKeyInHole(1));
    EXPECT_TRUE(ClipShown(h3, "_root.ArrowI"));
    RunFor(5.5f);
    EXPECT_NEAR(gems->GetTranslationAbsolute().y - before, -175.0f, 2.0f) << "the gate rises 175 units in 5 s";
    // An unlocked gate takes nothing more. The machete, which drew a warning in both earlier
    // states, is no longer handled, and a further key is refused without being consumed.
    Run(*location, {
                       {"GateAct", kMachete, UseNotHandled, nullptr},
                       {"GateAct", kKey, UseWrongItem, nullptr},
                       {"GateAct", kGems, UseNotHandled, nullptr},
                   });
    // One sound for each key that went into a hole. The stray key before the gems and the one
    // offered after the unlocking add none.
    EXPECT_EQ(Heard("SND_MH_KEY_ON_PLACE"), 3);
}

// The walk from the factory's H to I by H's script (walkthroughs/H.script), by a new player who meets the
// minigames' lessons on the way (as in the whole game, where H's trap and order game come first) and by one who
// has seen them.
class LocationHWalkthroughTest : public LocationHFixture,
                                 public WalkthroughRunner<ChapterLocationPlayer<TrapPlayer<SlidersFixture>>>,
                                 public ::testing::WithParamInterface<bool> {
protected:
    // The suite's parameter: false plays as a new player who meets the lessons, true as one who
    // has seen them.
    bool LessonsSeen() const override { return GetParam(); }
    // The class has two fixture-like bases, so the set-up to run is named outright, and the
    // tear-down below is matched to it.
    void SetUp() override { LocationHFixture::SetUp(); }
    void TearDown() override { LocationHFixture::TearDown(); }
};

// Plays the script once and hooks checks on its marks. The checks look at H as it stands at that
// point of the play and must not disturb it, since the script's next clicks build on the same
// state.
TEST_P(LocationHWalkthroughTest, Walkthrough)
{
    // Held weakly so that the test itself does not keep H alive; the expiry checked at the end
    // would otherwise never come.
    std::weak_ptr<TLocationH> location = Start();
    ASSERT_NE(location.lock(), nullptr);
    // H is looked up anew at each mark instead of being kept. The script leaves H for minigames
    // and continues from a save along the way, so a pointer taken early need not be the H on top
    // later.
    const auto top = [this] {
        const auto h = std::dynamic_pointer_cast<TLocationH>(App().GetTopScreen());
        EXPECT_NE(h, nullptr) << "H on top";
        return h;
    };
    // Looks in the hall's scene only, whichever sub-scene is current, so it suits the names used
    // below, which belong to H1.
    const auto shown = [&](const char* clip) {
        const std::shared_ptr<ClipBase> c = top()->SubGameH1().mScene->GetClip(clip);
        return c && c->IsVisible();
    };
    // Readings taken at one mark and compared at a later one. The checks capture them by
    // reference, so they must be declared here, outside the call, to last from one check to the
    // next.
    int tries = 0;
    float closed = 0.0f;
    int observed = 0;
    int tracePoints = 0;
    sSearchState before;
    PlayWalkthroughChecking(
        "H",
        {{"@relief", [&] { EXPECT_GT(top()->GetObservationPoints(), 0) << "the relief's observation"; }},
         // The sound log holds what earlier locations played too.
         {"@relief-read", [&] { tries = Heard("SND_COMMON_CHEST_TRY"); }},
         {"@chest-tried", [&] { EXPECT_EQ(Heard("SND_COMMON_CHEST_TRY"), tries + 1); }},
         {"@passage-open", [&] { EXPECT_TRUE(top()->IsPassageToH2Open()); }},
         {"@in-h2", [&] { EXPECT_EQ(top()->GetCurrentSubGame(), &top()->SubGameH2()); }},
         {"@stairs", [&] { EXPECT_EQ(top()->GetStairsStones(), 4); }},
         {"@chest-1-open", [&] { EXPECT_TRUE(top()->IsChestOpened(0)); }},
         {"@chest-2-open", [&] { EXPECT_TRUE(top()->IsChestOpened(1)); }},
         {"@pipes",
          [&] {
              const auto pipes = std::dynamic_pointer_cast<TRotateGame>(App().GetTopScreen());
              ASSERT_NE(pipes, nullptr);
              EXPECT_EQ(pipes->GetSceneFile(), "properties/SceneH_Rotate1.xml");
          }},
         {"@chest-3-open",
          [&] {
              // Three statues are held once all three chests are open. With the one counted from
              // the set-up they make the four that raise the doors.
              EXPECT_TRUE(top()->IsChestOpened(2));
              EXPECT_EQ(CountInInventory(*top(), "Statute"), 3);
          }},
         {"@in-h1", [&] { EXPECT_EQ(top()->GetCurrentSubGame(), &top()->SubGameH1()); }},
         {"@two-statues",
          [&] {
              const std::shared_ptr<ClipBase> doors = top()->SubGameH1().mScene->GetClip("_root.Doors");
              ASSERT_NE(doors, nullptr);
              // Taken before the last statue is placed, while the doors still stand closed; the
              // check at @doors-up measures the rise from here.
              closed = doors->GetTranslationAbsolute().y;
          }},
         // Three statues raise the doors once, with the critical moment.
         {"@doors-opened",
          [&] {
              const std::shared_ptr<TLocationH> h = top();
              EXPECT_EQ(h->GetStatuesPlaced(), 4);
              EXPECT_TRUE(h->AreDoorsOpened());
              ASSERT_NE(h->GetMajorHintScreen(), nullptr);
              EXPECT_EQ(h->GetMajorHintScreen()->GetScene(), h->GetCriticalMoments());
          }},
         {"@doors-up",
          [&] {
              const std::shared_ptr<ClipBase> doors = top()->SubGameH1().mScene->GetClip("_root.Doors");
              EXPECT_NEAR(doors->GetTranslationAbsolute().y - closed, -195.0f, 2.0f);
              EXPECT_TRUE(shown("_root.M1"));
          }},
         {"@trap",
          [&] {
              const auto trap = std::dynamic_pointer_cast<TrapMiniGame>(App().GetTopScreen());
              ASSERT_NE(trap, nullptr);
              // At this mark the H that Start returned is still alive and can be asked for its
              // trap game directly.
              EXPECT_EQ(trap, location.lock()->GetTrapGame());
              EXPECT_EQ(trap->GetStage(), 1);
          }},
         {"@trap-left", [&] { EXPECT_FALSE(top()->IsTrapWon()) << "the HUD's exit wins nothing"; }},
         {"@trap-again",
          [&] {
              const auto trap = std::dynamic_pointer_cast<TrapMiniGame>(App().GetTopScreen());
              ASSERT_NE(trap, nullptr);
              EXPECT_EQ(trap->GetStage(), 2) << "the solved stage stays solved";
          }},
         {"@trap-won",
          [&] {
              EXPECT_TRUE(top()->IsTrapWon());
              EXPECT_TRUE(shown("_root.ArrowH3"));
              EXPECT_FALSE(shown("_root.M1"));
          }},
         {"@in-h3", [&] { EXPECT_EQ(top()->GetCurrentSubGame(), &top()->SubGameH3()); }},
         {"@small-key", [&] { EXPECT_EQ(CountInInventory(*top(), "SmallKey"), 1); }},
         {"@first-painting", [&] { EXPECT_TRUE(top()->IsObservation2Revealed()); }},
         {"@before-second-painting", [&] { observed = top()->GetObservationPoints(); }},
         {"@second-painting",
          [&] { EXPECT_EQ(top()->GetObservationPoints(), observed) << "the paintings' observation comes once"; }},
         {"@gem-search",
          [&] {
              // The HUD's mode tells which panel is shown: 1 for the list of gems, 0 for the
              // inventory. The marks that follow go to H1 and back, and the mode has to change
              // each time.
              EXPECT_TRUE(top()->IsGemSearchStarted());
              EXPECT_EQ(top()->GetMenu()->GetMode(), 1) << "the list in place of the inventory";
          }},
         // Leaving H3 shows the inventory, coming back the list.
         {"@h1-during-search",
          [&] {
              EXPECT_EQ(top()->GetMenu()->GetMode(), 0);
              EXPECT_TRUE(top()->GetInventory()->IsActive());
          }},
         {"@h3-during-search",
          [&] {
              EXPECT_EQ(top()->GetMenu()->GetMode(), 1);
              // Notes the whole state of the search before the game is left and continued: two
              // kinds of gem found completely, four each, and two not begun. The check at
              // @continued compares against this copy.
              before = sSearchState::Of(*top());
              EXPECT_EQ(before.mFound, (std::vector<int>{4, 4, 0, 0}));
          }},
         // The gems found, those lying and the own fields are back.
         {"@continued",
          [&] {
              const std::shared_ptr<TLocationH> h = top();
              ASSERT_NE(h, nullptr);
              EXPECT_EQ(h->GetCurrentSubGame(), &h->SubGameH3());
              const sSearchState after = sSearchState::Of(*h);
              EXPECT_EQ(after.mFound, before.mFound);
              EXPECT_EQ(after.mLying.size(), before.mLying.size());
              // The sizes were compared with EXPECT, which does not stop the check, so the loop
              // keeps to the shorter list and never reads past the end of either one.
              for (size_t i = 0; i < std::min(after.mLying.size(), before.mLying.size()); ++i) {
                  EXPECT_EQ(after.mLying[i].first, before.mLying[i].first);
                  EXPECT_NEAR(after.mLying[i].second.x, before.mLying[i].second.x, 0.5f) << after.mLying[i].first;
                  EXPECT_NEAR(after.mLying[i].second.y, before.mLying[i].second.y, 0.5f) << after.mLying[i].first;
              }
              EXPECT_EQ(after.mFields, before.mFields);
              EXPECT_EQ(h->GetMenu()->GetMode(), 1) << "the list again";
              // Exactly one waiting call of each: none would mean that the continued game has no
              // more bats or eyes, and two would mean that the build started a call beside the one
              // restored.
              EXPECT_EQ(PendingCalls(*h, "TLocationH::mMakeBat"), 1);
              EXPECT_EQ(PendingCalls(*h, "TLocationH::mMakeEyes"), 1);
          }},
         {"@last-gem",
          [&] {
              // The search need not be done at the moment the last gem is clicked, so the check
              // waits for it before it reads the message.
              ASSERT_TRUE(WaitUntil([&] { return top()->IsGemSearchDone(); }));
              EXPECT_EQ(Message(*top()), "H3_AllGems");
          }},
         {"@back-in-h1",
          [&] {
              const std::shared_ptr<TLocationH> h = top();
              EXPECT_EQ(h->GetCurrentSubGame(), &h->SubGameH1()) << "the player stays where he went";
              EXPECT_EQ(h->GetMenu()->GetMode(), 0);
              EXPECT_EQ(CountInInventory(*h, "Gems"), 1) << "placed in H3 and handed over";
          }},
         {"@third-key", [&] { EXPECT_EQ(CountInInventory(*top(), "Key"), 3); }},
         {"@gems-in", [&] { EXPECT_EQ(top()->GetGateState(), TLocationH::GateGemsInserted); }},
         {"@two-keys",
          [&] {
              // Two keys in, and not side by side: holes 0 and 2 are filled, which leaves the
              // middle one for the last key.
              EXPECT_TRUE(top()->IsKeyInHole(0));
              EXPECT_TRUE(top()->IsKeyInHole(2));
          }},
         {"@gate-unlocked", [&] { EXPECT_EQ(top()->GetGateState(), TLocationH::GateUnlocked); }},
         {"@before-the-trace", [&] { tracePoints = top()->GetTracePoints(); }},
         // The trace shown at the end earns no points, and the end waits for its message.
         {"@trace",
          [&] {
              EXPECT_TRUE(top()->IsTrace1Revealed());
              EXPECT_EQ(top()->GetTracePoints(), tracePoints) << "no points for a trace shown at the end";
          }},
         {"@trace-message",
          [&] { EXPECT_EQ(top()->GetCutscene(), nullptr) << "the end waits for the trace's message"; }},
         {"@cutscene", [&] {
              const std::shared_ptr<Cutscene> cutscene = WaitForTop<Cutscene>(3.0f);
              ASSERT_NE(cutscene, nullptr);
              EXPECT_EQ(cutscene->GetDescriptionFile(), "properties\\Cutscenes\\Cutscene6.xml");
              const auto& notes = App().GetNotebookData()->GetNotes();
              // Counts the note instead of looking for it, so a note entered twice for one
              // cutscene fails as well.
              EXPECT_EQ(std::count_if(notes.begin(), notes.end(),
                                      [](const NotebookNote& note) { return note.mName == "CUTSCENE6_TEXT"; }),
                        1);
          }}});
    // A fatal failure inside a check leaves only that check's lambda. It is looked for here so
    // that the test does not go on to judge the end of a walk that went wrong.
    ASSERT_FALSE(HasFatalFailure());
    RunFor(1.0f);
    EXPECT_TRUE(location.expired()) << "H left the screens";
    EXPECT_EQ(Profile()->GetCurrentLocation(), "TLocationI");
    EXPECT_TRUE(Discovered("H3"));
    // Expected for both kinds of player: the new one completes the lessons on the way, the other
    // has them from the start.
    for (const char* game : {TrapMiniGame::kClassName, SlidersMinigame::kClassName, TRotateGame::kClassName,
                             HiddenMatchingElements::kClassName, TH1OrderGame::kClassName})
        EXPECT_TRUE(ProfileIsGameCompleted(game)) << game << "'s lesson met";
    EXPECT_EQ(Stdout().find("There is no function info"), std::string::npos) << Stdout();
}

// Names the two runs, so that a failure reads as Walkthrough/New or Walkthrough/Seen instead of by
// number.
INSTANTIATE_TEST_SUITE_P(Lessons, LocationHWalkthroughTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Seen" : "New";
                         });

// Saves in the short time when the cut's shaking is still going on. Two calls are pending then,
// one that ends the shaking and one that launches the order game, and both have to go into the
// save.
TEST_F(LocationHTest, ASaveWhileTheStalactitesShakeKeepsTheirEndAndTheLaunchByName)
{
    auto location = Start();
    ASSERT_NE(location, nullptr);
    UseOn(*location, "Machete", "ThinStal");
    const std::shared_ptr<ClipBase> stal = location->SubGameH1().mScene->GetClip("_root.Stal1");
    ASSERT_NE(stal, nullptr);
    EXPECT_NE(stal->GetTransModifier(), nullptr) << "shaking";
    EXPECT_EQ(PendingCalls(*location, "TLocationH::mSetStalWaver"), 1);
    EXPECT_EQ(PendingCalls(*location, "TLocationH::mLaunchOrderMinigame"), 1);
    location->SaveState();
    std::string save;
    ASSERT_TRUE(ReadDiskFile(GetLocationSavePath(*mSlidersProfile), save));
    // The calls are stored by their names, which stand as plain text among the save's bytes, so a
    // text search finds them. Renaming either member changes what the save holds.
    EXPECT_NE(save.find("TLocationH::mSetStalWaver"), std::string::npos);
    EXPECT_NE(save.find("TLocationH::mLaunchOrderMinigame"), std::string::npos);
    EXPECT_EQ(Stdout().find("There is no function info"), std::string::npos) << Stdout();
    // One second is enough for the shaking to end and still well short of the three at which the
    // order game opens.
    RunFor(1.0f);
    EXPECT_EQ(stal->GetTransModifier(), nullptr) << "still after a second";
}

// Checks the two ambient effects by their timing. The bat appears wherever the player is, while
// the eyes stay away until he stands in H3, though their call keeps being scheduled all the time.
TEST_F(LocationHTest, ABatFliesFiveSecondsAfterTheSetUpAndEyesBlinkOnlyInTheGateCave)
{
    auto location = Start();
    ASSERT_NE(location, nullptr);
    // Adds up the children of the three places, which are empty clips while nothing blinks. It
    // always reads H3's scene, even when the player is in another sub-scene.
    const auto eyes = [&location] {
        int shown = 0;
        for (int n = 1; n <= 3; ++n)
            if (const auto clip = location->SubGameH3().mScene->GetClip("_root.Eyes" + std::to_string(n)))
                shown += clip->GetChildCount();
        return shown;
    };
    const std::shared_ptr<ClipBase> bat = location->SubGameH1().mScene->GetClip("_root.Bat");
    ASSERT_NE(bat, nullptr);
    // The set-up took 1.5 s of the first 5.
    RunFor(3.0f);
    // 1.5 s of set-up and these 3 s make 4.5 s, just short of the bat's five. The next second
    // brings it to 5.5 s, by which time exactly one bat must have been heard.
    EXPECT_EQ(Heard("SND_COMMON_NETOPEREK"), 0);
    RunFor(1.0f);
    EXPECT_EQ(Heard("SND_COMMON_NETOPEREK"), 1);
    EXPECT_EQ(bat->GetChildCount(), 1) << "the bat flies in the current sub-scene";
    EXPECT_EQ(PendingCalls(*location, "TLocationH::mMakeBat"), 1) << "the next one 10 to 20 s later";
    RunFor(8.0f);
    EXPECT_EQ(eyes(), 0) << "no eyes outside the gate cave";
    EXPECT_EQ(PendingCalls(*location, "TLocationH::mMakeEyes"), 1);
    location->GoToSubScene(&location->SubGameH3());
    RunFor(8.0f);
    EXPECT_GE(eyes(), 2) << "a picture and its fader in a place, one place after another";
    // Each place gets its picture and its fader together, so the sum over the places is even; an
    // odd one would mean that half a pair was left behind.
    EXPECT_EQ(eyes() % 2, 0);
    EXPECT_EQ(PendingCalls(*location, "TLocationH::mMakeEyes"), 1);
}

TEST_F(LocationHTest, AChestGameLeftUnwonLeavesItsChestClosedAndTheNextClickMakesANewGame)
{
    auto location = Start();
    ASSERT_NE(location, nullptr);
    location->GoToSubScene(&location->SubGameH2());
    // The stairs laid by hand: chest 3 is up there.
    const auto stairs = std::dynamic_pointer_cast<ActiveObject>(InScene(*location, "Stairs"));
    ASSERT_NE(stairs, nullptr);
    // The four stones go straight to the stairs' handler, which spares opening the passage and
    // gathering them. Without this the click on chest 3 would open nothing.
    for (int n = 0; n < 4; ++n) {
        std::shared_ptr<Item> stone = location->CreateItem(TLocationH::kH1Items[0]);
        ASSERT_EQ(location->mStairsTest(*stairs, stone), UseDone);
    }
    struct Case {
        const char* mChest;
        int mIndex;
    };
    for (const Case& c : {Case{"Chest1", 0}, Case{"Chest2", 1}, Case{"Chest3", 2}}) {
        SCOPED_TRACE(c.mChest);
        // Clicks the chest and looks every 0.1 s, for at most 10 s, for a game on top. H is itself
        // a GamesBase, so it has to be ruled out by name. The 2.5 s more let the game settle
        // before its exit button is clicked. Null means that no game came.
        const auto open = [&]() -> std::shared_ptr<GamesBase> {
            ClickObject(*location, c.mChest);
            for (int i = 0; i < 100; ++i) {
                RunFor(0.1f);
                auto game = std::dynamic_pointer_cast<GamesBase>(App().GetTopScreen());
                if (game && game != location) {
                    RunFor(2.5f);
                    return game;
                }
            }
            return nullptr;
        };
        const std::shared_ptr<GamesBase> first = open();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(first->GetMenu(), nullptr);
        ASSERT_TRUE(ClickButton(first->GetMenu()->GetExitMinigameButton()));
        BackIn(*location);
        EXPECT_FALSE(location->IsChestOpened(c.mIndex)) << "leaving wins nothing";
        EXPECT_TRUE(location->GetInventory()->IsActive()) << "the HUD back in its inventory layout";
        const std::shared_ptr<GamesBase> second = open();
        ASSERT_NE(second, nullptr);
        // The first game is still held by its pointer here, so its memory cannot have been given
        // to the second; two different addresses really are two games.
        EXPECT_NE(second, first) << "each launch makes a new game";
        ASSERT_TRUE(ClickButton(second->GetMenu()->GetExitMinigameButton()));
        BackIn(*location);
    }
}

// During the search a click on an item takes one of two ways. A gem shrinks and is counted in the
// list; anything else goes into the inventory although that is hidden. In neither case does the
// player end up carrying the item.
TEST_F(LocationHTest, DuringTheSearchAGemShrinksIntoTheListAndAnyOtherItemGoesStraightIntoTheInventory)
{
    auto location = Start();
    ASSERT_NE(location, nullptr);
    location->GoToSubScene(&location->SubGameH3());
    ClickObject(*location, "GateAct");
    WaitForHud(*location);
    ASSERT_FALSE(location->GetInventory()->IsActive()) << "the list in the inventory's place";
    const std::shared_ptr<Item> smallKey = std::dynamic_pointer_cast<Item>(InScene(*location, "SmallKey"));
    ASSERT_NE(smallKey, nullptr);
    EXPECT_FALSE(smallKey->IsPickable()) << "it waits out the search";

    const std::shared_ptr<Item> gem = std::dynamic_pointer_cast<Item>(InScene(*location, "Opal2"));
    ASSERT_NE(gem, nullptr);
    ASSERT_TRUE(ClickButton(gem->GetButton()));
    // Read directly after the click, with no time run: the gem is reduced at once. Its count in
    // the list is checked only after 3 s, when it has arrived.
    EXPECT_FLOAT_EQ(gem->GetScale2(), 0.35f);
    EXPECT_EQ(location->GetCarried(), nullptr);
    RunFor(3.0f);
    EXPECT_EQ(location->GetGemList()->GetTypes()[2].mFound, 1);

    std::shared_ptr<Item> key = location->CreateItem(TLocationH::kKeyH1);
    ASSERT_NE(key, nullptr);
    // A key is laid into the scene by hand, as an item that is no gem and can be picked up; the
    // small key lying there cannot serve, since it is not pickable during the search.
    ASSERT_TRUE(location->PlaceObject(key, 300.0f, 300.0f, false));
    const int drops = Heard("SND_MH_DROP");
    ASSERT_TRUE(ClickButton(key->GetButton()));
    RunFor(0.5f);
    EXPECT_EQ(location->GetCarried(), nullptr);
    EXPECT_EQ(CountInInventory(*location, "Key"), 1);
    EXPECT_EQ(Heard("SND_MH_DROP"), drops + 1);
    EXPECT_FALSE(location->GetInventory()->IsActive()) << "the inventory stays off during the search";
}

// The walkthrough leaves the trace to the end, where H shows it and waits for its message. Here
// the player finds it first, so the click on the unlocked gate has nothing to wait for and the
// cutscene must come within a second.
TEST_F(LocationHUseTest, WithTheTraceFoundTheUnlockedGatesClickStartsTheEndAtOnce)
{
    auto location = Start();
    ASSERT_NE(location, nullptr);
    location->GoToSubScene(&location->SubGameH3());
    ClickObject(*location, "H3Trace");
    ASSERT_TRUE(location->IsTrace1Revealed());
    EXPECT_GT(location->GetTracePoints(), 0) << "found by the player, it scores";
    // Time and a click elsewhere let the trace's own message pass, so that it does not stand in
    // the way of the uses below.
    RunFor(6.0f);
    ClickAway();
    Run(*location, {
                       {"GateAct", kGems, UseDone, nullptr},
                       {"GateAct", kKey, UseDone, nullptr},
                       {"GateAct", kKey, UseDone, nullptr},
                       {"GateAct", kKey, UseDone, "H3_GateUnlocked"},
                   });
    // The gate takes 5 s to rise, and the click on it comes after that.
    RunFor(5.5f);
    ClickAway();
    ClickObject(*location, "GateAct");
    EXPECT_EQ(Heard("SND_COMMON_NEXT_LOCATION"), 1);
    const std::shared_ptr<Cutscene> cutscene = WaitForTop<Cutscene>(1.0f);
    ASSERT_NE(cutscene, nullptr) << "no message to wait for";
    EXPECT_EQ(cutscene, location->GetCutscene());
}

using LocationHDamagedSaveTest = LocationHFixture;

// A save of the gem search cut short or with a byte changed in its later part, where H's own fields lie: the
// continue builds H all the same, from the save or afresh, and it takes clicks.
TEST_F(LocationHDamagedSaveTest, AContinueFromADamagedSaveBuildsTheCave)
{
    auto location = Start();
    ASSERT_NE(location, nullptr);
    location->GoToSubScene(&location->SubGameH3());
    ClickObject(*location, "GateAct");
    // Two gems are found first, so that the save holds a search under way and not just its start.
    // Each gets 3 s to reach the list.
    for (int i = 0; i < 2; ++i) {
        const std::shared_ptr<BaseObject> gem = InScene(*location, TLocationH::kGems[i].mName);
        ASSERT_NE(gem, nullptr);
        ASSERT_TRUE(ClickButton(gem->GetButton()));
        RunFor(3.0f);
    }
    // Leaves H for the main menu and drops the caller's pointer, which is why it takes it by
    // reference. A failed ASSERT returns only from the lambda, so each call is wrapped in
    // ASSERT_NO_FATAL_FAILURE to stop the test too.
    const auto quit = [this](std::shared_ptr<TLocationH>& playing) {
        const std::shared_ptr<TMenuWidget> hud = playing->GetMenu();
        ASSERT_NE(hud, nullptr);
        PressKey(kEscape);
        Step();
        ASSERT_TRUE(ClickButton(hud->GetExitButton()));
        Step();
        ASSERT_TRUE(ClickButton(hud->GetYesButton()));
        ASSERT_NE(WaitForTop<TMenuScreen>(), nullptr);
        playing.reset();
        RunFor(0.5f);
    };
    ASSERT_NO_FATAL_FAILURE(quit(location));
    const std::wstring path = GetLocationSavePath(*mSlidersProfile);
    std::string original;
    ASSERT_TRUE(ReadDiskFile(path, original));
    // The size check also keeps the byte index below inside the string: at most 11/12 of the size
    // plus 3, which fits for any size above 36.
    ASSERT_GT(original.size(), 200u);
    std::vector<std::pair<std::string, std::string>> copies;
    // Makes twelve damaged copies, two for each k from 6 to 11. With a save of 1200 bytes, k = 6
    // keeps the first 600 or changes byte 603, and k = 11 keeps 1100 or changes byte 1103, so the
    // first half is left as it was.
    for (size_t k = 6; k < 12; ++k) {
        copies.emplace_back(original.substr(0, original.size() * k / 12), "cut at " + std::to_string(k) + "/12");
        std::string changed = original;
        changed[original.size() * k / 12 + 3] = static_cast<char>(0xFF);
        copies.emplace_back(changed, "byte changed at " + std::to_string(k) + "/12");
    }
    // Each round puts its copy in place of the save, continues from the menu, and quits to the
    // menu again, which the next round needs to start from.
    for (const auto& [bytes, what] : copies) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(ReplaceDiskFile(path, bytes));
        const std::shared_ptr<TMenuScreen> menu = WaitForTop<TMenuScreen>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(ClickButton(menu->GetPlayButton()));
        std::shared_ptr<TLocationH> again = WaitForTop<TLocationH>(20.0f);
        ASSERT_NE(again, nullptr);
        ASSERT_TRUE(WaitBuilt(*again));
        ASSERT_NE(again->GetCurrentSubGame(), nullptr);
        // A sub-scene with objects in it is asked for, not a certain state: whether the save was
        // read or H was built afresh is left open.
        EXPECT_FALSE(again->GetCurrentSubGame()->mObjects.empty());
        ASSERT_NO_FATAL_FAILURE(quit(again));
    }
}

} // namespace
} // namespace Mivo
