// The hint visuals on their own: the text box's clock as drawn, its lines and unescaping, its place near the
// edges; the highlight's holes; the arrow's direction; the fading scene-local screens.
#include "base/MivoTransform2D.h"
#include "game/core/Highlighting.h"
#include "game/core/Hint.h"
#include "game/core/HintArrow.h"
#include "game/core/SceneOverlays.h"
#include "scene/Transform.h"
#include "support/CapturingGraphics.h"
#include "support/FixedWidthFont.h"
#include "support/StandInImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Mivo {
namespace {

// The class-wide font for the test, none again afterwards.
class HintFontScope {
public:
    HintFontScope() { Hint::SetFont(&mFont); }
    ~HintFontScope() { Hint::SetFont(nullptr); }
    FixedWidthFont mFont;
};

TEST(HintBoxClock, ShownForTwoSecondsFadesAndIsNotDrawnAfterwards)
{
    HintFontScope font;
    Hint hint;
    hint.SetText("word");
    hint.Show(2.0f);
    struct Row {
        float mAt;
        int mAlpha;
        bool mDrawn;
    } const rows[] = {{0.0f, 0, true},  {0.4f, 127, true}, {0.8f, 255, true}, {2.0f, 255, true},
                      {2.8f, 255, true}, {3.2f, 127, true}, {3.59f, 3, true}, {3.61f, 0, false}};
    float at = 0.0f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mAt);
        hint.Update(row.mAt - at);
        at = row.mAt;
        CapturingGraphics g;
        hint.Draw(&g, 100.0f, 100.0f);
        EXPECT_NEAR(hint.GetAlpha(), row.mAlpha, 2);
        EXPECT_EQ(!g.Of(CapturedDraw::TextDraw).empty(), row.mDrawn);
        if (row.mDrawn) {
            EXPECT_NEAR(g.Of(CapturedDraw::TextDraw).front().mColor.mAlpha, row.mAlpha, 2);
        }
    }
    // The clock has stopped.
    const double stopped = hint.GetElapsed();
    hint.Update(5.0f);
    EXPECT_DOUBLE_EQ(hint.GetElapsed(), stopped);
}

TEST(HintBoxText, LinesUnescapingAndTheWiderLine)
{
    HintFontScope font;
    struct Row {
        const char* mText;
        int mLines;
        float mWidth;
        const wchar_t* mShown;
    } const rows[] = {
        {"a\\nbb", 2, 20.0f, L"a|bb"},
        {"a\\Nbbb", 2, 30.0f, L"a|bbb"},
        {"back\\\\slash", 1, 100.0f, L"back\\slash"},
        {"two  spaces", 1, 100.0f, L"two spaces"},
        {"x\\ny\\nzzzz", 3, 40.0f, L"x|y|zzzz"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mText);
        Hint hint;
        hint.SetText(row.mText);
        EXPECT_EQ(hint.GetLineCount(), row.mLines);
        EXPECT_FLOAT_EQ(hint.GetTextWidth(), row.mWidth);
        EXPECT_FLOAT_EQ(hint.GetTotalWidth(), row.mWidth);
        // Lines are kept apart by NUL characters.
        std::wstring shown = hint.GetWideText();
        std::replace(shown.begin(), shown.end(), L'\0', L'|');
        EXPECT_EQ(shown, row.mShown);
    }
}

TEST(HintBoxText, EachLineDrawnBelowTheLastAndTheBoxPulledInsideTheRightEdge)
{
    HintFontScope font;
    // Without margins (a game booted by another test sets the class-wide ones), then with the game's.
    Hint::SetMargins(0, 0);
    Hint hint;
    hint.SetStyle(2);
    hint.SetText("a\\nbbbbbbbbbb");
    hint.Show(5.0f);
    hint.Update(1.0f);
    CapturingGraphics g;
    hint.Draw(&g, 1000.0f, 100.0f);
    const std::vector<CapturedDraw> lines = g.Of(CapturedDraw::TextDraw);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].mText, L"a");
    EXPECT_EQ(lines[1].mText, L"bbbbbbbbbb");
    EXPECT_FLOAT_EQ(lines[1].mY - lines[0].mY, hint.GetLineHeight());
    // Pulled left so that the text, 100 wide, ends 4 pixels inside the 1024-wide game area.
    EXPECT_FLOAT_EQ(lines[1].mX + 100.0f, 1024.0f - 4.0f);
    // With a margin round the text, the margin stays inside too.
    Hint::SetMargins(12, 4);
    CapturingGraphics withMargins;
    hint.Draw(&withMargins, 1000.0f, 100.0f);
    const std::vector<CapturedDraw> inside = withMargins.Of(CapturedDraw::TextDraw);
    ASSERT_EQ(inside.size(), 2u);
    EXPECT_FLOAT_EQ(inside[1].mX + 100.0f, 1024.0f - 4.0f - 12.0f);
    Hint::SetMargins(0, 0);
    // The dark box behind it.
    EXPECT_FALSE(g.Of(CapturedDraw::FillDraw).empty());

    // Without the font nothing is laid out or drawn.
    Hint::SetFont(nullptr);
    Hint bare;
    bare.SetText("text");
    EXPECT_TRUE(bare.GetText().empty());
}

TEST(HintBoxText, WrappedTextKeepsItsWrapWidth)
{
    HintFontScope font;
    Hint hint;
    hint.SetWrapWidth(50.0f);
    hint.SetText("aaaa bbbb");
    EXPECT_EQ(hint.GetLineCount(), 1);
    EXPECT_FLOAT_EQ(hint.GetTextWidth(), 50.0f);
    // Two wrapped lines 20 pixels apart.
    EXPECT_FLOAT_EQ(hint.GetTextHeight(), 40.0f);
}

