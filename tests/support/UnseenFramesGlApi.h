// UnseenFramesGlApi: a GlApi that passes every call on to another one, except that while a frame nobody looks at
// is drawn, the calls that fill pixels (clears, draws, the buffer swap) are left out. The game still runs the whole
// of its drawing for such a frame, with what drawing sets in it (a list's place, a text's layout) as in a real run;
// only the software renderer's work on pixels that are never read is saved.
#pragma once

#include "platform/GlApi.h"

#include <atomic>
#include <thread>

namespace Mivo {

// Forwards calls to mInner and drops just three of them, SwapBuffers, Clear and DrawArrays, when
// Unseen says so. That takes both the flag set through SetUnseen and a call from the thread that
// built the object, so a loader working on another thread is not affected. Everything that changes
// lasting OpenGL state still goes through, because a later frame that is looked at builds on it.
// The flag holds until it is set again and acts from the very next call, so it should change
// between frames: turned off halfway, it would let draws land on a buffer whose clear was left
// out.
class UnseenFramesGlApi : public Platform::GlApi {
public:
    using GlEnumValue = Platform::GlEnumValue;

    // Made on the thread that draws the frames.
    explicit UnseenFramesGlApi(Platform::GlApi& inner) : mInner(inner), mDrawer(std::this_thread::get_id()) {}

    // Whether the frame being drawn is one nobody looks at.
    void SetUnseen(bool unseen) { mUnseen = unseen; }

    bool CreateContext(void* window, Platform::GlContextInfo& info) override
    {
        return mInner.CreateContext(window, info);
    }

    bool MakeCurrent(void* window, void* context) override
    {
        return mInner.MakeCurrent(window, context);
    }

    void DeleteContext(void* context) override
    {
        mInner.DeleteContext(context);
    }

    // With the swap left out, the window keeps showing the last frame that was swapped, and the
    // drawing thread does not wait for the display either.
    void SwapBuffers(void* window) override
    {
        // The whole inner call is skipped, with all it would do. If mInner is a
        // ThreadCheckedGlApi, its mBeforeSwap hook does not run for an unseen frame.
        if (!Unseen())
            mInner.SwapBuffers(window);
    }

    bool HasCurrentContext() override
    {
        return mInner.HasCurrentContext();
    }

    void* GetProcAddress(const char* name) override
    {
        return mInner.GetProcAddress(name);
    }

    void SetEntryPoints(const Platform::GlEntryPoints& points) override
    {
        mInner.SetEntryPoints(points);
    }

    bool SwapInterval(int interval) override
    {
        return mInner.SwapInterval(interval);
    }

    int GetSwapInterval() override
    {
        return mInner.GetSwapInterval();
    }

    void ShowWarning(const char* text) override
    {
        mInner.ShowWarning(text);
    }

    const char* GetString(GlEnumValue name) override
    {
        return mInner.GetString(name);
    }

    // A call that was left out can raise no error, so in an unseen frame this reports only on the
    // calls that were passed on.
    GlEnumValue GetError() override
    {
        return mInner.GetError();
    }

    void GetIntegerv(GlEnumValue name, int* values) override
    {
        mInner.GetIntegerv(name, values);
    }

    // State switches pass even in an unseen frame. OpenGL keeps them until they are changed, so a
    // dropped Enable would still be missing when the next seen frame draws.
    void Enable(GlEnumValue cap) override
    {
        mInner.Enable(cap);
    }

    void Disable(GlEnumValue cap) override
    {
        mInner.Disable(cap);
    }

    void BlendFunc(GlEnumValue src, GlEnumValue dst) override
    {
        mInner.BlendFunc(src, dst);
    }

    void AlphaFunc(GlEnumValue func, float ref) override
    {
        mInner.AlphaFunc(func, ref);
    }

    // This only stores the colour for later clears and fills no pixels, so it costs little and has
    // to be kept for the next real Clear.
    void ClearColor(float r, float g, float b, float a) override
    {
        mInner.ClearColor(r, g, b, a);
    }

    void Clear(unsigned int mask) override
    {
        // The mask does not matter here: colour and depth clears are dropped alike. As the draws
        // are dropped too, both buffers stay as the last seen frame left them, until the next seen
        // frame clears them itself.
        if (!Unseen())
            mInner.Clear(mask);
    }

