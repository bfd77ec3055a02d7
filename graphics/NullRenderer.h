// NullRenderer, NullImage and NullCombiner: a renderer that draws nothing, so the game runs headless.
#pragma once

#include "graphics/Image.h"
#include "graphics/Renderer.h"

#include <cstdint>
#include <memory>

namespace Mivo {

// Pixels kept in memory: the null renderer's atlas pages and pictures, so that a picture has the size, the atlas
// region and the hit mask its file gives it, exactly as on a renderer that draws.
class NullTexture : public ImageTexture {
public:
    bool IsCreated() const override { return true; }
    bool Upload() override { return true; }
    bool CreateEmpty(int w, int h) override;
    // A w x h picture holding these pixels (rows top to bottom), taken over without a copy.
    bool Adopt(int w, int h, std::unique_ptr<uint32_t[]> pixels);
    bool LoadDds(const char*, int, int) override { return false; }
    bool LoadImage(const char* path, int w, int h) override;
    // 0xAARRGGBB values, rows top to bottom.
    bool ReadPixels(int x, int y, int w, int h, uint32_t* out) const;
    // Copies a w x h picture to (x, y); rotated pictures are stored turned a quarter, as an atlas holds them.
    bool WritePixels(int x, int y, int w, int h, const uint32_t* pixels, bool rotated);

private:
    std::unique_ptr<uint32_t[]> mPixels;
};

// A picture that draws nothing but knows its pixels.
class NullImage : public Image {
public:
    bool Apply(int stage) override {
        (void)stage;
        return true;
    }
    void Unload() override;
    // An atlas entry waits for its page, as on a drawing renderer.
    bool IsTextureCurrent() const override { return mTextureCurrent; }
    std::shared_ptr<ImageTexture> GetTexture() const override { return mTexture; }
    bool SetTexture(std::shared_ptr<ImageTexture> texture) override;
    bool HasTexture() const override { return mTexture != nullptr; }
    // A file that does not load leaves a 32 x 32 stand-in, the size the drawing renderers give it.
    bool LoadFromFile(const char* path, const char* alphaPath) override;
    bool Create(int w, int h) override;
    bool SetBits(int w, int h, const uint32_t* pixels) override;
    bool ReadPixels(int x, int y, int w, int h, uint32_t* out) override;

private:
    std::shared_ptr<NullTexture> mTexture;
};

class NullCombiner : public Combiner {
public:
    bool Apply(int stage) override {
        (void)stage;
        return true;
    }
    void Unload() override {}
};

class NullRenderer : public Renderer {
public:
    void SetAuxPair(float, float) override {}
    void SetScreenScale(float, float) override {}
    MivoVector2 GetAuxPair() override { return MivoVector2(1.0f, 1.0f); }
    MivoVector2 GetScreenScale() override { return MivoVector2(1.0f, 1.0f); }
    void SetScreenRotation(int) override {}
    void SetViewport(int, int, int, int) override {}
    void GetViewport(int&, int&, int&, int&) override {}
    void SetFullscreen(bool, int, int) override {}
    bool IsFullscreen() override { return false; }
    bool GetVSync() override { return false; }
    void SetVSync(bool) override {}
    bool GetSnapToPixels() override { return false; }
    void SetSnapToPixels(bool) override {}
    void SetClipRect(float, float, float, float) override {}
    TRect<float> GetClipRect() override { return TRect<float>(); }
    void ResetClipRect() override {}
    bool BeginFrame() override { return true; }
    bool EndFrame() override { return true; }
    bool Init(OsData*, int, int) override { return true; }
    bool Shutdown() override { return true; }
    void DrawLines2D(LineVertex*, int) override {}
    void DrawLine(float, float, float, float, int) override {}
    void DrawLineV(MivoVector2, MivoVector2, int) override {}
    void DrawLines3D(LineVertex*, int) override {}
    void DrawLine3D(float, float, float, float, float, float, int) override {}
    void DrawLine3DV(MivoVector3, MivoVector3, int) override {}
    void DrawRectTransformed(const MivoMatrix3&, float, float, int) override {}
    void DrawRect(float, float, float, float, int) override {}
    void FillRectTransformed(const MivoMatrix3&, float, float, int) override {}
    void FillRect(float, float, float, float, int) override {}
    void DrawImageBatchTransformed(Image*, const SpriteMatrixRecord*, int) override {}
    void DrawImageBatch(Image*, const SpriteRecord*, int) override {}
    void DrawImageTransformed(Image*, const MivoMatrix3&, int) override {}
    void DrawImageTransformedParams(Image*, const MivoMatrix3&, const Mivo::DrawImageParams*) override {}
    void DrawImage(Image*, float, float, int) override {}
    void DrawImageParams(Image*, float, float, const Mivo::DrawImageParams*) override {}
    void DrawCombinerTransformed(Combiner*, const MivoMatrix3&, int) override {}
    void DrawCombiner(Combiner*, float, float, int) override {}
    bool SetRenderTarget(Image*) override { return true; }
    void DrawDebugGrid() override {}
    int GetClearColor() override { return -1; }
    void SetClearColor(int) override {}
    void ClearColorBuffer() override {}
    void ClearDepthBuffer() override {}
    void SetBlendFactor(int) override {}
    int GetBlendFactor() override { return -1; }
    void SetAlphaFunc(int) override {}
    void SetAlphaRef(int) override {}
    uint8_t GetAlphaRef() override { return 255; }
    void SetLighting(bool) override {}
    void SetBlendEnabled(bool) override {}
    void SetAlphaTestEnabled(bool) override {}
    void SetBlendFunc(int, int) override {}
    void GetBlendFunc(int&, int&) override {}
    void SetFillMode(int) override {}
    bool SetTextureStage(int) override { return true; }
    void SetMinFilter(int) override {}
    void SetMagFilter(int) override {}
    void SetWrapU(int) override {}
    void SetWrapV(int) override {}
    void SetColorOp(int) override {}
    void SetAlphaOp(int) override {}
    void SetForceLinearFilter(bool) override {}
    void SetTexture(Material*) override {}
    void ClearTextures(int) override {}
    void PopWorldMatrix() override {}
    void PushWorldMatrix() override {}
    const cMatrix4x4* GetViewMatrix() override { return &IdentityMatrix(); }
    const cMatrix4x4* GetProjectionMatrix() override { return &IdentityMatrix(); }
    const cMatrix4x4* GetWorldMatrix() override { return &IdentityMatrix(); }
    void SetViewMatrix(const cMatrix4x4&) override {}
    void SetProjectionMatrix(const cMatrix4x4&) override {}
    void SetWorldMatrix(const cMatrix4x4&) override {}
    std::shared_ptr<Image> CreateImage() override;
    std::shared_ptr<Combiner> CreateCombiner() override;
    std::shared_ptr<ImageTexture> CreateTexture() override;
    int GetType() override { return RENDERER_NULL; }
    int GetFillMode() override { return FILL_SOLID; }
    int GetMaxTextureSize() override { return 2048; }
    int GetTextureBytesThisFrame() override { return 0; }
    int GetSharedTexturesThisFrame() override { return 0; }
    void ResetTextureStats() override {}
    bool SupportsNonPowerOfTwo() override { return true; }
    bool SupportsRenderTargets() override { return false; }
    void ResetDevice() override {}
    void Lock() override {}
    void Unlock() override {}

private:
    // One identity shared by every null renderer, answered for all three matrices.
    static const cMatrix4x4& IdentityMatrix();
};

} // namespace Mivo
