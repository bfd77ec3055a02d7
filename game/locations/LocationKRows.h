// The names of K's scene objects and scene files: TLocationK builds its objects from these rows and qm-data
// writes K's scenes from them. Plain data only (see SceneRows.h).
#pragma once

#include "game/locations/SceneRows.h"

namespace Mivo {
namespace KRows {

// By sub-scene: K1, K2, K3.
constexpr const char* kSceneFiles[] = {"properties\\SceneK1.xml", "properties\\SceneK2.xml",
                                       "properties\\SceneK3.xml"};

// K1's objects after the postuments, in the build's order.
enum eK1 : int {
    K1Pylon1,
    K1Pylon2,
    K1Gate,
    K1Painting1,
    K1Painting2,
    K1Painting3,
    K1Painting4,
    K1SecretDoor1,
    K1SecretDoor2,
    K1Ornaments,
    kK1Count
};
constexpr sSceneRow kK1[kK1Count] = {
    {"_root", "K1Pylon1", "K1Pylon1Def"},           {"_root", "K1Pylon2", "K1Pylon2Def"},
    {"_root", "K1Gate", "K1GateDef"},               {"_root", "K1Painting1", "K1Painting1Def"},
    {"_root", "K1Painting2", "K1Painting2Def"},     {"_root", "K1Painting3", "K1Painting3Def"},
    {"_root", "K1Painting4", "K1Painting4Def"},     {"_root", "K1SecretDoor1", "K1SecretDoor1Def"},
    {"_root", "K1SecretDoor2", "K1SecretDoor2Def"}, {"_root", "K1Ornaments", "K1OrnamentsDef"},
};

// K1's numbered families. The postuments are item slots, the first objects built; the human decorations count
// from 0, the others from 1.
constexpr sSceneFamily kPostuments = {"_root", "K1Postument%d", "K1Postument%dDef", 1, 4};
constexpr sSceneFamily kHumanDeco = {"_root", "HumanDeco%d", "HumanDeco%dDef", 0, 14};
constexpr sSceneFamily kDeco = {"_root", "Deco%d", "Deco%dDef", 1, 7};
constexpr sSceneFamily kEssences = {"_root", "K1EssenceB%d", "K1EssenceB%dDef", 1, 4};
constexpr sSceneFamily kK1Families[] = {kPostuments, kHumanDeco, kDeco, kEssences};

// The passage as K2 and K3 show it, each from its side; the way back to K1 last, for its arrow.
enum eK23 : int {
    Altar,
    Bridge,
    Stairs,
    BigHead,
    BigHead2,
    Gate,
    Target,
    SecretDoor,
    HeadB,
    Kidnappers,
    GotoK1,
    kK23Count
};
constexpr sSceneRow kK2[kK23Count] = {
    {"_root", "K2Altar", "K2AltarDef"},           {"_root", "K2Bridge", "K2BridgeDef"},
    {"_root", "K2Stairs", "K2StairsDef"},         {"_root", "K2BigHead", "K2BigHeadDef"},
    {"_root", "K2BigHead2", "K2BigHead2Def"},     {"_root", "K2Gate", "K2GateDef"},
    {"_root", "K2Target", "K2TargetDef"},         {"_root", "K2SecretDoor", "K2SecretDoorDef"},
    {"_root", "K2HeadB", "K2HeadBDef"},           {"_root", "Kidnappers", "KidnappersDef"},
    {"_root", "K2GotoK1", "K2GotoK1Def"},
};
constexpr sSceneRow kK3[kK23Count] = {
    {"_root", "K3Altar", "K3AltarDef"},           {"_root", "K3Bridge", "K3BridgeDef"},
    {"_root", "K3Stairs", "K3StairsDef"},         {"_root", "K3BigHead", "K3BigHeadDef"},
    {"_root", "K3BigHead2", "K3BigHead2Def"},     {"_root", "K3Gate", "K3GateDef"},
    {"_root", "K3Target", "K3TargetDef"},         {"_root", "K3SecretDoor", "K3SecretDoorDef"},
    {"_root", "K3HeadB", "K3HeadBDef"},           {"_root", "Kidnappers", "KidnappersDef"},
    {"_root", "K3GotoK1", "K3GotoK1Def"},
};

// The items, spelled once: the location places them and qm-data writes their definitions from these rows.
inline constexpr sItemDescriptor kFigureItems[] = {{"HO_Human", "Figure", "HO_HumanDef"},
                                                   {"HO_Fish", "Figure", "HO_FishDef"},
                                                   {"HO_Fire", "Figure", "HO_FireDef"},
                                                   {"HO_Bird", "Figure", "HO_BirdDef"},
                                                   {nullptr, nullptr, nullptr}};
// Index 0..3: fire, water, air, earth.
inline constexpr sItemDescriptor kEssenceItems[4] = {{"FireEssence", "Essence", "FireEssenceDef"},
                                                     {"WaterEssence", "Essence", "WaterEssenceDef"},
                                                     {"AirEssence", "Essence", "AirEssenceDef"},
                                                     {"EarthEssence", "Essence", "EarthEssenceDef"}};

} // namespace KRows
} // namespace Mivo
