// The settings dialog's scene and pictures, and the run-time properties. The dialog's places: the picture
// centred on the screen, the two sliders centred on x 512 at y 300 and 360, the boxes' top-left corners at
// (600, 420) and (600, 470), the exit button on (760, 200), the two notices below the boxes.
#include "tools/qm-data/GameAppData.h"

#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"

namespace Mivo {
namespace DataGen {

namespace {

// A clip at (x, y) holding one picture; hidden until the dialog shows it.
void PictureClip(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y, bool visible)
{
    SceneWriter::Attributes attributes = {{"name", name}, {"transx", std::to_string(x)}, {"transy", std::to_string(y)}};
    if (!visible)
        attributes.emplace_back("visible", "0");
    scene.Open("clip", attributes);
    scene.Empty("Image", {{"name", "Picture"}, {"Path", image}});
    scene.Close();
}

SceneWriter OptionsScene()
{
    SceneWriter scene;
    scene.Open("scene").Open("root");
    const auto place = [&scene](const char* name, int x, int y) {
        scene.Empty("clip", {{"name", name}, {"transx", std::to_string(x)}, {"transy", std::to_string(y)}});
    };
    PictureClip(scene, "Background", "IMAGE_OPTIONS_BCKG", kOptionsX, kOptionsY, true);
    place("musicVolumeSlider", kOptionsX, kOptionsMusicY);
    place("soundVolumeSlider", kOptionsX, kOptionsSoundY);
    place("cursorCheckbox", kOptionsBoxX, kOptionsCursorY);
    place("fullscreenCheckbox", kOptionsBoxX, kOptionsWindowY);
    PictureClip(scene, "FullscreenDisable", "IMAGE_OPTIONS_FULLSCREEN_DISABLE", 512, 540, false);
    PictureClip(scene, "FullscreenWarning", "IMAGE_OPTIONS_FULLSCREEN_WARNING", 512, 580, false);
    scene.Empty("clip", {{"name", "exit"}, {"transx", "760"}, {"transy", "200"}, {"visible", "0"}});
    scene.Close().Close();
    return scene;
}

} // namespace

std::vector<PlaceholderImage> SettingsDialogImages()
{
    return {
        {"IMAGE_OPTIONS_BCKG", "options/Background", kOptionsWidth, kOptionsHeight, Shape::Panel},
        {"IMAGE_OPTIONS_FULLSCREEN_DISABLE", "options/FullscreenDisable", 300, 30, Shape::Rectangle},
        {"IMAGE_OPTIONS_FULLSCREEN_WARNING", "options/FullscreenWarning", 360, 40, Shape::Rectangle},
        // Three cells side by side: the track's left end, its middle, its right end.
        {"IMAGE_MM_SLIDERS_BCKG", "options/SliderTrack", kOptionsTrackWidth, 24, Shape::Bar},
        {"IMAGE_MM_SLIDER_THUMB", "options/SliderThumb", 24, 32, Shape::Diamond},
        {"IMAGE_MM_CHECKBOX_OFF", "options/CheckboxOff", 32, 32, Shape::Rectangle},
        {"IMAGE_MM_CHECKBOX_ON", "options/CheckboxOn", 32, 32, Shape::Rectangle},
        {"IMAGE_GUI_IGM_EXIT", "options/Exit", 48, 48, Shape::Ellipse},
        {"IMAGE_GUI_IGM_EXIT_O", "options/ExitOver", 48, 48, Shape::Ellipse},
        {"IMAGE_GUI_IGM_EXIT_P", "options/ExitPressed", 48, 48, Shape::Ellipse},
    };
}

bool AddGameAppFiles(DataFolder& out, std::string* error)
{
    // Values a build may change without touching the game's own workbooks.
    const PropertyRows runtime = {{"RUNTIME_BUILD", "qm-data"}};
    if (!out.AddText(Archive::Main, "RuntimeProperties.xml", WorkbookXml("Runtime", runtime)))
        return Fail(error, out.GetError());
    return AddScene(out, Archive::Main, "properties/SceneOptions.xml", OptionsScene(), error);
}

} // namespace DataGen
} // namespace Mivo
