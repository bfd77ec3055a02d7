// The wheels minigame's data: the scene files of locations D and K, its tutorial texts, the groups
// "WheelsMinigame2D", "MacroD3Game" and "MacroK3" with their atlases, pictures and sounds, and the test pack's
// scenes with missing, zero and oversized variables.
#pragma once

#include <string>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

// Where the scene puts things, shared with the tests that look at the frames.
struct WheelsLayout {
    static constexpr int kTableX = 512;
    static constexpr int kTableY = 384;
    // From the table's centre to a wheel's centre.
    static constexpr int kArmLength = 230;
    static constexpr int kWheelSize = 96;
    // The orientation mark: a square this far right of the wheel's centre, in the wheel's own frame.
    static constexpr int kMarkOffset = 34;
    static constexpr int kMarkSize = 16;
    // The good glow: a white ring between these radii around the wheel.
    static constexpr int kGoodGlowInner = 52;
    static constexpr int kGoodGlowOuter = 62;
    static constexpr uint32_t kWheelColour = 0xFF3050A0u;
    static constexpr uint32_t kMarkColour = 0xFFFFE000u;
    // Fixed on each arm round its wheel, a notch for each orientation v where the mark points when the wheel shows
    // v, in the colour of goal v: a wheel shows the goal when its mark points at the notch of the colour of the
    // goal's sign, which stands this far above the table's centre.
    static constexpr int kNotchInner = 64;
    static constexpr int kNotchOuter = 84;
    static constexpr int kNotchHalfWidth = 5;
    static constexpr int kSignY = -70;
    static constexpr uint32_t kGoalColours[4] = {0xFFFCD25Au, 0xFFDC00EFu, 0xFF21FAF2u, 0xFF8AE106u};
};

extern const char* const kWheelsTestSceneNoVariables;
extern const char* const kWheelsTestSceneComplexityZero;
extern const char* const kWheelsTestSceneMaxWheelsNine;

// Declares the groups in the manifest and writes their files, the scenes and the texts; false with the reason.
bool AddWheelsData(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
