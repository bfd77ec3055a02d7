// WindowEvent: one queued window message, with the Windows message numbers, virtual-key codes and
// mouse-key flags our platform layer produces, so the main loop and input manager read them as on Windows.
#pragma once

#include <cstdint>

namespace Mivo {

// Carries input and window state as Windows-style messages: a number saying what happened and two
// parameters whose meaning depends on that number. MakeWindowEvent fills in the target and the
// message, leaving time and point at zero for the caller to set. Parameters holding two values are
// packed by MakeLParam and taken apart by the word helpers, where the reader must choose the
// signed or unsigned form. The constants keep their Win32 values, so comparisons and ranges
// written for Windows hold.
struct WindowEvent {
    void* mWindow = nullptr;
    uint32_t mMessage = 0;
    uint32_t mWParam = 0;
    int32_t mLParam = 0;
    uint32_t mTime = 0;
    int32_t mPointX = 0;
    int32_t mPointY = 0;
};

inline WindowEvent MakeWindowEvent(void* window, uint32_t message, uint32_t wParam, int32_t lParam) {
    WindowEvent e;
    e.mWindow = window;
    e.mMessage = message;
    e.mWParam = wParam;
    e.mLParam = lParam;
    return e;
}

// Packing helpers for the two 16-bit halves of a message parameter.
inline int32_t MakeLParam(int lo, int hi) {
    // Both halves are masked, as the sign bits of a negative lo would otherwise overwrite hi.
    // MakeLParam(-5, 300) gives 0x012CFFFB.
    return static_cast<int32_t>((static_cast<uint32_t>(lo) & 0xFFFFu) | ((static_cast<uint32_t>(hi) & 0xFFFFu) << 16));
}
// The cast through int16_t brings the sign back: 0xFFFB reads as -5, as needed for coordinates
// left of or above the origin.
inline int LowWordSigned(int32_t v) { return static_cast<int16_t>(static_cast<uint32_t>(v) & 0xFFFFu); }
inline int HighWordSigned(int32_t v) { return static_cast<int16_t>((static_cast<uint32_t>(v) >> 16) & 0xFFFFu); }
inline int LowWord(uint32_t v) { return static_cast<int>(v & 0xFFFFu); }
// Unsigned: a half holding -120 reads here as 65416, so a signed amount such as a wheel turn needs
// HighWordSigned.
inline int HighWord(uint32_t v) { return static_cast<int>((v >> 16) & 0xFFFFu); }

// Window messages.
constexpr uint32_t WM_MOVE = 0x0003;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_ENABLE = 0x000A;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
// On Windows this one asks whether the session may end, and WM_ENDSESSION then tells the outcome.
constexpr uint32_t WM_QUERYENDSESSION = 0x0011;
constexpr uint32_t WM_QUERYOPEN = 0x0013;
constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_SYSCOLORCHANGE = 0x0015;
constexpr uint32_t WM_ENDSESSION = 0x0016;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_DISPLAYCHANGE = 0x007E;
constexpr uint32_t WM_NCLBUTTONDOWN = 0x00A1;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
// The wParam is a character code here, but a virtual-key code in WM_KEYDOWN: 0x70 is 'p' in one
// and VK_F1 in the other.
constexpr uint32_t WM_CHAR = 0x0102;
// Windows sends the SYS forms for keys pressed with Alt held, and for F10, so a handler of
// WM_KEYDOWN alone misses them.
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_SYSCHAR = 0x0106;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_TIMER = 0x0113;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
// On Windows this replaces the second button-down of a double click, so code that tracks presses
// must treat it as a press too.
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
// The message between instances ("Notify" + product name); one fixed number here.
constexpr uint32_t WM_APP_NOTIFY = 0xC000;

// wParam of WM_SIZE.
constexpr uint32_t SIZE_RESTORED = 0;
constexpr uint32_t SIZE_MINIMIZED = 1;
// wParam of WM_SYSCOMMAND.
constexpr uint32_t SC_SCREENSAVE = 0xF140;
// Windows uses the low four bits of a WM_SYSCOMMAND wParam itself; mask with 0xFFF0 before
// comparing.
constexpr uint32_t SC_MONITORPOWER = 0xF170;
// The one window timer.
constexpr uint32_t kMainTimerId = 100;

// Mouse-key flags in the wParam of mouse messages.
constexpr uint32_t MK_LBUTTON = 0x0001;
constexpr uint32_t MK_RBUTTON = 0x0002;
// The flags are single bits and combine: Shift with the left button is 0x0005.
constexpr uint32_t MK_SHIFT = 0x0004;
constexpr uint32_t MK_CONTROL = 0x0008;
constexpr uint32_t MK_MBUTTON = 0x0010;
// One notch of the wheel; a turn is a signed multiple or fraction of it.
constexpr int WHEEL_DELTA = 120;

// Virtual-key codes.
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
// The Alt key.
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
// Page Up, with VK_NEXT as Page Down.
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
// '0'..'9' are 0x30..0x39, 'A'..'Z' are 0x41..0x5A.
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_APPS = 0x5D;
constexpr int VK_NUMPAD0 = 0x60; // ..VK_NUMPAD9 0x69
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
// 0x6C is skipped, so the keypad operators are not one unbroken range.
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
// Function keys count up from here: F10 is 0x70 + 9 = 0x79.
constexpr int VK_F1 = 0x70; // ..VK_F24 0x87
constexpr int VK_F4 = 0x73;
constexpr int VK_F10 = 0x79;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
// The sided codes differ from VK_SHIFT, VK_CONTROL and VK_MENU, so a test for one form does not
// match the other.
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;
// The characters noted beside the OEM codes are those of a US keyboard; other layouts may put
// different ones on these keys.
constexpr int VK_OEM_1 = 0xBA;      // ;:
constexpr int VK_OEM_PLUS = 0xBB;   // =+
constexpr int VK_OEM_COMMA = 0xBC;
constexpr int VK_OEM_MINUS = 0xBD;
constexpr int VK_OEM_PERIOD = 0xBE;
constexpr int VK_OEM_2 = 0xBF;      // /?
constexpr int VK_OEM_3 = 0xC0;      // `~
constexpr int VK_OEM_4 = 0xDB;      // [{
constexpr int VK_OEM_5 = 0xDC;      // backslash |
constexpr int VK_OEM_6 = 0xDD;      // ]}
constexpr int VK_OEM_7 = 0xDE;      // '"

} // namespace Mivo
