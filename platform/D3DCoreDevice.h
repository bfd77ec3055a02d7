// D3DCoreDevice: the one device core behind both Direct3D shapes of our stand-in, drawing through OpenGL or,
// as the recording fake, not at all.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/D3DCoreResources.h"
#include "platform/D3DStandIn.h"
#include "platform/Direct3D8.h"
#include "platform/Direct3D9.h"

namespace Mivo::Platform {

class D3DCoreObject;

// The presentation parameters of either shape, as the core keeps them.
struct D3DPresentation {
    int mWidth = 0;
    int mHeight = 0;
    D3DFormat mFormat = D3DFMT_X8R8G8B8;
    void* mWindow = nullptr;
    bool mWindowed = true;
    bool mAutoDepth = false;
    D3DFormat mDepthFormat = D3DFMT_UNKNOWN;
    // The swap interval the presentation interval comes to: 1 waits for the retrace, 0 does not.
    int mSwapInterval = 0;
};

// Checks a shape's presentation parameters and converts them; sizes stay 0 where the window's size is meant.
HResult ReadPresentation(const D3DPresentParameters9& parameters, void* focusWindow, D3DPresentation& out);
HResult ReadPresentation(const D3DPresentParameters8& parameters, void* focusWindow, D3DPresentation& out);

// Keeps Direct3D's state and rules (scenes, locks, pools, device loss and Reset, default states) and draws
// through OpenGL on the context it makes on its window; without OpenGL it keeps the same rules and draws
// nothing. Every call takes the device's lock, so a loader thread may make, lock and release textures; OpenGL
// itself runs only on the thread that made the device.
class D3DCoreDevice final : public IDirect3DDevice9, public IDirect3DDevice8 {
public:
    static constexpr int kMaxStages = 8;

    // Made by the Direct3D object; version is 9 or 8. On success *out holds the caller's reference.
    static HResult Create(D3DCoreObject& object, int version, const D3DSetup& setup, uint32_t behaviourFlags,
                          const D3DPresentation& presentation, D3DCoreDevice** out);
    ~D3DCoreDevice() override;

    // ---- both shapes ----
    uint32_t AddRef() override;
    uint32_t Release() override;
    HResult TestCooperativeLevel() override;
    HResult Reset(D3DPresentParameters9* parameters) override;
    HResult Reset(D3DPresentParameters8* parameters) override;
    HResult Present(const D3DRect* source, const D3DRect* dest, void* window, const void* dirtyRegion) override;
    HResult GetDeviceCaps(D3DCaps* caps) override;
    HResult BeginScene() override;
    HResult EndScene() override;
    HResult Clear(uint32_t count, const D3DRect* rects, uint32_t flags, uint32_t argb, float z,
                  uint32_t stencil) override;
    HResult SetViewport(const D3DViewport* viewport) override;
    HResult GetViewport(D3DViewport* viewport) override;
    HResult SetTransform(D3DTransformStateType state, const D3DMatrix* matrix) override;
    HResult GetTransform(D3DTransformStateType state, D3DMatrix* matrix) override;
    HResult SetMaterial(const D3DMaterial* material) override;
    HResult GetMaterial(D3DMaterial* material) override;
    HResult SetRenderState(D3DRenderStateType state, uint32_t value) override;
    HResult GetRenderState(D3DRenderStateType state, uint32_t* value) override;
    HResult SetTextureStageState(uint32_t stage, D3DTextureStageStateType type, uint32_t value) override;
    HResult GetTextureStageState(uint32_t stage, D3DTextureStageStateType type, uint32_t* value) override;
    HResult DrawPrimitiveUP(D3DPrimitiveType type, uint32_t primitiveCount, const void* vertices,
                            uint32_t stride) override;

