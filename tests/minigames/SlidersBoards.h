// Sliders boards with known shortest solutions (3, 6 and 9 moves) for the search and hint tests: the key at the
// top of column 4 of a board of dimension 7 (exit in column 4), each block's goal place where it must go.
#pragma once

#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/SlidersState.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Mivo {

struct sPlaced {
    int mRow, mCol, mGoalRow, mGoalCol;
    bool mHorizontal;
    int mLength;
};

// A board of dimension 7 with the key at the top of column 4 (block 0) and the blocks given.
inline void AddKeyInColumnFour(SlidersMinigame::SlidersGame& board, const std::vector<sPlaced>& blocks)
{
    board.AddBlock(1, 4, 6, 4, false, 2, true);
    for (const sPlaced& b : blocks)
        EXPECT_TRUE(board.AddBlock(b.mRow, b.mCol, b.mGoalRow, b.mGoalCol, b.mHorizontal, b.mLength, false));
}

// The same without a scene.
inline std::unique_ptr<SlidersMinigame::SlidersGame> KeyInColumnFour(const std::vector<sPlaced>& blocks)
{
    auto board = std::make_unique<SlidersMinigame::SlidersGame>(nullptr, 7);
    board->SetExit(8, 4);
    AddKeyInColumnFour(*board, blocks);
    return board;
}

// Rows 3 and up each hold a block across column 4 that slides out to the right in one move.
inline std::vector<sPlaced> SimpleRows(int rows)
{
    std::vector<sPlaced> blocks;
    for (int r = 3; r < 3 + rows; ++r)
        blocks.push_back({r, 4, r, 6, true, 2});
    return blocks;
}

// Nine moves: the block in the corner lets the left column's post rise, which frees rows 3 and 4 to the
// left; the right column's post rises to free rows 5 and 6 to the right; row 7 slides out; then the key.
inline std::vector<sPlaced> NineMoves()
{
    return {
        {1, 1, 1, 2, true, 2},  {3, 1, 1, 1, false, 2}, {3, 2, 3, 1, true, 3}, {3, 5, 3, 5, true, 2},
        {4, 2, 4, 1, true, 3},  {4, 5, 4, 5, true, 2},  {5, 1, 5, 1, true, 3}, {5, 4, 5, 5, true, 3},
        {5, 7, 1, 7, false, 2}, {6, 1, 6, 1, true, 3},  {6, 4, 6, 5, true, 3}, {7, 1, 7, 1, true, 3},
        {7, 4, 7, 6, true, 2},
    };
}

// Plays the moves on a copy of the position; true when the key ends right above the exit.
inline bool Replay(const SlidersMinigame::SlidersGame& board, const std::vector<SlidersMinigame::SlidersGame::Move_>& moves)
{
    SlidersState state;
    state.FromGrid(board.GetGrid(), &board);
    for (const SlidersMinigame::SlidersGame::Move_& move : moves) {
        int slid = 0;
        if (!state.Slide(move.block, move.direction, slid) || slid != move.cells)
            return false;
        state.RebuildKey();
    }
    SlidersState goal = state;
    return state.MatchesGoal(goal);
}

} // namespace Mivo
