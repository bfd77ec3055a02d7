// Location G's data: the scenes of the dungeon G1 and the cenote G2 with every object, slot, clip, fader,
// particle and variable the location names, their texts, the critical-moments scene, the "SND_MG_" and fire
// sounds, the lamp's particles, and the groups "MacroG1", "MacroG2" and "Cutscene5" with G's atlas (which also
// holds the riddle chest's crank).
#pragma once

#include <cstdint>
#include <string>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

// Flat colours the display tests look for: the dungeon's wall and the riddle doors' picture over it.
constexpr uint32_t kG1BackgroundColour = 0xFF2E2418u;
constexpr uint32_t kG1RiddleColour = 0xFFC08040u;
constexpr int kG1RiddleX = 250;
constexpr int kG1RiddleY = 300;
// The riddle's pointer stands on the doors' right half, all of its bob inside them, its slide in from below them.
constexpr int kG1RiddlePointerX = kG1RiddleX + 36;
constexpr int kG1RiddlePointerY = kG1RiddleY + 10;
// Where the cenote's search list stands.
constexpr int kG2ListX = 157;
constexpr int kG2ListY = 690;

bool AddLocationG(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
