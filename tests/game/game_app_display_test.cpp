// The game's own screens in real OpenGL frames under X: the title loading screen (the logo centred on
// (512, 384) over black, then the title picture with the bar at y 520 filling from the moment it shows) and
// the settings dialog (its picture, a box that changes with a click, the exit button drawn by its clip, and
// the window-mode box with and without full screen allowed).
#include "app/WinMainLoop.h"
#include "game/core/SettingsDialog.h"
#include "game/frontend/LoadingScreen.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "support/GameFixture.h"
#include "widgets/Checkbox.h"

#include <algorithm>

namespace Mivo {
namespace {

class GameAppDisplayTest : public GameFixture {
protected:
    bool UseOpenGl() const override { return true; }
    // In a window, as a player's first start on a large screen.
    void BeforeBoot() override { WriteSettings({{"ScreenMode", 0}}); }

    uint32_t Pixel(int x, int y)
    {
        const std::optional<uint32_t> pixel = FramePixel(x, y);
        EXPECT_TRUE(pixel.has_value()) << "no frame to read at " << x << ", " << y;
        return pixel.value_or(0xDEADBEEFu);
    }
};

constexpr uint32_t kBlackPixel = 0x000000u;

TEST_F(GameAppDisplayTest, TheTitleLoadingScreenShowsTheLogoThenTheTitleAndItsBar)
{
    // The title pictures are loaded only while the first load runs: their atlas and group again, as then.
    ResourceManager* resources = GetGlobalResourceManager();
    ASSERT_NE(resources, nullptr);
    ASSERT_TRUE(resources->LoadAtlasFile("properties/atlases/TitleScreen_atlas.xml"));
    ASSERT_TRUE(LoadGroup("TitleScreen"));
    App().SetLoadingProgress(0.5f);
    Show(std::make_shared<LoadingScreen>(&App(), true));
    Step();

    // The 512 x 384 logo spans (256, 192) to (768, 576): its four inner corners in its own colour, black around.
    const uint32_t logo = Pixel(266, 202);
    EXPECT_NE(logo, kBlackPixel);
    EXPECT_EQ(Pixel(757, 202), logo);
    EXPECT_EQ(Pixel(266, 565), logo);
    EXPECT_EQ(Pixel(757, 565), logo);
    for (const auto& outside : {std::make_pair(250, 300), std::make_pair(774, 300), std::make_pair(512, 186),
                                std::make_pair(512, 582), std::make_pair(20, 20)})
        EXPECT_EQ(Pixel(outside.first, outside.second), kBlackPixel) << outside.first << ", " << outside.second;

    // A click ends the logo: the title picture fills the screen, and the bar starts empty.
    Click(100.0f, 700.0f);
    const uint32_t title = Pixel(20, 20);
    EXPECT_NE(title, kBlackPixel);
    EXPECT_NE(title, logo);
    // The 400-pixel bar lies from x 312 at y 520, 20 pixels high; above and below it the title shows.
    const uint32_t emptyLeft = Pixel(412, 530);
    const uint32_t emptyRight = Pixel(612, 530);
    EXPECT_EQ(Pixel(412, 514), title);
    EXPECT_EQ(Pixel(412, 546), title);

    // From 0.5 then to 0.75 is half the way: the left half is filled, the right half is not.
    App().SetLoadingProgress(0.75f);
    Step();
    const uint32_t bar = Pixel(412, 530);
    EXPECT_NE(bar, emptyLeft);
    EXPECT_EQ(Pixel(612, 530), emptyRight);

    App().SetLoadingProgress(1.0f);
    Step();
    EXPECT_EQ(Pixel(612, 530), bar);
    EXPECT_EQ(Pixel(412, 530), bar);
    App().SetLoadingProgress(std::nullopt);
}

TEST_F(GameAppDisplayTest, TheInGameBarIsFilledToTheProgressFromItsLeftEnd)
{
    // A later load: the title group has been let go, the loading picture and bar come from the common group.
    App().SetLoadingProgress(0.25f);
    Show(App().CreateLoadingScreen(false));
    Step();
    const uint32_t background = Pixel(20, 20);
    EXPECT_NE(background, kBlackPixel);
    // The bar from x 312: 100 of its 400 pixels filled.
    const uint32_t bar = Pixel(362, 530);
    EXPECT_NE(bar, background);
    const uint32_t unfilled = Pixel(462, 530);
    EXPECT_NE(unfilled, bar);
    App().SetLoadingProgress(0.5f);
    Step();
    EXPECT_EQ(Pixel(462, 530), bar);
    EXPECT_EQ(Pixel(562, 530), unfilled);
    App().SetLoadingProgress(std::nullopt);
}

TEST_F(GameAppDisplayTest, TheSettingsDialogDrawsItsPictureAndControls)
{
    auto dialog = std::make_shared<SettingsDialog>();
    Show(dialog);
    dialog->SetVisible(true);
    Step();

    // The 600 x 450 picture centred on the screen, black around it.
    const uint32_t picture = Pixel(230, 180);
    EXPECT_NE(picture, kBlackPixel);
    EXPECT_EQ(Pixel(795, 590), picture);
    EXPECT_EQ(Pixel(100, 100), kBlackPixel);

    // The cursor box from (600, 420), checked; a click shows the other picture.
    const uint32_t checked = Pixel(616, 436);
    EXPECT_NE(checked, picture);
    ASSERT_TRUE(dialog->GetCursorBox()->IsChecked());
    Click(616.0f, 436.0f);
    ASSERT_FALSE(dialog->GetCursorBox()->IsChecked());
    const uint32_t unchecked = Pixel(616, 436);
    EXPECT_NE(unchecked, checked);
    EXPECT_NE(unchecked, picture);

    // The exit button, drawn by its clip at (760, 200).
    EXPECT_NE(Pixel(760, 200), picture);

    // The warning shows below the boxes when asked for.
    const uint32_t beforeWarning = Pixel(512, 580);
    dialog->ShowFullscreenWarning(true);
    Step();
    EXPECT_NE(Pixel(512, 580), beforeWarning);
    dialog->ShowFullscreenWarning(false);
    Step();
    EXPECT_EQ(Pixel(512, 580), beforeWarning);
}

// The game runs in a window here: the window-mode box is checked.
TEST_F(GameAppDisplayTest, WithoutFullScreenTheWindowBoxStaysCheckedAndWarns)
{
    ASSERT_TRUE(WinMainLoop::GetInstance()->IsWindowedNow());
    App().SetFullScreenEnabled(false);
    auto dialog = std::make_shared<SettingsDialog>();
    Show(dialog);
    dialog->SetVisible(true);
    Step();
    EXPECT_TRUE(dialog->GetScene()->GetClip("_root.FullscreenDisable")->IsVisible());
    Checkbox& box = *dialog->GetDisplayBox();
    ASSERT_TRUE(box.IsChecked());
    ClearSoundLog();

    const TPoint<int> at = box.GetAbsPos();
    Click(static_cast<float>(at.mX + box.mWidth / 2), static_cast<float>(at.mY + box.mHeight / 2));
    EXPECT_TRUE(box.IsChecked());
    EXPECT_TRUE(dialog->GetScene()->GetClip("_root.FullscreenWarning")->IsVisible());
    EXPECT_FALSE(App().WantsFullScreen());
    EXPECT_EQ(std::count(SoundLog().begin(), SoundLog().end(), "play SND_COMMON_MENUCLICK"), 1);

    // The next click anywhere else hides the warning.
    Click(40.0f, 40.0f);
    EXPECT_FALSE(dialog->GetScene()->GetClip("_root.FullscreenWarning")->IsVisible());
    EXPECT_TRUE(box.IsChecked());

    // Allowed, unchecking asks the main loop for full screen.
    App().SetFullScreenEnabled(true);
    Click(static_cast<float>(at.mX + box.mWidth / 2), static_cast<float>(at.mY + box.mHeight / 2));
    EXPECT_FALSE(box.IsChecked());
    EXPECT_TRUE(App().WantsFullScreen());
    EXPECT_FALSE(dialog->GetScene()->GetClip("_root.FullscreenWarning")->IsVisible());
    // Put back before the loop could act on it.
    App().SetFullScreenWanted(false);
}

} // namespace
} // namespace Mivo
