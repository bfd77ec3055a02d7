// The names of D's scene objects and scene files: TLocationD builds its objects from these rows and qm-data
// writes D's scenes from them. Plain data only (see SceneRows.h).
#pragma once

#include "game/locations/SceneRows.h"

namespace Mivo {
namespace DRows {

// By sub-scene: D1, D2, D3.
constexpr const char* kSceneFiles[] = {"properties\\SceneD1.xml", "properties\\SceneD2.xml",
                                       "properties\\SceneD3.xml"};

// D1 in the build's order: the ways out and the table, the fire slots, then the board.
enum eD1 : int { Exit, D1GotoD2, D1GotoD3, Table, kD1Count };
constexpr sSceneRow kD1[kD1Count] = {
    {"_root", "Exit", "ExitDef"},
    {"_root", "D1GotoD2", "D1GotoD2Def"},
    {"_root", "D1GotoD3", "D1GotoD3Def"},
    {"_root", "Table", "TableDef"},
};
// The slots share one definition.
constexpr sSceneFamily kFires = {"_root", "Fire%d", "FireSlotDef", 1, 8};
enum eBoard : int {
    Circle,
    Circle2,
    Circle3,
    Circle4,
    CentralCircle,
    Scratch,
    Axis1,
    Axis2,
    Axis3,
    Axis4,
    kBoardCount
};
constexpr sSceneRow kBoard[kBoardCount] = {
    {"_root", "Circle", "CircleDef"},
    {"_root", "Circle2", "CircleDef"},
    {"_root", "Circle3", "FrontCircleDef"},
    {"_root", "Circle4", "FrontCircleDef"},
    {"_root", "CentralCircle", "CentralCircleDef"},
    {"_root", "Scratch", "ScratchDef"},
    {"_root", "Axis1", "SmallAxisDef"},
    {"_root", "Axis2", "AxisDef"},
    {"_root", "Axis3", "AxisDef"},
    {"_root", "Axis4", "AxisDef"},
};

// D2 in the build's order; the faces that take no ruby first. "Cuby": the scene file names the cubbies so.
enum eD2 : int {
    D2GotoD1,
    Skeleton,
    Reliefs,
    StonyPlate1,
    StonyPlate2,
    Face1,
    Face3,
    Face5,
    Face2,
    Face4,
    Cuby1,
    Cuby2,
    kD2Count
};
constexpr sSceneRow kD2[kD2Count] = {
    {"_root", "D2GotoD1", "D2GotoD1Def"},
    {"_root", "Skeleton", "SkeletonDef"},
    {"_root", "Reliefs", "ReliefsDef"},
    {"_root", "StonyPlate1", "StonyPlateDef"},
    {"_root", "StonyPlate2", "StonyPlateDef"},
    {"_root", "Face1", "FaceNormalDef"},
    {"_root", "Face3", "FaceNormalDef"},
    {"_root", "Face5", "FaceNormalDef"},
    {"_root", "Face2", "Face2Def"},
    {"_root", "Face4", "Face1Def"},
    {"_root", "Cuby1", "CubyDef"},
    {"_root", "Cuby2", "CubyDef"},
};
// The faces by their numbers.
constexpr eD2 kFaces[] = {Face1, Face2, Face3, Face4, Face5};

// D3 in the build's order: the way back, the paintings (one definition), the cubby last.
enum eD3 : int { D3GotoD1, Cubby, kD3Count };
constexpr sSceneRow kD3[kD3Count] = {
    {"_root", "D3GotoD1", "D3GotoD1Def"},
    {"_root", "Cubby", "CubbyDef"},
};
constexpr sSceneFamily kPaintings = {"_root", "Paintings%d", "PaintingsDef", 1, 4};
// The buttons the open cubby shows, made when it opens.
constexpr sSceneFamily kButtons = {"_root", "Button%d", "ButtonDef", 1, 10};

// Every numbered family of D.
constexpr sSceneFamily kFamilies[] = {kFires, kPaintings, kButtons};

// The items, spelled once: the location places them and qm-data writes their definitions from these rows.
inline constexpr sItemDescriptor kBlackRuby = {"BlackRuby", "BlackRuby", "BlackRubyDef"};
inline constexpr sItemDescriptor kRubies[3] = {
    {"Ruby", "Ruby", "RubyDef"}, {"Ruby", "Ruby", "Ruby2Def"}, {"Ruby", "Ruby", "Ruby3Def"}};
inline constexpr sItemDescriptor kWheel = {"Wheel", "Wheel", "WheelDef"};

} // namespace DRows
} // namespace Mivo
