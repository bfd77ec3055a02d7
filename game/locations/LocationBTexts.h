// B's texts, spelled once: the game names them from these rows and qm-data writes B's localized workbooks (and the
// scene variables and hints that name them) from them. Plain data only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace BTexts {

inline constexpr sTextRow kChildrenTraceNote = {"B_S_CHILDREN_TRACE_NOTE", "The children walked into the temple."};
inline constexpr sTextRow kSearchStart = {"B_HO_START", "Search the rubble by the gate."};
inline constexpr sTextRow kEnter = {"B_ENTER", "Enter the temple"};
inline constexpr sTextRow kCriticalMoment = {"B_CRITICAL_MOMENT", "The four eyes glow: the gate answers."};

// Shown when the player asks "How to play" here: what the place is about, not how to solve it.
inline constexpr sTextRow kStart = {"B_START", "The temple gate is shut. Look around the entrance for what opens it."};

// B.xml's named rows, after the scene's strings and the objects' descriptions (which qm-data makes from their
// names), before the finds.
inline constexpr sTextRow kB[] = {
    kChildrenTraceNote, kSearchStart, kEnter, kCriticalMoment,
    kStart,
};

} // namespace BTexts
} // namespace Mivo
