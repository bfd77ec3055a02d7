// D3DCoreDevice's drawing through OpenGL, on the context's thread only: targets as frame buffer objects whose
// row 0 is the top row, textures uploaded at their next use, the stages as texture combiners, and Present.
#include "platform/D3DCoreDevice.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/D3DCoreObject.h"
#include "platform/GlApi.h"
#include "platform/TexelGrid.h"

namespace Mivo::Platform {

namespace E = GlEnum;

namespace {

constexpr unsigned kUnknown = ~0u;

// What a vertex becomes for OpenGL's client arrays.
struct GlVertex {
    float x, y, z;
    uint8_t rgba[4];
    float u, v;
};

bool HasWord(const char* list, const char* word)
{
    if (list == nullptr)
        return false;
    const size_t n = std::strlen(word);
    for (const char* p = std::strstr(list, word); p != nullptr; p = std::strstr(p + 1, word))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0'))
            return true;
    return false;
}

GlEnumValue GlBlend(uint32_t blend)
{
    switch (blend) {
    case D3DBLEND_ZERO: return E::ZERO;
    case D3DBLEND_ONE: return E::ONE;
    case D3DBLEND_SRCCOLOR: return E::SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return E::ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return E::SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return E::ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return E::DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return E::ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return E::DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return E::ONE_MINUS_DST_COLOR;
    case D3DBLEND_BLENDFACTOR: return E::CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR: return E::ONE_MINUS_CONSTANT_COLOR;
    default: return E::ONE;
    }
}

GlEnumValue GlCompare(uint32_t func)
{
    static const GlEnumValue table[] = {E::NEVER,   E::LESS,     E::EQUAL,  E::LEQUAL,
                                        E::GREATER, E::NOTEQUAL, E::GEQUAL, E::ALWAYS};
    return func >= D3DCMP_NEVER && func <= D3DCMP_ALWAYS ? table[func - D3DCMP_NEVER] : E::ALWAYS;
}

GlEnumValue GlSource(uint32_t argument)
{
    switch (argument) {
    case D3DTA_DIFFUSE: return E::PRIMARY_COLOR;
    case D3DTA_TEXTURE: return E::TEXTURE;
    default: return E::PREVIOUS;
    }
}

// The combiner operation and its two sources for a stage operation.
struct Combine {
    GlEnumValue mOp, mSource0, mSource1;
};

Combine CombineOf(uint32_t op, uint32_t arg1, uint32_t arg2)
{
    switch (op) {
    case D3DTOP_SELECTARG1: return {E::REPLACE, GlSource(arg1), GlSource(arg2)};
    case D3DTOP_SELECTARG2: return {E::REPLACE, GlSource(arg2), GlSource(arg1)};
    case D3DTOP_ADD: return {E::ADD, GlSource(arg1), GlSource(arg2)};
    case D3DTOP_SUBTRACT: return {E::SUBTRACT, GlSource(arg1), GlSource(arg2)};
    default: return {E::MODULATE, GlSource(arg1), GlSource(arg2)};
    }
}

// a x b in Direct3D's row-vector order (a first).
D3DMatrix Multiply(const D3DMatrix& a, const D3DMatrix& b)
{
    D3DMatrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

// Turns Direct3D's clip space into OpenGL's for a w x h viewport of a frame buffer object whose row 0 is the
// top: y turns over, depth 0..1 becomes -1..1, and everything moves half a pixel right and down, because
// Direct3D puts pixel centres on whole coordinates and OpenGL between them.
D3DMatrix ClipFix(float w, float h)
{
    D3DMatrix fix;
    fix.m[1][1] = -1.0f;
    fix.m[2][2] = 2.0f;
    fix.m[3][0] = 1.0f / w;
    fix.m[3][1] = 1.0f / h;
    fix.m[3][2] = -1.0f;
    return fix;
}

// The same for the window's own frame buffer, whose row 0 is the bottom: y keeps its direction.
D3DMatrix WindowClipFix(float w, float h)
{
    D3DMatrix fix = ClipFix(w, h);
    fix.m[1][1] = 1.0f;
    fix.m[3][1] = -1.0f / h;
    return fix;
}

bool SameMatrix(const D3DMatrix& a, const D3DMatrix& b)
{
    return std::memcmp(&a, &b, sizeof(D3DMatrix)) == 0;
}

// Whether an operation on a missing texture, which reads opaque white, gives the stage's input unchanged
// (at stage 0 the diffuse colour is that input). Such a stage is left out rather than sampling white: a
// software rasterizer pays for every texel it reads.
bool PassesInputThrough(int stage, uint32_t op, uint32_t arg1, uint32_t arg2)
{
    const auto input = [stage](uint32_t arg) { return arg == D3DTA_CURRENT || (stage == 0 && arg == D3DTA_DIFFUSE); };
    switch (op) {
    case D3DTOP_SELECTARG1: return input(arg1);
    case D3DTOP_SELECTARG2: return input(arg2);
    case D3DTOP_MODULATE:
        return (input(arg1) && arg2 == D3DTA_TEXTURE) || (arg1 == D3DTA_TEXTURE && input(arg2));
    default: return false;
    }
}

} // namespace

// What the context was last told, so that each draw sends only changes. kUnknown and -1: send again.
struct D3DCoreDevice::GlShadow {
    struct Unit {
        int mEnabled = -1;
        unsigned mTexture = kUnknown;
        int mCoords = -1;
        uint32_t mCombine[6] = {kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown};
    };

    void Reset()
    {
        mFramebuffer = kUnknown;
        mViewportKnown = false;
        mUnit = -1;
        for (Unit& u : mUnits)
            u = Unit();
        mBlend = mAlphaTest = mDepthTest = mArrays = -1;
        mBlendSource = mBlendDest = mAlphaFunc = mPolygonMode = kUnknown;
        mBlendFactor = mAlphaRef = kUnknown;
        mMatricesKnown = false;
    }

    unsigned mFramebuffer = kUnknown;
    bool mViewportKnown = false;
    bool mViewportOnWindow = false;
    D3DViewport mViewport;
    int mUnit = -1;
    Unit mUnits[kMaxStages];
    int mBlend = -1, mAlphaTest = -1, mDepthTest = -1, mArrays = -1;
    unsigned mBlendSource = kUnknown, mBlendDest = kUnknown, mAlphaFunc = kUnknown, mPolygonMode = kUnknown;
    uint32_t mBlendFactor = kUnknown, mAlphaRef = kUnknown;
    bool mMatricesKnown = false;
    D3DMatrix mProjection, mModelView;

    // The batch: vertices of draws that shared their state, drawn at the next flush.
    std::vector<GlVertex> mVertices;
    size_t mPending = 0;
    GlEnumValue mPendingMode = 0;
    uint64_t mPendingSerial = 0;
    // The batch's quads land their texels on pixels: unit 0 samples the nearest texel.
    bool mPendingNearest = false;
    std::vector<uint8_t> mScratch;

