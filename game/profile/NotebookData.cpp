// NotebookInfo: the chapter table, the discovered locations and the notes, kept in step with the current
// profile's "NOTEBOOK_" keys.
#include "game/profile/NotebookData.h"

#include "app/GameEvents.h"
#include "app/MivoAppBase.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"

#include <algorithm>

namespace Mivo {

namespace {

// A note's name that is not there reads as this, which ends the list.
const char* const kNoName = "empty";

std::string LocationKey(const char* prefix, const std::string& id) { return prefix + id; }

// Gives keys such as "NOTEBOOK_NOTE_2_NAME" for the third note. Saving and loading both build
// their keys here, so a change to the form loses the notes of existing profiles.
std::string NoteKey(int index, const char* field) { return "NOTEBOOK_NOTE_" + std::to_string(index) + "_" + field; }

std::string LineKey(int index, int line)
{
    return "NOTEBOOK_NOTE_" + std::to_string(index) + "_CONTENTVEC_" + std::to_string(line);
}

// Without an application the id itself is shown, each byte widened to one character, which is
// right only for plain ASCII ids.
std::wstring TextOf(const std::string& id)
{
    MivoAppBase* app = GetMivoApp();
    return app != nullptr ? app->GetString(id) : std::wstring(id.begin(), id.end());
}

} // namespace

void NotebookInfo::AddChapters(const char* const* names, int count)
{
    for (int i = 0; i < count; ++i)
        mChapters.emplace_back(names[i]);
}

// The chapters must be added first. An unknown chapter gives the position one past the end, for
// example 3 with three chapters, and chapters added later would make that position name one of
// them.
void NotebookInfo::AddLocations(const std::string& chapter, const char* const* ids, int count)
{
    const int position =
        static_cast<int>(std::find(mChapters.begin(), mChapters.end(), chapter) - mChapters.begin());
    for (int i = 0; i < count; ++i) {
        NotebookLocation location;
        location.mId = ids[i];
        location.mChapter = position;
        mLocations.push_back(location);
    }
}

int NotebookInfo::FindLocation(const std::string& locationId) const
{
    for (size_t i = 0; i < mLocations.size(); ++i)
        if (mLocations[i].mId == locationId)
            return static_cast<int>(i);
    return -1;
}

bool NotebookInfo::HasNote(const std::string& name) const
{
    return std::any_of(mNotes.begin(), mNotes.end(), [&name](const NotebookNote& note) { return note.mName == name; });
}

// Needs both a current profile and a known id; otherwise neither the table nor the profile
// changes, so the two stay in step.
void NotebookInfo::MarkLocationDiscovered(const std::string& locationId)
{
    const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    const int index = FindLocation(locationId);
    if (!profile || index < 0)
        return;
    mLocations[index].mDiscovered = true;
    mLocations[index].mCompleted = false;
    profile->SetBool(LocationKey("NOTEBOOK_LOC_DISCOV_", locationId), true);
}

// Both kinds of note end here. The name is the note's identity: a second note with the same name
// is refused even if its text, type or location differs.
bool NotebookInfo::AppendNote(NotebookNote note)
{
    if (!GetCurrentProfile() || HasNote(note.mName))
        return false;
    // Must come before the move below, which empties the note's name.
    if (AreGameEventsHeard())
        NoteGameEvent("note", note.mName);
    mNotes.push_back(std::move(note));
    // The note's position in the list is also its number in the profile's keys, so the saved notes
    // run from 0 without a gap. LoadFromProfile relies on that, as it stops at the first missing
    // number.
    SaveNote(static_cast<int>(mNotes.size()) - 1, mNotes.back());
    return true;
}

bool NotebookInfo::AddNote(int type, const std::string& locationId, const std::string& name,
                           const std::string& content)
{
    NotebookNote note;
    note.mType = type;
    // An unknown location does not refuse the note: it is stored with position -1 and then belongs
    // to no chapter.
    note.mLocation = FindLocation(locationId);
    note.mName = name;
    note.mContent = content;
    return AppendNote(std::move(note));
}

bool NotebookInfo::AddNoteVariant(int type, const std::string& locationId, const std::string& name,
                                  const std::vector<std::string>& lines)
{
    NotebookNote note;
    note.mType = type;
    note.mLocation = FindLocation(locationId);
    note.mName = name;
    // mContent stays empty, which is how GetNoteText knows to build the text from the lines.
    note.mLines = lines;
    return AppendNote(std::move(note));
}

void NotebookInfo::SaveNote(int index, const NotebookNote& note)
{
    const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    if (!profile)
        return;
    profile->SetInt(NoteKey(index, "TYPE"), note.mType);
    profile->SetInt(NoteKey(index, "LOC"), note.mLocation);
    profile->SetString(NoteKey(index, "NAME"), note.mName);
    profile->SetString(NoteKey(index, "CONTENT"), note.mContent);
    // The count tells LoadNote how many line keys to read; a one-piece note writes 0 and no line
    // keys.
    profile->SetInt(NoteKey(index, "CONTENTVECSIZE"), static_cast<int>(note.mLines.size()));
    for (size_t line = 0; line < note.mLines.size(); ++line)
        profile->SetString(LineKey(index, static_cast<int>(line)), note.mLines[line]);
}

bool NotebookInfo::LoadNote(int index, NotebookNote& note)
{
    const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    if (!profile)
        return false;
    // The name decides whether the note exists. It is read before anything is written to the note,
    // so a missing one leaves the caller's note as it was.
    const std::string name = profile->GetString(NoteKey(index, "NAME"), kNoName);
    if (name == kNoName)
        return false;
    note.mName = name;
    note.mType = profile->GetInt(NoteKey(index, "TYPE"), 0);
    note.mLocation = profile->GetInt(NoteKey(index, "LOC"), 0);
    note.mContent = profile->GetString(NoteKey(index, "CONTENT"), kNoName);
    const int lines = profile->GetInt(NoteKey(index, "CONTENTVECSIZE"), 0);
    note.mLines.clear();
    for (int line = 0; line < lines; ++line)
        note.mLines.push_back(profile->GetString(LineKey(index, line), std::string()));
    return true;
}

// Replaces the flags and the notes in memory with those of the current profile; without a profile
// the old ones stay. The chapter table must be filled before this, because flags are read only for
// the locations listed in it.
void NotebookInfo::LoadFromProfile()
{
    const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    if (!profile)
        return;
    for (NotebookLocation& location : mLocations) {
        location.mDiscovered = profile->GetBool(LocationKey("NOTEBOOK_LOC_DISCOV_", location.mId), false);
        location.mCompleted = profile->GetBool(LocationKey("NOTEBOOK_LOC_COMPL_", location.mId), false);
    }
    // Cleared only once a profile is known to be there. The notes are put back directly, not
    // through AppendNote, so loading neither reports game events nor writes the keys again.
    mNotes.clear();
    for (int index = 0;; ++index) {
        NotebookNote note;
        if (!LoadNote(index, note))
            break;
        mNotes.push_back(std::move(note));
    }
}

std::string NotebookInfo::GetChapterOfLocation(const std::string& locationId) const
{
    const int index = FindLocation(locationId);
    if (index < 0)
        return std::string();
    const int chapter = mLocations[index].mChapter;
    // The range check covers locations whose chapter was not found, as their position equals the
    // number of chapters.
    return chapter >= 0 && chapter < static_cast<int>(mChapters.size()) ? mChapters[chapter] : std::string();
}

// The last note is the one added most recently, also after a load, since the numbering keeps the
// order. Without notes the three outputs are left untouched.
bool NotebookInfo::GetLastNote(std::string& locationId, std::string& name, int& type) const
{
    if (mNotes.empty())
        return false;
    const NotebookNote& last = mNotes.back();
    // Covers the -1 of a note with an unknown location and a position loaded from the profile that
    // the table does not have.
    const bool known = last.mLocation >= 0 && last.mLocation < static_cast<int>(mLocations.size());
    locationId = known ? mLocations[last.mLocation].mId : std::string();
    name = last.mName;
    type = last.mType;
    return true;
}

std::wstring NotebookInfo::GetNoteText(const NotebookNote& note) const
{
    if (!note.mContent.empty())
        return TextOf(note.mContent);
    std::wstring text;
    // Each line is a text id of its own. Two lines give "A\nB\n", and the final line break is
    // taken off below; a note without lines gives an empty text, which must not be popped.
    for (const std::string& line : note.mLines)
        text += TextOf(line) + L"\n";
    if (!text.empty())
        text.pop_back();
    return text;
}

std::vector<int> NotebookInfo::GetLocationsOfChapter(const std::string& chapter) const
{
    std::vector<int> found;
    const auto name = std::find(mChapters.begin(), mChapters.end(), chapter);
    if (name == mChapters.end())
        return found;
    const int position = static_cast<int>(name - mChapters.begin());
    for (size_t i = 0; i < mLocations.size(); ++i)
        if (mLocations[i].mChapter == position)
            found.push_back(static_cast<int>(i));
    return found;
}

// Skips a chapter only when the discovered location before it had the same one. Discovered
// locations of chapters 0, 0, 1 give two names, but 0, 1, 0 would give three, so the table must
// list each chapter's locations together.
const std::vector<std::string>& NotebookInfo::GetDiscoveredChapters()
{
    mNameResults.clear();
    int previous = -1;
    for (const NotebookLocation& location : mLocations) {
        if (!location.mDiscovered || location.mChapter == previous)
            continue;
        if (location.mChapter >= 0 && location.mChapter < static_cast<int>(mChapters.size()))
            mNameResults.push_back(mChapters[location.mChapter]);
        previous = location.mChapter;
    }
    return mNameResults;
}

const std::vector<std::string>& NotebookInfo::GetDiscoveredLocations()
{
    mNameResults.clear();
    for (const NotebookLocation& location : mLocations)
        if (location.mDiscovered)
            mNameResults.push_back(location.mId);
    return mNameResults;
}

// A mask of 5 takes letters (1) and observations (4) and passes over traces (2). The texts and
// names are filled in step, so equal positions belong to the same note. The returned list is the
// object's own and is refilled by the next call.
const std::vector<std::wstring>& NotebookInfo::GetNotesForChapter(const std::string& chapter, int mask,
                                                                  std::vector<std::string>& names)
{
    mTextResults.clear();
    names.clear();
    const std::vector<int> locations = GetLocationsOfChapter(chapter);
    for (const NotebookNote& note : mNotes) {
        if ((note.mType & mask) == 0 ||
            std::find(locations.begin(), locations.end(), note.mLocation) == locations.end())
            continue;
        mTextResults.push_back(GetNoteText(note));
        names.push_back(note.mName);
    }
    return mTextResults;
}

// The application is asked at run time whether it also implements INotebookOwner. A null
// application passes through the cast as null and gives no notebook.
std::shared_ptr<NotebookInfo> NotebookOf(MivoAppBase* app)
{
    INotebookOwner* owner = dynamic_cast<INotebookOwner*>(app);
    return owner != nullptr ? owner->GetNotebookData() : nullptr;
}

void ReloadNotebookOf(MivoAppBase* app)
{
    if (INotebookOwner* owner = dynamic_cast<INotebookOwner*>(app))
        owner->LoadNotebookFromProfile();
}

} // namespace Mivo