TEST(HighlightSpots, SizesAreClampedAndNeedTheSpotImage)
{
    Highlighting highlight;
    highlight.Start(3600.0f, 170, 0.2f);
    EXPECT_EQ(highlight.AddSpot(10, 10, 10), -1) << "no spot image";
    EXPECT_TRUE(highlight.GetSpots().empty());

    StandInImage hole(160, 160, "IMAGE_HINTHOLE");
    Highlighting::SetSpotImage(&hole);
    EXPECT_EQ(highlight.AddSpot(512, 384, 10), 0);
    EXPECT_EQ(highlight.AddSpot(100, 200, 320), 1);
    EXPECT_EQ(highlight.AddSpot(100, 200, 5000), 2);
    const std::vector<std::shared_ptr<TTransform>>& spots = highlight.GetSpots();
    EXPECT_FLOAT_EQ(spots[0]->GetScale().x * 160.0f, 32.0f);
    EXPECT_FLOAT_EQ(spots[1]->GetScale().x * 160.0f, 320.0f);
    EXPECT_FLOAT_EQ(spots[2]->GetScale().y * 160.0f, 1024.0f);
    EXPECT_FLOAT_EQ(spots[0]->GetTranslation().x, 512.0f);

    // Held, then faded: the alpha shrinks every update until it is gone.
    highlight.Start(1.0f, 170, 0.5f);
    EXPECT_TRUE(highlight.GetSpots().empty());
    highlight.Update(0.9f);
    EXPECT_EQ(highlight.GetAlpha(), 170);
    highlight.StartFade();
    highlight.Update(0.1f);
    EXPECT_LT(highlight.GetAlpha(), 170);
    for (int i = 0; i < 10 && !highlight.IsDone(); ++i)
        highlight.Update(0.1f);
    EXPECT_TRUE(highlight.IsDone());
    EXPECT_EQ(highlight.GetAlpha(), 0);
    Highlighting::SetSpotImage(nullptr);
}

TEST(HintArrows, PointAlongTheirDirectionAndBobTowardsTheTarget)
{
    HintArrow arrow;
    // Frame and target at one point: the arrow points along +x.
    arrow.Start(300.0f, 200.0f, 300.0f, 200.0f, 5.0f, true);
    EXPECT_NEAR(arrow.GetArrowRotation(), -MivoTransform2D::kPi / 2.0f, 1e-5f);
    float x = 0.0f;
    float y = 0.0f;
    arrow.GetArrowPosition(x, y);
    EXPECT_NEAR(x, 300.0f - 48.0f, 1e-4f);
    EXPECT_NEAR(y, 200.0f, 1e-4f);
    // Half a second later it is 16 pixels nearer, and back after two seconds.
    arrow.Update(0.5f);
    arrow.GetArrowPosition(x, y);
    EXPECT_NEAR(x, 300.0f - 32.0f, 1e-3f);
    arrow.Update(1.5f);
    arrow.GetArrowPosition(x, y);
    EXPECT_NEAR(x, 300.0f - 48.0f, 1e-3f);

    // Pointing down.
    arrow.Start(100.0f, 100.0f, 100.0f, 300.0f, 5.0f, false);
    EXPECT_NEAR(arrow.GetArrowRotation(), -MivoTransform2D::kPi, 1e-5f);
    EXPECT_TRUE(arrow.Stop());
    arrow.Update(1.0f);
    EXPECT_FALSE(arrow.Stop()) << "faded out already";
}

TEST(FadingScreens, ShowHideAndTheHandlerOnceTheFadeEnds)
{
    cFadingScreen screen;
    screen.SetActive(false);
    int deactivated = 0;
    screen.SetOnDeactivated([&deactivated] { ++deactivated; });
    screen.Hide();
    EXPECT_FALSE(screen.IsFading()) << "hiding an inactive screen does nothing";

    screen.Show();
    EXPECT_TRUE(screen.IsActive());
    EXPECT_FLOAT_EQ(screen.GetAlpha(), 1.0f) << "the show starts from the alpha it has";
    screen.Update(0.1f);
    EXPECT_FALSE(screen.IsFading());

    screen.Hide();
    screen.Update(0.5f);
    EXPECT_TRUE(screen.IsActive());
    EXPECT_EQ(deactivated, 0) << "not at the start of the fade";
    screen.Show();
    EXPECT_TRUE(screen.IsFading()) << "showing an active screen changes nothing";
    screen.Update(0.6f);
    EXPECT_FALSE(screen.IsActive());
    EXPECT_EQ(deactivated, 1);
    EXPECT_FLOAT_EQ(screen.GetAlpha(), 0.0f);
    screen.Update(1.0f);
    EXPECT_EQ(deactivated, 1);
}

TEST(FadingScreens, ASceneScreenWithoutAManagerHasNoButtonAndStartsHidden)
{
    cFadingSceneScreen screen;
    EXPECT_FLOAT_EQ(screen.GetDisplayTime(), 10000.0f);
    screen.Init();
    EXPECT_EQ(screen.GetButton(), nullptr);
    EXPECT_FALSE(screen.IsActive());
    screen.SetDisplayTime(1.0f);
    screen.Show();
    screen.Update(0.5f);
    EXPECT_FLOAT_EQ(screen.GetAlpha(), 1.0f) << "half-second fades";
    screen.Update(0.6f);
    EXPECT_TRUE(screen.IsFading()) << "its time ran out";
    screen.Update(0.5f);
    EXPECT_FALSE(screen.IsActive());
}

} // namespace
} // namespace Mivo
