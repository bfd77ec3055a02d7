// SDL events into window messages: the key table, control characters, text, mouse and window events.
#include "platform/SdlEvents.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Mivo::Platform {
namespace {

// Feeds hand-built SDL events to an SdlEventTranslator and compares the window messages it appends
// to an output vector. Keyboard events are built by one helper, another reduces the output to
// message and wParam pairs, and lParam or the window is checked apart where it matters. The
// translator carries state between Translate calls (modifiers, held mouse buttons, window origin
// and id), so the order of events within a test is part of what is tested. Output accumulates, so
// the vector is cleared wherever a step is judged alone.
SDL_Event Key(bool down, SDL_Keycode sym, SDL_Scancode sc, uint16_t mod, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Drops lParam and the window, so that a whole sequence, its order and its length are compared in
// one expectation.
std::vector<std::pair<uint32_t, uint32_t>> Msgs(const std::vector<WindowEvent>& v) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (const WindowEvent& e : v)
        out.emplace_back(e.mMessage, e.mWParam);
    return out;
}

// SDL's letter symbols are lower case while the expected codes are upper case: SDLK_a is 97, its
// key code 'A' is 65. Left and right modifiers share one code, as do both Enter keys, but keypad
// plus and minus stay apart from the main row's.
TEST(SdlEvents, VirtualKeyTable) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode sc;
        int vk;
    } cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 'A'},          {SDLK_z, SDL_SCANCODE_Z, 'Z'},
        {SDLK_0, SDL_SCANCODE_0, '0'},          {SDLK_9, SDL_SCANCODE_9, '9'},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 13}, {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27}, {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
        {SDLK_TAB, SDL_SCANCODE_TAB, 9},        {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16}, {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 17},   {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17},
        {SDLK_LALT, SDL_SCANCODE_LALT, 18},     {SDLK_RALT, SDL_SCANCODE_RALT, 18},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},     {SDLK_UP, SDL_SCANCODE_UP, 38},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},   {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
        {SDLK_F1, SDL_SCANCODE_F1, 0x70},       {SDLK_F4, SDL_SCANCODE_F4, 0x73},
        {SDLK_F12, SDL_SCANCODE_F12, 0x7B},     {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 107},
        {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 109}, {SDLK_EQUALS, SDL_SCANCODE_EQUALS, 187},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, 189},  {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
        {SDLK_HOME, SDL_SCANCODE_HOME, 36},     {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, 0x65},   {SDLK_LGUI, SDL_SCANCODE_LGUI, 0x5B},
        // A non-ASCII symbol falls back to the key's US place.
        {0x40000000 | 0x1234, SDL_SCANCODE_Q, 'Q'}, {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlEventTranslator::VirtualKey(c.sym, c.sc), c.vk) << "sym " << c.sym;
}

