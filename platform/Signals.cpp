// Session signal handlers: flags set in the handler, read by the event pump.
#include "platform/Signals.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

namespace Mivo::Platform {

namespace {

std::atomic<int> gClose{0};
std::atomic<int> gEndSession{0};
std::atomic<int> gCloseSeen{0};
std::atomic<bool> gHandlersInstalled{false};
std::atomic<bool> gDisplayWatched{false};
constexpr unsigned kDisplayLossGraceSeconds = 1;

// SIGTERM is the session's end (the system going down, a session manager): no one is left to answer a question.
// SIGINT asks as the window's close does; a second one ends the session.
extern "C" void OnSessionSignal(int sig) {
    if (sig == SIGHUP || sig == SIGTERM || gCloseSeen.load() != 0) {
        gEndSession.store(1);
        return;
    }
    gCloseSeen.store(1);
    gClose.store(1);
}

} // namespace

void InstallSessionSignals() {
    if (gHandlersInstalled.exchange(true))
        return;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction sa {};
    sa.sa_handler = OnSessionSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}

// Xlib's handler for a broken connection. Returning would let Xlib call exit(), whose static shutdown runs while
// the game's threads and its application (on the main thread's stack, inside this call) still use what it tears
// down: glibc aborted on a corrupted heap. The process ends here instead, with the exit status Xlib gives, as a
// killed one would: the player's files are only ever replaced whole. SIGALRM's default action is the backstop
// should the flush still wait.
extern "C" int OnDisplayLost(void* /*display*/) {
    alarm(kDisplayLossGraceSeconds);
    std::fflush(nullptr);
    _exit(1);
}

void WatchForDisplayLoss() {
    if (gDisplayWatched.load())
        return;
    // Only a Xlib that SDL has already loaded: the game does not bring in X by itself.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (x11 == nullptr)
        return;
    using IoErrorHandler = int (*)(void*);
    using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
    if (auto set = reinterpret_cast<SetIoErrorHandler>(dlsym(x11, "XSetIOErrorHandler"))) {
        set(&OnDisplayLost);
        gDisplayWatched.store(true);
    }
    dlclose(x11);
}

bool TakeCloseSignal() { return gClose.exchange(0) != 0; }
bool TakeEndSessionSignal() { return gEndSession.exchange(0) != 0; }
bool SessionSignalPending() { return gClose.load() != 0 || gEndSession.load() != 0; }

} // namespace Mivo::Platform
