// The real OpenGL behind GlApi: SDL contexts on the game window, core calls straight into libGL and the
// extension calls through the entry points the renderer resolved.
#include "platform/GlApi.h"

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/LibraryTable.h"
#include "platform/MessageBox.h"
#include "platform/SdlVideo.h"
#include "platform/SwapPacer.h"

namespace Mivo::Platform {

// Carries the renderer's GL calls to the real driver. Core calls go straight to libGL, while
// extension calls go through a table of resolved entry points that has to be installed first and
// is indexed in the order of these names. Context creation, deletion and swaps go through SDL.
// Each context has its own pacer, shared between the swap-interval functions and the buffer swap,
// so an interval set through one governs the other. Window attributes have to be set before the
// window is made, and the window before its context. A replaceable pointer decides which
// implementation the game's renderers receive.
const char* const kGlEntryPointNames[kGlEntryPointCount] = {
    "glActiveTextureARB",       "glClientActiveTexture",     "glGenFramebuffersEXT",
    "glGenRenderbuffersEXT",    "glBindRenderbufferEXT",     "glRenderbufferStorageEXT",
    "glCheckFramebufferStatusEXT", "glBindFramebufferEXT",   "glFramebufferTexture2DEXT",
    "glFramebufferRenderbufferEXT", "glDeleteRenderbuffersEXT", "glDeleteFramebuffersEXT",
    "wglSwapIntervalEXT",       "wglGetSwapIntervalEXT",     "glBlendColorEXT",
    "glCompressedTexImage2DARB", "glGetCompressedTexImage"};

namespace {

// Positions in the entry-point table, in the same order as kGlEntryPointNames: kSwapInterval is
// 12, and "wglSwapIntervalEXT" is the name at index 12. Moving a name without its enumerator would
// make a wrapper call another function through the wrong signature.
enum EntryIndex {
    kActiveTexture,
    kClientActiveTexture,
    kGenFramebuffers,
    kGenRenderbuffers,
    kBindRenderbuffer,
    kRenderbufferStorage,
    kCheckFramebufferStatus,
    kBindFramebuffer,
    kFramebufferTexture2D,
    kFramebufferRenderbuffer,
    kDeleteRenderbuffers,
    kDeleteFramebuffers,
    kSwapInterval,
    kGetSwapInterval,
    kBlendColor,
    kCompressedTexImage2D,
    kGetCompressedTexImage
};

// The pacer of each context: SDL applies a swap interval to the current context, so the pacing follows it.
class ContextPacers {
public:
    // The current context's pacer, made at first sight with the interval the driver has for it; null
    // without a current context.
    std::shared_ptr<SwapPacer> Current()
    {
        SDL_GLContext context = SDL_GL_GetCurrentContext();
        if (context == nullptr)
            return nullptr;
        // The lock covers both lookup and creation, so two threads asking for the same context get
        // one pacer.
        std::lock_guard<std::mutex> guard(mLock);
        // Indexing inserts a null entry for an unseen context. The reference lets the code below
        // fill that entry in place.
        std::shared_ptr<SwapPacer>& pacer = mPacers[context];
        if (pacer == nullptr) {
            pacer = std::make_shared<SwapPacer>(mClock, mSleep);
            // SDL reports late-swap tearing as -1. The pacer only needs the distance between
            // swaps, so -1 becomes 1.
            pacer->SetInterval(std::abs(SDL_GL_GetSwapInterval()));
        }
        return pacer;
    }

    // Pacers are keyed by context address, and SDL may reuse an address, so an entry must go with
    // its context. Forgetting an address that has no entry does nothing.
    void Forget(void* context)
    {
        std::lock_guard<std::mutex> guard(mLock);
        mPacers.erase(context);
    }

