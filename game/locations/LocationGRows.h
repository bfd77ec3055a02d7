// The names of G's scene objects and scene files: TLocationG builds its objects from these rows and qm-data
// writes the dungeon's and the cenote's scenes from them. Plain data only (see SceneRows.h).
#pragma once

#include "game/locations/SceneRows.h"

namespace Mivo {
namespace GRows {

// By sub-scene: G1 (the dungeon), G2 (the cenote).
constexpr const char* kSceneFiles[] = {"properties\\SceneG1.xml", "properties\\SceneG2.xml"};

// The dungeon's figure slots, built first, in the order of the figures they take.
enum eFigureSlot : int { BirdSlot, SpiderSlot, TurtleSlot, kFigureSlotCount };
constexpr sSceneRow kFigureSlots[kFigureSlotCount] = {
    {"_root.Slots", "BirdSlot", "BirdSlotDef"},
    {"_root.Slots", "SpiderSlot", "SpiderSlotDef"},
    {"_root.Slots", "TurtleSlot", "TurtleSlotDef"},
};

// The dungeon's objects after the slots, in the build's order: the wheel's axis and button, the doors, then the
// paintings and the lianas (named by their two-digit numbers under their clips).
enum eG1 : int { Slot, Button, Cenote, Riddle, kG1Count };
constexpr sSceneRow kG1[kG1Count] = {
    {"_root.Wheel", "Slot", "WheelSlotDef"},
    {"_root.Wheel", "Button", "WheelButtonDef"},
    {"_root.Doors", "Cenote", "DoorsCenoteDef"},
    {"_root.Doors", "Riddle", "DoorsRiddleDef"},
};
constexpr sSceneFamily kPaintings = {"_root.Paintings", "%02d", "PaintingDef%d", 1, 2};
constexpr sSceneFamily kLianas = {"_root.Lianas", "%02d", "LianaDef%d", 1, 4};
constexpr sSceneFamily kG1Families[] = {kPaintings, kLianas};

// The cenote's objects in the build's order ("StoneTrigDef", "planks", "Statute": as the scene and the saves
// spell them).
enum eG2 : int {
    StoneTrigg,
    PlanksTrigg,
    LeverOk,
    Water,
    RaftBorder,
    RaftWaterButton,
    Column1,
    Column2,
    Tunnel,
    Statute,
    DungeonDoor,
    G2Trace,
    kG2Count
};
constexpr sSceneRow kG2[kG2Count] = {
    {"_root", "StoneTrigg", "StoneTrigDef"},   {"_root", "PlanksTrigg", "planks"},
    {"_root", "LeverOk", "LeverOkDef"},         {"_root", "Water", "WaterDef"},
    {"_root", "RaftBorder", "RaftBorderDef"},   {"_root", "RaftWaterButton", "RaftWaterDef"},
    {"_root", "Column1", "ColumnDef1"},         {"_root", "Column2", "ColumnDef2"},
    {"_root", "Tunnel", "TunnelDef"},           {"_root", "Statute", "StatuteDef"},
    {"_root", "DungeonDoor", "DungeonDoorDef"}, {"_root", "G2Trace", "G2TraceDef"},
};

// The items, spelled once: the location places them and qm-data writes their definitions from these rows.
inline constexpr sItemDescriptor kLever = {"Lever", "Lever", "LeverDef"};
inline constexpr sItemDescriptor kCrank = {"Crank", "Crank", "CrankDef"};
inline constexpr sItemDescriptor kRope = {"Rope", "Rope", "RopeDef"};
inline constexpr sItemDescriptor kHiddenObjects[] = {
    {"Elem1", "Elem1", "Elem1Def"}, {"Elem2", "Elem2", "Elem2Def"},   {"Elem3", "Elem3", "Elem3Def"},
    {"Elem4", "Elem4", "Elem4Def"}, {"Elem5", "Elem5", "Elem5Def"},   {"Elem7", "Elem7", "Elem7Def"},
    {"Elem8", "Elem8", "Elem8Def"}, {"Elem9", "Elem9", "Elem9Def"},   {"Elem10", "Elem10", "Elem10Def"},
    {"Elem6", "Elem6", "Elem6Def"}, {nullptr, nullptr, nullptr},
};
inline constexpr sItemDescriptor kFigures[3] = {{"FigureBird", "Figure", "FigureBirdDef"},
                                                {"FigureSpider", "Figure", "FigureSpiderDef"},
                                                {"FigureTurtle", "Figure", "FigureTurtleDef"}};

} // namespace GRows
} // namespace Mivo
