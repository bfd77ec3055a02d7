// The controls of our Direct3D stand-in: injection, the call log, the library setup and the live counts.
#include "platform/D3DStandIn.h"

#include <atomic>

#include "platform/CallFilter.h"
#include "platform/GlApi.h"

namespace Mivo::Platform {

// ---- D3DInjection ----

void D3DInjection::FailNext(const std::string& operation, int count, HResult result)
{
    std::lock_guard<std::mutex> guard(mLock);
    // A new request replaces the old one for that operation; counts do not add up. Asking for 2
    // and then for 1 leaves one failure, and zero or less disarms it.
    if (count <= 0)
        mFailures.erase(operation);
    else
        mFailures[operation] = Failure{count, result};
    UpdateFlags();
}

void D3DInjection::LoseDevice(int lostAnswers)
{
    std::lock_guard<std::mutex> guard(mLock);
    // Negative requests become 0 because -1 is the mark for no loss pending. Zero is still an
    // armed loss.
    mPendingLoss = lostAnswers < 0 ? 0 : lostAnswers;
    UpdateFlags();
}

void D3DInjection::OverrideCaps(const D3DCapsOverride& caps)
{
    std::lock_guard<std::mutex> guard(mLock);
    mCaps = caps;
    UpdateFlags();
}

// Needs no UpdateFlags, as neither flag depends on the padding.
void D3DInjection::PadPitches(int bytes)
{
    std::lock_guard<std::mutex> guard(mLock);
    mPitchPadding = bytes < 0 ? 0 : bytes;
}

void D3DInjection::Clear()
{
    std::lock_guard<std::mutex> guard(mLock);
    mFailures.clear();
    mPendingLoss = -1;
    mCaps = D3DCapsOverride();
    mPitchPadding = 0;
    UpdateFlags();
}

// Call with mLock held, after any change to the failures, the pending loss or the caps override.
// Both flags are worked out afresh from that state, and being atomic they can be read without the
// lock.
void D3DInjection::UpdateFlags()
{
    mArmed.store(!mFailures.empty() || mPendingLoss >= 0, std::memory_order_release);
    // These tests must match the values ApplyOverride acts on; -1 is the unset state of
    // mNonPowerOfTwo.
    mCapsOverridden.store(mCaps.mMaxTextureSize > 0 || mCaps.mStages > 0 || mCaps.mNonPowerOfTwo != -1,
                          std::memory_order_release);
}

// Uses up one armed failure for the operation. With a count of 2, the first call leaves 1 and the
// second erases the entry. When nothing is armed it returns false and leaves result untouched.
bool D3DInjection::TakeFailure(const std::string& operation, HResult& result)
{
    std::lock_guard<std::mutex> guard(mLock);
    auto it = mFailures.find(operation);
    if (it == mFailures.end())
        return false;
    // Read before the erase below, which makes the iterator invalid.
    result = it->second.mResult;
    if (--it->second.mCount <= 0)
        mFailures.erase(it);
    UpdateFlags();
    return true;
}

// Hands out a pending loss once, then disarms it. The return value must be checked, since
// lostAnswers can be 0 for a real loss and is not written when there is none.
bool D3DInjection::TakeLoss(int& lostAnswers)
{
    std::lock_guard<std::mutex> guard(mLock);
    if (mPendingLoss < 0)
        return false;
    lostAnswers = mPendingLoss;
    mPendingLoss = -1;
    UpdateFlags();
    return true;
}

D3DCapsOverride D3DInjection::GetCapsOverride() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mCaps;
}

int D3DInjection::GetPitchPadding() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mPitchPadding;
}

// ---- D3DCallLog ----

std::vector<std::string> D3DCallLog::GetLines() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mLines;
}

// The locking is left to the other GetLines. Taking mLock here as well would deadlock, as it is
// not recursive, and the filter can work on the copy without holding up Add.
std::vector<std::string> D3DCallLog::GetLines(const std::vector<std::string>& names) const
{
    return FilterCalls(GetLines(), names);
}

std::vector<D3DCallLog::Draw> D3DCallLog::GetDraws() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mDraws;
}

void D3DCallLog::Clear()
{
    // One lock covers both lists, so no reader finds one cleared and the other not between two
    // steps of this call.
    std::lock_guard<std::mutex> guard(mLock);
    mLines.clear();
    mDraws.clear();
}

void D3DCallLog::Add(std::string line)
{
    std::lock_guard<std::mutex> guard(mLock);
    mLines.push_back(std::move(line));
}

void D3DCallLog::AddDraw(Draw draw)
{
    std::lock_guard<std::mutex> guard(mLock);
    mDraws.push_back(std::move(draw));
}

// ---- library setup ----

