// The bodies of D3DRendererT, included only by the files that instantiate it for one interface version
// (D3D9Renderer.cpp, D3D8Renderer.cpp).
#pragma once

#include <algorithm>
#include <cstring>

#include "Renderer/Renderer/DirectX/D3DImage.h"
#include "Renderer/Renderer/DirectX/D3DRenderer.h"
#include "Renderer/Renderer/DirectX/D3DTextureT.h"
#include "Renderer/Renderer/OsData.h"
#include "graphics/RendererChoice.h"
#include "platform/LibraryTable.h"

namespace Mivo {

namespace D3DDetail {

// Turns the renderer's calls into fixed-function Direct3D, with Api supplying what differs between
// the interface versions. State setters compare a value with its cache and send it on a change;
// the Send methods write without that comparison, which lets a new or reset device be filled again
// from the caches. Quads are built in memory, clipped if clipping is on, scaled to the screen and
// drawn straight from there, without vertex buffers. BeginFrame takes the renderer lock and
// EndFrame gives it back, so a frame's drawing belongs between the two. Nothing reaches the device
// until Init has created one.
inline Platform::D3DMatrix ToD3D(const cMatrix4x4& m)
{
    Platform::D3DMatrix out;
    std::memcpy(out.m, m.m, sizeof(out.m));
    return out;
}

// The upper end is excluded: with size 5, 4 passes while 5 and -1 do not. Callers test before
// indexing a table because the caches may hold values outside it.
inline bool InTable(int value, int size)
{
    return value >= 0 && value < size;
}

} // namespace D3DDetail

// Each table is indexed by the renderer's own constant and holds the Direct3D value, so the order
// of the entries has to follow those constants: operation 1 is sent as D3DTOP_ADD.
template <class Api>
D3DRendererT<Api>::D3DRendererT()
{
    using namespace Platform;
    const int ops[5] = {D3DTOP_MODULATE, D3DTOP_ADD, D3DTOP_SUBTRACT, D3DTOP_SELECTARG1, D3DTOP_SELECTARG2};
    std::copy(ops, ops + 5, mOpTable);
    // The last two entries come from Api. The senders skip a negative entry, so that is how a
    // factor can be marked as having no counterpart.
    const int blends[12] = {D3DBLEND_ZERO,         D3DBLEND_ONE,        D3DBLEND_SRCCOLOR,  D3DBLEND_INVSRCCOLOR,
                            D3DBLEND_SRCALPHA,     D3DBLEND_INVSRCALPHA, D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA,
                            D3DBLEND_DESTCOLOR,    D3DBLEND_INVDESTCOLOR, Api::kBlendConstant, Api::kBlendInvConstant};
    std::copy(blends, blends + 12, mBlendTable);
    mWrapTable[0] = D3DTADDRESS_WRAP, mWrapTable[1] = D3DTADDRESS_CLAMP;
    // Filters 0 and 1 both become point sampling, so a change between them alters the cache but
    // not the picture.
    mFilterTable[0] = D3DTEXF_POINT, mFilterTable[1] = D3DTEXF_POINT, mFilterTable[2] = D3DTEXF_LINEAR;
    const int funcs[8] = {D3DCMP_NEVER,   D3DCMP_LESS,     D3DCMP_EQUAL,        D3DCMP_LESSEQUAL,
                          D3DCMP_GREATER, D3DCMP_NOTEQUAL, D3DCMP_GREATEREQUAL, D3DCMP_ALWAYS};
    std::copy(funcs, funcs + 8, mAlphaFuncTable);
    // The quad layout's corners, as the scratch quad is always written.
    const float us[6] = {0, 1, 0, 1, 1, 0}, vs[6] = {0, 0, 1, 0, 1, 1};
    // Gives the corners (0,0), (1,0), (0,1) and (1,0), (1,1), (0,1): two triangles that share the
    // diagonal from top right to bottom left.
    for (int i = 0; i < 6; ++i) {
        mQuadScratch[i].mU = us[i];
        mQuadScratch[i].mV = vs[i];
    }
}

template <class Api>
D3DRendererT<Api>::~D3DRendererT() = default;

// Tells a setter whether to send, and stores the new value before it answers. Setting an alpha
// reference of 128 over 0 gives true once, and a repeat gives false. With no device or a lost one
// the cache stays untouched too, so a setting made then is dropped and the next reset sends the
// older value.
template <class Api>
template <class T>
bool D3DRendererT<Api>::Changes(T& cache, T value)
{
    if (mDevice == nullptr || cache == value || mDeviceLost)
        return false;
    cache = value;
    return true;
}

// The smaller of what the card can blend at once and what the caches have room for. It is 0
// without a device, which turns the loops over the stages into no-ops.
template <class Api>
int D3DRendererT<Api>::GetStageCount() const
{
    if (mDevice == nullptr)
        return 0;
    return std::min(int(mCaps.maxSimultaneousTextures), kMaxTextureStages);
}

// Answers from the cache without asking the device. The range is that of the cache array, not of
// the card's stages, and the pointer is returned without an added reference.
template <class Api>
typename Api::Texture* D3DRendererT<Api>::GetBoundTexture(int stage) const
{
    return IsTextureStageInRange(stage, kMaxTextureStages) ? mStages[stage].mTexture : nullptr;
}

// ---- sending ----

template <class Api>
void D3DRendererT<Api>::SendRenderState(Platform::D3DRenderStateType state, uint32_t value)
{
    // There is no test for a device here, so callers must have made sure of one.
    mDevice->SetRenderState(state, value);
}

template <class Api>
void D3DRendererT<Api>::SendSampler(int stage, D3DSampler kind, int value)
{
    // Filters have three table entries and address modes two, so the kind decides both the table
    // and its limit.
    const bool filter = kind == D3DSampler::MinFilter || kind == D3DSampler::MagFilter;
    // A value without a Direct3D counterpart stays in the cache only.
    if (filter ? !D3DDetail::InTable(value, 3) : !D3DDetail::InTable(value, 2))
        return;
    Api::SetSampler(mDevice, uint32_t(stage), kind, uint32_t(filter ? mFilterTable[value] : mWrapTable[value]));
}

template <class Api>
void D3DRendererT<Api>::SendColorOp(int stage, int op)
{
    if (D3DDetail::InTable(op, 5))
        mDevice->SetTextureStageState(uint32_t(stage), Platform::D3DTSS_COLOROP, uint32_t(mOpTable[op]));
}

template <class Api>
void D3DRendererT<Api>::SendAlphaOp(int stage, int op)
{
    if (D3DDetail::InTable(op, 5))
        mDevice->SetTextureStageState(uint32_t(stage), Platform::D3DTSS_ALPHAOP, uint32_t(mOpTable[op]));
}

template <class Api>
void D3DRendererT<Api>::SendTransform(Platform::D3DTransformStateType state, const cMatrix4x4& m)
{
    const Platform::D3DMatrix d = D3DDetail::ToD3D(m);
    mDevice->SetTransform(state, &d);
}

template <class Api>
void D3DRendererT<Api>::SendViewport(int x, int y, int w, int h)
{
    // Negative values are raised to 0 before the conversion, since -1 as an unsigned number would
    // be 4294967295.
    Platform::D3DViewport v;
    v.x = uint32_t(std::max(x, 0));
    v.y = uint32_t(std::max(y, 0));
    v.width = uint32_t(std::max(w, 0));
    v.height = uint32_t(std::max(h, 0));
    v.minZ = 0.0f;
    v.maxZ = 1.0f;
    mDevice->SetViewport(&v);
}

// Triangles and lines use different vertex layouts, so each draw selects its own here; a run of
// draws of one kind sends the format once.
template <class Api>
void D3DRendererT<Api>::SelectVertexFormat(uint32_t fvf)
{
    if (fvf == mVertexFormat || mDeviceLost)
        return;
    mVertexFormat = fvf;
    Api::SetVertexFormat(mDevice, fvf);
}

// Sends everything cached for one stage, changed or not. It is meant for a device whose states are
// at their defaults, after creation or a reset, when comparing with the caches would wrongly find
// nothing to do.
template <class Api>
void D3DRendererT<Api>::SendStageStates(int stage)
{
    using namespace Platform;
    const StageCache& s = mStages[stage];
    const uint32_t n = uint32_t(stage);
    SendSampler(stage, D3DSampler::MinFilter, s.mMinFilter);
    SendSampler(stage, D3DSampler::MagFilter, s.mMagFilter);
    SendSampler(stage, D3DSampler::AddressU, s.mWrapU);
    SendSampler(stage, D3DSampler::AddressV, s.mWrapV);
    if (D3DDetail::InTable(s.mTexCoordIndex, kMaxTextureStages))
        mDevice->SetTextureStageState(n, D3DTSS_TEXCOORDINDEX, uint32_t(s.mTexCoordIndex));
    SendColorOp(stage, s.mColorOp);
    // Argument 1 is the result of the stage before (the vertex colour at stage 0) and argument 2
    // the texture. The operations depend on this order: SELECTARG1 passes the earlier colour
    // through, SELECTARG2 takes the texture alone, and SUBTRACT takes the texture away from the
    // earlier colour.
    mDevice->SetTextureStageState(n, D3DTSS_COLORARG1, D3DTA_CURRENT);
    mDevice->SetTextureStageState(n, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    SendAlphaOp(stage, s.mAlphaOp);
    mDevice->SetTextureStageState(n, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    mDevice->SetTextureStageState(n, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    mDevice->SetTexture(n, s.mTexture);
}

// Sends the cached states that belong to no stage. Values outside their table or without a
// counterpart are left out, and the device then keeps what it had.
template <class Api>
void D3DRendererT<Api>::SendScalarStates()
{
    using namespace Platform;
    mDevice->SetMaterial(mMaterial != nullptr ? mMaterial : &DefaultD3DMaterial());
    if (D3DDetail::InTable(mSrcBlend, 12) && mBlendTable[mSrcBlend] >= 0)
        SendRenderState(D3DRS_SRCBLEND, uint32_t(mBlendTable[mSrcBlend]));
    if (D3DDetail::InTable(mDstBlend, 12) && mBlendTable[mDstBlend] >= 0)
        SendRenderState(D3DRS_DESTBLEND, uint32_t(mBlendTable[mDstBlend]));
    // Direct3D counts its fill modes from 1, so mode 2 goes out as 3, which is D3DFILL_SOLID.
    if (D3DDetail::InTable(mFillMode, 3))
        SendRenderState(D3DRS_FILLMODE, uint32_t(mFillMode + 1));
    if (Api::kHasBlendFactor)
        SendRenderState(D3DRS_BLENDFACTOR, uint32_t(mBlendFactor));
    SendRenderState(D3DRS_ALPHABLENDENABLE, mBlendEnabled ? 1 : 0);
    SendRenderState(D3DRS_LIGHTING, mLighting ? 1 : 0);
    SendRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    SendRenderState(D3DRS_ALPHATESTENABLE, mAlphaTestEnabled ? 1 : 0);
    SendRenderState(D3DRS_ALPHAREF, uint32_t(mAlphaRef));
    if (D3DDetail::InTable(mAlphaFunc, 8))
        SendRenderState(D3DRS_ALPHAFUNC, uint32_t(mAlphaFuncTable[mAlphaFunc]));
    // Goes to the device directly, because SelectVertexFormat would compare the cached format with
    // itself and send nothing.
    Api::SetVertexFormat(mDevice, mVertexFormat);
}

// ---- device ----

template <class Api>
bool D3DRendererT<Api>::Init(OsData* data, int width, int height)
{
    using namespace Platform;
    // The cast also gives null for null data. A renderer that already holds a Direct3D object is
    // refused, so a second Init needs a Shutdown in between.
    OsWinData* win = dynamic_cast<OsWinData*>(data);
    if (win == nullptr || win->mWindow == nullptr || mD3D != nullptr)
        return false;
    // The main loop gives the window the keyboard focus before it starts the renderer.
    const LibraryHandle library = GetDirect3DLibrary();
    if (library == nullptr)
        return false;
    // The creation function is looked up by name in the loaded library. From here on a failure has
    // to give the library back, and the object as well once it exists, so that Init can be tried
    // again.
    auto create = reinterpret_cast<typename Api::CreateFunction>(GetProcAddress(library, Api::kCreateName));
    mD3D = create != nullptr ? create(Api::kSdkVersion) : nullptr;
    if (mD3D == nullptr) {
        FreeDirect3DLibrary();
        return false;
    }
    mWindow = win->mWindow;
    Api::FillParams(mParams, mWindow, width, height);
    mVSync = false;
    // Software vertex processing asks nothing of the card's transform unit, and the multithreaded
    // flag makes Direct3D guard the device's calls when they come from several threads.
    if (Failed(mD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mWindow,
                                  D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED, &mParams,
                                  &mDevice)) ||
        mDevice == nullptr) {
        mDevice = nullptr;
        mD3D->Release();
        mD3D = nullptr;
        FreeDirect3DLibrary();
        return false;
    }
    mViewportX = 0;
    mViewportY = 0;
    mViewportWidth = width;
    mViewportHeight = height;
    SendRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    SetupOrtho(width, height);
    SetupPerspective(45.0f, width, height);
    mProjectionKind = 0;
    Use2DProjection();
    mWorldIndex = 0;
    mWorldStack[0] = cMatrix4x4();
    SendTransform(D3DTS_WORLD, mWorldStack[0]);
    mView = cMatrix4x4();
    SendTransform(D3DTS_VIEW, mView);
    SendRenderState(D3DRS_LIGHTING, 0);
    // The capabilities must be in place before ResetDeviceStates: with the cleared ones
    // GetStageCount gives 0 and no stage would be set up.
    mCaps = D3DCaps();
    mD3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &mCaps);
    ResetDeviceStates();
    return true;
}

// Changes the caches only. Until the values are sent, caches and device may disagree and the
// setters would skip needed calls, so a full send has to follow, as in ResetDeviceStates.
template <class Api>
void D3DRendererT<Api>::FillDefaultCaches()
{
    for (int stage = 0; stage < GetStageCount(); ++stage) {
        StageCache& s = mStages[stage];
        s.mMinFilter = s.mMagFilter = FILTER_POINT;
        s.mWrapU = s.mWrapV = WRAP_CLAMP;
        s.mTexCoordIndex = 0;
        s.mColorOp = s.mAlphaOp = STAGEOP_MODULATE;
        s.mTexture = nullptr;
    }
    mBlendFactor = 0;
    mAlphaTestEnabled = false;
    // Cleared here because ReapplyStates, which comes next in ResetDeviceStates, returns at once
    // while the device counts as lost.
    mDeviceLost = false;
    mAlphaRef = 0;
    mMaterial = &DefaultD3DMaterial();
    mSrcBlend = BLEND_SRC_ALPHA;
    mDstBlend = BLEND_INV_SRC_ALPHA;
    mFillMode = FILL_SOLID;
    mBlendEnabled = true;
    mLighting = false;
    mCurrentStage = 0;
    mAlphaFunc = ALPHAFUNC_ALWAYS;
    mVertexFormat = kTriangleFormat;
}

template <class Api>
void D3DRendererT<Api>::ResetDeviceStates()
{
    FillDefaultCaches();
    // The operations of stages above 0 are sent too: the device starts them disabled, and a cache that
    // claimed otherwise would drop the first real setting.
    for (int stage = 0; stage < GetStageCount(); ++stage)
        SendStageStates(stage);
    // Adds the states outside the stages, which SendStageStates leaves out. The filters, address
    // modes and operations of stage 0 go out a second time on the way.
    ReapplyStates();
}

// Sends cached values again without changing them; BeginFrame uses it after a change of render
// target. Unlike SendStageStates it leaves out the bound texture, the coordinate index and the
// operations' arguments.
template <class Api>
void D3DRendererT<Api>::ReapplyStates()
{
    if (mDevice == nullptr || mDeviceLost)
        return;
    // Direct3D 9 sends the stage states of stage 0 only.
    const int stages = std::min(GetStageCount(), 1);
    for (int stage = 0; stage < stages; ++stage) {
        const StageCache& s = mStages[stage];
        SendSampler(stage, D3DSampler::MinFilter, s.mMinFilter);
        SendSampler(stage, D3DSampler::MagFilter, s.mMagFilter);
        SendSampler(stage, D3DSampler::AddressU, s.mWrapU);
        SendSampler(stage, D3DSampler::AddressV, s.mWrapV);
        SendColorOp(stage, s.mColorOp);
        SendAlphaOp(stage, s.mAlphaOp);
    }
    SendScalarStates();
}

// Takes things down in the reverse order of Init: textures, device, Direct3D object, library.
// Returns false when there is nothing to shut down, so a second call does no harm to the counts.
template <class Api>
bool D3DRendererT<Api>::Shutdown()
{
    if (mD3D == nullptr)
        return false;
    // Render targets still held by their images must not outlive the device with surfaces of their own.
    DropRegistered();
    // These are plain pointers without a reference, so they are forgotten before the device goes.
    for (StageCache& s : mStages)
        s.mTexture = nullptr;
    if (mDevice != nullptr)
        mDevice->Release();
    mD3D->Release();
    // The library goes after both releases, because Release runs code that lives inside it.
    FreeDirect3DLibrary();
    mDevice = nullptr;
    mD3D = nullptr;
    return true;
}

// Direct3D refuses a reset while textures in the default pool exist, so the registered ones are
// released first and made again afterwards. The lock keeps other users of the renderer out
// meanwhile.
template <class Api>
void D3DRendererT<Api>::ResetNow()
{
    using namespace Platform;
    ScopedRendererLock lock(this);
    ReleaseRegistered();
    HResult r = mDevice->Reset(&mParams);
    if (Failed(r) && !mParams.windowed) {
        // Full screen may be refused; a window will do, while the stored parameters keep asking for full screen.
        Params windowed = mParams;
        Api::MakeWindowed(windowed);
        r = mDevice->Reset(&windowed);
    }
    // The device has nothing bound after a reset. A pointer left in the cache would make
    // SetDeviceTexture take the texture for bound and skip it.
    for (StageCache& s : mStages)
        s.mTexture = nullptr;
    RecreateRegistered();
    // After a failure mDeviceLost keeps its value and no state is sent; EndFrame asks for the
    // device's condition again and can start another reset.
    if (!Failed(r)) {
        // The reset put every device state back to its default: the caches are sent again, so that the next
        // frame draws as the one before.
        mDeviceLost = false;
        for (int stage = 0; stage < GetStageCount(); ++stage)
            SendStageStates(stage);
        SendScalarStates();
        // View and world come from the renderer's own copies, the world matrix from the current
        // top of the stack. The projection is not sent here; BeginFrame goes through
        // ReapplyProjection.
        SendTransform(D3DTS_VIEW, mView);
        SendTransform(D3DTS_WORLD, mWorldStack[mWorldIndex]);
    }
}

template <class Api>
void D3DRendererT<Api>::ResetDevice()
{
    if (mDevice != nullptr)
        ResetNow();
}

// Stores the new parameters and lets a reset put them into effect. A negative size becomes 0
// instead of a huge unsigned one. Whether the reset worked is not reported.
template <class Api>
void D3DRendererT<Api>::SetFullscreen(bool fullscreen, int w, int h)
{
    mParams.backBufferWidth = uint32_t(std::max(w, 0));
    mParams.backBufferHeight = uint32_t(std::max(h, 0));
    mParams.windowed = !fullscreen;
    if (!fullscreen)
        Api::MakeWindowed(mParams);
    if (mDevice != nullptr)
        ResetNow();
}

// The present interval is part of the presentation parameters, so a change takes a whole reset. An
// unchanged value is not filtered out and costs one as well.
template <class Api>
void D3DRendererT<Api>::SetVSync(bool vsync)
{
    mVSync = vsync;
    Api::SetVSyncInterval(mParams, vsync);
    if (mDevice != nullptr)
        ResetNow();
}

// One limit serves for both sides, so the smaller is taken: a card with 4096 by 2048 gives 2048.
template <class Api>
int D3DRendererT<Api>::GetMaxTextureSize()
{
    return int(std::min(mCaps.maxTextureWidth, mCaps.maxTextureHeight));
}

// Either bit means a restriction: sizes must be powers of two, or others work only under
// conditions such as clamped addressing. Only a card with neither bit counts as supporting them.
template <class Api>
bool D3DRendererT<Api>::SupportsNonPowerOfTwo()
{
    return (mCaps.textureCaps & (Platform::D3DPTEXTURECAPS_POW2 | Platform::D3DPTEXTURECAPS_NONPOW2CONDITIONAL)) == 0;
}

// ---- frames ----

template <class Api>
bool D3DRendererT<Api>::BeginFrame()
{
    if (mDevice == nullptr)
        return false;
    // The lock stays held when the frame has begun; EndFrame releases it.
    Lock();
    mInFrame = true;
    int x = mViewportX, y = mViewportY, w = mViewportWidth, h = mViewportHeight;
    if (mRenderTarget != nullptr) {
        D3DImage* target = dynamic_cast<D3DImage*>(mRenderTarget);
        if (target == nullptr || !target->BeginRenderTarget())
            return false;
        // A target is drawn over its whole area. Only the local values change, so the stored
        // viewport is still there for the next frame into the back buffer.
        x = y = 0;
        w = mRenderTarget->GetPixelWidth();
        h = mRenderTarget->GetPixelHeight();
    } else if (Platform::Failed(mDevice->BeginScene())) {
        return false;
    }
    // SendViewport is used and not SetViewport, which would overwrite the stored rectangle with
    // the target's size. It also comes before the clear, because Direct3D limits a clear to the
    // viewport.
    SendViewport(x, y, w, h);
    SetupOrtho(w, h);
    SetupPerspective(45.0f, w, h);
    ReapplyProjection();
    ClearColorBuffer();
    // Set by SetRenderTarget and used up here, so the states are sent again once per change and
    // not in each frame.
    if (mRenderTargetChanged) {
        ReapplyStates();
        mRenderTargetChanged = false;
    }
    return true;
}

template <class Api>
bool D3DRendererT<Api>::EndFrame()
{
    using namespace Platform;
    if (mDevice == nullptr)
        return false;
    // Asked once per frame. The answer decides whether the cached setters work until the next
    // EndFrame or a successful reset, and further down whether a reset is due.
    const HResult state = mDevice->TestCooperativeLevel();
    mDeviceLost = state != D3D_OK;
    if (mRenderTarget == nullptr) {
        const HResult r = mDevice->EndScene();
        // A failing EndScene ends the call with false only while the device is fine. With a lost
        // device the failure is expected, and the frame runs on to the reset test below.
        if (Failed(r) && !mDeviceLost) {
            mInFrame = false;
            Unlock();
            return false;
        }
        if (!Failed(r) && !mDeviceLost) {
            // The picture is shown first and waiting textures are sent after it, still under the
            // lock.
            mDevice->Present(nullptr, nullptr, nullptr, nullptr);
            SendQueuedUploads();
        }
    } else {
        D3DImage* target = dynamic_cast<D3DImage*>(mRenderTarget);
        if (target == nullptr || !target->EndRenderTarget()) {
            mInFrame = false;
            Unlock();
            return false;
        }
    }
    mInFrame = false;
    Unlock();
    // Only at the end of a frame into the back buffer: a reset at the end of a frame into a target would
    // re-create that target empty just before the next frame shows it.
    if (state == D3DERR_DEVICENOTRESET && mRenderTarget == nullptr)
        ResetNow();
    // Frames with a lost device are counted too; those that returned false above are not.
    ++mFrameNumber;
    return true;
}

// Null means the back buffer. A target without a texture is refused and the former one stays.
// EndFrame looks at the same member as BeginFrame to choose how to finish, so change it between
// frames only, and keep the image alive while it is set.
template <class Api>
bool D3DRendererT<Api>::SetRenderTarget(Image* target)
{
    if (target != nullptr && !target->HasTexture())
        return false;
    mRenderTarget = target;
    mRenderTargetChanged = true;
    return true;
}

// The rectangle is stored even without a device, for BeginFrame to use. Both projections depend on
// the size, so they are rebuilt before the current one is applied again.
template <class Api>
void D3DRendererT<Api>::SetViewport(int x, int y, int w, int h)
{
    mViewportX = x, mViewportY = y, mViewportWidth = w, mViewportHeight = h;
    if (mDevice != nullptr)
        SendViewport(x, y, w, h);
    SetupOrtho(w, h);
    SetupPerspective(45.0f, w, h);
    ReapplyProjection();
}

template <class Api>
void D3DRendererT<Api>::ClearColorBuffer()
{
    if (mDevice != nullptr)
        mDevice->Clear(0, nullptr, Platform::D3DCLEAR_TARGET, mClearColor, 1.0f, 0);
}

template <class Api>
void D3DRendererT<Api>::ClearDepthBuffer()
{
    if (mDevice != nullptr)
        mDevice->Clear(0, nullptr, Platform::D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
}

// ---- cached states ----

template <class Api>
void D3DRendererT<Api>::SetBlendFactor(int argb)
{
    if (Changes(mBlendFactor, argb))
        SendRenderState(Platform::D3DRS_BLENDFACTOR, uint32_t(argb));
}

// Changes runs before the range test, so a function outside the table ends up in the cache
// although nothing is sent.
template <class Api>
void D3DRendererT<Api>::SetAlphaFunc(int func)
{
    if (Changes(mAlphaFunc, func) && D3DDetail::InTable(func, 8))
        SendRenderState(Platform::D3DRS_ALPHAFUNC, uint32_t(mAlphaFuncTable[func]));
}

template <class Api>
void D3DRendererT<Api>::SetAlphaRef(int ref)
{
    // Only the low byte is compared and stored: 300 becomes 44, and setting 44 after it sends
    // nothing.
    if (Changes(mAlphaRef, ref & 0xFF))
        SendRenderState(Platform::D3DRS_ALPHAREF, uint32_t(mAlphaRef));
}

template <class Api>
void D3DRendererT<Api>::SetLighting(bool enabled)
{
    if (Changes(mLighting, enabled))
        SendRenderState(Platform::D3DRS_LIGHTING, enabled ? 1 : 0);
}

template <class Api>
void D3DRendererT<Api>::SetBlendEnabled(bool enabled)
{
    if (Changes(mBlendEnabled, enabled))
        SendRenderState(Platform::D3DRS_ALPHABLENDENABLE, enabled ? 1 : 0);
}

template <class Api>
void D3DRendererT<Api>::SetAlphaTestEnabled(bool enabled)
{
    if (Changes(mAlphaTestEnabled, enabled))
        SendRenderState(Platform::D3DRS_ALPHATESTENABLE, enabled ? 1 : 0);
}

// The pair is taken whole or not at all: one factor out of range leaves both as they were. Within
// a valid pair each factor is compared by itself, so changing only dst costs one device call.
template <class Api>
void D3DRendererT<Api>::SetBlendFunc(int src, int dst)
{
    if (!D3DDetail::InTable(src, 12) || !D3DDetail::InTable(dst, 12) || mDevice == nullptr || mDeviceLost)
        return;
    // Factors without a Direct3D counterpart are cached and not sent.
    if (src != mSrcBlend && mBlendTable[src] >= 0)
        SendRenderState(Platform::D3DRS_SRCBLEND, uint32_t(mBlendTable[src]));
    if (dst != mDstBlend && mBlendTable[dst] >= 0)
        SendRenderState(Platform::D3DRS_DESTBLEND, uint32_t(mBlendTable[dst]));
    mSrcBlend = src;
    mDstBlend = dst;
}

template <class Api>
void D3DRendererT<Api>::GetBlendFunc(int& src, int& dst)
{
    src = mSrcBlend;
    dst = mDstBlend;
}

template <class Api>
void D3DRendererT<Api>::SetFillMode(int mode)
{
    if (Changes(mFillMode, mode) && D3DDetail::InTable(mode, 3))
        SendRenderState(Platform::D3DRS_FILLMODE, uint32_t(mode + 1));
}

template <class Api>
bool D3DRendererT<Api>::SetTextureStage(int stage)
{
    // Any of the eight stages while the device is lost, but never one outside the caches.
    if (!IsTextureStageInRange(stage, kMaxTextureStages))
        return false;
    if (!mDeviceLost && stage >= GetStageCount())
        return false;
    mCurrentStage = stage;
    return true;
}

// This setter and the others for filters, wrapping, operations and coordinate index act on the
// stage chosen last with SetTextureStage, so that call has to come first.
template <class Api>
void D3DRendererT<Api>::SetMinFilter(int filter)
{
    if (Changes(Stage().mMinFilter, filter))
        SendSampler(mCurrentStage, D3DSampler::MinFilter, filter);
}

template <class Api>
void D3DRendererT<Api>::SetMagFilter(int filter)
{
    if (Changes(Stage().mMagFilter, filter))
        SendSampler(mCurrentStage, D3DSampler::MagFilter, filter);
}

template <class Api>
void D3DRendererT<Api>::SetWrapU(int wrap)
{
    if (Changes(Stage().mWrapU, wrap))
        SendSampler(mCurrentStage, D3DSampler::AddressU, wrap);
}

template <class Api>
void D3DRendererT<Api>::SetWrapV(int wrap)
{
    if (Changes(Stage().mWrapV, wrap))
        SendSampler(mCurrentStage, D3DSampler::AddressV, wrap);
}

template <class Api>
void D3DRendererT<Api>::SetColorOp(int op)
{
    if (Changes(Stage().mColorOp, op))
        SendColorOp(mCurrentStage, op);
}

template <class Api>
void D3DRendererT<Api>::SetAlphaOp(int op)
{
    if (Changes(Stage().mAlphaOp, op))
        SendAlphaOp(mCurrentStage, op);
}

template <class Api>
void D3DRendererT<Api>::SetTexCoordIndex(int index)
{
    if (Changes(Stage().mTexCoordIndex, index) && D3DDetail::InTable(index, kMaxTextureStages))
        mDevice->SetTextureStageState(uint32_t(mCurrentStage), Platform::D3DTSS_TEXCOORDINDEX, uint32_t(index));
}

// Does not look at mDeviceLost, unlike the setters that go through Changes; SetTexture settles
// that question before it calls this.
template <class Api>
void D3DRendererT<Api>::SetDeviceTexture(DeviceTexture* texture)
{
    StageCache& s = Stage();
    if (mDevice == nullptr || s.mTexture == texture)
        return;
    s.mTexture = texture;
    mDevice->SetTexture(uint32_t(mCurrentStage), texture);
}

template <class Api>
void D3DRendererT<Api>::SetTexture(Material* material)
{
    // One cast: each step of a cast through the class family compares type names.
    D3DImage* image = dynamic_cast<D3DImage*>(material);
    // Comes before the early return below, so the texture is counted and its waiting pixels are
    // uploaded even when it is already bound.
    const std::shared_ptr<D3DTexture> texture = TextureForMaterial(image);
    DeviceTexture* deviceTexture =
        texture ? static_cast<DeviceTexture*>(texture->DeviceTextureFor(&D3DTextureT<Api>::kApiTag)) : nullptr;
    if (mDevice == nullptr || Stage().mTexture == deviceTexture || (mDeviceLost && !BindsWhileLost()))
        return;
    if (image != nullptr) {
        // Cards with conditional support take other sizes only with clamped addressing, so
        // repeating is kept for powers of two. Binding a different image therefore replaces an
        // earlier wrap setting of this stage.
        const int wrap = image->IsPowerOfTwo() ? WRAP_REPEAT : WRAP_CLAMP;
        SetWrapU(wrap);
        SetWrapV(wrap);
    }
    SetDeviceTexture(deviceTexture);
}

// Unbinds from firstStage upwards, so 1 keeps the base texture. Stages whose cache is already
// empty cost no device call.
template <class Api>
void D3DRendererT<Api>::ClearTextures(int firstStage)
{
    if (!IsTextureStageInRange(firstStage, GetStageCount()) || mDevice == nullptr || mDeviceLost)
        return;
    for (int stage = firstStage; stage < GetStageCount(); ++stage)
        if (mStages[stage].mTexture != nullptr) {
            mDevice->SetTexture(uint32_t(stage), nullptr);
            mStages[stage].mTexture = nullptr;
        }
}

// ---- matrices ----

template <class Api>
void D3DRendererT<Api>::SetProjectionMatrix(const cMatrix4x4& m)
{
    if (mDevice == nullptr)
        return;
    RendererCommon::SetProjectionMatrix(m);
    // Sends mCurrentProjection as the base class left it, not the argument.
    SendTransform(Platform::D3DTS_PROJECTION, mCurrentProjection);
}

template <class Api>
void D3DRendererT<Api>::SetViewMatrix(const cMatrix4x4& m)
{
    if (mDevice == nullptr)
        return;
    mView = m;
    SendTransform(Platform::D3DTS_VIEW, mView);
}

template <class Api>
void D3DRendererT<Api>::SetWorldMatrix(const cMatrix4x4& m)
{
    if (mDevice == nullptr)
        return;
    mWorldStack[mWorldIndex] = m;
    SendTransform(Platform::D3DTS_WORLD, mWorldStack[mWorldIndex]);
}

// Copies the top one place up. The device already has that matrix, so nothing is sent. With the
// last place in use the call changes nothing.
template <class Api>
void D3DRendererT<Api>::PushWorldMatrix()
{
    if (mWorldIndex > kWorldStackSize - 2)
        return;
    ++mWorldIndex;
    mWorldStack[mWorldIndex] = mWorldStack[mWorldIndex - 1];
}

template <class Api>
void D3DRendererT<Api>::PopWorldMatrix()
{
    if (mWorldIndex == 0)
        return;
    --mWorldIndex;
    // The device still holds the matrix just taken off, so the one below it must be sent again.
    if (mDevice != nullptr)
        SendTransform(Platform::D3DTS_WORLD, mWorldStack[mWorldIndex]);
}

// ---- drawing ----

template <class Api>
void D3DRendererT<Api>::ApplyDefaultMaterial()
{
    if (mDevice == nullptr || mMaterial == &DefaultD3DMaterial())
        return;
    mMaterial = &DefaultD3DMaterial();
    mDevice->SetMaterial(mMaterial);
}

// Changes the caller's vertices in place, so an array must be filled anew before it is drawn
// again. With a scale of 2, x = 10 becomes 19.5. Of 7 vertices all are moved, but only two
// triangles are drawn.
template <class Api>
void D3DRendererT<Api>::DrawTriangles(RenderVertex* vertices, int count)
{
    if (mDevice == nullptr || count < 3)
        return;
    // Direct3D puts pixel centres on whole coordinates: half a pixel back gives OpenGL's picture.
    for (int i = 0; i < count; ++i) {
        vertices[i].mX = vertices[i].mX * mScreenScale.x - 0.5f;
        vertices[i].mY = vertices[i].mY * mScreenScale.y - 0.5f;
    }
    SelectVertexFormat(kTriangleFormat);
    mDevice->DrawPrimitiveUP(Platform::D3DPT_TRIANGLELIST, uint32_t(count / 3), vertices, sizeof(RenderVertex));
}

// Clipping works on positions that DrawTriangles has not scaled yet, so the clip area has to be in
// the same unscaled units. With clipping on, a count that is no multiple of three draws nothing,
// while DrawTriangles would merely leave out the rest.
template <class Api>
void D3DRendererT<Api>::DrawTrianglesClipped(RenderVertex* vertices, int count)
{
    if (!mClipping) {
        DrawTriangles(vertices, count);
        return;
    }
    if (count % 3 != 0)
        return;
    ClipTriangles(vertices, count / 3, mClipOutput);
    if (!mClipOutput.empty())
        DrawTriangles(mClipOutput.data(), int(mClipOutput.size()));
}

template <class Api>
void D3DRendererT<Api>::PrimFillRect(float x, float y, float w, float h, int argb)
{
    if (!CanDraw())
        return;
    // The positions have to be written for every call, since the last draw scaled and shifted
    // those in the scratch quad.
    BuildQuad(mQuadScratch, x, y, w, h, argb, mUnitTexCoords);
    DrawTrianglesClipped(mQuadScratch, 6);
}

template <class Api>
void D3DRendererT<Api>::PrimFillRectTransformed(const MivoMatrix3& m, float w, float h, int argb)
{
    if (CanDraw())
        DrawTrianglesClipped(BuildQuadTransformed(m, w, h, argb, mUnitTexCoords), 6);
}

// The image argument is not used: what gets drawn is the texture bound at the time, so SetTexture
// comes first.
template <class Api>
void D3DRendererT<Api>::PrimImage(Image*, float x, float y, float w, float h, int argb, const Quad& tc)
{
    if (!CanDraw())
        return;
    BuildQuad(mQuadScratch, x, y, w, h, argb, tc);
    DrawTrianglesClipped(mQuadScratch, 6);
}

template <class Api>
void D3DRendererT<Api>::PrimImageTransformed(Image*, const MivoMatrix3& m, float w, float h, int argb,
                                             const Quad& tc)
{
    if (CanDraw())
        DrawTrianglesClipped(BuildQuadTransformed(m, w, h, argb, tc), 6);
}

template <class Api>
void D3DRendererT<Api>::PrimImageBatch(const Quad& tc, const SpriteRecord* records, int count)
{
    if (!CanDraw())
        return;
    // The first function writes the quad of one record, the second draws n collected vertices, so
    // sprites share draw calls and still pass through clipping.
    BatchSprites(
        tc, records, count,
        [](RenderVertex* out, const SpriteRecord& r, const Quad& sub) {
            BuildQuad(out, r.mX, r.mY, r.mWidth, r.mHeight, r.mColor, sub);
        },
        [this](RenderVertex* vertices, int n) { DrawTrianglesClipped(vertices, n); });
}

template <class Api>
void D3DRendererT<Api>::PrimImageBatchTransformed(const Quad& tc, const SpriteMatrixRecord* records, int count)
{
    if (!CanDraw())
        return;
    BatchSprites(
        tc, records, count,
        [](RenderVertex* out, const SpriteMatrixRecord& r, const Quad& sub) {
            BuildQuadTransformedInto(out, r.mMatrix, r.mWidth, r.mHeight, r.mColor, sub);
        },
        [this](RenderVertex* vertices, int n) { DrawTrianglesClipped(vertices, n); });
}

// Goes straight to DrawTriangles, so the clip area has no effect here, and the device is the only
// thing tested.
template <class Api>
void D3DRendererT<Api>::PrimCombiner(float x, float y, float w, float h, int argb, const Quad& tc, int)
{
    if (mDevice == nullptr)
        return;
    BuildQuad(mQuadScratch, x, y, w, h, argb, tc);
    DrawTriangles(mQuadScratch, 6);
}

template <class Api>
void D3DRendererT<Api>::PrimCombinerTransformed(const MivoMatrix3& m, float w, float h, int argb, const Quad& tc,
                                                int)
{
    if (mDevice != nullptr)
        DrawTriangles(BuildQuadTransformed(m, w, h, argb, tc), 6);
}

// Relies on its two callers for the tests of device, pointer and count. Textures are unbound so
// that they do not tint the lines; the cache is cleared with them, so the next image has to bind
// its texture again. Five vertices give two lines.
template <class Api>
void D3DRendererT<Api>::DrawLines(LineVertex* vertices, int count)
{
    SelectVertexFormat(kLineFormat);
    ClearTextures(0);
    mDevice->DrawPrimitiveUP(Platform::D3DPT_LINELIST, uint32_t(count / 2), vertices, sizeof(LineVertex));
}

// Scales the caller's vertices in place as DrawTriangles does, but without the half pixel.
// DrawLines3D leaves them alone and trusts the matrices.
template <class Api>
void D3DRendererT<Api>::DrawLines2D(LineVertex* vertices, int count)
{
    if (mDevice == nullptr || vertices == nullptr || count < 2)
        return;
    for (int i = 0; i < count; ++i) {
        vertices[i].mX *= mScreenScale.x;
        vertices[i].mY *= mScreenScale.y;
    }
    DrawLines(vertices, count);
}

template <class Api>
void D3DRendererT<Api>::DrawLines3D(LineVertex* vertices, int count)
{
    if (mDevice != nullptr && vertices != nullptr && count >= 2)
        DrawLines(vertices, count);
}

} // namespace Mivo
