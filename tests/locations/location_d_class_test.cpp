// Location D's class shown directly: its groups, its own fields through the location save, a saved take-out of a
// black ruby bound with a weak pointer, and the room switch with the fire's crackle and the shadow's step.
#include "LocationDFixture.h"

#include "base/TextUtils.h"
#include "bindings/BoundCall.h"
#include "bindings/FunctionInfo.h"
#include "game/profile/ProfileManager.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace Mivo {
namespace {

using LocationDClassTest = LocationDFixture;

// Copying into strings gives both sides of the comparisons below one type, so a single vector
// equality checks contents, order and count together.
std::vector<std::string> Strings(const TLocationD::NameList& names)
{
    return std::vector<std::string>(names.begin(), names.end());
}

// The location is built directly, without StartD, so what is read here comes from its constructor
// and its getters alone, with no scene started and no save loaded.
TEST_F(LocationDClassTest, ItsGroupsCarryTheCutsceneWithTheMinigames)
{
    using Names = std::vector<std::string>;
    TLocationD d;
    TLocationD::NameList groups;
    TLocationD::NameList atlases;
    d.GetResourceGroups(groups, atlases);
    EXPECT_EQ(Strings(groups), Names({"MacroD1Game", "MacroD2Game", "MacroD3Game"}));
    EXPECT_EQ(Strings(atlases),
              Names({"properties/atlases/Location_D1_atlas.xml", "properties/atlases/Location_D2_atlas.xml",
                     "properties/atlases/Location_D3_atlas.xml"}));
    // Emptied so that the next comparison sees only what the second call puts in, whether that
    // call appends or replaces.
    groups.clear();
    atlases.clear();
    d.GetMinigameResourceGroups(groups, atlases);
    EXPECT_EQ(Strings(groups), Names({"WheelsMinigame2D", "RiddleMinigame", "TwoMatchingMinigame", "Cutscene3"}));
    EXPECT_EQ(Strings(atlases), Names({"properties/atlases/Minigame_Riddle_atlas.xml",
                                       "properties/atlases/Minigame_TwoMatching_atlas.xml",
                                       "properties/atlases/Minigame_Wheels_atlas.xml",
                                       "properties/atlases/Cutscene3_atlas.xml"}));
    EXPECT_EQ(d.GetClassName(), "TLocationD");
    ASSERT_EQ(d.GetSubGames().size(), 3u);
    // Addresses are compared: the list must point at the very rooms that D1(), D2() and D3()
    // return, in that order.
    EXPECT_EQ(d.GetSubGames()[0], &d.D1());
    EXPECT_EQ(d.GetSubGames()[1], &d.D2());
    EXPECT_EQ(d.GetSubGames()[2], &d.D3());
    EXPECT_TRUE(d.GetFlag(TLocationD::wheelOnAxis1)) << "the small wheel is on its axis from the start";
}

// Values are set in one session, saved and left; a second start then has to bring them back. The
// expected values stay in locals of the test, so nothing is compared with the first location
// object.
TEST_F(LocationDClassTest, EverySavedFieldComesBackWhole)
{
    std::shared_ptr<TLocationD> d = StartD();
    ASSERT_NE(d, nullptr);
    // Flags in a pattern no shift of the order keeps, counters each its own value.
    const bool pattern[TLocationD::kFlagCount] = {true, false, true, true, false, true, false,
                                                  false, true, false, true, false, true};
    // The pattern lists 13 values. A smaller kFlagCount would not compile, while a larger one
    // would fill the rest with false, so a flag added later needs its own entry to be tested as
    // set.
    for (int f = 0; f < TLocationD::kFlagCount; ++f)
        d->SetFlag(static_cast<TLocationD::ePuzzleFlag>(f), pattern[f]);
    // Counter 0 gets 11, counter 1 gets 22 and so on: none is zero and no two are equal, so a lost
    // counter and a swapped pair both show.
    for (int c = 0; c < TLocationD::kCounterCount; ++c)
        d->SetCounter(static_cast<TLocationD::ePuzzleCounter>(c), 11 * (c + 1));
    d->SetObservationTutorialTried(true);
    // Wholes and halves are exact in binary floating point, so the points can be compared below
    // without a tolerance; the last one also covers a fraction and a negative sign.
    const std::vector<MivoVector2> path = {{1.0f, 2.0f}, {3.0f, 4.0f}, {5.5f, -6.5f}};
    d->SetGlowWormPath(path);
    d->SaveState();
    Leave(d);

    d = StartD();
    ASSERT_NE(d, nullptr);
    for (int f = 0; f < TLocationD::kFlagCount; ++f)
        EXPECT_EQ(d->GetFlag(static_cast<TLocationD::ePuzzleFlag>(f)), pattern[f]) << "flag " << f;
    for (int c = 0; c < TLocationD::kCounterCount; ++c)
        EXPECT_EQ(d->GetCounter(static_cast<TLocationD::ePuzzleCounter>(c)), 11 * (c + 1)) << "counter " << c;
    EXPECT_TRUE(d->WasObservationTutorialTried());
    EXPECT_TRUE(d->IsSceneReady());
    // Must stop the test on a mismatch, since the loop indexes the loaded path by the saved path's
    // size.
    ASSERT_EQ(d->GetGlowWormPath().size(), path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_EQ(d->GetGlowWormPath()[i].x, path[i].x);
        EXPECT_EQ(d->GetGlowWormPath()[i].y, path[i].y);
    }

    // Each handle is the live object of its name in its own room.
    const auto inRoom = [](TLocationD::sSubGame& room, const std::shared_ptr<BaseObject>& object) {
        // Compares pointers, not names: an object with the right name that is not in the room's
        // own list fails, and so does a null handle.
        return object && std::find(room.mObjects.begin(), room.mObjects.end(), object) != room.mObjects.end();
    };
    // A null mName means the name is checked elsewhere; the fires use it, their names being
    // compared in a loop of their own.
    struct Row {
        const char* mName;
        std::shared_ptr<BaseObject> mHandle;
        TLocationD::sSubGame* mRoom;
    };
    std::vector<Row> rows = {
        {"Exit", d->GetExitObject(), &d->D1()},         {"Table", d->GetTableObject(), &d->D1()},
        {"CentralCircle", d->GetCentralCircle(), &d->D1()}, {"D2GotoD1", d->GetD2BackArrowObject(), &d->D2()},
        {"StonyPlate1", d->GetStonyPlate(0), &d->D2()},  {"StonyPlate2", d->GetStonyPlate(1), &d->D2()},
        {"Cuby1", d->GetCubby(0), &d->D2()},             {"Cuby2", d->GetCubby(1), &d->D2()},
        {"Skeleton", d->GetSkeleton(), &d->D2()},
    };
    // The sizes are asserted before any indexing, here and for the circles and paintings below.
    ASSERT_EQ(d->GetFireSlots().size(), 8u);
    for (int i = 0; i < 8; ++i)
        rows.push_back({nullptr, d->GetFireSlots()[static_cast<size_t>(i)], &d->D1()});
    ASSERT_EQ(d->GetFrontCircles().size(), 3u);
    ASSERT_EQ(d->GetPaintings().size(), 4u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(d->GetFireSlots()[i]->GetName(), "Fire" + std::to_string(i + 1));
    // The front circles are numbered from 2: index 0 is Circle2 and index 2 is Circle4.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(d->GetFrontCircles()[i]->GetName(), "Circle" + std::to_string(i + 2));
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(d->GetPaintings()[i]->GetName(), "Paintings" + std::to_string(i + 1));
        EXPECT_TRUE(inRoom(d->D3(), d->GetPaintings()[i]));
    }
    for (const Row& row : rows) {
        ASSERT_NE(row.mHandle, nullptr) << (row.mName ? row.mName : "a fire");
        if (row.mName != nullptr) {
            EXPECT_EQ(row.mHandle->GetName(), row.mName);
        }
        EXPECT_TRUE(inRoom(*row.mRoom, row.mHandle)) << row.mHandle->GetName() << " is its room's live object";
    }
    for (const auto& pointer : {d->GetWheelsPointer(), d->GetRiddlePointer(), d->GetMatchingPointer()})
        EXPECT_NE(pointer, nullptr);
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(d->GetArrow(i), nullptr) << "arrow " << i;
    EXPECT_NE(d->GetButtonList(), nullptr);
    // The same object is expected, not an equal one.
    EXPECT_EQ(d->GetButtonList(), d->GetListContent()) << "the saved list is the one D3 shows";
    for (int i = 0; i < 2; ++i)
        ASSERT_NE(d->GetCubbyHint(i), nullptr);
    EXPECT_EQ(d->GetCubbyHint(0)->GetStep(), 60);
    EXPECT_EQ(d->GetCubbyHint(1)->GetStep(), 70);
    ASSERT_NE(d->GetWheelsPointerHint(), nullptr);
    EXPECT_EQ(d->GetWheelsPointerHint()->GetStep(), 240);
}

// The command is saved before it has finished, the location is left, and the loaded command has to
// finish on the new location's objects. The checks after the load therefore look at the new fire
// and images, never at the old ones.
TEST_F(LocationDClassTest, ASavedTakeOutOfABlackRubyComesBackBoundToTheLiveLocation)
{
    std::shared_ptr<TLocationD> d = StartD();
    ASSERT_NE(d, nullptr);
    {
        // Held only here: the old objects must be gone before the load takes their places.
        const std::shared_ptr<ActiveObject> fire = d->GetFireSlots()[1];
        // Slot names count from 1, so index 1 is Fire2 and its images are found under that name.
        const auto black = Image(d->D1(), "_root.Fire2.black");
        const auto red = Image(d->D1(), "_root.Fire2.red");
        ASSERT_TRUE(fire && black && red);
        // The bound method is queued directly, not through a click, so the state of a take-out in
        // progress is set by hand: the slot off and the black ruby in sight. The end of the test
        // expects both reversed.
        fire->mSetActive(false);
        black->mSetVisible(true);
        d->AddCommand(nsFunctionInfo::Bind(&TLocationD::mD1BlackRubyFromFire, d.get(),
                                           std::weak_ptr<ActiveObject>(fire), black, red),
                      0.0f, 5.0f);
        // The length of the output so far is where the search starts, so only a message printed by
        // this save can fail the check.
        const std::string before = Stdout();
        d->SaveState();
        EXPECT_EQ(Stdout().find("There is no function info", before.size()), std::string::npos);
    }
    Leave(d);

    d = StartD();
    ASSERT_NE(d, nullptr);
    const std::shared_ptr<ActiveObject> liveFire = d->GetFireSlots()[1];
    EXPECT_FALSE(liveFire->IsActive()) << "disabled while its ruby comes out";
    // Zero right after the load proves that the ruby counted below is given by the restored
    // command and was not already in the save.
    EXPECT_EQ(InventoryCount(*d, "BlackRuby"), 0);
    // Longer than the 5 seconds the command was added with, so it has ended by the checks.
    RunFor(6.0f);
    EXPECT_EQ(InventoryCount(*d, "BlackRuby"), 1);
    EXPECT_TRUE(liveFire->IsActive()) << "the command reached the live fire";
    EXPECT_FALSE(Image(d->D1(), "_root.Fire2.black")->IsVisible());
    EXPECT_EQ(d->GetCounter(TLocationD::blackRubiesTaken), 1);
}

TEST_F(LocationDClassTest, TheFireCracklesAndTheShadowWalksOnlyInD1)
{
    std::shared_ptr<TLocationD> d = StartD();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->GetCurrentSubGame(), &d->D1());
    ASSERT_NE(d->GetShadowCommand(), nullptr) << "the shadow's next step waits";
    // Kept to compare by identity: a step cancelled and queued anew would be another object.
    const std::shared_ptr<TCommand> pending = d->GetShadowCommand();

