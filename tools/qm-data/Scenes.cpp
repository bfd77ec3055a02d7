// Writing scene files: the game's scoring values and the structural scenes that the tests load.
#include "tools/qm-data/Scenes.h"

#include <set>

#include "tools/qm-data/Trophies.h"
#include "game/core/SoundIds.h"

namespace Mivo {
namespace DataGen {

namespace {

// The library and merged paths are used twice, as the names StructureScene() refers to and as the
// places AddScenes writes to, so sharing the constants keeps the references and the files
// together.
const char* const kStructureScene = "properties/test/SceneStructure.xml";
const char* const kLibraryFile = "properties/test/SceneLibrary.xml";
const char* const kMergedScene = "properties/test/SceneMerged.xml";
const char* const kPropertiesScene = "properties/test/SceneProperties.xml";

using Attributes = SceneWriter::Attributes;

// Scoring values the adventure core reads through GetPropertyInt. Later features add their names here.
SceneWriter PointsMap()
{
    SceneWriter scene;
    scene.Open("scene").Open("variables");
    // Values are passed as text, numbers too, because the writer stores attributes only as
    // strings.
    Var(scene, "COMBO_LENGTH", "0");
    Var(scene, "COMBO_DIVIDER", "3");
    Var(scene, "COMBO_POINTS", "10");
    Var(scene, "CORRECT_ACTION_POINTS", "100");
    // Revealing an observation or a trace.
    Var(scene, "OBSERVABLE_REVEALED", "50");
    Var(scene, "CHILD_TRACE_REVEALED", "25");
    Var(scene, "TWO_MATCHING_ELEMENTS", "50");
    Var(scene, "HIDDEN_MATCHING_ELEMENTS", "50");
    AddTrophyPoints(scene);
    // The first Close() ends "variables" and the last ends "scene". The empty root between them is
    // needed although nothing is drawn: a scene file without a root fails to load, as
    // PropertiesScene() sets out to show.
    scene.Close().Empty("root").Close();
    return scene;
}

// Every structural element once: variables of each kind, the four object definitions and a vector, a
// library with an include and a merge, and a root with imports, a skipped include and a merge.
SceneWriter StructureScene()
{
    SceneWriter scene;
    scene.Open("scene").Open("variables");
    Var(scene, "One", "1");
    // The name is repeated on purpose with another value, and MergedScene() brings it a third time
    // as 3, so the value found after loading tells which definition won.
    Var(scene, "One", "2");
    Var(scene, "TrueLower", "true");
    Var(scene, "TrueCapital", "True");
    Var(scene, "Hex", "0x10");
    Var(scene, "Text", "L#L#Hello");
    scene.Empty("struct", {{"name", "DoorDef"},
                           {"Width", "40"},
                           {"Height", "80"},
                           {"HintTime", "5"},
                           {"Hint", "L#HINT_DOOR"},
                           {"Context", "door"},
                           {"ClickSound", Snd::SND_COMMON_CLICK},
                           {"HitImage", "IMAGE_HINTHOLE"},
                           {"OverImage", "IMAGE_ARROW"},
                           {"OnImage", "IMAGE_ARROW"},
                           {"Glimmering", "True"}});
    scene.Empty("struct", {{"name", "OkButtonDef"},
                           {"Image", "IMAGE_GUI_MOUSE1"},
                           {"OverImage", "IMAGE_GUI_MOUSE2"},
                           {"OnImage", "IMAGE_GUI_MOUSE3"},
                           {"UseMask", "1"},
                           {"Text", "L#OK"},
                           {"ID", "0x10"},
                           {"Context", "menu"}});
    scene.Empty("struct", {{"name", "KeyDef"},
                           {"Width", "20"},
                           {"Height", "10"},
                           {"HintTime", "3"},
                           {"Hint", "L#HINT_KEY"},
                           {"Context", "key"},
                           {"HitImage", "IMAGE_HINTHOLE"},
                           {"OverImage", "IMAGE_ARROW"},
                           {"ClickSound", Snd::SND_COMMON_CLICK},
                           {"Glimmering", "false"},
                           {"SnapItem", "true"},
                           {"ItemShiftX", "4.5"},
                           {"ItemShiftY", "-2"}});
    scene.Empty("struct", {{"name", "LampDef"},
                           {"Lay", "IMAGE_ARROW"},
                           {"Icon", "IMAGE_GUI_MOUSE1"},
                           {"Tex", "IMAGE_GUI_MOUSE2"},
                           {"PickSound", Snd::SND_COMMON_CLICK},
                           {"DropSound", Snd::SND_COMMON_MENUCLICK},
                           {"GatherSound", Snd::SND_COMMON_HO_FINISH},
                           {"Context", "lamp"},
                           {"Hint", "L#HINT_LAMP"},
                           {"Glimmering", "1"}});
    scene.Empty("struct", {{"name", "Spot"}, {"x", "12.5"}, {"y", "-3"}});
    // The same file is merged inside each of the three sections, here, in the library and in the
    // root, and MergedScene() has a section to match each.
    scene.Empty("merge", {{"scene", kMergedScene}});
    scene.Close();

    scene.Open("library");
    // This template has a child and its own place and scale, while the import in the root sets
    // transx to 10 against the 5 here. MergedScene() has a rival "Key" at 999.
    scene.Open("clip", {{"name", "Key"}, {"transx", "5"}, {"scale", "2"}});
    scene.Empty("clip", {{"name", "Tooth"}, {"transy", "1"}});
    scene.Close();
    // "Lamp", which the root imports below, is defined in this included file and not in the scene
    // itself, so that import depends on this line.
    scene.Empty("include", {{"name", kLibraryFile}});
    scene.Empty("merge", {{"scene", kMergedScene}});
    scene.Close();

    scene.Open("root");
    scene.Open("clip", {{"name", "Door"}, {"transx", "100"}, {"transy", "50"}, {"group", "101"}});
    scene.Empty("clip", {{"name", "Handle"}, {"transx", "10"}});
    scene.Close();
    scene.Empty("import", {{"id", "Key"}, {"name", "Key1"}, {"transx", "10"}});
    scene.Empty("import", {{"id", "Lamp"}, {"name", "Lamp1"}, {"transy", "20"}});
    scene.Empty("include", {{"name", kLibraryFile}});
    scene.Empty("merge", {{"scene", kMergedScene}});
    scene.Close();
    scene.Close();
    return scene;
}

// The outermost element is "library", not "scene", as this file is there to be included. "Lamp"
// has a child so that an import of it has something nested to bring along.
SceneWriter LibraryFile()
{
    SceneWriter library;
    library.Open("library");
    library.Open("clip", {{"name", "Lamp"}}).Empty("clip", {{"name", "Flame"}}).Close();
    library.Empty("clip", {{"name", "Chest"}});
    library.Close();
    return library;
}

// Root, library and variables, each with one name the structure scene has already.
SceneWriter MergedScene()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    Var(scene, "One", "3");
    Var(scene, "MergedVar", "merged");
    scene.Close();
    scene.Open("library");
    scene.Empty("clip", {{"name", "MergedTemplate"}});
    // The 999 here and on "Door" below is far from the structure scene's 5 and 100, so a test can
    // tell at once which of the two clips it got.
    scene.Empty("clip", {{"name", "Key"}, {"transx", "999"}});
    scene.Close();
    scene.Open("root");
    scene.Empty("clip", {{"name", "MergedRoot"}});
    scene.Empty("clip", {{"name", "Door"}, {"transx", "999"}});
    scene.Close();
    scene.Close();
    return scene;
}

// Variables and a skipped properties section, no root: the load fails and the variables stay.
SceneWriter PropertiesScene()
{
    SceneWriter scene;
    scene.Open("scene");
    // The section stands before the variables, so a reader has to get past it to reach PROPERTY.
    scene.Open("properties").Empty("Row", {{"Key", "ignored"}}).Close();
    scene.Open("variables");
    Var(scene, "PROPERTY", "7");
    scene.Close();
    scene.Close();
    return scene;
}

} // namespace

// The tag is written before the name is pushed, so its indent counts only the elements around it:
// "scene" gets no space, "variables" inside it one. Close() pops before it writes, which gives the
// end tag the same indent.
SceneWriter& SceneWriter::Open(const std::string& name, const Attributes& attributes)
{
    Tag(name, attributes, false);
    mOpen.push_back(name);
    return *this;
}

// Ends the innermost open element, so callers never name it. A call with nothing open writes no
// text and only records the error, which GetError() reports later; this lets calls be chained
// without a check after each.
SceneWriter& SceneWriter::Close()
{
    if (mOpen.empty()) {
        mError = "an element closed twice";
        return *this;
    }
    // A copy, not a reference, because pop_back() destroys the string that the end tag below still
    // needs.
    const std::string name = mOpen.back();
    mOpen.pop_back();
    mText += std::string(mOpen.size(), ' ') + "</" + name + ">\n";
    return *this;
}

// Leaves the list of open elements alone, so it must not be followed by a Close() of its own.
SceneWriter& SceneWriter::Empty(const std::string& name, const Attributes& attributes)
{
    Tag(name, attributes, true);
    return *this;
}

// Writes a start tag, or a whole element if empty is true. Values go in as given, so a caller must
// pass any ampersand or angle bracket already escaped. A double quote would end the value early;
// it is recorded as an error, and the line is still added, so the text is only good while
// GetError() is empty.
void SceneWriter::Tag(const std::string& name, const Attributes& attributes, bool empty)
{
    std::string line = std::string(mOpen.size(), ' ') + "<" + name;
    for (const auto& attribute : attributes) {
        if (attribute.second.find('"') != std::string::npos)
            mError = "a double quote in the value of " + attribute.first;
        line += " " + attribute.first + "=\"" + attribute.second + "\"";
    }
    mText += line + (empty ? "/>\n" : ">\n");
}

// Returns the text in whatever state it is, even with elements open, so ask GetError() first, as
// AddScene does.
std::string SceneWriter::Xml() const
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + mText;
}

