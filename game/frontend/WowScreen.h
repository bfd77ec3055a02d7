// WowScreen: the intro screen between the splash sequence and the main menu. It hosts the main-menu cutscene
// (updating and drawing it itself, off the screen stack) and pushes the main menu when the cutscene ends.
#pragma once

#include "widgets/Widget.h"

#include <memory>

namespace Mivo {

class Cutscene;
class GameApp;

class WowScreen : public Widget {
public:
    explicit WowScreen(GameApp* application);
    ~WowScreen() override;

    // Not even the container's work.
    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    // The first update starts the intro cutscene, once per run.
    void UpdateF(float dt) override;
    void Draw(Graphics* g) override;
    void GetResourceGroups(NameList& groups, NameList& atlases) override;

    // The cutscene's end: the main menu goes over this screen, which stays hidden under it.
    void OnCutsceneFinished();

private:
    GameApp* mApplication;
    std::shared_ptr<Cutscene> mCutscene;
};

} // namespace Mivo
