// NotebookInfo (also named NotebookData): the model behind the player's notebook: the fixed table of chapters
// and their locations, which locations the player has discovered, and the notes the game has written (letters,
// traces, observations). Every change is written at once into the current profile under "NOTEBOOK_" keys.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class MivoAppBase;

struct NotebookLocation {
    std::string mId;
    // Position of the location's chapter in the chapter names; the number of chapters when its chapter was
    // not found.
    int mChapter = 0;
    bool mDiscovered = false;
    bool mCompleted = false;
};

struct NotebookNote {
    // One bit of NotebookInfo::eNoteType.
    int mType = 0;
    // Position of the note's location in the locations list; -1 for an id the table lacks.
    int mLocation = -1;
    // Unique among the notes.
    std::string mName;
    // The text id of a one-piece note; empty for a note of lines.
    std::string mContent;
    std::vector<std::string> mLines;
};

class NotebookInfo {
public:
    // One bit each: readers select notes by a mask.
    enum eNoteType { NoteLetter = 1, NoteTrace = 2, NoteObservation = 4 };
    using sNote = NotebookNote;

    // ---- the chapter table, filled once by the application

    void AddChapters(const char* const* names, int count);
    void AddLocations(const std::string& chapter, const char* const* ids, int count);

    // ---- changes, written into the current profile; without one they do nothing

    void MarkLocationDiscovered(const std::string& locationId);
    // A one-piece note, unless a note of that name exists; true when added.
    bool AddNote(int type, const std::string& locationId, const std::string& name, const std::string& content);
    // A note of several lines, unless a note of that name exists; true when added.
    bool AddNoteVariant(int type, const std::string& locationId, const std::string& name,
                        const std::vector<std::string>& lines);
    void SaveNote(int index, const NotebookNote& note);
    // False, leaving the note untouched, when the profile has no note at that index.
    bool LoadNote(int index, NotebookNote& note);
    // The locations' flags and the whole notes list, from the current profile.
    void LoadFromProfile();

    // ---- queries

    // Empty for an unknown location.
    std::string GetChapterOfLocation(const std::string& locationId) const;
    // False without notes; a note of an unknown location gives an empty id.
    bool GetLastNote(std::string& locationId, std::string& name, int& type) const;
    std::wstring GetNoteText(const NotebookNote& note) const;
    std::vector<int> GetLocationsOfChapter(const std::string& chapter) const;
    // Both fill the same list, valid until the next call of either.
    const std::vector<std::string>& GetDiscoveredChapters();
    const std::vector<std::string>& GetDiscoveredLocations();
    // The texts of the chapter's notes whose type has a bit in the mask; names gets their names alongside.
    const std::vector<std::wstring>& GetNotesForChapter(const std::string& chapter, int mask,
                                                        std::vector<std::string>& names);

    const std::vector<std::string>& GetChapters() const { return mChapters; }
    const std::vector<NotebookLocation>& GetLocations() const { return mLocations; }
    const std::vector<NotebookNote>& GetNotes() const { return mNotes; }
    bool HasNote(const std::string& name) const;

private:
    // -1 when the table lacks the id.
    int FindLocation(const std::string& locationId) const;
    bool AppendNote(NotebookNote note);

    std::vector<std::string> mChapters;
    std::vector<NotebookLocation> mLocations;
    std::vector<NotebookNote> mNotes;
    std::vector<std::string> mNameResults;
    std::vector<std::wstring> mTextResults;
};

using NotebookData = NotebookInfo;

// What owns the running game's notebook: the game's application. The engine's application knows no notebook.
class INotebookOwner {
public:
    virtual ~INotebookOwner() = default;
    virtual std::shared_ptr<NotebookInfo> GetNotebookData() = 0;
    // Reloads the notebook's flags and notes from the current profile.
    virtual void LoadNotebookFromProfile() = 0;
};

// The notebook of the application; null when it owns none (an engine application, tests' stand-ins).
std::shared_ptr<NotebookInfo> NotebookOf(MivoAppBase* app);
// Reloads the notebook of the application from the current profile, when it owns one.
void ReloadNotebookOf(MivoAppBase* app);

} // namespace Mivo
