// The game's start on the generated data, through the real start-up path (System, main loop, GameApp):
// the start-up groups load on the loader thread and InitGame runs once when they are in; a start that
// ends because the game already runs leaves the settings store untouched; a run writes its settings file.
#include "app/WinMainLoop.h"
#include "app/WinSystem.h"
#include "base/System.h"
#include "base/Utils.h"
#include "game/frontend/GameApp.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "graphics/NullRenderer.h"
#include "platform/SingleInstance.h"
#include "resources/ResourceGroups.h"
#include "resources/ResourceManager.h"
#include "support/FakeWindowSystem.h"
#include "support/GameProcess.h"
#include "support/ScopedEnvironment.h"
#include "support/SystemRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Mivo {
namespace {

const char* const kCommonGroups[] = {"CommonGame1", "LocalizedRes", "FontsRes"};

// The game as it starts, noting what InitGame finds; it quits a few frames after InitGame.
class WatchedGameApp : public GameApp {
public:
    void InitGame() override {
        ++mInitCalls;
        mInitOnMainThread = std::this_thread::get_id() == mMainThread;
        ResourceManager* resources = GetGlobalResourceManager();
        if (resources != nullptr) {
            for (const char* group : kCommonGroups) {
                std::shared_ptr<cResInstance> handle = resources->GetResGroupInstance(group);
                mGroupsLoaded.push_back(handle && handle->IsLoaded());
            }
            mSoundId = resources->GetSoundId("SND_COMMON_HINT");
            mFontLoaded = resources->FindFont("FONT_HINT_FONT") != nullptr;
            ImageRes* localized = resources->FindImageRes("IMAGE_GUI_MOUSE1");
            mLocalizedImageLoaded = localized != nullptr && localized->mImage != nullptr;
        }
        mProgress = GetLoadingProgress();
        GameApp::InitGame();
        mSecondManifestRead = resources != nullptr && resources->HasImage("IMAGE_TROP_OK_SIGN");
    }

    void UpdateApp(float dt) override {
        if (mFrames++ == 0) {
            mMainThread = std::this_thread::get_id();
            mStarted = std::chrono::steady_clock::now();
        }
        GameApp::UpdateApp(dt);
        if (mInitCalls > 0 && ++mFramesAfterInit == 30)
            Quit();
        // A guard against a hang, not a measure: the load takes a fraction of this.
        if (std::chrono::steady_clock::now() - mStarted > std::chrono::seconds(60))
            Quit();
    }

    int mFrames = 0;
    int mFramesAfterInit = 0;
    std::thread::id mMainThread;
    std::chrono::steady_clock::time_point mStarted;
    int mInitCalls = 0;
    bool mInitOnMainThread = false;
    std::vector<bool> mGroupsLoaded;
    int mSoundId = -1;
    bool mFontLoaded = false;
    bool mLocalizedImageLoaded = false;
    float mProgress = 0.0f;
    bool mSecondManifestRead = false;
};

TEST(GameStartup, StartUpGroupsLoadInTheBackgroundAndInitGameRunsOnce) {
    GameEnvironment environment("qm-startup-");
    ASSERT_FALSE(environment.Path().empty());
    std::shared_ptr<WatchedGameApp> app;
    const int result = RunSystemWith("-null_renderer", [&app](SystemFactory& factory) {
        factory.mApplication = [&app] {
            app = std::make_shared<WatchedGameApp>();
            return app;
        };
    });

    EXPECT_EQ(result, 0);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->mInitCalls, 1);
    EXPECT_TRUE(app->mInitOnMainThread);
    EXPECT_EQ(app->mFramesAfterInit, 30) << "the game did not run on after InitGame";
    EXPECT_EQ(app->mGroupsLoaded, (std::vector<bool>{true, true, true}));
    EXPECT_GE(app->mSoundId, 0) << "a sound of CommonGame1";
    EXPECT_TRUE(app->mFontLoaded) << "a font of FontsRes";
    EXPECT_TRUE(app->mLocalizedImageLoaded) << "an image of LocalizedRes";
    EXPECT_FLOAT_EQ(app->mProgress, 1.0f);
    EXPECT_TRUE(app->mSecondManifestRead) << "InitGame reads the game's last manifest";
    EXPECT_FALSE(IsBackgroundLoading());
    // The scenes a profile records as its location, from InitGame.
    EXPECT_EQ(PlayerProfile::GetLocationNames(),
              (std::vector<std::string>{"TLocationA", "TLocationB", "TMemoBoard", "TLocationD", "TLocationE",
                                        "TLocationF", "TLocationG", "TLocationH", "TLocationI", "TLocationJ",
                                        "TLocationK", "TLocationL"}));

