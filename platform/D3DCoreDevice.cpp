// D3DCoreDevice: Direct3D's rules as the renderer relies on them (scenes, states and their defaults, pools,
// locks, targets, read-back, device loss, Reset) and the call log; drawing is in D3DCoreDeviceGl.cpp.
#include "platform/D3DCoreDevice.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/D3DCoreObject.h"
#include "platform/GlApi.h"

namespace Mivo::Platform {

namespace {

// Surfaces other than textures are refused beyond this side: no caller needs more.
constexpr int kMaxSurfaceSide = 16384;

// Indexed directly by the state's value, so the order has to follow the enumeration and entry 0 is
// a filler. The names serve only the call log. A state added to the enumeration without a name
// here would leave a null pointer for the log's format text.
const char* const kRenderStateNames[D3DRS_COUNT_] = {"?",        "CULLMODE",         "LIGHTING",
                                                     "SRCBLEND", "DESTBLEND",        "FILLMODE",
                                                     "BLENDFACTOR", "ALPHABLENDENABLE", "ALPHATESTENABLE",
                                                     "ALPHAREF", "ALPHAFUNC"};
// The last four names are sampler states; they stand here because a version 8 device sets them
// through SetTextureStageState, which logs with this table.
const char* const kStageStateNames[D3DTSS_COUNT_] = {"?",         "COLOROP",   "COLORARG1",     "COLORARG2",
                                                     "ALPHAOP",   "ALPHAARG1", "ALPHAARG2",     "TEXCOORDINDEX",
                                                     "ADDRESSU",  "ADDRESSV",  "MAGFILTER",     "MINFILTER"};
const char* const kSamplerStateNames[D3DSAMP_COUNT_] = {"?", "ADDRESSU", "ADDRESSV", "MAGFILTER", "MINFILTER"};

// Printf-style text for the log. The result is cut at 511 characters without any sign of it, so a
// longer line loses its end.
std::string Format(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    // Writes at most the buffer's size including the terminator, so the buffer holds a finished
    // string even when the text was cut.
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return buffer;
}

std::string RectText(const D3DRect* rect)
{
    return rect == nullptr ? std::string("null")
                           : Format("[%d,%d,%d,%d]", rect->left, rect->top, rect->right, rect->bottom);
}

// Writes the sixteen values row by row in one bracket, so that a transform takes one line of the
// log.
std::string MatrixText(const D3DMatrix& m)
{
    std::string text = "[";
    // i / 4 is the row and i % 4 the column: i = 6 reads m[1][2]. Only the first value goes
    // without a leading comma.
    for (int i = 0; i < 16; ++i)
        text += Format(i == 0 ? "%g" : ",%g", double(m.m[i / 4][i % 4]));
    return text + "]";
}

// Falls back to "?" instead of failing, because refused calls are logged too and their state can
// be any number.
const char* TransformName(uint32_t state)
{
    switch (state) {
    case D3DTS_WORLD: return "WORLD";
    case D3DTS_VIEW: return "VIEW";
    case D3DTS_PROJECTION: return "PROJECTION";
    default: return "?";
    }
}

const char* PrimitiveName(uint32_t type)
{
    switch (type) {
    case D3DPT_LINELIST: return "LINELIST";
    case D3DPT_TRIANGLELIST: return "TRIANGLELIST";
    default: return "?";
    }
}

// Compares whole values, not bits: two usages combined are logged as "?", and CreateTextureCore
// refuses such a combination as well.
const char* UsageName(uint32_t usage)
{
    switch (usage) {
    case 0: return "0";
    case D3DUSAGE_RENDERTARGET: return "RENDERTARGET";
    case D3DUSAGE_DEPTHSTENCIL: return "DEPTHSTENCIL";
    default: return "?";
    }
}

// Joins the names of the set bits with "|", so target and depth together give "TARGET|ZBUFFER".
// Bits outside the three known ones leave no trace, and a value made only of those reads "0".
std::string ClearFlagsText(uint32_t flags)
{
    std::string text;
    const std::pair<uint32_t, const char*> names[] = {
        {D3DCLEAR_TARGET, "TARGET"}, {D3DCLEAR_ZBUFFER, "ZBUFFER"}, {D3DCLEAR_STENCIL, "STENCIL"}};
    for (const auto& n : names)
        if (flags & n.first)
            text += (text.empty() ? "" : "|") + std::string(n.second);
    return text.empty() ? "0" : text;
}

std::string NameOf(const D3DCoreResource* resource)
{
    return resource == nullptr ? std::string("null") : resource->Name();
}

// Blend factors up to INVDESTCOLOR form one unbroken range that both versions accept; the two
// constant-colour factors lie outside it.
bool IsBlend(uint32_t v, int version)
{
    if (v >= D3DBLEND_ZERO && v <= D3DBLEND_INVDESTCOLOR)
        return true;
    // The constant blend colour exists as a render state only in version 9, so the factors that
    // use it are refused for version 8.
    return version == 9 && (v == D3DBLEND_BLENDFACTOR || v == D3DBLEND_INVBLENDFACTOR);
}

// Decides whether a state exists for this version and whether the value is in its range.
// SetRenderState also relies on it for its array index: an unknown state falls to the default and
// is refused before mRenderStates is touched.
bool IsRenderStateValue(uint32_t state, uint32_t value, int version)
{
    switch (state) {
    case D3DRS_CULLMODE: return value >= D3DCULL_NONE && value <= D3DCULL_CCW;
    case D3DRS_FILLMODE: return value >= D3DFILL_POINT && value <= D3DFILL_SOLID;
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND: return IsBlend(value, version);
    // Every 32-bit value is a colour, so only the version matters here.
    case D3DRS_BLENDFACTOR: return version == 9;
    case D3DRS_LIGHTING:
    case D3DRS_ALPHABLENDENABLE:
    case D3DRS_ALPHATESTENABLE: return value <= 1;
    case D3DRS_ALPHAREF: return value <= 255;
    case D3DRS_ALPHAFUNC: return value >= D3DCMP_NEVER && value <= D3DCMP_ALWAYS;
    default: return false;
    }
}

bool IsTextureOp(uint32_t v)
{
    return v == D3DTOP_DISABLE || v == D3DTOP_SELECTARG1 || v == D3DTOP_SELECTARG2 || v == D3DTOP_MODULATE ||
           v == D3DTOP_ADD || v == D3DTOP_SUBTRACT;
}

// Refuses unknown types as well as unknown values. SetSamplerState uses the type as an index after
// this check, and IsStageValue passes D3DSAMP_COUNT_ here to have it refused.
bool IsSamplerValue(uint32_t type, uint32_t value)
{
    switch (type) {
    case D3DSAMP_ADDRESSU:
    case D3DSAMP_ADDRESSV: return value == D3DTADDRESS_WRAP || value == D3DTADDRESS_CLAMP;
    case D3DSAMP_MAGFILTER:
    case D3DSAMP_MINFILTER: return value == D3DTEXF_POINT || value == D3DTEXF_LINEAR;
    default: return false;
    }
}

// Direct3D 8 sets the sampler states among the stage states.
D3DSamplerStateType SamplerOfStageState(uint32_t type)
{
    switch (type) {
    case D3DTSS_ADDRESSU: return D3DSAMP_ADDRESSU;
    case D3DTSS_ADDRESSV: return D3DSAMP_ADDRESSV;
    case D3DTSS_MAGFILTER: return D3DSAMP_MAGFILTER;
    case D3DTSS_MINFILTER: return D3DSAMP_MINFILTER;
    // The count doubles as the answer "not a sampler state". Callers test for it to choose between
    // the stage table and the sampler table.
    default: return D3DSAMP_COUNT_;
    }
}

// Checks a stage state's value by the group the state belongs to. What is not a colour, alpha or
// coordinate state is tried as a sampler state, so an unknown type ends as D3DSAMP_COUNT_ and is
// refused.
bool IsStageValue(uint32_t type, uint32_t value)
{
    switch (type) {
    case D3DTSS_COLOROP:
    case D3DTSS_ALPHAOP: return IsTextureOp(value);
    case D3DTSS_COLORARG1:
    case D3DTSS_COLORARG2:
    case D3DTSS_ALPHAARG1:
    case D3DTSS_ALPHAARG2: return value == D3DTA_DIFFUSE || value == D3DTA_CURRENT || value == D3DTA_TEXTURE;
    case D3DTSS_TEXCOORDINDEX: return value < uint32_t(D3DCoreDevice::kMaxStages);
    default: return IsSamplerValue(SamplerOfStageState(type), value);
    }
}

// Bytes of one vertex of the format, 0 for a format the device does not draw: a position, an optional
// diffuse colour and at most one set of texture coordinates.
uint32_t VertexSize(uint32_t fvf)
{
    // Any bit outside position, diffuse and the texture count refuses the format, and so does a
    // missing position. A format of 0, the default after a Reset, therefore has size 0.
    if ((fvf & ~(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEXCOUNT_MASK)) != 0 || (fvf & D3DFVF_XYZ) == 0)
        return 0;
    // The number of coordinate sets is a small integer packed into the format, not a bit for each
    // set, so it has to be masked and shifted down.
    const uint32_t sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (sets > 1)
        return 0;
    // Three floats of position take 12 bytes, the packed colour 4 and a coordinate pair 8.
    // Position, diffuse and one set make 12 + 4 + 8 = 24.
    return 12 + ((fvf & D3DFVF_DIFFUSE) ? 4 : 0) + sets * 8;
}

bool IsPowerOfTwo(uint32_t v)
{
    // Subtracting one flips the lowest set bit and all below it, so the result is zero only when a
    // single bit was set: 64 & 63 is 0, while 96 & 95 is 64. Zero has to be excluded by hand.
    return v != 0 && (v & (v - 1)) == 0;
}

// Both formats take four bytes a pixel. Clear, LockLevel and ReadTarget use that size in their
// offsets, so a format of another size cannot simply be added here.
bool IsColorFormat(uint32_t format)
{
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8;
}

bool IsDepthFormat(uint32_t format)
{
    return format == D3DFMT_D16 || format == D3DFMT_D24S8;
}

// Common checks of both shapes' presentation parameters.
HResult ReadCommon(uint32_t width, uint32_t height, D3DFormat format, uint32_t count, D3DMultiSampleType multiSample,
                   D3DSwapEffect swap, void* window, bool windowed, bool autoDepth, D3DFormat depthFormat,
                   D3DPresentation& out)
{
    // No window, more than one back buffer, multisampling or an unknown swap effect is refused. A
    // count of 0 passes like 1. Nothing is written to out until every check in this function has
    // passed.
    if (window == nullptr || count > 1 || multiSample != D3DMULTISAMPLE_NONE || swap < D3DSWAPEFFECT_DISCARD ||
        swap > D3DSWAPEFFECT_COPY)
        return D3DERR_INVALIDCALL;
    // Only a windowed device may leave the format open, since it can take over the desktop's.
    if (!IsColorFormat(format) && !(windowed && format == D3DFMT_UNKNOWN))
        return D3DERR_INVALIDCALL;
    // A windowed device may leave a side at 0, and ApplyPresentation then takes it from the
    // window. Full screen has to name its size.
    if (!windowed && (width == 0 || height == 0))
        return D3DERR_INVALIDCALL;
    // The limit also keeps both sides well inside the range of int, to which they are converted
    // below.
    if (width > uint32_t(kMaxSurfaceSide) || height > uint32_t(kMaxSurfaceSide))
        return D3DERR_INVALIDCALL;
    if (autoDepth && !IsDepthFormat(depthFormat))
        return D3DERR_INVALIDCALL;
    out.mWidth = int(width);
    out.mHeight = int(height);
    // A window takes the desktop's format: ours has no alpha.
    out.mFormat = format == D3DFMT_UNKNOWN ? D3DFMT_X8R8G8B8 : format;
    out.mWindow = window;
    out.mWindowed = windowed;
    out.mAutoDepth = autoDepth;
    // Without an automatic depth buffer the caller's depth format is not checked, so it is
    // replaced here rather than passed on to the log.
    out.mDepthFormat = autoDepth ? depthFormat : D3DFMT_UNKNOWN;
    return D3D_OK;
}

// Describes the parameters as they were asked for: Reset calls this before ApplyPresentation fills
// in missing sides, so a window-sized request is logged as 0x0.
std::string PresentationText(const D3DPresentation& p, uint32_t interval)
{
    const char* intervalName = interval == D3DPRESENT_INTERVAL_IMMEDIATE ? "IMMEDIATE"
                               : interval == D3DPRESENT_INTERVAL_ONE     ? "ONE"
                                                                         : "DEFAULT";
    return Format("%dx%d,%s,%s,depth=%s,%s", p.mWidth, p.mHeight, D3DFormatName(p.mFormat),
                  p.mWindowed ? "windowed" : "fullscreen", D3DFormatName(p.mDepthFormat), intervalName);
}

} // namespace

HResult ReadPresentation(const D3DPresentParameters9& p, void* focusWindow, D3DPresentation& out)
{
    // The device window wins over the focus window. Reset passes the device's present window as
    // the focus window, so leaving the field null there means keeping the window.
    const HResult r = ReadCommon(p.backBufferWidth, p.backBufferHeight, p.backBufferFormat, p.backBufferCount,
                                 p.multiSampleType, p.swapEffect, p.deviceWindow ? p.deviceWindow : focusWindow,
                                 p.windowed, p.enableAutoDepthStencil, p.autoDepthStencilFormat, out);
    if (r != D3D_OK)
        return r;
    // The default interval counts as one. An unknown interval is refused only after the common
    // part has filled out, so out may be used only when the result is D3D_OK.
    switch (p.presentationInterval) {
    case D3DPRESENT_INTERVAL_DEFAULT:
    case D3DPRESENT_INTERVAL_ONE: out.mSwapInterval = 1; return D3D_OK;
    case D3DPRESENT_INTERVAL_IMMEDIATE: out.mSwapInterval = 0; return D3D_OK;
    default: return D3DERR_INVALIDCALL;
    }
}

HResult ReadPresentation(const D3DPresentParameters8& p, void* focusWindow, D3DPresentation& out)
{
    const HResult r = ReadCommon(p.backBufferWidth, p.backBufferHeight, p.backBufferFormat, p.backBufferCount,
                                 p.multiSampleType, p.swapEffect, p.deviceWindow ? p.deviceWindow : focusWindow,
                                 p.windowed, p.enableAutoDepthStencil, p.autoDepthStencilFormat, out);
    // The interval rules below apply only to parameters that passed the common checks, so the
    // first error found is the one reported.
    if (r != D3D_OK)
        return r;
    const uint32_t interval = p.fullScreenPresentationInterval;
    // Direct3D 8 has no interval for windows; the desktop shows a window once a refresh, so its presents
    // are held to the display as a full-screen interval of one would be.
    if (p.windowed) {
        out.mSwapInterval = 1;
        return interval == D3DPRESENT_INTERVAL_DEFAULT ? D3D_OK : D3DERR_INVALIDCALL;
    }
    switch (interval) {
    case D3DPRESENT_INTERVAL_DEFAULT:
    case D3DPRESENT_INTERVAL_ONE: out.mSwapInterval = 1; return D3D_OK;
    case D3DPRESENT_INTERVAL_IMMEDIATE: out.mSwapInterval = 0; return D3D_OK;
    default: return D3DERR_INVALIDCALL;
    }
}

// ---- creation and lifetime ----

HResult D3DCoreDevice::Create(D3DCoreObject& object, int version, const D3DSetup& setup, uint32_t behaviourFlags,
                              const D3DPresentation& presentation, D3DCoreDevice** out)
{
    (void)behaviourFlags; // every call is serialised whether or not the caller asked for it
    // The guard is declared after this pointer and so goes first on every return. On a failure the
    // mutex is unlocked before the device that contains it is destroyed.
    std::shared_ptr<D3DCoreDevice> device(new D3DCoreDevice(object, version, setup));
    // Resources need a shared pointer to their device, and ApplyPresentation already makes some,
    // so the weak reference has to be in place before it runs.
    device->mWeakSelf = device;
    std::lock_guard<std::recursive_mutex> guard(device->mMutex);
    // OpenGL is opened before the presentation is applied, because ApplyPresentation asks it for
    // the window's drawable size and places the back buffer through it.
    if (device->mGl != nullptr) {
        const HResult r = device->GlOpen(presentation.mWindow);
        if (r != D3D_OK) {
            device->GlClose();
            return r;
        }
    }
    const HResult r = device->ApplyPresentation(presentation);
    if (r != D3D_OK) {
        device->GlClose();
        return r;
    }
    // Has to follow ApplyPresentation: the default viewport takes its size from the stored
    // presentation, where missing sides have been filled in by then.
    device->SetDefaultStates();
    // From here the device holds itself, and the callers' count in mRefs decides when it lets go.
    // This is set only after all steps have succeeded, so a failed creation ends with the local
    // pointer.
    device->mSelf = device;
    CountD3DObject(D3DKind::Device, 1);
    // The device keeps its parent object referenced; Teardown gives this reference back as its
    // last step.
    object.AddRef();
    *out = device.get();
    return D3D_OK;
}

// Counts the callers' references only. The memory itself is held by shared pointers: the device's
// own and those handed to its resources.
uint32_t D3DCoreDevice::AddRef()
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    ++mRefs;
    if (Logging())
        Note(D3D_OK, Format("AddRef(device)=%d", mRefs));
    return uint32_t(mRefs);
}

