// Graphics: state sent to the renderer, the state stack, shape, image and text draws, and wrapping.
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/NullRenderer.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <map>

using namespace Mivo;

namespace {

// A font of fixed advances (10 unless set) that writes down what it is asked to draw.
class TestFont : public Font {
public:
    // Height 12 plus a line spacing offset of 2 makes the line pitch of 14 that the wrapped height
    // and wrapped drawing tests count with.
    TestFont() {
        mAscent = 10;
        mHeight = 12;
        mLineSpacingOffset = 2;
    }
    bool Load(const std::string&, const std::string&) override { return true; }
    float CharWidth(wchar_t ch) override {
        auto it = mWidths.find(ch);
        return it != mWidths.end() ? it->second : 10.0f;
    }
    float StringWidth(const std::wstring& text) override {
        float w = 0;
        for (wchar_t ch : text)
            w += CharWidth(ch);
        return w;
    }
    // Writes x, y, text and ARGB colour as one string, with ",t" at the end when the transform is
    // more than a translation.
    void DrawString(Graphics*, float x, float y, const MivoTransform2D& t, std::wstring& text,
                    const Color& color) override {
        mDrawn.push_back(RecordingRenderer::FormatFloat(x) + "," + RecordingRenderer::FormatFloat(y) + "," +
                         std::string(text.begin(), text.end()) + "," +
                         RecordingRenderer::FormatColor(color.ToInt()) + (t.IsPureTranslation() ? "" : ",t"));
    }

    std::map<wchar_t, float> mWidths;
    std::vector<std::string> mDrawn;
};

std::vector<std::wstring> Wrap(Font* font, const std::wstring& text, float maxWidth) {
    Graphics g;
    g.SetFont(font);
    std::vector<std::wstring> lines;
    g.WrapText(text, maxWidth, lines);
    return lines;
}

class GraphicsTest : public ::testing::Test {
protected:
    GraphicsTest() : mApp(&mRenderer) {}

    // mApp takes the address of mRenderer, so the renderer must be declared first: it is then
    // built before mApp and destroyed after it.
    RecordingRenderer mRenderer;
    ScopedAppRenderer mApp;
};

} // namespace

TEST_F(GraphicsTest, DrawModeSelectsBlendFactors) {
    // A mode with 0xFF as its top byte and 0 as its lowest carries its own factors: 0xFF0A0B00
    // gives source 0x0A and destination 0x0B, sent as 10 and 11. With another top or lowest byte
    // the two in the middle are ignored, so 0xFF020301 and 0xFE020300 both give 4,5.
    struct Case {
        uint32_t mode;
        const char* sent;
    } cases[] = {
        {0, "SetBlendFunc(4,5)"},          {1, "SetBlendFunc(4,1)"},          {2, "SetBlendFunc(4,5)"},
        {0xFF020300u, "SetBlendFunc(2,3)"}, {0xFF020301u, "SetBlendFunc(4,5)"}, {0xFE020300u, "SetBlendFunc(4,5)"},
        {0xFF0A0B00u, "SetBlendFunc(10,11)"}, {0xFF010000u, "SetBlendFunc(1,0)"},
    };
    for (const Case& c : cases) {
        Graphics g;
        mRenderer.ClearCalls();
        g.SetDrawMode(static_cast<int>(c.mode));
        EXPECT_EQ(mRenderer.Joined(), c.sent) << std::hex << c.mode;
    }
}

TEST_F(GraphicsTest, DefaultsAndWhichSettersReachTheRenderer) {
    Graphics g;
    EXPECT_EQ(g.GetClipRect(), TRect<float>(0, 0, 1024, 768));
    EXPECT_EQ(g.mSrcBlend, 4);
    EXPECT_EQ(g.mDstBlend, 5);
    EXPECT_TRUE(g.mLinearFilter);
    EXPECT_TRUE(g.mBlendEnabled);
    EXPECT_EQ(g.mWrapMode, 1);
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));

    TestFont font;
    g.SetColor(Color(1, 2, 3));
    g.SetFont(&font);
    g.SetBlendEnabled(false);
    g.SetColorizeImages(true);
    g.Translate(3, 4);
    EXPECT_TRUE(mRenderer.GetCalls().empty());

    // One call here can become two: the filter goes out for magnification and minification (0 off,
    // 2 on) and the wrap mode for U and V. The clip rectangle arrives as 1,2,3,4 in spite of the
    // translation by 3,4, since SetClipRectXYWH takes screen coordinates.
    g.SetLinearFilter(false);
    g.SetLinearFilter(true);
    g.SetWrapMode(0);
    g.SetSnapToPixels(true);
    g.SetClipRectXYWH(1, 2, 3, 4);
    EXPECT_EQ(mRenderer.Joined(" "), "SetMagFilter(0) SetMinFilter(0) SetMagFilter(2) SetMinFilter(2) SetWrapU(0) "
                                     "SetWrapV(0) SetSnapToPixels(1) SetClipRect(1,2,3,4)");

    // The copy takes the state, font included, but not the stack.
    g.PushState();
    std::unique_ptr<Graphics> copy(g.Create());
    EXPECT_EQ(copy->GetFont(), &font);
    EXPECT_EQ(copy->GetTransX(), 3);
    EXPECT_EQ(copy->GetClipRect(), TRect<float>(1, 2, 3, 4));
    EXPECT_EQ(copy->GetStateDepth(), 0u);
}

