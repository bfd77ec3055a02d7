// The fuzz entries: one per reader of a file that a player or the data can damage. Each takes the bytes of one
// file, hands them to the reader the game uses for it and returns 0; a crash, a hang or a sanitizer report is
// the finding. The libFuzzer mains of fuzz/*_fuzz.cpp call them, and the regression replay of the tests feeds
// them the inputs kept in tests/regression/<reader>/, so a kept input runs exactly as the target ran it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class MivoAppBase;
class Widget;

// ---------------------------------------------------------------- readers of files alone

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

// Songs, streamed and mixed as the music player plays them: Ogg (also loaded as a sound) and MP3.
int FuzzOgg(const uint8_t* data, size_t size);
int FuzzMp3(const uint8_t* data, size_t size);
// Sounds loaded into their buffers: an AU file when the bytes start with ".snd", else a WAVE file.
int FuzzWav(const uint8_t* data, size_t size);
// Recomputes the checksum of every whole Ogg page from the start of the data, so that a changed byte reaches the
// stream's headers and packets instead of failing its page; the number of pages resealed.
size_t ResealOggPages(uint8_t* data, size_t size);
// Pictures, decoded from their bytes.
int FuzzPng(const uint8_t* data, size_t size);
int FuzzJpeg(const uint8_t* data, size_t size);
int FuzzGif(const uint8_t* data, size_t size);
int FuzzTga(const uint8_t* data, size_t size);
// Seeds for the picture readers of `kind` ("tga", "gif" or "jpg"): with QM_FUZZ_WRITE_SEEDS and QM_FUZZ_PICTURES
// set, the smallest PNG files below QM_FUZZ_PICTURES written in that form into QM_FUZZ_WRITE_SEEDS, and the
// process ends (status 1 when none was written); without them nothing happens.
void WritePictureSeedsIfAsked(const std::string& kind);
// A strings table (a workbook of texts), and the splash sequence file.
int FuzzStrings(const uint8_t* data, size_t size);
int FuzzSplash(const uint8_t* data, size_t size);

// ---------------------------------------------------------------- readers inside a running game

// The running game the entries below use; the test fixture and the fuzz targets' booted game implement it.
class cFuzzGame {
public:
    virtual ~cFuzzGame() = default;
    virtual MivoAppBase& FuzzApp() = 0;
    // Shown on top, its loading done.
    virtual void FuzzShow(const std::shared_ptr<Widget>& screen) = 0;
    virtual void FuzzRunFor(float seconds) = 0;
    // A press and release at game coordinates, through the game's input.
    virtual void FuzzClick(float x, float y) = 0;
    // A scratch folder for the archives the entries mount.
    virtual std::string FuzzFolder() = 0;
};

// Until reset to null, the entries run in this game (with a current profile); without one they do nothing.
void SetFuzzGame(cFuzzGame* game);

// A location save file (header and body) as the current profile's: the location its body names is built from
// it, played a moment and left.
int FuzzLocationSave(const uint8_t* data, size_t size);
// Seeds for it: every location of the factory built, played a moment and saved as the game saves it, its save
// copied into the folder as <class name>.locsave. The number of saves written.
int WriteLocationSaveSeeds(const std::string& folder);

// The first byte picks one of the ten minigames (order, memory board, riddle, labyrinth, sliders, rotate, trap,
// two matching, hidden matching, wheels; the byte modulo 10), the rest is its scene file: the minigame is built on
// it, clicked at a few places and left.
int FuzzMinigameScene(const uint8_t* data, size_t size);
// Seeds for it: each minigame's scene file from the game's data behind the byte that picks it, into the folder.
// The number of seeds written.
int WriteMinigameSceneSeeds(const std::string& folder);

// The first byte picks a minigame (rotate, riddle; the byte modulo 2), the next four are the progress stored
// in the profile (little-endian): the minigame is built with it, played a moment and left.
int FuzzMinigameProgress(const uint8_t* data, size_t size);

// A cutscene description played as the game plays one, with clicks that skip through it, and left.
int FuzzCutscenePlay(const uint8_t* data, size_t size);
// A scene file shown on a screen of its own, its animations and timelines played a moment with a few clicks.
int FuzzTimelinePlay(const uint8_t* data, size_t size);

// ---------------------------------------------------------------- the table

struct sFuzzEntry {
    // The fuzz target is <reader>_fuzz; its kept inputs are in tests/regression/<reader>/.
    const char* mReader;
    int (*mEntry)(const uint8_t* data, size_t size);
    // Runs inside a booted game (SetFuzzGame).
    bool mInGame;
};
const std::vector<sFuzzEntry>& FuzzEntryTable();

// With QM_KEEP_REGRESSION_INPUTS naming a folder (tests/regression), writes the input there as <reader>/<name>:
// the tests that make damaged inputs keep them there for the replay.
void KeepRegressionInput(const std::string& reader, const std::string& name, const std::string& bytes);

} // namespace Mivo
