// The sliders minigame's data: its scene, the fifteen stage levels of the five instances (each proven solvable
// by a breadth-first search here, whose solved layout is written as the level's goal), pictures, sounds and
// texts. The layout values are shared with the tests, which click and look at the board.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

namespace SlidersData {

// The board's top-left corner on screen ("_root.root2.Board" and "BoardBackground").
constexpr float kBoardX = 320.0f;
constexpr float kBoardY = 140.0f;
constexpr int kBoardSize = 384;
constexpr int kCellSize = 64;
constexpr int kTiles = 3;
constexpr float kStageCountersFadingTime = 2.0f;
// Flat colours the display tests look for.
constexpr uint32_t kTileColour = 0xFF5A4632u;
constexpr uint32_t kBlockColour = 0xFFB07A3Au;
// Under each arrow, darker than the block it stands on.
constexpr uint32_t kPlateColour = 0xFF6A4420u;
// The arrows' square pictures, drawn at the board's scale (six sevenths on the largest board).
constexpr int kArrowSize = 32;
constexpr uint32_t kKeyColour = 0xFFF0D020u;
// The key's square picture carries the key on its lowest rows; the board draws it at 0.8 of its size on the key
// block's middle, so the key lies just below that middle.
constexpr int kKeySize = 40;
constexpr int kKeyHeight = 16;
// A block's words end this many units above its middle: clear of the key below them and of the arrows' plates.
constexpr int kWordsAboveMiddle = 14;
constexpr uint32_t kLockColour = 0xFF3A8AD0u;
constexpr int kLockHeight = 40;
// The key's and the lock's words, as the lesson calls them, and their ink.
inline constexpr const char* kKeyWords = "Key";
inline constexpr const char* kLockWords = "Lock";
constexpr uint32_t kKeyInk = 0xFF000000u;
constexpr uint32_t kLockInk = 0xFFFFFFFFu;
constexpr uint32_t kBackgroundColour = 0xFF20302Au;

struct sBlock {
    int mRow;
    int mCol;
    int mGoalRow;
    int mGoalCol;
    bool mHorizontal;
    int mLength;
    bool mKey;
};

struct sLevel {
    int mDimension;
    int mExit;
    std::vector<sBlock> mBlocks;
    // The fewest moves that bring the key above the exit.
    int mShortest;
};

extern const char* const kInstances[5];
// The level of an instance ("Zero" .. "Fourth") and stage (1..3), as written.
sLevel Level(int instance, int stage);
// The level file's text.
std::string LevelXml(const sLevel& level);
// The fewest moves to bring the key above the exit; -1 when the search finds none within its bound.
int ShortestSolution(const sLevel& level, std::vector<sBlock>* solved = nullptr);

} // namespace SlidersData

bool AddSliders(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
