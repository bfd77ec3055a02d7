// PipeTile and PipeGrid: the pipe puzzle's model. A tile is one cell with two openings (or an endpoint outside
// the grid with one); the grid holds the tiles and the cell kinds of a level. Directions run clockwise from up:
// 0 up, 1 right, 2 down, 3 left.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Mivo {

class Clip;

struct PipeTile {
    static constexpr int kUp = 0;
    static constexpr int kRight = 1;
    static constexpr int kDown = 2;
    static constexpr int kLeft = 3;
    // The oil colour of a connected piece.
    static constexpr uint8_t kOilRed = 180;
    static constexpr uint8_t kOilGreen = 230;
    static constexpr uint8_t kOilBlue = 50;

    static int Opposite(int d) { return (d + 2) % 4; }

    // The cell's clip "Pipe[row][column]"; empty for an endpoint.
    std::shared_ptr<Clip> mClip;
    // Plain fields where bit-fields would do: each opening 0..3.
    uint8_t mOpeningA = 0;
    bool mRotating = false;
    bool mEnteredViaA = false;
    uint8_t mOpeningB = 0;
    PipeTile* mNeighbour[4] = {nullptr, nullptr, nullptr, nullptr};
    PipeTile* mPrevious = nullptr;

    // A quarter turn clockwise.
    void Rotate();
    bool HasOpening(int d) const;
    // The tile the flow continues into: open towards it, it open back, and not where the flow came from.
    PipeTile* NextConnected() const;
    // Tints this tile's pipe and follows the flow; the last tile reached.
    PipeTile* Flow();
    // The neighbours beside this tile's openings point back at it.
    void LinkNeighbours();
    // An endpoint open only towards d, linked to the edge cell (none: linked to nothing).
    void MakeEndpoint(int d, PipeTile* edge);
};

class PipeGrid {
public:
    PipeGrid() = default;
    PipeGrid(const PipeGrid&) = delete;
    PipeGrid& operator=(const PipeGrid&) = delete;
    ~PipeGrid() { Free(); }

    void Clear();
    // Free, then width x height default tiles and kinds 0.
    void Resize(int width, int height);
    void Free();

    // Throws the int 1 for a cell outside the grid.
    PipeTile& TileAt(int column, int row);
    int32_t& KindAt(int column, int row);
    bool Contains(int column, int row) const { return column >= 0 && column < mWidth && row >= 0 && row < mHeight; }

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    // Neighbour pointers between the cells, no previous tile, nothing rotating.
    void LinkCells();
    // Places an endpoint from a position of the frame one cell wide around the grid, where cell (c, r) is at
    // (c + 1, r + 1); false for a position inside the grid (the endpoint then links to nothing).
    bool PlaceEndpoint(PipeTile& endpoint, int x, int y);

private:
    std::vector<std::vector<PipeTile>> mTiles;
    std::vector<std::vector<int32_t>> mKinds;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

} // namespace Mivo
