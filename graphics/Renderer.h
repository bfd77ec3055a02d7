// Renderer: the one drawing interface of the program, with its enumerations, draw records and lock guard.
#pragma once

#include "base/MivoMatrix.h"
#include "base/MivoVector.h"
#include "base/TRect.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Mivo {

class Material;
class Image;
class Combiner;
class ImageTexture;
class OsData;

// Blend factors of SetBlendFunc; the default pair is source alpha, inverse source alpha.
enum BlendFactor {
    BLEND_ZERO = 0,
    BLEND_ONE = 1,
    BLEND_SRC_COLOR = 2,
    BLEND_INV_SRC_COLOR = 3,
    BLEND_SRC_ALPHA = 4,
    BLEND_INV_SRC_ALPHA = 5,
    BLEND_DST_ALPHA = 6,
    BLEND_INV_DST_ALPHA = 7,
    BLEND_DST_COLOR = 8,
    BLEND_INV_DST_COLOR = 9,
    BLEND_CONSTANT = 10,
    BLEND_INV_CONSTANT = 11,
    BLEND_LAST = 11
};

enum TextureFilter { FILTER_NONE = 0, FILTER_POINT = 1, FILTER_LINEAR = 2 };

enum WrapMode { WRAP_REPEAT = 0, WRAP_CLAMP = 1 };

// Colour and alpha stage operations; argument 1 is the previous stage, argument 2 the texture.
enum StageOp { STAGEOP_MODULATE = 0, STAGEOP_ADD = 1, STAGEOP_SUBTRACT = 2, STAGEOP_PREVIOUS = 3, STAGEOP_TEXTURE = 4 };

enum AlphaFunc {
    ALPHAFUNC_NEVER = 0,
    ALPHAFUNC_LESS = 1,
    ALPHAFUNC_EQUAL = 2,
    ALPHAFUNC_LESS_EQUAL = 3,
    ALPHAFUNC_GREATER = 4,
    ALPHAFUNC_NOT_EQUAL = 5,
    ALPHAFUNC_GREATER_EQUAL = 6,
    ALPHAFUNC_ALWAYS = 7
};

enum FillMode { FILL_POINTS = 0, FILL_WIREFRAME = 1, FILL_SOLID = 2 };

enum RendererType { RENDERER_NULL = -1, RENDERER_DIRECT3D = 0, RENDERER_OPENGL = 1 };

// No back end addresses more texture stages than this.
constexpr int kMaxTextureStages = 8;

// The whole index is checked: a stage such as 256 must not pass as stage 0.
inline bool IsTextureStageInRange(int stage, int stageCount) {
    return stage >= 0 && stage < stageCount && stage < kMaxTextureStages;
}

enum DrawImageFlags {
    DRAWIMAGE_WIDTH = 1,
    DRAWIMAGE_HEIGHT = 2,
    DRAWIMAGE_COLOR = 4,
    DRAWIMAGE_SRC_PIXELS = 8,
    DRAWIMAGE_SRC_TEXCOORDS = 16,
    DRAWIMAGE_BLEND = 32
};

// What an image draw overrides; without the flags the image's size, opaque white and blending on are used.
struct DrawImageParams {
    DrawImageParams() : mFlags(0), mWidth(0.0f), mHeight(0.0f), mColor(-1), mBlendEnabled(true) {}

    int mFlags;
    float mWidth;
    float mHeight;
    int mColor;
    TRect<float> mSrcRect;
    bool mBlendEnabled;
};

// One sprite of an untransformed batch; the source rectangle is in fractions of the image.
struct SpriteRecord {
    SpriteRecord() : mX(0.0f), mY(0.0f), mWidth(0.0f), mHeight(0.0f), mColor(-1) {}

    float mX;
    float mY;
    float mWidth;
    float mHeight;
    TRect<float> mSrcRect;
    int mColor;
};

// One sprite of a transformed batch, centred on the matrix origin.
struct SpriteMatrixRecord {
    SpriteMatrixRecord() : mWidth(0.0f), mHeight(0.0f), mColor(-1) {}

    MivoMatrix3 mMatrix;
    float mWidth;
    float mHeight;
    TRect<float> mSrcRect;
    int mColor;
};

// mColorGL is the same colour with red and blue swapped, so its bytes in memory read R, G, B, A.
struct LineVertex {
    LineVertex() : mX(0.0f), mY(0.0f), mZ(0.0f), mColor(0), mColorGL(0) {}

    float mX;
    float mY;
    float mZ;
    int mColor;
    int mColorGL;
};

