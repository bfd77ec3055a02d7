// D3DRendererBase: what the Direct3D 9 and Direct3D 8 renderers share whatever the interfaces: the renderer
// lock, the list of registered render-target textures that a device reset releases and re-creates, and the
// texture lookup that counts a bound texture in the frame's statistics.
#pragma once

#include <memory>
#include <vector>

#include "Renderer/Renderer/RendererCommon.h"
#include "Renderer/Renderer/UploadQueue.h"
#include "base/Threads.h"

namespace Mivo {

class D3DImage;
class D3DTexture;

class D3DRendererBase : public RendererCommon {
public:
    void Lock() override { mLock.Enter(); }
    void Unlock() override { mLock.Leave(); }

    // TEXCOORDINDEX of the current stage, through its cache.
    virtual void SetTexCoordIndex(int index) = 0;

    // Textures in the default pool (render targets), which a device reset must release first.
    void RegisterTexture(const std::weak_ptr<D3DTexture>& texture);
    // Removes the first entry that is this texture or one that no longer exists.
    void UnregisterTexture(const std::weak_ptr<D3DTexture>& texture);
    size_t GetRegisteredCount();

    // A texture whose pixels are all in, sent whole to the device at the end of a frame within the frame's
    // budget of time (one larger than what is left goes first in a frame), unless a draw sends it first.
    void QueueUpload(const std::shared_ptr<D3DTexture>& texture);
    bool HasWaitingUploads() override;
    size_t GetUploadQueueSize();

protected:
    // At the end of a frame into the back buffer.
    void SendQueuedUploads();
    // The image's texture, counted once in this frame's statistics when it has a device texture; its
    // waiting pixels are uploaded on the way.
    std::shared_ptr<D3DTexture> TextureForMaterial(D3DImage* image);
    // The device reset's two walks: forgotten entries are dropped on the way.
    void ReleaseRegistered();
    void RecreateRegistered();
    // At shutdown: every registered texture lets its device objects go and forgets the renderer.
    void DropRegistered();

    CriticalSection mLock;
    std::vector<std::weak_ptr<D3DTexture>> mRegistered;
    UploadQueue<std::weak_ptr<D3DTexture>> mUploadQueue{mLock};
};

} // namespace Mivo
