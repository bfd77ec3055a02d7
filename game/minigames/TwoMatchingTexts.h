// Two matching: the texts, spelled once. The game names them from these rows and qm-data writes the
// localized workbook from them, in their order. Plain data only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace TwoMatchingTexts {

inline constexpr sTextRow kTwomatchingTutorial1 = {"TWOMATCHING_TUTORIAL_1",
                                                   "Two of these pictures are alike. Find them!"};
inline constexpr sTextRow kTwomatchingTutorial2 = {"TWOMATCHING_TUTORIAL_2", "Click the first picture of the pair."};
inline constexpr sTextRow kTwomatchingTutorial3 = {"TWOMATCHING_TUTORIAL_3", "Now click its twin."};
inline constexpr sTextRow kTwomatchingTutorial4 = {"TWOMATCHING_TUTORIAL_4",
                                                   "Well done! Each pair you find fills one of the slots at the top."};
inline constexpr sTextRow kTwomatchingNote = {"TWOMATCHING_NOTE", "Two alike"};

// TwoMatching.xml, in its order.
inline constexpr sTextRow kTexts[] = {
    kTwomatchingTutorial1, kTwomatchingTutorial2, kTwomatchingTutorial3, kTwomatchingTutorial4, kTwomatchingNote,
};

} // namespace TwoMatchingTexts
} // namespace Mivo