uint32_t D3DCoreDevice::Release()
{
    int refs;
    {
        std::lock_guard<std::recursive_mutex> guard(mMutex);
        // A Release at zero stays at zero, so the count cannot go negative and wrap when it is
        // returned unsigned.
        refs = mRefs > 0 ? --mRefs : 0;
        if (Logging())
            Note(D3D_OK, Format("Release(device)=%d", refs));
    }
    // Runs after the lock is released, because Teardown may destroy the device and with it the
    // mutex. No member may be used after this call, so the count to return was copied into a
    // local.
    if (refs == 0)
        Teardown();
    return uint32_t(refs);
}

// Ends the device once the callers' count is zero: it drops bindings and targets, closes OpenGL,
// and lets go of the self-reference. Resources still held by a caller keep the object in memory,
// without a working device behind them.
void D3DCoreDevice::Teardown()
{
    // Declared outside the locked block so that it outlives the guard. If it is the last
    // reference, the device is destroyed at the end of the function, with its mutex already
    // unlocked.
    std::shared_ptr<D3DCoreDevice> self;
    {
        std::lock_guard<std::recursive_mutex> guard(mMutex);
        // An empty self-reference means the device was already torn down or never completely
        // created. A second Release at zero ends here, so the parent object and the device count
        // are not reduced twice.
        if (!mSelf)
            return;
        mInScene = false;
        // The current target and depth buffer hold device references of their own, separate from
        // those of mBackBuffer and mAutoDepth. Both sets have to be dropped for the device's
        // surfaces to go.
        ReleaseDeviceBindings();
        if (mBackBuffer != nullptr)
            std::exchange(mBackBuffer, nullptr)->DropForDevice();
        if (mAutoDepth != nullptr)
            std::exchange(mAutoDepth, nullptr)->DropForDevice();
        // Textures the caller still holds lose their OpenGL objects now, while the context is there.
        GlClose();
        CountD3DObject(D3DKind::Device, -1);
        self = std::move(mSelf);
    }
    // Gives back the reference taken in Create. It happens outside the lock, while self still
    // keeps this object and so mObject usable.
    mObject.Release();
    // The core goes with its last resource; self may be the last reference.
}

// Takes a resource out of the device's books and deletes it; the pointer is dead afterwards.
void D3DCoreDevice::Destroy(D3DCoreResource* resource)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    StateChanged();
    mResources.erase(resource);
    // A plain managed texture may leave its OpenGL side behind for a later one, which
    // CreateTextureCore picks up with GlTakeKept. Anything else, or one that GlKeep declines, is
    // forgotten. This has to come before the delete, since the level belongs to the resource.
    if (resource->Pool() != D3DPOOL_MANAGED || resource->Usage() != 0 || !GlKeep(resource->Level()))
        GlForget(resource->Level());
    delete resource;
}

