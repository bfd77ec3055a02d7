// The sliders hint: a best-first search over board positions toward the key above the exit, steered by the
// level's goal layout, and its first moves shown as arrows gliding over the blocks.
#include "game/minigames/SlidersState.h"

#include "bindings/BoundCall.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/CommandManager.h"
#include "scene/Path.h"
#include "scene/PathWalker.h"
#include "scene/Scene.h"
#include "game/core/SoundIds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Mivo {

namespace {

// Solve cancels the search at this many steps, so a position without a reachable solution still
// ends in an answer.
constexpr int kStepLimit = 1000000;
// Distance per second in scene units: a two-cell move with cells of 64 covers 128, so its arrow
// glides for 0.64 seconds.
constexpr float kArrowSpeed = 200.0f;
const char* const kHintSound = Snd::SND_COMMON_HINT;
// Where the highlight goes when no solution is found: the HUD's reset corner.
constexpr float kFailX = 508.0f;
constexpr float kFailY = 72.0f;

using Game = SlidersMinigame::SlidersGame;

} // namespace

// ---------------------------------------------------------------- SlidersState

void SlidersState::FromGrid(const SlidersMinigame::Grid& grid, const Game* owner)
{
    // Cells beyond a smaller board read as wall, never as block 0.
    std::fill(std::begin(cells), std::end(cells), SlidersMinigame::kWall);
    // Both loops stop at kSide as well as at the grid's own size, so a larger grid is cut off
    // rather than written past the cells array.
    for (size_t r = 0; r < grid.size() && r < static_cast<size_t>(kSide); ++r)
        for (size_t c = 0; c < grid[r].size() && c < static_cast<size_t>(kSide); ++c)
            cells[r * kSide + c] = grid[r][c];
    rowCount = static_cast<uint8_t>(std::min<size_t>(grid.size(), 255));
    board = owner;
    move[0] = move[1] = move[2] = 0;
    RebuildKey();
}

// Packs each block's coordinate along its own axis into four bits: even indices take the low half
// of a byte, odd ones the high half. With block 2 horizontal at column 3 and block 3 vertical at
// row 5, key[1] becomes 0x53. The cells are the source, so this must run after they change and
// before Slide reads the key again.
void SlidersState::RebuildKey()
{
    // Both halves start as unset, and a block that is not found in the cells keeps that mark,
    // which makes Slide refuse it.
    std::fill(std::begin(key), std::end(key), static_cast<uint8_t>(kUnset | (kUnset << 4)));
    if (board == nullptr)
        return;
    const std::vector<SlidersMinigame::Block>& blocks = board->GetBlocks();
    bool seen[SlidersMinigame::kMaxBlocks] = {};
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            const uint8_t code = cells[r * kSide + c];
            // The scan runs from the top left, so the first cell met is the block's topmost or
            // leftmost one. Later cells of the same block are skipped, or the key would end up
            // holding its far end.
            if (code >= SlidersMinigame::kMaxBlocks || code >= blocks.size() || seen[code])
                continue;
            seen[code] = true;
            const uint8_t value = static_cast<uint8_t>(blocks[code].isHorizontal ? c : r) & 0x0F;
            uint8_t& byte = key[code / 2];
            byte = code % 2 == 0 ? static_cast<uint8_t>((byte & 0xF0) | value)
                                 : static_cast<uint8_t>((byte & 0x0F) | (value << 4));
        }
    }
}

void SlidersState::FindBlock(int index, int& row, int& col) const
{
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            if (cells[r * kSide + c] == index) {
                row = r;
                col = c;
                return;
            }
    // A block absent from the grid is reported at 1, 1 with no error. In Heuristic, one missing
    // from both positions therefore adds nothing to the sum.
    row = 1;
    col = 1;
}

// Pushes a block as far as it can go, not one cell at a time, and reports the distance in slid. A
// horizontal block of length 2 at column 2 moving right probes column 4 first; if 4 and 5 are
// empty and 6 is not, it slides 2 and lands at column 4. Only the cells change here, so the caller
// has to rebuild the key.
bool SlidersState::Slide(int index, int direction, int& slid)
{
    slid = 0;
    if (board == nullptr || index < 0 || index >= static_cast<int>(board->GetBlocks().size()))
        return false;
    const SlidersMinigame::Block& block = board->GetBlocks()[static_cast<size_t>(index)];
    // The coordinate along the axis comes from the key; the other one never changes.
    const int along = (key[index / 2] >> (index % 2 == 0 ? 0 : 4)) & 0x0F;
    if (along == kUnset)
        return false;
    const int row = block.isHorizontal ? block.row : along;
    const int col = block.isHorizontal ? along : block.col;
    const int dr = block.isHorizontal ? 0 : direction;
    const int dc = block.isHorizontal ? direction : 0;
    // The first cell to probe lies just past the leading edge: a whole length ahead when moving
    // right or down, but one cell back when moving left or up, because the position is the top or
    // left end.
    int r = direction > 0 ? row + dr * block.length : row + dr;
    int c = direction > 0 ? col + dc * block.length : col + dc;
    while (Cell(r, c) == SlidersMinigame::kEmpty) {
        ++slid;
        r += dr;
        c += dc;
    }
    if (slid == 0)
        return false;
    // All old cells are cleared before the new ones are written, since the two ranges overlap when
    // the slide is shorter than the block. Length 3 moving from 2 to 3 clears 2 to 4, then fills 3
    // to 5.
    for (int i = 0; i < block.length; ++i) {
        const int rr = block.isHorizontal ? row : row + i;
        const int cc = block.isHorizontal ? col + i : col;
        cells[rr * kSide + cc] = SlidersMinigame::kEmpty;
    }
    const int newRow = row + dr * slid;
    const int newCol = col + dc * slid;
    for (int i = 0; i < block.length; ++i) {
        const int rr = block.isHorizontal ? newRow : newRow + i;
        const int cc = block.isHorizontal ? newCol + i : newCol;
        cells[rr * kSide + cc] = static_cast<uint8_t>(index);
    }
    return true;
}

