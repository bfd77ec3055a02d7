// Win32InputManager: window messages into input events, mouse capture and the system cursor.
#include "app/Win32InputManager.h"

#include "base/IZoomManager.h"
#include "platform/SdlWindow.h"
#include "platform/WindowEvent.h"

#include <cmath>

namespace Mivo {

// Turns the main window's key, character and mouse messages into InputManager calls and, in the
// other direction, moves or pins the system cursor. HandleWindowMessage takes the events, while
// PollMouse reads the global mouse position to notice the mouse entering or leaving the drawn
// picture. Positions pass through the zoom manager, which converts between window and scene
// coordinates. The lock flag ties the two directions together: while it is set, mouse messages
// leave the position alone, and a position set by code moves the clip point with it.
Win32InputManager::Win32InputManager() = default;
Win32InputManager::~Win32InputManager() = default;

// Null when no query is set: PollMouse then counts the mouse as outside, and the cursor is neither
// moved nor clipped.
void* Win32InputManager::MainWindow() const { return mWindowQuery ? mWindowQuery() : nullptr; }

Platform::WindowSystem& Win32InputManager::Windows() const {
    return mWindowSystem != nullptr ? *mWindowSystem : Platform::GetWindowSystem();
}

bool Win32InputManager::MouseBlocked() const { return mBlockedQuery && mBlockedQuery(); }

void Win32InputManager::SetMousePosition(float x, float y) {
    if (x == mMouseX && y == mMouseY)
        return;
    // The clip comes last because ClipCursorToPoint reads the client position from the zoom
    // manager, which SetCursorPosition has just updated.
    InputManager::SetMousePosition(x, y);
    SetCursorPosition(x, y);
    if (mInputLocked)
        ClipCursorToPoint();
}

void Win32InputManager::LockInput() {
    InputManager::LockInput();
    ClipCursorToPoint();
}

void Win32InputManager::UnlockInput() {
    InputManager::UnlockInput();
    Windows().ReleaseCursorClip();
}

void Win32InputManager::ResetInput() {
    // Gives up the capture even with buttons held, unlike Release.
    if (mMouseCaptured) {
        mMouseCaptured = false;
        Windows().CaptureMouse(false);
    }
    InputManager::ResetInput();
}

void Win32InputManager::Capture(void* /*window*/) {
    if (mMouseCaptured)
        return;
    Windows().CaptureMouse(true);
    mMouseCaptured = true;
}

void Win32InputManager::Release() {
    // With two buttons held, letting go of one keeps the capture; the last one up ends it.
    if (IsAnyButtonDown())
        return;
    mMouseCaptured = false;
    Windows().CaptureMouse(false);
}

void Win32InputManager::HandleWindowMessage(uint32_t message, int32_t lParam, uint32_t wParam, void* window) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        KeyDown(static_cast<int>(wParam));
        return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        KeyUp(static_cast<int>(wParam));
        return;
    case WM_CHAR:
        KeyChar(static_cast<int>(wParam));
        return;
    default:
        break;
    }
    if (message < WM_MOUSEMOVE || message > WM_MOUSEWHEEL)
        return;
    if (MouseBlocked())
        return;

    int px = LowWordSigned(lParam);
    int py = HighWordSigned(lParam);
    // Wheel messages carry screen coordinates, the other mouse messages client ones.
    if (message == WM_MOUSEWHEEL) {
        void* main = MainWindow();
        Windows().ScreenToClient(main != nullptr ? main : window, px, py);
    }
    if (!mInputLocked) {
        if (std::shared_ptr<IZoomManager> zoom = Zoom()) {
            const MivoVector2 s = zoom->WindowToScene(static_cast<float>(px), static_cast<float>(py));
            // The base version is called by name: this class's override would move the system
            // cursor in answer to its own movement.
            InputManager::SetMousePosition(s.x, s.y);
        } else {
            InputManager::SetMousePosition(static_cast<float>(px), static_cast<float>(py));
        }
    }

    // A press captures before its event goes out, so the release arrives even outside the window.
    // On the way up the button event comes first, as Release asks whether any button is still
    // down.
    switch (message) {
    case WM_LBUTTONDOWN: Capture(window); LeftButtonDown(); break;
    case WM_LBUTTONUP: LeftButtonUp(); Release(); break;
    case WM_LBUTTONDBLCLK: Capture(window); LeftDoubleClick(); break;
    case WM_RBUTTONDOWN: Capture(window); RightButtonDown(); break;
    case WM_RBUTTONUP: RightButtonUp(); Release(); break;
    case WM_RBUTTONDBLCLK: Capture(window); RightDoubleClick(); break;
    case WM_MBUTTONDOWN: Capture(window); MiddleButtonDown(); break;
    case WM_MBUTTONUP: MiddleButtonUp(); Release(); break;
    case WM_MBUTTONDBLCLK: Capture(window); MiddleDoubleClick(); break;
    case WM_MOUSEWHEEL:
        // The signed high word holds the wheel travel, 120 per notch: -240 gives -2.0.
        MouseWheel(static_cast<float>(HighWordSigned(static_cast<int32_t>(wParam))) / 120.0f);
        break;
    default: break;
    }
}

void Win32InputManager::PollMouse() {
    Platform::WindowSystem& ws = Windows();
    void* main = MainWindow();
    int gx = 0;
    int gy = 0;
    ws.GetGlobalMousePosition(gx, gy);
    const bool overMain = main != nullptr && ws.IsMouseOverWindow(main);
    int cx = gx;
    int cy = gy;
    if (main != nullptr)
        ws.ScreenToClient(main, cx, cy);
    const float x = static_cast<float>(cx);
    const float y = static_cast<float>(cy);
    bool inside = false;
    if (std::shared_ptr<IZoomManager> zoom = Zoom()) {
        zoom->SetMouseWindowPos(x, y);
        const ZoomRect r = zoom->GetDrawRect();
        // The right and bottom edges are excluded: with r.x 100 and r.w 800, x counts from 100 up
        // to but not including 900. Without a zoom manager the mouse is never inside.
        inside = overMain && x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
    }
    if (inside != mMouseInWindow) {
        mMouseInWindow = inside;
        if (inside)
            MouseEnterWindow();
        else
            MouseLeaveWindow();
    }
}

void Win32InputManager::SetCursorPosition(float x, float y) {
    std::shared_ptr<IZoomManager> zoom = Zoom();
    void* main = MainWindow();
    if (!zoom || main == nullptr)
        return;
    zoom->SetMouseScenePos(x, y);
    const MivoVector2 c = zoom->GetMouseClientPos();
    // Fractions are cut off here, since the system cursor moves in whole pixels.
    int cx = static_cast<int>(c.x);
    int cy = static_cast<int>(c.y);
    Windows().ClientToScreen(main, cx, cy);
    Windows().SetCursorPosition(cx, cy);
}

void Win32InputManager::ClipCursorToPoint() {
    std::shared_ptr<IZoomManager> zoom = Zoom();
    void* main = MainWindow();
    if (!zoom || main == nullptr)
        return;
    const MivoVector2 c = zoom->GetMouseClientPos();
    Windows().ClipCursorToPoint(main, static_cast<int>(c.x), static_cast<int>(c.y));
}

} // namespace Mivo
