// H's texts, spelled once: the game names them from these rows and qm-data writes H's localized workbooks (and the
// scene variables and hints that name them) from them. Plain data only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace HTexts {

// The texts the code names (the game's or qm-data's), each a row of a workbook's table below.
inline constexpr sTextRow kH1ThinStalHint = {"H1_THIN_STAL_HINT", "A thin stalactite hangs over the water."};
// This row is copied into kH1 below, so a text declared here reaches a workbook only once it is
// listed in a table as well. The tables set their own order: H1_DefaultCantUse stands between the
// two stalactite hints in kH1, though it has no named row here.
inline constexpr sTextRow kH1ThickStalHint = {"H1_THICK_STAL_HINT", "A thick stalactite blocks the passage."};
inline constexpr sTextRow kH1GoToH2 = {"H1_GO_TO_H2", "To the side cave"};
inline constexpr sTextRow kH1ChestHint = {"H1_CHEST_HINT", "A small chest with a tiny keyhole."};
inline constexpr sTextRow kH1ReliefHint = {"H1_RELIEF_HINT", "A relief carved into the rock."};
inline constexpr sTextRow kH1CorridorHint = {"H1_CORRIDOR_HINT", "Stone doors close the corridor."};
inline constexpr sTextRow kH1PedestalHint = {"H1_PEDESTAL_HINT", "A pedestal waiting for a statue."};
// A different id from H1_Observation1, which is a literal row of kH1. This one reads like a title
// and that one like a sentence about the relief, so mixing up the two prefixes would show the
// wrong text without any compile error.
inline constexpr sTextRow kHObservation1 = {"H_Observation1", "The relief of the cave hall"};
inline constexpr sTextRow kHNoteObs1 = {"H_NOTE_OBS_1", "Four statues open the doors of the hall."};
// The entrance objects are in H2 and H3 (H2Entrance and H3Entrance), yet this row is stored once,
// in kH1. Both share the text through the id, so it must not be copied into kH2 or kH3 under the
// same id.
inline constexpr sTextRow kHEntranceHint = {"H_ENTRANCE_HINT", "Back to the hall."};
// Like kHEntranceHint this has the H_ prefix without a sub-scene number and is kept in kH1,
// although H2 has items of its own.
inline constexpr sTextRow kHItemHint = {"H_ITEM_HINT", "Something worth taking."};
inline constexpr sTextRow kH2ChestHint = {"H2_CHEST_HINT", "A heavy chest with a strange lock."};
// The third chest has its own row because its text speaks of the stairs. A change to kH2ChestHint
// does not touch it.
inline constexpr sTextRow kH2Chest3Hint = {"H2_CHEST3_HINT", "The chest stands high above the broken stairs."};
inline constexpr sTextRow kH2StairsHint = {"H2_STAIRS_HINT", "The stairs are broken: stones are missing."};
inline constexpr sTextRow kH3GateHint = {"H3_GATE_HINT", "A gate with empty jewel masks."};
inline constexpr sTextRow kH3KeyholeHint = {"H3_KEYHOLE_HINT", "A key hole in the gate."};
inline constexpr sTextRow kH3PaintingHint = {"H3_PAINTING_HINT", "An old painting on the rock."};
inline constexpr sTextRow kH3TraceHint = {"H3_TRACE_HINT", "Marks in the dust."};
inline constexpr sTextRow kH3GemHint = {"H3_GEM_HINT", "A gem, out of reach for now."};
// The four gem names follow the order of the gem kinds in HRows::kGems: Ametyst, Emerald, Opal,
// Rubin. Their ids keep close to the item spelling while the shown words are the correct English
// ones, so a spelling change belongs in the second string and not in the id.
inline constexpr sTextRow kH3GemAmetysts = {"H3_GEM_AMETYSTS", "Amethysts"};
inline constexpr sTextRow kH3GemEmeralds = {"H3_GEM_EMERALDS", "Emeralds"};
inline constexpr sTextRow kH3GemOpals = {"H3_GEM_OPALS", "Opals"};
// The id says RUBINS and the player reads "Rubies".
inline constexpr sTextRow kH3GemRubins = {"H3_GEM_RUBINS", "Rubies"};
// As with kHObservation1, the H_ id is separate from H3_Observation2, which sits in the same table
// kH3.
inline constexpr sTextRow kHObservation2 = {"H_Observation2", "The paintings of the gate cave"};
inline constexpr sTextRow kHNoteObs2 = {"H_NOTE_OBS_2", "The gate opens with gems and three keys."};
// The number in this id starts at 0, while the note that goes with the same trace, H_NOTE_TRACE_1,
// starts at 1. The two numbers are parts of fixed ids and not an index to be matched.
inline constexpr sTextRow kHSignHint0 = {"H_SignHint0", "The child's trace in the gate cave"};
inline constexpr sTextRow kHNoteTrace1 = {"H_NOTE_TRACE_1", "The child went through the gate."};

