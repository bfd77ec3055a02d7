// The decoder of block-compressed (DXT1 to DXT5) texture data that every back end's read-back shares, and
// the widening of a rectangle to whole 4 x 4 blocks.
#pragma once

#include <cstdint>

namespace Mivo {

// Block-compressed texture formats (ImageTexture format numbers).
constexpr int kFormatDxt1 = 2;
constexpr int kFormatDxt2 = 3;
constexpr int kFormatDxt3 = 4;
constexpr int kFormatDxt4 = 5;
constexpr int kFormatDxt5 = 6;

struct BlockRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const BlockRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// Bytes of one 4 x 4 block of a compressed format; 0 for others.
int DxtBlockBytes(int format);
// Widens a rectangle to whole 4 x 4 blocks.
BlockRect AlignRectToBlocks(int x, int y, int w, int h);
// Decodes one block into four rows of four ARGB values, outPitch bytes apart.
void DecodeDxtBlock(const uint8_t* block, int format, uint32_t* out, int outPitch);
// Decodes a w x h area (multiples of 4) of DXT1, DXT3 or DXT5 data whose block rows are dataPitch bytes apart.
bool DecodeDxtImage(int format, const uint8_t* data, int w, int h, int dataPitch, uint32_t* out);
// The requested rectangle out of data starting at the aligned rectangle's first block.
bool ReadCompressedRect(const uint8_t* data, int format, int dataPitch, const BlockRect& requested,
                        const BlockRect& aligned, uint32_t* out);

} // namespace Mivo
