// The SDL implementation of the window services: the main window, its two modes, the event pump
// with the one-second timer, signals and the other instance's notification, and the system cursor.
#include "platform/SdlWindow.h"

#include "platform/GlApi.h"
#include "platform/SdlEvents.h"
#include "platform/SdlVideo.h"
#include "platform/Signals.h"
#include "platform/SingleInstance.h"
#include "platform/Utf8Text.h"
#include "platform/XWindowWatch.h"

#include <SDL.h>

namespace Mivo::Platform {

namespace {

// Runs the main window on SDL and gathers input, signals and a timer into window messages.
// CreateMainWindow starts video, makes a hidden window and hands its id and origin to the
// translator; PumpEvents then passes each SDL event through that translator and adds messages of
// its own. Null handles are ignored by the methods that change or query a window. SDL places the
// client area while callers give and get the frame's corner, so GetFrameExtents converts between
// the two. Callers share one object through GetWindowSystem, unless SetWindowSystem has put
// another in its place.
SDL_Window* Win(void* window) { return static_cast<SDL_Window*>(window); }

// Callers pass the window handle to each method, but the translator, timer, desktop and clip state
// exist once, so the class serves one main window at a time.
class SdlWindowSystem : public WindowSystem {
public:
    void* CreateMainWindow(const std::wstring& title, int x, int y, int w, int h, bool openGL) override {
        InstallSessionSignals();
        // The main loop decides about minimising on focus loss, as the game always did.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // Cleared first, so that after a success GetLastError answers an empty string. The failure
        // paths below fill it before they answer null.
        mLastError.clear();
        if (!EnsureVideo()) {
            mLastError = SDL_GetError();
            return nullptr;
        }
        // Must come after EnsureVideo, because the driver is known only once video runs.
        if (!HasChosenDisplay()) {
            mLastError = "no display was found";
            return nullptr;
        }
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (openGL) {
            // The pixel format is fixed when the window is made; SDL needs video up before it takes these.
            PrepareGlWindowAttributes();
            // The rasterizer starts with SDL's first OpenGL window and keeps its thread count.
            LimitSoftwareRasterizerThreads();
            flags |= SDL_WINDOW_OPENGL;
        }
        // Width and height are raised to at least 1, so 0 or a negative size still asks for a
        // valid window. It stays hidden until ShowWindow.
        SDL_Window* window = SDL_CreateWindow(WideToUtf8(title).c_str(), x, y, w < 1 ? 1 : w, h < 1 ? 1 : h, flags);
        if (window == nullptr) {
            mLastError = SDL_GetError();
            return nullptr;
        }
        WatchXWindow(window);
        // From here on the translator takes events of this window id and drops those of others.
        // The origin is read back from SDL, since the window may not stand exactly at the
        // requested x and y.
        mTranslator.SetWindow(window, SDL_GetWindowID(window));
        int cx = 0;
        int cy = 0;
        SDL_GetWindowPosition(window, &cx, &cy);
        mTranslator.SetWindowOrigin(cx, cy);
        mTimerStart = SDL_GetTicks();
        // Sets the baseline for PumpEvents; without it the first timer tick would report a display
        // change that never happened.
        ReadDesktop(mDesktopW, mDesktopH, mDesktopBpp);
        return window;
    }

    void DestroyWindow(void* window) override {
        if (window == nullptr)
            return;
        SDL_DestroyWindow(Win(window));
        ForgetXWindow();
        // Id 0 makes the translator accept events of whatever window and stamp them with a null
        // handle until the next window is made.
        mTranslator.SetWindow(nullptr, 0);
        // The pinned point belonged to the window just destroyed.
        mClipped = false;
    }

    void SetTitle(void* window, const std::wstring& title) override {
        if (window != nullptr)
            SDL_SetWindowTitle(Win(window), WideToUtf8(title).c_str());
    }

    void SetWindowedMode(void* window, int x, int y, int w, int h) override {
        if (window == nullptr)
            return;
        SDL_Window* win = Win(window);
        // Full screen is left first, as size and border apply to the windowed state.
        if ((SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN) != 0)
            SDL_SetWindowFullscreen(win, 0);
        // The border must be back before GetFrameExtents runs, which answers zeros for a
        // borderless window and would put the frame's corner in the wrong place.
        SDL_SetWindowBordered(win, SDL_TRUE);
        SDL_SetWindowAlwaysOnTop(win, SDL_FALSE);
        SDL_SetWindowSize(win, w, h);
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        // With a frame 8 wide at the left and 30 high at the top, a request for (100, 100) puts
        // the client area at (108, 130). While the extents are unknown they are 0, and the client
        // area itself goes to (100, 100).
        GetFrameExtents(window, left, top, right, bottom);
        // SDL places the client area; the game speaks of the frame's corner.
        SDL_SetWindowPosition(win, x + left, y + top);
        // Set at once, so wheel messages are right before SDL's move event arrives; that event
        // later stores the position actually reached.
        mTranslator.SetWindowOrigin(x + left, y + top);
    }

