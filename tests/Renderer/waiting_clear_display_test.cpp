// Frames whose clear waited for their first draw against the same frames with the clear sent at once, through
// "-gl", "-dx9" and "-dx8" under Xvfb: an opaque background over the window (the clear dropped), blended
// drawing only, nothing drawn (the clear colour), a letterboxed view (the clear kept for the bars) and a frame
// into a screen-sized target read back as a screenshot. Each pair must be equal pixel for pixel.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/Renderer/OsData.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/RendererChoice.h"
#include "platform/D3DStandIn.h"
#include "platform/GlApi.h"
#include "support/GlTestWindow.h"
#include "support/ThreadCheckedGlApi.h"

namespace Mivo {
namespace {

constexpr int kClearWidth = 1024;
constexpr int kClearHeight = 768;
constexpr int kClearColour = int(0xFF203040u);

Renderer* gClearRenderer = nullptr;

Renderer* ClearTestRenderer()
{
    return gClearRenderer;
}

// Counts the colour clears OpenGL receives and reads the window's frame just before each swap.
class WatchedGl : public ThreadCheckedGlApi {
public:
    using ThreadCheckedGlApi::ThreadCheckedGlApi;

    void Clear(unsigned int mask) override
    {
        if ((mask & Platform::GlEnum::COLOR_BUFFER_BIT) != 0)
            ++mColourClears;
        ThreadCheckedGlApi::Clear(mask);
    }

    // 0xRRGGBB, rows top to bottom.
    std::vector<uint32_t> ReadWindow()
    {
        std::vector<uint8_t> rgba(size_t(kClearWidth) * kClearHeight * 4);
        ReadPixels(0, 0, kClearWidth, kClearHeight, rgba.data());
        std::vector<uint32_t> frame(size_t(kClearWidth) * kClearHeight);
        for (int y = 0; y < kClearHeight; ++y)
            for (int x = 0; x < kClearWidth; ++x) {
                const uint8_t* p = &rgba[(size_t(kClearHeight - 1 - y) * kClearWidth + size_t(x)) * 4];
                frame[size_t(y) * kClearWidth + size_t(x)] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            }
        return frame;
    }

    int mColourClears = 0;
};

struct ClearPictures {
    std::shared_ptr<Image> mBackdrop; // the window's size, wholly opaque
    std::shared_ptr<Image> mTarget;   // the screen image's size
};

// A frame drawn into the window or the target; forced: its clear is sent at once.
struct Scene {
    const char* mName;
    bool mIntoTarget;
    // Whether the waiting clear is dropped (the frame's first draw covers everything opaquely).
    bool mDropped;
    std::function<void(Renderer&, Graphics&, const ClearPictures&)> mDraw;
};

void DrawBackdrop(Graphics& g, const ClearPictures& p)
{
    g.SetColor(Color(255, 255, 255));
    g.DrawImage(p.mBackdrop.get(), 0, 0);
}

void DrawBlended(Graphics& g)
{
    g.SetColor(Color(255, 200, 0, 128));
    g.FillRect(100, 100, 300, 200);
    g.SetColor(Color(0, 255, 255, 64));
    g.FillRect(250, 200, 400, 300);
}

class WaitingClearDisplay : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        mWindow = Platform::CreateGlTestWindow(kClearWidth, kClearHeight);
        if (mWindow == nullptr)
            GTEST_SKIP() << "no display";
        mOldSource = GetRendererSource();
        SetRendererSource(&ClearTestRenderer);
        Platform::SetGameGlApi(&mGl);
        Platform::D3DSetup setup;
        setup.mGl = &mGl;
        Platform::SetLibraryD3DSetup(setup);
        mRenderer = CreateRendererFromCommandLine(std::string("quillmere ") + GetParam());
        OsWinData data(mWindow);
        ASSERT_TRUE(mRenderer && mRenderer->Init(&data, kClearWidth, kClearHeight));
        mRenderer->SetViewport(0, 0, kClearWidth, kClearHeight);
        gClearRenderer = mRenderer.get();

        std::vector<uint32_t> pixels(size_t(kClearWidth) * kClearHeight);
        for (int y = 0; y < kClearHeight; ++y)
            for (int x = 0; x < kClearWidth; ++x)
                pixels[size_t(y) * kClearWidth + size_t(x)] = 0xFF000000u | uint32_t(x / 4) << 16 |
                                                              uint32_t(y / 3) << 8 | uint32_t((x + y) % 256);
        mPictures.mBackdrop = mRenderer->CreateImage();
        ASSERT_TRUE(mPictures.mBackdrop->SetBits(kClearWidth, kClearHeight, pixels.data()));
        // Whole at full alpha: drawn without blending, as the game's backgrounds are.
        mPictures.mBackdrop->mOpaque = true;
        mPictures.mTarget = mRenderer->CreateImage();
        ASSERT_TRUE(mPictures.mTarget->Create(kClearWidth, kClearHeight));
    }

