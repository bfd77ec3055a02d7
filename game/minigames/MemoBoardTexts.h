// The memory board: the texts, spelled once. The game names them from these rows and qm-data writes the
// localized workbook from them, in their order. Plain data only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace MemoTexts {

inline constexpr sTextRow kCStartHint = {"C_START_HINT",
                                         "A wall with a carved board behind a gate. Water drips from a chink."};
inline constexpr sTextRow kCColumn = {"C_COLUMN", "An old stone column."};
inline constexpr sTextRow kCChink = {"C_CHINK", "Something glitters in the chink."};
inline constexpr sTextRow kCGate = {"C_GATE", "A carved board behind the gate. Its holes look empty."};
inline constexpr sTextRow kCSlot = {"C_SLOT", "A slot the size of a big crystal."};
inline constexpr sTextRow kCExit = {"C_EXIT", "The way on, blocked for now."};
inline constexpr sTextRow kMemoTutLaunch = {"MEMO_TUT_LAUNCH",
                                            "Memorise where the gems lie, then press the button on the board."};
inline constexpr sTextRow kMemoTutVerify = {"MEMO_TUT_VERIFY",
    "Put every gem back into its own hole. The button on the board checks them."};
inline constexpr sTextRow kMemoTutReset = {"MEMO_TUT_RESET",
                                           "Lost track? The RESET button above the board starts the round again."};

// C.xml, in its order.
inline constexpr sTextRow kC[] = {
    kCStartHint, kCColumn, kCChink, kCGate, kCSlot, kCExit, kMemoTutLaunch, kMemoTutVerify, kMemoTutReset,
};

} // namespace MemoTexts
} // namespace Mivo
