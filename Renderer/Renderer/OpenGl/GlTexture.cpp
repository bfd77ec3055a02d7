// GlTexture: pixels waiting on the CPU, uploaded under the renderer lock on the thread owning the context.
#include "Renderer/Renderer/OpenGl/GlTexture.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Renderer/Renderer/DxtDecoding.h"
#include "Renderer/Renderer/OpenGl/GlFramebuffer.h"
#include "Renderer/Renderer/OpenGl/GlRenderer.h"
#include "base/PakInterface.h"
#include "base/Utils.h"

namespace Mivo {

namespace E = Platform::GlEnum;

namespace {

// Puts the frame buffer that was bound before a read-back or a creation back in place.
void RebindPrevious(GlFramebuffer* previous, const GlFramebuffer* used)
{
    // Acts only when nothing is bound any more, so a frame buffer that could not be unbound is not
    // displaced. The one just used is not bound again either.
    if (previous != nullptr && previous != used && GlFramebuffer::GetBound() == nullptr)
        previous->Bind();
}

} // namespace

GlTexture::GlTexture(GlRenderer* renderer) : mRenderer(renderer) {}

GlTexture::~GlTexture()
{
    Reset();
}

// Tells how costly the next upload would be: 0 when a name, an open slice upload or a kept texture
// of the same size already supplies the storage. The pool is only looked at here, not taken from,
// so the answer can change before the upload.
size_t GlTexture::GetStorageBytesToMake() const
{
    if (mId != 0 || mSliceId != 0)
        return 0;
    if (mFormat == kFormatPixels && !mIsRenderTarget && mRenderer != nullptr &&
        mRenderer->HasKeptTexture(mWidth, mHeight))
        return 0;
    return size_t(mByteSize);
}

bool GlTexture::IsSizeAllowed(int w, int h, bool allowNonPowerOfTwo) const
{
    if (w <= 0 || h <= 0)
        return false;
    // Without a renderer the limit is 1024. With it, 1024 x 768 passes only where
    // allowNonPowerOfTwo is set, since 768 is no power of two.
    const int maxSize = mRenderer != nullptr ? mRenderer->GetMaxTextureSize() : 1024;
    if (w > maxSize || h > maxSize)
        return false;
    return allowNonPowerOfTwo || (IsPowerOf2(w) && IsPowerOf2(h));
}

void GlTexture::ReleaseDeviceTexture()
{
    if (mRenderer == nullptr)
        return;
    // Reset and CreateRenderTarget already hold this lock when they get here, so it must allow the
    // same thread to enter again.
    ScopedRendererLock lock(mRenderer);
    // The queue entry goes first, so no queued upload can make a new name for a texture that is
    // being emptied.
    mRenderer->CancelTextureUpload(this);
    DropSliceUpload();
    mRenderer->DeleteTextureId(this);
    // The GlFramebuffer object itself stays, and CreateRenderTarget uses it again.
    if (mFramebuffer)
        mFramebuffer->Release();
}

// Back to an empty 1 x 1 texture, both on the CPU and on the device. mFormat is left as it was;
// the loading and creating methods set it anew.
void GlTexture::Reset()
{
    ScopedRendererLock lock(mRenderer);
    ReleaseDeviceTexture();
    mPixels.reset();
    mKeptAlpha.Forget();
    mCompressedSize = 0;
    mByteSize = 0;
    mWidth = 1;
    mHeight = 1;
    mRenderTargetActive = false;
    mIsRenderTarget = false;
}

// Drops what the texture held before it takes new contents of w x h; false when the size is refused.
bool GlTexture::DropContentsFor(int w, int h)
{
    // The size is judged before anything is dropped, so a refused size leaves the old contents
    // untouched. With no renderer, only powers of two pass.
    const bool npot = mRenderer != nullptr && mRenderer->SupportsNonPowerOfTwo();
    if (!IsSizeAllowed(w, h, npot))
        return false;
    mPixels.reset();
    mKeptAlpha.Forget();
    if (IsCreated())
        Reset();
    // Rows sent of the old contents are of no use to the new.
    if (mRenderer != nullptr) {
        ScopedRendererLock lock(mRenderer);
        DropSliceUpload();
    }
    return true;
}

// Sets size and format only. The caller still has to supply mPixels and mByteSize.
bool GlTexture::ResetForPixels(int w, int h)
{
    if (!DropContentsFor(w, h))
        return false;
    mWidth = w;
    mHeight = h;
    mFormat = kFormatPixels;
    return true;
}

bool GlTexture::CreateEmpty(int w, int h)
{
    if (!ResetForPixels(w, h))
        return false;
    // The trailing parentheses zero the memory, so the texture starts as transparent black. Four
    // bytes a pixel: 256 x 128 takes 131072 bytes. Nothing is queued here.
    mPixels.reset(new (std::nothrow) uint8_t[size_t(w) * size_t(h) * 4]());
    if (!mPixels)
        return false;
    mByteSize = w * h * 4;
    return true;
}

// The array must hold w * h * 4 bytes. It is moved from only once the size is accepted, so after a
// refusal the caller still owns it.
bool GlTexture::AdoptPixels(std::unique_ptr<uint8_t[]>& pixels, int w, int h)
{
    if (!ResetForPixels(w, h))
        return false;
    mByteSize = w * h * 4;
    mPixels = std::move(pixels);
    // The alpha copy is stamped with the current write count; ReadKeptAlpha passes the count again
    // to tell whether the copy still matches the pixels.
    mKeptAlpha.Keep(reinterpret_cast<const uint32_t*>(mPixels.get()), w, h, mPixelWrites);
    return true;
}

bool GlTexture::LoadImage(const char* path, int w, int h)
{
    if (!DropContentsFor(w, h))
        return false;
    std::unique_ptr<uint32_t[]> bits;
    int width = 0, height = 0;
    // The old contents are already gone at this point, so a picture that fails to decode leaves
    // the texture without pixels.
    if (!LoadImageBits(path, bits, &width, &height, true))
        return false;
    mKeptAlpha.Keep(bits.get(), width, height, mPixelWrites);
    // The decoded pixels become the texture's as they are: a page is large, and copying it would hold the
    // renderer's lock the longer.
    mPixels.reset(reinterpret_cast<uint8_t*>(bits.release()));
    mWidth = width;
    mHeight = height;
    mByteSize = width * height * 4;
    mFormat = kFormatPixels;
    if (mRenderer != nullptr)
        mRenderer->QueueTextureUpload(mSelf.lock());
    return true;
}

bool GlTexture::LoadDds(const char* path, int w, int h)
{
    if (path == nullptr)
        return false;
    // The ending is added to the whole name, so "a.png" looks for "a.png.dds".
    const std::string ddsPath = std::string(path) + ".dds";
    int dataSize = 0;
    int format = kFormatCompressed;
    PakFile* file = OpenCompressed(ddsPath.c_str(), w, h, dataSize, format);
    if (file == nullptr)
        return false;
    // Reset waits until the file is open, so a missing file costs the texture nothing. A short
    // read after this leaves it empty.
    Reset();
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size_t(dataSize)]);
    const size_t read = data ? PakFileRead(data.get(), 1, size_t(dataSize), file) : 0;
    PakFileClose(file);
    if (!data || read != size_t(dataSize))
        return false;
    mPixels = std::move(data);
    // The true length of the data, which the upload and the block decoder need; mByteSize below is
    // a flat one byte a pixel, the rate of DXT5 (16 bytes for a 4 x 4 block).
    mCompressedSize = dataSize;
    mWidth = w;
    mHeight = h;
    mByteSize = w * h;
    mFormat = format;
    if (mRenderer != nullptr)
        mRenderer->QueueTextureUpload(mSelf.lock());
    return true;
}

