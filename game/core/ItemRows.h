// The items as plain data: each location's items are spelled once in its rows header (LocationXRows.h), which the
// game places them from and qm-data writes their definitions from, so a renamed item changes in both at once.
// Nothing here may include more than the standard library.
#pragma once

namespace Mivo {

// The three texts by which a location names an item: its name (also its clip), its type, its definition.
struct sItemDescriptor {
    const char* mName;
    const char* mType;
    const char* mDef;
};

namespace ItemRows {

// The machete goes from location to location with the player (and the memory board hands it back).
inline constexpr sItemDescriptor kMachete = {"Machete", "Machete", "MacheteDef"};
// The crystal hidden under the memory board.
inline constexpr sItemDescriptor kHiddenCrystal = {"HiddenCrystal", "HiddenCrystal", "HiddenCrystalDef"};

} // namespace ItemRows
} // namespace Mivo
