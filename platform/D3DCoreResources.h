// Textures and surfaces of our Direct3D stand-in, one class each for both shapes. They keep their pixels in
// memory where Direct3D lets a caller lock them, and leave the rules (locks, formats, OpenGL) to their device.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Direct3D8.h"
#include "platform/Direct3D9.h"

namespace Mivo::Platform {

class D3DCoreDevice;
class D3DCoreSurface;

// True for the block-compressed formats.
bool IsBlockFormat(uint32_t format);
// Bytes of one row of pixels (or of 4 x 4 blocks) of a surface w pixels wide, without padding.
int TightPitch(uint32_t format, int width);
// Rows of pixels (or of blocks) of a surface h pixels high.
int RowCount(uint32_t format, int height);

// Memory handed out zeroed by the system: a large level's fresh pages are cleared as they are first written (a
// slice at a time as a loader fills it), not all at once by a pass over the whole when it is made.
template <class T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept
    {
    }
    T* allocate(size_t n)
    {
        void* p = std::calloc(n, sizeof(T));
        if (p == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) noexcept { std::free(p); }
    // Value-initialised elements keep the zeros they came with.
    template <class U>
    void construct(U*) noexcept
    {
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const ZeroedAllocator<U>&) const noexcept
    {
        return false;
    }
};
using LevelBytes = std::vector<uint8_t, ZeroedAllocator<uint8_t>>;

// One level of pixels: its memory copy, its lock, and the OpenGL objects that hold it on the device's context.
struct D3DLevel {
    D3DFormat mFormat = D3DFMT_UNKNOWN;
    int mWidth = 0;
    int mHeight = 0;
    // Empty when the level lives on the device only (render targets and depth surfaces of an OpenGL device).
    LevelBytes mBytes;
    int mPitch = 0;
    bool mMemoryOnFirstUse = false;
    bool mLocked = false;
    bool mLockedReadOnly = false;
    // Grows with every unlock that may have written.
    uint64_t mVersion = 1;
    // The rows (of pixels, or of blocks) a lock may write: the locked rectangle's.
    int mLockedTop = 0;
    int mLockedBottom = 0;
    // Rows written since OpenGL's copy was last sent to: [mDirtyTop, mDirtyBottom), none when equal.
    int mDirtyTop = 0;
    int mDirtyBottom = 0;

    // OpenGL names (0: none yet) and what was last sent for them.
    unsigned mGlTexture = 0;
    unsigned mGlFramebuffer = 0;
    unsigned mGlRenderbuffer = 0;
    unsigned mGlAttachedDepth = 0;
    // Whether OpenGL's copy has its storage, and how many of its first rows hold what memory held when they
    // were sent: a level may go in parts, from the top down.
    bool mGlStored = false;
    int mGlRows = 0;
    int mGlMinFilter = -1;
    int mGlMagFilter = -1;
    int mGlWrapS = -1;
    int mGlWrapT = -1;

    // Memory of the level's size and format, zeroed, rows padded by extra bytes.
    void Allocate(int padding);
    bool HasMemory() const { return !mBytes.empty(); }
    // A managed level gets its memory at its first lock or copy into it: until then it holds zeros, which
    // OpenGL is sent as they are, and nothing needs a copy of them.
    void AllocateOnFirstUse(int padding)
    {
        mMemoryOnFirstUse = true;
        mPitch = TightPitch(mFormat, mWidth) + padding;
    }
    // Makes the memory of a level that gets it at first use; true when the level has memory.
    bool EnsureMemory()
    {
        if (mBytes.empty() && mMemoryOnFirstUse)
            Allocate(mPitch - TightPitch(mFormat, mWidth));
        return HasMemory();
    }
    bool HasMemoryOnFirstUse() const { return mMemoryOnFirstUse; }
    // Rows [top, bottom) changed in memory.
    void MarkWritten(int top, int bottom);
    void MarkAllWritten() { MarkWritten(0, RowCount(mFormat, mHeight)); }
    // OpenGL's copy holds every row as memory does.
    bool IsGlCopyCurrent() const;
};

// What textures and standalone surfaces share: the owning device, the reference count, pool and usage.
class D3DCoreResource {
public:
    D3DCoreResource(std::shared_ptr<D3DCoreDevice> device, std::string name, D3DPool pool, uint32_t usage);
    virtual ~D3DCoreResource();
    D3DCoreResource(const D3DCoreResource&) = delete;
    D3DCoreResource& operator=(const D3DCoreResource&) = delete;

