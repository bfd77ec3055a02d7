// H and I played one after the other as the whole game plays them: their scripts in a row over the one shared
// fixture, from a new profile's H through H's hand-over into I, built as cutscene 6 leaves it, and on to J.
#include "locations/WalkthroughRunner.h"
#include "minigames/TrapPlayer.h"
#include "support/SlidersFixture.h"

#include "game/locations/LocationH.h"
#include "game/locations/LocationI.h"
#include "game/locations/LocationJ.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace {

using CavePlayer = ChapterLocationPlayer<TrapPlayer<SlidersFixture>>;

class CaveWalkthroughTest : public WalkthroughRunner<CavePlayer> {
protected:
    void SetUp() override
    {
        TrapPlayer<SlidersFixture>::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(SettledMenu(), nullptr);
        mSlidersProfile = UseProfile(1);
        ASSERT_NE(mSlidersProfile, nullptr);
    }
};

TEST_F(CaveWalkthroughTest, HHandsOverToIWhichPlaysOnToJ)
{
    ASSERT_NE(Start<TLocationH>("TLocationH"), nullptr);
    ASSERT_NO_FATAL_FAILURE(PlayWalkthrough("H"));
    {
        const std::shared_ptr<TLocationI> i = std::dynamic_pointer_cast<TLocationI>(App().GetTopScreen());
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->GetCurrentSubGame(), &i->SubGameI1()) << "I entered fresh";
        EXPECT_FALSE(i->IsTrapGameWon());
    }
    ASSERT_NO_FATAL_FAILURE(PlayWalkthrough("I", true));
    EXPECT_NE(std::dynamic_pointer_cast<TLocationJ>(App().GetTopScreen()), nullptr);
    EXPECT_EQ(Stdout().find("There is no function info"), std::string::npos) << Stdout();
    EXPECT_EQ(Stdout().find("Loading boost::function failed"), std::string::npos) << Stdout();
    EXPECT_EQ(LookupMisses(), std::vector<std::string>());
}

} // namespace
} // namespace Mivo
