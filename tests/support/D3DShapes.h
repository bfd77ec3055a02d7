// D3DShapes: the Direct3D 9 and Direct3D 8 shapes of our Direct3D stand-in behind one set of helpers, so a
// test written once runs against both (typed tests over Shape9 and Shape8).
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/D3DStandIn.h"
#include "platform/Direct3D8.h"
#include "platform/Direct3D9.h"

namespace Mivo::D3DTest {

using namespace Mivo::Platform;

// The pixels of a lockable surface, rows without padding.
template <class Surface>
HResult CopyOut(Surface* s, const D3DSurfaceDesc& desc, std::vector<uint32_t>& out)
{
    D3DLockedRect locked;
    // A failed lock returns here with out untouched and nothing left to unlock.
    const HResult r = s->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    if (r != D3D_OK)
        return r;
    // One uint32_t stands for one pixel, so the surface must use a format of four bytes a pixel.
    out.resize(size_t(desc.width) * desc.height);
    // The lock's pitch may be wider than a row, so rows are copied one by one. With a width of 4
    // and a pitch of 24, row 1 is read from byte 24 and lands at out[4]; one copy of the whole
    // block would carry the 8 padding bytes into the pixels.
    for (uint32_t y = 0; y < desc.height; ++y)
        std::memcpy(&out[size_t(y) * desc.width], static_cast<uint8_t*>(locked.bits) + size_t(y) * locked.pitch,
                    size_t(desc.width) * 4);
    // The unlock's own result is the answer, so out is already filled even when this reports an
    // error.
    return s->UnlockRect();
}

// The parameters the renderer fills in either shape: a window, the automatic D24S8 depth surface.
template <class Params>
Params WindowParams(void* window, int w, int h)
{
    // Both parameter structs spell these fields alike, which lets one template fill either. The
    // presentation interval is named differently in each, so the shapes set it themselves.
    Params p;
    p.backBufferWidth = uint32_t(w);
    p.backBufferHeight = uint32_t(h);
    p.backBufferFormat = D3DFMT_X8R8G8B8;
    p.swapEffect = D3DSWAPEFFECT_FLIP;
    p.deviceWindow = window;
    p.windowed = true;
    // The depth format below counts only while this flag is on.
    p.enableAutoDepthStencil = true;
    p.autoDepthStencilFormat = D3DFMT_D24S8;
    return p;
}

// Releases through a pointer and clears it.
template <class T>
void SafeRelease(T*& p)
{
    // Null is accepted so that cleanup can run after a creation that failed. Clearing the caller's
    // pointer makes a second call on it do nothing.
    if (p != nullptr)
        p->Release();
    p = nullptr;
}

// Shape9 and Shape8 offer the same aliases and static functions with matching parameters, so a
// test template names only Shape::. A helper added to one must be added to the other, or tests
// that use it compile for one shape only.
struct Shape9 {
    using Object = IDirect3D9;
    using Device = IDirect3DDevice9;
    using Texture = IDirect3DTexture9;
    using Surface = IDirect3DSurface9;
    using Params = D3DPresentParameters9;
    static constexpr const char* kName = "9";

    static Object* Make(const D3DSetup& setup) { return CreateDirect3D9(setup); }

    // Presenting at once, as the renderer starts.
    static Params MakeParams(void* window, int w, int h)
    {
        Params p = WindowParams<Params>(window, w, h);
        p.presentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        return p;
    }
    // Only the parameters change here; a device sees them once they are passed to CreateDevice or
    // Reset.
    static void SetFullscreen(Params& p, bool fullscreen)
    {
        p.windowed = !fullscreen;
        p.presentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    }
    static HResult CreateDevice(Object* d3d, void* window, Params& p, Device** device)
    {
        return d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, 0x24, &p, device);
    }
    static HResult CreateTexture(Device* d, int w, int h, uint32_t usage, D3DFormat format, D3DPool pool,
                                 Texture** t)
    {
        // The level count of 1 asks for a single level; 0 would ask for the whole mipmap chain.
        return d->CreateTexture(uint32_t(w), uint32_t(h), 1, usage, format, pool, t, nullptr);
    }
    static HResult CreateDepth(Device* d, int w, int h, Surface** s)
    {
        return d->CreateDepthStencilSurface(uint32_t(w), uint32_t(h), D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, true, s,
                                            nullptr);
    }
    static HResult GetRenderTarget(Device* d, Surface** s) { return d->GetRenderTarget(0, s); }
    // Direct3D 9 binds colour and depth in separate calls. If the target is refused, the depth
    // surface stays as it was and that error is returned; if only the depth is refused, the new
    // target remains bound.
    static HResult SetTargets(Device* d, Surface* target, Surface* depth)
    {
        const HResult r = d->SetRenderTarget(0, target);
        return r != D3D_OK ? r : d->SetDepthStencilSurface(depth);
    }
    static HResult SetVertexFormat(Device* d, uint32_t fvf) { return d->SetFVF(fvf); }
    // Both filters get the same value, so GetFilter can read back the minifying one for the pair.
    // The result returned is that of the second call.
    static HResult SetFilters(Device* d, uint32_t stage, uint32_t filter)
    {
        d->SetSamplerState(stage, D3DSAMP_MINFILTER, filter);
        return d->SetSamplerState(stage, D3DSAMP_MAGFILTER, filter);
    }
    static HResult SetAddressing(Device* d, uint32_t stage, uint32_t address)
    {
        d->SetSamplerState(stage, D3DSAMP_ADDRESSU, address);
        return d->SetSamplerState(stage, D3DSAMP_ADDRESSV, address);
    }
    static HResult GetFilter(Device* d, uint32_t stage, uint32_t* value)
    {
        return d->GetSamplerState(stage, D3DSAMP_MINFILTER, value);
    }
    // A system-memory copy of a render target, as the renderer reads one back.
    static HResult ReadTarget(Device* d, Surface* target, std::vector<uint32_t>& out)
    {
        D3DSurfaceDesc desc;
        target->GetDesc(&desc);
        Surface* copy = nullptr;
        // GetRenderTargetData needs a system-memory surface of the target's own size and format,
        // so the copy is made from its description.
        HResult r = d->CreateOffscreenPlainSurface(desc.width, desc.height, desc.format, D3DPOOL_SYSTEMMEM, &copy,
                                                   nullptr);
        // Each step runs only if the one before succeeded, so r ends up holding the first failure.
        if (r == D3D_OK)
            r = d->GetRenderTargetData(target, copy);
        if (r == D3D_OK)
            r = CopyOut(copy, desc, out);
        // Reached on every path; copy is still null if its creation failed, which SafeRelease
        // allows.
        SafeRelease(copy);
        return r;
    }

};

