// Our Direct3D stand-in drawing through real OpenGL under Xvfb, in both shapes: a point-filtered quad equal
// to the OpenGL back end's, blending, the alpha test, the five stage operations, render targets read back
// upright, DXT5, padded pitches, Present stretching or copying the back buffer, the resource script of the fake, and
// textures from a loader thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/Utils.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "platform/GlApi.h"
#include "support/D3DResourceScript.h"
#include "support/D3DShapes.h"
#include "support/GlDisplayFixture.h"
#include "support/ThreadCheckedGlApi.h"

namespace Mivo::D3DTest {
namespace {

// The pixel positions probed in the tests below are written for these two numbers, and the window
// is taken to have this size when it is read back.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// The renderer's orthographic projection: pixel (0, 0) at the top left, depth -z.
D3DMatrix Ortho(float w, float h)
{
    // Starts from the identity that a default D3DMatrix holds and multiplies row vectors, so the
    // translation sits in row 3. For w = 1024, x = 512 gives 512 * 2 / 1024 - 1 = 0, the middle;
    // for h = 768, y = 768 gives 1 - 2 = -1, the bottom. A vertex z of -0.3 becomes depth 0.3.
    D3DMatrix m;
    m.m[0][0] = 2.0f / w;
    m.m[1][1] = -2.0f / h;
    m.m[2][2] = -1.0f;
    m.m[3][0] = -1.0f;
    m.m[3][1] = 1.0f;
    return m;
}

// Drops the alpha byte, so a pixel check says nothing about the alpha stored in the target:
// 0x804080C0 gives (64, 128, 192).
Rgb ChannelsOf(uint32_t argb)
{
    return Rgb{int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)};
}

// A device on the fixture's window (a second context beside the OpenGL back end's), drawing as the Direct3D
// back ends do: RenderVertex triangles moved by half a pixel, states as the renderer sets them.
template <class Shape>
class D3DDisplayTest : public GlDisplayFixture {
protected:
    using Device = typename Shape::Device;
    using Texture = typename Shape::Texture;
    using Surface = typename Shape::Surface;

    // Releases the device before the object that made it, and counts the live GL objects only
    // after both. A test that forgets to release a texture or surface therefore fails here. The
    // base class comes last because the checks still look at its window; without a window there
    // was nothing to count.
    void TearDown() override
    {
        SafeRelease(mDevice);
        SafeRelease(mD3D);
        if (mWindow != nullptr) {
            EXPECT_EQ(mGl.ForeignCalls(), 0);
            EXPECT_EQ(mGl.LiveTextures(), 0u);
            EXPECT_EQ(mGl.LiveFramebuffers(), 0u);
            EXPECT_EQ(mGl.LiveRenderbuffers(), 0u);
        }
        GlDisplayFixture::TearDown();
    }

    // Anything a test wants from mInjection is set before this call. The back buffer takes w by h,
    // which may differ from the window; the projection follows the back buffer, so one unit is one
    // back-buffer pixel.
    void MakeDevice(int w = kWidth, int h = kHeight)
    {
        D3DSetup setup;
        setup.mGl = &mGl;
        setup.mInjection = mInjection;
        mD3D = Shape::Make(setup);
        mParams = Shape::MakeParams(mWindow, w, h);
        ASSERT_EQ(Shape::CreateDevice(mD3D, mWindow, mParams, &mDevice), D3D_OK);
        RendererStates(w, h);
    }

