// The names of F's scene objects and scene file: TLocationF builds its objects from these rows and qm-data writes
// the wall of masks from them. Plain data only (see SceneRows.h).
#pragma once

#include "game/locations/SceneRows.h"

namespace Mivo {
namespace FRows {

constexpr const char* kSceneFiles[] = {"properties\\SceneF1.xml"};

// The objects in the build's order: the stairs' fronts, the stairs, the lockers, the masks' hooks, the rest.
enum eF1 : int {
    F1Stairs1A,
    F1Stairs2A,
    F1Stairs3A,
    F1Stairs1B,
    F1Stairs2B,
    F1Stairs3B,
    F1Locker1,
    F1Locker2,
    F1MaskHook1,
    F1MaskHook2,
    F1MaskHook3,
    F1Web,
    F1Figure,
    F1Chest,
    F1Gate,
    kF1Count
};
constexpr sSceneRow kF1[kF1Count] = {
    {"_root", "F1Stairs1A", "F1Stairs1ADef"},   {"_root", "F1Stairs2A", "F1Stairs2ADef"},
    {"_root", "F1Stairs3A", "F1Stairs3ADef"},   {"_root", "F1Stairs1B", "F1Stairs1BDef"},
    {"_root", "F1Stairs2B", "F1Stairs2BDef"},   {"_root", "F1Stairs3B", "F1Stairs3BDef"},
    {"_root", "F1Locker1", "F1Locker1Def"},     {"_root", "F1Locker2", "F1Locker2Def"},
    {"_root", "F1MaskHook1", "F1MaskHook1Def"}, {"_root", "F1MaskHook2", "F1MaskHook2Def"},
    {"_root", "F1MaskHook3", "F1MaskHook3Def"}, {"_root", "F1Web", "F1WebDef"},
    {"_root", "F1Figure", "F1FigureDef"},       {"_root", "F1Chest", "F1ChestDef"},
    {"_root", "F1Gate", "F1GateDef"},
};

// The items, spelled once: the location places them and qm-data writes their definitions from these rows.
inline constexpr sItemDescriptor kLooseItems[] = {{"Bowl", "Bowl", "BowlDef"}, {nullptr, nullptr, nullptr}};
inline constexpr sItemDescriptor kGoldItems[] = {
    {"Gold1", "Gold", "Gold1Def"}, {"Gold2", "Gold", "Gold2Def"}, {"Gold3", "Gold", "Gold3Def"},
    {"Gold4", "Gold", "Gold4Def"}, {"Gold5", "Gold", "Gold5Def"}, {"Gold6", "Gold", "Gold6Def"},
    {nullptr, nullptr, nullptr},
};
inline constexpr sItemDescriptor kOil = {"Oil", "Oil", "OilDef"};
inline constexpr sItemDescriptor kSilverKey = {"SilverKey", "SilverKey", "SilverKeyDef"};
inline constexpr sItemDescriptor kGoldKeyA = {"GoldKeyA", "GoldKeyA", "GoldKeyADef"};
inline constexpr sItemDescriptor kGoldKeyB = {"GoldKeyB", "GoldKeyB", "GoldKeyBDef"};

} // namespace FRows
} // namespace Mivo
