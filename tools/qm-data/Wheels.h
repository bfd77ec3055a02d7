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
};

extern const char* const kWheelsTestSceneNoVariables;
extern const char* const kWheelsTestSceneComplexityZero;
extern const char* const kWheelsTestSceneMaxWheelsNine;

// Declares the groups in the manifest and writes their files, the scenes and the texts; false with the reason.
bool AddWheelsData(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
