// The scene-base test scene. Places the display tests look at: the background fills the screen in one colour,
// the door stands centred at (300, 400) in another, 120 x 200; everything else lies right of x = 600.
#include "tools/qm-data/SceneCoreTest.h"

#include "tools/qm-data/Manifests.h"
#include "tools/qm-data/Scenes.h"
#include "tools/qm-data/TestPack.h"

namespace Mivo {
namespace DataGen {

// Builds a small scene in memory and adds it to the test archive along with the pictures, tone and
// manifest it needs. AddSceneCoreTest gathers the pictures and the tone in one ManifestWriter,
// stores that manifest, then adds the scene; the first step that fails ends the run. The scene
// refers to its pictures by id alone, so the ids in kPictures and those in Scene() have to be
// changed together.
const char* const kSceneCoreTestScene = "properties/test/SceneCoreTest.xml";
const char* const kSceneCoreTestManifest = "properties/test/SceneCoreTest_res.xml";
const char* const kSceneCoreTestGroup = "SceneCoreTest";

namespace {

const char* const kLoopSound = "SND_TEST_LOOP";
// Long enough that a loop is heard as one.
constexpr double kLoopSeconds = 1.0;

const FlatPicture kPictures[] = {
    {"IMAGE_SCT_BACKGROUND", "SctBackground", 1024, 768, 0xFF203060u},
    {"IMAGE_SCT_DOOR", "SctDoor", 120, 200, 0xFFE08020u},
    {"IMAGE_SCT_GLOW", "SctGlow", 64, 64, 0xFFFFFFFFu},
    {"IMAGE_SCT_BUTTON", "SctButton", 64, 32, 0xFF40C040u},
};

// Each Open needs its own Close, while Empty adds an element without children and needs none.
SceneWriter Scene()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    // All three button looks name the same picture, so the picture alone does not tell them apart.
    scene.Empty("struct", {{"name", "DoorButtonDef"},
                           {"Image", "IMAGE_SCT_BUTTON"},
                           {"OverImage", "IMAGE_SCT_BUTTON"},
                           {"OnImage", "IMAGE_SCT_BUTTON"},
                           {"Text", "Open"},
                           {"Context", "door"},
                           {"UseMask", "1"},
                           {"ID", "42"}});
    scene.Close();
    scene.Open("root");
    scene.Empty("Image", {{"name", "Background"}, {"Path", "IMAGE_SCT_BACKGROUND"}, {"align", "left"},
                          {"valign", "top"}});
    // Centred at x = 300 and 120 wide, the door spans 240 to 360, well short of the contents right
    // of 600.
    scene.Empty("Image", {{"name", "Door"}, {"Path", "IMAGE_SCT_DOOR"}, {"transx", "300"}, {"transy", "400"}});
    scene.Empty("InfFader", {{"name", "Glow"},
                             {"Path", "IMAGE_SCT_GLOW"},
                             {"fFadeInTime", "1"},
                             {"fFadeOutTime", "1"},
                             {"Looping", "true"},
                             {"transx", "700"},
                             {"transy", "100"}});
    // This particle path and the frame's border and corner pictures are not in kPictures, so the
    // scene relies on their being declared elsewhere.
    scene.Empty("particle", {{"name", "Sparks"},
                             {"Path", "PARTICLE_COMMON_GLIMMERING"},
                             {"bInfinite", "true"},
                             {"transx", "800"},
                             {"transy", "300"}});
    scene.Empty("Frame", {{"name", "Panel"},
                          {"width", "160"},
                          {"height", "80"},
                          {"borderIm", "IMAGE_GUI_FRAME_BORDER_UPPER"},
                          {"cornerIm", "IMAGE_GUI_FRAME_CORNER_UPPER_RIGHT"},
                          {"transx", "800"},
                          {"transy", "500"}});
    scene.Open("clip", {{"name", "Plain"}, {"transx", "700"}, {"transy", "650"}});
    scene.Empty("FilledRect", {{"name", "Mark"}, {"width", "20"}, {"height", "20"}, {"color", "0xFFFFFF00"}});
    scene.Close();
    // Unlike Plain, this clip has no child: it gives a name and a place only.
    scene.Empty("clip", {{"name", "ButtonSpot"}, {"transx", "900"}, {"transy", "700"}});
    // Closes root, then scene.
    scene.Close();
    scene.Close();
    return scene;
}

} // namespace

bool AddSceneCoreTest(DataFolder& out, std::string* error)
{
    // One section: a group declared twice would keep only one of its lists.
    ManifestWriter manifest;
    manifest.BeginSection(kSceneCoreTestGroup);
    if (!AddFlatPictures(out, manifest, kPictures, error))
        return false;
    if (!AddTestTone(out, manifest, kLoopSound, kLoopSeconds, error))
        return false;
    // Comes after the pictures and the tone, since the manifest must hold their entries when it is
    // written.
    if (!AddTestManifest(out, manifest, kSceneCoreTestManifest, error))
        return false;
    // If this fails, what was added to out before stays there; nothing is rolled back.
    return AddScene(out, Archive::Test, kSceneCoreTestScene, Scene(), error);
}

} // namespace DataGen
} // namespace Mivo