    // The baseline the tests start from. A test that changes a state in the middle of a scene has
    // to put it back itself before quads that count on it.
    void RendererStates(int w, int h)
    {
        Device* d = mDevice;
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        d->SetRenderState(D3DRS_LIGHTING, 0);
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        // Argument 1 is the colour so far, which in stage 0 is the vertex colour, and argument 2
        // is the texture. The order matters for the one-sided operations: SELECTARG1 gives the
        // vertex colour, and SUBTRACT takes the texture away from it.
        for (uint32_t s = 0; s < 2; ++s) {
            d->SetTextureStageState(s, D3DTSS_COLORARG1, D3DTA_CURRENT);
            d->SetTextureStageState(s, D3DTSS_COLORARG2, D3DTA_TEXTURE);
            d->SetTextureStageState(s, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
            d->SetTextureStageState(s, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
        }
        // With modulate, a white quad shows its texture unchanged, and a quad without a texture
        // shows its vertex colour, since a missing texture reads as white.
        d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        Shape::SetFilters(d, 0, D3DTEXF_POINT);
        Shape::SetAddressing(d, 0, D3DTADDRESS_CLAMP);
        // The layout that goes with RenderVertex. Quad relies on it, so a test that switches to
        // another layout must switch back.
        Shape::SetVertexFormat(d, 0x142);
        const D3DMatrix ortho = Ortho(float(w), float(h));
        d->SetTransform(D3DTS_PROJECTION, &ortho);
    }

    // Takes w * h colours, top row first, and returns a texture the caller must release. Four
    // bytes are written per pixel whatever the format, so only 32-bit formats fit.
    Texture* MakeTexture(int w, int h, const std::vector<uint32_t>& argb, D3DFormat format = D3DFMT_A8R8G8B8)
    {
        Texture* t = nullptr;
        EXPECT_EQ(Shape::CreateTexture(mDevice, w, h, 0, format, D3DPOOL_MANAGED, &t), D3D_OK);
        D3DLockedRect locked;
        EXPECT_EQ(t->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // Goes row by row because the locked pitch may be larger than w * 4; one copy of the whole
        // block would shift every row after the first.
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch, &argb[size_t(y) * w], size_t(w) * 4);
        EXPECT_EQ(t->UnlockRect(0), D3D_OK);
        return t;
    }

    // A quad as the Direct3D back ends submit it: two triangles of RenderVertex, moved by -0.5.
    void Quad(float x, float y, float w, float h, uint32_t argb, float u0 = 0, float v0 = 0, float u1 = 1,
              float v1 = 1, float z = 0)
    {
        // Corners run clockwise from the top left: 0 top left, 1 top right, 2 bottom right, 3
        // bottom left.
        const float xs[4] = {x, x + w, x + w, x}, ys[4] = {y, y, y + h, y + h};
        const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
        // The two triangles share the diagonal from top right to bottom left.
        const int order[6] = {0, 1, 3, 1, 2, 3};
        RenderVertex v[6];
        for (int i = 0; i < 6; ++i) {
            const int c = order[i];
            // Direct3D puts pixel centres on whole coordinates. A quad at x = 100, 100 wide, runs
            // from 99.5 to 199.5 and so covers exactly pixels 100 to 199, with u = 0.005 at the
            // centre of pixel 100. Unmoved, its edges would fall on pixel centres.
            v[i].mX = xs[c] - 0.5f;
            v[i].mY = ys[c] - 0.5f;
            v[i].mZ = z;
            v[i].mColor = int(argb);
            v[i].mU = us[c];
            v[i].mV = vs[c];
        }
        // The count is in triangles, not vertices: 2 triangles use the 6 vertices.
        EXPECT_EQ(mDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(RenderVertex)), D3D_OK);
    }

    // One textured quad alone on black; the back buffer afterwards.
    std::vector<uint32_t> DrawAlone(Texture* t, float x, float y, float w, float h)
    {
        // The texture is unbound again before the scene ends, so the caller can release it
        // straight after this returns.
        EXPECT_EQ(mDevice->BeginScene(), D3D_OK);
        mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        mDevice->SetTexture(0, t);
        Quad(x, y, w, h, 0xFFFFFFFFu);
        mDevice->SetTexture(0, nullptr);
        EXPECT_EQ(mDevice->EndScene(), D3D_OK);
        return BackBuffer();
    }

    // The back buffer, read back top row first.
    std::vector<uint32_t> BackBuffer()
    {
        // Asks for the current render target, so this is the back buffer only while no texture is
        // set as target. The surface comes with a reference of its own, which has to be given
        // back.
        Surface* back = nullptr;
        EXPECT_EQ(Shape::GetRenderTarget(mDevice, &back), D3D_OK);
        std::vector<uint32_t> pixels;
        EXPECT_EQ(Shape::ReadTarget(mDevice, back, pixels), D3D_OK);
        SafeRelease(back);
        return pixels;
    }

    // The width is that of the picture in pixels, not of the window: a 64-pixel render target is
    // indexed with 64. The tolerance applies per channel; tests pass 0 where no blending or
    // rounding is involved.
    void ExpectAt(const std::vector<uint32_t>& pixels, int width, int x, int y, Rgb want, int tolerance = 1)
    {
        const Rgb got = ChannelsOf(pixels[size_t(y) * size_t(width) + size_t(x)]);
        EXPECT_TRUE(Near(got, want, tolerance)) << "at " << x << "," << y << ": " << got.r << "," << got.g << ","
                                                << got.b << " want " << want.r << "," << want.g << "," << want.b;
    }

    // Wraps the system GL for the device and does the counting that TearDown reads. The device
    // keeps a pointer to it, which is why TearDown releases the device while this member still
    // lives.
    ThreadCheckedGlApi mGl{Platform::GetSystemGlApi()};
    std::shared_ptr<D3DInjection> mInjection = std::make_shared<D3DInjection>();
    typename Shape::Object* mD3D = nullptr;
    Device* mDevice = nullptr;
    typename Shape::Params mParams;
};

using Shapes = ::testing::Types<Shape9, Shape8>;
// Runs each test below once per shape. The fixture is a template, so its members are reached
// through this-> in the test bodies.
TYPED_TEST_SUITE(D3DDisplayTest, Shapes);

const Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255},
    kYellow{255, 255, 0};

// Draws the same 2x2 image with both back ends and compares a 110-pixel square, which leaves a
// border of five pixels around the quad at 100 to 199 so that a shifted edge shows up too.
TYPED_TEST(D3DDisplayTest, PointFilteredQuadEqualsTheOpenGlBackEnds)
{
    const uint32_t argb[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFFFFFFFFu, 0xFF0000FFu};
    constexpr int x0 = 95, y0 = 95, side = 110;
    std::vector<unsigned char> reference(size_t(side) * side * 4);
    {
        std::shared_ptr<Image> image = this->mRenderer->CreateImage();
        uint32_t rgba[4];
        // The image takes its words with red and blue exchanged compared with the Direct3D
        // texture; both then hold the same four colours.
        for (int i = 0; i < 4; ++i)
            rgba[i] = SwapRedBlue(argb[i]);
        ASSERT_TRUE(image->SetBits(2, 2, rgba));
        ASSERT_TRUE(this->mRenderer->BeginFrame());
        DrawImageParams params;
        params.mFlags = 1 | 2;
        params.mWidth = params.mHeight = 100.0f;
        this->mRenderer->DrawImageParams(image.get(), 100.0f, 100.0f, &params);
        // GL counts rows from the bottom, so the square whose top is row 95 starts at 768 - 95 -
        // 110 = 563. The read comes before EndFrame, while the picture is still in the buffer
        // being drawn.
        Platform::GetSystemGlApi().ReadPixels(x0, kHeight - y0 - side, side, side, reference.data());
        ASSERT_TRUE(this->mRenderer->EndFrame());
    }

    this->MakeDevice();
    auto* t = this->MakeTexture(2, 2, std::vector<uint32_t>(argb, argb + 4));
    auto* d = this->mDevice;
    ASSERT_EQ(d->BeginScene(), D3D_OK);
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    d->SetTexture(0, t);
    this->Quad(100, 100, 100, 100, 0xFFFFFFFFu);
    ASSERT_EQ(d->EndScene(), D3D_OK);
    const std::vector<uint32_t> pixels = this->BackBuffer();
    // Counts every mismatch but prints only the first four, so a wholly wrong picture does not
    // flood the log.
    int differing = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // OpenGL's rows come bottom-up.
            const unsigned char* p = &reference[(size_t(side - 1 - y) * side + size_t(x)) * 4];
            const Rgb want{p[0], p[1], p[2]};
            const Rgb got = ChannelsOf(pixels[size_t(y0 + y) * kWidth + size_t(x0 + x)]);
            if (!Near(got, want, 1) && ++differing < 5)
                ADD_FAILURE() << "at " << x0 + x << "," << y0 + y << ": " << got.r << "," << got.g << "," << got.b
                              << " want " << want.r << "," << want.g << "," << want.b;
        }
    EXPECT_EQ(differing, 0);
    // Fixed colours as well, in case both back ends are wrong in the same way. Each texel covers
    // 50 pixels, so the texture changes between 149 and 150, and the quad ends between 199 and
    // 200.
    this->ExpectAt(pixels, kWidth, 100, 100, kRed, 0);
    this->ExpectAt(pixels, kWidth, 99, 100, kBlack, 0);
    this->ExpectAt(pixels, kWidth, 150, 149, kGreen, 0);
    this->ExpectAt(pixels, kWidth, 149, 150, kWhite, 0);
    this->ExpectAt(pixels, kWidth, 199, 199, kBlue, 0);
    this->ExpectAt(pixels, kWidth, 200, 199, kBlack, 0);
    d->SetTexture(0, nullptr);
    SafeRelease(t);
}

