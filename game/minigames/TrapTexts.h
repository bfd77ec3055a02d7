// The trap game: the texts, spelled once. Most are shown through the trap scene's variables, each naming its text;
// the game names them by these rows, qm-data writes the scene's variables and the localized workbook from them, in
// their order. Plain data only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace TrapTexts {

// A text the game shows through a scene variable (mVar) whose value is the text's id.
struct sSceneText {
    const char* mVar;
    sTextRow mRow;
};

// Named by its id: no statue needs moving, the way to the last column is free.
inline constexpr sTextRow kLastMoveHint = {"TRAP_LAST_MOVE_HINT",
                                           "No statue needs moving now: lead her to the last column."};

inline constexpr sSceneText kBadMove = {"BadMove", {"TRAP_BAD_MOVE", "The fire would burn her there."}};
inline constexpr sSceneText kRestart = {"Restart",
    {"TRAP_RESTART", "This statue is stuck now. Pull the lever to start again."}};
inline constexpr sSceneText kTutorial1 = {"TUTORIAL_1",
    {"TRAP_TUTORIAL_1", "Lead her across the floor to the last, bright column."}};
inline constexpr sSceneText kTutorial2 = {"TUTORIAL_2",
    {"TRAP_TUTORIAL_2", "The statues shoot fire along their lines: she may not step into it."}};
inline constexpr sSceneText kTutorial3 = {"TUTORIAL_3",
    {"TRAP_TUTORIAL_3", "Move her with the arrows beside her, or with the arrow keys."}};
inline constexpr sSceneText kTutorial4 = {"TUTORIAL_4",
    {"TRAP_TUTORIAL_4", "Push a statue with a rock into the fire: the rock stops it."}};
inline constexpr sSceneText kTutorial5 = {"TUTORIAL_5",
    {"TRAP_TUTORIAL_5", "Lightning joins two crystals and closes the floor between them."}};
inline constexpr sSceneText kTutorial6 = {"TUTORIAL_6",
    {"TRAP_TUTORIAL_6", "Fire that reaches a crystal breaks the pair."}};
inline constexpr sSceneText kTutorial8 = {"TUTORIAL_8",
    {"TRAP_TUTORIAL_8", "Stuck? The lever starts the stage again."}};
inline constexpr sSceneText kTutorial9 = {"TUTORIAL_9", {"TRAP_TUTORIAL_9", "The hint button shows the next push."}};

// The scene's text variables, in its order.
inline constexpr sSceneText kSceneTexts[] = {
    kBadMove, kRestart, kTutorial1, kTutorial2, kTutorial3, kTutorial4, kTutorial5, kTutorial6, kTutorial8, kTutorial9,
};

// Trap.xml, in its order.
inline constexpr sTextRow kTexts[] = {
    kLastMoveHint,   kBadMove.mRow,   kRestart.mRow,   kTutorial1.mRow, kTutorial2.mRow, kTutorial3.mRow,
    kTutorial4.mRow, kTutorial5.mRow, kTutorial6.mRow, kTutorial8.mRow, kTutorial9.mRow,
};

} // namespace TrapTexts
} // namespace Mivo
