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

// The names of the places on the map, shown beside their marks: the prefix and the place's id.
inline constexpr const char* kLocationNamePrefix = "NOTE_LOCATION_NAME_";
inline constexpr sTextRow kLocationNames[] = {
    {"NOTE_LOCATION_NAME_A", "The camp"},       {"NOTE_LOCATION_NAME_B", "Temple gate"},
    {"NOTE_LOCATION_NAME_C", "Carved board"},   {"NOTE_LOCATION_NAME_D1", "Hall of fires"},
    {"NOTE_LOCATION_NAME_D2", "Left passage"},  {"NOTE_LOCATION_NAME_D3", "Inner passage"},
    {"NOTE_LOCATION_NAME_E1", "Hall of gates"}, {"NOTE_LOCATION_NAME_E2", "The stream"},
    {"NOTE_LOCATION_NAME_E3", "Statue room"},   {"NOTE_LOCATION_NAME_E4", "Right chamber"},
    {"NOTE_LOCATION_NAME_E5", "Behind lianas"}, {"NOTE_LOCATION_NAME_F", "Mask hall"},
    {"NOTE_LOCATION_NAME_G1", "The dungeon"},   {"NOTE_LOCATION_NAME_G2", "The cenote"},
    {"NOTE_LOCATION_NAME_H1", "The hall"},      {"NOTE_LOCATION_NAME_H2", "Side cave"},
    {"NOTE_LOCATION_NAME_H3", "Broken stairs"}, {"NOTE_LOCATION_NAME_I1", "Flooded cave"},
    {"NOTE_LOCATION_NAME_I2", "Root bridge"},   {"NOTE_LOCATION_NAME_I3", "The raft"},
    {"NOTE_LOCATION_NAME_J", "Courtyard"},      {"NOTE_LOCATION_NAME_K1", "Secret doors"},
    {"NOTE_LOCATION_NAME_K2", "Fire altar"},    {"NOTE_LOCATION_NAME_K3", "Lava bridge"},
    {"NOTE_LOCATION_NAME_L", "The last door"},
};

// Notebook.xml's first rows, in their order; qm-data adds the chapters' names and the notes after them.
inline constexpr sTextRow kNotebook[] = {
    kNoteLetters, kNoteNotes, kNoteMapContext, kNoteEmptyPage, kTutHint1, kTutHint2, kTutHint3, kTutHint4,
};

} // namespace NotebookTexts
} // namespace Mivo
