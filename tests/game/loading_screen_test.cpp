// The loading screen's phases and its bar: the title variant shows the logo for at most 3 s or until a click,
// then the bar runs from empty at that moment to full at the end of the load; the in-game variant shows the
// bar from the start. What is drawn is checked in the display test.
#include "game/frontend/GameApp.h"
#include "game/frontend/LoadingScreen.h"
#include "resources/ResourceGroups.h"
#include "resources/ResourceManager.h"
#include "support/AppTestSystem.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

// The game with a loading progress the test sets.
class ProgressApp : public GameApp {
public:
    float GetLoadingProgress() override { return mProgress; }
    float mProgress = 0.0f;
};

class LoadingScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mApp = std::make_shared<ProgressApp>();
        mSystem.MakeApp(mApp);
    }

    AppTestSystem mSystem;
    std::shared_ptr<ProgressApp> mApp;
};

TEST_F(LoadingScreenTest, TheLogoShowsForThreeSecondsAtMost)
{
    LoadingScreen screen(mApp.get(), true);
    for (int i = 0; i < 29; ++i)
        screen.UpdateF(0.1f);
    EXPECT_FALSE(screen.AreImagesLoaded()) << "a load under 3 s shows only the logo";
    screen.UpdateF(0.11f);
    EXPECT_TRUE(screen.AreImagesLoaded());
}

TEST_F(LoadingScreenTest, AClickEndsTheLogoAtTheNextUpdate)
{
    LoadingScreen screen(mApp.get(), true);
    screen.UpdateF(0.01f);
    screen.MouseUpAt(10, 10);
    EXPECT_FALSE(screen.AreImagesLoaded());
    mApp->mProgress = 0.25f;
    screen.UpdateF(0.01f);
    ASSERT_TRUE(screen.AreImagesLoaded());
    EXPECT_NEAR(screen.GetShownProgress(), 0.0f, 1e-6f) << "the bar starts empty";
}

TEST_F(LoadingScreenTest, TheBarRunsFromTheTitlePictureToTheEndOfTheLoad)
{
    const struct {
        float mAtTitle;
        float mLater;
        float mShown;
    } cases[] = {
        {0.5f, 0.75f, 0.5f},
        {0.5f, 1.0f, 1.0f},
        {0.0f, 0.3f, 0.3f},
        {0.8f, 0.9f, 0.5f},
        // Complete when the title picture shows: nothing but the frame, and no infinity on the way.
        {1.0f, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        LoadingScreen screen(mApp.get(), true);
        mApp->mProgress = c.mAtTitle;
        screen.MouseUpAt(0, 0);
        screen.UpdateF(0.01f);
        mApp->mProgress = c.mLater;
        EXPECT_NEAR(screen.GetShownProgress(), c.mShown, 1e-6f) << c.mAtTitle << " then " << c.mLater;
    }
}

TEST_F(LoadingScreenTest, TheInGameBarShowsTheProgressFromTheStart)
{
    LoadingScreen screen(mApp.get(), false);
    EXPECT_TRUE(screen.AreImagesLoaded());
    mApp->mProgress = 0.4f;
    EXPECT_FLOAT_EQ(screen.GetShownProgress(), 0.4f);
    // A click changes nothing here.
    screen.MouseUpAt(0, 0);
    screen.UpdateF(0.01f);
    EXPECT_FLOAT_EQ(screen.GetShownProgress(), 0.4f);
}

// The title groups load on the loader thread behind the first frame: until they are in, the logo stays,
// however long it has shown.
TEST_F(LoadingScreenTest, TheLogoStaysUntilTheTitleGroupsAreIn)
{
    SetGlobalResourceManager(mSystem.mResourceManager);
    mApp->LoadStartupGroups();
    ASSERT_FALSE(mApp->AreTitleGroupsLoaded()) << "queued, not loaded before the first frame";
    LoadingScreen screen(mApp.get(), true);
    screen.UpdateF(3.5f);
    EXPECT_FALSE(screen.AreImagesLoaded());
    StartBackgroundLoading();
    WaitForBackgroundLoading();
    EXPECT_TRUE(mApp->AreTitleGroupsLoaded());
    screen.UpdateF(0.01f);
    EXPECT_TRUE(screen.AreImagesLoaded());
}

} // namespace
} // namespace Mivo
