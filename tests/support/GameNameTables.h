// The game's name tables gathered for the completeness check: the front end, every location, the memory
// board and every minigame, each from the constants and descriptions its own code reads.
#pragma once

#include "support/GameDataCheck.h"

#include <vector>

namespace Mivo {

std::vector<NameTable> GameNameTables();

} // namespace Mivo
