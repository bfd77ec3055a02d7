// GlWinRenderer: context creation on the game window, the start-up checks with their two warnings, the
// extension entry points, frames and the buffer swap; registered as the "-gl" back end.
#include "Renderer/Renderer/OpenGl/GlWinRenderer.h"

#include <cstring>

#include "Renderer/Renderer/OsData.h"
#include "graphics/RendererChoice.h"

namespace Mivo {

namespace E = Platform::GlEnum;

// Opens a GL context on the game window, turns down machines that lack multitexture or an entry
// point, and forwards the renderer's GL calls to one GlApi object, mGl. Init works in a fixed
// order: context, current thread, extension check, entry points, then InitDeviceState. Shutdown
// releases GL objects while the context still exists and deletes the context last. A non-null
// mContext marks a renderer that holds a context, and both Init and Shutdown go by it.
const char* const GlWinRenderer::kNoMultitextureText = "GL_ARB_multitexture extension was not found";
const char* const GlWinRenderer::kOldDriverText =
    "OpenGL drivers on your desktop are not up to date. Please update your graphics card drivers.";

GlWinRenderer::GlWinRenderer() : GlRendererDesktop(Platform::GetGameGlApi()) {}

GlWinRenderer::GlWinRenderer(Platform::GlApi& gl) : GlRendererDesktop(gl) {}

GlWinRenderer::~GlWinRenderer()
{
    // Must run here and not in a base destructor: by then virtual calls would no longer reach the
    // GL wrappers of this class.
    Shutdown();
}

bool GlWinRenderer::Init(OsData* data, int width, int height)
{
    // The cast gives null both for null data and for an OsData of another kind, so one test below
    // covers both.
    OsWinData* win = dynamic_cast<OsWinData*>(data);
    // A context already held refuses a second Init; Shutdown has to clear it first.
    if (win == nullptr || win->mWindow == nullptr || mContext != nullptr)
        return false;
    mDeviceContext = win->mWindow;
    Platform::GlContextInfo info;
    if (!mGl.CreateContext(win->mWindow, info))
        return false;
    // The new context is deleted directly because mContext is not set yet and Shutdown would not
    // find it. The limits are inclusive: 16 depth bits pass, 24 colour bits do not.
    if (info.mDepthBits < 16 || info.mColorBits < 32) {
        mGl.DeleteContext(info.mContext);
        return false;
    }
    mWindow = win->mWindow;
    mContext = info.mContext;
    // The context is stored before this call so that Shutdown can delete it when the call fails.
    if (!mGl.MakeCurrent(mWindow, mContext)) {
        Shutdown();
        return false;
    }
    // A driver that answers no extension string at all lacks the extension too.
    const char* extensions = mGl.GetString(E::EXTENSIONS);
    // The null test comes first because strstr must not be given null. A failure from here on
    // leaves mContext set, so the context lives until Shutdown or the destructor.
    if (extensions == nullptr || std::strstr(extensions, "GL_ARB_multitexture") == nullptr) {
        mGl.ShowWarning(kNoMultitextureText);
        return false;
    }
    Platform::GlEntryPoints points;
    bool complete = true;
    for (int i = 0; i < Platform::kGlEntryPointCount; ++i) {
        points.mPoints[i] = mGl.GetProcAddress(Platform::kGlEntryPointNames[i]);
        // A driver may offer this function only under its older ARB name; the signature is the
        // same, so that address can fill the same slot.
        if (points.mPoints[i] == nullptr && std::strcmp(Platform::kGlEntryPointNames[i], "glClientActiveTexture") == 0)
            points.mPoints[i] = mGl.GetProcAddress("glClientActiveTextureARB");
        // One missing entry keeps this false for the rest of the loop.
        complete = complete && points.mPoints[i] != nullptr;
    }
    if (!complete) {
        mGl.ShowWarning(kOldDriverText);
        return false;
    }
    // The entry points go in before InitDeviceState, whose set-up may already call wrappers that
    // need them.
    mGl.SetEntryPoints(points);
    mViewportX = 0;
    mViewportY = 0;
    mViewportWidth = width;
    mViewportHeight = height;
    return InitDeviceState(width, height);
}

bool GlWinRenderer::Shutdown()
{
    {
        // The lock covers the references, device objects and queue, and is let go before the
        // context is deleted.
        CriticalSectionLock guard(mLock);
        // References go while the context exists: if one was the last, the texture's destructor
        // still has a context for its GL name.
        for (StageState& s : mStages)
            s.mTexture.reset();
        mRenderTarget.reset();
        ReleaseDeviceObjects();
        // Uploads still queued can never happen without the context.
        mUploadQueue.Clear();
    }
    if (mContext != nullptr) {
        // Detached first, so that the thread is not left with a deleted context as its current
        // one.
        mGl.MakeCurrent(mWindow, nullptr);
        mGl.DeleteContext(mContext);
        mContext = nullptr;
    }
    // Only the pointers are cleared; the window belongs to the caller. Init sets mDeviceContext
    // before mWindow, so this also tidies up after a context that could not be created.
    if (mDeviceContext != nullptr) {
        mDeviceContext = nullptr;
        mWindow = nullptr;
    }
    return true;
}

void GlWinRenderer::PresentFrame()
{
    mGl.SwapBuffers(mWindow);
}

bool GlWinRenderer::GetWindowPixelSize(int& w, int& h)
{
    if (mWindow == nullptr)
        return false;
    // Zeroed first, so that a query that writes nothing ends as false, just as a window without
    // drawable area does.
    w = h = 0;
    mGl.GetDrawableSize(mWindow, &w, &h);
    return w > 0 && h > 0;
}

void GlWinRenderer::BlendColor(float r, float g, float b, float a)
{
    mGl.BlendColor(r, g, b, a);
}

void GlWinRenderer::CompressedTexImage2D(GlEnumValue target, int level, GlEnumValue format, int w, int h, int border,
                                         int size, const void* data)
{
    mGl.CompressedTexImage2D(target, level, format, w, h, border, size, data);
}

void GlWinRenderer::ActiveTexture(unsigned stage)
{
    // With a mStageCount of 4, stage 4 is dropped and mCurrentStage keeps its value.
    if (stage >= unsigned(mStageCount))
        return;
    mCurrentStage = uint8_t(stage);
    // GL numbers its texture units consecutively, so stage 2 becomes TEXTURE2.
    mGl.ActiveTexture(E::TEXTURE0 + stage);
}

void GlWinRenderer::ClientActiveTexture(GlEnumValue unit)
{
    // Takes the GL unit value itself, not a stage index as ActiveTexture does, and leaves
    // mCurrentStage alone.
    mGl.ClientActiveTexture(unit);
}

void GlWinRenderer::GenFramebuffers(int count, unsigned* names)
{
    mGl.GenFramebuffers(count, names);
}

void GlWinRenderer::GenRenderbuffers(int count, unsigned* names)
{
    mGl.GenRenderbuffers(count, names);
}

void GlWinRenderer::DeleteFramebuffers(int count, const unsigned* names)
{
    mGl.DeleteFramebuffers(count, names);
}

void GlWinRenderer::DeleteRenderbuffers(int count, const unsigned* names)
{
    mGl.DeleteRenderbuffers(count, names);
}

void GlWinRenderer::GetCompressedTexImage(GlEnumValue target, int level, void* data)
{
    mGl.GetCompressedTexImage(target, level, data);
}

bool GlWinRenderer::SwapInterval(int interval)
{
    return mGl.SwapInterval(interval);
}

int GlWinRenderer::GetSwapInterval()
{
    return mGl.GetSwapInterval();
}

bool GlWinRenderer::HasCurrentContext()
{
    return mGl.HasCurrentContext();
}

void GlWinRenderer::BindRenderbuffer(GlEnumValue target, unsigned name)
{
    mGl.BindRenderbuffer(target, name);
}

void GlWinRenderer::RenderbufferStorage(GlEnumValue target, GlEnumValue format, int w, int h)
{
    mGl.RenderbufferStorage(target, format, w, h);
}

Platform::GlEnumValue GlWinRenderer::CheckFramebufferStatus(GlEnumValue target)
{
    return mGl.CheckFramebufferStatus(target);
}

void GlWinRenderer::BindFramebuffer(GlEnumValue target, unsigned name)
{
    mGl.BindFramebuffer(target, name);
}

void GlWinRenderer::FramebufferTexture2D(GlEnumValue target, GlEnumValue attachment, GlEnumValue texTarget,
                                         unsigned texture, int level)
{
    mGl.FramebufferTexture2D(target, attachment, texTarget, texture, level);
}

void GlWinRenderer::FramebufferRenderbuffer(GlEnumValue target, GlEnumValue attachment, GlEnumValue rbTarget,
                                            unsigned renderbuffer)
{
    mGl.FramebufferRenderbuffer(target, attachment, rbTarget, renderbuffer);
}

namespace {

std::shared_ptr<Renderer> CreateGlWinRenderer()
{
    return std::make_shared<GlWinRenderer>();
}

// Constructing this object during static initialisation is what registers the factory; no context
// is opened until Init runs on the renderer it makes.
const RendererBackEndRegistration gOpenGlBackEnd(RendererBackEnd::OpenGL, &CreateGlWinRenderer);

} // namespace

} // namespace Mivo
