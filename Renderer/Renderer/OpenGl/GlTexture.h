// GlTexture: an image texture that owns a GL texture name and the pixels waiting to be uploaded on the
// thread that owns the GL context.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/Image.h"
#include "graphics/KeptAlpha.h"

namespace Mivo {

class GlRenderer;
class GlFramebuffer;

class GlTexture : public ImageTexture {
public:
    explicit GlTexture(GlRenderer* renderer);
    ~GlTexture() override;

    bool IsCreated() const override { return mId != 0 && !mPixels; }
    bool Upload() override;
    // Sends the pixels in slices of whole rows, about budget bytes at a time, so that a large picture's
    // upload spreads over several frames; sent grows by what went. True once the whole texture is up (it
    // then draws as Upload would have left it). Compressed pixels go whole.
    bool UploadSlice(size_t budget, size_t& sent);
    // Rows sent so far of an upload in slices (0 when none is under way).
    int GetRowsSent() const { return mRowsSent; }
    // The bytes of device storage its next upload makes (0 once made, while a slice upload is under way, or
    // when the renderer keeps storage of its size).
    size_t GetStorageBytesToMake() const;
    bool CreateEmpty(int w, int h) override;
    bool LoadDds(const char* path, int w, int h) override;
    bool LoadImage(const char* path, int w, int h) override;
    // Writes the whole texture as a BMP (rows as GL keeps them).
    bool DumpToFile(const char* path) override;

    // A texture to draw into through its own frame buffer; depth 1 adds a depth buffer.
    bool CreateRenderTarget(int w, int h, int depth);
    // A rectangle as 0xAARRGGBB values, rows in the order of the GL texture (row y first).
    bool ReadPixels(int x, int y, int w, int h, uint32_t* out);
    // The alpha of a rectangle as the pixels the texture was given whole (a decoded picture) hold it, without
    // asking the device; false when its contents did not come that way or have changed since.
    bool ReadKeptAlpha(int x, int y, int w, int h, uint8_t* out) const;
    const std::shared_ptr<GlFramebuffer>& GetFramebuffer() const { return mFramebuffer; }
    GlRenderer* GetRenderer() const { return mRenderer; }

    // Takes over a w x h buffer of bytes red, green, blue, alpha; the caller's pointer is emptied.
    bool AdoptPixels(std::unique_ptr<uint8_t[]>& pixels, int w, int h);
    unsigned GetId() const { return mId; }
    // For writing into the pixels waiting to go: a slice upload under way starts again from the top.
    uint8_t* GetPixels() const
    {
        ++mPixelWrites;
        return mPixels.get();
    }
    void ReleaseDeviceTexture();
    void Reset();
    void SetSelf(const std::shared_ptr<GlTexture>& self) { mSelf = self; }
    std::shared_ptr<GlTexture> GetSelf() const { return mSelf.lock(); }
    // Whether w x h passes the size check (maximum size, powers of two unless allowed).
    bool IsSizeAllowed(int w, int h, bool allowNonPowerOfTwo) const;
    bool DropContentsFor(int w, int h);
    // DropContentsFor, then an empty w x h pixel texture.
    bool ResetForPixels(int w, int h);

    unsigned mId = 0;
    // The size of mId's storage when it holds pixels the renderer may keep for another texture (0 x 0 for
    // compressed pictures and render targets).
    int mStorageWidth = 0, mStorageHeight = 0;
    int mLastFrameCounted = -1;
    // Sampler state the texture was last used with (engine values).
    int mMinFilter = 0;
    int mMagFilter = 0;
    int mWrapS = 1;
    int mWrapT = 1;
    bool mRenderTargetActive = false;
    bool mIsRenderTarget = false;

private:
    bool ReadCompressed(int x, int y, int w, int h, uint32_t* out);
    // Binds the texture under the name given, with its filters and wrap set; false when binding fails.
    bool BindForUpload(unsigned name);
    // Forgets a slice upload under way; its GL name goes back to the renderer.
    void DropSliceUpload();
    bool ReadFromPixelData(int x, int y, int w, int h, uint32_t* out) const;

    GlRenderer* mRenderer;
    std::unique_ptr<uint8_t[]> mPixels;
    int mCompressedSize = 0;
    std::shared_ptr<GlFramebuffer> mFramebuffer;
    std::weak_ptr<GlTexture> mSelf;
    // An upload in slices: the GL name it fills (not mId until every row is there), the rows sent, and what
    // the pixels were when it began, so that pixels changed meanwhile are sent again.
    unsigned mSliceId = 0;
    // The size of mSliceId's storage once made (0 x 0 before).
    int mSliceWidth = 0, mSliceHeight = 0;
    int mRowsSent = 0;
    int mSliceVersion = 0;
    unsigned mSliceWrites = 0;
    const uint8_t* mSlicePixels = nullptr;
    mutable unsigned mPixelWrites = 0;
    // Taken on the loading thread from the pixels given whole.
    KeptAlpha mKeptAlpha;
};

} // namespace Mivo
