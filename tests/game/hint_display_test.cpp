// The hint visuals on screen, in the game's OpenGL frame under X, over a white scene: the highlight darkens
// all but its soft hole, a message draws its framed box at the top centre, and a panel darkens the frame and
// shows the heroine's portrait.
#include "support/GameFixture.h"
#include "support/SceneCoreScreen.h"

#include "game/core/Highlighting.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"

#include <cstdlib>

namespace Mivo {
namespace {

// A scene that is white all over under its overlay, as every scene draws its overlay last.
class WhiteScene : public GamesBase {
public:
    explicit WhiteScene(MivoAppBase* app) : GamesBase(app) {}
    void StartSceneInit() override {}
    void CloseScene() override {}
    void Draw(Graphics* g) override
    {
        g->SetColor(Color(255, 255, 255));
        g->FillRect(0.0f, 0.0f, static_cast<float>(mWidth), static_cast<float>(mHeight));
        DrawOverlay(GuiGraphics::GetInstance(g));
    }
};

class HintDisplayTest : public GameFixture {
protected:
    bool UseOpenGl() const override { return true; }

    void SetUp() override
    {
        GameFixture::SetUp();
        ASSERT_TRUE(App().LoadProperties("properties/test/HintTexts.xml", true));
        // Without a menu the scene has no cover to hide it while it starts.
        mNoMenu.emplace(nullptr);
        mScene = std::make_shared<WhiteScene>(&App());
        Show(mScene);
        mScene->BeginScene();
        Step();
        ASSERT_TRUE(FramePixel(0, 0).has_value()) << "no frame to read";
        ASSERT_EQ(*FramePixel(512, 384), 0xFFFFFFu);
    }
    void TearDown() override
    {
        mScene.reset();
        mNoMenu.reset();
        GameFixture::TearDown();
    }

    // Every channel of the pixel within the tolerance of the grey level.
    bool IsGrey(int x, int y, int level, int tolerance)
    {
        const uint32_t pixel = FramePixel(x, y).value_or(0x12345678u);
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((pixel >> shift) & 0xFFu) - level) > tolerance)
                return false;
        return true;
    }

    std::optional<MenuSpawnerScope> mNoMenu;
    std::shared_ptr<WhiteScene> mScene;
};

TEST_F(HintDisplayTest, TheHighlightDarkensAllButItsSoftHole)
{
    ASSERT_NE(Highlighting::GetSpotImage(), nullptr);
    mScene->ShowHighlightAt(512.0f, 384.0f, 10.0f, 170, 250, 0.2f);
    Step();
    // White under black at 170 of 255 leaves 85.
    EXPECT_TRUE(IsGrey(5, 5, 85, 12)) << std::hex << *FramePixel(5, 5);
    EXPECT_TRUE(IsGrey(1018, 762, 85, 12)) << std::hex << *FramePixel(1018, 762);
    EXPECT_TRUE(IsGrey(512, 384, 255, 20)) << std::hex << *FramePixel(512, 384);
    // Half way out the hole is neither clear nor dark.
    EXPECT_FALSE(IsGrey(512 + 62, 384, 255, 20));
    EXPECT_FALSE(IsGrey(512 + 62, 384, 85, 12));
    mScene->OnModalClick();
    RunFor(0.5f);
    EXPECT_TRUE(IsGrey(5, 5, 255, 0));
}

TEST_F(HintDisplayTest, AMessageDrawsItsFramedBoxAtTheTopCentre)
{
    const int xs[] = {200, 300, 400, 512, 600, 700, 800};
    for (int x : xs)
        ASSERT_TRUE(IsGrey(x, 60, 255, 0));
    mScene->ShowMessage("TEST_TEXT_100");
    RunFor(1.0f);
    float rx, ry, rw, rh;
    mScene->GetHintRect(rx, ry, rw, rh);
    int changed = 0;
    for (int x : xs)
        changed += IsGrey(x, static_cast<int>(ry + rh / 2.0f), 255, 8) ? 0 : 1;
    EXPECT_GE(changed, 5) << "the box covers the top centre";
    // Below the box the scene is untouched.
    EXPECT_TRUE(IsGrey(512, 500, 255, 0));
}

TEST_F(HintDisplayTest, APanelDarkensTheWholeFrameAndShowsThePortrait)
{
    mScene->ShowPanel("TEST_PANEL_TEXT", 30.0f, 0.5f, nullptr);
    RunFor(1.0f);
    // White under black at 0.65 of full: 89.
    EXPECT_TRUE(IsGrey(5, 5, 89, 12)) << std::hex << *FramePixel(5, 5);
    EXPECT_TRUE(IsGrey(1018, 762, 89, 12)) << std::hex << *FramePixel(1018, 762);
    EXPECT_TRUE(IsGrey(60, 500, 89, 12));
    // The portrait, 110 x 190, at (100, 768 - 190 - 55), in colours of its own; beside it the dimmed scene.
    constexpr int kHeight = 190;
    const int top = 768 - kHeight - 55;
    for (int y : {top + 30, top + 110, top + 160}) {
        EXPECT_FALSE(IsGrey(104, y, 89, 12)) << y;
        EXPECT_FALSE(IsGrey(104, y, 255, 8)) << y;
    }
    EXPECT_TRUE(IsGrey(240, top + 110, 89, 12)) << "beside the portrait";
    // She once covered the HUD's words: "Hint ready" (its letters down to about y 520, from x 25 to 141) lies above
    // her, and her lower left corner stays clear over the "How to play" button (its right edge at 130, its top at
    // 690).
    for (const int x : {104, 130})
        EXPECT_TRUE(IsGrey(x, 518, 89, 12)) << "over the Hint ready caption at " << x;
    for (const int x : {104, 126})
        for (const int y : {top + kHeight - 20, top + kHeight - 2})
            EXPECT_TRUE(IsGrey(x, y, 89, 12)) << "over the question button at " << x << ", " << y;
}

} // namespace
} // namespace Mivo
