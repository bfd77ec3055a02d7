// D3D8Api: the Direct3D 8 interfaces and the calls whose shape differs from Direct3D 9, for the shared
// Direct3D renderer, textures and frame buffers. Each difference in behaviour is named here.
#pragma once

#include "Renderer/Renderer/DirectX/D3D9Api.h"
#include "platform/Direct3D8.h"

namespace Mivo {

struct D3D8Api {
    using Object = Platform::IDirect3D8;
    using Device = Platform::IDirect3DDevice8;
    using Texture = Platform::IDirect3DTexture8;
    using Surface = Platform::IDirect3DSurface8;
    using Params = Platform::D3DPresentParameters8;
    using CreateFunction = Platform::Direct3DCreate8Func;

    static constexpr const char* kCreateName = "Direct3DCreate8";
    static constexpr unsigned kSdkVersion = Platform::D3D8_SDK_VERSION;
    // Direct3D 8 has no constant blend colour: factors 10 and 11 translate to nothing and are not sent.
    static constexpr int kBlendConstant = -1;
    static constexpr int kBlendInvConstant = -1;
    static constexpr bool kHasBlendFactor = false;
    // An upload leaves the format field alone; the DDS loader runs without the renderer lock and stores its
    // format only once the data is in.
    static constexpr bool kUploadSetsFormat = false;
    static constexpr bool kDdsTakesLock = false;
    static constexpr bool kDdsFormatFirst = false;

    static void FillParams(Params& p, void* window, int w, int h)
    {
        FillWindowParams(p, window, w, h);
        p.fullScreenPresentationInterval = Platform::D3DPRESENT_INTERVAL_DEFAULT;
    }
    // A window takes only the default interval: the windowed retry of a failed full-screen reset sets it, and
    // so does a switch to a window, which would otherwise keep a full-screen interval no reset accepts.
    static void MakeWindowed(Params& p)
    {
        p.windowed = true;
        p.fullScreenPresentationInterval = Platform::D3DPRESENT_INTERVAL_DEFAULT;
    }
    // Vertical sync chooses the interval in full screen only; a window keeps the default.
    static void SetVSyncInterval(Params& p, bool vsync)
    {
        p.fullScreenPresentationInterval = p.windowed ? Platform::D3DPRESENT_INTERVAL_DEFAULT
                                           : vsync    ? Platform::D3DPRESENT_INTERVAL_ONE
                                                      : Platform::D3DPRESENT_INTERVAL_IMMEDIATE;
    }
    static uint32_t Interval(const Params& p) { return p.fullScreenPresentationInterval; }

    static Platform::HResult SetVertexFormat(Device* d, uint32_t fvf) { return d->SetVertexShader(fvf); }
    static Platform::HResult SetSampler(Device* d, uint32_t stage, D3DSampler kind, uint32_t value)
    {
        static const Platform::D3DTextureStageStateType kTypes[] = {Platform::D3DTSS_MINFILTER, Platform::D3DTSS_MAGFILTER,
                                                                    Platform::D3DTSS_ADDRESSU, Platform::D3DTSS_ADDRESSV};
        return d->SetTextureStageState(stage, kTypes[int(kind)], value);
    }
    static Platform::HResult CreateTexture(Device* d, int w, int h, uint32_t usage, Platform::D3DFormat format,
                                           Platform::D3DPool pool, Texture** out)
    {
        return d->CreateTexture(uint32_t(w), uint32_t(h), 1, usage, format, pool, out);
    }
    static Platform::HResult CreateDepth(Device* d, int w, int h, Surface** out)
    {
        return d->CreateDepthStencilSurface(uint32_t(w), uint32_t(h), Platform::D3DFMT_D16,
                                            Platform::D3DMULTISAMPLE_NONE, out);
    }
    static Platform::HResult GetRenderTarget(Device* d, Surface** out) { return d->GetRenderTarget(out); }
    // Target and depth surface in one call.
    static Platform::HResult SetTargets(Device* d, Surface* target, Surface* depth)
    {
        return d->SetRenderTarget(target, depth);
    }
    // An image surface of the target's size filled by CopyRects.
    static Platform::HResult ReadRenderTarget(Device* d, Surface* target, int w, int h, Surface** out)
    {
        Surface* copy = nullptr;
        Platform::HResult r = d->CreateImageSurface(uint32_t(w), uint32_t(h), Platform::D3DFMT_A8R8G8B8, &copy);
        if (!Platform::Failed(r))
            r = d->CopyRects(target, nullptr, 0, copy, nullptr);
        if (Platform::Failed(r) && copy != nullptr) {
            copy->Release();
            copy = nullptr;
        }
        *out = copy;
        return r;
    }
    // The last fallback of a locked read passes no rectangle at all.
    static const Platform::D3DRect* WholeLockRect(const Platform::D3DRect&) { return nullptr; }
};

} // namespace Mivo
