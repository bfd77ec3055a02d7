// The splash sequence and cutscenes in real OpenGL frames under X: a splash picture at its place on its
// background colour, darker while it fades in than at rest, the second splash on its own colour; a credits
// frame's picture, its text and the Skip button; and the game started with "/cutscene" showing the credits first.
#include "game/frontend/Cutscene.h"
#include "game/frontend/SplashScreen.h"
#include "support/GameFixture.h"

namespace Mivo {
namespace {

constexpr uint32_t kBlack = 0x000000u;

int Brightness(uint32_t rgb)
{
    return static_cast<int>(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF));
}

bool Near(uint32_t rgb, uint32_t expected, int tolerance)
{
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((rgb >> shift) & 0xFF);
        const int b = static_cast<int>((expected >> shift) & 0xFF);
        if (a - b > tolerance || b - a > tolerance)
            return false;
    }
    return true;
}

class CutsceneDisplayTest : public GameFixture {
protected:
    bool UseOpenGl() const override { return true; }
    void BeforeBoot() override { WriteSettings({{"ScreenMode", 0}}); }

    uint32_t Pixel(int x, int y)
    {
        const std::optional<uint32_t> pixel = FramePixel(x, y);
        EXPECT_TRUE(pixel.has_value()) << "no frame to read at " << x << ", " << y;
        return pixel.value_or(0xDEADBEEFu);
    }

    // Frames until the screen of that kind is on top, waiting out any loading; empty after a minute of real time.
    template <class Screen>
    std::shared_ptr<Screen> WaitForTop()
    {
        std::shared_ptr<Screen> top;
        WaitUntil([&] { return (top = std::dynamic_pointer_cast<Screen>(App().GetTopScreen())) != nullptr; });
        return top;
    }
};

TEST_F(CutsceneDisplayTest, SplashesFadeInOnTheirOwnBackgrounds)
{
    const std::shared_ptr<TSplashScreen> splash = WaitForTop<TSplashScreen>();
    ASSERT_NE(splash, nullptr);
    const float start = Now();
    auto runTo = [&](float t) {
        while (Now() - start < t)
            Step();
    };
    // The first picture, 400 x 200 from (312, 284), on black.
    runTo(0.15f);
    const uint32_t fading = Pixel(322, 294);
    runTo(0.6f);
    const uint32_t rest = Pixel(322, 294);
    EXPECT_NE(rest, kBlack);
    EXPECT_LT(Brightness(fading), Brightness(rest)) << "half way out of black it is darker";
    EXPECT_GT(Brightness(fading), 0);
    EXPECT_EQ(Pixel(701, 473), rest) << "the picture's far corner";
    EXPECT_EQ(Pixel(306, 290), kBlack);
    EXPECT_EQ(Pixel(20, 20), kBlack);

    // The second, 300 x 100 from (362, 334), on (40, 60, 120).
    runTo(1.9f);
    EXPECT_TRUE(Near(Pixel(20, 20), 0x283C78u, 2)) << std::hex << Pixel(20, 20);
    EXPECT_TRUE(Near(Pixel(330, 340), 0x283C78u, 2));
    const uint32_t second = Pixel(372, 344);
    EXPECT_FALSE(Near(second, 0x283C78u, 2));
    EXPECT_NE(second, rest);
}

TEST_F(CutsceneDisplayTest, ACreditsFrameShowsItsPictureAndTheSkipButton)
{
    const auto credits = std::make_shared<Cutscene>(&App(), "properties\\Cutscenes\\Credits.xml",
                                                    "properties\\SceneCutsceneCredits.xml");
    credits->AddResourceGroup("Credits");
    credits->AddAtlas("properties/atlases/Credits_atlas.xml");
    App().PushScreen(credits, false);
    // Its group comes in on the loader thread, in real time; then the scene's cover fades out.
    ASSERT_TRUE(WaitUntil([&] { return App().IsLoadingSettled() && credits->IsRunning(); }));
    RunFor(0.6f);
    ASSERT_TRUE(credits->IsRunning());
    ASSERT_EQ(credits->GetCurrentFrameIndex(), 0);

    // The title picture, 400 x 200 centred on (512, 300).
    const uint32_t title = Pixel(322, 210);
    EXPECT_NE(title, kBlack);
    EXPECT_EQ(Pixel(701, 389), title);
    EXPECT_EQ(Pixel(306, 300), kBlack);
    // The studio's name in white around (512, 520).
    int lit = 0;
    for (int y = 512; y <= 528; y += 4)
        for (int x = 440; x <= 584; x += 3)
            lit += Brightness(Pixel(x, y)) > 600;
    EXPECT_GT(lit, 0) << "the frame's text";
    // The Skip button, 120 x 48 centred on (940, 730).
    const uint32_t skip = Pixel(885, 711);
    EXPECT_NE(skip, kBlack);
    EXPECT_NE(skip, title);
    EXPECT_EQ(Pixel(870, 700), kBlack);
}

class CutsceneStartDisplayTest : public CutsceneDisplayTest {
protected:
    std::string ExtraCommandLine() const override { return "/cutscene properties\\Cutscenes\\Credits.xml"; }
};

TEST_F(CutsceneStartDisplayTest, TheCreditsShowFirst)
{
    const std::shared_ptr<Cutscene> cutscene = WaitForTop<Cutscene>();
    ASSERT_NE(cutscene, nullptr);
    // Once the start-up load is over and the cover has faded.
    WaitUntil([&] { return App().IsLoadingSettled() && cutscene->IsRunning(); });
    ASSERT_TRUE(cutscene->IsRunning());
    RunFor(0.6f);
    EXPECT_EQ(cutscene->GetCurrentFrameIndex(), 0);
    const uint32_t title = Pixel(322, 210);
    EXPECT_NE(title, kBlack);
    EXPECT_EQ(Pixel(701, 389), title);
    EXPECT_EQ(Pixel(306, 300), kBlack) << "the cutscene, not a loading picture";
}

} // namespace
} // namespace Mivo
