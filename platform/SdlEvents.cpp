// SdlEventTranslator: the key table, control characters and the message for each SDL event.
#include "platform/SdlEvents.h"

#include "platform/Utf8Text.h"

namespace Mivo::Platform {

// Turns one SDL event into zero or more window messages, appended to the caller's vector.
// Translate drops events of other windows, then sends a key through VirtualKey and, on a press,
// ControlCharacter, so one press can give both a key message and a WM_CHAR; printable text comes
// from SDL_TEXTINPUT instead. Modifiers, held buttons and the window origin are kept between
// events: text, mouse and wheel messages read what earlier key, button and move events left
// behind, so events must be fed in the order SDL gives them.
int SdlEventTranslator::VirtualKey(SDL_Keycode sym, SDL_Scancode scancode) {
    if (sym >= SDLK_a && sym <= SDLK_z)
        return 'A' + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return '0' + (sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return VK_F1 + (sym - SDLK_F1);
    // SDL's codes for F13 to F24 do not follow directly on F12, so they need a range of their own,
    // while the virtual keys run on: F14 gives VK_F1 + 12 + 1.
    if (sym >= SDLK_F13 && sym <= SDLK_F24)
        return VK_F1 + 12 + (sym - SDLK_F13);
    // Left and right modifiers fold into one code, and so do the two Enter keys. Keypad digits map
    // to the VK_NUMPAD codes whatever Num Lock says, because the modifiers are not looked at here.
    switch (sym) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_RETURN2: return VK_RETURN;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LGUI: return VK_LWIN;
    case SDLK_RGUI: return VK_RWIN;
    case SDLK_APPLICATION: return VK_APPS;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_1: return VK_NUMPAD0 + 1;
    case SDLK_KP_2: return VK_NUMPAD0 + 2;
    case SDLK_KP_3: return VK_NUMPAD0 + 3;
    case SDLK_KP_4: return VK_NUMPAD0 + 4;
    case SDLK_KP_5: return VK_NUMPAD0 + 5;
    case SDLK_KP_6: return VK_NUMPAD0 + 6;
    case SDLK_KP_7: return VK_NUMPAD0 + 7;
    case SDLK_KP_8: return VK_NUMPAD0 + 8;
    case SDLK_KP_9: return VK_NUMPAD0 + 9;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: case SDLK_PLUS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    default: break;
    }
    // Keys whose symbol is not ASCII on this layout: fall back to the key's place on a US keyboard.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    // SDL numbers the top row 1 to 9 and then 0, so 0 needs its own test below. On a French layout
    // the second key of that row has the symbol é, misses the table and still gives '2'.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0)
        return '0';
    // Translate takes 0 as "no such key" and sends no message.
    return 0;
}

// Works on the virtual key, not the symbol, so the result is the same on each layout that maps to
// that key. Alt is tested first, which also keeps AltGr (Ctrl with Alt) from making a control
// character next to its text.
int SdlEventTranslator::ControlCharacter(int vk, uint16_t mod) {
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool alt = (mod & KMOD_ALT) != 0;
    if (alt)
        return 0; // Alt combinations make system characters, which the game does not take
    if (ctrl) {
        // Letters give codes 1 to 26: Ctrl+C is 67 - 65 + 1 = 3.
        if (vk >= 'A' && vk <= 'Z')
            return vk - 'A' + 1;
        switch (vk) {
        case VK_BACK: return 127;
        case VK_RETURN: return 10;
        case VK_ESCAPE: return 27;
        default: return 0;
        }
    }
    switch (vk) {
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    default: return 0;
    }
}

// Stamps the message with mWindow, the handle last given to SetWindow.
void SdlEventTranslator::Push(std::vector<WindowEvent>& out, uint32_t message, uint32_t wParam,
                              int32_t lParam) const {
    out.push_back(MakeWindowEvent(mWindow, message, wParam, lParam));
}

// Adds Shift and Ctrl to the button flags. They come from mMod, so they are as fresh as the last
// key event of this window: left button held with Shift gives MK_LBUTTON | MK_SHIFT = 5.
uint32_t SdlEventTranslator::MouseKeyFlags(uint32_t buttons) const {
    uint32_t flags = buttons;
    if (mMod & KMOD_SHIFT)
        flags |= MK_SHIFT;
    if (mMod & KMOD_CTRL)
        flags |= MK_CONTROL;
    return flags;
}

// Answers 0 for further buttons such as the side ones, which makes Translate drop their events.
static uint32_t ButtonFlag(uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return MK_LBUTTON;
    case SDL_BUTTON_RIGHT: return MK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return MK_MBUTTON;
    default: return 0;
    }
}

