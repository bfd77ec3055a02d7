// The notebook model on the game's own chapter table: what is discovered and noted is written at once into
// the current profile's "NOTEBOOK_" keys and read back from them; nothing happens without a current profile.
#include "game/frontend/GameApp.h"
#include "game/profile/NotebookData.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "game/profile/ProfileManager.h"
#include "support/AppTestSystem.h"
#include "support/ProfileFolder.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

// Runs the notebook model inside a real app and compares three things: the model's answers, the
// current profile's variables and the saved profile file. The fixture builds the app and takes the
// notebook from it but selects no profile, so a test that needs one calls UseOak first. Additions
// made through the model should appear in the profile at once. Values a test puts straight into
// the profile reach the model only through LoadFromProfile or by choosing the profile again.
class NotebookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mApp = std::make_shared<GameApp>();
        mSystem.MakeApp(mApp);
        mSystem.mStore->Load();
        mNotebook = mApp->GetNotebookData();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests use
        // mNotebook without checking it again.
        ASSERT_NE(mNotebook, nullptr);
    }

    // A profile "Oak", current.
    std::shared_ptr<PlayerProfile> UseOak()
    {
        // The ASSERT macros return without a value and cannot stand in a function that returns
        // one. A failure is therefore only recorded here, and the callers stop on a null profile
        // themselves.
        EXPECT_TRUE(CreateAndSelectProfile(L"Oak"));
        return GetCurrentProfile();
    }

    // Members are destroyed in reverse order, so the notebook and app pointers are released before
    // the folder and the system.
    AppTestSystem mSystem;
    ProfileFolder mFolder;
    std::shared_ptr<GameApp> mApp;
    std::shared_ptr<NotebookInfo> mNotebook;
};

