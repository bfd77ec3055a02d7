// Widget resource groups: unknown groups are skipped, the loader still runs for the queued ones,
// minigame groups are released on their own, and readiness empties the map.
#include "resources/ResourceGroups.h"
#include "resources/ResourceManager.h"
#include "widgets/Widget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace Mivo {
namespace {

// Asks for one group the test manifest lacks and one it defines, and names a minigame group
// through the separate hook, so a single load covers the skip and both kinds of group.
class SceneWidget : public Widget {
public:
    void GetResourceGroups(NameList& groups, NameList&) override {
        groups.push_back("NoSuchGroup");
        groups.push_back("SceneGroup");
    }
    void GetMinigameResourceGroups(NameList& groups, NameList&) override { groups.push_back("MiniGroup"); }
};

class WidgetResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter tells apart fixtures of one run, and the object's address makes a clash with
        // another process less likely.
        static std::atomic<int> counter{0};
        mDir = std::filesystem::temp_directory_path() / ("qm_widget_res_" + std::to_string(counter++) + "_" +
                                                         std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(mDir);
        const std::filesystem::path manifest = mDir / "groups.xml";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before LoadManifest opens the file.
        std::ofstream(manifest, std::ios::binary)
            << "<?xml version=\"1.0\"?>\n<ResourceManifest>\n"
               "<Resources id=\"SceneGroup\"><Music path=\"music/scene\" id=\"MUSIC_SCENE\"/></Resources>\n"
               "<Resources id=\"MiniGroup\"><Music path=\"music/mini\" id=\"MUSIC_MINI\"/></Resources>\n"
               "</ResourceManifest>\n";
        mResources = std::make_shared<ResourceManager>();
        ASSERT_TRUE(mResources->LoadManifest(manifest.string())) << mResources->GetErrorText();
        SetGlobalResourceManager(mResources);
    }
    void TearDown() override {
        // Order matters: loading must have stopped before the groups are let go, and mScene
        // outlives TearDown as a member, so its map is emptied while the manager still exists.
        WaitForBackgroundLoading();
        mScene.mResourceGroups.clear();
        SetGlobalResourceManager(nullptr);
        mResources.reset();
        // With an error code, remove_all does not throw on a file system error, so a leftover
        // directory fails no test.
        std::error_code ec;
        std::filesystem::remove_all(mDir, ec);
    }

    std::filesystem::path mDir;
    std::shared_ptr<ResourceManager> mResources;
    SceneWidget mScene;
};

TEST_F(WidgetResourcesTest, UnknownGroupIsSkippedAndTheRestStillLoads) {
    mScene.LoadResourceGroups();
    WaitForBackgroundLoading();
    // count is used because operator[] would insert the missing key and hide the result.
    EXPECT_EQ(0u, mScene.mResourceGroups.count("NoSuchGroup"));
    ASSERT_EQ(1u, mScene.mResourceGroups.count("SceneGroup"));
    ASSERT_EQ(1u, mScene.mResourceGroups.count("MiniGroup"));
    EXPECT_TRUE(mScene.mResourceGroups["SceneGroup"]->IsLoaded());
    EXPECT_TRUE(mScene.mResourceGroups["MiniGroup"]->IsLoaded());

    // Loading again finds everything loaded and queues nothing.
    mScene.LoadResourceGroups();
    EXPECT_FALSE(IsBackgroundLoading());
    EXPECT_EQ(0, GetPendingResourceTotal());

    // Readiness is reported once per load: the first call returns true and empties the map, and on
    // the empty map the next returns false.
    EXPECT_TRUE(mScene.AreResourceGroupsReady());
    EXPECT_TRUE(mScene.mResourceGroups.empty());
    EXPECT_FALSE(mScene.AreResourceGroupsReady());
}

TEST_F(WidgetResourcesTest, MinigameGroupsAreReleasedAndThenLeftOut) {
    mScene.LoadResourceGroups();
    WaitForBackgroundLoading();
    // The release clears the include flag as well as the entry, so the second load must not bring
    // MiniGroup back.
    mScene.ReleaseResourceGroups();
    EXPECT_FALSE(mScene.mIncludeMinigameGroups);
    EXPECT_EQ(0u, mScene.mResourceGroups.count("MiniGroup"));
    EXPECT_EQ(1u, mScene.mResourceGroups.count("SceneGroup"));
    mScene.LoadResourceGroups();
    WaitForBackgroundLoading();
    EXPECT_EQ(0u, mScene.mResourceGroups.count("MiniGroup"));
}

// Uses no fixture, so no global manager is set here; the fixture's TearDown puts it back to null,
// which keeps this true in whatever order the tests run.
TEST(WidgetResourcesNoManagerTest, NothingIsQueuedWithoutAResourceManager) {
    SceneWidget scene;
    scene.LoadResourceGroups();
    EXPECT_TRUE(scene.mResourceGroups.empty());
    EXPECT_FALSE(IsBackgroundLoading());
}

} // namespace
} // namespace Mivo
