// J's texts, spelled once: the game names them from these rows and qm-data writes J's localized workbooks (and the
// scene variables and hints that name them) from them. Plain data only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace JTexts {

inline constexpr sTextRow kTraceHint = {"J1_TRACE_HINT", "Small footprints lead to the gate: the child passed here."};
inline constexpr sTextRow kMacheteStatue = {"J1_MACHETE_STATUTE", "The blade would only notch the stone."};
inline constexpr sTextRow kMacheteGate = {"J1_MACHETE_GATE", "The machete is no match for this gate."};
inline constexpr sTextRow kCantUse = {"J1_CANT_USE", "That does not fit here."};
inline constexpr sTextRow kReliefHint = {"J1_RELIEF_HINT", "A carved relief of coloured figures."};
inline constexpr sTextRow kReliefsHint = {"J1_RELIEFS_HINT1", "The reliefs show each statue wearing its own colour."};
inline constexpr sTextRow kReliefsNote = {"J1_OBS_NOTE_RELIEFS",
                                          "Each statue of the courtyard wants the pieces of its colour."};
inline constexpr sTextRow kGateHint = {"J1_GATE_HINT", "A gate of stone. Something is missing before it can appear."};
inline constexpr sTextRow kTraceObjectHint = {"J1_TRACE_OBJECT_HINT", "Marks in the dust."};
inline constexpr sTextRow kStatueHint = {"J1_STATUE_HINT", "A statue with empty hollows."};
inline constexpr sTextRow kMacheteHint = {"J1_MACHETE_HINT", "The machete."};
inline constexpr sTextRow kPieceHint = {"J1_PIECE_HINT", "A coloured piece of stone."};
inline constexpr sTextRow kSignHint = {"J_SignHint0", "The child's trace in the courtyard"};
inline constexpr sTextRow kTraceNote = {"J_NOTE_TRACE_1", "The child walked through the courtyard towards the gate."};

// Shown when the player asks "How to play" here: what the place is about, not how to solve it.
inline constexpr sTextRow kStart = {"J1_START",
                                    "A courtyard of statues and reliefs, and no gate yet. Look at the colours."};
inline constexpr sTextRow kSearchStart = {"J_HO_START", "Something hides behind the gate. Find what the list names."};

// J1.xml's fixed rows, in its order; qm-data adds the numbered statues, pairs and search entries after them.
inline constexpr sTextRow kJ1[] = {
    kTraceHint, kMacheteStatue, kMacheteGate, kCantUse, kReliefHint, kReliefsHint, kReliefsNote, kGateHint,
    kTraceObjectHint, kStatueHint, kMacheteHint, kPieceHint, kSignHint, kTraceNote,
    kStart,
    kSearchStart,
};

} // namespace JTexts
} // namespace Mivo
