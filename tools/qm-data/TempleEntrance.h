// The temple entrance's data so far: the group "EntranceGame" (its background and the critical moment's picture,
// small ones in "properties/atlases/Location_B_atlas.xml"), a scene "properties\SceneB.xml" holding what the
// location frame binds, and the critical-moments scene "properties/CryticMoments/B.xml".
#pragma once

#include <string>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

bool AddTempleEntranceData(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
