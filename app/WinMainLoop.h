// WinMainLoop: the one game window and its frame loop: single instance, windowed or full-screen
// window, the queue of window messages drained between frames, and the display settings.
#pragma once

#include "base/IMainLoop.h"
#include "platform/WindowEvent.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace Mivo {

namespace Platform {
class WindowSystem;
class SingleInstance;
}
class IApplication;
class ICursorManager;
class InputManager;
class IConfiguration;
class OSServices;
class Renderer;

class WinMainLoop : public IMainLoop {
public:
    WinMainLoop();
    ~WinMainLoop() override;

    // Throws std::runtime_error when the window cannot be made (no display).
    void Init() override;
    void Run() override;
    void Shutdown() override;
    bool IsFullScreen() override { return !mWindowed; }
    void TakeSnapshot() override;

    void SetDisplayMode(bool windowed);
    bool RunOnePass();
    bool ProcessWindowEvents(bool oneOnly);
    // The window procedure: messages needing an answer now are handled, the rest queued.
    int WindowProc(void* window, uint32_t message, uint32_t wParam, int32_t lParam);

    // The game's release of its globals, run at the end of Shutdown.
    static void SetGameGlobalsReleaser(std::function<void()> releaser);
    // The one instance, recorded by the constructor.
    static WinMainLoop* GetInstance();

    // Tests: other window services, and the process end of a second instance.
    void SetWindowSystem(Platform::WindowSystem* system) { mWindowSystem = system; }
    void SetExitFunction(std::function<void(int)> exitFn) { mExit = std::move(exitFn); }

    void* GetWindow() const { return mWindow; }
    bool IsWindowed() const { return mWindowed; }
    bool IsWindowedNow() const { return IsWindowed(); }
    bool IsActive() const { return mActive; }
    bool IsFullScreenRequired() const { return mFullScreenRequired; }
    int GetPreferredX() const { return mPreferredX; }
    int GetPreferredY() const { return mPreferredY; }
    const std::deque<WindowEvent>& GetQueue() const { return mQueue; }

private:
    Platform::WindowSystem& Windows() const;
    bool ComputeFullScreenRequired();
    void CreateMainWindow();
    void ShowMainWindow();
    void ExitForOtherInstance();
    void BringToFront(uint32_t wParam);
    void TakeSnapshotIfStale();
    int DefaultProcessing(void* window, uint32_t message, uint32_t wParam, int32_t lParam);
    void Pump();
    // The window gained (nonzero) or lost focus.
    void Activate(uint32_t active);
    uint32_t Now() const;

    void* mWindow = nullptr;
    std::vector<uint32_t> mSnapshot;
    int mSnapshotWidth = 1;
    int mSnapshotHeight = 1;
    bool mSnapshotsEnabled = false;
    int mScreenWidth = 0;
    int mScreenHeight = 0;
    int mScreenBpp = 32;
    bool mModeChange = false;
    bool mActive = true;
    bool mWindowed = true;
    bool mMinimizedReported = false;
    bool mMinimized = false;
    bool mFullScreenRequired = false;
    int mPreferredX = -1;
    int mPreferredY = -1;
    uint32_t mNotifyMessage = 0;
    std::unique_ptr<Platform::SingleInstance> mInstanceLock;
    std::deque<WindowEvent> mQueue;
    // A close asked by a signal: when the application has not quit some seconds later, the session ends.
    bool mSignalClosePending = false;
    uint32_t mSignalCloseTime = 0;

    IApplication* mApp = nullptr;
    std::shared_ptr<IApplication> mAppRef;
    ICursorManager* mCursor = nullptr;
    std::shared_ptr<ICursorManager> mCursorRef;
    InputManager* mInput = nullptr;
    std::shared_ptr<InputManager> mInputRef;
    std::shared_ptr<IConfiguration> mConfig;

    Platform::WindowSystem* mWindowSystem = nullptr;
    std::function<void(int)> mExit;
};

} // namespace Mivo
