// The notebook's data. Layout of "properties\SceneNotebook.xml" on the 1024x768 screen: the book fills the screen;
// the left page holds the map, eight chapter pieces of 180 x 105 in two columns (centres x 200 and 390) and four
// rows (centres y 170, 285, 400, 515), chapter "n" at column (n - 1) % 2 and row (n - 1) / 2, each with its
// locations' 26 x 26 icons in a row 12 pixels below the piece's centre, spread over its middle 140 pixels; the
// sketch sits under the map at (290, 650). The right page holds the bookmarks at (650, 215) (notes) and (780, 215)
// (letters), the chapter title centred on (745, 270), the page text from (560, 310), 370 wide, the arrows at
// (600, 700) and (890, 700) with the page counter centred on (745, 690) between them. The map's bookmark label is
// at (200, 95); the exits sit in the upper and lower right corners.
#include "tools/qm-data/Notebook.h"

#include "tools/qm-data/Images.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"
#include "tools/qm-data/Sounds.h"
#include "game/core/SoundIds.h"
#include "game/locations/LocationDTexts.h"
#include "game/frontend/NotebookTexts.h"

#include <set>
#include <string>

namespace Mivo {
namespace DataGen {

const char* const kNotebookAtlas = "properties/atlases/Notebook_atlas.xml";
const char* const kNotebookTestManifest = "properties/test/NotebookTest_res.xml";
const char* const kNotebookBrokenScene = "properties/test/SceneNotebookBroken.xml";

namespace {

using Attributes = SceneWriter::Attributes;

const char* const kGroup = "Notebook";
const char* const kSceneFile = "properties/SceneNotebook.xml";
const char* const kTestGroup = "NotebookTest";
const char* const kSounds[] = {Snd::SND_COMMON_NOTEBOOK_PAGE};

struct sChapter {
    const char* mName;
    std::vector<const char*> mLocations;
};

// The game's chapters and their locations, as the application hands them to the notebook.
const std::vector<sChapter>& Chapters()
{
    static const std::vector<sChapter> chapters = {
        {"1", {"A", "B"}},
        {"2", {"C", "D1", "D2", "D3"}},
        {"3", {"E1", "E2", "E3", "E4", "E5"}},
        {"4", {"F", "G1", "G2"}},
        {"5", {"H1", "H2", "H3"}},
        {"6", {"I1", "I2", "I3"}},
        {"7", {"J", "K1", "K2", "K3"}},
        {"8", {"L"}},
    };
    return chapters;
}

// The chapters' names, as the notebook's texts give them, in chapter order.
const char* const kChapterTitles[] = {"The Harbour", "The Old Mill", "The Marsh", "The Orchard",
                                      "The Quarry",  "The Lighthouse", "The Abbey", "Quillmere"};

// The notes of the test pack that have sketches.
const char* const kSketchNotes[] = {"TEST_NOTE_1", "TEST_NOTE_3"};

constexpr int kPieceWidth = 180;
constexpr int kPieceHeight = 105;
constexpr int kIconSize = 26;

int PieceX(int chapter) { return 200 + ((chapter - 1) % 2) * 190; }
int PieceY(int chapter) { return 170 + ((chapter - 1) / 2) * 115; }

void Picture(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y, bool visible = true)
{
    Attributes extra = {{"Path", image}};
    if (!visible)
        extra.emplace_back("visible", "0");
    scene.Empty("Image", At(name, x, y, extra));
}

// A button area of the size; no click sound of its own (the page turn has its sound).
void ButtonDef(SceneWriter& scene, const std::string& name, int width, int height)
{
    scene.Empty("struct",
                {{"name", name}, {"Width", std::to_string(width)}, {"Height", std::to_string(height)}, {"ClickSound", ""}});
}

void Arrow(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y)
{
    scene.Open("clip", At(name, x, y));
    scene.Open("clip", At("ArrowClip", 0, 0));
    Picture(scene, "glow", "IMAGE_NOTE_ARROW_GLOW", 0, 0, false);
    Picture(scene, "image", image, 0, 0);
    scene.Close();
    scene.Close();
}

void Bookmark(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y)
{
    scene.Open("clip", At(name, x, y));
    Picture(scene, "image", image, 0, 0);
    // The label's top sits a little above the tab's middle.
    scene.Empty("clip", At("text", 0, -8));
    scene.Close();
}

// The broken copy lacks the piece of chapter "2" and the place of location "B".
void Map(SceneWriter& scene, bool broken)
{
    scene.Open("clip", At("Map", 0, 0));
    int chapter = 1;
    for (const sChapter& c : Chapters()) {
        const std::string piece = std::string("MAP_") + c.mName;
        if (broken && piece == "MAP_2") {
            ++chapter;
            continue;
        }
        Picture(scene, piece, "IMAGE_NOTE_" + piece, PieceX(chapter), PieceY(chapter), false);
        scene.Empty("InfFader", At(piece + "_GLOW", PieceX(chapter), PieceY(chapter),
                                   {{"Path", "IMAGE_NOTE_MAP_GLOW"},
                                    {"fFadeInTime", "0.8"},
                                    {"fFadeOutTime", "0.8"},
                                    {"fMinFade", "0"},
                                    {"fMaxFade", "1"},
                                    {"Looping", "true"},
                                    {"bAdditive", "1"},
                                    {"visible", "0"}}));
        ++chapter;
    }
    // The icons above every piece.
    chapter = 1;
    for (const sChapter& c : Chapters()) {
        const int count = static_cast<int>(c.mLocations.size());
        for (int i = 0; i < count; ++i) {
            const std::string id = c.mLocations[static_cast<size_t>(i)];
            if (broken && id == "B")
                continue;
            const int x = PieceX(chapter) - 70 + 140 * (2 * i + 1) / (2 * count);
            scene.Open("clip", At("ICON_" + id, x, PieceY(chapter) + 12));
            Picture(scene, "glow", "IMAGE_NOTE_ICON_GLOW", 0, 0, false);
            Picture(scene, "icon", "IMAGE_NOTE_ICON_" + id, 0, 0, false);
            scene.Close();
        }
        ++chapter;
    }
    scene.Close();
}

// The test pack's broken copy misses the text fade time, has two other tuning values that are no numbers, and
// lacks a chapter piece and a location's place on the map.
SceneWriter NotebookScene(bool broken)
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    if (!broken)
        Var(scene, "TextFadingTime", "0.3");
    Var(scene, "WaverScale", "4");
    Var(scene, "WaverSpeed", "12");
    Var(scene, "WaverDamping", "0");
    Var(scene, "BookmarkSlideTime", broken ? "fast" : "0.2");
    Var(scene, "MapFadeTime", broken ? "1.0s" : "1.0");
    ButtonDef(scene, "Exit2Def", 72, 56);
    ButtonDef(scene, "Exit3Def", 72, 56);
    ButtonDef(scene, "ArrowButtonDef", 64, 48);
    ButtonDef(scene, "BookmarkButtonDef", 110, 44);
    ButtonDef(scene, "MapButtonDef", kIconSize, kIconSize);
    scene.Close();

