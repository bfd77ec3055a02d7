// L's texts, spelled once: the game names them from these rows and qm-data writes L's localized workbook, its
// scene's text variables and its objects' and items' hints from them. Plain data only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace LTexts {

// Each row pairs a text's key with its words. A row gets into L1.xml through the kL1 list below,
// which copies the rows and fixes their order, so a new row has to be added there as well; the
// order of these declarations does not affect it.
inline constexpr sTextRow kChestHint2 = {"L1_CHEST_HINT2", "An empty chest."};
inline constexpr sTextRow kMatUseHint = {"L1_MAT_USE_HINT", "A key was hidden under the doormat."};
inline constexpr sTextRow kDoorOpenHint = {"L1_DOOR_OPEN_HINT", "The door is open, but a fence bars the way."};
inline constexpr sTextRow kCantGoHint = {"L1_CANT_GO_HINT", "The inner door is still locked."};
inline constexpr sTextRow kTrapWinHint = {"L1_TRAP_WIN_HINT", "The lock of the inner door gives way."};
inline constexpr sTextRow kLevelWin = {"L1_LEVEL_WIN", "The last door opens."};
// Refusals for an item used on the wrong object, down to kMacheteFigures: the name gives the item,
// then the target, so kPincersDoors is the pincers on the door.
inline constexpr sTextRow kMacheteToolbox = {"L1_MACHETE_TOOLBOX", "No need to break the toolbox."};
inline constexpr sTextRow kMacheteDoormat = {"L1_MACHETE_DOORMAT", "Cutting the doormat would not help."};
inline constexpr sTextRow kPincersDoormat = {"L1_PINCERS_DOORMAT", "The pincers are for something else."};
inline constexpr sTextRow kPincersDoors = {"L1_PINCERS_DOORS", "The door wants a key."};
inline constexpr sTextRow kMacheteFence = {"L1_MACHETE_FENCE", "The wire is too tough for the machete."};
inline constexpr sTextRow kMacheteFigures = {"L1_MACHETE_FIGURES", "Better leave the figures whole."};
// Names neither item nor target, so its wording has to fit any pair.
inline constexpr sTextRow kCantUse = {"L1_CANT_USE", "That does not fit here."};
// Differs from kCantGoHint, which says the same door is still locked: here the lock is done and
// only the handle is wanted.
inline constexpr sTextRow kInnerDoor = {"L1_INNER_DOOR", "The inner door is unlocked; it needs a handle."};
inline constexpr sTextRow kToolboxHint = {"L1_TOOLBOX_HINT", "An old toolbox."};
// Declared beside kToolboxHint but listed near the end of kL1, just before kStart; moving it there
// would shift the rows of L1.xml.
inline constexpr sTextRow kToolboxHint2 = {"L1_TOOLBOX_HINT2", "The toolbox is empty now."};
inline constexpr sTextRow kDoormatHint = {"L1_DOORMAT_HINT", "A worn doormat."};
// The doormat has a second scene object, L1Doormat2, whereas the toolbox and the chest have one
// object each in LRows and two texts.
inline constexpr sTextRow kDoormat2Hint = {"L1_DOORMAT2_HINT", "Nothing more under the doormat."};
inline constexpr sTextRow kChestHint = {"L1_CHEST_HINT", "The chest's lock is a maze of pipes."};
inline constexpr sTextRow kFiguresHint = {"L1_FIGURES_HINT", "Small carved figures."};
inline constexpr sTextRow kDoors2Hint = {"L1_DOORS2_HINT", "The inner door has no handle."};
inline constexpr sTextRow kFenceHint = {"L1_FENCE_HINT", "A wire fence."};
inline constexpr sTextRow kDoorsHint = {"L1_DOORS_HINT", "A locked door."};
// The machete has a text here but no item row in LRows, unlike the key, the pincers and the door
// handle.
inline constexpr sTextRow kMacheteHint = {"L1_MACHETE_HINT", "The machete."};
inline constexpr sTextRow kKeyHint = {"L1_KEY_HINT", "A key."};
inline constexpr sTextRow kPincersHint = {"L1_PINCERS_HINT", "Pincers."};
inline constexpr sTextRow kDoorHandleHint = {"L1_DOOR_HANDLE_HINT", "A door handle."};

// Shown when the player asks "How to play" here: what the place is about, not how to solve it.
inline constexpr sTextRow kStart = {"L1_START",
                                    "A house of locked doors behind a wire fence. Find a way through the last door."};

// L1.xml, in its order.
inline constexpr sTextRow kL1[] = {
    kChestHint2, kMatUseHint, kDoorOpenHint, kCantGoHint, kTrapWinHint, kLevelWin, kMacheteToolbox, kMacheteDoormat,
    kPincersDoormat, kPincersDoors, kMacheteFence, kMacheteFigures, kCantUse, kInnerDoor, kToolboxHint, kDoormatHint,
    kDoormat2Hint, kChestHint, kFiguresHint, kDoors2Hint, kFenceHint, kDoorsHint, kMacheteHint, kKeyHint,
    kPincersHint, kDoorHandleHint, kToolboxHint2,
    kStart,
};

} // namespace LTexts
} // namespace Mivo
