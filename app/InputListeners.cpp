// WidgManInputListener and MivoAppInputListener.
#include "app/InputListeners.h"

#include "base/IApplication.h"
#include "base/IZoomManager.h"
#include "base/InputManager.h"
#include "base/System.h"
#include "widgets/WidgetManager.h"

#include <cmath>

namespace Mivo {

namespace {

// Widgets are hit by whole scene pixels: the one drawn under the window pixel the mouse is on. Cutting the corner's
// scene point short would give the pixel before it wherever the view is scaled.
void ScenePixel(float x, float y, int& px, int& py) {
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    // Without a zoom manager window pixels count as scene pixels; the half only marks the centre,
    // so x = 10 gives 10.5 and floors back to 10.
    const MivoVector2 centre = zoom ? zoom->WindowPixelCentre(x, y) : MivoVector2(x + 0.5f, y + 0.5f);
    // Floor and not a bare cast, which cuts toward zero: a centre at -0.5 must give pixel -1,
    // outside the scene, and not pixel 0.
    px = static_cast<int>(std::floor(centre.x));
    py = static_cast<int>(std::floor(centre.y));
}

} // namespace

void WidgManInputListener::OnKeyDown(int key) {
    // The lock comes back empty once the widget manager is destroyed, and the event is then
    // dropped. The other handlers guard themselves the same way.
    if (auto m = mWidgetManager.lock())
        m->KeyDown(key);
}

void WidgManInputListener::OnKeyUp(int key) {
    if (auto m = mWidgetManager.lock())
        m->KeyUp(key);
}

void WidgManInputListener::OnKeyChar(int ch) {
    if (auto m = mWidgetManager.lock())
        m->KeyChar(ch);
}

void WidgManInputListener::OnMouseMove(float x, float y, float displayX, float displayY) {
    auto m = mWidgetManager.lock();
    if (!m)
        return;
    // Button and leave events carry no position, so the last one is kept for them. It stays in
    // window coordinates and is converted at each use, so a press after a zoom change hits what is
    // under the mouse now.
    mX = x;
    mY = y;
    mDisplayX = displayX;
    mDisplayY = displayY;
    int px = 0;
    int py = 0;
    ScenePixel(x, y, px, py);
    m->MouseMove(px, py);
}

void WidgManInputListener::Down(int code) {
    auto m = mWidgetManager.lock();
    if (!m)
        return;
    int px = 0;
    int py = 0;
    ScenePixel(mX, mY, px, py);
    m->MouseDown(px, py, code);
}

void WidgManInputListener::Up(int code) {
    auto m = mWidgetManager.lock();
    if (!m)
        return;
    int px = 0;
    int py = 0;
    ScenePixel(mX, mY, px, py);
    m->MouseUp(px, py, code);
}

void WidgManInputListener::OnLeftButtonDown() { Down(1); }
void WidgManInputListener::OnLeftButtonUp() { Up(1); }
void WidgManInputListener::OnMiddleButtonDown() { Down(3); }
void WidgManInputListener::OnMiddleButtonUp() { Up(3); }
void WidgManInputListener::OnRightButtonDown() { Down(-1); }
void WidgManInputListener::OnRightButtonUp() { Up(-1); }
// A double click goes out as a press with code 2, or -2 for the right button; no release is sent
// with those codes.
void WidgManInputListener::OnLeftDoubleClick() { Down(2); }
void WidgManInputListener::OnRightDoubleClick() { Down(-2); }

void WidgManInputListener::OnMouseWheel(float notches) {
    if (auto m = mWidgetManager.lock())
        m->MouseWheel(notches);
}

void WidgManInputListener::OnMouseLeaveWindow() {
    auto m = mWidgetManager.lock();
    if (!m)
        return;
    int px = 0;
    int py = 0;
    ScenePixel(mX, mY, px, py);
    m->MouseExit(px, py);
}

void WidgManInputListener::OnScrollGesture(float x, float y, float dx, float dy, float ex, float ey) {
    auto m = mWidgetManager.lock();
    std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    if (!m || !zoom)
        return;
    // WindowToScene maps points, not distances, so each distance is the difference of two mapped
    // points and the view's offset cancels out. If scene x were window x / 2 + 100, a dx of 10
    // from x = 40 would give 125 - 120 = 5. The last pair is (ex, ey) in scene units, measured
    // back from the moved point.
    const MivoVector2 p0 = zoom->WindowToScene(x, y);
    const MivoVector2 p1 = zoom->WindowToScene(x + dx, y + dy);
    const MivoVector2 p2 = zoom->WindowToScene(x + dx - ex, y + dy - ey);
    m->ScrollAt(p0.x, p0.y, p1.x - p0.x, p1.y - p0.y, p1.x - p2.x, p1.y - p2.y);
}

void MivoAppInputListener::OnKeyDown(int key) {
    InputManager* input = mInputManager;
    if (mApp == nullptr || input == nullptr)
        return;
    if (input->IsAltDown() && key == 13)
        mApp->ToggleWindowed();
    if (input->IsCtrlDown() && input->IsShiftDown() && key == 83)
        mApp->SaveScreenshot();
}

} // namespace Mivo