    // A switch to the room already current changes nothing.
    ClearSoundLog();
    // A message is put up first so that the switch has something to take down if it wrongly runs
    // in full.
    d->ShowMessage("D1_TABLE_HINT", 0, 0.2f);
    d->SwitchToSubScene(&d->D1());
    EXPECT_TRUE(SoundLog().empty());
    EXPECT_EQ(d->GetShadowCommand(), pending);
    EXPECT_EQ(MessageText(*d), "D1_TABLE_HINT");

    ClickObject(*d, "D1GotoD2");
    ASSERT_EQ(d->GetCurrentSubGame(), &d->D2());
    EXPECT_EQ(Released("SOUND_D_FIRE"), 1);
    EXPECT_EQ(d->GetShadowCommand(), nullptr) << "the pending step went";
    // Entering a room clears its own flag only; D3 has not been visited yet.
    EXPECT_FALSE(d->GetFlag(TLocationD::d2NotEntered));
    EXPECT_TRUE(d->GetFlag(TLocationD::d3NotEntered));
    // Counted after the switch, so steps already taken in D1 do not matter. The 20 seconds that
    // follow outlast the 17 within which a walk comes in D1.
    const int footsteps = Played("SOUND_D_FOOTSTEP");
    RunFor(20.0f);
    EXPECT_EQ(Played("SOUND_D_FOOTSTEP"), footsteps) << "no walk outside D1";

