// The generated showcase and animation scenes loaded from the data and drawn into a real OpenGL frame under
// Xvfb: the showcase's pictures, frame, wrapped text and half-faded picture at their places, and the
// animation's actor where its keyframes put it at frames 30 and 60.
#include "graphics/Font.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TimeAnimation.h"
#include "support/GeneratedContentsDisplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Mivo {
namespace {

class ShowcaseDisplayTest : public GeneratedContentsDisplay {
protected:
    ShowcaseDisplayTest()
        : GeneratedContentsDisplay(true, {"properties/KesaVoran_res.xml", "properties/SceneContents_res.xml",
                                          "properties/test/Showcase_res.xml"})
    {
    }

    std::shared_ptr<Scene> LoadScene(const std::string& path)
    {
        std::shared_ptr<Scene> scene = Scene::Create();
        EXPECT_TRUE(scene->Load(path)) << path << ": " << scene->GetErrorText();
        return scene;
    }
};

TEST_F(ShowcaseDisplayTest, ShowcaseShowsItsPicturesFrameAndWrappedText)
{
    const std::shared_ptr<Scene> scene = LoadScene("properties/test/Showcase.xml");
    ASSERT_FALSE(HasFailure());
    DrawSceneUploaded(*scene);
    ASSERT_FALSE(HasFatalFailure());

    const Rgb black{0, 0, 0}, blue{0, 0, 255}, grey{127, 127, 127}, corner{255, 64, 64}, border{64, 192, 64};
    // The sheet's third cell, held.
    ExpectPixel(150, 150, blue);
    ExpectPixel(136, 136, blue);
    ExpectPixel(150, 170, black);
    // A white picture at half its value.
    ExpectPixel(350, 150, grey, 4);
    ExpectPixel(320, 120, grey, 4);
    ExpectPixel(350, 190, black);

    // The text wraps at 300 pixels into several lines below its box's top-left corner.
    Font* font = mRm->FindFont("FONT_DEFAULT");
    ASSERT_NE(nullptr, font);
    const int spacing = int(font->GetLineSpacing());
    ASSERT_GT(spacing, 0);
    for (int line = 0; line < 2; ++line)
        EXPECT_GT(Ink(100, 300 + line * spacing, 400, 300 + (line + 1) * spacing), 0) << "line " << line;
    EXPECT_EQ(0, Ink(60, 300, 99, 300 + 2 * spacing));
    EXPECT_EQ(0, Ink(401, 300, 500, 300 + 2 * spacing));

    for (int dx : {-100, 100}) {
        for (int dy : {-50, 50}) {
            SCOPED_TRACE(testing::Message() << dx << "," << dy);
            ExpectPixel(700 + dx, 400 + dy, corner);
        }
    }
    ExpectPixel(700, 350, border);
    ExpectPixel(600, 400, border);
    ExpectPixel(700, 400, black);
    ASSERT_TRUE(mRenderer->EndFrame());
}

TEST_F(ShowcaseDisplayTest, AnimationMovesItsActorToItsKeyframes)
{
    const std::shared_ptr<Scene> scene = LoadScene("properties/test/AnimationScene.xml");
    ASSERT_FALSE(HasFailure());
    const auto animation = scene->GetContentAs<TTimeAnimation>("_root.Anim");
    ASSERT_NE(nullptr, animation);
    const Rgb black{0, 0, 0}, green{32, 192, 64};

    // One step applies the frame it stands on and moves on.
    const auto stepTo = [&](int frame) {
        while (animation->GetCurrentFrame() <= frame)
            scene->Update(TTimeAnimation::kStep);
    };
    stepTo(30);
    DrawSceneUploaded(*scene);
    ASSERT_FALSE(HasFatalFailure());
    ExpectPixel(420, 120, green);
    ExpectPixel(402, 102, green);
    ExpectPixel(120, 120, black);
    ExpectPixel(420, 420, black);
    ASSERT_TRUE(mRenderer->EndFrame());

    stepTo(60);
    DrawSceneUploaded(*scene);
    ASSERT_FALSE(HasFatalFailure());
    ExpectPixel(420, 420, green);
    ExpectPixel(438, 438, green);
    ExpectPixel(420, 120, black);
    ASSERT_TRUE(mRenderer->EndFrame());
}

} // namespace
} // namespace Mivo