    void SetFullScreenMode(void* window, int w, int h) override {
        if (window == nullptr)
            return;
        SDL_Window* win = Win(window);
        // A borderless window over the whole desktop, as a Windows pop-up window would be; the desktop's
        // mode is never changed.
        SDL_SetWindowBordered(win, SDL_FALSE);
        SDL_SetWindowSize(win, w, h);
        // The display's bounds supply the position, not the size: on a second display starting at
        // x = 1920 the window goes to (1920, 0).
        SDL_Rect bounds{0, 0, w, h};
        const int display = SDL_GetWindowDisplayIndex(win);
        SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds);
        SDL_SetWindowPosition(win, bounds.x, bounds.y);
        mTranslator.SetWindowOrigin(bounds.x, bounds.y);
    }

    void ShowWindow(void* window) override {
        if (window != nullptr)
            SDL_ShowWindow(Win(window));
    }
    void HideWindow(void* window) override {
        if (window != nullptr)
            SDL_HideWindow(Win(window));
    }
    void RaiseWindow(void* window) override {
        if (window != nullptr)
            SDL_RaiseWindow(Win(window));
    }
    void MinimizeWindow(void* window) override {
        if (window != nullptr)
            SDL_MinimizeWindow(Win(window));
    }
    void RestoreWindow(void* window) override {
        if (window != nullptr)
            SDL_RestoreWindow(Win(window));
    }
    bool IsMinimized(void* window) override {
        return window != nullptr && (SDL_GetWindowFlags(Win(window)) & SDL_WINDOW_MINIMIZED) != 0;
    }
    // The null test matters: SDL answers null when none of its windows has the focus, and a null
    // handle would then count as active. IsMouseOverWindow needs it for the same reason.
    bool IsActiveWindow(void* window) override {
        return window != nullptr && SDL_GetKeyboardFocus() == Win(window);
    }

    // The inverse of SetWindowedMode: the frame is taken off the client position, so (108, 130)
    // with extents 8 and 30 answers (100, 100) and can be passed back without the window creeping.
    bool GetWindowPosition(void* window, int& x, int& y) override {
        if (window == nullptr)
            return false;
        SDL_GetWindowPosition(Win(window), &x, &y);
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        GetFrameExtents(window, left, top, right, bottom);
        x -= left;
        y -= top;
        return true;
    }

    void GetFrameExtents(void* window, int& left, int& top, int& right, int& bottom) override {
        left = top = right = bottom = 0;
        if (window == nullptr)
            return;
        if ((SDL_GetWindowFlags(Win(window)) & SDL_WINDOW_BORDERLESS) != 0)
            return;
        // SDL's order is top, left, bottom, right, unlike this method's own parameters.
        if (SDL_GetWindowBordersSize(Win(window), &top, &left, &bottom, &right) != 0)
            left = top = right = bottom = 0;
    }

    WorkArea GetWorkArea() override {
        WorkArea area;
        if (!EnsureVideo())
            return area;
        SDL_Rect r{0, 0, 0, 0};
        // The usable bounds leave out panels and docks; the whole display is the fallback. If both
        // fail, the area stays all zeros.
        if (SDL_GetDisplayUsableBounds(0, &r) != 0 && SDL_GetDisplayBounds(0, &r) != 0)
            return area;
        // WorkArea holds edges, not sizes: a rectangle at y = 30 with height 1050 has its bottom
        // at 1080, one past the last row.
        area.left = r.x;
        area.top = r.y;
        area.right = r.x + r.w;
        area.bottom = r.y + r.h;
        return area;
    }

    // The Platform:: prefix is needed: without it the method would call itself.
    bool GetDesktopSize(int& w, int& h) override { return Platform::GetDesktopSize(w, h); }

    void AllowScreenSaver(bool allow) override {
        if (!EnsureVideo())
            return;
        if (allow)
            SDL_EnableScreenSaver();
        else
            SDL_DisableScreenSaver();
    }

    // Answers the preset 32 when the desktop cannot be read.
    int GetBitsPerPixel() override {
        int w = 0;
        int h = 0;
        int bpp = 32;
        ReadDesktop(w, h, bpp);
        return bpp;
    }

    std::string GetLastError() override { return mLastError; }

