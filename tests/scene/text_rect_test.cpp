// Text, rectangle and frame contents: where a text lands in its box, what it reads, how it fades, and the
// fill, border and corners of rectangles and frames.
#include "scene/Fader.h"
#include "scene/RectRenderable.h"
#include "scene/RenderableString.h"
#include "support/AppTestSystem.h"
#include "support/CapturingGraphics.h"
#include "support/FixedWidthFont.h"
#include "support/SizedImageWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// Three lines of 20: 60 high.
const wchar_t* const kThreeLines = L"one\\ntwo\\nthree";

std::vector<CapturedDraw> LinesOf(TRenderableString& text, const MivoTransform2D& m = MivoTransform2D())
{
    CapturingGraphics g;
    text.Draw(&g, m);
    return g.Of(CapturedDraw::TextDraw);
}

class TextTest : public ::testing::Test {
protected:
    // A text of three lines in the test font, without an application.
    std::unique_ptr<TRenderableString> ThreeLines()
    {
        auto text = std::make_unique<TRenderableString>(std::string(), &mFont);
        text->SetText(kThreeLines);
        return text;
    }

    FixedWidthFont mFont;
};

TEST_F(TextTest, VerticalAlignmentPlacesTheLinesInTheBox)
{
    auto text = ThreeLines();
    EXPECT_FLOAT_EQ(60.0f, text->GetTextHeight());
    struct Case {
        float mBoxHeight;
        int mAlign;
        float mYOffset;
    };
    const Case cases[] = {
        {100, TRenderableString::kMiddle, 50}, {40, TRenderableString::kMiddle, 0},
        {60, TRenderableString::kMiddle, 0},   {100, TRenderableString::kTop, 30},
        {100, TRenderableString::kBottom, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mBoxHeight << " align " << c.mAlign);
        text->SetSize(100, c.mBoxHeight);
        text->SetVAlign(c.mAlign);
        EXPECT_FLOAT_EQ(c.mYOffset, text->GetYOffset());
        EXPECT_EQ(c.mAlign, text->GetVAlign());
    }
    // Another value changes nothing and is not kept.
    text->SetVAlign(7);
    EXPECT_FLOAT_EQ(70.0f, text->GetYOffset());
    EXPECT_EQ(TRenderableString::kBottom, text->GetVAlign());

    // Top alignment: the first line's top is at the box's top; each line sits a spacing lower.
    text->SetVAlign(TRenderableString::kTop);
    const std::vector<CapturedDraw> lines = LinesOf(*text, MivoTransform2D::MakeTranslation(5, 7));
    ASSERT_EQ(3u, lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_FLOAT_EQ(10.0f + 20.0f * float(i), lines[i].mY) << "ascent less padding, then the spacing";
        EXPECT_EQ(MivoVector2(5, 7), lines[i].mTransform.GetTranslation());
    }
    EXPECT_EQ(L"three", lines[2].mText);
}

TEST_F(TextTest, JustificationPlacesTheWrapWidthInTheBox)
{
    auto text = ThreeLines();
    text->SetSize(300, 100);
    text->SetWidth(200);
    EXPECT_FLOAT_EQ(100.0f, text->GetXOffset());
    struct Case {
        int mJustify;
        float mXOffset;
        float mLineX; // where DrawString places the lines: their start, centre or end
    };
    const Case cases[] = {{TRenderableString::kRight, 200, 300},
                          {TRenderableString::kCentre, 150, 150},
                          {TRenderableString::kLeft, 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mJustify);
        text->SetAlign(c.mJustify);
        EXPECT_FLOAT_EQ(c.mXOffset, text->GetXOffset());
        const std::vector<CapturedDraw> lines = LinesOf(*text);
        ASSERT_EQ(3u, lines.size());
        EXPECT_FLOAT_EQ(c.mLineX, lines[0].mTransform.GetTranslation().x);
        EXPECT_EQ(c.mJustify, lines[0].mJustify);
        EXPECT_FLOAT_EQ(0.0f, lines[0].mX);
    }

    // A new box alone moves nothing; the next alignment does.
    text->SetAlign(TRenderableString::kRight);
    text->SetSize(500, 100);
    EXPECT_FLOAT_EQ(200.0f, text->GetXOffset());
    EXPECT_EQ(MivoVector2(500, 100), text->GetSize());
    text->SetAlign(TRenderableString::kRight);
    EXPECT_FLOAT_EQ(400.0f, text->GetXOffset());
}

