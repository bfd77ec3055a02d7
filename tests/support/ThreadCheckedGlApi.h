// ThreadCheckedGlApi: a GlApi that passes every call on to another one, counts the calls made from any thread
// but its owner's, and keeps the names of the OpenGL objects made and not yet deleted.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "platform/GlApi.h"

namespace Mivo {

// Sits between its callers and another GlApi: each override first runs Check, which compares the
// calling thread with the one that built the object, then hands the call to mInner with its
// arguments and gives back its result. A call from a foreign thread is counted, not stopped, so
// the run goes on and ForeignCalls can be read afterwards. The calls that make and delete
// textures, framebuffers and renderbuffers also go through Track, which keeps the names in three
// sets under one lock. The Live counts are the sizes of those sets, so a count above zero after a
// teardown points to objects that were not given back.
class ThreadCheckedGlApi : public Platform::GlApi {
public:
    using GlEnumValue = Platform::GlEnumValue;

    // The thread that runs this constructor is the owner for the object's whole life, so build it
    // on the thread that is meant to make the GL calls.
    explicit ThreadCheckedGlApi(Platform::GlApi& inner) : mInner(inner), mOwner(std::this_thread::get_id()) {}

    // Calls made from another thread than the one that made this object.
    int ForeignCalls() const { return mForeignCalls; }
    // Objects made and not deleted.
    size_t LiveTextures() const { return Count(mTextures); }
    // Framebuffers are kept apart from textures because OpenGL numbers each kind on its own:
    // texture 1 and framebuffer 1 can be alive together, and one shared set would hold them as a
    // single name.
    size_t LiveFramebuffers() const { return Count(mFramebuffers); }
    size_t LiveRenderbuffers() const { return Count(mRenderbuffers); }
    // Runs just before each buffer swap, while the frame is still in the back buffer.
    std::function<void()> mBeforeSwap;

    bool CreateContext(void* window, Platform::GlContextInfo& info) override
    {
        Check();
        return mInner.CreateContext(window, info);
    }

    // Moving a context to another thread does not move the ownership checked here: calls from that
    // thread count as foreign even while it holds the context.
    bool MakeCurrent(void* window, void* context) override
    {
        Check();
        return mInner.MakeCurrent(window, context);
    }

    // The name sets are not emptied here, so objects still undeleted when their context goes away
    // stay in the Live counts.
    void DeleteContext(void* context) override
    {
        Check();
        mInner.DeleteContext(context);
    }

    void SwapBuffers(void* window) override
    {
        Check();
        // Calling an empty std::function throws, so the hook is tested first. It runs on the
        // thread that swaps and with mLock free, so it may use the Live counts or make GL calls
        // through this object.
        if (mBeforeSwap)
            mBeforeSwap();
        mInner.SwapBuffers(window);
    }

    // Questions count as foreign calls just as drawing does, because Check does not look at which
    // method was called.
    bool HasCurrentContext() override
    {
        Check();
        return mInner.HasCurrentContext();
    }

    // A call made straight through the returned pointer does not pass through this class, so it is
    // neither counted nor tracked.
    void* GetProcAddress(const char* name) override
    {
        Check();
        return mInner.GetProcAddress(name);
    }

    void SetEntryPoints(const Platform::GlEntryPoints& points) override
    {
        Check();
        mInner.SetEntryPoints(points);
    }

    bool SwapInterval(int interval) override
    {
        Check();
        return mInner.SwapInterval(interval);
    }

    int GetSwapInterval() override
    {
        Check();
        return mInner.GetSwapInterval();
    }

    void ShowWarning(const char* text) override
    {
        Check();
        mInner.ShowWarning(text);
    }

    const char* GetString(GlEnumValue name) override
    {
        Check();
        return mInner.GetString(name);
    }

    // Neither Check nor Track makes a GL call, so the error read here comes from the calls that
    // were passed on, not from the bookkeeping.
    GlEnumValue GetError() override
    {
        Check();
        return mInner.GetError();
    }

    void GetIntegerv(GlEnumValue name, int* values) override
    {
        Check();
        mInner.GetIntegerv(name, values);
    }

    void Enable(GlEnumValue cap) override
    {
        Check();
        mInner.Enable(cap);
    }

    void Disable(GlEnumValue cap) override
    {
        Check();
        mInner.Disable(cap);
    }

    void BlendFunc(GlEnumValue src, GlEnumValue dst) override
    {
        Check();
        mInner.BlendFunc(src, dst);
    }

    void AlphaFunc(GlEnumValue func, float ref) override
    {
        Check();
        mInner.AlphaFunc(func, ref);
    }

    void ClearColor(float r, float g, float b, float a) override
    {
        Check();
        mInner.ClearColor(r, g, b, a);
    }

    void Clear(unsigned int mask) override
    {
        Check();
        mInner.Clear(mask);
    }

    void Viewport(int x, int y, int w, int h) override
    {
        Check();
        mInner.Viewport(x, y, w, h);
    }

    void PolygonMode(GlEnumValue face, GlEnumValue mode) override
    {
        Check();
        mInner.PolygonMode(face, mode);
    }

