// FakeWindowSystem: the positions it answers and the cursor calls it records.
#include "support/FakeWindowSystem.h"

namespace Mivo {

// The fake's own address serves as a non-null handle; the other methods ignore the handle they
// get.
void* FakeWindowSystem::CreateMainWindow(const std::wstring&, int, int, int, int, bool) {
    return mCreateFails ? nullptr : this;
}

bool FakeWindowSystem::GetWindowPosition(void*, int& x, int& y) {
    x = mOriginX;
    y = mOriginY;
    return true;
}

// Without a frame, the window's position is also its client origin.
void FakeWindowSystem::GetFrameExtents(void*, int& left, int& top, int& right, int& bottom) {
    left = top = right = bottom = 0;
}

bool FakeWindowSystem::GetDesktopSize(int& w, int& h) {
    w = 1280;
    h = 1024;
    return true;
}

// Set by the test in screen coordinates; SetCursorPosition does not move it.
void FakeWindowSystem::GetGlobalMousePosition(int& x, int& y) {
    x = mGlobalX;
    y = mGlobalY;
}

// With the default origin, screen point 130,70 becomes 30,20; ClientToScreen reverses it.
void FakeWindowSystem::ScreenToClient(void*, int& x, int& y) {
    x -= mOriginX;
    y -= mOriginY;
}

void FakeWindowSystem::ClientToScreen(void*, int& x, int& y) {
    x += mOriginX;
    y += mOriginY;
}

// Recorded as text, such as "warp 130,70", in call order.
void FakeWindowSystem::SetCursorPosition(int x, int y) {
    mCalls.push_back("warp " + std::to_string(x) + "," + std::to_string(y));
}

void FakeWindowSystem::ClipCursorToPoint(void*, int x, int y) {
    mCalls.push_back("clip " + std::to_string(x) + "," + std::to_string(y));
}

} // namespace Mivo
