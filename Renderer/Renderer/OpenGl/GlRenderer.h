// GlRenderer: the OpenGL 1.x back end over the common renderer: the per-stage state cache, the GL value
// tables, matrices, the drawing primitives, render targets and the texture upload and deletion queues.
// Extension entry points and window-system calls are virtual, supplied by the layers below.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Renderer/Renderer/RendererCommon.h"
#include "Renderer/Renderer/UploadQueue.h"
#include "base/Threads.h"
#include "platform/GlApi.h"

namespace Mivo {

class GlTexture;
class GlImage;
class GlFramebuffer;

class GlRenderer : public RendererCommon {
public:
    using GlEnumValue = Platform::GlEnumValue;

    explicit GlRenderer(Platform::GlApi& gl);
    ~GlRenderer() override;

    // ---- Renderer ----
    void ReapplyStates() override;
    void SetAuxPair(float a, float b) override;
    MivoVector2 GetAuxPair() override { return mAuxPair; }
    void SetScreenScale(float sx, float sy) override;
    MivoVector2 GetScreenScale() override { return mScreenScale; }
    void SetScreenRotation(int quarterTurns) override;
    void SetViewport(int x, int y, int w, int h) override;
    void SetFullscreen(bool fullscreen, int w, int h) override;
    bool IsFullscreen() override { return mFullscreen; }
    bool GetVSync() override { return mVSync; }
    void SetVSync(bool vsync) override;
    bool GetSnapToPixels() override { return mSnapToPixels; }
    void SetSnapToPixels(bool snap) override { mSnapToPixels = snap; }
    bool SetRenderTarget(Image* target) override;
    int GetClearColor() override;
    void SetClearColor(int argb) override;
    void ClearColorBuffer() override;
    void ClearDepthBuffer() override;
    void SetBlendFactor(int argb) override;
    int GetBlendFactor() override;
    void SetAlphaFunc(int func) override;
    void SetAlphaRef(int ref) override;
    uint8_t GetAlphaRef() override { return mAlphaRef; }
    void SetLighting(bool) override {}
    void SetBlendEnabled(bool enabled) override;
    void SetAlphaTestEnabled(bool enabled) override;
    void SetBlendFunc(int src, int dst) override;
    void GetBlendFunc(int& src, int& dst) override;
    bool SetTextureStage(int stage) override;
    void SetMinFilter(int filter) override;
    void SetMagFilter(int filter) override;
    void SetWrapU(int wrap) override;
    void SetWrapV(int wrap) override;
    void SetColorOp(int op) override;
    void SetAlphaOp(int op) override;
    void SetForceLinearFilter(bool force) override { mForceLinear = force; }
    void SetTexture(Material* material) override;
    void ClearTextures(int firstStage) override;
    void PopWorldMatrix() override {}
    void PushWorldMatrix() override {}
    const cMatrix4x4* GetViewMatrix() override { return &mView; }
    const cMatrix4x4* GetProjectionMatrix() override { return &mProjection; }
    const cMatrix4x4* GetWorldMatrix() override { return &mWorld; }
    void SetViewMatrix(const cMatrix4x4& m) override;
    void SetProjectionMatrix(const cMatrix4x4& m) override;
    void SetWorldMatrix(const cMatrix4x4& m) override;
    std::shared_ptr<Image> CreateImage() override;
    std::shared_ptr<Combiner> CreateCombiner() override;
    std::shared_ptr<ImageTexture> CreateTexture() override;
    int GetType() override { return RENDERER_OPENGL; }
    int GetMaxTextureSize() override { return mMaxTextureSize; }
    bool SupportsNonPowerOfTwo() override { return mNonPowerOfTwo; }
    bool SupportsRenderTargets() override { return mFramebufferObjects; }
    void ResetDevice() override {}
    void Lock() override { mLock.Enter(); }
    void Unlock() override { mLock.Leave(); }
    void DrawLines2D(LineVertex* vertices, int count) override;
    void DrawLines3D(LineVertex* vertices, int count) override;

    // ---- primitives ----
    void ApplyDefaultMaterial() override {}
    void PrimFillRect(float x, float y, float w, float h, int argb) override;
    void PrimFillRectTransformed(const MivoMatrix3& m, float w, float h, int argb) override;
    void PrimImage(Image* image, float x, float y, float w, float h, int argb, const Quad& tc) override;
    void PrimImageTransformed(Image* image, const MivoMatrix3& m, float w, float h, int argb, const Quad& tc) override;
    void PrimImageBatchTransformed(const Quad& tc, const SpriteMatrixRecord* records, int count) override;
    void PrimImageBatch(const Quad& tc, const SpriteRecord* records, int count) override;
    void PrimCombiner(float x, float y, float w, float h, int argb, const Quad& tc, int stageCount) override;
    void PrimCombinerTransformed(const MivoMatrix3& m, float w, float h, int argb, const Quad& tc,
                                 int stageCount) override;

