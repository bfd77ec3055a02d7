// Session signals: SIGINT asks the game to close, SIGTERM and SIGHUP (or a second SIGINT) end the session; the
// pump turns them into window messages.
#pragma once

namespace Mivo::Platform {

// Installs the handlers once (SDL then leaves these signals alone).
void InstallSessionSignals();
// Each answers true once per signal received since the last call.
bool TakeCloseSignal();
bool TakeEndSessionSignal();
// True while a close or end-session signal waits for the pump; nothing is taken.
bool SessionSignalPending();

} // namespace Mivo::Platform