    // The clear that waits (kept over Reset, which forgets only what the context was told).
    struct WaitingClear {
        bool mWaiting = false;
        bool mColor = false;
        bool mDepth = false;
        const D3DLevel* mTarget = nullptr;
        const D3DCoreSurface* mDepthSurface = nullptr;
        const D3DLevel* mDepthLevel = nullptr;
        // The frame buffer it was made on, its rectangle in the target's rows and as OpenGL's scissor.
        unsigned mFramebuffer = 0;
        D3DRect mRect{};
        int mScissor[4] = {0, 0, 0, 0};
        uint32_t mArgb = 0;
        float mZ = 1.0f;
    } mClear;
};

// The shadow is complete here only, so the device is made and freed here.
D3DCoreDevice::D3DCoreDevice(D3DCoreObject& object, int version, const D3DSetup& setup)
    : mObject(object), mVersion(version), mInjection(setup.mInjection), mLog(setup.mLog), mGl(setup.mGl),
      mShadow(std::make_unique<GlShadow>())
{
}

D3DCoreDevice::~D3DCoreDevice() = default;

// ---- context ----

HResult D3DCoreDevice::GlOpen(void* window)
{
    mWindow = window;
    mGlThread = std::this_thread::get_id();
    GlContextInfo info;
    if (!mGl->CreateContext(window, info))
        return D3DERR_NOTAVAILABLE;
    mContext = info.mContext;
    if (!mGl->MakeCurrent(window, mContext))
        return D3DERR_NOTAVAILABLE;
    const char* extensions = mGl->GetString(E::EXTENSIONS);
    if (!HasWord(extensions, "GL_ARB_multitexture") ||
        !(HasWord(extensions, "GL_EXT_framebuffer_object") || HasWord(extensions, "GL_ARB_framebuffer_object")))
        return D3DERR_NOTAVAILABLE;
    GlEntryPoints points;
    for (int i = 0; i < kGlEntryPointCount; ++i) {
        points.mPoints[i] = mGl->GetProcAddress(kGlEntryPointNames[i]);
        if (points.mPoints[i] == nullptr && std::strcmp(kGlEntryPointNames[i], "glClientActiveTexture") == 0)
            points.mPoints[i] = mGl->GetProcAddress("glClientActiveTextureARB");
        if (points.mPoints[i] == nullptr)
            return D3DERR_NOTAVAILABLE;
    }
    mGl->SetEntryPoints(points);

    int maxSize = 1024, units = kMaxStages;
    mGl->GetIntegerv(E::MAX_TEXTURE_SIZE, &maxSize);
    mGl->GetIntegerv(E::MAX_TEXTURE_UNITS, &units);
    mGlMaxTextureSize = std::max(maxSize, 1);
    mGlStages = std::clamp(units, 1, int(kMaxStages));
    mGlNonPowerOfTwo = HasWord(extensions, "GL_ARB_texture_non_power_of_two");
    mGlCanBlit = HasWord(extensions, "GL_EXT_framebuffer_blit") || HasWord(extensions, "GL_ARB_framebuffer_object");
    D3DCaps caps = mObject.ContextCaps();
    caps.maxTextureWidth = caps.maxTextureHeight = uint32_t(mGlMaxTextureSize);
    caps.maxTextureBlendStages = caps.maxSimultaneousTextures = uint32_t(mGlStages);
    caps.textureCaps = mGlNonPowerOfTwo ? 0u : D3DPTEXTURECAPS_POW2;
    mObject.SetContextCaps(caps);

    mShadow->Reset();
    mGl->DepthFunc(E::LEQUAL);
    mGl->DepthMask(true);
    // Stages without a texture read this: opaque white, as Direct3D reads a missing texture.
    const uint8_t white[4] = {255, 255, 255, 255};
    mGl->GenTextures(1, &mGlWhiteTexture);
    GlBindUnitTexture(0, mGlWhiteTexture);
    mGl->TexParameteri(E::TEXTURE_2D, E::TEXTURE_MIN_FILTER, int(E::NEAREST));
    mGl->TexParameteri(E::TEXTURE_2D, E::TEXTURE_MAG_FILTER, int(E::NEAREST));
    mGl->TexImage2D(E::TEXTURE_2D, 0, int(E::RGBA8), 1, 1, 0, E::RGBA, E::UNSIGNED_BYTE, white);
    return D3D_OK;
}

void D3DCoreDevice::GlClose()
{
    if (mGl == nullptr || mContext == nullptr)
        return;
    mShadow->mPending = 0;
    const bool here = OnGlThread();
    if (here)
        mGl->MakeCurrent(mWindow, mContext);
    else
        mContext = nullptr; // only the names are forgotten: OpenGL cannot be reached from this thread
    for (D3DCoreResource* resource : mResources)
        GlForget(resource->Level());
    GlDropKept(0);
    if (here) {
        GlBegin();
        if (mGlWhiteTexture != 0)
            mGl->DeleteTextures(1, &mGlWhiteTexture);
        mGl->MakeCurrent(mWindow, nullptr);
        mGl->DeleteContext(mContext);
    }
    mGlWhiteTexture = 0;
    mShadow->mClear = GlShadow::WaitingClear();
    mGlDeadTextures.clear();
    mGlDeadFramebuffers.clear();
    mGlDeadRenderbuffers.clear();
    mContext = nullptr;
    mShadow->Reset();
}

bool D3DCoreDevice::OnGlThread() const
{
    return mContext != nullptr && std::this_thread::get_id() == mGlThread;
}

void D3DCoreDevice::GlBegin()
{
    mGl->MakeCurrent(mWindow, mContext);
    // Before anything else reaches OpenGL, and before a name the batch may draw with is deleted.
    GlFlushBatch();
    GlSendWaitingClear();
    if (!mGlDeadTextures.empty())
        mGl->DeleteTextures(int(mGlDeadTextures.size()), mGlDeadTextures.data());
    if (!mGlDeadFramebuffers.empty())
        mGl->DeleteFramebuffers(int(mGlDeadFramebuffers.size()), mGlDeadFramebuffers.data());
    if (!mGlDeadRenderbuffers.empty())
        mGl->DeleteRenderbuffers(int(mGlDeadRenderbuffers.size()), mGlDeadRenderbuffers.data());
    mGlDeadTextures.clear();
    mGlDeadFramebuffers.clear();
    mGlDeadRenderbuffers.clear();
}

void D3DCoreDevice::GlForget(D3DLevel& level)
{
    if (mGl == nullptr)
        return;
    const unsigned texture = std::exchange(level.mGlTexture, 0u);
    const unsigned framebuffer = std::exchange(level.mGlFramebuffer, 0u);
    const unsigned renderbuffer = std::exchange(level.mGlRenderbuffer, 0u);
    level.mGlAttachedDepth = 0;
    level.mGlStored = false;
    level.mGlRows = 0;
    level.mGlMinFilter = level.mGlMagFilter = level.mGlWrapS = level.mGlWrapT = -1;
    // A clear of a target that goes no longer matters; one of its depth cannot reach it any more.
    GlShadow::WaitingClear& waiting = mShadow->mClear;
    if (waiting.mTarget == &level)
        waiting = GlShadow::WaitingClear();
    if (waiting.mDepthLevel == &level)
        waiting.mDepth = false;
    if (mContext == nullptr)
        return;
    // Deleting unbinds a name, and a later object may get the same one: the shadow must not trust it.
    for (GlShadow::Unit& unit : mShadow->mUnits)
        if (texture != 0 && unit.mTexture == texture)
            unit.mTexture = kUnknown;
    if (framebuffer != 0 && mShadow->mFramebuffer == framebuffer)
        mShadow->mFramebuffer = kUnknown;
    if (renderbuffer != 0)
        for (D3DCoreResource* resource : mResources)
            if (resource->Level().mGlAttachedDepth == renderbuffer)
                resource->Level().mGlAttachedDepth = kUnknown;
    if (OnGlThread()) {
        mGl->MakeCurrent(mWindow, mContext);
        GlFlushBatch();
        if (texture != 0)
            mGl->DeleteTextures(1, &texture);
        if (framebuffer != 0)
            mGl->DeleteFramebuffers(1, &framebuffer);
        if (renderbuffer != 0)
            mGl->DeleteRenderbuffers(1, &renderbuffer);
        return;
    }
    if (texture != 0)
        mGlDeadTextures.push_back(texture);
    if (framebuffer != 0)
        mGlDeadFramebuffers.push_back(framebuffer);
    if (renderbuffer != 0)
        mGlDeadRenderbuffers.push_back(renderbuffer);
}

void D3DCoreDevice::GlInvalidate()
{
    if (mShadow->mPending != 0 && OnGlThread())
        GlFlushPending();
    mShadow->mPending = 0;
    mShadow->Reset();
}

// ---- units and objects ----

void D3DCoreDevice::GlSetUnit(int unit)
{
    if (mShadow->mUnit != unit) {
        mGl->ActiveTexture(E::TEXTURE0 + GlEnumValue(unit));
        mShadow->mUnit = unit;
    }
}

void D3DCoreDevice::GlBindUnitTexture(int unit, unsigned name)
{
    GlSetUnit(unit);
    if (mShadow->mUnits[unit].mTexture != name) {
        mGl->BindTexture(E::TEXTURE_2D, name);
        mShadow->mUnits[unit].mTexture = name;
    }
}

void D3DCoreDevice::GlEnableTexturing(int unit, bool on)
{
    if (mShadow->mUnits[unit].mEnabled != int(on)) {
        GlSetUnit(unit);
        if (on)
            mGl->Enable(E::TEXTURE_2D);
        else
            mGl->Disable(E::TEXTURE_2D);
        mShadow->mUnits[unit].mEnabled = int(on);
    }
}

void D3DCoreDevice::GlEnsureColorTarget(D3DLevel& level, bool opaque)
{
    const int unit = std::max(mShadow->mUnit, 0);
    if (level.mGlTexture == 0) {
        mGl->GenTextures(1, &level.mGlTexture);
        GlBindUnitTexture(unit, level.mGlTexture);
        mGl->TexParameteri(E::TEXTURE_2D, E::TEXTURE_MIN_FILTER, int(E::NEAREST));
        mGl->TexParameteri(E::TEXTURE_2D, E::TEXTURE_MAG_FILTER, int(E::NEAREST));
        mGl->TexParameteri(E::TEXTURE_2D, E::TEXTURE_WRAP_S, int(E::CLAMP_TO_EDGE));
        mGl->TexParameteri(E::TEXTURE_2D, E::TEXTURE_WRAP_T, int(E::CLAMP_TO_EDGE));
        level.mGlMinFilter = level.mGlMagFilter = int(E::NEAREST);
        level.mGlWrapS = level.mGlWrapT = int(E::CLAMP_TO_EDGE);
        // Without alpha, destination alpha reads as one, as it does in Direct3D.
        mGl->TexImage2D(E::TEXTURE_2D, 0, int(opaque ? E::RGB8 : E::RGBA8), level.mWidth, level.mHeight, 0, E::BGRA,
                        E::UNSIGNED_BYTE, nullptr);
        level.mGlStored = true;
        level.mGlRows = level.mHeight;
        level.mDirtyTop = level.mDirtyBottom = 0;
    }
    if (level.mGlFramebuffer == 0) {
        mGl->GenFramebuffers(1, &level.mGlFramebuffer);
        mGl->BindFramebuffer(E::FRAMEBUFFER, level.mGlFramebuffer);
        mShadow->mFramebuffer = level.mGlFramebuffer;
        mGl->FramebufferTexture2D(E::FRAMEBUFFER, E::COLOR_ATTACHMENT0, E::TEXTURE_2D, level.mGlTexture, 0);
        level.mGlAttachedDepth = 0;
    }
}

void D3DCoreDevice::GlEnsureDepth(D3DLevel& level)
{
    if (level.mGlRenderbuffer != 0)
        return;
    mGl->GenRenderbuffers(1, &level.mGlRenderbuffer);
    mGl->BindRenderbuffer(E::RENDERBUFFER, level.mGlRenderbuffer);
    mGl->RenderbufferStorage(E::RENDERBUFFER, level.mFormat == D3DFMT_D16 ? E::DEPTH_COMPONENT16 : E::DEPTH_COMPONENT24,
                             level.mWidth, level.mHeight);
}

void D3DCoreDevice::GlEnsureTexture(D3DLevel& level, int unit, bool whole)
{
    if (level.mGlTexture == 0)
        mGl->GenTextures(1, &level.mGlTexture);
    GlBindUnitTexture(unit, level.mGlTexture);
    // A locked level keeps what OpenGL has until it is unlocked.
    if (level.IsGlCopyCurrent() || level.mLocked)
        return;
    const int tight = TightPitch(level.mFormat, level.mWidth);
    const int rows = RowCount(level.mFormat, level.mHeight);
    const bool dirty = level.mDirtyTop < level.mDirtyBottom;
    // What the copy lacks: the rows written since the last send, and, for a draw or when nothing new was
    // written, every row never sent. Rows go from the top down, so that the copy's first mGlRows rows are
    // always current.
    const int sentRows = level.mGlStored ? level.mGlRows : 0;
    const int first = dirty ? std::min(level.mDirtyTop, sentRows) : sentRows;
    const int last = (whole && sentRows < rows) || !dirty ? rows : std::max(level.mDirtyBottom, sentRows);
    level.mDirtyTop = level.mDirtyBottom = 0;
    const auto rowData = [&](int from, int count) -> const uint8_t* {
        if (level.HasMemory()) {
            if (level.mPitch == tight)
                return &level.mBytes[size_t(from) * size_t(tight)];
            std::vector<uint8_t>& packed = mShadow->mScratch;
            packed.resize(size_t(tight) * size_t(count));
            for (int y = 0; y < count; ++y)
                std::memcpy(&packed[size_t(y) * size_t(tight)], &level.mBytes[size_t(from + y) * size_t(level.mPitch)],
                            size_t(tight));
            return packed.data();
        }
        if (level.HasMemoryOnFirstUse()) {
            // Never locked: the zeros it holds.
            std::vector<uint8_t>& zeros = mShadow->mScratch;
            zeros.assign(size_t(tight) * size_t(count), 0);
            return zeros.data();
        }
        return nullptr;
    };
    const GlEnumValue format = level.mFormat == D3DFMT_X8R8G8B8 ? E::RGB8 : E::RGBA8;
    if (IsBlockFormat(level.mFormat) || (first == 0 && last == rows)) {
        // Whole: the storage made (again) with every row in one call.
        const uint8_t* data = rowData(0, rows);
        if (IsBlockFormat(level.mFormat)) {
            if (data != nullptr)
                mGl->CompressedTexImage2D(E::TEXTURE_2D, 0, E::COMPRESSED_RGBA_S3TC_DXT5, level.mWidth, level.mHeight,
                                          0, tight * rows, data);
        } else if (level.mGlStored && level.mGlRows == 0 && data != nullptr) {
            // Storage made (or kept from a texture let go) and nothing of it current: filled, not made again.
            mGl->TexSubImage2D(E::TEXTURE_2D, 0, 0, 0, level.mWidth, level.mHeight, E::BGRA, E::UNSIGNED_BYTE, data);
        } else {
            mGl->TexImage2D(E::TEXTURE_2D, 0, int(format), level.mWidth, level.mHeight, 0, E::BGRA, E::UNSIGNED_BYTE,
                            data);
        }
        level.mGlStored = true;
        level.mGlRows = rows;
        return;
    }
    if (!level.mGlStored) {
        mGl->TexImage2D(E::TEXTURE_2D, 0, int(format), level.mWidth, level.mHeight, 0, E::BGRA, E::UNSIGNED_BYTE,
                        nullptr);
        level.mGlStored = true;
        level.mGlRows = 0;
    }
    if (first < last)
        mGl->TexSubImage2D(E::TEXTURE_2D, 0, 0, first, level.mWidth, last - first, E::BGRA, E::UNSIGNED_BYTE,
                           rowData(first, last - first));
    level.mGlRows = std::max(level.mGlRows, last);
}

bool D3DCoreDevice::GlKeep(D3DLevel& level)
{
    const size_t bytes = size_t(TightPitch(level.mFormat, level.mWidth)) * size_t(RowCount(level.mFormat, level.mHeight));
    // Only on the context's thread: a batched draw may still read the name, and is drawn first.
    if (mGl == nullptr || !OnGlThread() || IsBlockFormat(level.mFormat) || level.mGlTexture == 0 ||
        !level.mGlStored || level.mGlFramebuffer != 0 || level.mGlRenderbuffer != 0 || level.mLocked ||
        bytes < kKeptMinBytes || bytes > kKeptBound)
        return false;
    mGl->MakeCurrent(mWindow, mContext);
    GlFlushBatch();
    KeptLevel kept;
    kept.mFormat = level.mFormat;
    kept.mWidth = level.mWidth;
    kept.mHeight = level.mHeight;
    kept.mPitch = level.mPitch;
    kept.mBytes = std::move(level.mBytes);
    kept.mGlTexture = std::exchange(level.mGlTexture, 0u);
    kept.mGlMinFilter = level.mGlMinFilter;
    kept.mGlMagFilter = level.mGlMagFilter;
    kept.mGlWrapS = level.mGlWrapS;
    kept.mGlWrapT = level.mGlWrapT;
    level.mBytes.clear();
    level.mGlStored = false;
    level.mGlRows = 0;
    GlShadow::WaitingClear& waiting = mShadow->mClear;
    if (waiting.mTarget == &level)
        waiting = GlShadow::WaitingClear();
    mKept.push_back(std::move(kept));
    mKeptBytes += bytes;
    GlDropKept(kKeptBound);
    return true;
}

void D3DCoreDevice::GlTakeKept(D3DLevel& level)
{
    if (mGl == nullptr || mContext == nullptr)
        return;
    // The latest let go: its memory is the likeliest still warm.
    for (size_t i = mKept.size(); i-- > 0;) {
        KeptLevel& kept = mKept[i];
        if (kept.mFormat != level.mFormat || kept.mWidth != level.mWidth || kept.mHeight != level.mHeight ||
            kept.mPitch != level.mPitch)
            continue;
        mKeptBytes -= size_t(TightPitch(kept.mFormat, kept.mWidth)) * size_t(RowCount(kept.mFormat, kept.mHeight));
        // A new texture reads as zeros until written, whatever the one before held.
        if (!kept.mBytes.empty()) {
            std::fill(kept.mBytes.begin(), kept.mBytes.end(), uint8_t(0));
            level.mBytes = std::move(kept.mBytes);
        }
        level.mGlTexture = kept.mGlTexture;
        level.mGlStored = true;
        level.mGlRows = 0;
        level.mGlMinFilter = kept.mGlMinFilter;
        level.mGlMagFilter = kept.mGlMagFilter;
        level.mGlWrapS = kept.mGlWrapS;
        level.mGlWrapT = kept.mGlWrapT;
        mKept.erase(mKept.begin() + std::ptrdiff_t(i));
        return;
    }
}

void D3DCoreDevice::GlDropKept(size_t bytes)
{
    size_t drop = 0;
    for (; drop < mKept.size() && mKeptBytes > bytes; ++drop)
        mKeptBytes -= size_t(TightPitch(mKept[drop].mFormat, mKept[drop].mWidth)) *
                      size_t(RowCount(mKept[drop].mFormat, mKept[drop].mHeight));
    for (size_t i = 0; i < drop; ++i) {
        const unsigned texture = mKept[i].mGlTexture;
        if (mContext == nullptr)
            continue;
        for (GlShadow::Unit& unit : mShadow->mUnits)
            if (unit.mTexture == texture)
                unit.mTexture = kUnknown;
        if (OnGlThread()) {
            mGl->MakeCurrent(mWindow, mContext);
            GlFlushBatch();
            mGl->DeleteTextures(1, &texture);
        } else {
            mGlDeadTextures.push_back(texture);
        }
    }
    mKept.erase(mKept.begin(), mKept.begin() + std::ptrdiff_t(drop));
}

void D3DCoreDevice::GlPreLoad(D3DLevel& level)
{
    GlBegin();
    GlEnsureTexture(level, std::max(mShadow->mUnit, 0), false);
}

// ---- applying state ----

bool D3DCoreDevice::GlOnWindow(const D3DLevel& level) const
{
    return mGlBackOnWindow && mBackBuffer != nullptr && &level == &mBackBuffer->Level();
}

void D3DCoreDevice::GlPlaceBackBuffer()
{
    int width = 0, height = 0;
    mGl->GetDrawableSize(mWindow, &width, &height);
    const bool onWindow = mBackBuffer != nullptr && width == mBackBuffer->Level().mWidth &&
                          height == mBackBuffer->Level().mHeight;
    if (onWindow != mGlBackOnWindow) {
        mGlBackOnWindow = onWindow;
        mShadow->mViewportKnown = false;
        mShadow->mMatricesKnown = false;
    }
}

void D3DCoreDevice::GlApplyTarget()
{
    if (GlOnWindow(mRenderTarget->Level())) {
        // The back buffer is the window's own: nothing to copy at Present. Its depth is the window's.
        if (mShadow->mFramebuffer != 0) {
            mGl->BindFramebuffer(E::FRAMEBUFFER, 0);
            mShadow->mFramebuffer = 0;
        }
        return;
    }
    D3DLevel& color = mRenderTarget->Level();
    GlEnsureColorTarget(color, color.mFormat == D3DFMT_X8R8G8B8);
    if (mShadow->mFramebuffer != color.mGlFramebuffer) {
        mGl->BindFramebuffer(E::FRAMEBUFFER, color.mGlFramebuffer);
        mShadow->mFramebuffer = color.mGlFramebuffer;
    }
    unsigned depth = 0;
    if (mDepthStencil != nullptr) {
        GlEnsureDepth(mDepthStencil->Level());
        depth = mDepthStencil->Level().mGlRenderbuffer;
    }
    if (color.mGlAttachedDepth != depth) {
        mGl->FramebufferRenderbuffer(E::FRAMEBUFFER, E::DEPTH_ATTACHMENT, E::RENDERBUFFER, depth);
        color.mGlAttachedDepth = depth;
    }
}

void D3DCoreDevice::GlApplyViewport()
{
    GlShadow& s = *mShadow;
    const D3DViewport& v = mViewport;
    const bool onWindow = GlOnWindow(mRenderTarget->Level());
    if (!s.mViewportKnown || s.mViewportOnWindow != onWindow || std::memcmp(&s.mViewport, &v, sizeof(v)) != 0) {
        // A frame buffer object's row 0 is the target's top row, so the rectangle needs no turning over;
        // the window's row 0 is its bottom.
        const int height = mRenderTarget->Level().mHeight;
        mGl->Viewport(int(v.x), onWindow ? height - int(v.y + v.height) : int(v.y), int(v.width), int(v.height));
        mGl->DepthRange(v.minZ, v.maxZ);
        s.mViewport = v;
        s.mViewportOnWindow = onWindow;
        s.mViewportKnown = true;
        s.mMatricesKnown = false;
    }
    if (s.mMatricesKnown && !mTransformsChanged)
        return;
    mTransformsChanged = false;
    const D3DMatrix projection = Multiply(mProjection, onWindow ? WindowClipFix(float(v.width), float(v.height))
                                                                : ClipFix(float(v.width), float(v.height)));
    const D3DMatrix modelView = Multiply(mWorld, mView);
    // A row-vector matrix laid out row by row is the column-vector matrix OpenGL reads column by column.
    if (!s.mMatricesKnown || !SameMatrix(projection, s.mProjection)) {
        mGl->MatrixMode(E::PROJECTION);
        mGl->LoadMatrixf(&projection.m[0][0]);
        s.mProjection = projection;
    }
    if (!s.mMatricesKnown || !SameMatrix(modelView, s.mModelView)) {
        mGl->MatrixMode(E::MODELVIEW);
        mGl->LoadMatrixf(&modelView.m[0][0]);
        s.mModelView = modelView;
    }
    s.mMatricesKnown = true;
}

void D3DCoreDevice::GlApplyStates()
{
    GlShadow& s = *mShadow;
    const uint32_t* rs = mRenderStates;
    const auto toggle = [&](int& known, bool on, GlEnumValue cap) {
        if (known != int(on)) {
            if (on)
                mGl->Enable(cap);
            else
                mGl->Disable(cap);
            known = int(on);
        }
    };
    toggle(s.mBlend, rs[D3DRS_ALPHABLENDENABLE] != 0, E::BLEND);
    const GlEnumValue src = GlBlend(rs[D3DRS_SRCBLEND]), dst = GlBlend(rs[D3DRS_DESTBLEND]);
    if (s.mBlendSource != src || s.mBlendDest != dst) {
        mGl->BlendFunc(src, dst);
        s.mBlendSource = src;
        s.mBlendDest = dst;
    }
    const uint32_t factor = mVersion == 9 ? rs[D3DRS_BLENDFACTOR] : 0u;
    if (s.mBlendFactor != factor) {
        mGl->BlendColor(float((factor >> 16) & 0xFF) / 255.0f, float((factor >> 8) & 0xFF) / 255.0f,
                        float(factor & 0xFF) / 255.0f, float(factor >> 24) / 255.0f);
        s.mBlendFactor = factor;
    }
    toggle(s.mAlphaTest, rs[D3DRS_ALPHATESTENABLE] != 0, E::ALPHA_TEST);
    const GlEnumValue func = GlCompare(rs[D3DRS_ALPHAFUNC]);
    if (s.mAlphaFunc != func || s.mAlphaRef != rs[D3DRS_ALPHAREF]) {
        mGl->AlphaFunc(func, float(rs[D3DRS_ALPHAREF]) / 255.0f);
        s.mAlphaFunc = func;
        s.mAlphaRef = rs[D3DRS_ALPHAREF];
    }
    const GlEnumValue mode = rs[D3DRS_FILLMODE] == D3DFILL_POINT       ? E::POINT
                             : rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? E::LINE
                                                                       : E::FILL;
    if (s.mPolygonMode != mode) {
        mGl->PolygonMode(E::FRONT_AND_BACK, mode);
        s.mPolygonMode = mode;
    }
    // The automatic depth surface is tested, less or equal passing; a depth surface of the caller's is not.
    toggle(s.mDepthTest, mDepthEnabled && mDepthStencil != nullptr, E::DEPTH_TEST);
}

void D3DCoreDevice::GlApplyStages(bool textured, bool nearest)
{
    GlShadow& s = *mShadow;
    const int stages = StageLimit();
    bool active = true;
    for (int unit = 0; unit < mGlStages; ++unit) {
        const uint32_t* st = mStageStates[unit];
        // Stages run up to the first disabled one.
        active = active && unit < stages && st[D3DTSS_COLOROP] != D3DTOP_DISABLE;
        GlShadow::Unit& u = s.mUnits[unit];
        uint32_t alphaOp = st[D3DTSS_ALPHAOP], alphaArg1 = st[D3DTSS_ALPHAARG1];
        if (alphaOp == D3DTOP_DISABLE) {
            // Alpha passes through a stage whose alpha operation is off.
            alphaOp = D3DTOP_SELECTARG1;
            alphaArg1 = D3DTA_CURRENT;
        }
        D3DCoreTexture* texture = active ? mTextures[unit] : nullptr;
        // A disabled unit hands its input on to the next one unchanged, as such a stage does.
        const bool skipped = active && texture == nullptr &&
                             PassesInputThrough(unit, st[D3DTSS_COLOROP], st[D3DTSS_COLORARG1], st[D3DTSS_COLORARG2]) &&
                             PassesInputThrough(unit, alphaOp, alphaArg1, st[D3DTSS_ALPHAARG2]);
        if (active && !skipped) {
            GlSetUnit(unit);
            if (texture == nullptr) {
                GlBindUnitTexture(unit, mGlWhiteTexture);
            } else {
                D3DLevel& level = texture->Level();
                if (texture->Usage() & D3DUSAGE_RENDERTARGET)
                    GlEnsureColorTarget(level, level.mFormat == D3DFMT_X8R8G8B8);
                GlEnsureTexture(level, unit, true);
                const uint32_t* sampler = mSamplerStates[unit];
                const bool linear = !(unit == 0 && nearest);
                const int minFilter =
                    int(linear && sampler[D3DSAMP_MINFILTER] == D3DTEXF_LINEAR ? E::LINEAR : E::NEAREST);
                const int magFilter =
                    int(linear && sampler[D3DSAMP_MAGFILTER] == D3DTEXF_LINEAR ? E::LINEAR : E::NEAREST);
                const int wrapS = int(sampler[D3DSAMP_ADDRESSU] == D3DTADDRESS_WRAP ? E::REPEAT : E::CLAMP_TO_EDGE);
                const int wrapT = int(sampler[D3DSAMP_ADDRESSV] == D3DTADDRESS_WRAP ? E::REPEAT : E::CLAMP_TO_EDGE);
                const std::pair<int*, std::pair<GlEnumValue, int>> params[] = {
                    {&level.mGlMinFilter, {E::TEXTURE_MIN_FILTER, minFilter}},
                    {&level.mGlMagFilter, {E::TEXTURE_MAG_FILTER, magFilter}},
                    {&level.mGlWrapS, {E::TEXTURE_WRAP_S, wrapS}},
                    {&level.mGlWrapT, {E::TEXTURE_WRAP_T, wrapT}}};
                for (const auto& p : params)
                    if (*p.first != p.second.second) {
                        mGl->TexParameteri(E::TEXTURE_2D, p.second.first, p.second.second);
                        *p.first = p.second.second;
                    }
            }
            GlEnableTexturing(unit, true);
            const uint32_t key[6] = {st[D3DTSS_COLOROP], st[D3DTSS_COLORARG1], st[D3DTSS_COLORARG2],
                                     alphaOp,            alphaArg1,            st[D3DTSS_ALPHAARG2]};
            if (std::memcmp(key, u.mCombine, sizeof(key)) != 0) {
                const Combine color = CombineOf(key[0], key[1], key[2]);
                const Combine alpha = CombineOf(key[3], key[4], key[5]);
                mGl->TexEnvi(E::TEXTURE_ENV, E::TEXTURE_ENV_MODE, int(E::COMBINE));
                mGl->TexEnvi(E::TEXTURE_ENV, E::COMBINE_RGB, int(color.mOp));
                mGl->TexEnvi(E::TEXTURE_ENV, E::SOURCE0_RGB, int(color.mSource0));
                mGl->TexEnvi(E::TEXTURE_ENV, E::OPERAND0_RGB, int(E::SRC_COLOR));
                mGl->TexEnvi(E::TEXTURE_ENV, E::SOURCE1_RGB, int(color.mSource1));
                mGl->TexEnvi(E::TEXTURE_ENV, E::OPERAND1_RGB, int(E::SRC_COLOR));
                mGl->TexEnvi(E::TEXTURE_ENV, E::COMBINE_ALPHA, int(alpha.mOp));
                mGl->TexEnvi(E::TEXTURE_ENV, E::SOURCE0_ALPHA, int(alpha.mSource0));
                mGl->TexEnvi(E::TEXTURE_ENV, E::OPERAND0_ALPHA, int(E::SRC_ALPHA));
                mGl->TexEnvi(E::TEXTURE_ENV, E::SOURCE1_ALPHA, int(alpha.mSource1));
                mGl->TexEnvi(E::TEXTURE_ENV, E::OPERAND1_ALPHA, int(E::SRC_ALPHA));
                std::memcpy(u.mCombine, key, sizeof(key));
            }
        } else {
            GlEnableTexturing(unit, false);
        }
        // Every stage reads the one set of coordinates the formats carry.
        const bool coords = active && !skipped && textured;
        if (!coords && u.mCoords == 0)
            continue;
        mGl->ClientActiveTexture(E::TEXTURE0 + GlEnumValue(unit));
        if (u.mCoords != int(coords)) {
            if (coords)
                mGl->EnableClientState(E::TEXTURE_COORD_ARRAY);
            else
                mGl->DisableClientState(E::TEXTURE_COORD_ARRAY);
            u.mCoords = int(coords);
        }
    }
}

// ---- drawing ----

void D3DCoreDevice::GlDraw(D3DPrimitiveType type, uint32_t primitiveCount, const uint8_t* vertices, uint32_t stride)
{
    GlShadow& s = *mShadow;
    const bool diffuse = (mFvf & D3DFVF_DIFFUSE) != 0;
    const bool textured = (mFvf & D3DFVF_TEXCOUNT_MASK) != 0;
    const size_t count = size_t(primitiveCount) * (type == D3DPT_LINELIST ? 2 : 3);
    const GlEnumValue mode = type == D3DPT_LINELIST ? E::LINES : E::TRIANGLES;
    const bool nearest = type == D3DPT_TRIANGLELIST && primitiveCount == 2 && textured &&
                         GlQuadTexelsOnPixels(vertices, stride, diffuse);
    // A waiting clear leaves the batch empty: the branch below sends what still waits of it.
    if (s.mClear.mWaiting && s.mClear.mColor && GlDrawCoversWaitingClear(type, primitiveCount, vertices, stride))
        s.mClear.mColor = false;
    // Nothing a draw depends on changed since the batch began: the vertices join it.
    if (s.mPending == 0 || s.mPendingSerial != mStateSerial || s.mPendingMode != mode ||
        s.mPendingNearest != nearest) {
        GlBegin();
        GlApplyTarget();
        GlApplyViewport();
        GlApplyStates();
        GlApplyStages(textured, nearest);
        if (s.mArrays != 1) {
            mGl->EnableClientState(E::VERTEX_ARRAY);
            mGl->EnableClientState(E::COLOR_ARRAY);
            s.mArrays = 1;
        }
        s.mPendingSerial = mStateSerial;
        s.mPendingMode = mode;
        s.mPendingNearest = nearest;
    }
    // Lit vertices without lights keep their alpha and take the material's emissive colour.
    const bool lit = mRenderStates[D3DRS_LIGHTING] != 0;
    const auto channel = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    const uint32_t emissive = channel(mMaterial.emissive.r) << 16 | channel(mMaterial.emissive.g) << 8 |
                              channel(mMaterial.emissive.b);
    const size_t start = s.mPending;
    if (s.mVertices.size() < start + count)
        s.mVertices.resize(start + count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = vertices + i * stride;
        GlVertex& v = s.mVertices[start + i];
        std::memcpy(&v.x, p, 12);
        uint32_t argb = 0xFFFFFFFFu;
        if (diffuse)
            std::memcpy(&argb, p + 12, 4);
        if (lit)
            argb = (argb & 0xFF000000u) | emissive;
        v.rgba[0] = uint8_t(argb >> 16);
        v.rgba[1] = uint8_t(argb >> 8);
        v.rgba[2] = uint8_t(argb);
        v.rgba[3] = uint8_t(argb >> 24);
        v.u = v.v = 0.0f;
        if (textured) {
            std::memcpy(&v.u, p + 12 + (diffuse ? 4 : 0), 8);
        }
    }
    s.mPending = start + count;
}

const D3DMatrix* D3DCoreDevice::GlAffineQuadMatrix() const
{
    if (!mQuadMatrixKnown) {
        mQuadMatrix = Multiply(Multiply(mWorld, mView), mProjection);
        mQuadMatrixKnown = true;
    }
    const D3DMatrix& m = mQuadMatrix;
    // A projective matrix never maps a quad onto an upright rectangle of pixels.
    if (m.m[0][3] != 0.0f || m.m[1][3] != 0.0f || m.m[2][3] != 0.0f || m.m[3][3] != 1.0f)
        return nullptr;
    return &m;
}

bool D3DCoreDevice::GlQuadTexelsOnPixels(const uint8_t* vertices, uint32_t stride, bool diffuse) const
{
    const D3DCoreTexture* texture = mTextures[0];
    const uint32_t* sampler = mSamplerStates[0];
    if (texture == nullptr || (mFvf & D3DFVF_XYZ) == 0 ||
        (sampler[D3DSAMP_MINFILTER] != D3DTEXF_LINEAR && sampler[D3DSAMP_MAGFILTER] != D3DTEXF_LINEAR))
        return false;
    // Two triangles sharing the diagonal of one quad: corners top-left, top-right, bottom-left, then
    // top-right, bottom-right, bottom-left, as the renderers build them.
    const size_t uvAt = 12 + (diffuse ? 4 : 0);
    const auto same = [&](int a, int b) {
        return std::memcmp(vertices + size_t(a) * stride, vertices + size_t(b) * stride, 12) == 0 &&
               std::memcmp(vertices + size_t(a) * stride + uvAt, vertices + size_t(b) * stride + uvAt, 8) == 0;
    };
    if (!same(1, 3) || !same(2, 5))
        return false;
    const D3DMatrix* affine = GlAffineQuadMatrix();
    if (affine == nullptr)
        return false;
    const D3DMatrix& m = *affine;
    const D3DLevel& level = const_cast<D3DCoreTexture*>(texture)->Level();
    const D3DViewport& v = mViewport;
    const int corner[4] = {0, 1, 4, 2};
    TexelQuad q;
    for (int i = 0; i < 4; ++i) {
        float p[5];
        std::memcpy(p, vertices + size_t(corner[i]) * stride, 12);
        std::memcpy(p + 3, vertices + size_t(corner[i]) * stride + uvAt, 8);
        const float x = p[0] * m.m[0][0] + p[1] * m.m[1][0] + p[2] * m.m[2][0] + m.m[3][0];
        const float y = p[0] * m.m[0][1] + p[1] * m.m[1][1] + p[2] * m.m[2][1] + m.m[3][1];
        // Direct3D's pixel centres are whole numbers; ours lie half a pixel on.
        q.x[i] = float(v.x) + (x + 1.0f) * 0.5f * float(v.width) + 0.5f;
        q.y[i] = float(v.y) + (1.0f - y) * 0.5f * float(v.height) + 0.5f;
        q.s[i] = p[3] * float(level.mWidth);
        q.t[i] = p[4] * float(level.mHeight);
    }
    return TexelsOnPixels(q);
}

void D3DCoreDevice::GlFlushBatch()
{
    GlShadow& s = *mShadow;
    if (s.mPending == 0)
        return;
    const size_t count = std::exchange(s.mPending, size_t(0));
    // The vertices move as the batch grows: the pointers are set when it is drawn.
    const GlVertex* first = s.mVertices.data();
    mGl->VertexPointer(3, E::FLOAT, int(sizeof(GlVertex)), &first->x);
    mGl->ColorPointer(4, E::UNSIGNED_BYTE, int(sizeof(GlVertex)), first->rgba);
    for (int unit = 0; unit < mGlStages; ++unit)
        if (s.mUnits[unit].mCoords == 1) {
            mGl->ClientActiveTexture(E::TEXTURE0 + GlEnumValue(unit));
            mGl->TexCoordPointer(2, E::FLOAT, int(sizeof(GlVertex)), &first->u);
        }
    mGl->DrawArrays(s.mPendingMode, 0, int(count));
}

void D3DCoreDevice::GlFlushPending()
{
    if (mShadow->mPending == 0)
        return;
    mGl->MakeCurrent(mWindow, mContext);
    GlFlushBatch();
}

void D3DCoreDevice::GlClear(const std::vector<D3DRect>& rects, uint32_t flags, uint32_t argb, float z)
{
    GlShadow::WaitingClear& waiting = mShadow->mClear;
    const bool color = (flags & D3DCLEAR_TARGET) != 0, depth = (flags & D3DCLEAR_ZBUFFER) != 0;
    const auto sameRect = [](const D3DRect& a, const D3DRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    // The same rectangle of the same target again: the later values win where both clear.
    if (waiting.mWaiting && rects.size() == 1 && sameRect(rects[0], waiting.mRect) &&
        &mRenderTarget->Level() == waiting.mTarget && (!depth || mDepthStencil == waiting.mDepthSurface)) {
        if (color) {
            waiting.mColor = true;
            waiting.mArgb = argb;
        }
        if (depth) {
            waiting.mDepth = true;
            waiting.mZ = z;
        }
        return;
    }
    GlBegin();
    GlApplyTarget();
    if (!color && !depth)
        return;
    const bool onWindow = GlOnWindow(mRenderTarget->Level());
    const int height = mRenderTarget->Level().mHeight;
    const auto scissor = [&](const D3DRect& r, int* out) {
        out[0] = r.left;
        out[1] = onWindow ? height - r.bottom : r.top;
        out[2] = r.right - r.left;
        out[3] = r.bottom - r.top;
    };
    if (color && rects.size() == 1) {
        waiting.mWaiting = true;
        waiting.mColor = true;
        waiting.mDepth = depth;
        waiting.mTarget = &mRenderTarget->Level();
        waiting.mDepthSurface = mDepthStencil;
        waiting.mDepthLevel = mDepthStencil != nullptr ? &mDepthStencil->Level() : nullptr;
        waiting.mFramebuffer = mShadow->mFramebuffer;
        waiting.mRect = rects[0];
        scissor(rects[0], waiting.mScissor);
        waiting.mArgb = argb;
        waiting.mZ = z;
        return;
    }
    unsigned bits = 0;
    if (color) {
        mGl->ClearColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                        float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f);
        bits |= E::COLOR_BUFFER_BIT;
    }
    if (depth) {
        mGl->DepthMask(true);
        mGl->ClearDepth(z);
        bits |= E::DEPTH_BUFFER_BIT;
    }
    mGl->Enable(E::SCISSOR_TEST);
    for (const D3DRect& r : rects) {
        int box[4];
        scissor(r, box);
        mGl->Scissor(box[0], box[1], box[2], box[3]);
        mGl->Clear(bits);
    }
    mGl->Disable(E::SCISSOR_TEST);
}

void D3DCoreDevice::GlSendWaitingClear()
{
    GlShadow::WaitingClear& waiting = mShadow->mClear;
    if (!waiting.mWaiting)
        return;
    waiting.mWaiting = false;
    const unsigned bits = (waiting.mColor ? E::COLOR_BUFFER_BIT : 0u) | (waiting.mDepth ? E::DEPTH_BUFFER_BIT : 0u);
    if (bits == 0)
        return;
    if (mShadow->mFramebuffer != waiting.mFramebuffer) {
        mGl->BindFramebuffer(E::FRAMEBUFFER, waiting.mFramebuffer);
        mShadow->mFramebuffer = waiting.mFramebuffer;
    }
    const uint32_t argb = waiting.mArgb;
    if (waiting.mColor)
        mGl->ClearColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                        float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f);
    if (waiting.mDepth) {
        mGl->DepthMask(true);
        mGl->ClearDepth(waiting.mZ);
    }
    mGl->Enable(E::SCISSOR_TEST);
    mGl->Scissor(waiting.mScissor[0], waiting.mScissor[1], waiting.mScissor[2], waiting.mScissor[3]);
    mGl->Clear(bits);
    mGl->Disable(E::SCISSOR_TEST);
}

bool D3DCoreDevice::GlDrawCoversWaitingClear(D3DPrimitiveType type, uint32_t primitiveCount, const uint8_t* vertices,
                                             uint32_t stride) const
{
    const GlShadow::WaitingClear& waiting = mShadow->mClear;
    if (type != D3DPT_TRIANGLELIST || primitiveCount != 2 || (mFvf & D3DFVF_XYZ) == 0)
        return false;
    // Into the frame buffer the clear waits on.
    const D3DLevel& target = mRenderTarget->Level();
    if (&target != waiting.mTarget || (GlOnWindow(target) ? 0u : target.mGlFramebuffer) != waiting.mFramebuffer)
        return false;
    for (const D3DCoreTexture* texture : mTextures)
        if (texture != nullptr && &const_cast<D3DCoreTexture*>(texture)->Level() == &target)
            return false;
    // Without blending, alpha test or outlines every pixel drawn takes the draw's colour and alpha.
    const uint32_t* rs = mRenderStates;
    if (rs[D3DRS_ALPHABLENDENABLE] != 0 || (rs[D3DRS_ALPHATESTENABLE] != 0 && rs[D3DRS_ALPHAFUNC] != D3DCMP_ALWAYS) ||
        rs[D3DRS_FILLMODE] != D3DFILL_SOLID)
        return false;
    // Two triangles sharing the diagonal of one quad.
    const auto samePlace = [&](int a, int b) {
        return std::memcmp(vertices + size_t(a) * stride, vertices + size_t(b) * stride, 12) == 0;
    };
    if (!samePlace(1, 3) || !samePlace(2, 5))
        return false;
    const D3DMatrix* affine = GlAffineQuadMatrix();
    if (affine == nullptr)
        return false;
    const D3DMatrix& m = *affine;
    // Nothing is drawn outside the viewport.
    const D3DViewport& v = mViewport;
    const D3DRect& r = waiting.mRect;
    if (int64_t(v.x) > r.left || int64_t(v.y) > r.top || int64_t(v.x) + int64_t(v.width) < r.right ||
        int64_t(v.y) + int64_t(v.height) < r.bottom)
        return false;
    // With the depth test on, only depth 0 passes whatever the depth buffer holds.
    const bool depthTest = mDepthEnabled && mDepthStencil != nullptr;
    const int corner[4] = {0, 1, 4, 2};
    float x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        float p[3];
        std::memcpy(p, vertices + size_t(corner[i]) * stride, 12);
        const float cx = p[0] * m.m[0][0] + p[1] * m.m[1][0] + p[2] * m.m[2][0] + m.m[3][0];
        const float cy = p[0] * m.m[0][1] + p[1] * m.m[1][1] + p[2] * m.m[2][1] + m.m[3][1];
        const float cz = p[0] * m.m[0][2] + p[1] * m.m[1][2] + p[2] * m.m[2][2] + m.m[3][2];
        if (depthTest ? !(cz == 0.0f && v.minZ == 0.0f) : !(cz >= 0.0f && cz <= 1.0f))
            return false;
        // In the target's pixels, edges on whole numbers: Direct3D's pixel centres lie on them.
        x[i] = float(v.x) + (cx + 1.0f) * 0.5f * float(v.width) + 0.5f;
        y[i] = float(v.y) + (1.0f - cy) * 0.5f * float(v.height) + 0.5f;
    }
    return RectangleCovers(x, y, float(r.left), float(r.top), float(r.right), float(r.bottom));
}

