// Location D's data: the scenes of D1, D2 and D3 with the objects of D's rows (game/locations/LocationDRows.h)
// and every other clip, fader and image the location names, their texts, the critical-moments scene, the
// "SOUND_D_" sounds and the groups "MacroD1Game", "MacroD2Game" and the location's own pictures in "MacroD3Game"
// (whose atlas is the wheels' writer's).
#pragma once

#include <cstdint>
#include <string>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Hud.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

// Flat colours a display test looks for.
constexpr uint32_t kDRedRubyColour = 0xFFE01010u;
constexpr uint32_t kDBlackRubyColour = 0xFF101010u;
constexpr uint32_t kDCubbyColour = 0xFF30C0A0u;
constexpr uint32_t kDDoorsColour = 0xFF806040u;
constexpr uint32_t kDGateColour = 0xFF5050A0u;
constexpr uint32_t kDD1Background = 0xFF302018u;
// D1's fire slots stand in a row between the HUD's compass corner and its torch: the ruby of slot n shows at
// (kDFireX + (n - 1) * kDFireStep, kDFireY), its flame burns below it, and the slot takes clicks and items over
// both (70 x kDFireHeight about (x, kDFireSlotY)).
constexpr int kDFireX = 220;
constexpr int kDFireStep = 80;
constexpr int kDFireY = 560;
constexpr int kDFireSlotY = kDFireY + 20;
constexpr int kDFireHeight = 120;
// The flame's diamond (70 square) below the ruby, inside the slot.
constexpr int kDFlameDrop = 45;
static_assert(ClearOfHud(kDFireX, kDFireSlotY, 70, kDFireHeight) &&
                  ClearOfHud(kDFireX + 7 * kDFireStep, kDFireSlotY, 70, kDFireHeight),
              "a fire under the HUD");
static_assert(kDFireY + kDFlameDrop + 35 <= kDFireSlotY + kDFireHeight / 2 && kDFireY - 20 >= kDFireSlotY - kDFireHeight / 2,
              "a fire's flame or ruby beyond its slot");
// D2's skeleton (180 x 90) lies on the floor right of the compass corner.
constexpr int kDSkeletonX = 290;
constexpr int kDSkeletonY = 590;
static_assert(ClearOfHud(kDSkeletonX, kDSkeletonY, 180, 90), "the skeleton under the HUD");
// The gate and the doors of D2 with their cubbies.
constexpr int kDGateX = 880;
constexpr int kDGateY = 260;
constexpr int kDDoorsX = 512;
constexpr int kDDoorsY = 470;
constexpr int kDCubby1X = 420;
constexpr int kDCubby2X = 604;

// An object's clip centre in D1 (scene 1), D2 (2) or D3 (3); false for a name the scene lacks.
bool LocationDObjectPosition(const std::string& name, int scene, int& x, int& y);

bool AddLocationD(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
