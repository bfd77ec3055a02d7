// The names of I's scene objects and scene files: TLocationI builds its objects from these rows and qm-data writes
// the cenote's scenes from them. Plain data only (see SceneRows.h).
#pragma once

#include "game/locations/SceneRows.h"

namespace Mivo {
namespace IRows {

// By sub-scene: I1, I2, I3.
constexpr const char* kSceneFiles[] = {"properties\\SceneI1.xml", "properties\\SceneI2.xml",
                                       "properties\\SceneI3.xml"};

// Each sub-scene's objects in their build order. I1's statues come last, for their handles are an array's.
enum eI1 : int { I2Door, I3Door, BrokenStals, Barrel, I1Trace, BigRockTrigg, Statute1, Statute2, Statute3, kI1Count };
constexpr sSceneRow kI1[kI1Count] = {
    {"_root", "I2Door", "I2DoorDef"},
    {"_root", "I3Door", "I3DoorDef"},
    {"_root", "BrokenStals", "BrokenStalsDef"},
    {"_root", "Barrel", "BarrelDef"},
    // "DefDef": the scene file names the trace's definition so.
    {"_root", "I1Trace", "I1TraceDefDef"},
    // Comes up with the big rock, when the barrel is crushed.
    {"_root", "BigRockTrigg", "BigRockTriggDef"},
    {"_root", "Statute1", "Statute1Def"},
    {"_root", "Statute2", "Statute2Def"},
    {"_root", "Statute3", "Statute3Def"},
};

// I2 begins with its cliff and the shelf, the way back to I1.
enum eI2 : int { I2Cliff, Shelf, Roots, Island, I2Bridge, I2Stairs, Gate, I2Relief, kI2Count };
constexpr sSceneRow kI2[kI2Count] = {
    {"_root", "Cliff", "CliffDef"},   {"_root", "Shelf", "ShelfDef"},   {"_root", "Roots", "RootsDef"},
    {"_root", "Island", "IslandDef"}, {"_root", "Bridge", "BridgeDef"}, {"_root", "Stairs", "StairsDef"},
    {"_root", "Gate", "GateDef"},     {"_root", "Relief", "ReliefDef"},
};
// Over the plank until the bridge is mended: made after the plank, the last of I2.
constexpr sSceneRow kPlankTrigg = {"_root", "PlankTrigg", "PlankTriggDef"};

enum eI3 : int {
    I1Trigg,
    I3Cliff,
    I3Island,
    Island2,
    BigIsland,
    MovedRaft,
    I3Bridge,
    I3Gate,
    I3Stairs,
    RootTrigg,
    I3Relief,
    kI3Count
};
constexpr sSceneRow kI3[kI3Count] = {
    {"_root", "I1Trigg", "I1TriggDef"},     {"_root", "Cliff", "CliffDef"},
    {"_root", "I3Island", "I3IslandDef"},   {"_root", "Island2", "Island2Def"},
    {"_root", "BigIsland", "BigIslandDef"}, {"_root", "MovedRaft", "MovedRaftDef"},
    {"_root", "Bridge", "BridgeDef"},       {"_root", "I3Gate", "I3GateDef"},
    {"_root", "Stairs", "StairsDef"},       {"_root", "RootTrigg", "RootTriggDef"},
    {"_root", "Relief", "ReliefDef"},
};

// The items, spelled once: the location places them and qm-data writes their definitions from these rows.
inline constexpr sItemDescriptor kLongPlank = {"LongPlank", "Plank", "LongPlankDef"};
inline constexpr sItemDescriptor kStalsAll = {"StalsAll", "StalsAll", "StalsAllDef"};
inline constexpr sItemDescriptor kThinRoots = {"ThinRoots", "Roots", "ThinRootsDef"};
inline constexpr sItemDescriptor kThickRoot = {"ThickRoot", "ThickRoot", "ThickRootDef"};
inline constexpr sItemDescriptor kStones[] = {{"Stone", "Stone", "StoneDef"}, {nullptr, nullptr, nullptr}};
inline constexpr sItemDescriptor kBoards[] = {{"Board", "Board", "Board1Def"},
                                              {"Board", "Board", "Board2Def"},
                                              {"Board", "Board", "Board3Def"},
                                              {nullptr, nullptr, nullptr}};

} // namespace IRows
} // namespace Mivo
