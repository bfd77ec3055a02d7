// The walkthrough scripts played with OpenGL in a real window, each click landing where the frame shows its
// target's picture: the same steps and the same expected logs as on the null renderer.
#include "WalkthroughRunner.h"

#include "game/core/ProfileAccess.h"
#include "game/frontend/PlayerProfile.h"
#include "game/locations/LocationA.h"
#include "game/locations/LocationB.h"
#include "game/locations/LocationE.h"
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

} // namespace
} // namespace Mivo
