// Clip contents drawn into a real OpenGL frame under Xvfb, built in code from the generated pictures and
// texts: one cell of the sprite sheet, a half-faded fader, three wrapped lines in their box, a frame with its
// corners on the box's corners, and a waving clip moved by its modifier.
#include "graphics/Font.h"
#include "resources/PropertiesParser.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Fader.h"
#include "scene/ImageExRenderable.h"
#include "scene/RectRenderable.h"
#include "scene/RenderableString.h"
#include "scene/Scene.h"
#include "scene/TransModifiers.h"
#include "support/GeneratedContentsDisplay.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace Mivo {
namespace {

class ContentsDisplayTest : public GeneratedContentsDisplay {
protected:
    ContentsDisplayTest()
        : GeneratedContentsDisplay(false, {"properties/SceneContents_res.xml"})
    {
    }

    void SetUp() override
    {
        GeneratedContentsDisplay::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        PropertiesParser texts([this](const std::string& key, const std::wstring& value) { mTexts[key] = value; });
        ASSERT_TRUE(texts.LoadFile("properties/localized/SceneContents.xml")) << texts.GetErrorText();
    }

    std::map<std::string, std::wstring> mTexts;
};

TEST_F(ContentsDisplayTest, ContentsBuiltInCodeLandOnTheirPixels)
{
    const std::shared_ptr<Scene> scene = Scene::Create();
    const auto root = Clip::Create("_root", scene);
    scene->SetRoot(root);

    // Frame 5 of the 4 x 2 sheet after half a second: column 1, row 1, the cyan cell.
    auto sheet = std::make_shared<TImageExRenderable>("IMAGE_CONTENT_SHEET");
    ASSERT_NE(nullptr, sheet->GetImage());
    sheet->Play();
    root->AddChildWithContentPtr(sheet, "Sheet")->SetTranslation(150.0f, 150.0f);

    // A white picture faded to one half: grey 127 over black.
    auto fader = std::make_shared<TFader>("IMAGE_CONTENT_FADER");
    fader->SetValue(0.5f);
    root->AddChildWithContentPtr(fader, "Fader")->SetTranslation(350.0f, 150.0f);

    // Three lines, top-aligned in a box whose corner is the clip's origin.
    Font* font = mRm->RequireFont("FONT_DEFAULT");
    ASSERT_NE(nullptr, font);
    auto text = std::make_shared<TRenderableString>(std::string(), font);
    ASSERT_EQ(1u, mTexts.count("CONTENT_TEXT_THREE_LINES"));
    text->SetText(mTexts["CONTENT_TEXT_THREE_LINES"]);
    text->SetSize(300.0f, 200.0f);
    text->SetWidth(300.0f);
    text->SetAlign(TRenderableString::kLeft);
    text->SetVAlign(TRenderableString::kTop);
    root->AddChildWithContentPtr(text, "Text")->SetTranslation(100.0f, 300.0f);

    // A 200 x 100 frame centred on (700, 400).
    auto frame = std::make_shared<TFrameRenderable>(200.0f, 100.0f, "IMAGE_CONTENT_FRAME_BORDER",
                                                    "IMAGE_CONTENT_FRAME_CORNER");
    ASSERT_NE(nullptr, frame->GetBorderImage());
    ASSERT_NE(nullptr, frame->GetCornerImage());
    frame->SetOwnColor(Color(0, 0, 0, 0));
    root->AddChildWithContentPtr(frame, "Frame")->SetTranslation(700.0f, 400.0f);

    // A magenta square swinging 40 pixels at half a turn a second: at its right end after half a second.
    auto square = std::make_shared<TRectRenderable>(20.0f, 20.0f);
    square->SetOwnColor(Color(255, 0, 255, 255));
    const auto waving = root->AddChildWithContentPtr(square, "Waving");
    waving->SetTranslation(500.0f, 600.0f);
    auto waver = std::make_shared<TWaver>();
    waver->mAmplitudeX = 40.0f;
    waver->mSpeedX = 3.14159265f;
    waving->SetTransModifier(waver);

    root->Update(0.25f);
    root->Update(0.25f);

    DrawSceneUploaded(*scene);
    ASSERT_FALSE(HasFatalFailure());

    const Rgb black{0, 0, 0}, cyan{0, 255, 255}, grey{127, 127, 127}, corner{255, 64, 64}, border{64, 192, 64},
              magenta{255, 0, 255};
    EXPECT_EQ(5, sheet->GetCurrentFrame());
    ExpectPixel(150, 150, cyan);
    ExpectPixel(136, 136, cyan);
    ExpectPixel(150, 170, black);
    ExpectPixel(170, 150, black);

    ExpectPixel(350, 150, grey, 4);
    ExpectPixel(320, 120, grey, 4);
    ExpectPixel(350, 190, black);

    // One band of ink per line, nothing left of the box and nothing below the third line.
    const int spacing = int(font->GetLineSpacing());
    ASSERT_GT(spacing, 0);
    for (int line = 0; line < 3; ++line) {
        EXPECT_GT(Ink(100, 300 + line * spacing, 400, 300 + (line + 1) * spacing), 0) << "line " << line;
    }
    EXPECT_EQ(0, Ink(100, 300 + 3 * spacing, 400, 300 + 5 * spacing));
    EXPECT_EQ(0, Ink(60, 300, 99, 300 + 3 * spacing));

    // Corners centred on (+-100, +-50) around the frame's centre, the border's middle along the sides.
    for (int dx : {-100, 100}) {
        for (int dy : {-50, 50}) {
            SCOPED_TRACE(testing::Message() << dx << "," << dy);
            ExpectPixel(700 + dx, 400 + dy, corner);
            ExpectPixel(700 + dx - 6, 400 + dy - 6, corner);
            ExpectPixel(700 + dx + 6, 400 + dy + 6, corner);
        }
    }
    ExpectPixel(700, 350, border);
    ExpectPixel(700, 450, border);
    ExpectPixel(600, 400, border);
    ExpectPixel(800, 400, border);
    ExpectPixel(700, 400, black);

    ExpectPixel(540, 600, magenta);
    ExpectPixel(500, 600, black);
    ASSERT_TRUE(mRenderer->EndFrame());
}

} // namespace
} // namespace Mivo