TEST_F(TextTest, EscapesBreakLinesAndDoubleSpacesDrawAsOne)
{
    TRenderableString text(std::string(), &mFont);
    text.SetText(L"C:\\\\data  and\\Nmore");
    EXPECT_EQ(L"C:\\data and\nmore", text.GetText());
    const std::vector<CapturedDraw> lines = LinesOf(text);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(L"C:\\data and", lines[0].mText);
    EXPECT_EQ(L"more", lines[1].mText);

    // Long lines wrap at the wrap width (ten characters of 10 here).
    text.SetWidth(100);
    text.SetText(L"alpha beta gamma");
    EXPECT_FLOAT_EQ(60.0f, text.GetTextHeight());

    // Line mode measures one line of the font's height.
    text.SetLineMode(1.0f);
    text.Relayout();
    EXPECT_FLOAT_EQ(16.0f, text.GetTextHeight());

    // Nothing without a font or without characters.
    TRenderableString noFont;
    noFont.SetText(L"text");
    EXPECT_TRUE(LinesOf(noFont).empty());
    text.SetText(L"");
    EXPECT_TRUE(LinesOf(text).empty());
}

TEST_F(TextTest, FaderScalesTheAlphaDownToZero)
{
    auto text = ThreeLines();
    text->SetColorRGBA(255, 0, 0, 200);
    text->SetColor(Color(255, 255, 255, 255));
    EXPECT_EQ(Color(255, 0, 0, 200), LinesOf(*text)[0].mColor);
    text->GetFader()->SetValue(0.5f);
    EXPECT_EQ(Color(255, 0, 0, 100), LinesOf(*text)[0].mColor);
    text->GetFader()->SetValue(0.002f);
    const std::vector<CapturedDraw> faded = LinesOf(*text);
    ASSERT_FALSE(faded.empty());
    EXPECT_EQ(0, faded[0].mColor.mAlpha);

    // A clone fades on its own.
    std::unique_ptr<TRenderableString> copy(text->Clone());
    ASSERT_NE(text->GetFader(), copy->GetFader());
    copy->GetFader()->SetValue(1.0f);
    EXPECT_EQ(0, LinesOf(*text)[0].mColor.mAlpha);
    EXPECT_EQ(200, LinesOf(*copy)[0].mColor.mAlpha);
}

TEST_F(TextTest, TextComesFromTheApplicationsTable)
{
    // Without an application: the id itself, and lines wrapped at 800.
    TRenderableString bare("NO_APP_TEXT", &mFont);
    EXPECT_EQ(L"NO_APP_TEXT", bare.GetText());
    EXPECT_FLOAT_EQ(800.0f, bare.GetWrapWidth());

    AppTestSystem system;
    std::shared_ptr<MivoAppBase> app = system.MakeApp();
    app->AddString("GREETING", L"Hello\\nthere");
    TRenderableString text("GREETING", &mFont);
    EXPECT_EQ(L"Hello\nthere", text.GetText());
    EXPECT_EQ("GREETING", text.GetTextId());
    EXPECT_FLOAT_EQ(1024.0f, text.GetWrapWidth());
    EXPECT_FLOAT_EQ(40.0f, text.GetTextHeight());
    text.SetTextId("MISSING");
    EXPECT_EQ(L"MISSING", text.GetText());
    text.SetText(L"direct");
    EXPECT_TRUE(text.GetTextId().empty());
}

// ---------------------------------------------------------------- rectangles and frames

class RectTest : public ::testing::Test {
protected:
    RectTest()
        : mWorld("<Image id=\"BORDER\" path=\"border\"/>\n<Image id=\"CORNER\" path=\"corner\"/>\n",
                 {{"border", {32, 8}}, {"corner", {16, 16}}})
    {
    }

    static std::vector<CapturedDraw> DrawOf(TRectRenderable& rect, const MivoTransform2D& m = MivoTransform2D())
    {
        CapturingGraphics g;
        rect.Draw(&g, m);
        return g.mDraws;
    }

    SizedImageWorld mWorld;
};

