// The names of L's scene objects and scene file: TLocationL builds its objects from these rows and qm-data writes
// L1's scene from them. Plain data only (see SceneRows.h).
#pragma once

#include "game/locations/SceneRows.h"

namespace Mivo {
namespace LRows {

constexpr const char* kSceneFiles[] = {"properties\\SceneL1.xml"};

// L1's objects in the build's order.
enum eL1 : int { L1Toolbox, L1Doormat, L1Doormat2, L1Chest, L1Figures, L1Doors2, L1Fence, L1Doors, kL1Count };
constexpr sSceneRow kL1[kL1Count] = {
    {"_root", "L1Toolbox", "L1ToolboxDef"}, {"_root", "L1Doormat", "L1DoormatDef"},
    {"_root", "L1Doormat2", "L1Doormat2Def"}, {"_root", "L1Chest", "L1ChestDef"},
    {"_root", "L1Figures", "L1FiguresDef"}, {"_root", "L1Doors2", "L1Doors2Def"},
    {"_root", "L1Fence", "L1FenceDef"},     {"_root", "L1Doors", "L1DoorsDef"},
};

// The items, spelled once: the location places them and qm-data writes their definitions from these rows.
inline constexpr sItemDescriptor kKey = {"Key", "Key", "KeyDef"};
inline constexpr sItemDescriptor kPincers = {"Pincers", "Pincers", "PincersDef"};
inline constexpr sItemDescriptor kDoorHandle = {"DoorHandle", "DoorHandle", "DoorHandleDef"};

} // namespace LRows
} // namespace Mivo