    // The settings were written at shutdown into the per-user folder, and a new start reads them.
    EXPECT_FALSE(ReadFile(environment.Path() + "/data/Brennick/Quillmere/globalcfg.xml").empty());
    ProfileManager settings(0);
    settings.Load();
    int inProgress = -1;
    EXPECT_TRUE(settings.GetInt("InProgress", &inProgress, -1));
    EXPECT_EQ(inProgress, 0) << "the run wrote its settings at shutdown";
    SetAppDataFolder(L"");
}

// Counts every change and every save of the settings store.
class WatchedStore : public ProfileManager {
public:
    using ProfileManager::ProfileManager;
    bool Save() override {
        ++mWrites;
        return ProfileManager::Save();
    }
    void SetString(const std::string& key, const std::string& value) override {
        ++mWrites;
        ProfileManager::SetString(key, value);
    }
    void SetInt(const std::string& key, int value) override {
        ++mWrites;
        ProfileManager::SetInt(key, value);
    }
    void SetBool(const std::string& key, bool value) override {
        ++mWrites;
        ProfileManager::SetBool(key, value);
    }

    int mWrites = 0;
};

// The process end of the second copy, in place of exit(): unwinds out of the System's Main.
struct LeftForTheOtherCopy {
    int mCode;
};

TEST(GameStartup, ASecondCopyLeavesTheSettingsStoreUntouched) {
    GameEnvironment environment("qm-startup-");
    ASSERT_FALSE(environment.Path().empty());
    // The copy that runs holds the instance lock.
    Platform::SingleInstance first;
    ASSERT_TRUE(first.Acquire("NotifyQuillmere"));
    ASSERT_TRUE(first.IsHeld());
    Platform::SingleInstance::TakeNotification();

    FakeWindowSystem windows;
    std::shared_ptr<WatchedStore> store;
    System* previous = System::GetInstance();
    auto second = std::make_unique<WinSystem>();
    SystemFactory& factory = second->GetFactory();
    factory.mMainLoop = [&windows] {
        auto loop = std::make_shared<WinMainLoop>();
        loop->SetWindowSystem(&windows);
        loop->SetExitFunction([](int code) { throw LeftForTheOtherCopy{code}; });
        return loop;
    };
    factory.mRenderer = [](const std::string&) { return std::make_shared<NullRenderer>(); };
    factory.mConfiguration = [&store](int argument) {
        store = std::make_shared<WatchedStore>(argument);
        store->Load();
        return store;
    };
    System::SetInstance(second.get());

    int exitCode = -1;
    std::string commandLine = "-null_renderer";
    char* args[] = {&commandLine[0], nullptr};
    try {
        second->Main(1, args, 0);
        ADD_FAILURE() << "the second copy ran on";
    } catch (const LeftForTheOtherCopy& left) {
        exitCode = left.mCode;
    }
    // The process end destroys the System (static destruction); that must not write either.
    second.reset();
    System::SetInstance(previous);

    EXPECT_EQ(exitCode, 0);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->mWrites, 0);
    EXPECT_TRUE(Platform::SingleInstance::TakeNotification()) << "the running copy is asked to come forward";
}

} // namespace
} // namespace Mivo
