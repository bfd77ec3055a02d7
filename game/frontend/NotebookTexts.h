// The notebook: the texts, spelled once. The game names them from these rows and qm-data writes the
// localized workbook from them, in their order. Plain data only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace NotebookTexts {

inline constexpr sTextRow kNoteLetters = {"NOTE_LETTERS", "Letters"};
inline constexpr sTextRow kNoteNotes = {"NOTE_NOTES", "Notes"};
inline constexpr sTextRow kNoteMapContext = {"NOTE_MAP_CONTEXT", "Map"};
inline constexpr sTextRow kNoteEmptyPage = {"NOTE_EMPTY_PAGE", "Nothing written here yet."};
inline constexpr sTextRow kTutHint1 = {"TUT_HINT_1", "This is your notebook. Every clue you find is written here."};
inline constexpr sTextRow kTutHint2 = {"TUT_HINT_2",
                                       "The map shows the places you have been. Click one to read its chapter."};
inline constexpr sTextRow kTutHint3 = {"TUT_HINT_3",
                                       "The bookmarks switch between your notes and the letters you found."};
inline constexpr sTextRow kTutHint4 = {"TUT_HINT_4", "Turn the pages with the arrows."};

// Notebook.xml's first rows, in their order; qm-data adds the chapters' names and the notes after them.
inline constexpr sTextRow kNotebook[] = {
    kNoteLetters, kNoteNotes, kNoteMapContext, kNoteEmptyPage, kTutHint1, kTutHint2, kTutHint3, kTutHint4,
};

} // namespace NotebookTexts
} // namespace Mivo
