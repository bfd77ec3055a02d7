// The bodies of D3DTextureT and D3DFrameBufferT, included only by the files that instantiate them for one
// interface version (D3D9Texture.cpp, D3D8Texture.cpp).
#pragma once

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "Renderer/Renderer/DirectX/D3DRenderer.h"
#include "Renderer/Renderer/DirectX/D3DTextureT.h"
#include "base/PakInterface.h"

namespace Mivo {

// ---- D3DFrameBufferT ----

template <class Api>
typename Api::Device* D3DFrameBufferT<Api>::Device() const
{
    // The renderer is null before Init and after Release, so callers here test the device before
    // using it.
    return mRenderer != nullptr ? mRenderer->GetDevice() : nullptr;
}

// Init refuses to run while a surface is held, so Release has to come before a second Init.
// GetSurfaceLevel hands over a reference of its own, which Release gives back separately from the
// texture's.
template <class Api>
bool D3DFrameBufferT<Api>::Init(D3DRendererT<Api>* renderer, typename Api::Texture* texture)
{
    if (mSurface != nullptr)
        return false;
    // Stored before Device() is called, since Device() reads it.
    mRenderer = renderer;
    typename Api::Device* device = Device();
    Platform::D3DSurfaceDesc desc;
    const bool ok = device != nullptr && texture != nullptr && !Platform::Failed(texture->GetSurfaceLevel(0, &mSurface)) &&
                    !Platform::Failed(mSurface->GetDesc(&desc)) &&
                    !Platform::Failed(Api::CreateDepth(device, int(desc.width), int(desc.height), &mDepth));
    // Gives back whatever the chain obtained before it failed; a surface left in mSurface would
    // make the next Init refuse.
    if (!ok)
        Release();
    return ok;
}

// Begin and End work as a pair and do not nest: a second Begin before End returns false and leaves
// the saved surfaces as they are.
template <class Api>
bool D3DFrameBufferT<Api>::Begin()
{
    typename Api::Device* device = Device();
    if (mActive || mSurface == nullptr || device == nullptr)
        return false;
    // Both calls add a reference to the surfaces they return, so each way out from here on must
    // reach ReleaseSaved, directly or through RestoreSaved.
    Api::GetRenderTarget(device, &mSavedTarget);
    device->GetDepthStencilSurface(&mSavedDepth);
    // Drawing into a texture runs without a depth buffer.
    if (Platform::Failed(Api::SetTargets(device, mSurface, nullptr))) {
        ReleaseSaved();
        return false;
    }
    if (Platform::Failed(device->BeginScene())) {
        // The targets have already been switched by now, so they are put back, not merely released
        // as in the branch above.
        RestoreSaved();
        return false;
    }
    mActive = true;
    return true;
}

template <class Api>
bool D3DFrameBufferT<Api>::End()
{
    typename Api::Device* device = Device();
    if (!mActive || device == nullptr)
        return false;
    // The result is held until the old targets are back and mActive is cleared, so a failed
    // EndScene does not leave the frame buffer active.
    const Platform::HResult r = device->EndScene();
    RestoreSaved();
    mActive = false;
    return !Platform::Failed(r);
}

template <class Api>
void D3DFrameBufferT<Api>::RestoreSaved()
{
    typename Api::Device* device = Device();
    if (device != nullptr && mSavedTarget != nullptr)
        Api::SetTargets(device, mSavedTarget, mSavedDepth);
    ReleaseSaved();
}

// Each pointer is nulled as it is released, so a repeated call does nothing.
template <class Api>
void D3DFrameBufferT<Api>::ReleaseSaved()
{
    for (Surface** s : {&mSavedTarget, &mSavedDepth})
        if (*s != nullptr) {
            (*s)->Release();
            *s = nullptr;
        }
}

// Can be called in any state, even between Begin and End: an open scene is ended and the earlier
// targets return before the surfaces go.
template <class Api>
void D3DFrameBufferT<Api>::Release()
{
    if (mActive) {
        if (typename Api::Device* device = Device())
            device->EndScene();
        RestoreSaved();
        mActive = false;
    }
    ReleaseSaved();
    for (Surface** s : {&mSurface, &mDepth})
        if (*s != nullptr) {
            (*s)->Release();
            *s = nullptr;
        }
    // Cleared last, because Device(), used above and inside RestoreSaved, goes through it.
    mRenderer = nullptr;
}

// ---- D3DTextureT ----

template <class Api>
D3DTextureT<Api>::D3DTextureT(D3DRendererT<Api>* renderer) : D3DTexture(renderer), mTypedRenderer(renderer)
{
}

template <class Api>
D3DTextureT<Api>::~D3DTextureT()
{
    Reset();
    mFrameBuffer.Release();
}

template <class Api>
typename Api::Device* D3DTextureT<Api>::Device() const
{
    return mTypedRenderer != nullptr ? mTypedRenderer->GetDevice() : nullptr;
}

// Waiting pixels take precedence over a device texture already there. While the requested version
// is ahead of the loaded one, true means only that nothing went wrong, not that a device texture
// exists.
template <class Api>
bool D3DTextureT<Api>::Upload()
{
    // An atlas page waits for all of its entries.
    if (mLoadedVersion < mRequestedVersion)
        return true;
    // With nothing waiting, success depends on an earlier upload, a DDS load or a render target
    // having left a device texture.
    if (!mPixels)
        return mDeviceTexture != nullptr;
    ScopedRendererLock lock(mRenderer);
    // A draw wants it now: the rest of its rows at once.
    if (mSliceTexture != nullptr) {
        // The largest size_t as budget makes the row count come out as all the rows left.
        // UploadSlice also returns true when it gives up, so IsCreated decides whether the upload
        // really finished.
        size_t sent = 0;
        return UploadSlice(~size_t(0), sent) && IsCreated();
    }
    return UploadWhole();
}

// Four bytes per pixel: 256 x 128 gives 131072. A slice upload counts as 0 because its texture was
// created with its first slice.
template <class Api>
size_t D3DTextureT<Api>::GetStorageBytesToMake() const
{
    if (!mPixels || mSliceTexture != nullptr || mIsRenderTarget)
        return 0;
    return size_t(mWidth) * size_t(mHeight) * 4;
}

// The waiting pixels stay, so a later upload can start over with a new texture.
template <class Api>
void D3DTextureT<Api>::DropSliceUpload()
{
    ScopedRendererLock lock(mRenderer);
    if (mSliceTexture != nullptr)
        std::exchange(mSliceTexture, nullptr)->Release();
    mRowsSent = 0;
}

// True tells the caller to stop calling, and that covers failures as well as completion; IsCreated
// tells them apart. False means that rows remain or that the atlas page still waits for entries.
// The sent counter grows only by bytes that were really copied.
template <class Api>
bool D3DTextureT<Api>::UploadSlice(size_t budget, size_t& sent)
{
    using namespace Platform;
    if (mLoadedVersion < mRequestedVersion)
        return false;
    ScopedRendererLock lock(mRenderer);
    if (!mPixels)
        return true;
    const size_t rowBytes = size_t(mWidth) * 4;
    const size_t bytes = rowBytes * size_t(mHeight);
    // Whole when it fits: one texture filled at once, as Upload makes it.
    if (mIsRenderTarget || (mSliceTexture == nullptr && bytes <= budget)) {
        // A failure adds nothing to sent and still returns true. UploadWhole keeps the waiting
        // pixels in that case, so the next bind can try again.
        if (UploadWhole()) {
            PreLoad();
            sent += bytes;
        }
        return true;
    }
    typename Api::Device* device = Device();
    if (device == nullptr)
        return true;
    if (mSliceTexture == nullptr) {
        // The texture is filled apart from mDeviceTexture, which stays as it was until the last
        // row has gone.
        if (Failed(Api::CreateTexture(device, mWidth, mHeight, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &mSliceTexture))) {
            mSliceTexture = nullptr;
            return true;
        }
        mRowsSent = 0;
        mSliceVersion = mLoadedVersion;
        // The version and the write count together mark the state of the pixels;
        // GetPixelsForWriting raises the count, so a block written between two slices is noticed
        // at the next call.
        mSliceWrites = mPixelWrites;
    } else if (mSliceVersion != mLoadedVersion || mSliceWrites != mPixelWrites) {
        // Pixels written since the first slice went (another atlas entry): from the top again, into the same
        // texture.
        mRowsSent = 0;
        mSliceVersion = mLoadedVersion;
        mSliceWrites = mPixelWrites;
    }
    // At least one row, so that every call moves the upload on.
    const int rows = int(std::min<size_t>(std::max<size_t>(budget / rowBytes, 1), size_t(mHeight - mRowsSent)));
    // The bottom edge is exclusive. For a 256 x 128 texture a row is 1024 bytes, so a budget of
    // 10000 gives 9 rows; with 120 rows already sent only 8 are left, and the area runs from 120
    // to 128. A budget of 500 divides to 0 and is raised to 1.
    const D3DRect area{0, mRowsSent, mWidth, mRowsSent + rows};
    D3DLockedRect locked;
    if (Failed(mSliceTexture->LockRect(0, &locked, &area, 0))) {
        DropSliceUpload();
        return true;
    }
    // The locked bits start at the area's first row, so the destination counts from 0 while the
    // source counts from mRowsSent. The pitch may be larger than rowBytes, hence one copy per row.
    for (int y = 0; y < rows; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch),
                    mPixels.get() + size_t(mRowsSent + y) * size_t(mWidth), rowBytes);
    if (Failed(mSliceTexture->UnlockRect(0))) {
        DropSliceUpload();
        return true;
    }
    // The device sends the rows written, its storage with the first.
    mSliceTexture->PreLoad();
    mRowsSent += rows;
    sent += size_t(rows) * rowBytes;
    if (mRowsSent < mHeight)
        return false;
    // The exchange hands the reference over and empties mSliceTexture, so that DropSliceUpload
    // cannot release the texture now in use.
    TakeUploaded(std::exchange(mSliceTexture, nullptr));
    mRowsSent = 0;
    return true;
}