// A letter with Ctrl gives its place in the alphabet: 'C' is 67, less 64 makes 3, and 'V' gives
// 22. Shift changes nothing here, so Ctrl+Shift+Z is still 26.
TEST(SdlEvents, KeysAndSynthesizedControlCharacters) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode sc;
        uint16_t mod;
        std::vector<std::pair<uint32_t, uint32_t>> expected;
    } cases[] = {
        {SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, {{WM_KEYDOWN, 'C'}, {WM_CHAR, 3}}},
        {SDLK_v, SDL_SCANCODE_V, KMOD_RCTRL, {{WM_KEYDOWN, 'V'}, {WM_CHAR, 22}}},
        {SDLK_x, SDL_SCANCODE_X, KMOD_LCTRL, {{WM_KEYDOWN, 'X'}, {WM_CHAR, 24}}},
        {SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL | KMOD_LSHIFT, {{WM_KEYDOWN, 'Z'}, {WM_CHAR, 26}}},
        {SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, {{WM_KEYDOWN, 'A'}, {WM_CHAR, 1}}},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, {{WM_KEYDOWN, 8}, {WM_CHAR, 8}}},
        {SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT, {{WM_KEYDOWN, 9}, {WM_CHAR, 9}}},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 0, {{WM_KEYDOWN, 13}, {WM_CHAR, 13}}},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, {{WM_KEYDOWN, 27}, {WM_CHAR, 27}}},
        // Letters without Ctrl come as text input, not from the key.
        {SDLK_a, SDL_SCANCODE_A, 0, {{WM_KEYDOWN, 'A'}}},
        // Alt makes system keys and no character; Alt+Enter, Alt+F4.
        {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, {{WM_SYSKEYDOWN, 13}}},
        {SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT, {{WM_SYSKEYDOWN, 0x73}}},
        {SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, {{WM_SYSKEYDOWN, 18}}},
        {SDLK_F10, SDL_SCANCODE_F10, 0, {{WM_SYSKEYDOWN, 0x79}}},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL, {{WM_KEYDOWN, 17}}},
    };
    for (const Case& c : cases) {
        // A fresh translator for each case, so a modifier held in one row cannot reach the next.
        SdlEventTranslator t;
        std::vector<WindowEvent> out;
        t.Translate(Key(true, c.sym, c.sc, c.mod), out);
        EXPECT_EQ(Msgs(out), c.expected) << "sym " << c.sym << " mod " << c.mod;
    }
    SdlEventTranslator t;
    std::vector<WindowEvent> out;
    t.Translate(Key(false, SDLK_a, SDL_SCANCODE_A, 0), out);
    // The modifier mask is already 0 when Alt itself comes up, so the system message has to follow
    // from the key and not from the mask.
    t.Translate(Key(false, SDLK_LALT, SDL_SCANCODE_LALT, 0), out);
    EXPECT_EQ(Msgs(out), (std::vector<std::pair<uint32_t, uint32_t>>{{WM_KEYUP, 'A'}, {WM_SYSKEYUP, 18}}));
    EXPECT_NE(static_cast<uint32_t>(out[0].mLParam) & 0x80000000u, 0u); // transition bit of a release
}

TEST(SdlEvents, TextBecomesWholeCharacters) {
    SdlEventTranslator t;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // One character each of one, two, three and four UTF-8 bytes. The last must arrive as the
    // single value 0x1F600, not as two UTF-16 halves.
    std::strcpy(e.text.text, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"); // a é € 😀
    std::vector<WindowEvent> out;
    t.Translate(e, out);
    EXPECT_EQ(Msgs(out), (std::vector<std::pair<uint32_t, uint32_t>>{
                             {WM_CHAR, 'a'}, {WM_CHAR, 0xE9}, {WM_CHAR, 0x20AC}, {WM_CHAR, 0x1F600}}));

    // While Ctrl is held the key already made its control character; AltGr (Ctrl+Alt) types.
    out.clear();
    // A text event carries no modifiers, so the translator has to remember them from key events.
    // This press only sets that state; its own message is cleared away.
    t.Translate(Key(true, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL), out);
    out.clear();
    std::strcpy(e.text.text, "c");
    t.Translate(e, out);
    EXPECT_TRUE(out.empty());
    t.Translate(Key(true, SDLK_RALT, SDL_SCANCODE_RALT, KMOD_LCTRL | KMOD_RALT), out);
    out.clear();
    std::strcpy(e.text.text, "@");
    t.Translate(e, out);
    EXPECT_EQ(Msgs(out), (std::vector<std::pair<uint32_t, uint32_t>>{{WM_CHAR, '@'}}));

    // Broken bytes make no character; what follows them still does.
    out.clear();
    // Ctrl never gets a release of its own here: the empty mask on this event ends both modifiers.
    // Were Ctrl still held with Alt gone, the 'x' below would be dropped like the 'c' above.
    t.Translate(Key(false, SDLK_RALT, SDL_SCANCODE_RALT, 0), out);
    out.clear();
    // 0xFF starts no character, 0xC3 lacks its second byte, and the last sequence stops one byte
    // short. The 'x' directly after 0xC3 must not be swallowed as its missing byte.
    std::strcpy(e.text.text, "\xFF\xC3x\xF0\x9F\x98");
    t.Translate(e, out);
    EXPECT_EQ(Msgs(out), (std::vector<std::pair<uint32_t, uint32_t>>{{WM_CHAR, 'x'}}));
}

TEST(SdlEvents, MouseHasNoDoubleClicksAndWheelInScreenCoordinates) {
    SdlEventTranslator t;
    t.SetWindowOrigin(100, 50);
    std::vector<WindowEvent> out;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // SDL counts this as the second click, yet a plain button-down message is expected.
    e.button.clicks = 2;
    e.button.x = 10;
    // Negative, as when the pointer is above the client area: the 16-bit half of lParam must be
    // read back with its sign, or -3 would come out as 65533.
    e.button.y = -3;
    t.Translate(e, out);
    e.type = SDL_MOUSEBUTTONUP;
    t.Translate(e, out);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    t.Translate(e, out);
    e.button.button = SDL_BUTTON_MIDDLE;
    t.Translate(e, out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].mMessage, WM_LBUTTONDOWN);
    EXPECT_EQ(out[0].mWParam, MK_LBUTTON);
    EXPECT_EQ(LowWordSigned(out[0].mLParam), 10);
    EXPECT_EQ(HighWordSigned(out[0].mLParam), -3);
    EXPECT_EQ(out[1].mMessage, WM_LBUTTONUP);
    // wParam holds the buttons down after the event, so the released button is no longer in it.
    EXPECT_EQ(out[1].mWParam, 0u);
    EXPECT_EQ(out[2].mMessage, WM_RBUTTONDOWN);
    EXPECT_EQ(out[3].mMessage, WM_MBUTTONDOWN);
    // The right button was pressed and never released, so it is still held when the middle one
    // goes down.
    EXPECT_EQ(out[3].mWParam, MK_RBUTTON | MK_MBUTTON);

    out.clear();
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = -1;
    w.wheel.mouseX = 7;
    w.wheel.mouseY = 8;
    t.Translate(w, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].mMessage, WM_MOUSEWHEEL);
    // One notch is 120, and turning towards the user is negative; the value sits in the upper half
    // of wParam.
    EXPECT_EQ(HighWordSigned(static_cast<int32_t>(out[0].mWParam)), -120);
    // The window origin is added for the wheel only: 100 + 7 = 107 and 50 + 8 = 58, while the
    // button press above kept its client position of 10 and -3.
    EXPECT_EQ(LowWordSigned(out[0].mLParam), 107);
    EXPECT_EQ(HighWordSigned(out[0].mLParam), 58);
}

