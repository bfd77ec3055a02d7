// ShownPictures: every picture id a game screen's scenes and objects name, keyed by where it is named (the
// sub-scene, the clip's path or the object's name), so that two games in one state can be compared picture by
// picture.
#pragma once

#include "game/core/BaseObject.h"
#include "game/core/GamesBase.h"
#include "game/core/Item.h"
#include "game/core/TakeUseGamesBase.h"
#include "scene/Clip.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"

#include <map>
#include <memory>
#include <string>

namespace Mivo {

using PictureMap = std::map<std::string, std::string>;

namespace ShownPicturesDetail {

inline void AddClipPictures(const std::string& where, const std::shared_ptr<ClipBase>& clip, const std::string& path,
                            PictureMap& out)
{
    if (!clip)
        return;
    if (const auto image = std::dynamic_pointer_cast<TImageExRenderable>(clip->GetContent()))
        out[where + " clip " + path] = image->GetResourceId();
    else if (const auto fader = std::dynamic_pointer_cast<TFader>(clip->GetContent()))
        out[where + " fader " + path] = fader->GetImageId();
    // Children of one name are told apart by their place among their namesakes.
    std::map<std::string, int> seen;
    for (const std::shared_ptr<ClipBase>& child : clip->GetChildren()) {
        if (!child)
            continue;
        const int n = seen[child->GetName()]++;
        AddClipPictures(where, child, path + "." + child->GetName() + (n > 0 ? "#" + std::to_string(n) : ""), out);
    }
}

inline void AddScenePictures(const std::string& where, const Scene* scene, PictureMap& out)
{
    if (scene != nullptr)
        AddClipPictures(where, scene->GetRoot(), "_root", out);
}

inline void AddObjectPictures(const std::string& where, const BaseObject& object, PictureMap& out)
{
    const std::string key = where + " object " + object.GetName();
    if (const std::shared_ptr<ButtonEx> button = object.GetButton())
        out[key] = button->mButtonImageId;
}

} // namespace ShownPicturesDetail

// The pictures of each sub-scene of a take-and-use screen (its scene's clips, its objects' hit pictures), or of
// the screen's one scene.
inline PictureMap ShownPictures(GamesBase& game)
{
    using namespace ShownPicturesDetail;
    PictureMap out;
    if (const auto takeUse = dynamic_cast<TakeUseGamesBase*>(&game)) {
        int index = 0;
        for (const TakeUseGamesBase::sSubGame* sub : takeUse->GetSubGames()) {
            const std::string where = "scene" + std::to_string(index++);
            if (sub == nullptr)
                continue;
            AddScenePictures(where, sub->mScene.get(), out);
            for (const std::shared_ptr<BaseObject>& object : sub->mObjects)
                if (object)
                    AddObjectPictures(where, *object, out);
        }
    } else {
        AddScenePictures("scene", game.GetScene(), out);
    }
    return out;
}

} // namespace Mivo
