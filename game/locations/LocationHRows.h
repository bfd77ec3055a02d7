// The names of H's scene objects and scene files: TLocationH builds its objects from these rows and qm-data writes
// the caves' scenes from them. Plain data only (see SceneRows.h).
#pragma once

#include "game/locations/SceneRows.h"

namespace Mivo {
namespace HRows {

// By sub-scene: H1, H2, H3.
constexpr const char* kSceneFiles[] = {"properties\\SceneH1.xml", "properties\\SceneH2.xml",
                                       "properties\\SceneH3.xml"};

// Each sub-scene's objects in their build order. The way back to H1 is in H2 after its objects and in H3 between
// the gate and the walls.
enum eH1 : int { ThinStal, ThickStal, Chest, Relief, Corridor, Pedestal1, Pedestal2, Pedestal3, Pedestal4, kH1Count };
constexpr sSceneRow kH1[kH1Count] = {
    {"_root", "ThinStal", "ThinStalDef"},   {"_root", "ThickStal", "ThickStalDef"},
    {"_root", "Chest", "ChestDef"},         {"_root", "Relief", "ReliefDef"},
    {"_root", "Corridor", "CorridorDef"},   {"_root", "Pedestal1", "PedestalDef1"},
    {"_root", "Pedestal2", "PedestalDef2"}, {"_root", "Pedestal3", "PedestalDef3"},
    {"_root", "Pedestal4", "PedestalDef4"},
};

enum eH2 : int { Chest1, Chest2, Chest3, Stairs, H2Entrance, kH2Count };
constexpr sSceneRow kH2[kH2Count] = {
    {"_root", "Chest1", "ChestDef1"}, {"_root", "Chest2", "ChestDef2"},       {"_root", "Chest3", "ChestDef3"},
    {"_root", "Stairs", "StairsDef"}, {"_root", "Entrance", "EntranceDef"},
};

enum eH3 : int { GateAct, GateKeyAct1, GateKeyAct2, GateKeyAct3, H3Entrance, Painting1, Painting2, H3Trace, kH3Count };
constexpr sSceneRow kH3[kH3Count] = {
    {"_root", "GateAct", "GateDef"},         {"_root", "GateKeyAct1", "GateKeyDef"},
    {"_root", "GateKeyAct2", "GateKeyDef"},  {"_root", "GateKeyAct3", "GateKeyDef"},
    {"_root", "Entrance", "EntranceDef"},    {"_root", "Painting1", "Painting1Def"},
    {"_root", "Painting2", "Painting2Def"},  {"_root", "H3Trace", "H3TraceDef"},
};

// The items, spelled once: the location places them and qm-data writes their definitions from these rows.
inline constexpr sItemDescriptor kH1Items[] = {
    {"Stone1", "Stone", "Stone1Def"}, {"Stone2", "Stone", "Stone2Def"}, {nullptr, nullptr, nullptr}};
inline constexpr sItemDescriptor kH2Items[] = {
    {"Stone3", "Stone", "Stone3Def"}, {"Stone4", "Stone", "Stone4Def"}, {nullptr, nullptr, nullptr}};
// The key lying in H2.
inline constexpr sItemDescriptor kKeyH2 = {"Key", "Key", "KeyDef"};
// The key lying in H1, and the one the small chest gives.
inline constexpr sItemDescriptor kKeyH1 = {"Key", "Key", "KeyDef"};
// "Statute", and "Ametyst" and "Rubin" below: the scene files name the items so.
inline constexpr sItemDescriptor kStatute = {"Statute", "Statute", "StatuteDef"};
inline constexpr sItemDescriptor kSmallKey = {"SmallKey", "SmallKey", "SmallKeyDef"};
inline constexpr sItemDescriptor kGemsItem = {"Gems", "Gems", "AllGemsDef"};
inline constexpr sItemDescriptor kGems[] = {
    {"Ametyst1", "Ametyst", "Ametyst1Def"}, {"Ametyst2", "Ametyst", "Ametyst2Def"},
    {"Ametyst3", "Ametyst", "Ametyst3Def"}, {"Ametyst4", "Ametyst", "Ametyst4Def"},
    {"Emerald1", "Emerald", "Emerald1Def"}, {"Emerald2", "Emerald", "Emerald2Def"},
    {"Emerald3", "Emerald", "Emerald3Def"}, {"Emerald4", "Emerald", "Emerald4Def"},
    {"Opal1", "Opal", "Opal1Def"},          {"Opal2", "Opal", "Opal2Def"},
    {"Opal3", "Opal", "Opal3Def"},          {"Opal4", "Opal", "Opal4Def"},
    {"Rubin1", "Rubin", "Rubin1Def"},       {"Rubin2", "Rubin", "Rubin2Def"},
    {"Rubin3", "Rubin", "Rubin3Def"},       {"Rubin4", "Rubin", "Rubin4Def"},
    {nullptr, nullptr, nullptr}};

} // namespace HRows
} // namespace Mivo
