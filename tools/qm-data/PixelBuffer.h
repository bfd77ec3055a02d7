// PixelBuffer: a 32-bit ARGB picture in memory (rows top to bottom) with the few drawing
// operations the data generator paints its placeholders with.
#pragma once

#include <cstdint>
#include <vector>

namespace Mivo {
namespace DataGen {

struct PixelBuffer {
    PixelBuffer() = default;
    PixelBuffer(int width, int height, uint32_t argb = 0) : mWidth(width), mHeight(height)
    {
        mPixels.assign(size_t(width > 0 ? width : 0) * size_t(height > 0 ? height : 0), argb);
    }

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < mWidth && y < mHeight; }
    uint32_t Get(int x, int y) const { return Contains(x, y) ? mPixels[size_t(y) * mWidth + x] : 0; }
    // Writes are clipped to the picture, so painters never need to check bounds.
    void Set(int x, int y, uint32_t argb)
    {
        if (Contains(x, y))
            mPixels[size_t(y) * mWidth + x] = argb;
    }
    void FillRect(int x, int y, int w, int h, uint32_t argb)
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                Set(i, j, argb);
    }
    // Copies another picture in at (x, y), turned a quarter clockwise when rotated.
    void Blit(const PixelBuffer& source, int x, int y, bool rotated)
    {
        for (int j = 0; j < source.mHeight; ++j) {
            for (int i = 0; i < source.mWidth; ++i) {
                if (rotated)
                    Set(x + source.mHeight - 1 - j, y + i, source.Get(i, j));
                else
                    Set(x + i, y + j, source.Get(i, j));
            }
        }
    }

    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mPixels;
};

} // namespace DataGen
} // namespace Mivo