namespace {

// mSetup counts only while mChanged is true. The default injection is made once and kept through
// every set and reset, so pointers to it stay useful.
struct LibrarySetup {
    std::mutex mLock;
    std::shared_ptr<D3DInjection> mDefaultInjection = std::make_shared<D3DInjection>();
    D3DSetup mSetup;
    bool mChanged = false;
};

LibrarySetup& GetLibrarySetup()
{
    // Made at the first call, so code running during static initialisation can use it whatever the
    // order of the source files.
    static LibrarySetup setup;
    return setup;
}

// One counter for each D3DKind, indexed by its value. A new kind needs a larger array and a line
// in GetD3DLiveCounts.
std::atomic<int> gLive[4];

} // namespace

// Returns the setup given to SetLibraryD3DSetup if there is one. Otherwise it builds one from the
// game's OpenGL functions and the default injection, with no log set here. Objects made from that
// default share one injection, so a failure armed there is taken by whichever asks first.
D3DSetup GetLibraryD3DSetup()
{
    LibrarySetup& s = GetLibrarySetup();
    std::lock_guard<std::mutex> guard(s.mLock);
    if (s.mChanged)
        return s.mSetup;
    D3DSetup setup;
    setup.mGl = &GetGameGlApi();
    setup.mInjection = s.mDefaultInjection;
    return setup;
}

// Replaces the default as a whole; nothing is merged. If the setup has no injection, each
// D3DCoreObject makes a private one, which GetLibraryD3DInjection does not reach.
void SetLibraryD3DSetup(const D3DSetup& setup)
{
    LibrarySetup& s = GetLibrarySetup();
    std::lock_guard<std::mutex> guard(s.mLock);
    s.mSetup = setup;
    s.mChanged = true;
}

// Drops the library's hold on the objects in the replaced setup. Failures armed in the default
// injection stay armed until they are taken or its Clear is called.
void ResetLibraryD3DSetup()
{
    LibrarySetup& s = GetLibrarySetup();
    std::lock_guard<std::mutex> guard(s.mLock);
    s.mSetup = D3DSetup();
    s.mChanged = false;
}

// Returns the default injection even while another setup is in force, and objects made from that
// setup may not listen to it.
std::shared_ptr<D3DInjection> GetLibraryD3DInjection()
{
    LibrarySetup& s = GetLibrarySetup();
    std::lock_guard<std::mutex> guard(s.mLock);
    return s.mDefaultInjection;
}

// ---- live counts ----

void CountD3DObject(D3DKind kind, int delta)
{
    gLive[int(kind)] += delta;
}

// Each counter is read on its own, so the four numbers may not belong to one moment while other
// threads make or free objects.
D3DLiveCounts GetD3DLiveCounts()
{
    D3DLiveCounts counts;
    counts.mDirect3D = gLive[int(D3DKind::Direct3D)];
    counts.mDevices = gLive[int(D3DKind::Device)];
    counts.mTextures = gLive[int(D3DKind::Texture)];
    counts.mSurfaces = gLive[int(D3DKind::Surface)];
    return counts;
}

// ---- names ----

const char* D3DResultName(HResult hr)
{
    switch (hr) {
    case D3D_OK: return "OK";
    case D3DERR_DEVICENOTRESET: return "DEVICENOTRESET";
    case D3DERR_DEVICELOST: return "DEVICELOST";
    case D3DERR_INVALIDCALL: return "INVALIDCALL";
    case D3DERR_NOTAVAILABLE: return "NOTAVAILABLE";
    case D3DERR_NOTFOUND: return "NOTFOUND";
    case D3DERR_OUTOFVIDEOMEMORY: return "OUTOFVIDEOMEMORY";
    // Any code without a case above reads as FAILED, even a success code other than D3D_OK.
    default: return "FAILED";
    }
}

// The returned names are string literals, so callers may keep the pointer and must not free it.
// Unlisted formats give "?", never null, so the result can be joined into a log line.
const char* D3DFormatName(uint32_t format)
{
    switch (format) {
    case D3DFMT_UNKNOWN: return "UNKNOWN";
    case D3DFMT_A8R8G8B8: return "A8R8G8B8";
    case D3DFMT_X8R8G8B8: return "X8R8G8B8";
    case D3DFMT_D24S8: return "D24S8";
    case D3DFMT_D16: return "D16";
    case D3DFMT_DXT5: return "DXT5";
    default: return "?";
    }
}

const char* D3DPoolName(uint32_t pool)
{
    switch (pool) {
    case D3DPOOL_DEFAULT: return "DEFAULT";
    case D3DPOOL_MANAGED: return "MANAGED";
    case D3DPOOL_SYSTEMMEM: return "SYSTEMMEM";
    default: return "?";
    }
}

} // namespace Mivo::Platform
