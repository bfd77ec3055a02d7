// S3TC block decoding and the rectangle helpers of compressed read-back.
#include "Renderer/Renderer/DxtDecoding.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Mivo {

namespace {

// Starts at byte 7 and shifts downwards, so p[0] ends in the lowest eight bits whatever the byte
// order of the host. The result can then be indexed by pixel with plain right shifts.
uint64_t ReadLE64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

struct Rgb {
    int r, g, b;
};

// Scales each channel to 0..255, adding half the divisor so that the division rounds to nearest:
// green 32 gives (32 * 255 + 31) / 63 = 130, and the full values 31 and 63 give exactly 255.
Rgb Widen565(unsigned c)
{
    const int r = int((c >> 11) & 31), g = int((c >> 5) & 63), b = int(c & 31);
    return Rgb{(r * 255 + 15) / 31, (g * 255 + 31) / 63, (b * 255 + 15) / 31};
}

} // namespace

int DxtBlockBytes(int format)
{
    if (format == kFormatDxt1)
        return 8;
    if (format >= kFormatDxt2 && format <= kFormatDxt5)
        return 16;
    return 0;
}

BlockRect AlignRectToBlocks(int x, int y, int w, int h)
{
    BlockRect r;
    r.x = x - x % 4;
    r.y = y - y % 4;
    r.w = (w + x % 4 + 3) / 4 * 4;
    r.h = (h + y % 4 + 3) / 4 * 4;
    return r;
}

void DecodeDxtBlock(const uint8_t* block, int format, uint32_t* out, int outPitch)
{
    const bool hasAlphaBlock = format >= kFormatDxt2 && format <= kFormatDxt5;
    const uint64_t alphaBits = hasAlphaBlock ? ReadLE64(block) : 0;
    // The formats with alpha keep it in the first 8 bytes and the colours in the second 8; a DXT1
    // block is the colour half alone.
    const uint8_t* colour = hasAlphaBlock ? block + 8 : block;

    const unsigned c0 = unsigned(colour[0]) | (unsigned(colour[1]) << 8);
    const unsigned c1 = unsigned(colour[2]) | (unsigned(colour[3]) << 8);
    Rgb palette[4];
    palette[0] = Widen565(c0);
    palette[1] = Widen565(c1);
    const Rgb& p0 = palette[0];
    const Rgb& p1 = palette[1];
    // Widening keeps the order of each channel, so comparing these packed values gives the same
    // answer as comparing c0 with c1.
    const int v0 = (p0.r << 16) | (p0.g << 8) | p0.b;
    const int v1 = (p1.r << 16) | (p1.g << 8) | p1.b;
    // Only DXT1 may switch to three colours, by storing its end points with the first not greater
    // than the second; equal end points count as three colours.
    const bool fourColours = v0 > v1 || hasAlphaBlock;
    if (fourColours) {
        // Two steps at one and two thirds, rounded: for end points 255 and 0 the channel becomes
        // 170 and then 85.
        palette[2] = Rgb{(2 * p0.r + p1.r + 1) / 3, (2 * p0.g + p1.g + 1) / 3, (2 * p0.b + p1.b + 1) / 3};
        palette[3] = Rgb{(p0.r + 2 * p1.r + 1) / 3, (p0.g + 2 * p1.g + 1) / 3, (p0.b + 2 * p1.b + 1) / 3};
    } else {
        palette[2] = Rgb{(p0.r + p1.r) / 2, (p0.g + p1.g) / 2, (p0.b + p1.b) / 2};
        // For DXT1 this entry is also the transparent one; the alpha is set to 0 in the pixel
        // loop.
        palette[3] = Rgb{0, 0, 0};
    }

    int alphaPalette[8] = {};
    if (format == kFormatDxt4 || format == kFormatDxt5) {
        const int a0 = block[0], a1 = block[1];
        alphaPalette[0] = a0;
        alphaPalette[1] = a1;
        // The order of the end points picks the mode. With a0 = 255 and a1 = 0 there are six steps
        // between them, from 219 down to 36; with a0 = 0 and a1 = 255 there are four, 51 to 204,
        // plus fixed 0 and 255.
        if (a0 > a1) {
            for (int m = 2; m < 8; ++m)
                alphaPalette[m] = ((8 - m) * a0 + (m - 1) * a1 + 3) / 7;
        } else {
            for (int m = 2; m < 6; ++m)
                alphaPalette[m] = ((6 - m) * a0 + (m - 1) * a1 + 2) / 5;
            alphaPalette[6] = 0;
            alphaPalette[7] = 255;
        }
    }

    for (int row = 0; row < 4; ++row) {
        uint32_t* line = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + size_t(row) * size_t(outPitch));
        // One byte holds a row, two bits a pixel with the leftmost lowest: 0xE4 selects entries 0,
        // 1, 2, 3.
        const uint8_t indices = colour[4 + row];
        for (int col = 0; col < 4; ++col) {
            const int pixel = row * 4 + col;
            const int index = (indices >> (col * 2)) & 3;
            Rgb c = palette[index];
            int alpha = 255;
            // Explicit alpha has four bits a pixel, and times 17 maps 15 to 255. Interpolated
            // alpha has three bits a pixel after the two end-point bytes, so pixel 15 starts at
            // bit 16 + 45 = 61 and uses up the 64 bits.
            if (format == kFormatDxt1)
                alpha = (!fourColours && index == 3) ? 0 : 255;
            else if (format == kFormatDxt2 || format == kFormatDxt3)
                alpha = int((alphaBits >> (4 * pixel)) & 15) * 17;
            else if (format == kFormatDxt4 || format == kFormatDxt5)
                alpha = alphaPalette[(alphaBits >> (16 + 3 * pixel)) & 7];
            if (format == kFormatDxt2 || format == kFormatDxt4) {
                // Premultiplied: undo the multiplication.
                auto unmultiply = [alpha](int v) { return alpha == 0 ? 0 : std::min(255, v * 255 / alpha); };
                c = Rgb{unmultiply(c.r), unmultiply(c.g), unmultiply(c.b)};
            }
            line[col] = (uint32_t(alpha) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b);
        }
    }
}

