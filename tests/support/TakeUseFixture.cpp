// TakeUseFixture: the test location's resources, its start, and the in-game menu that notes points.
#include "support/TakeUseFixture.h"


namespace Mivo {

void TestLocationFixture::SetUp()
{
    LocationFixture::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so the failure has to be
    // checked before going on.
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(LoadResources(TTestLocation::kManifest, TTestLocation::kGroup));
    ASSERT_TRUE(LoadResources(TTestLocation::kHOManifest, TTestLocation::kHOGroup));
    ASSERT_TRUE(App().LoadProperties(kTexts, true)) << kTexts;
}

void TakeUseFixture::SetUp()
{
    TestLocationFixture::SetUp();
    if (HasFatalFailure())
        return;
    mSpawner = std::make_shared<PointsMenuSpawner>();
    mScope.emplace(mSpawner);
}

void TakeUseFixture::TearDown()
{
    // The location goes while the menu scope it was played under is still in place.
    mLocation.reset();
    mScope.reset();
    GameFixture::TearDown();
}

void TakeUseFixture::StartLocation(std::shared_ptr<TTestLocation> location)
{
    // Without an argument a new location is made on the fixture's application.
    mLocation = location ? std::move(location) : std::make_shared<TTestLocation>(&App());
    Show(mLocation);
    Step();
    mLocation->ButtonDepress(10001);
    Step();
    Step();
    // Drops the sounds of the start, so a test's log holds only what follows.
    ClearSoundLog();
}

} // namespace Mivo