    void Viewport(int x, int y, int w, int h) override
    {
        mInner.Viewport(x, y, w, h);
    }

    void PolygonMode(GlEnumValue face, GlEnumValue mode) override
    {
        mInner.PolygonMode(face, mode);
    }

    void PixelStorei(GlEnumValue name, int value) override
    {
        mInner.PixelStorei(name, value);
    }

    void MatrixMode(GlEnumValue mode) override
    {
        mInner.MatrixMode(mode);
    }

    void LoadIdentity() override
    {
        mInner.LoadIdentity();
    }

    void LoadMatrixf(const float* m) override
    {
        mInner.LoadMatrixf(m);
    }

    // Matrix calls build on one another, as this one multiplies the current matrix by m. Leaving
    // out a single one would put each later product on the wrong base.
    void MultMatrixf(const float* m) override
    {
        mInner.MultMatrixf(m);
    }

    void Scalef(float x, float y, float z) override
    {
        mInner.Scalef(x, y, z);
    }

    void Ortho(double l, double r, double b, double t, double n, double f) override
    {
        mInner.Ortho(l, r, b, t, n, f);
    }

    // Names have to be made for real, since the caller keeps them and may use the texture in
    // frames that are seen.
    void GenTextures(int count, unsigned int* names) override
    {
        mInner.GenTextures(count, names);
    }

    void DeleteTextures(int count, const unsigned int* names) override
    {
        mInner.DeleteTextures(count, names);
    }

    void BindTexture(GlEnumValue target, unsigned int name) override
    {
        mInner.BindTexture(target, name);
    }

    void TexParameteri(GlEnumValue target, GlEnumValue name, int value) override
    {
        mInner.TexParameteri(target, name, value);
    }

    void TexEnvi(GlEnumValue target, GlEnumValue name, int value) override
    {
        mInner.TexEnvi(target, name, value);
    }

    // Uploads fill textures, not the frame, and a texture first loaded during an unseen frame may
    // be drawn many frames later, so they are never left out.
    void TexImage2D(GlEnumValue target, int level, int internalFormat, int w, int h, int border, GlEnumValue format, GlEnumValue type, const void* pixels) override
    {
        mInner.TexImage2D(target, level, internalFormat, w, h, border, format, type, pixels);
    }

    void TexSubImage2D(GlEnumValue target, int level, int x, int y, int w, int h, GlEnumValue format, GlEnumValue type, const void* pixels) override
    {
        mInner.TexSubImage2D(target, level, x, y, w, h, format, type, pixels);
    }

    void EnableClientState(GlEnumValue array) override
    {
        mInner.EnableClientState(array);
    }

    void DisableClientState(GlEnumValue array) override
    {
        mInner.DisableClientState(array);
    }

    // Setting the pointer reads no vertices. OpenGL fetches a client array when it draws, so with
    // DrawArrays left out the data is not touched at all.
    void VertexPointer(int size, GlEnumValue type, int stride, const void* pointer) override
    {
        mInner.VertexPointer(size, type, stride, pointer);
    }

    void ColorPointer(int size, GlEnumValue type, int stride, const void* pointer) override
    {
        mInner.ColorPointer(size, type, stride, pointer);
    }

    void TexCoordPointer(int size, GlEnumValue type, int stride, const void* pointer) override
    {
        mInner.TexCoordPointer(size, type, stride, pointer);
    }

    void DrawArrays(GlEnumValue mode, int first, int count) override
    {
        // The vertex work and the filling both happen inside this call, so this is where an unseen
        // frame saves its time. The state set up for the draw has already gone through and stays
        // as it would after a real one.
        if (!Unseen())
            mInner.DrawArrays(mode, first, count);
    }

    void GetTexLevelParameteriv(GlEnumValue target, int level, GlEnumValue name, int* value) override
    {
        mInner.GetTexLevelParameteriv(target, level, name, value);
    }

    // Reads pass in any frame. During an unseen one they return what earlier calls left in the
    // buffer, not the picture the current frame would have made.
    void ReadPixels(int x, int y, int w, int h, void* rgba) override
    {
        mInner.ReadPixels(x, y, w, h, rgba);
    }

    void Finish() override
    {
        mInner.Finish();
    }