TYPED_TEST(D3DDisplayTest, BlendingAndTheAlphaTestGiveTheirColours)
{
    this->MakeDevice();
    auto* d = this->mDevice;
    ASSERT_EQ(d->BeginScene(), D3D_OK);
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    // The right and bottom bounds are exclusive, so the blue area is exactly the pixels 100 to 199
    // that the next quad covers.
    const D3DRect blueArea{100, 100, 200, 200};
    d->Clear(1, &blueArea, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
    // Half-transparent white over blue.
    this->Quad(100, 100, 100, 100, 0x80FFFFFFu);
    // Additive green over red.
    this->Quad(300, 100, 100, 100, 0xFFFF0000u);
    // One plus one adds the channels: (255, 0, 0) and (0, 255, 0) give (255, 255, 0).
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    this->Quad(300, 100, 100, 100, 0xFF00FF00u);
    // Alpha test: only alpha above 128 passes.
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    // Blending is off here, so a quad that passes is written in full white whatever its alpha.
    // 0x64 is 100 and fails against 128; 0xC8 is 200 and passes.
    d->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    d->SetRenderState(D3DRS_ALPHAREF, 128);
    d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    this->Quad(500, 100, 50, 50, 0x64FFFFFFu);
    this->Quad(600, 100, 50, 50, 0xC8FFFFFFu);
    // Must be off again, or the later quads would be tested as well.
    d->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    // The blend factor state belongs to Direct3D 9; version 8 has no such state, so that part runs
    // for one shape only.
    const bool nine = std::string(TypeParam::kName) == "9";
    if (nine) {
        // The constant blend colour scales the source.
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        // 0x80 is 128, so white becomes 255 * 128 / 255 = 128; the zero destination factor leaves
        // out what was there before.
        d->SetRenderState(D3DRS_BLENDFACTOR, 0xFF808080u);
        d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_BLENDFACTOR);
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
        this->Quad(700, 100, 50, 50, 0xFFFFFFFFu);
    }
    // Wireframe draws the edges only: the middle stays clear.
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    d->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
    this->Quad(800, 100, 50, 50, 0xFFFFFFFFu);
    d->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    ASSERT_EQ(d->EndScene(), D3D_OK);

    const std::vector<uint32_t> p = this->BackBuffer();
    // Alpha 0x80 is 128 of 255: red and green get 128 + 0, blue gets 128 + 127 = 255.
    this->ExpectAt(p, kWidth, 150, 150, Rgb{128, 128, 255});
    this->ExpectAt(p, kWidth, 350, 150, kYellow);
    this->ExpectAt(p, kWidth, 525, 125, kBlack, 0);
    this->ExpectAt(p, kWidth, 625, 125, kWhite, 0);
    if (nine)
        this->ExpectAt(p, kWidth, 725, 125, Rgb{128, 128, 128});
    // The diagonal shared by the two triangles is drawn too. It runs where x + y = 949, so in
    // column 825 it lies in row 124, just above this pixel.
    this->ExpectAt(p, kWidth, 825, 125, kBlack, 0);
    // The top edge lies between two rows; either may take it.
    const auto lit = [&](int y) { return Near(ChannelsOf(p[size_t(y) * kWidth + 825]), kWhite, 0); };
    EXPECT_TRUE(lit(99) || lit(100));
}

