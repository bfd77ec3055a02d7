// One frame of everything the game draws (fills, clipping, blending, lines, a scaled and turned image, a turned
// atlas entry, text in a generated font, an 800x600 target drawn upright and scaled, the constant blend colour,
// a combiner) through "-gl", "-dx9" and "-dx8" under Xvfb: the Direct3D frames equal the OpenGL one within 2 per
// channel, apart from the places named below; a lost Direct3D device presents nothing and then draws the same
// frame again without reloading an image. Linearly filtered pictures drawn texel for pixel show their texels
// exactly on each back end, and blend when half a pixel off or stretched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/Renderer/DirectX8/D3D8Renderer.h"
#include "Renderer/Renderer/OpenGl/GlWinRenderer.h"
#include "Renderer/Renderer/OsData.h"
#include "base/Utils.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/RendererChoice.h"
#include "platform/D3DStandIn.h"
#include "platform/GlApi.h"
#include "support/D3DShapes.h"
#include "support/GameDataResources.h"
#include "support/GlTestWindow.h"

namespace Mivo {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

Renderer* gRenderer = nullptr;

Renderer* CurrentRenderer()
{
    return gRenderer;
}

// A frame read back: 0xRRGGBB values, rows top to bottom.
using Frame = std::vector<uint32_t>;

struct Box {
    int x0, y0, x1, y1; // x1, y1 excluded

    bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    // The band of the given width just inside the edges (and one pixel outside them).
    bool InRing(int x, int y, int width) const
    {
        return Box{x0 - 1, y0 - 1, x1 + 1, y1 + 1}.Contains(x, y) &&
               !Box{x0 + width, y0 + width, x1 - width, y1 - width}.Contains(x, y);
    }
};

// Where the picture is drawn.
const Box kTurnedFill{610, 40, 672, 102};
const Box kHorizontalLine{20, 158, 301, 163};
const Box kVerticalLine{318, 140, 323, 241};
const Box kScaledImage{388, 168, 452, 232};
const Box kTargetDrawn{560, 420, 960, 720};
const Box kConstantBlend{40, 440, 100, 500};

int Channel(uint32_t v, int shift)
{
    return int((v >> shift) & 0xFF);
}

bool Close(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift : {16, 8, 0})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance)
            return false;
    return true;
}

// The pictures of one back end, made through its own renderer.
struct Pictures {
    std::shared_ptr<Image> mQuarters; // 2 x 2: red, green above white, blue
    std::shared_ptr<Image> mGradient; // 8 x 8
    std::shared_ptr<Image> mTarget;   // 800 x 600, drawn into every frame
    std::shared_ptr<Image> mPartA, mPartB;
    std::shared_ptr<Combiner> mCombiner;
    Image* mAtlasEntry = nullptr;
    Font* mFont = nullptr;
};

// ARGB values as the renderer's SetBits takes them: OpenGL wants bytes red, green, blue, alpha.
std::shared_ptr<Image> MakePicture(Renderer& r, int w, int h, const std::function<uint32_t(int, int)>& argb)
{
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t v = argb(x, y);
            pixels[size_t(y) * size_t(w) + size_t(x)] = r.GetType() == RENDERER_OPENGL ? SwapRedBlue(v) : v;
        }
    std::shared_ptr<Image> image = r.CreateImage();
    EXPECT_TRUE(image->SetBits(w, h, pixels.data()));
    return image;
}

void DrawTarget(Renderer& r, const Pictures& p)
{
    ASSERT_TRUE(r.SetRenderTarget(p.mTarget.get()));
    ASSERT_TRUE(r.BeginFrame());
    {
        Graphics g;
        const int colours[4] = {int(0xFFFF0000u), int(0xFF00FF00u), int(0xFF0000FFu), int(0xFFFFFFFFu)};
        for (int i = 0; i < 4; ++i) {
            g.SetColor(Color(colours[i]));
            g.FillRect(float(i % 2 * 400), float(i / 2 * 300), 400, 300);
        }
        // A mark near the top-left corner shows which way up the picture came back.
        g.SetColor(Color(0, 0, 0));
        g.FillRect(20, 20, 60, 40);
    }
    ASSERT_TRUE(r.EndFrame());
    ASSERT_TRUE(r.SetRenderTarget(nullptr));
}

