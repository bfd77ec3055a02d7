// D3DTextureT: the Direct3D texture over one interface version: a managed texture made from the waiting
// pixels at the first bind, a DXT5 texture read from a ".dds" file, or a render target in the default pool
// with its frame buffer, released and re-created around device resets. D3D9Texture and D3D8Texture are it.
#pragma once

#include "Renderer/Renderer/DirectX/D3DFrameBuffer.h"
#include "Renderer/Renderer/DirectX/D3DTexture.h"
#include "Renderer/Renderer/DxtDecoding.h"

namespace Mivo {

template <class Api>
class D3DRendererT;

template <class Api>
class D3DTextureT : public D3DTexture {
public:
    using DeviceTexture = typename Api::Texture;
    using Surface = typename Api::Surface;

    explicit D3DTextureT(D3DRendererT<Api>* renderer);
    ~D3DTextureT() override;

    bool IsCreated() const override { return mDeviceTexture != nullptr && !mPixels; }
    bool Upload() override;
    bool CreateEmpty(int w, int h) override;
    bool LoadDds(const char* path, int w, int h) override;
    bool LoadImage(const char* path, int w, int h) override;
    bool WriteRect(const uint32_t* pixels, int w, int h, int x, int y, bool rotated) override;
    bool ReadPixels(int x, int y, int w, int h, uint32_t* out) override;
    bool CreateAsRenderTarget(int w, int h) override;
    void Reset() override;
    void ReleaseIfRegistered() override;
    void RecreateIfRegistered() override;
    void DropForShutdown() override;
    bool BeginRenderTarget() override { return mFrameBuffer.Begin(); }
    bool EndRenderTarget() override { return mFrameBuffer.End(); }
    void PreLoad() override
    {
        if (mDeviceTexture != nullptr && !mIsRenderTarget)
            mDeviceTexture->PreLoad();
    }
    bool UploadSlice(size_t budget, size_t& sent) override;
    int GetRowsSent() const override { return mRowsSent; }
    size_t GetStorageBytesToMake() const override;

    DeviceTexture* GetDeviceTexture() const { return mDeviceTexture; }
    void* DeviceTextureFor(const void* apiTag) const override
    {
        return apiTag == &kApiTag ? mDeviceTexture : nullptr;
    }
    // One address per Direct3D version.
    static inline const char kApiTag = 0;
    const D3DFrameBufferT<Api>& GetFrameBuffer() const { return mFrameBuffer; }

protected:
    void DropSliceUpload() override;

private:
    typename Api::Device* Device() const;
    // The waiting pixels into a new managed texture at once.
    bool UploadWhole();
    // A filled device texture becomes the one drawn; the waiting pixels are dropped.
    void TakeUploaded(DeviceTexture* uploaded);
    bool CreateRenderTargetTexture(int w, int h);
    void ReleaseDeviceObjects();
    void ReleaseAndUnregister();
    // Decodes the rectangle out of a locked surface, widening the lock to whole blocks, then to the whole
    // surface, when the exact lock is refused.
    bool CopyLockedRect(Surface* surface, int textureW, int textureH, const BlockRect& rect, uint32_t* out);
    // The payload read by block rows into the locked level, honouring its pitch.
    bool ReadDdsRows(PakFile* file, Surface* surface, int w, int h);

    D3DRendererT<Api>* mTypedRenderer;
    DeviceTexture* mDeviceTexture = nullptr;
    D3DFrameBufferT<Api> mFrameBuffer;
    // An upload in slices: the managed texture it fills (not mDeviceTexture until every row is there), the rows
    // sent, and what the pixels were when it began, so that pixels changed meanwhile are sent again.
    DeviceTexture* mSliceTexture = nullptr;
    int mRowsSent = 0;
    int mSliceVersion = 0;
    unsigned mSliceWrites = 0;
};

} // namespace Mivo
