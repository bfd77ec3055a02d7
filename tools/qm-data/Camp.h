// The camp's data: its scene "properties\SceneA.xml" with the object definitions, items, birds, pointers and
// strings, the dig site's hidden-object scene, the shed's critical moment, the texts, the HUD's torch, and the
// pictures of the group "CampGame" (small ones in "properties/atlases/Location_A_atlas.xml"). The places and
// colours below are shared with the tests, which click and sample there.
#pragma once

#include <cstdint>
#include <string>

#include "game/locations/LocationARows.h"
#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Hud.h"
#include "tools/qm-data/Manifests.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/RowPlaces.h"

namespace Mivo {
namespace DataGen {

namespace CampData {

// Flat pictures with their label along the top edge, so their middles keep the colour.
constexpr uint32_t kBackground = 0xFF3C5A2Au;
constexpr uint32_t kChest = 0xFFB07028u;
constexpr uint32_t kCasket = 0xFF6A3CA8u;
constexpr uint32_t kExcavations = 0xFF2A7890u;
constexpr uint32_t kHOBackground = 0xFF5A4630u;
// The chest key's picture in the inventory strip.
constexpr uint32_t kChestKeyIcon = 0xFFE0C828u;

// Absolute centres and areas of the camp's rows, with what each is, in the order the camp creates them.
constexpr sRowPlace kObjects[] = {
    {ARows::Path, 920, 260, 150, 260, "A dense wall of jungle. Something must clear it."},
    {ARows::Traces, 820, 420, 80, 50, "Footprints in the mud."},
    {ARows::Tents, 150, 170, 220, 160, "The expedition's tents."},
    {ARows::Shed, 620, 180, 160, 180, "A shed with a locked door."},
    {ARows::Cloths, 320, 200, 70, 60, "Clothes left behind in a hurry."},
    {ARows::Table, 430, 240, 110, 50, "A camp table with maps on it."},
    {ARows::TentChest, 120, 300, 90, 60, "A travel chest, empty."},
    {ARows::Bottle, 430, 170, 40, 50, "An empty bottle."},
    {ARows::Casket, 560, 330, 70, 50, "A small casket with a strange lock of rings."},
    {ARows::WallRuins, 360, 520, 90, 70, "The remains of an old wall."},
    {ARows::Ruins, 460, 520, 80, 60, "Broken stones of the old temple."},
    {ARows::Statues2, 550, 510, 50, 80, "A weathered statue."},
    {ARows::Statues3, 610, 510, 50, 80, "Another weathered statue."},
    {ARows::Ceramics, 680, 540, 60, 50, "Shards of painted pottery."},
    {ARows::Spade, 150, 560, 40, 90, "A spade."},
    {ARows::Spatula1, 230, 610, 46, 20, "A small spatula."},
    {ARows::Spatula2, 280, 610, 46, 20, "Another spatula."},
    {ARows::SmallBrush, 330, 620, 30, 20, "A small brush."},
    {ARows::LargeBrush, 380, 620, 40, 24, "A large brush."},
    {ARows::Chest, 250, 420, 110, 80, "A heavy locked chest."},
    // Above the mouse picture of the lesson that points at the HUD's trophies button.
    {ARows::Excavations, 800, 512, 160, 100, "The excavations. Many things lie buried here."},
};
static_assert(PlacesEachRow(kObjects, ARows::kACount), "a camp row without a place");

// The row a place is keyed to.
constexpr const sSceneRow& RowOf(const sRowPlace& place)
{
    return ARows::kA[place.mRow];
}

// The minigame pointer stands upright left of the casket: over it, its slide from below and its bob would hide the
// casket's words. The arrow stands over the path, low enough that its bob leaves the path's words alone.
constexpr int kPointerX = 480;
constexpr int kPointerY = 330;
constexpr int kPointerWidth = 64;
static_assert(kObjects[8].mRow == ARows::Casket &&
                  kPointerX + kPointerWidth / 2 < kObjects[8].mX - kObjects[8].mWidth / 2,
              "the casket's pointer clear of the casket");
constexpr int kArrowX = 920;
constexpr int kArrowY = 270;

} // namespace CampData

// "properties/localized/Tutorial.xml"'s rows of the camp's tutorial and help hint.
PropertyRows CampTutorialTexts();

// The camp's sounds, in the manifest's current group of always loaded sounds.
bool AddCampSounds(ManifestWriter& manifest, DataFolder& out, std::string* error);
// The group "CampGame": pictures, atlas, scenes and the localized "properties/localized/A.xml".
bool AddCampData(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
