// TrapBoards: small trap boards drawn as text for the minigame's tests. One character per cell, rows top to
// bottom: '.' floor, 'H' the heroine, 'R' a statue with a rock, 's' a small statue, '#' an obstacle, and fire
// statues '^' 'v' '<' '>' firing that way. Crystal pairs are added with AddCrystals.
#pragma once

#include "game/minigames/TrapBoard.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace test {

inline std::shared_ptr<Square> MakeSquare(int kind, int x, int y)
{
    auto square = std::make_shared<Square>();
    square->mKind = kind;
    square->mCol = x;
    square->mRow = y;
    return square;
}

// Builds the board from the rows (a square board) and places the heroine's cell when she is drawn.
inline void DrawBoard(TrapBoard& board, const std::vector<std::string>& rows)
{
    const int n = static_cast<int>(rows.size());
    board.Clear();
    board.ResetBoard(n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n && x < static_cast<int>(rows[y].size()); ++x) {
            const char c = rows[y][x];
            int kind = SQUARE_EMPTY;
            int direction = -1;
            switch (c) {
            case 'H':
                kind = SQUARE_CHARACTER;
                break;
            case 'R':
                kind = SQUARE_FIGURE_WITH_ROCK;
                break;
            case 's':
                kind = SQUARE_FIGURE_SMALL;
                break;
            case '#':
                kind = SQUARE_OBSTACLE;
                break;
            case '^':
                direction = TRAP_UP;
                break;
            case 'v':
                direction = TRAP_DOWN;
                break;
            case '<':
                direction = TRAP_LEFT;
                break;
            case '>':
                direction = TRAP_RIGHT;
                break;
            default:
                break;
            }
            if (direction >= 0) {
                kind = SQUARE_FIGURE_FIRE;
                auto fire = std::make_shared<FireFigure>();
                fire->mX = x;
                fire->mY = y;
                fire->mDirection = direction;
                fire->mReach = n;
                fire->mVisibleLength = n;
                board.GetFires().push_back(fire);
            }
            if (kind != SQUARE_EMPTY)
                board.PlaceSquare(MakeSquare(kind, x, y));
        }
    }
    int hx = 0;
    int hy = 0;
    if (board.FindHeroine(hx, hy))
        board.SetHeroine(hx, hy);
}

inline void AddCrystals(TrapBoard& board, int x, int y, int distance, bool vertical)
{
    auto square = MakeSquare(SQUARE_CRYSTALS, x, y);
    square->mDistance = distance;
    square->mVertical = vertical;
    board.PlaceSquare(square);
    board.CompleteCrystalPairs();
}

// The passable grid as rows of '+' (passable) and '-'.
inline std::vector<std::string> PassableRows(TrapBoard& board)
{
    board.ComputePassable();
    std::vector<std::string> rows;
    const int n = board.GetDimension();
    for (int y = 0; y < n; ++y) {
        std::string row;
        for (int x = 0; x < n; ++x)
            row += board.IsPassable(x, y) ? '+' : '-';
        rows.push_back(row);
    }
    return rows;
}

} // namespace test
} // namespace Mivo
