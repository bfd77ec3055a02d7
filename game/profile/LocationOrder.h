// The game's locations in the order a player meets them, by class name (the third is the memory board): the menu
// builds them by these names and starts the first, each location hands over to the one after it, the profile
// accepts no other current location, and the speed trophy counts them. A new location is named here once (and its
// export key and handler names go into the save format's tables).
#pragma once

#include <array>
#include <cstddef>

namespace Mivo {

inline constexpr std::array<const char*, 12> kLocationClassNames = {
    "TLocationA", "TLocationB", "TMemoBoard", "TLocationD", "TLocationE", "TLocationF",
    "TLocationG", "TLocationH", "TLocationI", "TLocationJ", "TLocationK", "TLocationL",
};

// The location after the named one; null after the last and for a name not in the list.
constexpr const char* NextLocationAfter(const char* name)
{
    for (size_t i = 0; i + 1 < kLocationClassNames.size(); ++i) {
        const char* listed = kLocationClassNames[i];
        size_t at = 0;
        while (listed[at] != '\0' && listed[at] == name[at])
            ++at;
        if (listed[at] == name[at])
            return kLocationClassNames[i + 1];
    }
    return nullptr;
}

} // namespace Mivo