    // ---- Direct3D 9 ----
    HResult SetSamplerState(uint32_t sampler, D3DSamplerStateType type, uint32_t value) override;
    HResult GetSamplerState(uint32_t sampler, D3DSamplerStateType type, uint32_t* value) override;
    HResult SetTexture(uint32_t stage, IDirect3DTexture9* texture) override;
    HResult SetFVF(uint32_t fvf) override;
    HResult GetFVF(uint32_t* fvf) override;
    HResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFormat format,
                          D3DPool pool, IDirect3DTexture9** texture, void* sharedHandle) override;
    HResult GetRenderTarget(uint32_t index, IDirect3DSurface9** surface) override;
    HResult SetRenderTarget(uint32_t index, IDirect3DSurface9* surface) override;
    HResult GetDepthStencilSurface(IDirect3DSurface9** surface) override;
    HResult SetDepthStencilSurface(IDirect3DSurface9* surface) override;
    HResult CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFormat format, D3DMultiSampleType multiSample,
                                      uint32_t quality, bool discard, IDirect3DSurface9** surface,
                                      void* sharedHandle) override;
    HResult CreateOffscreenPlainSurface(uint32_t width, uint32_t height, D3DFormat format, D3DPool pool,
                                        IDirect3DSurface9** surface, void* sharedHandle) override;
    HResult GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* dest) override;

    // ---- Direct3D 8 ----
    HResult SetTexture(uint32_t stage, IDirect3DTexture8* texture) override;
    HResult SetVertexShader(uint32_t fvf) override;
    HResult GetVertexShader(uint32_t* fvf) override;
    HResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFormat format,
                          D3DPool pool, IDirect3DTexture8** texture) override;
    HResult CreateImageSurface(uint32_t width, uint32_t height, D3DFormat format, IDirect3DSurface8** surface) override;
    HResult CopyRects(IDirect3DSurface8* source, const D3DRect* rects, uint32_t count, IDirect3DSurface8* dest,
                      const D3DPoint* points) override;
    HResult GetRenderTarget(IDirect3DSurface8** surface) override;
    HResult SetRenderTarget(IDirect3DSurface8* renderTarget, IDirect3DSurface8* depthStencil) override;
    HResult GetDepthStencilSurface(IDirect3DSurface8** surface) override;
    HResult CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFormat format, D3DMultiSampleType multiSample,
                                      IDirect3DSurface8** surface) override;

    // ---- for textures and surfaces ----
    std::recursive_mutex& Mutex() { return mMutex; }
    HResult LockLevel(D3DCoreResource& resource, uint32_t level, D3DLockedRect* locked, const D3DRect* rect,
                      uint32_t flags);
    HResult UnlockLevel(D3DCoreResource& resource, uint32_t level);
    // A managed texture's level sent to OpenGL now, as its first draw would send it.
    void PreLoadLevel(D3DCoreResource& resource);
    HResult DescribeLevel(D3DCoreResource& resource, uint32_t level, D3DSurfaceDesc* desc);
    // Logs a caller's AddRef or Release of a resource ("Release(tex1)=0").
    void NoteRefCall(const char* call, const std::string& name, uint32_t count);
    void NoteSurfaceLevel(const std::string& texture, uint32_t level, HResult result);
    // The last reference to a resource went: forget it and its OpenGL objects, then free it.
    void Destroy(D3DCoreResource* resource);
    int Version() const { return mVersion; }
    bool IsFake() const { return mGl == nullptr; }