// Everything but the target, into the back buffer; the caller reads it back before the frame ends.
void DrawPicture(Renderer& r, const Pictures& p)
{
    Graphics g;
    g.SetColor(Color(255, 0, 0));
    g.FillRect(20, 20, 100, 100);
    // Clipped to its middle.
    g.SetClipRectXYWH(170, 20, 50, 100);
    g.SetColor(Color(0, 255, 0));
    g.FillRect(140, 20, 120, 100);
    g.SetClipRectXYWH(0, 0, float(kWidth), float(kHeight));
    // Half-transparent white over blue, additive green over red.
    g.SetColor(Color(0, 0, 255));
    g.FillRect(300, 20, 100, 100);
    g.SetColor(Color(255, 255, 255, 128));
    g.FillRect(300, 20, 100, 100);
    g.SetColor(Color(255, 0, 0));
    g.FillRect(440, 20, 100, 100);
    g.SetDrawMode(1);
    g.SetColor(Color(0, 255, 0));
    g.FillRect(440, 20, 100, 100);
    g.SetDrawMode(0);
    g.SetColor(Color(0, 255, 255));
    g.FillRectTransformed(MivoTransform2D::MakeRotation(0.5f) * MivoTransform2D::MakeTranslation(641, 71), 40, 40);
    g.SetColor(Color(255, 255, 0));
    g.DrawLine(20, 160, 300, 160);
    g.DrawLine(320, 140, 320, 240);

    g.SetColor(Color(255, 255, 255));
    g.SetLinearFilter(true);
    g.DrawImageTransformed(p.mGradient.get(), MivoTransform2D::MakeScale(8, 8) * MivoTransform2D::MakeRotation(1.5707964f),
                           420, 200);
    g.DrawImageStretched(p.mTarget.get(), 560, 420, 400, 300);
    g.SetLinearFilter(false);
    g.DrawImage(p.mAtlasEntry, 20, 280);
    g.DrawImageStretched(p.mQuarters.get(), 480, 280, 40, 40);
    g.SetFont(p.mFont);
    std::wstring text = L"Quillmere draws 25";
    g.DrawString(text, 20, 380, -1, nullptr);

    // The constant blend colour halves the red over white.
    g.FillRect(20, 420, 100, 100);
    r.SetBlendFactor(int(0xFF808080u));
    g.SetDrawMode(int(0xFF000000u | BLEND_CONSTANT << 16 | BLEND_ZERO << 8));
    g.SetColor(Color(255, 0, 0));
    g.FillRect(40, 440, 60, 60);
    g.SetDrawMode(0);

    // The combiner last: the parts are bound on stages 0 and 1 as OpenGL draws them.
    r.SetTextureStage(1);
    r.SetColorOp(STAGEOP_MODULATE);
    r.SetAlphaOp(STAGEOP_MODULATE);
    r.SetTexture(p.mPartB.get());
    r.SetTextureStage(0);
    r.SetTexture(p.mPartA.get());
    r.DrawCombiner(p.mCombiner.get(), 200, 440, -1);
    r.ClearTextures(1);
}

