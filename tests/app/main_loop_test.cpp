// Main loop: the window procedure's queue filters, the close sequence, display-mode switching and
// the application's key listener, start-up and shutdown.
#include "app/InputListeners.h"
#include "app/Win32InputManager.h"
#include "app/WinMainLoop.h"
#include "app/WinZoomManager.h"
#include "base/IApplication.h"
#include "base/IConfiguration.h"
#include "base/System.h"
#include "platform/SdlWindow.h"
#include "platform/WindowEvent.h"
#include "support/AppTestSystem.h"
#include "support/FakeWindowSystem.h"
#include "support/StandInApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// The stand-in application, recording what the main loop tells it.
class FakeApp : public StandInApplication {
public:
    void CloseRequested() override { mLog.push_back("close"); }
    void EndSession() override { mLog.push_back("endsession"); }
    void OnTimer() override { mLog.push_back("timer"); }
    bool HasQuit() override { return mQuit; }
    void SetActive(bool a) override { mLog.push_back(a ? "active" : "inactive"); }
    void SetMinimized(bool m) override { mLog.push_back(m ? "minimized" : "restored"); }
    std::string GetProductName() override { return mProduct; }
    bool DefaultFullScreen() override { return true; }
    bool WantsFullScreen() override { return mWantsFull; }
    void SetFullScreenWanted(bool w) override { mWantsFull = w; }
    void ToggleWindowed() override { mLog.push_back("toggle"); }
    void SaveScreenshot() override { mLog.push_back("screenshot"); }
    // The comma operator counts the request first and then yields a null image, so a test can tell
    // whether a frame was asked for.
    std::shared_ptr<Image> GetFrameImage() override { return ++mFrameImages, nullptr; }

    bool mQuit = false;
    int mFrameImages = 0;
    bool mWantsFull = false;
    std::string mProduct = "Product";
    std::vector<std::string> mLog;
};

// A settings store in memory.
class MemoryConfig : public IConfiguration {
public:
    bool Save() override { return ++mSaves, true; }
    // Strings and bools are not stored: the caller gets its default and false for not found. Only
    // integers are kept.
    bool GetString(const std::string&, std::string& out, const std::string& def) override { return (out = def, false); }
    // The result tells a stored value from a default. With ScreenMode stored as 0, out becomes 0
    // and true is returned; with no entry, out becomes def and false is returned.
    bool GetInt(const std::string& key, int* out, int def) override {
        const auto it = mInts.find(key);
        *out = it == mInts.end() ? def : it->second;
        return it != mInts.end();
    }
    bool GetBool(const std::string&, bool* out, bool def) override { return (*out = def, false); }
    void SetString(const std::string&, const std::string&) override {}
    void SetInt(const std::string& key, int value) override { mInts[key] = value; }
    void SetBool(const std::string&, bool) override {}

    std::map<std::string, int> mInts;
    int mSaves = 0;
};

// Installs itself as the global System for its lifetime, with a fake application, services and
// window system behind the real input and zoom managers. Tests declare it before the main loop, so
// the loop is destroyed while the system is still in place.
class TestSystem : public System {
public:
    // The instance in use is saved before SetInstance replaces it below, so the destructor can put
    // it back.
    TestSystem() : mPrevious(System::GetInstance()) {
        mApp = std::make_shared<FakeApp>();
        mApplication = mApp;
        mInput = std::make_shared<Win32InputManager>();
        mInputManager = mInput;
        mZoomManager = std::make_shared<WinZoomManager>();
        mServices = std::make_shared<AppTestServices>();
        mServices->mScreenWidth = 1280;
        mServices->mScreenHeight = 1024;
        mOSServices = mServices;
        // The input manager and the platform layer share one fake window system, so both see the
        // same windows.
        mInput->SetWindowSystem(&mWindows);
        Platform::SetWindowSystem(&mWindows);
        System::SetInstance(this);
    }
    ~TestSystem() override {
        // Runs before the members are destroyed, so the platform layer lets go of mWindows while
        // it still exists.
        Platform::SetWindowSystem(nullptr);
        System::SetInstance(mPrevious);
    }
    void InitPlatform() override {}
    void SetConfiguration(std::shared_ptr<IConfiguration> config) { mConfiguration = std::move(config); }

