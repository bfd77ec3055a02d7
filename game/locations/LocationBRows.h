// The names of the temple entrance's scene objects and scene file: TLocationB builds its objects from these rows
// and qm-data writes the entrance's scene from them. Plain data only (see SceneRows.h).
#pragma once

#include "game/locations/SceneRows.h"

namespace Mivo {
namespace BRows {

constexpr const char* kSceneFiles[] = {"properties\\SceneB.xml"};

// The objects built before the pointers and the eyes.
enum eGate : int { GateButt, Snake1, Snake2, ToothPlace, Scale, StoneLocker, ChildrenTrace, kGateCount };
constexpr sSceneRow kGate[kGateCount] = {
    {"_root", "GateButt", "GateButtDef"},       {"_root", "Snake_1", "Snake1Def"},
    {"_root", "Snake_2", "Snake2Def"},          {"_root", "Tooth_Place", "ToothPlaceDef"},
    {"_root", "Scale", "ScaleDef"},             {"_root", "StoneLocker", "StoneLockerDef"},
    {"_root", "ChildrenTrace", "ChildrenTraceDef"},
};

// The hiding places, built after the green eye.
enum eHiding : int { Trunk, Statue, kHidingCount };
constexpr sSceneRow kHiding[kHidingCount] = {
    {"_root", "UseTrunk_ShowOrCrystal", "TrunkDef"},
    {"_root", "UseStatue_ShowTooth", "SmallStatDef"},
};

// The gate's crystal eyes: the green one from the start, the others as the snakes are completed.
enum eEye : int { EyeGreen, EyeBlue, EyeOrange, EyeWhite, kEyeCount };
constexpr sSceneRow kEyes[kEyeCount] = {
    {"_root", "Eye_Green", "EyeGDef"},
    {"_root", "Eye_Blue", "EyeBDef"},
    {"_root", "Eye_Orange", "EyeODef"},
    {"_root", "Eye_White", "EyeWDef"},
};

// The stone signs a completed snake raises, two each; the left snake's share the fourth sign's look.
enum eSymbol : int { Symbol1, Symbol2, Symbol3, Symbol4, kSymbolCount };
constexpr sSceneRow kSymbols[kSymbolCount] = {
    {"_root", "StoneSymbol_1", "StoneSymbol4Def"},
    {"_root", "StoneSymbol_2", "StoneSymbol4Def"},
    {"_root", "StoneSymbol_3", "StoneSymbol3Def"},
    {"_root", "StoneSymbol_4", "StoneSymbol4Def"},
};

// The items, spelled once: the location places them and qm-data writes their definitions from these rows.
// The first group lies in the scene from the start; the others come from the story.
inline constexpr sItemDescriptor kLooseItems[] = {
    {"BlCrys", "Crystal", "BlCrysDef"},
    {"StoneL", "Game", "StoneLDef"},
    {"Rock", "Game", "RockDef"},
    {"Stick", "Game", "StickDef"},
    {nullptr, nullptr, nullptr},
};
inline constexpr sItemDescriptor kWhiteCrystal = {"WhCrys", "Crystal", "WhCrysDef"};
inline constexpr sItemDescriptor kOrangeCrystal = {"OrCrys", "Crystal", "OrCrysDef"};
inline constexpr sItemDescriptor kGreenCrystal = {"GreenCrys", "Crystal", "GreenCrysDef"};
inline constexpr sItemDescriptor kToothStone = {"StoneK", "Game", "StoneKDef"};

} // namespace BRows
} // namespace Mivo