private:
    D3DCoreDevice(D3DCoreObject& object, int version, const D3DSetup& setup);

    // ---- rules (D3DCoreDevice.cpp) ----
    HResult Inject(const char* operation);
    void TakePendingLoss();
    bool IsLost() const { return mLostState != kOk; }
    D3DCaps EffectiveCaps() const;
    // Texture stages a draw may use: the context's, or fewer where a test narrowed the capabilities.
    int StageLimit() const;
    // A draw after this one cannot join the batch before it.
    void StateChanged() { ++mStateSerial; }
    std::string NewName(const char* prefix);
    HResult ResetCore(const D3DPresentation& presentation, const std::string& call);
    HResult ApplyPresentation(const D3DPresentation& presentation);
    void SetDefaultStates();
    void ReleaseDeviceBindings();
    HResult SetTextureCore(uint32_t stage, D3DCoreTexture* texture);
    HResult SetRenderTargetCore(D3DCoreSurface* surface, const std::string& call);
    HResult SetDepthStencilCore(D3DCoreSurface* surface);
    HResult SetVertexFormatCore(const char* call, uint32_t fvf);
    HResult CreateTextureCore(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFormat format,
                              D3DPool pool, D3DCoreTexture** out);
    HResult CreateSurfaceCore(const char* call, D3DSurfaceKind kind, int width, int height, D3DFormat format,
                              D3DPool pool, D3DCoreSurface** out);
    HResult ReadTarget(D3DCoreSurface& source, const D3DRect& rect, D3DCoreSurface& dest, D3DPoint at);
    template <class Surface>
    HResult GetHeld(const char* operation, const std::string& call, bool valid, D3DCoreSurface* D3DCoreDevice::*held,
                    Surface** out);
    template <class Texture>
    HResult CreateTextureFor(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFormat format,
                             D3DPool pool, bool valid, Texture** texture);
    void Teardown();
    void Note(HResult result, const std::string& call, const std::string& made = std::string());
    bool Logging() const { return mLog != nullptr; }

    // ---- OpenGL (D3DCoreDeviceGl.cpp) ----
    HResult GlOpen(void* window);
    void GlClose();
    bool OnGlThread() const;
    void GlBegin();
    void GlForget(D3DLevel& level);
    void GlDraw(D3DPrimitiveType type, uint32_t primitiveCount, const uint8_t* vertices, uint32_t stride);
    // Draws the batch of draws that shared their state, if any; GlBegin does it first thing.
    void GlFlushBatch();
    void GlFlushPending();
    void GlClear(const std::vector<D3DRect>& rects, uint32_t flags, uint32_t argb, float z);
    // A colour clear of one rectangle waits for the next operation: a draw that writes every pixel of it
    // opaquely makes it needless; GlBegin, first thing of every other operation, sends it.
    void GlSendWaitingClear();
    bool GlDrawCoversWaitingClear(D3DPrimitiveType type, uint32_t primitiveCount, const uint8_t* vertices,
                                  uint32_t stride) const;
    void GlPresent();
    void GlReadPixels(D3DLevel& source, const D3DRect& rect, uint8_t* out, int pitch, bool opaque);
    void GlApplyTarget();
    // Whether level is the back buffer drawn straight into the window (when their sizes match).
    bool GlOnWindow(const D3DLevel& level) const;
    // Decides, after a Reset or a Present, whether the back buffer is the window's own frame buffer.
    void GlPlaceBackBuffer();
    void GlApplyViewport();
    void GlApplyStates();
    // nearest: unit 0 samples the nearest texel whatever its filter.
    void GlApplyStages(bool textured, bool nearest);
    // Whether a draw of two triangles is one quad whose texels land one on one on pixels, through unit 0
    // with a linear filter (which then cannot change the picture).
    bool GlQuadTexelsOnPixels(const uint8_t* vertices, uint32_t stride, bool diffuse) const;
    // World, view and projection together, or null when they are projective.
    const D3DMatrix* GlAffineQuadMatrix() const;
    void GlEnsureColorTarget(D3DLevel& level, bool opaque);
    void GlEnsureDepth(D3DLevel& level);
    // Binds the level's texture on the unit and sends OpenGL what its copy lacks: whole, every row; else the
    // rows written since the last send (a loader's slice) and the rows above them never sent.
    void GlEnsureTexture(D3DLevel& level, int unit, bool whole);
    void GlPreLoad(D3DLevel& level);
    // A managed texture let go keeps its memory and its OpenGL storage for the next one of its size and format
    // (true: kept, the level no longer holds them); a new one takes them, cleared to the zeros it starts with.
    bool GlKeep(D3DLevel& level);
    void GlTakeKept(D3DLevel& level);
    // Lets the oldest kept go until at most bytes are kept.
    void GlDropKept(size_t bytes);
    void GlSetUnit(int unit);
    void GlEnableTexturing(int unit, bool on);
    void GlBindUnitTexture(int unit, unsigned name);
    void GlInvalidate();

    D3DCoreObject& mObject;
    int mVersion;
    std::weak_ptr<D3DCoreDevice> mWeakSelf;
    std::shared_ptr<D3DCoreDevice> mSelf; // keeps the core while the caller holds the device
    std::shared_ptr<D3DInjection> mInjection;
    std::shared_ptr<D3DCallLog> mLog;
    std::recursive_mutex mMutex;
    int mRefs = 1;
    int mNextName = 1;

    D3DPresentation mPresentation;
    enum LostState { kOk, kLost, kNotReset };
    LostState mLostState = kOk;
    int mLostAnswers = 0;
    bool mInScene = false;

    // State.
    uint32_t mRenderStates[D3DRS_COUNT_] = {};
    uint32_t mStageStates[kMaxStages][D3DTSS_COUNT_] = {};
    uint32_t mSamplerStates[kMaxStages][D3DSAMP_COUNT_] = {};
    D3DCoreTexture* mTextures[kMaxStages] = {};
    D3DMatrix mWorld, mView, mProjection;
    D3DViewport mViewport;
    D3DMaterial mMaterial;
    uint32_t mFvf = 0;
    bool mDepthEnabled = false;
    // Grows with every change of what a draw depends on; draws of one value are batched.
    uint64_t mStateSerial = 1;
    bool mTransformsChanged = true;
    // World, view and projection together, for the quads' filter choice; made again after a change.
    mutable D3DMatrix mQuadMatrix;
    mutable bool mQuadMatrixKnown = false;
    D3DCoreSurface* mBackBuffer = nullptr;
    D3DCoreSurface* mAutoDepth = nullptr;
    D3DCoreSurface* mRenderTarget = nullptr;
    D3DCoreSurface* mDepthStencil = nullptr;
    std::set<D3DCoreResource*> mResources;

    // OpenGL; null for the fake.
    GlApi* mGl = nullptr;
    void* mWindow = nullptr;
    void* mContext = nullptr;
    std::thread::id mGlThread;
    int mGlMaxTextureSize = 2048;
    int mGlStages = kMaxStages;
    bool mGlNonPowerOfTwo = true;
    bool mGlCanBlit = false;
    bool mGlBackOnWindow = false;
    unsigned mGlWhiteTexture = 0;
    // Names freed on another thread, deleted at the next call on the context's thread.
    std::vector<unsigned> mGlDeadTextures;
    std::vector<unsigned> mGlDeadFramebuffers;
    std::vector<unsigned> mGlDeadRenderbuffers;
    // Making a large texture's storage is the dearest part of its upload: fresh memory is cleared page by page,
    // ours and then the driver's, while filling storage already made is a copy. The places' backgrounds and
    // atlas pages share a few sizes, so what a switch lets go serves what it loads. Kept from
    // kKeptMinBytes, the oldest let go past kKeptBound (both counted as OpenGL's storage); emptied with the
    // context.
    struct KeptLevel {
        D3DFormat mFormat = D3DFMT_UNKNOWN;
        int mWidth = 0;
        int mHeight = 0;
        int mPitch = 0;
        LevelBytes mBytes;
        unsigned mGlTexture = 0;
        int mGlMinFilter = -1;
        int mGlMagFilter = -1;
        int mGlWrapS = -1;
        int mGlWrapT = -1;
    };
    static constexpr size_t kKeptMinBytes = size_t(256) * 1024;
    static constexpr size_t kKeptBound = size_t(64) << 20;
    std::vector<KeptLevel> mKept;
    size_t mKeptBytes = 0;
    struct GlShadow;
    std::unique_ptr<GlShadow> mShadow;
};

} // namespace Mivo::Platform