// Takes over the caller's reference without adding one. Dropping mPixels is what turns IsCreated
// true, so this must run only after every row has been copied.
template <class Api>
void D3DTextureT<Api>::TakeUploaded(DeviceTexture* uploaded)
{
    if (mDeviceTexture != nullptr)
        mDeviceTexture->Release();
    mDeviceTexture = uploaded;
    mPixels.reset();
    mByteSize = mWidth * mHeight * 4;
    if (Api::kUploadSetsFormat)
        mFormat = kFormatPixels;
}

// Needs mPixels to be set. The new texture is filled under a local pointer and replaces the old
// one only after a successful unlock.
template <class Api>
bool D3DTextureT<Api>::UploadWhole()
{
    using namespace Platform;
    // Upload and UploadSlice already hold this lock when they call here, so the same thread must
    // be able to take it again.
    ScopedRendererLock lock(mRenderer);
    typename Api::Device* device = Device();
    DeviceTexture* made = nullptr;
    bool ok = device != nullptr &&
              !Failed(Api::CreateTexture(device, mWidth, mHeight, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &made));
    D3DLockedRect locked;
    ok = ok && !Failed(made->LockRect(0, &locked, nullptr, 0));
    if (ok) {
        for (int y = 0; y < mHeight; ++y)
            std::memcpy(static_cast<uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch),
                        mPixels.get() + size_t(y) * size_t(mWidth), size_t(mWidth) * 4);
        ok = !Failed(made->UnlockRect(0));
    }
    if (!ok) {
        if (made != nullptr)
            made->Release();
        // This releases an earlier device texture as well, not only the new one. The waiting
        // pixels are kept.
        ReleaseAndUnregister();
        return false;
    }
    TakeUploaded(made);
    return true;
}