    scene.Open("root");
    Picture(scene, "Background", "IMAGE_NOTE_BACKGROUND", 512, 384);
    Map(scene, broken);
    scene.Empty("clip", At("Sketch", 290, 650));
    Bookmark(scene, "BookmarkMap", "IMAGE_NOTE_BOOKMARK_MAP", 200, 95);
    Bookmark(scene, "BookmarkNotes", "IMAGE_NOTE_BOOKMARK_NOTES", 650, 215);
    Bookmark(scene, "BookmarkLetters", "IMAGE_NOTE_BOOKMARK_LETTERS", 780, 215);
    scene.Empty("clip", At("ChapterNameText", 745, 270));
    scene.Empty("clip", At("Text", 560, 310));
    scene.Empty("clip", At("PageNrText", 745, 690));
    Arrow(scene, "ArrowLeft", "IMAGE_NOTE_ARROW_LEFT", 600, 700);
    Arrow(scene, "ArrowRight", "IMAGE_NOTE_ARROW_RIGHT", 890, 700);
    // The exits' pictures stand under their button areas.
    Picture(scene, "Exit3Picture", "IMAGE_NOTE_EXIT", 960, 50);
    Picture(scene, "Exit2Picture", "IMAGE_NOTE_EXIT", 960, 718);
    scene.Empty("clip", At("Exit3", 960, 50));
    scene.Empty("clip", At("Exit2", 960, 718));
    scene.Empty("clip", At("Picked", 0, 0));
    scene.Close();
    scene.Close();
    return scene;
}

// Whether the id is the text of a note the game writes into the notebook: a trace's or an observation's, or a
// line of a cutscene's letter.
bool IsNoteText(const std::string& id)
{
    static const char* const kOthers[] = {DTexts::kD1Trace1.mId, DTexts::kD2Observation1.mId,
                                          DTexts::kD2Observation2.mId};
    for (const char* other : kOthers)
        if (id == other)
            return true;
    if (id.find("NOTE") != std::string::npos && id.compare(0, 5, "NOTE_") != 0)
        return true;
    // "CUTSCENE<n>_TEXT<m>"
    const size_t text = id.find("_TEXT");
    const auto digits = [&id](size_t from, size_t to) {
        return to > from && id.find_first_not_of("0123456789", from) >= to;
    };
    return id.compare(0, 8, "CUTSCENE") == 0 && text != std::string::npos && digits(8, text) &&
           digits(text + 5, id.size());
}

// The texts of every note, from the localized files the locations wrote: the notebook shows the notes of the
// locations played before, and a game continued in a later location never loaded their files.
void AddNoteTexts(const DataFolder& out, PropertyRows& rows)
{
    std::set<std::string> taken;
    for (const DataFolder::File& file : out.GetFiles()) {
        if (file.mArchive != Archive::Localized || file.mPath.compare(0, 21, "properties/localized/") != 0)
            continue;
        for (auto& row : WorkbookRows(std::string(file.mData.begin(), file.mData.end())))
            if (IsNoteText(row.first) && taken.insert(row.first).second)
                rows.push_back(std::move(row));
    }
}

bool AddTexts(DataFolder& out, std::string* error)
{
    PropertyRows rows = TextRows(NotebookTexts::kNotebook);
    for (auto& row : TextRows(NotebookTexts::kLocationNames))
        rows.push_back(std::move(row));
    for (int i = 0; i < 8; ++i)
        rows.emplace_back("NOTE_CHAPTER_NAME_" + std::to_string(i + 1), kChapterTitles[i]);
    AddNoteTexts(out, rows);
    if (!out.AddText(Archive::Localized, "properties/localized/Notebook.xml", WorkbookXml("Notebook", rows)))
        return Fail(error, out.GetError());
    return true;
}

// The sketches of the test pack's notes, in a group of their own.
bool AddTestSketches(DataFolder& out, std::string* error)
{
    ManifestWriter manifest;
    manifest.BeginSection(kTestGroup);
    for (const char* note : kSketchNotes) {
        const std::string id = std::string("IMAGE_NOTE_SKETCH_") + note;
        const std::string path = std::string("images/test/notebook/Sketch_") + note;
        manifest.Add("Image", id, path);
        // Told apart by the colour of their ids: no player reads them, and words on a picture are the game's.
        if (!out.Add(Archive::Test, path + ".png", EncodePng(PaintButton(200, 120, Shape::Frame, id, ""))))
            return Fail(error, out.GetError());
    }
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    if (!out.AddText(Archive::Test, kNotebookTestManifest, manifest.Xml()))
        return Fail(error, out.GetError());
    return true;
}

} // namespace

std::string NotebookPieceTitle(const std::string& imageId)
{
    size_t chapter = 0;
    for (const sChapter& c : Chapters()) {
        if (imageId == std::string("IMAGE_NOTE_MAP_") + c.mName && chapter < std::size(kChapterTitles))
            return kChapterTitles[chapter];
        ++chapter;
    }
    return std::string();
}

std::vector<FrontDoorImage> NotebookImages()
{
    const std::string A = kNotebookAtlas;
    std::vector<FrontDoorImage> images = {
        {"IMAGE_NOTE_BACKGROUND", kGroup, "notebook/Background", 1024, 768, Shape::Rectangle, ""},
        {"IMAGE_NOTE_ARROW_LEFT", kGroup, "notebook/ArrowLeft", 64, 48, Shape::Arrow, A},
        {"IMAGE_NOTE_ARROW_RIGHT", kGroup, "notebook/ArrowRight", 64, 48, Shape::Arrow, A},
        {"IMAGE_NOTE_ARROW_GLOW", kGroup, "notebook/ArrowGlow", 84, 64, Shape::Ellipse, A},
        {"IMAGE_NOTE_BOOKMARK_NOTES", kGroup, "notebook/BookmarkNotes", 110, 44, Shape::Rectangle, A},
        {"IMAGE_NOTE_BOOKMARK_LETTERS", kGroup, "notebook/BookmarkLetters", 110, 44, Shape::Rectangle, A},
        {"IMAGE_NOTE_BOOKMARK_MAP", kGroup, "notebook/BookmarkMap", 110, 44, Shape::Rectangle, A},
        {"IMAGE_NOTE_MAP_GLOW", kGroup, "notebook/MapGlow", kPieceWidth + 20, kPieceHeight + 20, Shape::Ellipse, A},
        {"IMAGE_NOTE_ICON_GLOW", kGroup, "notebook/IconGlow", kIconSize + 12, kIconSize + 12, Shape::Ellipse, A},
        {"IMAGE_NOTE_EXIT", kGroup, "notebook/Exit", 72, 56, Shape::Diamond, A},
    };
    for (const sChapter& c : Chapters()) {
        images.push_back({std::string("IMAGE_NOTE_MAP_") + c.mName, kGroup, std::string("notebook/Map") + c.mName,
                          kPieceWidth, kPieceHeight, Shape::Rectangle, A});
        for (const char* id : c.mLocations)
            images.push_back({std::string("IMAGE_NOTE_ICON_") + id, kGroup, std::string("notebook/Icon") + id,
                              kIconSize, kIconSize, Shape::Rectangle, A});
    }
    return images;
}

bool AddNotebookSounds(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    manifest.BeginSection("CommonGame1", "sounds");
    for (const char* id : kSounds)
        if (!AddToneSound(out, manifest, Archive::Main, "sounds", id, 0.25, error))
            return false;
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    return true;
}

bool AddNotebookFiles(DataFolder& out, std::string* error)
{
    return AddTexts(out, error) && AddScene(out, Archive::Main, kSceneFile, NotebookScene(false), error) &&
           AddScene(out, Archive::Test, kNotebookBrokenScene, NotebookScene(true), error) &&
           AddTestSketches(out, error);
}

} // namespace DataGen
} // namespace Mivo