std::string D3DCoreDevice::NewName(const char* prefix)
{
    // One counter serves all prefixes, so a number appears only once in a device's log: a surface
    // made right after tex4 is surf5.
    return prefix + std::to_string(mNextName++);
}

// ---- logging and injection ----

void D3DCoreDevice::Note(HResult result, const std::string& call, const std::string& made)
{
    // A failure is written as the call, "->" and the result; a success that made or returned
    // something as the call, "=" and its name; any other success as the call alone. A name passed
    // along with a failure is left out.
    if (!mLog)
        return;
    if (result != D3D_OK)
        mLog->Add(call + "->" + D3DResultName(result));
    else if (!made.empty())
        mLog->Add(call + "=" + made);
    else
        mLog->Add(call);
}

void D3DCoreDevice::NoteRefCall(const char* call, const std::string& name, uint32_t count)
{
    if (mLog)
        mLog->Add(Format("%s(%s)=%u", call, name.c_str(), count));
}

// Logs a texture's level under a name derived from the texture, such as tex3.0, so that a later
// line about the surface can be traced back. The ending is fixed because the device makes textures
// of one level only.
void D3DCoreDevice::NoteSurfaceLevel(const std::string& texture, uint32_t level, HResult result)
{
    if (mLog)
        Note(result, Format("GetSurfaceLevel(%s,%u)", texture.c_str(), level), texture + ".0");
}

// Asks whether a test wants this operation to fail. D3D_OK means carry on, anything else is the
// result the caller has to return. Methods call it first, so an injected failure comes before
// their own checks and leaves their state unchanged.
HResult D3DCoreDevice::Inject(const char* operation)
{
    // Nothing to look up unless a test has asked for a failure or a loss.
    if (!mInjection || !mInjection->IsArmed())
        return D3D_OK;
    // A waiting loss is taken before the failure, so it takes effect even when this operation also
    // fails. It does not fail the operation by itself; each method decides what a lost device
    // means for it.
    TakePendingLoss();
    HResult result = D3D_OK;
    if (mInjection && mInjection->TakeFailure(operation, result))
        return result;
    return D3D_OK;
}

// Moves the device into the lost state with the number of times TestCooperativeLevel shall still
// answer "lost". With no such answers the device goes straight to waiting for a Reset.
void D3DCoreDevice::TakePendingLoss()
{
    int answers = 0;
    if (mInjection && mInjection->TakeLoss(answers)) {
        mLostState = answers > 0 ? kLost : kNotReset;
        mLostAnswers = answers;
    }
}

D3DCaps D3DCoreDevice::EffectiveCaps() const
{
    return mObject.ApplyOverride(mObject.ContextCaps());
}

// The number of stages to use: what OpenGL offers, or less when a test has overridden the caps.
// The minimum means that an override can lower the number but never raise it.
int D3DCoreDevice::StageLimit() const
{
    if (mInjection && mInjection->HasCapsOverride())
        return std::min<int>(mGlStages, int(EffectiveCaps().maxSimultaneousTextures));
    return mGlStages;
}

// ---- loss, Reset, presentation ----

HResult D3DCoreDevice::TestCooperativeLevel()
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    HResult r = Inject("TestCooperativeLevel");
    if (r == D3D_OK) {
        // Each answer uses up one of the prescribed ones. With two, the first two calls report
        // DEVICELOST, the second also moves the state on, and the third reports DEVICENOTRESET.
        if (mLostState == kLost) {
            r = D3DERR_DEVICELOST;
            if (--mLostAnswers <= 0)
                mLostState = kNotReset;
        } else if (mLostState == kNotReset) {
            r = D3DERR_DEVICENOTRESET;
        }
    }
    Note(r, "TestCooperativeLevel()");
    return r;
}

HResult D3DCoreDevice::Reset(D3DPresentParameters9* parameters)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    D3DPresentation p;
    // Parameters that cannot be read are refused before ResetCore, so such a call neither uses an
    // injected failure nor changes the lost state. A refusal on the checks inside ResetCore does
    // change it.
    HResult r = parameters == nullptr ? D3DERR_INVALIDCALL : ReadPresentation(*parameters, mWindow, p);
    // The details go into the log only when the parameters were read; otherwise p is not filled
    // and parameters may be null.
    const std::string call =
        Logging() && r == D3D_OK ? "Reset(" + PresentationText(p, parameters->presentationInterval) + ")" : "Reset()";
    if (r != D3D_OK) {
        Note(r, call);
        return r;
    }
    return ResetCore(p, call);
}

HResult D3DCoreDevice::Reset(D3DPresentParameters8* parameters)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    D3DPresentation p;
    HResult r = parameters == nullptr ? D3DERR_INVALIDCALL : ReadPresentation(*parameters, mWindow, p);
    // Differs from the version 9 form only in the type of the parameters and the name of the
    // interval field.
    const std::string call = Logging() && r == D3D_OK
                                 ? "Reset(" + PresentationText(p, parameters->fullScreenPresentationInterval) + ")"
                                 : "Reset()";
    if (r != D3D_OK) {
        Note(r, call);
        return r;
    }
    return ResetCore(p, call);
}

// The common part of both Resets: check that it is allowed, drop what is bound, rebuild the
// targets and go back to the default states. Both callers hold the lock and pass the text of the
// log line.
HResult D3DCoreDevice::ResetCore(const D3DPresentation& presentation, const std::string& call)
{
    HResult r = Inject("Reset");
    // A full-screen Reset can be made to fail under a second name, so a test can refuse full
    // screen and still let a windowed Reset through.
    if (r == D3D_OK && !presentation.mWindowed)
        r = Inject("ResetFullscreen");
    if (r != D3D_OK) {
        Note(r, call);
        return r;
    }
    // A device still answering "lost" cannot be reset. The caller has to poll TestCooperativeLevel
    // until it answers DEVICENOTRESET, which is what moves the state on.
    if (mLostState == kLost) {
        Note(D3DERR_DEVICELOST, call);
        return D3DERR_DEVICELOST;
    }
    // The context stays on the window the device was made for.
    if (presentation.mWindow != mWindow)
        r = D3DERR_INVALIDCALL;
    // Everything in the default pool must be gone, apart from the device's own bindings and targets.
    for (D3DCoreResource* resource : mResources)
        if (resource->Pool() == D3DPOOL_DEFAULT && resource->OutsideRefs() > 0)
            r = D3DERR_INVALIDCALL;
    // OpenGL work is tied to its thread, so a Reset from another thread is refused before anything
    // has been released.
    if (r == D3D_OK && mGl != nullptr && !OnGlThread())
        r = D3DERR_INVALIDCALL;
    if (r != D3D_OK) {
        // A failed Reset leaves the device waiting for another.
        mLostState = kNotReset;
        Note(r, call);
        return r;
    }
    if (mGl != nullptr)
        GlBegin();
    mInScene = false;
    // Has to come before ApplyPresentation, which overwrites the current target without dropping
    // it and sets the depth buffer only when an automatic one is asked for. Skipped, the old
    // surfaces would keep their references.
    ReleaseDeviceBindings();
    r = ApplyPresentation(presentation);
    if (r == D3D_OK) {
        // A Reset loses all states, so the caller has to set its own again. The viewport also
        // depends on the size that was just applied.
        SetDefaultStates();
        mLostState = kOk;
    } else {
        mLostState = kNotReset;
    }
    Note(r, call);
    return r;
}

// Makes the back buffer and, if asked for, the depth buffer, and binds both. The previous bindings
// must have been released by then. The one failure, a size that stays unknown, is found before the
// old targets are dropped.
HResult D3DCoreDevice::ApplyPresentation(const D3DPresentation& presentation)
{
    D3DPresentation p = presentation;
    // Each side is filled in on its own: 0 x 480 takes the width from the window and keeps 480.
    // Without OpenGL there is no window to ask, the sides stay 0 and the call is refused.
    if (p.mWidth == 0 || p.mHeight == 0) {
        int w = 0, h = 0;
        if (mGl != nullptr)
            mGl->GetDrawableSize(mWindow, &w, &h);
        if (p.mWidth == 0)
            p.mWidth = w;
        if (p.mHeight == 0)
            p.mHeight = h;
        if (p.mWidth <= 0 || p.mHeight <= 0)
            return D3DERR_INVALIDCALL;
    }
    // On the first call, from Create, there is nothing to drop; on a Reset these are the targets
    // of the old size.
    if (mBackBuffer != nullptr)
        std::exchange(mBackBuffer, nullptr)->DropForDevice();
    if (mAutoDepth != nullptr)
        std::exchange(mAutoDepth, nullptr)->DropForDevice();

    // Taken from the weak reference because during Create the device's own strong reference is not
    // set yet.
    std::shared_ptr<D3DCoreDevice> self = mWeakSelf.lock();
    mBackBuffer = new D3DCoreSurface(self, "backbuffer", D3DSurfaceKind::BackBuffer, D3DPOOL_DEFAULT,
                                     D3DUSAGE_RENDERTARGET);
    mBackBuffer->MarkDeviceOwned();
    D3DLevel& color = mBackBuffer->Level();
    color.mFormat = p.mFormat;
    color.mWidth = p.mWidth;
    color.mHeight = p.mHeight;
    // The fake keeps its targets in memory, so that clears and read-backs have something to show.
    if (IsFake())
        color.Allocate(0);
    mResources.insert(mBackBuffer);
    // The depth buffer gets no memory, not even on the fake: Clear fills colour only there, and
    // LockLevel refuses surfaces in the default pool.
    if (p.mAutoDepth) {
        mAutoDepth = new D3DCoreSurface(self, "autodepth", D3DSurfaceKind::DepthStencil, D3DPOOL_DEFAULT,
                                        D3DUSAGE_DEPTHSTENCIL);
        mAutoDepth->MarkDeviceOwned();
        D3DLevel& depth = mAutoDepth->Level();
        depth.mFormat = p.mDepthFormat;
        depth.mWidth = p.mWidth;
        depth.mHeight = p.mHeight;
        mResources.insert(mAutoDepth);
    }
    mPresentation = p;
    mWindow = p.mWindow;
    mDepthEnabled = p.mAutoDepth;
    // Being the current target is a second use beside being the back buffer, with a reference of
    // its own. SetRenderTargetCore or ReleaseDeviceBindings drops this one and leaves the one of
    // mBackBuffer alone.
    mBackBuffer->RetainForDevice();
    mRenderTarget = mBackBuffer;
    if (mAutoDepth != nullptr) {
        mAutoDepth->RetainForDevice();
        mDepthStencil = mAutoDepth;
    }
    if (mGl != nullptr) {
        mGl->SwapInterval(p.mSwapInterval);
        GlInvalidate();
        GlPlaceBackBuffer();
    }
    return D3D_OK;
}

