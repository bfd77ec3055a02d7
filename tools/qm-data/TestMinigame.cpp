// The test minigame's scene, texts and rules page.
#include "tools/qm-data/TestMinigame.h"

#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"

#include <cstdio>

namespace Mivo {
namespace DataGen {

namespace {

// Writes the minigame's texts, its board scene and its rules page into the test pack, in that
// order, stopping at the first failure. Both scenes are filled with one flat colour through
// FullRect, which has Argb turn the header's colour constants into the text a scene attribute
// holds.
std::string Argb(uint32_t colour)
{
    char text[16];
    // Padded to eight digits so a colour with a small or zero alpha keeps its leading zeros:
    // 0x002080C0 gives "0x002080C0". That is ten characters and the terminator, within the 16 of
    // the buffer.
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(colour));
    return text;
}

// A rectangle of the colour over the whole game area, hung from its top-left corner.
void FullRect(SceneWriter& scene, const std::string& name, uint32_t colour)
{
    scene.Empty("FilledRect", {{"name", name},
                               {"width", "1024"},
                               {"height", "768"},
                               {"align", "left"},
                               {"valign", "top"},
                               {"color", Argb(colour)}});
}

SceneWriter Board()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    Var(scene, "Stages", "3");
    scene.Close();
    scene.Open("root");
    // The same constant the header exposes, so a change of colour there reaches the scene too.
    FullRect(scene, "Background", kTestMinigameBackground);
    Clip(scene, "Items", 0, 0);
    Clip(scene, "Picked", 0, 0);
    Clip(scene, "Inventory", 100, 690);
    Clip(scene, "Menu", 0, 0);
    scene.Close();
    scene.Close();
    return scene;
}

// Unlike the board it has no variables section, only the root with its one rectangle.
SceneWriter RulesPage()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("root");
    FullRect(scene, "Page", kTestMinigamePage);
    scene.Close();
    scene.Close();
    return scene;
}

} // namespace

bool AddTestMinigame(DataFolder& out, std::string* error)
{
    const PropertyRows texts = {
        {"TEST_MG_TUTORIAL", "Turn the rings until the marks meet."},
    };
    if (!out.AddText(Archive::Test, kTestMinigameTexts, WorkbookXml("TestMinigame", texts)))
        return Fail(error, out.GetError());
    // The rules page is written only once the board scene has succeeded.
    return AddScene(out, Archive::Test, kTestMinigameScene, Board(), error) &&
           AddScene(out, Archive::Test, kTestMinigameQuestion, RulesPage(), error);
}

} // namespace DataGen
} // namespace Mivo
