// RotateDriver: the way along the hint cells and the clicks that set it.
#include "support/RotateDriver.h"

#include "game/minigames/RotateGame.h"

namespace Mivo {

namespace {

// The side of (c, r) towards the adjacent cell (c2, r2); -1 when they do not touch.
int SideTowards(int c, int r, int c2, int r2)
{
    // Rows grow downwards, so a smaller row means up. Only cells sharing a side match: (2, 1) to
    // (3, 1) gives right, while a diagonal step or the same cell twice falls through to -1.
    if (c2 == c && r2 == r - 1)
        return PipeTile::kUp;
    if (c2 == c + 1 && r2 == r)
        return PipeTile::kRight;
    if (c2 == c && r2 == r + 1)
        return PipeTile::kDown;
    if (c2 == c - 1 && r2 == r)
        return PipeTile::kLeft;
    return -1;
}

} // namespace

// The two ends take their outer sides from the entry and exit tiles, and each pair of successive
// cells fills the sides between them. Any break in the chain discards the whole way, so a caller
// never gets a cell with a side still at -1.
std::vector<sRotatePathCell> RotatePathOf(TRotateGame& game)
{
    std::vector<sRotatePathCell> path;
    for (const auto& step : game.GetHints())
        path.push_back({static_cast<int>(step.second.first), static_cast<int>(step.second.second), -1, -1});
    if (path.empty())
        return {};
    PipeGrid& grid = game.GetGrid();
    const PipeTile& start = game.GetStart();
    const PipeTile& end = game.GetEnd();
    const int first = start.mOpeningA;
    const int last = end.mOpeningA;
    // Contains comes before TileAt, so a hint off the grid is never looked up. The entry and exit
    // must be linked to these very tiles, compared by address.
    if (!grid.Contains(path.front().mColumn, path.front().mRow) ||
        start.mNeighbour[first] != &grid.TileAt(path.front().mColumn, path.front().mRow) ||
        !grid.Contains(path.back().mColumn, path.back().mRow) ||
        end.mNeighbour[last] != &grid.TileAt(path.back().mColumn, path.back().mRow))
        return {};
    // Sides are seen from the cell itself: an entry opening to the right (1) is met by the first
    // cell's left side (3).
    path.front().mIn = PipeTile::Opposite(first);
    path.back().mOut = PipeTile::Opposite(last);
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const int side = SideTowards(path[i].mColumn, path[i].mRow, path[i + 1].mColumn, path[i + 1].mRow);
        if (side < 0)
            return {};
        path[i].mOut = side;
        path[i + 1].mIn = PipeTile::Opposite(side);
    }
    return path;
}

bool SolveRotateStage(TRotateGame& game, const std::function<bool(int)>& clickWidget,
                      const std::function<void(float)>& runFor)
{
    const std::vector<sRotatePathCell> path = RotatePathOf(game);
    if (path.empty())
        return false;
    // The small margin lets a turn finish before the tile is read or clicked again.
    const float turn = TRotateGame::kTurnTime + 0.05f;
    for (const sRotatePathCell& cell : path) {
        // A piece already open on both sides takes no click, and the stage is asked before each
        // click so that none lands after the win.
        for (int turns = 0; turns < 4 && !game.IsStageDone(); ++turns) {
            const PipeTile& tile = game.GetGrid().TileAt(cell.mColumn, cell.mRow);
            if (tile.HasOpening(cell.mIn) && tile.HasOpening(cell.mOut))
                break;
            // Button ids run row by row: on a grid 5 wide, cell (2, 1) has the first id plus 7.
            if (!clickWidget(TRotateGame::kFirstButtonId + cell.mRow * game.GetWidth() + cell.mColumn))
                return false;
            runFor(turn);
        }
        if (game.IsStageDone())
            return true;
        const PipeTile& tile = game.GetGrid().TileAt(cell.mColumn, cell.mRow);
        // A piece of the wrong shape can never take its place on the way.
        if (!(tile.HasOpening(cell.mIn) && tile.HasOpening(cell.mOut)))
            return false;
    }
    runFor(turn);
    return game.IsStageDone();
}

} // namespace Mivo
