// A colour clear waits for the next operation on its frame buffer: an opaque quad over all of it drops the
// clear, anything else sends it first. The OpenGL renderer and the Direct3D stand-in's OpenGL back end, on
// the recording OpenGL.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/Renderer/OpenGl/GlImage.h"
#include "Renderer/Renderer/OpenGl/GlWinRenderer.h"
#include "Renderer/Renderer/OsData.h"
#include "support/D3DShapes.h"
#include "support/GlRecordingApi.h"

namespace Mivo {
namespace {

// Only the address counts: both fixtures pass it as their window handle, and nothing here reads or
// writes the number itself.
int gClearWindowStandIn = 0;

// The calls compared in the tests, picked by name out of all that the recording OpenGL took down.
// State changes outside this list can come and go without upsetting an expected sequence, while
// the order among the listed calls is checked exactly.
const std::vector<std::string> kWatched = {"Clear", "DrawArrays", "BindFramebuffer", "ReadPixels", "SwapBuffers"};

// ---- the OpenGL renderer: a 1024 x 768 window ----

class GlWaitingClearTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OsWinData data(&gClearWindowStandIn);
        ASSERT_TRUE(mRenderer.Init(&data, 1024, 768));
        mRenderer.SetViewport(0, 0, 1024, 768);
        // Sixteen pixels, 4 x 4, each with alpha 0xFF, which bears out the opaque mark set on the
        // picture below.
        const std::vector<uint32_t> pixels(16, 0xFF336699u);
        ASSERT_TRUE(mPicture->SetBits(4, 4, pixels.data()));
        // Whole pictures at full alpha draw without blending, as the game's backgrounds do.
        mPicture->mOpaque = true;
    }

    // The picture stretched over x, y, w, h at the given colour.
    void Draw(float x, float y, float w, float h, int argb = -1)
    {
        DrawImageParams params;
        params.mFlags = DRAWIMAGE_WIDTH | DRAWIMAGE_HEIGHT | DRAWIMAGE_COLOR;
        params.mWidth = w;
        params.mHeight = h;
        // The default of -1 is 0xFFFFFFFF, full alpha and no tint. A colour such as 0x80FFFFFF
        // makes the same opaque picture blend, and so keeps the clear.
        params.mColor = argb;
        mRenderer.DrawImageParams(mPicture.get(), x, y, &params);
    }

    // Declared in order of need: the renderer holds on to this OpenGL, and the picture comes from
    // the renderer. Destruction runs the other way, picture first, so the order must stay.
    Platform::GlRecordingApi mGl;
    GlWinRenderer mRenderer{mGl};
    std::shared_ptr<Image> mPicture = mRenderer.CreateImage();
};

