// K's texts, spelled once: the game names them from these rows and qm-data writes K's localized workbooks from
// them, in their order. Plain data only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace KTexts {

// The texts the location's code shows or notes by id.
inline constexpr sTextRow kDoorsTraceNote = {"K1_NOTE_TRACE", "The gate showed the way to two secret doors."};
inline constexpr sTextRow kFireOnAltar = {"K2_FIRE_ON_ALTAR", "The fire flew into the lava. Something blocks its way."};
inline constexpr sTextRow kGatesHint = {"K2_GATE_HINT1", "The Quorath gates: the kidnappers passed through here."};
inline constexpr sTextRow kGatesNote = {"K2_NOTE_OBS_GATE", "The gates of Quorath."};
inline constexpr sTextRow kHeadsNote = {"K2_NOTE_OBS_1", "The heads and the target belong together."};
inline constexpr sTextRow kKidnappersNote = {"K2_NOTE_TRACE", "The kidnappers are on the bridge over the lava."};

// K1.xml; its scene's variables name the rest ("L#K1_GATE_HINT2", "L#K_MachetePaintingsWarning").
// What each pedestal says at a click with nothing in hand, until the four figures stand. Each its own words: the
// same text asked for again while it shows is taken away, and a click on the next pedestal would look lost.
inline constexpr sTextRow kPostumentHints[] = {
    {"K1_POSTUMENT_HINT1", "Pedestal 1: a figure could stand on it."},
    {"K1_POSTUMENT_HINT2", "Pedestal 2: a figure could stand on it."},
    {"K1_POSTUMENT_HINT3", "Pedestal 3: a figure could stand on it."},
    {"K1_POSTUMENT_HINT4", "Pedestal 4: a figure could stand on it."},
};

// What the hidden doors and the essence bowls say at a click before their step.
inline constexpr sTextRow kSecretDoorWaits[] = {
    {"K1_SECRET_DOOR_WAIT1", "Hidden door 1: it does not open yet."},
    {"K1_SECRET_DOOR_WAIT2", "Hidden door 2: it does not open yet."},
};
inline constexpr sTextRow kEssenceWaits[] = {
    {"K1_ESSENCE_WAIT1", "Fire essence: it cannot be taken yet."},
    {"K1_ESSENCE_WAIT2", "Water essence: it cannot be taken yet."},
    {"K1_ESSENCE_WAIT3", "Air essence: it cannot be taken yet."},
    {"K1_ESSENCE_WAIT4", "Earth essence: it cannot be taken yet."},
};

// Shown when the player asks "How to play" here: what the place is about, not how to solve it.
inline constexpr sTextRow kK1Start = {"K1_START",
                                      "Pedestals, crystal pylons and paintings. Wake the hall to find its doors."};

inline constexpr sTextRow kK1[] = {
    kPostumentHints[0], kPostumentHints[1], kPostumentHints[2], kPostumentHints[3],
    kSecretDoorWaits[0], kSecretDoorWaits[1], kEssenceWaits[0], kEssenceWaits[1], kEssenceWaits[2], kEssenceWaits[3],
    {"K1_GATE_HINT2", "The lightning is gone and the gate hums no more. Something stirs behind it."},
    {"K1_GATE_HINT3", "Marks on the gate point to two hidden doors in the walls."},
    {"K1_ESSENCE_DENY", "One essence at a time."},
    kDoorsTraceNote,
    {"K1_OBSERVATION_1", "Painting 1 shows the four elements in a row."},
    {"K1_NOTE_PAINTING_OBS_1", "Painting 1 of the hall."},
    {"K1_OBSERVATION_2", "Painting 2 shows the four elements in a row."},
    {"K1_NOTE_PAINTING_OBS_2", "Painting 2 of the hall."},
    {"K1_OBSERVATION_3", "Painting 3 shows the four elements in a row."},
    {"K1_NOTE_PAINTING_OBS_3", "Painting 3 of the hall."},
    {"K1_OBSERVATION_4", "Painting 4 shows the four elements in a row."},
    {"K1_NOTE_PAINTING_OBS_4", "Painting 4 of the hall."},
    // The machete's warnings, which every sub-scene's variable of the same name (without "K_") gives.
    {"K_MachetePaintingsWarning", "Cutting the paintings would ruin them."},
    {"K_MacheteDeco1Warning", "The carving is stone: the machete would only break on it."},
    {"K_MachetePedestalWarning", "The pedestal is solid stone."},
    {"K_MacheteGateWarning", "The gate will not give way to a blade."},
    {"K_MacheteAltarWarning", "The altar is too hard for the machete."},
    {"K_MacheteTargetWarning", "The target is stone: the machete would only break on it."},
    {"K_MacheteBigheadWarning", "The big head does not care for the machete."},
    {"K_MacheteHeadsWarning", "The heads are stone: the machete would only break on them."},
    {"K_DefaultCantUse", "That does not help here."},
    kK1Start,
};

inline constexpr sTextRow kK2Start = {"K2_START",
                                      "The fire altar above the lava. The kidnappers are on the bridge: stop them."};

// K2.xml.
inline constexpr sTextRow kK2[] = {
    {"K2_OBSERVATION_1", "The stone heads stare at the target across the lava."},
    {"K2_OBSERVATION_2", "A target hangs over the bridge, out of reach."},
    {"K2_NOTHING_HAPPENED", "Nothing happened."},
    kFireOnAltar,
    kGatesHint,
    kGatesNote,
    kHeadsNote,
    kKidnappersNote,
    kK2Start,
};

// K3.xml.
inline constexpr sTextRow kK3Start = {"K3_START",
                                      "An altar room with stone heads above the lava. What are the heads watching?"};
inline constexpr sTextRow kK3[] = {kK3Start};

} // namespace KTexts
} // namespace Mivo
