// The fuzz entries: one per reader of a file that a player or the data can damage. Each takes the bytes of one
// file, hands them to the reader the game uses for it and returns 0; a crash, a hang or a sanitizer report is
// the finding. The libFuzzer mains of fuzz/*_fuzz.cpp call them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Mivo {

// Scene files, with the library and timeline files they include, and the minigames' scene files.
int FuzzSceneFile(const uint8_t* data, size_t size);
// A scene file read as the music's playlists.
int FuzzPlaylists(const uint8_t* data, size_t size);
// Particle descriptions (binary and XML).
int FuzzParticleFile(const uint8_t* data, size_t size);
// Cutscene description files.
int FuzzCutscene(const uint8_t* data, size_t size);
// Resource manifests, atlas files and bitmap font descriptions.
int FuzzManifest(const uint8_t* data, size_t size);
int FuzzAtlas(const uint8_t* data, size_t size);
int FuzzFont(const uint8_t* data, size_t size);
// Data archives, mounted and read entry by entry.
int FuzzPak(const uint8_t* data, size_t size);
// A player's profile, and the settings file with the profile list.
int FuzzProfile(const uint8_t* data, size_t size);
int FuzzSettings(const uint8_t* data, size_t size);
// Seeds of both as the game writes them: a played profile "Oak" (Profile_01.xml) and the settings naming it
// (globalcfg.xml), into the folder; false when they cannot be written.
bool WriteProfileSeeds(const char* folder);
// The minigames' level files: trap, labyrinth, sliders, two matching, hidden matching; the rotate game's rows and
// the order game's melodies as their scenes hold them.
int FuzzTrapLevel(const uint8_t* data, size_t size);
int FuzzLabyrinthLevel(const uint8_t* data, size_t size);
int FuzzSlidersLevel(const uint8_t* data, size_t size);
int FuzzTwoMatchingLevel(const uint8_t* data, size_t size);
int FuzzHiddenMatchingLevels(const uint8_t* data, size_t size);
int FuzzRotateRows(const uint8_t* data, size_t size);
int FuzzOrderMelody(const uint8_t* data, size_t size);

} // namespace Mivo
