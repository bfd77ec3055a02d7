// WowScreen: a blank frame; the main menu's playlist starts with it so the game keeps its music.
#include "game/frontend/WowScreen.h"

#include "app/System.h"
#include "game/frontend/GameApp.h"
#include "graphics/Graphics.h"
#include "sound/MusicInterface.h"

namespace Mivo {

WowScreen::WowScreen(GameApp* application) : mApplication(application) {}

void WowScreen::AddedToManager(WidgetManager* /*manager*/) {}

void WowScreen::UpdateF(float /*dt*/)
{
    if (!mMusicStarted) {
        mMusicStarted = true;
        if (std::shared_ptr<MusicInterface> music = System::GetMusicInterface())
            music->SelectPlaylist("TMenuScreen");
    }
    MarkDirty();
}

void WowScreen::Draw(Graphics* g)
{
    g->SetColor(Color(0, 0, 0));
    g->FillRect(0.0f, 0.0f, static_cast<float>(mWidth), static_cast<float>(mHeight));
}

} // namespace Mivo
