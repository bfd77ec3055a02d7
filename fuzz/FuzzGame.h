// The game the fuzz targets of the in-game readers run their entries in: booted once per process as the tests
// boot it (GameBoot: null renderer, the generated data beside the program, HOME on a scratch folder), with a
// current profile, and handed to the entries.
#pragma once

namespace Mivo {

// Boots the game on the first call and hands it to the entries (SetFuzzGame); the process ends with a message
// when the game does not start.
void BootFuzzGame();
// Ends the process with the code, the game left running (no exit handlers run).
[[noreturn]] void EndFuzzGame(int code);

} // namespace Mivo
