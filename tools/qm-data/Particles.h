// The game's particle systems: description files written with the game's own archive code, the textures
// and sounds they name, and their "PARTICLE_..." manifest entries.
#pragma once

#include <string>
#include <vector>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

// Declares the particle resources in a section of their own and writes their files.
bool AddParticles(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
