// A real OpenGL frame through Graphics under Xvfb: fills, clipping, alpha and additive blending, lines and
// a scaled, turned image, checked by pixels read back from the frame buffer.
#include <gtest/gtest.h>

#include "Renderer/Renderer/OpenGl/GlWinRenderer.h"
#include "base/Utils.h"
#include "graphics/Graphics.h"
#include "graphics/RendererChoice.h"
#include "support/GlDisplayFixture.h"

namespace Mivo {
namespace {

class GlDisplayTest : public GlDisplayFixture {
protected:
    // The back end the game picks for "-gl".
    std::shared_ptr<GlWinRenderer> MakeRenderer() override
    {
        return std::dynamic_pointer_cast<GlWinRenderer>(CreateRendererFromCommandLine("quillmere -gl"));
    }
};

TEST_F(GlDisplayTest, DrawsAFrameThroughGraphics)
{
    // A 2 x 2 picture: red, green on top, white, blue below (given as bytes red, green, blue, alpha).
    std::shared_ptr<Image> image = mRenderer->CreateImage();
    const uint32_t argb[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFFFFFFFFu, 0xFF0000FFu};
    uint32_t rgba[4];
    for (int i = 0; i < 4; ++i)
        rgba[i] = SwapRedBlue(argb[i]);
    ASSERT_TRUE(image->SetBits(2, 2, rgba));

    ASSERT_TRUE(mRenderer->BeginFrame());
    {
        Graphics g;
        g.SetColor(Color(255, 0, 0));
        g.FillRect(100, 100, 100, 100);

        g.SetClipRectXYWH(300, 100, 50, 100);
        g.SetColor(Color(0, 255, 0));
        g.FillRect(250, 100, 200, 100);
        g.SetClipRectXYWH(0, 0, 1024, 768);

        g.SetColor(Color(0, 0, 255));
        g.FillRect(100, 300, 100, 100);
        g.SetColor(Color(255, 255, 255, 128));
        g.FillRect(100, 300, 100, 100);

        g.SetColor(Color(255, 0, 0));
        g.FillRect(300, 300, 100, 100);
        g.SetDrawMode(1);
        g.SetColor(Color(0, 255, 0));
        g.FillRect(300, 300, 100, 100);
        g.SetDrawMode(0);

        g.SetColor(Color(255, 255, 0));
        g.DrawLine(100, 500, 300, 500);

        g.SetColor(Color(255, 255, 255));
        const MivoTransform2D t =
            MivoTransform2D::MakeScale(50.0f, 50.0f) * MivoTransform2D::MakeRotation(1.5707964f);
        g.DrawImageTransformed(image.get(), t, 600.0f, 600.0f);
    }

    const Rgb black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    ExpectPixel(150, 150, red);
    ExpectPixel(50, 50, black);
    // Clipped: only the part inside the clip rectangle was drawn.
    ExpectPixel(325, 150, green);
    ExpectPixel(290, 150, black);
    ExpectPixel(360, 150, black);
    ExpectPixel(440, 150, black);
    // Half-transparent white over blue.
    ExpectPixel(150, 350, Rgb{128, 128, 255}, 4);
    // Additive green over red.
    ExpectPixel(350, 350, Rgb{255, 255, 0});
    // The line lies on row 499 or 500.
    const Rgb a = Pixel(200, 499), b = Pixel(200, 500);
    EXPECT_TRUE((a.r > 200 && a.g > 200) || (b.r > 200 && b.g > 200));
    ExpectPixel(200, 520, black);
    // A positive quarter turn of MivoTransform2D is counter-clockwise on screen: the red top-left corner
    // goes to the bottom left.
    ExpectPixel(575, 575, green);
    ExpectPixel(625, 575, blue);
    ExpectPixel(625, 625, white);
    ExpectPixel(575, 625, red);
    ExpectPixel(600, 530, black);

    ASSERT_TRUE(mRenderer->EndFrame());
    image.reset();
}

TEST_F(GlDisplayTest, ContextReportsItsCapabilities)
{
    EXPECT_TRUE(mRenderer->HasExtension("GL_ARB_multitexture"));
    EXPECT_GE(mRenderer->GetStageCount(), 2);
    EXPECT_GE(mRenderer->GetMaxTextureSize(), 1024);
    EXPECT_TRUE(mRenderer->HasCurrentContext());
}

} // namespace
} // namespace Mivo
