// GlFramebuffer: one frame buffer object with an optional depth renderbuffer (render targets and texture
// read-back).
#pragma once

#include <cstdint>
#include <memory>

namespace Mivo {

class GlRenderer;
class GlTexture;

class GlFramebuffer {
public:
    // Frame buffer objects of this renderer; null takes the System's renderer at Create.
    explicit GlFramebuffer(GlRenderer* renderer = nullptr);
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    bool Create();
    bool CreateWithDepth(int w, int h);
    bool Bind();
    bool Unbind();
    // Makes the texture the first colour attachment; true when the frame buffer is complete.
    bool AttachTexture(GlTexture* texture);
    // Bytes red, green, blue, alpha of the bound frame buffer, rows as GL keeps them (bottom row first).
    bool ReadPixels(int x, int y, int w, int h, void* out);
    void Release();

    unsigned GetName() const { return mName; }
    unsigned GetDepthName() const { return mDepthName; }
    bool IsBound() const { return sBound == this; }
    // Whether the renderer that made the names still has its device.
    bool IsAlive() const { return Live() != nullptr; }
    // The frame buffer bound at the moment; null for the window's.
    static GlFramebuffer* GetBound() { return sBound; }

private:
    // The renderer while its device objects live; null once it has shut down.
    GlRenderer* Live() const;

    unsigned mName = 0;
    unsigned mDepthName = 0;
    GlRenderer* mRenderer = nullptr;
    // The renderer's device token: once it has expired the names belong to a context that is gone.
    std::weak_ptr<int> mRendererToken;
    int mWidth = -1;
    int mHeight = -1;

    static GlFramebuffer* sBound;
};

} // namespace Mivo
