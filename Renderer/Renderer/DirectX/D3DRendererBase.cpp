// D3DRendererBase: the registered render-target textures and the counted texture lookup.
#include "Renderer/Renderer/DirectX/D3DRendererBase.h"

#include <algorithm>

#include "Renderer/Renderer/DirectX/D3DImage.h"
#include "Renderer/Renderer/DirectX/D3DRenderer.h"
#include "Renderer/Renderer/DirectX/D3DTexture.h"

namespace Mivo {

namespace {

bool SameTexture(const std::weak_ptr<D3DTexture>& a, const std::weak_ptr<D3DTexture>& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

void D3DRendererBase::RegisterTexture(const std::weak_ptr<D3DTexture>& texture)
{
    CriticalSectionLock guard(mLock);
    UnregisterTexture(texture);
    mRegistered.push_back(texture);
}

void D3DRendererBase::UnregisterTexture(const std::weak_ptr<D3DTexture>& texture)
{
    CriticalSectionLock guard(mLock);
    for (auto it = mRegistered.begin(); it != mRegistered.end(); ++it)
        if (SameTexture(*it, texture) || it->expired()) {
            mRegistered.erase(it);
            return;
        }
}

size_t D3DRendererBase::GetRegisteredCount()
{
    CriticalSectionLock guard(mLock);
    return mRegistered.size();
}

void D3DRendererBase::ReleaseRegistered()
{
    for (auto it = mRegistered.begin(); it != mRegistered.end();) {
        if (std::shared_ptr<D3DTexture> texture = it->lock()) {
            texture->ReleaseIfRegistered();
            ++it;
        } else {
            it = mRegistered.erase(it);
        }
    }
}

void D3DRendererBase::RecreateRegistered()
{
    // A texture whose re-creation fails may be reset and leave the list: walk a copy.
    const std::vector<std::weak_ptr<D3DTexture>> entries = mRegistered;
    for (const std::weak_ptr<D3DTexture>& entry : entries)
        if (std::shared_ptr<D3DTexture> texture = entry.lock())
            texture->RecreateIfRegistered();
}

void D3DRendererBase::DropRegistered()
{
    CriticalSectionLock guard(mLock);
    const std::vector<std::weak_ptr<D3DTexture>> entries = std::move(mRegistered);
    mRegistered.clear();
    for (const std::weak_ptr<D3DTexture>& entry : entries)
        if (std::shared_ptr<D3DTexture> texture = entry.lock())
            texture->DropForShutdown();
}

void D3DRendererBase::QueueUpload(const std::shared_ptr<D3DTexture>& texture)
{
    if (texture)
        mUploadQueue.Push(texture);
}

bool D3DRendererBase::HasWaitingUploads()
{
    return !mUploadQueue.IsEmpty();
}

size_t D3DRendererBase::GetUploadQueueSize()
{
    return mUploadQueue.Size();
}

void D3DRendererBase::SendQueuedUploads()
{
    // A frame sends queued pixels for at most its budget of time, a large picture in slices of rows over
    // several frames; a draw sends its own texture (the rest of it) at once when it comes before its turn.
    mUploadQueue.SendWithin([](const std::weak_ptr<D3DTexture>& entry, UploadTurn& turn) {
        const std::shared_ptr<D3DTexture> texture = entry.lock();
        // Gone, drawn already, or waiting for more of its pixels (their arrival queues it again).
        if (!texture || texture->mOnDevice || texture->GetLoadedVersion() < texture->GetRequestedVersion())
            return true;
        // Making the storage goes with the first slice, whole: one that does not fit in what is left of the
        // frame keeps its turn for the next.
        const size_t storage = texture->GetStorageBytesToMake();
        if (storage > 0 && turn.mFrameStarted && !turn.mFits(storage, std::min(storage, turn.mRoom)))
            return false;
        const bool through = texture->UploadSlice(turn.mRoom, turn.mSent);
        if (texture->GetStorageBytesToMake() == 0)
            turn.mStorageMade = storage;
        if (through && texture->IsCreated())
            texture->mOnDevice = true;
        // Part of it sent: it keeps its turn.
        return through || (turn.mSent == 0 && turn.mStorageMade == 0);
    });
}

const Platform::D3DMaterial& DefaultD3DMaterial()
{
    static const Platform::D3DMaterial material = [] {
        Platform::D3DMaterial m;
        m.diffuse = m.ambient = Platform::D3DColorValue{1.0f, 1.0f, 1.0f, 1.0f};
        return m;
    }();
    return material;
}

std::shared_ptr<D3DTexture> D3DRendererBase::TextureForMaterial(D3DImage* d3d)
{
    if (d3d == nullptr)
        return nullptr;
    const std::shared_ptr<D3DTexture>& held = d3d->GetHeldTexture();
    if (held && held->IsCreated())
        CountTextureForFrame(held->mLastFrameCounted, held->GetByteSize(), held.use_count());
    const std::shared_ptr<D3DTexture>& texture = held;
    if (texture) {
        texture->Upload();
        texture->mOnDevice = true;
    }
    return texture;
}

} // namespace Mivo
