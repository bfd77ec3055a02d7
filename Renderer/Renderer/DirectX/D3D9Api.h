// D3D9Api: the Direct3D 9 interfaces and the few calls whose shape differs from Direct3D 8, as the shared
// Direct3D renderer, textures and frame buffers use them.
#pragma once

#include "platform/Direct3D9.h"

namespace Mivo {

// Filters and addressing of a texture stage: sampler states here, stage states on Direct3D 8.
enum class D3DSampler { MinFilter, MagFilter, AddressU, AddressV };

// The presentation parameters both versions start with: a w x h back buffer without alpha in a window,
// flipped, with an automatic 24-bit depth and stencil surface; everything else zero.
template <class Params>
void FillWindowParams(Params& p, void* window, int w, int h)
{
    p = Params();
    p.backBufferWidth = uint32_t(w);
    p.backBufferHeight = uint32_t(h);
    p.backBufferFormat = Platform::D3DFMT_X8R8G8B8;
    p.swapEffect = Platform::D3DSWAPEFFECT_FLIP;
    p.deviceWindow = window;
    p.windowed = true;
    p.enableAutoDepthStencil = true;
    p.autoDepthStencilFormat = Platform::D3DFMT_D24S8;
}

struct D3D9Api {
    using Object = Platform::IDirect3D9;
    using Device = Platform::IDirect3DDevice9;
    using Texture = Platform::IDirect3DTexture9;
    using Surface = Platform::IDirect3DSurface9;
    using Params = Platform::D3DPresentParameters9;
    using CreateFunction = Platform::Direct3DCreate9Func;

    static constexpr const char* kCreateName = "Direct3DCreate9";
    static constexpr unsigned kSdkVersion = Platform::D3D9_SDK_VERSION;
    // The constant blend colour and its inverse.
    static constexpr int kBlendConstant = Platform::D3DBLEND_BLENDFACTOR;
    static constexpr int kBlendInvConstant = Platform::D3DBLEND_INVBLENDFACTOR;
    static constexpr bool kHasBlendFactor = true;
    // Texture behaviour that differs from Direct3D 8.
    static constexpr bool kUploadSetsFormat = true;
    static constexpr bool kDdsTakesLock = true;
    static constexpr bool kDdsFormatFirst = true;

    // Presenting at once: vertical sync is off until SetVSync.
    static void FillParams(Params& p, void* window, int w, int h)
    {
        FillWindowParams(p, window, w, h);
        p.presentationInterval = Platform::D3DPRESENT_INTERVAL_IMMEDIATE;
    }
    // The parameters of a window (also the retry of a failed full-screen reset).
    static void MakeWindowed(Params& p) { p.windowed = true; }
    static void SetVSyncInterval(Params& p, bool vsync)
    {
        p.presentationInterval = vsync ? Platform::D3DPRESENT_INTERVAL_ONE : Platform::D3DPRESENT_INTERVAL_IMMEDIATE;
    }
    static uint32_t Interval(const Params& p) { return p.presentationInterval; }

    static Platform::HResult SetVertexFormat(Device* d, uint32_t fvf) { return d->SetFVF(fvf); }
    static Platform::HResult SetSampler(Device* d, uint32_t stage, D3DSampler kind, uint32_t value)
    {
        static const Platform::D3DSamplerStateType kTypes[] = {Platform::D3DSAMP_MINFILTER, Platform::D3DSAMP_MAGFILTER,
                                                               Platform::D3DSAMP_ADDRESSU, Platform::D3DSAMP_ADDRESSV};
        return d->SetSamplerState(stage, kTypes[int(kind)], value);
    }
    static Platform::HResult CreateTexture(Device* d, int w, int h, uint32_t usage, Platform::D3DFormat format,
                                           Platform::D3DPool pool, Texture** out)
    {
        return d->CreateTexture(uint32_t(w), uint32_t(h), 1, usage, format, pool, out, nullptr);
    }
    static Platform::HResult CreateDepth(Device* d, int w, int h, Surface** out)
    {
        return d->CreateDepthStencilSurface(uint32_t(w), uint32_t(h), Platform::D3DFMT_D16,
                                            Platform::D3DMULTISAMPLE_NONE, 0, true, out, nullptr);
    }
    static Platform::HResult GetRenderTarget(Device* d, Surface** out) { return d->GetRenderTarget(0, out); }
    // Target 0 and the depth surface, one after the other.
    static Platform::HResult SetTargets(Device* d, Surface* target, Surface* depth)
    {
        const Platform::HResult r = d->SetRenderTarget(0, target);
        return Platform::Failed(r) ? r : d->SetDepthStencilSurface(depth);
    }
    // A system-memory surface of the target's size holding the target's pixels.
    static Platform::HResult ReadRenderTarget(Device* d, Surface* target, int w, int h, Surface** out)
    {
        Surface* copy = nullptr;
        Platform::HResult r = d->CreateOffscreenPlainSurface(uint32_t(w), uint32_t(h), Platform::D3DFMT_A8R8G8B8,
                                                             Platform::D3DPOOL_SYSTEMMEM, &copy, nullptr);
        if (!Platform::Failed(r))
            r = d->GetRenderTargetData(target, copy);
        if (Platform::Failed(r) && copy != nullptr) {
            copy->Release();
            copy = nullptr;
        }
        *out = copy;
        return r;
    }
    // The last fallback of a locked read names the whole surface.
    static const Platform::D3DRect* WholeLockRect(const Platform::D3DRect& whole) { return &whole; }
};

} // namespace Mivo
