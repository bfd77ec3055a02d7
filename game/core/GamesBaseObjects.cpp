// GamesBase: particles and buttons put on the objects of the scene file, and the fader starts that can be
// bound as handlers without a result.
#include "game/core/GamesBase.h"

#include "app/MivoAppBase.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/FaderInf.h"
#include "scene/ParticleContents.h"
#include "scene/Scene.h"
#include "scene/TransformTree.h"
#include "scene/WidgetContents.h"
#include "scene/pyxParticleSystem.h"
#include "widgets/ButtonEx.h"

#include <algorithm>

namespace Mivo {

// Places effects and widgets by looking up a clip by name in a scene and either reading its
// absolute position or hanging new content on it. The particle methods differ in who ends up with
// the system: it is spawned at fixed coordinates, or wrapped in a controller that becomes a child
// of the clip. Buttons start in CreateLayerButton, which CreateWidgetControler builds on to put
// one into the scene. A missing scene, clip or particle system ends a call quietly, so callers
// that get a pointer back must test it.
void GamesBase::StartFaderNoResult(std::string name, float seconds, bool restart)
{
    StartFader(std::move(name), seconds, restart);
}

// The scene comes as a weak pointer, so a bound handler holding these arguments does not keep the
// scene alive.
void GamesBase::StartSceneFaderNoResult(std::string name, std::weak_ptr<Scene> scene, float seconds, bool restart)
{
    StartSceneFader(std::move(name), std::move(scene), seconds, restart);
}

std::shared_ptr<PYX::pyxParticleSystem> GamesBase::SpawnParticlesAtObject(const std::string& particleName,
                                                                          const std::string& objectName,
                                                                          bool drawnByManager)
{
    if (mScene == nullptr)
        return nullptr;
    const std::shared_ptr<ClipBase> clip = mScene->GetClip(objectName);
    if (!clip)
        return nullptr;
    const MivoVector2 at = clip->GetTranslationAbsolute();
    // Only the coordinates are handed over, so a later move of the clip is not passed on from
    // here.
    return SpawnParticles(particleName, at.x, at.y, drawnByManager);
}

void GamesBase::AttachParticleClip(const std::string& particleName, const std::string& objectName,
                                   const std::string& clipName)
{
    if (mScene == nullptr)
        return;
    const std::shared_ptr<ClipBase> clip = mScene->GetClip(objectName);
    if (!clip)
        return;
    const MivoVector2 at = clip->GetTranslationAbsolute();
    // The manager steps the system; the clip draws it, so that it follows the object.
    const std::shared_ptr<PYX::pyxParticleSystem> system = SpawnParticles(particleName, at.x, at.y, false);
    if (system)
        clip->AddChildWithContentPtr(std::make_shared<TParticleControler>(system, false), clipName);
}

// A given scene takes precedence over mScene. The result is the object's own clip, not the child
// added for the particles, and null means nothing was attached.
std::shared_ptr<Clip> GamesBase::AttachParticlesToObject(const std::string& particleName,
                                                         const std::string& objectName, Scene* scene)
{
    Scene* target = scene != nullptr ? scene : mScene;
    if (target == nullptr)
        return nullptr;
    // The cast gives null both for a missing object and for one that is not a Clip, so one test
    // covers both.
    const std::shared_ptr<Clip> clip = std::dynamic_pointer_cast<Clip>(target->GetClip(objectName));
    if (!clip)
        return nullptr;
    const MivoVector2 at = clip->GetTranslationAbsolute();
    const std::shared_ptr<PYX::pyxParticleSystem> system = LoadParticleSystem(particleName, at.x, at.y);
    if (!system)
        return nullptr;
    clip->AddChildWithContentPtr(std::make_shared<TParticleControler>(system, false), std::string());
    return clip;
}

std::shared_ptr<TFaderInf> GamesBase::CreateFaderInf(const std::string& imageId, float fadeInTime, float fadeOutTime,
                                                     const std::shared_ptr<TTransformTree>& tree)
{
    const auto fader = std::make_shared<TFaderInf>(imageId);
    fader->SetFadeInTime(fadeInTime);
    fader->SetFadeOutTime(fadeOutTime);
    if (tree) {
        // Each call with a tree adds a fresh node. Without a tree the fader is put in no tree
        // here, and drawing it is left to the caller.
        const auto node = std::make_shared<TTransformTree>();
        node->SetRenderable(fader);
        tree->AddChild(node);
    }
    return fader;
}

std::shared_ptr<PYX::pyxParticleSystem> GamesBase::LoadParticleSystem(const std::string& name, float x, float y)
{
    // The base class is named explicitly because an unqualified call would come back to this
    // method and recurse without end.
    const std::shared_ptr<PYX::pyxParticleSystem> system = ISceneOwner::LoadParticleSystem(name, x, y);
    if (system)
        system->FireAt(x, y, 0.0f);
    return system;
}

std::shared_ptr<ButtonEx> GamesBase::CreateLayerButton(const char* image, const char* overImage,
                                                       const char* onImage, int id)
{
    const auto button = std::make_shared<ButtonEx>(id, this);
    button->SetFont(mFont);
    // A null name becomes an empty one, since a std::string must not be built from a null pointer.
    button->mButtonImageId = image != nullptr ? image : "";
    button->mOverImageId = overImage != nullptr ? overImage : "";
    button->mDownImageId = onImage != nullptr ? onImage : "";
    button->SetUseHitMask(true);
    ResourceManager* resources = GetGlobalResourceManager();
    // The main picture alone sets the size: one of 120 by 40 gives the bounds 0, 0, 120, 40. If it
    // is not found, the bounds are left as constructed.
    if (resources != nullptr && !button->mButtonImageId.empty() && resources->HasImage(button->mButtonImageId))
        if (const Image* picture = resources->GetImage(button->mButtonImageId))
            button->SetBounds(0, 0, static_cast<int>(picture->GetWidth()), static_cast<int>(picture->GetHeight()));
    // Registration gets a bare pointer, so the caller has to hold on to the returned one while the
    // button is in use.
    AddManagedWidget(button.get(), mWidgetManager);
    return button;
}

std::shared_ptr<ButtonEx> GamesBase::CreateWidgetControler(const std::string& name, const std::string& definition)
{
    if (mScene == nullptr)
        return nullptr;
    ButtonDef def;
    mScene->GetButtonDef(definition, def, ButtonDef());
    const std::shared_ptr<ButtonEx> button =
        CreateLayerButton(def.mImage.c_str(), def.mOverImage.c_str(), def.mOnImage.c_str(), def.mID);
    button->SetHitTestWhenHidden(true);
    // This must follow CreateLayerButton, which turns the hit mask on for every button; the
    // definition has the last word.
    button->SetUseHitMask(def.mUseMask);
    if (!def.mText.empty()) {
        MivoAppBase* app = mApp != nullptr ? mApp : GetMivoApp();
        // With no app to look the text up, the id itself becomes the label, widened character by
        // character, which suits plain ASCII ids only.
        button->mLabel = app != nullptr ? app->GetString(def.mText) : std::wstring(def.mText.begin(), def.mText.end());
    }
    const auto controler = std::make_shared<TWidgetControler>(button);
    // The clip keeps the button while it shows it.
    controler->SetHoldWidget(true);
    // The caller passes the bare name: "door" is placed at "_root.door", and
    // ReleaseWidgetControler adds the same prefix to find it again.
    mScene->SetContent("_root." + name, controler);
    return button;
}

// Drops only the controller's hold on the button; the content stays in the scene and the button
// stays in the managed list.
void GamesBase::ReleaseWidgetControler(const std::string& name)
{
    if (mScene == nullptr)
        return;
    if (const auto controler = mScene->GetContentAs<TWidgetControler>("_root." + name))
        controler->SetHoldWidget(false);
}

void GamesBase::ReleaseLayerButton(const std::shared_ptr<Widget>& widget)
{
    if (!widget)
        return;
    // Every entry equal to this widget goes, duplicates included, and a widget that is not listed
    // changes nothing.
    mManagedWidgets.erase(std::remove(mManagedWidgets.begin(), mManagedWidgets.end(), widget.get()),
                          mManagedWidgets.end());
    if (widget->mParent != nullptr)
        widget->mParent->RemoveWidget(widget.get());
}

} // namespace Mivo
