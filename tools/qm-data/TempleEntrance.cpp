// The temple entrance's data: flat labelled pictures, the frame's clips and the critical moment.
#include "tools/qm-data/TempleEntrance.h"
#include "tools/qm-data/Hud.h"

#include "tools/qm-data/Atlases.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/Scenes.h"

namespace Mivo {
namespace DataGen {

namespace {

const char* const kGroup = "EntranceGame";
const char* const kAtlas = "properties/atlases/Location_B_atlas.xml";
const char* const kTextureFolder = "properties/atlases/textures";
const char* const kImageFolder = "images/locations/b";
const char* const kScene = "properties/SceneB.xml";
const char* const kCriticalScene = "properties/CryticMoments/B.xml";

SceneWriter EntranceScene()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    scene.Close();
    scene.Open("root");
    scene.Empty("Image", At("Background", 512, 384, {{"Path", "IMAGE_B_BACKGROUND"}}));
    scene.Empty("Image", At("Gate", 512, 300, {{"Path", "IMAGE_B_GATE"}}));
    // The items lying about, the gears a used item leaves, the HUD's bars, the inventory strip on them, the carried item over everything.
    Clip(scene, "Items", 0, 0);
    Clip(scene, "Gears", 0, 0);
    Clip(scene, "Menu", 0, 0);
    Clip(scene, "Inventory", kInventoryX, kInventoryY);
    Clip(scene, "Picked", 0, 0);
    scene.Close();
    scene.Close();
    return scene;
}

SceneWriter CriticalScene()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    Var(scene, "DisplayTime", "4");
    scene.Close();
    scene.Open("root");
    scene.Empty("Image", At("Picture", 512, 300, {{"Path", "IMAGE_B_CRITICAL"}}));
    scene.Close();
    scene.Close();
    return scene;
}

} // namespace

bool AddTempleEntranceData(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    manifest.BeginSection(kGroup, kImageFolder);
    const std::string background = std::string(kImageFolder) + "/Background";
    manifest.Add("Image", "IMAGE_B_BACKGROUND", background);
    if (!out.Add(Archive::Main, background + ".png",
                 EncodePng(PaintPlaceholder(1024, 768, Shape::Rectangle, {"IMAGE_B_BACKGROUND"}))))
        return Fail(error, out.GetError());
    AtlasBuilder atlas(kAtlas, kTextureFolder, 1024, 1024);
    const struct {
        const char* mId;
        const char* mFile;
        int mWidth;
        int mHeight;
        Shape mShape;
    } pictures[] = {
        {"IMAGE_B_GATE", "Gate", 240, 300, Shape::Rectangle},
        {"IMAGE_B_CRITICAL", "Critical", 600, 300, Shape::Ellipse},
    };
    for (const auto& picture : pictures) {
        const std::string path = std::string(kImageFolder) + "/" + picture.mFile;
        manifest.Add("Image", picture.mId, path);
        atlas.Add(picture.mId, path, PaintPlaceholder(picture.mWidth, picture.mHeight, picture.mShape, {picture.mId}));
    }
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    if (!atlas.Write(out, Archive::Main, error))
        return false;
    return AddScene(out, Archive::Main, kScene, EntranceScene(), error) &&
           AddScene(out, Archive::Main, kCriticalScene, CriticalScene(), error);
}

} // namespace DataGen
} // namespace Mivo
