// Locations J, K and L played one after the other on the base the whole game's run plays on: each walkthrough
// starts from the location the one before handed over, with the inventory and profile it left, and the last ends
// on the main menu.
#include "LocationJPlayer.h"
#include "LocationKPlayer.h"
#include "LocationLPlayer.h"

#include "minigames/TrapGameFixture.h"
#include "support/SlidersFixture.h"

namespace Mivo {
namespace {

class LastLocationsTest : public LocationJPlayer<ChapterLocationPlayer<TrapPlayer<SlidersFixture>>>,
                          public LocationKPlayer<ChapterLocationPlayer<TrapPlayer<SlidersFixture>>>,
                          public LocationLPlayer<ChapterLocationPlayer<TrapPlayer<SlidersFixture>>> {
protected:
    void SetUp() override
    {
        TrapPlayer<SlidersFixture>::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(WaitForMainMenu(), nullptr);
        ASSERT_TRUE(UseProfile(1));
    }
};

TEST_F(LastLocationsTest, FromJThroughTheLabyrinthKAndLToTheMenuAfterTheCredits)
{
    std::shared_ptr<TLocationJ> j = Start<TLocationJ>("TLocationJ");
    ASSERT_NE(j, nullptr);
    ASSERT_NO_FATAL_FAILURE(PlayLocationJ(j));
    EXPECT_EQ(j, nullptr);

    std::shared_ptr<TLocationK> k = WaitForTop<TLocationK>();
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(WaitBuilt(*k));
    EXPECT_EQ(Profile()->GetCurrentLocation(), "TLocationK");
    ASSERT_NO_FATAL_FAILURE(PlayLocationK(k));
    EXPECT_EQ(k, nullptr);

    // Its arrival cutscene may be over it already.
    std::shared_ptr<TLocationL> l = WaitForTop<TLocationL>(120.0f);
    ASSERT_NE(l, nullptr);
    ASSERT_NO_FATAL_FAILURE(PlayLocationL(l));
    EXPECT_EQ(l, nullptr);
    EXPECT_EQ(Profile()->GetCurrentLocation(), "");
    const std::string out = Stdout();
    EXPECT_EQ(out.find("There is no function info"), std::string::npos) << out;
    EXPECT_EQ(out.find("Loading boost::function failed"), std::string::npos) << out;
}

} // namespace
} // namespace Mivo
