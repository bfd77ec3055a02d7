// The memory board's data (location C): its scene with the board, seventeen holes, the gate, chink, slot,
// buttons and exit, the seven gems in flat colours, the spider's strip, the texts, sounds and particles. The
// layout values are shared with the tests.
#pragma once

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Manifests.h"

#include <cstdint>
#include <string>

namespace Mivo {
namespace DataGen {

namespace MemoBoardData {

// The board picture; it rests centred at (509, 285) and lands with its bottom on the floor at 565.
constexpr int kBoardWidth = 300;
constexpr int kBoardHeight = 300;
constexpr int kLandedBoardY = 565 - kBoardHeight / 2;
constexpr int kGemSize = 24;
constexpr uint32_t kBoardColour = 0xFF6E5A46u;
// Gem n (1..7) is drawn in kGemColours[n - 1].
inline constexpr uint32_t kGemColours[7] = {0xFFE02020u, 0xFF20C040u, 0xFF2050F0u, 0xFFF0E020u,
                                           0xFFE020E0u, 0xFF20E0E0u, 0xFFF08010u};
// The places of the scene's objects.
constexpr int kChinkX = 150, kChinkY = 300;
// The chink's words stand on a band along its top: the crystal hidden in it shows this far below its middle, clear
// of them.
constexpr int kChinkCrystalDrop = 8;
constexpr int kCrystalX = 160, kCrystalY = 420;
constexpr int kSlotX = 860, kSlotY = 220;
// The slot is taller than the crystal by its words' band along its top: the crystal set into it (and the launcher in
// its place) stands this far below the slot's middle, clear of them.
constexpr int kSlotWidth = 60, kSlotHeight = 72;
constexpr int kSetCrystalDrop = 14;
constexpr int kResetX = 506, kResetY = 65;
// The exit on the left wall, above the HUD's corner and left of the crystal's place.
constexpr int kExitX = 75, kExitY = 420;
// How far above its object a minigame or exit arrow stands.
constexpr int kArrowRise = 90;
constexpr int kSpiderFrames = 50;

} // namespace MemoBoardData

bool AddMemoBoardData(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
