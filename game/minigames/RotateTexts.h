// The rotate game: the texts, spelled once. The game names them from these rows and qm-data writes the
// localized workbook from them, in their order. Plain data only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace RotateTexts {

inline constexpr sTextRow kRotateHint1 = {"ROTATE_HINT_1",
    "Lead the oil from the spout to the outlet: every pipe on its way must join the next."};
inline constexpr sTextRow kRotateHint2 = {"ROTATE_HINT_2", "Click a pipe to turn it a quarter."};
// The two texts shown with the board's furniture below the field are one line each: between the furniture and
// the HUD's bar there is room for no more.
inline constexpr sTextRow kRotateHint3 = {"ROTATE_HINT_3", "Stuck? \"Mix anew\" mixes the pipes again."};
inline constexpr sTextRow kRotateHint4 = {"ROTATE_HINT_4", "Each stage you finish frees one rusty hinge."};
inline constexpr sTextRow kRotateHint6 = {"ROTATE_HINT_6", "The \"How to play\" button shows the rules again."};
inline constexpr sTextRow kRotateHint7 = {"ROTATE_HINT_7", "The charged hint button shows the oil's way."};

// Rotate.xml, in its order.
inline constexpr sTextRow kTexts[] = {
    kRotateHint1, kRotateHint2, kRotateHint3, kRotateHint4, kRotateHint6, kRotateHint7,
};

} // namespace RotateTexts
} // namespace Mivo
