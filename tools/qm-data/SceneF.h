// Location F's files: the wall of F1 with its masks, stairs, lockers, chest, figure, cobweb and gate, the six
// pieces of gold and the bowl, the fish, the critical-moments scene, the texts, and the group's placeholder
// pictures and sounds. The places are shared with the tests that click or look at them.
#pragma once

#include <cstdint>
#include <string>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Hud.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

constexpr int FMaskX(int k) { return 312 + (k - 1) * 200; }
constexpr int kFMaskY = 170;
constexpr int kFWebX = 512;
constexpr int kFWebY = 80;
// Stairs k (120 x 40) stands in the wall at (kFStairsX, FStairsY(k)) and slides right by FStairsDistance(k); the
// lowest stays above the HUD's compass corner wherever it stands.
constexpr int kFStairsX = 80;
constexpr int FStairsY(int k) { return 260 + (k - 1) * 100; }
constexpr int FStairsDistance(int k) { return 100 - k * 20; }
static_assert(ClearOfHud(kFStairsX, FStairsY(3), 120, 40) &&
                  ClearOfHud(kFStairsX + FStairsDistance(3), FStairsY(3), 120, 40),
              "stairs under the HUD");
// Each stairs' track in the wall: an outline round the whole way it slides, its words on a band above it, which
// the stairs never reach.
constexpr int kFStairsTrackMargin = 4;
constexpr int kFStairsTrackBand = 26;
constexpr int FStairsTrackX(int k) { return kFStairsX + FStairsDistance(k) / 2; }
constexpr int FStairsTrackWidth(int k) { return 120 + FStairsDistance(k) + 2 * kFStairsTrackMargin; }
constexpr int kFStairsTrackHeight = 40 + 2 * kFStairsTrackMargin + kFStairsTrackBand;
constexpr int FStairsTrackY(int k) { return FStairsY(k) + 20 + kFStairsTrackMargin - kFStairsTrackHeight / 2; }
static_assert(ClearOfHud(FStairsTrackX(3), FStairsTrackY(3), FStairsTrackWidth(3), kFStairsTrackHeight),
              "a stairs' track under the HUD");
constexpr int kFLockerX = 300;
// Locker 1's door rises 40 px: it stays below the masks' hooks.
constexpr int FLockerY(int n) { return n == 1 ? 310 : 500; }
static_assert(FLockerY(1) - 50 - 40 >= kFMaskY + 50, "locker 1's risen door over the masks");
constexpr int kFGateX = 600;
// The gate rises 105 px: low enough that it stays below the masks' hooks.
constexpr int kFGateY = 430;
static_assert(kFGateY - 90 - 105 >= kFMaskY + 50, "the risen gate over the masks");
// The chest slides from its place in the wall 80 px left and 10 px up.
constexpr int kFChestWallX = 900;
constexpr int kFChestWallY = 560;
constexpr int kFChestX = kFChestWallX - 80;
constexpr int kFChestY = kFChestWallY - 10;
// The chest's outline, named, drawn over the chest once it stands out of the wall.
constexpr const char* kFChestOutline = "IMAGE_MF_CHEST_OUTLINE";
constexpr int kFFigureX = 900;
constexpr int kFFigureY = 250;
constexpr int kFBowlX = 450;
constexpr int kFBowlY = 620;
constexpr int FGoldX(int n) { return n == 1 ? 470 : n == 2 ? 760 : n == 3 ? 980 : n == 4 ? 700 : n == 5 ? 150 : 400; }
constexpr int FGoldY(int n) { return n == 1 ? 300 : n == 2 ? 250 : n == 3 ? 420 : n == 4 ? 620 : n == 5 ? 180 : 420; }
constexpr int kFListX = 157;
constexpr int kFListY = 690;

// Flat pictures a display test can find: the wall, the gold pieces and the bowl cursor.
constexpr uint32_t kFBackgroundColour = 0xFF303848u;
constexpr uint32_t kFGoldColour = 0xFFF0C020u;
constexpr uint32_t kFBowlCursorColour = 0xFF20E0E0u;
constexpr int kFGoldSize = 40;
constexpr int kFBowlCursorSize = 48;

bool AddLocationF(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