    ClearSoundLog();
    ClickObject(*d, "D2GotoD1");
    ASSERT_EQ(d->GetCurrentSubGame(), &d->D1());
    EXPECT_EQ(Played("SOUND_D_FIRE"), 1);
    ASSERT_NE(d->GetShadowCommand(), nullptr);
    RunFor(6.5f);
    EXPECT_EQ(Played("SOUND_D_FOOTSTEP"), 0) << "the first walk comes 7 s after the arrival at the earliest";
    // Together with the 6.5 seconds above this makes 17.5 since the return, half a second past the
    // latest start, which leaves time for a second step.
    RunFor(11.0f);
    EXPECT_GE(Played("SOUND_D_FOOTSTEP"), 2) << "and by 17 s it walked, a step each half second";
}

using LocationDDamagedSaveTest = LocationDFixture;

// D's own fields stand near the save's end: a cut or a changed byte there, or anywhere, leaves D built fresh or
// restored whole, never half of each.
TEST_F(LocationDDamagedSaveTest, ACutOrChangedSaveBuildsDFreshOrRestored)
{
    std::shared_ptr<TLocationD> d = StartD();
    ASSERT_NE(d, nullptr);
    // These two values mark the save: 7 with an open gate means restored, 0 with a closed one
    // means fresh. Any other pairing is a half-loaded location.
    d->SetCounter(TLocationD::blackRubiesTaken, 7);
    d->SetFlag(TLocationD::gateOpened, true);
    d->SaveState();
    Leave(d);
    const std::string path = WStringToUTF8(GetProfileFilePath("Profile_01.locsave"));
    std::string original;
    {
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.good()) << path;
        original.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Keeps the unsigned subtractions below from wrapping: with the smallest size allowed, 65, the
    // cut at 60 from the end still leaves 5 bytes.
    ASSERT_GT(original.size(), 64u);
    std::vector<std::pair<std::string, std::string>> copies;
    // For a save of 1000 bytes the cuts leave 0, 10, 30, 500, 940 and 999 bytes, from an empty
    // file to one missing only its last byte.
    for (size_t cut : {size_t(0), size_t(10), size_t(30), original.size() / 2, original.size() - 60,
                       original.size() - 1})
        copies.emplace_back(original.substr(0, cut), "cut to " + std::to_string(cut));
    // The offset counts back from the end, 1 being the last byte. XOR with a nonzero value always
    // changes the byte, and the length stays as it was.
    for (size_t back : {size_t(1), size_t(7), size_t(20), size_t(45)}) {
        std::string copy = original;
        copy[copy.size() - back] = static_cast<char>(copy[copy.size() - back] ^ 0x5A);
        copies.emplace_back(copy, "byte " + std::to_string(copy.size() - back) + " changed");
    }
    // Each round overwrites the file with a copy made from the untouched original, so damage does
    // not add up and nothing saved in the round before carries over.
    for (const auto& copy : copies) {
        SCOPED_TRACE(copy.second);
        {
            // The inner scope closes the stream, so the bytes are in the file before StartD reads
            // it.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << copy.first;
        }
        d = StartD();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetFireSlots().size(), 8u);
        const int32_t taken = d->GetCounter(TLocationD::blackRubiesTaken);
        EXPECT_TRUE(taken == 0 || taken == 7) << taken;
        // Ties the flag to the counter, so one restored without the other fails even though each
        // value alone would be allowed.
        EXPECT_EQ(d->GetFlag(TLocationD::gateOpened), taken == 7);
        Leave(d);
    }
}

} // namespace
} // namespace Mivo