struct Shape8 {
    using Object = IDirect3D8;
    using Device = IDirect3DDevice8;
    using Texture = IDirect3DTexture8;
    using Surface = IDirect3DSurface8;
    using Params = D3DPresentParameters8;
    static constexpr const char* kName = "8";

    static Object* Make(const D3DSetup& setup) { return CreateDirect3D8(setup); }

    // A window keeps the default interval.
    static Params MakeParams(void* window, int w, int h) { return WindowParams<Params>(window, w, h); }
    // Direct3D 8 takes only the default interval for a windowed device, so going back to a window
    // must also undo the immediate interval set for full screen.
    static void SetFullscreen(Params& p, bool fullscreen)
    {
        p.windowed = !fullscreen;
        p.fullScreenPresentationInterval = fullscreen ? D3DPRESENT_INTERVAL_IMMEDIATE : D3DPRESENT_INTERVAL_DEFAULT;
    }
    static HResult CreateDevice(Object* d3d, void* window, Params& p, Device** device)
    {
        return d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, 0x24, &p, device);
    }
    static HResult CreateTexture(Device* d, int w, int h, uint32_t usage, D3DFormat format, D3DPool pool,
                                 Texture** t)
    {
        return d->CreateTexture(uint32_t(w), uint32_t(h), 1, usage, format, pool, t);
    }
    static HResult CreateDepth(Device* d, int w, int h, Surface** s)
    {
        return d->CreateDepthStencilSurface(uint32_t(w), uint32_t(h), D3DFMT_D16, D3DMULTISAMPLE_NONE, s);
    }
    static HResult GetRenderTarget(Device* d, Surface** s) { return d->GetRenderTarget(s); }
    static HResult SetTargets(Device* d, Surface* target, Surface* depth) { return d->SetRenderTarget(target, depth); }
    // Direct3D 8 has no separate call for vertex formats: the vertex shader call accepts a format
    // code in place of a shader handle.
    static HResult SetVertexFormat(Device* d, uint32_t fvf) { return d->SetVertexShader(fvf); }
    // Filters and addressing are texture stage states in Direct3D 8, where Direct3D 9 keeps them
    // as sampler states.
    static HResult SetFilters(Device* d, uint32_t stage, uint32_t filter)
    {
        d->SetTextureStageState(stage, D3DTSS_MINFILTER, filter);
        return d->SetTextureStageState(stage, D3DTSS_MAGFILTER, filter);
    }
    static HResult SetAddressing(Device* d, uint32_t stage, uint32_t address)
    {
        d->SetTextureStageState(stage, D3DTSS_ADDRESSU, address);
        return d->SetTextureStageState(stage, D3DTSS_ADDRESSV, address);
    }
    static HResult GetFilter(Device* d, uint32_t stage, uint32_t* value)
    {
        return d->GetTextureStageState(stage, D3DTSS_MINFILTER, value);
    }
    static HResult ReadTarget(Device* d, Surface* target, std::vector<uint32_t>& out)
    {
        D3DSurfaceDesc desc;
        target->GetDesc(&desc);
        Surface* copy = nullptr;
        // Image surfaces live in system memory, so no pool is named. CopyRects does not convert
        // formats, hence the target's own format.
        HResult r = d->CreateImageSurface(desc.width, desc.height, desc.format, &copy);
        // No rectangles and a count of 0 copy the whole surface.
        if (r == D3D_OK)
            r = d->CopyRects(target, nullptr, 0, copy, nullptr);
        if (r == D3D_OK)
            r = CopyOut(copy, desc, out);
        SafeRelease(copy);
        return r;
    }
};

} // namespace Mivo::D3DTest
