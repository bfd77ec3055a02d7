// ShownPictures: every picture id a game screen's scenes and objects name, keyed by where it is named (the
// sub-scene, the clip's path or the object's name), so that two games in one state can be compared picture by
// picture. ShownPlaces: at the same keys, where each clip stands and the part of its picture it cuts, and each
// object's size. StripPictures: the inventory strip's items with their pictures, sizes and words.
#pragma once

#include "game/core/BaseObject.h"
#include "game/core/GamesBase.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/TakeUseGamesBase.h"
#include "scene/Clip.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"

#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <string>

namespace Mivo {

using PictureMap = std::map<std::string, std::string>;

namespace ShownPicturesDetail {

inline std::string Numbers(const char* format, double a, double b, double c = 0.0, double d = 0.0)
{
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

// A picture clip's place and cut: its place, its source rectangle, its cell size and grid.
inline std::string ImagePlace(const ClipBase& clip, const TImageExRenderable& image)
{
    const MivoVector2 at = clip.GetTranslation();
    const TRect<float>& cut = image.GetSourceRect();
    return Numbers("at %.1f,%.1f", at.x, at.y) + Numbers(" cut %.1f,%.1f %.1fx%.1f", cut.mX, cut.mY, cut.mWidth,
                                                         cut.mHeight) +
           Numbers(" grid %.0fx%.0f", image.GetColumns(), image.GetRows());
}

inline void AddClip(const std::string& where, const std::shared_ptr<ClipBase>& clip, const std::string& path,
                    bool places, PictureMap& out)
{
    if (!clip)
        return;
    const std::shared_ptr<TClipContent> content = clip->GetContent();
    if (const auto image = std::dynamic_pointer_cast<TImageExRenderable>(content)) {
        out[where + " clip " + path] = places ? ImagePlace(*clip, *image) : image->GetResourceId();
    } else if (const auto fader = std::dynamic_pointer_cast<TFader>(content)) {
        const MivoVector2 at = clip->GetTranslation();
        out[where + " fader " + path] = places ? Numbers("at %.1f,%.1f", at.x, at.y) : fader->GetImageId();
    } else if (places) {
        // The clip a thing of the scene (not an item, which is carried about) is drawn in, or another (an item's,
        // a widget's, a group's).
        const auto delegate = std::dynamic_pointer_cast<BaseObject::BaseRenderDelegate>(content);
        const BaseObject* object = delegate ? BaseObject::GetByIndex(delegate->GetObjectIndex()) : nullptr;
        const bool thing = object != nullptr && dynamic_cast<const Item*>(object) == nullptr;
        const MivoVector2 at = clip->GetTranslation();
        out[where + (thing ? " thing " : " place ") + path] = Numbers("at %.1f,%.1f", at.x, at.y);
    }
    // Children of one name are told apart by their place among their namesakes.
    std::map<std::string, int> seen;
    for (const std::shared_ptr<ClipBase>& child : clip->GetChildren()) {
        if (!child)
            continue;
        const int n = seen[child->GetName()]++;
        AddClip(where, child, path + "." + child->GetName() + (n > 0 ? "#" + std::to_string(n) : ""), places, out);
    }
}

inline void AddScene(const std::string& where, const Scene* scene, bool places, PictureMap& out)
{
    if (scene != nullptr)
        AddClip(where, scene->GetRoot(), "_root", places, out);
}

inline void AddObject(const std::string& where, const BaseObject& object, bool places, PictureMap& out)
{
    const std::string key = where + " object " + object.GetName();
    if (places) {
        // Not its place: an object of its own transform (a pointer, an item in flight) moves with the clock.
        out[key] = Numbers("size %.0fx%.0f", object.GetWidth(), object.GetHeight());
    } else if (const std::shared_ptr<ButtonEx> button = object.GetButton()) {
        out[key] = button->mButtonImageId;
    }
}

inline PictureMap Shown(GamesBase& game, bool places)
{
    PictureMap out;
    if (const auto takeUse = dynamic_cast<TakeUseGamesBase*>(&game)) {
        int index = 0;
        for (const TakeUseGamesBase::sSubGame* sub : takeUse->GetSubGames()) {
            const std::string where = "scene" + std::to_string(index++);
            if (sub == nullptr)
                continue;
            AddScene(where, sub->mScene.get(), places, out);
            for (const std::shared_ptr<BaseObject>& object : sub->mObjects)
                if (object)
                    AddObject(where, *object, places, out);
        }
    } else {
        AddScene("scene", game.GetScene(), places, out);
    }
    return out;
}

} // namespace ShownPicturesDetail

// The pictures of each sub-scene of a take-and-use screen (its scene's clips, its objects' hit pictures), or of
// the screen's one scene.
inline PictureMap ShownPictures(GamesBase& game)
{
    return ShownPicturesDetail::Shown(game, false);
}

// Where each clip of those scenes stands and what part of its picture it cuts; each object's size.
inline PictureMap ShownPlaces(GamesBase& game)
{
    return ShownPicturesDetail::Shown(game, true);
}

// The items of the inventory strip, a stack's by their place in it: the picture each shows, its size and the words
// it goes by.
inline PictureMap StripPictures(const TakeUseGamesBase& game)
{
    PictureMap out;
    if (const std::shared_ptr<Inventory> strip = game.GetInventory())
        for (const Inventory::sGroup& group : strip->GetGroups())
            for (size_t i = 0; i < group.mItems.size(); ++i)
                if (const std::shared_ptr<Item>& item = group.mItems[i])
                    out["strip " + item->GetName() + "#" + std::to_string(i)] =
                        (item->GetImage() ? item->GetImage()->GetResourceId() : std::string("(none)")) +
                        ShownPicturesDetail::Numbers(" %.0fx%.0f", item->GetWidth(), item->GetHeight()) + " \"" +
                        item->GetHoverText() + "\"";
    return out;
}

} // namespace Mivo
