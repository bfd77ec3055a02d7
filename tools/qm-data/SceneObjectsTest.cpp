// The scene-object test scene. Places the tests look at: the hotspot clip at (200, 300), the items' clips at
// (400, 300) and (500, 300), the slot's clip at (600, 300),
// the inventory strip's at (100, 690); every picture has its own flat colour.
#include "tools/qm-data/SceneObjectsTest.h"

#include "tools/qm-data/Manifests.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/Scenes.h"
#include "tools/qm-data/TestPack.h"

namespace Mivo {
namespace DataGen {

// The header's extern declarations give these three constants external linkage. A const at
// namespace scope would otherwise stay private to this file, so the header's include must remain
// for other files to link to them.
const char* const kSceneObjectsTestScene = "properties/SceneObjectsTest.xml";
const char* const kSceneObjectsTestManifest = "properties/test/SceneObjectsTest_res.xml";
const char* const kSceneObjectsTestGroup = "SceneObjectsTest";

namespace {

constexpr double kSoundSeconds = 0.2;
// The definitions in Scene() name these same ids, and AddSceneObjectsTest writes one tone for
// each, so an id renamed here has to be renamed there too.
const char* const kSounds[] = {"SND_SOT_PICK", "SND_SOT_DROP", "SND_SOT_CLICK"};

// Each row gives the id that scenes use, the picture's own name, its width and height, and its
// colour with alpha first. Alpha is 0xFF in each row; the one picture with varying alpha is built
// in HitPicture() instead.
const FlatPicture kPictures[] = {
    {"IMAGE_SOT_KEY", "SotKey", 48, 32, 0xFFE04040u},
    {"IMAGE_SOT_KEY_ICON", "SotKeyIcon", 40, 40, 0xFF40E040u},
    {"IMAGE_SOT_KEY_PLACED", "SotKeyPlaced", 32, 32, 0xFF4040E0u},
    {"IMAGE_SOT_GEM", "SotGem", 30, 30, 0xFFE0E040u},
    {"IMAGE_SOT_GEM_ICON", "SotGemIcon", 40, 40, 0xFF40E0E0u},
    {"IMAGE_SOT_GEM_PLACED", "SotGemPlaced", 24, 24, 0xFFE040E0u},
    {"IMAGE_SOT_LOCK", "SotLock", 64, 64, 0xFF806040u},
    {"IMAGE_SOT_GLOW", "SotGlow", 64, 64, 0xFFFFFFFFu},
    {"IMAGE_SOT_GLOW2", "SotGlow2", 64, 64, 0xFF808080u},
};

// Left half clear; then 16 columns at alpha 128 and 16 at alpha 129: only the last are above the hit
// threshold of 128.
const char* const kHitImage = "IMAGE_SOT_HIT";
// The colour is white throughout, so only alpha tells the three parts apart: columns 0 to 31 have
// 0, columns 32 to 47 have 0x80 (128), and columns 48 to 63 have 0x81 (129).
PixelBuffer HitPicture()
{
    PixelBuffer picture(64, 64, 0x00FFFFFFu);
    picture.FillRect(32, 0, 16, 64, 0x80FFFFFFu);
    picture.FillRect(48, 0, 16, 64, 0x81FFFFFFu);
    return picture;
}

// Builds the scene in memory only. The ids in its definitions have to match the pictures and
// sounds that AddSceneObjectsTest registers, and the clips' places are the ones listed at the top
// of the file.
SceneWriter Scene()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    scene.Empty("struct", {{"name", "SotKeyDef"},
                           {"Lay", "IMAGE_SOT_KEY"},
                           {"Icon", "IMAGE_SOT_KEY_ICON"},
                           {"Tex", "IMAGE_SOT_KEY_PLACED"},
                           {"PickSound", "SND_SOT_PICK"},
                           {"DropSound", "SND_SOT_DROP"}});
    scene.Empty("struct", {{"name", "SotGemDef"},
                           {"Lay", "IMAGE_SOT_GEM"},
                           {"Icon", "IMAGE_SOT_GEM_ICON"},
                           {"Tex", "IMAGE_SOT_GEM_PLACED"},
                           {"PickSound", "SND_SOT_PICK"},
                           {"DropSound", "SND_SOT_DROP"}});
    // Both sizes are odd, so the hotspot has a middle pixel: 101 is 50 on either side of one, and
    // 41 is 20 on either side.
    scene.Empty("struct", {{"name", "SotHotspotDef"},
                           {"Width", "101"},
                           {"Height", "41"},
                           {"ClickSound", "SND_SOT_CLICK"},
                           {"HitImage", kHitImage}});
    scene.Close();
    scene.Open("library");
    scene.Empty("Image", {{"name", "PickedItemGlowTemplate"}, {"Path", "IMAGE_SOT_GLOW"}});
    scene.Empty("Image", {{"name", "PickedItemGlowTemplate2"}, {"Path", "IMAGE_SOT_GLOW2"}});
    scene.Close();
    scene.Open("root");
    scene.Empty("clip", {{"name", "Hotspot"}, {"transx", "200"}, {"transy", "300"}});
    scene.Empty("clip", {{"name", "Key"}, {"transx", "400"}, {"transy", "300"}});
    scene.Empty("clip", {{"name", "Gem"}, {"transx", "500"}, {"transy", "300"}});
    scene.Empty("clip", {{"name", "Lock"}, {"transx", "600"}, {"transy", "300"}});
    scene.Empty("clip", {{"name", "Inventory"}, {"transx", "100"}, {"transy", "690"}});
    scene.Close();
    // Closes "scene" itself, after the Close() above has ended "root". With one Close() too few
    // the writer reports an element left open, and AddScene refuses the scene.
    scene.Close();
    return scene;
}

} // namespace

// The section is begun before any picture or tone is added, and the manifest is written only after
// the last of them, so that it holds them all. The first failure ends the work with its reason in
// error; what was already added to out is not taken back.
bool AddSceneObjectsTest(DataFolder& out, std::string* error)
{
    ManifestWriter manifest;
    manifest.BeginSection(kSceneObjectsTestGroup);
    if (!AddFlatPictures(out, manifest, kPictures, error) ||
        !AddTestPicture(out, manifest, kHitImage, "SotHit", HitPicture(), error))
        return false;
    for (const char* id : kSounds)
        if (!AddTestTone(out, manifest, id, kSoundSeconds, error))
            return false;
    if (!AddTestManifest(out, manifest, kSceneObjectsTestManifest, error))
        return false;
    return AddScene(out, Archive::Test, kSceneObjectsTestScene, Scene(), error);
}

} // namespace DataGen
} // namespace Mivo