    FakeWindowSystem mWindows;
    System* mPrevious;
    std::shared_ptr<FakeApp> mApp;
    std::shared_ptr<Win32InputManager> mInput;
    std::shared_ptr<AppTestServices> mServices;
};

// The instance lock lives in $XDG_RUNTIME_DIR: a private one keeps test runs apart.
class ScratchRuntimeDir {
public:
    ScratchRuntimeDir() {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        // An unset variable and an empty one are different states, so this is remembered apart
        // from the value and the destructor restores the right one.
        mHadOld = old != nullptr;
        if (mHadOld)
            mOld = old;
        std::random_device random;
        mPath = (std::filesystem::temp_directory_path() / ("qm-mainloop-" + std::to_string(random()))).string();
        std::filesystem::create_directories(mPath);
        // The last argument lets setenv replace an existing value. The old one was copied into
        // mOld above, because the pointer from getenv may not survive this call.
        setenv("XDG_RUNTIME_DIR", mPath.c_str(), 1);
    }
    ~ScratchRuntimeDir() {
        if (mHadOld)
            setenv("XDG_RUNTIME_DIR", mOld.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::error_code error;
        std::filesystem::remove_all(mPath, error);
    }

private:
    std::string mPath;
    std::string mOld;
    bool mHadOld = false;
};

struct KeyLog : InputListenerInterface {
    void OnKeyDown(int k) override { mKeys.push_back(k); }
    // A release is logged as the negated code, so one list holds both kinds in order: pressing and
    // releasing 65 gives 65, -65.
    void OnKeyUp(int k) override { mKeys.push_back(-k); }
    std::vector<int> mKeys;
};

TEST(MainLoop, QueueFiltersTimerAndClose) {
    TestSystem sys;
    WinMainLoop loop;
    void* w = loop.GetWindow();
    loop.WindowProc(w, WM_TIMER, 100, 0);
    loop.WindowProc(w, WM_TIMER, 100, 0); // a second timer in a row is dropped
    loop.WindowProc(w, WM_KEYDOWN, 65, 0);
    loop.WindowProc(w, WM_TIMER, 100, 0);
    EXPECT_EQ(loop.WindowProc(w, WM_CLOSE, 0, 0), -1); // never destroyed by the system
    loop.WindowProc(w, WM_KEYDOWN, 66, 0);             // nothing after a close until drained
    loop.WindowProc(w, WM_CLOSE, 0, 0);
    loop.WindowProc(w, WM_PAINT, 0, 0); // answered at once, never queued
    std::vector<uint32_t> queued;
    for (const WindowEvent& e : loop.GetQueue())
        queued.push_back(e.mMessage);
    // Four of the eight messages remain. The second timer, key 66, the second close and the paint
    // left no entry.
    EXPECT_EQ(queued, (std::vector<uint32_t>{WM_TIMER, WM_KEYDOWN, WM_TIMER, WM_CLOSE}));

    auto keys = std::make_shared<KeyLog>();
    sys.mInput->AddListener(keys);
    // Locked on purpose, so that the check after the drain can show the close lifting the lock.
    sys.mInput->LockInput();
    // With false the whole queue is handled in one call, as the log and the keys below show.
    EXPECT_FALSE(loop.ProcessWindowEvents(false));
    EXPECT_EQ(sys.mApp->mLog, (std::vector<std::string>{"timer", "timer", "close"}));
    EXPECT_EQ(keys->mKeys, (std::vector<int>{65}));
    EXPECT_FALSE(sys.mInput->IsInputLocked()); // the close unlocks input first
}

TEST(MainLoop, AltF4ClosesOtherAltKeysSwallowed) {
    TestSystem sys;
    WinMainLoop loop;
    void* w = loop.GetWindow();
    // The answer 0 keeps the system from acting on the key, yet the message is still queued, as
    // the list below shows.
    EXPECT_EQ(loop.WindowProc(w, WM_SYSKEYDOWN, 'X', 0), 0);
    // Puts two entries in the queue, the key itself and then a WM_CLOSE. With the X before it that
    // makes three.
    loop.WindowProc(w, WM_SYSKEYDOWN, VK_F4, 0);
    std::vector<uint32_t> queued;
    for (const WindowEvent& e : loop.GetQueue())
        queued.push_back(e.mMessage);
    EXPECT_EQ(queued, (std::vector<uint32_t>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_CLOSE}));
    EXPECT_EQ(loop.WindowProc(w, WM_SYSCHAR, 13, 0), 0);
    EXPECT_EQ(loop.WindowProc(w, WM_SYSCHAR, 'R', 0), 0);
}

