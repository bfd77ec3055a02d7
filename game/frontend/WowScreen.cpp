// WowScreen: the studio logo over black; the main menu's playlist starts with it so the game keeps its music.
#include "game/frontend/WowScreen.h"

#include "app/System.h"
#include "game/frontend/GameApp.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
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
    // A picture on screen while the game waits here: the screenshot and display checks need more than black.
    ResourceManager* resources = GetGlobalResourceManager();
    Image* logo = resources != nullptr && resources->HasImage("IMAGE_LOAD_SCR_LOGO_BRENNICK")
                      ? resources->GetImage("IMAGE_LOAD_SCR_LOGO_BRENNICK")
                      : nullptr;
    if (logo != nullptr) {
        g->SetColor(Color(255, 255, 255));
        g->DrawImage(logo, (static_cast<float>(mWidth) - logo->GetWidth()) / 2.0f,
                     (static_cast<float>(mHeight) - logo->GetHeight()) / 2.0f);
    }
}

} // namespace Mivo
