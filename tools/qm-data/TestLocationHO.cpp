// The test location's hidden-object scene. Places the tests look at: the feathers at (200, 300) and (400, 300),
// the cup at (600, 300), the list's clip at (157, 690).
#include "tools/qm-data/TestLocationHO.h"

#include "tools/qm-data/Manifests.h"
#include "tools/qm-data/Scenes.h"
#include "tools/qm-data/TestLocation.h"
#include "tools/qm-data/TestPack.h"

namespace Mivo {
namespace DataGen {

// Builds the hidden-object scene in memory and puts it into the test pack with the pictures it
// names. AddTestLocationHO runs the steps in order, pictures, manifest, scene, and stops at the
// first that fails. The item definitions come from TestLocationItemDef, so they also name sounds
// that AddTestLocation declares in its own manifest.
const char* const kTestHOScene = "properties/SceneTestHO.xml";
const char* const kTestHOManifest = "properties/test/SceneTestHO_res.xml";
const char* const kTestHOGroup = "SceneTestHO";

namespace {


// TestLocationItemDef derives the icon and texture ids by adding _ICON and _TEX to the picture's
// id, so each element picture needs all three rows here under matching ids.
const FlatPicture kPictures[] = {
    {"IMAGE_TLHO_FEATHER", "TlhoFeather", 30, 60, 0xFF8060E0u},
    {"IMAGE_TLHO_FEATHER_ICON", "TlhoFeatherIcon", 40, 40, 0xFF6080E0u},
    {"IMAGE_TLHO_FEATHER_TEX", "TlhoFeatherTex", 30, 60, 0xFF60E080u},
    {"IMAGE_TLHO_CUP", "TlhoCup", 50, 40, 0xFFE08060u},
    {"IMAGE_TLHO_CUP_ICON", "TlhoCupIcon", 40, 40, 0xFFE06080u},
    {"IMAGE_TLHO_CUP_TEX", "TlhoCupTex", 50, 40, 0xFF80E060u},
    {"IMAGE_TLHO_CURSOR", "TlhoCursor", 32, 32, 0xFFF0F020u},
};

// The number ties an element's variables to its clip: for 1 and Feather this writes Element1Name,
// Element1Type and the struct Element1Def, and the root holds a clip Element1.
void Element(SceneWriter& scene, int number, const std::string& label, const std::string& picture)
{
    const std::string n = std::to_string(number);
    Var(scene, "Element" + n + "Name", label);
    Var(scene, "Element" + n + "Type", label);
    TestLocationItemDef(scene, "Element" + n + "Def", picture);
}

SceneWriter HOScene()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    // Keep equal to the number of Element calls below and of the ElementN clips in the root.
    Var(scene, "ElementsCount", "3");
    Element(scene, 1, "Feather", "IMAGE_TLHO_FEATHER");
    // Same label and picture as element 1, so two elements share one name and type and differ only
    // by number and place.
    Element(scene, 2, "Feather", "IMAGE_TLHO_FEATHER");
    Element(scene, 3, "Cup", "IMAGE_TLHO_CUP");
    Var(scene, "ListColSize", "1");
    Var(scene, "ListColSpace", "40");
    Var(scene, "UseCustomCursor", "true");
    Var(scene, "CustomCursorImage", "IMAGE_TLHO_CURSOR");
    scene.Close();
    scene.Open("root");
    Clip(scene, "Element1", 200, 300);
    Clip(scene, "Element2", 400, 300);
    Clip(scene, "Element3", 600, 300);
    Clip(scene, "Items", 0, 0);
    Clip(scene, "Menu", 0, 0);
    Clip(scene, "List", 157, 690);
    scene.Close();
    scene.Close();
    return scene;
}

} // namespace

bool AddTestLocationHO(DataFolder& out, std::string* error)
{
    ManifestWriter manifest;
    manifest.BeginSection(kTestHOGroup);
    if (!AddFlatPictures(out, manifest, kPictures, error))
        return false;
    if (!AddTestManifest(out, manifest, kTestHOManifest, error))
        return false;
    return AddScene(out, Archive::Test, kTestHOScene, HOScene(), error);
}

} // namespace DataGen
} // namespace Mivo
