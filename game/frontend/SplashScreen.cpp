// TSplashScreen: an empty sequence, ended at once.
#include "game/frontend/SplashScreen.h"

#include "game/frontend/GameApp.h"

namespace Mivo {

TSplashScreen::TSplashScreen(GameApp* application) : mApplication(application) {}

void TSplashScreen::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    OnSequenceEnd();
}

void TSplashScreen::OnSequenceEnd()
{
    // Shown again after a screen above it left, it must not start a second intro.
    if (mEnded || mApplication == nullptr)
        return;
    mEnded = true;
    mApplication->RemoveScreen(this);
    mApplication->ShowWowScreen();
}

} // namespace Mivo
