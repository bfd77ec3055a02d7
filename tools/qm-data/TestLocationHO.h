// The test location's hidden-object search: its scene file (two feathers and a cup to find, the list's place,
// an own cursor), the elements' pictures and the cursor. Test pack only.
#pragma once

#include <string>

#include "tools/qm-data/DataFolder.h"

namespace Mivo {
namespace DataGen {

extern const char* const kTestHOScene;
extern const char* const kTestHOManifest;
extern const char* const kTestHOGroup;

// Writes the scene, its pictures and their manifest into the test pack; false with the reason.
bool AddTestLocationHO(DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
