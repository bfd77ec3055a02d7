// NotebookData: the list of notes.
#include "game/frontend/NotebookData.h"

#include <algorithm>

namespace Mivo {

// Keeps the notes in one list, in the order they were added. Both adders first search it from
// front to back for the name and return false on a match, so a second note of that name is dropped
// even when its type, location or text differs, and the first stays unchanged.
bool NotebookData::HasNote(const std::string& name) const
{
    return std::any_of(mNotes.begin(), mNotes.end(), [&name](const sNote& note) { return note.mName == name; });
}

bool NotebookData::AddNote(int type, const std::string& location, const std::string& name,
                           const std::string& content)
{
    if (HasNote(name))
        return false;
    sNote note;
    note.mType = type;
    note.mLocation = location;
    note.mName = name;
    note.mContent = content;
    mNotes.push_back(note);
    return true;
}

bool NotebookData::AddNoteVariant(int type, const std::string& location, const std::string& name,
                                  const std::vector<std::string>& lines)
{
    if (HasNote(name))
        return false;
    sNote note;
    note.mType = type;
    note.mLocation = location;
    note.mName = name;
    note.mLines = lines;
    mNotes.push_back(note);
    return true;
}

void NotebookData::LoadFromProfile() {}

} // namespace Mivo
