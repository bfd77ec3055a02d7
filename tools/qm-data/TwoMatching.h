// The two-matching minigame's data: its scene, the four instance levels, its pictures (in its own group and
// atlas), sounds and texts (its question page is the HUD's "Matching.xml"). The colours are shared with the
// display tests, which look for them.
#pragma once

#include <cstdint>
#include <string>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

namespace TwoMatchingData {

// Every picture is flat in its colour, with its label along the top edge.
constexpr uint32_t kBackground = 0xFF283C50u;
constexpr uint32_t kSupport = 0xFF806040u;
constexpr uint32_t kGlow = 0xFFFFF080u;
constexpr uint32_t kCounterSupport = 0xFF4060A0u;
constexpr int kSupportSize = 120;
constexpr int kGlowSize = 160;
constexpr int kPictureSize = 80;
constexpr int kCounterSize = 80;
constexpr int kPictureCount = 12;
// The slots' row along the top, clear of the HUD's bars at the bottom, and the x of "Slot1"; the next ones
// follow every kSlotStep.
constexpr float kSlotY = 60.0f;
constexpr float kSlotX = 192.0f;
constexpr float kSlotStep = 160.0f;
constexpr int kSlotCount = 5;

// "IMAGE_MINIGAME_TWOMATCHING_ELEM_01" .. "_12".
std::string PictureId(int number);
// The flat colour of a picture, by its number from 1.
inline uint32_t PictureColour(int number)
{
    constexpr uint32_t kColours[kPictureCount] = {
        0xFFE03030u, 0xFF30C030u, 0xFF3050E0u, 0xFFE0E030u, 0xFFE030E0u, 0xFF30E0E0u,
        0xFFF08020u, 0xFF8020F0u, 0xFF20F080u, 0xFFA0A0A0u, 0xFF602010u, 0xFF10A060u,
    };
    return number >= 1 && number <= kPictureCount ? kColours[number - 1] : 0xFF000000u;
}

} // namespace TwoMatchingData

// Adds the group's section to the manifest and writes the files.
bool AddTwoMatching(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
