// The application's two standing listeners: WidgManInputListener hands every event to the widget
// manager, MivoAppInputListener watches Alt+Enter and Ctrl+Shift+S.
#pragma once

#include "base/InputListener.h"

#include <memory>

namespace Mivo {

class WidgetManager;
class IApplication;

class WidgManInputListener : public InputListenerInterface {
public:
    // Held weakly: the input manager shares ownership of this listener, and a strong pointer here
    // would keep the widget manager alive after MivoAppBase::Shutdown lets go of it.
    explicit WidgManInputListener(const std::shared_ptr<WidgetManager>& manager) : mWidgetManager(manager) {}

    void OnKeyDown(int key) override;
    void OnKeyUp(int key) override;
    void OnKeyChar(int ch) override;
    void OnMouseMove(float x, float y, float displayX, float displayY) override;
    void OnLeftButtonDown() override;
    void OnLeftButtonUp() override;
    void OnMiddleButtonDown() override;
    void OnMiddleButtonUp() override;
    void OnRightButtonDown() override;
    void OnRightButtonUp() override;
    void OnLeftDoubleClick() override;
    void OnRightDoubleClick() override;
    void OnMouseWheel(float notches) override;
    void OnMouseLeaveWindow() override;
    void OnScrollGesture(float x, float y, float dx, float dy, float ex, float ey) override;

private:
    // The code names the button: 1 left, 3 middle, -1 right, and for presses also 2 and -2 for
    // left and right double clicks.
    void Down(int code);
    void Up(int code);

    std::weak_ptr<WidgetManager> mWidgetManager;
    // Window position of the last mouse move; a button event before the first move is placed at 0,
    // 0.
    float mX = 0.0f;
    float mY = 0.0f;
    float mDisplayX = 0.0f;
    float mDisplayY = 0.0f;
};

class MivoAppInputListener : public InputListenerInterface {
public:
    explicit MivoAppInputListener(IApplication* app) : mApp(app) {}
    void OnKeyDown(int key) override;

private:
    // Borrowed, not owned: it must stay valid as long as key events reach this listener. Null
    // makes OnKeyDown do nothing.
    IApplication* mApp;
};

} // namespace Mivo