TEST_F(GraphicsTest, WithoutRendererEverythingIsSkipped) {
    // Takes the place of the fixture's renderer while it is in scope. mRenderer stays alive to
    // show that no call slips through to it.
    ScopedAppRenderer none(nullptr);
    Graphics g;
    NullImage image;
    g.SetDrawMode(1);
    g.FillRect(0, 0, 10, 10);
    g.DrawImage(&image, 0, 0);
    g.DrawLine(0, 0, 1, 1);
    g.PushState();
    g.SetDrawMode(0);
    g.PopState();
    EXPECT_EQ(g.mDstBlend, 1); // restored by the pop, sent nowhere
    EXPECT_TRUE(mRenderer.GetCalls().empty());
}

TEST_F(GraphicsTest, PopStateRestoresAndResendsInOrder) {
    Graphics g;
    g.PopState(); // empty stack: nothing changes, nothing is sent
    EXPECT_TRUE(mRenderer.GetCalls().empty());

    g.SetClipRectXYWH(10, 20, 300, 400);
    g.SetColor(Color(9, 9, 9));
    g.PushState();
    g.SetDrawMode(1);
    g.SetWrapMode(0);
    g.SetLinearFilter(false);
    g.SetSnapToPixels(true);
    g.SetClipRectXYWH(0, 0, 5, 5);
    g.Translate(7, 7);
    g.SetColor(Color(1, 1, 1));
    mRenderer.ClearCalls();

    // Clip, blend, wrap, filter and snapping are sent again in this order. Translation and colour
    // come back without a call, because the renderer gets them with the draws.
    g.PopState();
    EXPECT_EQ(mRenderer.Joined(" "), "SetClipRect(10,20,300,400) SetBlendFunc(4,5) SetWrapU(1) SetWrapV(1) "
                                     "SetMagFilter(2) SetMinFilter(2) SetSnapToPixels(0)");
    EXPECT_EQ(g.GetTransX(), 0);
    EXPECT_EQ(g.GetColor(), Color(9, 9, 9));
    EXPECT_EQ(g.GetStateDepth(), 0u);
}

TEST_F(GraphicsTest, ClipRectNarrowsInScreenSpace) {
    Graphics g;
    g.Translate(100, 50);
    // The rectangle is moved by the translation and then cut by the current clip: the left edge is
    // 10 + 100 = 110 and the right edge 2110 is cut to 1024, which leaves 914. Vertically 60 to
    // 768 leaves 708.
    g.ClipRect(10, 10, 2000, 2000);
    EXPECT_EQ(g.GetClipRect(), TRect<float>(110, 60, 914, 708));
    // Moved, this spans -400 to -390 across, so it misses the clip. The empty result is still
    // sent; otherwise the renderer would go on drawing in the old rectangle.
    g.ClipRect(-500, -500, 10, 10); // outside: nothing left
    EXPECT_EQ(g.GetClipRect(), TRect<float>());
    EXPECT_EQ(mRenderer.Joined(" "), "SetClipRect(110,60,914,708) SetClipRect(0,0,0,0)");
}

TEST_F(GraphicsTest, ShapesUseColourTranslationAndSkipTransparentFills) {
    Graphics g;
    g.Translate(100, 200);
    g.SetColor(Color(0x10, 0x20, 0x30, 0));
    g.FillRect(0, 0, 10, 10);
    g.FillRectTransformed(MivoTransform2D(), 5, 5);
    g.DrawRect(0, 0, 10, 10);
    EXPECT_TRUE(mRenderer.GetCalls().empty());
    g.DrawLine(1, 2, 3, 4); // lines are drawn whatever the alpha
    EXPECT_EQ(mRenderer.Joined(), "DrawLine(101,202,103,204,0x00102030)");

    mRenderer.ClearCalls();
    g.SetColor(Color(255, 0, 0, 128));
    // A plain fill is sent as a transformed one whose matrix places the centre: 100 + 10 + 30 / 2
    // = 125 and 200 + 20 + 40 / 2 = 240. DrawRect keeps its corner, 101,202.
    g.FillRect(10, 20, 30, 40);
    g.DrawRect(1, 2, 3, 4);
    MivoTransform2D scale = MivoTransform2D::MakeScale(2, 2);
    // The translation is added after the scale, so it comes through as 100,200 and is not doubled.
    g.FillRectTransformed(scale, 8, 8);
    EXPECT_EQ(mRenderer.Joined(" "),
              "FillRectTransformed([1,0,0,0,1,0,125,240,1],30,40,0x80FF0000) DrawRect(101,202,3,4,0x80FF0000) "
              "FillRectTransformed([2,0,0,0,2,0,100,200,1],8,8,0x80FF0000)");
}

