// GlTexture: pixels waiting on the CPU, uploaded under the renderer lock on the thread owning the context.
#include "Renderer/Renderer/OpenGl/GlTexture.h"

#include <cstring>

#include "Renderer/Renderer/OpenGl/GlRenderer.h"

namespace Mivo {

namespace E = Platform::GlEnum;

namespace {

bool IsPow2(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

} // namespace

GlTexture::GlTexture(GlRenderer* renderer) : mRenderer(renderer) {}

GlTexture::~GlTexture()
{
    Reset();
}

bool GlTexture::IsSizeAllowed(int w, int h, bool allowNonPowerOfTwo) const
{
    if (w <= 0 || h <= 0)
        return false;
    const int maxSize = mRenderer != nullptr ? mRenderer->GetMaxTextureSize() : 1024;
    if (w > maxSize || h > maxSize)
        return false;
    return allowNonPowerOfTwo || (IsPow2(w) && IsPow2(h));
}

void GlTexture::ReleaseDeviceTexture()
{
    if (mRenderer == nullptr)
        return;
    ScopedRendererLock lock(mRenderer);
    mRenderer->CancelTextureUpload(this);
    if (mId != 0)
        mRenderer->DeleteTextureId(this);
}

void GlTexture::Reset()
{
    ScopedRendererLock lock(mRenderer);
    ReleaseDeviceTexture();
    mPixels.reset();
    mCompressedSize = 0;
    mByteSize = 0;
    mWidth = 1;
    mHeight = 1;
    mRenderTargetActive = false;
    mIsRenderTarget = false;
}

bool GlTexture::CreateEmpty(int w, int h)
{
    const bool npot = mRenderer != nullptr && mRenderer->SupportsNonPowerOfTwo();
    if (!IsSizeAllowed(w, h, npot))
        return false;
    mPixels.reset();
    if (IsCreated())
        Reset();
    mWidth = w;
    mHeight = h;
    mPixels.reset(new (std::nothrow) uint8_t[size_t(w) * size_t(h) * 4]());
    if (!mPixels)
        return false;
    mByteSize = w * h * 4;
    return true;
}

bool GlTexture::AdoptPixels(std::unique_ptr<uint8_t[]>& pixels, int w, int h)
{
    const bool npot = mRenderer != nullptr && mRenderer->SupportsNonPowerOfTwo();
    if (!IsSizeAllowed(w, h, npot))
        return false;
    mPixels.reset();
    if (IsCreated())
        Reset();
    mWidth = w;
    mHeight = h;
    mByteSize = w * h * 4;
    mPixels = std::move(pixels);
    return true;
}

bool GlTexture::LoadImage(const char* path, int w, int h)
{
    const bool npot = mRenderer != nullptr && mRenderer->SupportsNonPowerOfTwo();
    if (!IsSizeAllowed(w, h, npot))
        return false;
    mPixels.reset();
    if (IsCreated())
        Reset();
    std::unique_ptr<uint32_t[]> bits;
    int width = 0, height = 0;
    if (!LoadImageBits(path, bits, &width, &height, true))
        return false;
    mPixels.reset(new uint8_t[size_t(width) * size_t(height) * 4]);
    std::memcpy(mPixels.get(), bits.get(), size_t(width) * size_t(height) * 4);
    mWidth = width;
    mHeight = height;
    mByteSize = width * height * 4;
    mFormat = kFormatPixels;
    if (mRenderer != nullptr)
        mRenderer->QueueTextureUpload(mSelf.lock());
    return true;
}

bool GlTexture::LoadDds(const char*, int, int)
{
    // Compressed textures come with the full texture support; until then the picture formats load.
    return false;
}

bool GlTexture::Upload()
{
    if (mId != 0)
        return true;
    if (!mPixels || mLoadedVersion < mRequestedVersion || mRenderer == nullptr)
        return false;
    ScopedRendererLock lock(mRenderer);
    if (!mRenderer->HasCurrentContext())
        return false;
    Platform::GlApi& gl = mRenderer->GetGl();
    gl.GetError();
    gl.GenTextures(1, &mId);
    std::shared_ptr<GlTexture> self = mSelf.lock();
    if (!self || !mRenderer->BindTexture(self)) {
        gl.DeleteTextures(1, &mId);
        mId = 0;
        return false;
    }
    mRenderer->SetTextureFilters(this, 0, 0);
    mRenderer->SetTextureWrap(this, 1, 1);
    mRenderer->CheckGlError();
    if (mFormat == kFormatPixels) {
        gl.TexImage2D(E::TEXTURE_2D, 0, int(E::RGBA), mWidth, mHeight, 0, E::RGBA, E::UNSIGNED_BYTE, mPixels.get());
        mByteSize = mWidth * mHeight * 4;
    } else if (mFormat == kFormatCompressed) {
        mRenderer->CompressedTexImage2D(E::TEXTURE_2D, 0, E::COMPRESSED_RGBA_S3TC_DXT5, mWidth, mHeight, 0,
                                        mCompressedSize, mPixels.get());
        mByteSize = mWidth * mHeight;
    }
    const bool ok = mRenderer->CheckGlError();
    mRenderer->BindTexture(nullptr);
    if (ok) {
        mPixels.reset();
        mCompressedSize = 0;
        return true;
    }
    ReleaseDeviceTexture();
    return false;
}

} // namespace Mivo