TEST_F(GlWaitingClearTest, OnlyAnOpaqueQuadOverTheWholeWindowDropsTheClear)
{
    // 0x4000 is OpenGL's colour buffer bit and 0x100 its depth bit, so a clear of both in one call
    // reads 0x4100. Mode 0x4 is triangles (six vertices make one quad) and 0x1 is lines.
    const std::string clear = "Clear(0x4000)", quad = "DrawArrays(0x4,0,6)", swap = "SwapBuffers()";
    struct Case {
        const char* what;
        std::function<void()> frame;
        std::vector<std::string> calls;
    };
    // Each case lists what must be recorded from the end of BeginFrame to the end of EndFrame. No
    // clear in the list means it was dropped; a clear ahead of the quad means the quad did not
    // qualify. A second clear in the same colour merges with the waiting one, while another colour
    // sends the first and then its own. A depth clear joins the waiting colour clear, and if a
    // quad then drops the colour part, 0x100 is still sent alone.
    const Case cases[] = {
        {"opaque picture over the window", [&] { Draw(0, 0, 1024, 768); }, {quad, swap}},
        {"and larger", [&] { Draw(-10, -10, 1100, 800); }, {quad, swap}},
        {"then more on top", [&] { Draw(0, 0, 1024, 768), Draw(0, 0, 10, 10, int(0x80FFFFFFu)); },
         {quad, quad, swap}},
        {"blended", [&] { Draw(0, 0, 1024, 768, int(0x80FFFFFFu)); }, {clear, quad, swap}},
        {"one column short", [&] { Draw(0, 0, 1023, 768); }, {clear, quad, swap}},
        {"half a pixel short", [&] { Draw(0.5f, 0, 1024, 768); }, {clear, quad, swap}},
        {"turned, though over the window",
         [&] {
             // A square of 3000 about the window's centre, 512,384, reaches 1500 to each side,
             // well past the 640 from the centre to a corner, so it covers the window even when
             // turned. The clear is still expected: only an upright quad counts as covering.
             MivoMatrix3 m = MivoMatrix3::MakeRotation(0.1f);
             m.m[6] = 512.0f;
             m.m[7] = 384.0f;
             DrawImageParams params;
             params.mFlags = DRAWIMAGE_WIDTH | DRAWIMAGE_HEIGHT;
             params.mWidth = params.mHeight = 3000.0f;
             mRenderer.DrawImageTransformedParams(mPicture.get(), m, &params);
         },
         {clear, quad, swap}},
        {"alpha tested",
         [&] {
             mRenderer.SetAlphaTestEnabled(true);
             mRenderer.SetAlphaFunc(ALPHAFUNC_GREATER);
             Draw(0, 0, 1024, 768);
             // The renderer is shared by all the cases, so a state left on here would keep the
             // clear in later ones that expect it dropped.
             mRenderer.SetAlphaTestEnabled(false);
         },
         {clear, quad, swap}},
        {"outlines only",
         [&] {
             mRenderer.SetFillMode(FILL_WIREFRAME);
             Draw(0, 0, 1024, 768);
             mRenderer.SetFillMode(FILL_SOLID);
         },
         {clear, quad, swap}},
        {"a line",
         [&] {
             LineVertex v[2];
             v[0].mX = 0, v[0].mY = 0, v[1].mX = 1024, v[1].mY = 768;
             mRenderer.DrawLines2D(v, 2);
             // This quad would drop a waiting clear, but the line has already sent it, so the quad
             // comes too late and all three calls appear.
             Draw(0, 0, 1024, 768);
         },
         {clear, "DrawArrays(0x1,0,2)", quad, swap}},
        {"a read-back", [&] { uint32_t pixel = 0; mPicture->ReadPixels(0, 0, 1, 1, &pixel); },
         {clear, "BindFramebuffer(100)", "ReadPixels(0,0,1,1)", "BindFramebuffer(0)", swap}},
        {"nothing drawn", [] {}, {clear, swap}},
        {"cleared again in another colour",
         [&] { mRenderer.SetClearColor(int(0xFF00FF00u)), mRenderer.ClearColorBuffer(); }, {clear, clear, swap}},
        {"cleared again in the same colour",
         [&] { mRenderer.SetClearColor(int(0xFF000000u)), mRenderer.ClearColorBuffer(); }, {clear, swap}},
        {"depth joins, then the picture", [&] { mRenderer.ClearDepthBuffer(), Draw(0, 0, 1024, 768); },
         {"Clear(0x100)", quad, swap}},
        {"depth joins, nothing drawn", [&] { mRenderer.ClearDepthBuffer(); }, {"Clear(0x4100)", swap}},
    };
    // Uploaded before the frames, so that drawing and reading it only bind it.
    ASSERT_TRUE(std::static_pointer_cast<GlImage>(mPicture)->PrepareTexture());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before BeginFrame, whose clear uses it, and set anew for each case because one of
        // them leaves the colour green.
        mRenderer.SetClearColor(int(0xFF000000u));
        ASSERT_TRUE(mRenderer.BeginFrame());
        // Emptied after BeginFrame, so a clear sent at once would vanish from the record and the
        // cases that expect one would fail. This is what shows that the clear waited.
        mGl.ClearCalls();
        c.frame();
        // Must come before the comparison: a clear still waiting is sent here, ahead of the swap.
        ASSERT_TRUE(mRenderer.EndFrame());
        EXPECT_EQ(mGl.GetCalls(kWatched), c.calls);
    }
}