// Makes only memory: the device texture comes with the first upload, and until then WriteRect
// fills these pixels.
template <class Api>
bool D3DTextureT<Api>::CreateEmpty(int w, int h)
{
    ScopedRendererLock lock(mRenderer);
    if (!DropContentsFor(w, h))
        return false;
    mWidth = w;
    mHeight = h;
    // The trailing parentheses zero the pixels, so areas never written are transparent black. A
    // failed allocation gives null and the result false, not an exception.
    mPixels.reset(new (std::nothrow) uint32_t[size_t(w) * size_t(h)]());
    return mPixels != nullptr;
}

// The old contents are let go before the file is decoded, so a file that fails to load leaves the
// texture without them.
template <class Api>
bool D3DTextureT<Api>::LoadImage(const char* path, int w, int h)
{
    ScopedRendererLock lock(mRenderer);
    if (!DropContentsFor(w, h))
        return false;
    std::unique_ptr<uint32_t[]> bits;
    int width = 0, height = 0;
    // The size in the file may differ from the w and h checked above, and it is the one the
    // texture takes, so it is checked too.
    if (!LoadImageBits(path, bits, &width, &height, false) || !CheckSize(width, height))
        return false;
    // The decoded pixels become the texture's as they are, and go to the device at the ends of frames: made
    // here, the device's copy would be filled under the renderer's lock, which the frame waits for.
    mPixels = std::move(bits);
    mWidth = width;
    mHeight = height;
    // Has to follow the move, since it reads mPixels. The current write count goes along as the
    // mark of these pixels.
    mKeptAlpha.Keep(mPixels.get(), width, height, mPixelWrites);
    mByteSize = width * height * 4;
    mFormat = kFormatPixels;
    // The pointer comes from SetSelf; without that call, lock() yields null.
    if (mRenderer != nullptr)
        mRenderer->QueueUpload(mSelf.lock());
    return true;
}

