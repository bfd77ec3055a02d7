// The System: the run of Main with stand-in services, the per-user folder, the exit codes, the
// renderer switches and the shutdown order.
#include "support/AppTestSystem.h"
#include "support/StandInImage.h"

#include "app/WinSystem.h"
#include "base/InputManager.h"
#include "base/OSFunctions.h"
#include "base/Utils.h"
#include "game/frontend/GameApp.h"
#include "game/profile/ProfileManager.h"
#include "graphics/NullRenderer.h"
#include "graphics/RendererChoice.h"
#include "resources/ResourceManager.h"
#include "widgets/Widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Mivo {
namespace {

// Points HOME and XDG_DATA_HOME at a temporary folder and keeps the working folder.
class SystemTest : public ::testing::Test {
protected:
    // Everything that a run changes outside the fixture is recorded first: working folder,
    // per-user folder, environment and current System. TearDown depends on these copies, so a new
    // global change needs a matching save here.
    void SetUp() override {
        mOldDir = GetCurrentDir();
        mOldAppData = GetAppDataFolder();
        // The test's name is part of the path, so different tests get different folders; leftovers
        // of an earlier run are removed before use.
        mHome = std::filesystem::temp_directory_path() /
                (std::string("qm_system_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mHome);
        std::filesystem::create_directories(mHome);
        Save("HOME", mOldHome);
        Save("XDG_DATA_HOME", mOldXdg);
        setenv("HOME", mHome.c_str(), 1);
        setenv("XDG_DATA_HOME", (mHome / "data").c_str(), 1);
        mPrevious = System::GetInstance();
        System::SetInstance(&mSystem);
        // The frame clock is static and outlives a test, while mNow starts again at 0 for each
        // one.
        MivoAppBase::ResetFrameClock();

        mServices = std::make_shared<AppTestServices>();
        // Every query moves the clock on by 20, so the first answer is 20 and the second 40. Time
        // passes without real waiting and is the same on each run.
        mServices->SetTimeSource([this] { return mNow += 20; });
        mRenderer = std::make_shared<AppTestRenderer>();
        mLoop = std::make_shared<AppTestMainLoop>(3);
        mStore = std::make_shared<ProfileManager>(0);
        SystemFactory& f = mSystem.GetFactory();
        f.mServices = [this] { return mServices; };
        f.mInput = [] { return std::make_shared<InputManager>(); };
        // Cursor and sound have no creator here; the run has to manage without them.
        f.mCursor = nullptr;
        f.mSound = nullptr;
        f.mMainLoop = [this] { return mLoop; };
        // Keeps the line handed to the renderer creator, so that a test can check that it arrives
        // whole.
        f.mRenderer = [this](const std::string& line) {
            mCommandLine = line;
            return mRenderer;
        };
        f.mApplication = [] { return std::make_shared<AppTestApp>(); };
        f.mConfiguration = [this](int) { return mStore; };
    }
    // The previous System goes back first, while mSystem still exists, so the global pointer does
    // not outlast its target. The working folder is left before the temporary folder is deleted.
    void TearDown() override {
        System::SetInstance(mPrevious);
        SetCurrentDir(mOldDir);
        SetAppDataFolder(mOldAppData);
        Restore("HOME", mOldHome);
        Restore("XDG_DATA_HOME", mOldXdg);
        std::filesystem::remove_all(mHome);
    }
    static void Save(const char* name, std::string& out) {
        const char* value = std::getenv(name);
        // The one-character text \x01 stands for a variable that was not set. An empty string
        // would not do, since a variable can be set and empty, and Restore must tell the two
        // apart.
        out = value ? value : std::string("\x01");
    }
    static void Restore(const char* name, const std::string& value) {
        if (value == "\x01")
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    }
    int Run(const char* commandLine) {
        // The entry point takes writable characters, hence the local copy. The whole line travels
        // as the single argument argv[0], with the usual null pointer behind it.
        std::string line = commandLine;
        char* argv[] = {&line[0], nullptr};
        return RunSystemMain(1, argv, 0);
    }

    // Being declared first, it is destroyed last, after the other members and after TearDown has
    // put the previous System back.
    WinSystem mSystem;
    System* mPrevious = nullptr;
    std::wstring mOldDir;
    std::wstring mOldAppData;
    std::string mOldHome;
    std::string mOldXdg;
    std::filesystem::path mHome;
    uint32_t mNow = 0;
    std::shared_ptr<AppTestServices> mServices;
    std::shared_ptr<AppTestRenderer> mRenderer;
    std::shared_ptr<AppTestMainLoop> mLoop;
    std::shared_ptr<ProfileManager> mStore;
    std::string mCommandLine;
};

TEST_F(SystemTest, MainRunsTheLoopAndShutsEverythingDown) {
    mLoop->mBeforeFrame = [](int frame) {
        // Services are reachable while the loop runs; quitting ends it at the end of the pass.
        ASSERT_TRUE(System::GetApplication());
        ASSERT_TRUE(System::GetResourceManager());
        EXPECT_EQ(System::GetRenderer().get(), GetAppRenderer());
        if (frame == 1)
            System::GetApplication()->Quit();
    };
    // The application quits when its screen stack is empty: keep one screen on it.
    mSystem.GetFactory().mApplication = [] {
        auto app = std::make_shared<AppTestApp>();
        // The screen is pushed before the run starts, so the stack is already filled when the
        // first frame comes.
        app->PushScreen(std::make_shared<Widget>(), false);
        return app;
    };
    EXPECT_EQ(0, Run("-null_renderer /HO"));
    EXPECT_EQ("-null_renderer /HO", mCommandLine);
    // Quit is called in frame 1 and that pass still completes, so frames 0 and 1 make two.
    EXPECT_EQ(2, mLoop->mFramesRun);
    EXPECT_EQ(1, mLoop->mShutdowns);
    EXPECT_EQ(1, mRenderer->GetCalls({"Shutdown"}).size());
    // Settings written at shutdown, every service released.
    int inProgress = -1;
    // The fixture holds its own pointer to the store, which therefore stays readable after the
    // System has let go of it.
    mStore->GetInt("InProgress", &inProgress, -1);
    EXPECT_EQ(0, inProgress);
    EXPECT_FALSE(System::GetApplication());
    EXPECT_FALSE(System::GetRenderer());
    EXPECT_FALSE(System::GetMainLoop());
    EXPECT_FALSE(System::GetConfiguration());
    EXPECT_EQ(nullptr, GetGlobalResourceManager());
}

TEST_F(SystemTest, PerUserFolderIsMadeFromCompanyAndProduct) {
    // The folder is made before the missing main loop stops the run, so it can be checked even
    // though the run fails.
    mSystem.GetFactory().mMainLoop = nullptr;
    mSystem.GetFactory().mApplication = [] {
        std::shared_ptr<IApplication> app;
        CreateGameApplication(app);
        return app;
    };
    // Without a main loop the run stops with a message instead of crashing.
    EXPECT_NE(0, Run(""));
    EXPECT_FALSE(mServices->mMessages.empty());
    EXPECT_TRUE(std::filesystem::is_directory(mHome / "data" / "Brennick" / "Quillmere"));
    // The stored folder ends in a slash, so a file name can be appended to it directly.
    EXPECT_EQ((mHome / "data" / "Brennick" / "Quillmere").wstring() + L"/", GetAppDataFolder());
}

TEST_F(SystemTest, WithoutAHomeFolderNothingIsWritten) {
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    mSystem.GetFactory().mConfiguration = nullptr;
    EXPECT_EQ(0, Run(""));
    EXPECT_EQ(GetAppDataFolder(), L"");
    // With an empty base folder, "/Product" would be a path at the root of the disk; this makes
    // sure no such folder appears.
    EXPECT_FALSE(std::filesystem::exists("/Product"));
}

// A screen image of 4 x 2 pixels that reads back one colour.
class ShotImage : public NullImage {
public:
    std::shared_ptr<ImageTexture> GetTexture() const override { return mTexture; }
    // The requested size is ignored, so the expected file has the same few pixels whatever the
    // screen size is.
    bool Create(int, int) override {
        mWidth = 4;
        mHeight = 2;
        return true;
    }
    bool ReadPixels(int, int, int w, int h, uint32_t* out) override {
        // The colour is red 0x33, green 0x66 and blue 0x99 under a full alpha byte; the caller
        // must provide room for w * h values.
        std::fill(out, out + w * h, 0xFF336699u);
        return true;
    }
    std::shared_ptr<ImageTexture> mTexture = std::make_shared<StandInTexture>();
};

// Images made through this renderer read back the known colour, so the bytes of the saved file can
// be predicted.
class ShotRenderer : public AppTestRenderer {
public:
    std::shared_ptr<Image> CreateImage() override { return std::make_shared<ShotImage>(); }
};

TEST_F(SystemTest, ScreenshotLandsInAPerUserFolderOutsideLatin1) {
    // The literal is split before the d because a hex escape takes in every hex digit after it;
    // unsplit, \xB3 would swallow the d.
    const std::string data = mHome.string() + "/\xC5\x81\xC3\xB3" "d\xC5\xBA"; // Łódź
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    mRenderer = std::make_shared<ShotRenderer>();
    mRenderer->mRenderTargets = true;
    mLoop->mBeforeFrame = [](int frame) {
        if (frame == 0) {
            // The request and the quit fall in the same frame, so the file has to be written
            // before the run ends.
            System::GetApplication()->SaveScreenshot();
            System::GetApplication()->Quit();
        }
    };
    EXPECT_EQ(0, Run(""));
    // The bytes are UTF-8, so u8path builds the path without depending on the locale.
    const std::filesystem::path shot = std::filesystem::u8path(data + "/Product/Screenshot.bmp");
    ASSERT_TRUE(std::filesystem::exists(shot));
    std::ifstream in(shot, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Two rows of four pixels, three bytes each: blue, green, red.
    ASSERT_EQ(bytes.size(), 54u + 2 * 12);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(bytes.substr(54, 3), "\x99\x66\x33");
}

// A creator that returns an empty pointer ends the run with -1 before a single frame.
TEST_F(SystemTest, NoApplicationGivesMinusOne) {
    mSystem.GetFactory().mApplication = [] { return std::shared_ptr<IApplication>(); };
    EXPECT_EQ(-1, Run(""));
    EXPECT_EQ(0, mLoop->mFramesRun);
    // The services stay until the System goes; its destructor shuts them down.
    EXPECT_TRUE(System::GetOSServices());
}

TEST_F(SystemTest, ScreenImageFailureIsShownAndEndsWithAnErrorCode) {
    // With render targets on, the run needs a screen image, and its creation is made to fail. The
    // run must show one message, return 1 and still shut down the loop and the application.
    mRenderer->mRenderTargets = true;
    mRenderer->mFailCreateImage = true;
    EXPECT_EQ(1, Run(""));
    ASSERT_EQ(1u, mServices->mMessages.size());
    EXPECT_EQ("create back render target failed", mServices->mMessages[0]);
    EXPECT_EQ(1, mLoop->mShutdowns);
    EXPECT_FALSE(System::GetApplication());
}

class ManifestApp : public AppTestApp {
public:
    void LoadResourceFiles() override { LoadResourceManifest("properties/NoSuchManifest.xml"); }
};

TEST_F(SystemTest, BrokenManifestEndsTheProcessWithItsError) {
    mSystem.GetFactory().mApplication = [] { return std::make_shared<ManifestApp>(); };
    // EXPECT_EXIT runs the statement in a child process, so the exit does not end the test
    // program. The last argument is matched against what the child writes to its error output.
    EXPECT_EXIT(Run(""), ::testing::ExitedWithCode(3), "NoSuchManifest");
}

struct SwitchCase {
    const char* line;
    RendererChoice choice;
};

// A switch counts only as a whole word in lower case: "-GL", "-glx" and "-gl.xml" choose nothing.
// Of several valid switches the last one decides, and extra spaces between them do no harm.
TEST(RendererSwitchTest, LastWholeSwitchWins) {
    const SwitchCase cases[] = {
        {"", RendererChoice::Default},
        {"-null_renderer", RendererChoice::Null},
        {"-gl -dx9", RendererChoice::Direct3D9},
        {"-dx9 -gl", RendererChoice::OpenGL},
        {"-dx8", RendererChoice::Direct3D8},
        {"-GL", RendererChoice::Default},
        {"-glx", RendererChoice::Default},
        {"-gl  -dx8", RendererChoice::Direct3D8},
        {"/cutscene -gl.xml", RendererChoice::Default},
    };
    for (const SwitchCase& c : cases)
        EXPECT_EQ(c.choice, ParseRendererChoice(c.line)) << c.line;
    // The default creator makes a renderer for every line.
    SystemFactory factory = WinSystem::DefaultFactory();
    std::shared_ptr<Renderer> renderer = factory.mRenderer("-null_renderer");
    ASSERT_TRUE(renderer);
    // No System owns this renderer, so the test has to shut it down itself.
    renderer->Shutdown();
}

TEST(RunSystemMainTest, WithoutSystemAnswersMinusOne) {
    // The global pointer is put back at the end, because later tests share it.
    System* previous = System::GetInstance();
    System::SetInstance(nullptr);
    EXPECT_EQ(-1, RunSystemMain(0, nullptr, 0));
    System::SetInstance(previous);
}

} // namespace
} // namespace Mivo
