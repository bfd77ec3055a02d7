// Location K's data: the scenes of K1, K2 and K3 with the objects of K's rows (game/locations/LocationKRows.h)
// and every other clip, particle and fader the location names, their texts, the critical-moments scene, the
// "SND_MK_" sounds and "PARTICLE_MK_" particles, and the groups "MacroK1" and "MacroK2" with their atlases
// ("MacroK3" is the wheels' writer's).
#pragma once

#include <cstdint>
#include <string>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

// K1's lightning over the hall: its colour, which the display tests look for, with its name on a band along its top.
constexpr uint32_t kK1LightningColour = 0xFFE0E0FFu;
constexpr uint32_t kK1BackgroundColour = 0xFF403060u;
// Where the lightning stands (centre) and its size.
constexpr int kK1LightningX = 512;
constexpr int kK1LightningY = 200;
constexpr int kK1LightningWidth = 300;
constexpr int kK1LightningHeight = 80;

// K1's hidden doors (centres and size) over their doorways: the doors' stone, which their hit pictures fill so that
// the whole door takes the press, and the dark a door leaves as it slides open.
constexpr int kK1Door1X = 520;
constexpr int kK1Door2X = 700;
constexpr int kK1DoorY = 550;
constexpr int kK1DoorSize = 100;
constexpr uint32_t kK1DoorColour = 0xFF605040u;
constexpr uint32_t kK1DoorwayColour = 0xFF140C08u;

// The lava under K2's and K3's passage: a band of the floor above the HUD's bar, scenery like the walls, and the
// four places on its surface its blows puff from, each between the HUD's compass and its torch.
constexpr int kLavaTop = 612;
constexpr int kLavaBottom = 668;
constexpr uint32_t kLavaColour = 0xFFC8501Eu;
constexpr int kLavaBlowY = kLavaTop + 12;
constexpr int LavaBlowX(int n)
{
    return 260 + 170 * (n - 1);
}

bool AddLocationK(ManifestWriter& manifest, DataFolder& out, std::string* error);
// The words on the outline of one of K's objects that draws no picture of its own, by its definition's name.
std::string KOutlineWords(const std::string& def);

} // namespace DataGen
} // namespace Mivo
