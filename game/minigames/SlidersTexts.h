// The sliders: the texts, spelled once. The game names them from these rows and qm-data writes the
// localized workbook from them, in their order. Plain data only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace SlidersTexts {

inline constexpr sTextRow kSlidersTutLaunch = {"SLIDERS_TUT_LAUNCH",
                                               "Bring the block with the key out through the gap in the bottom edge."};
inline constexpr sTextRow kSlidersTutMoveBlock = {"SLIDERS_TUT_MOVE_BLOCK", "Click an arrow on a block to push it."};
inline constexpr sTextRow kSlidersTutCantstop = {"SLIDERS_TUT_CANTSTOP",
                                                 "A pushed block slides until something stops it."};
inline constexpr sTextRow kSlidersTutCubby = {"SLIDERS_TUT_CUBBY", "The key block must slide down into this lock."};
inline constexpr sTextRow kSlidersTutReset = {"SLIDERS_TUT_RESET",
                                              "Stuck? The RESET button sets the blocks back where they started."};

// Sliders.xml, in its order.
inline constexpr sTextRow kTexts[] = {
    kSlidersTutLaunch, kSlidersTutMoveBlock, kSlidersTutCantstop, kSlidersTutCubby, kSlidersTutReset,
};

} // namespace SlidersTexts
} // namespace Mivo
