// TSplashScreen: the first screen of the game. Until the splash sequence is built it has no pictures: it
// leaves the stack and hands over to the intro screen as soon as it is shown.
#pragma once

#include "widgets/Widget.h"

namespace Mivo {

class GameApp;

class TSplashScreen : public Widget {
public:
    explicit TSplashScreen(GameApp* application);

    void AddedToManager(WidgetManager* manager) override;

private:
    void OnSequenceEnd();

    GameApp* mApplication;
    bool mEnded = false;
};

} // namespace Mivo
