// The labyrinth: the texts, spelled once. The game names them from these rows and qm-data writes the
// localized workbook from them, in their order. Plain data only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace LabTexts {

inline constexpr sTextRow kLabirynthHint1 = {"LABIRYNTH_HINT_1",
    "Lead the traveller through the maze to the exit, and pick up every key on the way."};
inline constexpr sTextRow kLabirynthHint2 = {"LABIRYNTH_HINT_2",
                                             "This is a key. All of them must be collected before the exit opens."};
inline constexpr sTextRow kLabirynthHint3 = {"LABIRYNTH_HINT_3",
    "The traveller walks straight on. Click a free square to lay an arrow there."};
inline constexpr sTextRow kLabirynthHint4 = {"LABIRYNTH_HINT_4",
                                             "Click an arrow to turn it. When the way is set, press Start."};
inline constexpr sTextRow kLabirynthNotEnoughKeys = {"LABIRYNTH_NOT_ENOUGH_KEYS", "A key is still missing!"};

// Labirynth.xml, in its order.
inline constexpr sTextRow kTexts[] = {
    kLabirynthHint1, kLabirynthHint2, kLabirynthHint3, kLabirynthHint4, kLabirynthNotEnoughKeys,
};

} // namespace LabTexts
} // namespace Mivo
