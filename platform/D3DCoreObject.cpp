// D3DCoreObject: the Direct3D object in both shapes, the two entry points and their place in the library table.
#include "platform/D3DCoreObject.h"

#include <algorithm>
#include <cstdio>

#include "platform/GlApi.h"
#include "platform/LibraryTable.h"

namespace Mivo::Platform {

namespace {

// What a device reports before a context has told more (and what the fake reports).
D3DCaps DefaultCaps()
{
    D3DCaps caps;
    caps.maxTextureWidth = caps.maxTextureHeight = 2048;
    // Both stage counts start at kMaxStages, the same limit ApplyOverride clamps an override to.
    caps.maxTextureBlendStages = caps.maxSimultaneousTextures = uint32_t(D3DCoreDevice::kMaxStages);
    caps.presentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
    return caps;
}

// Takes the setup by value, so the caller's copy is not changed. The result has an injection even
// when the caller gave none, which matters because GetDeviceCaps, ApplyOverride and
// CreateDeviceCore use mInjection without a null check. The log may stay null, hence the tests
// before each Add.
D3DSetup Completed(D3DSetup setup)
{
    if (!setup.mInjection)
        setup.mInjection = std::make_shared<D3DInjection>();
    return setup;
}

} // namespace

// The reference count starts at 1, so whoever creates the object owns that reference and gives it
// back with Release.
D3DCoreObject::D3DCoreObject(int version, const D3DSetup& setup)
    : mVersion(version), mSetup(Completed(setup)), mContextCaps(DefaultCaps())
{
    CountD3DObject(D3DKind::Direct3D, 1);
}

D3DCoreObject::~D3DCoreObject()
{
    CountD3DObject(D3DKind::Direct3D, -1);
}

uint32_t D3DCoreObject::AddRef()
{
    const int refs = ++mRefs;
    if (mSetup.mLog)
        mSetup.mLog->Add("AddRef(direct3d)=" + std::to_string(refs));
    return uint32_t(refs);
}

// The log line comes before the delete because mSetup is part of the object. After the delete only
// the local count is used, so keep member access above that point.
uint32_t D3DCoreObject::Release()
{
    const int refs = --mRefs;
    if (mSetup.mLog)
        mSetup.mLog->Add("Release(direct3d)=" + std::to_string(refs < 0 ? 0 : refs));
    if (refs == 0)
        delete this;
    return uint32_t(refs < 0 ? 0 : refs);
}

// Returns a copy made under the lock, so a reader cannot see limits half replaced by
// SetContextCaps.
D3DCaps D3DCoreObject::ContextCaps() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mContextCaps;
}

void D3DCoreObject::SetContextCaps(const D3DCaps& caps)
{
    std::lock_guard<std::mutex> guard(mLock);
    mContextCaps = caps;
}

// Changes its own copy of the limits, never mContextCaps, so taking an override away brings the
// context's real values back at the next query. Each setting has its own value for "leave alone":
// zero or less for the size and the stages, anything but 0 or 1 for mNonPowerOfTwo. A size of 512,
// for example, sets both width and height to 512.
D3DCaps D3DCoreObject::ApplyOverride(D3DCaps caps) const
{
    const D3DCapsOverride o = mSetup.mInjection->GetCapsOverride();
    if (o.mMaxTextureSize > 0)
        caps.maxTextureWidth = caps.maxTextureHeight = uint32_t(o.mMaxTextureSize);
    if (o.mStages > 0)
        caps.maxTextureBlendStages = caps.maxSimultaneousTextures =
            uint32_t(std::min(o.mStages, D3DCoreDevice::kMaxStages));
    // In Direct3D, POW2 alone means power-of-two sizes are required, and POW2 with
    // NONPOW2CONDITIONAL allows other sizes under conditions. Clearing both therefore reports free
    // sizes, while the branch for 0 sets the first and clears the second.
    if (o.mNonPowerOfTwo == 1)
        caps.textureCaps &= ~(D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL);
    else if (o.mNonPowerOfTwo == 0)
        caps.textureCaps = (caps.textureCaps | D3DPTEXTURECAPS_POW2) & ~D3DPTEXTURECAPS_NONPOW2CONDITIONAL;
    return caps;
}

HResult D3DCoreObject::GetDeviceCaps(uint32_t adapter, D3DDevType type, D3DCaps* caps)
{
    HResult r = D3D_OK;
    // The body is empty because TakeFailure has already put the injected result in r. It is asked
    // first, so an armed failure is used up even by a call whose arguments are wrong. On any
    // failure *caps is left as it was.
    if (mSetup.mInjection->TakeFailure("GetDeviceCaps", r)) {
    } else if (adapter != D3DADAPTER_DEFAULT || type != D3DDEVTYPE_HAL || caps == nullptr) {
        r = D3DERR_INVALIDCALL;
    } else {
        *caps = ApplyOverride(ContextCaps());
    }
    if (mSetup.mLog)
        mSetup.mLog->Add(std::string("GetDeviceCaps(") + std::to_string(adapter) + ")" +
                         (r == D3D_OK ? "" : std::string("->") + D3DResultName(r)));
    return r;
}

