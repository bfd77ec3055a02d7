// GlImage and GlCombiner: pictures held in GlTextures (own or atlas pages) and the two-stage combine set-up.
#include "Renderer/Renderer/OpenGl/GlImage.h"

#include <algorithm>
#include <cstring>

#include "Renderer/Renderer/OpenGl/GlFramebuffer.h"
#include "Renderer/Renderer/OpenGl/GlRenderer.h"
#include "base/Utils.h"

namespace Mivo {

namespace E = Platform::GlEnum;

namespace {

// Copies a w x h picture into the top-left corner of a texture buffer tw pixels wide.
void CopyInto(uint8_t* dst, int tw, int x, int y, const uint32_t* src, int w, int h)
{
    // Source rows are packed at w pixels while destination rows are tw apart. Nothing is checked
    // here, so the caller must have made sure that the rectangle fits.
    for (int row = 0; row < h; ++row)
        std::memcpy(dst + (size_t(y + row) * size_t(tw) + size_t(x)) * 4, src + size_t(row) * size_t(w),
                    size_t(w) * 4);
}

} // namespace

// Drops only this image's reference; an atlas page lives on as long as another image holds it.
void GlImage::ReleaseTexture()
{
    mTexture.reset();
    mTextureCurrent = false;
}

// Always replaces the texture with a new one, even when there is one already. The static cast
// relies on this renderer making GlTextures only.
std::shared_ptr<GlTexture> GlImage::EnsureTexture()
{
    if (mRenderer == nullptr)
        return nullptr;
    ReleaseTexture();
    mTexture = std::static_pointer_cast<GlTexture>(mRenderer->CreateTexture());
    return mTexture;
}

// The atlas placement goes together with the texture, so a later load does not write into a region
// of a page the image no longer holds.
void GlImage::Unload()
{
    ReleaseTexture();
    ClearAtlasPlacement();
    Image::Unload();
}

bool GlImage::Apply(int)
{
    return false;
}

// When the texture cannot be created, null is returned and the image is left without one. The new
// texture is not marked current, since it has no pixels of the image yet.
std::shared_ptr<ImageTexture> GlImage::AcquireTexture(int w, int h)
{
    mOpaque = false;
    std::shared_ptr<GlTexture> texture = EnsureTexture();
    if (texture && !texture->CreateEmpty(w, h)) {
        mTexture.reset();
        texture.reset();
    }
    return texture;
}

// Setting the same texture again changes nothing, not even the opaque flag. A texture that is not
// a GlTexture leaves the image with none, and the result is still true.
bool GlImage::SetTexture(std::shared_ptr<ImageTexture> texture)
{
    if (texture == mTexture)
        return true;
    mOpaque = false;
    mTexture.reset();
    if (texture) {
        // The texture counts as current once its loads have caught up with the version asked for.
        mTextureCurrent = texture->mLoadedVersion >= texture->mRequestedVersion;
        mTexture = std::dynamic_pointer_cast<GlTexture>(texture);
    }
    return true;
}

bool GlImage::PrepareTexture()
{
    return mTexture ? mTexture->Upload() : false;
}

// Writes the picture either into its region of an atlas page that is not yet created in GL, or
// into a texture of its own. A missing file returns false although the checkerboard has been put
// in place, so false does not mean that the image is empty.
bool GlImage::LoadFromFile(const char* path, const char* alphaPath)
{
    int w = 0, h = 0;
    bool result = true;
    std::unique_ptr<uint32_t[]> pixels = LoadImageWithAlpha(path, alphaPath, &w, &h, true);
    if (!pixels) {
        // A red and blue checkerboard keeps a missing picture visible.
        w = h = 32;
        pixels.reset(new uint32_t[32 * 32]);
        for (int i = 0; i < 32; ++i)
            for (int j = 0; j < 32; ++j)
                pixels[size_t(i * 32 + j)] = ((i + j) & 1) ? 0xFF0000FFu : 0xFFFF0000u;
        result = false;
    }
    // Taken only after the file is decoded, so the slow part runs without holding the renderer.
    ScopedRendererLock lock(mRenderer);
    mOpaque = false;
    int version = 0;
    // Counts this load on the texture the image has now; the number is compared with the requested
    // version at the end to decide on the upload.
    if (mTexture)
        version = mTexture->BumpLoadedVersion();
    // The page can take pixels only while IsCreated is false. After that the image leaves the
    // atlas and gets its own texture below.
    if (mInAtlas && mTexture && !mTexture->IsCreated()) {
        uint8_t* dst = mTexture->GetPixels();
        const int tw = mTexture->GetWidth(), th = mTexture->GetHeight();
        // A rotated picture takes a region with its sides exchanged: 100 x 40 needs 40 x 100 on
        // the page. It is turned clockwise, its top-left pixel landing in the region's top-right
        // corner.
        const int cw = mAtlasRotated ? h : w, ch = mAtlasRotated ? w : h;
        if (dst == nullptr || !RectFitsInside(mAtlasX, mAtlasY, cw, ch, tw, th))
            return false;
        if (!mAtlasRotated) {
            CopyInto(dst, tw, mAtlasX, mAtlasY, pixels.get(), w, h);
        } else {
            // Destination row i, column j takes source column i, row h - 1 - j.
            for (int i = 0; i < ch; ++i)
                for (int j = 0; j < cw; ++j)
                    std::memcpy(dst + (size_t(mAtlasY + i) * size_t(tw) + size_t(mAtlasX + j)) * 4,
                                &pixels[size_t(h - 1 - j) * size_t(w) + size_t(i)], 4);
        }
        pixels.reset();
        FinishFileLoad(w, h, path, alphaPath);
    } else {
        if (mInAtlas)
            ClearAtlasPlacement();
        // A texture already created is replaced, not refilled, so other holders of it keep their
        // picture.
        if (!mTexture || mTexture->IsCreated())
            EnsureTexture();
        if (!mTexture)
            return false;
        const bool npot = mRenderer->SupportsNonPowerOfTwo();
        const int tw = npot ? w : NextPowerOf2(w), th = npot ? h : NextPowerOf2(h);
        if (tw == w && th == h) {
            // Tested first, because the next line takes the buffer away from pixels.
            const bool opaque = ArePixelsOpaque(pixels.get(), size_t(w) * size_t(h));
            std::unique_ptr<uint8_t[]> bytes(reinterpret_cast<uint8_t*>(pixels.release()));
            if (!mTexture->AdoptPixels(bytes, w, h))
                return false;
            mTexCoords.Set(0.0f, 0.0f, 1.0f, 1.0f);
            mOpaque = opaque;
        } else {
            if (!mTexture->CreateEmpty(tw, th))
                return false;
            // The padded texture holds the picture in its top-left corner, for example 100 x 60
            // within 128 x 64. mOpaque stays false here, as the rest of the texture is not covered
            // by the picture.
            if (mTexture->GetPixels() != nullptr)
                CopyInto(mTexture->GetPixels(), tw, 0, 0, pixels.get(), w, h);
        }
        FinishFileLoad(w, h, path, alphaPath);
    }
    // A page shared by several images is queued only when its loads reach the requested version,
    // so it is not uploaded while pictures are still missing from it.
    if (mTexture && version >= mTexture->mRequestedVersion)
        mRenderer->QueueTextureUpload(mTexture);
    return result;
}

// Makes a render target, so the image starts without a picture. Sides are padded to powers of two
// up to the device's limit; at or above the limit the whole side is used and its coordinate is 1.
bool GlImage::Create(int w, int h)
{
    Unload();
    if (mRenderer == nullptr || w <= 0 || h <= 0)
        return false;
    const int maxSize = mRenderer->GetMaxTextureSize();
    const int tw = w < maxSize ? NextPowerOf2(w) : maxSize;
    const int th = h < maxSize ? NextPowerOf2(h) : maxSize;
    if (!mTexture || mTexture.use_count() > 1)
        EnsureTexture();
    if (!mTexture || !mTexture->CreateRenderTarget(tw, th, 0))
        return false;
    // For 800 x 600 in a 1024 x 1024 texture, u is 0.78125 and v about 0.586. The rectangle starts
    // at v and has height -v, so it runs back to 0, and mRowOffset becomes 424.
    const float u = w < maxSize ? float(w) / float(tw) : 1.0f;
    const float v = h < maxSize ? float(h) / float(th) : 1.0f;
    // GL draws the picture bottom-up into the texture; these corners show it upright.
    mTexCoords.Set(0.0f, v, u, -v);
    mWidth = w;
    mHeight = h;
    mRowOffset = th - h;
    mStageCount = 1;
    mTextureCurrent = true;
    return true;
}

// Ordinary textures are read directly. For a render target the row range is mirrored first and the
// rows are then reversed in place, so the caller gets them top to bottom.
bool GlImage::ReadPixels(int x, int y, int w, int h, uint32_t* out)
{
    if (!mTexture)
        return false;
    if (!mTexture->mIsRenderTarget)
        return mTexture->ReadPixels(x, y, w, h, out);
    // Row y counted from the top of the texture is GL row th - 1 - y.
    const int th = mTexture->GetHeight();
    // Only the rows are checked here, because the mirrored start is computed from them; x and w go
    // to the texture's own read.
    if (out == nullptr || !RectFitsInside(0, y, 0, h, 0, th))
        return false;
    // With th = 1024, y = 10 and h = 20 the read starts at GL row 994.
    if (!mTexture->ReadPixels(x, th - y - h, w, h, out))
        return false;
    // Exchanges the outer rows and moves inwards; the middle row of an odd height is already in
    // place.
    for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(out + size_t(top) * size_t(w), out + size_t(top + 1) * size_t(w),
                         out + size_t(bottom) * size_t(w));
    return true;
}

bool GlImage::ReadKnownAlpha(int x, int y, int w, int h, uint8_t* out)
{
    return mTexture && mTexture->ReadKeptAlpha(x, y, w, h, out);
}

// Replaces the picture by pixels from memory. They are copied into the texture's buffer, so the
// caller keeps its own.
bool GlImage::SetBits(int w, int h, const uint32_t* pixels)
{
    if (pixels == nullptr || w <= 0 || h <= 0)
        return false;
    // Unload would drop a texture that is still waiting for its pixels; keep it for reuse.
    std::shared_ptr<GlTexture> keep = mTexture;
    Unload();
    mTexture = keep;
    const bool npot = mRenderer != nullptr && mRenderer->SupportsNonPowerOfTwo();
    const int tw = npot ? w : NextPowerOf2(w), th = npot ? h : NextPowerOf2(h);
    // The kept texture is reused only while it is not yet created in GL, and it may be larger than
    // the picture, which then fills its top-left corner.
    if (!mTexture || mTexture->IsCreated())
        AcquireTexture(tw, th);
    if (mTexture && mTexture->GetPixels() != nullptr && w <= mTexture->GetWidth() && h <= mTexture->GetHeight())
        CopyInto(mTexture->GetPixels(), mTexture->GetWidth(), 0, 0, pixels, w, h);
    // The picture no longer comes from a file, so the old name and path must not stay with it.
    mName.clear();
    mPath.clear();
    mStageCount = 1;
    mWidth = w;
    mHeight = h;
    mTextureCurrent = true;
    UpdateTexCoords();
    return true;
}

void GlImage::SetRenderTargetActive(bool active)
{
    if (mTexture)
        mTexture->mRenderTargetActive = active;
}

void GlImage::BindFramebuffer()
{
    if (mTexture && mTexture->GetFramebuffer())
        mTexture->GetFramebuffer()->Bind();
}

void GlImage::UnbindFramebuffer()
{
    if (mTexture && mTexture->GetFramebuffer())
        mTexture->GetFramebuffer()->Unbind();
}

// Applies the two materials on consecutive stages, the second after as many stages as the first
// uses, and then sets the combine state of the texture unit that is active at that moment.
bool GlCombiner::Apply(int stage)
{
    if (mFirst != nullptr)
        mFirst->Apply(stage);
    if (mSecond != nullptr)
        mSecond->Apply(stage + (mFirst != nullptr ? mFirst->mStageCount : 0));
    if (mRenderer == nullptr)
        return true;
    Platform::GlApi& gl = mRenderer->GetGl();
    Platform::GlEnumValue src0Rgb = mRenderer->mSource0Rgb, src1Rgb = mRenderer->mSource1Rgb;
    Platform::GlEnumValue src0Alpha = mRenderer->mSource0Alpha, src1Alpha = mRenderer->mSource1Alpha;
    // The common starting point: argument 0 is the texture and argument 1 the result so far. The
    // operations below change only what differs from this.
    gl.TexEnvi(E::TEXTURE_ENV, E::TEXTURE_ENV_MODE, int(E::COMBINE));
    gl.TexEnvi(E::TEXTURE_ENV, src0Rgb, int(E::TEXTURE));
    gl.TexEnvi(E::TEXTURE_ENV, E::OPERAND0_RGB, int(E::SRC_COLOR));
    gl.TexEnvi(E::TEXTURE_ENV, src1Rgb, int(E::PREVIOUS));
    gl.TexEnvi(E::TEXTURE_ENV, E::OPERAND1_RGB, int(E::SRC_COLOR));
    gl.TexEnvi(E::TEXTURE_ENV, src0Alpha, int(E::TEXTURE));
    gl.TexEnvi(E::TEXTURE_ENV, E::OPERAND0_ALPHA, int(E::SRC_ALPHA));
    gl.TexEnvi(E::TEXTURE_ENV, src1Alpha, int(E::PREVIOUS));
    gl.TexEnvi(E::TEXTURE_ENV, E::OPERAND1_ALPHA, int(E::SRC_ALPHA));
    // SUBTRACT computes argument 0 minus argument 1 and REPLACE takes argument 0 alone. Exchanging
    // the two therefore gives the previous colour minus the texture's in case 2 and the previous
    // colour in case 3.
    auto swapColour = [&]() {
        gl.TexEnvi(E::TEXTURE_ENV, src0Rgb, int(E::PREVIOUS));
        gl.TexEnvi(E::TEXTURE_ENV, src1Rgb, int(E::TEXTURE));
    };
    switch (mColorOp) {
    case 0: gl.TexEnvi(E::TEXTURE_ENV, E::COMBINE_RGB, int(E::MODULATE)); break;
    case 1: gl.TexEnvi(E::TEXTURE_ENV, E::COMBINE_RGB, int(E::ADD)); break;
    case 2: swapColour(); gl.TexEnvi(E::TEXTURE_ENV, E::COMBINE_RGB, int(E::SUBTRACT)); break;
    // As SetColorOp means them, and as the Direct3D combiner draws them: 3 the previous colour, 4 the texture's.
    case 3: swapColour(); gl.TexEnvi(E::TEXTURE_ENV, E::COMBINE_RGB, int(E::REPLACE)); break;
    case 4: gl.TexEnvi(E::TEXTURE_ENV, E::COMBINE_RGB, int(E::REPLACE)); break;
    default: break;
    }
    // 0 keeps the previous alpha, 1 takes the texture's and 2 multiplies them. Another value
    // leaves the combine function as it was set before.
    switch (mAlphaOp) {
    case 0:
        gl.TexEnvi(E::TEXTURE_ENV, src0Alpha, int(E::PREVIOUS));
        gl.TexEnvi(E::TEXTURE_ENV, src1Alpha, int(E::TEXTURE));
        gl.TexEnvi(E::TEXTURE_ENV, E::COMBINE_ALPHA, int(E::REPLACE));
        break;
    case 1: gl.TexEnvi(E::TEXTURE_ENV, E::COMBINE_ALPHA, int(E::REPLACE)); break;
    case 2: gl.TexEnvi(E::TEXTURE_ENV, E::COMBINE_ALPHA, int(E::MODULATE)); break;
    default: break;
    }
    mRenderer->SetBlendFunc(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    mRenderer->SetBlendEnabled(true);
    return true;
}

} // namespace Mivo
