// Xlib's error handlers for the game's window. Built on its own: Xlib's macros (None, Bool, Status, ...) must not
// reach the other files of a unity unit.
#include "platform/XWindowWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace Mivo::Platform {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IoErrorHandler = int (*)(Display*);

// The GLX errors about a drawable: after our window, there is no other drawable to speak of.
constexpr int kGlxBadDrawable = 2;
constexpr int kGlxBadCurrentWindow = 5;
constexpr int kGlxBadCurrentDrawable = 11;
constexpr int kGlxBadWindow = 12;
// Other errors are told, but a faulty request repeated each frame must not fill the log.
constexpr int kToldErrors = 8;

std::atomic<unsigned long> gWindow{0};
std::atomic<bool> gWindowGone{false};
std::atomic<bool> gLossTaken{false};
std::atomic<int> gGlxErrorBase{-1};
std::atomic<int> gToldErrors{0};
// Main thread only.
Display* gDisplay = nullptr;
int (*gSync)(Display*, int) = nullptr;

void WriteLine(const char* text) {
    const ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

bool AboutOurDrawable(const XErrorEvent& e) {
    if (e.error_code == BadWindow || e.error_code == BadDrawable)
        return gWindow.load() != 0 && e.resourceid == gWindow.load();
    const int glx = gGlxErrorBase.load();
    if (glx < 0)
        return false;
    const int code = static_cast<int>(e.error_code) - glx;
    return code == kGlxBadDrawable || code == kGlxBadCurrentWindow || code == kGlxBadCurrentDrawable ||
           code == kGlxBadWindow;
}

// Runs on whichever thread read the error from the connection; it makes no request of its own.
int OnXError(Display* /*display*/, XErrorEvent* e) {
    if (e == nullptr)
        return 0;
    // A window of ours that exists is never a bad window: it was destroyed under us.
    if (AboutOurDrawable(*e)) {
        gWindowGone.store(true);
        return 0;
    }
    // Requests sent before the game heard of the loss name the gone window in other ways (a coordinate
    // translation's other window).
    if (gWindowGone.load() && (e->error_code == BadWindow || e->error_code == BadDrawable))
        return 0;
    if (gToldErrors.fetch_add(1) < kToldErrors) {
        char line[160];
        std::snprintf(line, sizeof line, "X error %d on request %d.%d (resource 0x%lx): the request is left undone\n",
                      static_cast<int>(e->error_code), static_cast<int>(e->request_code),
                      static_cast<int>(e->minor_code), static_cast<unsigned long>(e->resourceid));
        WriteLine(line);
    }
    return 0;
}

// Xlib's handler for a broken connection must not return. The process ends here, with the exit status Xlib
// gives, as a killed one would and without the static shutdown: a player's file is only ever replaced whole by a
// rename, so what is on disk is the last save, whole.
int OnDisplayLost(Display* /*display*/) {
    WriteLine("The connection to the X server was lost: the game ends now, with the files it saved last.\n");
    // Only when no other thread is inside a write to it: this must not wait.
    if (ftrylockfile(stdout) == 0) {
        fflush_unlocked(stdout);
        funlockfile(stdout);
    }
    _exit(1);
}

} // namespace

void WatchXWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    // The Xlib SDL has loaded: the game does not bring in X by itself.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (x11 == nullptr)
        return;
    auto setError = reinterpret_cast<ErrorHandler (*)(ErrorHandler)>(dlsym(x11, "XSetErrorHandler"));
    auto setIoError = reinterpret_cast<IoErrorHandler (*)(IoErrorHandler)>(dlsym(x11, "XSetIOErrorHandler"));
    auto queryExtension =
        reinterpret_cast<int (*)(Display*, const char*, int*, int*, int*)>(dlsym(x11, "XQueryExtension"));
    gSync = reinterpret_cast<int (*)(Display*, int)>(dlsym(x11, "XSync"));
    gDisplay = info.info.x11.display;
    gWindow.store(static_cast<unsigned long>(info.info.x11.window));
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    if (queryExtension != nullptr && queryExtension(gDisplay, "GLX", &opcode, &firstEvent, &firstError) != 0)
        gGlxErrorBase.store(firstError);
    // SDL's own handler would pass what it does not expect on to Xlib's, which exits.
    if (setError != nullptr)
        setError(&OnXError);
    if (setIoError != nullptr)
        setIoError(&OnDisplayLost);
    // Held by SDL's loaded library, which stays: the handles above stay good.
    dlclose(x11);
    // SDL reports no window destroyed from outside: the raw DestroyNotify tells it.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void NoteXEvent(const SDL_Event& e) {
    if (e.type != SDL_SYSWMEVENT || e.syswm.msg == nullptr || e.syswm.msg->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && gWindow.load() != 0 && x.xdestroywindow.window == gWindow.load())
        gWindowGone.store(true);
}

bool TakeXWindowLoss() {
    if (!gWindowGone.load() || gLossTaken.exchange(true))
        return false;
    WriteLine("The game's window was destroyed from outside: the game saves as at a close and ends.\n");
    return true;
}

void ForgetXWindow() {
    if (gDisplay != nullptr && gSync != nullptr)
        gSync(gDisplay, 0);
    // SDL may close its connection once no window is left.
    gDisplay = nullptr;
    // Errors about the window we destroyed ourselves tell nothing of a later one.
    gWindow.store(0);
    gWindowGone.store(false);
    gLossTaken.store(false);
}

#else

void WatchXWindow(SDL_Window* /*window*/) {}
void NoteXEvent(const SDL_Event& /*e*/) {}
bool TakeXWindowLoss() { return false; }
void ForgetXWindow() {}

#endif

} // namespace Mivo::Platform
