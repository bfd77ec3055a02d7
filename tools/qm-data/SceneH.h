// Location H's files: the hall H1, the side cave H2 and the gate cave H3 with their objects, items and pictures,
// the critical-moments scene, the texts, sounds and the mask particle.
#pragma once

#include <cstdint>
#include <string>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Hud.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

// Flat colours a display test can find: the caves' backgrounds and the gems.
constexpr uint32_t kH1BackgroundColour = 0xFF283848u;
constexpr uint32_t kH2BackgroundColour = 0xFF302838u;
constexpr uint32_t kH3BackgroundColour = 0xFF203020u;
constexpr uint32_t kHGemColour = 0xFFF0E040u;
// Where things stand, clear of the HUD's compass corner and its torch: H1's chest (80 x 60), H2's way back to the
// hall at the left edge above the corner, and H3's sixteen gems in two rows between the corner and the torch, each
// wide enough for its kind's name. The ways back are tall: their words stand above the way their arrow slides in
// and bobs along at their foot.
constexpr int kHHighlightX = 300;
constexpr int kHHighlightY = 220;
constexpr int kHChestX = 240;
constexpr int kHChestY = 600;
constexpr int kHH2EntranceX = 60;
constexpr int kHH2EntranceY = 400;
constexpr int kHWayWidth = 90;
constexpr int kHWayHeight = 160;
// H2's staircase: the place the four steps laid on it fill.
constexpr int kHStairsX = 800;
constexpr int kHStairsY = 420;
constexpr int kHStairsWidth = 120;
constexpr int kHStairsHeight = 200;
constexpr int kHChest3Height = 80;
// The four fragments hanging from the thin stalactite, inside its outline (300, 200, 80 x 180).
constexpr int kHFragmentX(int n) { return 270 + 20 * (n - 1); }
constexpr int kHFragmentY = 260;
// The outline the thick stalactite's place shows once it has fallen.
constexpr const char* kHWayToH2Picture = "IMAGE_MH1_FIND_WAY_TO_H2";
constexpr int kHGemWidth = 56;
constexpr int kHGemHeight = 40;
constexpr int HGemX(int i) { return 210 + (i % 8) * 80; }
constexpr int HGemY(int i) { return i < 8 ? 480 : 590; }
static_assert(ClearOfHud(kHChestX, kHChestY, 80, 60) && ClearOfHud(kHH2EntranceX, kHH2EntranceY, kHWayWidth, kHWayHeight) &&
                  ClearOfHud(HGemX(0), HGemY(0), kHGemWidth, kHGemHeight) &&
                  ClearOfHud(HGemX(7), HGemY(7), kHGemWidth, kHGemHeight) &&
                  ClearOfHud(HGemX(8), HGemY(8), kHGemWidth, kHGemHeight) &&
                  ClearOfHud(HGemX(15), HGemY(15), kHGemWidth, kHGemHeight),
              "an object of H under the HUD");

bool AddLocationH(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
