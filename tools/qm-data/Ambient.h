// The locations' ambient effects' data: the animated bat picture and the bat's and fish's sounds.
#pragma once

#include <string>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

// Declares the bat's picture in the start-up group and writes its file.
bool AddAmbientImages(ManifestWriter& manifest, DataFolder& out, std::string* error);
// Declares the bat's and the fish's sounds and writes their files.
bool AddAmbientSounds(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
