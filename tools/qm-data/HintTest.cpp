// The hint tests' texts and timed-message scene. The texts' lengths decide how long the hint box shows them.
#include "tools/qm-data/HintTest.h"

#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"

namespace Mivo {
namespace DataGen {

const char* const kHintTestTexts = "properties/test/HintTexts.xml";
const char* const kHintTestTimedScene = "properties/SceneTestTimed.xml";

namespace {

// A text of exactly that many characters.
std::string TextOfLength(size_t length)
{
    const std::string words = "The trace leads on. ";
    std::string text;
    while (text.size() < length)
        text += words;
    text.resize(length);
    return text;
}

SceneWriter TimedScene()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    scene.Empty("var", {{"name", "DisplayTime"}, {"value", "2.0"}});
    scene.Close();
    scene.Open("root");
    scene.Empty("FilledRect", {{"name", "Card"}, {"width", "400"}, {"height", "300"}, {"color", "0xFF305070"},
                               {"transx", "512"}, {"transy", "384"}});
    scene.Close();
    scene.Close();
    return scene;
}

} // namespace

bool AddHintTest(DataFolder& out, std::string* error)
{
    // Notes 1 and 2 exist and 3 does not, so a collection of notes stops after two.
    const PropertyRows texts = {
        {"TEST_TEXT_10", TextOfLength(10)},
        {"TEST_TEXT_100", TextOfLength(100)},
        {"TEST_TEXT_10000", TextOfLength(10000)},
        {"TEST_PANEL_TEXT", "The heroine looks closer: something was here before her."},
        {"TEST_NOTE1", "A letter, first page."},
        {"TEST_NOTE2", "A letter, second page."},
    };
    if (!out.AddText(Archive::Test, kHintTestTexts, WorkbookXml("HintTexts", texts))) {
        if (error != nullptr)
            *error = out.GetError();
        return false;
    }
    return AddScene(out, Archive::Test, kHintTestTimedScene, TimedScene(), error);
}

} // namespace DataGen
} // namespace Mivo
