// StandInApp: a small stand-in application for widget tests. It installs itself as the System with
// recording cursor, input and zoom managers, and owns a WidgetManager sized to the 1024x768 game area.
#pragma once

#include "app/IApplication.h"
#include "app/ICursorManager.h"
#include "app/IZoomManager.h"
#include "app/InputManager.h"
#include "app/System.h"

#include <memory>
#include <vector>

namespace Mivo {

class WidgetManager;

// Remembers every cursor that was made current.
class StandInCursorManager : public ICursorManager {
public:
    void SetCursor(int id) override {
        ICursorManager::SetCursor(id);
        mCursorCalls.push_back(id);
    }
    std::vector<int> mCursorCalls;
};

class StandInInputManager : public InputManager {
public:
    void Hold(int key);
    void Release(int key);
};

// Display = (scene - offset) * scale; the identity until a test sets it.
class StandInZoomManager : public IZoomManager {
public:
    MivoVector2 SceneToDisplay(float x, float y) override;
    MivoTransform2D GetViewTransform() override;

    float mScale = 1.0f;
    float mOffsetX = 0.0f;
    float mOffsetY = 0.0f;
};

class StandInApplication : public IApplication {
public:
    void ApplyWidgetZoomView(Widget* widget) override { mZoomViewWidgets.push_back(widget); }
    std::vector<Widget*> mZoomViewWidgets;
};

class StandInApp : public System {
public:
    StandInApp();
    ~StandInApp() override;

    WidgetManager& Manager() { return *mManager; }
    StandInCursorManager& Cursors() { return *mCursors; }
    StandInInputManager& Input() { return *mInput; }
    StandInZoomManager& Zoom() { return *mZoom; }
    StandInApplication& App() { return *mApp; }

private:
    System* mPrevious;
    std::shared_ptr<StandInApplication> mApp;
    std::shared_ptr<StandInCursorManager> mCursors;
    std::shared_ptr<StandInInputManager> mInput;
    std::shared_ptr<StandInZoomManager> mZoom;
    std::shared_ptr<WidgetManager> mManager;
};

} // namespace Mivo