// Makes a power-of-two texture that can be drawn into: the frame buffer is bound, storage without
// pixels is made and attached, and the earlier frame buffer is put back. mIsRenderTarget is set
// only once all of that has worked.
bool GlTexture::CreateRenderTarget(int w, int h, int depth)
{
    ScopedRendererLock lock(mRenderer);
    Reset();
    if (mRenderer == nullptr || !IsSizeAllowed(w, h, false))
        return false;
    // Asked after Reset, which has released this texture's own frame buffer, so the one remembered
    // belongs to someone else.
    GlFramebuffer* previous = GlFramebuffer::GetBound();
    if (!mFramebuffer)
        mFramebuffer = std::make_shared<GlFramebuffer>(mRenderer);
    const bool made = depth == 1 ? mFramebuffer->CreateWithDepth(w, h) : mFramebuffer->Create();
    if (made && mFramebuffer->Bind()) {
        Platform::GlApi& gl = mRenderer->GetGl();
        gl.GenTextures(1, &mId);
        mRenderer->BindTexture(mSelf.lock());
        // These arguments are indices into the renderer's filter and wrap tables, not GL values;
        // wrap 1 is the clamping entry.
        mRenderer->SetTextureFilters(this, 2, 2);
        mRenderer->SetTextureWrap(this, 1, 1);
        gl.TexImage2D(E::TEXTURE_2D, 0, int(E::RGBA), w, h, 0, E::RGBA, E::UNSIGNED_BYTE, nullptr);
        mWidth = w;
        mHeight = h;
        mFormat = kFormatPixels;
        if (mFramebuffer->AttachTexture(this) && mFramebuffer->Unbind()) {
            mByteSize = w * h * 4;
            mIsRenderTarget = true;
            RebindPrevious(previous, mFramebuffer.get());
            return true;
        }
    }
    // Reset releases the frame buffer, unbinding it when it is still bound.
    Reset();
    RebindPrevious(previous, mFramebuffer.get());
    return false;
}

