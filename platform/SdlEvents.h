// SdlEventTranslator: SDL events into window messages with Windows message numbers, virtual-key
// codes and whole characters, synthesizing the control characters SDL does not send as text.
#pragma once

#include "platform/WindowEvent.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Mivo::Platform {

class SdlEventTranslator {
public:
    // window: the handle put into every message; windowId: SDL's id of that window (0 takes all).
    void SetWindow(void* window, uint32_t windowId) {
        mWindow = window;
        mWindowId = windowId;
    }
    // Client-area origin on the screen, for the screen coordinates of wheel messages.
    void SetWindowOrigin(int x, int y) {
        mOriginX = x;
        mOriginY = y;
    }

    // Appends the messages one event makes (none for events the game does not use).
    void Translate(const SDL_Event& e, std::vector<WindowEvent>& out);

    // The virtual-key code of a key (0 when there is none); the modifier keys answer 16, 17, 18.
    static int VirtualKey(SDL_Keycode sym, SDL_Scancode scancode);
    // The character a key press makes that SDL does not send as text (0 when none).
    static int ControlCharacter(int virtualKey, uint16_t mod);

private:
    bool ForUs(uint32_t windowId) const { return mWindowId == 0 || windowId == 0 || windowId == mWindowId; }
    void Push(std::vector<WindowEvent>& out, uint32_t message, uint32_t wParam, int32_t lParam) const;
    uint32_t MouseKeyFlags(uint32_t buttons) const;

    void* mWindow = nullptr;
    uint32_t mWindowId = 0;
    int mOriginX = 0;
    int mOriginY = 0;
    uint16_t mMod = 0;         // modifiers after the last key event
    uint32_t mButtons = 0;     // MK_ flags of the held buttons
};

} // namespace Mivo::Platform
