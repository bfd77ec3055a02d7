// The HUD: the texts, spelled once. The game names them from these rows and qm-data writes the
// localized workbook from them, in their order. Plain data only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace HudTexts {

inline constexpr sTextRow kCommonNote = {"COMMON_NOTE", "Notebook"};
inline constexpr sTextRow kCommonTrophies = {"COMMON_TROPHIES", "Trophies"};
inline constexpr sTextRow kCommonQuestion = {"COMMON_QUESTION", "How to play"};
inline constexpr sTextRow kCommonMenu = {"COMMON_MENU", "Menu"};
inline constexpr sTextRow kCommonContinue = {"COMMON_CONTINUE", "Continue"};
inline constexpr sTextRow kCommonHintReady = {"COMMON_HINT_READY", "Hint ready"};
inline constexpr sTextRow kCommonExitQuestion = {"COMMON_EXIT_QUESTION", "Leave to the main menu?"};
inline constexpr sTextRow kCommonQuitQuestion = {"COMMON_QUIT_QUESTION", "Quit the game?"};
inline constexpr sTextRow kCommonTrophyTutorial = {"COMMON_TROPHY_TUTORIAL",
    "You earned a trophy! Click the Trophies button to see all your trophies."};
inline constexpr sTextRow kCommonMinigameFinish = {"COMMON_MINIGAME_FINISH", "Skip"};
inline constexpr sTextRow kCommonMinigameSkip = {"COMMON_MINIGAME_SKIP", "Skip"};
inline constexpr sTextRow kCommonMinigameExit = {"COMMON_MINIGAME_EXIT", "Leave"};

// The HUD's rows of Common.xml, in their order; qm-data adds the question-hint pages' after them.
inline constexpr sTextRow kHud[] = {
    kCommonNote, kCommonTrophies, kCommonQuestion, kCommonMenu, kCommonContinue, kCommonHintReady,
    kCommonExitQuestion, kCommonQuitQuestion,
    // The HUD button this lesson points at shows the word "Trophies".
    kCommonTrophyTutorial,
    // The end tab's labels fit its width: a longer one peeks in at the edge while the tab waits outside, and is
    // cut by the edge when it is in.
    // Both labels say what the tab does: it skips the puzzle, which then counts as solved.
    kCommonMinigameFinish, kCommonMinigameSkip,
    // The exit control's label: it leaves the board unsolved.
    kCommonMinigameExit,
};

} // namespace HudTexts
} // namespace Mivo