TYPED_TEST(D3DDisplayTest, DepthTransformsViewportsLinesFiltersAndAddressing)
{
    using Shape = TypeParam;
    this->MakeDevice();
    auto* d = this->mDevice;
    // Black and white texels side by side.
    auto* t = this->MakeTexture(2, 1, {0xFF000000u, 0xFFFFFFFFu});
    ASSERT_EQ(d->BeginScene(), D3D_OK);
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    // The automatic depth surface passes less or equal: green behind red is hidden, blue level with it shows.
    this->Quad(100, 100, 40, 40, 0xFFFF0000u, 0, 0, 1, 1, -0.3f);
    // Ortho negates z, so the quads lie at depths 0.3, 0.6 and 0.3. The last one passes only
    // because equal depth is let through; a strict less would leave it red.
    this->Quad(100, 100, 40, 40, 0xFF00FF00u, 0, 0, 1, 1, -0.6f);
    this->Quad(120, 100, 20, 40, 0xFF0000FFu, 0, 0, 1, 1, -0.3f);
    // A world matrix moves by its last row.
    D3DMatrix world;
    world.m[3][0] = 100.0f;
    world.m[3][1] = 50.0f;
    // The quad at (100, 100) moves to (200, 150) and covers columns 200 to 219 and rows 150 to
    // 169, the corners checked below.
    d->SetTransform(D3DTS_WORLD, &world);
    this->Quad(100, 100, 20, 20, 0xFFFFFF00u);
    const D3DMatrix identity;
    d->SetTransform(D3DTS_WORLD, &identity);
    // Linear filtering blends the two texels; point filtering does not.
    d->SetTexture(0, t);
    Shape::SetFilters(d, 0, D3DTEXF_LINEAR);
    this->Quad(300, 100, 100, 20, 0xFFFFFFFFu);
    Shape::SetFilters(d, 0, D3DTEXF_POINT);
    this->Quad(300, 130, 100, 20, 0xFFFFFFFFu);
    // Twice across: wrapping repeats the texture, clamping stretches its edge.
    Shape::SetAddressing(d, 0, D3DTADDRESS_WRAP);
    // With u from 0 to 2 each texel is 25 pixels wide: black from 300, white from 325, black again
    // from 350, white again from 375. Clamped, everything from 325 on stays white, so column 360
    // tells the two modes apart.
    this->Quad(300, 160, 100, 20, 0xFFFFFFFFu, 0, 0, 2, 1);
    Shape::SetAddressing(d, 0, D3DTADDRESS_CLAMP);
    this->Quad(300, 190, 100, 20, 0xFFFFFFFFu, 0, 0, 2, 1);
    d->SetTexture(0, nullptr);
    // Lines as LineVertex lays them out, not moved: on whole coordinates they cover those pixels exactly.
    LineVertex line[2];
    line[0].mX = 300;
    line[1].mX = 400;
    line[0].mY = line[1].mY = 250;
    line[0].mColor = line[1].mColor = int(0xFF00FFFFu);
    line[0].mColorGL = line[1].mColorGL = int(0xFFFF0000u); // the OpenGL back end's word, not read here
    // The layout has to change with the vertex type, and go back afterwards, or the next Quad
    // would be read with the wrong fields.
    Shape::SetVertexFormat(d, 0x42);
    EXPECT_EQ(d->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, sizeof(LineVertex)), D3D_OK);
    Shape::SetVertexFormat(d, 0x142);
    // A viewport on the right half: its own top-left corner is (0, 0).
    D3DViewport half;
    // The projection below is made for 512 by 384 to match, so one unit stays one pixel and the
    // quad at (0, 0) lands on columns 512 to 521 and rows 0 to 9.
    half.x = 512;
    half.width = 512;
    half.height = 384;
    ASSERT_EQ(d->SetViewport(&half), D3D_OK);
    const D3DMatrix ortho = Ortho(512, 384);
    d->SetTransform(D3DTS_PROJECTION, &ortho);
    this->Quad(0, 0, 10, 10, 0xFFFF00FFu);
    ASSERT_EQ(d->EndScene(), D3D_OK);

    const std::vector<uint32_t> p = this->BackBuffer();
    this->ExpectAt(p, kWidth, 110, 120, kRed, 0);
    this->ExpectAt(p, kWidth, 130, 120, kBlue, 0);
    this->ExpectAt(p, kWidth, 200, 150, kYellow, 0);
    this->ExpectAt(p, kWidth, 219, 169, kYellow, 0);
    this->ExpectAt(p, kWidth, 220, 170, kBlack, 0);
    // Column 350 has u = 0.505, which is 0.51 of the way from the black texel's centre to the
    // white one's, so about 130. The wide range allows for the precision of the filter while still
    // ruling out plain black or white.
    const Rgb middle = ChannelsOf(p[110 * kWidth + 350]);
    EXPECT_GT(middle.r, 64);
    EXPECT_LT(middle.r, 192);
    this->ExpectAt(p, kWidth, 349, 140, kBlack, 0);
    this->ExpectAt(p, kWidth, 350, 140, kWhite, 0);
    this->ExpectAt(p, kWidth, 310, 170, kBlack, 0);
    this->ExpectAt(p, kWidth, 360, 170, kBlack, 0);
    this->ExpectAt(p, kWidth, 340, 170, kWhite, 0);
    this->ExpectAt(p, kWidth, 390, 170, kWhite, 0);
    this->ExpectAt(p, kWidth, 310, 200, kBlack, 0);
    this->ExpectAt(p, kWidth, 360, 200, kWhite, 0);
    this->ExpectAt(p, kWidth, 390, 200, kWhite, 0);
    this->ExpectAt(p, kWidth, 350, 250, Rgb{0, 255, 255}, 0);
    this->ExpectAt(p, kWidth, 350, 249, kBlack, 0);
    this->ExpectAt(p, kWidth, 350, 251, kBlack, 0);
    this->ExpectAt(p, kWidth, 512, 0, Rgb{255, 0, 255}, 0);
    this->ExpectAt(p, kWidth, 521, 9, Rgb{255, 0, 255}, 0);
    this->ExpectAt(p, kWidth, 511, 0, kBlack, 0);
    this->ExpectAt(p, kWidth, 522, 10, kBlack, 0);
    SafeRelease(t);
}

