// The wheels: the texts, spelled once. The game names them from these rows and qm-data writes the
// localized workbook from them, in their order. Plain data only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace WheelsTexts {

inline constexpr sTextRow kWheels2dTutLaunch = {"WHEELS2D_TUT_LAUNCH",
    "Turn the wheels until each one's mark points at its notch in the colour of the sign above the RESET stone."};
inline constexpr sTextRow kWheels2dTutMoveWheel = {"WHEELS2D_TUT_MOVE_WHEEL",
    "Click the wheel the arrow points at: a left click turns it forward, a right click backward. Its partner "
    "wheel always turns with it."};
inline constexpr sTextRow kWheels2dTutThisWheel = {"WHEELS2D_TUT_THIS_WHEEL", "Click this wheel"};
inline constexpr sTextRow kWheels2dTutReset = {"WHEELS2D_TUT_RESET",
                                               "The RESET stone in the middle scrambles the wheels again."};

// Wheels2D.xml, in its order.
inline constexpr sTextRow kTexts[] = {
    kWheels2dTutLaunch, kWheels2dTutMoveWheel, kWheels2dTutThisWheel, kWheels2dTutReset,
};

} // namespace WheelsTexts
} // namespace Mivo
