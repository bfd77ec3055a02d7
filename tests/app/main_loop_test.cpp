// Main loop: the window procedure's queue filters, the close sequence, display-mode switching and
// the application's key listener.
#include "app/IApplication.h"
#include "app/InputListeners.h"
#include "app/System.h"
#include "app/Win32InputManager.h"
#include "app/WinMainLoop.h"
#include "app/WinZoomManager.h"
#include "app/WindowEvent.h"
#include "platform/SdlWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mivo {
namespace {

class FakeApp : public IApplication {
public:
    bool ProcessCommandLine(int, char**) override { return false; }
    void Init() override {}
    void Start() override {}
    void Shutdown() override {}
    float UpdateFrame() override { return 0.0f; }
    void Draw() override {}
    void Quit() override {}
    void OnScreenEvent() override {}
    bool HasFocus() override { return false; }
    bool AllowsScreenSaver() override { return false; }
    bool AllowsMonitorPowerOff() override { return false; }
    bool IsMouseInputBlocked() override { return false; }
    std::wstring GetString(const std::string&) override { return {}; }
    void DisplayModeChanged(bool) override {}
    void SetFullScreenEnabled(bool) override {}
    void SetOptionFlag(bool) override {}
    bool GetOptionFlag() override { return false; }
    bool IsSleepingBetweenFrames() override { return false; }
    std::string GetCompanyName() override { return {}; }
    std::string GetSpareText1() override { return {}; }
    std::string GetSpareText2() override { return {}; }
    void ReleaseCoveredResources() override {}
    bool IsReleasingResources() override { return false; }
    bool HasScreenImage() override { return false; }
    int GetIconResourceId() override { return 0; }
    bool GetSpareFlag() override { return false; }
    std::shared_ptr<IZoomManager> CreateZoomManager() override { return {}; }
    void ApplyWidgetZoomView(Widget*) override {}
    void CloseRequested() override { mLog.push_back("close"); }
    void EndSession() override { mLog.push_back("endsession"); }
    void OnTimer() override { mLog.push_back("timer"); }
    bool HasQuit() override { return mQuit; }
    void SetActive(bool a) override { mLog.push_back(a ? "active" : "inactive"); }
    void SetMinimized(bool m) override { mLog.push_back(m ? "minimized" : "restored"); }
    std::wstring GetTitle() override { return L"Title"; }
    std::string GetProductName() override { return "Product"; }
    int GetWidth() override { return 1024; }
    int GetHeight() override { return 768; }
    bool DefaultFullScreen() override { return true; }
    bool ExitsWhenAlreadyRunning() override { return true; }
    bool WantsFullScreen() override { return mWantsFull; }
    bool AllowsRestore() override { return true; }
    bool IsActive() override { return true; }
    void SetFullScreenWanted(bool w) override { mWantsFull = w; }
    void SetWindowedPossible(bool) override {}
    void ToggleWindowed() override { mLog.push_back("toggle"); }
    void SaveScreenshot() override { mLog.push_back("screenshot"); }