class RendererFrameDisplay : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        mWindow = Platform::CreateGlTestWindow(kWidth, kHeight);
        if (mWindow == nullptr)
            GTEST_SKIP() << "no display";
        mOldSource = GetRendererSource();
        SetRendererSource(&CurrentRenderer);
    }

    void TearDown() override
    {
        if (mWindow == nullptr)
            return;
        SetRendererSource(mOldSource);
        gRenderer = nullptr;
        Platform::ResetLibraryD3DSetup();
        Platform::DestroyGlTestWindow(mWindow);
    }

    // The renderer of a switch, started on the window, with the pictures it draws.
    std::shared_ptr<Renderer> Start(const std::string& sw)
    {
        std::shared_ptr<Renderer> r = CreateRendererFromCommandLine("quillmere " + sw);
        OsWinData data(mWindow);
        if (!r || !r->Init(&data, kWidth, kHeight))
            return nullptr;
        r->SetViewport(0, 0, kWidth, kHeight);
        gRenderer = r.get();
        const std::string error = mData.Open({"properties/atlases/TitleScreen_atlas.xml"});
        EXPECT_TRUE(error.empty()) << error;
        mData.LoadGroup("FontsRes");
        mPictures.mFont = mData.Manager().RequireFont("FONT_DEFAULT");
        mPictures.mAtlasEntry = mData.Manager().GetImage("IMAGE_TITLE_LOADING_SCREEN_LOAD_BAR");
        EXPECT_TRUE(mPictures.mFont != nullptr && mPictures.mAtlasEntry != nullptr);
        EXPECT_TRUE(mPictures.mAtlasEntry->mAtlasRotated) << "the entry is stored turned";
        mPictures.mQuarters = MakePicture(*r, 2, 2, [](int x, int y) {
            const uint32_t c[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFFFFFFFFu, 0xFF0000FFu};
            return c[y * 2 + x];
        });
        mPictures.mGradient =
            MakePicture(*r, 8, 8, [](int x, int y) { return 0xFF000000u | uint32_t(x * 32) << 16 | uint32_t(y * 32) << 8; });
        mPictures.mPartA = MakePicture(*r, 16, 16, [](int x, int y) {
            return 0xFF000000u | uint32_t(x * 16) << 16 | uint32_t(y * 16) << 8 | 0xC0u;
        });
        mPictures.mPartB = MakePicture(*r, 16, 16, [](int x, int y) {
            return uint32_t(255 - x * 8) << 24 | ((x + y) % 2 ? 0xFFFFFFu : 0x80FF80u);
        });
        mPictures.mCombiner = r->CreateCombiner();
        mPictures.mCombiner->mFirst = mPictures.mPartA.get();
        mPictures.mCombiner->mSecond = mPictures.mPartB.get();
        mPictures.mCombiner->mWidth = mPictures.mCombiner->mHeight = 16;
        mPictures.mCombiner->mTexCoords.Set(0.0f, 0.0f, 1.0f, 1.0f);
        mPictures.mTarget = r->CreateImage();
        EXPECT_TRUE(mPictures.mTarget->Create(800, 600));
        return r;
    }

    void Stop(std::shared_ptr<Renderer>& r)
    {
        mPictures = Pictures();
        mData.Close();
        gRenderer = nullptr;
        r->Shutdown();
        r.reset();
    }

    // One frame; read is called before the frame ends.
    void DrawFrame(Renderer& r, const std::function<void()>& read)
    {
        DrawTarget(r, mPictures);
        ASSERT_TRUE(r.BeginFrame());
        DrawPicture(r, mPictures);
        if (read)
            read();
        ASSERT_TRUE(r.EndFrame());
    }

    static Frame ReadOpenGl()
    {
        std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
        Platform::GetSystemGlApi().ReadPixels(0, 0, kWidth, kHeight, rgba.data());
        Frame frame(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* p = &rgba[(size_t(kHeight - 1 - y) * kWidth + size_t(x)) * 4];
                frame[size_t(y) * kWidth + size_t(x)] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            }
        return frame;
    }

    template <class Shape, class R>
    static Frame ReadDirect3D(R& renderer)
    {
        typename Shape::Surface* back = nullptr;
        Frame frame;
        EXPECT_EQ(Shape::GetRenderTarget(renderer.GetDevice(), &back), Platform::D3D_OK);
        EXPECT_EQ(Shape::ReadTarget(renderer.GetDevice(), back, frame), Platform::D3D_OK);
        D3DTest::SafeRelease(back);
        for (uint32_t& v : frame)
            v &= 0xFFFFFFu;
        return frame;
    }

    Frame ReadBack(Renderer& r)
    {
        if (auto* nine = dynamic_cast<D3D9Renderer*>(&r))
            return ReadDirect3D<D3DTest::Shape9>(*nine);
        if (auto* eight = dynamic_cast<D3D8Renderer*>(&r))
            return ReadDirect3D<D3DTest::Shape8>(*eight);
        return ReadOpenGl();
    }

    Frame FrameOf(Renderer& r)
    {
        Frame frame;
        DrawFrame(r, [&] { frame = ReadBack(r); });
        return frame;
    }

    void* mWindow = nullptr;
    RendererSourceFn mOldSource = nullptr;
    GameDataResources mData;
    Pictures mPictures;
};