TEST_F(NotebookTest, TheGameHasEightChaptersOfTwentyFiveLocations)
{
    EXPECT_EQ(mNotebook->GetChapters(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
    // Fatal, because an index into this list follows below.
    ASSERT_EQ(mNotebook->GetLocations().size(), 25u);
    // Location indexes run on from chapter to chapter without a gap, 0 to 24, so a chapter's list
    // depends on the sizes of those before it. Unknown and empty chapter ids give an empty list.
    const struct {
        const char* mChapter;
        std::vector<int> mLocations;
    } chapters[] = {
        {"1", {0, 1}},          {"2", {2, 3, 4, 5}},    {"3", {6, 7, 8, 9, 10}}, {"4", {11, 12, 13}},
        {"5", {14, 15, 16}},    {"6", {17, 18, 19}},    {"7", {20, 21, 22, 23}}, {"8", {24}},
        {"9", {}},              {"", {}},
    };
    for (const auto& chapter : chapters)
        EXPECT_EQ(mNotebook->GetLocationsOfChapter(chapter.mChapter), chapter.mLocations) << chapter.mChapter;
    // Chapter "3" starts at index 6, so index 9 is its fourth location.
    EXPECT_EQ(mNotebook->GetLocations()[9].mId, "E4");
    // Ids must match exactly: "C1" is not in the table and "a" is not "A", and both give an empty
    // chapter id.
    const struct {
        const char* mLocation;
        const char* mChapter;
    } owners[] = {{"A", "1"}, {"D3", "2"}, {"E5", "3"}, {"G2", "4"}, {"K3", "7"}, {"L", "8"}, {"C1", ""}, {"a", ""}};
    for (const auto& owner : owners)
        EXPECT_EQ(mNotebook->GetChapterOfLocation(owner.mLocation), owner.mChapter) << owner.mLocation;
}

TEST_F(NotebookTest, NothingIsWrittenOrReadWithoutAProfile)
{
    // The precondition of the whole test: the fixture alone leaves no profile selected.
    ASSERT_EQ(GetCurrentProfile(), nullptr);
    mNotebook->MarkLocationDiscovered("A");
    EXPECT_FALSE(mNotebook->AddNote(NotebookInfo::NoteTrace, "A", "TRACE_1", "TEXT_1"));
    EXPECT_FALSE(mNotebook->AddNoteVariant(NotebookInfo::NoteLetter, "A", "LETTER_1", {"a"}));
    NotebookNote note;
    EXPECT_FALSE(mNotebook->LoadNote(0, note));
    mNotebook->LoadFromProfile();
    EXPECT_TRUE(mNotebook->GetNotes().empty());
    EXPECT_TRUE(mNotebook->GetDiscoveredLocations().empty());
}

TEST_F(NotebookTest, DiscoveringALocationWritesItsKey)
{
    const std::shared_ptr<PlayerProfile> oak = UseOak();
    ASSERT_NE(oak, nullptr);
    // Later counts are relative to this one, so the test does not depend on what a new profile
    // already holds.
    const size_t before = oak->GetVars().size();
    // An id the table lacks writes nothing.
    mNotebook->MarkLocationDiscovered("C1");
    EXPECT_EQ(oak->GetVars().size(), before);
    EXPECT_TRUE(mNotebook->GetDiscoveredLocations().empty());

    // A completed flag from the profile is cleared in memory only.
    oak->SetBool("NOTEBOOK_LOC_COMPL_E2", true);
    mNotebook->LoadFromProfile();
    // Index 7 is "E2", the second location of chapter "3", which starts at 6.
    EXPECT_TRUE(mNotebook->GetLocations()[7].mCompleted);
    for (const char* id : {"E2", "A", "E4"})
        mNotebook->MarkLocationDiscovered(id);
    EXPECT_FALSE(mNotebook->GetLocations()[7].mCompleted);
    EXPECT_TRUE(oak->GetBool("NOTEBOOK_LOC_COMPL_E2", false));
    EXPECT_TRUE(oak->GetBool("NOTEBOOK_LOC_DISCOV_E2", false));
    // Four new keys: the completed flag set by the test itself, and one discovered key each for
    // "E2", "A" and "E4".
    EXPECT_EQ(oak->GetVars().size(), before + 4);

    // The result follows the table's order, not the order of discovery, which was "E2", "A", "E4".
    // Chapter "3" is listed once although two of its locations are found.
    EXPECT_EQ(mNotebook->GetDiscoveredLocations(), (std::vector<std::string>{"A", "E2", "E4"}));
    EXPECT_EQ(mNotebook->GetDiscoveredChapters(), (std::vector<std::string>{"1", "3"}));
}

TEST_F(NotebookTest, NotesAreKeptOncePerNameAndShownByChapter)
{
    const std::shared_ptr<PlayerProfile> oak = UseOak();
    ASSERT_NE(oak, nullptr);
    EXPECT_TRUE(mNotebook->AddNote(NotebookInfo::NoteTrace, "D2", "TRACE_MUD", "TEXT_MUD"));
    // A copy, not a reference, so the comparison below would show any variable changed by the
    // refused notes.
    const auto vars = oak->GetVars();
    // The same name again changes nothing, whatever else differs.
    EXPECT_FALSE(mNotebook->AddNote(NotebookInfo::NoteObservation, "A", "TRACE_MUD", "TEXT_OTHER"));
    EXPECT_FALSE(mNotebook->AddNoteVariant(NotebookInfo::NoteLetter, "A", "TRACE_MUD", {"x"}));
    EXPECT_EQ(mNotebook->GetNotes().size(), 1u);
    EXPECT_EQ(oak->GetVars(), vars);

    EXPECT_TRUE(mNotebook->AddNoteVariant(NotebookInfo::NoteLetter, "C", "LETTER_AUNT", {"a", "b"}));
    EXPECT_TRUE(mNotebook->AddNote(NotebookInfo::NoteObservation, "D3", "OBS_BELL", "TEXT_BELL"));
    // A location the table lacks matches no chapter.
    EXPECT_TRUE(mNotebook->AddNote(NotebookInfo::NoteTrace, "Z9", "TRACE_NOWHERE", "TEXT_NOWHERE"));
    EXPECT_EQ(mNotebook->GetNotes().back().mLocation, -1);

    // Starts as "?" so that the empty id expected below must have been written by the call: a note
    // with location -1 has no id to give.
    std::string location = "?";
    std::string name;
    int type = 0;
    ASSERT_TRUE(mNotebook->GetLastNote(location, name, type));
    EXPECT_EQ(location, "");
    EXPECT_EQ(name, "TRACE_NOWHERE");
    EXPECT_EQ(type, NotebookInfo::NoteTrace);

    // The same vector serves every case and starts filled, so each call has to replace its
    // contents, also when nothing matches.
    std::vector<std::string> names = {"stale"};
    // The mask combines note types as bits, and 7 takes in all three used here. Matches keep the
    // order in which they were added, and a variant's lines are joined by line breaks. "D2", "C"
    // and "D3" all belong to chapter "2", while the note at "Z9" appears in no case.
    const struct {
        const char* mChapter;
        int mMask;
        std::vector<std::wstring> mTexts;
        std::vector<std::string> mNames;
    } cases[] = {
        {"2", NotebookInfo::NoteLetter, {L"a\nb"}, {"LETTER_AUNT"}},
        {"2", NotebookInfo::NoteTrace | NotebookInfo::NoteObservation, {L"TEXT_MUD", L"TEXT_BELL"},
         {"TRACE_MUD", "OBS_BELL"}},
        {"2", 7, {L"TEXT_MUD", L"a\nb", L"TEXT_BELL"}, {"TRACE_MUD", "LETTER_AUNT", "OBS_BELL"}},
        {"1", 7, {}, {}},
        {"no such chapter", 7, {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mNotebook->GetNotesForChapter(c.mChapter, c.mMask, names), c.mTexts) << c.mChapter << " " << c.mMask;
        // Must come after the call above, which fills names to match the returned texts.
        EXPECT_EQ(names, c.mNames) << c.mChapter << " " << c.mMask;
    }
}

TEST_F(NotebookTest, NotesGoIntoTheProfileFileAndComeBackFromIt)
{
    ASSERT_NE(UseOak(), nullptr);
    mNotebook->MarkLocationDiscovered("B");
    mNotebook->AddNote(NotebookInfo::NoteTrace, "B", "TRACE_BOOT", "TEXT_BOOT");
    mNotebook->AddNoteVariant(NotebookInfo::NoteLetter, "B", "LETTER_AUNT", {"LINE_1", "LINE_2"});
    ASSERT_TRUE(SaveCurrentProfile());
    const std::string file = mFolder.Read("Profile_01.xml");
    // Note 0 has a single content, yet its line count is stored too. Lines are numbered from 0, so
    // CONTENTVEC_1 is the second line of note 1.
    for (const char* key : {"NOTEBOOK_LOC_DISCOV_B", "NOTEBOOK_NOTE_0_TYPE", "NOTEBOOK_NOTE_0_LOC", "NOTEBOOK_NOTE_0_NAME",
                            "NOTEBOOK_NOTE_0_CONTENT", "NOTEBOOK_NOTE_0_CONTENTVECSIZE", "NOTEBOOK_NOTE_1_CONTENTVEC_1"})
        EXPECT_NE(file.find(key), std::string::npos) << key;

    // Choosing the profile again reloads the notebook from the file.
    SetCurrentProfile(nullptr);
    ASSERT_TRUE(LoadProfileByName(L"Oak"));
    const std::vector<NotebookNote>& notes = mNotebook->GetNotes();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].mName, "TRACE_BOOT");
    EXPECT_EQ(notes[0].mContent, "TEXT_BOOT");
    // The location comes back as a table index: "B" follows "A", which is 0.
    EXPECT_EQ(notes[0].mLocation, 1);
    EXPECT_EQ(notes[1].mType, NotebookInfo::NoteLetter);
    EXPECT_EQ(notes[1].mLines, (std::vector<std::string>{"LINE_1", "LINE_2"}));
    EXPECT_EQ(mNotebook->GetNoteText(notes[1]), L"LINE_1\nLINE_2");
    EXPECT_EQ(mNotebook->GetDiscoveredLocations(), (std::vector<std::string>{"B"}));
}

TEST_F(NotebookTest, LoadingStopsAtTheFirstMissingName)
{
    const std::shared_ptr<PlayerProfile> oak = UseOak();
    ASSERT_NE(oak, nullptr);
    // The keys are set by hand because notes added through the model get consecutive indexes and
    // would leave no gap.
    oak->SetString("NOTEBOOK_NOTE_0_NAME", "TRACE_FIRST");
    oak->SetInt("NOTEBOOK_NOTE_0_TYPE", NotebookInfo::NoteTrace);
    // Index 1 is missing: index 2 is never read.
    oak->SetString("NOTEBOOK_NOTE_2_NAME", "TRACE_THIRD");
    mNotebook->LoadFromProfile();
    ASSERT_EQ(mNotebook->GetNotes().size(), 1u);
    const NotebookNote& first = mNotebook->GetNotes()[0];
    EXPECT_EQ(first.mName, "TRACE_FIRST");
    // Missing keys read as their defaults: no content key gives the text of "empty".
    EXPECT_EQ(first.mContent, "empty");
    // Without a location key the note gets index 0, the same as a note at "A", and not the -1 of
    // an unknown location.
    EXPECT_EQ(first.mLocation, 0);
    EXPECT_TRUE(first.mLines.empty());
    EXPECT_EQ(mNotebook->GetNoteText(first), L"empty");

    // A note named "empty" cannot be told from a missing one.
    oak->SetString("NOTEBOOK_NOTE_0_NAME", "empty");
    mNotebook->LoadFromProfile();
    // The note from the earlier load is gone as well, so loading replaces the list instead of
    // adding to it.
    EXPECT_TRUE(mNotebook->GetNotes().empty());
    std::string location, name;
    int type = 0;
    EXPECT_FALSE(mNotebook->GetLastNote(location, name, type));
}

} // namespace
} // namespace Mivo
