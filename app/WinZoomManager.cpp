// WinZoomManager and its key listener.
#include "app/WinZoomManager.h"

namespace Mivo {

// Sets up zooming over a 1024 x 768 area and lets keys pan and zoom it. Setup enables the
// transform before the base Setup, because the matrices built there stay identity otherwise.
void WinZoomManager::Setup() {
    mTransformEnabled = true;
    IZoomManager::Setup();
}

void WinZoomManager::GetWindowedSize(int& w, int& h) {
    w = 1024;
    h = 768;
}

ZoomViewDescription WinZoomManager::GetDefaultView() {
    ZoomViewDescription d;
    d.mCloseUp = ZoomRect(0, 0, 1024, 768);
    d.mFull = ZoomRect(0, 0, 1024, 768);
    return d;
}

void WinZoomInputListener::OnKeyDown(int key) {
    IZoomManager* zoom = mZoomManager;
    if (zoom == nullptr)
        return;
    float cx = 0.0f;
    float cy = 0.0f;
    zoom->GetCenter(cx, cy);
    switch (key) {
    case 37: zoom->SetCenter(cx - 5.0f, cy); break;
    case 38: zoom->SetCenter(cx, cy - 5.0f); break;
    case 39: zoom->SetCenter(cx + 5.0f, cy); break;
    case 40: zoom->SetCenter(cx, cy + 5.0f); break;
    // SetZoom clamps to 0..1, so holding the key stops at the close-up after about twenty steps.
    case 43: case 61: case 107: case 187: zoom->SetZoom(zoom->GetZoom() + 0.05); break;
    case 45: case 95: case 109: case 189: zoom->SetZoom(zoom->GetZoom() - 0.05); break;
    default: return;
    }
    // SetCenter and SetZoom leave the matrices untouched; this rebuilds them.
    zoom->Recalculate();
}

} // namespace Mivo