    // ---- GL-only operations (slot order) ----
    virtual void QueueTextureUpload(const std::shared_ptr<GlTexture>& texture);
    bool HasWaitingUploads() override;
    // Gives the texture's name back (ReleaseTextureName) and leaves it without one.
    virtual void DeleteTextureId(GlTexture* texture);
    // Gives a texture name back. Storage of w x h pixels (bytes red, green, blue, alpha; 0 x 0 for any other)
    // is kept for the next picture of that size while the bound allows, else the name is deleted; without a
    // current context it waits for the frame end.
    void ReleaseTextureName(unsigned name, int w, int h);
    virtual void CancelTextureUpload(GlTexture* texture);
    virtual int GetTextureUnitCount() = 0;
    virtual void BlendColor(float r, float g, float b, float a) = 0;
    virtual void CompressedTexImage2D(GlEnumValue target, int level, GlEnumValue format, int w, int h, int border,
                                      int size, const void* data) = 0;
    virtual void ActiveTexture(unsigned stage) = 0;
    virtual void ClientActiveTexture(GlEnumValue unit) = 0;
    virtual void GenFramebuffers(int count, unsigned* names) = 0;
    virtual void GenRenderbuffers(int count, unsigned* names) = 0;
    virtual void DeleteFramebuffers(int count, const unsigned* names) = 0;
    virtual void DeleteRenderbuffers(int count, const unsigned* names) = 0;
    virtual void GetCompressedTexImage(GlEnumValue target, int level, void* data) = 0;
    virtual bool SwapInterval(int interval) = 0;
    virtual int GetSwapInterval() = 0;
    virtual bool HasCurrentContext() = 0;
    virtual int GetUnpackAlignment();
    virtual void BindRenderbuffer(GlEnumValue target, unsigned name) = 0;
    virtual void RenderbufferStorage(GlEnumValue target, GlEnumValue format, int w, int h) = 0;
    virtual GlEnumValue CheckFramebufferStatus(GlEnumValue target) = 0;
    virtual void BindFramebuffer(GlEnumValue target, unsigned name) = 0;
    virtual void FramebufferTexture2D(GlEnumValue target, GlEnumValue attachment, GlEnumValue texTarget,
                                      unsigned texture, int level) = 0;
    virtual void FramebufferRenderbuffer(GlEnumValue target, GlEnumValue attachment, GlEnumValue rbTarget,
                                         unsigned renderbuffer) = 0;
    virtual void Ortho(float l, float r, float b, float t, float n, float f) = 0;

    // ---- frame-buffer helpers ----
    // Each looks its indices up in the frame-buffer table and calls the matching slot above; an index
    // outside the table makes no call.
    enum FboTarget { kFboFramebuffer = 0, kFboRenderbuffer = 1 };
    enum FboAttachment { kFboDepthAttachment = 0, kFboColorAttachment = 1 };
    enum FboFormat { kFboDepth24 = 0 };
    enum FboStatus { kFboComplete = 0, kFboUnsupported = 1, kFboIncomplete = 2 };
    void FboBindFramebuffer(int target, unsigned name);
    void FboBindRenderbuffer(int target, unsigned name);
    void FboRenderbufferStorage(int target, int format, int w, int h);
    void FboFramebufferTexture2D(int target, int attachment, GlEnumValue texTarget, unsigned texture, int level);
    void FboFramebufferRenderbuffer(int target, int attachment, int rbTarget, unsigned renderbuffer);
    // An FboStatus.
    int FboCheckStatus(int target);

