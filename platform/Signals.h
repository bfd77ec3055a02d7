// Session signals: SIGTERM and SIGINT ask the game to close, SIGHUP (or a repeated close signal)
// ends the session; the pump turns them into window messages.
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