    bool mQuit = false;
    bool mWantsFull = false;
    std::vector<std::string> mLog;
};

// Window services that do nothing: no real window in these tests.
class NoWindows : public Platform::WindowSystem {
public:
    void* CreateMainWindow(const std::wstring&, int, int, int, int, bool) override { return this; }
    void DestroyWindow(void*) override {}
    void SetTitle(void*, const std::wstring&) override {}
    void SetWindowedMode(void*, int, int, int, int) override {}
    void SetFullScreenMode(void*, int, int) override {}
    void ShowWindow(void*) override {}
    void HideWindow(void*) override {}
    void RaiseWindow(void*) override {}
    void MinimizeWindow(void*) override {}
    void RestoreWindow(void*) override {}
    bool IsMinimized(void*) override { return false; }
    bool IsActiveWindow(void*) override { return true; }
    bool GetWindowPosition(void*, int& x, int& y) override { return (x = y = 0, true); }
    void GetFrameExtents(void*, int& l, int& t, int& r, int& b) override { l = t = r = b = 0; }
    Platform::WorkArea GetWorkArea() override { return {0, 0, 1280, 1024}; }
    bool GetDesktopSize(int& w, int& h) override { return (w = 1280, h = 1024, true); }
    void AllowScreenSaver(bool) override {}
    int GetBitsPerPixel() override { return 32; }
    void PumpEvents(void*, std::vector<WindowEvent>&) override {}
    void GetGlobalMousePosition(int& x, int& y) override { x = y = 0; }
    bool IsMouseOverWindow(void*) override { return true; }
    void ScreenToClient(void*, int&, int&) override {}
    void ClientToScreen(void*, int&, int&) override {}
    void SetCursorPosition(int, int) override {}
    void CaptureMouse(bool) override {}
    void ClipCursorToPoint(void*, int, int) override {}
    void ReleaseCursorClip() override {}
};

class TestSystem : public System {
public:
    TestSystem() : mPrevious(System::GetInstance()) {
        mApp = std::make_shared<FakeApp>();
        mApplication = mApp;
        mInput = std::make_shared<Win32InputManager>();
        mInputManager = mInput;
        mZoomManager = std::make_shared<WinZoomManager>();
        mInput->SetWindowSystem(&mWindows);
        Platform::SetWindowSystem(&mWindows);
        System::SetInstance(this);
    }
    ~TestSystem() override {
        Platform::SetWindowSystem(nullptr);
        System::SetInstance(mPrevious);
    }
    NoWindows mWindows;
    void InitPlatform() override {}

    System* mPrevious;
    std::shared_ptr<FakeApp> mApp;
    std::shared_ptr<Win32InputManager> mInput;
};

struct KeyLog : InputListenerInterface {
    void OnKeyDown(int k) override { mKeys.push_back(k); }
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
    EXPECT_EQ(queued, (std::vector<uint32_t>{WM_TIMER, WM_KEYDOWN, WM_TIMER, WM_CLOSE}));

    auto keys = std::make_shared<KeyLog>();
    sys.mInput->AddListener(keys);
    sys.mInput->LockInput();
    EXPECT_FALSE(loop.ProcessWindowEvents(false));
    EXPECT_EQ(sys.mApp->mLog, (std::vector<std::string>{"timer", "timer", "close"}));
    EXPECT_EQ(keys->mKeys, (std::vector<int>{65}));
    EXPECT_FALSE(sys.mInput->IsInputLocked()); // the close unlocks input first
}

TEST(MainLoop, AltF4ClosesOtherAltKeysSwallowed) {
    TestSystem sys;
    WinMainLoop loop;
    void* w = loop.GetWindow();
    EXPECT_EQ(loop.WindowProc(w, WM_SYSKEYDOWN, 'X', 0), 0);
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
    EXPECT_EQ(loop.GetQueue().size(), 2u);
    EXPECT_FALSE(loop.ProcessWindowEvents(false));
    EXPECT_EQ(sys.mApp->mLog, (std::vector<std::string>{"minimized", "restored"}));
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
    loop.SetDisplayMode(true); // same mode: nothing happens
    EXPECT_EQ(sys.mInput->GetHeldKeys().size(), 3u);
    loop.SetDisplayMode(false);
    EXPECT_TRUE(loop.IsFullScreen());
    EXPECT_TRUE(sys.mInput->GetHeldKeys().empty());
    EXPECT_FALSE(sys.mInput->IsAnyButtonDown());
    EXPECT_EQ(keys->mKeys, (std::vector<int>{16, 65, 66, -16, -65, -66}));
}

TEST(MainLoop, ApplicationKeysNeedTheirModifiers) {
    FakeApp app;
    InputManager input;
    input.AddListener(std::make_shared<MivoAppInputListener>(&app));
    input.KeyDown(13);   // Enter alone
    input.KeyDown(18);   // Alt
    input.KeyDown(13);   // Alt+Enter
    input.KeyUp(18);
    input.KeyDown(17);
    input.KeyDown(83);   // Ctrl+S: not enough
    input.KeyDown(16);
    input.KeyDown(83);   // Ctrl+Shift+S
    EXPECT_EQ(app.mLog, (std::vector<std::string>{"toggle", "screenshot"}));
}

} // namespace
} // namespace Mivo
