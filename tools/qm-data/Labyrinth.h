// The labyrinth minigame's data: its scene, the two levels (each proven by a simulated run of the game's own
// level: its full arrow list wins, its short list reaches the exit with a key missed; each exit opens the maze's
// edge, so a player sees where the way out is), the tileset (a frame per tile index, its walls and floor drawn on
// the cells the clicks use), the character, the key, arrow and Start pictures (group "Labirynth" and its atlas),
// sounds and texts. The layout values and arrow lists are shared with the tests, which lay and look for them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/minigames/LabLevel.h"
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
// A tileset frame: the game draws it centred a little off its tile's middle (cLabLevel::kTileDrawX, kTileDrawY),
// so the tile's square sits in it that far the other way, with a clear margin round it.
constexpr int kTileFrame = 102;
constexpr int kTileInFrameX = kTileFrame / 2 - cLabLevel::kTileDrawX;
constexpr int kTileInFrameY = kTileFrame / 2 - cLabLevel::kTileDrawY;
static_assert(kTileInFrameX >= 0 && kTileInFrameX + cLabLevel::kTileSize <= kTileFrame, "the tile fits its frame");
static_assert(kTileInFrameY >= 0 && kTileInFrameY + cLabLevel::kTileSize <= kTileFrame, "the tile fits its frame");
constexpr uint32_t kBackground = 0xFF202830u;

// The cell of level 1 where the tutorial lays its arrow.
constexpr int kTutorialCellX = 8;
constexpr int kTutorialCellY = 3;

// The map of a level (1 or 2), one string per cell row: '#' wall, '.' free, 'S' start, 'E' exit, 'K' a key.
inline std::vector<std::string> LevelMap(int level)
{
    // Each way out opens the maze's edge where the HUD leaves it in sight.
    if (level == 1) {
        // 10 x 7 tiles. Side corridors up from (8, 3) and from (15, 7); the way out goes up column 4 to the top.
        return {
            "####E###############", // 0
            "####.###############", // 1
            "####.###K###########", // 2
            "##S...............##", // 3
            "####.###.###########", // 4
            "####.###.######K####", // 5
            "####.###.######.####", // 6
            "####.###........####", // 7
            "####.##########.####", // 8
            "####.##########.####", // 9
            "####.##########.####", // 10
            "####.K..........####", // 11
            "####################", // 12
            "####################", // 13
        };
    }
    // 11 x 8 tiles. Side corridors up from (14, 4) and down from (10, 8); the way out leaves row 12 at the right.
    return {
        "######################", // 0
        "######################", // 1
        "##############K#######", // 2
        "##############.#######", // 3
        "####...............S##", // 4
        "##############.#######", // 5
        "#####......###.#######", // 6
        "#####.####.###.#######", // 7
        "#####..........#######", // 8
        "#####.####.###########", // 9
        "#####.####K###########", // 10
        "#####.################", // 11
        "#####......K.........E", // 12
        "######################", // 13
        "######################", // 14
        "######################", // 15
    };
}

// The level file's bytes of a map as LevelMap gives it (any even size).
inline std::vector<uint8_t> MapBytes(const std::vector<std::string>& map)
{
    const int rows = static_cast<int>(map.size());
    const int columns = static_cast<int>(map.front().size());
    int start[2] = {0, 0};
    int exit[2] = {0, 0};
    std::vector<uint8_t> walls;
    std::vector<uint8_t> keys;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            const char c = map[static_cast<size_t>(y)][static_cast<size_t>(x)];
            walls.push_back(c == '#' ? 1 : 0);
            keys.push_back(c == 'K' ? 1 : 0);
            if (c == 'S')
                start[0] = x, start[1] = y;
            if (c == 'E')
                exit[0] = x, exit[1] = y;
        }
    }
    std::vector<uint8_t> bytes;
    for (const int value : {columns / 2, rows / 2, start[0], start[1], exit[0], exit[1]})
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>((static_cast<uint32_t>(value) >> shift) & 0xFFu));
    bytes.insert(bytes.end(), walls.begin(), walls.end());
    bytes.insert(bytes.end(), keys.begin(), keys.end());
    return bytes;
}

// Every key collected, the exit reached: the game is won.
inline std::vector<sArrow> WinningArrows(int level)
{
    if (level == 1)
        return {{8, 3, 0}, {8, 2, 2}, {8, 7, 1}, {15, 7, 0}, {15, 5, 2}, {15, 11, 3}, {4, 11, 0}};
    return {{14, 4, 0}, {14, 2, 2}, {14, 8, 3}, {10, 8, 2}, {10, 10, 0}, {10, 6, 3}, {5, 6, 2}, {5, 12, 1}};
}

// The exit reached with one key missed.
inline std::vector<sArrow> ShortArrows(int level)
{
    // The first side corridor of level 1, the second of level 2, passed by.
    if (level == 1)
        return {{8, 3, 2}, {8, 7, 1}, {15, 7, 0}, {15, 5, 2}, {15, 11, 3}, {4, 11, 0}};
    return {{14, 4, 0}, {14, 2, 2}, {14, 8, 3}, {10, 8, 0}, {10, 6, 3}, {5, 6, 2}, {5, 12, 1}};
}

// A tile's quarters: a wall is a block with a darker rim, so each wall cell reads on its own; a free cell is floor.
constexpr uint32_t kWallColour = 0xFFA0703Cu;
constexpr uint32_t kWallRimColour = 0xFF5E3C20u;
constexpr int kWallRim = 3;
constexpr uint32_t kFloorColour = 0xFFC8C0A0u;

inline std::vector<uint8_t> LevelBytes(int level)
{
    return MapBytes(LevelMap(level));
}

} // namespace LabyrinthData

// Adds the group's section to the manifest and writes the files; false when a level does not play out as
// its arrow lists say.
bool AddLabyrinth(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
