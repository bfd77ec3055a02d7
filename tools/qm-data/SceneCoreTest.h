// The scene of the scene-base tests: one content of each kind the scene operations by name tell apart (an
// image, an endless fader, a particle clip, a frame, a plain clip), a button definition, a background, and the
// looping sound the sound tests play. Test pack only.
#pragma once

#include <string>

#include "tools/qm-data/DataFolder.h"

namespace Mivo {
namespace DataGen {

extern const char* const kSceneCoreTestScene;
extern const char* const kSceneCoreTestManifest;
extern const char* const kSceneCoreTestGroup;

// Writes the scene, its pictures, its sound and its manifest into the test pack; false with the reason.
bool AddSceneCoreTest(DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
