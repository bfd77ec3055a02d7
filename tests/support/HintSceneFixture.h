// HintSceneTest: the booted game with the hint tests' texts loaded and a started scene-base screen whose
// in-game menu is a HintMenu, for the tests of the hint box, the panel, the reveals and the zooms.
#pragma once

#include "support/GameFixture.h"
#include "support/HintMenu.h"
#include "support/SceneCoreScreen.h"

#include "game/core/Hint.h"

#include <memory>
#include <optional>

namespace Mivo {

class HintSceneTest : public GameFixture {
protected:
    static constexpr const char* kTexts = "properties/test/HintTexts.xml";

    void SetUp() override
    {
        GameFixture::SetUp();
        ASSERT_TRUE(App().LoadProperties(kTexts, true));
        mSpawner.emplace(mMenus);
    }
    void TearDown() override
    {
        mSpawner.reset();
        GameFixture::TearDown();
    }

    // Shown on top and started (its layers built), with the next frame run.
    std::shared_ptr<SceneCoreScreen> ShowStartedScene()
    {
        auto scene = std::make_shared<SceneCoreScreen>(&App());
        Show(scene);
        scene->BeginScene();
        Step();
        return scene;
    }
    HintMenu& MenuOf(const SceneCoreScreen& scene) { return *static_cast<HintMenu*>(scene.GetMenu().get()); }

    // A hint box that has been ended fades out from its full alpha.
    static bool IsEnding(const Hint& hint) { return hint.GetElapsed() >= hint.GetEnd() - hint.GetFadeTime(); }

    std::shared_ptr<HintMenuSpawner> mMenus = std::make_shared<HintMenuSpawner>();
    std::optional<MenuSpawnerScope> mSpawner;
};

} // namespace Mivo