    // Keeps the functions for pacers made later and hands them to those that already exist, all
    // under one lock, so no pacer is left on the earlier clock.
    void SetClock(const SwapPacer::Clock& clock, const SwapPacer::Sleep& sleep)
    {
        std::lock_guard<std::mutex> guard(mLock);
        mClock = clock;
        mSleep = sleep;
        for (auto& entry : mPacers)
            entry.second->SetClock(clock, sleep);
    }

private:
    // Guards the map and both functions below. It is not held while a swap runs: callers work on
    // the shared pointer they got from Current.
    std::mutex mLock;
    std::map<void*, std::shared_ptr<SwapPacer>> mPacers;
    SwapPacer::Clock mClock;
    SwapPacer::Sleep mSleep;
};

// Never destroyed: a renderer held by a static object may delete its context after exit has begun.
ContextPacers& Pacers()
{
    static ContextPacers* pacers = new ContextPacers;
    return *pacers;
}

// The swap-interval pair is the window system's, not GL's: SDL supplies it. An interval holds whether or
// not the driver waits for the retrace (many accept it and swap at once, others refuse it): the context's
// pacer keeps the swaps apart. Late swaps that tear (negative intervals) only come from a driver.
int SdlSwapInterval(int interval)
{
    // Three cases follow. If the driver refuses 1, the pacer takes over and the answer is still
    // success. If it accepts -1, the pacer gets 1. If it refuses -1, the answer is 0 and the
    // pacer's interval stays as it was, because pacing cannot imitate a late swap that tears.
    // Without a current context, only the driver's answer counts.
    const bool driverTookIt = SDL_GL_SetSwapInterval(interval) == 0;
    std::shared_ptr<SwapPacer> pacer = Pacers().Current();
    if (pacer == nullptr || (interval < 0 && !driverTookIt))
        return driverTookIt ? 1 : 0;
    pacer->SetInterval(std::abs(interval));
    return 1;
}

// Prefers the pacer's value, since the driver may have refused an interval that the pacer
// nevertheless keeps. SDL is asked only when no context is current.
int SdlGetSwapInterval()
{
    std::shared_ptr<SwapPacer> pacer = Pacers().Current();
    return pacer != nullptr ? pacer->GetInterval() : SDL_GL_GetSwapInterval();
}

// Its only state of its own is the entry-point table, which serves every context alike. The core
// calls act on whichever context is current on the calling thread, so MakeCurrent or CreateContext
// has to come first.
class SystemGlApi : public GlApi {
public:
    // The window must have been created with SDL_WINDOW_OPENGL. On failure info is left untouched;
    // on success the caller has a context to hand to DeleteContext later.
    bool CreateContext(void* window, GlContextInfo& info) override
    {
        SDL_Window* w = static_cast<SDL_Window*>(window);
        if (w == nullptr || (SDL_GetWindowFlags(w) & SDL_WINDOW_OPENGL) == 0)
            return false;
        // Each context holds the GL library as a window does: SDL unloads it with its last GL window, after which
        // deleting a context does nothing and leaves the context, with every texture in it, alive for good. The
        // game destroys its window before its renderer deletes the context, which wglDeleteContext allows.
        if (SDL_GL_LoadLibrary(nullptr) != 0)
            return false;
        SDL_GLContext context = SDL_GL_CreateContext(w);
        if (context == nullptr) {
            // Gives back the hold taken above, so a failed creation leaves SDL's library count
            // unchanged.
            SDL_GL_UnloadLibrary();
            return false;
        }
        // A new context at a freed one's address starts from its driver's interval, not the old pacing.
        Pacers().Forget(context);
        // SDL makes a new context current, so these queries describe what the driver really gave,
        // which can differ from the sizes requested. Channels of 8, 8 and 8 add up to 24 and are
        // reported as 32; 5, 6 and 5 stay 16.
        int r = 0, g = 0, b = 0, depth = 0;
        SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &r);
        SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &g);
        SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &b);
        SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
        info.mContext = context;
        // Counted as a Windows pixel format counts them: three 8-bit channels and the pad byte.
        info.mColorBits = r + g + b >= 24 ? 32 : r + g + b;
        info.mDepthBits = depth;
        return true;
    }

    bool MakeCurrent(void* window, void* context) override
    {
        return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window), static_cast<SDL_GLContext>(context)) == 0;
    }

    // Undoes CreateContext. The library hold is released last because SDL needs the library loaded
    // to delete the context. A null context returns early, since no hold was taken for it and
    // releasing one would unbalance the count.
    void DeleteContext(void* context) override
    {
        if (context == nullptr)
            return;
        Pacers().Forget(context);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
        SDL_GL_UnloadLibrary();
    }

    // Both back ends present here (the Direct3D stand-in through its device's Present), so the pacing
    // of vertical sync lives here alone.
    void SwapBuffers(void* window) override
    {
        if (window == nullptr)
            return;
        SDL_Window* w = static_cast<SDL_Window*>(window);
        // The pacer belongs to the current context, not to the window. Holding it by shared
        // pointer keeps it alive through the swap even if the context is forgotten meanwhile.
        std::shared_ptr<SwapPacer> pacer = Pacers().Current();
        if (pacer == nullptr) {
            SDL_GL_SwapWindow(w);
            return;
        }
        // The rate is asked for again before each paced swap instead of being remembered. With
        // interval 0 no waiting depends on it, so the query is skipped.
        if (pacer->GetInterval() != 0)
            pacer->SetRefreshRate(GetRefreshRate(w));
        pacer->Swap([w] { SDL_GL_SwapWindow(w); });
    }

    bool HasCurrentContext() override { return SDL_GL_GetCurrentContext() != nullptr; }

    // The two wgl names get the local functions above, so an interval set through a resolved
    // pointer reaches the pacer too. Their signatures must match the casts in SwapInterval and
    // GetSwapInterval.
    void* GetProcAddress(const char* name) override
    {
        const std::string n = name;
        // SDL owns the swap interval; the renderer still asks for the names it knows.
        if (n == "wglSwapIntervalEXT")
            return reinterpret_cast<void*>(&SdlSwapInterval);
        if (n == "wglGetSwapIntervalEXT")
            return reinterpret_cast<void*>(&SdlGetSwapInterval);
        return SDL_GL_GetProcAddress(name);
    }

    // Copies the whole table over the previous one. Until the first call all entries are null:
    // extension wrappers do nothing, and those with a result answer false or 0.
    void SetEntryPoints(const GlEntryPoints& points) override { mPoints = points; }

    bool SwapInterval(int interval) override
    {
        // Goes through the installed entry instead of calling SdlSwapInterval directly, so the
        // call fails until the renderer has installed its table.
        auto fn = Entry<int (*)(int)>(kSwapInterval);
        return fn != nullptr && fn(interval) != 0;
    }

    int GetSwapInterval() override
    {
        auto fn = Entry<int (*)()>(kGetSwapInterval);
        return fn != nullptr ? fn() : 0;
    }

    bool BlitFramebuffer(int sx0, int sy0, int sx1, int sy1, int dx0, int dy0, int dx1, int dy1,
                         GlEnumValue filter) override
    {
        // The core name first, then the extension's; looked up once, on the first context that asks.
        static const auto fn = [] {
            void* p = SDL_GL_GetProcAddress("glBlitFramebuffer");
            return reinterpret_cast<PFNGLBLITFRAMEBUFFEREXTPROC>(p != nullptr ? p
                                                                              : SDL_GL_GetProcAddress("glBlitFramebufferEXT"));
        }();
        // The lookup result is kept even when null, so a first failure makes every later call
        // answer false as well. This function is not among the installed entry points and works
        // without SetEntryPoints.
        if (fn == nullptr)
            return false;
        // Only the colour bit is passed, so depth is never copied.
        fn(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, GL_COLOR_BUFFER_BIT, filter);
        return true;
    }

    void ShowWarning(const char* text) override { ShowMessageBox(nullptr, "ERROR", text, true); }

    // The text belongs to GL and must not be freed. GL answers null on an error.
    const char* GetString(GlEnumValue name) override
    {
        return reinterpret_cast<const char*>(glGetString(name));
    }
    GlEnumValue GetError() override { return glGetError(); }
    void GetIntegerv(GlEnumValue name, int* values) override { glGetIntegerv(name, values); }
    void Enable(GlEnumValue cap) override { glEnable(cap); }
    void Disable(GlEnumValue cap) override { glDisable(cap); }
    void BlendFunc(GlEnumValue src, GlEnumValue dst) override { glBlendFunc(src, dst); }
    void AlphaFunc(GlEnumValue func, float ref) override { glAlphaFunc(func, ref); }
    void ClearColor(float r, float g, float b, float a) override { glClearColor(r, g, b, a); }
    void Clear(unsigned int mask) override { glClear(mask); }
    void Viewport(int x, int y, int w, int h) override { glViewport(x, y, w, h); }
    void PolygonMode(GlEnumValue face, GlEnumValue mode) override { glPolygonMode(face, mode); }
    void PixelStorei(GlEnumValue name, int value) override { glPixelStorei(name, value); }
    void MatrixMode(GlEnumValue mode) override { glMatrixMode(mode); }
    void LoadIdentity() override { glLoadIdentity(); }
    void LoadMatrixf(const float* m) override { glLoadMatrixf(m); }
    void MultMatrixf(const float* m) override { glMultMatrixf(m); }
    void Scalef(float x, float y, float z) override { glScalef(x, y, z); }
    void Ortho(double l, double r, double b, double t, double n, double f) override { glOrtho(l, r, b, t, n, f); }
    void GenTextures(int count, unsigned int* names) override { glGenTextures(count, names); }
    void DeleteTextures(int count, const unsigned int* names) override { glDeleteTextures(count, names); }
    void BindTexture(GlEnumValue target, unsigned int name) override { glBindTexture(target, name); }
    void TexParameteri(GlEnumValue target, GlEnumValue name, int value) override
    {
        glTexParameteri(target, name, value);
    }
    void TexEnvi(GlEnumValue target, GlEnumValue name, int value) override { glTexEnvi(target, name, value); }
    // Null pixels reserve the texture's storage without filling it. Otherwise rows are read with
    // the unpack alignment last set through PixelStorei.
    void TexImage2D(GlEnumValue target, int level, int internalFormat, int w, int h, int border, GlEnumValue format,
                    GlEnumValue type, const void* pixels) override
    {
        glTexImage2D(target, level, internalFormat, w, h, border, format, type, pixels);
    }
    void TexSubImage2D(GlEnumValue target, int level, int x, int y, int w, int h, GlEnumValue format,
                       GlEnumValue type, const void* pixels) override
    {
        glTexSubImage2D(target, level, x, y, w, h, format, type, pixels);
    }
    void EnableClientState(GlEnumValue array) override { glEnableClientState(array); }
    void DisableClientState(GlEnumValue array) override { glDisableClientState(array); }
    // With no buffer object bound, GL keeps the address and not the data, so the array must stay
    // valid until DrawArrays has used it. The same holds for the colour and texture-coordinate
    // pointers.
    void VertexPointer(int size, GlEnumValue type, int stride, const void* pointer) override
    {
        glVertexPointer(size, type, stride, pointer);
    }
    void ColorPointer(int size, GlEnumValue type, int stride, const void* pointer) override
    {
        glColorPointer(size, type, stride, pointer);
    }
    void TexCoordPointer(int size, GlEnumValue type, int stride, const void* pointer) override
    {
        glTexCoordPointer(size, type, stride, pointer);
    }
    void DrawArrays(GlEnumValue mode, int first, int count) override { glDrawArrays(mode, first, count); }
    void GetTexLevelParameteriv(GlEnumValue target, int level, GlEnumValue name, int* value) override
    {
        glGetTexLevelParameteriv(target, level, name, value);
    }
    // The buffer needs w * h * 4 bytes, for example 1,228,800 for 640 by 480. Four-byte pixels
    // leave no row padding at GL's default pack alignment of 4.
    void ReadPixels(int x, int y, int w, int h, void* rgba) override
    {
        glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
    void Finish() override { glFinish(); }
    void DepthFunc(GlEnumValue func) override { glDepthFunc(func); }
    void DepthMask(bool write) override { glDepthMask(write ? GL_TRUE : GL_FALSE); }
    void ClearDepth(double depth) override { glClearDepth(depth); }
    void DepthRange(double nearValue, double farValue) override { glDepthRange(nearValue, farValue); }
    void Scissor(int x, int y, int w, int h) override { glScissor(x, y, w, h); }
    // The size is zeroed first, so a null window yields 0 by 0 instead of stale values. Drawable
    // pixels can outnumber window units on high-density displays.
    void GetDrawableSize(void* window, int* w, int* h) override
    {
        *w = 0;
        *h = 0;
        if (window != nullptr)
            SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window), w, h);
    }

    // Like the wrappers below, fetches its entry at each call, so a newly installed table takes
    // effect at once.
    void ActiveTexture(GlEnumValue unit) override
    {
        if (auto fn = Entry<PFNGLACTIVETEXTUREARBPROC>(kActiveTexture))
            fn(unit);
    }
    void ClientActiveTexture(GlEnumValue unit) override
    {
        if (auto fn = Entry<PFNGLCLIENTACTIVETEXTUREARBPROC>(kClientActiveTexture))
            fn(unit);
    }
    void BlendColor(float r, float g, float b, float a) override
    {
        if (auto fn = Entry<PFNGLBLENDCOLOREXTPROC>(kBlendColor))
            fn(r, g, b, a);
    }
    void CompressedTexImage2D(GlEnumValue target, int level, GlEnumValue format, int w, int h, int border, int size,
                              const void* data) override
    {
        if (auto fn = Entry<PFNGLCOMPRESSEDTEXIMAGE2DARBPROC>(kCompressedTexImage2D))
            fn(target, level, format, w, h, border, size, data);
    }
    // The buffer must be large enough for the level's compressed size, which
    // GetTexLevelParameteriv can report beforehand.
    void GetCompressedTexImage(GlEnumValue target, int level, void* data) override
    {
        if (auto fn = Entry<PFNGLGETCOMPRESSEDTEXIMAGEPROC>(kGetCompressedTexImage))
            fn(target, level, data);
    }
    // Without the entry point the names array is left unwritten, so callers should initialize it.
    void GenFramebuffers(int count, unsigned int* names) override
    {
        if (auto fn = Entry<PFNGLGENFRAMEBUFFERSEXTPROC>(kGenFramebuffers))
            fn(count, names);
    }
    void GenRenderbuffers(int count, unsigned int* names) override
    {
        if (auto fn = Entry<PFNGLGENRENDERBUFFERSEXTPROC>(kGenRenderbuffers))
            fn(count, names);
    }
    void DeleteFramebuffers(int count, const unsigned int* names) override
    {
        if (auto fn = Entry<PFNGLDELETEFRAMEBUFFERSEXTPROC>(kDeleteFramebuffers))
            fn(count, names);
    }
    void DeleteRenderbuffers(int count, const unsigned int* names) override
    {
        if (auto fn = Entry<PFNGLDELETERENDERBUFFERSEXTPROC>(kDeleteRenderbuffers))
            fn(count, names);
    }
    void BindFramebuffer(GlEnumValue target, unsigned int name) override
    {
        if (auto fn = Entry<PFNGLBINDFRAMEBUFFEREXTPROC>(kBindFramebuffer))
            fn(target, name);
    }
    void BindRenderbuffer(GlEnumValue target, unsigned int name) override
    {
        if (auto fn = Entry<PFNGLBINDRENDERBUFFEREXTPROC>(kBindRenderbuffer))
            fn(target, name);
    }
    void RenderbufferStorage(GlEnumValue target, GlEnumValue format, int w, int h) override
    {
        if (auto fn = Entry<PFNGLRENDERBUFFERSTORAGEEXTPROC>(kRenderbufferStorage))
            fn(target, format, w, h);
    }
    // A missing entry point answers 0, which is not FRAMEBUFFER_COMPLETE, so a caller testing for
    // completeness sees a failure.
    GlEnumValue CheckFramebufferStatus(GlEnumValue target) override
    {
        auto fn = Entry<PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC>(kCheckFramebufferStatus);
        return fn != nullptr ? fn(target) : 0;
    }
    void FramebufferTexture2D(GlEnumValue target, GlEnumValue attachment, GlEnumValue texTarget, unsigned int texture,
                              int level) override
    {
        if (auto fn = Entry<PFNGLFRAMEBUFFERTEXTURE2DEXTPROC>(kFramebufferTexture2D))
            fn(target, attachment, texTarget, texture, level);
    }
    void FramebufferRenderbuffer(GlEnumValue target, GlEnumValue attachment, GlEnumValue rbTarget,
                                 unsigned int renderbuffer) override
    {
        if (auto fn = Entry<PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC>(kFramebufferRenderbuffer))
            fn(target, attachment, rbTarget, renderbuffer);
    }

