// The game's name tables gathered for the completeness check: the front end, every location, the memory
// board and every minigame, each from the constants and descriptions its own code reads and the names its
// sources spell out (sourceRoot: the source tree). A minigame that runs on a scene of its instance (riddle,
// rotate, wheels) has a table per instance its locations launch.
#pragma once

#include "support/GameDataCheck.h"

#include <string>
#include <vector>

namespace Mivo {

std::vector<NameTable> GameNameTables(const std::string& sourceRoot);

} // namespace Mivo
