// Win32InputManager: the input manager fed by the main window's messages; adds mouse capture, pinning
// and moving the system cursor, and polling whether the mouse is over the drawn picture.
#pragma once

#include "base/InputManager.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Mivo {

namespace Platform {
class WindowSystem;
}

class Win32InputManager : public InputManager {
public:
    // Answers whether the application blocks mouse input.
    using BlockedQuery = std::function<bool()>;
    // The main window, as the operating-system services know it.
    using WindowQuery = std::function<void*()>;

    Win32InputManager();
    ~Win32InputManager() override;

    void SetMousePosition(float x, float y) override;
    void LockInput() override;
    void UnlockInput() override;
    void ResetInput() override;
    void PollMouse() override;

    // Key, character and mouse messages of the main window.
    void HandleWindowMessage(uint32_t message, int32_t lParam, uint32_t wParam, void* window);
    void ClipCursorToPoint();
    void SetCursorPosition(float x, float y);

    // Hooks; by default the System's application, zoom manager and WinServices window are asked,
    // and SDL's window services are used.
    void SetMouseBlockedQuery(BlockedQuery query) { mBlockedQuery = std::move(query); }
    void SetWindowQuery(WindowQuery query) { mWindowQuery = std::move(query); }
    void SetWindowSystem(Platform::WindowSystem* system) { mWindowSystem = system; }

    bool IsMouseCaptured() const { return mMouseCaptured; }

private:
    void* MainWindow() const;
    Platform::WindowSystem& Windows() const;
    bool MouseBlocked() const;
    void Capture(void* window);
    void Release();

    bool mMouseCaptured = false;
    BlockedQuery mBlockedQuery;
    WindowQuery mWindowQuery;
    Platform::WindowSystem* mWindowSystem = nullptr;
};

} // namespace Mivo