void SdlEventTranslator::Translate(const SDL_Event& e, std::vector<WindowEvent>& out) {
    switch (e.type) {
    // This event carries no window id, so there is no ForUs test.
    case SDL_QUIT:
        Push(out, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT: {
        if (!ForUs(e.window.windowID))
            break;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Push(out, WM_CLOSE, 0, 0); break;
        // The origin is stored because wheel events arrive in client coordinates and leave in
        // screen coordinates.
        case SDL_WINDOWEVENT_MOVED:
            mOriginX = e.window.data1;
            mOriginY = e.window.data2;
            Push(out, WM_MOVE, 0, MakeLParam(e.window.data1, e.window.data2));
            break;
        case SDL_WINDOWEVENT_MINIMIZED: Push(out, WM_SIZE, SIZE_MINIMIZED, 0); break;
        // Both send a size of 0 in lParam; the real size travels with
        // SDL_WINDOWEVENT_SIZE_CHANGED.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: Push(out, WM_SIZE, SIZE_RESTORED, 0); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Push(out, WM_SIZE, SIZE_RESTORED, MakeLParam(e.window.data1, e.window.data2));
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Push(out, WM_ACTIVATEAPP, 1, 0); break;
        // Two messages, and their order is fixed: focus goes first, then the application turns
        // inactive.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Push(out, WM_KILLFOCUS, 0, 0);
            Push(out, WM_ACTIVATEAPP, 0, 0);
            break;
        case SDL_WINDOWEVENT_EXPOSED: Push(out, WM_PAINT, 0, 0); break;
        default: break;
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (!ForUs(e.key.windowID))
            break;
        const bool down = e.type == SDL_KEYDOWN;
        // Stored before the key is looked up, so a key without a virtual code still refreshes the
        // modifiers that mouse and text events use.
        mMod = e.key.keysym.mod;
        const int vk = VirtualKey(e.key.keysym.sym, e.key.keysym.scancode);
        if (vk == 0)
            break;
        // Releasing Alt may already have cleared KMOD_ALT, so the key itself is tested too;
        // otherwise its release would go out as a plain WM_KEYUP.
        const bool alt = (mMod & KMOD_ALT) != 0 || vk == VK_MENU;
        const bool sys = alt || vk == VK_F10;
        // Follows the Windows lParam layout: repeat count 1 in the low word, scancode from bit 16,
        // Alt in bit 29, "was down before" in bit 30, "being released" in bit 31. The scancode is
        // SDL's own number: A is 4, so its first press gives 0x00040001 and its release
        // 0xC0040001.
        uint32_t lp = 1u | ((static_cast<uint32_t>(e.key.keysym.scancode) & 0xFFu) << 16);
        if (alt)
            lp |= 1u << 29;
        if (!down)
            lp |= (1u << 30) | (1u << 31);
        else if (e.key.repeat)
            lp |= 1u << 30;
        const uint32_t msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
        Push(out, msg, static_cast<uint32_t>(vk), static_cast<int32_t>(lp));
        // The character follows its key-down, and a held key repeats both.
        if (down) {
            const int ch = ControlCharacter(vk, mMod);
            if (ch != 0)
                Push(out, WM_CHAR, static_cast<uint32_t>(ch), static_cast<int32_t>(lp));
        }
        break;
    }
    case SDL_TEXTINPUT: {
        if (!ForUs(e.text.windowID))
            break;
        // Ctrl+letter already made its control character; Ctrl with Alt is AltGr and types text.
        if ((mMod & KMOD_CTRL) != 0 && (mMod & KMOD_ALT) == 0)
            break;
        // One message per character: wide characters hold any code point whole. Broken bytes make none.
        const std::string text = e.text.text;
        // There is no increment here: DecodeUtf8Char takes i by reference and must move it
        // forward, also over broken bytes, or the loop would not end. Codes below 32 and 127 are
        // left out, since ControlCharacter supplies those on the key press.
        for (size_t i = 0; i < text.size();) {
            uint32_t c = 0;
            if (DecodeUtf8Char(text, i, c) && c >= 32 && c != 127)
                Push(out, WM_CHAR, c, 1);
        }
        break;
    }
    // Mouse events that SDL makes up from touches are skipped, here and in the button and wheel
    // cases.
    case SDL_MOUSEMOTION:
        if (!ForUs(e.motion.windowID) || e.motion.which == SDL_TOUCH_MOUSEID)
            break;
        Push(out, WM_MOUSEMOVE, MouseKeyFlags(mButtons), MakeLParam(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (!ForUs(e.button.windowID) || e.button.which == SDL_TOUCH_MOUSEID)
            break;
        const uint32_t flag = ButtonFlag(e.button.button);
        if (flag == 0)
            break;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // Updated before the message is built, so a press includes its own button in the flags and
        // a release no longer does.
        if (down)
            mButtons |= flag;
        else
            mButtons &= ~flag;
        uint32_t msg = 0;
        // Every press is a plain button-down: the window class asks for no double clicks.
        if (flag == MK_LBUTTON)
            msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        else if (flag == MK_RBUTTON)
            msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        else
            msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        Push(out, msg, MouseKeyFlags(mButtons), MakeLParam(e.button.x, e.button.y));
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (!ForUs(e.wheel.windowID) || e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.y == 0)
            break;
        // One notch is WHEEL_DELTA (120). The sign is turned back when the system reports flipped
        // scrolling, so the direction does not depend on that setting.
        int delta = e.wheel.y * WHEEL_DELTA;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            delta = -delta;
        // Flags go in the low word, the signed distance in the high word: two notches down are
        // -240, stored as 0xFF10, which the reader must take as a signed 16-bit value.
        const uint32_t wp = (MouseKeyFlags(mButtons) & 0xFFFFu) | ((static_cast<uint32_t>(delta) & 0xFFFFu) << 16);
        // Wheel messages carry screen coordinates.
        Push(out, WM_MOUSEWHEEL, wp, MakeLParam(mOriginX + e.wheel.mouseX, mOriginY + e.wheel.mouseY));
        break;
    }
    default:
        break;
    }
}

} // namespace Mivo::Platform
