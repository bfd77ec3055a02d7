// The camp's data: its scene "properties\SceneA.xml" with the object definitions, items, birds, pointers and
// strings, the dig site's hidden-object scene, the shed's critical moment, the texts, the HUD's torch, and the
// pictures of the group "CampGame" (small ones in "properties/atlases/Location_A_atlas.xml"). The places and
// colours below are shared with the tests, which click and sample there.
#pragma once

#include <cstdint>
#include <string>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Hud.h"
#include "tools/qm-data/Manifests.h"
#include "tools/qm-data/Properties.h"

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

struct sPlace {
    const char* mName;
    int mX;
    int mY;
    int mWidth;
    int mHeight;
};

// Absolute centres and areas of the objects, in the order the camp creates them.
constexpr sPlace kObjects[] = {
    {"path", 920, 260, 150, 260},      {"traces", 820, 420, 80, 50},      {"tents", 150, 170, 220, 160},
    {"shed", 620, 180, 160, 180},      {"cloths", 320, 200, 70, 60},      {"table", 430, 240, 110, 50},
    {"chest", 120, 300, 90, 60},       {"bottle", 430, 170, 30, 50},      {"casket", 560, 330, 70, 50},
    {"wallRuins", 360, 520, 90, 70},   {"ruins", 460, 520, 80, 60},       {"statues2", 550, 510, 50, 80},
    {"statues3", 610, 510, 50, 80},    {"ceramics", 680, 540, 60, 50},    {"spade", 150, 560, 40, 90},
    {"spatula1", 230, 610, 40, 20},    {"spatula2", 280, 610, 40, 20},    {"smallbrush", 330, 620, 30, 20},
    {"largebrush", 380, 620, 40, 24},  {"Chest", 250, 420, 110, 80},      {"Excavations", 800, 580, 160, 100},
};

// The minigame pointer over the casket and the arrow over the path.
constexpr int kPointerX = 560;
constexpr int kPointerY = 250;
constexpr int kArrowX = 920;
constexpr int kArrowY = 100;

} // namespace CampData

// "properties/localized/Tutorial.xml"'s rows of the camp's tutorial and help hint.
PropertyRows CampTutorialTexts();

// The camp's sounds, in the manifest's current group of always loaded sounds.
bool AddCampSounds(ManifestWriter& manifest, DataFolder& out, std::string* error);
// The group "CampGame": pictures, atlas, scenes and the localized "properties/localized/A.xml".
bool AddCampData(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
