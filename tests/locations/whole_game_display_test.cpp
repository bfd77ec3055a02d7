// The memory board and location I by sight, on OpenGL under X, by their C++ players, until their scripts pass by
// sight too (walkthrough_scripts_display_test.cpp plays every other location's script so): each from a profile
// standing at its location as the one before hands over (the lessons of the games met on the way seen), played to
// the next location's hand-over. Before each click by sight the frame is checked (carried items inside the
// inventory strip, no HUD over the object clicked, no lesson pointer left over a board that takes input). Frames
// are drawn only when a click looks at them.
#include "locations/LocationIFixture.h"
#include "locations/MemoBoardPlayer.h"
#include "locations/SightChecks.h"
#include "minigames/TrapGameFixture.h"
#include "support/SlidersFixture.h"

#include "game/core/ProfileAccess.h"
#include "game/frontend/MenuScreen.h"
#include "game/frontend/PlayerProfile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Mivo {
namespace {

using SightBase = SightChecks<ChapterLocationPlayer<TrapPlayer<SlidersFixture>>>;

class WholeGameBySightTest;

struct sShard {
    const char* mLocation;
    // The location the shard hands over to; empty for the last, which ends on the menu after the credits.
    const char* mNext;
    // The lessons the chain has shown before this location.
    std::vector<const char*> mLessonsSeen;
};

void PrintTo(const sShard& shard, std::ostream* out)
{
    *out << shard.mLocation;
}

class WholeGameBySightTest : public MemoBoardPlayer<SightBase>,
                             public LocationIPlayer<SightBase>,
                             public ::testing::WithParamInterface<sShard> {
public:
    static constexpr int kEnter = 13;

    bool UseOpenGl() const override { return true; }

    void SetUp() override
    {
        SightBase::SetUp();
        if (HasFatalFailure())
            return;
        DrawOnlyWhenLooking();
        CheckFramesBeforeClicks();
        AnswerTrophiesBeforeInput();
    }

    // The shard's stretch of the chain, by the location's name.
    void PlayShard(const std::string& name)
    {
        if (name == "MemoBoard")
            PlayAt<TMemoBoard>("TMemoBoard", [this](std::shared_ptr<TMemoBoard>& l) { PlayMemoBoard(l); });
        else if (name == "I")
            PlayAt<TLocationI>("TLocationI", [this](std::shared_ptr<TLocationI>& l) { PlayLocationI(l); });
        else
            FAIL() << "no shard " << name;
    }

    // The profile standing at the location, Play pressed on the menu, the location played by its walkthrough.
    template <class T, class Walkthrough>
    void PlayAt(const char* className, Walkthrough walkthrough)
    {
        // A first start asks for a name: the new profile then stands where the chain has brought it.
        const std::shared_ptr<TMenuScreen> menu = WaitForBuiltMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return menu->IsCreateFrameOpen(); }));
        TypeText("Tess");
        PressKey(kEnter);
        Step();
        ASSERT_FALSE(menu->IsCreateFrameOpen());
        mSlidersProfile = GetCurrentProfile();
        ASSERT_NE(mSlidersProfile, nullptr);
        for (const char* lesson : GetParam().mLessonsSeen)
            ProfileAddCompletedGame(lesson);
        mSlidersProfile->SetCurrentLocation(className);
        // The menu's entries slide in and settle before they take clicks.
        RunFor(1.0f);
        ASSERT_TRUE(ClickButton(menu->GetPlayButton()));
        std::shared_ptr<T> location = WaitForTop<T>(60.0f);
        ASSERT_NE(location, nullptr);
        ASSERT_TRUE(WaitBuilt(*location));
        const std::weak_ptr<T> first = location;
        walkthrough(location);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(location, nullptr);
        RunFor(0.5f);
        EXPECT_TRUE(first.expired()) << className << " left behind";
    }
};

// The lessons each stretch of the chain shows, in its order.
std::vector<const char*> Plus(std::vector<const char*> seen, std::initializer_list<const char*> more)
{
    seen.insert(seen.end(), more.begin(), more.end());
    return seen;
}
const std::vector<const char*> kAfterB = {"TRotateGame", "SlidersMinigame", "NotebookScreen"};
const std::vector<const char*> kAfterH =
    Plus(kAfterB, {"MemoGame", "AncientChest", "TwoMatchingMinigame", "TMinigameWheels2D", "HiddenMatchingElements",
                   "TLabirynth", "TH1OrderGame", "TrapMiniGame"});

TEST_P(WholeGameBySightTest, PlaysItsLocationToTheHandOver)
{
    const auto began = std::chrono::steady_clock::now();
    const sShard& shard = GetParam();
    ASSERT_NO_FATAL_FAILURE(PlayShard(shard.mLocation));
    if (shard.mNext[0] != '\0') {
        ASSERT_NE(Profile(), nullptr);
        EXPECT_EQ(Profile()->GetCurrentLocation(), shard.mNext);
        EXPECT_NE(App().GetTopScreen(), nullptr);
    } else {
        EXPECT_NE(WaitForTop<TMenuScreen>(60.0f), nullptr) << "the menu after the credits";
        EXPECT_TRUE(Profile()->GetCurrentLocation().empty() || Profile()->GetCurrentLocation() == "None");
    }
    EXPECT_EQ(Stdout().find("There is no function info"), std::string::npos);
    EXPECT_EQ(LookupMisses(), std::vector<std::string>());
    EXPECT_GT(GetClicksBySight(), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << shard.mLocation << " by sight: " << GetClicksBySight() << " clicks (" << GetClicksWithoutPicture()
              << " on targets without a picture), " << Now() << " s of game time in " << seconds << " s\n";
}

INSTANTIATE_TEST_SUITE_P(
    Locations, WholeGameBySightTest,
    ::testing::Values(sShard{"MemoBoard", "TLocationD", kAfterB}, sShard{"I", "TLocationJ", kAfterH}),
    [](const ::testing::TestParamInfo<sShard>& info) { return std::string(info.param.mLocation); });

} // namespace
} // namespace Mivo