// Unbinds textures, target and depth buffer and gives their references back. Each member is
// cleared before the drop, so it no longer points to the resource if the drop destroys it.
void D3DCoreDevice::ReleaseDeviceBindings()
{
    for (D3DCoreTexture*& texture : mTextures)
        if (texture != nullptr)
            std::exchange(texture, nullptr)->DropForDevice();
    // The reference is kept on the object that RefOwner names, as in SetRenderTargetCore; dropping
    // it on the surface itself could change a different count than the one raised there.
    if (mRenderTarget != nullptr)
        std::exchange(mRenderTarget, nullptr)->RefOwner().DropForDevice();
    if (mDepthStencil != nullptr)
        std::exchange(mDepthStencil, nullptr)->DropForDevice();
}

// Writes the states a fresh or reset device starts with, straight into the tables and without the
// log or injection of the setters. It reads the size from mPresentation, so that has to be up to
// date.
void D3DCoreDevice::SetDefaultStates()
{
    mRenderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
    mRenderStates[D3DRS_LIGHTING] = 1;
    mRenderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    mRenderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    mRenderStates[D3DRS_FILLMODE] = D3DFILL_SOLID;
    mRenderStates[D3DRS_BLENDFACTOR] = 0xFFFFFFFFu;
    mRenderStates[D3DRS_ALPHABLENDENABLE] = 0;
    mRenderStates[D3DRS_ALPHATESTENABLE] = 0;
    mRenderStates[D3DRS_ALPHAREF] = 0;
    mRenderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    for (int s = 0; s < kMaxStages; ++s) {
        uint32_t* stage = mStageStates[s];
        // Only stage 0 is on at first: colour is texture times the current colour, alpha is the
        // texture's alone. The other stages stay disabled until the caller turns them on.
        stage[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        stage[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        stage[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        stage[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        stage[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        stage[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // By default each stage reads the coordinate set of its own number.
        stage[D3DTSS_TEXCOORDINDEX] = uint32_t(s);
        uint32_t* sampler = mSamplerStates[s];
        sampler[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        sampler[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    }
    mWorld = mView = mProjection = D3DMatrix();
    mMaterial = D3DMaterial();
    mMaterial.diffuse = mMaterial.ambient = D3DColorValue{1.0f, 1.0f, 1.0f, 1.0f};
    mFvf = 0;
    mViewport = D3DViewport();
    mViewport.width = uint32_t(mPresentation.mWidth);
    mViewport.height = uint32_t(mPresentation.mHeight);
    // The matrices were assigned directly above, not through SetTransform, so what is derived from
    // them has to be marked out of date by hand.
    mTransformsChanged = true;
    mQuadMatrixKnown = false;
    StateChanged();
}

// Shows the back buffer. Only the plain form is supported: a source, a destination, another window
// or a dirty region is refused.
HResult D3DCoreDevice::Present(const D3DRect* source, const D3DRect* dest, void* window, const void* dirtyRegion)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    HResult r = Inject("Present");
    if (r == D3D_OK && (source != nullptr || dest != nullptr || window != nullptr || dirtyRegion != nullptr))
        r = D3DERR_INVALIDCALL;
    // Wrong arguments are reported before the loss, so a caller sees its own mistake even on a
    // lost device.
    if (r == D3D_OK && IsLost())
        r = D3DERR_DEVICELOST;
    if (r == D3D_OK && mGl != nullptr) {
        if (!OnGlThread())
            r = D3DERR_INVALIDCALL;
        else
            GlPresent();
    }
    Note(r, "Present()");
    return r;
}

HResult D3DCoreDevice::GetDeviceCaps(D3DCaps* caps)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    HResult r = Inject("GetDeviceCaps");
    if (r == D3D_OK && caps == nullptr)
        r = D3DERR_INVALIDCALL;
    if (r == D3D_OK)
        *caps = EffectiveCaps();
    Note(r, "GetDeviceCaps()");
    return r;
}

// ---- scenes and drawing ----

HResult D3DCoreDevice::BeginScene()
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    HResult r = Inject("BeginScene");
    // Scenes do not nest: a second BeginScene is refused and the first scene stays open.
    if (r == D3D_OK && mInScene)
        r = D3DERR_INVALIDCALL;
    if (r == D3D_OK)
        mInScene = true;
    Note(r, "BeginScene()");
    return r;
}

HResult D3DCoreDevice::EndScene()
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    HResult r = Inject("EndScene");
    if (r == D3D_OK && !mInScene)
        r = D3DERR_INVALIDCALL;
    if (r == D3D_OK) {
        mInScene = false;
        // On another thread the flush is left out, but the scene still ends and the call succeeds.
        if (mGl != nullptr && OnGlThread())
            GlFlushPending();
    }
    Note(r, "EndScene()");
    return r;
}

// Clears the given rectangles, or the whole viewport without any, to one colour and depth. The
// fake writes into the target's memory; otherwise OpenGL does the work.
HResult D3DCoreDevice::Clear(uint32_t count, const D3DRect* rects, uint32_t flags, uint32_t argb, float z,
                             uint32_t stencil)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    HResult r = Inject("Clear");
    const uint32_t known = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
    // Count and rectangles must be given together or not at all. At least one flag is needed,
    // unknown flags are refused, and the depth must lie in 0..1.
    if (r == D3D_OK && ((count != 0) != (rects != nullptr) || flags == 0 || (flags & ~known) != 0 || z < 0.0f ||
                        z > 1.0f))
        r = D3DERR_INVALIDCALL;
    // On a lost device a valid Clear succeeds and does nothing, so a renderer may finish its frame
    // and learn of the loss from Present.
    if (r == D3D_OK && !IsLost()) {
        // Clear touches the viewport only, and only what the target has: without depth, colour alone.
        const D3DViewport& v = mViewport;
        const D3DRect area{int32_t(v.x), int32_t(v.y), int32_t(v.x + v.width), int32_t(v.y + v.height)};
        std::vector<D3DRect> parts;
        // Without rectangles the loop still runs once, with the viewport itself. Each rectangle is
        // cut to the viewport and dropped if nothing is left: in a 640 x 480 viewport at the
        // origin, 600,400,700,500 becomes 600,400,640,480.
        for (uint32_t i = 0; i < std::max(count, 1u); ++i) {
            D3DRect c = count != 0 ? rects[i] : area;
            c.left = std::max(c.left, area.left);
            c.top = std::max(c.top, area.top);
            c.right = std::min(c.right, area.right);
            c.bottom = std::min(c.bottom, area.bottom);
            if (c.left < c.right && c.top < c.bottom)
                parts.push_back(c);
        }
        D3DLevel& target = mRenderTarget->Level();
        if (mGl == nullptr) {
            // A target without alpha reads back opaque, as it does from OpenGL.
            const uint32_t value = target.mFormat == D3DFMT_X8R8G8B8 ? argb | 0xFF000000u : argb;
            if ((flags & D3DCLEAR_TARGET) && target.HasMemory())
                for (const D3DRect& c : parts)
                    for (int y = c.top; y < c.bottom; ++y)
                        for (int x = c.left; x < c.right; ++x)
                            std::memcpy(&target.mBytes[size_t(y) * size_t(target.mPitch) + size_t(x) * 4], &value, 4);
        } else if (!OnGlThread()) {
            r = D3DERR_INVALIDCALL;
        } else if (!parts.empty()) {
            // The depth flag is passed on only with a depth buffer bound. Of the three accepted
            // flags GlClear thus gets at most colour and depth.
            const uint32_t depthFlag = mDepthStencil != nullptr ? (flags & D3DCLEAR_ZBUFFER) : 0;
            GlClear(parts, (flags & D3DCLEAR_TARGET) | depthFlag, argb, z);
        }
    }
    if (Logging())
        Note(r, Format("Clear(%u,%s,0x%08x,%g,%u)", count, ClearFlagsText(flags).c_str(), argb, double(z), stencil));
    return r;
}

// Draws vertices straight from the caller's memory. A call needs an open scene, a supported
// primitive type and a vertex format set before; the vertices are read only during the call.
HResult D3DCoreDevice::DrawPrimitiveUP(D3DPrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                       uint32_t stride)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    HResult r = Inject("DrawPrimitiveUP");
    // Vertices for each primitive; 0 stands for a type the device does not draw and refuses the
    // call below.
    const uint32_t perPrimitive = type == D3DPT_LINELIST ? 2 : type == D3DPT_TRIANGLELIST ? 3 : 0;
    const uint32_t size = VertexSize(mFvf);
    // The stride may be larger than the vertex, and the extra bytes are skipped, but a smaller one
    // would make vertices overlap. The size is 0 as long as no format has been set.
    if (r == D3D_OK && (!mInScene || perPrimitive == 0 || vertices == nullptr || size == 0 || stride < size))
        r = D3DERR_INVALIDCALL;
    // The thread matters only when something will really be drawn: an empty call, a lost device or
    // the fake passes from any thread.
    if (r == D3D_OK && primitiveCount != 0 && mGl != nullptr && !IsLost() && !OnGlThread())
        r = D3DERR_INVALIDCALL;
    if (r == D3D_OK && primitiveCount != 0) {
        const uint8_t* bytes = static_cast<const uint8_t*>(vertices);
        if (mLog) {
            D3DCallLog::Draw draw;
            draw.mType = type;
            draw.mPrimitiveCount = primitiveCount;
            draw.mStride = stride;
            draw.mFvf = mFvf;
            // The log copies the bytes because the caller may reuse its buffer after the call. Two
            // triangles with a stride of 24 give 2 * 3 * 24 = 144 bytes.
            draw.mVertices.assign(bytes, bytes + size_t(primitiveCount) * perPrimitive * stride);
            mLog->AddDraw(std::move(draw));
        }
        // On a lost device the draw is logged and reported as done, but nothing reaches OpenGL.
        if (mGl != nullptr && !IsLost())
            GlDraw(type, primitiveCount, bytes, stride);
    }
    if (Logging())
        Note(r, Format("DrawPrimitiveUP(%s,%u,%u)", PrimitiveName(type), primitiveCount, stride));
    return r;
}

// ---- states ----

HResult D3DCoreDevice::SetViewport(const D3DViewport* viewport)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    HResult r = Inject("SetViewport");
    if (r == D3D_OK) {
        const D3DLevel& target = mRenderTarget->Level();
        // The viewport must not be empty and must lie wholly inside the current target. The sums
        // use 64 bits: in 32 bits an x of 0xFFFFFFFF plus a width of 2 would wrap to 1 and pass.
        if (viewport == nullptr || viewport->width == 0 || viewport->height == 0 ||
            uint64_t(viewport->x) + viewport->width > uint64_t(target.mWidth) ||
            uint64_t(viewport->y) + viewport->height > uint64_t(target.mHeight) || viewport->minZ < 0.0f ||
            viewport->maxZ > 1.0f || viewport->minZ > viewport->maxZ)
            r = D3DERR_INVALIDCALL;
        else if (std::memcmp(&mViewport, viewport, sizeof(D3DViewport)) != 0) {
            mViewport = *viewport;
            StateChanged();
        }
    }
    if (Logging()) {
        // A null viewport was refused above but is still logged, so its values come from a default
        // one.
        const D3DViewport v = viewport != nullptr ? *viewport : D3DViewport();
        Note(r, Format("SetViewport(%u,%u,%u,%u,%g,%g)", v.x, v.y, v.width, v.height, double(v.minZ),
                       double(v.maxZ)));
    }
    return r;
}

// Like the other plain getters of states, this one is neither logged nor open to injected
// failures, so reading a state leaves no line in a test's log.
HResult D3DCoreDevice::GetViewport(D3DViewport* viewport)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    if (viewport == nullptr)
        return D3DERR_INVALIDCALL;
    *viewport = mViewport;
    return D3D_OK;
}