TYPED_TEST(D3DDisplayTest, FiveStageOperationsAndAMissingTextureReadAsWhite)
{
    this->MakeDevice();
    auto* d = this->mDevice;
    // Texture (0x40, 0x80, 0xC0) with alpha 0x80; diffuse (0x80, 0x40, 0x20) with alpha 0x40.
    auto* t = this->MakeTexture(1, 1, {0x804080C0u});
    const uint32_t diffuse = 0x40804020u;
    // Expected colours follow from vertex colour op texture. Modulate in red: 128 * 64 / 255 = 32
    // = 0x20. Subtract: 0x80 - 0x40 = 0x40 in red, while green and blue would go below zero and
    // stop at 0. Without a texture, add stops at 255.
    const struct {
        uint32_t op;
        bool textured;
        Rgb want;
    } colours[] = {
        {D3DTOP_MODULATE, true, {0x20, 0x20, 0x18}}, {D3DTOP_ADD, true, {0xC0, 0xC0, 0xE0}},
        {D3DTOP_SUBTRACT, true, {0x40, 0, 0}},       {D3DTOP_SELECTARG1, true, {0x80, 0x40, 0x20}},
        {D3DTOP_SELECTARG2, true, {0x40, 0x80, 0xC0}}, {D3DTOP_MODULATE, false, {0x80, 0x40, 0x20}},
        {D3DTOP_ADD, false, {255, 255, 255}},        {D3DTOP_SUBTRACT, false, {0, 0, 0}},
        {D3DTOP_SELECTARG2, false, {255, 255, 255}},
    };
    // Alpha shows through blending onto black under a white colour.
    const struct {
        // Vertex alpha 0x40 and texture alpha 0x80: modulate gives 64 * 128 / 255 = 32 = 0x20, and
        // the two selections give one side each.
        uint32_t op;
        int want;
    } alphas[] = {{D3DTOP_MODULATE, 0x20}, {D3DTOP_SELECTARG1, 0x40}, {D3DTOP_SELECTARG2, 0x80}};

    ASSERT_EQ(d->BeginScene(), D3D_OK);
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    // Colours are written without blending, so the alpha stage cannot change what the colour cases
    // measure.
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    for (size_t i = 0; i < std::size(colours); ++i) {
        d->SetTexture(0, colours[i].textured ? t : nullptr);
        d->SetTextureStageState(0, D3DTSS_COLOROP, colours[i].op);
        this->Quad(float(40 + 60 * i), 100, 40, 40, diffuse | 0xFF000000u);
    }
    // A first stage without a texture that hands the diffuse colour on, then the texture in the second.
    d->SetTexture(0, nullptr);
    // The first stage multiplies the vertex colour by white and passes it on; the second
    // multiplies it by the texture. The result must equal colour case 0, which is what the check
    // in row 320 compares with.
    d->SetTexture(1, t);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    this->Quad(40, 300, 40, 40, diffuse | 0xFF000000u);
    // The second stage has to be off before the alpha cases, or it would go on working on their
    // output.
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    d->SetTexture(1, nullptr);
    d->SetTexture(0, t);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    // Takes the white vertex colour alone; blended onto black, each channel then equals the
    // resulting alpha, so alpha can be read as a grey.
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    for (size_t i = 0; i < std::size(alphas); ++i) {
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, alphas[i].op);
        this->Quad(float(40 + 60 * i), 200, 40, 40, 0x40FFFFFFu);
    }
    ASSERT_EQ(d->EndScene(), D3D_OK);

    const std::vector<uint32_t> p = this->BackBuffer();
    for (size_t i = 0; i < std::size(colours); ++i) {
        SCOPED_TRACE("colour case " + std::to_string(i));
        this->ExpectAt(p, kWidth, int(60 + 60 * i), 120, colours[i].want, 2);
    }
    this->ExpectAt(p, kWidth, 60, 320, colours[0].want, 2);
    for (size_t i = 0; i < std::size(alphas); ++i) {
        SCOPED_TRACE("alpha case " + std::to_string(i));
        const int a = alphas[i].want;
        this->ExpectAt(p, kWidth, int(60 + 60 * i), 220, Rgb{a, a, a}, 2);
    }
    d->SetTexture(0, nullptr);
    SafeRelease(t);
}

