// The names of the camp's scene objects and scene file: TLocationA builds its objects from these rows and qm-data
// writes the camp's scene from them. Plain data only (see SceneRows.h).
#pragma once

#include "game/locations/SceneRows.h"

namespace Mivo {
namespace ARows {

constexpr const char* kSceneFiles[] = {"properties\\SceneA.xml"};

// The objects in the build's order: the tent's, the dig site's, the locked chest and the excavations.
enum eA : int {
    Path,
    Traces,
    Tents,
    Shed,
    Cloths,
    Table,
    TentChest,
    Bottle,
    Casket,
    WallRuins,
    Ruins,
    Statues2,
    Statues3,
    Ceramics,
    Spade,
    Spatula1,
    Spatula2,
    SmallBrush,
    LargeBrush,
    Chest,
    Excavations,
    kACount
};
constexpr sSceneRow kA[kACount] = {
    {"_root.tent", "path", "PathDef"},
    {"_root.tent", "traces", "TracesDef"},
    {"_root.tent", "tents", "TentsDef"},
    {"_root.tent", "shed", "ShedDef"},
    {"_root.tent", "cloths", "ClothsDef"},
    {"_root.tent", "table", "TableDef"},
    {"_root.tent", "chest", "TentChestDef"},
    {"_root.tent", "bottle", "BottleDef"},
    {"_root.tent", "casket", "CasketDef"},
    {"_root.dig", "wallRuins", "WallRuins"},
    {"_root.dig", "ruins", "Ruins"},
    {"_root.dig", "statues2", "Statues2"},
    {"_root.dig", "statues3", "Statues3"},
    {"_root.dig", "ceramics", "Ceramics"},
    // "Spadle": the scene file names the definition so.
    {"_root.dig", "spade", "SpadleDef"},
    {"_root.dig", "spatula1", "SpatulaDef1"},
    {"_root.dig", "spatula2", "SpatulaDef2"},
    {"_root.dig", "smallbrush", "SmallBrushDef"},
    {"_root.dig", "largebrush", "LargeBrushDef"},
    {"_root.chests", "Chest", "ChestDef"},
    {"_root", "Excavations", "ExcavationsDef"},
};

// The items, spelled once: the location places them and qm-data writes their definitions from these rows.
inline constexpr sItemDescriptor kChestKey = {"ChestKey", "ChestKey", "ChestKeyDef"};
inline constexpr sItemDescriptor kShedKey = {"ShedKey", "ShedKey", "ShedKeyDef"};

} // namespace ARows
} // namespace Mivo