HResult D3DCoreDevice::SetTransform(D3DTransformStateType state, const D3DMatrix* matrix)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    HResult r = Inject("SetTransform");
    // Picks the matrix by its state; null marks a transform the device does not keep, and the call
    // is then refused.
    D3DMatrix* target = state == D3DTS_WORLD        ? &mWorld
                        : state == D3DTS_VIEW       ? &mView
                        : state == D3DTS_PROJECTION ? &mProjection
                                                    : nullptr;
    if (r == D3D_OK && (target == nullptr || matrix == nullptr))
        r = D3DERR_INVALIDCALL;
    // Setting the same matrix again changes nothing and keeps what is derived from it. The
    // comparison is by bytes, so 0 and -0 count as different, which costs only an unneeded update.
    if (r == D3D_OK && std::memcmp(target, matrix, sizeof(D3DMatrix)) != 0) {
        *target = *matrix;
        mTransformsChanged = true;
        mQuadMatrixKnown = false;
        StateChanged();
    }
    if (Logging())
        Note(r, Format("SetTransform(%s,%s)", TransformName(state),
                       matrix != nullptr ? MatrixText(*matrix).c_str() : "null"));
    return r;
}

HResult D3DCoreDevice::GetTransform(D3DTransformStateType state, D3DMatrix* matrix)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    const D3DMatrix* source = state == D3DTS_WORLD        ? &mWorld
                              : state == D3DTS_VIEW       ? &mView
                              : state == D3DTS_PROJECTION ? &mProjection
                                                          : nullptr;
    if (source == nullptr || matrix == nullptr)
        return D3DERR_INVALIDCALL;
    *matrix = *source;
    return D3D_OK;
}

HResult D3DCoreDevice::SetMaterial(const D3DMaterial* material)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    HResult r = Inject("SetMaterial");
    if (r == D3D_OK && material == nullptr)
        r = D3DERR_INVALIDCALL;
    // Compared by bytes like the transforms: an equal material does not count as a change of
    // state.
    if (r == D3D_OK && std::memcmp(&mMaterial, material, sizeof(D3DMaterial)) != 0) {
        mMaterial = *material;
        StateChanged();
    }
    if (Logging()) {
        const D3DMaterial m = material != nullptr ? *material : D3DMaterial();
        auto c = [](const D3DColorValue& v) {
            return Format("%g,%g,%g,%g", double(v.r), double(v.g), double(v.b), double(v.a));
        };
        Note(r, Format("SetMaterial(%s|%s|%s|%s|%g)", c(m.diffuse).c_str(), c(m.ambient).c_str(),
                       c(m.specular).c_str(), c(m.emissive).c_str(), double(m.power)));
    }
    return r;
}

HResult D3DCoreDevice::GetMaterial(D3DMaterial* material)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    if (material == nullptr)
        return D3DERR_INVALIDCALL;
    *material = mMaterial;
    return D3D_OK;
}

HResult D3DCoreDevice::SetRenderState(D3DRenderStateType state, uint32_t value)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    HResult r = Inject("SetRenderState");
    // This check has to come before the comparison below, which uses the state as an index.
    if (r == D3D_OK && !IsRenderStateValue(state, value, mVersion))
        r = D3DERR_INVALIDCALL;
    if (r == D3D_OK && mRenderStates[state] != value) {
        mRenderStates[state] = value;
        StateChanged();
    }
    if (Logging()) {
        // Refused calls are logged as well, so the state may lie outside the table and has to be
        // tested again before the name is looked up.
        const char* name = state > 0 && state < D3DRS_COUNT_ ? kRenderStateNames[state] : "?";
        // The blend factor is a packed colour and easier to read in hexadecimal; the other states
        // are small numbers.
        Note(r, state == D3DRS_BLENDFACTOR ? Format("SetRenderState(%s,0x%08x)", name, value)
                                           : Format("SetRenderState(%s,%u)", name, value));
    }
    return r;
}

HResult D3DCoreDevice::GetRenderState(D3DRenderStateType state, uint32_t* value)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    // The blend factor has a stored default in both versions, but a version 8 device does not know
    // the state and refuses to read it.
    if (value == nullptr || state <= 0 || state >= D3DRS_COUNT_ || (state == D3DRS_BLENDFACTOR && mVersion != 9))
        return D3DERR_INVALIDCALL;
    *value = mRenderStates[state];
    return D3D_OK;
}

HResult D3DCoreDevice::SetTextureStageState(uint32_t stage, D3DTextureStageStateType type, uint32_t value)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    HResult r = Inject("SetTextureStageState");
    // Direct3D 9 keeps filters and addressing in its sampler states.
    const uint32_t last = mVersion == 9 ? D3DTSS_TEXCOORDINDEX : D3DTSS_MINFILTER;
    // The type has to lie between the first stage state and the last one of this version, so a
    // version 9 device refuses a filter here and expects it in SetSamplerState.
    if (r == D3D_OK && (stage >= uint32_t(kMaxStages) || type < D3DTSS_COLOROP || type > last ||
                        !IsStageValue(type, value)))
        r = D3DERR_INVALIDCALL;
    if (r == D3D_OK) {
        const D3DSamplerStateType sampler = SamplerOfStageState(type);
        // Filters and addressing go into the same table that SetSamplerState fills, so drawing
        // finds them in one place for both versions. Stage and type were checked above, so both
        // indices are in range.
        uint32_t& held = sampler != D3DSAMP_COUNT_ ? mSamplerStates[stage][sampler] : mStageStates[stage][type];
        if (held != value) {
            held = value;
            StateChanged();
        }
    }
    if (Logging())
        Note(r, Format("SetTextureStageState(%u,%s,%u)", stage,
                       type > 0 && type < D3DTSS_COUNT_ ? kStageStateNames[type] : "?", value));
    return r;
}

HResult D3DCoreDevice::GetTextureStageState(uint32_t stage, D3DTextureStageStateType type, uint32_t* value)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    const uint32_t last = mVersion == 9 ? D3DTSS_TEXCOORDINDEX : D3DTSS_MINFILTER;
    if (value == nullptr || stage >= uint32_t(kMaxStages) || type < D3DTSS_COLOROP || type > last)
        return D3DERR_INVALIDCALL;
    // Looks in the same table the setter wrote to, so a filter set on a version 8 device is read
    // back from the sampler states.
    const D3DSamplerStateType sampler = SamplerOfStageState(type);
    *value = sampler != D3DSAMP_COUNT_ ? mSamplerStates[stage][sampler] : mStageStates[stage][type];
    return D3D_OK;
}

HResult D3DCoreDevice::SetSamplerState(uint32_t sampler, D3DSamplerStateType type, uint32_t value)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    HResult r = Inject("SetSamplerState");
    // IsSamplerValue refuses unknown types too, so stage and type are both usable as indices
    // below.
    if (r == D3D_OK && (sampler >= uint32_t(kMaxStages) || !IsSamplerValue(type, value)))
        r = D3DERR_INVALIDCALL;
    if (r == D3D_OK && mSamplerStates[sampler][type] != value) {
        mSamplerStates[sampler][type] = value;
        StateChanged();
    }
    if (Logging())
        Note(r, Format("SetSamplerState(%u,%s,%u)", sampler,
                       type > 0 && type < D3DSAMP_COUNT_ ? kSamplerStateNames[type] : "?", value));
    return r;
}

HResult D3DCoreDevice::GetSamplerState(uint32_t sampler, D3DSamplerStateType type, uint32_t* value)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    if (value == nullptr || sampler >= uint32_t(kMaxStages) || type <= 0 || type >= D3DSAMP_COUNT_)
        return D3DERR_INVALIDCALL;
    *value = mSamplerStates[sampler][type];
    return D3D_OK;
}