TYPED_TEST(D3DDisplayTest, RenderTargetReadsBackUprightAndDrawsUpright)
{
    using Shape = TypeParam;
    this->MakeDevice();
    auto* d = this->mDevice;
    typename Shape::Texture* target = nullptr;
    ASSERT_EQ(Shape::CreateTexture(d, 64, 64, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target),
              D3D_OK);
    // Each of these getters hands out a reference, given back at the end of the test. The back
    // buffer and depth surface are fetched now because both are needed to restore the targets
    // later.
    typename Shape::Surface *surface = nullptr, *back = nullptr, *depth = nullptr;
    ASSERT_EQ(target->GetSurfaceLevel(0, &surface), D3D_OK);
    ASSERT_EQ(Shape::GetRenderTarget(d, &back), D3D_OK);
    ASSERT_EQ(d->GetDepthStencilSurface(&depth), D3D_OK);

    // Into the texture: blue, its top half red, one yellow pixel in the top-left corner.
    ASSERT_EQ(Shape::SetTargets(d, surface, nullptr), D3D_OK);
    // Setting a target resets the viewport to the whole of it. The projection is not reset, so it
    // is changed by hand here and again on the way back.
    D3DViewport viewport;
    d->GetViewport(&viewport);
    EXPECT_EQ(viewport.width, 64u);
    const D3DMatrix small = Ortho(64, 64);
    d->SetTransform(D3DTS_PROJECTION, &small);
    ASSERT_EQ(d->BeginScene(), D3D_OK);
    // Without a depth surface, a clear of both clears the colour.
    EXPECT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FFu, 1.0f, 0), D3D_OK);
    this->Quad(0, 0, 64, 32, 0xFFFF0000u);
    // One odd pixel in a corner shows a flip in either direction: upside down it would turn up at
    // (0, 63).
    this->Quad(0, 0, 1, 1, 0xFFFFFF00u);
    ASSERT_EQ(d->EndScene(), D3D_OK);
    std::vector<uint32_t> pixels;
    ASSERT_EQ(Shape::ReadTarget(d, surface, pixels), D3D_OK);
    this->ExpectAt(pixels, 64, 0, 0, kYellow, 0);
    this->ExpectAt(pixels, 64, 1, 0, kRed, 0);
    this->ExpectAt(pixels, 64, 0, 1, kRed, 0);
    this->ExpectAt(pixels, 64, 63, 31, kRed, 0);
    this->ExpectAt(pixels, 64, 0, 32, kBlue, 0);
    this->ExpectAt(pixels, 64, 63, 63, kBlue, 0);

    // Back on the back buffer, the texture drawn 1:1 keeps its top at the top.
    ASSERT_EQ(Shape::SetTargets(d, back, depth), D3D_OK);
    const D3DMatrix full = Ortho(kWidth, kHeight);
    d->SetTransform(D3DTS_PROJECTION, &full);
    ASSERT_EQ(d->BeginScene(), D3D_OK);
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    d->SetTexture(0, target);
    this->Quad(100, 100, 64, 64, 0xFFFFFFFFu);
    d->SetTexture(0, nullptr);
    ASSERT_EQ(d->EndScene(), D3D_OK);
    pixels = this->BackBuffer();
    // Drawn 1:1 at (100, 100), texel (x, y) lands on pixel (100 + x, 100 + y), so (63, 31), the
    // last red one, is (163, 131).
    this->ExpectAt(pixels, kWidth, 100, 100, kYellow, 0);
    this->ExpectAt(pixels, kWidth, 101, 100, kRed, 0);
    this->ExpectAt(pixels, kWidth, 163, 131, kRed, 0);
    this->ExpectAt(pixels, kWidth, 100, 132, kBlue, 0);
    this->ExpectAt(pixels, kWidth, 163, 163, kBlue, 0);
    this->ExpectAt(pixels, kWidth, 164, 163, kBlack, 0);

    // TearDown expects no live GL textures or framebuffers, so all four references have to go.
    SafeRelease(surface);
    SafeRelease(target);
    SafeRelease(back);
    SafeRelease(depth);
}

