// Location E's class: its build on the five scene files, its saved fields through a save and a new location
// built from it, and the sub-scene switch.
#include "LocationEFixture.h"

#include "base/TextUtils.h"
#include "game/profile/ProfileManager.h"

#include <fstream>
#include <iterator>

namespace Mivo {
namespace {

// Drives location E through the fixture's StartE and checks the state it leaves in Fields(), which
// is where the tests both plant values and read them back. One test checks the freshly built
// location, another changes the saved fields and compares them after Reload, and a third compares
// what mReset keeps with what it clears. The sub-scene test compares sound counts, menu mode and
// arrival flags around a repeated switch. The last test leaves through the menu, then starts E
// again from damaged copies of the save file on disk.
class LocationETest : public LocationEFixture {};

// An empty handle gives "(null)" instead of being dereferenced, so a missing object shows up as a
// failed comparison of names.
std::string NameOf(const std::shared_ptr<BaseObject>& object)
{
    return object ? object->GetName() : "(null)";
}

TEST_F(LocationETest, TheBuildMakesFiveSubScenesWithTheirObjectsItemsAndLists)
{
    const std::shared_ptr<TLocationE> e = StartE();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetCurrentSubGame(), &e->E1());
    EXPECT_TRUE(InInventory(*e, "Machete"));
    const struct {
        int mSub;
        std::vector<std::string> mNames;
    } kCases[] = {
        {0, {"E1Table", "E1Button", "E1Gate1", "E1Gate2", "E1Gate3", "E1Lianas", "E1Footprints", "Statute", "Scale"}},
        {1, {"E2Balance", "E2Root", "E2Stream", "E2GotoE1", "E2Rim", "Hammer", "Hat"}},
        {2, {"E3Statute1", "E3Statute2", "E3Cabinet", "E3Pedestal", "Bowl", "Figure"}},
        {3, {"E4StoneShelf1", "E4StoneShelf2", "E4GotoE1", "Bat1", "Snake3"}},
        {4, {"E5GotoE1", "R1", "RR4", "G2", "Y4"}},
    };
    // Names are looked up only in the sub-scene they are listed under, so an object built into the
    // wrong one fails here. The index counts from 0 and the message adds 1: mSub 3 is reported as
    // E4.
    for (const auto& c : kCases)
        for (const std::string& name : c.mNames)
            EXPECT_NE(In(e->SubGame(c.mSub), name), nullptr) << "E" << c.mSub + 1 << " " << name;
    const TLocationE::sSavedFields& f = e->Fields();
    EXPECT_TRUE(f.lianasOnTable);
    EXPECT_EQ(f.hammerHitsLeft, 5);
    EXPECT_EQ(f.e4SearchItems.size(), 12u);
    EXPECT_EQ(NameOf(f.figureItem), "Figure");
    // These stop the test on a missing list, because the lines below read through both pointers.
    ASSERT_NE(f.E4HiddenObjects, nullptr);
    ASSERT_NE(f.E5HiddenObjects, nullptr);
    EXPECT_EQ(f.E4HiddenObjects->GetTypes().size(), 4u);
    EXPECT_EQ(f.E5HiddenObjects->GetTypes().size(), 4u);
    EXPECT_EQ(f.E4HiddenObjects->GetTypes()[0].mCount, 3);
    EXPECT_EQ(f.E5HiddenObjects->GetTypes()[0].mCount, 4);
    for (int i = 0; i < 9; ++i)
        EXPECT_NE(f.arrows[static_cast<size_t>(i)], nullptr) << i;
    EXPECT_EQ(f.arrows[9], nullptr);
    // The flag at index 0 belongs to E1, where the build starts, so it is already cleared; the
    // other four are still set.
    EXPECT_EQ(f.ArrivalFlags, (std::array<bool, 5>{false, true, true, true, true})) << "E1 arrived in";
    ASSERT_NE(e->GetInventory(), nullptr);
    EXPECT_TRUE(e->GetInventory()->IsActive()) << "E1 shows the inventory";
    EXPECT_NE(e->GetCriticalMoments(), nullptr);
    EXPECT_NE(e->GetCriticalMoments2(), nullptr);
    EXPECT_TRUE(LookupMisses().empty());
}

TEST_F(LocationETest, EveryOwnFieldComesBackFromTheSaveWithItsObjectInItsSubScene)
{
    std::shared_ptr<TLocationE> e = StartE();
    ASSERT_NE(e, nullptr);
    TLocationE::sSavedFields& f = e->Fields();
    // Every handle on another object than the build's, every flag and counter off its start value.
    f.axeNoticeShown = true;
    // The build puts "Figure" here. With "Bowl" in its place, a load that merely repeated the
    // build would fail the check after the reload.
    f.figureItem = std::dynamic_pointer_cast<Item>(In(e->E3(), "Bowl"));
    f.e1Table = Active(e->E1(), "E1Stones");
    f.e1Footprints = Active(e->E1(), "E1Branch");
    std::swap(f.e1Gates[0], f.e1Gates[2]);
    std::swap(f.gatePointers[0], f.gatePointers[1]);
    // Only the first nine entries turn, by one place to the left: slot 0 gets the arrow of slot 1,
    // and slot 8 gets the one from slot 0. Slot 9 is outside the range and stays empty.
    std::rotate(f.arrows.begin(), f.arrows.begin() + 1, f.arrows.begin() + 9);
    f.e3Pedestal = Active(e->E3(), "E3Cabinet");
    f.e1Lianas = Active(e->E1(), "E1Root");
    std::swap(f.E4HiddenObjects, f.E5HiddenObjects);
    // Two items replace the twelve of the build, with Snake3 before Bat1, so the reload has to
    // bring back both the length and the order.
    f.e4SearchItems = {std::dynamic_pointer_cast<Item>(In(e->E4(), "Snake3")),
                       std::dynamic_pointer_cast<Item>(In(e->E4(), "Bat1"))};
    std::swap(f.e4Shelf1, f.e4Shelf2);
    // The order matters: the array read after the reload lists the same fields in the same order,
    // and the two are matched by index.
    bool* flags[] = {&f.lianasOnTable, &f.buttonPressed, &f.tableSignsLit, &f.scaleOnBalance, &f.rockOnBalance,
                     &f.e2RootCut,     &f.statue1Hand,   &f.statue2Hat,    &f.statue2Fruits,  &f.statue1Water,
                     &f.e5SearchDone,  &f.e4SearchActive, &f.footprintsRevealed, &f.gameLaunched};
    // Indexes 0, 3, 6, 9 and 12 become false and the other nine true, so a load that gave all
    // flags one value would fail.
    for (size_t i = 0; i < std::size(flags); ++i)
        *flags[i] = i % 3 != 0;
    f.gateOpen = {true, false, true};
    f.ArrivalFlags = {true, false, true, true, false};
    f.statueStages = 2;
    f.hammerHitsLeft = 3;
    f.axeCuts = 1;
    // Flag values and arrow names are copied before the reload, so the comparison takes nothing
    // from the old location.
    std::vector<bool> flagValues;
    for (bool* flag : flags)
        flagValues.push_back(*flag);
    std::vector<std::string> arrowNames;
    for (const auto& arrow : f.arrows)
        arrowNames.push_back(arrow ? arrow->GetName() : "(null)");

    std::shared_ptr<TLocationE> again = Reload(e);
    ASSERT_NE(again, nullptr);
    const TLocationE::sSavedFields& g = again->Fields();
    EXPECT_TRUE(g.axeNoticeShown);
    // This compares pointers, not names: the restored handle must be the very object that lives in
    // the new location's sub-scene.
    EXPECT_EQ(g.figureItem, In(again->E3(), "Bowl"));
    // This handle was not changed above, so it must come back as the build set it.
    EXPECT_EQ(g.e1ButtonSlot, In(again->E1(), "E1Button"));
    EXPECT_EQ(g.e1Table, In(again->E1(), "E1Stones"));
    EXPECT_EQ(g.e1Footprints, In(again->E1(), "E1Branch"));
    EXPECT_EQ(g.e1Gates[0], In(again->E1(), "E1Gate3"));
    EXPECT_EQ(g.e1Gates[1], In(again->E1(), "E1Gate2"));
    EXPECT_EQ(g.e1Gates[2], In(again->E1(), "E1Gate1"));
    ASSERT_NE(g.gatePointers[0], nullptr);
    ASSERT_NE(g.gatePointers[1], nullptr);
    EXPECT_EQ(g.gatePointers[0]->GetName(), "M2");
    EXPECT_EQ(g.gatePointers[1]->GetName(), "M1");
    for (size_t i = 0; i < g.arrows.size(); ++i)
        EXPECT_EQ(g.arrows[i] ? g.arrows[i]->GetName() : "(null)", arrowNames[i]) << i;
    EXPECT_EQ(g.arrows[9], nullptr) << "the tenth arrow stays empty";
    EXPECT_EQ(g.e3Pedestal, In(again->E3(), "E3Cabinet"));
    EXPECT_EQ(g.e1Lianas, In(again->E1(), "E1Root"));
    ASSERT_NE(g.E4HiddenObjects, nullptr);
    ASSERT_NE(g.E5HiddenObjects, nullptr);
    // The lists were swapped before the save, so E4's field now has to hold the list named E5HO,
    // and the other way round.
    EXPECT_EQ(g.E4HiddenObjects->GetName(), "E5HO");
    EXPECT_EQ(g.E5HiddenObjects->GetName(), "E4HO");
    ASSERT_EQ(g.e4SearchItems.size(), 2u);
    EXPECT_EQ(g.e4SearchItems[0], In(again->E4(), "Snake3"));
    EXPECT_EQ(g.e4SearchItems[1], In(again->E4(), "Bat1"));
    EXPECT_EQ(g.e4Shelf1, In(again->E4(), "E4StoneShelf2"));
    EXPECT_EQ(g.e4Shelf2, In(again->E4(), "E4StoneShelf1"));
    const bool* back[] = {&g.lianasOnTable, &g.buttonPressed, &g.tableSignsLit, &g.scaleOnBalance, &g.rockOnBalance,
                          &g.e2RootCut,     &g.statue1Hand,   &g.statue2Hat,    &g.statue2Fruits,  &g.statue1Water,
                          &g.e5SearchDone,  &g.e4SearchActive, &g.footprintsRevealed, &g.gameLaunched};
    for (size_t i = 0; i < std::size(back); ++i)
        EXPECT_EQ(*back[i], flagValues[i]) << "flag " << i;
    EXPECT_EQ(g.gateOpen, (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(g.ArrivalFlags, (std::array<bool, 5>{true, false, true, true, false}));
    EXPECT_EQ(g.statueStages, 2);
    EXPECT_EQ(g.hammerHitsLeft, 3);
    EXPECT_EQ(g.axeCuts, 1);
    EXPECT_EQ(Stdout().find("There is no function info"), std::string::npos) << Stdout();
}

TEST_F(LocationETest, TheAxeNoticeOutlivesAResetButTheHandlesDoNot)
{
    const std::shared_ptr<TLocationE> e = StartE();
    ASSERT_NE(e, nullptr);
    e->Fields().axeNoticeShown = true;
    e->Fields().statueStages = 2;
    e->mReset();
    EXPECT_TRUE(e->Fields().axeNoticeShown);
    EXPECT_EQ(e->Fields().figureItem, nullptr) << "the handles go";
    EXPECT_NE(e->Fields().E4HiddenObjects, nullptr) << "new lists";

    // A second location, constructed but not started, has the flag off: the value that outlived
    // the reset belongs to the one instance and is not shared.
    const std::shared_ptr<TLocationE> fresh = std::make_shared<TLocationE>(&App());
    EXPECT_FALSE(fresh->Fields().axeNoticeShown);
}

TEST_F(LocationETest, ASwitchToTheCurrentSubSceneChangesNothing)
{
    const std::shared_ptr<TLocationE> e = StartE();
    ASSERT_NE(e, nullptr);
    e->SwitchToSubScene(&e->E2());
    // The first switch gets a second to play out before the baselines are taken, so its own sounds
    // and arrival are already counted in them.
    RunFor(1.0f);
    const int water = Played("SND_E2_WATER");
    const int steps = Played("SND_COMMON_NEXT_LOCATION");
    const int mode = e->GetMenu()->GetMode();
    // Plain auto makes a copy here; a reference would follow the field, and the comparison below
    // could not fail.
    const auto arrivals = e->Fields().ArrivalFlags;
    e->SwitchToSubScene(&e->E2());
    RunFor(0.1f);
    EXPECT_EQ(Played("SND_E2_WATER"), water) << "no sound";
    EXPECT_EQ(Played("SND_COMMON_NEXT_LOCATION"), steps);
    EXPECT_EQ(e->GetMenu()->GetMode(), mode);
    EXPECT_EQ(e->Fields().ArrivalFlags, arrivals);
    EXPECT_EQ(e->GetCurrentSubGame(), &e->E2());
}

// A damaged save of E (cut anywhere, or a byte changed in E's own fields at the end) never crashes the build:
// E comes up either restored or fresh, with its objects.
using LocationEDamagedSaveTest = LocationEFixture;

TEST_F(LocationEDamagedSaveTest, ACutOrChangedSaveBuildsEFreshOrRestored)
{
    std::shared_ptr<TLocationE> e = StartE();
    ASSERT_NE(e, nullptr);
    // This marks the saved state: after a load, 2 means the fields were restored and 0 means E was
    // built fresh.
    e->Fields().statueStages = 2;
    ExitThroughMenu(e);
    const std::string path = WStringToUTF8(GetProfileFilePath("Profile_01.locsave"));
    std::string original;
    {
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.good()) << path;
        original.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The sizes are unsigned, so the subtractions below, up to 40 bytes, need a longer file or
    // they would wrap round to huge values.
    ASSERT_GT(original.size(), 64u);
    std::vector<std::pair<std::string, std::string>> copies;
    // The cuts run from an empty file to one that lacks only its last byte. For a save of 1000
    // bytes they keep 0, 10, 20, 500, 960 and 999.
    for (size_t cut : {size_t(0), size_t(10), size_t(20), original.size() / 2, original.size() - 40,
                       original.size() - 1})
        copies.emplace_back(original.substr(0, cut), "cut to " + std::to_string(cut));
    // Counted from the end, 1 being the last byte. XOR with a nonzero value always changes the
    // byte, for example 0x02 to 0x58. Each copy starts from the original, so it carries a single
    // change.
    for (size_t back : {size_t(1), size_t(5), size_t(13), size_t(30)}) {
        std::string copy = original;
        copy[copy.size() - back] = static_cast<char>(copy[copy.size() - back] ^ 0x5A);
        copies.emplace_back(copy, "byte " + std::to_string(copy.size() - back) + " changed");
    }
    for (const auto& copy : copies) {
        SCOPED_TRACE(copy.second);
        {
            // The inner block closes the stream, so the damaged copy is written out in full before
            // StartE runs.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << copy.first;
        }
        std::shared_ptr<TLocationE> again = StartE();
        ASSERT_NE(again, nullptr);
        EXPECT_NE(In(again->E1(), "E1Table"), nullptr);
        const int32_t stages = again->Fields().statueStages;
        // Either outcome is accepted, but no third value: a damaged save must not leave a count
        // that was never saved.
        EXPECT_TRUE(stages == 0 || stages == 2) << stages;
        // The screen is popped and the test's own handle dropped before the next copy is written,
        // so the rounds do not hold on to each other's location.
        App().PopScreen();
        again.reset();
        RunFor(0.5f);
    }
}

} // namespace
} // namespace Mivo
