// Textures and surfaces of our Direct3D stand-in: reference counting and the calls they pass to their device.
#include "platform/D3DCoreResources.h"

#include <algorithm>

#include "platform/D3DCoreDevice.h"

namespace Mivo::Platform {

bool IsBlockFormat(uint32_t format)
{
    return format == D3DFMT_DXT5;
}

// Widths are rounded up to whole blocks. A width of 10 gives (10 + 3) / 4 = 3 blocks, or 48 bytes,
// in DXT5, and 40 bytes in the other layout.
int TightPitch(uint32_t format, int width)
{
    // A DXT5 block holds 4 x 4 pixels in 16 bytes.
    return IsBlockFormat(format) ? (width + 3) / 4 * 16 : width * 4;
}

// Rounds up in the same way: a DXT5 height of 10 makes 3 rows of blocks, and a height of 1 still
// makes one.
int RowCount(uint32_t format, int height)
{
    return IsBlockFormat(format) ? (height + 3) / 4 : height;
}

// Format, width and height must be set before this call. The padding is added to every row: 10 x
// 10 pixels of DXT5 with 8 bytes of padding give a pitch of 56 and 3 rows, so 168 bytes. Earlier
// contents are replaced by zeros.
void D3DLevel::Allocate(int padding)
{
    mPitch = TightPitch(mFormat, mWidth) + padding;
    mBytes = LevelBytes(size_t(mPitch) * size_t(RowCount(mFormat, mHeight)));
}

void D3DLevel::MarkWritten(int top, int bottom)
{
    // The version grows even when the range is empty, before the early return.
    ++mVersion;
    if (top >= bottom)
        return;
    // An empty range must be replaced, not merged: joining [10, 12) to the initial [0, 0) would
    // mark rows 0 to 11 as written. Two real ranges become one span that includes the gap, so [0,
    // 4) and [10, 12) give [0, 12).
    if (mDirtyTop >= mDirtyBottom) {
        mDirtyTop = top;
        mDirtyBottom = bottom;
        return;
    }
    mDirtyTop = std::min(mDirtyTop, top);
    mDirtyBottom = std::max(mDirtyBottom, bottom);
}

bool D3DLevel::IsGlCopyCurrent() const
{
    return mGlStored && mGlRows == RowCount(mFormat, mHeight) && mDirtyTop >= mDirtyBottom;
}

// ---- D3DCoreResource ----

D3DCoreResource::D3DCoreResource(std::shared_ptr<D3DCoreDevice> device, std::string name, D3DPool pool,
                                 uint32_t usage)
    : mDevice(std::move(device)), mName(std::move(name)), mPool(pool), mUsage(usage)
{
}

D3DCoreResource::~D3DCoreResource() = default;

uint32_t D3DCoreResource::AddCallerRef()
{
    const int refs = ++mRefs;
    mDevice->NoteRefCall("AddRef", mName, uint32_t(refs));
    return uint32_t(refs);
}

uint32_t D3DCoreResource::ReleaseCallerRef()
{
    return Drop(true);
}

void D3DCoreResource::Retain()
{
    ++mRefs;
}

// Raises both counters, so OutsideRefs stays the same. With 3 references of which 2 are the
// device's, it answers 1.
void D3DCoreResource::RetainForDevice()
{
    ++mRefs;
    ++mDeviceRefs;
}

void D3DCoreResource::DropForDevice()
{
    // Must come before Drop, which may destroy this resource and its counters.
    --mDeviceRefs;
    Drop(false);
}

int D3DCoreResource::OutsideRefs() const
{
    return mRefs - mDeviceRefs;
}

// Shared end of both kinds of release; logged is true for a caller's Release and false for the
// device's own. The name is logged before Destroy because it belongs to the resource, and nothing
// after Destroy may touch a member.
uint32_t D3DCoreResource::Drop(bool logged)
{
    // The device outlives this call even when the resource held its last reference.
    std::shared_ptr<D3DCoreDevice> device = mDevice;
    const int refs = --mRefs;
    if (logged)
        device->NoteRefCall("Release", mName, uint32_t(refs < 0 ? 0 : refs));
    if (refs == 0)
        device->Destroy(this);
    return uint32_t(refs < 0 ? 0 : refs);
}

// ---- D3DCoreTexture ----

D3DCoreTexture::D3DCoreTexture(std::shared_ptr<D3DCoreDevice> device, std::string name, D3DPool pool, uint32_t usage)
    : D3DCoreResource(std::move(device), std::move(name), pool, usage)
{
    CountD3DObject(D3DKind::Texture, 1);
}

D3DCoreTexture::~D3DCoreTexture()
{
    CountD3DObject(D3DKind::Texture, -1);
}

D3DCoreSurface& D3DCoreTexture::LevelSurface()
{
    // Keeps two threads from each making a surface. The mutex is recursive, so a thread that
    // already holds the device's lock can come through here.
    std::lock_guard<std::recursive_mutex> guard(Device().Mutex());
    if (!mSurface)
        mSurface = std::make_unique<D3DCoreSurface>(*this);
    return *mSurface;
}

HResult D3DCoreTexture::GetLevelDesc(uint32_t level, D3DSurfaceDesc* desc)
{
    return Device().DescribeLevel(*this, level, desc);
}

// Level 0 is the one level a texture has, so any other is refused with a null surface. Both
// outcomes are noted with the device, but a null surface argument returns before that.
template <class Surface>
HResult D3DCoreTexture::GetSurfaceLevelFor(uint32_t level, Surface** surface)
{
    if (surface == nullptr)
        return D3DERR_INVALIDCALL;
    const HResult result = level == 0 ? D3D_OK : D3DERR_INVALIDCALL;
    Device().NoteSurfaceLevel(Name(), level, result);
    *surface = nullptr;
    if (result == D3D_OK) {
        *surface = &LevelSurface();
        // The reference goes on the texture because the level's surface forwards AddRef and
        // Release to it. The caller's Release on the surface gives this one back.
        Retain();
    }
    return result;
}

HResult D3DCoreTexture::GetSurfaceLevel(uint32_t level, IDirect3DSurface9** surface)
{
    return GetSurfaceLevelFor(level, surface);
}

HResult D3DCoreTexture::GetSurfaceLevel(uint32_t level, IDirect3DSurface8** surface)
{
    return GetSurfaceLevelFor(level, surface);
}

HResult D3DCoreTexture::LockRect(uint32_t level, D3DLockedRect* locked, const D3DRect* rect, uint32_t flags)
{
    return Device().LockLevel(*this, level, locked, rect, flags);
}

HResult D3DCoreTexture::UnlockRect(uint32_t level)
{
    return Device().UnlockLevel(*this, level);
}

void D3DCoreTexture::PreLoad()
{
    Device().PreLoadLevel(*this);
}

// ---- D3DCoreSurface ----

D3DCoreSurface::D3DCoreSurface(std::shared_ptr<D3DCoreDevice> device, std::string name, D3DSurfaceKind kind,
                               D3DPool pool, uint32_t usage)
    : D3DCoreResource(std::move(device), std::move(name), pool, usage), mKind(kind)
{
    CountD3DObject(D3DKind::Surface, 1);
}

// Takes device, pool and usage from the texture, and a texture named "t" gives a surface named
// "t.0". It is not added to the live surface count, so the destructor skips the matching decrement
// when there is a container.
D3DCoreSurface::D3DCoreSurface(D3DCoreTexture& container)
    : D3DCoreResource(container.DevicePtr(), container.Name() + ".0", container.Pool(), container.Usage()),
      mKind(D3DSurfaceKind::TextureLevel), mContainer(&container)
{
}

D3DCoreSurface::~D3DCoreSurface()
{
    if (mContainer == nullptr)
        CountD3DObject(D3DKind::Surface, -1);
}

// A texture's surface qualifies through the usage copied from its texture. Depth and memory
// surfaces do not qualify, whatever their usage.
bool D3DCoreSurface::IsRenderTarget() const
{
    return mKind == D3DSurfaceKind::BackBuffer ||
           (mKind == D3DSurfaceKind::TextureLevel && (Usage() & D3DUSAGE_RENDERTARGET) != 0);
}

// For a texture's surface this counts on the texture, so a caller holding just the surface keeps
// the whole texture alive, and the log shows the texture's name.
uint32_t D3DCoreSurface::AddRef()
{
    return RefOwner().AddCallerRef();
}

uint32_t D3DCoreSurface::Release()
{
    return RefOwner().ReleaseCallerRef();
}

HResult D3DCoreSurface::GetDesc(D3DSurfaceDesc* desc)
{
    return Device().DescribeLevel(*this, 0, desc);
}

// A texture's surface returns the texture's own D3DLevel from Level(), so both share one set of
// pixels and one lock state.
HResult D3DCoreSurface::LockRect(D3DLockedRect* locked, const D3DRect* rect, uint32_t flags)
{
    return Device().LockLevel(*this, 0, locked, rect, flags);
}

HResult D3DCoreSurface::UnlockRect()
{
    return Device().UnlockLevel(*this, 0);
}

} // namespace Mivo::Platform