// Within 2 per channel everywhere but where the back ends may differ: lines lie one row or column apart (not
// offset on Direct3D, which offsets triangles only), linearly filtered scaled pictures clamp to the edge on
// Direct3D (their outer texel ring), turned edges round a few pixels apart, and Direct3D 8 has no constant
// blend colour.
void ExpectSamePicture(const Frame& want, const Frame& got, bool eight)
{
    ASSERT_EQ(want.size(), got.size());
    int differing = 0, turnedEdges = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t a = want[size_t(y) * kWidth + size_t(x)], b = got[size_t(y) * kWidth + size_t(x)];
            if (Close(a, b, 2) || kHorizontalLine.Contains(x, y) || kVerticalLine.Contains(x, y) ||
                kScaledImage.InRing(x, y, 9) || kTargetDrawn.InRing(x, y, 2) ||
                (eight && kConstantBlend.Contains(x, y)))
                continue;
            if (kTurnedFill.Contains(x, y)) {
                ++turnedEdges;
                continue;
            }
            if (++differing <= 8)
                ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << b << " want " << a;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_LE(turnedEdges, 24) << "rounding on the turned edges";

    // The lines are there in both, each within one row or column.
    const auto hasLine = [](const Frame& f, int x, int y, int dx, int dy) {
        for (int i = -1; i <= 1; ++i)
            if (Close(f[size_t(y + i * dy) * kWidth + size_t(x + i * dx)], 0xFFFF00u, 8))
                return true;
        return false;
    };
    for (int x = 22; x < 299; x += 7)
        EXPECT_TRUE(hasLine(want, x, 160, 0, 1) && hasLine(got, x, 160, 0, 1)) << "line at column " << x;
    for (int y = 142; y < 239; y += 7)
        EXPECT_TRUE(hasLine(want, 320, y, 1, 0) && hasLine(got, 320, y, 1, 0)) << "line at row " << y;
}

TEST_P(RendererFrameDisplay, Direct3DDrawsTheOpenGlFrame)
{
    const std::string sw = GetParam();
    const bool eight = sw == "-dx8";

    std::shared_ptr<Renderer> gl = Start("-gl");
    ASSERT_TRUE(gl && gl->GetType() == RENDERER_OPENGL);
    DrawFrame(*gl, nullptr); // pictures uploaded at the end of the first frame
    const Frame reference = FrameOf(*gl);
    Stop(gl);

    // The frame is worth comparing: the picture's own colours where they were drawn.
    const auto at = [&](int x, int y) { return reference[size_t(y) * kWidth + size_t(x)]; };
    EXPECT_EQ(at(70, 70), 0xFF0000u);
    EXPECT_EQ(at(195, 70), 0x00FF00u);
    EXPECT_EQ(at(150, 70), 0u) << "clipped away";
    EXPECT_TRUE(Close(at(350, 70), 0x8080FFu, 2));
    EXPECT_EQ(at(490, 70), 0xFFFF00u);
    EXPECT_TRUE(Close(at(70, 470), 0x800000u, 2));
    EXPECT_EQ(at(505, 285), 0x00FF00u) << "the stretched 2 x 2 picture, point filtered";
    EXPECT_EQ(at(585, 440), 0u) << "the mark of the target, upright";
    EXPECT_EQ(at(900, 700), 0xFFFFFFu) << "the target's white quarter bottom right";

    auto log = std::make_shared<Platform::D3DCallLog>();
    auto injection = std::make_shared<Platform::D3DInjection>();
    Platform::D3DSetup setup;
    setup.mGl = &Platform::GetSystemGlApi();
    setup.mInjection = injection;
    setup.mLog = log;
    Platform::SetLibraryD3DSetup(setup);
    std::shared_ptr<Renderer> d3d = Start(sw);
    ASSERT_TRUE(d3d && d3d->GetType() == RENDERER_DIRECT3D);
    ASSERT_TRUE(eight ? dynamic_cast<D3D8Renderer*>(d3d.get()) != nullptr
                      : dynamic_cast<D3D9Renderer*>(d3d.get()) != nullptr);
    DrawFrame(*d3d, nullptr);
    const Frame drawn = FrameOf(*d3d);
    ASSERT_EQ(drawn.size(), reference.size());
    ExpectSamePicture(reference, drawn, eight);

    // Lost for four frame ends (two passes of a target frame and a screen frame), then reset at the end of the
    // next target frame: nothing is presented meanwhile, and the screen frame after it is the same.
    const ImageTexture* quarters = mPictures.mQuarters->GetTexture().get();
    // Pictures loaded and not drawn go to the device over the next frames' ends (a large one in slices): all of
    // them before the loss, so that a texture made after it would be a picture loaded again.
    for (int i = 0; i < 16 && d3d->HasWaitingUploads(); ++i)
        DrawFrame(*d3d, nullptr);
    ASSERT_FALSE(d3d->HasWaitingUploads());
    log->Clear();
    injection->LoseDevice(4);
    for (int i = 0; i < 2; ++i)
        DrawFrame(*d3d, nullptr);
    EXPECT_EQ(log->GetLines({"Reset"}).size(), 0u);
    // Ready for the reset at the end of the next target frame, it waits for the end of the screen frame.
    DrawFrame(*d3d, nullptr);
    EXPECT_EQ(log->GetLines({"Present"}).size(), 0u);
    EXPECT_EQ(log->GetLines({"Reset"}).size(), 1u);
    const Frame after = FrameOf(*d3d);
    EXPECT_EQ(log->GetLines({"Present"}).size(), 1u);
    ASSERT_EQ(after.size(), drawn.size());
    for (const std::string& line : log->GetLines({"CreateTexture"}))
        EXPECT_EQ(line.find("MANAGED"), std::string::npos) << line << ": an image was loaded again";
    EXPECT_EQ(mPictures.mQuarters->GetTexture().get(), quarters);
    int changed = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
        changed += Close(drawn[i], after[i], 0) ? 0 : 1;
    EXPECT_EQ(changed, 0);
    Stop(d3d);
}

