// The window services the main loop and the input manager call: one main window, its modes and
// position, the event pump that yields window messages, and the system cursor. SDL2 underneath.
#pragma once

#include "platform/WindowEvent.h"

#include <string>
#include <vector>

namespace Mivo::Platform {

struct WorkArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Window handles are SDL_Window pointers, passed around as void*.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // A hidden, not resizable, minimisable window of client size w x h; openGL makes it able to carry
    // an OpenGL context. Null on failure.
    virtual void* CreateMainWindow(const std::wstring& title, int x, int y, int w, int h, bool openGL) = 0;
    virtual void DestroyWindow(void* window) = 0;
    virtual void SetTitle(void* window, const std::wstring& title) = 0;
    // Leaves full screen; client area w x h, top-left of the frame at (x, y).
    virtual void SetWindowedMode(void* window, int x, int y, int w, int h) = 0;
    // Borderless on the whole desktop of w x h.
    virtual void SetFullScreenMode(void* window, int w, int h) = 0;
    virtual void ShowWindow(void* window) = 0;
    virtual void HideWindow(void* window) = 0;
    virtual void RaiseWindow(void* window) = 0;
    virtual void MinimizeWindow(void* window) = 0;
    virtual void RestoreWindow(void* window) = 0;
    virtual bool IsMinimized(void* window) = 0;
    virtual bool IsActiveWindow(void* window) = 0;
    // Top-left of the frame (the position windowed mode takes).
    virtual bool GetWindowPosition(void* window, int& x, int& y) = 0;
    // Frame sizes around the client area; zeros while unknown (no window manager, or no window yet).
    virtual void GetFrameExtents(void* window, int& left, int& top, int& right, int& bottom) = 0;

    // The desktop's usable area and its colour depth.
    virtual WorkArea GetWorkArea() = 0;
    // The desktop's size (what full screen covers).
    virtual bool GetDesktopSize(int& w, int& h) = 0;
    // Lets the screen saver start, or keeps it off while the game runs.
    virtual void AllowScreenSaver(bool allow) = 0;
    virtual int GetBitsPerPixel() = 0;
    // Why the last CreateMainWindow answered null (empty when it did not).
    virtual std::string GetLastError() = 0;

    // Takes every pending event and appends the window messages they make (also the one-second timer,
    // signals and the other instance's notification).
    virtual void PumpEvents(void* window, std::vector<WindowEvent>& out) = 0;

    // The system cursor: global position, whether it is over the window, conversions, moving it,
    // capture, and pinning it to one client point.
    virtual void GetGlobalMousePosition(int& x, int& y) = 0;
    virtual bool IsMouseOverWindow(void* window) = 0;
    virtual void ScreenToClient(void* window, int& x, int& y) = 0;
    virtual void ClientToScreen(void* window, int& x, int& y) = 0;
    virtual void SetCursorPosition(int x, int y) = 0;
    virtual void CaptureMouse(bool capture) = 0;
    virtual void ClipCursorToPoint(void* window, int clientX, int clientY) = 0;
    virtual void ReleaseCursorClip() = 0;
};

// The SDL implementation, or the one a test installed.
WindowSystem& GetWindowSystem();
// Installs another implementation (null restores SDL's).
void SetWindowSystem(WindowSystem* system);

} // namespace Mivo::Platform
