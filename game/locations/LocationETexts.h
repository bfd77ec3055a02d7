// E's texts the game names, spelled once: the game names them from these rows and qm-data writes them into E1's
// localized workbook. E's other texts only qm-data names (made from its variables' and objects' names). Plain data
// only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace ETexts {

inline constexpr sTextRow kGoToE5 = {"E1_GOTOE5_CONTEXT", "Go through the lianas"};
inline constexpr sTextRow kGoToE3 = {"E1_GOTOE3_CONTEXT", "Go through the left gate"};
inline constexpr sTextRow kGoToF = {"E1_GOTOF_CONTEXT", "Go through the middle gate"};
inline constexpr sTextRow kGoToE4 = {"E1_GOTOE4_CONTEXT", "Go through the right gate"};
inline constexpr sTextRow kActivatedTable = {"E1_ACTIVATED_TABLE",
                                             "The table is awake: its signs wait to be matched."};
inline constexpr sTextRow kFootprints = {"E1_FootprintsHint", "The child's footprints"};
inline constexpr sTextRow kFootprintsNote = {"E1_S_NOTE_TRACE",
                                             "Small footprints led on through the clearing of gates."};
inline constexpr sTextRow kRim = {"E2_RimHint1", "The carvings on the rim"};
inline constexpr sTextRow kRimNote = {"E2_S_NOTE_OBS_1", "The rim of the well shows a scale and a stone."};
inline constexpr sTextRow kCabinet = {"E3_CabinetObservation", "The painted cabinet"};
inline constexpr sTextRow kCabinetNote = {"E3_S_NOTE_OBS_1", "The cabinet shows offerings carried to two statues."};

// E1.xml's texts the handlers set by their ids, in its order: the ways and the table's, then (after "RootUseles",
// which is also a scene variable's name and stays qm-data's) the trace and the observations.
inline constexpr sTextRow kE1Ways[] = {kGoToE5, kGoToE3, kGoToF, kGoToE4, kActivatedTable};
inline constexpr sTextRow kE1Notes[] = {kFootprints, kFootprintsNote, kRim, kRimNote, kCabinet, kCabinetNote};

// The cutscene's notes for the notebook: the texts of this id with 1, 2, ... after it, as many as the data has.
inline constexpr const char* kCutsceneNotes = "CUTSCENE4_TEXT";

// Shown when the player asks "How to play" here: what the place is about, not how to solve it.
inline constexpr sTextRow kE1Start = {"E1_START", "Three gates stand around a stone table. Find a way to wake them."};

inline constexpr sTextRow kE2Start = {"E2_START", "A stream runs by an old balance. See what this place can give."};

inline constexpr sTextRow kE3Start = {"E3_START", "Two statues stand over a split table. What would they want?"};

inline constexpr sTextRow kE4Start = {"E4_START", "A quiet room of stone shelves. Something belongs on them."};
// E1.xml to E4.xml end with their own, in this order; E5's search has its own start text, which qm-data names.
inline constexpr sTextRow kStarts[] = {kE1Start, kE2Start, kE3Start, kE4Start};

} // namespace ETexts
} // namespace Mivo
