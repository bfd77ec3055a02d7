// Values and records of our Direct3D stand-in, shared by its Direct3D 9 and Direct3D 8 shapes. The renderer's
// translation table values, formats, flags and intervals are the ones the renderer sends; the rest is ours.
#pragma once

#include <cstdint>

#include "platform/HResult.h"

namespace Mivo::Platform {

// ---- results ----
constexpr HResult D3D_OK = 0;
constexpr HResult D3DERR_DEVICENOTRESET = static_cast<HResult>(0x88760869u);
constexpr HResult D3DERR_DEVICELOST = static_cast<HResult>(0x88760868u);
constexpr HResult D3DERR_INVALIDCALL = static_cast<HResult>(0x88760870u);
constexpr HResult D3DERR_NOTAVAILABLE = static_cast<HResult>(0x88760871u);
constexpr HResult D3DERR_NOTFOUND = static_cast<HResult>(0x88760872u);
constexpr HResult D3DERR_OUTOFVIDEOMEMORY = static_cast<HResult>(0x88760873u);

// The versions "Direct3DCreate9" and "Direct3DCreate8" accept.
constexpr unsigned D3D9_SDK_VERSION = 32;
constexpr unsigned D3D8_SDK_VERSION = 220;

// ---- device creation and presentation ----
constexpr uint32_t D3DADAPTER_DEFAULT = 0;

enum D3DDevType : uint32_t { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2 };

// Behaviour flags of CreateDevice (the renderer passes both: 0x24).
constexpr uint32_t D3DCREATE_MULTITHREADED = 0x4;
constexpr uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;

enum D3DSwapEffect : uint32_t { D3DSWAPEFFECT_DISCARD = 1, D3DSWAPEFFECT_FLIP = 2, D3DSWAPEFFECT_COPY = 3 };

constexpr uint32_t D3DPRESENT_INTERVAL_DEFAULT = 0;
constexpr uint32_t D3DPRESENT_INTERVAL_ONE = 1;
constexpr uint32_t D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

enum D3DMultiSampleType : uint32_t { D3DMULTISAMPLE_NONE = 0 };

// ---- formats, pools, usage, locks ----
constexpr uint32_t MakeFourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

enum D3DFormat : uint32_t {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_D24S8 = 75,
    D3DFMT_D16 = 80,
    D3DFMT_DXT5 = MakeFourCC('D', 'X', 'T', '5'),
};

enum D3DPool : uint32_t { D3DPOOL_DEFAULT = 0, D3DPOOL_MANAGED = 1, D3DPOOL_SYSTEMMEM = 2 };

constexpr uint32_t D3DUSAGE_RENDERTARGET = 0x1;
constexpr uint32_t D3DUSAGE_DEPTHSTENCIL = 0x2;

constexpr uint32_t D3DLOCK_READONLY = 0x10;
constexpr uint32_t D3DLOCK_DISCARD = 0x2000;

enum D3DResourceType : uint32_t { D3DRTYPE_SURFACE = 1, D3DRTYPE_TEXTURE = 3 };

// ---- drawing ----
constexpr uint32_t D3DCLEAR_TARGET = 0x1;
constexpr uint32_t D3DCLEAR_ZBUFFER = 0x2;
constexpr uint32_t D3DCLEAR_STENCIL = 0x4;

enum D3DPrimitiveType : uint32_t { D3DPT_LINELIST = 2, D3DPT_TRIANGLELIST = 4 };

// Flexible vertex format bits: a position, a diffuse colour, texture-coordinate sets (0x142 and 0x42 are the
// renderer's triangle and line formats).
constexpr uint32_t D3DFVF_XYZ = 0x2;
constexpr uint32_t D3DFVF_DIFFUSE = 0x40;
constexpr uint32_t D3DFVF_TEX1 = 0x100;
constexpr uint32_t D3DFVF_TEXCOUNT_MASK = 0xF00;
constexpr uint32_t D3DFVF_TEXCOUNT_SHIFT = 8;

enum D3DTransformStateType : uint32_t { D3DTS_WORLD = 1, D3DTS_VIEW = 2, D3DTS_PROJECTION = 3 };

// ---- render states ----
enum D3DRenderStateType : uint32_t {
    D3DRS_CULLMODE = 1,
    D3DRS_LIGHTING,
    D3DRS_SRCBLEND,
    D3DRS_DESTBLEND,
    D3DRS_FILLMODE,
    D3DRS_BLENDFACTOR, // Direct3D 9 only
    D3DRS_ALPHABLENDENABLE,
    D3DRS_ALPHATESTENABLE,
    D3DRS_ALPHAREF,
    D3DRS_ALPHAFUNC,
    D3DRS_COUNT_ // one past the last
};

enum D3DCull : uint32_t { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
enum D3DFillMode : uint32_t { D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3 };

enum D3DBlend : uint32_t {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    D3DBLEND_BLENDFACTOR = 14, // Direct3D 9 only
    D3DBLEND_INVBLENDFACTOR = 15,
};

enum D3DCmpFunc : uint32_t {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
};

// ---- texture stages and samplers ----
// Direct3D 8 sets filters and addressing as stage states; Direct3D 9 as sampler states.
enum D3DTextureStageStateType : uint32_t {
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1,
    D3DTSS_COLORARG2,
    D3DTSS_ALPHAOP,
    D3DTSS_ALPHAARG1,
    D3DTSS_ALPHAARG2,
    D3DTSS_TEXCOORDINDEX,
    D3DTSS_ADDRESSU, // Direct3D 8 only, from here on
    D3DTSS_ADDRESSV,
    D3DTSS_MAGFILTER,
    D3DTSS_MINFILTER,
    D3DTSS_COUNT_
};

enum D3DSamplerStateType : uint32_t {
    D3DSAMP_ADDRESSU = 1,
    D3DSAMP_ADDRESSV,
    D3DSAMP_MAGFILTER,
    D3DSAMP_MINFILTER,
    D3DSAMP_COUNT_
};

enum D3DTextureOp : uint32_t {
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
    D3DTOP_ADD = 7,
    D3DTOP_SUBTRACT = 10,
};

// Stage arguments: the diffuse colour, the previous stage's result, the stage's texture.
constexpr uint32_t D3DTA_DIFFUSE = 0;
constexpr uint32_t D3DTA_CURRENT = 1;
constexpr uint32_t D3DTA_TEXTURE = 2;

enum D3DTextureAddress : uint32_t { D3DTADDRESS_WRAP = 1, D3DTADDRESS_CLAMP = 3 };
enum D3DTextureFilterType : uint32_t { D3DTEXF_NONE = 0, D3DTEXF_POINT = 1, D3DTEXF_LINEAR = 2 };

// ---- capabilities ----
constexpr uint32_t D3DPTEXTURECAPS_POW2 = 0x2;
constexpr uint32_t D3DPTEXTURECAPS_NONPOW2CONDITIONAL = 0x100;

// ---- records ----
struct D3DRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct D3DPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct D3DLockedRect {
    int32_t pitch = 0;
    void* bits = nullptr;
};

struct D3DSurfaceDesc {
    D3DFormat format = D3DFMT_UNKNOWN;
    D3DResourceType type = D3DRTYPE_SURFACE;
    uint32_t usage = 0;
    D3DPool pool = D3DPOOL_DEFAULT;
    uint32_t width = 0;
    uint32_t height = 0;
};

struct D3DViewport {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

// Row vectors times the matrix: translation in the last row.
struct D3DMatrix {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

struct D3DColorValue {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

struct D3DMaterial {
    D3DColorValue diffuse;
    D3DColorValue ambient;
    D3DColorValue specular;
    D3DColorValue emissive;
    float power = 0.0f;
};

struct D3DPresentParameters9 {
    uint32_t backBufferWidth = 0; // 0 in a window: the window's size
    uint32_t backBufferHeight = 0;
    D3DFormat backBufferFormat = D3DFMT_UNKNOWN;
    uint32_t backBufferCount = 0;
    D3DMultiSampleType multiSampleType = D3DMULTISAMPLE_NONE;
    uint32_t multiSampleQuality = 0;
    D3DSwapEffect swapEffect = D3DSWAPEFFECT_DISCARD;
    void* deviceWindow = nullptr; // an OpenGL-capable SDL_Window*
    bool windowed = false;
    bool enableAutoDepthStencil = false;
    D3DFormat autoDepthStencilFormat = D3DFMT_UNKNOWN;
    uint32_t flags = 0;
    uint32_t fullScreenRefreshRateInHz = 0;
    uint32_t presentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
};

struct D3DPresentParameters8 {
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    D3DFormat backBufferFormat = D3DFMT_UNKNOWN;
    uint32_t backBufferCount = 0;
    D3DMultiSampleType multiSampleType = D3DMULTISAMPLE_NONE;
    D3DSwapEffect swapEffect = D3DSWAPEFFECT_DISCARD;
    void* deviceWindow = nullptr;
    bool windowed = false;
    bool enableAutoDepthStencil = false;
    D3DFormat autoDepthStencilFormat = D3DFMT_UNKNOWN;
    uint32_t flags = 0;
    uint32_t fullScreenRefreshRateInHz = 0;
    // Must stay DEFAULT in a window.
    uint32_t fullScreenPresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
};

// What the renderer reads of the capabilities; the two versions carry the same members.
struct D3DCaps {
    D3DDevType deviceType = D3DDEVTYPE_HAL;
    uint32_t adapterOrdinal = 0;
    uint32_t textureCaps = 0;
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    uint32_t maxTextureBlendStages = 0;
    uint32_t maxSimultaneousTextures = 0;
    uint32_t presentationIntervals = 0;
};
using D3DCaps9 = D3DCaps;
using D3DCaps8 = D3DCaps;

} // namespace Mivo::Platform