INSTANTIATE_TEST_SUITE_P(Switches, RendererFrameDisplay, ::testing::Values("-dx9", "-dx8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param + 1);
                         });

// Linear filtering where each texel lands on one pixel gives the texels themselves (the back ends sample the
// nearest texel there); off the pixel grid, scaled or turned, neighbouring texels still blend.
class FilterDisplay : public RendererFrameDisplay {};

TEST_P(FilterDisplay, LinearPicturesShowTheirTexelsOnThePixelGridAndBlendOffIt)
{
    if (std::string(GetParam()) != "-gl") {
        Platform::D3DSetup setup;
        setup.mGl = &Platform::GetSystemGlApi();
        Platform::SetLibraryD3DSetup(setup);
    }
    std::shared_ptr<Renderer> r = Start(GetParam());
    ASSERT_TRUE(r);
    // Columns of texels alternately red and blue, 8 x 8.
    std::shared_ptr<Image> stripes =
        MakePicture(*r, 8, 8, [](int x, int) { return x % 2 == 0 ? 0xFFFF0000u : 0xFF0000FFu; });
    const auto draw = [&] {
        Graphics g;
        g.SetColor(Color(255, 255, 255));
        g.SetLinearFilter(true);
        g.DrawImage(stripes.get(), 100.0f, 100.0f);
        g.DrawImageTransformed(stripes.get(), MivoTransform2D(), 304.0f, 104.0f);
        g.DrawImage(stripes.get(), 500.5f, 100.0f);
        g.DrawImageStretched(stripes.get(), 700.0f, 100.0f, 24.0f, 24.0f);
    };
    Frame frame;
    for (int pass = 0; pass < 2; ++pass) { // the picture is uploaded at the end of the first frame
        ASSERT_TRUE(r->BeginFrame());
        draw();
        if (pass == 1)
            frame = ReadBack(*r);
        ASSERT_TRUE(r->EndFrame());
    }
    const auto at = [&](int x, int y) { return frame[size_t(y) * kWidth + size_t(x)]; };
    for (int left : {100, 300})
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                EXPECT_EQ(at(left + x, 100 + y), x % 2 == 0 ? 0xFF0000u : 0x0000FFu) << "at " << left + x << "," << y;
    // Half a pixel off: every inner pixel is half of one texel and half of the next.
    for (int x = 501; x < 507; ++x)
        EXPECT_TRUE(Close(at(x, 104), 0x800080u, 8)) << std::hex << at(x, 104) << " at " << std::dec << x;
    // Stretched three times: pixels between texel centres blend.
    int blended = 0;
    for (int x = 700; x < 724; ++x)
        blended += at(x, 112) != 0xFF0000u && at(x, 112) != 0x0000FFu ? 1 : 0;
    EXPECT_GE(blended, 8);
    stripes.reset();
    Stop(r);
}

INSTANTIATE_TEST_SUITE_P(Switches, FilterDisplay, ::testing::Values("-gl", "-dx9", "-dx8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param + 1);
                         });

} // namespace
} // namespace Mivo