TEST_F(RectTest, RectangleFillsCentredInItsColourUnlessFadedOrHidden)
{
    TRectRenderable rect(40, 20);
    rect.SetColor(Color(255, 255, 255, 128));
    std::vector<CapturedDraw> draws = DrawOf(rect, MivoTransform2D::MakeTranslation(100, 50));
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ(CapturedDraw::FillDraw, draws[0].mKind);
    EXPECT_EQ(MivoVector2(100, 50), draws[0].Translation());
    EXPECT_FLOAT_EQ(40.0f, draws[0].mWidth);
    // The default colour 0xAA000000 times the inherited half alpha.
    EXPECT_EQ(Color(0, 0, 0, 85), draws[0].mColor);

    auto fader = std::make_shared<TFader>();
    rect.SetFader(fader);
    fader->SetValue(0.049f);
    EXPECT_TRUE(DrawOf(rect).empty());
    fader->SetValue(0.5f);
    EXPECT_EQ(42, DrawOf(rect)[0].mColor.mAlpha);

    // A clone shares the fader.
    std::unique_ptr<TRectRenderable> copy(rect.Clone());
    EXPECT_EQ(fader, copy->GetFader());
    fader->SetValue(0.0f);
    EXPECT_TRUE(DrawOf(*copy).empty());

    rect.SetFader(nullptr);
    rect.SetVisible(false);
    EXPECT_TRUE(DrawOf(rect).empty());
}

TEST_F(RectTest, FrameCornersSitOnTheCornersAndTheBorderAlongTheSides)
{
    TFrameRenderable frame(200, 100, "BORDER", "CORNER");
    frame.SetOwnColor(Color(0, 0, 255, 255));
    frame.SetColor(Color(255, 255, 255, 128));
    const std::vector<CapturedDraw> draws = DrawOf(frame, MivoTransform2D::MakeTranslation(300, 200));
    ASSERT_EQ(9u, draws.size());
    EXPECT_EQ(CapturedDraw::FillDraw, draws[0].mKind);
    EXPECT_EQ(Color(0, 0, 255, 128), draws[0].mColor);

    // Sides: the middle half of the border picture, left, right, top, bottom.
    const MivoVector2 sides[] = {{-100, 0}, {100, 0}, {0, -50}, {0, 50}};
    for (int i = 0; i < 4; ++i) {
        const CapturedDraw& d = draws[size_t(1 + i)];
        SCOPED_TRACE(i);
        EXPECT_EQ("border", d.mImage);
        EXPECT_EQ(TRect<float>(8, 0, 16, 8), d.mSource);
        EXPECT_NEAR(300 + sides[i].x, d.Translation().x, 1e-3f);
        EXPECT_NEAR(200 + sides[i].y, d.Translation().y, 1e-3f);
        // The border takes the inherited colour only.
        EXPECT_EQ(Color(255, 255, 255, 128), d.mColor);
    }
    // Left and right sides are stretched to the height, top and bottom to the width.
    EXPECT_NEAR(100.0f / 16.0f, std::hypot(draws[1].mMatrix.m[0], draws[1].mMatrix.m[1]), 1e-4f);
    EXPECT_NEAR(200.0f / 16.0f, std::hypot(draws[3].mMatrix.m[0], draws[3].mMatrix.m[1]), 1e-4f);

    // Corners centred on (+-100, +-50): top-right, bottom-right, bottom-left, top-left, each turned a
    // further quarter.
    const MivoVector2 corners[] = {{100, -50}, {100, 50}, {-100, 50}, {-100, -50}};
    const float cosines[] = {1, 0, -1, 0};
    for (int i = 0; i < 4; ++i) {
        const CapturedDraw& d = draws[size_t(5 + i)];
        SCOPED_TRACE(i);
        EXPECT_EQ("corner", d.mImage);
        EXPECT_NEAR(300 + corners[i].x, d.Translation().x, 1e-3f);
        EXPECT_NEAR(200 + corners[i].y, d.Translation().y, 1e-3f);
        EXPECT_NEAR(cosines[i], d.mMatrix.m[0], 1e-5f);
    }
}

TEST_F(RectTest, FrameWithoutItsImagesDrawsTheFillAndWhatItHas)
{
    TFrameRenderable noBorder(200, 100, "NO_SUCH_BORDER", "CORNER");
    EXPECT_EQ(nullptr, noBorder.GetBorderImage());
    std::vector<CapturedDraw> draws = DrawOf(noBorder);
    ASSERT_EQ(5u, draws.size());
    EXPECT_EQ(CapturedDraw::FillDraw, draws[0].mKind);
    EXPECT_EQ("corner", draws[4].mImage);

    TFrameRenderable bare(200, 100, "", "");
    draws = DrawOf(bare);
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ(CapturedDraw::FillDraw, draws[0].mKind);

    // Faded out, nothing at all; a clone keeps the images.
    TFrameRenderable frame(200, 100, "BORDER", "CORNER");
    std::unique_ptr<TFrameRenderable> copy(frame.Clone());
    EXPECT_EQ(frame.GetCornerImage(), copy->GetCornerImage());
    auto fader = std::make_shared<TFader>();
    frame.SetFader(fader);
    EXPECT_TRUE(DrawOf(frame).empty());
}

} // namespace
} // namespace Mivo