TEST_F(GraphicsTest, ImageDrawsCarryColourBlendAndTheirFlags) {
    Graphics g;
    NullImage image;
    image.mName = "img";
    g.Translate(10, 20);
    g.SetColor(Color(static_cast<int>(0xFF112233u)));
    g.SetBlendEnabled(false);

    g.DrawImage(nullptr, 0, 0);
    g.DrawImageTransformed(nullptr, MivoTransform2D(), 0, 0);
    EXPECT_TRUE(mRenderer.GetCalls().empty());

    // The first number in the braces follows what the call supplies: 36 with neither size nor
    // region, 39 with a size, 47 with a size and a source region. DrawImageRegion is given no size
    // and takes that of the region, 6 by 7, where DrawImageRect sends its own 30 by 40.
    g.DrawImage(&image, 1, 2);
    g.DrawImageRegion(&image, 1, 2, TRect<float>(4, 5, 6, 7));
    g.DrawImageRect(&image, TRect<float>(1, 2, 30, 40), TRect<float>(4, 5, 6, 7));
    g.DrawImageStretched(&image, 1, 2, 50, 60);
    g.DrawImageTransformed(&image, MivoTransform2D::MakeScale(2, 3), 1, 2);
    g.DrawImageRegionTransformed(&image, MivoTransform2D(), TRect<float>(4, 5, 6, 7), 1, 2);
    const std::vector<std::string> expected = {
        "DrawImageParams(img,11,22,{36,0,0,0xFF112233,(0,0,0,0),0})",
        "DrawImageParams(img,11,22,{47,6,7,0xFF112233,(4,5,6,7),0})",
        "DrawImageParams(img,11,22,{47,30,40,0xFF112233,(4,5,6,7),0})",
        "DrawImageParams(img,11,22,{39,50,60,0xFF112233,(0,0,0,0),0})",
        "DrawImageTransformedParams(img,[2,0,0,0,3,0,11,22,1],{36,0,0,0xFF112233,(0,0,0,0),0})",
        "DrawImageTransformedParams(img,[1,0,0,0,1,0,11,22,1],{47,6,7,0xFF112233,(4,5,6,7),0})",
    };
    EXPECT_EQ(mRenderer.GetCalls(), expected);
}

TEST_F(GraphicsTest, BatchesAddTheTranslationInPlace) {
    Graphics g;
    NullImage image;
    SpriteRecord sprites[2];
    sprites[0].mX = 1;
    sprites[1].mY = 2;
    SpriteMatrixRecord matrices[1];
    matrices[0].mMatrix = MivoMatrix3::MakeTranslation(5, 5);

    g.DrawImageBatch(&image, sprites, 2); // no translation: records untouched
    EXPECT_EQ(sprites[0].mX, 1);
    g.Translate(10, 20);
    // The offset is written into the caller's records: 1 + 10 = 11 and 2 + 20 = 22. Sending the
    // same array again would shift it a second time, so callers have to refill it for another
    // draw.
    g.DrawImageBatch(&image, sprites, 2);
    g.DrawImageBatchTransformed(&image, matrices, 1);
    EXPECT_EQ(sprites[0].mX, 11);
    EXPECT_EQ(sprites[0].mY, 20);
    EXPECT_EQ(sprites[1].mY, 22);
    EXPECT_EQ(matrices[0].mMatrix.GetTranslation(), MivoVector2(15, 25));
    EXPECT_EQ(mRenderer.GetCalls({"DrawImageBatch", "DrawImageBatchTransformed"}).size(), 3u);
}