// Sums, over the blocks, how far each one is from its goal place. A block of length 2 going from
// column 2 to 6 counts 4, plus 2 for each occupied cell in columns 4 and 5, plus 20 for being out
// of place: 26 with one obstacle. It measures cells and penalties, not slides, as one slide may
// cover several cells.
float SlidersState::Heuristic(const SlidersState& goal) const
{
    if (board == nullptr)
        return 0.0f;
    float sum = 0.0f;
    const std::vector<SlidersMinigame::Block>& blocks = board->GetBlocks();
    for (size_t b = 0; b < blocks.size(); ++b) {
        int rA = 1, cA = 1, rG = 1, cG = 1;
        FindBlock(static_cast<int>(b), rA, cA);
        goal.FindBlock(static_cast<int>(b), rG, cG);
        const int length = blocks[b].length;
        int d = 0;
        if (rA == rG) {
            d = std::abs(cA - cG);
            for (int c = std::min(cA, cG) + length; c <= std::max(cA, cG) - 1; ++c)
                if (Cell(rA, c) != SlidersMinigame::kEmpty)
                    d += 2;
        } else {
            d = std::abs(rA - rG);
            for (int r = std::min(rA, rG) + length; r <= std::max(rA, rG) - 1; ++r)
                if (Cell(r, cA) != SlidersMinigame::kEmpty)
                    d += 2;
        }
        if (d > 0)
            d += 20;
        sum += static_cast<float>(d);
    }
    return sum;
}

// The goal grid only steers the search. A position counts as solved once the key block covers the
// cell above the exit, wherever the other blocks stand.
bool SlidersState::MatchesGoal(SlidersState& goal) const
{
    if (board == nullptr)
        return false;
    const int keyBlock = board->KeyBlockIndex();
    if (keyBlock < 0 || Cell(board->GetExitRow() - 1, board->GetExitCol()) != keyBlock)
        return false;
    // The goal node stands in for this one on the solution path.
    goal.move[0] = move[0];
    goal.move[1] = move[1];
    goal.move[2] = move[2];
    return true;
}

// Offers up to two successors per block, one for each direction in which it can slide. Each
// successor carries the move that led to it, which Solve later reads back from the solution path.
bool SlidersState::Expand(PathSearch<SlidersState>& search, const SlidersState* parent) const
{
    if (board == nullptr)
        return true;
    const int count = static_cast<int>(board->GetBlocks().size());
    for (int b = 0; b < count; ++b) {
        for (int direction = -1; direction <= 1; direction += 2) {
            SlidersState next = *this;
            int slid = 0;
            if (!next.Slide(b, direction, slid))
                continue;
            next.move[0] = b;
            next.move[1] = direction > 0 ? 1 : 0;
            next.move[2] = slid;
            next.RebuildKey();
            // Skips the position this one came from, so the search does not spend nodes on undoing
            // the last slide.
            if (parent != nullptr && parent->SameAs(next))
                continue;
            // No free node: the successor is dropped.
            search.AddSuccessor(next);
        }
    }
    return true;
}

// ---------------------------------------------------------------- the board's hint

bool Game::Solve(std::vector<Move_>& moves) const
{
    moves.clear();
    SlidersState start;
    start.FromGrid(mGrid, this);
    SlidersState goal;
    goal.FromGrid(mGoalGrid, this);
    auto search = std::make_unique<PathSearch<SlidersState>>();
    search->Start(start, goal);
    int state = search->GetState();
    while (state == PathSearch<SlidersState>::kSearching) {
        // Cancelling does not leave the loop by itself; the Step that follows supplies the state
        // that ends it.
        if (search->GetStepCount() >= kStepLimit)
            search->Cancel();
        state = search->Step();
    }
    if (state != PathSearch<SlidersState>::kSucceeded)
        return false;
    // The start node was reached by no move, so reading begins with the node after it. The moves
    // are copied out before FreeSolution is called.
    if (search->SolutionStart() != nullptr)
        for (const SlidersState* node = search->SolutionNext(); node != nullptr; node = search->SolutionNext())
            moves.push_back({node->move[0], node->move[1] != 0 ? 1 : -1, node->move[2]});
    search->FreeSolution();
    return true;
}

