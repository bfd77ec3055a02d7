// Hidden matching: the texts, spelled once. The game names them from these rows and qm-data writes the
// localized workbook from them, in their order. Plain data only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace HiddenMatchingTexts {

inline constexpr sTextRow kHiddenMatchElTutorial2 = {"HIDDEN_MATCH_EL_TUTORIAL_2",
    "Every golden lid hides a symbol. Click this lid to look under it."};
inline constexpr sTextRow kHiddenMatchElTutorial3 = {"HIDDEN_MATCH_EL_TUTORIAL_3",
                                                     "Now open a second lid. Two equal symbols make a pair."};
inline constexpr sTextRow kHiddenMatchElTutorial4 = {"HIDDEN_MATCH_EL_TUTORIAL_4",
                                                     "A pair! Matched symbols stay open and earn points."};
inline constexpr sTextRow kHiddenMatchElTutorial5 = {"HIDDEN_MATCH_EL_TUTORIAL_5",
                                                     "Not a pair: both lids close again. Remember what you saw."};
inline constexpr sTextRow kHiddenMatchElTutorial6 = {"HIDDEN_MATCH_EL_TUTORIAL_6",
    "Match every pair of the board to light this counter. Two boards open the way."};

// HiddenMatchingElements.xml, in its order.
inline constexpr sTextRow kTexts[] = {
    kHiddenMatchElTutorial2, kHiddenMatchElTutorial3, kHiddenMatchElTutorial4, kHiddenMatchElTutorial5,
    kHiddenMatchElTutorial6,
};

} // namespace HiddenMatchingTexts
} // namespace Mivo
