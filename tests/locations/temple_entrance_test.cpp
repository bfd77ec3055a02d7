// The temple entrance's class, shown directly: its build on the generated scene, its resource groups, and its
// own fields through the location save.
#include "support/GameFixture.h"

#include "game/locations/LocationB.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// Shows the temple entrance as a real screen in the running app, then reads and writes its state
// to see what a save carries over. The tests that need a built scene get it from StartEntrance,
// which keeps stepping the app until the gate is there. The saving tests depend on one order:
// start, SaveState, Leave, drop the pointer, then start a second entrance and compare it with the
// first. Both entrances run under the profile chosen in SetUp, so the save is what links them.
class TempleEntranceTest : public GameFixture {
protected:
    bool StrictLookups() const override { return true; }

    // The main menu has to be up before a profile is chosen. A failed ASSERT here is fatal to the
    // set-up, and gtest then does not run the test body.
    void SetUp() override
    {
        GameFixture::SetUp();
        ASSERT_NE(WaitForMainMenu(), nullptr);
        ASSERT_TRUE(UseProfile(1));
    }

    // A new entrance on top, its build run and its load request served.
    std::shared_ptr<TLocationB> StartEntrance()
    {
        auto entrance = std::make_shared<TLocationB>(&App());
        Show(entrance);
        // The count bounds the wait, so an entrance that never gets built ends in a failure
        // message and not in a hang.
        for (int i = 0; i < 1000; ++i) {
            Step();
            if (!App().IsLoadingSettled())
                WaitForLoading();
            // Being on top is not enough: the scene must exist, hold the gate and have no load
            // request left. The scene pointer is tested before GetClip is called through it.
            if (App().GetTopScreen() == entrance && entrance->Entrance().mScene &&
                entrance->Entrance().mScene->GetClip("_root.Gate") && !entrance->IsLoadRequested())
                return entrance;
        }
        // ASSERT macros need a void function, so this adds a failure and returns null; callers
        // must check the result before using it.
        ADD_FAILURE() << "the entrance was not built";
        return nullptr;
    }

    // Pops whatever is on top, so the entrance must be the top screen. The caller's own pointer
    // still keeps the entrance alive afterwards.
    void Leave()
    {
        App().PopScreen();
        RunFor(0.2f);
    }
};

// Copied into a vector so the names compare, in order, with a plain list of strings.
std::vector<std::string> Strings(const TLocationB::NameList& names)
{
    return std::vector<std::string>(names.begin(), names.end());
}

TEST_F(TempleEntranceTest, ItsGroupsListTheCutsceneBesideTheSlidersAndItsOwnAtlas)
{
    using Names = std::vector<std::string>;
    // Made without the app and never shown, so the groups, class name and sub-games must be ready
    // from construction alone.
    TLocationB entrance;
    TLocationB::NameList groups;
    TLocationB::NameList atlases;
    entrance.GetResourceGroups(groups, atlases);
    EXPECT_EQ(Strings(groups), Names({"EntranceGame"}));
    EXPECT_EQ(Strings(atlases), Names({"properties/atlases/Location_B_atlas.xml"}));
    // The same two lists are used again, and names left from the first call could mix with those
    // of the second.
    groups.clear();
    atlases.clear();
    entrance.GetMinigameResourceGroups(groups, atlases);
    EXPECT_EQ(Strings(groups), Names({"SlidersGame", "Cutscene2"}));
    EXPECT_EQ(Strings(atlases),
              Names({"properties/atlases/Minigame_Sliders_atlas.xml", "properties/atlases/Cutscene2_atlas.xml"}));
    EXPECT_EQ(entrance.GetClassName(), "TLocationB");
    EXPECT_EQ(entrance.GetSubGames().size(), 2u) << "the entrance and its dig search, in the save's order";
}