    // ---- used by textures and images ----
    bool BindTexture(const std::shared_ptr<GlTexture>& texture);
    bool BindTextureId(unsigned name);
    bool SetTextureFilters(GlTexture* texture, int minFilter, int magFilter);
    bool SetTextureWrap(GlTexture* texture, int wrapS, int wrapT);
    bool HasExtension(const char* name) const;
    bool CheckGlError(const char* file = nullptr, int line = 0);
    void ParseExtensions(const char* extensions);
    const std::vector<std::string>& GetExtensions() const { return mExtensions; }
    Platform::GlApi& GetGl() { return mGl; }
    const std::shared_ptr<GlTexture>& GetPlaceholderTexture() const { return mPlaceholder; }
    // The frame buffer texture read-back attaches to; made at start-up, released at shutdown.
    const std::shared_ptr<GlFramebuffer>& GetUtilityFramebuffer() const { return mUtilityFramebuffer; }
    // Lives exactly as long as the device objects: frame buffers hold it weakly to know whether their
    // names still belong to a live context.
    const std::shared_ptr<int>& GetDeviceToken() const { return mDeviceToken; }
    int GetStageCount() const { return mStageCount; }
    unsigned GetBoundTextureName(int stage) const;
    bool IsFrameOpen() const { return mFrameOpen; }
    size_t GetUploadQueueSize() { return mUploadQueue.Size(); }
    // Queued texture pixels are sent at the end of a frame (at least a row, within the frame's time); a larger
    // picture goes in slices.
    size_t GetDeletionQueueSize() const { return mDeletionQueue.size(); }
    // Carries out the queued uploads, up to the budget, and the deletions (the end of every frame).
    void ProcessTextureQueues();

    // ---- storage kept for reuse ----
    // Making a large texture's storage is the dearest part of its upload (the driver clears the new memory);
    // sending pixels into storage already made is not. Released pixel textures of at least kKeptTextureMinBytes
    // keep their storage, the oldest let go past the bound, for the next picture of the same size (the places'
    // backgrounds and atlas pages share a few sizes). Emptied with the device objects.
    static constexpr size_t kKeptTextureMinBytes = size_t(256) * 1024;
    static constexpr size_t kDefaultKeptTextureBound = size_t(64) << 20;
    // A lower bound lets the oldest go at once; 0 keeps nothing.
    void SetKeptTextureBound(size_t bytes);
    size_t GetKeptTextureBound() const { return mKeptBound; }
    size_t GetKeptTextureBytes() const { return mKeptBytes; }
    size_t GetKeptTextureCount() const { return mKept.size(); }
    bool HasKeptTexture(int w, int h);
    // A kept name whose storage is w x h, taken out of the pool; 0 when none is.
    unsigned TakeKeptTexture(int w, int h);

    // The GL value tables (engine index -> GL value).
    GlEnumValue mBlendTable[12];
    GlEnumValue mColorOpTable[5];
    GlEnumValue mAlphaOpTable[5];
    GlEnumValue mFilterTable[3];
    GlEnumValue mWrapTable[2];
    GlEnumValue mAlphaFuncTable[8];
    GlEnumValue mFboTable[8];
    GlEnumValue mSource0Rgb = 0;
    GlEnumValue mSource1Rgb = 0;
    GlEnumValue mSource0Alpha = 0;
    GlEnumValue mSource1Alpha = 0;

protected:
    struct StageState {
        unsigned mName = 0;
        std::shared_ptr<GlTexture> mTexture;
        int mMinFilter = 1, mMagFilter = 1, mWrapS = 1, mWrapT = 1;
        int mReqMinFilter = 1, mReqMagFilter = 1, mReqWrapU = 1, mReqWrapV = 1;
        int mColorOp = 2, mAlphaOp = 2;
        const void* mTexCoordPointer = nullptr;
        int mTexCoordStride = 0;
    };

    bool InitDeviceState(int width, int height);
    void UpdateModelView();
    void ApplyColorOp(int op);
    void ApplyAlphaOp(int op);
    void ApplySamplerState();
    std::shared_ptr<GlTexture> ResolveMaterialTexture(Material* material);
    void SetTexCoordPointer(const void* pointer, int stride, int stage);
    // The filter or wrap pair of the bound texture, through the tables.
    void SendFilters(int minFilter, int magFilter);
    void SendWraps(int wrapS, int wrapT);
    void SendSamplerValues(const StageState& s);
    // Opens and closes frames; the window layer supplies the buffer swap.
    bool BeginFrameCommon();
    bool EndFrameCommon();
    virtual void PresentFrame() = 0;
    void ReleaseDeviceObjects();
    // Deletes the kept names (forgets them where the context is gone).
    void EmptyKeptTextures();
    // The size in pixels of the window's frame buffer; false where it cannot be known.
    virtual bool GetWindowPixelSize(int& w, int& h);

    // A colour clear waits within the frame for the next operation: a draw that writes every pixel of the
    // frame buffer opaquely makes it needless, anything else sends it first. Depth clears join it.
    void SendWaitingClear();
    // Before triangles are drawn: drops the waiting colour clear when they are such a draw, then sends
    // what still waits.
    void SettleWaitingClear(const RenderVertex* vertices, int count);
    bool QuadCoversFrameBuffer(const RenderVertex* quad);