// Expects the file to stand at the start of the block data. Blocks cover 4 x 4 pixels and partial
// ones count whole: a 10 x 6 picture has 3 blocks across and 2 block rows.
template <class Api>
bool D3DTextureT<Api>::ReadDdsRows(PakFile* file, Surface* surface, int w, int h)
{
    Platform::D3DLockedRect locked;
    if (Platform::Failed(surface->LockRect(&locked, nullptr, 0)))
        return false;
    // Block rows one at a time: the locked rows may be padded.
    const size_t rowBytes = size_t((w + 3) / 4) * size_t(kCompressedBlockBytes);
    bool complete = true;
    for (int row = 0; complete && row < (h + 3) / 4; ++row)
        complete = PakFileRead(static_cast<uint8_t*>(locked.bits) + size_t(row) * size_t(locked.pitch), 1, rowBytes,
                               file) == rowBytes;
    // The unlock comes first in the expression so that it also runs after a short read.
    return !Platform::Failed(surface->UnlockRect()) && complete;
}

// The new texture is built completely under a local pointer, and the old device texture and
// waiting pixels are given up only once all the data is in.
template <class Api>
bool D3DTextureT<Api>::LoadDds(const char* path, int w, int h)
{
    using namespace Platform;
    if (path == nullptr)
        return false;
    // Noted before OpenCompressed runs, so that the failure path can put them back.
    const int oldWidth = mWidth, oldHeight = mHeight;
    int dataSize = 0, format = kFormatCompressed;
    PakFile* file = OpenCompressed((std::string(path) + ".dds").c_str(), w, h, dataSize, format);
    if (file == nullptr)
        return false;
    // Held through a pointer because the lock is optional per interface version; once taken, it
    // lasts until the function returns.
    std::unique_ptr<ScopedRendererLock> lock;
    if (Api::kDdsTakesLock)
        lock.reset(new ScopedRendererLock(mRenderer));
    if (Api::kDdsFormatFirst)
        mFormat = format;
    typename Api::Device* device = Device();
    DeviceTexture* made = nullptr;
    Surface* surface = nullptr;
    bool ok = device != nullptr &&
              !Failed(Api::CreateTexture(device, w, h, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, &made)) &&
              !Failed(made->GetSurfaceLevel(0, &surface)) && ReadDdsRows(file, surface, w, h);
    PakFileClose(file);
    // The surface has a reference of its own, released on success and failure alike; the texture
    // keeps its level.
    if (surface != nullptr)
        surface->Release();
    if (!ok) {
        if (made != nullptr)
            made->Release();
        // The texture keeps what it held, size included.
        mWidth = oldWidth;
        mHeight = oldHeight;
        return false;
    }
    if (mDeviceTexture != nullptr)
        mDeviceTexture->Release();
    mDeviceTexture = made;
    mPixels.reset();
    mKeptAlpha.Forget();
    // DXT5 stores 16 bytes per 4 x 4 block, one byte per pixel: 256 x 256 counts as 65536, against
    // 262144 for 32-bit pixels.
    mByteSize = w * h;
    mFormat = format;
    return true;
}

