// GlDisplayFixture: the test window and renderer set up and torn down around each display test.
#include "support/GlDisplayFixture.h"

#include "Renderer/Renderer/OsData.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "platform/GlApi.h"
#include "scene/Scene.h"
#include "support/GlTestWindow.h"

#include <cstdlib>

namespace Mivo {
namespace {

// The renderer Graphics finds while a fixture is up; a plain pointer so that nothing runs at start-up.
Renderer* gRenderer = nullptr;

Renderer* TestRenderer()
{
    return gRenderer;
}

} // namespace

Rgb FromArgb(uint32_t v)
{
    return Rgb{int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
}

bool Near(Rgb a, Rgb b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

void GlDisplayFixture::SetUp()
{
    mWindow = Platform::CreateGlTestWindow(1024, 768);
    if (mWindow == nullptr)
        GTEST_SKIP() << "no display";
    mRenderer = MakeRenderer();
    ASSERT_NE(nullptr, mRenderer);
    OsWinData data(mWindow);
    ASSERT_TRUE(mRenderer->Init(&data, 1024, 768));
    // Tests step frames as fast as they can, whatever the driver's own default.
    mRenderer->SetVSync(false);
    gRenderer = mRenderer.get();
    mOldSource = GetRendererSource();
    SetRendererSource(&TestRenderer);
}

void GlDisplayFixture::TearDown()
{
    if (mWindow == nullptr)
        return;
    SetRendererSource(mOldSource);
    gRenderer = nullptr;
    mRenderer.reset();
    Platform::DestroyGlTestWindow(mWindow);
}

std::shared_ptr<GlWinRenderer> GlDisplayFixture::MakeRenderer()
{
    return std::make_shared<GlWinRenderer>();
}

Rgb GlDisplayFixture::Pixel(int x, int y)
{
    unsigned char p[4] = {};
    Platform::GetSystemGlApi().ReadPixels(x, 767 - y, 1, 1, p);
    return Rgb{p[0], p[1], p[2]};
}

void GlDisplayFixture::ExpectPixel(int x, int y, Rgb want, int tolerance)
{
    const Rgb got = Pixel(x, y);
    EXPECT_LE(std::abs(got.r - want.r), tolerance) << "at " << x << "," << y << " red " << got.r << " want " << want.r;
    EXPECT_LE(std::abs(got.g - want.g), tolerance) << "at " << x << "," << y << " green " << got.g << " want " << want.g;
    EXPECT_LE(std::abs(got.b - want.b), tolerance) << "at " << x << "," << y << " blue " << got.b << " want " << want.b;
}

void GlDisplayFixture::DrawSceneUploaded(Scene& scene)
{
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(mRenderer->BeginFrame());
        Graphics g;
        scene.Draw(&g);
        GuiGraphics::GetInstance(&g)->Flush();
        if (pass == 0) {
            ASSERT_TRUE(mRenderer->EndFrame());
        }
    }
}

} // namespace Mivo