    // Drawing (the primitives' helpers).
    void BuildQuadGl(RenderVertex* out, float x, float y, float w, float h, int argb, const Quad& tc);
    void BuildQuadTransformedGl(RenderVertex* out, const MivoMatrix3& m, float w, float h, int argb, const Quad& tc);
    void DrawTrianglesClipped(RenderVertex* vertices, int count);
    void DrawTriangles(RenderVertex* vertices, int count);
    // Stage 0 samples the nearest texel for a quad whose texels land one on one on pixels, else as asked.
    void ChooseQuadFilter(const RenderVertex* quad);
    bool QuadTexelsOnPixels(const RenderVertex* quad) const;
    void SendViewport(int x, int y, int w, int h);
    void DrawMultiTexturedQuad(RenderVertex* vertices, int stageCount);
    void SnapImageRect(Image* image, float x, float y, float w, float h);
    void SnapImageTransformed(Image* image, const MivoMatrix3& m, float w, float h);
    void SnapNativeSize(Image* image);
    void EnableArrays(bool texCoords);
    void SetVertexArray(const void* pointer, int stride, int size);
    void SetColorArray(const void* pointer, int stride);

    Platform::GlApi& mGl;
    int mStageCount = 1;
    bool mNonPowerOfTwo = false;
    bool mFramebufferObjects = false;
    std::vector<std::string> mExtensions;
    int mMaxTextureSize = 1024;
    int mUnpackAlignment = 4;
    MivoVector2 mScreenScale{1.0f, 1.0f};
    bool mScaleDiffers = false;
    MivoVector2 mAuxPair{1.0f, 1.0f};
    bool mSnapToPixels = false;
    bool mSnapActive = false;
    MivoVector2 mSnapCorner;
    float mSnapWidth = 0.0f;
    float mSnapHeight = 0.0f;
    float mClearColor[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    // The buffer bits of the clear that waits; 0 when none does.
    unsigned mWaitingClear = 0;
    // Polygons are filled (not drawn as outlines or points).
    bool mFillSolid = true;
    float mBlendFactor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int mBlendFactorArgb = 0;
    bool mBlendEnabled = false;
    int mBlendSrc = BLEND_SRC_ALPHA;
    int mBlendDst = BLEND_INV_SRC_ALPHA;
    int mResetBlendSrc = BLEND_SRC_ALPHA;
    int mResetBlendDst = BLEND_INV_SRC_ALPHA;
    bool mAlphaTestEnabled = false;
    uint8_t mAlphaRef = 0;
    // Always passes until SetAlphaFunc chooses another comparison.
    int mAlphaFunc = ALPHAFUNC_ALWAYS;
    bool mVSync = false;
    bool mFullscreen = false;
    StageState mStages[kMaxTextureStages];
    uint8_t mCurrentStage = 0;
    bool mVertexArrayEnabled = false;
    bool mColorArrayEnabled = false;
    bool mTexCoordArrayEnabled = false;
    const void* mVertexPointer = nullptr;
    int mVertexStride = 0;
    int mVertexSize = 0;
    const void* mColorPointer = nullptr;
    int mColorStride = 0;
    bool mForceLinear = false;
    cMatrix4x4 mProjection;
    cMatrix4x4 mWorld;
    cMatrix4x4 mView;
    cMatrix4x4 mModelView;
    // The model-view times the projection, for the quads' filter choice; made again after either changes.
    mutable cMatrix4x4 mPixelMatrix;
    mutable bool mPixelMatrixKnown = false;
    // The viewport OpenGL has: the window's, or a render target's whole.
    int mSentViewport[4] = {0, 0, 0, 0};
    cMatrix4x4 mScreenRotation;
    const cMatrix4x4* mRotationInUse;
    int mRotationQuarterTurns = 0;
    std::shared_ptr<GlImage> mRenderTarget;
    std::shared_ptr<GlTexture> mPlaceholder;
    std::shared_ptr<GlFramebuffer> mUtilityFramebuffer;
    std::shared_ptr<int> mDeviceToken;
    struct ReleasedName {
        unsigned mName = 0;
        int mWidth = 0, mHeight = 0;
    };
    // Names given back without a current context; kept or deleted at the frame end.
    std::vector<ReleasedName> mDeletionQueue;
    // Oldest first.
    std::vector<ReleasedName> mKept;
    size_t mKeptBytes = 0;
    size_t mKeptBound = kDefaultKeptTextureBound;
    CriticalSection mLock;
    UploadQueue<std::shared_ptr<GlTexture>> mUploadQueue{mLock};
};

} // namespace Mivo