    D3DCoreDevice& Device() const { return *mDevice; }
    const std::shared_ptr<D3DCoreDevice>& DevicePtr() const { return mDevice; }
    const std::string& Name() const { return mName; }
    D3DPool Pool() const { return mPool; }
    uint32_t Usage() const { return mUsage; }
    virtual D3DLevel& Level() = 0;

    // The caller's references: AddRef and Release are logged, Retain (a reference handed out by a call) is not.
    uint32_t AddCallerRef();
    uint32_t ReleaseCallerRef();
    void Retain();
    // References the device holds for its own bindings and targets: not logged, and not in the way of Reset.
    void RetainForDevice();
    void DropForDevice();
    // The reference a new resource starts with becomes the device's own (the back buffer, its depth surface).
    void MarkDeviceOwned() { ++mDeviceRefs; }
    // References other than the device's own.
    int OutsideRefs() const;

    // Surfaces: the texture level's surface forwards its counting to its texture.
    virtual D3DCoreResource& RefOwner() { return *this; }

protected:
    std::shared_ptr<D3DCoreDevice> mDevice;

private:
    uint32_t Drop(bool logged);

    std::string mName;
    D3DPool mPool;
    uint32_t mUsage;
    std::atomic<int> mRefs{1};
    std::atomic<int> mDeviceRefs{0};
};

class D3DCoreTexture final : public D3DCoreResource, public IDirect3DTexture9, public IDirect3DTexture8 {
public:
    D3DCoreTexture(std::shared_ptr<D3DCoreDevice> device, std::string name, D3DPool pool, uint32_t usage);
    ~D3DCoreTexture() override;

    D3DLevel& Level() override { return mLevel; }
    // The surface of level 0, made on first use and freed with the texture.
    D3DCoreSurface& LevelSurface();

    uint32_t AddRef() override { return AddCallerRef(); }
    uint32_t Release() override { return ReleaseCallerRef(); }
    uint32_t GetLevelCount() override { return 1; }
    HResult GetLevelDesc(uint32_t level, D3DSurfaceDesc* desc) override;
    HResult GetSurfaceLevel(uint32_t level, IDirect3DSurface9** surface) override;
    HResult GetSurfaceLevel(uint32_t level, IDirect3DSurface8** surface) override;
    HResult LockRect(uint32_t level, D3DLockedRect* locked, const D3DRect* rect, uint32_t flags) override;
    HResult UnlockRect(uint32_t level) override;
    void PreLoad() override;

private:
    template <class Surface>
    HResult GetSurfaceLevelFor(uint32_t level, Surface** surface);

    D3DLevel mLevel;
    std::unique_ptr<D3DCoreSurface> mSurface;
};

enum class D3DSurfaceKind { TextureLevel, BackBuffer, DepthStencil, Memory };

class D3DCoreSurface final : public D3DCoreResource, public IDirect3DSurface9, public IDirect3DSurface8 {
public:
    // A standalone surface.
    D3DCoreSurface(std::shared_ptr<D3DCoreDevice> device, std::string name, D3DSurfaceKind kind, D3DPool pool,
                   uint32_t usage);
    // The surface of a texture's level.
    explicit D3DCoreSurface(D3DCoreTexture& container);
    ~D3DCoreSurface() override;

    D3DSurfaceKind Kind() const { return mKind; }
    D3DCoreTexture* Container() const { return mContainer; }
    D3DLevel& Level() override { return mContainer != nullptr ? mContainer->Level() : mLevel; }
    D3DCoreResource& RefOwner() override
    {
        return mContainer != nullptr ? static_cast<D3DCoreResource&>(*mContainer) : *this;
    }
    // The back buffer and render-target textures' surfaces.
    bool IsRenderTarget() const;

    uint32_t AddRef() override;
    uint32_t Release() override;
    HResult GetDesc(D3DSurfaceDesc* desc) override;
    HResult LockRect(D3DLockedRect* locked, const D3DRect* rect, uint32_t flags) override;
    HResult UnlockRect() override;

private:
    D3DSurfaceKind mKind;
    D3DCoreTexture* mContainer = nullptr;
    D3DLevel mLevel;
};

} // namespace Mivo::Platform
