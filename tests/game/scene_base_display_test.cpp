// The scene base on screen, in the game's OpenGL frame under X: with the in-game menu the scene's first frame
// is its black cover; without the cover the door shows in its own colour, and hidden by name, the background.
#include "support/GameFixture.h"
#include "support/SceneCoreScreen.h"

#include "widgets/ButtonEx.h"

namespace Mivo {
namespace {

class SceneBaseDisplayTest : public GameFixture {
protected:
    bool UseOpenGl() const override { return true; }
};

constexpr uint32_t kDoor = 0xE08020u;
constexpr uint32_t kSceneBackground = 0x203060u;

TEST_F(SceneBaseDisplayTest, CoverThenDoorThenBackground)
{
    ASSERT_TRUE(LoadResources(SceneCoreScreen::kManifest, SceneCoreScreen::kGroup));
    // The game's own menu spawner gives every scene a menu, and the menu a cover.
    auto scene = std::make_shared<SceneCoreScreen>(&App());
    ASSERT_NE(scene->GetMenu(), nullptr);
    ASSERT_TRUE(scene->LoadSceneFile());
    Show(scene);
    ASSERT_TRUE(FramePixel(300, 400).has_value()) << "no frame to read";
    // The cover's picture is stretched over the screen; its edges blend with what lies under it, its middle
    // does not.
    EXPECT_EQ(*FramePixel(300, 400), 0x000000u);
    EXPECT_EQ(*FramePixel(512, 384), 0x000000u);

    scene->HideCover();
    Step();
    EXPECT_EQ(*FramePixel(300, 400), kDoor);
    EXPECT_EQ(*FramePixel(20, 20), kSceneBackground);

    EXPECT_TRUE(scene->SetVisible("_root.Door", false));
    Step();
    EXPECT_EQ(*FramePixel(300, 400), kSceneBackground);

    // A button of the scene's button definition is placed on its clip and takes clicks there.
    const auto button = scene->CreateWidgetControler("ButtonSpot", "DoorButtonDef");
    ASSERT_NE(button, nullptr);
    Step();
    EXPECT_EQ(button->mWidth, 64);
    EXPECT_EQ(button->mX, 900.0f - 32.0f);
    EXPECT_TRUE(ClickWidget(42));

    // The window is larger than the game: clicks go through the letterbox to where the clip is shown.
    int pressed = 0;
    button->mLeftPressCallback = [&pressed] { ++pressed; };
    ASSERT_TRUE(ClickClip(*scene->GetOwnScene(), "_root.ButtonSpot"));
    EXPECT_EQ(pressed, 1);
}

} // namespace
} // namespace Mivo
