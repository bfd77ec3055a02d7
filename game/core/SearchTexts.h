// The hidden-object searches: the texts, spelled once. The game names them from these rows and qm-data writes the
// localized workbook from them, in their order. Plain data only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace SearchTexts {

inline constexpr sTextRow kHoTutLaunch = {"HO_TUT_LAUNCH",
                                          "Find every object on the list. Click an object to pick it up."};
inline constexpr sTextRow kHoTutList = {"HO_TUT_LIST", "The list shows what is still to be found."};
inline constexpr sTextRow kHoTutFind = {"HO_TUT_FIND", "Here is one of them: click it."};
inline constexpr sTextRow kHoTutFound = {"HO_TUT_FOUND",
                                         "Found objects are struck out. Clicking wildly costs you the pointer!"};

// The searches' lesson's rows of Tutorial.xml, in their order; the camp's lessons follow them.
inline constexpr sTextRow kLesson[] = {
    kHoTutLaunch, kHoTutList, kHoTutFind, kHoTutFound,
};

} // namespace SearchTexts
} // namespace Mivo