    // Signals and the notification come first, then SDL's events, then the timer, so a close
    // request precedes the input of the same round.
    void PumpEvents(void* window, std::vector<WindowEvent>& out) override {
        // Uses the handle passed in, which may be null, while translated events carry the
        // translator's own.
        auto push = [&](uint32_t message, uint32_t wParam, int32_t lParam) {
            out.push_back(MakeWindowEvent(window, message, wParam, lParam));
        };
        if (TakeCloseSignal())
            push(WM_CLOSE, 1, 0); // wParam 1: asked by a signal
        if (TakeEndSessionSignal())
            push(WM_ENDSESSION, 1, 0);
        if (SingleInstance::TakeNotification())
            push(WM_APP_NOTIFY, 0, 0);
        // Placed after the signals, so they are delivered even when video is not running.
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
            return;
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            // Pins the pointer by moving it back after each motion. The warp itself causes a
            // motion event at exactly (mClipX, mClipY), which this test lets pass, so the warps do
            // not feed each other. The original motion is still translated below, so the caller
            // sees how far the mouse moved.
            if (e.type == SDL_MOUSEMOTION && mClipped && window != nullptr &&
                (e.motion.x != mClipX || e.motion.y != mClipY))
                SDL_WarpMouseInWindow(Win(window), mClipX, mClipY);
            NoteXEvent(e);
            mTranslator.Translate(e, out);
        }
        // A window gone cannot ask its close question: the game ends as at the session's end, saved as a close
        // answered Yes saves.
        if (TakeXWindowLoss())
            push(WM_ENDSESSION, 1, 0);
        if (window == nullptr)
            return;
        const Uint32 now = SDL_GetTicks();
        // Unsigned subtraction stays right when the tick counter wraps. The start is set to now,
        // so a pause of 3500 ms gives one WM_TIMER, not three.
        if (now - mTimerStart >= 1000) {
            mTimerStart = now;
            push(WM_TIMER, kMainTimerId, 0);
            int w = 0;
            int h = 0;
            int bpp = 32;
            // The desktop is compared once a second, and the new values are stored so that one
            // change is reported once. A failed read reports nothing.
            if (ReadDesktop(w, h, bpp) && (w != mDesktopW || h != mDesktopH || bpp != mDesktopBpp)) {
                mDesktopW = w;
                mDesktopH = h;
                mDesktopBpp = bpp;
                push(WM_DISPLAYCHANGE, static_cast<uint32_t>(bpp), MakeLParam(w, h));
            }
        }
    }

    void GetGlobalMousePosition(int& x, int& y) override {
        x = y = 0;
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
            SDL_GetGlobalMouseState(&x, &y);
    }
    bool IsMouseOverWindow(void* window) override {
        return window != nullptr && SDL_GetMouseFocus() == Win(window);
    }
    // Uses SDL's client position without the frame extents: with the client area at (108, 130),
    // the screen point (150, 150) becomes (42, 20). ClientToScreen adds the same offset back.
    void ScreenToClient(void* window, int& x, int& y) override {
        if (window == nullptr)
            return;
        int wx = 0;
        int wy = 0;
        SDL_GetWindowPosition(Win(window), &wx, &wy);
        x -= wx;
        y -= wy;
    }
    void ClientToScreen(void* window, int& x, int& y) override {
        if (window == nullptr)
            return;
        int wx = 0;
        int wy = 0;
        SDL_GetWindowPosition(Win(window), &wx, &wy);
        x += wx;
        y += wy;
    }
    void SetCursorPosition(int x, int y) override {
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
            SDL_WarpMouseGlobal(x, y);
    }
    void CaptureMouse(bool capture) override {
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
            SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
    }
    // Moves the pointer now and leaves the holding to PumpEvents, so the pin works only while
    // events are pumped. The point is in client coordinates, as motion events are.
    void ClipCursorToPoint(void* window, int clientX, int clientY) override {
        if (window == nullptr)
            return;
        mClipped = true;
        mClipX = clientX;
        mClipY = clientY;
        SDL_WarpMouseInWindow(Win(window), clientX, clientY);
    }
    void ReleaseCursorClip() override { mClipped = false; }

private:
    // Without any display SDL falls back to a driver that draws nowhere; a window there is one nobody can
    // see or close. Those drivers count only when asked for by name (tests, headless runs).
    static bool HasChosenDisplay() {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver == nullptr)
            return false;
        if (SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0)
            return true;
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        // The hint may be a list of drivers, so a substring is enough: "x11,dummy" allows "dummy".
        return asked != nullptr && SDL_strstr(asked, driver) != nullptr;
    }

    // Reads the first display and leaves the outputs untouched on failure, which lets callers
    // preset their defaults.
    static bool ReadDesktop(int& w, int& h, int& bpp) {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
            return false;
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
            return false;
        w = mode.w;
        h = mode.h;
        bpp = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
        // Without this step, a desktop that reports 24 bits would differ from callers' 32.
        if (bpp == 24)
            bpp = 32; // 24-bit colour is stored in 32-bit pixels
        return true;
    }

    SdlEventTranslator mTranslator;
    std::string mLastError;
    Uint32 mTimerStart = 0;
    // The desktop as last reported, or as read when the window was made.
    int mDesktopW = 0;
    int mDesktopH = 0;
    int mDesktopBpp = 32;
    // mClipX and mClipY count only while this is true.
    bool mClipped = false;
    int mClipX = 0;
    int mClipY = 0;
};

// Not owned: whoever installs a system keeps it alive until it is replaced or reset with null.
WindowSystem* gInstalled = nullptr;

} // namespace

// The SDL object is built on the first call, even if another system is installed, and starts no
// video by itself. A reference kept by a caller does not follow a later SetWindowSystem.
WindowSystem& GetWindowSystem() {
    static SdlWindowSystem sdl;
    return gInstalled != nullptr ? *gInstalled : sdl;
}

void SetWindowSystem(WindowSystem* system) { gInstalled = system; }

} // namespace Mivo::Platform