private:
    // Nothing checks that Fn fits the index: each caller must pair an enumerator with the matching
    // function type. The index must stay below kGlEntryPointCount.
    template <typename Fn>
    Fn Entry(int index) const
    {
        return reinterpret_cast<Fn>(mPoints.mPoints[index]);
    }

    GlEntryPoints mPoints;
};

// Loading is tried once and the outcome kept, failure included. The handle is never closed, so
// symbols taken from it stay valid.
void* OpenGlLibrary()
{
    static void* handle = dlopen("libGL.so.1", RTLD_LAZY | RTLD_GLOBAL);
    return handle;
}

// "opengl32.dll" is in the table only on a machine whose libGL loads.
struct OpenGlLibraryRegistration {
    // Runs during static initialization. The handle lives inside OpenGlLibrary, so it is ready
    // here whatever the order of the globals.
    OpenGlLibraryRegistration()
    {
        if (OpenGlLibrary() != nullptr)
            RegisterLibrary("opengl32.dll", {{"glGetString", dlsym(OpenGlLibrary(), "glGetString")}});
    }
};
const OpenGlLibraryRegistration gOpenGlLibrary;

} // namespace

GlApi& GetSystemGlApi()
{
    static SystemGlApi api;
    return api;
}

namespace {
// Not owned. Null stands for the real OpenGL.
std::atomic<GlApi*> gGameGlApi{nullptr};
}