void D3DCoreDevice::GlPresent()
{
    GlBegin();
    D3DLevel& back = mBackBuffer->Level();
    if (GlOnWindow(back)) {
        if (mShadow->mFramebuffer != 0)
            mGl->BindFramebuffer(E::FRAMEBUFFER, 0);
        mGl->SwapBuffers(mWindow);
        GlInvalidate();
        // The window may have changed size: the next frame goes where it fits.
        GlPlaceBackBuffer();
        return;
    }
    GlEnsureColorTarget(back, back.mFormat == D3DFMT_X8R8G8B8);
    int width = 0, height = 0;
    mGl->GetDrawableSize(mWindow, &width, &height);
    // Pixel for pixel, the rows turned over, is a copy: cheaper than drawing a quad where the driver
    // rasterizes in software.
    bool copied = false;
    if (mGlCanBlit && width == back.mWidth && height == back.mHeight) {
        mGl->BindFramebuffer(E::READ_FRAMEBUFFER, back.mGlFramebuffer);
        mGl->BindFramebuffer(E::DRAW_FRAMEBUFFER, 0);
        copied = mGl->BlitFramebuffer(0, 0, width, height, 0, height, width, 0, E::NEAREST);
    }
    // The window is bound for reading too, after a copy as after a drawn Present.
    mGl->BindFramebuffer(E::FRAMEBUFFER, 0);
    if (copied) {
        mGl->SwapBuffers(mWindow);
        GlInvalidate();
        GlPlaceBackBuffer();
        return;
    }
    mGl->Viewport(0, 0, width, height);
    mGl->Disable(E::BLEND);
    mGl->Disable(E::ALPHA_TEST);
    mGl->Disable(E::DEPTH_TEST);
    mGl->PolygonMode(E::FRONT_AND_BACK, E::FILL);
    for (int unit = mGlStages - 1; unit >= 0; --unit) {
        mGl->ActiveTexture(E::TEXTURE0 + GlEnumValue(unit));
        mGl->ClientActiveTexture(E::TEXTURE0 + GlEnumValue(unit));
        if (unit > 0) {
            mGl->Disable(E::TEXTURE_2D);
            mGl->DisableClientState(E::TEXTURE_COORD_ARRAY);
        }
    }
    mGl->BindTexture(E::TEXTURE_2D, back.mGlTexture);
    mGl->Enable(E::TEXTURE_2D);
    mGl->TexEnvi(E::TEXTURE_ENV, E::TEXTURE_ENV_MODE, int(E::REPLACE));
    // Pixel for pixel when the window has the back buffer's size, smoothed when stretched.
    const int filter = int(width == back.mWidth && height == back.mHeight ? E::NEAREST : E::LINEAR);
    mGl->TexParameteri(E::TEXTURE_2D, E::TEXTURE_MIN_FILTER, filter);
    mGl->TexParameteri(E::TEXTURE_2D, E::TEXTURE_MAG_FILTER, filter);
    back.mGlMinFilter = back.mGlMagFilter = filter;
    mGl->MatrixMode(E::PROJECTION);
    mGl->LoadIdentity();
    mGl->MatrixMode(E::MODELVIEW);
    mGl->LoadIdentity();
    // The back buffer's row 0 is its top: it goes to the top of the window.
    static const GlVertex quad[6] = {
        {-1, 1, 0, {255, 255, 255, 255}, 0, 0}, {1, 1, 0, {255, 255, 255, 255}, 1, 0},
        {-1, -1, 0, {255, 255, 255, 255}, 0, 1}, {1, 1, 0, {255, 255, 255, 255}, 1, 0},
        {1, -1, 0, {255, 255, 255, 255}, 1, 1},  {-1, -1, 0, {255, 255, 255, 255}, 0, 1}};
    mGl->EnableClientState(E::VERTEX_ARRAY);
    mGl->EnableClientState(E::COLOR_ARRAY);
    mGl->EnableClientState(E::TEXTURE_COORD_ARRAY);
    mGl->VertexPointer(3, E::FLOAT, int(sizeof(GlVertex)), &quad[0].x);
    mGl->ColorPointer(4, E::UNSIGNED_BYTE, int(sizeof(GlVertex)), quad[0].rgba);
    mGl->TexCoordPointer(2, E::FLOAT, int(sizeof(GlVertex)), &quad[0].u);
    mGl->DrawArrays(E::TRIANGLES, 0, 6);
    mGl->SwapBuffers(mWindow);
    GlInvalidate();
    GlPlaceBackBuffer();
}

void D3DCoreDevice::GlReadPixels(D3DLevel& source, const D3DRect& rect, uint8_t* out, int pitch, bool opaque)
{
    GlBegin();
    const bool onWindow = GlOnWindow(source);
    if (!onWindow)
        GlEnsureColorTarget(source, opaque);
    const unsigned framebuffer = onWindow ? 0u : source.mGlFramebuffer;
    if (mShadow->mFramebuffer != framebuffer) {
        mGl->BindFramebuffer(E::FRAMEBUFFER, framebuffer);
        mShadow->mFramebuffer = framebuffer;
    }
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    std::vector<uint8_t>& rgba = mShadow->mScratch;
    rgba.resize(size_t(width) * size_t(height) * 4);
    // Row 0 of a frame buffer object is the top row: the rows come top first. The window's come bottom first.
    mGl->ReadPixels(rect.left, onWindow ? source.mHeight - rect.bottom : rect.top, width, height, rgba.data());
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = &rgba[size_t(onWindow ? height - 1 - y : y) * size_t(width) * 4];
        uint8_t* to = out + size_t(y) * size_t(pitch);
        for (int x = 0; x < width; ++x, from += 4, to += 4) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = opaque ? 255 : from[3];
        }
    }
}

} // namespace Mivo::Platform
