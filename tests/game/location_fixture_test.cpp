// The location fixture's player paths on a location of the factory: started by name on a profile, left by the
// in-game menu's exit and continued by the main menu's Play.
#include "support/LocationFixture.h"

#include "game/core/GamesBase.h"
#include "game/frontend/MenuScreen.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"

#include <gtest/gtest-spi.h>

namespace Mivo {
namespace {

class LocationFixtureTest : public LocationFixture {
protected:
    bool StrictLookups() const override { return true; }
};

TEST_F(LocationFixtureTest, StartedByNameThenQuitAndContinuedComesBackAsTheSameLocation)
{
    ASSERT_NE(WaitForMainMenu(), nullptr);
    const std::shared_ptr<GamesBase> first = StartByName("TLocationB", 2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Played(), first.get());
    EXPECT_EQ(first->GetClassName(), "TLocationB");
    ASSERT_NE(GetCurrentProfile(), nullptr);
    EXPECT_EQ(GetCurrentProfile()->GetCurrentLocation(), "TLocationB") << "on profile 2";

    const std::shared_ptr<GamesBase> next = QuitAndContinue();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first) << "a new instance";
    EXPECT_EQ(next->GetClassName(), "TLocationB");
    EXPECT_EQ(App().GetTopScreen(), next);
}

TEST_F(LocationFixtureTest, ANameTheFactoryLacksFails)
{
    ASSERT_NE(WaitForMainMenu(), nullptr);
    std::shared_ptr<GamesBase> location;
    EXPECT_NONFATAL_FAILURE(location = StartByName("TNoSuchLocation"), "the factory makes no TNoSuchLocation");
}

} // namespace
} // namespace Mivo
