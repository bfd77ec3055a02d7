// NullRenderer's factory answers and its shared identity matrix; the null renderer's pictures and pages, which keep
// their pixels in memory.
#include "graphics/NullRenderer.h"

#include <algorithm>
#include <cstring>

namespace Mivo {

namespace {
// The three matrix getters hand out a pointer to this object, so it has to live as long as the
// program does. The renderer's matrix setters do nothing, so it can be const and shared.
const cMatrix4x4 gNullIdentity;
// The stand-in for a picture that does not load, the size the drawing renderers give theirs.
constexpr int kMissingSide = 32;
} // namespace

const cMatrix4x4& NullRenderer::IdentityMatrix() { return gNullIdentity; }

std::shared_ptr<Image> NullRenderer::CreateImage() { return std::make_shared<NullImage>(); }

std::shared_ptr<Combiner> NullRenderer::CreateCombiner() { return std::make_shared<NullCombiner>(); }

std::shared_ptr<ImageTexture> NullRenderer::CreateTexture() { return std::make_shared<NullTexture>(); }

// ---- NullTexture

namespace {
// Zero and negative sides are refused here as well, so the callers can multiply the sides as
// size_t.
bool IsTextureSize(int w, int h)
{
    return IsSaneImageSize(w, h) && w > 0 && h > 0;
}
} // namespace

bool NullTexture::CreateEmpty(int w, int h)
{
    // The size test comes first, so a refused size allocates nothing. The trailing parentheses
    // zero the pixels.
    return IsTextureSize(w, h) && Adopt(w, h, std::unique_ptr<uint32_t[]>(new uint32_t[size_t(w) * size_t(h)]()));
}

bool NullTexture::Adopt(int w, int h, std::unique_ptr<uint32_t[]> pixels)
{
    // A refusal leaves the texture's old pixels and size in place, but the array passed in is
    // freed, since the parameter owns it.
    if (!pixels || !IsTextureSize(w, h))
        return false;
    mPixels = std::move(pixels);
    mWidth = w;
    mHeight = h;
    // At kMaxImagePixels, 8192 * 8192, this is 268435456, which still fits in an int.
    mByteSize = w * h * 4;
    mFormat = kFormatPixels;
    return true;
}

bool NullTexture::LoadImage(const char* path, int, int)
{
    std::unique_ptr<uint32_t[]> bits;
    int w = 0, h = 0;
    // The requested size is ignored; the texture takes the size found in the file.
    return LoadImageBits(path, bits, &w, &h, false) && Adopt(w, h, std::move(bits));
}

bool NullTexture::ReadPixels(int x, int y, int w, int h, uint32_t* out) const
{
    if (out == nullptr || !mPixels || !RectFitsInside(x, y, w, h, mWidth, mHeight))
        return false;
    for (int row = 0; row < h; ++row)
        std::memcpy(out + size_t(row) * size_t(w), &mPixels[size_t(y + row) * size_t(mWidth) + size_t(x)],
                    size_t(w) * 4);
    return true;
}

bool NullTexture::WritePixels(int x, int y, int w, int h, const uint32_t* pixels, bool rotated)
{
    // cw and ch are the area covered on the page: a rotated 3 x 2 picture covers 2 columns and 3
    // rows, and that is what has to fit.
    const int cw = rotated ? h : w, ch = rotated ? w : h;
    if (pixels == nullptr || !mPixels || !RectFitsInside(x, y, cw, ch, mWidth, mHeight))
        return false;
    for (int i = 0; i < ch; ++i) {
        uint32_t* row = &mPixels[size_t(y + i) * size_t(mWidth) + size_t(x)];
        if (!rotated) {
            std::memcpy(row, pixels + size_t(i) * size_t(w), size_t(w) * 4);
            continue;
        }
        // A clockwise quarter turn: page row i is picture column i read from the bottom up. For a
        // 3 x 2 picture with pixels 0 to 5, the page rows become 3 0, 4 1 and 5 2.
        for (int j = 0; j < cw; ++j)
            row[j] = pixels[size_t(h - 1 - j) * size_t(w) + size_t(i)];
    }
    return true;
}

// ---- NullImage

void NullImage::Unload()
{
    // Drops only this picture's share; an atlas page lives on while other pictures hold it.
    mTexture.reset();
    mTextureCurrent = false;
    ClearAtlasPlacement();
    Image::Unload();
}

bool NullImage::SetTexture(std::shared_ptr<ImageTexture> texture)
{
    // Null, or a texture that is not a NullTexture, leaves the picture with no texture and not
    // current, yet the call still returns true.
    mTexture = std::dynamic_pointer_cast<NullTexture>(texture);
    // Worked out once, at this call: a page at loaded version 0 with version 1 requested is not
    // current, and a later bump of the page does not change the flag here.
    mTextureCurrent = mTexture && mTexture->mLoadedVersion >= mTexture->mRequestedVersion;
    return true;
}

bool NullImage::LoadFromFile(const char* path, const char* alphaPath)
{
    int w = 0, h = 0;
    bool result = true;
    std::unique_ptr<uint32_t[]> pixels = LoadImageWithAlpha(path, alphaPath, &w, &h, false);
    if (!pixels) {
        w = h = kMissingSide;
        pixels.reset(new uint32_t[size_t(w) * size_t(h)]);
        std::fill(pixels.get(), pixels.get() + size_t(w) * size_t(h), 0xFFFF00FFu);
        result = false;
    }
    if (mInAtlas && mTexture) {
        // The page waits for its entries' own files when it has no file of its own.
        mTexture->BumpLoadedVersion();
        // The size is the decoded one, so a picture too large for its place on the page is
        // refused, and the return skips FinishFileLoad.
        if (!mTexture->WritePixels(mAtlasX, mAtlasY, w, h, pixels.get(), mAtlasRotated))
            return false;
    } else {
        // Also reached by an atlas entry that has no page. The new texture holds this picture
        // alone, so an old page position must not remain.
        ClearAtlasPlacement();
        mTexture = std::make_shared<NullTexture>();
        if (!mTexture->Adopt(w, h, std::move(pixels))) {
            mTexture.reset();
            return false;
        }
    }
    FinishFileLoad(w, h, path, alphaPath);
    return result;
}

bool NullImage::Create(int w, int h)
{
    // Clears the old texture and atlas placement first, so a failure below leaves the picture
    // without a texture.
    Unload();
    mTexture = std::make_shared<NullTexture>();
    if (!mTexture->CreateEmpty(w, h)) {
        mTexture.reset();
        return false;
    }
    mWidth = w;
    mHeight = h;
    mStageCount = 1;
    mTextureCurrent = true;
    return true;
}

bool NullImage::SetBits(int w, int h, const uint32_t* pixels)
{
    if (pixels == nullptr || !Create(w, h))
        return false;
    // Cannot fail on bounds: Create has just made a texture of exactly w x h. A null pixels
    // pointer was turned away before Create, which keeps the old picture.
    mTexture->WritePixels(0, 0, w, h, pixels, false);
    UpdateTexCoords();
    return true;
}

bool NullImage::ReadPixels(int x, int y, int w, int h, uint32_t* out)
{
    // x and y count from the texture's corner, so for an atlas entry they are page coordinates.
    return mTexture != nullptr && mTexture->ReadPixels(x, y, w, h, out);
}

} // namespace Mivo
