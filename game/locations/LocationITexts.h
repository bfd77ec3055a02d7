// I's texts, spelled once: the game names them from these rows and qm-data writes I's localized workbooks (and the
// scene variables and hints that name them) from them. Plain data only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace ITexts {

inline constexpr sTextRow kMacheteHint = {"I_MACHETE_HINT", "The machete."};
inline constexpr sTextRow kBoardHint = {"I_BOARD_HINT", "A board from the barrel."};
inline constexpr sTextRow kStalsAllHint = {"I_STALS_ALL_HINT", "A bundle of broken stalactites: they float."};
inline constexpr sTextRow kLongPlankHint = {"I_LONG_PLANK_HINT", "A long plank."};
inline constexpr sTextRow kThinRootsHint = {"I_THIN_ROOTS_HINT", "Thin roots, good for binding."};
inline constexpr sTextRow kStoneHint = {"I_STONE_HINT", "A heavy stone."};
inline constexpr sTextRow kThickRootHint = {"I_THICK_ROOT_HINT", "A thick root."};
inline constexpr sTextRow kSignHint = {"I_SignHint0", "The child's trace in the flooded cave"};
inline constexpr sTextRow kTraceNote = {"I_NOTE_TRACE_1", "The child passed the doors of the flooded cave."};
inline constexpr sTextRow kReliefObservation = {"I3_Observation1", "The relief of the island"};
inline constexpr sTextRow kReliefNote = {"I3_NOTE_OBS_1", "A raft once carried travellers to the gate of the island."};

// Shown when the player asks "How to play" here: what the place is about, not how to solve it.
inline constexpr sTextRow kStalsSearchStart = {"I_STALS_HO_START",
                                               "Broken stalactites lie everywhere. Find what the list names."};
inline constexpr sTextRow kCenoteSearchStart = {"I_CENOTE_HO_START",
                                                "Things lie scattered around the cenote. Find what the list names."};
inline constexpr sTextRow kI1Start = {"I1_START",
                                      "A flooded cave with doors and statues. Open the way on through the cave."};

// I1.xml's rows after the scene's messages and the objects' words (which qm-data makes from the variables' and
// objects' names, and only it names), before the search entries.
inline constexpr sTextRow kI1[] = {
    kMacheteHint, kBoardHint, kStalsAllHint, kLongPlankHint, kThinRootsHint, kStoneHint, kThickRootHint, kSignHint,
    kTraceNote, kReliefObservation, kReliefNote,
    kI1Start, kStalsSearchStart, kCenoteSearchStart,
};

// The cutscene's notes for the notebook: the texts of this id with 1, 2, ... after it, as many as the data has.
inline constexpr const char* kCutsceneNotes = "CUTSCENE7_TEXT";

// I2.xml's and I3.xml's last rows, after the objects' words.
inline constexpr sTextRow kI2Start = {"I2_START",
                                      "A broken bridge over the water, roots along the rock. What can be mended?"};

inline constexpr sTextRow kI3Start = {"I3_START",
                                      "A cenote with islands in the water. Find a way across to the gate island."};
inline constexpr sTextRow kI2[] = {kI2Start};
inline constexpr sTextRow kI3[] = {kI3Start};

} // namespace ITexts
} // namespace Mivo
