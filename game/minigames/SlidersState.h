// SlidersState: one position of the sliders board as the hint's search sees it: the cells, the move that made
// it, and a 10-byte key of every block's coordinate along its axis, by which two positions are the same.
#pragma once

#include "game/minigames/PathSearch.h"
#include "game/minigames/SlidersMinigame.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Mivo {

struct SlidersState {
    static constexpr int kSide = 9;
    static constexpr int kKeyBytes = 10;
    static constexpr uint8_t kUnset = 15;

    uint8_t cells[kSide * kSide];
    uint8_t rowCount;
    const SlidersMinigame::SlidersGame* board;
    // Block index, direction flag (0: -1, 1: +1), cells slid.
    int32_t move[3];
    uint8_t key[kKeyBytes];

    // The grid's cells (rows and columns beyond 9 are not kept), no move, the key rebuilt.
    void FromGrid(const SlidersMinigame::Grid& grid, const SlidersMinigame::SlidersGame* owner);
    uint8_t Cell(int row, int col) const
    {
        return row >= 0 && col >= 0 && row < kSide && col < kSide ? cells[row * kSide + col]
                                                                   : SlidersMinigame::kWall;
    }
    // Each block's coordinate along its axis from its first cell, scanning row by row.
    void RebuildKey();
    // The first cell of the block, (1, 1) when it is not on the board.
    void FindBlock(int index, int& row, int& col) const;
    // The move rule on the cells: false and no change when the block cannot move that way.
    bool Slide(int index, int direction, int& cells);

    // ---- what the search asks of a state

    // Not a lower bound: 20 for each block away from its goal place, plus its distance and 2 per occupied cell
    // on the way.
    float Heuristic(const SlidersState& goal) const;
    // The key block right above the exit; the goal node takes over this state's move.
    bool MatchesGoal(SlidersState& goal) const;
    bool SameAs(const SlidersState& other) const { return std::memcmp(key, other.key, kKeyBytes) == 0; }
    // For the closed list's index.
    size_t KeyHash() const
    {
        size_t hash = 14695981039346656037ull;
        for (uint8_t byte : key)
            hash = (hash ^ byte) * 1099511628211ull;
        return hash;
    }
    // For each block in index order, -1 then +1; the move straight back to the parent is left out.
    bool Expand(PathSearch<SlidersState>& search, const SlidersState* parent) const;
    float StepCost(const SlidersState&) const { return 1.0f; }
};

} // namespace Mivo