// Shown when the player asks "How to play" here: what the place is about, not how to solve it.
inline constexpr sTextRow kH1Start = {"H1_START",
                                      "A cave hall: stalactites over the water, stone doors. Find a way deeper in."};

// H1.xml, in its order.
inline constexpr sTextRow kH1[] = {
    kH1ThinStalHint,
    {"H1_DefaultCantUse", "That does not help here."},
    kH1ThickStalHint, kH1GoToH2, kH1ChestHint, kH1ReliefHint, kH1CorridorHint, kH1PedestalHint,
    {"H1_StalHit", "The stalactite cracks and its pieces fall into the water."},
    {"H1_PlayStalsHint2", "The stalactites have fallen."},
    {"H1_ThickStalWarning1", "The blade bounces off the thick stalactite."},
    {"H1_ThickStalWarning2", "A stone will not break it."},
    {"H1_ChestCloWarning", "The chest is too strong for the machete."},
    {"H1_ChestOpeWarning", "The chest is open already."},
    {"H1_WrongKey", "This key is far too big for the small lock."},
    {"H1_WrongKey2", "The chest is open; no key is needed."},
    {"H1_Observation1", "The relief shows four statues before an open door."},
    {"H1_ReliefWarning1", "Better not damage the relief."},
    {"H1_PedestalOk", "The statue stands on its pedestal."},
    {"H1_PedestalWarning1", "A stone does not belong on the pedestal."},
    {"H1_PedestalWarning2", "The machete does not belong on the pedestal."},
    {"H1_CheesWin", "The corridor is safe now."},
    kHObservation1, kHNoteObs1, kHEntranceHint, kHItemHint,
    kH1Start,
};

// Declared before kH2 because a constexpr table can copy only rows that already exist at that
// point. It closes the table, as kH1Start closes kH1.
inline constexpr sTextRow kH2Start = {"H2_START",
                                      "A side cave with three chests and broken stairs. Find what the chests hold."};

// H2.xml.
inline constexpr sTextRow kH2[] = {
    kH2ChestHint,
    {"H2_DefaultCantUse", "That does not help here."},
    kH2Chest3Hint, kH2StairsHint,
    {"H2_EmptyChest", "The chest is empty."},
    {"H2_ChestsWarning1", "The machete cannot open this chest."},
    {"H2_GotStatute", "A statue lay inside the chest."},
    {"H2_StairsFinished", "The stairs are whole again."},
    kH2Start,
};

// Follows the same pattern as kH2Start: a named row for the code, copied as the last entry of its
// own table.
inline constexpr sTextRow kH3Start = {"H3_START",
                                      "A gate with empty jewel masks and three key holes. Gather what it asks for."};

// H3.xml.
inline constexpr sTextRow kH3[] = {
    kH3GateHint,
    {"H3_DefaultCantUse", "That does not help here."},
    kH3KeyholeHint, kH3PaintingHint, kH3TraceHint, kH3GemHint, kH3GemAmetysts, kH3GemEmeralds, kH3GemOpals,
    kH3GemRubins,
    {"H3_NeedKeys", "The masks are full; three key holes remain."},
    {"H3_H3DefaultWarning", "The small key fits no lock of the gate."},
    {"H3_UselessKey", "There is no place for a key yet."},
    {"H3_GateWarning1", "The machete cannot open the gate."},
    {"H3_KeysGate", "Three key holes opened below the masks."},
    {"H3_GateUnlocked", "The gate is unlocked."},
    {"H3_AllGems", "All the gems are found."},
    {"H3_Observation2", "Both paintings show the gate opening."},
    {"H3_Trace1Hint", "Small footprints lead to the gate."},
    kHObservation2, kHNoteObs2, kHSignHint0, kHNoteTrace1,
    kH3Start,
};

// The cutscene's notes for the notebook: the texts of this id with 1, 2, ... after it, as many as the data has.
inline constexpr const char* kCutsceneNotes = "CUTSCENE6_TEXT";

} // namespace HTexts
} // namespace Mivo
