// The walkthrough scripts played with OpenGL in a real window, each click landing where the frame shows its
// target's picture: the same steps and the same expected logs as on the null renderer.
#include "WalkthroughRunner.h"

#include "game/core/ProfileAccess.h"
#include "game/frontend/PlayerProfile.h"
#include "game/locations/LocationA.h"
#include "game/locations/LocationB.h"
#include "game/minigames/SlidersMinigame.h"

#include <gtest/gtest.h>

#include <memory>

namespace Mivo {
namespace {

class ScriptsOnScreenTest : public WalkthroughRunner<ChapterLocationPlayer<GameFixture>> {
protected:
    bool UseOpenGl() const override { return true; }
    bool StrictLookups() const override { return true; }
    void SetUp() override
    {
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

} // namespace
} // namespace Mivo