TEST(MainLoop, EventsOneAtATimeAndSizeReportsMinimizeOnce) {
    TestSystem sys;
    WinMainLoop loop;
    void* w = loop.GetWindow();
    loop.WindowProc(w, WM_SIZE, SIZE_MINIMIZED, 0);
    loop.WindowProc(w, WM_SIZE, SIZE_MINIMIZED, 0);
    loop.WindowProc(w, WM_SIZE, SIZE_RESTORED, 0);
    EXPECT_TRUE(loop.ProcessWindowEvents(true));
    // Passing true handled one of the three size messages, so two are left.
    EXPECT_EQ(loop.GetQueue().size(), 2u);
    EXPECT_FALSE(loop.ProcessWindowEvents(false));
    // Three size messages give two entries: the second minimize repeats the state already reported
    // and is not passed on.
    EXPECT_EQ(sys.mApp->mLog, (std::vector<std::string>{"minimized", "restored"}));
    // Reaches the application from inside WindowProc: the log is checked with no
    // ProcessWindowEvents call in between.
    loop.WindowProc(w, WM_ENDSESSION, 1, 0);
    EXPECT_EQ(sys.mApp->mLog.back(), "endsession");
}

TEST(MainLoop, DisplayModeSwitchReleasesHeldKeys) {
    TestSystem sys;
    WinMainLoop loop;
    auto keys = std::make_shared<KeyLog>();
    sys.mInput->AddListener(keys);
    sys.mInput->KeyDown(16);
    sys.mInput->KeyDown(65);
    sys.mInput->KeyDown(66);
    sys.mInput->LeftButtonDown();
    ASSERT_FALSE(loop.IsFullScreen());
    // The argument means windowed, not full screen: true matches the current mode, and false below
    // switches to full screen.
    loop.SetDisplayMode(true); // same mode: nothing happens
    EXPECT_EQ(sys.mInput->GetHeldKeys().size(), 3u);
    loop.SetDisplayMode(false);
    EXPECT_TRUE(loop.IsFullScreen());
    EXPECT_TRUE(sys.mInput->GetHeldKeys().empty());
    EXPECT_FALSE(sys.mInput->IsAnyButtonDown());
    // The listener hears a release for each key held at the switch, so it isn't left believing
    // that one is still down.
    EXPECT_EQ(keys->mKeys, (std::vector<int>{16, 65, 66, -16, -65, -66}));
}

TEST(MainLoop, ApplicationKeysNeedTheirModifiers) {
    FakeApp app;
    InputManager input;
    // The listener keeps a plain pointer to app, which is declared before input and so is
    // destroyed after it.
    input.AddListener(std::make_shared<MivoAppInputListener>(&app));
    input.KeyDown(13);   // Enter alone
    input.KeyDown(18);   // Alt
    input.KeyDown(13);   // Alt+Enter
    // Alt is let go here so that the Ctrl combinations below are tried without it.
    input.KeyUp(18);
    input.KeyDown(17);
    input.KeyDown(83);   // Ctrl+S: not enough
    input.KeyDown(16);
    input.KeyDown(83);   // Ctrl+Shift+S
    EXPECT_EQ(app.mLog, (std::vector<std::string>{"toggle", "screenshot"}));
}

