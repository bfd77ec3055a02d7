// WowScreen: the intro screen between the splash sequence and the main menu. Until the intro cutscene and
// the main menu exist it shows the studio logo and starts the main menu's music.
#pragma once

#include "widgets/Widget.h"

namespace Mivo {

class GameApp;

class WowScreen : public Widget {
public:
    explicit WowScreen(GameApp* application);

    // Not even the container's work.
    void AddedToManager(WidgetManager* manager) override;
    void UpdateF(float dt) override;
    void Draw(Graphics* g) override;

private:
    GameApp* mApplication;
    bool mMusicStarted = false;
};

} // namespace Mivo
