// Locations I, J, K and L played one after the other by their scripts on the base the whole game's run plays on:
// each script starts from the location the one before handed over, with the inventory and profile it left, and the
// last ends on the main menu. The screens' order is in each script's log.
#include "WalkthroughRunner.h"

#include "minigames/TrapPlayer.h"
#include "support/SlidersFixture.h"

#include "game/locations/LocationI.h"

#include <gtest/gtest.h>

#include <string>

namespace Mivo {
namespace {

using SharedWalkBase = ChapterLocationPlayer<TrapPlayer<SlidersFixture>>;

class LastLocationsTest : public WalkthroughRunner<SharedWalkBase> {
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
    ASSERT_NE(Start<TLocationI>("TLocationI"), nullptr);
    for (const char* name : {"I", "J", "K", "L"}) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(PlayWalkthrough(name, true));
        EXPECT_EQ(Profile()->GetCurrentLocation(),
                  std::string(name) == "L" ? std::string() : std::string("TLocation") + static_cast<char>(name[0] + 1));
    }
    const std::string out = Stdout();
    EXPECT_EQ(out.find("There is no function info"), std::string::npos) << out;
    EXPECT_EQ(out.find("Loading boost::function failed"), std::string::npos) << out;
}

} // namespace
} // namespace Mivo
