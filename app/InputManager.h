// InputManager: the keyboard state the widget toolkit asks about (held keys by virtual-key code).
#pragma once

#include <algorithm>
#include <vector>

namespace Mivo {

class InputManager {
public:
    virtual ~InputManager() = default;

    virtual bool IsKeyDown(int key) {
        return std::find(mHeldKeys.begin(), mHeldKeys.end(), key) != mHeldKeys.end();
    }
    virtual bool IsAltDown() { return IsKeyDown(18); }
    virtual bool IsCtrlDown() { return IsKeyDown(17); }
    virtual bool IsShiftDown() { return IsKeyDown(16); }

protected:
    // Each key at most once, in the order of its first press.
    std::vector<int> mHeldKeys;
};

} // namespace Mivo
