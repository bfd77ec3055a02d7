// A's texts, spelled once: the game names them from these rows and qm-data writes A's localized workbooks (and the
// scene variables and hints that name them) from them. Plain data only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace ATexts {

inline constexpr sTextRow kTraceNote1 = {"A_NOTE_TRACE_1", "The tents were left in a hurry."};
inline constexpr sTextRow kTraceNote2 = {"A_NOTE_TRACE_2", "Footprints lead from the camp into the jungle."};
inline constexpr sTextRow kObservationNote1 = {"A_NOTE_OBS_1",
                                               "The walls of the dig are older than the valley's villages."};
inline constexpr sTextRow kObservationNote2 = {"A_NOTE_OBS_2", "The statues all look towards the jungle."};
inline constexpr sTextRow kObservationNote3 = {"A_NOTE_OBS_3", "One sign is painted on all the pottery."};
inline constexpr sTextRow kStart = {"A_START", "The camp is deserted. Where did the expedition go?"};
inline constexpr sTextRow kSearchStart = {"A_HO_START", "Search the excavations."};
inline constexpr sTextRow kCriticalMoment = {"A_CRITICAL_MOMENT", "Inside the shed lies a torch, still warm."};
inline constexpr sTextRow kChestLesson = {"A_TUTORIAL_HINT_1", "Click the chest to take a closer look."};
inline constexpr sTextRow kExcavationsLesson = {"A_TUTORIAL_HINT_2",
                                                "The excavations hide many things. Click them to search."};
inline constexpr sTextRow kNotebookLesson = {"A_TUTORIAL_HINT_9",
                                             "Observations go into your notebook. Open it with the book below."};
inline constexpr sTextRow kHintLesson = {"A_TUTORIAL_HINT_10", "Stuck? The compass gives a hint once it is charged."};

// A.xml's named rows, after the scene's strings and the objects' descriptions (which qm-data makes from their
// keys), before the finds.
inline constexpr sTextRow kA[] = {
    kTraceNote1, kTraceNote2, kObservationNote1, kObservationNote2, kObservationNote3, kStart, kSearchStart,
    kCriticalMoment,
};

// The lessons' texts the camp begins (Tutorial.xml), which later locations show again.
inline constexpr sTextRow kTutorial[] = {
    kChestLesson, kExcavationsLesson, kNotebookLesson, kHintLesson,
};

} // namespace ATexts
} // namespace Mivo