TEST(SdlEvents, WindowEvents) {
    SdlEventTranslator t;
    int dummy = 0;
    // Only the address of dummy matters: it stands as the window handle that each message must
    // carry, and 7 is the SDL id events are matched against.
    t.SetWindow(&dummy, 7);
    struct Case {
        uint8_t event;
        std::vector<std::pair<uint32_t, uint32_t>> expected;
    } cases[] = {
        {SDL_WINDOWEVENT_CLOSE, {{WM_CLOSE, 0}}},
        {SDL_WINDOWEVENT_MINIMIZED, {{WM_SIZE, SIZE_MINIMIZED}}},
        {SDL_WINDOWEVENT_RESTORED, {{WM_SIZE, SIZE_RESTORED}}},
        {SDL_WINDOWEVENT_FOCUS_GAINED, {{WM_ACTIVATEAPP, 1}}},
        {SDL_WINDOWEVENT_FOCUS_LOST, {{WM_KILLFOCUS, 0}, {WM_ACTIVATEAPP, 0}}},
        {SDL_WINDOWEVENT_MOVED, {{WM_MOVE, 0}}},
        {SDL_WINDOWEVENT_ENTER, {}},
    };
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = 7;
        e.window.event = c.event;
        std::vector<WindowEvent> out;
        t.Translate(e, out);
        EXPECT_EQ(Msgs(out), c.expected) << int(c.event);
        for (const WindowEvent& m : out)
            EXPECT_EQ(m.mWindow, &dummy);
        // Another window's events are not ours.
        e.window.windowID = 8;
        // The vector must be emptied first, or the messages of the matching window would hide
        // whether this event added any.
        out.clear();
        t.Translate(e, out);
        EXPECT_TRUE(out.empty());
    }
    // A quit event names no window, so it is not filtered by id; it asks to close just as the
    // window's own close event does.
    SDL_Event q{};
    q.type = SDL_QUIT;
    std::vector<WindowEvent> out;
    t.Translate(q, out);
    EXPECT_EQ(Msgs(out), (std::vector<std::pair<uint32_t, uint32_t>>{{WM_CLOSE, 0}}));
}

} // namespace
} // namespace Mivo::Platform