// The cast assumes that the texture came from this implementation; an interface made elsewhere
// must not be passed. A null pointer stays null and unbinds the stage.
HResult D3DCoreDevice::SetTexture(uint32_t stage, IDirect3DTexture9* texture)
{
    return SetTextureCore(stage, static_cast<D3DCoreTexture*>(texture));
}

HResult D3DCoreDevice::SetTexture(uint32_t stage, IDirect3DTexture8* texture)
{
    return SetTextureCore(stage, static_cast<D3DCoreTexture*>(texture));
}

HResult D3DCoreDevice::SetTextureCore(uint32_t stage, D3DCoreTexture* texture)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    HResult r = Inject("SetTexture");
    // A texture belongs to the device that made it, so one from another device is refused. Null is
    // allowed and leaves the stage empty.
    if (r == D3D_OK && (stage >= uint32_t(kMaxStages) || (texture != nullptr && &texture->Device() != this)))
        r = D3DERR_INVALIDCALL;
    if (Logging())
        Note(r, Format("SetTexture(%u,%s)", stage, NameOf(texture).c_str()));
    // The binding holds a device reference, not a caller's. ResetCore counts outside references
    // only, so a texture that is merely bound does not block a Reset.
    if (r == D3D_OK && mTextures[stage] != texture) {
        if (texture != nullptr)
            texture->RetainForDevice();
        if (mTextures[stage] != nullptr)
            mTextures[stage]->DropForDevice();
        mTextures[stage] = texture;
        StateChanged();
    }
    return r;
}

HResult D3DCoreDevice::SetFVF(uint32_t fvf)
{
    return SetVertexFormatCore("SetFVF", fvf);
}

// Direct3D 8 sets the vertex format through this call. The value is checked as a format only, so
// one that describes no supported vertex is refused.
HResult D3DCoreDevice::SetVertexShader(uint32_t fvf)
{
    return SetVertexFormatCore("SetVertexShader", fvf);
}

HResult D3DCoreDevice::SetVertexFormatCore(const char* call, uint32_t fvf)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    HResult r = Inject(call);
    // Only drawable formats are stored, so mFvf is either one of those or the 0 it starts with,
    // which DrawPrimitiveUP refuses.
    if (r == D3D_OK && VertexSize(fvf) == 0)
        r = D3DERR_INVALIDCALL;
    if (r == D3D_OK && mFvf != fvf) {
        mFvf = fvf;
        StateChanged();
    }
    if (Logging())
        Note(r, Format("%s(0x%x)", call, fvf));
    return r;
}

HResult D3DCoreDevice::GetFVF(uint32_t* fvf)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    if (fvf == nullptr)
        return D3DERR_INVALIDCALL;
    *fvf = mFvf;
    return D3D_OK;
}

HResult D3DCoreDevice::GetVertexShader(uint32_t* fvf)
{
    return GetFVF(fvf);
}

// ---- resources ----

template <class Texture>
HResult D3DCoreDevice::CreateTextureFor(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                        D3DFormat format, D3DPool pool, bool valid, Texture** texture)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    // Stays null unless a texture is made, so the caller's pointer is cleared on a failure and
    // does not keep an old value.
    D3DCoreTexture* made = nullptr;
    // Refusals at this point skip CreateTextureCore, so they neither use an injected failure nor
    // appear in the log.
    const HResult r = !valid || texture == nullptr
                          ? D3DERR_INVALIDCALL
                          : CreateTextureCore(width, height, levels, usage, format, pool, &made);
    if (texture != nullptr)
        *texture = made;
    return r;
}

HResult D3DCoreDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                     D3DFormat format, D3DPool pool, IDirect3DTexture9** texture, void* sharedHandle)
{
    // Sharing between devices is not supported: a non-null handle makes the request invalid.
    return CreateTextureFor(width, height, levels, usage, format, pool, sharedHandle == nullptr, texture);
}

HResult D3DCoreDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                     D3DFormat format, D3DPool pool, IDirect3DTexture8** texture)
{
    return CreateTextureFor(width, height, levels, usage, format, pool, true, texture);
}

HResult D3DCoreDevice::CreateTextureCore(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                         D3DFormat format, D3DPool pool, D3DCoreTexture** out)
{
    HResult r = Inject("CreateTexture");
    const D3DCaps caps = EffectiveCaps();
    // The caps restrict sides to powers of two unless they also carry the conditional flag. Under
    // the restriction 512 x 256 passes and 640 x 480 is refused.
    const bool powersOnly = (caps.textureCaps & D3DPTEXTURECAPS_POW2) != 0 &&
                            (caps.textureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) == 0;
    const bool renderTarget = usage == D3DUSAGE_RENDERTARGET;
    // One level is all there is: 0 and 1 both give a single one. Render targets need the default
    // pool and a 32-bit format, and DXT5 needs sides that are multiples of its 4-pixel blocks.
    if (r == D3D_OK &&
        (width == 0 || height == 0 || width > caps.maxTextureWidth || height > caps.maxTextureHeight ||
         (powersOnly && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))) || levels > 1 ||
         (usage != 0 && !renderTarget) || (pool != D3DPOOL_MANAGED && pool != D3DPOOL_DEFAULT) ||
         (renderTarget && (pool != D3DPOOL_DEFAULT || !IsColorFormat(format))) ||
         (!IsColorFormat(format) && format != D3DFMT_DXT5) ||
         (format == D3DFMT_DXT5 && (width % 4 != 0 || height % 4 != 0))))
        r = D3DERR_INVALIDCALL;
    std::string name;
    if (r == D3D_OK) {
        // Names are taken only for textures really made, so a refused call leaves no gap in the
        // numbering.
        name = NewName("tex");
        D3DCoreTexture* texture = new D3DCoreTexture(mWeakSelf.lock(), name, pool, usage);
        D3DLevel& level = texture->Level();
        level.mFormat = format;
        level.mWidth = int(width);
        level.mHeight = int(height);
        // Managed textures keep a copy in system memory that the caller may lock; it is allocated
        // when first needed. Textures in the default pool have none, except render targets on the
        // fake, which are cleared and read in memory.
        if (pool == D3DPOOL_MANAGED) {
            level.AllocateOnFirstUse(mInjection ? mInjection->GetPitchPadding() : 0);
            // Takes over what an earlier texture left behind in Destroy, if there is a match.
            // Format and size are filled in first, as the level is all that is passed.
            if (usage == 0)
                GlTakeKept(level);
        }
        else if (renderTarget && IsFake())
            level.Allocate(0);
        // The set holds plain pointers and owns nothing. ResetCore walks it to find what is still
        // in use, and Destroy takes the entry out before deleting.
        mResources.insert(texture);
        *out = texture;
    }
    if (Logging())
        Note(r,
             Format("CreateTexture(%u,%u,%u,%s,%s,%s)", width, height, levels, UsageName(usage), D3DFormatName(format),
                    D3DPoolName(pool)),
             name);
    return r;
}

// The common part of the surface calls. It does not log, because the calls differ in their
// arguments; each caller holds the lock and writes its own line.
HResult D3DCoreDevice::CreateSurfaceCore(const char* call, D3DSurfaceKind kind, int width, int height,
                                         D3DFormat format, D3DPool pool, D3DCoreSurface** out)
{
    HResult r = Inject(call);
    const bool depth = kind == D3DSurfaceKind::DepthStencil;
    // The sides arrive as int: an unsigned value of 0x80000000 or more has turned negative by
    // then, and the test for zero or less refuses it.
    if (r == D3D_OK && (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide ||
                        (depth ? !IsDepthFormat(format) : !IsColorFormat(format))))
        r = D3DERR_INVALIDCALL;
    if (r == D3D_OK) {
        D3DCoreSurface* surface =
            new D3DCoreSurface(mWeakSelf.lock(), NewName("surf"), kind, pool, depth ? D3DUSAGE_DEPTHSTENCIL : 0);
        D3DLevel& level = surface->Level();
        level.mFormat = format;
        level.mWidth = width;
        level.mHeight = height;
        // A memory surface gets its bytes at once, with the row padding a test may have asked for.
        // A depth surface has none.
        if (!depth)
            level.Allocate(mInjection ? mInjection->GetPitchPadding() : 0);
        mResources.insert(surface);
        *out = surface;
    }
    return r;
}

HResult D3DCoreDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFormat format,
                                                 D3DMultiSampleType multiSample, uint32_t quality, bool discard,
                                                 IDirect3DSurface9** surface, void* sharedHandle)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    D3DCoreSurface* made = nullptr;
    HResult r = D3DERR_INVALIDCALL;
    // Only the plain form goes on to be made: no shared handle, no multisampling and no quality
    // level. Other requests are refused without asking for an injected failure, but are still
    // logged.
    if (surface != nullptr && sharedHandle == nullptr && multiSample == D3DMULTISAMPLE_NONE && quality == 0)
        r = CreateSurfaceCore("CreateDepthStencilSurface", D3DSurfaceKind::DepthStencil, int(width), int(height),
                              format, D3DPOOL_DEFAULT, &made);
    if (surface != nullptr)
        *surface = made;
    if (Logging())
        Note(r,
             Format("CreateDepthStencilSurface(%u,%u,%s,%u,%u,%d)", width, height, D3DFormatName(format),
                    uint32_t(multiSample), quality, discard ? 1 : 0),
             NameOf(made));
    return r;
}

HResult D3DCoreDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFormat format,
                                                 D3DMultiSampleType multiSample, IDirect3DSurface8** surface)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    D3DCoreSurface* made = nullptr;
    HResult r = D3DERR_INVALIDCALL;
    if (surface != nullptr && multiSample == D3DMULTISAMPLE_NONE)
        r = CreateSurfaceCore("CreateDepthStencilSurface", D3DSurfaceKind::DepthStencil, int(width), int(height),
                              format, D3DPOOL_DEFAULT, &made);
    if (surface != nullptr)
        *surface = made;
    if (Logging())
        Note(r,
             Format("CreateDepthStencilSurface(%u,%u,%s,%u)", width, height, D3DFormatName(format),
                    uint32_t(multiSample)),
             NameOf(made));
    return r;
}

