// Our Direct3D stand-in without a display: both shapes, as the recording fake and over the recording OpenGL,
// held to the same rules: Reset and what blocks it, device loss, locks, scenes, injected failures, the call
// log, capability overrides, one resource script with equal results, and textures handled on a loader thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "graphics/Renderer.h"
#include "graphics/RendererChoice.h"
#include "platform/D3DCoreDevice.h"
#include "platform/D3DCoreResources.h"
#include "platform/LibraryTable.h"
#include "support/D3DResourceScript.h"
#include "support/D3DShapes.h"
#include "support/GlRecordingApi.h"
#include "support/ThreadCheckedGlApi.h"

namespace Mivo::Platform {

// GoogleTest finds this by argument-dependent lookup, which is why it sits in Mivo::Platform and
// not with the tests. When TearDown's comparison fails, the message then shows the four counts by
// name.
void PrintTo(const D3DLiveCounts& c, std::ostream* os)
{
    *os << "{direct3d " << c.mDirect3D << ", devices " << c.mDevices << ", textures " << c.mTextures << ", surfaces "
        << c.mSurfaces << "}";
}

} // namespace Mivo::Platform

namespace Mivo::D3DTest {
namespace {

// Decides what SetUp puts into D3DSetup::mGl: nothing for Fake, the fixture's recorder for Gl.
enum class Backend { Fake, Gl };

// A typed test takes a single type parameter, so the shape and the back end are folded into one
// type. Tests read the back end through TypeParam::kBackend when their expectations depend on it.
template <class S, Backend B>
struct Kind {
    using Shape = S;
    static constexpr Backend kBackend = B;
};

// Any non-null window does for the fake and the recording OpenGL.
void* StandInWindow()
{
    // Static, so each call gives the same address. The Reset test relies on that: it uses the
    // address of another static as a window that must differ from this one.
    static int window;
    return &window;
}

// A device of one shape over one back end, with its injection and log; everything is released afterwards
// and the live counts must be back where they were.
template <class K>
class D3DDeviceTest : public ::testing::Test {
protected:
    using Shape = typename K::Shape;
    using Device = typename Shape::Device;
    using Texture = typename Shape::Texture;
    using Surface = typename Shape::Surface;

    void SetUp() override
    {
        // Taken before anything is created. TearDown compares against this snapshot and not
        // against zero, so objects that were alive before the test do not disturb the check.
        mBefore = GetD3DLiveCounts();
        D3DSetup setup;
        // A null mGl selects the recording fake; otherwise the device makes its OpenGL calls on
        // the fixture's recorder.
        setup.mGl = K::kBackend == Backend::Gl ? &mGl : nullptr;
        // The injection and the log are shared with the device, so a test can arm failures, pad
        // pitches or clear the log long after the device was made.
        setup.mInjection = mInjection;
        setup.mLog = mLog;
        mD3D = Shape::Make(setup);
        // The 64 x 32 back buffer comes back in several expectations: the viewport after Reset,
        // the number of pixels read back, and the "TexImage2D(0,64,32,0)" that the upload tests
        // filter out.
        mParams = Shape::MakeParams(StandInWindow(), 64, 32);
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, so
        // TearDown has to cope with a null mDevice.
        ASSERT_EQ(Shape::CreateDevice(mD3D, StandInWindow(), mParams, &mDevice), D3D_OK);
    }

    void TearDown() override
    {
        // The storage test has already released mDevice in its body, so a second SafeRelease on
        // the same pointer must do no harm.
        SafeRelease(mDevice);
        SafeRelease(mD3D);
        // Covers what the test made as well as the device. A test must therefore release its own
        // textures and surfaces before it ends, or it fails here even if its body passed.
        EXPECT_EQ(GetD3DLiveCounts(), mBefore);
    }

    Texture* MakeTexture(int w, int h, uint32_t usage = 0, D3DFormat format = D3DFMT_A8R8G8B8,
                         D3DPool pool = D3DPOOL_MANAGED)
    {
        Texture* t = nullptr;
        // ASSERT_EQ cannot be used in a function that returns a value, so a failed creation is
        // reported and the pointer is still returned. The caller may then hold null.
        EXPECT_EQ(Shape::CreateTexture(mDevice, w, h, usage, format, pool, &t), D3D_OK);
        return t;
    }

    // Fills a 32-bit texture with value(x, y) through a lock.
    template <class Fn>
    void Fill(Texture* t, int w, int h, Fn value)
    {
        D3DLockedRect locked;
        // A failed ASSERT leaves Fill alone, not the test that called it. The caller goes on with
        // the texture unfilled.
        ASSERT_EQ(t->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // Rows are stepped by the pitch the lock reported and not by w * 4. With a padding of 12
        // and a width of 5 the pitch is 32, so row 1 begins at byte 32 and not at byte 20.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch)[x] = value(x, y);
        ASSERT_EQ(t->UnlockRect(0), D3D_OK);
    }

    HResult Reset() { return mDevice->Reset(&mParams); }

    // One textured triangle in a scene of its own.
    void DrawWith(Texture* texture)
    {
        // Six floats make one vertex, which gives the stride of 24 bytes passed to the draw. The
        // scenes test shows that 20 is refused for this same format.
        const float triangle[3][6] = {{0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 1, 0}, {0, 1, 0, 0, 0, 1}};
        ASSERT_EQ(Shape::SetVertexFormat(mDevice, 0x142), D3D_OK);
        // The texture stays bound after the function returns. Callers therefore set stage 0 to
        // null before they release a texture drawn this way.
        mDevice->SetTexture(0, texture);
        ASSERT_EQ(mDevice->BeginScene(), D3D_OK);
        EXPECT_EQ(mDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, 24), D3D_OK);
        // Over OpenGL a draw may wait in a batch until the scene ends, so closing the scene here
        // is what lets callers look for its uploads straight away.
        ASSERT_EQ(mDevice->EndScene(), D3D_OK);
    }

    // Present for the Fake kinds too, where no device is given it and it records nothing. As a
    // member it outlives the device, which still needs it in TearDown to delete its OpenGL
    // objects.
    GlRecordingApi mGl;
    std::shared_ptr<D3DInjection> mInjection = std::make_shared<D3DInjection>();
    std::shared_ptr<D3DCallLog> mLog = std::make_shared<D3DCallLog>();
    typename Shape::Object* mD3D = nullptr;
    Device* mDevice = nullptr;
    // Kept after creation because Reset is given the same parameters again. Tests that want a
    // different window or full screen change a copy.
    typename Shape::Params mParams;
    D3DLiveCounts mBefore;
};

using Kinds = ::testing::Types<Kind<Shape9, Backend::Fake>, Kind<Shape8, Backend::Fake>, Kind<Shape9, Backend::Gl>,
                               Kind<Shape8, Backend::Gl>>;
// Each TYPED_TEST below is compiled and run for these four kinds. The fixture is a dependent base
// class there, so its members need this-> and its types are reached through TestFixture.
TYPED_TEST_SUITE(D3DDeviceTest, Kinds);

TYPED_TEST(D3DDeviceTest, ResetWaitsForDefaultPoolResourcesThenRestoresDefaults)
{
    using Shape = typename TestFixture::Shape;
    typename TestFixture::Device* d = this->mDevice;
    auto* managed = this->MakeTexture(4, 4);
    this->Fill(managed, 4, 4, [](int x, int y) { return 0xFF000000u | uint32_t(y * 4 + x); });
    // SRCBLEND, LIGHTING, the COLOROP of stage 1 and the filters of stage 0 are moved away from
    // the values expected after Reset, so those checks pass only if Reset really puts the defaults
    // back.
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_LIGHTING, 0);
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    Shape::SetFilters(d, 0, D3DTEXF_LINEAR);
    d->SetTexture(0, managed);

    // The device stays on its window.
    typename Shape::Params elsewhere = this->mParams;
    // A second static has an address of its own, so it is non-null like the first window and
    // differs from it.
    static int otherWindow;
    elsewhere.deviceWindow = &otherWindow;
    EXPECT_EQ(d->Reset(&elsewhere), D3DERR_INVALIDCALL);

