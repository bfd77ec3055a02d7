// D3DTexture: the Direct3D texture as images see it, whatever the interface version: the ARGB pixels that wait
// in memory until the first bind, the render-target and registration flags, and the operations the images and
// the renderer's device reset call. The block copy CopyRect32 and the size check live here too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "graphics/Image.h"
#include "graphics/KeptAlpha.h"

namespace Mivo {

class D3DRendererBase;
class Renderer;

// Copies a w x h block of source pixels into a destination of destWidth x destHeight pixels whose rows are
// destPitch bytes apart, at (x, y); rotated, the block is turned a quarter clockwise (destination row y + i,
// column x + j takes source row h - 1 - j, column i). False, nothing copied, when it does not fit.
bool CopyRect32(uint32_t* dest, int destWidth, int destHeight, int destPitch, const uint32_t* src, int w, int h,
                int x, int y, bool rotated);
// False for sides above the renderer's largest texture, not positive, or not powers of two when those are
// required.
bool CheckTextureSize(Renderer* renderer, int w, int h, bool allowNonPowerOfTwo);

class D3DTexture : public ImageTexture {
public:
    explicit D3DTexture(D3DRendererBase* renderer) : mRenderer(renderer) {}

    // CheckTextureSize with the renderer's own answer on other sizes than powers of two.
    bool CheckSize(int w, int h) const;
    // Takes over a w x h buffer of ARGB pixels, uploaded at the first bind; the caller's pointer is emptied.
    bool AdoptPixels(std::unique_ptr<uint32_t[]>& pixels, int w, int h);
    // Before new w x h contents: the size check, then the waiting pixels and a created texture let go. The
    // caller holds the renderer lock.
    bool DropContentsFor(int w, int h);
    // Copies a block into the waiting pixels or, once uploaded, into the device texture.
    virtual bool WriteRect(const uint32_t* pixels, int w, int h, int x, int y, bool rotated) = 0;
    // A rectangle as ARGB values, rows top to bottom.
    virtual bool ReadPixels(int x, int y, int w, int h, uint32_t* out) = 0;
    // The alpha of a rectangle as the pixels the texture was given whole (a decoded picture) hold it, without
    // asking the device; false when its contents did not come that way or have changed since.
    bool ReadKeptAlpha(int x, int y, int w, int h, uint8_t* out) const;
    // A w x h texture to draw into, registered with the renderer.
    virtual bool CreateAsRenderTarget(int w, int h) = 0;
    // Back to an empty 1 x 1 texture with nothing on the device.
    virtual void Reset() = 0;
    // Around a device reset: only registered textures act.
    virtual void ReleaseIfRegistered() = 0;
    virtual void RecreateIfRegistered() = 0;
    // The renderer is going: device objects go and the registration is forgotten.
    virtual void DropForShutdown() = 0;
    virtual bool BeginRenderTarget() = 0;
    virtual bool EndRenderTarget() = 0;
    // The device texture made from the pixels goes to the device now, not at its first draw.
    virtual void PreLoad() = 0;
    // Sends the waiting pixels in slices of whole rows, about budget bytes at a time, so that a large picture
    // spreads over several frames; sent grows by the bytes that went. True once the whole texture is on the
    // device (it then draws as Upload would have left it), or when there is nothing to send.
    virtual bool UploadSlice(size_t budget, size_t& sent) = 0;
    // Rows sent so far of an upload in slices (0 when none is under way).
    virtual int GetRowsSent() const = 0;
    // The bytes of device storage the next upload makes (0 while a slice upload is under way, or when nothing
    // waits).
    virtual size_t GetStorageBytesToMake() const = 0;
    // The device texture behind this one when it was made for the back end whose tag is given (each Direct3D
    // version's textures have their own), else null: a bind asks this for every image drawn, where a cast
    // across the class family would cost several name comparisons.
    virtual void* DeviceTextureFor(const void* apiTag) const = 0;
    bool DumpToFile(const char* path) override;

    void SetSelf(const std::shared_ptr<D3DTexture>& self) { mSelf = self; }
    const std::weak_ptr<D3DTexture>& GetSelf() const { return mSelf; }
    bool HasPixels() const { return mPixels != nullptr; }
    bool IsRenderTarget() const { return mIsRenderTarget; }
    bool IsRegistered() const { return mRegistered; }
    D3DRendererBase* GetRenderer() const { return mRenderer; }

    // For writing into the waiting pixels: a slice upload under way starts again from the top.
    uint32_t* GetPixelsForWriting()
    {
        ++mPixelWrites;
        return mPixels.get();
    }

    // The frame in which the statistics last counted this texture.
    int mLastFrameCounted = -1;
    // Bound for a draw or sent ahead of one: the device has its pixels, and the upload queue passes it by.
    bool mOnDevice = false;

protected:
    // Forgets a slice upload under way and its device texture.
    virtual void DropSliceUpload() = 0;

    D3DRendererBase* mRenderer;
    std::unique_ptr<uint32_t[]> mPixels;
    unsigned mPixelWrites = 0;
    // Taken on the loading thread from the pixels given whole.
    KeptAlpha mKeptAlpha;
    bool mIsRenderTarget = false;
    bool mRegistered = false;
    std::weak_ptr<D3DTexture> mSelf;
};

} // namespace Mivo
