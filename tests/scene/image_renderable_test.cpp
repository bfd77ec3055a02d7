// The image content: fading, the cell that a frame selects, the animation clock and its end notification,
// scrolling, pixel snapping, clones and images that come and go.
#include "scene/Clip.h"
#include "scene/Fader.h"
#include "scene/ImageExRenderable.h"
#include "support/CapturingGraphics.h"
#include "support/SizedImageWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace Mivo {
namespace {

// A 4 x 2 sheet of 32-pixel cells animated in a loop and once (8 frames of 10 hundredths, the last held
// 30, one second in all), a single picture, a texture that can repeat, one that cannot, an image of no size
// and one whose grid has no rows or columns.
const char* const kImages = "<Image id=\"SHEET\" path=\"sheet\" rows=\"2\" cols=\"4\" anim=\"loop\" framedelay=\"10\"/>\n"
                            "<Image id=\"SHEET_ONCE\" path=\"sheet_once\" rows=\"2\" cols=\"4\" anim=\"once\" "
                            "framedelay=\"10\" enddelay=\"30\"/>\n"
                            "<Image id=\"SINGLE\" path=\"single\"/>\n"
                            "<Image id=\"SCROLL\" path=\"scroll\"/>\n"
                            "<Image id=\"WIDE\" path=\"wide\"/>\n"
                            "<Image id=\"EMPTY\" path=\"empty\"/>\n"
                            "<Image id=\"NO_GRID\" path=\"no_grid\" cols=\"0\" rows=\"-2\"/>\n";

class ImageRenderableTest : public ::testing::Test {
protected:
    ImageRenderableTest()
        : mWorld(kImages, {{"sheet", {128, 64}},
                           {"sheet_once", {128, 64}},
                           {"single", {40, 20}},
                           {"scroll", {64, 64}},
                           {"wide", {100, 64}},
                           {"empty", {0, 0}},
                           {"no_grid", {50, 30}}})
    {
    }

    // The image draws of one draw with the given matrix.
    static std::vector<CapturedDraw> DrawOf(TImageExRenderable& image, const MivoTransform2D& m = MivoTransform2D())
    {
        CapturingGraphics g;
        image.Draw(&g, m);
        return g.Of(CapturedDraw::ImageDraw);
    }

    static TRect<float> SourceOf(TImageExRenderable& image)
    {
        const std::vector<CapturedDraw> draws = DrawOf(image);
        return draws.empty() ? TRect<float>(-1, -1, -1, -1) : draws[0].mSource;
    }

