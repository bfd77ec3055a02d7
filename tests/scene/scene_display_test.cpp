// A scene drawn into a real OpenGL frame under Xvfb: a three-level clip tree puts its content where the
// composed transforms say, in the half-transparent colour the tree passes down, and a draw-absolute clip
// shows on top of a later sibling.
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "support/GlDisplayFixture.h"
#include "support/SquareContent.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

class SceneDisplayTest : public GlDisplayFixture {
protected:
    void SetUp() override
    {
        GlDisplayFixture::SetUp();
        GuiGraphics::ReleaseInstance();
    }
    void TearDown() override
    {
        GuiGraphics::ReleaseInstance();
        GlDisplayFixture::TearDown();
    }

    std::shared_ptr<Clip> Add(const std::shared_ptr<ClipBase>& parent, const std::string& name, float w, float h)
    {
        return parent->AddChildWithContent(w > 0 ? std::make_shared<SquareContent>(w, h) : nullptr, name);
    }
};

TEST_F(SceneDisplayTest, TreeOfTransformsAndColoursLandsOnTheExpectedPixels)
{
    const std::shared_ptr<Scene> scene = Scene::Create();
    const auto root = Clip::Create("_root", scene);
    scene->SetRoot(root);

    // Translated, then turned a quarter, then scaled 2 and moved 50 along its own (turned) x axis: the
    // 40 x 10 bar becomes 20 wide and 80 tall, centred 50 above the first level's origin.
    const auto level1 = Add(root, "Level1", 0, 0);
    level1->SetTranslation(300.0f, 200.0f);
    const auto level2 = Add(level1, "Level2", 0, 0);
    level2->SetRotation(90.0f);
    const auto level3 = Add(level2, "Level3", 40, 10);
    level3->SetScale(2.0f);
    level3->SetTranslation(50.0f, 0.0f);
    level3->SetColorARGB(0x80FF0000u);

    // Drawn in this order, the later blue square would cover the green one; drawn absolute, green wins.
    const auto overlay = Add(root, "Overlay", 100, 100);
    overlay->SetTranslation(600.0f, 400.0f);
    overlay->SetDrawAbsolute(true);
    overlay->SetColorARGB(0xFF00FF00u);
    const auto cover = Add(root, "Cover", 100, 100);
    cover->SetTranslation(600.0f, 400.0f);
    cover->SetColorARGB(0xFF0000FFu);
    // The same pair without the flag, for comparison.
    const auto under = Add(root, "Under", 100, 100);
    under->SetTranslation(850.0f, 400.0f);
    under->SetColorARGB(0xFF00FF00u);
    const auto over = Add(root, "Over", 100, 100);
    over->SetTranslation(850.0f, 400.0f);
    over->SetColorARGB(0xFF0000FFu);

    ASSERT_TRUE(mRenderer->BeginFrame());
    {
        Graphics g;
        scene->Draw(&g);
        GuiGraphics::GetInstance(&g)->Flush();
    }

    const Rgb black{0, 0, 0}, halfRed{128, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    ExpectPixel(300, 150, halfRed, 4);
    ExpectPixel(293, 115, halfRed, 4);
    ExpectPixel(307, 185, halfRed, 4);
    ExpectPixel(284, 150, black);
    ExpectPixel(316, 150, black);
    ExpectPixel(300, 104, black);
    ExpectPixel(300, 196, black);
    ExpectPixel(300, 200, black);

    ExpectPixel(600, 400, green);
    ExpectPixel(560, 440, green);
    ExpectPixel(850, 400, blue);
    ASSERT_TRUE(mRenderer->EndFrame());
}

} // namespace
} // namespace Mivo
