// The data folder of the game as it stands: which manifests, groups, atlases, images, fonts,
// sounds and properties the game names, and the code that generates all of them.
#pragma once

#include <string>
#include <vector>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/FontGen.h"

namespace Mivo {
namespace DataGen {

// The fonts the game names, with the files the font writer makes for them.
std::vector<FontSpec> GameFonts();

// Generates every file of the data folder into out; false with the reason on a failure.
bool BuildGameData(DataFolder& out, std::string* error);

// False, naming each, when a search object noted (NoteSearchEntry) is painted with words other than its list
// entry's text: BuildGameData's last check.
bool SearchObjectsSayTheirEntries(std::string* error);

} // namespace DataGen
} // namespace Mivo
