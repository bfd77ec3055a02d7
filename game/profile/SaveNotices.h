// What the player is told about the saves: a player file that could not be written (the old one kept), and a
// location save that could not be read and was kept aside. Noted where it happens, shown by the scene on top in
// its hint box.
#pragma once

#include "game/profile/CommonTexts.h"

#include <string>

namespace Mivo {

class MivoAppBase;

// The player's files a write can fail for; a notice names each that failed.
enum eSavedFile : unsigned {
    kSavedLocation = 1u,
    kSavedProfile = 2u,
    kSavedSettings = 4u,
};
constexpr unsigned kAllSavedFiles = kSavedLocation | kSavedProfile | kSavedSettings;

// The text id that tells of the files in the set (CommonTexts::kNotWritten; kNotWrittenOnClose when told as the game
// closes). Empty for none.
std::string NotWrittenTextId(unsigned files, bool closing = false);

// A write of these files failed, their old copies kept: the player is told until they click the notice away.
void NoteNotWritten(unsigned files);
// The notice for the failed writes the player has not clicked away yet; empty when there is none.
std::string GetNotWrittenNotice(bool closing = false);
// The player clicked away the notice of that id (either telling): the failures it told of are answered; any noted
// since stay.
void AcknowledgeNotWritten(const std::string& textId);

// The failed writes' text with the save folder in place of CommonTexts::kSaveFolderMark; without a folder, the mark
// and the space before it go.
std::wstring WithSaveFolder(const std::wstring& text, const std::wstring& folder);
// Names the per-user folder in the application's failed writes' texts, once they are loaded.
void NameSaveFolderInNotices(MivoAppBase& app);

// A notice noted again before it was shown is shown once (as a damaged location save kept aside,
// CommonTexts::kSaveDamagedKept, told once, for a while).
void NoteSaveNotice(const std::string& textId);
bool HasSaveNotice();
// The oldest notice still to be shown, taken; empty when there is none.
std::string TakeSaveNotice();
// Forgets every notice, the failed writes' too.
void ClearSaveNotices();

} // namespace Mivo