    SizedImageWorld mWorld;
};

TEST_F(ImageRenderableTest, GridComesFromTheImageResource)
{
    TImageExRenderable sheet("SHEET");
    EXPECT_EQ(4, sheet.GetColumns());
    EXPECT_EQ(2, sheet.GetRows());
    EXPECT_EQ(8, sheet.GetFrameCount());
    EXPECT_EQ(32, sheet.GetWidth());
    EXPECT_EQ(32, sheet.GetHeight());
    EXPECT_EQ(TRect<float>(0, 0, 32, 32), sheet.GetSourceRect());

    TImageExRenderable missing("NO_SUCH_IMAGE");
    EXPECT_EQ(nullptr, missing.GetImage());
    EXPECT_EQ(0, missing.GetWidth());
    EXPECT_EQ(1, missing.GetFrameCount());
    EXPECT_TRUE(DrawOf(missing).empty());

    // An image of no size still has one cell of at least a pixel: nothing divides by zero.
    TImageExRenderable empty("EMPTY");
    EXPECT_EQ(1, empty.GetColumns());
    EXPECT_EQ(1, empty.GetRows());
    EXPECT_EQ(1, empty.GetFrameCount());
    EXPECT_EQ(TRect<float>(0, 0, 1, 1), SourceOf(empty));
    empty.SetSourceRect(0, 0, 0, 0);
    empty.SetScrollSpeed(10.0f, 10.0f);
    empty.Update(0.5f);
    EXPECT_FALSE(std::isnan(empty.GetUOffset()));
    EXPECT_TRUE(std::isfinite(SourceOf(empty).mX));

    // A manifest without rows or columns gives one cell of the whole picture.
    TImageExRenderable noGrid("NO_GRID");
    EXPECT_EQ(1, noGrid.GetFrameCount());
    EXPECT_EQ(50, noGrid.GetWidth());
    EXPECT_EQ(30, noGrid.GetHeight());
    EXPECT_EQ(TRect<float>(0, 0, 50, 30), SourceOf(noGrid));

    // Negative source values become 0.
    sheet.SetSourceRect(-5, 2, 16, -1);
    EXPECT_EQ(TRect<float>(0, 2, 16, 0), sheet.GetSourceRect());
}

TEST_F(ImageRenderableTest, FaderDecidesWhetherAndHowTheImageIsTinted)
{
    struct Case {
        float mValue;
        bool mColorize;
        bool mDrawn;
        Color mColor;
    };
    const Color own(255, 0, 0, 200);
    const Case cases[] = {
        {0.04f, false, false, Color()},
        {0.5f, false, true, Color(255, 255, 255, 127)},
        {0.5f, true, true, Color(255, 0, 0, 100)},
        {0.97f, false, true, own},
        {0.97f, true, true, own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mValue << " colorize " << c.mColorize);
        TImageExRenderable image("SINGLE");
        image.SetOwnColor(own);
        image.SetColorize(c.mColorize);
        image.GetFader()->SetValue(c.mValue);
        const std::vector<CapturedDraw> draws = DrawOf(image);
        ASSERT_EQ(c.mDrawn ? 1u : 0u, draws.size());
        if (c.mDrawn) {
            EXPECT_EQ(c.mColor, draws[0].mColor);
            EXPECT_EQ(c.mColorize, draws[0].mColorize);
        }
    }

    // The colour of the clip reaches the image; without a fader nothing is scaled.
    const auto clip = Clip::CreateNamed("c");
    auto image = std::make_shared<TImageExRenderable>("SINGLE");
    clip->SetContentPtr(image);
    clip->SetOwnColor(Color(0, 255, 0, 128));
    EXPECT_EQ(Color(0, 255, 0, 128), DrawOf(*image)[0].mColor);
    image->mSetVisible(false);
    EXPECT_TRUE(DrawOf(*image).empty());
}

TEST_F(ImageRenderableTest, FrameSelectsTheCellAndReversedCountsFromTheEnd)
{
    TImageExRenderable sheet("SHEET");
    sheet.Play();
    ASSERT_TRUE(sheet.IsAnimating());
    // 0.5 s at 10 hundredths a frame is frame 5: column 1, row 1.
    sheet.Update(0.5f);
    EXPECT_EQ(TRect<float>(32, 32, 32, 32), SourceOf(sheet));
    EXPECT_EQ(5, sheet.GetCurrentFrame());

    sheet.SetReversed(true);
    EXPECT_EQ(TRect<float>(64, 0, 32, 32), SourceOf(sheet));
    EXPECT_EQ(2, sheet.GetCurrentFrame());

    // The start frame is added to what the clock selects; the loop wraps.
    TImageExRenderable from("SHEET");
    from.PlayFrom(2);
    from.Update(0.7f);
    EXPECT_EQ(TRect<float>(32, 0, 32, 32), SourceOf(from));
    from.Update(0.2f);
    SourceOf(from);
    EXPECT_EQ(3, from.GetCurrentFrame());

    // A part of the cell: the offset keeps the cell's centre where it was.
    TImageExRenderable part("SHEET");
    part.SetSourceRect(8, 4, 16, 16);
    const std::vector<CapturedDraw> draws = DrawOf(part, MivoTransform2D::MakeTranslation(100, 50));
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ(TRect<float>(8, 4, 16, 16), draws[0].mSource);
    EXPECT_EQ(MivoVector2(92, 50), draws[0].Translation());
}

TEST_F(ImageRenderableTest, AnimationControlsMoveOnlyTheClock)
{
    TImageExRenderable single("SINGLE");
    single.Play();
    EXPECT_FALSE(single.IsAnimating());

    TImageExRenderable sheet("SHEET");
    sheet.Play();
    sheet.Update(0.25f);
    sheet.Pause();
    sheet.Update(1.0f);
    EXPECT_FLOAT_EQ(0.25f, sheet.GetElapsedTime());
    sheet.Resume();
    sheet.Update(0.25f);
    EXPECT_FLOAT_EQ(0.5f, sheet.GetElapsedTime());
    SourceOf(sheet);
    sheet.Stop();
    sheet.Update(1.0f);
    EXPECT_FLOAT_EQ(0.5f, sheet.GetElapsedTime());
    EXPECT_EQ(5, sheet.GetCurrentFrame());
    // A stopped animation keeps its cell.
    SourceOf(sheet);
    EXPECT_EQ(5, sheet.GetCurrentFrame());
    sheet.PlayFrom(3);
    sheet.Update(0.3f);
    sheet.Rewind();
    EXPECT_EQ(3, sheet.GetCurrentFrame());
    EXPECT_FLOAT_EQ(0.0f, sheet.GetElapsedTime());
    EXPECT_TRUE(sheet.IsAnimating());

    // A new image takes its grid; the clock and the colours stay.
    sheet.SetOwnColor(Color(1, 2, 3, 4));
    sheet.SetImage("SINGLE");
    EXPECT_EQ(1, sheet.GetColumns());
    EXPECT_EQ(TRect<float>(0, 0, 40, 20), sheet.GetSourceRect());
    EXPECT_TRUE(sheet.IsAnimating());
    EXPECT_EQ(Color(1, 2, 3, 4) * Color(255, 255, 255, 255), sheet.GetFinalColor());
}

TEST_F(ImageRenderableTest, EndNotificationComesOnEveryDrawOnceTheOnceAnimationHasRun)
{
    TImageExRenderable once("SHEET_ONCE");
    int calls = 0;
    once.SetOnAnimationEnd([&calls] { ++calls; });
    once.Play();
    std::vector<int> callsAfterDraw;
    for (int i = 0; i < 6; ++i) {
        once.Update(0.25f);
        SourceOf(once);
        callsAfterDraw.push_back(calls);
    }
    EXPECT_EQ((std::vector<int>{0, 0, 0, 1, 2, 3}), callsAfterDraw);
    // The last cell is held.
    EXPECT_EQ(7, once.GetCurrentFrame());
    // Not while paused.
    once.Pause();
    SourceOf(once);
    EXPECT_EQ(3, calls);

    // A looping animation has a length too, but a stopped one reports nothing.
    TImageExRenderable loop("SHEET");
    int loopCalls = 0;
    loop.SetOnAnimationEnd([&loopCalls] { ++loopCalls; });
    loop.Update(2.0f);
    SourceOf(loop);
    EXPECT_EQ(0, loopCalls);
    // A clone keeps the notification.
    std::unique_ptr<TImageExRenderable> copy(once.Clone());
    copy->Resume();
    SourceOf(*copy);
    EXPECT_EQ(4, calls);
}

TEST_F(ImageRenderableTest, ScrollWrapsInsideTheSourceAndRepeatsOnlyWhenTheImageCan)
{
    TImageExRenderable scroll("SCROLL");
    scroll.SetScrollSpeed(10.0f, -10.0f);
    for (int i = 0; i < 70; ++i)
        scroll.Update(0.1f);
    EXPECT_NEAR(6.0f, scroll.GetUOffset(), 1e-3f);
    // Negative speeds keep negative offsets.
    EXPECT_NEAR(-6.0f, scroll.GetVOffset(), 1e-3f);
    std::vector<CapturedDraw> draws = DrawOf(scroll);
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ(int(WRAP_REPEAT), draws[0].mWrapMode);
    EXPECT_NEAR(-6.0f, draws[0].mSource.mX, 1e-3f);
    EXPECT_NEAR(6.0f, draws[0].mSource.mY, 1e-3f);

    // A picture that cannot repeat is drawn clamped and unscrolled.
    TImageExRenderable wide("WIDE");
    wide.SetScrollSpeed(10.0f, 0.0f);
    wide.Update(0.5f);
    draws = DrawOf(wide);
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ(int(WRAP_CLAMP), draws[0].mWrapMode);
    EXPECT_FLOAT_EQ(0.0f, draws[0].mSource.mX);
}

TEST_F(ImageRenderableTest, StillImageIsSnappedToPixelsAndAMovingOneIsNot)
{
    TImageExRenderable image("SINGLE");
    std::vector<bool> snapped;
    auto draw = [&](float x) { snapped.push_back(DrawOf(image, MivoTransform2D::MakeTranslation(x, 0))[0].mSnap); };
    draw(0);
    draw(0);
    draw(1);
    for (int i = 0; i < 10; ++i)
        draw(1);
    EXPECT_EQ((std::vector<bool>{true, true, false, false, false, false, false, false, false, false, false, false,
                                 true}),
              snapped);
}

TEST_F(ImageRenderableTest, CloneSharesTheFaderAndTheImage)
{
    TImageExRenderable image("SINGLE");
    image.GetFader()->SetValue(1.0f);
    std::unique_ptr<TImageExRenderable> copy(image.Clone());
    copy->GetFader()->SetValue(0.02f);
    EXPECT_EQ(copy->GetFader(), image.GetFader());
    EXPECT_TRUE(DrawOf(image).empty());
    EXPECT_EQ(image.GetImage(), copy->GetImage());

    // An image made from a fader fades with it.
    auto fader = std::make_shared<TFader>("SHEET");
    TImageExRenderable faded(fader);
    EXPECT_EQ("SHEET", faded.GetResourceId());
    EXPECT_EQ(8, faded.GetFrameCount());
    EXPECT_EQ(fader, faded.GetFader());
    EXPECT_TRUE(DrawOf(faded).empty());
    fader->SetValue(1.0f);
    EXPECT_EQ(1u, DrawOf(faded).size());
}

TEST_F(ImageRenderableTest, UnloadedImageIsFetchedAgainByItsId)
{
    TImageExRenderable image("SINGLE");
    Image* first = image.GetImage();
    ASSERT_NE(nullptr, first);
    mWorld.Unload("SINGLE");
    EXPECT_FALSE(image.HasImagePointer());
    const int loads = mWorld.Manager().mLoads;
    ASSERT_EQ(1u, DrawOf(image).size());
    EXPECT_EQ(loads + 1, mWorld.Manager().mLoads);
    EXPECT_TRUE(image.HasImagePointer());
    EXPECT_EQ(40, image.GetWidth());
}

} // namespace
} // namespace Mivo
