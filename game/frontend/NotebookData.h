// NotebookData: the notes the game writes into the player's notebook (letters, traces, observations), as
// the scene base reaches them. The notebook's chapter table, its profile keys and its screen come with the
// notebook.
#pragma once

#include <string>
#include <vector>

namespace Mivo {

class NotebookData {
public:
    // One bit each: readers select notes by a mask.
    enum eNoteType { NoteLetter = 1, NoteTrace = 2, NoteObservation = 4 };

    struct sNote {
        int mType = 0;
        std::string mLocation;
        // Unique among the notes.
        std::string mName;
        // The text id of a one-piece note; empty for a note of lines.
        std::string mContent;
        std::vector<std::string> mLines;
    };

    // A one-piece note, unless a note of that name exists; true when added.
    bool AddNote(int type, const std::string& location, const std::string& name, const std::string& content);
    // A note of several lines, unless a note of that name exists; true when added.
    bool AddNoteVariant(int type, const std::string& location, const std::string& name,
                        const std::vector<std::string>& lines);
    // Reads the notes back from the current profile; nothing is kept there yet.
    void LoadFromProfile();

    const std::vector<sNote>& GetNotes() const { return mNotes; }
    bool HasNote(const std::string& name) const;

private:
    std::vector<sNote> mNotes;
};

} // namespace Mivo