// Gives ARGB values from whichever place holds the contents: device pixels through the utility
// frame buffer, device blocks through the decoder, or else the data still waiting on the CPU. When
// it returns false, out may have been written to.
bool GlTexture::ReadPixels(int x, int y, int w, int h, uint32_t* out)
{
    if (out == nullptr || !RectFitsInside(x, y, w, h, mWidth, mHeight))
        return false;
    ScopedRendererLock lock(mRenderer);
    if (IsCreated()) {
        if (mFormat == kFormatPixels) {
            GlFramebuffer* previous = GlFramebuffer::GetBound();
            GlFramebuffer* framebuffer = mRenderer->GetUtilityFramebuffer().get();
            if (framebuffer == nullptr || !framebuffer->Bind())
                return false;
            bool ok = framebuffer->AttachTexture(this);
            if (ok)
                ok = framebuffer->ReadPixels(x, y, w, h, out);
            // Unbind stands before the && so that it runs even when attaching or reading failed.
            ok = framebuffer->Unbind() && ok;
            RebindPrevious(previous, framebuffer);
            // Bytes red, green, blue, alpha as GL keeps them, to ARGB values.
            for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i)
                out[i] = SwapRedBlue(out[i]);
            return ok;
        }
        if (DxtBlockBytes(mFormat) != 0)
            return ReadCompressed(x, y, w, h, out);
        return false;
    }
    if (mPixels)
        return ReadFromPixelData(x, y, w, h, out);
    return false;
}

namespace {

// The requested rectangle out of a whole level of compressed data of a w x h texture; false when the data
// does not hold every block the rectangle needs.
bool DecodeCompressedLevel(const uint8_t* data, size_t dataSize, int format, int texW, int texH, int x, int y,
                           int w, int h, uint32_t* out)
{
    const int blockBytes = DxtBlockBytes(format);
    if (blockBytes == 0 || data == nullptr)
        return false;
    // An empty rectangle succeeds without writing. It must leave here, because a height of 0 would
    // make the block row count minus one wrap round below.
    if (w == 0 || h == 0)
        return true;
    const BlockRect requested{x, y, w, h};
    BlockRect aligned = AlignRectToBlocks(x, y, w, h);
    // Never past the last block of the texture.
    const int paddedW = (texW + 3) / 4 * 4, paddedH = (texH + 3) / 4 * 4;
    aligned.w = std::min(aligned.w, paddedW - aligned.x);
    aligned.h = std::min(aligned.h, paddedH - aligned.y);
    // Example: a 10 x 10 texture with 16-byte blocks pads to 12 x 12, so pitch is 48. An aligned 8
    // x 8 rectangle at 4, 4 starts at 48 + 16 = 64 and ends at 64 + 48 + 32 = 144, exactly the
    // nine blocks of the level.
    const size_t pitch = size_t(paddedW / 4) * size_t(blockBytes);
    const size_t offset = size_t(aligned.y / 4) * pitch + size_t(aligned.x / 4) * size_t(blockBytes);
    const size_t end = offset + size_t(aligned.h / 4 - 1) * pitch + size_t(aligned.w / 4) * size_t(blockBytes);
    if (end > dataSize)
        return false;
    return ReadCompressedRect(data + offset, format, int(pitch), requested, aligned, out);
}

} // namespace