    // Each of these keeps Reset refused until it is released.
    auto* target = this->MakeTexture(64, 64, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    EXPECT_EQ(this->Reset(), D3DERR_INVALIDCALL);
    // A refused Reset is not without effect: the device now answers that it needs a reset, and
    // goes on doing so until the accepted Reset further down.
    EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    SafeRelease(target);
    typename TestFixture::Surface* depth = nullptr;
    ASSERT_EQ(Shape::CreateDepth(d, 64, 64, &depth), D3D_OK);
    EXPECT_EQ(this->Reset(), D3DERR_INVALIDCALL);
    SafeRelease(depth);
    typename TestFixture::Surface* back = nullptr;
    // The back buffer belongs to the device, yet holding a reference to it blocks Reset just as a
    // surface the caller created does. The device's own depth surface is tried the same way
    // afterwards.
    ASSERT_EQ(Shape::GetRenderTarget(d, &back), D3D_OK);
    EXPECT_EQ(this->Reset(), D3DERR_INVALIDCALL);
    SafeRelease(back);
    ASSERT_EQ(d->GetDepthStencilSurface(&depth), D3D_OK);
    EXPECT_EQ(this->Reset(), D3DERR_INVALIDCALL);
    SafeRelease(depth);
    // A render target the caller released but the device still has bound does not block it.
    target = this->MakeTexture(64, 64, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    d->SetTexture(1, target);
    // The device's binding at stage 1 is now all that is left of this texture. Reset has to drop
    // that binding, and the texture with it, before it can succeed.
    SafeRelease(target);

    ASSERT_EQ(this->Reset(), D3D_OK);
    EXPECT_EQ(d->TestCooperativeLevel(), D3D_OK);
    // One more texture than before the test: the managed one. The render target bound at stage 1
    // went away with the Reset.
    EXPECT_EQ(GetD3DLiveCounts().mTextures, this->mBefore.mTextures + 1);

    uint32_t v = 0;
    d->GetRenderState(D3DRS_SRCBLEND, &v);
    EXPECT_EQ(v, uint32_t(D3DBLEND_ONE));
    d->GetRenderState(D3DRS_DESTBLEND, &v);
    EXPECT_EQ(v, uint32_t(D3DBLEND_ZERO));
    d->GetRenderState(D3DRS_LIGHTING, &v);
    EXPECT_EQ(v, 1u);
    d->GetRenderState(D3DRS_ALPHAFUNC, &v);
    EXPECT_EQ(v, uint32_t(D3DCMP_ALWAYS));
    // Stage 0 starts out modulating while the later stages start out disabled, so the two stages
    // are checked against different defaults.
    d->GetTextureStageState(0, D3DTSS_COLOROP, &v);
    EXPECT_EQ(v, uint32_t(D3DTOP_MODULATE));
    d->GetTextureStageState(1, D3DTSS_COLOROP, &v);
    EXPECT_EQ(v, uint32_t(D3DTOP_DISABLE));
    Shape::GetFilter(d, 0, &v);
    EXPECT_EQ(v, uint32_t(D3DTEXF_POINT));
    // After Reset the viewport covers the whole 64 x 32 back buffer again.
    D3DViewport viewport;
    d->GetViewport(&viewport);
    EXPECT_EQ(viewport.width, 64u);
    EXPECT_EQ(viewport.height, 32u);

    // The managed texture kept its pixels.
    D3DLockedRect locked;
    ASSERT_EQ(managed->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch)[x],
                      0xFF000000u | uint32_t(y * 4 + x));
    managed->UnlockRect(0);
    SafeRelease(managed);
}

TYPED_TEST(D3DDeviceTest, InjectedLossAnswersLostThenNotResetUntilReset)
{
    using Shape = typename TestFixture::Shape;
    typename TestFixture::Device* d = this->mDevice;
    // Asks for two lost answers. Only TestCooperativeLevel uses them up: it says lost once here
    // and once after the scene, then asks for a reset, while the Reset and Present in between also
    // answer lost without counting.
    this->mInjection->LoseDevice(2);
    EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(d->Reset(&this->mParams), D3DERR_DEVICELOST);
    EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    // Everything else goes on and draws nothing.
    EXPECT_EQ(d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1), D3D_OK);
    EXPECT_EQ(d->BeginScene(), D3D_OK);
    EXPECT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0), D3D_OK);
    const float line[2][4] = {{0, 0, 0, 0}, {1, 1, 0, 0}};
    EXPECT_EQ(Shape::SetVertexFormat(d, 0x42), D3D_OK);
    EXPECT_EQ(d->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, 16), D3D_OK);
    EXPECT_EQ(d->EndScene(), D3D_OK);
    EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // Present goes on reporting the device as lost although TestCooperativeLevel already says it
    // can be reset. Only a successful Reset brings both back to OK.
    EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(d->Reset(&this->mParams), D3D_OK);
    EXPECT_EQ(d->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    // A loss of no lost answers asks for a Reset at once.
    this->mInjection->LoseDevice(0);
    EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(d->Reset(&this->mParams), D3D_OK);
}

