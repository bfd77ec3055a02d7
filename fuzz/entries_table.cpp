// Every fuzz entry by the name of its reader.
#include "fuzz/FuzzEntries.h"

namespace Mivo {

// Gives callers a single list to find a reader's fuzz function by name or to run through all of
// them. The table is built on the first call and the same one is returned by reference afterwards,
// so references to it stay valid.
const std::vector<sFuzzEntry>& FuzzEntryTable()
{
    // The last field is true for the five entries that play inside a running game: they return at
    // once unless SetFuzzGame was given one. The other entries carry false.
    static const std::vector<sFuzzEntry> table = {
        {"scene", FuzzSceneFile, false},
        {"playlists", FuzzPlaylists, false},
        {"particles", FuzzParticleFile, false},
        {"cutscene", FuzzCutscene, false},
        {"manifest", FuzzManifest, false},
        {"atlas", FuzzAtlas, false},
        {"font", FuzzFont, false},
        {"pak", FuzzPak, false},
        {"profile", FuzzProfile, false},
        {"settings", FuzzSettings, false},
        {"trap_level", FuzzTrapLevel, false},
        {"labyrinth_level", FuzzLabyrinthLevel, false},
        {"sliders_level", FuzzSlidersLevel, false},
        {"two_matching_level", FuzzTwoMatchingLevel, false},
        {"hidden_matching_levels", FuzzHiddenMatchingLevels, false},
        {"rotate_rows", FuzzRotateRows, false},
        {"order_melody", FuzzOrderMelody, false},
        {"ogg", FuzzOgg, false},
        {"mp3", FuzzMp3, false},
        {"wav", FuzzWav, false},
        {"png", FuzzPng, false},
        {"jpeg", FuzzJpeg, false},
        {"gif", FuzzGif, false},
        {"tga", FuzzTga, false},
        {"strings", FuzzStrings, false},
        {"splash", FuzzSplash, false},
        {"location_save", FuzzLocationSave, true},
        {"minigame_scene", FuzzMinigameScene, true},
        {"minigame_progress", FuzzMinigameProgress, true},
        {"cutscene_play", FuzzCutscenePlay, true},
        {"timeline_play", FuzzTimelinePlay, true},
    };
    return table;
}

} // namespace Mivo
