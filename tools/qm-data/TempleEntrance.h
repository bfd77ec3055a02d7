// The temple entrance's data: the group "EntranceGame" (background, objects, items, snake eyes and glows, small
// ones in "properties/atlases/Location_B_atlas.xml", with B's sounds and particles), the scene
// "properties\SceneB.xml", the dig search "properties\SceneB_HO.xml", the critical moment
// "properties/CryticMoments/B.xml" and the texts "properties/localized/B.xml". The places and colours below are
// shared with the tests, which click and sample there.
#pragma once

#include <cstdint>
#include <string>

#include "game/locations/LocationBRows.h"
#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Hud.h"
#include "tools/qm-data/Manifests.h"
#include "tools/qm-data/RowPlaces.h"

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

// The clickable objects, eyes and signs by their rows: centres and areas, absolute, and what each is (none: the
// row's definition is another's, the left snake's signs taking the fourth sign's). The gate is narrow enough to
// rise between the outer eyes; the sockets sit below the words along the snakes' tops.
constexpr sRowPlace kGatePlaces[] = {
    {BRows::GateButt, 512, 330, 140, 220, "A heavy stone gate. Four empty eyes stare above it."},
    {BRows::Snake1, 250, 330, 110, 200, "A stone snake. It misses a tooth."},
    {BRows::Snake2, 774, 330, 110, 200, "A stone snake. A scale is missing from its neck."},
    {BRows::ToothPlace, 250, 305, 40, 40, "An empty socket in the snake's jaw."},
    {BRows::Scale, 774, 305, 40, 40, "A gap where a scale should be."},
    {BRows::StoneLocker, 910, 556, 100, 90, "A small locker of stone, its wall cracked."},
    {BRows::ChildrenTrace, 250, 620, 60, 40, "Small footprints in the dust."},
};
static_assert(PlacesEachRow(kGatePlaces, BRows::kGateCount), "a gate row without a place");
constexpr sRowPlace kHidingPlaces[] = {
    {BRows::Trunk, 120, 420, 120, 80, "An old hollow tree trunk."},
    {BRows::Statue, 700, 560, 60, 90, "A small statue on a stone slab."},
};
static_assert(PlacesEachRow(kHidingPlaces, BRows::kHidingCount), "a hiding place without a place");
constexpr sRowPlace kEyePlaces[] = {
    {BRows::EyeGreen, 410, 110, 50, 50, "The green eye of the gate."},
    {BRows::EyeBlue, 478, 110, 50, 50, "The blue eye of the gate."},
    {BRows::EyeOrange, 546, 110, 50, 50, "The orange eye of the gate."},
    {BRows::EyeWhite, 614, 110, 50, 50, "The white eye of the gate."},
};
static_assert(PlacesEachRow(kEyePlaces, BRows::kEyeCount), "an eye without a place");
constexpr sRowPlace kSymbolPlaces[] = {
    {BRows::Symbol1, 210, 480, 40, 40},
    {BRows::Symbol2, 260, 480, 40, 40},
    {BRows::Symbol3, 824, 480, 40, 40, "A sign carved in stone."},
    {BRows::Symbol4, 874, 480, 40, 40, "A sign carved in stone."},
};
static_assert(PlacesEachRow(kSymbolPlaces, BRows::kSymbolCount), "a sign without a place");

// Where the loose items lie, where the statue hides its stone (clear of the statue once it has slid aside), and
// where the trunk and the locker give their crystals: an item is drawn through the clip of its name, so each one
// the scene ever shows has one.
constexpr sPlace kItems[] = {
    {"BlCrys", 330, 600, 40, 40}, {"StoneL", 400, 620, 40, 30}, {"Rock", 560, 630, 50, 40},
    {"Stick", 620, 600, 60, 20},  {"StoneK", 712, 600, 40, 30}, {"OrCrys", 120, 420, 40, 40},
    {"WhCrys", 910, 556, 40, 40},
};

template <class Place, size_t N>
constexpr bool AllClear(const Place (&places)[N])
{
    for (const Place& place : places)
        if (!ClearOfHud(place.mX, place.mY, place.mWidth, place.mHeight))
            return false;
    return true;
}

constexpr bool AllClearOfHud()
{
    return AllClear(kGatePlaces) && AllClear(kHidingPlaces) && AllClear(kEyePlaces) && AllClear(kSymbolPlaces) &&
           AllClear(kItems);
}
static_assert(AllClearOfHud(), "an object under the HUD");

} // namespace TempleEntranceData

bool AddTempleEntranceData(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