TYPED_TEST(D3DDeviceTest, LocksFollowPoolsBlocksAndPairs)
{
    using Shape = typename TestFixture::Shape;
    typename TestFixture::Device* d = this->mDevice;
    D3DLockedRect locked;

    auto* target = this->MakeTexture(16, 16, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    auto* plain = this->MakeTexture(16, 16, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    // Neither texture of the default pool can be locked, render target or not. The depth surface
    // and the back buffer below are refused in the same way.
    EXPECT_EQ(target->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(plain->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    typename TestFixture::Surface* surface = nullptr;
    ASSERT_EQ(Shape::CreateDepth(d, 16, 16, &surface), D3D_OK);
    EXPECT_EQ(surface->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
    SafeRelease(surface);
    ASSERT_EQ(Shape::GetRenderTarget(d, &surface), D3D_OK);
    EXPECT_EQ(surface->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
    SafeRelease(surface);
    SafeRelease(target);
    SafeRelease(plain);

    // DXT5: whole 4 x 4 blocks only, the pitch one row of blocks.
    auto* dxt = this->MakeTexture(16, 12, 0, D3DFMT_DXT5);
    // Rectangles are left, top, right, bottom. A DXT5 block takes 16 bytes and 16 pixels make 4
    // blocks, so a row of blocks is 64 bytes: {4,4,8,8} starts at 64 + 16 = 80 and {8,8,16,12} at
    // 2 * 64 + 32 = 160. Of the refused ones, {1,1,5,5} is off the block grid, {0,0,6,4} ends
    // inside a block, and {0,0,16,16} passes the height of 12.
    const struct {
        D3DRect rect;
        HResult result;
        int offset;
    } cases[] = {
        {{1, 1, 5, 5}, D3DERR_INVALIDCALL, 0}, {{0, 0, 8, 8}, D3D_OK, 0},   {{4, 4, 8, 8}, D3D_OK, 64 + 16},
        {{0, 0, 6, 4}, D3DERR_INVALIDCALL, 0}, {{8, 8, 16, 12}, D3D_OK, 2 * 64 + 32},
        {{0, 0, 16, 16}, D3DERR_INVALIDCALL, 0},
    };
    ASSERT_EQ(dxt->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(locked.pitch, 64);
    // The address is kept past its unlock so that the later locks can be measured against it. That
    // holds only as long as the texture's memory stays in place from one lock to the next.
    uint8_t* base = static_cast<uint8_t*>(locked.bits);
    dxt->UnlockRect(0);
    for (const auto& c : cases) {
        EXPECT_EQ(dxt->LockRect(0, &locked, &c.rect, 0), c.result) << c.rect.left << "," << c.rect.top;
        if (c.result == D3D_OK) {
            EXPECT_EQ(static_cast<uint8_t*>(locked.bits) - base, c.offset);
            dxt->UnlockRect(0);
        }
    }
    SafeRelease(dxt);

    // One lock at a time, shared by the texture and its surface; no unlock without a lock.
    auto* t = this->MakeTexture(8, 8);
    ASSERT_EQ(t->GetSurfaceLevel(0, &surface), D3D_OK);
    EXPECT_EQ(t->UnlockRect(0), D3DERR_INVALIDCALL);
    ASSERT_EQ(t->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(t->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(surface->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
    // The lock was taken through the texture and is given back through its surface. The texture's
    // own unlock is then refused, because both look at the same lock.
    EXPECT_EQ(surface->UnlockRect(), D3D_OK);
    EXPECT_EQ(t->UnlockRect(0), D3DERR_INVALIDCALL);
    // Nothing is locked at this point, so this refusal is about the level, the texture having
    // level 0 alone. The next one is about the rectangle, whose right edge of 9 passes the width
    // of 8.
    EXPECT_EQ(t->LockRect(1, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    const D3DRect outside{4, 4, 9, 8};
    EXPECT_EQ(t->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);
    SafeRelease(surface);
    SafeRelease(t);
}

TYPED_TEST(D3DDeviceTest, PaddedPitchIsWhatLocksHandOutAndHonour)
{
    using Shape = typename TestFixture::Shape;
    this->mInjection->PadPitches(12);
    auto* t = this->MakeTexture(5, 3);
    this->Fill(t, 5, 3, [](int x, int y) { return 0xFF000000u | uint32_t(y << 8 | x); });
    D3DLockedRect locked;
    // Starts at pixel (1,1), so the first value is 1 << 8 | 1 = 0x101. One pitch down and 4 bytes
    // along is pixel (2,2), which holds 0x202. Both come out right only if Fill and this lock use
    // the same padded pitch of 32 bytes.
    const D3DRect inner{1, 1, 3, 3};
    ASSERT_EQ(t->LockRect(0, &locked, &inner, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(locked.pitch, 5 * 4 + 12);
    EXPECT_EQ(*static_cast<uint32_t*>(locked.bits), 0xFF000101u);
    EXPECT_EQ(*reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + locked.pitch + 4), 0xFF000202u);
    t->UnlockRect(0);

    // A system-memory copy gets the padding too, and CopyRects / GetRenderTargetData write through it.
    typename TestFixture::Surface* back = nullptr;
    ASSERT_EQ(Shape::GetRenderTarget(this->mDevice, &back), D3D_OK);
    std::vector<uint32_t> pixels;
    EXPECT_EQ(Shape::ReadTarget(this->mDevice, back, pixels), D3D_OK);
    // The pixels come back one entry each, 2,048 in all, whatever padding the system-memory rows
    // carry.
    EXPECT_EQ(pixels.size(), 64u * 32u);
    SafeRelease(back);
    SafeRelease(t);
}

// A managed texture gets its memory copy at its first lock: until then nothing needs one, and it reads zeros.
TYPED_TEST(D3DDeviceTest, ManagedMemoryComesWithTheFirstLockAndStartsZeroed)
{
    this->mInjection->PadPitches(8);
    auto* t = this->MakeTexture(6, 4);
    // The interface has no way to ask whether memory exists, so the test looks at the core texture
    // behind it.
    const D3DLevel& level = static_cast<D3DCoreTexture*>(t)->Level();
    EXPECT_FALSE(level.HasMemory());
    D3DLockedRect locked;
    const D3DRect corner{4, 2, 6, 4};
    // Even a read-only lock of a corner brings the memory, since the caller must be given
    // something to read.
    ASSERT_EQ(t->LockRect(0, &locked, &corner, D3DLOCK_READONLY), D3D_OK);
    EXPECT_TRUE(level.HasMemory());
    EXPECT_EQ(locked.pitch, 6 * 4 + 8);
    EXPECT_EQ(*static_cast<uint32_t*>(locked.bits), 0u);
    t->UnlockRect(0);
    this->Fill(t, 6, 4, [](int x, int y) { return 0xFF000000u | uint32_t(y << 8 | x); });
    ASSERT_EQ(t->LockRect(0, &locked, &corner, D3DLOCK_READONLY), D3D_OK);
    // The corner starts at x = 4, y = 2, so its first pixel holds 2 << 8 | 4 = 0x204.
    EXPECT_EQ(*static_cast<uint32_t*>(locked.bits), 0xFF000204u);
    t->UnlockRect(0);
    SafeRelease(t);
}

// A loader sends a managed texture ahead of its first draw: the draw then sends nothing, a locked texture waits
// for its unlock, and a texture of the default pool has no copy to send.
TYPED_TEST(D3DDeviceTest, PreLoadSendsAManagedTextureOnceAndItsDrawSendsItNoMore)
{
    typename TestFixture::Device* d = this->mDevice;
    // The fake makes no OpenGL calls, so its expected number of uploads is 0. Multiplying by this
    // value lets both back ends run through the same checks.
    const size_t one = TypeParam::kBackend == Backend::Gl ? 1 : 0;
    const auto sent = [this] {
        // Matches the exact size of 4 x 4, so uploads of the device's other textures are not
        // counted.
        const std::vector<std::string> calls = this->mGl.GetCalls({"TexImage2D"});
        return size_t(std::count(calls.begin(), calls.end(), "TexImage2D(0,4,4,1)"));
    };
    auto* managed = this->MakeTexture(4, 4);
    this->Fill(managed, 4, 4, [](int x, int y) { return 0xFF000000u | uint32_t(y * 4 + x); });
    auto* target = this->MakeTexture(4, 4, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    this->mGl.ClearCalls();
    this->mLog->Clear();
    managed->PreLoad();
    target->PreLoad();
    EXPECT_EQ(sent(), one);
    // Both calls are logged, including the one on the render target that had nothing to send.
    EXPECT_EQ(this->mLog->GetLines({"PreLoad"}).size(), 2u);

    this->DrawWith(managed);
    EXPECT_EQ(sent(), one) << "sent again by its draw";

    D3DLockedRect locked;
    ASSERT_EQ(managed->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // The pixels may still be changing under the lock, so nothing goes out now. The contents are
    // sent by the first PreLoad after the unlock, and the second finds nothing new. The count runs
    // on from before, hence two in total.
    managed->PreLoad();
    EXPECT_EQ(sent(), one) << "sent while locked";
    ASSERT_EQ(managed->UnlockRect(0), D3D_OK);
    managed->PreLoad();
    managed->PreLoad();
    EXPECT_EQ(sent(), 2 * one) << "new contents go once";
    d->SetTexture(0, nullptr);
    SafeRelease(target);
    SafeRelease(managed);
}

// A loader fills a managed texture in slices of rows, each sent ahead of its draw: the storage with the first,
// then only the rows written; a draw sends what was never sent, and a lock of the whole sends it whole again.
TYPED_TEST(D3DDeviceTest, PreLoadSendsTheRowsWrittenSinceTheLastSendAndADrawTheRest)
{
    // The fake uploads nothing, so there is no order of sends to check.
    if (TypeParam::kBackend != Backend::Gl)
        return;
    typename TestFixture::Device* d = this->mDevice;
    auto* managed = this->MakeTexture(16, 32);
    const auto fillRows = [managed](int top, int bottom) {
        const D3DRect rows{0, top, 16, bottom};
        // A lock of part of the texture hands out a pointer to its first locked row. The loop
        // therefore counts y from 0 and adds top only to the value written.
        D3DLockedRect locked;
        ASSERT_EQ(managed->LockRect(0, &locked, &rows, 0), D3D_OK);
        for (int y = 0; y < bottom - top; ++y)
            std::fill_n(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch), 16,
                        0xFF000000u | uint32_t(top + y));
        ASSERT_EQ(managed->UnlockRect(0), D3D_OK);
    };
    // The texture's sends, not the back buffer's.
    const auto sent = [this] {
        std::vector<std::string> calls = this->mGl.GetCalls({"TexImage2D", "TexSubImage2D"});
        // Drops the call that makes the 64 x 32 back buffer, which could otherwise turn up among
        // the texture's own sends.
        calls.erase(std::remove(calls.begin(), calls.end(), "TexImage2D(0,64,32,0)"), calls.end());
        return calls;
    };
    this->mGl.ClearCalls();
    fillRows(0, 8);
    managed->PreLoad();
    // The last argument of the recorded TexImage2D tells storage made without pixels (0) from
    // storage sent with them (1). The first slice makes storage for all 32 rows and then fills
    // rows 0 to 7.
    EXPECT_EQ(sent(), (std::vector<std::string>{"TexImage2D(0,16,32,0)", "TexSubImage2D(0,0,0,16,8)"}));
    fillRows(8, 16);
    managed->PreLoad();
    EXPECT_EQ(sent().back(), "TexSubImage2D(0,0,8,16,8)");
    EXPECT_EQ(sent().size(), 3u);

    // A row written again among those sent, then a draw: that row and every row never sent, in one call.
    fillRows(4, 5);
    this->DrawWith(managed);
    // Row 4 was written again and rows 16 to 31 were never sent. One span has to cover both, so it
    // runs from row 4 to row 31, which is 28 rows, and takes the unchanged rows 5 to 15 along.
    EXPECT_EQ(sent().back(), "TexSubImage2D(0,0,4,16,28)");
    managed->PreLoad();
    EXPECT_EQ(sent().size(), 4u) << "nothing new, nothing sent";

    // The whole locked: sent whole, storage and all, as before any slice.
    this->Fill(managed, 16, 32, [](int x, int y) { return 0xFF000000u | uint32_t(y * 16 + x); });
    managed->PreLoad();
    EXPECT_EQ(sent().back(), "TexImage2D(0,16,32,1)");
    EXPECT_EQ(sent().size(), 5u);
    d->SetTexture(0, nullptr);
    SafeRelease(managed);
}

// A large managed texture let go keeps its memory and its OpenGL storage for the next one of its size and
// format, which is filled into them (and reads as zeros until written) instead of making them again; other
// sizes and small textures make their own, and the device's end deletes every name, the kept ones too.
TYPED_TEST(D3DDeviceTest, ALargeTextureLetGoLendsItsStorageToTheNextOfItsSize)
{
    if (TypeParam::kBackend != Backend::Gl)
        return;
    constexpr int kSide = 256; // 256 KB of pixels: the smallest kept
    typename TestFixture::Device* d = this->mDevice;
    // The recorder's log is left to grow; this marks how much of it has been looked at. Each call
    // of sent() returns what came after the mark and moves the mark to the end.
    size_t from = 0;
    // The texture calls since the last look.
    const auto sent = [this, &from] {
        const std::vector<std::string> all = this->mGl.GetCalls({"GenTextures", "TexImage2D", "TexSubImage2D"});
        std::vector<std::string> calls(all.begin() + std::ptrdiff_t(std::min(from, all.size())), all.end());
        calls.erase(std::remove(calls.begin(), calls.end(), "TexImage2D(0,64,32,0)"), calls.end());
        from = all.size();
        return calls;
    };
    const auto fillRows = [](typename TestFixture::Texture* t, int top, int bottom, uint32_t value) {
        const D3DRect rows{0, top, kSide, bottom};
        D3DLockedRect locked;
        ASSERT_EQ(t->LockRect(0, &locked, &rows, 0), D3D_OK);
        for (int y = 0; y < bottom - top; ++y)
            std::fill_n(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch), kSide,
                        value);
        ASSERT_EQ(t->UnlockRect(0), D3D_OK);
    };
    auto* first = this->MakeTexture(kSide, kSide);
    // Locks all rows through a rectangle and not through null. The grey it writes is what must not
    // show through when the memory is lent on.
    fillRows(first, 0, kSide, 0xFF808080u);
    // The draw is what gives the texture OpenGL storage, so that there is something to keep when
    // it is released.
    this->DrawWith(first);
    auto* small = this->MakeTexture(16, 16);
    this->Fill(small, 16, 16, [](int, int) { return 0xFFFFFFFFu; });
    small->PreLoad();
    d->SetTexture(0, nullptr);
    SafeRelease(first);
    SafeRelease(small);
    // Called for its side effect: the calls made so far are skipped, and the next look shows only
    // what the following texture causes.
    sent();

    // Filled in slices: the rows go into the storage let go, none is made.
    auto* next = this->MakeTexture(kSide, kSide);
    fillRows(next, 0, 64, 0xFF112233u);
    next->PreLoad();
    // No GenTextures and no TexImage2D: both the name and the storage were taken over, and only
    // the 64 rows written are sent.
    EXPECT_EQ(sent(), (std::vector<std::string>{"TexSubImage2D(0,0,0,256,64)"}));
    D3DLockedRect locked;
    // Row 100 lies below the slice just written. Without clearing, the earlier texture's grey
    // would be read here.
    const D3DRect unwritten{0, 100, kSide, 101};
    ASSERT_EQ(next->LockRect(0, &locked, &unwritten, D3DLOCK_READONLY), D3D_OK);
    const uint32_t* row = static_cast<const uint32_t*>(locked.bits);
    EXPECT_EQ(std::count(row, row + kSide, 0u), kSide) << "rows never written read as zeros";
    ASSERT_EQ(next->UnlockRect(0), D3D_OK);
    this->DrawWith(next);
    // The draw sends the remaining 256 - 64 = 192 rows although nobody wrote them. Their zeros
    // have to replace the pixels the earlier texture left in the storage.
    EXPECT_EQ(sent(), (std::vector<std::string>{"TexSubImage2D(0,0,64,256,192)"}));
    d->SetTexture(0, nullptr);
    SafeRelease(next);

    // Sent whole into storage let go; another size and a small texture make their own.
    auto* whole = this->MakeTexture(kSide, kSide);
    fillRows(whole, 0, kSide, 0xFF445566u);
    whole->PreLoad();
    EXPECT_EQ(sent(), (std::vector<std::string>{"TexSubImage2D(0,0,0,256,256)"}));
    // Twice the height, so the kept storage does not fit. The 16 x 16 texture has the same size as
    // the small one released earlier, yet it gets a new name, because textures that small are not
    // kept.
    auto* taller = this->MakeTexture(kSide, 2 * kSide);
    auto* again = this->MakeTexture(16, 16);
    for (auto* t : {taller, again}) {
        D3DLockedRect all;
        ASSERT_EQ(t->LockRect(0, &all, nullptr, 0), D3D_OK);
        ASSERT_EQ(t->UnlockRect(0), D3D_OK);
        t->PreLoad();
    }
    EXPECT_EQ(sent(), (std::vector<std::string>{"GenTextures(1)", "TexImage2D(0,256,512,1)", "GenTextures(1)",
                                                "TexImage2D(0,16,16,1)"}));
    SafeRelease(whole);
    SafeRelease(taller);
    SafeRelease(again);

    // The device's end: every name made is deleted.
    SafeRelease(this->mDevice);
    std::set<unsigned> deleted;
    // Takes the number after the first comma of each recorded call, so the check counts on names
    // being deleted one per call.
    for (const std::string& call : this->mGl.GetCalls({"DeleteTextures"}))
        deleted.insert(unsigned(std::stoul(call.substr(call.find(',') + 1))));
    for (unsigned name = 1; name < this->mGl.mNextTexture; ++name)
        EXPECT_EQ(deleted.count(name), 1u) << "texture " << name << " never deleted";
}

TYPED_TEST(D3DDeviceTest, ScenesPairAndDrawsBelongInsideOne)
{
    using Shape = typename TestFixture::Shape;
    typename TestFixture::Device* d = this->mDevice;
    const float triangle[3][6] = {{0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 1, 0}, {0, 1, 0, 0, 0, 1}};
    ASSERT_EQ(Shape::SetVertexFormat(d, 0x142), D3D_OK);
    EXPECT_EQ(d->EndScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, 24), D3DERR_INVALIDCALL);
    ASSERT_EQ(d->BeginScene(), D3D_OK);
    EXPECT_EQ(d->BeginScene(), D3DERR_INVALIDCALL);
    // A stride shorter than the format is refused; no format at all too.
    EXPECT_EQ(d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, 20), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, 24), D3D_OK);
    // A draw of no primitives is accepted but leaves no entry in the draw log. Together with the
    // refused draws above, that is why one entry is expected below.
    EXPECT_EQ(d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 0, triangle, 24), D3D_OK);
    EXPECT_EQ(d->EndScene(), D3D_OK);
    EXPECT_EQ(d->EndScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(Shape::SetVertexFormat(d, 0x1142), D3DERR_INVALIDCALL);

    // The log keeps each draw's vertices as they were handed over.
    const std::vector<D3DCallLog::Draw> draws = this->mLog->GetDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].mFvf, 0x142u);
    ASSERT_EQ(draws[0].mVertices.size(), 3u * 24u);
    float x1;
    // Vertex 1 starts at byte 24, and its first float is the x of the triangle's second corner.
    // The copy avoids reading a float through a byte pointer.
    std::memcpy(&x1, &draws[0].mVertices[24], 4);
    EXPECT_EQ(x1, 1.0f);
}

TYPED_TEST(D3DDeviceTest, InjectedFailuresAnswerTheirResultAndChangeNothing)
{
    using Shape = typename TestFixture::Shape;
    typename TestFixture::Device* d = this->mDevice;
    typename TestFixture::Texture* t = nullptr;
    // The count says how many calls in a row fail. Two creations are refused with the given
    // result, leave the pointer null, and the third goes through.
    this->mInjection->FailNext("CreateTexture", 2, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(Shape::CreateTexture(d, 8, 8, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(Shape::CreateTexture(d, 8, 8, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3DERR_OUTOFVIDEOMEMORY);
    ASSERT_EQ(Shape::CreateTexture(d, 8, 8, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3D_OK);

    this->mInjection->FailNext("LockRect", 1, D3DERR_INVALIDCALL);
    D3DLockedRect locked;
    EXPECT_EQ(t->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(t->LockRect(0, &locked, nullptr, 0), D3D_OK);
    t->UnlockRect(0);

    // A failed EndScene leaves the scene open.
    this->mInjection->FailNext("EndScene", 1, D3DERR_DEVICELOST);
    ASSERT_EQ(d->BeginScene(), D3D_OK);
    EXPECT_EQ(d->EndScene(), D3DERR_DEVICELOST);
    // Refused because the scene is still open after the failed EndScene. The EndScene that follows
    // closes it properly.
    EXPECT_EQ(d->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->EndScene(), D3D_OK);

    // Full screen fails, the window that the renderer retries with works.
    this->mInjection->FailNext("ResetFullscreen", 1, D3DERR_NOTAVAILABLE);
    typename TestFixture::Shape::Params full = this->mParams;
    Shape::SetFullscreen(full, true);
    EXPECT_EQ(d->Reset(&full), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d->Reset(&this->mParams), D3D_OK);
    SafeRelease(t);

    this->mInjection->FailNext("CreateDevice", 1, D3DERR_NOTAVAILABLE);
    typename TestFixture::Device* second = nullptr;
    // The failure comes from the injection the Direct3D object was set up with. Should a half-made
    // device stay behind, the live counts in TearDown would show it.
    EXPECT_EQ(Shape::CreateDevice(this->mD3D, StandInWindow(), this->mParams, &second), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(second, nullptr);
}

TYPED_TEST(D3DDeviceTest, LogsOneLinePerCallInTheShapesOwnWords)
{
    using Shape = typename TestFixture::Shape;
    typename TestFixture::Device* d = this->mDevice;
    // Drops the lines logged while the fixture was created, since the log is compared as a whole
    // at the end and any extra line fails the test.
    this->mLog->Clear();
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    auto* t = this->MakeTexture(64, 64);
    d->SetTexture(0, t);
    d->SetTexture(0, nullptr);
    Shape::SetVertexFormat(d, 0x142);
    Shape::SetFilters(d, 0, D3DTEXF_LINEAR);
    // No scene is open, so this fails on purpose: it shows that a refused call carries its result
    // after an arrow, while the successful setters above it carry none.
    d->EndScene();
    SafeRelease(t);
    std::vector<std::string> expected = {
        "SetRenderState(SRCBLEND,5)",
        "CreateTexture(64,64,1,0,A8R8G8B8,MANAGED)=tex1",
        "SetTexture(0,tex1)",
        "SetTexture(0,null)",
    };
    // The same helper calls are logged under the method each version really has: Direct3D 8 passes
    // the vertex format to SetVertexShader and sets filters as texture stage states. SetFilters
    // gives two lines in both.
    if (std::string(Shape::kName) == "9") {
        expected.push_back("SetFVF(0x142)");
        expected.push_back("SetSamplerState(0,MINFILTER,2)");
        expected.push_back("SetSamplerState(0,MAGFILTER,2)");
    } else {
        expected.push_back("SetVertexShader(0x142)");
        expected.push_back("SetTextureStageState(0,MINFILTER,2)");
        expected.push_back("SetTextureStageState(0,MAGFILTER,2)");
    }
    expected.push_back("EndScene()->INVALIDCALL");
    expected.push_back("Release(tex1)=0");
    EXPECT_EQ(this->mLog->GetLines(), expected);
}

TYPED_TEST(D3DDeviceTest, CapabilitiesComeFromTheContextUnlessOverridden)
{
    using Shape = typename TestFixture::Shape;
    typename TestFixture::Device* d = this->mDevice;
    D3DCaps caps;
    ASSERT_EQ(this->mD3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_EQ(caps.maxTextureWidth, 2048u);
    EXPECT_EQ(caps.maxSimultaneousTextures, 8u);
    // With neither flag set, textures may have any size without conditions attached.
    EXPECT_EQ(caps.textureCaps & (D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL), 0u);

    D3DCapsOverride limits;
    limits.mMaxTextureSize = 256;
    limits.mStages = 2;
    limits.mNonPowerOfTwo = 0;
    // The device already exists, so this also shows that capabilities are worked out again when
    // asked for and not fixed at creation.
    this->mInjection->OverrideCaps(limits);
    ASSERT_EQ(d->GetDeviceCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.maxTextureHeight, 256u);
    EXPECT_EQ(caps.maxSimultaneousTextures, 2u);
    EXPECT_NE(caps.textureCaps & D3DPTEXTURECAPS_POW2, 0u);
    const struct {
        int w, h;
        HResult result;
    } sizes[] = {{256, 128, D3D_OK}, {512, 64, D3DERR_INVALIDCALL}, {100, 64, D3DERR_INVALIDCALL}};
    for (const auto& s : sizes) {
        typename TestFixture::Texture* t = nullptr;
        EXPECT_EQ(Shape::CreateTexture(d, s.w, s.h, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), s.result) << s.w;
        SafeRelease(t);
    }
}

TYPED_TEST(D3DDeviceTest, ShapesDifferWhereTheirVersionsDo)
{
    typename TestFixture::Device* d = this->mDevice;
    const bool nine = std::string(TestFixture::Shape::kName) == "9";
    // No blend factor in Direct3D 8; filters are sampler states in Direct3D 9.
    EXPECT_EQ(d->SetRenderState(D3DRS_BLENDFACTOR, 0x80808080u), nine ? D3D_OK : D3DERR_INVALIDCALL);
    EXPECT_EQ(d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_BLENDFACTOR), nine ? D3D_OK : D3DERR_INVALIDCALL);
    EXPECT_EQ(d->SetRenderState(D3DRS_DESTBLEND, 0xFFFFFFFFu), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR), nine ? D3DERR_INVALIDCALL : D3D_OK);
    EXPECT_EQ(d->SetTextureStageState(0, D3DTSS_COLOROP, 7), D3D_OK);
    EXPECT_EQ(d->SetTextureStageState(0, D3DTSS_COLOROP, 5), D3DERR_INVALIDCALL);
    // Stages run from 0 to 7, in line with the 8 simultaneous textures reported, so stage 8 is
    // refused.
    EXPECT_EQ(d->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_ADD), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->SetRenderState(D3DRS_FILLMODE, 2 + 1), D3D_OK);
}

TEST(D3DPresentation, Direct3D8WindowsKeepTheDefaultIntervalAndArePaced)
{
    D3DPresentParameters8 p = Shape8::MakeParams(StandInWindow(), 64, 32);
    D3DPresentation out;
    EXPECT_EQ(ReadPresentation(p, nullptr, out), D3D_OK);
    EXPECT_EQ(out.mSwapInterval, 1) << "a window is shown at the display's rate";
    // Direct3D 8 accepts an explicit interval only in full screen. The same value is refused for
    // the window and taken once windowed is false.
    p.fullScreenPresentationInterval = D3DPRESENT_INTERVAL_ONE;
    EXPECT_EQ(ReadPresentation(p, nullptr, out), D3DERR_INVALIDCALL);
    p.windowed = false;
    EXPECT_EQ(ReadPresentation(p, nullptr, out), D3D_OK);
    EXPECT_EQ(out.mSwapInterval, 1);

    D3DPresentParameters9 q = Shape9::MakeParams(StandInWindow(), 64, 32);
    EXPECT_EQ(ReadPresentation(q, nullptr, out), D3D_OK);
    EXPECT_EQ(out.mSwapInterval, 0);
    q.presentationInterval = D3DPRESENT_INTERVAL_ONE;
    EXPECT_EQ(ReadPresentation(q, nullptr, out), D3D_OK);
    EXPECT_EQ(out.mSwapInterval, 1);
    // With no device window and no fallback in the second argument, there is nothing to present
    // to.
    q.deviceWindow = nullptr;
    EXPECT_EQ(ReadPresentation(q, nullptr, out), D3DERR_INVALIDCALL);
    // StandInWindow() now stands in for the null deviceWindow, which leaves the colour format
    // given for the depth buffer as the thing refused.
    q.autoDepthStencilFormat = D3DFMT_A8R8G8B8;
    EXPECT_EQ(ReadPresentation(q, StandInWindow(), out), D3DERR_INVALIDCALL);
}

// ---- one script, equal on the fake and the OpenGL device ----

template <class Shape>
class D3DScriptTest : public ::testing::Test {};
using Shapes = ::testing::Types<Shape9, Shape8>;
TYPED_TEST_SUITE(D3DScriptTest, Shapes);

TYPED_TEST(D3DScriptTest, OneResourceScriptGivesEqualResultsOnTheFakeAndOpenGl)
{
    GlRecordingApi recording;
    // Counts the live OpenGL objects and the calls from other threads on their way to the
    // recorder, so the end of the test can show that the script's objects were freed in OpenGL
    // too.
    ThreadCheckedGlApi gl(recording);
    const std::vector<std::string> fake = RunResourceScript<TypeParam>(nullptr, StandInWindow());
    const std::vector<std::string> opengl = RunResourceScript<TypeParam>(&gl, StandInWindow());
    EXPECT_EQ(fake, opengl);
    // Spot checks that the script did what it says.
    EXPECT_NE(std::find(fake.begin(), fake.end(), "pitch 24"), fake.end());
    EXPECT_NE(std::find(fake.begin(), fake.end(), "pixel 19"), fake.end());
    // The script ends by reporting the live counts. Four zeros mean it released everything it
    // made.
    EXPECT_EQ(fake.back(), "counts 0 0 0 0");
    EXPECT_EQ(gl.LiveTextures(), 0u);
    EXPECT_EQ(gl.LiveFramebuffers(), 0u);
    EXPECT_EQ(gl.LiveRenderbuffers(), 0u);
}

// ---- OpenGL on its own thread ----

TEST(D3DGlDevice, ObjectsLeftAtReleaseAreFreedWithTheContextCurrent)
{
    GlRecordingApi recording;
    ThreadCheckedGlApi gl(recording);
    D3DSetup setup;
    setup.mGl = &gl;
    IDirect3D9* d3d = CreateDirect3D9(setup);
    D3DPresentParameters9 params = Shape9::MakeParams(StandInWindow(), 32, 32);
    IDirect3DDevice9* d = nullptr;
    ASSERT_EQ(Shape9::CreateDevice(d3d, StandInWindow(), params, &d), D3D_OK);
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(d->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
    // Drawn once, so that it has an OpenGL texture.
    const float quad[3][6] = {};
    d->SetTexture(0, t);
    d->SetFVF(0x142);
    d->BeginScene();
    d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, quad, 24);
    d->EndScene();
    d->SetTexture(0, nullptr);
    EXPECT_GE(gl.LiveTextures(), 3u);
    // Leaves only the release in the log, so the order checked below starts with its first call.
    recording.ClearCalls();
    // The texture is still held here. The device has to go all the same and delete the texture's
    // OpenGL name itself, because afterwards there is no context left to do it in.
    SafeRelease(d);
    SafeRelease(d3d);
    EXPECT_EQ(gl.LiveTextures(), 0u);
    EXPECT_EQ(gl.LiveFramebuffers(), 0u);
    EXPECT_EQ(gl.LiveRenderbuffers(), 0u);
    const std::vector<std::string> calls = recording.GetCalls({"DeleteTextures", "MakeCurrent", "DeleteContext"});
    ASSERT_GE(calls.size(), 3u);
    // The context must be current before the first deletion, then be let go, and only then be
    // deleted. Names deleted without a current context would not be freed.
    EXPECT_EQ(calls.front(), "MakeCurrent(1)");
    EXPECT_EQ(calls[calls.size() - 2], "MakeCurrent(0)");
    EXPECT_EQ(calls.back(), "DeleteContext()");
    // The texture outlives its device as memory only.
    D3DLockedRect locked;
    EXPECT_EQ(t->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(t->UnlockRect(0), D3D_OK);
    SafeRelease(t);
    EXPECT_EQ(gl.ForeignCalls(), 0);
}

// A stage without a texture reads opaque white. Where that hands the stage's input on unchanged, the unit is
// left off, so a software rasterizer reads no texel; an operation that shows the white keeps it.
TEST(D3DGlDevice, StageWithoutTextureIsLeftOffOnlyWhereItHandsItsInputOn)
{
    GlRecordingApi gl;
    D3DSetup setup;
    setup.mGl = &gl;
    IDirect3D9* d3d = CreateDirect3D9(setup);
    D3DPresentParameters9 params = Shape9::MakeParams(StandInWindow(), 32, 32);
    IDirect3DDevice9* d = nullptr;
    ASSERT_EQ(Shape9::CreateDevice(d3d, StandInWindow(), params, &d), D3D_OK);
    const float quad[3][6] = {};
    d->SetFVF(0x142);
    // The alpha arguments stay the same for all cases: the input first, the missing texture
    // second. The cases change only the alpha operation.
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_CURRENT);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    // White counts as 1, so modulating by it or selecting the other argument leaves the input as
    // it was and the unit can stay off. Adding it gives white, subtracting it gives black and
    // selecting it shows it, so those need the unit. In the last case the colour would allow it
    // off, but the alpha adds white, and one of the two is enough.
    const struct {
        uint32_t colorOp, colorArg1, colorArg2, alphaOp;
        bool texturing;
    } cases[] = {
        {D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TEXTURE, D3DTOP_MODULATE, false},
        {D3DTOP_ADD, D3DTA_CURRENT, D3DTA_TEXTURE, D3DTOP_MODULATE, true},
        {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, false},
        {D3DTOP_SUBTRACT, D3DTA_CURRENT, D3DTA_TEXTURE, D3DTOP_MODULATE, true},
        {D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_TEXTURE, D3DTOP_DISABLE, false},
        {D3DTOP_SELECTARG2, D3DTA_CURRENT, D3DTA_TEXTURE, D3DTOP_MODULATE, true},
        {D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, false},
        {D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TEXTURE, D3DTOP_ADD, true},
    };
    d->BeginScene();
    // Declared outside the loop because a case that needs no switch records none. The value must
    // then carry over from the case before.
    bool texturing = false;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const auto& c = cases[i];
        d->SetTextureStageState(0, D3DTSS_COLOROP, c.colorOp);
        d->SetTextureStageState(0, D3DTSS_COLORARG1, c.colorArg1);
        d->SetTextureStageState(0, D3DTSS_COLORARG2, c.colorArg2);
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, c.alphaOp);
        // The state changes of a case are sent with its draw, so clearing here loses none of them.
        gl.ClearCalls();
        d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, quad, 24);
        // The draw waits in its batch until the scene ends.
        d->EndScene();
        d->BeginScene();
        const std::vector<std::string> calls = gl.GetCalls({"ActiveTexture", "Enable", "Disable", "DrawArrays"});
        // Only changes are sent: unit 0's last switch before the draw, if any, is its state now.
        bool first = true;
        for (const std::string& call : calls) {
            if (call.rfind("ActiveTexture(", 0) == 0)
                first = call == "ActiveTexture(0)";
            else if (first && (call == "Enable(0xde1)" || call == "Disable(0xde1)"))
                texturing = call == "Enable(0xde1)";
        }
        EXPECT_EQ(texturing, c.texturing);
        EXPECT_EQ(calls.back(), "DrawArrays(0x4,0,3)");
    }
    d->EndScene();
    SafeRelease(d);
    SafeRelease(d3d);
}

// Draws that share their state go to OpenGL as one, at the first change of state, read-back, Present or end of
// scene; a value set again unchanged does not split them. Matrices are sent when they change.
TEST(D3DGlDevice, DrawsThatShareTheirStateAreBatched)
{
    GlRecordingApi gl;
    D3DSetup setup;
    setup.mGl = &gl;
    IDirect3D9* d3d = CreateDirect3D9(setup);
    D3DPresentParameters9 params = Shape9::MakeParams(StandInWindow(), 32, 32);
    IDirect3DDevice9* d = nullptr;
    ASSERT_EQ(Shape9::CreateDevice(d3d, StandInWindow(), params, &d), D3D_OK);
    IDirect3DSurface9* target = nullptr;
    ASSERT_EQ(d->GetRenderTarget(0, &target), D3D_OK);
    IDirect3DSurface9* copy = nullptr;
    ASSERT_EQ(d->CreateOffscreenPlainSurface(32, 32, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr), D3D_OK);
    const float tri[3][6] = {};
    const D3DMatrix identity;
    D3DMatrix moved;
    moved.m[3][0] = 4.0f;
    // Three triangles of 3 vertices are drawn, with the step run after the first. If it changes
    // nothing they go out as one draw of 9; if it ends the batch they go out as 3 and then 6.
    const struct {
        const char* name;
        std::function<void()> between;
        std::vector<std::string> draws;
    } cases[] = {
        {"same state", [] {}, {"DrawArrays(0x4,0,9)"}},
        {"same value again", [&] { d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0); }, {"DrawArrays(0x4,0,9)"}},
        {"render state", [&] { d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1); },
         {"DrawArrays(0x4,0,3)", "DrawArrays(0x4,0,6)"}},
        {"transform", [&] { d->SetTransform(D3DTS_WORLD, &moved); }, {"DrawArrays(0x4,0,3)", "DrawArrays(0x4,0,6)"}},
        {"read-back", [&] { d->GetRenderTargetData(target, copy); }, {"DrawArrays(0x4,0,3)", "DrawArrays(0x4,0,6)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the previous case may have changed, so that each case starts with blending
        // off and the world at identity.
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        d->SetTransform(D3DTS_WORLD, &moved);
        d->SetTransform(D3DTS_WORLD, &identity);
        d->SetFVF(0x142);
        d->BeginScene();
        gl.ClearCalls();
        d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, 24);
        c.between();
        d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, 24);
        d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, 24);
        // Every expected draw but the last has gone out by now: none where all three share a
        // batch, one where the step split them. The last one leaves with EndScene.
        EXPECT_EQ(gl.GetCalls({"DrawArrays"}).size(), c.draws.size() - 1) << "drawn before the batch ended";
        d->EndScene();
        EXPECT_EQ(gl.GetCalls({"DrawArrays"}), c.draws);
        // One model-view for the whole batch unless the world moved in between.
        EXPECT_LE(gl.GetCalls({"LoadMatrixf"}).size(), c.draws.size() * 2);
    }
    SafeRelease(copy);
    SafeRelease(target);
    SafeRelease(d);
    SafeRelease(d3d);
}

// The failure hooks are looked up only while a test has armed them.
TEST(D3DInjection, ArmedOnlyWhileAFailureOrLossWaits)
{
    D3DInjection injection;
    EXPECT_FALSE(injection.IsArmed());
    injection.FailNext("DrawPrimitiveUP", 1, D3DERR_INVALIDCALL);
    EXPECT_TRUE(injection.IsArmed());
    HResult r = D3D_OK;
    // Takes the one failure that was armed and hands its result back through r. With the count
    // used up the injection is no longer armed.
    EXPECT_TRUE(injection.TakeFailure("DrawPrimitiveUP", r));
    EXPECT_EQ(r, D3DERR_INVALIDCALL);
    EXPECT_FALSE(injection.IsArmed());
    injection.LoseDevice(2);
    EXPECT_TRUE(injection.IsArmed());
    int answers = 0;
    // One TakeLoss collects the whole loss, even though two lost answers were asked for, and
    // disarms the injection.
    EXPECT_TRUE(injection.TakeLoss(answers));
    EXPECT_FALSE(injection.IsArmed());
    EXPECT_FALSE(injection.HasCapsOverride());
    D3DCapsOverride caps;
    caps.mStages = 1;
    injection.OverrideCaps(caps);
    EXPECT_TRUE(injection.HasCapsOverride());
    injection.Clear();
    EXPECT_FALSE(injection.HasCapsOverride());
}

// Where the window has the back buffer's size, the back buffer is the window's own frame buffer and Present
// only swaps; otherwise the back buffer is drawn over the window.
TEST(D3DGlDevice, PresentSwapsWhereTheBackBufferIsTheWindowAndDrawsOtherwise)
{
    // The recorder's window counts as 1024 x 768, so size alone decides the result: the extensions
    // vary between the matching cases, and the smaller back buffer is drawn over the window even
    // though blitting is offered.
    const struct {
        int width, height;
        const char* extensions;
        bool onWindow;
    } cases[] = {
        {1024, 768, "GL_ARB_multitexture GL_EXT_framebuffer_object GL_EXT_framebuffer_blit", true},
        {1024, 768, "GL_ARB_multitexture GL_ARB_framebuffer_object", true},
        {512, 384, "GL_ARB_multitexture GL_EXT_framebuffer_object GL_EXT_framebuffer_blit", false},
        {1024, 768, "GL_ARB_multitexture GL_EXT_framebuffer_object", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.extensions) + " " + std::to_string(c.width));
        GlRecordingApi gl;
        // Set before the Direct3D object and the device are made, so that both are built under
        // these extensions.
        gl.mExtensions = c.extensions;
        D3DSetup setup;
        setup.mGl = &gl;
        IDirect3D9* d3d = CreateDirect3D9(setup);
        D3DPresentParameters9 params = Shape9::MakeParams(StandInWindow(), c.width, c.height);
        IDirect3DDevice9* d = nullptr;
        ASSERT_EQ(Shape9::CreateDevice(d3d, StandInWindow(), params, &d), D3D_OK);
        gl.ClearCalls();
        d->BeginScene();
        d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        d->EndScene();
        // On the window: frame buffer 0, the clear's rows counted from the bottom.
        const std::vector<std::string> targets = gl.GetCalls({"BindFramebuffer", "GenFramebuffers"});
        if (c.onWindow)
            EXPECT_EQ(targets, (std::vector<std::string>{"BindFramebuffer(0)"}));
        else
            EXPECT_NE(targets, (std::vector<std::string>{"BindFramebuffer(0)"}));
        gl.ClearCalls();
        EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        const std::vector<std::string> calls = gl.GetCalls({"BlitFramebuffer", "DrawArrays", "SwapBuffers"});
        if (c.onWindow)
            EXPECT_EQ(calls, (std::vector<std::string>{"SwapBuffers()"}));
        else
            EXPECT_EQ(calls, (std::vector<std::string>{"DrawArrays(0x4,0,6)", "SwapBuffers()"}));
        SafeRelease(d);
        SafeRelease(d3d);
    }
}

// Frames on this thread while a loader thread makes, fills and releases textures, some of which the frames
// draw. OpenGL must only ever be called from this thread. Also run under ThreadSanitizer.
TEST(D3DThreads, LoaderThreadTexturesDuringFrames)
{
    GlRecordingApi recording;
    ThreadCheckedGlApi gl(recording);
    const D3DLiveCounts before = GetD3DLiveCounts();
    D3DSetup setup;
    setup.mGl = &gl;
    IDirect3D9* d3d = CreateDirect3D9(setup);
    D3DPresentParameters9 params = Shape9::MakeParams(StandInWindow(), 64, 64);
    IDirect3DDevice9* d = nullptr;
    ASSERT_EQ(Shape9::CreateDevice(d3d, StandInWindow(), params, &d), D3D_OK);

    // Guards both queues. Textures go from the loader to the frames through ready and come back
    // through drawn, and whoever takes a queue swaps it out whole.
    std::mutex lock;
    std::deque<IDirect3DTexture9*> ready, drawn;
    // made tells the frames that no more textures will come; framesOver tells the loader that none
    // will come back. Both sides need their signal before they can stop.
    std::atomic<bool> made{false}, framesOver{false};
    std::atomic<int> failures{0};
    // Drawn textures come back to the loader, which releases them.
    auto releaseDrawn = [&] {
        std::deque<IDirect3DTexture9*> done;
        {
            std::lock_guard<std::mutex> guard(lock);
            // Swapped out under the lock and released after it, so the frames do not wait while
            // textures are destroyed.
            done.swap(drawn);
        }
        for (IDirect3DTexture9* t : done)
            t->Release();
    };
    std::thread loader([&] {
        for (int i = 0; i < 200; ++i) {
            IDirect3DTexture9* t = nullptr;
            if (d->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr) != D3D_OK) {
                ++failures;
                continue;
            }
            D3DLockedRect locked;
            if (t->LockRect(0, &locked, nullptr, 0) == D3D_OK) {
                // Writes row by row along the pitch: 16 pixels of 4 bytes are the 64 bytes set.
                for (int y = 0; y < 16; ++y)
                    std::memset(static_cast<uint8_t*>(locked.bits) + y * locked.pitch, i & 0xFF, 64);
                t->UnlockRect(0);
            } else {
                ++failures;
            }
            // Every third texture is released without having been drawn, 67 of the 200. The other
            // 133 go through the frames, so both ways of ending a texture are covered.
            if (i % 3 == 0) {
                t->Release();
            } else {
                std::lock_guard<std::mutex> guard(lock);
                ready.push_back(t);
            }
            releaseDrawn();
        }
        // Set after the last push, so a frame that reads it as true will find everything still
        // undrawn in ready.
        made = true;
        while (!framesOver) {
            releaseDrawn();
            std::this_thread::yield();
        }
        // The last frame may put its textures back between the loop's final sweep and the moment
        // framesOver is seen. Without this sweep they would leak.
        releaseDrawn();
    });

    const float quad[6][6] = {{0, 0, 0, 0, 0, 0}, {8, 0, 0, 0, 1, 0}, {0, 8, 0, 0, 0, 1},
                              {8, 0, 0, 0, 1, 0}, {8, 8, 0, 0, 1, 1}, {0, 8, 0, 0, 0, 1}};
    d->SetFVF(0x142);
    int frames = 0;
    for (bool last = false; !last;) {
        // Read before ready is emptied. The other way round, a texture pushed between the two
        // steps would be left in the queue when the loop ends, and neither drawn nor released.
        last = made;
        std::deque<IDirect3DTexture9*> batch;
        {
            std::lock_guard<std::mutex> guard(lock);
            batch.swap(ready);
        }
        EXPECT_EQ(d->BeginScene(), D3D_OK);
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        for (IDirect3DTexture9* t : batch) {
            d->SetTexture(0, t);
            d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, 24);
        }
        d->SetTexture(0, nullptr);
        // Ends the batch, so the draws have used their textures before those go back to the loader
        // for release.
        EXPECT_EQ(d->EndScene(), D3D_OK);
        // The frame's own resources come and go beside the loader's: a render target and a read-back.
        IDirect3DTexture9* target = nullptr;
        EXPECT_EQ(d->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target,
                                   nullptr),
                  D3D_OK);
        IDirect3DSurface9 *back = nullptr, *copy = nullptr;
        d->GetRenderTarget(0, &back);
        d->CreateOffscreenPlainSurface(64, 64, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
        EXPECT_EQ(d->GetRenderTargetData(back, copy), D3D_OK);
        SafeRelease(copy);
        SafeRelease(back);
        SafeRelease(target);
        EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        {
            std::lock_guard<std::mutex> guard(lock);
            // Handing the textures back passes on the duty to release them. This thread must not
            // touch them after this.
            drawn.insert(drawn.end(), batch.begin(), batch.end());
        }
        ++frames;
    }
    framesOver = true;
    // The loader uses the device and its textures until its last sweep, so it has to finish before
    // the device is released.
    loader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_GT(frames, 0);
    SafeRelease(d);
    SafeRelease(d3d);
    // The loader released textures that had been drawn and so had OpenGL names. With no foreign
    // call and no texture left, those names must have been deleted from this thread.
    EXPECT_EQ(gl.ForeignCalls(), 0);
    EXPECT_EQ(gl.LiveTextures(), 0u);
    EXPECT_EQ(GetD3DLiveCounts(), before);
}

// ---- the library table ----

TEST(D3DLibrary, EntryPointsAnswerTheirOwnSdkVersionOnly)
{
    if (!IsOpenGlAvailable())
        GTEST_SKIP() << "no OpenGL library: the Direct3D libraries are not offered";
    LibraryHandle nine = LoadLibrary("d3d9.dll");
    LibraryHandle eight = LoadLibrary("d3d8.dll");
    ASSERT_NE(nine, nullptr);
    ASSERT_NE(eight, nullptr);
    auto create9 = reinterpret_cast<Direct3DCreate9Func>(GetProcAddress(nine, "Direct3DCreate9"));
    auto create8 = reinterpret_cast<Direct3DCreate8Func>(GetProcAddress(eight, "Direct3DCreate8"));
    ASSERT_NE(create9, nullptr);
    ASSERT_NE(create8, nullptr);
    // Each library offers its own entry point alone; asking for the other version's gives null.
    EXPECT_EQ(GetProcAddress(nine, "Direct3DCreate8"), nullptr);
    // Each entry point takes one SDK version: 32 for Direct3D 9 and 220 for Direct3D 8. A nearby
    // number and the other version's number are both answered with null.
    EXPECT_EQ(create9(31), nullptr);
    EXPECT_EQ(create9(220), nullptr);
    EXPECT_EQ(create8(32), nullptr);
    IDirect3D9* d3d9 = create9(32);
    IDirect3D8* d3d8 = create8(220);
    EXPECT_NE(d3d9, nullptr);
    EXPECT_NE(d3d8, nullptr);
    SafeRelease(d3d9);
    SafeRelease(d3d8);
}

} // namespace
} // namespace Mivo::D3DTest