GlApi& GetGameGlApi()
{
    // Read once into a local, so the null test and the dereference see the same pointer even if
    // another thread replaces it in between.
    GlApi* api = gGameGlApi.load();
    return api != nullptr ? *api : GetSystemGlApi();
}

// The caller keeps ownership: the object must outlive its time here and any renderer made on it.
void SetGameGlApi(GlApi* api)
{
    gGameGlApi.store(api);
}

void SetGlSwapClock(const SwapPacer::Clock& clock, const SwapPacer::Sleep& sleep)
{
    Pacers().SetClock(clock, sleep);
}

void PrepareGlWindowAttributes()
{
    // The wrappers use matrix stacks, client arrays and the alpha test, which a core profile
    // lacks.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

int LimitSoftwareRasterizerThreads()
{
    constexpr const char* kName = "LP_NUM_THREADS";
    const unsigned cores = std::thread::hardware_concurrency();
    // An unknown core count is reported as 0 and becomes 1; one core gives 1, eight give 2.
    const std::string wanted = std::to_string(std::clamp(cores, 1u, 2u));
    // The final 0 forbids overwriting, so a user's value of 4 survives and is what the next line
    // answers.
    setenv(kName, wanted.c_str(), 0);
    return std::atoi(std::getenv(kName));
}

bool IsOpenGlAvailable()
{
    return OpenGlLibrary() != nullptr;
}

} // namespace Mivo::Platform
