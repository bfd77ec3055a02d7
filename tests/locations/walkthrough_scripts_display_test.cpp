// The walkthrough scripts played with OpenGL in a real window, each click landing where the frame shows its
// target's picture: the same steps and the same expected logs as on the null renderer.
#include "WalkthroughRunner.h"
#include "minigames/TrapGameFixture.h"

#include "game/core/ProfileAccess.h"
#include "game/frontend/PlayerProfile.h"
#include "game/locations/LocationA.h"
#include "game/locations/LocationB.h"
#include "game/locations/LocationE.h"
#include "game/locations/LocationG.h"
#include "game/locations/LocationH.h"
#include "game/locations/LocationI.h"
#include "game/locations/LocationJ.h"
#include "game/locations/LocationK.h"
#include "game/locations/LocationL.h"
#include "game/minigames/SlidersMinigame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Mivo {
namespace {

class ScriptsOnScreenTest : public WalkthroughRunner<ChapterLocationPlayer<GameFixture>> {
protected:
    bool UseOpenGl() const override { return true; }
    bool StrictLookups() const override { return true; }
    void SetUp() override
    {
        // E keeps state of the process's last E.
        TLocationE::ResetProcessState();
        GameFixture::SetUp();
        if (HasFatalFailure())
            return;
        TLocationA::ResetAmbientFirstCalls();
        DrawOnlyWhenLooking();
        ASSERT_NE(WaitForMainMenu(), nullptr);
    }
};

// A first start: the menu asks for a name.
TEST_F(ScriptsOnScreenTest, TheCampFromTheNameFrame)
{
    ASSERT_NE(WaitForBuiltMenu(), nullptr);
    PlayWalkthrough("A");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(GetClicksBySight(), 0);
}

// Profile 1 as a new player, the entrance started from the factory over the menu.
TEST_F(ScriptsOnScreenTest, TheTempleEntranceFromItsStart)
{
    const std::shared_ptr<PlayerProfile> profile = UseProfile(1);
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(Start<TLocationB>("TLocationB"), nullptr);
    PlayWalkthrough("B");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(ProfileIsGameCompleted(SlidersMinigame::kClassName));
}

// Profile 1 as a new player standing in the location: the main menu's Play continues it, as the scripts begin.
class ScriptsFromPlayOnScreenTest : public ScriptsOnScreenTest, public ::testing::WithParamInterface<const char*> {
protected:
    void BeforeBoot() override { WriteLastPlayer(1); }
};

TEST_P(ScriptsFromPlayOnScreenTest, FromTheMainMenusPlay)
{
    ASSERT_NE(SettledMenu(), nullptr);
    ASSERT_NE(GetCurrentProfile(), nullptr);
    GetCurrentProfile()->SetCurrentLocation(std::string("TLocation") + GetParam());
    PlayWalkthrough(GetParam());
    ASSERT_FALSE(HasFatalFailure());
}

INSTANTIATE_TEST_SUITE_P(Locations, ScriptsFromPlayOnScreenTest, ::testing::Values("D", "E"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Profile 1 as a new player, G to L each started from the factory over the menu, as its script begins: at the
// hand-over from the location before it. (I's trap, at its second stage, shows an arrow button whose hit picture
// the frame does not show; I waits for that to be looked into.)
class ScriptsFromStartOnScreenTest : public WalkthroughRunner<ChapterLocationPlayer<TrapPlayer<GameFixture>>>,
                                     public ::testing::WithParamInterface<const char*> {
protected:
    bool UseOpenGl() const override { return true; }
    bool StrictLookups() const override { return true; }
    void SetUp() override
    {
        TrapPlayer<GameFixture>::SetUp();
        if (HasFatalFailure())
            return;
        DrawOnlyWhenLooking();
        ASSERT_NE(WaitForMainMenu(), nullptr);
        ASSERT_NE(UseProfile(1), nullptr);
    }

    // The location of the script's name, built and on top; false when it did not come.
    bool StartLocation(const std::string& letter)
    {
        const std::string name = "TLocation" + letter;
        if (letter == "G")
            return Start<TLocationG>(name) != nullptr;
        if (letter == "H")
            return Start<TLocationH>(name) != nullptr;
        if (letter == "I")
            return Start<TLocationI>(name) != nullptr;
        if (letter == "J")
            return Start<TLocationJ>(name) != nullptr;
        if (letter == "K")
            return Start<TLocationK>(name) != nullptr;
        return Start<TLocationL>(name) != nullptr;
    }
};

TEST_P(ScriptsFromStartOnScreenTest, FromTheHandOver)
{
    ASSERT_TRUE(StartLocation(GetParam()));
    PlayWalkthrough(GetParam());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(GetClicksBySight(), 0);
}

INSTANTIATE_TEST_SUITE_P(Locations, ScriptsFromStartOnScreenTest, ::testing::Values("G", "H", "J", "K", "L"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
} // namespace Mivo