// Expects the renderer lock to be held, as ReadPixels does. The whole level is fetched even for a
// small rectangle, then the wanted blocks are decoded.
bool GlTexture::ReadCompressed(int x, int y, int w, int h, uint32_t* out)
{
    Platform::GlApi& gl = mRenderer->GetGl();
    // Clears an error left by earlier calls, so that the checks below speak only of this read.
    gl.GetError();
    if (!mRenderer->BindTexture(mSelf.lock()) || !mRenderer->CheckGlError())
        return false;
    // The driver knows how many bytes the level takes; a buffer sized from our own idea could be too small.
    int reported = 0;
    gl.GetTexLevelParameteriv(E::TEXTURE_2D, 0, E::TEXTURE_COMPRESSED_IMAGE_SIZE, &reported);
    std::vector<uint8_t> data(size_t(std::max(reported, 0)));
    bool ok = mRenderer->CheckGlError() && reported > 0;
    if (ok) {
        mRenderer->GetCompressedTexImage(E::TEXTURE_2D, 0, data.data());
        ok = mRenderer->CheckGlError();
    }
    mRenderer->BindTexture(nullptr);
    ok = mRenderer->CheckGlError() && ok;
    return ok && DecodeCompressedLevel(data.data(), data.size(), mFormat, mWidth, mHeight, x, y, w, h, out);
}

// Answers from the copy of the alpha made at loading, so it needs no read-back and still works
// after an upload has freed mPixels. Render targets are refused, since drawing changes them
// without touching mPixelWrites.
bool GlTexture::ReadKeptAlpha(int x, int y, int w, int h, uint8_t* out) const
{
    ScopedRendererLock lock(mRenderer);
    const bool hasContents = mId != 0 || mPixels != nullptr;
    return hasContents && !mIsRenderTarget && mFormat == kFormatPixels && mKeptAlpha.Read(x, y, w, h, mPixelWrites, out);
}

bool GlTexture::ReadFromPixelData(int x, int y, int w, int h, uint32_t* out) const
{
    if (mFormat == kFormatPixels) {
        // Rows lie mWidth apart in the source and w apart in out. On a little-endian machine the
        // bytes 11 22 33 44 (hex) read as 0x44332211 and leave as 0x44112233. The caller has
        // checked the rectangle.
        const uint32_t* pixels = reinterpret_cast<const uint32_t*>(mPixels.get());
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                out[size_t(row) * size_t(w) + size_t(col)] =
                    SwapRedBlue(pixels[size_t(y + row) * size_t(mWidth) + size_t(x + col)]);
        return true;
    }
    return DecodeCompressedLevel(mPixels.get(), size_t(mCompressedSize), mFormat, mWidth, mHeight, x, y, w, h, out);
}

bool GlTexture::DumpToFile(const char* path)
{
    if (mWidth <= 0 || mHeight <= 0)
        return false;
    std::vector<uint32_t> pixels(size_t(mWidth) * size_t(mHeight));
    const bool ok = ReadPixels(0, 0, mWidth, mHeight, pixels.data());
    if (ok)
        WriteBmpFile(pixels.data(), mWidth, mHeight, mWidth * 4, path, false);
    return ok;
}

