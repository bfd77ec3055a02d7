// Session signals: SIGTERM and SIGINT ask the game to close, SIGHUP (or a repeated close signal)
// ends the session; the pump turns them into window messages. And the loss of the X server's connection,
// which ends the session too.
#pragma once

namespace Mivo::Platform {

// Installs the handlers once (SDL then leaves these signals alone).
void InstallSessionSignals();
// Each answers true once per signal received since the last call.
bool TakeCloseSignal();
bool TakeEndSessionSignal();
// True while a close or end-session signal waits for the pump; nothing is taken.
bool SessionSignalPending();

// Once Xlib is loaded (after the first window): when the connection to the X server breaks, Xlib ends the
// process; from then on nothing may talk to the window system (a call waiting for its answer would wait for
// ever), and should the shutdown still hang, the process ends within a second anyway.
void WatchForDisplayLoss();
bool IsDisplayLost();

} // namespace Mivo::Platform
