// Session signals: SIGINT asks the game to close, SIGTERM and SIGHUP (or a second SIGINT) end the session; the
// pump turns them into window messages. And the loss of the X server's connection,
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

// Once Xlib is loaded (after the first window): when the connection to the X server breaks, the process ends at
// once with exit status 1, as Xlib would end it, but without the static shutdown that other threads still race.
void WatchForDisplayLoss();

} // namespace Mivo::Platform
