// GlImage: an image whose texture is a GlTexture (a picture of its own or a region of an atlas page).
#pragma once

#include <memory>

#include "Renderer/Renderer/OpenGl/GlTexture.h"
#include "graphics/Image.h"

namespace Mivo {

class GlRenderer;

class GlImage : public Image {
public:
    explicit GlImage(GlRenderer* renderer) : mRenderer(renderer) {}

    void Unload() override;
    bool Apply(int stage) override;
    std::shared_ptr<ImageTexture> AcquireTexture(int w, int h) override;
    std::shared_ptr<ImageTexture> GetTexture() const override { return mTexture; }
    bool SetTexture(std::shared_ptr<ImageTexture> texture) override;
    // False until the image's pixels are in its texture (an atlas entry waits to be copied in), so that
    // the resource manager loads it on first use.
    bool IsTextureCurrent() const override { return mTextureCurrent; }
    bool LoadFromFile(const char* path, const char* alphaPath) override;
    bool Create(int w, int h) override;
    bool SetBits(int w, int h, const uint32_t* pixels) override;
    bool HasTexture() const override { return mTexture != nullptr; }
    // A render target's rows are read top to bottom although GL keeps them bottom-up.
    bool ReadPixels(int x, int y, int w, int h, uint32_t* out) override;
    bool ReadKnownAlpha(int x, int y, int w, int h, uint8_t* out) override;

    std::shared_ptr<GlTexture> EnsureTexture();
    void ReleaseTexture();
    // Uploads the texture when needed; false when it cannot be drawn yet.
    bool PrepareTexture();
    const std::shared_ptr<GlTexture>& GetGlTexture() const { return mTexture; }
    void SetRenderTargetActive(bool active);
    void BindFramebuffer();
    void UnbindFramebuffer();
    void SetSelf(const std::shared_ptr<GlImage>& self) { mSelf = self; }
    std::shared_ptr<GlImage> GetSelf() const { return mSelf.lock(); }

private:
    // Size, texture-current flag and texture coordinates once the pixels are in place.

    GlRenderer* mRenderer;
    std::shared_ptr<GlTexture> mTexture;
    std::weak_ptr<GlImage> mSelf;
};

// Two materials drawn in one pass through the texture-combine state.
class GlCombiner : public Combiner {
public:
    explicit GlCombiner(GlRenderer* renderer) : mRenderer(renderer) {}

    void Unload() override {}
    bool Apply(int stage) override;

private:
    GlRenderer* mRenderer;
};

} // namespace Mivo