// The output is packed, w pixels a row. DXT2 and DXT4 are refused although DecodeDxtBlock handles
// them, and an empty area succeeds without writing.
bool DecodeDxtImage(int format, const uint8_t* data, int w, int h, int dataPitch, uint32_t* out)
{
    if ((format != kFormatDxt1 && format != kFormatDxt3 && format != kFormatDxt5) || w < 0 || h < 0 || w % 4 != 0 ||
        h % 4 != 0 || data == nullptr || out == nullptr)
        return false;
    const int blockBytes = DxtBlockBytes(format);
    for (int by = 0; by < h; by += 4) {
        const uint8_t* block = data + size_t(by / 4) * size_t(dataPitch);
        for (int bx = 0; bx < w; bx += 4, block += blockBytes)
            DecodeDxtBlock(block, format, out + size_t(by) * size_t(w) + size_t(bx), w * 4);
    }
    return true;
}

// The output is packed to the requested width, whichever path is taken. The requested rectangle
// must lie inside the aligned one, because the offsets between them are used unchecked.
bool ReadCompressedRect(const uint8_t* data, int format, int dataPitch, const BlockRect& requested,
                        const BlockRect& aligned, uint32_t* out)
{
    if (data == nullptr || out == nullptr)
        return false;
    // Format 0 is read as plain 32-bit pixels, so here dataPitch spans one pixel row, while for
    // the compressed formats it spans a row of blocks.
    if (format == 0) {
        const uint8_t* src = data + size_t(requested.y - aligned.y) * size_t(dataPitch) +
                             size_t(requested.x - aligned.x) * 4;
        for (int row = 0; row < requested.h; ++row)
            std::memcpy(out + size_t(row) * size_t(requested.w), src + size_t(row) * size_t(dataPitch),
                        size_t(requested.w) * 4);
        return true;
    }
    if (format < kFormatDxt1 || format > kFormatDxt5)
        return false;
    // With nothing to cut off, the blocks are decoded straight into the caller's buffer and no
    // temporary one is needed.
    if (requested == aligned)
        return DecodeDxtImage(format, data, aligned.w, aligned.h, dataPitch, out);
    std::vector<uint32_t> decoded(size_t(aligned.w) * size_t(aligned.h));
    const bool ok = DecodeDxtImage(format, data, aligned.w, aligned.h, dataPitch, decoded.data());
    if (ok) {
        // For a request at (5, 2) inside an aligned rectangle at (4, 0) that is 8 wide, dx = 1 and
        // dy = 2, so copying starts at decoded pixel 2 * 8 + 1 = 17.
        const int dx = requested.x - aligned.x, dy = requested.y - aligned.y;
        for (int row = 0; row < requested.h; ++row)
            std::memcpy(out + size_t(row) * size_t(requested.w),
                        &decoded[size_t(dy + row) * size_t(aligned.w) + size_t(dx)], size_t(requested.w) * 4);
    }
    return ok;
}

} // namespace Mivo
