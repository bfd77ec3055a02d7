// F's texts, spelled once: the game names them from these rows and qm-data writes F's localized workbooks (and the
// scene variables and hints that name them) from them. Plain data only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace FTexts {

inline constexpr sTextRow kObservationNote = {"F1_NOTE_OBS",
                                              "A stone figure in the hall of masks holds a bowl for gathering gold."};

// F1.xml's last row, after the scene's texts and the objects' and items' hints (which qm-data makes from their
// names).
inline constexpr sTextRow kF1[] = {
    kObservationNote,
};

} // namespace FTexts
} // namespace Mivo
