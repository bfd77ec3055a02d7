// The game's music: songs (tones of their own pitch, as Ogg Vorbis and MP3) declared as Music records,
// and the playlist file "properties/SetList.xml".
#pragma once

#include <string>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

// Declares the songs in a section of the manifest, writes their files and the playlist file.
bool AddMusic(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
