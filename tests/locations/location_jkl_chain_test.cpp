// Locations I, J, K and L played one after the other on the base the whole game's run plays on: each walkthrough
// starts from the location the one before handed over, with the inventory and profile it left, and the last ends
// on the main menu.
#include "LocationIFixture.h"
#include "LocationJPlayer.h"
#include "LocationKPlayer.h"
#include "LocationLPlayer.h"

#include "minigames/TrapGameFixture.h"
#include "support/SlidersFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Mivo {

using SharedWalkBase = ChapterLocationPlayer<TrapPlayer<SlidersFixture>>;

// Every member of the three walks builds on the shared base.
template class LocationJPlayer<SharedWalkBase>;
template class LocationKPlayer<SharedWalkBase>;
template class LocationLPlayer<SharedWalkBase>;

namespace {

class LastLocationsTest : public LocationIPlayer<SharedWalkBase>,
                          public LocationJPlayer<SharedWalkBase>,
                          public LocationKPlayer<SharedWalkBase>,
                          public LocationLPlayer<SharedWalkBase> {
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

TEST_F(LastLocationsTest, FromIThroughJTheLabyrinthKAndLToTheMenuAfterTheCredits)
{
    std::shared_ptr<TLocationI> i = Start<TLocationI>("TLocationI");
    ASSERT_NE(i, nullptr);
    ASSERT_NO_FATAL_FAILURE(PlayLocationI(i));
    std::shared_ptr<TLocationJ> j = WaitForTop<TLocationJ>();
    ASSERT_NE(j, nullptr);
    ASSERT_TRUE(WaitBuilt(*j));
    EXPECT_EQ(Profile()->GetCurrentLocation(), "TLocationJ");
    StartScreenLog();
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
    // The loading screen shows or not as the loader's real time goes.
    std::vector<std::string> screens = ScreenLog();
    screens.erase(std::remove(screens.begin(), screens.end(), "LoadingScreen"), screens.end());
    EXPECT_EQ(screens,
              (std::vector<std::string>{"TLocationJ", "TMenuScreen", "TLocationJ", "TLabirynth", "TLocationK",
                                        "TwoMatchingMinigame", "TLocationK", "SlidersMinigame", "TLocationK",
                                        "Cutscene Cutscene8", "TLocationK", "TMenuScreen", "TLocationK",
                                        "TMinigameWheels2D", "TLocationK", "TLocationL", "Cutscene Cutscene9",
                                        "TLocationL", "TMenuScreen", "TLocationL", "TRotateGame", "TLocationL",
                                        "TrapMiniGame", "TLocationL", "Cutscene Cutscene10", "Cutscene Credits",
                                        "TMenuScreen"}));
    const std::string out = Stdout();
    EXPECT_EQ(out.find("There is no function info"), std::string::npos) << out;
    EXPECT_EQ(out.find("Loading boost::function failed"), std::string::npos) << out;
}

} // namespace
} // namespace Mivo
