// The scenes of the test pack that exercise every scene-file element: the showcase scene (every element and
// attribute spelling, with pictures at known places) and the animation scene (keyframe tracks, named-frame
// commands, delays, a graph), with the pictures and texts they name.
#pragma once

#include <string>

#include "tools/qm-data/DataFolder.h"

namespace Mivo {
namespace DataGen {

extern const char* const kShowcaseScene;
extern const char* const kAnimationScene;
// Their pictures' manifest and group, and their texts.
extern const char* const kShowcaseManifest;
extern const char* const kShowcaseGroup;
extern const char* const kShowcaseTexts;

// Writes both scenes, their pictures, manifest and texts into the test pack; false with the reason.
bool AddShowcaseScenes(DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
