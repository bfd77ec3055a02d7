// FakeWindowSystem: window services without a real window for main-loop and input tests; the window
// handle is the fake itself, the client area sits at a fixed screen origin, cursor calls are recorded.
#pragma once

#include "platform/SdlWindow.h"

#include <string>
#include <vector>

namespace Mivo {

class FakeWindowSystem : public Platform::WindowSystem {
public:
    void* CreateMainWindow(const std::wstring& title, int x, int y, int w, int h, bool openGL) override;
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
    bool GetWindowPosition(void*, int& x, int& y) override;
    void GetFrameExtents(void*, int& left, int& top, int& right, int& bottom) override;
    Platform::WorkArea GetWorkArea() override { return {0, 0, 1280, 1024}; }
    bool GetDesktopSize(int& w, int& h) override;
    void AllowScreenSaver(bool) override {}
    int GetBitsPerPixel() override { return 32; }
    std::string GetLastError() override { return mCreateFails ? "no display to open" : std::string(); }
    void PumpEvents(void*, std::vector<WindowEvent>&) override {}
    void GetGlobalMousePosition(int& x, int& y) override;
    bool IsMouseOverWindow(void*) override { return mOver; }
    void ScreenToClient(void*, int& x, int& y) override;
    void ClientToScreen(void*, int& x, int& y) override;
    void SetCursorPosition(int x, int y) override;
    void CaptureMouse(bool capture) override { mCalls.push_back(capture ? "capture" : "release"); }
    void ClipCursorToPoint(void*, int x, int y) override;
    void ReleaseCursorClip() override { mCalls.push_back("unclip"); }

    // CreateMainWindow answers null, as when no display can be opened.
    bool mCreateFails = false;
    int mOriginX = 100;
    int mOriginY = 50;
    int mGlobalX = 0;
    int mGlobalY = 0;
    bool mOver = true;
    std::vector<std::string> mCalls;
};

} // namespace Mivo
