// HudScene: the scene-base test scene with the game's in-game menu built and shown as the clip "Menu" of its scene
// file, answering the hint button as the test sets it and counting what the menu asks of it. HudFixture boots the
// game, starts the HUD's shared clocks afresh and shows such a scene.
#pragma once

#include "game/core/MenuWidget.h"
#include "support/GameFixture.h"
#include "support/SceneCoreScreen.h"

#include <memory>
#include <string>

namespace Mivo {

class ButtonEx;
class ClipBase;
class TImageExRenderable;

class HudScene : public SceneCoreScreen {
public:
    explicit HudScene(MivoAppBase* app) : SceneCoreScreen(app) {}

    bool ShowHint() override
    {
        ++mHintRequests;
        return mHintAnswer;
    }
    void Skip() override { ++mSkips; }
    void Finish() override { ++mFinishes; }
    void OnQuestionButton() override { ++mQuestionButtons; }

    bool mHintAnswer = true;
    int mHintRequests = 0;
    int mSkips = 0;
    int mFinishes = 0;
    int mQuestionButtons = 0;
};

class HudFixture : public GameFixture {
protected:
    void SetUp() override;

    // A new scene on top with its HUD built, in mode 1 (the adventure layout, no animation running).
    std::shared_ptr<HudScene> ShowHud();

    TMenuWidget& Menu() { return *mScene->GetMenu(); }
    Scene& Hud() { return *Menu().GetScene(); }
    std::shared_ptr<ClipBase> HudClip(const std::string& path);
    std::shared_ptr<TImageExRenderable> HudImage(const std::string& path);
    // The clip's own flag and, for an image, the image's.
    bool IsShown(const std::string& path);
    // The sounds started since the log was last cleared, by name.
    int Played(const std::string& id) const;

    std::shared_ptr<HudScene> mScene;
};

} // namespace Mivo
