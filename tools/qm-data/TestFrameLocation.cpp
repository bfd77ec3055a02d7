// The test frame location's scene, texts and critical-moments scene. Its key uses the test location's
// pictures and sounds (group "SceneTestLocation").
#include "tools/qm-data/TestFrameLocation.h"

#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"
#include "tools/qm-data/TestLocation.h"

#include <cstdio>

namespace Mivo {
namespace DataGen {

namespace {

std::string Argb(uint32_t colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(colour));
    return text;
}

SceneWriter Frame()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    // Entering the sub-scene is silent.
    Var(scene, "mbNoWalkSnd", "true");
    scene.Empty("struct", {{"name", "BellDef"}, {"Width", "80"}, {"Height", "80"}});
    scene.Empty("struct", {{"name", "NextDef"}, {"Width", "120"}, {"Height", "120"}});
    scene.Empty("struct", {{"name", "ChestDef"}, {"Width", "100"}, {"Height", "80"}});
    scene.Empty("struct", {{"name", "GateDef"}, {"Width", "100"}, {"Height", "140"}});
    TestLocationItemDef(scene, "KeyDef", "IMAGE_TL_KEY");
    // The machete the build gives, and the gem of the location's item table.
    TestLocationItemDef(scene, "MacheteDef", "IMAGE_TL_COIN");
    TestLocationItemDef(scene, "GemDef", "IMAGE_TL_GEM");
    scene.Close();
    scene.Open("root");
    scene.Empty("FilledRect", {{"name", "Background"},
                               {"width", "1024"},
                               {"height", "768"},
                               {"align", "left"},
                               {"valign", "top"},
                               {"color", Argb(kTestFrameBackground)}});
    Clip(scene, "Bell", kTestFrameBellX, kTestFrameBellY);
    Clip(scene, "Next", kTestFrameNextX, kTestFrameNextY);
    Clip(scene, "Chest", kTestFrameChestX, kTestFrameChestY);
    Clip(scene, "Gate", kTestFrameGateX, kTestFrameGateY);
    // Where the item table's gem lies.
    Clip(scene, "Gem", 300, 600);
    Clip(scene, "Items", 0, 0);
    // Where a use's gears turn; every use clears it.
    Clip(scene, "Gears", 0, 0);
    scene.Empty("item", {{"name", "Key"}, {"type", "Key"}, {"def", "KeyDef"}, {"transx", "200"}, {"transy", "500"}});
    Clip(scene, "Picked", 0, 0);
    Clip(scene, "Inventory", 100, 690);
    Clip(scene, "Menu", 0, 0);
    scene.Close();
    scene.Close();
    return scene;
}

SceneWriter Moments()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    Var(scene, "DisplayTime", "4");
    scene.Close();
    scene.Open("root");
    Clip(scene, "Moment", 512, 384);
    scene.Close();
    scene.Close();
    return scene;
}

} // namespace

bool AddTestFrameLocation(DataFolder& out, std::string* error)
{
    const PropertyRows texts = {
        {"TEST_FRAME_BELL", "The bell rings over the clearing."},
    };
    if (!out.AddText(Archive::Test, kTestFrameTexts, WorkbookXml("TestFrame", texts)))
        return Fail(error, out.GetError());
    return AddScene(out, Archive::Test, kTestFrameScene, Frame(), error) &&
           AddScene(out, Archive::Test, kTestFrameMoments, Moments(), error);
}

} // namespace DataGen
} // namespace Mivo
