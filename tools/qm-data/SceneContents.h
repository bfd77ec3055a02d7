// The pictures and texts that clip contents are shown with when a clip tree is built in code: a sprite
// sheet with a cell grid and its animations, a texture that can repeat, frame border and corner pictures,
// fader pictures and localized texts that use the text escapes.
#pragma once

#include <string>

#include "tools/qm-data/DataFolder.h"

namespace Mivo {
namespace DataGen {

// Their manifest, group and workbook.
extern const char* const kSceneContentsManifest;
extern const char* const kSceneContentsGroup;
extern const char* const kSceneContentsTexts;

// Writes the manifest, the pictures and the localized workbook; false with the reason on a failure.
bool AddSceneContents(DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
