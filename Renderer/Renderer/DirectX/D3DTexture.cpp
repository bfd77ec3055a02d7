// D3DTexture: the block copy, the size check, adopting waiting pixels and the BMP dump.
#include "Renderer/Renderer/DirectX/D3DTexture.h"

#include <cstring>
#include <vector>

#include "Renderer/Renderer/DirectX/D3DRendererBase.h"
#include "base/Utils.h"

namespace Mivo {

// Handles 32-bit pixels in memory for textures, independent of the Direct3D version. AdoptPixels
// takes over a finished picture under the renderer lock: the size is checked, the old contents go,
// and the new ones wait in mPixels until an upload. CopyRect32 places a block in a larger surface,
// whose pitch is in bytes, and writes nothing if it would not fit.
bool CopyRect32(uint32_t* dest, int destWidth, int destHeight, int destPitch, const uint32_t* src, int w, int h,
                int x, int y, bool rotated)
{
    if (dest == nullptr || src == nullptr)
        return false;
    // Turned, the block covers h columns and w rows.
    const int cw = rotated ? h : w, ch = rotated ? w : h;
    if (!RectFitsInside(x, y, cw, ch, destWidth, destHeight))
        return false;
    uint8_t* base = reinterpret_cast<uint8_t*>(dest);
    if (!rotated) {
        for (int row = 0; row < h; ++row)
            std::memcpy(base + size_t(y + row) * size_t(destPitch) + size_t(x) * 4, src + size_t(row) * size_t(w),
                        size_t(w) * 4);
        return true;
    }
    for (int i = 0; i < ch; ++i) {
        uint32_t* line = reinterpret_cast<uint32_t*>(base + size_t(y + i) * size_t(destPitch)) + x;
        // A clockwise quarter turn: with w 2 and h 3 the first row takes source pixels 4, 2, 0,
        // the left column from the bottom up.
        for (int j = 0; j < cw; ++j)
            line[j] = src[size_t(h - 1 - j) * size_t(w) + size_t(i)];
    }
    return true;
}

bool CheckTextureSize(Renderer* renderer, int w, int h, bool allowNonPowerOfTwo)
{
    if (renderer == nullptr || w <= 0 || h <= 0)
        return false;
    const int largest = renderer->GetMaxTextureSize();
    if (w > largest || h > largest)
        return false;
    return allowNonPowerOfTwo || (IsPowerOf2(w) && IsPowerOf2(h));
}

bool D3DTexture::CheckSize(int w, int h) const
{
    return mRenderer != nullptr && CheckTextureSize(mRenderer, w, h, mRenderer->SupportsNonPowerOfTwo());
}

bool D3DTexture::DropContentsFor(int w, int h)
{
    // Tested first, so a refused size leaves the old contents in place.
    if (!CheckSize(w, h))
        return false;
    DropSliceUpload();
    mPixels.reset();
    mKeptAlpha.Forget();
    if (IsCreated())
        Reset();
    // New contents: the upload queue sends them when their turn comes.
    mOnDevice = false;
    return true;
}

bool D3DTexture::AdoptPixels(std::unique_ptr<uint32_t[]>& pixels, int w, int h)
{
    ScopedRendererLock lock(mRenderer);
    if (!pixels || !DropContentsFor(w, h))
        return false;
    // The array changes owner only here; after a false return the caller still has it.
    mPixels = std::move(pixels);
    mWidth = w;
    mHeight = h;
    mKeptAlpha.Keep(mPixels.get(), w, h, mPixelWrites);
    return true;
}

bool D3DTexture::ReadKeptAlpha(int x, int y, int w, int h, uint8_t* out) const
{
    ScopedRendererLock lock(mRenderer);
    const bool hasContents = IsCreated() || mPixels != nullptr;
    // mPixelWrites is given to Keep and to Read, which ties the kept alpha to the pixels it was
    // taken from.
    return hasContents && !mIsRenderTarget && mFormat == kFormatPixels && mKeptAlpha.Read(x, y, w, h, mPixelWrites, out);
}

bool D3DTexture::DumpToFile(const char* path)
{
    if (mWidth < 1 || mHeight < 1)
        return false;
    std::vector<uint32_t> pixels(size_t(mWidth) * size_t(mHeight));
    if (!ReadPixels(0, 0, mWidth, mHeight, pixels.data()))
        return false;
    return WriteBmpFile(pixels.data(), mWidth, mHeight, mWidth * 4, path, true);
}

} // namespace Mivo