// A recorded error comes before an unclosed element. Otherwise the innermost open one is named:
// after opening "scene" and "root" with no Close(), the answer is "element root left open".
std::string SceneWriter::GetError() const
{
    if (!mError.empty())
        return mError;
    return mOpen.empty() ? std::string() : "element " + mOpen.back() + " left open";
}

// Puts the name and place first and the extra attributes after them in their given order. The
// extras must not repeat name, transx or transy, since XML allows an attribute only once in an
// element.
SceneWriter::Attributes At(const std::string& name, int x, int y, SceneWriter::Attributes extra)
{
    SceneWriter::Attributes attributes = {
        {"name", name}, {"transx", std::to_string(x)}, {"transy", std::to_string(y)}};
    attributes.insert(attributes.end(), extra.begin(), extra.end());
    return attributes;
}

// Writes at the current depth, so it has to be called while "variables" is open.
void Var(SceneWriter& scene, const std::string& name, const std::string& value)
{
    scene.Empty("var", {{"name", name}, {"value", value}});
}

void AskedStartText(SceneWriter& scene, const std::string& textId)
{
    Var(scene, "LocationStartHint", textId);
    Var(scene, "mbMajorHintAutoShow", "false");
}

void Clip(SceneWriter& scene, const std::string& name, int x, int y)
{
    scene.Empty("clip", At(name, x, y));
}

