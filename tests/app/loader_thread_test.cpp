// The application base and the loader thread: a group loaded through MivoAppBase::LoadResourceGroup on
// another thread while the main thread polls what the main loop reads. Run under ThreadSanitizer.
#include "support/AppTestSystem.h"
#include "support/ThreadGate.h"

#include "graphics/NullRenderer.h"
#include "resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>

namespace Mivo {
namespace {

// A null renderer with a real lock: the loader thread takes it for every image.
class LockingRenderer : public NullRenderer {
public:
    void Lock() override { mLock.lock(); }
    void Unlock() override { mLock.unlock(); }

private:
    // Recursive, so a thread that already holds the lock can take it again without blocking
    // itself.
    std::recursive_mutex mLock;
};

// Stops the loader at a chosen step of the group load.
class GatedApp : public AppTestApp {
public:
    void RedrawLoadingScreen() override {
        // The count is raised before the comparison, so the first step is 1 and the default hold
        // of 0 matches no step. Equality makes the loader arrive at the gate once, and later steps
        // run straight on.
        if (++mSteps == mHoldAtStep)
            mGate.Arrive();
    }

    std::atomic<int> mSteps{0};
    // A plain int: each test sets it before creating the loader thread, and thread creation orders
    // that write before the loader's reads.
    int mHoldAtStep = 0;
    ThreadGate mGate;
};

class AppBaseLoaderThread : public ::testing::Test {
protected:
    AppBaseLoaderThread() : mScoped(&mRenderer) {
        std::random_device random;
        mFolder = std::filesystem::temp_directory_path() / ("qm-loader-" + std::to_string(random()));
        std::filesystem::create_directories(mFolder);
        std::string xml = "<ResourceManifest>\n<Resources id=\"Big\">\n<SetDefaults path=\"gfx\" idprefix=\"IMAGE_\"/>\n";
        for (int i = 0; i < kImages; ++i)
            xml += "<Image path=\"big" + std::to_string(i) + "\"/>\n";
        xml += "</Resources>\n<Resources id=\"Small\">\n<Image path=\"small\"/>\n</Resources>\n</ResourceManifest>\n";
        const std::filesystem::path manifest = mFolder / "res.xml";
        // The temporary stream is closed at the end of this statement, so the whole manifest is on
        // disk before LoadManifest reads it.
        std::ofstream(manifest) << xml;

        mApp = std::make_shared<GatedApp>();
        mSystem.MakeApp(mApp);
        mApp->StartUp();
        EXPECT_TRUE(mSystem.mResourceManager->LoadManifest(manifest.string()));
    }
    ~AppBaseLoaderThread() override {
        // The error_code overload reports a failed removal through its argument, so the destructor
        // doesn't throw.
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    static constexpr int kImages = 200;

    // Declared before mScoped, which is given its address: members are built in this order and
    // destroyed in reverse, so the renderer outlives its user.
    LockingRenderer mRenderer;
    ScopedAppRenderer mScoped;
    AppTestSystem mSystem;
    std::shared_ptr<GatedApp> mApp;
    std::filesystem::path mFolder;
};

TEST_F(AppBaseLoaderThread, MainThreadPollsWhileAGroupLoadsOnTheLoaderThread) {
    // With 200 images the loader is held at step 100, which is where the 0.5 progress below comes
    // from.
    mApp->mHoldAtStep = kImages / 2;
    mApp->BeginLoading(kImages);
    std::atomic<bool> done{false};
    // Needs no atomic: the loader writes it and the main thread reads it only after join.
    bool loaded = false;
    std::thread loader([&] {
        loaded = mApp->LoadResourceGroup("Big");
        done = true;
    });

    // Halfway: the main loop sees the load running and the progress so far.
    ASSERT_TRUE(mApp->mGate.WaitArrived());
    EXPECT_TRUE(mApp->IsSleepingBetweenFrames());
    EXPECT_FLOAT_EQ(0.5f, mApp->GetLoadingProgress());
    mApp->mGate.Open();

    // What a main loop does between frames while the rest loads.
    float last = 0.5f;
    int backwards = 0;
    while (!done) {
        mApp->IsSleepingBetweenFrames();
        const float progress = mApp->GetLoadingProgress();
        // Adds 1 for each poll that reads less than the one before or more than 1.0, so a single
        // bad reading is enough to fail the check after the loop.
        backwards += progress < last || progress > 1.0f;
        last = progress;
        EXPECT_FALSE(mApp->HasQuit());
    }
    loader.join();

    EXPECT_TRUE(loaded);
    EXPECT_EQ(0, backwards) << "progress went backwards or past the end";
    EXPECT_FALSE(mApp->IsSleepingBetweenFrames());
    EXPECT_FLOAT_EQ(1.0f, mApp->GetLoadingProgress());
    // The last of the 200 images, numbered from 0. Its id is the idprefix from SetDefaults
    // followed by the path, big199.
    EXPECT_NE(nullptr, mSystem.mResourceManager->FindImageRes("IMAGE_big199")->mImage);
}

TEST_F(AppBaseLoaderThread, QuitOnTheLoaderThreadOnlyStopsLaterLoads) {
    mApp->mHoldAtStep = 1;
    bool first = false;
    // Starts as the opposite of the expected result, so the check passes only if the second load
    // really returned false.
    bool second = true;
    std::atomic<bool> done{false};
    std::thread loader([&] {
        first = mApp->LoadResourceGroup("Big");
        mApp->Quit();
        second = mApp->LoadResourceGroup("Small");
        done = true;
    });
    ASSERT_TRUE(mApp->mGate.WaitArrived());
    mApp->mGate.Open();
    int quits = 0;
    while (!done)
        quits += mApp->HasQuit();
    loader.join();
    EXPECT_EQ(0, quits);

    EXPECT_TRUE(first);
    EXPECT_FALSE(second) << "a quit asked on the loader thread blocks later group loads";
    EXPECT_FALSE(mApp->HasQuit()) << "and never ends the application";
    EXPECT_FALSE(mApp->IsSleepingBetweenFrames());
}

TEST_F(AppBaseLoaderThread, QuitOnTheMainThreadStopsALoadAtItsNextStep) {
    mApp->mHoldAtStep = 3;
    bool loaded = true;
    std::thread loader([&] { loaded = mApp->LoadResourceGroup("Big"); });
    ASSERT_TRUE(mApp->mGate.WaitArrived());
    // The loader is still held in its third step here, so the quit is in place before it can go on
    // to the fourth resource.
    mApp->Quit();
    EXPECT_TRUE(mApp->HasQuit());
    mApp->mGate.Open();
    loader.join();

    EXPECT_FALSE(loaded);
    EXPECT_FALSE(mApp->IsSleepingBetweenFrames());
    EXPECT_EQ(4, mApp->mLoadedCount) << "one more resource, then the load stops";
    // The fourth resource is counted but brings no fourth redraw: the load ends between the two.
    EXPECT_EQ(3, mApp->mSteps);
}

} // namespace
} // namespace Mivo
