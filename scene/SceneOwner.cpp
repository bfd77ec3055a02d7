// The process-wide current scene widget.
#include "scene/SceneOwner.h"

namespace Mivo {

namespace {
// Main thread only: the scene widgets set it while they update.
ISceneOwner* gCurrentScene = nullptr;
} // namespace

ISceneOwner* GetCurrentScene()
{
    return gCurrentScene;
}

void SetCurrentScene(ISceneOwner* scene)
{
    gCurrentScene = scene;
}

} // namespace Mivo
