// The names of J's scene objects and scene file: TLocationJ builds its objects from these rows and qm-data writes
// the courtyard's scene from them. Plain data only (see SceneRows.h).
#pragma once

#include "game/locations/SceneRows.h"

namespace Mivo {
namespace JRows {

constexpr const char* kSceneFiles[] = {"properties\\SceneJ1.xml"};

// The build's order: the reliefs, the gate and the trace, then the statues ("Statute": the scene file names
// the statues so).
constexpr sSceneFamily kReliefs = {"_root", "J1Relief%d", "J1Relief%dDef", 1, 3};
enum eJ1 : int { J1Gate, J1Trace, kJ1Count };
constexpr sSceneRow kJ1[kJ1Count] = {
    {"_root", "J1Gate", "J1GateDef"},
    {"_root", "J1Trace", "J1TraceDef"},
};
constexpr sSceneFamily kStatues = {"_root", "J1Statute%d", "J1Statute%dDef", 1, 12};
constexpr sSceneFamily kJ1Families[] = {kReliefs, kStatues};

// The items, spelled once: the location places them and qm-data writes their definitions from these rows.
inline constexpr sItemDescriptor kItems[] = {
    {"Piece1", "Piece", "Piece1Def"}, {"Piece2", "Piece", "Piece2Def"}, {"Piece3", "Piece", "Piece3Def"},
    {"Piece4", "Piece", "Piece4Def"}, {"Piece5", "Piece", "Piece5Def"}, {"Piece6", "Piece", "Piece6Def"},
    {"Piece7", "Piece", "Piece7Def"}, {"Piece8", "Piece", "Piece8Def"}, {"Piece9", "Piece", "Piece9Def"},
    {"Piece10", "Piece", "Piece10Def"}, {nullptr, nullptr, nullptr},
};

} // namespace JRows
} // namespace Mivo
