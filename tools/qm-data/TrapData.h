// The trap minigame's data: its resource group (pictures on its atlas, sounds), its scene file, its strings,
// the level files of locations H, I and L, and the test pack's small levels. The colours are shared with the
// display tests, which find the board's tiles and pieces in a drawn frame by them.
#pragma once

#include <cstdint>
#include <string>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

namespace TrapColours {
constexpr uint32_t kBlockRed = 0xFF902828u;
constexpr uint32_t kBlockWhite = 0xFFD8D8D0u;
constexpr uint32_t kEndRed = 0xFFC85050u;
constexpr uint32_t kEndWhite = 0xFFF0E8A0u;
constexpr uint32_t kHeroine = 0xFF2060E0u;
constexpr uint32_t kStatueSmall = 0xFF40B040u;
constexpr uint32_t kStatueRock = 0xFF806040u;
constexpr uint32_t kObstacle = 0xFF303030u;
constexpr uint32_t kStatueFire = 0xFFFF8000u;
constexpr uint32_t kCrystal = 0xFF60E0F0u;
constexpr uint32_t kBackground = 0xFF101820u;
} // namespace TrapColours

// The side of the board in pixels (the scene's "BoardSize") and where its centre is drawn.
constexpr int kTrapBoardSize = 480;
constexpr int kTrapBoardX = 512;
constexpr int kTrapBoardY = 384;

// Adds the "TrapMiniGame" section to the manifest and every file of the minigame to the archives.
bool AddTrapMiniGame(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
