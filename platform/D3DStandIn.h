// How our Direct3D stand-in is made and watched: what it draws through, injected failures and loss, capability
// overrides, padded pitches, the call log and the counts of live objects.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Direct3DTypes.h"

namespace Mivo::Platform {

class GlApi;
class IDirect3D9;
class IDirect3D8;

// Capabilities a test imposes over what the OpenGL context offers. Zero or -1: keep the context's.
struct D3DCapsOverride {
    int mMaxTextureSize = 0;
    int mStages = 0;
    // 1: any size; 0: powers of two only; -1: as the context says.
    int mNonPowerOfTwo = -1;
};

// Failures and loss a test asks for. An injected failure answers its result and does nothing else.
class D3DInjection {
public:
    // The next count calls of the named operation ("CreateDevice", "CreateTexture", "LockRect", "EndScene",
    // "Reset", or "ResetFullscreen" for a Reset to full screen ...) answer result.
    void FailNext(const std::string& operation, int count, HResult result);
    // The device is lost: TestCooperativeLevel answers DEVICELOST lostAnswers times, then DEVICENOTRESET
    // until a Reset succeeds.
    void LoseDevice(int lostAnswers);
    void OverrideCaps(const D3DCapsOverride& caps);
    // Bytes added to the pitch of every surface made from now on.
    void PadPitches(int bytes);
    // Forgets everything above.
    void Clear();

    // For the device. Armed while a failure or a loss waits; unarmed, a device looks nothing up.
    bool IsArmed() const { return mArmed.load(std::memory_order_acquire); }
    bool HasCapsOverride() const { return mCapsOverridden.load(std::memory_order_acquire); }
    bool TakeFailure(const std::string& operation, HResult& result);
    bool TakeLoss(int& lostAnswers);
    D3DCapsOverride GetCapsOverride() const;
    int GetPitchPadding() const;

private:
    struct Failure {
        int mCount = 0;
        HResult mResult = D3D_OK;
    };

    // Under the lock, after every change.
    void UpdateFlags();

    mutable std::mutex mLock;
    std::atomic<bool> mArmed{false};
    std::atomic<bool> mCapsOverridden{false};
    std::map<std::string, Failure> mFailures;
    int mPendingLoss = -1;
    D3DCapsOverride mCaps;
    int mPitchPadding = 0;
};

// One line per call ("SetRenderState(SRCBLEND,5)", "CreateTexture(64,64,1,0,A8R8G8B8,MANAGED)=tex1",
// "EndScene()->DEVICELOST"), and the vertices of every draw.
class D3DCallLog {
public:
    struct Draw {
        D3DPrimitiveType mType = D3DPT_TRIANGLELIST;
        uint32_t mPrimitiveCount = 0;
        uint32_t mStride = 0;
        uint32_t mFvf = 0;
        std::vector<uint8_t> mVertices;
    };

    std::vector<std::string> GetLines() const;
    // The lines whose call name (the text before the '(') is one of names, in order.
    std::vector<std::string> GetLines(const std::vector<std::string>& names) const;
    std::vector<Draw> GetDraws() const;
    void Clear();

    void Add(std::string line);
    void AddDraw(Draw draw);

private:
    // Under the lock, after every change.
    void UpdateFlags();

    mutable std::mutex mLock;
    std::atomic<bool> mArmed{false};
    std::atomic<bool> mCapsOverridden{false};
    std::vector<std::string> mLines;
    std::vector<Draw> mDraws;
};

// What a Direct3D object is made with.
struct D3DSetup {
    // The OpenGL the devices draw through; null makes the recording fake, which draws nothing.
    GlApi* mGl = nullptr;
    // Never null once made: a setup without one gets a fresh injection.
    std::shared_ptr<D3DInjection> mInjection;
    // Calls are written here when set.
    std::shared_ptr<D3DCallLog> mLog;
};

// The setup of the library table's "Direct3DCreate9" and "Direct3DCreate8": the machine's OpenGL and the
// shared injection, unless a test installs another (and puts it back with ResetLibraryD3DSetup).
D3DSetup GetLibraryD3DSetup();
void SetLibraryD3DSetup(const D3DSetup& setup);
void ResetLibraryD3DSetup();
// The injection of the default library setup.
std::shared_ptr<D3DInjection> GetLibraryD3DInjection();

// Objects made directly with a setup (tests; the recording fake).
IDirect3D9* CreateDirect3D9(const D3DSetup& setup);
IDirect3D8* CreateDirect3D8(const D3DSetup& setup);

// Live objects by kind, over the whole process. The back buffer and its depth surface count as surfaces while
// their device lives; a texture's level surfaces count with the texture.
struct D3DLiveCounts {
    int mDirect3D = 0;
    int mDevices = 0;
    int mTextures = 0;
    int mSurfaces = 0;

    bool operator==(const D3DLiveCounts& o) const
    {
        return mDirect3D == o.mDirect3D && mDevices == o.mDevices && mTextures == o.mTextures &&
               mSurfaces == o.mSurfaces;
    }
    bool operator!=(const D3DLiveCounts& o) const { return !(*this == o); }
};
D3DLiveCounts GetD3DLiveCounts();
// For the stand-in's own classes: one more (delta 1) or one fewer (-1) live object of a kind.
enum class D3DKind { Direct3D, Device, Texture, Surface };
void CountD3DObject(D3DKind kind, int delta);

// Names used in log lines.
const char* D3DResultName(HResult hr);
const char* D3DFormatName(uint32_t format);
const char* D3DPoolName(uint32_t pool);

} // namespace Mivo::Platform