// One start and shutdown: the integer settings found at start, the mode they must lead to and the
// exact settings left afterwards.
struct StartCase {
    const char* mName;
    std::map<std::string, int> mStored;
    bool mFullScreen;
    std::map<std::string, int> mWritten;
};

TEST(MainLoop, StartsInTheStoredModeAndStoresItAtShutdown) {
    const StartCase cases[] = {
        // First start: the application's default, full screen.
        {"first start", {}, true, {{"ScreenMode", 1}, {"PreferredX", -1}, {"PreferredY", -1}}},
        {"windowed", {{"ScreenMode", 0}, {"PreferredX", 200}, {"PreferredY", 100}}, false,
         {{"ScreenMode", 0}, {"PreferredX", 200}, {"PreferredY", 100}}},
        {"full screen", {{"ScreenMode", 1}}, true, {{"ScreenMode", 1}, {"PreferredX", -1}, {"PreferredY", -1}}},
    };
    // Each case builds its own runtime folder, system and loop, so no lock, setting or listener
    // carries over. The folder is made first because Init must find the private XDG_RUNTIME_DIR.
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.mName);
        ScratchRuntimeDir runtime;
        TestSystem sys;
        auto config = std::make_shared<MemoryConfig>();
        config->mInts = c.mStored;
        sys.SetConfiguration(config);
        WinMainLoop loop;
        loop.Init();
        EXPECT_EQ(loop.IsFullScreen(), c.mFullScreen);
        EXPECT_EQ(sys.mApp->WantsFullScreen(), c.mFullScreen);
        auto zoom = System::GetZoomManager();
        // Full screen takes the 1280 by 1024 screen that TestSystem reports; windowed uses 1024 by
        // 768.
        EXPECT_EQ(zoom->GetOutputWidth(), c.mFullScreen ? 1280 : 1024);
        EXPECT_EQ(zoom->GetOutputHeight(), c.mFullScreen ? 1024 : 768);
        // The zoom keys are the first listener of all.
        ASSERT_FALSE(sys.mInput->GetListeners().empty());
        // The cast gives null when the front listener is of another type, so this checks the order
        // of registration, not just presence.
        EXPECT_NE(dynamic_cast<WinZoomInputListener*>(sys.mInput->GetListeners().front().get()), nullptr);
        loop.Shutdown();
        // Compares the whole map, so an unexpected extra key fails as well. Full screen stores -1
        // for both positions, even when none was stored before.
        EXPECT_EQ(config->mInts, c.mWritten);
        EXPECT_EQ(config->mSaves, 1);
    }
}

// The window-background snapshot is painted by nothing here: asking for one must not draw and read back a
// whole frame (a scene's tenth update asks, in the middle of a location switch).
TEST(MainLoop, ASnapshotNobodyPaintsDrawsNoFrame) {
    ScratchRuntimeDir runtime;
    TestSystem sys;
    sys.SetConfiguration(std::make_shared<MemoryConfig>());
    WinMainLoop loop;
    loop.Init();
    loop.TakeSnapshot();
    // A key message after the request gives the loop a chance to act on it, so a frame drawn late
    // would be counted too.
    loop.WindowProc(loop.GetWindow(), WM_KEYDOWN, VK_CONTROL, 0);
    EXPECT_EQ(sys.mApp->mFrameImages, 0);
    loop.Shutdown();
}

TEST(MainLoop, NoWindowEndsStartUpWithAClearError) {
    ScratchRuntimeDir runtime;
    TestSystem sys;
    // Must be set before Init, which is where the window is created.
    sys.mWindows.mCreateFails = true;
    WinMainLoop loop;
    // Caught by hand because the text of the error is checked too. FAIL returns from the test, so
    // an Init that succeeds doesn't reach the checks below.
    try {
        loop.Init();
        FAIL() << "Init went on without a window";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "The game window could not be created: no display to open");
    }
    EXPECT_EQ(loop.GetWindow(), nullptr);
    // Shutdown has to cope with a start-up that stopped halfway, with no window to close.
    loop.Shutdown();
}

} // namespace
} // namespace Mivo
