// SceneControlHelper: the operations by name and their workers.
#include "game/core/SceneControlHelper.h"

#include "scene/Clip.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/ParticleContents.h"
#include "scene/RectRenderable.h"
#include "scene/Scene.h"
#include "scene/pyxParticleSystem.h"

namespace Mivo {

// Finds contents of a scene by name and switches, fires or advances them. The short operations
// check mScene and hand their work, with a weak pointer from here, to workers that also accept
// another scene. A worker locks the pointer, looks up the name and stops at the first step that
// fails. SetFaderValue is the exception: it uses mScene directly and reports nothing.
std::weak_ptr<Scene> SceneControlHelper::OwnScene() const
{
    return mScene != nullptr ? mScene->GetShared() : nullptr;
}

bool SceneControlHelper::SetVisible(std::string name, bool visible)
{
    return mScene != nullptr && SetContentVisible(std::move(name), OwnScene(), visible);
}

bool SceneControlHelper::SetParticlesActive(std::string name, bool active)
{
    return mScene != nullptr && SetSceneParticlesActive(std::move(name), OwnScene(), active);
}

bool SceneControlHelper::FireParticles(std::string name)
{
    return mScene != nullptr && FireSceneParticles(std::move(name), OwnScene());
}

std::shared_ptr<TFaderInf> SceneControlHelper::StartFader(std::string name, float seconds, bool restart)
{
    if (mScene == nullptr)
        return nullptr;
    return StartSceneFader(std::move(name), OwnScene(), seconds, restart);
}

bool SceneControlHelper::SetContentVisible(std::string name, std::weak_ptr<Scene> scene, bool visible)
{
    // The locked pointer keeps the scene alive until the worker returns; an expired or empty one
    // ends the call here.
    const std::shared_ptr<Scene> target = scene.lock();
    if (!target)
        return false;
    const std::shared_ptr<ClipBase> clip = target->GetClip(name);
    if (!clip)
        return false;
    const std::shared_ptr<TClipContent> content = clip->GetContent();
    // The first matching kind wins and the clip's own flag is only the last resort. A clip without
    // content fails each cast and ends there too; a particle controller without a system fails its
    // condition and passes on to the branches after it.
    if (const auto image = std::dynamic_pointer_cast<TImageExRenderable>(content)) {
        image->mSetVisible(visible);
    } else if (const auto fader = std::dynamic_pointer_cast<TFaderInf>(content)) {
        // For a fader, visible means running: hiding it clears mRunning and leaves the clip's flag
        // as it was.
        fader->mRunning = visible;
    } else if (const auto controler = std::dynamic_pointer_cast<TParticleControler>(content);
               controler && controler->GetSystem()) {
        // Shown again it resumes; it does not start over.
        controler->GetSystem()->SetPaused(!visible);
    } else if (const auto frame = std::dynamic_pointer_cast<TFrameRenderable>(content)) {
        frame->SetVisible(visible);
    } else {
        clip->SetVisible(visible);
    }
    return true;
}

bool SceneControlHelper::SetSceneParticlesActive(std::string name, std::weak_ptr<Scene> scene, bool active)
{
    const std::shared_ptr<Scene> target = scene.lock();
    if (!target)
        return false;
    const auto controler = target->GetContentAs<TParticleControler>(name);
    if (!controler)
        return false;
    // A controller that has no system yet still counts as found, so the answer is true although
    // nothing was paused or resumed.
    if (controler->GetSystem())
        controler->GetSystem()->SetPaused(!active);
    return true;
}

bool SceneControlHelper::FireSceneParticles(std::string name, std::weak_ptr<Scene> scene)
{
    const std::shared_ptr<Scene> target = scene.lock();
    if (!target)
        return false;
    const auto controler = target->GetContentAs<TParticleControler>(name);
    if (!controler)
        return false;
    // As with pausing, true says that the controller was found, not that a system fired.
    if (controler->GetSystem())
        controler->GetSystem()->Fire();
    return true;
}

std::shared_ptr<TFaderInf> SceneControlHelper::StartSceneFader(std::string name, std::weak_ptr<Scene> scene,
                                                               float seconds, bool restart)
{
    const std::shared_ptr<Scene> target = scene.lock();
    if (!target)
        return nullptr;
    const auto fader = target->GetContentAs<TFaderInf>(name);
    if (!fader)
        return nullptr;
    // Without restart the direction and loop setting stay as they are, and the call only moves the
    // fader on.
    if (restart) {
        fader->SetFadeIn(true);
        fader->SetLoop(true);
    }
    // Advanced after the restart settings, so that the seconds count for the fader as it has just
    // been set.
    fader->Advance(seconds);
    return fader;
}

void SceneControlHelper::SetFaderValue(std::string name, bool direction, bool atOnce)
{
    // Both checks come before the lookup, which goes through the raw mScene pointer.
    if (mScene == nullptr || name.empty())
        return;
    const auto fader = mScene->GetContentAs<TFaderInf>(name);
    if (!fader)
        return;
    if (atOnce)
        fader->SetDirection(direction);
    else
        fader->RequestDirection(direction);
}

} // namespace Mivo
