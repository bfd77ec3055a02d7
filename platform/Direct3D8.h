// The Direct3D 8 shape of our Direct3D stand-in, served by the same device core as the Direct3D 9 one; reached
// by name as "d3d8.dll" / "Direct3DCreate8" in the library table.
#pragma once

#include <cstdint>

#include "platform/Direct3DTypes.h"

namespace Mivo::Platform {

class IDirect3DSurface8 {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    virtual HResult GetDesc(D3DSurfaceDesc* desc) = 0;
    // rect null: the whole surface.
    virtual HResult LockRect(D3DLockedRect* locked, const D3DRect* rect, uint32_t flags) = 0;
    virtual HResult UnlockRect() = 0;

protected:
    virtual ~IDirect3DSurface8() = default;
};

class IDirect3DTexture8 {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    virtual uint32_t GetLevelCount() = 0;
    virtual HResult GetLevelDesc(uint32_t level, D3DSurfaceDesc* desc) = 0;
    virtual HResult GetSurfaceLevel(uint32_t level, IDirect3DSurface8** surface) = 0;
    virtual HResult LockRect(uint32_t level, D3DLockedRect* locked, const D3DRect* rect, uint32_t flags) = 0;
    virtual HResult UnlockRect(uint32_t level) = 0;
    // A managed texture goes to the device now rather than at its first draw.
    virtual void PreLoad() = 0;

protected:
    virtual ~IDirect3DTexture8() = default;
};

// Where it differs from Direct3D 9: SetVertexShader takes the vertex format, the render target and depth surface
// are set in one call, image surfaces and CopyRects read render targets back, filters and addressing are stage
// states, and there is no blend factor and no sampler state.
class IDirect3DDevice8 {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

    virtual HResult TestCooperativeLevel() = 0;
    virtual HResult Reset(D3DPresentParameters8* parameters) = 0;
    virtual HResult Present(const D3DRect* source, const D3DRect* dest, void* window, const void* dirtyRegion) = 0;
    virtual HResult GetDeviceCaps(D3DCaps8* caps) = 0;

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
    virtual HResult SetTexture(uint32_t stage, IDirect3DTexture8* texture) = 0;
    // The vertex format (0x142, 0x42), as Direct3D 8 selects it.
    virtual HResult SetVertexShader(uint32_t fvf) = 0;
    virtual HResult GetVertexShader(uint32_t* fvf) = 0;
    virtual HResult DrawPrimitiveUP(D3DPrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                    uint32_t stride) = 0;

    virtual HResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFormat format,
                                  D3DPool pool, IDirect3DTexture8** texture) = 0;
    // A system-memory surface that can be locked.
    virtual HResult CreateImageSurface(uint32_t width, uint32_t height, D3DFormat format,
                                       IDirect3DSurface8** surface) = 0;
    // Copies rectangles (null: the whole source) to points of the destination (null: the same places). The
    // source may be a render target; the destination is a surface in memory of the same format.
    virtual HResult CopyRects(IDirect3DSurface8* source, const D3DRect* rects, uint32_t count,
                              IDirect3DSurface8* dest, const D3DPoint* points) = 0;
    virtual HResult GetRenderTarget(IDirect3DSurface8** surface) = 0;
    // A null target keeps the current one; a null depth surface draws without depth.
    virtual HResult SetRenderTarget(IDirect3DSurface8* renderTarget, IDirect3DSurface8* depthStencil) = 0;
    virtual HResult GetDepthStencilSurface(IDirect3DSurface8** surface) = 0;
    virtual HResult CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFormat format,
                                              D3DMultiSampleType multiSample, IDirect3DSurface8** surface) = 0;

protected:
    virtual ~IDirect3DDevice8() = default;
};

class IDirect3D8 {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    virtual HResult CreateDevice(uint32_t adapter, D3DDevType type, void* focusWindow, uint32_t behaviourFlags,
                                 D3DPresentParameters8* parameters, IDirect3DDevice8** device) = 0;
    virtual HResult GetDeviceCaps(uint32_t adapter, D3DDevType type, D3DCaps8* caps) = 0;

protected:
    virtual ~IDirect3D8() = default;
};

// The library's entry point: null for any SDK version but 220.
using Direct3DCreate8Func = IDirect3D8* (*)(unsigned sdkVersion);
IDirect3D8* Direct3DCreate8(unsigned sdkVersion);

} // namespace Mivo::Platform
