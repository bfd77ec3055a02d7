// SceneCoreScreen: closing, drawing, its scene file and its saved form.
#include "support/SceneCoreScreen.h"

#include "bindings/BoundCall.h"
#include "graphics/GuiGraphics.h"
#include "scene/Scene.h"
#include "scene/SceneArchive.h"

#include <boost/serialization/base_object.hpp>

namespace Mivo {

void SceneCoreScreen::CloseScene()
{
    // The count rises at once, while the leaving is only queued, so a test can see the closing
    // before the screen is gone.
    ++mCloses;
    AddCommand(nsFunctionInfo::Transient([this] { LeaveScreen(); }), GetLeaveDelay());
}

void SceneCoreScreen::Draw(Graphics* g)
{
    GamesBase::Draw(g);
    if (mOwnScene)
        mOwnScene->Draw(g);
    DrawParticles(g);
    DrawOverlay(GuiGraphics::GetInstance(g));
}

bool SceneCoreScreen::LoadSceneFile(const std::string& file)
{
    // The scene is installed even when loading fails; only the returned flag tells. mOwnScene
    // keeps it alive, as SetScene gets a bare pointer.
    mOwnScene = Scene::Create();
    mOwnScene->SetOwner(this);
    const bool loaded = mOwnScene->Load(file);
    SetScene(mOwnScene.get());
    return loaded;
}

template <class Archive>
void SceneCoreScreen::serialize(Archive& ar, const unsigned int)
{
    // Only the base's state is archived here; the counters and mOwnScene are left out.
    ar& boost::serialization::base_object<GamesBase>(*this);
}

MIVO_SCENE_ARCHIVE_INSTANTIATE(SceneCoreScreen)

} // namespace Mivo