    void PixelStorei(GlEnumValue name, int value) override
    {
        Check();
        mInner.PixelStorei(name, value);
    }

    void MatrixMode(GlEnumValue mode) override
    {
        Check();
        mInner.MatrixMode(mode);
    }

    void LoadIdentity() override
    {
        Check();
        mInner.LoadIdentity();
    }

    void LoadMatrixf(const float* m) override
    {
        Check();
        mInner.LoadMatrixf(m);
    }

    void MultMatrixf(const float* m) override
    {
        Check();
        mInner.MultMatrixf(m);
    }

    void Scalef(float x, float y, float z) override
    {
        Check();
        mInner.Scalef(x, y, z);
    }

    void Ortho(double l, double r, double b, double t, double n, double f) override
    {
        Check();
        mInner.Ortho(l, r, b, t, n, f);
    }

    void GenTextures(int count, unsigned int* names) override
    {
        Check();
        // The inner call comes first because it is what fills names; before it the array holds
        // nothing worth tracking.
        mInner.GenTextures(count, names);
        Track(mTextures, count, names, true);
    }

    void DeleteTextures(int count, const unsigned int* names) override
    {
        Check();
        // The names leave the set before OpenGL frees them. In the other order, another thread
        // could be given a freed name by GenTextures and insert it, and the late erase would then
        // drop a live texture from the count.
        Track(mTextures, count, names, false);
        mInner.DeleteTextures(count, names);
    }

    // Binding does not touch the set. A name that was never returned by GenTextures stays out of
    // the count, even where OpenGL makes a texture for it on first bind.
    void BindTexture(GlEnumValue target, unsigned int name) override
    {
        Check();
        mInner.BindTexture(target, name);
    }

    void TexParameteri(GlEnumValue target, GlEnumValue name, int value) override
    {
        Check();
        mInner.TexParameteri(target, name, value);
    }

    void TexEnvi(GlEnumValue target, GlEnumValue name, int value) override
    {
        Check();
        mInner.TexEnvi(target, name, value);
    }

    void TexImage2D(GlEnumValue target, int level, int internalFormat, int w, int h, int border, GlEnumValue format, GlEnumValue type, const void* pixels) override
    {
        Check();
        mInner.TexImage2D(target, level, internalFormat, w, h, border, format, type, pixels);
    }

    void TexSubImage2D(GlEnumValue target, int level, int x, int y, int w, int h, GlEnumValue format, GlEnumValue type, const void* pixels) override
    {
        Check();
        mInner.TexSubImage2D(target, level, x, y, w, h, format, type, pixels);
    }

    void EnableClientState(GlEnumValue array) override
    {
        Check();
        mInner.EnableClientState(array);
    }

    void DisableClientState(GlEnumValue array) override
    {
        Check();
        mInner.DisableClientState(array);
    }

    // The pointer goes on unchanged and nothing is copied here, so a client array has to stay
    // valid until the draws that read it are done.
    void VertexPointer(int size, GlEnumValue type, int stride, const void* pointer) override
    {
        Check();
        mInner.VertexPointer(size, type, stride, pointer);
    }

    void ColorPointer(int size, GlEnumValue type, int stride, const void* pointer) override
    {
        Check();
        mInner.ColorPointer(size, type, stride, pointer);
    }

    void TexCoordPointer(int size, GlEnumValue type, int stride, const void* pointer) override
    {
        Check();
        mInner.TexCoordPointer(size, type, stride, pointer);
    }

    void DrawArrays(GlEnumValue mode, int first, int count) override
    {
        Check();
        mInner.DrawArrays(mode, first, count);
    }

    void GetTexLevelParameteriv(GlEnumValue target, int level, GlEnumValue name, int* value) override
    {
        Check();
        mInner.GetTexLevelParameteriv(target, level, name, value);
    }

    // Called from mBeforeSwap, this can still read the finished frame; once the buffers are
    // swapped, the content of the back buffer is no longer defined.
    void ReadPixels(int x, int y, int w, int h, void* rgba) override
    {
        Check();
        mInner.ReadPixels(x, y, w, h, rgba);
    }

    void Finish() override
    {
        Check();
        mInner.Finish();
    }

    void DepthFunc(GlEnumValue func) override
    {
        Check();
        mInner.DepthFunc(func);
    }

    void DepthMask(bool write) override
    {
        Check();
        mInner.DepthMask(write);
    }

    void ClearDepth(double depth) override
    {
        Check();
        mInner.ClearDepth(depth);
    }

    void DepthRange(double nearValue, double farValue) override
    {
        Check();
        mInner.DepthRange(nearValue, farValue);
    }

    void Scissor(int x, int y, int w, int h) override
    {
        Check();
        mInner.Scissor(x, y, w, h);
    }

    void GetDrawableSize(void* window, int* w, int* h) override
    {
        Check();
        mInner.GetDrawableSize(window, w, h);
    }

    void ActiveTexture(GlEnumValue unit) override
    {
        Check();
        mInner.ActiveTexture(unit);
    }

