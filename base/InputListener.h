// InputListenerInterface: receives every key, character and mouse event the input manager dispatches;
// every operation is empty by default.
#pragma once

namespace Mivo {

class InputManager;

class InputListenerInterface {
public:
    virtual ~InputListenerInterface() = default;

    virtual void OnKeyDown(int /*key*/) {}
    virtual void OnKeyUp(int /*key*/) {}
    // One character, whole: wide characters hold every code point.
    virtual void OnKeyChar(int /*ch*/) {}
    // Scene position, then display position.
    virtual void OnMouseMove(float /*x*/, float /*y*/, float /*displayX*/, float /*displayY*/) {}
    virtual void OnLeftButtonDown() {}
    virtual void OnLeftButtonUp() {}
    virtual void OnMiddleButtonDown() {}
    virtual void OnMiddleButtonUp() {}
    virtual void OnRightButtonDown() {}
    virtual void OnRightButtonUp() {}
    virtual void OnLeftDoubleClick() {}
    virtual void OnMiddleDoubleClick() {}
    virtual void OnRightDoubleClick() {}
    // Notches of 120 units, positive when turned forward.
    virtual void OnMouseWheel(float /*notches*/) {}
    virtual void OnMouseEnterWindow() {}
    virtual void OnMouseLeaveWindow() {}
    virtual void OnScrollGesture(float /*x*/, float /*y*/, float /*dx*/, float /*dy*/, float /*ex*/, float /*ey*/) {}

    InputManager* GetInputManager() const { return mInputManager; }
    void SetInputManager(InputManager* manager) { mInputManager = manager; }

protected:
    InputManager* mInputManager = nullptr;
};

} // namespace Mivo