// Sends the whole texture at once and returns true when it has a usable name. It needs loaded
// pixels no older than the last request, a current context, and an owning shared_ptr that mSelf
// can reach.
bool GlTexture::Upload()
{
    if (mId != 0)
        return true;
    if (mRenderer == nullptr)
        return false;
    {
        // A draw wants it now: the rest of its rows at once. The loader may drop a slice upload meanwhile.
        ScopedRendererLock lock(mRenderer);
        if (mSliceId != 0) {
            size_t sent = 0;
            // The largest budget covers all remaining rows. With mSliceId set the "fits" test
            // there fails, so a pixel texture does not come back into Upload.
            return UploadSlice(~size_t(0), sent);
        }
    }
    if (!mPixels || mLoadedVersion < mRequestedVersion)
        return false;
    ScopedRendererLock lock(mRenderer);
    if (!mRenderer->HasCurrentContext())
        return false;
    Platform::GlApi& gl = mRenderer->GetGl();
    gl.GetError();
    const bool pixels = mFormat == kFormatPixels;
    // Storage kept from a released texture of this size takes the pixels without being made anew.
    const unsigned kept = pixels ? mRenderer->TakeKeptTexture(mWidth, mHeight) : 0u;
    mId = kept;
    if (mId == 0)
        gl.GenTextures(1, &mId);
    std::shared_ptr<GlTexture> self = mSelf.lock();
    if (!self || !mRenderer->BindTexture(self)) {
        // A kept name goes back with its size and can return to the pool. A fresh name has no
        // storage yet, so 0 x 0 marks it as not worth keeping.
        mRenderer->ReleaseTextureName(std::exchange(mId, 0u), kept != 0 ? mWidth : 0, kept != 0 ? mHeight : 0);
        return false;
    }
    mRenderer->SetTextureFilters(this, 0, 0);
    mRenderer->SetTextureWrap(this, 1, 1);
    mRenderer->CheckGlError();
    if (pixels) {
        if (kept != 0)
            gl.TexSubImage2D(E::TEXTURE_2D, 0, 0, 0, mWidth, mHeight, E::RGBA, E::UNSIGNED_BYTE, mPixels.get());
        else
            gl.TexImage2D(E::TEXTURE_2D, 0, int(E::RGBA), mWidth, mHeight, 0, E::RGBA, E::UNSIGNED_BYTE,
                          mPixels.get());
        mByteSize = mWidth * mHeight * 4;
    } else if (mFormat == kFormatCompressed) {
        mRenderer->CompressedTexImage2D(E::TEXTURE_2D, 0, E::COMPRESSED_RGBA_S3TC_DXT5, mWidth, mHeight, 0,
                                        mCompressedSize, mPixels.get());
        mByteSize = mWidth * mHeight;
    }
    const bool ok = mRenderer->CheckGlError();
    mRenderer->BindTexture(nullptr);
    if (ok) {
        if (pixels) {
            // Only pixel storage records its size, because the pool of kept textures holds no
            // compressed ones.
            mStorageWidth = mWidth;
            mStorageHeight = mHeight;
        }
        // From here on the device has the only full copy, and ReadPixels has to fetch it from
        // there.
        mPixels.reset();
        mCompressedSize = 0;
        return true;
    }
    // mPixels survives this, so the contents are still there for another try.
    ReleaseDeviceTexture();
    return false;
}

bool GlTexture::BindForUpload(unsigned name)
{
    std::shared_ptr<GlTexture> self = mSelf.lock();
    // Bound under its name for the call: the renderer binds a texture by its id.
    const unsigned kept = mId;
    mId = name;
    const bool bound = self && mRenderer->BindTexture(self);
    // mId must not keep the borrowed name: a non-zero mId tells Upload and UploadSlice that the
    // texture is complete.
    mId = kept;
    if (!bound)
        return false;
    mRenderer->SetTextureFilters(this, 0, 0);
    mRenderer->SetTextureWrap(this, 1, 1);
    return true;
}

void GlTexture::DropSliceUpload()
{
    if (mSliceId == 0)
        return;
    // If the storage was never made, the slice size is still 0 x 0 and the name is not kept for
    // reuse.
    mRenderer->ReleaseTextureName(std::exchange(mSliceId, 0u), mSliceWidth, mSliceHeight);
    mSliceWidth = mSliceHeight = 0;
    mRowsSent = 0;
}