TYPED_TEST(D3DDisplayTest, Dxt5BlocksDrawInPlace)
{
    using Shape = TypeParam;
    this->MakeDevice();
    auto* d = this->mDevice;
    typename Shape::Texture* t = nullptr;
    ASSERT_EQ(Shape::CreateTexture(d, 8, 8, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, &t), D3D_OK);
    // Four solid blocks: red, green on top, blue, white below; each through its own block-aligned lock.
    const uint16_t colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    for (int b = 0; b < 4; ++b) {
        // Block 1 is {4, 0, 8, 4} and block 2 is {0, 4, 4, 8}: blocks are 4 by 4 texels, and a
        // lock of a compressed texture has to keep to their edges.
        const D3DRect r{(b % 2) * 4, (b / 2) * 4, (b % 2) * 4 + 4, (b / 2) * 4 + 4};
        D3DLockedRect locked;
        ASSERT_EQ(t->LockRect(0, &locked, &r, 0), D3D_OK);
        // The first half holds alpha: both end values 255, so every texel is opaque. The second
        // half holds two 16-bit end colours and the indices; with equal end colours and zero
        // indices the block is one solid colour.
        uint8_t block[16] = {255, 255, 0, 0, 0, 0, 0, 0};
        std::memcpy(block + 8, &colours[b], 2);
        std::memcpy(block + 10, &colours[b], 2);
        // The locked area is a single block, 16 bytes in one row, so the pitch does not come into
        // it.
        std::memcpy(locked.bits, block, 16);
        ASSERT_EQ(t->UnlockRect(0), D3D_OK);
    }
    // Ten pixels per texel make each block 40 pixels wide, with centres at 220 and 260.
    const std::vector<uint32_t> p = this->DrawAlone(t, 200, 200, 80, 80);
    this->ExpectAt(p, kWidth, 220, 220, kRed, 2);
    this->ExpectAt(p, kWidth, 260, 220, kGreen, 2);
    this->ExpectAt(p, kWidth, 220, 260, kBlue, 2);
    this->ExpectAt(p, kWidth, 260, 260, kWhite, 2);
    SafeRelease(t);
}

TYPED_TEST(D3DDisplayTest, PaddedPitchDrawsTheRightPixels)
{
    // Set before any texture exists, so the lock in MakeTexture already sees the padded pitch. A
    // device that took rows as tightly packed would draw the second row from the wrong bytes.
    this->mInjection->PadPitches(12);
    this->MakeDevice();
    const std::vector<uint32_t> colours = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                           0xFFFFFF00u, 0xFFFFFFFFu, 0xFF00FFFFu};
    auto* t = this->MakeTexture(3, 2, colours);
    // Each texel is 20 by 20 pixels, so the probes at 110, 130 and 150 hit the middle of each.
    const std::vector<uint32_t> p = this->DrawAlone(t, 100, 100, 60, 40);
    for (int i = 0; i < 6; ++i)
        this->ExpectAt(p, kWidth, 110 + (i % 3) * 20, 110 + (i / 3) * 20, ChannelsOf(colours[size_t(i)]), 0);
    SafeRelease(t);
}

