// D3DRendererT: the Direct3D renderer written once for both interface versions (D3D9Api, D3D8Api): device
// set-up, the caches of every state it sets, frames, device loss and reset, matrices and the drawing
// primitives. D3D9Renderer is it as it stands; D3D8Renderer overrides where Direct3D 8 behaves otherwise.
#pragma once

#include <cstdint>

#include "Renderer/Renderer/DirectX/D3D9Api.h"
#include "Renderer/Renderer/DirectX/D3DRendererBase.h"
#include "platform/Direct3DTypes.h"

namespace Mivo {

template <class Api>
class D3DRendererT : public D3DRendererBase {
public:
    using Device = typename Api::Device;
    using DeviceTexture = typename Api::Texture;
    using Params = typename Api::Params;

    static constexpr uint32_t kTriangleFormat = 0x142;
    static constexpr uint32_t kLineFormat = 0x42;
    static constexpr int kWorldStackSize = 64;

    D3DRendererT();
    ~D3DRendererT() override;

    // ---- Renderer ----
    void ReapplyStates() override;
    void SetAuxPair(float, float) override {}
    void SetScreenScale(float sx, float sy) override { mScreenScale = MivoVector2(sx, sy); }
    MivoVector2 GetAuxPair() override { return MivoVector2(0.0f, 0.0f); }
    MivoVector2 GetScreenScale() override { return mScreenScale; }
    void SetScreenRotation(int) override {}
    void SetViewport(int x, int y, int w, int h) override;
    void SetFullscreen(bool fullscreen, int w, int h) override;
    bool IsFullscreen() override { return !mParams.windowed; }
    bool GetVSync() override { return mVSync; }
    void SetVSync(bool vsync) override;
    bool BeginFrame() override;
    bool EndFrame() override;
    bool Init(OsData* data, int width, int height) override;
    bool Shutdown() override;
    void DrawLines2D(LineVertex* vertices, int count) override;
    void DrawLines3D(LineVertex* vertices, int count) override;
    bool SetRenderTarget(Image* target) override;
    int GetClearColor() override { return int(mClearColor); }
    void SetClearColor(int argb) override { mClearColor = uint32_t(argb); }
    void ClearColorBuffer() override;
    void ClearDepthBuffer() override;
    void SetBlendFactor(int argb) override;
    int GetBlendFactor() override { return mBlendFactor; }
    void SetAlphaFunc(int func) override;
    void SetAlphaRef(int ref) override;
    uint8_t GetAlphaRef() override { return uint8_t(mAlphaRef); }
    void SetLighting(bool enabled) override;
    void SetBlendEnabled(bool enabled) override;
    void SetAlphaTestEnabled(bool enabled) override;
    void SetBlendFunc(int src, int dst) override;
    void GetBlendFunc(int& src, int& dst) override;
    void SetFillMode(int mode) override;
    int GetFillMode() override { return mFillMode; }
    bool SetTextureStage(int stage) override;
    void SetMinFilter(int filter) override;
    void SetMagFilter(int filter) override;
    void SetWrapU(int wrap) override;
    void SetWrapV(int wrap) override;
    void SetColorOp(int op) override;
    void SetAlphaOp(int op) override;
    void SetForceLinearFilter(bool) override {}
    void SetTexture(Material* material) override;
    void ClearTextures(int firstStage) override;
    void PopWorldMatrix() override;
    void PushWorldMatrix() override;
    const cMatrix4x4* GetViewMatrix() override { return &mView; }
    const cMatrix4x4* GetProjectionMatrix() override { return &mCurrentProjection; }
    const cMatrix4x4* GetWorldMatrix() override { return &mWorldStack[mWorldIndex]; }
    void SetViewMatrix(const cMatrix4x4& m) override;
    void SetProjectionMatrix(const cMatrix4x4& m) override;
    void SetWorldMatrix(const cMatrix4x4& m) override;
    int GetType() override { return RENDERER_DIRECT3D; }
    int GetMaxTextureSize() override;
    bool SupportsNonPowerOfTwo() override;
    bool SupportsRenderTargets() override { return true; }
    void ResetDevice() override;

    // ---- primitives ----
    void ApplyDefaultMaterial() override;
    void PrimFillRect(float x, float y, float w, float h, int argb) override;
    void PrimFillRectTransformed(const MivoMatrix3& m, float w, float h, int argb) override;
    void PrimImage(Image* image, float x, float y, float w, float h, int argb, const Quad& tc) override;
    void PrimImageTransformed(Image* image, const MivoMatrix3& m, float w, float h, int argb, const Quad& tc) override;
    void PrimImageBatchTransformed(const Quad& tc, const SpriteMatrixRecord* records, int count) override;
    void PrimImageBatch(const Quad& tc, const SpriteRecord* records, int count) override;
    // A combiner quad: all six vertices, unclipped, every stage on the one coordinate set (the count of stages
    // the common code passes is not needed for that).
    void PrimCombiner(float x, float y, float w, float h, int argb, const Quad& tc, int stageCount) override;
    void PrimCombinerTransformed(const MivoMatrix3& m, float w, float h, int argb, const Quad& tc,
                                 int stageCount) override;