HResult D3DCoreDevice::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, D3DFormat format, D3DPool pool,
                                                   IDirect3DSurface9** surface, void* sharedHandle)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    D3DCoreSurface* made = nullptr;
    HResult r = D3DERR_INVALIDCALL;
    // Only system memory: that is where the renderer reads render targets back to.
    if (surface != nullptr && sharedHandle == nullptr && pool == D3DPOOL_SYSTEMMEM)
        r = CreateSurfaceCore("CreateOffscreenPlainSurface", D3DSurfaceKind::Memory, int(width), int(height), format,
                              pool, &made);
    if (surface != nullptr)
        *surface = made;
    if (Logging())
        Note(r,
             Format("CreateOffscreenPlainSurface(%u,%u,%s,%s)", width, height, D3DFormatName(format),
                    D3DPoolName(pool)),
             NameOf(made));
    return r;
}

HResult D3DCoreDevice::CreateImageSurface(uint32_t width, uint32_t height, D3DFormat format,
                                          IDirect3DSurface8** surface)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    D3DCoreSurface* made = nullptr;
    HResult r = D3DERR_INVALIDCALL;
    // The version 8 counterpart of CreateOffscreenPlainSurface; the pool is not an argument
    // because it is always system memory.
    if (surface != nullptr)
        r = CreateSurfaceCore("CreateImageSurface", D3DSurfaceKind::Memory, int(width), int(height), format,
                              D3DPOOL_SYSTEMMEM, &made);
    if (surface != nullptr)
        *surface = made;
    if (Logging())
        Note(r, Format("CreateImageSurface(%u,%u,%s)", width, height, D3DFormatName(format)), NameOf(made));
    return r;
}

// Gives the caller a pointer into the level's memory and remembers which rows it covers, for
// UnlockLevel to mark as written. One lock at a time is allowed for each level.
HResult D3DCoreDevice::LockLevel(D3DCoreResource& resource, uint32_t levelIndex, D3DLockedRect* locked,
                                 const D3DRect* rect, uint32_t flags)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    HResult r = Inject("LockRect");
    D3DLevel& level = resource.Level();
    // EnsureMemory stands last so that memory is allocated only for a lock that passed the other
    // tests. The default pool has nothing to lock.
    if (r == D3D_OK && (levelIndex != 0 || locked == nullptr || resource.Pool() == D3DPOOL_DEFAULT ||
                        level.mLocked || !level.EnsureMemory()))
        r = D3DERR_INVALIDCALL;
    D3DRect area{0, 0, level.mWidth, level.mHeight};
    if (r == D3D_OK && rect != nullptr) {
        area = *rect;
        // Block formats lock whole 4 x 4 blocks; an edge may end at the surface's own edge.
        const bool blocks = IsBlockFormat(level.mFormat);
        // For blocks an edge must be a multiple of 4 or equal the given edge. Left and top pass
        // -1, which they cannot equal, so only right and bottom may end at the surface's own odd
        // size.
        const auto aligned = [&](int32_t v, int32_t edge) { return !blocks || v % 4 == 0 || v == edge; };
        if (area.left < 0 || area.top < 0 || area.left >= area.right || area.top >= area.bottom ||
            area.right > level.mWidth || area.bottom > level.mHeight || !aligned(area.left, -1) ||
            !aligned(area.top, -1) || !aligned(area.right, level.mWidth) || !aligned(area.bottom, level.mHeight))
            r = D3DERR_INVALIDCALL;
    }
    if (r == D3D_OK) {
        const bool blocks = IsBlockFormat(level.mFormat);
        // Rows are rows of memory: pixel rows for 32-bit formats, rows of blocks for block
        // formats. Top 4 gives row 4 in the first case and row 1 in the second.
        const size_t row = size_t(blocks ? area.top / 4 : area.top);
        // A block of 4 x 4 pixels takes 16 bytes and a plain pixel 4. Left 8 is byte 32 either
        // way: 8 / 4 * 16 or 8 * 4.
        const size_t column = size_t(blocks ? area.left / 4 * 16 : area.left * 4);
        locked->pitch = level.mPitch;
        // The pointer starts at the rectangle's corner, but the pitch is that of the whole level,
        // so the caller steps from row to row across the full width.
        locked->bits = &level.mBytes[row * size_t(level.mPitch) + column];
        level.mLockedTop = int(row);
        // Rounded up so that a partly used last row of blocks counts: bottom 10 gives 3 rows,
        // bottom 8 gives 2.
        level.mLockedBottom = blocks ? (area.bottom + 3) / 4 : area.bottom;
        level.mLocked = true;
        // Remembered for UnlockLevel, which then does not mark the rows as changed.
        level.mLockedReadOnly = (flags & D3DLOCK_READONLY) != 0;
    } else if (locked != nullptr) {
        // A failed lock clears the result, so the caller is not left with a pointer from an
        // earlier one.
        locked->pitch = 0;
        locked->bits = nullptr;
    }
    if (Logging()) {
        // A texture's line carries the level number and a surface's does not, as in the calls they
        // stand for.
        const bool isTexture = dynamic_cast<D3DCoreTexture*>(&resource) != nullptr;
        Note(r, isTexture ? Format("LockRect(%s,%u,%s,0x%x)", resource.Name().c_str(), levelIndex,
                                   RectText(rect).c_str(), flags)
                          : Format("LockRect(%s,%s,0x%x)", resource.Name().c_str(), RectText(rect).c_str(), flags));
    }
    return r;
}

HResult D3DCoreDevice::UnlockLevel(D3DCoreResource& resource, uint32_t levelIndex)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    HResult r = Inject("UnlockRect");
    D3DLevel& level = resource.Level();
    // An injected failure or a wrong level leaves the lock in place, so the caller can unlock
    // again.
    if (r == D3D_OK && (levelIndex != 0 || !level.mLocked))
        r = D3DERR_INVALIDCALL;
    if (r == D3D_OK) {
        level.mLocked = false;
        // Only a lock for writing marks its rows as changed. The bounds are those noted by
        // LockLevel, in rows of blocks for block formats.
        if (!level.mLockedReadOnly) {
            level.MarkWritten(level.mLockedTop, level.mLockedBottom);
            StateChanged();
        }
    }
    if (Logging()) {
        const bool isTexture = dynamic_cast<D3DCoreTexture*>(&resource) != nullptr;
        Note(r, isTexture ? Format("UnlockRect(%s,%u)", resource.Name().c_str(), levelIndex)
                          : Format("UnlockRect(%s)", resource.Name().c_str()));
    }
    return r;
}

void D3DCoreDevice::PreLoadLevel(D3DCoreResource& resource)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    // Only managed textures have a copy to send; a locked one keeps what OpenGL has until it is unlocked.
    if (resource.Pool() == D3DPOOL_MANAGED && !resource.Level().mLocked && mGl != nullptr && OnGlThread())
        GlPreLoad(resource.Level());
    if (Logging())
        Note(D3D_OK, Format("PreLoad(%s)", resource.Name().c_str()));
}

// Fills the description from the level and its resource. As only level 0 exists, another index is
// refused; the call is not logged.
HResult D3DCoreDevice::DescribeLevel(D3DCoreResource& resource, uint32_t levelIndex, D3DSurfaceDesc* desc)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    if (levelIndex != 0 || desc == nullptr)
        return D3DERR_INVALIDCALL;
    const D3DLevel& level = resource.Level();
    desc->format = level.mFormat;
    desc->type = D3DRTYPE_SURFACE;
    desc->usage = resource.Usage();
    desc->pool = resource.Pool();
    desc->width = uint32_t(level.mWidth);
    desc->height = uint32_t(level.mHeight);
    return D3D_OK;
}

// ---- render targets ----

template <class Surface>
HResult D3DCoreDevice::GetHeld(const char* operation, const std::string& call, bool valid,
                               D3DCoreSurface* D3DCoreDevice::*held, Surface** out)
{
    // Serves both getters for both versions. The surface is named by a pointer to the member, so
    // it is read only here, under the lock, and not while the caller prepares its arguments.
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    HResult r = Inject(operation);
    if (r == D3D_OK && (!valid || out == nullptr))
        r = D3DERR_INVALIDCALL;
    D3DCoreSurface* got = r == D3D_OK ? this->*held : nullptr;
    // Nothing bound is an error of its own, not an invalid call: a device without a depth buffer
    // answers NOTFOUND.
    if (r == D3D_OK && got == nullptr)
        r = D3DERR_NOTFOUND;
    // The caller gets a reference of its own and has to release it. It is an outside reference, so
    // one kept on a surface in the default pool makes a Reset fail.
    if (got != nullptr)
        got->RefOwner().Retain();
    if (out != nullptr)
        *out = got;
    Note(r, call, NameOf(got));
    return r;
}

HResult D3DCoreDevice::GetRenderTarget(uint32_t index, IDirect3DSurface9** surface)
{
    // The text is built only when it will be logged. Index 0 is the only target.
    return GetHeld("GetRenderTarget", Logging() ? Format("GetRenderTarget(%u)", index) : std::string(), index == 0,
                   &D3DCoreDevice::mRenderTarget, surface);
}

HResult D3DCoreDevice::GetRenderTarget(IDirect3DSurface8** surface)
{
    return GetHeld("GetRenderTarget", "GetRenderTarget()", true, &D3DCoreDevice::mRenderTarget, surface);
}

HResult D3DCoreDevice::GetDepthStencilSurface(IDirect3DSurface9** surface)
{
    return GetHeld("GetDepthStencilSurface", "GetDepthStencilSurface()", true, &D3DCoreDevice::mDepthStencil, surface);
}

HResult D3DCoreDevice::GetDepthStencilSurface(IDirect3DSurface8** surface)
{
    return GetHeld("GetDepthStencilSurface", "GetDepthStencilSurface()", true, &D3DCoreDevice::mDepthStencil, surface);
}

