// F's texts, spelled once: the game names them from these rows and qm-data writes F's localized workbooks (and the
// scene variables and hints that name them) from them. Plain data only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace FTexts {

inline constexpr sTextRow kObservationNote = {"F1_NOTE_OBS",
                                              "A stone figure in the hall of masks holds a bowl for gathering gold."};

// Shown when the player asks "How to play" here: what the place is about, not how to solve it.
inline constexpr sTextRow kStart = {"F1_START",
                                    "Stone masks, high lockers and a locked gate. Find a way up to the gate."};

// F1.xml's last row, after the scene's texts and the objects' and items' hints (which qm-data makes from their
// names).
inline constexpr sTextRow kF1[] = {
    kObservationNote,
    kStart,
};

} // namespace FTexts
} // namespace Mivo