    // ---- Direct3D ----
    // Binds a device texture on the current stage through the bound-texture cache.
    virtual void SetDeviceTexture(DeviceTexture* texture);
    void SetTexCoordIndex(int index) override;

    Device* GetDevice() const { return mDevice; }
    bool IsDeviceLost() const { return mDeviceLost; }
    const Params& GetPresentParameters() const { return mParams; }
    // The device's simultaneous textures, at most 8; 0 without a device.
    int GetStageCount() const;
    int GetCurrentStage() const { return mCurrentStage; }
    DeviceTexture* GetBoundTexture(int stage) const;
    int GetWorldIndex() const { return mWorldIndex; }

protected:
    struct StageCache {
        int mMinFilter = 0;
        int mMagFilter = 0;
        int mTexCoordIndex = 0;
        int mColorOp = 0;
        int mAlphaOp = 0;
        DeviceTexture* mTexture = nullptr;
        int mWrapU = 0;
        int mWrapV = 0;
    };

    // The caches after device creation: Direct3D 9 sends every stage's states, then ReapplyStates.
    virtual void ResetDeviceStates();
    void FillDefaultCaches();
    // Every state of one stage from its caches: filters, addressing, coordinate set, both operations with
    // their arguments, and the bound texture.
    void SendStageStates(int stage);
    // The scalar render states, the material and the vertex format from their caches.
    void SendScalarStates();
    // The reset with the stored presentation parameters and everything around it, under the renderer lock.
    void ResetNow();
    // Direct3D 8 binds even while the device is lost.
    virtual bool BindsWhileLost() const { return false; }

    // The common cache rule: true (and the cache takes the value) only with a device that is not lost and a
    // value that differs from the cache.
    template <class T>
    bool Changes(T& cache, T value);
    StageCache& Stage() { return mStages[mCurrentStage]; }
    void SelectVertexFormat(uint32_t fvf);
    void SendTransform(Platform::D3DTransformStateType state, const cMatrix4x4& m);
    void SendViewport(int x, int y, int w, int h);
    void SendRenderState(Platform::D3DRenderStateType state, uint32_t value);
    void SendSampler(int stage, D3DSampler kind, int value);
    void SendColorOp(int stage, int op);
    void SendAlphaOp(int stage, int op);
    bool CanDraw() const { return mDevice != nullptr && !mDeviceLost; }
    void DrawTriangles(RenderVertex* vertices, int count);
    void DrawTrianglesClipped(RenderVertex* vertices, int count);
    void DrawLines(LineVertex* vertices, int count);

    MivoVector2 mScreenScale{1.0f, 1.0f};
    typename Api::Object* mD3D = nullptr;
    Device* mDevice = nullptr;
    Image* mRenderTarget = nullptr;
    void* mWindow = nullptr;
    bool mInFrame = false;
    bool mVSync = false;
    bool mRenderTargetChanged = false;
    int mWorldIndex = 0;
    uint32_t mClearColor = 0xFF000000u;
    cMatrix4x4 mView;
    cMatrix4x4 mWorldStack[kWorldStackSize];
    StageCache mStages[kMaxTextureStages];
    const Platform::D3DMaterial* mMaterial = nullptr;
    int mSrcBlend = BLEND_SRC_ALPHA;
    int mDstBlend = BLEND_INV_SRC_ALPHA;
    int mFillMode = FILL_SOLID;
    bool mBlendEnabled = false;
    bool mLighting = false;
    bool mAlphaTestEnabled = false;
    bool mDeviceLost = false;
    int mCurrentStage = 0;
    int mBlendFactor = 0;
    uint32_t mVertexFormat = 0;
    int mAlphaRef = 0;
    int mAlphaFunc = ALPHAFUNC_ALWAYS;
    // Engine values to Direct3D values.
    int mOpTable[5];
    int mBlendTable[12];
    int mWrapTable[2];
    int mFilterTable[3];
    int mAlphaFuncTable[8];
    Params mParams;
    Platform::D3DCaps mCaps;
};

// The material made current by ApplyDefaultMaterial: white diffuse and ambient.
const Platform::D3DMaterial& DefaultD3DMaterial();

} // namespace Mivo
