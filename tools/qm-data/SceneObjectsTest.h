// The scene of the scene-object tests: a hotspot, two items, an item slot and the two glow templates an item
// draws behind itself, with the items' pictures and sounds and a hit picture whose alpha tells the mask
// thresholds apart. Test pack only.
#pragma once

#include <string>

#include "tools/qm-data/DataFolder.h"

namespace Mivo {
namespace DataGen {

extern const char* const kSceneObjectsTestScene;
extern const char* const kSceneObjectsTestManifest;
extern const char* const kSceneObjectsTestGroup;

// Writes the scene, its pictures, its sounds and its manifest into the test pack; false with the reason.
bool AddSceneObjectsTest(DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
