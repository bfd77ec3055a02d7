// Session signal handlers: flags set in the handler, read by the event pump.
#include "platform/Signals.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <signal.h>

namespace Mivo::Platform {

namespace {

std::atomic<int> gClose{0};
std::atomic<int> gEndSession{0};
std::atomic<int> gCloseSeen{0};
std::atomic<bool> gHandlersInstalled{false};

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

bool TakeCloseSignal() { return gClose.exchange(0) != 0; }
bool TakeEndSessionSignal() { return gEndSession.exchange(0) != 0; }
bool SessionSignalPending() { return gClose.load() != 0 || gEndSession.load() != 0; }

} // namespace Mivo::Platform
