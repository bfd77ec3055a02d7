// HudFixture: the scene with its HUD, and lookups into the HUD scene.
#include "support/HudScene.h"

#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"

#include <algorithm>

namespace Mivo {

// Boots the game, shows a scene whose in-game menu is built by hand, and answers questions about
// that menu's clips, images and sounds. Showing a HUD must come first: it stores the scene that
// the lookups go through, while a path is resolved afresh on each call.
void HudFixture::SetUp()
{
    GameFixture::SetUp();
    TMenuWidget::ResetSharedState();
    ASSERT_TRUE(LoadResources(SceneCoreScreen::kManifest, SceneCoreScreen::kGroup));
}

std::shared_ptr<HudScene> HudFixture::ShowHud()
{
    auto scene = std::make_shared<HudScene>(&App());
    EXPECT_TRUE(scene->LoadSceneFile());
    Show(scene);
    scene->HideCover();
    const std::shared_ptr<TMenuWidget> menu = scene->GetMenu();
    EXPECT_NE(menu, nullptr) << "the game's spawner gives every scene its menu";
    // EXPECT_NE records the failure but goes on, so this keeps the null menu from being used
    // below.
    if (!menu)
        return scene;
    menu->Init();
    scene->GetOwnScene()->GetRoot()->AddChildWithContentPtr(menu, "Menu");
    menu->SetMode(1);
    mScene = scene;
    Step();
    // Sounds started while the menu was being built must not count in Played.
    ClearSoundLog();
    return scene;
}

std::shared_ptr<ClipBase> HudFixture::HudClip(const std::string& path)
{
    return Hud().GetClip(path);
}

std::shared_ptr<TImageExRenderable> HudFixture::HudImage(const std::string& path)
{
    return Hud().GetContentAs<TImageExRenderable>(path);
}

bool HudFixture::IsShown(const std::string& path)
{
    const std::shared_ptr<ClipBase> clip = HudClip(path);
    if (!clip || !clip->IsVisible())
        return false;
    const std::shared_ptr<TImageExRenderable> image = HudImage(path);
    // Without an image at the path, the clip's flag alone decides.
    return !image || image->IsVisible();
}

int HudFixture::Played(const std::string& id) const
{
    return static_cast<int>(std::count(SoundLog().begin(), SoundLog().end(), "play " + id));
}

} // namespace Mivo
