// KeptAlpha: the alpha of the pixels a texture was given whole, kept after they go to the device so that a hit
// mask is made without reading the device back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/Image.h"

namespace Mivo {

class KeptAlpha {
public:
    // Takes the top byte of each of w x h 32-bit pixels (alpha in either byte order); writes is the texture's
    // count of writes into its pixels, which must not have moved when the alpha is read.
    void Keep(const uint32_t* pixels, int w, int h, unsigned writes)
    {
        Forget();
        if (pixels == nullptr || w <= 0 || h <= 0)
            return;
        mAlpha.resize(size_t(w) * size_t(h));
        for (size_t i = 0; i < mAlpha.size(); ++i)
            mAlpha[i] = uint8_t(pixels[i] >> 24);
        mWidth = w;
        mHeight = h;
        mWrites = writes;
    }

    // Frees the copy too: a texture written after it arrived has no use for it again.
    void Forget()
    {
        std::vector<uint8_t>().swap(mAlpha);
        mWidth = 0;
        mHeight = 0;
    }

    // A w x h rectangle at (x, y), rows top to bottom; false when nothing is kept, the pixels were written since,
    // or the rectangle is not inside.
    bool Read(int x, int y, int w, int h, unsigned writes, uint8_t* out) const
    {
        if (out == nullptr || mAlpha.empty() || writes != mWrites || !RectFitsInside(x, y, w, h, mWidth, mHeight))
            return false;
        for (int row = 0; row < h; ++row)
            std::memcpy(out + size_t(row) * size_t(w), mAlpha.data() + size_t(y + row) * size_t(mWidth) + size_t(x),
                        size_t(w));
        return true;
    }

private:
    std::vector<uint8_t> mAlpha;
    int mWidth = 0;
    int mHeight = 0;
    unsigned mWrites = 0;
};

} // namespace Mivo
