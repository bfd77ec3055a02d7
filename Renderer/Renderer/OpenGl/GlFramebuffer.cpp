// GlFramebuffer: frame buffer objects through the renderer's frame-buffer helpers and the utility
// read-back frame buffer.
#include "Renderer/Renderer/OpenGl/GlFramebuffer.h"

#include "Renderer/Renderer/OpenGl/GlRenderer.h"
#include "Renderer/Renderer/OpenGl/GlTexture.h"
#include "base/System.h"

namespace Mivo {

namespace E = Platform::GlEnum;

// One pointer shared by all frame buffers. Bind and Unbind change it only after their GL calls
// succeeded, and the other methods use it to refuse work on a frame buffer that is not bound.
GlFramebuffer* GlFramebuffer::sBound = nullptr;

GlFramebuffer::GlFramebuffer(GlRenderer* renderer) : mRenderer(renderer) {}

GlFramebuffer::~GlFramebuffer()
{
    // Must run before the token is reset: Release reaches the renderer through Live, which needs
    // the token to delete the GL names.
    Release();
    // A frame buffer of a renderer that is gone cannot unbind itself; it must not stay named as bound.
    if (sBound == this)
        sBound = nullptr;
    mRendererToken.reset();
}

GlRenderer* GlFramebuffer::Live() const
{
    return mRenderer != nullptr && !mRendererToken.expired() ? mRenderer : nullptr;
}

// Can be called again, as the former names are released first. A System renderer of another back
// end fails the cast and gives false. When the error check fails the name stays stored, so that
// Release can still delete it.
bool GlFramebuffer::Create()
{
    Release();
    GlRenderer* renderer = mRenderer;
    if (renderer == nullptr)
        renderer = dynamic_cast<GlRenderer*>(System::GetRenderer().get());
    if (renderer == nullptr || !renderer->GetDeviceToken())
        return false;
    // Renderer and token are stored before any name is made, because Live, and with it Release,
    // depends on both.
    mRenderer = renderer;
    mRendererToken = renderer->GetDeviceToken();
    renderer->GenFramebuffers(1, &mName);
    return renderer->CheckGlError();
}

// On success the frame buffer is left unbound and its size is remembered for the check in
// AttachTexture. On any failure after Create everything is released again.
bool GlFramebuffer::CreateWithDepth(int w, int h)
{
    if (!Create())
        return false;
    GlRenderer* renderer = Live();
    renderer->GenRenderbuffers(1, &mDepthName);
    // Storage and attachment act on whatever is bound, so both names are bound first; Bind does
    // this for the depth buffer too, since mDepthName is already set.
    if (renderer->CheckGlError() && Bind()) {
        renderer->FboRenderbufferStorage(GlRenderer::kFboRenderbuffer, GlRenderer::kFboDepth24, w, h);
        renderer->FboFramebufferRenderbuffer(GlRenderer::kFboFramebuffer, GlRenderer::kFboDepthAttachment,
                                             GlRenderer::kFboRenderbuffer, mDepthName);
        if (renderer->CheckGlError()) {
            mWidth = w;
            mHeight = h;
            Unbind();
            return true;
        }
    }
    Release();
    return false;
}

// Also returns false when this frame buffer is bound already, so false does not always mean a GL
// error. Binding over another frame buffer simply takes its place in sBound.
bool GlFramebuffer::Bind()
{
    GlRenderer* renderer = Live();
    if (renderer == nullptr || sBound == this)
        return false;
    if (mName != 0) {
        renderer->FboBindFramebuffer(GlRenderer::kFboFramebuffer, mName);
        if (!renderer->CheckGlError())
            return false;
    }
    if (mDepthName != 0) {
        renderer->FboBindRenderbuffer(GlRenderer::kFboRenderbuffer, mDepthName);
        if (!renderer->CheckGlError()) {
            // Takes back the first binding, so that GL does not stay on a frame buffer that sBound
            // does not name.
            renderer->FboBindFramebuffer(GlRenderer::kFboFramebuffer, 0);
            return false;
        }
    }
    sBound = this;
    return true;
}

bool GlFramebuffer::Unbind()
{
    GlRenderer* renderer = Live();
    if (renderer == nullptr || sBound != this)
        return false;
    if (mName != 0)
        renderer->FboBindFramebuffer(GlRenderer::kFboFramebuffer, 0);
    if (mDepthName != 0)
        renderer->FboBindRenderbuffer(GlRenderer::kFboRenderbuffer, 0);
    if (!renderer->CheckGlError())
        return false;
    sBound = nullptr;
    return true;
}

// Needs this frame buffer bound. A null texture only clears the texture binding and leaves the
// colour attachment as it is.
bool GlFramebuffer::AttachTexture(GlTexture* texture)
{
    GlRenderer* renderer = Live();
    if (renderer == nullptr || sBound != this)
        return false;
    if (texture == nullptr) {
        renderer->BindTexture(nullptr);
        return true;
    }
    // A depth buffer only fits textures of its own size.
    if (mDepthName != 0 && (texture->GetWidth() != mWidth || texture->GetHeight() != mHeight))
        return false;
    if (!renderer->BindTexture(texture->GetSelf()) || !renderer->CheckGlError())
        return false;
    renderer->FboFramebufferTexture2D(GlRenderer::kFboFramebuffer, GlRenderer::kFboColorAttachment, E::TEXTURE_2D,
                                      texture->GetId(), 0);
    if (!renderer->CheckGlError()) {
        renderer->BindTexture(nullptr);
        return false;
    }
    const int status = renderer->FboCheckStatus(GlRenderer::kFboFramebuffer);
    // The texture is unbound whatever the status, so it is not left bound for sampling while it is
    // a drawing target.
    renderer->BindTexture(nullptr);
    return status == GlRenderer::kFboComplete;
}

bool GlFramebuffer::ReadPixels(int x, int y, int w, int h, void* out)
{
    GlRenderer* renderer = Live();
    if (renderer == nullptr || sBound != this || out == nullptr)
        return false;
    renderer->GetGl().ReadPixels(x, y, w, h, out);
    return renderer->CheckGlError();
}

// Does nothing once the renderer's token has expired, as the names then have no context to be
// deleted in. Otherwise names and size are reset, which makes a second call harmless.
void GlFramebuffer::Release()
{
    GlRenderer* renderer = Live();
    if (renderer == nullptr)
        return;
    // Comes before the deletions because Unbind looks at both names to decide what to unbind.
    if (sBound == this)
        Unbind();
    if (mName != 0) {
        renderer->DeleteFramebuffers(1, &mName);
        mName = 0;
    }
    if (mDepthName != 0) {
        renderer->DeleteRenderbuffers(1, &mDepthName);
        mDepthName = 0;
    }
    mWidth = -1;
    mHeight = -1;
}

} // namespace Mivo
