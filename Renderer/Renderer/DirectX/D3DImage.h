// D3DImage and D3DCombiner: the Direct3D images (a texture of their own, a region of an atlas texture, or a
// render target) and the two-stage combiner, the same for both interface versions.
#pragma once

#include <memory>

#include "Renderer/Renderer/DirectX/D3DTexture.h"
#include "graphics/Image.h"

namespace Mivo {

class D3DRendererBase;

class D3DImage : public Image {
public:
    explicit D3DImage(D3DRendererBase* renderer) : mRenderer(renderer) {}
    ~D3DImage() override;

    // Only lets the texture go.
    void Unload() override;
    // Prepares the stage (and unbinds the next one); the image's texture is bound by the draw.
    bool Apply(int stage) override;
    std::shared_ptr<ImageTexture> AcquireTexture(int w, int h) override;
    // As held: its waiting pixels go to the device at its first draw or their turn at the end of a frame (the
    // loader asks for it too, and must not fill the device's copy under the renderer's lock).
    std::shared_ptr<ImageTexture> GetTexture() const override;
    bool SetTexture(std::shared_ptr<ImageTexture> texture) override;
    bool IsTextureCurrent() const override { return mTextureCurrent; }
    bool LoadFromFile(const char* path, const char* alphaPath) override;
    bool Create(int w, int h) override;
    // Pixels are ARGB values.
    bool SetBits(int w, int h, const uint32_t* pixels) override;
    bool ReadPixels(int x, int y, int w, int h, uint32_t* out) override;
    bool ReadKnownAlpha(int x, int y, int w, int h, uint8_t* out) override;
    bool HasTexture() const override { return mTexture != nullptr; }

    // A new texture from the renderer in place of the held one; empty without a renderer.
    std::shared_ptr<D3DTexture> AcquireNewTexture();
    bool BeginRenderTarget();
    bool EndRenderTarget();
    const std::shared_ptr<D3DTexture>& GetHeldTexture() const { return mTexture; }
    D3DRendererBase* GetRenderer() const { return mRenderer; }

private:
    D3DRendererBase* mRenderer;
    std::shared_ptr<D3DTexture> mTexture;
};

// Two materials in two stages: the first part at the given stage, the second one stage past the first part's
// stages; each part's texture is bound on its stage.
class D3DCombiner : public Combiner {
public:
    explicit D3DCombiner(D3DRendererBase* renderer) : mRenderer(renderer) {}

    void Unload() override {}
    bool Apply(int stage) override;

private:
    D3DRendererBase* mRenderer;
};

} // namespace Mivo
