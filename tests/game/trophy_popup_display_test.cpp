// The trophy popup in the game's OpenGL frame under X: its frame over the scene and the earned trophy's name on it.
#include "support/HudScene.h"

#include "game/profile/ProfileAccess.h"
#include "graphics/Image.h"
#include "widgets/ButtonEx.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace Mivo {
namespace {

// Runs the HUD with OpenGL drawing and judges the trophy popup by pixels read back from the
// finished frame. One test shows the popup without a name, keeps that picture as reference,
// compares the frame with its image file, then shows it again with a name and counts what changed.
// The derived parameterized suite clicks bar buttons while the popup is up, checking first that
// their picture is unchanged. Pixel reads are dereferenced unchecked, so a frame must have been
// drawn before them.
class TrophyPopupDisplayTest : public HudFixture {
protected:
    bool UseOpenGl() const override { return true; }

    // Pixels of the name's row on the frame that differ between this frame and the reference.
    int DifferingNamePixels(const std::vector<uint32_t>& reference)
    {
        // The walk must match NamePixels step for step, since `i` pairs samples by order alone: 18
        // rows of 112 columns, 2016 samples.
        int differing = 0;
        size_t i = 0;
        for (int y = 205; y < 240; y += 2)
            for (int x = 400; x < 624; x += 2, ++i)
                differing += *FramePixel(x, y) != reference[i] ? 1 : 0;
        return differing;
    }

    std::vector<uint32_t> NamePixels()
    {
        std::vector<uint32_t> pixels;
        for (int y = 205; y < 240; y += 2)
            for (int x = 400; x < 624; x += 2)
                pixels.push_back(*FramePixel(x, y));
        return pixels;
    }
};

TEST_F(TrophyPopupDisplayTest, TheFrameShowsOverTheSceneWithTheTrophysName)
{
    UseProfile(1);
    ProfileAddCompletedGame("Trophy");
    ShowHud();
    Step();
    // Stops here when no frame can be read, because the later reads dereference the optional
    // directly.
    ASSERT_TRUE(FramePixel(0, 0).has_value()) << "no frame to read";

    // With an empty name the reference already holds the frame, so later differences come from the
    // lettering and not from the popup appearing.
    Menu().ShowTrophyPopup(L"");
    RunFor(0.7f);
    const std::vector<uint32_t> unnamed = NamePixels();
    // The frame, 360 x 160, centred on (512, 200): its opaque pixels are on the screen.
    std::unique_ptr<uint32_t[]> bits;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(LoadImageBits("images/hud/TrophyFrame.png", bits, &width, &height, false));
    int opaque = 0;
    int matching = 0;
    for (int y = 0; y < height; y += 3)
        for (int x = 0; x < width; x += 3) {
            const uint32_t pixel = bits[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            // Translucent pixels blend with the scene behind them and can't be compared with the
            // file's colours.
            if ((pixel >> 24) != 0xFFu)
                continue;
            ++opaque;
            // The image's top left corner lands at (512 - 180, 200 - 80) = (332, 120). Alpha is
            // masked off the file's pixel to match the frame's value.
            matching += *FramePixel(512 - width / 2 + x, 200 - height / 2 + y) == (pixel & 0xFFFFFFu) ? 1 : 0;
        }
    ASSERT_GT(opaque, 0);
    // A tenth may differ; with 6000 opaque samples, more than 5400 must match.
    EXPECT_GT(matching, opaque * 9 / 10) << matching << " of " << opaque;

    Menu().ShowTrophyPopup(L"Keen Observer");
    Step();
    EXPECT_GT(DifferingNamePixels(unnamed), 10) << "the name is written on the frame";
}

// A bar button clicked where it is drawn beside the popup, as the popup comes up (in its guard second) and once
// it stands: the click reaches the button and the popup goes.
struct sBarClickCase {
    const char* mName;
    // A getter, not a button, because the table is built before any HUD exists.
    std::function<std::shared_ptr<ButtonEx>(TMenuWidget&)> mButton;
    std::function<bool(HudScene&, TMenuWidget&)> mAnswered;
    float mAfterPopup;
};

// Googletest finds this by argument type and prints the case's name in failures.
void PrintTo(const sBarClickCase& c, std::ostream* os)
{
    *os << c.mName;
}

class TrophyPopupBarClickTest : public TrophyPopupDisplayTest, public ::testing::WithParamInterface<sBarClickCase> {};

TEST_P(TrophyPopupBarClickTest, AClickOnABarButtonReachesIt)
{
    const sBarClickCase& c = GetParam();
    UseProfile(1);
    ProfileAddCompletedGame("Trophy");
    ShowHud();
    Step();
    const std::shared_ptr<ButtonEx> button = c.mButton(Menu());
    ASSERT_NE(button, nullptr);
    // Taken before the popup shows, so the point and the picture around it describe the uncovered
    // bar.
    const std::optional<TPoint<int>> at = HitPointOf(*button);
    ASSERT_TRUE(at.has_value()) << c.mName << " cannot be hit";
    const auto pictureAround = [&] { return FrameBox(at->mX - 6, at->mY - 6, at->mX + 6, at->mY + 6); };
    const std::vector<uint32_t> seen = pictureAround();

    Menu().ShowTrophyPopup(L"Keen Observer");
    RunFor(c.mAfterPopup);
    ASSERT_TRUE(Menu().IsTrophyPopupShown());
    ASSERT_EQ(pictureAround(), seen) << "the button is drawn as before beside the popup";
    Click(static_cast<float>(at->mX), static_cast<float>(at->mY));
    RunFor(0.5f);

    // The counters are compared with exactly 1, so a click delivered twice fails too.
    EXPECT_TRUE(c.mAnswered(*mScene, Menu())) << c.mName << " did not answer the click";
    EXPECT_FALSE(Menu().IsTrophyPopupShown()) << "the popup stays over the bar's answer";
}

const sBarClickCase kBarClickCases[] = {
    {"HowToPlayComingUp", [](TMenuWidget& m) { return m.GetQuestionButton(); },
     [](HudScene& s, TMenuWidget&) { return s.mQuestionButtons == 1; }, 0.3f},
    {"HowToPlayUp", [](TMenuWidget& m) { return m.GetQuestionButton(); },
     [](HudScene& s, TMenuWidget&) { return s.mQuestionButtons == 1; }, 3.0f},
    {"HintComingUp", [](TMenuWidget& m) { return m.GetHintButton(); },
     [](HudScene& s, TMenuWidget&) { return s.mHintRequests == 1; }, 0.3f},
    {"HintUp", [](TMenuWidget& m) { return m.GetHintButton(); },
     [](HudScene& s, TMenuWidget&) { return s.mHintRequests == 1; }, 3.0f},
    {"MenuComingUp", [](TMenuWidget& m) { return m.GetMenuButton(); },
     [](HudScene&, TMenuWidget& m) { return m.IsMenuOpen(); }, 0.3f},
    {"MenuUp", [](TMenuWidget& m) { return m.GetMenuButton(); },
     [](HudScene&, TMenuWidget& m) { return m.IsMenuOpen(); }, 3.0f},
};

// The names become test name suffixes, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Bar, TrophyPopupBarClickTest, ::testing::ValuesIn(kBarClickCases),
                         [](const ::testing::TestParamInfo<sBarClickCase>& info) { return info.param.mName; });

} // namespace
} // namespace Mivo