// The writer's error is checked before anything else, so a broken scene neither reaches the
// archive nor adds to HitPictures(). The path is put before the reason, because the writer doesn't
// know which file it is building.
bool AddScene(DataFolder& out, Archive archive, const std::string& path, const SceneWriter& scene,
              std::string* error)
{
    if (!scene.GetError().empty())
        return Fail(error, path + ": " + scene.GetError());
    // The pictures the game's objects take their clicks over, for the check that each says what it is.
    const std::string xml = scene.Xml();
    // The opening quote is part of the search text, so a value begins right after a match: found
    // at 30, these 10 characters put the value at 40, and it runs to the next quote. Tag() always
    // writes that closing quote.
    const std::string hit = "HitImage=\"";
    // The archive is tested in the loop's condition, so scenes for other archives, the test pack
    // among them, add no pictures to the check.
    for (size_t at = xml.find(hit); archive == Archive::Main && at != std::string::npos; at = xml.find(hit, at + 1)) {
        const size_t begin = at + hit.size();
        HitPictures().insert(xml.substr(begin, xml.find('"', begin) - begin));
    }
    if (!out.AddText(archive, path, scene.Xml()))
        return Fail(error, out.GetError());
    return true;
}

// One set for the whole run, made on the first call and handed out by reference so that AddScene
// can add to it. It only grows here, and a picture used by several objects is held once. Read it
// after the scenes have been added, or it will be incomplete.
std::set<std::string>& HitPictures()
{
    static std::set<std::string> pictures;
    return pictures;
}

// The chain stops at the first scene that fails and leaves that scene's reason in error; files
// added before it stay in out.
bool AddScenes(DataFolder& out, std::string* error)
{
    return AddScene(out, Archive::Main, "properties/PointsMap.xml", PointsMap(), error) &&
           AddTrophiesScene(out, error) &&
           AddScene(out, Archive::Test, kStructureScene, StructureScene(), error) &&
           AddScene(out, Archive::Test, kLibraryFile, LibraryFile(), error) &&
           AddScene(out, Archive::Test, kMergedScene, MergedScene(), error) &&
           AddScene(out, Archive::Test, kPropertiesScene, PropertiesScene(), error);
}

} // namespace DataGen
} // namespace Mivo
