// RunResourceScript: one script of resource calls (textures, locks, surfaces, Reset and what blocks it,
// releases in an awkward order) whose transcript must be the same on the recording fake and on OpenGL.
#pragma once

#include <string>
#include <vector>

#include "support/D3DShapes.h"

namespace Mivo::D3DTest {

// Runs resource calls on a new device drawing through gl (null: the recording fake) on window, and writes
// down every result, the pixels read and the live counts.
template <class Shape>
std::vector<std::string> RunResourceScript(GlApi* gl, void* window)
{
    std::vector<std::string> t;
    const D3DLiveCounts base = GetD3DLiveCounts();
    auto counts = [&] {
        const D3DLiveCounts c = GetD3DLiveCounts();
        t.push_back("counts " + std::to_string(c.mDirect3D - base.mDirect3D) + " " +
                    std::to_string(c.mDevices - base.mDevices) + " " + std::to_string(c.mTextures - base.mTextures) +
                    " " + std::to_string(c.mSurfaces - base.mSurfaces));
    };
    auto note = [&](const char* what, HResult r) { t.push_back(std::string(what) + " " + D3DResultName(r)); };
    D3DSetup setup;
    setup.mGl = gl;
    setup.mInjection = std::make_shared<D3DInjection>();
    setup.mInjection->PadPitches(8);
    // The same limit whatever the context offers.
    D3DCapsOverride limits;
    limits.mMaxTextureSize = 2048;
    setup.mInjection->OverrideCaps(limits);
    auto* d3d = Shape::Make(setup);
    typename Shape::Params params = Shape::MakeParams(window, 32, 16);
    typename Shape::Device* d = nullptr;
    note("device", Shape::CreateDevice(d3d, window, params, &d));
    counts();
    typename Shape::Texture *a = nullptr, *b = nullptr, *rt = nullptr, *bad = nullptr;
    note("managed", Shape::CreateTexture(d, 4, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &a));
    note("dxt", Shape::CreateTexture(d, 8, 8, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, &b));
    note("odd dxt", Shape::CreateTexture(d, 6, 8, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, &bad));
    note("managed target", Shape::CreateTexture(d, 8, 8, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                &bad));
    note("target", Shape::CreateTexture(d, 8, 8, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &rt));
    note("huge", Shape::CreateTexture(d, 4096, 8, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &bad));
    counts();
    D3DLockedRect locked;
    note("lock", a->LockRect(0, &locked, nullptr, 0));
    t.push_back("pitch " + std::to_string(locked.pitch));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch)[x] =
                0xFF000000u + uint32_t(y * 16 + x);
    note("unlock", a->UnlockRect(0));
    note("lock target", rt->LockRect(0, &locked, nullptr, 0));
    typename Shape::Surface *level = nullptr, *depth = nullptr;
    note("level", a->GetSurfaceLevel(0, &level));
    std::vector<uint32_t> pixels;
    D3DSurfaceDesc desc;
    level->GetDesc(&desc);
    note("copy out", CopyOut(level, desc, pixels));
    for (uint32_t p : pixels)
        t.push_back("pixel " + std::to_string(p & 0xFFFFFF));
    note("depth", Shape::CreateDepth(d, 8, 8, &depth));
    note("bind", d->SetTexture(0, a));
    counts();
    note("reset", d->Reset(&params));
    SafeRelease(depth);
    typename Shape::Surface* rtLevel = nullptr;
    note("rt level", rt->GetSurfaceLevel(0, &rtLevel));
    note("target to rt", Shape::SetTargets(d, rtLevel, nullptr));
    note("reset", d->Reset(&params));
    SafeRelease(rtLevel);
    SafeRelease(rt);
    note("reset", d->Reset(&params));
    note("cooperative", d->TestCooperativeLevel());
    counts();
    SafeRelease(level);
    SafeRelease(b);
    // Released after its device: the texture holds the core, and nothing of OpenGL is left behind.
    SafeRelease(d);
    SafeRelease(d3d);
    counts();
    SafeRelease(a);
    counts();
    return t;
}

} // namespace Mivo::D3DTest
