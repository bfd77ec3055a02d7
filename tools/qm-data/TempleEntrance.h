// The temple entrance's data: the group "EntranceGame" (background, objects, items, snake eyes and glows, small
// ones in "properties/atlases/Location_B_atlas.xml", with B's sounds and particles), the scene
// "properties\SceneB.xml", the dig search "properties\SceneB_HO.xml", the critical moment
// "properties/CryticMoments/B.xml" and the texts "properties/localized/B.xml". The places and colours below are
// shared with the tests, which click and sample there.
#pragma once

#include <cstdint>
#include <string>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Hud.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

namespace TempleEntranceData {

constexpr uint32_t kBackground = 0xFF4A5A3Au;
constexpr uint32_t kGate = 0xFF6A5A48u;
// The glow over the gate: brighter than the gate everywhere.
constexpr uint32_t kGateGlow = 0xFFFFF0B0u;
constexpr uint32_t kGreenCrystal = 0xFF20C040u;
constexpr uint32_t kBlueCrystal = 0xFF2050F0u;
constexpr uint32_t kOrangeCrystal = 0xFFF08010u;
constexpr uint32_t kWhiteCrystal = 0xFFF0F0F0u;

struct sPlace {
    const char* mName;
    int mX;
    int mY;
    int mWidth;
    int mHeight;
};

// The clickable objects and eyes, centres and areas, absolute.
constexpr sPlace kObjects[] = {
    {"GateButt", 512, 330, 180, 220},       {"Snake_1", 250, 330, 110, 200},
    {"Snake_2", 774, 330, 110, 200},        {"Tooth_Place", 250, 250, 40, 40},
    {"Scale", 774, 250, 40, 40},            {"StoneLocker", 910, 556, 100, 90},
    {"ChildrenTrace", 250, 620, 60, 40},    {"UseTrunk_ShowOrCrystal", 120, 420, 120, 80},
    {"UseStatue_ShowTooth", 700, 560, 60, 90}, {"Eye_Green", 410, 110, 50, 50},
    {"Eye_Blue", 478, 110, 50, 50},         {"Eye_Orange", 546, 110, 50, 50},
    {"Eye_White", 614, 110, 50, 50},        {"StoneSymbol_1", 210, 480, 40, 40},
    {"StoneSymbol_2", 260, 480, 40, 40},    {"StoneSymbol_3", 824, 480, 40, 40},
    {"StoneSymbol_4", 874, 480, 40, 40},
};

// Where the loose items lie, where the statue hides its stone, and where the trunk and the locker give their
// crystals: an item is drawn through the clip of its name, so each one the scene ever shows has one.
constexpr sPlace kItems[] = {
    {"BlCrys", 330, 600, 40, 40}, {"StoneL", 400, 620, 40, 30}, {"Rock", 560, 630, 50, 40},
    {"Stick", 620, 600, 60, 20},  {"StoneK", 700, 600, 40, 30}, {"OrCrys", 120, 420, 40, 40},
    {"WhCrys", 910, 556, 40, 40},
};

constexpr bool AllClearOfHud()
{
    for (const sPlace& place : kObjects)
        if (!ClearOfHud(place.mX, place.mY, place.mWidth, place.mHeight))
            return false;
    for (const sPlace& place : kItems)
        if (!ClearOfHud(place.mX, place.mY, place.mWidth, place.mHeight))
            return false;
    return true;
}
static_assert(AllClearOfHud(), "an object under the HUD");

} // namespace TempleEntranceData

bool AddTempleEntranceData(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
