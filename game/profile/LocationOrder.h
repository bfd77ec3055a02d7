// The game's locations in the order a player meets them, by class name (the third is the memory board): the menu
// builds them by these names, the profile accepts no other current location, and the speed trophy counts them. A new
// location is named here once (and its export key and handler names go into the save format's tables).
#pragma once

#include <array>

namespace Mivo {

inline constexpr std::array<const char*, 12> kLocationClassNames = {
    "TLocationA", "TLocationB", "TMemoBoard", "TLocationD", "TLocationE", "TLocationF",
    "TLocationG", "TLocationH", "TLocationI", "TLocationJ", "TLocationK", "TLocationL",
};

} // namespace Mivo