TEST_F(TempleEntranceTest, ASaveRightAfterItsStartHoldsNullCommandsAndNoStep)
{
    std::shared_ptr<TLocationB> entrance = StartEntrance();
    ASSERT_NE(entrance, nullptr);
    EXPECT_NE(entrance->GetCriticalMoments(), nullptr);
    // These are the start values that the rows of the next test turn over: green alone starts
    // false among the four rewards.
    const TLocationB::sState fresh = entrance->GetState();
    EXPECT_TRUE(fresh.mBlueEyeReward);
    EXPECT_FALSE(fresh.mGreenEyeReward);
    EXPECT_TRUE(fresh.mOrangeEyeReward);
    EXPECT_TRUE(fresh.mWhiteEyeReward);
    // Only output after this length is searched, so a message printed during the build does not
    // count against the save.
    const std::string before = Stdout();
    entrance->SaveState();
    EXPECT_EQ(Stdout().find("There is no function info", before.size()), std::string::npos);
    Leave();
    // The last pointer held by the test goes before the second entrance is built, so the two are
    // not kept side by side.
    entrance.reset();

    const std::shared_ptr<TLocationB> restored = StartEntrance();
    ASSERT_NE(restored, nullptr);
    // Commands that were null when saved must come back as null, and the step must come back
    // empty.
    EXPECT_EQ(restored->GetSpareCommandA(), nullptr);
    EXPECT_EQ(restored->GetSpareCommandB(), nullptr);
    EXPECT_FALSE(restored->GetAfterTraceStep());
}

// Eleven rows each pair a setter with a check of the same field. The two counters get different
// values, 3 and 4, so if they were swapped on reading, the correct crystals would come back as 4
// and that row would fail.
TEST_F(TempleEntranceTest, EverySavedFlagAndCounterComesBack)
{
    // Each row changes one field from its start value; the others stay as they start.
    struct Row {
        const char* mName;
        // Plain function pointers are enough because the lambdas capture nothing; a row that needs
        // a capture would not compile.
        void (*mSet)(TLocationB::sState&);
        bool (*mCheck)(const TLocationB::sState&);
    };
    const Row rows[] = {
        {"blue reward", [](TLocationB::sState& s) { s.mBlueEyeReward = false; },
         [](const TLocationB::sState& s) { return !s.mBlueEyeReward; }},
        {"green reward", [](TLocationB::sState& s) { s.mGreenEyeReward = true; },
         [](const TLocationB::sState& s) { return s.mGreenEyeReward; }},
        {"orange reward", [](TLocationB::sState& s) { s.mOrangeEyeReward = false; },
         [](const TLocationB::sState& s) { return !s.mOrangeEyeReward; }},
        {"white reward", [](TLocationB::sState& s) { s.mWhiteEyeReward = false; },
         [](const TLocationB::sState& s) { return !s.mWhiteEyeReward; }},
        {"trace found", [](TLocationB::sState& s) { s.mTraceFound = true; },
         [](const TLocationB::sState& s) { return s.mTraceFound; }},
        {"help hint shown", [](TLocationB::sState& s) { s.mHelpHintShown = false; },
         [](const TLocationB::sState& s) { return !s.mHelpHintShown; }},
        {"wall hole open", [](TLocationB::sState& s) { s.mWallHoleOpen = true; },
         [](const TLocationB::sState& s) { return s.mWallHoleOpen; }},
        {"search done", [](TLocationB::sState& s) { s.mHiddenObjectsDone = true; },
         [](const TLocationB::sState& s) { return s.mHiddenObjectsDone; }},
        {"correct crystals", [](TLocationB::sState& s) { s.mCorrectCrystals = 3; },
         [](const TLocationB::sState& s) { return s.mCorrectCrystals == 3; }},
        {"placed crystals", [](TLocationB::sState& s) { s.mPlacedCrystals = 4; },
         [](const TLocationB::sState& s) { return s.mPlacedCrystals == 4; }},
        {"sliders solved", [](TLocationB::sState& s) { s.mSlidersSolved = true; },
         [](const TLocationB::sState& s) { return s.mSlidersSolved; }},
    };
    // All at once, so a field read in another's place shows.
    std::shared_ptr<TLocationB> entrance = StartEntrance();
    ASSERT_NE(entrance, nullptr);
    // A copy: the setters change only this one, and the entrance takes the values at SetState,
    // which must come before SaveState.
    TLocationB::sState state = entrance->GetState();
    for (const Row& row : rows)
        row.mSet(state);
    entrance->SetState(state);
    entrance->SaveState();
    Leave();
    entrance.reset();
    const std::shared_ptr<TLocationB> restored = StartEntrance();
    ASSERT_NE(restored, nullptr);
    const TLocationB::sState back = restored->GetState();
    // EXPECT lets the loop go on, so one run names each field that was lost.
    for (const Row& row : rows)
        EXPECT_TRUE(row.mCheck(back)) << row.mName;
}

} // namespace
} // namespace Mivo