// Sends the next rows within budget bytes and adds what went to sent, which the caller must set
// beforehand. True means the texture is complete; false covers both rows still to come and a
// failure. At 1024 x 1024 a row is 4096 bytes, so a 1 MiB budget sends 256 rows a call and
// finishes in four.
bool GlTexture::UploadSlice(size_t budget, size_t& sent)
{
    if (mId != 0)
        return true;
    if (!mPixels || mLoadedVersion < mRequestedVersion || mRenderer == nullptr)
        return false;
    ScopedRendererLock lock(mRenderer);
    if (!mRenderer->HasCurrentContext())
        return false;
    const size_t rowBytes = size_t(mWidth) * 4;
    // Whole when it fits: one call, as Upload sends it.
    const bool fits = mSliceId == 0 && rowBytes * size_t(mHeight) <= budget;
    // Compressed data goes whole whatever the budget. The rowBytes test also guards the division
    // further down.
    if (fits || mFormat != kFormatPixels || mIsRenderTarget || rowBytes == 0) {
        if (!Upload())
            return false;
        sent += size_t(mByteSize);
        return true;
    }
    Platform::GlApi& gl = mRenderer->GetGl();
    gl.GetError();
    // Pixels written since the first slice went (another atlas entry, new contents) start it again.
    const bool changed =
        mSliceVersion != mLoadedVersion || mSliceWrites != mPixelWrites || mSlicePixels != mPixels.get();
    if (mSliceId == 0 || changed) {
        // Storage already made (kept from a released texture, or this upload's before its pixels changed)
        // takes the rows as it is.
        if (mSliceId == 0) {
            mSliceId = mRenderer->TakeKeptTexture(mWidth, mHeight);
            if (mSliceId != 0) {
                mSliceWidth = mWidth;
                mSliceHeight = mHeight;
            } else {
                gl.GenTextures(1, &mSliceId);
            }
        }
        if (!BindForUpload(mSliceId)) {
            DropSliceUpload();
            return false;
        }
        // A fresh name has a slice size of 0 x 0 and so gets its storage here. A kept name or a
        // restart at the same size skips this costly step.
        if (mSliceWidth != mWidth || mSliceHeight != mHeight) {
            gl.TexImage2D(E::TEXTURE_2D, 0, int(E::RGBA), mWidth, mHeight, 0, E::RGBA, E::UNSIGNED_BYTE, nullptr);
            if (!mRenderer->CheckGlError()) {
                mRenderer->BindTexture(nullptr);
                DropSliceUpload();
                return false;
            }
            mSliceWidth = mWidth;
            mSliceHeight = mHeight;
        }
        // The stamps are taken together with the return to row 0, so they describe the pixels that
        // every later slice must come from.
        mRowsSent = 0;
        mSliceVersion = mLoadedVersion;
        mSliceWrites = mPixelWrites;
        mSlicePixels = mPixels.get();
    } else if (!BindForUpload(mSliceId)) {
        DropSliceUpload();
        return false;
    }
    // At least one row, so that every call moves the upload on.
    const size_t rowsInBudget = budget / rowBytes;
    // Capped by the rows still unsent: with 100 left and room for 256, it sends 100.
    const int rows = int(std::min<size_t>(std::max<size_t>(rowsInBudget, 1), size_t(mHeight - mRowsSent)));
    gl.TexSubImage2D(E::TEXTURE_2D, 0, 0, mRowsSent, mWidth, rows, E::RGBA, E::UNSIGNED_BYTE,
                     mPixels.get() + size_t(mRowsSent) * rowBytes);
    const bool ok = mRenderer->CheckGlError();
    mRenderer->BindTexture(nullptr);
    if (!ok) {
        // The rows already sent are given up, but mPixels stays, so a later call starts again from
        // the top.
        DropSliceUpload();
        return false;
    }
    mRowsSent += rows;
    sent += size_t(rows) * rowBytes;
    if (mRowsSent < mHeight)
        return false;
    // The name becomes mId only with the last row in place, so a half-filled texture is never
    // taken for a finished one. The storage size moves along with it, and the slice fields return
    // to zero for the next upload.
    mId = std::exchange(mSliceId, 0u);
    mStorageWidth = std::exchange(mSliceWidth, 0);
    mStorageHeight = std::exchange(mSliceHeight, 0);
    mRowsSent = 0;
    mByteSize = mWidth * mHeight * 4;
    mPixels.reset();
    mSlicePixels = nullptr;
    return true;
}

} // namespace Mivo
