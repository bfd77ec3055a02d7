// TakeUseGamesBase: the minigame pointers and change-location arrows a location puts into its sub-scenes, and
// the hover reaction they bind to objects.
#include "game/core/MinigamePointer.h"
#include "game/core/TakeUseGamesBase.h"

#include "bindings/BoundCall.h"

namespace Mivo {

// Both handlers run the same mEnableArrow call on the given path and differ only in the flag, true
// on enter and false on leave. The scene is looked up once, here, and not again when the pointer
// hovers.
void TakeUseGamesBase::BindHoverClips(const std::shared_ptr<ActiveObject>& object, const std::string& path)
{
    Scene* scene = GetScene();
    // With no scene, path or object nothing is bound, and the handlers the object already has stay
    // in place.
    if (scene == nullptr || path.empty() || !object)
        return;
    object->SetEnterHandler(nsFunctionInfo::Bind(&TakeUseGamesBase::mEnableArrow, this, path, true, scene));
    object->SetLeaveHandler(nsFunctionInfo::Bind(&TakeUseGamesBase::mEnableArrow, this, path, false, scene));
}

std::shared_ptr<MinigamePointer> TakeUseGamesBase::AddMinigamePointer(const char* name,
                                                                      std::shared_ptr<ActiveObject> target, bool show)
{
    const auto pointer = std::make_shared<MinigamePointer>(GetSelfPtr(), name);
    // A refused Init yields null, so callers must test the result before using it.
    return pointer->Init(target, show) ? pointer : nullptr;
}

std::shared_ptr<MinigamePointer> TakeUseGamesBase::AddMinigameLauncher(const char* name,
                                                                       const ActiveObject::ClickHandler& launcher)
{
    const auto pointer = std::make_shared<MinigamePointer>(GetSelfPtr(), name);
    pointer->SetLauncher(launcher);
    // Init is not called on this path, so success is judged by whether the pointer has an object
    // once the launcher is set.
    return pointer->GetPointerObject() ? pointer : nullptr;
}

std::shared_ptr<ChangeLocationPtr> TakeUseGamesBase::AddChangeLocationPtr(const char* name, const char* templateName,
                                                                          const char* soundId,
                                                                          std::shared_ptr<ActiveObject> target,
                                                                          bool show)
{
    const auto pointer = std::make_shared<ChangeLocationPtr>(GetSelfPtr(), name, templateName, soundId);
    // Same contract as AddMinigamePointer: null when Init refuses.
    return pointer->Init(target, show) ? pointer : nullptr;
}

} // namespace Mivo
