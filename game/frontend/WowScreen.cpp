// WowScreen: the intro cutscene with its sound and the music held paused, then the main menu.
#include "game/frontend/WowScreen.h"

#include "base/System.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/GameApp.h"
#include "game/frontend/MenuScreen.h"
#include "sound/MusicInterface.h"
#include "game/core/SoundIds.h"

namespace Mivo {

// Plays a cutscene inside a widget and then opens the menu. The first UpdateF that gets the intro
// start from the application creates and starts the cutscene; later calls advance it, and its
// finish callback pushes the menu. The application pointer is not owned and must outlive the
// screen.
WowScreen::WowScreen(GameApp* application) : mApplication(application) {}

WowScreen::~WowScreen() = default;

void WowScreen::AddedToManager(WidgetManager* /*manager*/) {}

void WowScreen::RemovedFromManager(WidgetManager* manager)
{
    mCutscene.reset();
    Widget::RemovedFromManager(manager);
}

void WowScreen::Update() { Widget::Update(); }

void WowScreen::GetResourceGroups(NameList& groups, NameList& atlases)
{
    groups.push_back("CommonGame2");
    groups.push_back("WowScreen");
    atlases.push_back("properties/atlases/Common_atlas_2.xml");
    atlases.push_back("properties/atlases/WowScreen_atlas.xml");
}

void WowScreen::UpdateF(float dt)
{
    if (mApplication != nullptr && mApplication->TakeIntroStart()) {
        if (const std::shared_ptr<MusicInterface> music = System::GetMusicInterface())
            music->ResumeAllMusicAfter(2.0f);
        if (mApplication != nullptr)
            mApplication->PlaySampleByName(Snd::SOUND_LOAD_SCR_GAME_ENTER);
        mCutscene = std::make_shared<Cutscene>(mApplication, "properties\\CutsceneMainMenu.xml",
                                               "properties\\SceneCutscene.xml");
        mCutscene->PreLoadMap();
        mCutscene->SetFade(false);
        // The callback captures a raw this, so it must not run once the screen is destroyed. It is
        // set before Start so that it is in place when playback begins.
        mCutscene->SetOnFinished([this] { OnCutsceneFinished(); });
        mCutscene->Start();
    }
    // The call that starts the cutscene also advances it by dt. Draw has no running check, so an
    // ended cutscene is still drawn until the screen leaves the manager.
    if (mCutscene && mCutscene->IsRunning())
        mCutscene->UpdateF(dt);
    MarkDirty();
}

void WowScreen::Draw(Graphics* g)
{
    if (mCutscene)
        mCutscene->Draw(g);
}

void WowScreen::OnCutsceneFinished()
{
    if (mApplication != nullptr)
        mApplication->PushScreen(std::make_shared<TMenuScreen>(mApplication), false);
}

} // namespace Mivo
