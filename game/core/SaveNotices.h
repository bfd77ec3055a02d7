// What the player is told about the saves: a save that could not be written, and a location save that could not
// be read and was kept aside. Noted where it happens, shown by the scene on top in its hint box.
#pragma once

#include <string>

namespace Mivo {

// Text ids of the notices.
constexpr const char* kSaveNotWrittenText = "SAVE_NOT_WRITTEN";
constexpr const char* kDamagedSaveKeptText = "SAVE_DAMAGED_KEPT";

// A notice noted again before it was shown is shown once.
void NoteSaveNotice(const std::string& textId);
bool HasSaveNotice();
// The oldest notice still to be shown, taken; empty when there is none.
std::string TakeSaveNotice();
void ClearSaveNotices();

} // namespace Mivo