    void ClientActiveTexture(GlEnumValue unit) override
    {
        Check();
        mInner.ClientActiveTexture(unit);
    }

    void BlendColor(float r, float g, float b, float a) override
    {
        Check();
        mInner.BlendColor(r, g, b, a);
    }

    void CompressedTexImage2D(GlEnumValue target, int level, GlEnumValue format, int w, int h, int border, int size, const void* data) override
    {
        Check();
        mInner.CompressedTexImage2D(target, level, format, w, h, border, size, data);
    }

    void GetCompressedTexImage(GlEnumValue target, int level, void* data) override
    {
        Check();
        mInner.GetCompressedTexImage(target, level, data);
    }

    void GenFramebuffers(int count, unsigned int* names) override
    {
        Check();
        mInner.GenFramebuffers(count, names);
        // Tracked after the inner call for the same reason as textures: the names exist only once
        // it has returned.
        Track(mFramebuffers, count, names, true);
    }

    void GenRenderbuffers(int count, unsigned int* names) override
    {
        Check();
        mInner.GenRenderbuffers(count, names);
        Track(mRenderbuffers, count, names, true);
    }

    void DeleteFramebuffers(int count, const unsigned int* names) override
    {
        Check();
        // Erased before the inner delete, so that a name handed out again at once by another
        // thread's GenFramebuffers is not lost from the set.
        Track(mFramebuffers, count, names, false);
        mInner.DeleteFramebuffers(count, names);
    }

    void DeleteRenderbuffers(int count, const unsigned int* names) override
    {
        Check();
        Track(mRenderbuffers, count, names, false);
        mInner.DeleteRenderbuffers(count, names);
    }

    void BindFramebuffer(GlEnumValue target, unsigned int name) override
    {
        Check();
        mInner.BindFramebuffer(target, name);
    }

    void BindRenderbuffer(GlEnumValue target, unsigned int name) override
    {
        Check();
        mInner.BindRenderbuffer(target, name);
    }

    void RenderbufferStorage(GlEnumValue target, GlEnumValue format, int w, int h) override
    {
        Check();
        mInner.RenderbufferStorage(target, format, w, h);
    }

    GlEnumValue CheckFramebufferStatus(GlEnumValue target) override
    {
        Check();
        return mInner.CheckFramebufferStatus(target);
    }

    // Attaching changes no count: the texture stays in mTextures until its own DeleteTextures,
    // whatever happens to the framebuffer that uses it.
    void FramebufferTexture2D(GlEnumValue target, GlEnumValue attachment, GlEnumValue texTarget, unsigned int texture, int level) override
    {
        Check();
        mInner.FramebufferTexture2D(target, attachment, texTarget, texture, level);
    }

    void FramebufferRenderbuffer(GlEnumValue target, GlEnumValue attachment, GlEnumValue rbTarget, unsigned int renderbuffer) override
    {
        Check();
        mInner.FramebufferRenderbuffer(target, attachment, rbTarget, renderbuffer);
    }

    bool BlitFramebuffer(int sx0, int sy0, int sx1, int sy1, int dx0, int dy0, int dx1, int dy1,
                         GlEnumValue filter) override
    {
        Check();
        return mInner.BlitFramebuffer(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, filter);
    }

private:
    // Runs at the start of each override, before the inner call, so a foreign call is already
    // counted if the inner call then fails or hangs.
    void Check()
    {
        if (std::this_thread::get_id() != mOwner)
            ++mForeignCalls;
    }
    // Adds the first count names of list to the set when made is true, and takes them out when it
    // is false. For example, making 4, 5 and 6 gives a size of 3, and deleting 5 and 0 then leaves
    // 2, since erasing a name that is not in the set does nothing.
    void Track(std::set<unsigned>& names, int count, const unsigned* list, bool made)
    {
        // The lock is held for the whole list, so a Live count read from another thread sees a
        // batch either wholly applied or not at all.
        std::lock_guard<std::mutex> guard(mLock);
        // A count of zero or less leaves the set untouched and never reads list.
        for (int i = 0; i < count; ++i) {
            if (made)
                names.insert(list[i]);
            else
                names.erase(list[i]);
        }
    }
    // Takes the same lock as Track, because reading the size of a std::set while another thread
    // changes it is a data race. The answer is a snapshot and may be out of date once the lock is
    // released.
    size_t Count(const std::set<unsigned>& names) const
    {
        std::lock_guard<std::mutex> guard(mLock);
        return names.size();
    }

    // Not owned: the wrapped object has to outlive this one.
    Platform::GlApi& mInner;
    // Written once by the constructor and only read after that, so Check can compare against it
    // from several threads without a lock.
    std::thread::id mOwner;
    // Atomic because foreign calls may come from several threads at the same moment, and a plain
    // int could lose some of the increments.
    std::atomic<int> mForeignCalls{0};
    // Mutable so that the const Live counts can lock it. It guards the three sets, not
    // mBeforeSwap, which should be assigned while no other thread can be swapping.
    mutable std::mutex mLock;
    std::set<unsigned> mTextures, mFramebuffers, mRenderbuffers;
};

} // namespace Mivo
