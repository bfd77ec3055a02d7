// The location walkthroughs are mixins a whole game's run stacks over one shared base (the sliders' and the
// trap's players under the chapter location player): every member of D's and E's is built on that base here, and
// one fixture derives from both, as the whole run does.
#include "LocationDPlayer.h"
#include "LocationEPlayer.h"

#include "minigames/TrapGameFixture.h"
#include "support/SlidersFixture.h"

namespace Mivo {

using SharedWalkBase = ChapterLocationPlayer<TrapPlayer<SlidersFixture>>;

template class LocationDPlayer<SharedWalkBase>;
template class LocationEPlayer<SharedWalkBase>;

namespace {

class LocationWalksOnTheSharedBaseTest : public LocationDPlayer<SharedWalkBase>,
                                         public LocationEPlayer<SharedWalkBase> {
protected:
    void SetUp() override
    {
        SharedWalkBase::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(WaitForMainMenu(), nullptr);
        ASSERT_TRUE(UseProfile(1));
    }
};

// D's walk on the shared base hands over to E, whose walk goes on from there to F.
TEST_F(LocationWalksOnTheSharedBaseTest, DsWalkHandsOverToEsWalkOnTheSharedBase)
{
    std::shared_ptr<TLocationD> d = Start<TLocationD>(TLocationD::kClassName);
    ASSERT_NE(d, nullptr);
    Profile()->SetCurrentLocation(TLocationD::kClassName);
    LocationDPlayer<SharedWalkBase>::PlayLocationD(d);
    if (HasFatalFailure())
        return;
    std::shared_ptr<TLocationE> e = std::dynamic_pointer_cast<TLocationE>(App().GetTopScreen());
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(WaitBuilt(*e));
    LocationEPlayer<SharedWalkBase>::PlayLocationE(e);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(Profile()->GetCurrentLocation(), "TLocationF");
    EXPECT_TRUE(LookupMisses().empty());
}

} // namespace
} // namespace Mivo
