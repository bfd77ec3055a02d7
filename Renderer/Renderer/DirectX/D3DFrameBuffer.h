// D3DFrameBufferT: how a render-target texture is drawn into: its level-0 surface, a depth surface of its size
// made with it (never attached), and the device's target and depth surface saved while it is active.
// D3DFrameBuffer is the Direct3D 9 one; D3D8FrameBuffer the Direct3D 8 one.
#pragma once

#include "Renderer/Renderer/DirectX/D3D9Api.h"

namespace Mivo {

template <class Api>
class D3DRendererT;

template <class Api>
class D3DFrameBufferT {
public:
    using Surface = typename Api::Surface;

    D3DFrameBufferT() = default;
    ~D3DFrameBufferT() { Release(); }
    D3DFrameBufferT(const D3DFrameBufferT&) = delete;
    D3DFrameBufferT& operator=(const D3DFrameBufferT&) = delete;

    // False when a surface is already held; any failure releases what was taken.
    bool Init(D3DRendererT<Api>* renderer, typename Api::Texture* texture);
    // Saves the device's target and depth surface, draws into the texture without depth, begins a scene.
    bool Begin();
    // Ends the scene and puts the saved target and depth surface back; true when the scene ended.
    bool End();
    // Ends an active scene, then lets every surface go.
    void Release();
    void RestoreSaved();
    void ReleaseSaved();

    bool IsActive() const { return mActive; }
    Surface* GetSurface() const { return mSurface; }
    Surface* GetDepthSurface() const { return mDepth; }

private:
    typename Api::Device* Device() const;

    D3DRendererT<Api>* mRenderer = nullptr;
    Surface* mSurface = nullptr;
    Surface* mDepth = nullptr;
    Surface* mSavedTarget = nullptr;
    Surface* mSavedDepth = nullptr;
    bool mActive = false;
};

using D3DFrameBuffer = D3DFrameBufferT<D3D9Api>;

} // namespace Mivo