    void TearDown() override
    {
        if (mWindow == nullptr)
            return;
        mPictures = ClearPictures();
        if (mRenderer)
            mRenderer->Shutdown();
        mRenderer.reset();
        gClearRenderer = nullptr;
        SetRendererSource(mOldSource);
        Platform::SetGameGlApi(nullptr);
        Platform::ResetLibraryD3DSetup();
        Platform::DestroyGlTestWindow(mWindow);
    }

    // The scene's frame, 0xRRGGBB rows top to bottom: the window as swapped, or the target read back after its
    // frame as a screenshot reads it. colourClears: the colour clears OpenGL received for it.
    std::vector<uint32_t> Frame(const Scene& scene, bool forced, int& colourClears)
    {
        Renderer& r = *mRenderer;
        std::vector<uint32_t> frame;
        mGl.mBeforeSwap = [&] {
            if (!scene.mIntoTarget)
                frame = mGl.ReadWindow();
        };
        r.SetClearColor(kClearColour);
        if (scene.mIntoTarget) {
            EXPECT_TRUE(r.SetRenderTarget(mPictures.mTarget.get()));
        }
        mGl.mColourClears = 0;
        EXPECT_TRUE(r.BeginFrame());
        if (forced) {
            // A line wholly off the window draws nothing and sends the clear.
            LineVertex line[2];
            line[0].mX = -40.0f, line[0].mY = -40.0f, line[1].mX = -20.0f, line[1].mY = -40.0f;
            line[0].mColor = line[1].mColor = line[0].mColorGL = line[1].mColorGL = -1;
            r.DrawLines2D(line, 2);
        }
        {
            Graphics g;
            scene.mDraw(r, g, mPictures);
        }
        r.SetScreenScale(1.0f, 1.0f);
        r.SetWorldMatrix(cMatrix4x4());
        EXPECT_TRUE(r.EndFrame());
        colourClears = mGl.mColourClears;
        mGl.mBeforeSwap = nullptr;
        if (scene.mIntoTarget) {
            EXPECT_TRUE(r.SetRenderTarget(nullptr));
            std::vector<uint32_t> argb(size_t(kClearWidth) * kClearHeight);
            EXPECT_TRUE(mPictures.mTarget->ReadPixels(0, 0, kClearWidth, kClearHeight, argb.data()));
            for (uint32_t& v : argb)
                v &= 0xFFFFFFu;
            frame = argb;
        }
        return frame;
    }

    void* mWindow = nullptr;
    RendererSourceFn mOldSource = nullptr;
    WatchedGl mGl{Platform::GetSystemGlApi()};
    std::shared_ptr<Renderer> mRenderer;
    ClearPictures mPictures;
};

TEST_P(WaitingClearDisplay, FramesEqualThoseWithTheClearSent)
{
    const Scene scenes[] = {
        {"opaque background", false, true, [](Renderer&, Graphics& g, const ClearPictures& p) {
             DrawBackdrop(g, p);
             DrawBlended(g);
         }},
        {"blended only", false, false, [](Renderer&, Graphics& g, const ClearPictures&) { DrawBlended(g); }},
        {"nothing drawn", false, false, [](Renderer&, Graphics&, const ClearPictures&) {}},
        {"letterboxed", false, false, [](Renderer& r, Graphics& g, const ClearPictures& p) {
             // The game's unzoomed view in a wider and taller window: bars on every side.
             r.SetScreenScale(0.75f, 0.75f);
             r.SetWorldMatrix(cMatrix4x4::MakeTranslation(128.0f, 96.0f, 0.0f));
             DrawBackdrop(g, p);
             DrawBlended(g);
         }},
        {"screenshot", true, false, [](Renderer&, Graphics& g, const ClearPictures& p) {
             DrawBackdrop(g, p);
             DrawBlended(g);
         }},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.mName);
        int clears = 0, forcedClears = 0;
        // The first frame uploads the pictures.
        Frame(scene, true, forcedClears);
        const std::vector<uint32_t> want = Frame(scene, true, forcedClears);
        const std::vector<uint32_t> got = Frame(scene, false, clears);
        ASSERT_EQ(want.size(), size_t(kClearWidth) * kClearHeight);
        ASSERT_EQ(got.size(), want.size());
        int differing = 0;
        for (size_t i = 0; i < want.size(); ++i)
            if (want[i] != got[i] && ++differing <= 8)
                ADD_FAILURE() << "at " << i % kClearWidth << "," << i / kClearWidth << ": " << std::hex << got[i]
                              << " want " << want[i];
        EXPECT_EQ(differing, 0);
        EXPECT_GE(forcedClears, 1);
        if (scene.mDropped) {
            EXPECT_EQ(clears, 0) << "the background covers the window: no clear needed";
        } else if (!scene.mIntoTarget) {
            EXPECT_GE(clears, 1);
        }
        // Where nothing covers it, the clear colour shows.
        if (std::string(scene.mName) != "opaque background" && std::string(scene.mName) != "screenshot") {
            EXPECT_EQ(got[10], uint32_t(kClearColour) & 0xFFFFFFu);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, WaitingClearDisplay, ::testing::Values("-gl", "-dx9", "-dx8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param + 1);
                         });

} // namespace
} // namespace Mivo