    void DepthFunc(GlEnumValue func) override
    {
        mInner.DepthFunc(func);
    }

    void DepthMask(bool write) override
    {
        mInner.DepthMask(write);
    }

    void ClearDepth(double depth) override
    {
        mInner.ClearDepth(depth);
    }

    void DepthRange(double nearValue, double farValue) override
    {
        mInner.DepthRange(nearValue, farValue);
    }

    void Scissor(int x, int y, int w, int h) override
    {
        mInner.Scissor(x, y, w, h);
    }

    void GetDrawableSize(void* window, int* w, int* h) override
    {
        mInner.GetDrawableSize(window, w, h);
    }

    void ActiveTexture(GlEnumValue unit) override
    {
        mInner.ActiveTexture(unit);
    }

    void ClientActiveTexture(GlEnumValue unit) override
    {
        mInner.ClientActiveTexture(unit);
    }

    void BlendColor(float r, float g, float b, float a) override
    {
        mInner.BlendColor(r, g, b, a);
    }

    void CompressedTexImage2D(GlEnumValue target, int level, GlEnumValue format, int w, int h, int border, int size, const void* data) override
    {
        mInner.CompressedTexImage2D(target, level, format, w, h, border, size, data);
    }

    // This reads a texture back, and as uploads are never dropped its result does not depend on
    // whether the frame is seen.
    void GetCompressedTexImage(GlEnumValue target, int level, void* data) override
    {
        mInner.GetCompressedTexImage(target, level, data);
    }

    void GenFramebuffers(int count, unsigned int* names) override
    {
        mInner.GenFramebuffers(count, names);
    }

    void GenRenderbuffers(int count, unsigned int* names) override
    {
        mInner.GenRenderbuffers(count, names);
    }

    void DeleteFramebuffers(int count, const unsigned int* names) override
    {
        mInner.DeleteFramebuffers(count, names);
    }

    void DeleteRenderbuffers(int count, const unsigned int* names) override
    {
        mInner.DeleteRenderbuffers(count, names);
    }

    void BindFramebuffer(GlEnumValue target, unsigned int name) override
    {
        mInner.BindFramebuffer(target, name);
    }

    void BindRenderbuffer(GlEnumValue target, unsigned int name) override
    {
        mInner.BindRenderbuffer(target, name);
    }

    void RenderbufferStorage(GlEnumValue target, GlEnumValue format, int w, int h) override
    {
        mInner.RenderbufferStorage(target, format, w, h);
    }

    // Attachments and storage are passed on in unseen frames as well, so the status asked for here
    // matches what the caller has set up.
    GlEnumValue CheckFramebufferStatus(GlEnumValue target) override
    {
        return mInner.CheckFramebufferStatus(target);
    }

    void FramebufferTexture2D(GlEnumValue target, GlEnumValue attachment, GlEnumValue texTarget, unsigned int texture, int level) override
    {
        mInner.FramebufferTexture2D(target, attachment, texTarget, texture, level);
    }

    void FramebufferRenderbuffer(GlEnumValue target, GlEnumValue attachment, GlEnumValue rbTarget, unsigned int renderbuffer) override
    {
        mInner.FramebufferRenderbuffer(target, attachment, rbTarget, renderbuffer);
    }

    // Passed on in unseen frames too, so the caller gets the inner call's own result and takes the
    // same path as in a seen frame.
    bool BlitFramebuffer(int sx0, int sy0, int sx1, int sy1, int dx0, int dy0, int dx1, int dy1, GlEnumValue filter) override
    {
        return mInner.BlitFramebuffer(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, filter);
    }

private:
    // Calls of other threads (a loader's) all pass.
    bool Unseen() const { return mUnseen.load(std::memory_order_relaxed) && std::this_thread::get_id() == mDrawer; }

    // Held by reference and not owned, so the wrapped object has to outlive this one.
    Platform::GlApi& mInner;
    // Const, so any thread may compare its own id with it without a lock.
    const std::thread::id mDrawer;
    // Atomic because Unseen reads it on whatever thread makes the call. The relaxed load is
    // enough, since the flag hands over no other data and the drawing thread sees its own writes
    // in order.
    std::atomic<bool> mUnseen{false};
};

} // namespace Mivo
