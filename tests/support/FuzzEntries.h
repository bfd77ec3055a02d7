// The readers' entry points for damaged inputs: each takes the bytes of one input and runs them through its
// reader the way the game meets them, inside a booted game that the caller hands over (cFuzzGame). The
// regression replay feeds every file of tests/regression/<reader>/ to them; fuzz targets call the same ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Mivo {

class MivoAppBase;
class Widget;

// The running game the entries use; a game fixture implements it.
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

// With QM_KEEP_REGRESSION_INPUTS naming a folder (tests/regression), writes the input there as <reader>/<name>:
// the tests that make damaged inputs keep them there for the replay.
void KeepRegressionInput(const std::string& reader, const std::string& name, const std::string& bytes);

// Until reset to null, the entries run in this game (with a current profile).
void SetFuzzGame(cFuzzGame* game);

// A location save file (header and body) as the current profile's: the location its body names is built from
// it, played a moment and left.
int FuzzLocationSave(const uint8_t* data, size_t size);

// The first byte picks a minigame (order, memory board, riddle, labyrinth, sliders; the byte modulo 5), the
// rest is its scene file: the minigame is built on it, clicked at a few places and left.
int FuzzMinigameScene(const uint8_t* data, size_t size);

// The first byte picks a minigame (rotate, riddle; the byte modulo 2), the next four are the progress stored
// in the profile (little-endian): the minigame is built with it, played a moment and left.
int FuzzMinigameProgress(const uint8_t* data, size_t size);

} // namespace Mivo
