// Location E's data: the scenes of E1 to E5 with the objects of E's rows (game/locations/LocationERows.h) and
// every other item, clip, fader and particle the location names, their texts, the two critical-moments scenes,
// cutscene 4, the groups "MacroE1" to "MacroE4", "MacroE5_HO" and "Cutscene4" with their atlases, and E's sounds
// and particles.
#pragma once

#include <string>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

// Where an object's or item's clip stands in its sub-scene (1..5), for the tests that click it; false for a name
// that sub-scene lacks.
bool LocationEPosition(int subScene, const std::string& name, int& x, int& y);

// The E3 table centre's place, and how far the figure sits above it.
constexpr int kETableCenterX = 512;
constexpr int kETableCenterY = 420;
constexpr int kEFigureLift = -25;
// A flat colour on the table centre that a display test can find.
constexpr unsigned kETableCenterColour = 0xFFC08040u;
// E4's list stands where the inventory would.
constexpr int kEListX = 157;
constexpr int kEListY = 690;

bool AddLocationE(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