TEST_F(GraphicsTest, DrawStringJustifiesAndClips) {
    Graphics g;
    TestFont font;
    std::wstring text = L"abcd"; // 40 wide, ascent 10
    g.DrawString(text, 0, 0, 0, nullptr); // no font: nothing
    g.SetFont(&font);
    g.Translate(100, 100);
    g.SetColor(Color(1, 2, 3));
    // Justification 0 centres on x (50 - 40 / 2 = 30), 1 ends the text at x (50 - 40 = 10), and 2
    // and -1 start it there.
    g.DrawString(text, 50, 20, 0, nullptr);
    g.DrawString(text, 50, 20, 1, nullptr);
    g.DrawString(text, 50, 20, 2, nullptr);
    g.DrawString(text, 50, 20, -1, nullptr);
    const MivoTransform2D turn = MivoTransform2D::MakeRotationDegrees(10);
    g.DrawString(text, 50, 20, 2, &turn);
    // Font coordinates exclude the translation; the font adds it itself.
    const std::vector<std::string> expected = {"30,20,abcd,0xFF010203", "10,20,abcd,0xFF010203",
                                               "50,20,abcd,0xFF010203", "50,20,abcd,0xFF010203",
                                               "50,20,abcd,0xFF010203,t"};
    EXPECT_EQ(font.mDrawn, expected);

    // The box (translated, baseline at y) must meet the clip rectangle.
    font.mDrawn.clear();
    g.SetClipRectXYWH(0, 0, 150, 110);
    g.DrawString(text, 60, 20, 2, nullptr); // box (160, 110): outside
    // Overlap is enough: the box runs from 149 to 189, past the clip's right edge at 150, and is
    // still drawn.
    g.DrawString(text, 49, 11, 2, nullptr); // box (149, 101, 40, 10): inside
    g.DrawString(text, 49, 10, 2, nullptr); // box starts at y 100 and reaches 110 exclusive
    g.DrawString(text, 20, 20, 2, nullptr); // box starts at y 110: below the clip
    EXPECT_EQ(font.mDrawn.size(), 2u);
    EXPECT_TRUE(mRenderer.GetCalls({"DrawImageBatchTransformed"}).empty());
}

TEST(GraphicsWrapText, Cases) {
    TestFont font;
    font.mWidths[L'W'] = 100;
    struct Case {
        const wchar_t* text;
        // The maximum is exclusive, so a line has to stay below it: 70 fits in 80, but 50 does not
        // fit in 50. An overflow goes back to the last space of the line, drops it and goes on
        // after it; without one the word is cut before the glyph that overflowed.
        float max;
        // A newline ends a line, an empty one included, but text that ends in a newline gets no
        // further line. At least one glyph is taken per line, so a maximum of 0 still comes to an
        // end.
        std::vector<std::wstring> lines;
    } cases[] = {
        {L"abc def", 50, {L"abc", L"def"}}, // "abc d" reaches the maximum exactly
        {L"abc def", 80, {L"abc def"}},
        {L"abc def", 40, {L"abc", L"def"}}, // the overflowing space is dropped
        {L"abc\n", 100, {L"abc"}},
        {L"\n", 100, {L""}},
        {L"", 100, {}},
        {L"ab\n\ncd", 100, {L"ab", L"", L"cd"}},
        {L"abcdefgh", 35, {L"abc", L"def", L"gh"}}, // a long word is cut where it overflows
        {L"aa bbbbbb", 50, {L"aa", L"bbbb", L"bb"}}, // an earlier space is not used again
        {L"abc  ", 100, {L"abc  "}},
        {L"abc ", 40, {L"abc"}},
        // A glyph wider than the whole line sits alone on its line.
        {L"W", 50, {L"W"}},
        {L"aWb", 50, {L"a", L"W", L"b"}},
        {L"WW x", 50, {L"W", L"W", L" x"}},
        {L"ab", 0, {L"a", L"b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Wrap(&font, c.text, c.max), c.lines) << std::string(c.text, c.text + wcslen(c.text)) << " / "
                                                       << c.max;

    // Lines are appended to what the vector holds.
    Graphics g;
    g.SetFont(&font);
    std::vector<std::wstring> lines = {L"kept"};
    g.WrapText(L"x", 100, lines);
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"kept", L"x"}));

    Graphics noFont;
    noFont.WrapText(L"abc", 100, lines);
    EXPECT_EQ(lines.size(), 2u);
}

TEST(GraphicsWrapText, HeightAndWrappedDrawing) {
    TestFont font;
    EXPECT_EQ(Graphics::GetWordWrappedHeight(nullptr, L"abc", 10), 0.0f);
    // The spaces bring the first two lines to 40 and break them, so three words make three lines
    // of 14.
    EXPECT_EQ(Graphics::GetWordWrappedHeight(&font, L"abc def ghi", 40), 3 * 14.0f);
    EXPECT_EQ(Graphics::GetWordWrappedHeight(&font, L"", 40), 0.0f);

    Graphics g;
    g.SetFont(&font);
    // Each line is justified on its own, 100 - 30 = 70, and the second baseline is one pitch
    // lower, 50 + 14 = 64.
    g.DrawStringWordWrapped(L"abc def", 100, 50, 40, 1, nullptr);
    EXPECT_EQ(font.mDrawn, (std::vector<std::string>{"70,50,abc,0xFF000000", "70,64,def,0xFF000000"}));
}
