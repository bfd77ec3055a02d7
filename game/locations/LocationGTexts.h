// G's texts, spelled once: the game names them from these rows and qm-data writes G's localized workbooks (and the
// scene variables and hints that name them) from them. Plain data only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace GTexts {

// The texts the code names (the game's or qm-data's), each a row of a workbook's table below.
inline constexpr sTextRow kG1Observation1 = {"G1_Observation1",
                                             "The paintings show a bird, a spider and a turtle before a stone face."};
inline constexpr sTextRow kG1SlotHint = {"G1_SLOT_HINT", "A shut hollow under the wheel."};
inline constexpr sTextRow kG1NoteObs1 = {"G1_NOTE_OBS_1",
                                         "The dungeon's paintings name the three figures the stone face wants."};
inline constexpr sTextRow kG2Start = {"G2_START",
                                      "A cenote: still water deep under the jungle. Many things lie scattered here."};
inline constexpr sTextRow kG2ChildrenTrace = {"G2_ChildrenTrace",
                                              "Small footprints lead to the tunnel: the children came this way."};
inline constexpr sTextRow kG2Observation1 = {"G2_Observation1", "The statue of the cenote."};
inline constexpr sTextRow kG2NoteObs1 = {"G2_NOTE_OBS_1", "The statue of the cenote points to the tunnel."};
inline constexpr sTextRow kG2ChildrenTraceNote1 = {"G2_CHILDREN_TRACE_NOTE1",
                                                   "The children crossed the cenote towards the tunnel."};

// Shown when the player asks "How to play" here: what the place is about, not how to solve it.
inline constexpr sTextRow kG1Start = {"G1_START",
                                      "A dungeon of riddle doors, a wheel and a stone face. Find the way on."};

// G1.xml's fixed rows, in its order; qm-data adds the objects' and items' words after them.
inline constexpr sTextRow kG1[] = {
    {"G1_CrankOkHint", "The crank sits in the wheel's axis. Something may turn it now."},
    {"G1_CrankMovedHint", "The wheel turns and three hollows open below it."},
    {"G1_FigureOkHint", "The figure sits firmly in its hollow."},
    {"G1_FigureSlotsHint2", "Three hollows, each shaped for a small figure."},
    kG1Observation1,
    {"G1_LeverCrankSlWarning", "The lever does not fit the axis."},
    {"G1_FigureSlotWarning", "The hollow is still shut."},
    {"G1_CrankSlotWarning", "The crank belongs elsewhere."},
    {"G1_LeverSlotWarning", "The lever does not fit this hollow."},
    {"G1_MacheteLianasHint", "The lianas are as hard as wire; the machete slips off."},
    {"G1_DefaultCantUse", "That does not help here."},
    kG1SlotHint,
    {"G1_Observation1_NAME", "The dungeon's paintings."},
    kG1NoteObs1,
    kG1Start,
};

// G2.xml's fixed rows; qm-data adds the objects', items' and finds' words after them.
inline constexpr sTextRow kG2[] = {
    kG2Start,
    {"G2_RockMovedHint", "The lever sits in the stone's notch."},
    {"G2_DefaultCantUse", "That does not help here."},
    {"G2_PlanksHint2", "Planks: with something to bind them they would float."},
    {"G2_WaterHint2", "The raft is ready at the water's edge."},
    {"G2_RaftOnWaterUseHint", "The raft floats on the water."},
    {"G2_MachetePlanksWarning", "Cutting the planks would not help."},
    kG2ChildrenTrace,
    {"G2_Observation2", "The statue points across the water, to the tunnel."},
    {"G2_MacheteRockWarning", "The machete will not move the stone."},
    {"G2_RopeRockWarning", "The rope alone will not move the stone."},
    {"G2_FigureRockWarning", "The figure does not fit the stone."},
    {"G2_CrankRockWarning", "The crank does not fit the stone."},
    {"G2_ColumnHitWarning", "The column is stone; the machete would only break."},
    kG2Observation1, kG2NoteObs1,
    {"G2_ChildrenTrace_NAME", "The children's trace."},
    kG2ChildrenTraceNote1,
};

// The cutscene's notes for the notebook: the texts of this id with 1, 2, ... after it, as many as the data has.
inline constexpr const char* kCutsceneNotes = "CUTSCENE5_TEXT";

} // namespace GTexts
} // namespace Mivo
