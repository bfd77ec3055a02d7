// PipeTile and PipeGrid: turning, connecting and tracing the flow, and the grid with its endpoints.
#include "game/minigames/PipeGrid.h"

#include "base/Color.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"

#include <algorithm>

namespace Mivo {

// Models a board of pipe tiles, each with two openings, and follows the flow from tile to tile.
// Resize creates the tiles, LinkCells connects each to its grid neighbours, and PlaceEndpoint then
// attaches a source or drain outside the border. That order matters, because LinkCells sets the
// outward links of border tiles to null and would cut the endpoints off. Flow colours the tiles it
// passes and records in mPrevious where it came from, which LinkCells clears again. The links are
// raw pointers into the grid's vectors, so a Resize or Clear invalidates them.
void PipeTile::Rotate()
{
    mOpeningA = static_cast<uint8_t>((mOpeningA + 1) % 4);
    mOpeningB = static_cast<uint8_t>((mOpeningB + 1) % 4);
}

bool PipeTile::HasOpening(int d) const
{
    // The remainder of a negative number is negative in C++, so it is shifted first: -1 gives 3,
    // and 5 gives 1.
    const int m = ((d % 4) + 4) % 4;
    return mOpeningA == m || mOpeningB == m;
}

PipeTile* PipeTile::NextConnected() const
{
    if (mRotating)
        return nullptr;
    for (const int d : {static_cast<int>(mOpeningA), static_cast<int>(mOpeningB)}) {
        // Opening A is tried before B. The neighbour must open back towards this tile, and the
        // tile the flow came from is skipped so it cannot turn around.
        PipeTile* n = mNeighbour[d];
        if (n != nullptr && n != mPrevious && n->HasOpening(Opposite(d)))
            return n;
    }
    return nullptr;
}

PipeTile* PipeTile::Flow()
{
    // Iterative: the path is simple, but a long one should not cost the stack.
    PipeTile* tile = this;
    for (;;) {
        if (tile->mClip)
            if (const std::shared_ptr<ClipBase> tube = tile->mClip->FindChild("tubeIm"))
                if (const auto image = std::dynamic_pointer_cast<TImageExRenderable>(tube->GetContent()))
                    image->SetOwnColor(Color(kOilRed, kOilGreen, kOilBlue, 255));
        // Evaluated after mPrevious was set by the previous round, so it tells whether the flow
        // came in through opening A.
        tile->mEnteredViaA = tile->mPrevious == tile->mNeighbour[tile->mOpeningA];
        PipeTile* n = tile->NextConnected();
        if (n == nullptr || n->mRotating)
            return tile;
        // Set before moving on, because the next NextConnected call uses it to rule out this tile.
        // The tile where no further connection exists is returned.
        n->mPrevious = tile;
        tile = n;
    }
}

void PipeTile::LinkNeighbours()
{
    for (const int d : {static_cast<int>(mOpeningA), static_cast<int>(mOpeningB)})
        if (mNeighbour[d] != nullptr)
            mNeighbour[d]->mNeighbour[Opposite(d)] = this;
}

void PipeTile::MakeEndpoint(int d, PipeTile* edge)
{
    // Both openings point the same way, so an endpoint connects on one side only.
    mOpeningA = mOpeningB = static_cast<uint8_t>(d);
    mRotating = false;
    std::fill(std::begin(mNeighbour), std::end(mNeighbour), nullptr);
    mNeighbour[d] = edge;
    mPrevious = nullptr;
    // The link is made in both directions, so flow can leave a source as well as run into a drain.
    if (edge != nullptr)
        edge->mNeighbour[Opposite(d)] = this;
}

void PipeGrid::Clear()
{
    mTiles.clear();
    mKinds.clear();
    mWidth = 0;
    mHeight = 0;
}

void PipeGrid::Resize(int width, int height)
{
    Free();
    width = std::max(0, width);
    height = std::max(0, height);
    mTiles.assign(static_cast<size_t>(height), std::vector<PipeTile>(static_cast<size_t>(width)));
    mKinds.assign(static_cast<size_t>(height), std::vector<int32_t>(static_cast<size_t>(width), 0));
    mWidth = width;
    mHeight = height;
}

void PipeGrid::Free()
{
    for (std::vector<PipeTile>& row : mTiles)
        for (PipeTile& tile : row)
            tile.mClip.reset();
    Clear();
}

PipeTile& PipeGrid::TileAt(int column, int row)
{
    if (!Contains(column, row))
        throw 1;
    return mTiles[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

int32_t& PipeGrid::KindAt(int column, int row)
{
    if (!Contains(column, row))
        throw 1;
    return mKinds[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void PipeGrid::LinkCells()
{
    for (int r = 0; r < mHeight; ++r)
        for (int c = 0; c < mWidth; ++c) {
            PipeTile& t = TileAt(c, r);
            t.mNeighbour[PipeTile::kUp] = r > 0 ? &TileAt(c, r - 1) : nullptr;
            t.mNeighbour[PipeTile::kRight] = c + 1 < mWidth ? &TileAt(c + 1, r) : nullptr;
            t.mNeighbour[PipeTile::kDown] = r + 1 < mHeight ? &TileAt(c, r + 1) : nullptr;
            t.mNeighbour[PipeTile::kLeft] = c > 0 ? &TileAt(c - 1, r) : nullptr;
            t.mPrevious = nullptr;
            t.mRotating = false;
        }
}

bool PipeGrid::PlaceEndpoint(PipeTile& endpoint, int x, int y)
{
    // An empty grid has no edge tile to attach to, so the endpoint is left unlinked.
    if (mWidth <= 0 || mHeight <= 0) {
        endpoint.MakeEndpoint(PipeTile::kDown, nullptr);
        return false;
    }
    // A corner right of the grid would name a column that does not exist: the last column stands for it.
    const int column = std::min(std::max(0, x - 1), mWidth - 1);
    // Grid positions count from 1, with 0 and size + 1 lying just outside. With x = 3 and y = 0
    // the endpoint sits above column 2 and opens down. Rows are tested first, so a corner attaches
    // from above or below.
    if (y <= 0) {
        endpoint.MakeEndpoint(PipeTile::kDown, &TileAt(column, 0));
        return true;
    }
    if (y >= mHeight + 1) {
        endpoint.MakeEndpoint(PipeTile::kUp, &TileAt(column, mHeight - 1));
        return true;
    }
    // The row tests above leave y between 1 and mHeight, so y - 1 is a valid row.
    if (x <= 0) {
        endpoint.MakeEndpoint(PipeTile::kRight, &TileAt(0, y - 1));
        return true;
    }
    if (x >= mWidth + 1) {
        endpoint.MakeEndpoint(PipeTile::kLeft, &TileAt(mWidth - 1, y - 1));
        return true;
    }
    // A position inside the grid is no place for an endpoint, so it gets no link and the call
    // reports false.
    endpoint.MakeEndpoint(PipeTile::kDown, nullptr);
    return false;
}

} // namespace Mivo