// Returns false only when the search finds no solution. An empty board counts as success and
// leaves arrows and sound alone.
bool Game::ShowHint()
{
    if (mBlocks.empty())
        return true;
    std::vector<Move_> moves;
    if (!Solve(moves)) {
        mLastSolution.clear();
        if (mOwner != nullptr) {
            mOwner->SetHighlightPos(kFailX, kFailY);
            mOwner->PlaySound(kHintSound);
        }
        return false;
    }
    mLastSolution = moves;
    const size_t n = moves.size();
    // Up to 3 moves left show 1 arrow, 4 or 5 show 2, 6 show 3 and more show 4. The min in the
    // call below covers an already solved position, where n is 0.
    const size_t shown = n <= 3 ? 1 : n <= 5 ? 2 : n == 6 ? 3 : 4;
    ShowHintMoves(moves, std::min(shown, n));
    return true;
}

void Game::ShowHintMoves(const std::vector<Move_>& moves, size_t count)
{
    // The arrow clips are looked up by fixed names and used again for each hint, so walks still
    // running from the last hint must be stopped before new ones take over the same clips.
    for (const std::shared_ptr<TCommand>& arrow : mHintArrows)
        if (arrow) {
            arrow->Stop();
            if (mOwner != nullptr)
                mOwner->GetCommands().Remove(arrow);
        }
    mHintArrows.clear();
    if (mOwner == nullptr)
        return;
    Scene* scene = mOwner->GetSceneForBoard();
    if (scene == nullptr)
        return;
    const float cell = SlidersMinigame::BoardCellSize();
    // Ratio of a cell on screen to the nominal cell: with the defaults 384 and 64 it is 1 for a
    // dimension of 6 and 0.75 for 8.
    const float scale = SlidersMinigame::BoardSize() / std::max(mDimension, 1) / cell;
    for (size_t j = 1; j <= count; ++j) {
        const Move_& move = moves[j - 1];
        if (move.block < 0 || move.block >= static_cast<int>(mBlocks.size()))
            continue;
        const Block& block = mBlocks[static_cast<size_t>(move.block)];
        // The arrows start one second apart in the order of the moves.
        const float t = static_cast<float>(j - 1);
        const std::string path = "_root.root3.Hint" + std::to_string(j);
        const std::shared_ptr<ClipBase> arrow = scene->GetClip(path);
        if (!arrow || !block.clip)
            continue;
        arrow->SetTranslation(0.0f, 0.0f);
        arrow->SetRotation(0.0f);
        if (block.isHorizontal)
            arrow->Rotate(move.direction > 0 ? 180.0f : 0.0f);
        else
            arrow->Rotate(move.direction > 0 ? -90.0f : 90.0f);

        // The centre of the block's leading cell.
        const MivoVector2 centre = block.clip->GetTranslationAbsolute();
        // Steps from the block's middle to the middle of its front cell: half the length less half
        // a cell, signed by direction. With length 3 and cells of 64 on screen that is 64 to
        // either side.
        const float lead = (block.length * 0.5f - 0.5f) * cell * scale * move.direction;
        const float sx = centre.x + (block.isHorizontal ? lead : 0.0f);
        const float sy = centre.y + (block.isHorizontal ? 0.0f : lead);
        arrow->SetTranslationAbsolute(sx, sy);

        const float distance = move.cells * cell * scale;
        const float time = distance / kArrowSpeed;
        // A path's end is counted from where its walk starts, the leading cell: the move, and a pixel across.
        const float ex = block.isHorizontal ? distance * move.direction : 1.0f;
        const float ey = block.isHorizontal ? 1.0f : distance * move.direction;
        const float chord = std::sqrt(distance * distance + 1.0f);
        const auto clip = std::dynamic_pointer_cast<Clip>(arrow);
        if (!clip)
            continue;
        const auto walker = std::make_shared<PathWalker>(clip);
        walker->AddCirclePath(CirclePath(CirclePath::kInTime, time, ex, ey, 3.0f * chord, true, true));
        const std::shared_ptr<TCommand> walk = PathWalker::Start(walker, mOwner->GetCommands(), t);

        const std::string par = path + ".par";
        mOwner->SetParticlesPausedLater(par, true, t);
        mOwner->SetParticlesPausedLater(par + "Tail", true, t);
        mOwner->SetParticlesPausedLater(par, false, t + time);
        mOwner->SetParticlesPausedLater(par + "Tail", false, t + time);
        // Kept so that the next hint can stop this walk and remove it from the command manager.
        mHintArrows.push_back(walk);
    }
}

} // namespace Mivo