struct RenderVertex {
    RenderVertex() : mX(0.0f), mY(0.0f), mZ(0.0f), mColor(0), mU(0.0f), mV(0.0f), mColorGL(0) {}

    float mX;
    float mY;
    float mZ;
    int mColor;
    float mU;
    float mV;
    int mColorGL;
};

// The back ends hand these arrays straight to the device, so their layouts are fixed.
static_assert(sizeof(TRect<float>) == 16, "TRect<float> is four floats");
static_assert(sizeof(MivoMatrix3) == 36, "MivoMatrix3 is nine floats");
static_assert(sizeof(DrawImageParams) == 36 && offsetof(DrawImageParams, mSrcRect) == 16 &&
                  offsetof(DrawImageParams, mBlendEnabled) == 32,
              "DrawImageParams layout");
static_assert(sizeof(SpriteRecord) == 36 && offsetof(SpriteRecord, mSrcRect) == 16 &&
                  offsetof(SpriteRecord, mColor) == 32,
              "SpriteRecord layout");
static_assert(sizeof(SpriteMatrixRecord) == 64 && offsetof(SpriteMatrixRecord, mWidth) == 36 &&
                  offsetof(SpriteMatrixRecord, mSrcRect) == 44 && offsetof(SpriteMatrixRecord, mColor) == 60,
              "SpriteMatrixRecord layout");
static_assert(sizeof(LineVertex) == 20 && offsetof(LineVertex, mColor) == 12 && offsetof(LineVertex, mColorGL) == 16,
              "LineVertex layout");
static_assert(sizeof(RenderVertex) == 28 && offsetof(RenderVertex, mColor) == 12 && offsetof(RenderVertex, mU) == 16 &&
                  offsetof(RenderVertex, mColorGL) == 24,
              "RenderVertex layout");

class Renderer {
public:
    Renderer() {}
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    virtual ~Renderer();

