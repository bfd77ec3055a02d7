// The riddle: the texts, spelled once. The game names them from these rows and qm-data writes the
// localized workbook from them, in their order. Plain data only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace RiddleGameTexts {

inline constexpr sTextRow kAncientChestTutorial1 = {"ANCIENT_CHEST_TUTORIAL_1",
    "A riddle is written above the chest. Its lock opens to the answer, spelled on its teeth."};
inline constexpr sTextRow kAncientChestTutorial2 = {"ANCIENT_CHEST_TUTORIAL_2",
    "Click a tooth to turn it to its next letter. The first letter is given."};

// Riddle_Common.xml, in its order (each location's riddles are qm-data's own).
inline constexpr sTextRow kCommon[] = {
    kAncientChestTutorial1, kAncientChestTutorial2,
};

} // namespace RiddleGameTexts
} // namespace Mivo
