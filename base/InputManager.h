// InputManager: turns keyboard and mouse events into calls on its listeners, in the order they were
// added; keeps the held keys and buttons, the input lock and the mouse position in scene and display
// coordinates.
#pragma once

#include "base/InputListener.h"
#include "base/MivoVector.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Mivo {

class Widget;
class IZoomManager;

class InputManager {
public:
    InputManager() = default;
    virtual ~InputManager() = default;

    // Dispatchers: each walks the listeners from the first to the last.
    virtual void KeyDown(int key);
    virtual void KeyUp(int key);
    virtual void KeyChar(int ch);
    virtual void MouseMove(float x, float y, float displayX, float displayY);
    virtual void LeftButtonDown();
    virtual void LeftButtonUp();
    virtual void MiddleButtonDown();
    virtual void MiddleButtonUp();
    virtual void RightButtonDown();
    virtual void RightButtonUp();
    virtual void LeftDoubleClick();
    virtual void MiddleDoubleClick();
    virtual void RightDoubleClick();
    virtual void MouseWheel(float notches);
    virtual void MouseEnterWindow();
    virtual void MouseLeaveWindow();
    virtual void ScrollGesture(float x, float y, float dx, float dy, float ex, float ey);

    virtual void PollMouse() {}
    // Scene coordinates.
    virtual void SetMousePosition(float x, float y);
    virtual MivoVector2 GetMousePosition() const { return MivoVector2(mMouseX, mMouseY); }
    // Display coordinates.
    virtual MivoVector2 GetGameMousePosition() const { return MivoVector2(mDisplayX, mDisplayY); }
    virtual void LockInput();
    virtual void UnlockInput();
    virtual bool IsKeyDown(int key) {
        return std::find(mHeldKeys.begin(), mHeldKeys.end(), key) != mHeldKeys.end();
    }
    virtual void ResetInput();
    virtual bool IsMouseInWindow() { return mMouseInWindow; }
    virtual bool IsAltDown() { return IsKeyDown(18); }
    virtual bool IsCtrlDown() { return IsKeyDown(17); }
    virtual bool IsShiftDown() { return IsKeyDown(16); }
    virtual void ReleaseAll();
    virtual bool IsAnyButtonDown() { return mLeftDown || mMiddleDown || mRightDown; }
    virtual void BeginTextInput(Widget* /*widget*/) {}
    virtual void TextInputHook(int /*a*/, int /*b*/) {}
    virtual void EndTextInput() {}

    void AddListener(const std::shared_ptr<InputListenerInterface>& listener);
    void RemoveListener(const std::shared_ptr<InputListenerInterface>& listener);
    const std::vector<std::shared_ptr<InputListenerInterface>>& GetListeners() const { return mListeners; }

    bool IsInputLocked() const { return mInputLocked; }
    // The zoom manager that converts positions; by default the System's.
    void SetZoomManager(std::shared_ptr<IZoomManager> zoom) { mZoom = std::move(zoom); }
    const std::vector<int>& GetHeldKeys() const { return mHeldKeys; }

protected:
    // The InputManager behaviour of SetMousePosition, without any system cursor movement.
    void StoreMousePosition(float x, float y);
    std::shared_ptr<IZoomManager> Zoom() const;

    std::vector<std::shared_ptr<InputListenerInterface>> mListeners;
    float mMouseX = 0.0f;
    float mMouseY = 0.0f;
    float mDisplayX = 0.0f;
    float mDisplayY = 0.0f;
    bool mInputLocked = false;
    bool mMouseInWindow = false;
    // Each key at most once, in the order of its first press.
    std::vector<int> mHeldKeys;
    bool mLeftDown = false;
    bool mMiddleDown = false;
    bool mRightDown = false;
    std::shared_ptr<IZoomManager> mZoom;
};

} // namespace Mivo