    virtual void ReapplyStates() {}
    virtual void UnusedHook() {}
    virtual void SetAuxPair(float a, float b) = 0;
    virtual void SetScreenScale(float sx, float sy) = 0;
    virtual MivoVector2 GetAuxPair() = 0;
    virtual MivoVector2 GetScreenScale() = 0;
    virtual void SetScreenRotation(int quarterTurns) = 0;
    virtual void SetViewport(int x, int y, int w, int h) = 0;
    virtual void GetViewport(int& x, int& y, int& w, int& h) = 0;
    virtual void SetFullscreen(bool fullscreen, int w, int h) = 0;
    virtual bool IsFullscreen() = 0;
    virtual bool GetVSync() = 0;
    virtual void SetVSync(bool vsync) = 0;
    // Pictures loaded but not yet sent to the device in full (sent a slice a frame).
    virtual bool HasWaitingUploads() { return false; }
    virtual bool GetSnapToPixels() { return false; }
    virtual void SetSnapToPixels(bool snap) { (void)snap; }
    virtual void SetClipRect(float x, float y, float w, float h) = 0;
    virtual TRect<float> GetClipRect() = 0;
    virtual void ResetClipRect() = 0;
    virtual bool BeginFrame() = 0;
    virtual bool EndFrame() = 0;
    virtual bool Init(OsData* data, int width, int height) = 0;
    virtual bool Shutdown() = 0;
    virtual void DrawLines2D(LineVertex* vertices, int count) = 0;
    virtual void DrawLine(float x1, float y1, float x2, float y2, int argb) = 0;
    virtual void DrawLineV(MivoVector2 a, MivoVector2 b, int argb) = 0;
    virtual void DrawLines3D(LineVertex* vertices, int count) = 0;
    virtual void DrawLine3D(float x1, float y1, float z1, float x2, float y2, float z2, int argb) = 0;
    virtual void DrawLine3DV(MivoVector3 a, MivoVector3 b, int argb) = 0;
    virtual void DrawRectTransformed(const MivoMatrix3& m, float w, float h, int argb) = 0;
    virtual void DrawRect(float x, float y, float w, float h, int argb) = 0;
    virtual void FillRectTransformed(const MivoMatrix3& m, float w, float h, int argb) = 0;
    virtual void FillRect(float x, float y, float w, float h, int argb) = 0;
    virtual void DrawImageBatchTransformed(Image* image, const SpriteMatrixRecord* records, int count) = 0;
    virtual void DrawImageBatch(Image* image, const SpriteRecord* records, int count) = 0;
    virtual void DrawImageTransformed(Image* image, const MivoMatrix3& m, int argb) = 0;
    virtual void DrawImageTransformedParams(Image* image, const MivoMatrix3& m, const Mivo::DrawImageParams* params) = 0;
    virtual void DrawImage(Image* image, float x, float y, int argb) = 0;
    virtual void DrawImageParams(Image* image, float x, float y, const Mivo::DrawImageParams* params) = 0;
    virtual void DrawCombinerTransformed(Combiner* combiner, const MivoMatrix3& m, int argb) = 0;
    virtual void DrawCombiner(Combiner* combiner, float x, float y, int argb) = 0;
    virtual bool SetRenderTarget(Image* target) = 0;
    virtual void DrawDebugGrid() = 0;
    virtual int GetClearColor() = 0;
    virtual void SetClearColor(int argb) = 0;
    virtual void ClearColorBuffer() = 0;
    virtual void ClearDepthBuffer() = 0;
    virtual void SetBlendFactor(int argb) = 0;
    virtual int GetBlendFactor() = 0;
    virtual void SetAlphaFunc(int func) = 0;
    virtual void SetAlphaRef(int ref) = 0;
    virtual uint8_t GetAlphaRef() = 0;
    virtual void SetLighting(bool enabled) = 0;
    virtual void SetBlendEnabled(bool enabled) = 0;
    virtual void SetAlphaTestEnabled(bool enabled) = 0;
    virtual void SetBlendFunc(int src, int dst) = 0;
    virtual void GetBlendFunc(int& src, int& dst) = 0;
    virtual void SetFillMode(int mode) = 0;
    virtual bool SetTextureStage(int stage) = 0;
    virtual void SetMinFilter(int filter) = 0;
    virtual void SetMagFilter(int filter) = 0;
    virtual void SetWrapU(int wrap) = 0;
    virtual void SetWrapV(int wrap) = 0;
    virtual void SetColorOp(int op) = 0;
    virtual void SetAlphaOp(int op) = 0;
    virtual void SetForceLinearFilter(bool force) = 0;
    virtual void SetTexture(Material* material) = 0;
    virtual void ClearTextures(int firstStage) = 0;
    virtual void PopWorldMatrix() = 0;
    virtual void PushWorldMatrix() = 0;
    virtual const cMatrix4x4* GetViewMatrix() = 0;
    virtual const cMatrix4x4* GetProjectionMatrix() = 0;
    virtual const cMatrix4x4* GetWorldMatrix() = 0;
    virtual void SetViewMatrix(const cMatrix4x4& m) = 0;
    virtual void SetProjectionMatrix(const cMatrix4x4& m) = 0;
    virtual void SetWorldMatrix(const cMatrix4x4& m) = 0;
    virtual std::shared_ptr<Image> CreateImage() = 0;
    virtual std::shared_ptr<Combiner> CreateCombiner() = 0;
    virtual std::shared_ptr<ImageTexture> CreateTexture() = 0;
    // A new image that every draw skips until its loader clears the pending flag.
    virtual std::shared_ptr<Image> CreatePendingImage();
    virtual int GetType() = 0;
    virtual int GetFillMode() = 0;
    virtual int GetMaxTextureSize() = 0;
    virtual int GetTextureBytesThisFrame() = 0;
    virtual int GetSharedTexturesThisFrame() = 0;
    virtual void ResetTextureStats() = 0;
    virtual bool SupportsNonPowerOfTwo() = 0;
    virtual bool SupportsRenderTargets() = 0;
    virtual void ResetDevice() = 0;
    // A recursive lock: held by the main thread for a whole frame, taken by texture work on other threads.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

// The application's renderer as graphics code and texture loaders reach it. The System installs the
// source at start-up; without one (or while it answers null) there is no renderer.
using RendererSourceFn = Renderer* (*)();
void SetRendererSource(RendererSourceFn source);
RendererSourceFn GetRendererSource();
Renderer* GetAppRenderer();

// The game-area size (1024 x 768 until the application installs its own source).
using AppSizeSourceFn = void (*)(int& width, int& height);
void SetAppSizeSource(AppSizeSourceFn source);
void GetAppSize(int& width, int& height);

// Holds the application's renderer lock for its lifetime; does nothing when there is no renderer.
class ScopedRendererLock {
public:
    ScopedRendererLock();
    explicit ScopedRendererLock(Renderer* renderer);
    ~ScopedRendererLock();
    ScopedRendererLock(const ScopedRendererLock&) = delete;
    ScopedRendererLock& operator=(const ScopedRendererLock&) = delete;

private:
    Renderer* mRenderer;
};

} // namespace Mivo