TYPED_TEST(D3DDisplayTest, PresentStretchesOrCopiesTheBackBufferOverTheWindowUpright)
{
    // Half the window's size is stretched; its own size is copied pixel for pixel.
    for (const int scale : {2, 1}) {
        SCOPED_TRACE("back buffer 1/" + std::to_string(scale) + " of the window");
        const int w = kWidth / scale, h = kHeight / scale;
        this->MakeDevice(w, h);
        auto* d = this->mDevice;
        std::vector<unsigned char> window(size_t(kWidth) * kHeight * 4);
        // Reads the window just before the swap, when Present has drawn it; after a swap the
        // contents of the GL back buffer are undefined.
        this->mGl.mBeforeSwap = [&] { Platform::GetSystemGlApi().ReadPixels(0, 0, kWidth, kHeight, window.data()); };
        ASSERT_EQ(d->BeginScene(), D3D_OK);
        d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        const float qw = float(w / 2), qh = float(h / 2);
        this->Quad(0, 0, qw, qh, 0xFFFF0000u);
        this->Quad(qw, 0, qw, qh, 0xFF00FF00u);
        this->Quad(0, qh, qw, qh, 0xFF0000FFu);
        this->Quad(qw, qh, qw, qh, 0xFFFFFFFFu);
        ASSERT_EQ(d->EndScene(), D3D_OK);
        ASSERT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        // The hook refers to the local window buffer, so it must be gone before this pass ends and
        // another swap could run it.
        this->mGl.mBeforeSwap = nullptr;
        auto at = [&](int x, int y) {
            // Row 0 of the picture is the last row that GL returned.
            const unsigned char* p = &window[(size_t(kHeight - 1 - y) * kWidth + size_t(x)) * 4];
            return Rgb{p[0], p[1], p[2]};
        };
        // Window positions that hold for both scales. Those near the seams at 512 and 384 keep 12
        // to 14 pixels away, since stretching may mix the colours right at a seam.
        const struct {
            int x, y;
            Rgb want;
        } cases[] = {{0, 0, kRed},       {10, 10, kRed},     {500, 370, kRed},     {524, 10, kGreen},
                     {1013, 370, kGreen}, {10, 398, kBlue},   {500, 757, kBlue},    {524, 398, kWhite},
                     {1013, 757, kWhite}, {1023, 767, kWhite}};
        for (const auto& c : cases) {
            const Rgb got = at(c.x, c.y);
            EXPECT_TRUE(Near(got, c.want, 2)) << "at " << c.x << "," << c.y << ": " << got.r << "," << got.g << ","
                                              << got.b;
        }
        // The next pass makes a new device for the same window. d is only a copy of the pointer,
        // so the member is cleared separately; otherwise TearDown would release the device a
        // second time.
        SafeRelease(d);
        SafeRelease(this->mD3D);
        this->mDevice = nullptr;
    }
}

TYPED_TEST(D3DDisplayTest, OneResourceScriptGivesTheFakesResultsOnRealOpenGl)
{
    // Both runs make what they need from the GL and window they are given, so MakeDevice is not
    // called. Without a GL the script runs on the fake, and its lines are the expected ones.
    const std::vector<std::string> fake = RunResourceScript<TypeParam>(nullptr, this->mWindow);
    const std::vector<std::string> opengl = RunResourceScript<TypeParam>(&this->mGl, this->mWindow);
    EXPECT_EQ(fake, opengl);
}

TYPED_TEST(D3DDisplayTest, LoaderThreadTexturesReachOpenGlOnTheMainThreadOnly)
{
    using Shape = TypeParam;
    this->MakeDevice();
    auto* d = this->mDevice;
    std::mutex lock;
    // Textures go from the loader to the main thread in ready and come back in drawn to be
    // released, so they are both created and released off the main thread. The mutex guards both
    // lists.
    std::vector<typename Shape::Texture*> ready, drawn;
    std::atomic<bool> made{false};
    std::thread loader([&] {
        for (int i = 0; i < 60; ++i) {
            typename Shape::Texture* t = nullptr;
            if (Shape::CreateTexture(d, 8, 8, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t) != D3D_OK)
                continue;
            D3DLockedRect locked;
            if (t->LockRect(0, &locked, nullptr, 0) == D3D_OK) {
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x)
                        static_cast<uint32_t*>(locked.bits)[y * locked.pitch / 4 + x] = 0xFF00FF00u;
                t->UnlockRect(0);
            }
            // The lists are exchanged under the lock and the textures released outside it, so the
            // main thread never waits for a release.
            std::vector<typename Shape::Texture*> done;
            {
                std::lock_guard<std::mutex> guard(lock);
                ready.push_back(t);
                done.swap(drawn);
            }
            for (auto* old : done)
                old->Release();
        }
        // Set after the last texture is in ready; the main loop depends on that order.
        made = true;
    });
    for (bool last = false; !last;) {
        // Read before ready is emptied. If it is true, everything the loader made is already in
        // ready, and this pass takes the last of it. Read afterwards, a texture added in between
        // would be neither drawn nor released.
        last = made;
        std::vector<typename Shape::Texture*> batch;
        {
            std::lock_guard<std::mutex> guard(lock);
            batch.swap(ready);
        }
        // The loop uses EXPECT throughout: an ASSERT would return while the loader is still
        // joinable, and destroying such a std::thread ends the program.
        EXPECT_EQ(d->BeginScene(), D3D_OK);
        d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        for (auto* t : batch) {
            d->SetTexture(0, t);
            this->Quad(10, 10, 8, 8, 0xFFFFFFFFu);
        }
        d->SetTexture(0, nullptr);
        EXPECT_EQ(d->EndScene(), D3D_OK);
        // An empty batch leaves the frame black, so there is nothing to check. The textures of a
        // batch are drawn over one another, so the pixel shows the last.
        if (!batch.empty()) {
            const std::vector<uint32_t> p = this->BackBuffer();
            this->ExpectAt(p, kWidth, 12, 12, kGreen, 0);
        }
        EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        // Handed back only after they are unbound and the frame is presented; from here on the
        // loader may release them at any time.
        std::lock_guard<std::mutex> guard(lock);
        drawn.insert(drawn.end(), batch.begin(), batch.end());
    }
    // After the join nobody else touches drawn, so what the loader did not collect is released
    // without the lock.
    loader.join();
    for (auto* t : drawn)
        t->Release();
}

} // namespace
} // namespace Mivo::D3DTest
