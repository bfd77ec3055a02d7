// The sliders levels. Each level is drawn from a fixed random sequence: the key block stands at the top of the
// exit's column, other blocks fill the board around it, and a breadth-first search over the slide moves keeps
// only boards whose key can be brought above the exit in a stage's range of moves. The position that search
// ends in is written as the level's goal layout, which steers the game's hint. Nothing here but the standard
// library, so the benchmarks can build the same levels.
#include "tools/qm-data/Sliders.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace Mivo {
namespace DataGen {

namespace SlidersData {

const char* const kInstances[5] = {"Zero", "First", "Second", "Third", "Fourth"};

namespace {

constexpr int kEmpty = -1;
constexpr int kWall = -2;
constexpr int kExitCell = -3;
// Breadth-first searches stop after this many positions.
constexpr size_t kSearchBound = 400000;

using Cells = std::vector<std::vector<int>>;

Cells Board(const sLevel& level, const std::vector<int>& along)
{
    const int side = level.mDimension + 2;
    Cells cells(side, std::vector<int>(side, kEmpty));
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            if (r == 0 || c == 0 || r == side - 1 || c == side - 1)
                cells[r][c] = kWall;
    cells[side - 1][level.mExit] = kExitCell;
    for (size_t b = 0; b < level.mBlocks.size(); ++b) {
        const sBlock& block = level.mBlocks[b];
        for (int i = 0; i < block.mLength; ++i) {
            const int r = block.mHorizontal ? block.mRow : along[b] + i;
            const int c = block.mHorizontal ? along[b] + i : block.mCol;
            cells[r][c] = static_cast<int>(b);
        }
    }
    return cells;
}

std::vector<int> StartAlong(const sLevel& level)
{
    std::vector<int> along;
    for (const sBlock& block : level.mBlocks)
        along.push_back(block.mHorizontal ? block.mCol : block.mRow);
    return along;
}

std::string KeyOf(const std::vector<int>& along)
{
    return std::string(along.begin(), along.end());
}

bool Fits(const Cells& cells, const sBlock& block)
{
    for (int i = 0; i < block.mLength; ++i) {
        const int r = block.mHorizontal ? block.mRow : block.mRow + i;
        const int c = block.mHorizontal ? block.mCol + i : block.mCol;
        if (r < 0 || c < 0 || r >= static_cast<int>(cells.size()) || c >= static_cast<int>(cells.size()) ||
            cells[r][c] != kEmpty)
            return false;
    }
    return true;
}

sLevel Generate(int instance, int stage, unsigned attempt)
{
    static const int kDimension[5] = {5, 5, 6, 6, 7};
    std::mt19937 random(1000u * static_cast<unsigned>(instance) + 100u * static_cast<unsigned>(stage) + attempt);
    sLevel level;
    level.mDimension = kDimension[instance];
    const int d = level.mDimension;
    level.mExit = 1 + static_cast<int>(random() % static_cast<unsigned>(d));
    level.mBlocks.push_back({1, level.mExit, 0, 0, false, 2, true});
    const int wanted = 4 + stage + instance;
    for (int tries = 0; tries < 300 && static_cast<int>(level.mBlocks.size()) < wanted + 1; ++tries) {
        sBlock block{};
        block.mLength = random() % 4 == 0 ? 3 : 2;
        block.mHorizontal = random() % 2 == 0;
        const int span = d - block.mLength + 1;
        block.mRow = 1 + static_cast<int>(random() % static_cast<unsigned>(block.mHorizontal ? d : span));
        block.mCol = 1 + static_cast<int>(random() % static_cast<unsigned>(block.mHorizontal ? span : d));
        // Nothing vertical shares the key's column: the key could never pass it.
        if (!block.mHorizontal && block.mCol == level.mExit)
            continue;
        if (Fits(Board(level, StartAlong(level)), block))
            level.mBlocks.push_back(block);
    }
    return level;
}

// The first lesson waits for the arrow of the first block (in index order) that can move, -1 before +1; its mouse
// picture (120 x 64 about its middle) stands 120 units from that arrow towards the screen's middle, which the board
// straddles, and the pointer's arrow (40 wide) runs from 112 units short of the arrow to 16 past its middle as it
// bobs. A first stage is only taken when both fall between the arrows (squares at the ends of the blocks), so that
// the player sees every arrow while the lesson waits.
bool LessonMouseClear(const sLevel& level)
{
    const Cells cells = Board(level, StartAlong(level));
    const float cell = static_cast<float>(kBoardSize) / static_cast<float>(level.mDimension);
    // The middle of an arrow: the block's first cell for -1, its last for +1.
    const auto arrowAt = [&](const sBlock& block, int direction, float& x, float& y) {
        const int reach = direction > 0 ? block.mLength - 1 : 0;
        const int row = block.mHorizontal ? block.mRow : block.mRow + reach;
        const int col = block.mHorizontal ? block.mCol + reach : block.mCol;
        x = kBoardX + (static_cast<float>(col) - 0.5f) * cell;
        y = kBoardY + (static_cast<float>(row) - 0.5f) * cell;
    };
    for (size_t b = 0; b < level.mBlocks.size(); ++b) {
        const sBlock& block = level.mBlocks[b];
        for (int direction = -1; direction <= 1; direction += 2) {
            int r = block.mHorizontal ? block.mRow : (direction > 0 ? block.mRow + block.mLength : block.mRow - 1);
            int c = block.mHorizontal ? (direction > 0 ? block.mCol + block.mLength : block.mCol - 1) : block.mCol;
            if (cells[r][c] != kEmpty)
                continue;
            float x = 0.0f, y = 0.0f;
            arrowAt(block, direction, x, y);
            const float mouseX = x < 512.0f ? x + 120.0f : x - 120.0f;
            const float mouseY = y < 384.0f ? y + 120.0f : y - 120.0f;
            const float arrowHalf = kArrowSize * 0.5f * cell / static_cast<float>(kCellSize);
            const float halfWidth = 60.0f + arrowHalf + 2.0f;
            const float halfHeight = 32.0f + arrowHalf + 2.0f;
            // The pointer's arrow: along the way from the mouse picture to the arrow, from 112 units short of it
            // to 16 past it, 20 units to each side; an arrow square reaches its corner's distance towards it.
            const float wayX = (x - mouseX) / (120.0f * std::sqrt(2.0f));
            const float wayY = (y - mouseY) / (120.0f * std::sqrt(2.0f));
            const float reach = 20.0f + arrowHalf * std::sqrt(2.0f) + 2.0f;
            for (const sBlock& other : level.mBlocks)
                for (int end = -1; end <= 1; end += 2) {
                    if (&other == &block && end == direction)
                        continue;
                    float ax = 0.0f, ay = 0.0f;
                    arrowAt(other, end, ax, ay);
                    if (std::fabs(ax - mouseX) < halfWidth && std::fabs(ay - mouseY) < halfHeight)
                        return false;
                    const float along = std::clamp((ax - x) * wayX + (ay - y) * wayY, -112.0f, 16.0f);
                    if (std::hypot(ax - (x + along * wayX), ay - (y + along * wayY)) < reach)
                        return false;
                }
            return true;
        }
    }
    return true;
}

} // namespace

int ShortestSolution(const sLevel& level, std::vector<sBlock>* solved)
{
    if (level.mBlocks.empty() || !level.mBlocks.front().mKey)
        return -1;
    const sBlock& key = level.mBlocks.front();
    const auto isGoal = [&](const std::vector<int>& along) {
        return key.mCol == level.mExit && along[0] + key.mLength - 1 == level.mDimension;
    };
    struct sSeen {
        std::string mParent;
        int mDepth;
    };
    std::unordered_map<std::string, sSeen> seen;
    std::deque<std::vector<int>> queue;
    const std::vector<int> start = StartAlong(level);
    seen[KeyOf(start)] = {std::string(), 0};
    queue.push_back(start);
    while (!queue.empty() && seen.size() < kSearchBound) {
        const std::vector<int> along = queue.front();
        queue.pop_front();
        const int depth = seen[KeyOf(along)].mDepth;
        if (isGoal(along)) {
            if (solved != nullptr) {
                *solved = level.mBlocks;
                for (size_t b = 0; b < along.size(); ++b) {
                    if ((*solved)[b].mHorizontal)
                        (*solved)[b].mCol = along[b];
                    else
                        (*solved)[b].mRow = along[b];
                }
            }
            return depth;
        }
        const Cells cells = Board(level, along);
        for (size_t b = 0; b < level.mBlocks.size(); ++b) {
            const sBlock& block = level.mBlocks[b];
            for (int direction = -1; direction <= 1; direction += 2) {
                const int dr = block.mHorizontal ? 0 : direction;
                const int dc = block.mHorizontal ? direction : 0;
                const int row = block.mHorizontal ? block.mRow : along[b];
                const int col = block.mHorizontal ? along[b] : block.mCol;
                int r = direction > 0 ? row + dr * block.mLength : row + dr;
                int c = direction > 0 ? col + dc * block.mLength : col + dc;
                int n = 0;
                while (cells[r][c] == kEmpty) {
                    ++n;
                    r += dr;
                    c += dc;
                }
                if (n == 0)
                    continue;
                std::vector<int> next = along;
                next[b] += n * direction;
                const std::string name = KeyOf(next);
                if (seen.count(name) != 0)
                    continue;
                seen[name] = {KeyOf(along), depth + 1};
                queue.push_back(next);
            }
        }
    }
    return -1;
}

sLevel Level(int instance, int stage)
{
    // The fewest moves grow with the stage and the instance; the first board in range is taken.
    const int least = 3 + stage + instance / 2;
    const int most = 14 + 2 * instance;
    // Past the bound, any solvable board will do.
    for (unsigned attempt = 0;; ++attempt) {
        sLevel level = Generate(instance, stage, attempt);
        std::vector<sBlock> solved;
        const int shortest = ShortestSolution(level, &solved);
        if (shortest < 1 || (attempt < 20000 && (shortest < least || shortest > most)))
            continue;
        // The lesson meets a new player on a first stage.
        if (stage == 1 && !LessonMouseClear(level))
            continue;
        level.mShortest = shortest;
        for (size_t b = 0; b < level.mBlocks.size(); ++b) {
            level.mBlocks[b].mGoalRow = solved[b].mRow;
            level.mBlocks[b].mGoalCol = solved[b].mCol;
        }
        return level;
    }
}

std::string LevelXml(const sLevel& level)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SlidersLevelDefinition dimention=\"" +
                       std::to_string(level.mDimension) + "\" exitPosition=\"" + std::to_string(level.mExit) +
                       "\">\n";
    for (const sBlock& b : level.mBlocks)
        text += "  <slider row=\"" + std::to_string(b.mRow) + "\" col=\"" + std::to_string(b.mCol) +
                "\" goalRow=\"" + std::to_string(b.mGoalRow) + "\" goalCol=\"" + std::to_string(b.mGoalCol) +
                "\" isHorizontal=\"" + (b.mHorizontal ? "true" : "false") + "\" length=\"" +
                std::to_string(b.mLength) + "\" isKey=\"" + (b.mKey ? "true" : "false") + "\"/>\n";
    text += "</SlidersLevelDefinition>\n";
    return text;
}

} // namespace SlidersData

} // namespace DataGen
} // namespace Mivo
