// The order game: the texts, spelled once. The game names them from these rows and qm-data writes the
// localized workbook from them, in their order. Plain data only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace OrderTexts {

inline constexpr sTextRow kOrderHint4 = {"ORDER_HINT_4",
                                         "A wrong icicle and the melody starts again. Three melodies open the way."};

// Order.xml, in its order.
inline constexpr sTextRow kTexts[] = {
    {"ORDER_HINT_1", "The icicles sing when they are struck. Listen well: they will play you a melody."},
    {"ORDER_HINT_2", "Click the first icicle to hear the melody."},
    {"ORDER_HINT_3", "Now play it back: click the icicles in the order they sang."},
    kOrderHint4,
};

} // namespace OrderTexts
} // namespace Mivo
