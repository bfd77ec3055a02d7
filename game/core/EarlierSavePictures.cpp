// The pictures of a scene read from an earlier build's save brought to today's: the built scene's clips the save
// lacks, and the built scene's pictures where the save names retired ones.
#include "game/core/EarlierSavePictures.h"

#include "game/core/BaseObject.h"
#include "game/core/Item.h"
#include "scene/Clip.h"
#include "scene/Fader.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"

#include <cmath>
#include <map>
#include <set>
#include <unordered_set>

namespace Mivo {

namespace {

// Placeholders redrawn under new ids; the scenes and objects of today's build show the new ones in their places.
const char* const kRetiredPictures[] = {
    // D's axes, faces and skeleton: their words now on a plate along the top, over a filled hit picture.
    "IMAGE_D1_FIND_SMALLAXIS", "IMAGE_D1_FIND_AXIS", "IMAGE_D2_FIND_FACENORMAL", "IMAGE_D2_FIND_FACE1",
    "IMAGE_D2_FIND_FACE2", "IMAGE_D2_FIND_SKELETON",
    // D3's buttons each show their own number, lit too.
    "IMAGE_D3_BUTTON", "IMAGE_D3_BUTTON_ON",
    // E1's button is a wide frame with its words at its right end, clear of the rock set on it.
    "IMAGE_E1_FIND_E1BUTTON",
    // F's chest stands inside an outline.
    "IMAGE_MF_FIND_F1CHEST",
    // G1's hollows are frames open below their words, over filled hit pictures.
    "IMAGE_G1_FIND_BIRDSLOT", "IMAGE_G1_FIND_SPIDERSLOT", "IMAGE_G1_FIND_TURTLESLOT",
    // H's gems each carry their kind's words.
    "IMAGE_MH_GEM", "IMAGE_MH_GEM_ICON",
    // I's plank behind the bridge.
    "IMAGE_I2_FIND_PLANKTRIGG",
    // J's gate is an outline over a filled hit picture.
    "IMAGE_J_FIND_J1GATE",
    // L's fence is a ring round the doors, and the doormat's other side carries its words.
    "IMAGE_L_GRILL", "IMAGE_L_MAT2",
};

// Places earlier builds' scene files gave things that today's stand elsewhere: a thing saved at one of them was
// never moved by play there (play moves things by steps from today's places too, never onto these).
struct sRetiredPlace {
    const char* mLocation;
    const char* mPath;
    float mX;
    float mY;
    // Where today's build has the thing in the same state, when that is not where it builds it.
    bool mMoved = false;
    float mTodayX = 0.0f;
    float mTodayY = 0.0f;
};
const sRetiredPlace kRetiredPlaces[] = {
    // The camp's excavations stood lower, under the trophy lesson's mouse picture.
    {"TLocationA", "_root.Excavations", 800.0f, 580.0f},
    // B's gate pointer, scale and tooth place.
    {"TLocationB", "_root.GateMinigamepointer", 512.0f, 180.0f},
    {"TLocationB", "_root.Scale", 774.0f, 250.0f},
    {"TLocationB", "_root.Tooth_Place", 250.0f, 250.0f},
    // D's circle, fires, way back, stony plates and paintings before they made room for their words and lessons.
    {"TLocationD", "_root.Circle", 512.0f, 345.0f},
    {"TLocationD", "_root.Fire1", 220.0f, 600.0f},
    {"TLocationD", "_root.Fire2", 300.0f, 600.0f},
    {"TLocationD", "_root.Fire3", 380.0f, 600.0f},
    {"TLocationD", "_root.Fire4", 460.0f, 600.0f},
    {"TLocationD", "_root.Fire5", 540.0f, 600.0f},
    {"TLocationD", "_root.Fire6", 620.0f, 600.0f},
    {"TLocationD", "_root.Fire7", 700.0f, 600.0f},
    {"TLocationD", "_root.Fire8", 780.0f, 600.0f},
    {"TLocationD", "_root.D2GotoD1", 60.0f, 380.0f},
    {"TLocationD", "_root.StonyPlate1", 330.0f, 470.0f},
    {"TLocationD", "_root.StonyPlate2", 694.0f, 470.0f},
    {"TLocationD", "_root.Paintings3", 724.0f, 370.0f},
    {"TLocationD", "_root.Paintings4", 904.0f, 370.0f},
    // E1's button, up and pressed.
    {"TLocationE", "_root.E1Button", 512.0f, 440.0f},
    {"TLocationE", "_root.E1Button", 512.0f, 450.5f, true, 512.0f, 434.5f},
    // F1's gate, locker, stairs and pointer.
    {"TLocationF", "_root.F1Gate", 600.0f, 400.0f},
    {"TLocationF", "_root.F1Locker1", 300.0f, 260.0f},
    {"TLocationF", "_root.F1Stairs1A", 80.0f, 260.0f},
    {"TLocationF", "_root.F1Stairs2A", 80.0f, 360.0f},
    {"TLocationF", "_root.F1Stairs3A", 80.0f, 460.0f},
    {"TLocationF", "_root.M2", 300.0f, 180.0f},
    {"TLocationG", "_root.DungeonDoor", 50.0f, 560.0f},
    // G1's riddle pointer, whose tip lay on a painting.
    {"TLocationG", "_root.M1", 250.0f, 170.0f},
    {"TLocationI", "_root.BigRockTrigg", 380.0f, 470.0f},
    // K's essences along the bottom (two earlier builds), its altars, bridges, ways back and the kidnappers.
    {"TLocationK", "_root.K1EssenceB1", 80.0f, 560.0f},
    {"TLocationK", "_root.K1EssenceB2", 170.0f, 560.0f},
    {"TLocationK", "_root.K1EssenceB3", 260.0f, 560.0f},
    {"TLocationK", "_root.K1EssenceB4", 350.0f, 560.0f},
    {"TLocationK", "_root.K1EssenceB1", 80.0f, 440.0f},
    {"TLocationK", "_root.K1EssenceB2", 170.0f, 440.0f},
    {"TLocationK", "_root.K1EssenceB3", 260.0f, 440.0f},
    {"TLocationK", "_root.K1EssenceB4", 350.0f, 440.0f},
    {"TLocationK", "_root.K2Altar", 200.0f, 450.0f},
    {"TLocationK", "_root.K2Bridge", 512.0f, 300.0f},
    {"TLocationK", "_root.K2GotoK1", 60.0f, 600.0f},
    {"TLocationK", "_root.K3Altar", 800.0f, 450.0f},
    {"TLocationK", "_root.K3Bridge", 512.0f, 300.0f},
    {"TLocationK", "_root.K3GotoK1", 960.0f, 600.0f},
    {"TLocationK", "_root.Kidnappers", 700.0f, 400.0f},
};

std::string PictureOf(const std::shared_ptr<TClipContent>& content)
{
    if (const auto image = std::dynamic_pointer_cast<TImageExRenderable>(content))
        return image->GetResourceId();
    if (const auto fader = std::dynamic_pointer_cast<TFader>(content))
        return fader->GetImageId();
    return std::string();
}

// Only pictures are grafted: clips that objects, widgets or particles draw in belong to what the save restores.
bool OnlyPictures(const ClipBase& clip)
{
    const std::shared_ptr<TClipContent> content = clip.GetContent();
    if (content && !std::dynamic_pointer_cast<TImageExRenderable>(content) && !std::dynamic_pointer_cast<TFader>(content))
        return false;
    for (const std::shared_ptr<ClipBase>& child : clip.GetChildren())
        if (child && !OnlyPictures(*child))
            return false;
    return true;
}

void CollectPictures(const ClipBase& clip, std::set<std::string>& ids)
{
    const std::string id = PictureOf(clip.GetContent());
    if (!id.empty())
        ids.insert(id);
    for (const std::shared_ptr<ClipBase>& child : clip.GetChildren())
        if (child)
            CollectPictures(*child, ids);
}

std::shared_ptr<ClipBase> ChildNamed(const ClipBase& clip, const std::string& name)
{
    for (const std::shared_ptr<ClipBase>& child : clip.GetChildren())
        if (child && child->GetName() == name)
            return child;
    return nullptr;
}

int AdoptClip(ClipBase& saved, const ClipBase& built, const std::shared_ptr<Scene>& scene)
{
    int changed = 0;
    const std::shared_ptr<TClipContent> builtContent = built.GetContent();
    const std::string builtId = PictureOf(builtContent);
    if (IsRetiredPicture(PictureOf(saved.GetContent())) && !builtId.empty()) {
        if (const auto image = std::dynamic_pointer_cast<TImageExRenderable>(saved.GetContent()))
            image->SetImage(builtId);
        else if (const auto fader = std::dynamic_pointer_cast<TFader>(saved.GetContent()))
            fader->SetImage(builtId);
        ++changed;
    }

    std::set<std::string> grafted;
    std::shared_ptr<ClipBase> previous;
    for (const std::shared_ptr<ClipBase>& child : built.GetChildren()) {
        // Unnamed clips cannot be told apart, and the scene files name every clip they hold.
        if (!child || child->GetName().empty())
            continue;
        if (const std::shared_ptr<ClipBase> own = ChildNamed(saved, child->GetName())) {
            changed += AdoptClip(*own, *child, scene);
            previous = own;
            continue;
        }
        if (!OnlyPictures(*child))
            continue;
        // In the built order, after the sibling before it.
        const std::shared_ptr<Clip> copy = child->Clone();
        copy->SetSceneOfTree(scene);
        const bool placed = previous                       ? saved.InsertChildAfter(previous, copy)
                            : !saved.GetChildren().empty() ? saved.InsertChildBefore(saved.GetChildren().front(), copy)
                                                           : saved.AddChild(copy);
        if (!placed)
            continue;
        previous = copy;
        CollectPictures(*copy, grafted);
        ++changed;
    }
    // The picture moved into a child clip that the save lacked: drawn there, not twice.
    const std::string savedId = PictureOf(saved.GetContent());
    if (builtId.empty() && !builtContent && !savedId.empty() && grafted.count(savedId) != 0) {
        saved.SetContent(nullptr);
        ++changed;
    }
    return changed;
}

void FitClipPictures(const ClipBase& clip, int& changed)
{
    if (const auto image = std::dynamic_pointer_cast<TImageExRenderable>(clip.GetContent()))
        changed += FitToTodaysImage(*image) ? 1 : 0;
    for (const std::shared_ptr<ClipBase>& child : clip.GetChildren())
        if (child)
            FitClipPictures(*child, changed);
}

// The children by name, each name that only one of them has.
std::map<std::string, std::shared_ptr<ClipBase>> UniqueChildren(const ClipBase& clip)
{
    std::map<std::string, std::shared_ptr<ClipBase>> named;
    std::set<std::string> shared;
    for (const std::shared_ptr<ClipBase>& child : clip.GetChildren()) {
        if (!child || child->GetName().empty())
            continue;
        if (!named.emplace(child->GetName(), child).second)
            shared.insert(child->GetName());
    }
    for (const std::string& name : shared)
        named.erase(name);
    return named;
}

void CollectPlaces(const ClipBase& clip, const std::string& path, ClipPlaces& places)
{
    places[path] = clip.GetTranslation();
    for (const auto& [name, child] : UniqueChildren(clip))
        CollectPlaces(*child, path + "." + name, places);
}

// The thing of the scene drawn in the clip, when it is one that stays where the scene puts it: not an item,
// which is picked up and carried.
bool DrawsSceneThing(const ClipBase& clip)
{
    const auto delegate = std::dynamic_pointer_cast<BaseObject::BaseRenderDelegate>(clip.GetContent());
    if (!delegate)
        return false;
    const BaseObject* object = BaseObject::GetByIndex(delegate->GetObjectIndex());
    return object != nullptr && dynamic_cast<const Item*>(object) == nullptr;
}

// Within a fraction of a pixel: a thing that play moves out and back can come back a rounding off.
bool SamePlace(const MivoVector2& a, const MivoVector2& b)
{
    return std::fabs(a.x - b.x) < 0.5f && std::fabs(a.y - b.y) < 0.5f;
}

// The retired place the thing is saved at, if any.
const sRetiredPlace* RetiredPlace(const std::string& location, const std::string& path, const MivoVector2& at)
{
    for (const sRetiredPlace& place : kRetiredPlaces)
        if (location == place.mLocation && path == place.mPath && SamePlace(at, MivoVector2(place.mX, place.mY)))
            return &place;
    return nullptr;
}

void AdoptPlaces(const ClipBase& saved, const std::string& path, const ClipPlaces& built, const std::string& location,
                 int& moved)
{
    const std::map<std::string, std::shared_ptr<ClipBase>> children = UniqueChildren(saved);
    for (const auto& [name, child] : children) {
        const auto today = built.find(path + "." + name);
        if (today == built.end() || !DrawsSceneThing(*child))
            continue;
        const MivoVector2 then = child->GetTranslation();
        const sRetiredPlace* retired = RetiredPlace(location, path + "." + name, then);
        if (retired == nullptr || SamePlace(then, today->second))
            continue;
        const MivoVector2 now = retired->mMoved ? MivoVector2(retired->mTodayX, retired->mTodayY) : today->second;
        // The pictures drawn at the thing's place, in the save as in today's build.
        for (const auto& [otherName, other] : children) {
            const auto otherToday = built.find(path + "." + otherName);
            if (other == child || otherToday == built.end() || !OnlyPictures(*other) ||
                !SamePlace(other->GetTranslation(), then) || !SamePlace(otherToday->second, today->second))
                continue;
            other->SetTranslation(now);
            ++moved;
        }
        child->SetTranslation(now);
        ++moved;
    }
    for (const auto& [name, child] : children)
        AdoptPlaces(*child, path + "." + name, built, location, moved);
}

} // namespace

bool FitToTodaysImage(TImageExRenderable& image)
{
    const std::string id = image.GetResourceId();
    if (id.empty() || image.GetImage() == nullptr)
        return false;
    const TRect<float> cut = image.GetSourceRect();
    if (cut.mX != 0.0f || cut.mY != 0.0f)
        return false;
    const TImageExRenderable today(id);
    if (cut == today.GetSourceRect() && image.GetColumns() == today.GetColumns() &&
        image.GetRows() == today.GetRows() && image.GetFrameCount() == today.GetFrameCount())
        return false;
    // The grid and the cut from the image; the animation, colours and flags stay.
    image.SetImage(id);
    return true;
}

int FitToTodaysImages(const ClipBase& savedRoot)
{
    int changed = 0;
    FitClipPictures(savedRoot, changed);
    return changed;
}

ClipPlaces BuiltPlaces(const ClipBase& builtRoot)
{
    ClipPlaces places;
    CollectPlaces(builtRoot, "_root", places);
    return places;
}

int AdoptTodaysPlaces(const ClipBase& savedRoot, const ClipPlaces& built, const std::string& location)
{
    int moved = 0;
    AdoptPlaces(savedRoot, "_root", built, location, moved);
    return moved;
}

bool IsRetiredPicture(const std::string& id)
{
    static const std::unordered_set<std::string> retired(std::begin(kRetiredPictures), std::end(kRetiredPictures));
    return !id.empty() && retired.count(id) != 0;
}

int AdoptTodaysPictures(const std::shared_ptr<Scene>& saved, const ClipBase& builtRoot)
{
    if (!saved || !saved->GetRoot() || saved->GetRoot().get() == &builtRoot)
        return 0;
    return AdoptClip(*saved->GetRoot(), builtRoot, saved);
}

sBuiltPictures BuiltPicturesOf(const BaseObject& object)
{
    sBuiltPictures pictures;
    if (const std::shared_ptr<ButtonEx> button = object.GetButton())
        pictures.mHit = button->mButtonImageId;
    if (const auto item = dynamic_cast<const Item*>(&object)) {
        pictures.mPlaced = item->GetPlacedImage() ? item->GetPlacedImage()->GetResourceId() : std::string();
        pictures.mIcon = item->GetIconImage() ? item->GetIconImage()->GetResourceId() : std::string();
        pictures.mScene = item->GetSceneImage() ? item->GetSceneImage()->GetResourceId() : std::string();
    }
    return pictures;
}

bool AdoptTodaysPictures(BaseObject& saved, const sBuiltPictures& built)
{
    const std::shared_ptr<ButtonEx> button = saved.GetButton();
    bool changed = false;
    if (const auto item = dynamic_cast<Item*>(&saved)) {
        for (const auto& [image, id] : {std::make_pair(item->GetPlacedImage(), built.mPlaced),
                                        std::make_pair(item->GetIconImage(), built.mIcon),
                                        std::make_pair(item->GetSceneImage(), built.mScene)})
            if (image && IsRetiredPicture(image->GetResourceId()) && !id.empty()) {
                image->SetImage(id);
                changed = true;
            } else if (image && FitToTodaysImage(*image)) {
                changed = true;
            }
        // An item is pressed where its present picture is drawn.
        if (button && IsRetiredPicture(button->mButtonImageId) && item->GetImage()) {
            saved.SetImage(item->GetImage()->GetResourceId(), false);
            changed = true;
        }
        return changed;
    }
    if (!button || built.mHit.empty() || button->mButtonImageId == built.mHit)
        return false;
    if (!button->mButtonImageId.empty() && !IsRetiredPicture(button->mButtonImageId))
        return false;
    saved.SetImage(built.mHit, false);
    return true;
}

} // namespace Mivo
