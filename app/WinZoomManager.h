// WinZoomManager: the zoom manager of the Windows build (windowed size 1024 x 768, the whole game
// area as default view) and WinZoomInputListener, its arrow-key panning and +/- zooming.
#pragma once

#include "base/IZoomManager.h"
#include "base/InputListener.h"

namespace Mivo {

class WinZoomManager : public IZoomManager {
public:
    void Setup() override;
    void GetWindowedSize(int& w, int& h) override;
    ZoomViewDescription GetDefaultView() override;
};

class WinZoomInputListener : public InputListenerInterface {
public:
    explicit WinZoomInputListener(IZoomManager* zoom) : mZoomManager(zoom) {}
    void OnKeyDown(int key) override;

private:
    IZoomManager* mZoomManager;
};

} // namespace Mivo
