// The texts of the common workbook that belong to no one place: the window title, the minigame pointer's hover
// text, the memory board's gems lesson and what the player is told about the saves. The game names them from these
// rows and qm-data writes them at the head of the common workbook, in their order. Plain data only (see TextRows.h);
// it sits with the profile because the save notices, which live there, name these texts.
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace CommonTexts {

inline constexpr sTextRow kTitleOfTheGame = {"TITLE_OF_THE_GAME", "Quillmere"};
inline constexpr sTextRow kMemoTutPickupGems = {"MEMO_TUT_PICKUP_GEMS", "Pick up the gems that fell out of the board."};
// The hover text of an object while a minigame pointer stands over it.
inline constexpr sTextRow kMinigamePointerContext = {"COMMON_MINIGAME_POINTER_CONTEXT", "Take a closer look"};
// A location save that could not be read, kept aside.
inline constexpr sTextRow kSaveDamagedKept = {"SAVE_DAMAGED_KEPT",
    "This place's save could not be read: it starts over. The file was kept."};

// A failed write of the player's files, one text for each set that can fail together: the row of a set is at the
// index of its bits less one (the place's save 1, the profile 2, the settings 4). Each says what the player can do
// about it; the game puts the save folder in place of kSaveFolderMark.
inline constexpr const char* kSaveFolderMark = "%FOLDER%";
inline constexpr sTextRow kNotWritten[] = {
    {"SAVE_NOT_WRITTEN_LOCATION",
     "Your progress in this place could not be saved. The file saved before is kept. Free some space on the "
     "disk, or check that you may write to the save folder %FOLDER%. Click here to go on."},
    {"SAVE_NOT_WRITTEN_PROFILE",
     "Your player profile could not be saved. The file saved before is kept. Free some space on the disk, or "
     "check that you may write to the save folder %FOLDER%. Click here to go on."},
    {"SAVE_NOT_WRITTEN_LOCATION_PROFILE",
     "Your progress in this place and your player profile could not be saved. The files saved before are kept. "
     "Free some space on the disk, or check that you may write to the save folder %FOLDER%. Click here to go "
     "on."},
    {"SAVE_NOT_WRITTEN_SETTINGS",
     "The game's settings could not be saved. The file saved before is kept. Free some space on the disk, or "
     "check that you may write to the save folder %FOLDER%. Click here to go on."},
    {"SAVE_NOT_WRITTEN_LOCATION_SETTINGS",
     "Your progress in this place and the game's settings could not be saved. The files saved before are kept. "
     "Free some space on the disk, or check that you may write to the save folder %FOLDER%. Click here to go "
     "on."},
    {"SAVE_NOT_WRITTEN_PROFILE_SETTINGS",
     "Your player profile and the game's settings could not be saved. The files saved before are kept. Free "
     "some space on the disk, or check that you may write to the save folder %FOLDER%. Click here to go on."},
    {"SAVE_NOT_WRITTEN_LOCATION_PROFILE_SETTINGS",
     "Your progress in this place, your player profile and the game's settings could not be saved. The files "
     "saved before are kept. Free some space on the disk, or check that you may write to the save folder "
     "%FOLDER%. Click here to go on."},
};
// The same, told as the game closes: the click that puts it away ends the game.
inline constexpr sTextRow kNotWrittenOnClose[] = {
    {"SAVE_NOT_WRITTEN_ON_CLOSE_LOCATION",
     "Your progress in this place could not be saved. The file saved before is kept. Free some space on the "
     "disk, or check that you may write to the save folder %FOLDER%. Click here to close the game."},
    {"SAVE_NOT_WRITTEN_ON_CLOSE_PROFILE",
     "Your player profile could not be saved. The file saved before is kept. Free some space on the disk, or "
     "check that you may write to the save folder %FOLDER%. Click here to close the game."},
    {"SAVE_NOT_WRITTEN_ON_CLOSE_LOCATION_PROFILE",
     "Your progress in this place and your player profile could not be saved. The files saved before are kept. "
     "Free some space on the disk, or check that you may write to the save folder %FOLDER%. Click here to "
     "close the game."},
    {"SAVE_NOT_WRITTEN_ON_CLOSE_SETTINGS",
     "The game's settings could not be saved. The file saved before is kept. Free some space on the disk, or "
     "check that you may write to the save folder %FOLDER%. Click here to close the game."},
    {"SAVE_NOT_WRITTEN_ON_CLOSE_LOCATION_SETTINGS",
     "Your progress in this place and the game's settings could not be saved. The files saved before are kept. "
     "Free some space on the disk, or check that you may write to the save folder %FOLDER%. Click here to "
     "close the game."},
    {"SAVE_NOT_WRITTEN_ON_CLOSE_PROFILE_SETTINGS",
     "Your player profile and the game's settings could not be saved. The files saved before are kept. Free "
     "some space on the disk, or check that you may write to the save folder %FOLDER%. Click here to close the "
     "game."},
    {"SAVE_NOT_WRITTEN_ON_CLOSE_LOCATION_PROFILE_SETTINGS",
     "Your progress in this place, your player profile and the game's settings could not be saved. The files "
     "saved before are kept. Free some space on the disk, or check that you may write to the save folder "
     "%FOLDER%. Click here to close the game."},
};

// The head of Common.xml, in its order: these, then the failed writes' texts.
inline constexpr sTextRow kCommon[] = {
    kTitleOfTheGame,
    kMemoTutPickupGems,
    kMinigamePointerContext,
    kSaveDamagedKept,
};

} // namespace CommonTexts
} // namespace Mivo