// Changes the current target and the viewport with it. The caller holds the lock and passes the
// text of the log line.
HResult D3DCoreDevice::SetRenderTargetCore(D3DCoreSurface* surface, const std::string& call)
{
    HResult r = Inject("SetRenderTarget");
    // A surface from another device or one that is not a render target is refused, and the current
    // target and viewport stay as they are.
    if (r == D3D_OK && (surface == nullptr || &surface->Device() != this || !surface->IsRenderTarget()))
        r = D3DERR_INVALIDCALL;
    if (r == D3D_OK && surface != mRenderTarget) {
        surface->RefOwner().RetainForDevice();
        mRenderTarget->RefOwner().DropForDevice();
        mRenderTarget = surface;
    }
    // Runs even when the target stays the same, so setting the current target again still resets
    // the viewport.
    if (r == D3D_OK) {
        StateChanged();
        // A new target draws over all of itself.
        mViewport = D3DViewport();
        mViewport.width = uint32_t(surface->Level().mWidth);
        mViewport.height = uint32_t(surface->Level().mHeight);
    }
    Note(r, call);
    return r;
}

// Null is allowed and turns the depth buffer off. The function neither locks nor logs; its callers
// do both.
HResult D3DCoreDevice::SetDepthStencilCore(D3DCoreSurface* surface)
{
    if (surface != nullptr && (&surface->Device() != this || surface->Kind() != D3DSurfaceKind::DepthStencil))
        return D3DERR_INVALIDCALL;
    if (surface != mDepthStencil) {
        StateChanged();
        if (surface != nullptr)
            surface->RetainForDevice();
        if (mDepthStencil != nullptr)
            mDepthStencil->DropForDevice();
        mDepthStencil = surface;
    }
    return D3D_OK;
}

HResult D3DCoreDevice::SetRenderTarget(uint32_t index, IDirect3DSurface9* surface)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    D3DCoreSurface* s = static_cast<D3DCoreSurface*>(surface);
    const std::string call = Logging() ? Format("SetRenderTarget(%u,%s)", index, NameOf(s).c_str()) : std::string();
    // There is one target only. Another index is refused before any injected failure is looked up.
    if (index != 0) {
        Note(D3DERR_INVALIDCALL, call);
        return D3DERR_INVALIDCALL;
    }
    return SetRenderTargetCore(s, call);
}

HResult D3DCoreDevice::SetRenderTarget(IDirect3DSurface8* renderTarget, IDirect3DSurface8* depthStencil)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    D3DCoreSurface* target = static_cast<D3DCoreSurface*>(renderTarget);
    D3DCoreSurface* depth = static_cast<D3DCoreSurface*>(depthStencil);
    const std::string call =
        Logging() ? Format("SetRenderTarget(%s,%s)", NameOf(target).c_str(), NameOf(depth).c_str()) : std::string();
    // The depth surface is checked before the target is changed, so a wrong one leaves both as
    // they were.
    if (depth != nullptr && (&depth->Device() != this || depth->Kind() != D3DSurfaceKind::DepthStencil)) {
        Note(D3DERR_INVALIDCALL, call);
        return D3DERR_INVALIDCALL;
    }
    // A null target keeps the current one.
    HResult r = SetRenderTargetCore(target != nullptr ? target : mRenderTarget, call);
    // The depth surface was checked above, so the result needs no second look. Unlike a null
    // target, a null depth surface takes the current one away.
    if (r == D3D_OK)
        SetDepthStencilCore(depth);
    return r;
}

HResult D3DCoreDevice::SetDepthStencilSurface(IDirect3DSurface9* surface)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    D3DCoreSurface* s = static_cast<D3DCoreSurface*>(surface);
    HResult r = Inject("SetDepthStencilSurface");
    if (r == D3D_OK)
        r = SetDepthStencilCore(s);
    if (Logging())
        Note(r, Format("SetDepthStencilSurface(%s)", NameOf(s).c_str()));
    return r;
}

// Copies a rectangle of one surface into another, pixel for pixel. The callers have checked that
// both rectangles fit, that the formats are equal and that the destination has memory; nothing of
// that is tested again here.
HResult D3DCoreDevice::ReadTarget(D3DCoreSurface& source, const D3DRect& rect, D3DCoreSurface& dest, D3DPoint at)
{
    D3DLevel& from = source.Level();
    D3DLevel& to = dest.Level();
    // Address of the first destination pixel, at four bytes each: at 10,2 with a pitch of 2560 it
    // is 2 * 2560 + 10 * 4 = 5160.
    uint8_t* out = &to.mBytes[size_t(at.y) * size_t(to.mPitch) + size_t(at.x) * 4];
    const int width = rect.right - rect.left;
    // Pixels in memory are copied row by row, because the two pitches may differ. A surface living
    // in OpenGL is read from there. One with neither, such as a texture whose memory was never
    // needed, gives zeros.
    if (from.HasMemory()) {
        for (int y = rect.top; y < rect.bottom; ++y)
            std::memcpy(out + size_t(y - rect.top) * size_t(to.mPitch),
                        &from.mBytes[size_t(y) * size_t(from.mPitch) + size_t(rect.left) * 4], size_t(width) * 4);
    } else if (mGl != nullptr && !from.HasMemoryOnFirstUse()) {
        if (!OnGlThread())
            return D3DERR_INVALIDCALL;
        // The last argument is true for the format without alpha; its pixels are to read back
        // opaque, as Clear does it for the fake.
        GlReadPixels(from, rect, out, to.mPitch, from.mFormat == D3DFMT_X8R8G8B8);
    } else {
        for (int y = rect.top; y < rect.bottom; ++y)
            std::memset(out + size_t(y - rect.top) * size_t(to.mPitch), 0, size_t(width) * 4);
    }
    // The destination's memory has changed without a lock, so the rows are marked here as
    // UnlockLevel would do.
    to.MarkWritten(at.y, at.y + (rect.bottom - rect.top));
    return D3D_OK;
}

HResult D3DCoreDevice::GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* dest)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    D3DCoreSurface* source = static_cast<D3DCoreSurface*>(renderTarget);
    D3DCoreSurface* target = static_cast<D3DCoreSurface*>(dest);
    HResult r = Inject("GetRenderTargetData");
    // The copy neither scales nor converts: size and format must be equal, and the destination
    // must be an unlocked memory surface of this device.
    if (r == D3D_OK && (source == nullptr || target == nullptr || &source->Device() != this ||
                        &target->Device() != this || !source->IsRenderTarget() ||
                        target->Kind() != D3DSurfaceKind::Memory || target->Level().mLocked ||
                        source->Level().mFormat != target->Level().mFormat ||
                        source->Level().mWidth != target->Level().mWidth ||
                        source->Level().mHeight != target->Level().mHeight))
        r = D3DERR_INVALIDCALL;
    // What a lost device had drawn is gone, so a valid request reports the loss instead of giving
    // old pixels.
    if (r == D3D_OK && IsLost())
        r = D3DERR_DEVICELOST;
    if (r == D3D_OK)
        r = ReadTarget(*source, D3DRect{0, 0, source->Level().mWidth, source->Level().mHeight}, *target, D3DPoint());
    if (Logging())
        Note(r, Format("GetRenderTargetData(%s,%s)", NameOf(source).c_str(), NameOf(target).c_str()));
    return r;
}

HResult D3DCoreDevice::CopyRects(IDirect3DSurface8* source, const D3DRect* rects, uint32_t count,
                                 IDirect3DSurface8* dest, const D3DPoint* points)
{
    std::lock_guard<std::recursive_mutex> guard(mMutex);
    D3DCoreSurface* from = static_cast<D3DCoreSurface*>(source);
    D3DCoreSurface* to = static_cast<D3DCoreSurface*>(dest);
    HResult r = Inject("CopyRects");
    // Between 32-bit surfaces only, into memory the caller may lock.
    if (r == D3D_OK && (from == nullptr || to == nullptr || from == to || &from->Device() != this ||
                        &to->Device() != this || from->Kind() == D3DSurfaceKind::DepthStencil ||
                        to->Pool() == D3DPOOL_DEFAULT || to->Level().mLocked || !to->Level().EnsureMemory() ||
                        from->Level().mLocked || !IsColorFormat(from->Level().mFormat) ||
                        from->Level().mFormat != to->Level().mFormat))
        r = D3DERR_INVALIDCALL;
    // The copies are collected and checked first and made afterwards, so one bad rectangle in the
    // list leaves the destination untouched.
    std::vector<std::pair<D3DRect, D3DPoint>> copies;
    if (r == D3D_OK) {
        const D3DLevel& a = from->Level();
        const D3DLevel& b = to->Level();
        // No rectangles, or a count of 0, means one copy of the whole source.
        const uint32_t n = rects != nullptr && count != 0 ? count : 1;
        for (uint32_t i = 0; i < n && r == D3D_OK; ++i) {
            const D3DRect c = rects != nullptr && count != 0 ? rects[i] : D3DRect{0, 0, a.mWidth, a.mHeight};
            // Without points each rectangle keeps its place: its own left and top become the
            // destination.
            const D3DPoint p = points != nullptr ? points[i] : D3DPoint{c.left, c.top};
            if (c.left < 0 || c.top < 0 || c.left >= c.right || c.top >= c.bottom || c.right > a.mWidth ||
                c.bottom > a.mHeight || p.x < 0 || p.y < 0 || p.x + (c.right - c.left) > b.mWidth ||
                p.y + (c.bottom - c.top) > b.mHeight)
                r = D3DERR_INVALIDCALL;
            copies.emplace_back(c, p);
        }
    }
    // Only render targets lose their content; a copy between memory surfaces still works on a lost
    // device.
    if (r == D3D_OK && from->IsRenderTarget() && IsLost())
        r = D3DERR_DEVICELOST;
    // Stops at the first copy that fails, which happens when a target has to be read from OpenGL
    // on the wrong thread.
    for (size_t i = 0; r == D3D_OK && i < copies.size(); ++i)
        r = ReadTarget(*from, copies[i].first, *to, copies[i].second);
    // Only the first rectangle is written out; the count tells how many there were.
    if (Logging())
        Note(r, Format("CopyRects(%s,%s,%u,%s,%s)", NameOf(from).c_str(), RectText(rects).c_str(), count,
                       NameOf(to).c_str(), points != nullptr ? "points" : "null"));
    return r;
}

} // namespace Mivo::Platform
