// RecordingRenderer: a renderer for tests that writes every call as a text line, e.g. "SetBlendFunc(4,5)",
// so tests can compare exact call sequences. ScopedAppRenderer makes a renderer the application's one.
#pragma once

#include "graphics/Renderer.h"

#include <string>
#include <vector>

namespace Mivo {

// Number formats: floats with %g, colours as 0xAARRGGBB, bools as 0/1, images by name ("null" for none,
// "image" for one without a name), matrices as [m0,...,m8], params as {flags,w,h,colour,(src),blend}.
class RecordingRenderer : public Renderer {
public:
    RecordingRenderer();

    const std::vector<std::string>& GetCalls() const { return mCalls; }
    // The calls whose name (the text before the '(') is one of the given names, in order.
    std::vector<std::string> GetCalls(const std::vector<std::string>& names) const;
    std::string Joined(const char* separator = "\n") const;
    void ClearCalls() { mCalls.clear(); }
    // Queries (Get..., Is..., Supports...) are answered but not written down unless this is set.
    void SetRecordQueries(bool record) { mRecordQueries = record; }

    static std::string FormatFloat(float value);
    static std::string FormatColor(int argb);
    static std::string FormatImage(const Material* image);
    static std::string FormatMatrix(const MivoMatrix3& m);
    static std::string FormatParams(const Mivo::DrawImageParams* params);

    void SetAuxPair(float a, float b) override;
    void SetScreenScale(float sx, float sy) override;
    MivoVector2 GetAuxPair() override;
    MivoVector2 GetScreenScale() override;
    void SetScreenRotation(int quarterTurns) override;
    void SetViewport(int x, int y, int w, int h) override;
    void GetViewport(int& x, int& y, int& w, int& h) override;
    void SetFullscreen(bool fullscreen, int w, int h) override;
    bool IsFullscreen() override;
    bool GetVSync() override;
    void SetVSync(bool vsync) override;
    bool GetSnapToPixels() override;
    void SetSnapToPixels(bool snap) override;
    void SetClipRect(float x, float y, float w, float h) override;
    TRect<float> GetClipRect() override;
    void ResetClipRect() override;
    bool BeginFrame() override;
    bool EndFrame() override;
    bool Init(OsData* data, int width, int height) override;
    bool Shutdown() override;
    void DrawLines2D(LineVertex* vertices, int count) override;
    void DrawLine(float x1, float y1, float x2, float y2, int argb) override;
    void DrawLineV(MivoVector2 a, MivoVector2 b, int argb) override;
    void DrawLines3D(LineVertex* vertices, int count) override;
    void DrawLine3D(float x1, float y1, float z1, float x2, float y2, float z2, int argb) override;
    void DrawLine3DV(MivoVector3 a, MivoVector3 b, int argb) override;
    void DrawRectTransformed(const MivoMatrix3& m, float w, float h, int argb) override;
    void DrawRect(float x, float y, float w, float h, int argb) override;
    void FillRectTransformed(const MivoMatrix3& m, float w, float h, int argb) override;
    void FillRect(float x, float y, float w, float h, int argb) override;
    void DrawImageBatchTransformed(Image* image, const SpriteMatrixRecord* records, int count) override;
    void DrawImageBatch(Image* image, const SpriteRecord* records, int count) override;
    void DrawImageTransformed(Image* image, const MivoMatrix3& m, int argb) override;
    void DrawImageTransformedParams(Image* image, const MivoMatrix3& m, const Mivo::DrawImageParams* params) override;
    void DrawImage(Image* image, float x, float y, int argb) override;
    void DrawImageParams(Image* image, float x, float y, const Mivo::DrawImageParams* params) override;
    void DrawCombinerTransformed(Combiner* combiner, const MivoMatrix3& m, int argb) override;
    void DrawCombiner(Combiner* combiner, float x, float y, int argb) override;
    bool SetRenderTarget(Image* target) override;
    void DrawDebugGrid() override;
    int GetClearColor() override;
    void SetClearColor(int argb) override;
    void ClearColorBuffer() override;
    void ClearDepthBuffer() override;
    void SetBlendFactor(int argb) override;
    int GetBlendFactor() override;
    void SetAlphaFunc(int func) override;
    void SetAlphaRef(int ref) override;
    uint8_t GetAlphaRef() override;
    void SetLighting(bool enabled) override;
    void SetBlendEnabled(bool enabled) override;
    void SetAlphaTestEnabled(bool enabled) override;
    void SetBlendFunc(int src, int dst) override;
    void GetBlendFunc(int& src, int& dst) override;
    void SetFillMode(int mode) override;
    bool SetTextureStage(int stage) override;
    void SetMinFilter(int filter) override;
    void SetMagFilter(int filter) override;
    void SetWrapU(int wrap) override;
    void SetWrapV(int wrap) override;
    void SetColorOp(int op) override;
    void SetAlphaOp(int op) override;
    void SetForceLinearFilter(bool force) override;
    void SetTexture(Material* material) override;
    void ClearTextures(int firstStage) override;
    void PopWorldMatrix() override;
    void PushWorldMatrix() override;
    const cMatrix4x4* GetViewMatrix() override;
    const cMatrix4x4* GetProjectionMatrix() override;
    const cMatrix4x4* GetWorldMatrix() override;
    void SetViewMatrix(const cMatrix4x4& m) override;
    void SetProjectionMatrix(const cMatrix4x4& m) override;
    void SetWorldMatrix(const cMatrix4x4& m) override;
    std::shared_ptr<Image> CreateImage() override;
    std::shared_ptr<Combiner> CreateCombiner() override;
    std::shared_ptr<ImageTexture> CreateTexture() override;
    std::shared_ptr<Image> CreatePendingImage() override;
    int GetType() override;
    int GetFillMode() override;
    int GetMaxTextureSize() override;
    int GetTextureBytesThisFrame() override;
    int GetSharedTexturesThisFrame() override;
    void ResetTextureStats() override;
    bool SupportsNonPowerOfTwo() override;
    bool SupportsRenderTargets() override;
    void ResetDevice() override;
    void Lock() override;
    void Unlock() override;
    void ReapplyStates() override;
    void UnusedHook() override;

    // State kept so queries answer what was set.
    TRect<float> mClipRect;
    int mSrcBlend;
    int mDstBlend;
    int mLockDepth;
    cMatrix4x4 mView;
    cMatrix4x4 mProjection;
    cMatrix4x4 mWorld;

private:
    void Record(const std::string& call);
    void RecordQuery(const std::string& call);

    std::vector<std::string> mCalls;
    bool mRecordQueries;
};

// Makes a renderer the one GetAppRenderer answers, for the lifetime of the guard.
class ScopedAppRenderer {
public:
    explicit ScopedAppRenderer(Renderer* renderer);
    ~ScopedAppRenderer();
    ScopedAppRenderer(const ScopedAppRenderer&) = delete;
    ScopedAppRenderer& operator=(const ScopedAppRenderer&) = delete;

private:
    Renderer* mPrevious;
    RendererSourceFn mPreviousSource;
};

// A recorded "FillRectTransformed([m0,...,m8],w,h,colour)" as "fill x,y,w,h colour" (the matrix
// holds the centre), for tests of controls that fill rectangles.
std::string DescribeFill(const std::string& call);

} // namespace Mivo
