// Placeholder pictures, sounds and common scene parts of the chapter locations.
#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/Hud.h"

#include "tools/qm-data/Atlases.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Sounds.h"

namespace Mivo {
namespace DataGen {

namespace {

const char* const kTextureFolder = "properties/atlases/textures";
const char* const kSoundFolder = "sounds/locations";

std::string Label(const std::string& id)
{
    const std::string prefix = "IMAGE_";
    return id.compare(0, prefix.size(), prefix) == 0 ? id.substr(prefix.size()) : id;
}

} // namespace

bool AddLocationGroup(ManifestWriter& manifest, DataFolder& out, const LocationGroup& group, std::string* error)
{
    const std::string folder = "images/" + group.mFolder;
    manifest.BeginSection(group.mGroup, folder);
    AtlasBuilder atlas(group.mAtlas, kTextureFolder, 1024, 1024);
    bool atlasUsed = false;
    for (const LocationPicture& picture : group.mPictures) {
        const std::string path = folder + "/" + Label(picture.mId);
        manifest.Add("Image", picture.mId, path);
        PixelBuffer pixels = picture.mFlatColour != 0
                                 ? PixelBuffer(picture.mWidth, picture.mHeight, picture.mFlatColour)
                                 : PaintPlaceholder(picture.mWidth, picture.mHeight, picture.mShape, {Label(picture.mId)});
        if (picture.mInAtlas && !group.mAtlas.empty()) {
            atlas.Add(picture.mId, path, std::move(pixels));
            atlasUsed = true;
            continue;
        }
        if (!out.Add(Archive::Main, path + ".png", EncodePng(pixels)))
            return Fail(error, out.GetError());
    }
    if (atlasUsed && !atlas.Write(out, Archive::Main, error))
        return false;
    manifest.BeginSection(group.mGroup, kSoundFolder);
    for (const std::string& sound : group.mSounds)
        if (!AddToneSound(out, manifest, Archive::Main, kSoundFolder, sound, 0.25, error))
            return false;
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    return true;
}

void LocationItemDef(SceneWriter& scene, const std::string& name, const std::string& picture,
                     const std::string& pickSound, const std::string& dropSound, const std::string& hint)
{
    scene.Empty("struct", {{"name", name},
                           {"Lay", picture},
                           {"Icon", picture + "_ICON"},
                           {"Tex", picture + "_TEX"},
                           {"PickSound", pickSound},
                           {"DropSound", dropSound},
                           {"Hint", hint}});
}

void LocationObjectDef(SceneWriter& scene, const std::string& name, int width, int height, const std::string& hint)
{
    scene.Empty("struct", {{"name", name},
                           {"Width", std::to_string(width)},
                           {"Height", std::to_string(height)},
                           {"Hint", hint}});
}

void LocationLibrary(SceneWriter& scene, const std::string& pointer, const std::string& glow)
{
    scene.Open("library");
    scene.Empty("Image", {{"name", "PickedItemGlowTemplate"}, {"Path", glow}});
    scene.Empty("Image", {{"name", "PickedItemGlowTemplate2"}, {"Path", glow}});
    for (int direction = 0; direction < 4; ++direction) {
        scene.Open("clip", {{"name", "Minigame" + std::to_string(direction)}});
        scene.Open("clip", {{"name", "OVER"}, {"visible", "0"}});
        scene.Empty("Image", {{"name", "Picture"}, {"Path", pointer + "_OVER"}});
        scene.Close();
        scene.Open("clip", {{"name", "OUT"}});
        scene.Empty("Image", {{"name", "Picture"}, {"Path", pointer}});
        scene.Close();
        scene.Close();
    }
    scene.Close();
}

std::vector<LocationPicture> ItemPictures(const std::string& picture, Shape shape)
{
    return {{picture, 40, 40, shape, true}, {picture + "_ICON", 48, 48, shape, true}, {picture + "_TEX", 40, 40, shape, true}};
}

void LocationFader(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y, bool fadeIn)
{
    scene.Empty("InfFader", {{"name", name},
                             {"Path", image},
                             {"fFadeInTime", "0.5"},
                             {"fFadeOutTime", "0.5"},
                             {"bFadeInFirst", fadeIn ? "true" : "false"},
                             {"Looping", "false"},
                             {"Paused", "true"},
                             {"visible", fadeIn ? "false" : "true"},
                             {"transx", std::to_string(x)},
                             {"transy", std::to_string(y)}});
}

void LocationImage(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y)
{
    scene.Empty("Image", {{"name", name}, {"Path", image}, {"transx", std::to_string(x)}, {"transy", std::to_string(y)}});
}

void LocationHudPlaces(SceneWriter& scene)
{
    Clip(scene, "Items", 0, 0);
    // Where a used item's gears turn.
    Clip(scene, "Gears", 0, 0);
    Clip(scene, "Picked", 0, 0);
    Clip(scene, "Inventory", kInventoryX, kInventoryY);
    Clip(scene, "Menu", 0, 0);
}

} // namespace DataGen
} // namespace Mivo
