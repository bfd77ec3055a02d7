// The Direct3D 9 shape of our Direct3D stand-in: the object, device, texture and surface with the calls the
// renderer's Direct3D 9 back end makes; reached by name as "d3d9.dll" / "Direct3DCreate9" in the library table.
#pragma once

#include <cstdint>

#include "platform/Direct3DTypes.h"

namespace Mivo::Platform {

// Every object is reference counted: Release drops one reference and the last one frees it.
class IDirect3DSurface9 {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    virtual HResult GetDesc(D3DSurfaceDesc* desc) = 0;
    // rect null: the whole surface. Lockable surfaces only (managed textures, system-memory surfaces).
    virtual HResult LockRect(D3DLockedRect* locked, const D3DRect* rect, uint32_t flags) = 0;
    virtual HResult UnlockRect() = 0;

protected:
    virtual ~IDirect3DSurface9() = default;
};

class IDirect3DTexture9 {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    virtual uint32_t GetLevelCount() = 0;
    virtual HResult GetLevelDesc(uint32_t level, D3DSurfaceDesc* desc) = 0;
    // The level's surface; it holds a reference to the texture.
    virtual HResult GetSurfaceLevel(uint32_t level, IDirect3DSurface9** surface) = 0;
    virtual HResult LockRect(uint32_t level, D3DLockedRect* locked, const D3DRect* rect, uint32_t flags) = 0;
    virtual HResult UnlockRect(uint32_t level) = 0;
    // A managed texture goes to the device now rather than at its first draw.
    virtual void PreLoad() = 0;

protected:
    virtual ~IDirect3DTexture9() = default;
};

class IDirect3DDevice9 {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

    virtual HResult TestCooperativeLevel() = 0;
    virtual HResult Reset(D3DPresentParameters9* parameters) = 0;
    // Only whole back buffers: every argument null.
    virtual HResult Present(const D3DRect* source, const D3DRect* dest, void* window, const void* dirtyRegion) = 0;
    virtual HResult GetDeviceCaps(D3DCaps9* caps) = 0;

    virtual HResult BeginScene() = 0;
    virtual HResult EndScene() = 0;
    virtual HResult Clear(uint32_t count, const D3DRect* rects, uint32_t flags, uint32_t argb, float z,
                          uint32_t stencil) = 0;
    virtual HResult SetViewport(const D3DViewport* viewport) = 0;
    virtual HResult GetViewport(D3DViewport* viewport) = 0;
    virtual HResult SetTransform(D3DTransformStateType state, const D3DMatrix* matrix) = 0;
    virtual HResult GetTransform(D3DTransformStateType state, D3DMatrix* matrix) = 0;
    virtual HResult SetMaterial(const D3DMaterial* material) = 0;
    virtual HResult GetMaterial(D3DMaterial* material) = 0;
    virtual HResult SetRenderState(D3DRenderStateType state, uint32_t value) = 0;
    virtual HResult GetRenderState(D3DRenderStateType state, uint32_t* value) = 0;
    virtual HResult SetTextureStageState(uint32_t stage, D3DTextureStageStateType type, uint32_t value) = 0;
    virtual HResult GetTextureStageState(uint32_t stage, D3DTextureStageStateType type, uint32_t* value) = 0;
    virtual HResult SetSamplerState(uint32_t sampler, D3DSamplerStateType type, uint32_t value) = 0;
    virtual HResult GetSamplerState(uint32_t sampler, D3DSamplerStateType type, uint32_t* value) = 0;
    // The device holds a reference to a bound texture until it is unbound or the device is reset.
    virtual HResult SetTexture(uint32_t stage, IDirect3DTexture9* texture) = 0;
    virtual HResult SetFVF(uint32_t fvf) = 0;
    virtual HResult GetFVF(uint32_t* fvf) = 0;
    virtual HResult DrawPrimitiveUP(D3DPrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                    uint32_t stride) = 0;

    virtual HResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFormat format,
                                  D3DPool pool, IDirect3DTexture9** texture, void* sharedHandle) = 0;
    virtual HResult GetRenderTarget(uint32_t index, IDirect3DSurface9** surface) = 0;
    virtual HResult SetRenderTarget(uint32_t index, IDirect3DSurface9* surface) = 0;
    virtual HResult GetDepthStencilSurface(IDirect3DSurface9** surface) = 0;
    virtual HResult SetDepthStencilSurface(IDirect3DSurface9* surface) = 0;
    virtual HResult CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFormat format,
                                              D3DMultiSampleType multiSample, uint32_t quality, bool discard,
                                              IDirect3DSurface9** surface, void* sharedHandle) = 0;
    virtual HResult CreateOffscreenPlainSurface(uint32_t width, uint32_t height, D3DFormat format, D3DPool pool,
                                                IDirect3DSurface9** surface, void* sharedHandle) = 0;
    // Copies a render target (the back buffer or a render-target texture's surface) into a system-memory
    // surface of the same size and format, top row first.
    virtual HResult GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* dest) = 0;

protected:
    virtual ~IDirect3DDevice9() = default;
};

class IDirect3D9 {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    // Adapter 0, a HAL device on the parameters' window (else the focus window), which must be able to carry
    // an OpenGL context.
    virtual HResult CreateDevice(uint32_t adapter, D3DDevType type, void* focusWindow, uint32_t behaviourFlags,
                                 D3DPresentParameters9* parameters, IDirect3DDevice9** device) = 0;
    virtual HResult GetDeviceCaps(uint32_t adapter, D3DDevType type, D3DCaps9* caps) = 0;

protected:
    virtual ~IDirect3D9() = default;
};

// The library's entry point: null for any SDK version but 32.
using Direct3DCreate9Func = IDirect3D9* (*)(unsigned sdkVersion);
IDirect3D9* Direct3DCreate9(unsigned sdkVersion);

} // namespace Mivo::Platform
