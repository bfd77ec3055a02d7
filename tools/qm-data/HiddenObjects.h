// The hidden-object searches' shared data: the penalty sound of wild clicking and the tutorial's texts.
#pragma once

#include <string>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

extern const char* const kHiddenObjectTutorial;

// "SOUND_PENALTY" into the sound manifest and the main archive; false with the reason.
bool AddHiddenObjectSounds(ManifestWriter& manifest, DataFolder& out, std::string* error);
// "properties/localized/Tutorial.xml" with the hidden-object tutorial's texts.
bool AddHiddenObjectTexts(DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
