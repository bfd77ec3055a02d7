// The labyrinth minigame's data: its scene, the two levels (each proven by a simulated run of the game's own
// level: its full arrow list wins, its short list reaches the exit with a key missed), the tileset of 16
// labelled frames, the character, the key, arrow and Start pictures (group "Labirynth" and its atlas), sounds
// and texts. The layout values and arrow lists are shared with the tests, which lay and look for them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

namespace LabyrinthData {

// An arrow to lay: its cell and the direction it must point (0 up, 1 right, 2 down, 3 left).
struct sArrow {
    int mX;
    int mY;
    int mDirection;
};

constexpr int kLevelCount = 2;
// The level's clip "_root.Lab": the level is centred on it.
constexpr float kLabX = 512.0f;
constexpr float kLabY = 360.0f;
constexpr float kStartButtonX = 990.0f;
constexpr float kStartButtonY = 360.0f;
constexpr int kStartButtonSize = 60;
constexpr int kTileFrame = 80;
constexpr uint32_t kBackground = 0xFF202830u;

// The map of a level (1 or 2), one string per cell row: '#' wall, '.' free, 'S' start, 'E' exit, 'K' a key.
std::vector<std::string> LevelMap(int level);
// The level file's bytes.
std::vector<uint8_t> LevelBytes(int level);
// Every key collected, the exit reached: the game is won.
std::vector<sArrow> WinningArrows(int level);
// The exit reached with one key missed.
std::vector<sArrow> ShortArrows(int level);
// The cell of level 1 where the tutorial lays its arrow.
constexpr int kTutorialCellX = 8;
constexpr int kTutorialCellY = 3;
// The flat colour of tileset frame 0..15 (its label "0".."15" sits in its top-left corner).
uint32_t TileColour(int frame);

} // namespace LabyrinthData

// Adds the group's section to the manifest and writes the files; false when a level does not play out as
// its arrow lists say.
bool AddLabyrinth(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
