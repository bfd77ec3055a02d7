// D3DCoreObject: the Direct3D object of our stand-in in both shapes; it makes devices and reports the
// capabilities of the OpenGL context its latest device took.
#pragma once

#include <atomic>
#include <mutex>

#include "platform/D3DCoreDevice.h"
#include "platform/D3DStandIn.h"
#include "platform/Direct3D8.h"
#include "platform/Direct3D9.h"

namespace Mivo::Platform {

class D3DCoreObject final : public IDirect3D9, public IDirect3D8 {
public:
    // version: 9 or 8.
    D3DCoreObject(int version, const D3DSetup& setup);
    ~D3DCoreObject() override;

    uint32_t AddRef() override;
    uint32_t Release() override;
    HResult CreateDevice(uint32_t adapter, D3DDevType type, void* focusWindow, uint32_t behaviourFlags,
                         D3DPresentParameters9* parameters, IDirect3DDevice9** device) override;
    HResult CreateDevice(uint32_t adapter, D3DDevType type, void* focusWindow, uint32_t behaviourFlags,
                         D3DPresentParameters8* parameters, IDirect3DDevice8** device) override;
    HResult GetDeviceCaps(uint32_t adapter, D3DDevType type, D3DCaps* caps) override;

    const D3DSetup& Setup() const { return mSetup; }
    // The context's own limits, before any override; defaults until a device has made its context.
    D3DCaps ContextCaps() const;
    void SetContextCaps(const D3DCaps& caps);
    // The context's limits with the injection's overrides.
    D3DCaps ApplyOverride(D3DCaps caps) const;

private:
    template <class Parameters, class Device>
    HResult CreateDeviceFor(uint32_t adapter, D3DDevType type, void* focusWindow, uint32_t behaviourFlags,
                            Parameters* parameters, Device** device);
    HResult CreateDeviceCore(uint32_t adapter, D3DDevType type, uint32_t behaviourFlags,
                             const D3DPresentation& presentation, HResult checked, const char* call,
                             D3DCoreDevice** out);

    int mVersion;
    D3DSetup mSetup;
    std::atomic<int> mRefs{1};
    mutable std::mutex mLock;
    D3DCaps mContextCaps;
};

} // namespace Mivo::Platform