// The part of device creation that does not depend on the interface version. An injected failure
// wins over a bad parameter result, which wins over a bad adapter or type. Problems found earlier
// arrive in checked instead of ending the call, so they are still logged.
HResult D3DCoreObject::CreateDeviceCore(uint32_t adapter, D3DDevType type, uint32_t behaviourFlags,
                                        const D3DPresentation& presentation, HResult checked, const char* call,
                                        D3DCoreDevice** out)
{
    HResult r = D3D_OK;
    if (mSetup.mInjection->TakeFailure("CreateDevice", r)) {
    } else if (checked != D3D_OK) {
        r = checked;
    } else if (adapter != D3DADAPTER_DEFAULT || type != D3DDEVTYPE_HAL) {
        r = D3DERR_INVALIDCALL;
    } else {
        r = D3DCoreDevice::Create(*this, mVersion, mSetup, behaviourFlags, presentation, out);
    }
    if (mSetup.mLog)
        mSetup.mLog->Add(std::string(call) + (r == D3D_OK ? "=device" : std::string("->") + D3DResultName(r)));
    return r;
}

template <class Parameters, class Device>
HResult D3DCoreObject::CreateDeviceFor(uint32_t adapter, D3DDevType type, void* focusWindow, uint32_t behaviourFlags,
                                       Parameters* parameters, Device** device)
{
    // This return comes before everything else, so it writes no log line and uses up no injected
    // failure.
    if (device == nullptr)
        return D3DERR_INVALIDCALL;
    D3DPresentation p;
    const HResult checked = parameters == nullptr ? D3DERR_INVALIDCALL : ReadPresentation(*parameters, focusWindow, p);
    // The longest text, "CreateDevice(4294967295,0xffffffff)", has 35 characters, so 64 bytes hold
    // it with its terminator.
    char call[64];
    std::snprintf(call, sizeof(call), "CreateDevice(%u,0x%x)", adapter, behaviourFlags);
    // Starts as null so that a call refused before D3DCoreDevice::Create still gives the caller a
    // null device.
    D3DCoreDevice* made = nullptr;
    const HResult r = CreateDeviceCore(adapter, type, behaviourFlags, p, checked, call, &made);
    *device = made;
    return r;
}

HResult D3DCoreObject::CreateDevice(uint32_t adapter, D3DDevType type, void* focusWindow, uint32_t behaviourFlags,
                                    D3DPresentParameters9* parameters, IDirect3DDevice9** device)
{
    return CreateDeviceFor(adapter, type, focusWindow, behaviourFlags, parameters, device);
}

HResult D3DCoreObject::CreateDevice(uint32_t adapter, D3DDevType type, void* focusWindow, uint32_t behaviourFlags,
                                    D3DPresentParameters8* parameters, IDirect3DDevice8** device)
{
    return CreateDeviceFor(adapter, type, focusWindow, behaviourFlags, parameters, device);
}

IDirect3D9* CreateDirect3D9(const D3DSetup& setup)
{
    return new D3DCoreObject(9, setup);
}

IDirect3D8* CreateDirect3D8(const D3DSetup& setup)
{
    return new D3DCoreObject(8, setup);
}

// A wrong SDK version gives null and makes no object. Otherwise the object copies the library
// setup of this moment, and a later SetLibraryD3DSetup does not replace that copy.
IDirect3D9* Direct3DCreate9(unsigned sdkVersion)
{
    return sdkVersion == D3D9_SDK_VERSION ? CreateDirect3D9(GetLibraryD3DSetup()) : nullptr;
}

IDirect3D8* Direct3DCreate8(unsigned sdkVersion)
{
    return sdkVersion == D3D8_SDK_VERSION ? CreateDirect3D8(GetLibraryD3DSetup()) : nullptr;
}

namespace {

// The two libraries exist only where OpenGL does: the devices draw through it.
struct Direct3DLibraries {
    Direct3DLibraries()
    {
        if (!IsOpenGlAvailable())
            return;
        // The function pointer is stored under the common EntryPoint type, so a caller must cast
        // it back to the function's own signature before calling it.
        RegisterLibrary("d3d9.dll", {{"Direct3DCreate9", reinterpret_cast<EntryPoint>(&Direct3DCreate9)}});
        RegisterLibrary("d3d8.dll", {{"Direct3DCreate8", reinterpret_cast<EntryPoint>(&Direct3DCreate8)}});
    }
};
// Exists for its constructor, which registers the libraries during static initialisation.
const Direct3DLibraries gDirect3DLibraries;

} // namespace

} // namespace Mivo::Platform
