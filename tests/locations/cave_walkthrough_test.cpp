// H and I played one after the other as the whole game plays them: both walks over the one shared player, from a
// new profile's H through H's hand-over into I, built as cutscene 6 leaves it, and on to J.
#include "locations/LocationHFixture.h"
#include "locations/LocationIFixture.h"

namespace Mivo {
namespace {

using CavePlayer = ChapterLocationPlayer<TrapPlayer<SlidersFixture>>;

class CaveWalkthroughTest : public LocationHPlayer<CavePlayer>, public LocationIPlayer<CavePlayer> {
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
    std::shared_ptr<TLocationH> h = Start<TLocationH>("TLocationH");
    ASSERT_NE(h, nullptr);
    ASSERT_NO_FATAL_FAILURE(PlayLocationH(h));
    std::shared_ptr<TLocationI> i = std::dynamic_pointer_cast<TLocationI>(App().GetTopScreen());
    ASSERT_NE(i, nullptr);
    ASSERT_TRUE(WaitBuilt(*i));
    EXPECT_EQ(i->GetCurrentSubGame(), &i->SubGameI1()) << "I entered fresh";
    EXPECT_FALSE(i->IsTrapGameWon());
    ASSERT_NO_FATAL_FAILURE(PlayLocationI(i));
    EXPECT_NE(std::dynamic_pointer_cast<TLocationJ>(App().GetTopScreen()), nullptr);
    EXPECT_EQ(Stdout().find("There is no function info"), std::string::npos) << Stdout();
    EXPECT_EQ(Stdout().find("Loading boost::function failed"), std::string::npos) << Stdout();
    EXPECT_EQ(LookupMisses(), std::vector<std::string>());
}

} // namespace
} // namespace Mivo
