// The HUD in the game's OpenGL frame under X: the adventure layout in mode 1, the minigame layout in mode 2 with
// the timer bar cropped to half, the menu page over the dimmed scene, and a question page grown to full size
// about the middle of the screen. Expected colours are read from the generated pictures themselves.
#include "support/HudScene.h"

#include "game/core/QuestionScreen.h"
#include "graphics/Image.h"
#include "scene/ImageExRenderable.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Mivo {
namespace {

class HudDisplayTest : public HudFixture {
protected:
    bool UseOpenGl() const override { return true; }
};

constexpr uint32_t kBackground = 0x203060u;

// The picture's pixel as 0xRRGGBB.
uint32_t PicturePixel(const std::string& file, int x, int y)
{
    std::unique_ptr<uint32_t[]> bits;
    int width = 0;
    int height = 0;
    EXPECT_TRUE(LoadImageBits(file.c_str(), bits, &width, &height, false)) << file;
    if (!bits || x >= width || y >= height)
        return 0xFFFFFFFFu;
    return bits[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] & 0xFFFFFFu;
}

TEST_F(HudDisplayTest, ModesBarMenuAndQuestionPage)
{
    ShowHud();
    Step();
    ASSERT_TRUE(FramePixel(0, 0).has_value()) << "no frame to read";

    // Mode 1: the adventure layout along the bottom; the bar is not shown.
    const std::string layoutE = "images/hud/LayoutE.png";
    const std::string layoutS = "images/hud/LayoutS.png";
    const std::string progress = "images/hud/Progress.png";
    ASSERT_NE(PicturePixel(layoutE, 700, 12), PicturePixel(layoutS, 700, 12));
    EXPECT_EQ(*FramePixel(700, 680), PicturePixel(layoutE, 700, 12));
    EXPECT_EQ(*FramePixel(330, 642), kBackground);
    EXPECT_EQ(*FramePixel(20, 20), kBackground);

    // Mode 2 with the bar at half: 240 of its 400 columns from x 312.
    Menu().SetMode(2);
    Menu().SetProgress(0.5f);
    Step();
    EXPECT_EQ(*FramePixel(700, 680), PicturePixel(layoutS, 700, 12));
    EXPECT_EQ(*FramePixel(330, 642), PicturePixel(progress, 18, 12));
    EXPECT_EQ(*FramePixel(312 + 237, 642), PicturePixel(progress, 237, 12));
    EXPECT_EQ(*FramePixel(312 + 243, 642), kBackground) << "cropped there";
    const std::shared_ptr<TImageExRenderable> bar = HudImage("_root.Progress");
    EXPECT_EQ(bar->GetWidth(), 400);
    for (const auto& row : {std::make_pair(1.5f, 290.0f), std::make_pair(0.0f, 190.0f)}) {
        Menu().SetProgress(row.first);
        EXPECT_EQ(bar->GetSourceRect().mWidth, row.second) << row.first;
    }
    // At its emptiest the bar still says what it counts down to, whole.
    Menu().SetProgress(0.0f);
    const SeenFrame frame = DrawFrameNow();
    const std::vector<WidgetPictures::WordPoint> words = Pictures().ImageWordPoints("IMAGE_GUI_PROGRESS");
    EXPECT_FALSE(words.empty()) << "the timer bar carries no words";
    const auto missing = std::count_if(words.begin(), words.end(), [&](const WidgetPictures::WordPoint& point) {
        return frame.At(312 + point.mX, 630 + point.mY) != point.mInk;
    });
    EXPECT_EQ(missing, 0) << "of the empty bar's " << words.size() << " word points";
    EXPECT_GT(HudImage("_root.ES_1")->GetFrameCount(), 1) << "the transition pictures are animated strips";

    // The menu page over the dimmed scene.
    PressKey(27);
    ASSERT_TRUE(Menu().IsMenuOpen());
    Step();
    EXPECT_EQ(*FramePixel(410, 276), PicturePixel("images/hud/Continue.png", 8, 6));
    EXPECT_EQ(*FramePixel(410, 360), PicturePixel("images/hud/Settings.png", 8, 6));
    // The dim covers the whole screen, not only the quarter round its clip's point.
    for (const auto& [x, y] : {std::pair<int, int>{20, 20}, std::pair<int, int>{1000, 300}}) {
        const uint32_t dimmed = *FramePixel(x, y);
        for (int shift : {0, 8, 16})
            EXPECT_LE((dimmed >> shift) & 0xFFu, ((kBackground >> shift) & 0xFFu) / 2 + 2)
                << "channel at " << shift << " at (" << x << ", " << y << ")";
    }
    PressKey(27);

    // A question page at full size: its picture, 640 x 420, centred on (512, 384).
    Menu().LoadQuestionScene("properties/QuestionHints/Wheels.xml", true, 0);
    Menu().OnQuestionClick();
    RunFor(0.6f);
    ASSERT_EQ(Menu().GetQuestionScreen()->GetScale(), 1.0f);
    const std::string page = "images/hud/QuestionPage.png";
    EXPECT_EQ(*FramePixel(512 - 320 + 1, 384), PicturePixel(page, 1, 210));
    EXPECT_EQ(*FramePixel(512 + 320 - 2, 384), PicturePixel(page, 638, 210));
    EXPECT_EQ(*FramePixel(512, 384 - 210 + 1), PicturePixel(page, 320, 1));
    EXPECT_EQ(*FramePixel(512, 384 + 210 - 2), PicturePixel(page, 320, 418));
}

} // namespace
} // namespace Mivo
