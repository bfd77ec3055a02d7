// HitMask: the alpha channel of an image, kept so that a button takes clicks only on opaque pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace Mivo {

class Image;

class HitMask {
public:
    HitMask();

    // Takes the alpha of every pixel of the image; false (and an empty mask) when it cannot be read.
    bool BuildFromImage(Image* image);
    // The same from 32-bit ARGB pixels, rows top to bottom, with the image's nominal size.
    bool BuildFromPixels(const uint32_t* pixels, int columns, int rows, float imageWidth, float imageHeight);
    void Clear();

    // (x, y) in the image's nominal units. Outside: false; a disabled mask: true; an empty mask:
    // false; otherwise the pixel's alpha is above the threshold.
    bool Test(int x, int y, int threshold) const;
    bool IsEmpty() const { return mMask.empty(); }

    uint8_t mThreshold;
    bool mEnabled;
    int mColumns;
    int mRows;
    float mImageWidth;
    float mImageHeight;
    std::vector<uint8_t> mMask;
};

} // namespace Mivo