// A frame into a render target: only a quad over its whole texture drops the clear (a picture of 100 x 50
// has a texture of 128 x 64); a clear that stays lands before the window's frame buffer is bound again.
TEST_F(GlWaitingClearTest, RenderTargetClearIsJudgedAgainstItsWholeTexture)
{
    const struct {
        int width, height;
        std::vector<std::string> calls;
    } cases[] = {
        {128, 64, {"DrawArrays(0x4,0,6)", "BindFramebuffer(0)"}},
        {100, 50, {"Clear(0x4000)", "DrawArrays(0x4,0,6)", "BindFramebuffer(0)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        std::vector<std::string> calls = c.calls;
        // The number is read before the target exists, since its frame buffer takes the next one
        // handed out. It goes to the front because the target must be bound before its clear or
        // quad.
        calls.insert(calls.begin(), "BindFramebuffer(" + std::to_string(mGl.mNextFramebuffer) + ")");
        std::shared_ptr<Image> target = mRenderer.CreateImage();
        ASSERT_TRUE(target->Create(c.width, c.height));
        ASSERT_TRUE(mRenderer.SetRenderTarget(target.get()));
        mGl.ClearCalls();
        ASSERT_TRUE(mRenderer.BeginFrame());
        Draw(0, 0, float(c.width), float(c.height));
        ASSERT_TRUE(mRenderer.EndFrame());
        EXPECT_EQ(mGl.GetCalls(kWatched), calls);
        // Back to the window before the target is released at the end of this pass.
        ASSERT_TRUE(mRenderer.SetRenderTarget(nullptr));
    }
}

} // namespace

// ---- the Direct3D stand-in: a 32 x 32 back buffer on a window of its size ----

namespace D3DTest {
namespace {

// The layout must match D3DFVF_XYZ | D3DFVF_DIFFUSE: three floats, then a packed colour. Its size
// is also the stride given to DrawPrimitiveUP.
struct Vertex {
    float x, y, z;
    uint32_t argb;
};

// Corners in the target's pixels (edges on whole numbers) to clip space under identity transforms, as the
// renderer's quads arrive: top-left, top-right, bottom-left, top-right, bottom-right, bottom-left.
std::vector<Vertex> Quad(float left, float top, float right, float bottom, float z = 0.0f, float turn = 0.0f)
{
    const float cx = (left + right) / 2, cy = (top + bottom) / 2;
    const auto at = [&](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        // Turns the corner about the quad's centre, by an angle in radians; with a turn of 0 the
        // corner comes back unchanged.
        const float px = cx + dx * std::cos(turn) - dy * std::sin(turn);
        const float py = cy + dx * std::sin(turn) + dy * std::cos(turn);
        // Direct3D 9 puts pixel centres on whole numbers, hence the half pixel taken off. Dividing
        // by 16, half the target's 32, gives clip space: x = 0 becomes -1.03125 and x = 32 becomes
        // 0.96875. The y axis is flipped because clip space points up.
        return Vertex{(px - 0.5f) / 16.0f - 1.0f, 1.0f - (py - 0.5f) / 16.0f, z, 0xFFFFFFFFu};
    };
    return {at(left, top), at(right, top), at(left, bottom), at(right, top), at(right, bottom), at(left, bottom)};
}

class D3DWaitingClearTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mGl.mDrawableWidth = mGl.mDrawableHeight = 32;
        D3DSetup setup;
        setup.mGl = &mGl;
        mD3D = CreateDirect3D9(setup);
        D3DPresentParameters9 params = Shape9::MakeParams(&gClearWindowStandIn, 32, 32);
        ASSERT_EQ(Shape9::CreateDevice(mD3D, &gClearWindowStandIn, params, &mDevice), D3D_OK);
        mDevice->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        // The vertices carry no normals, so lighting is turned off and their own colours are used.
        mDevice->SetRenderState(D3DRS_LIGHTING, 0);
    }
    void TearDown() override
    {
        SafeRelease(mDevice);
        SafeRelease(mD3D);
    }

    void Draw(const std::vector<Vertex>& v, D3DPrimitiveType type = D3DPT_TRIANGLELIST)
    {
        // Turns the vertex count into a primitive count: six vertices make two triangles, two make
        // one line. Only list types fit this sum, as strips share vertices.
        const uint32_t per = type == D3DPT_LINELIST ? 2 : 3;
        mDevice->DrawPrimitiveUP(type, uint32_t(v.size()) / per, v.data(), sizeof(Vertex));
    }

    GlRecordingApi mGl;
    IDirect3D9* mD3D = nullptr;
    IDirect3DDevice9* mDevice = nullptr;
};

TEST_F(D3DWaitingClearTest, OnlyAnOpaqueQuadOverTheClearedRectangleDropsIt)
{
    const std::string clear = "Clear(0x4000)", quad = "DrawArrays(0x4,0,6)", swap = "SwapBuffers()";
    // A quarter of the target. With the clear limited to it, a 16 x 16 quad is enough to drop the
    // clear; after a clear of the whole target the same quad is not.
    const D3DRect corner{0, 0, 16, 16};
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(mDevice->GetRenderTarget(0, &back), D3D_OK);
    IDirect3DSurface9* copy = nullptr;
    // The read-back case copies the whole back buffer into this, so it has the same 32 x 32 size
    // and lies in system memory.
    ASSERT_EQ(mDevice->CreateOffscreenPlainSurface(32, 32, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr),
              D3D_OK);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(Shape9::CreateTexture(mDevice, 32, 32, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                    &texture),
              D3D_OK);
    IDirect3DSurface9* other = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &other), D3D_OK);
    struct Case {
        const char* what;
        const D3DRect* rect;
        std::function<void()> frame;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"opaque quad over the target", nullptr, [&] { Draw(Quad(0, 0, 32, 32)); }, {quad, swap}},
        {"blended", nullptr,
         [&] {
             // The quad's alpha is 0xFF here too and the blend factors are left alone: blending
             // being switched on is enough to keep the clear.
             mDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
             Draw(Quad(0, 0, 32, 32));
             mDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
         },
         {clear, quad, swap}},
        {"alpha tested", nullptr,
         [&] {
             mDevice->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
             mDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
             Draw(Quad(0, 0, 32, 32));
             mDevice->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
         },
         {clear, quad, swap}},
        {"one row short", nullptr, [&] { Draw(Quad(0, 0, 32, 31)); }, {clear, quad, swap}},
        {"turned", nullptr, [&] { Draw(Quad(-20, -20, 52, 52, 0.0f, 0.2f)); }, {clear, quad, swap}},
        {"behind the depth test's reach", nullptr, [&] { Draw(Quad(0, 0, 32, 32, 0.5f)); }, {clear, quad, swap}},
        {"a line", nullptr,
         [&] {
             // Entries 0 and 4 of the list are the top-left and bottom-right corners, which gives
             // a diagonal. It relies on the order in which Quad returns them.
             const std::vector<Vertex> line = {Quad(0, 0, 32, 32)[0], Quad(0, 0, 32, 32)[4]};
             Draw(line, D3DPT_LINELIST);
         },
         {clear, "DrawArrays(0x1,0,2)", swap}},
        {"a read-back", nullptr, [&] { mDevice->GetRenderTargetData(back, copy); },
         {clear, "ReadPixels(0,0,32,32)", swap}},
        {"another target", nullptr,
         [&] {
             // The clear belongs to the back buffer, so it has to be sent before the other surface
             // is bound. The quad then covers that surface and can no longer drop it.
             mDevice->SetRenderTarget(0, other);
             Draw(Quad(0, 0, 32, 32));
             // Present and the following cases need the back buffer as the target again.
             mDevice->SetRenderTarget(0, back);
         },
         {clear, "BindFramebuffer(100)", quad, "BindFramebuffer(0)", swap}},
        {"nothing drawn", nullptr, [] {}, {clear, swap}},
        {"scissored, quad over its rectangle", &corner, [&] { Draw(Quad(0, 0, 16, 16)); }, {quad, swap}},
        {"scissored, quad short of it", &corner, [&] { Draw(Quad(0, 0, 16, 15)); }, {clear, quad, swap}},
        {"whole, quad over a corner only", nullptr, [&] { Draw(Quad(0, 0, 16, 16)); }, {clear, quad, swap}},
        {"depth joins, then the quad", nullptr,
         [&] {
             mDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
             Draw(Quad(0, 0, 32, 32));
         },
         {"Clear(0x100)", quad, swap}},
        {"depth joins, nothing drawn", nullptr, [&] { mDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0); },
         {"Clear(0x4100)", swap}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mDevice->BeginScene();
        // A null rectangle goes with a count of 0 and clears the whole target; otherwise the count
        // is 1 and the clear is held to that rectangle.
        mDevice->Clear(c.rect != nullptr ? 1 : 0, c.rect, D3DCLEAR_TARGET, 0xFF102030u, 1.0f, 0);
        // What the clear itself sends: the window's frame buffer bound again after the last Present.
        mGl.ClearCalls();
        c.frame();
        mDevice->EndScene();
        // Sends a clear that nothing has dropped or sent yet, then swaps, so the calls are
        // compared only after it.
        EXPECT_EQ(mDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        EXPECT_EQ(mGl.GetCalls(kWatched), c.calls);
    }
    // Each of these holds a reference of its own, given back before TearDown releases the device.
    SafeRelease(other);
    SafeRelease(texture);
    SafeRelease(copy);
    SafeRelease(back);
}

} // namespace
} // namespace D3DTest
} // namespace Mivo