// Waiting pixels are written first if there are any, even when an older device texture exists,
// because the next upload would replace that texture anyway.
template <class Api>
bool D3DTextureT<Api>::WriteRect(const uint32_t* pixels, int w, int h, int x, int y, bool rotated)
{
    ScopedRendererLock lock(mRenderer);
    // The block changes what the kept alpha says, whether it goes to the waiting pixels or to the device.
    mKeptAlpha.Forget();
    if (mPixels)
        return CopyRect32(GetPixelsForWriting(), mWidth, mHeight, mWidth * 4, pixels, w, h, x, y, rotated);
    // Blocks of a compressed texture have no room for 32-bit pixels.
    if (mIsRenderTarget || mDeviceTexture == nullptr || mFormat != kFormatPixels)
        return false;
    Platform::D3DLockedRect locked;
    if (Platform::Failed(mDeviceTexture->LockRect(0, &locked, nullptr, Platform::D3DLOCK_DISCARD)))
        return false;
    const bool ok = CopyRect32(static_cast<uint32_t*>(locked.bits), mWidth, mHeight, locked.pitch, pixels, w, h, x,
                               y, rotated);
    // Runs whether or not the block fitted, as the lock was already taken.
    mDeviceTexture->UnlockRect(0);
    return ok;
}

// Tries up to three locks, from the smallest to the largest. Each one leaves data pointing at the
// top left corner of aligned, so that the decoding below is the same for all of them.
template <class Api>
bool D3DTextureT<Api>::CopyLockedRect(Surface* surface, int textureW, int textureH, const BlockRect& rect,
                                      uint32_t* out)
{
    using namespace Platform;
    const auto lockRect = [&](const BlockRect& r, D3DLockedRect& locked) {
        const D3DRect area{r.x, r.y, r.x + r.w, r.y + r.h};
        return !Failed(surface->LockRect(&locked, &area, D3DLOCK_READONLY));
    };
    // Compressed surfaces skip the exact lock, because their rectangles must lie on block
    // boundaries.
    const bool compressed = DxtBlockBytes(mFormat) != 0;
    D3DLockedRect locked;
    BlockRect aligned = rect;
    const uint8_t* data = nullptr;
    if (!compressed && lockRect(rect, locked))
        data = static_cast<const uint8_t*>(locked.bits);
    if (data == nullptr) {
        aligned = AlignRectToBlocks(rect.x, rect.y, rect.w, rect.h);
        if (lockRect(aligned, locked))
            data = static_cast<const uint8_t*>(locked.bits);
    }
    if (data == nullptr) {
        const D3DRect whole{0, 0, textureW, textureH};
        if (Failed(surface->LockRect(&locked, Api::WholeLockRect(whole), D3DLOCK_READONLY)))
            return false;
        // The whole surface is locked from its own corner, so the start of aligned is worked out
        // here. At (8, 4) with 16-byte blocks it is one block row plus 2 x 16 bytes; uncompressed
        // it is four pixel rows plus 8 x 4 bytes.
        const size_t offset = compressed ? size_t(aligned.y / 4) * size_t(locked.pitch) +
                                               size_t(aligned.x / 4) * size_t(DxtBlockBytes(mFormat))
                                         : size_t(aligned.y) * size_t(locked.pitch) + size_t(aligned.x) * 4;
        data = static_cast<const uint8_t*>(locked.bits) + offset;
    }
    // Both rectangles are passed because data begins at aligned while out is to receive only rect.
    bool ok = ReadCompressedRect(data, mFormat, locked.pitch, rect, aligned, out);
    if (Failed(surface->UnlockRect()))
        ok = false;
    return ok;
}

template <class Api>
bool D3DTextureT<Api>::ReadPixels(int x, int y, int w, int h, uint32_t* out)
{
    if (out == nullptr || !RectFitsInside(x, y, w, h, mWidth, mHeight))
        return false;
    // An empty rectangle succeeds without touching out or the device, but it still has to pass the
    // bounds check above.
    if (w == 0 || h == 0)
        return true;
    ScopedRendererLock lock(mRenderer);
    // IsCreated is false while pixels wait, so these are read in preference to an older device
    // texture.
    if (!IsCreated()) {
        if (!mPixels)
            return false;
        // The output rows are packed at w pixels, the source rows at mWidth: for x 3, y 2 and
        // width 64, row 1 starts at pixel 3 x 64 + 3 = 195.
        for (int row = 0; row < h; ++row)
            std::memcpy(out + size_t(row) * size_t(w), mPixels.get() + size_t(y + row) * size_t(mWidth) + size_t(x),
                        size_t(w) * 4);
        return true;
    }
    Surface* surface = nullptr;
    // A render target in the default pool cannot be locked like a managed texture, so the
    // interface version supplies a readable surface with its contents.
    if (mIsRenderTarget) {
        typename Api::Device* device = Device();
        if (device == nullptr || mFrameBuffer.GetSurface() == nullptr ||
            Platform::Failed(Api::ReadRenderTarget(device, mFrameBuffer.GetSurface(), mWidth, mHeight, &surface)))
            return false;
    } else if (Platform::Failed(mDeviceTexture->GetSurfaceLevel(0, &surface))) {
        return false;
    }
    const bool ok = CopyLockedRect(surface, mWidth, mHeight, BlockRect{x, y, w, h}, out);
    surface->Release();
    return ok;
}

// Leaves the size and the flags to the caller, which lets RecreateIfRegistered pass the stored
// size back in. The old objects must go first, since the frame buffer's Init refuses while it
// holds a surface.
template <class Api>
bool D3DTextureT<Api>::CreateRenderTargetTexture(int w, int h)
{
    ScopedRendererLock lock(mRenderer);
    ReleaseDeviceObjects();
    typename Api::Device* device = Device();
    if (device == nullptr ||
        Platform::Failed(Api::CreateTexture(device, w, h, Platform::D3DUSAGE_RENDERTARGET, Platform::D3DFMT_A8R8G8B8,
                                            Platform::D3DPOOL_DEFAULT, &mDeviceTexture)) ||
        !mFrameBuffer.Init(mTypedRenderer, mDeviceTexture)) {
        ReleaseDeviceObjects();
        return false;
    }
    return true;
}

template <class Api>
bool D3DTextureT<Api>::CreateAsRenderTarget(int w, int h)
{
    // The renderer is given mSelf at registration, so a texture that SetSelf never reached cannot
    // become a render target.
    if (mSelf.expired())
        return false;
    // Runs before the size check, so a refused size also costs the old contents and leaves an
    // empty 1 x 1 texture.
    Reset();
    if (!CheckTextureSize(mRenderer, w, h, false) || !CreateRenderTargetTexture(w, h)) {
        Reset();
        return false;
    }
    mRenderer->RegisterTexture(mSelf);
    mWidth = w;
    mHeight = h;
    mIsRenderTarget = true;
    mRegistered = true;
    mByteSize = w * h * 4;
    mFormat = kFormatPixels;
    return true;
}

// Size, flags and waiting pixels survive, which is what allows the device objects to be made
// again.
template <class Api>
void D3DTextureT<Api>::ReleaseDeviceObjects()
{
    ScopedRendererLock lock(mRenderer);
    DropSliceUpload();
    // Goes before the texture, because the frame buffer may still be drawing into its surface and
    // then has to put the earlier targets back.
    mFrameBuffer.Release();
    if (mDeviceTexture != nullptr) {
        mDeviceTexture->Release();
        mDeviceTexture = nullptr;
    }
}

// The flag is cleared even without a renderer, so the registration is given up at most once.
template <class Api>
void D3DTextureT<Api>::ReleaseAndUnregister()
{
    ReleaseDeviceObjects();
    if (mRegistered && mRenderer != nullptr)
        mRenderer->UnregisterTexture(mSelf);
    mRegistered = false;
}

// Default pool objects must be released before a device reset can succeed, while managed textures
// are restored by Direct3D. The registered flag stays set for RecreateIfRegistered.
template <class Api>
void D3DTextureT<Api>::ReleaseIfRegistered()
{
    if (mRegistered)
        ReleaseDeviceObjects();
}

// The new target does not get its old picture back. If creation fails, the texture stays
// registered without a device texture, and the next call tries again.
template <class Api>
void D3DTextureT<Api>::RecreateIfRegistered()
{
    if (mRegistered)
        CreateRenderTargetTexture(mWidth, mHeight);
}

// Does not call UnregisterTexture, and clearing the flag keeps a later Reset or the destructor
// from calling it.
template <class Api>
void D3DTextureT<Api>::DropForShutdown()
{
    ReleaseDeviceObjects();
    mRegistered = false;
}

template <class Api>
void D3DTextureT<Api>::Reset()
{
    ScopedRendererLock lock(mRenderer);
    // Must come before the flags are cleared, as it reads mRegistered to decide whether to
    // unregister.
    ReleaseAndUnregister();
    mPixels.reset();
    mKeptAlpha.Forget();
    mByteSize = 0;
    mWidth = 1;
    mHeight = 1;
    mIsRenderTarget = false;
    mRegistered = false;
}

} // namespace Mivo
