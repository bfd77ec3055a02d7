// The camp's data. Every object has a labelled picture of its size under its clip's place; the opened chest,
// the opened casket and the opened shed doors lie hidden over the closed ones; the birds wait at the top edge.
#include "tools/qm-data/Camp.h"

#include "tools/qm-data/Atlases.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/PixelFont.h"
#include "tools/qm-data/Scenes.h"
#include "tools/qm-data/Sounds.h"
#include "game/core/SoundIds.h"
#include "game/locations/LocationATexts.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace Mivo {
namespace DataGen {

namespace {

using namespace CampData;
using Attributes = SceneWriter::Attributes;

const char* const kGroup = "CampGame";
const char* const kAtlas = "properties/atlases/Location_A_atlas.xml";
const char* const kTextureFolder = "properties/atlases/textures";
const char* const kImageFolder = "images/locations/a";
const char* const kHOScene = "properties/SceneA_HO.xml";
const char* const kCriticalScene = "properties/CryticMoments/A.xml";
const char* const kTexts = "properties/localized/A.xml";

// The scene's strings: the variable and its text (the id is "A_" and the variable in capitals).
const std::pair<const char*, const char*> kStrings[] = {
    {"EmptyTentHint", "The tent is empty. Where did everybody go?"},
    {"SignHint2", "The footprints lead into the jungle."},
    {"PathDenseHint", "The footprints vanish in the thicket."},
    {"NeedTorchWarning", "It is too dark in the jungle. I need some light."},
    {"Observation1", "These walls are older than anything in the valley."},
    {"Observation2", "The statues face the jungle, as if they guard a way."},
    {"Observation3", "The same sign is painted on every shard."},
    {"OpenedChestContext", "The chest is open."},
    {"ChestWarning2", "The machete will not open this lock."},
    {"ChestOpenedWarning", "The chest is already open."},
    {"KeyNotFit", "This key does not fit."},
    {"CasketWarningA", "Breaking it would ruin it."},
    {"CasketWarningB", "The casket is open already."},
    {"CasketOpenedWarning", "The casket is open already."},
    {"CasketKeyWarning", "The casket has no keyhole."},
    {"CasketKey2Warning", "This key belongs somewhere else."},
    {"ShedWarning1", "The door is too strong for a machete."},
    {"OpenedShedHint", "The shed is open."},
    {"PathCleared", "The way into the jungle is free."},
    {"PathCleared2", "The way is free. Those footprints lead this way."},
    {"FuriedWarning", "No need to cut that."},
    {"BottleWarning", "No need to break the bottle."},
    {"RelicsWarning", "These relics must not be damaged."},
    {"ChestWarning", "The machete will not open this chest."},
    {"DefaultCantUse", "That does not help here."},
};

// The scene strings that name texts of the tutorial's file.
const std::pair<const char*, const char*> kTutorialStrings[] = {
    {"TutorialHint1", ATexts::kChestLesson.mId},
    {"TutorialHint2", ATexts::kExcavationsLesson.mId},
    {"TutorialHint9", ATexts::kNotebookLesson.mId},
};

// The dig site's finds: label, picture.
const std::pair<const char*, const char*> kFinds[] = {
    {"Trowel", "IMAGE_A_HO_TROWEL"}, {"Brush", "IMAGE_A_HO_BRUSH"}, {"Coin", "IMAGE_A_HO_COIN"},
    {"Bone", "IMAGE_A_HO_BONE"},     {"Mask", "IMAGE_A_HO_MASK"},   {"Pot", "IMAGE_A_HO_POT"},
};

const char* const kSounds[] = {
    Snd::SND_COMMON_CHEST_TRY,  Snd::SND_COMMON_CHEST_OPEN_01, Snd::SND_COMMON_CHEST_OPEN_02,
    Snd::SND_COMMON_WRONG_KEY,  Snd::SND_COMMON_BAD_KEY,       Snd::SND_COMMON_SHED_OPEN,
    Snd::SND_COMMON_TORCH_GET,  Snd::SND_COMMON_BUSH_CUT_01,   Snd::SND_COMMON_TREES_01,
    Snd::SND_COMMON_TREES_02,   Snd::SND_COMMON_TREES_03,      Snd::SND_COMMON_ANIMAL_01,
    Snd::SND_COMMON_ANIMAL_02,  Snd::SND_COMMON_ANIMAL_03,     Snd::SND_COMMON_BIRD_01,
    Snd::SND_COMMON_BIRD_02,    Snd::SND_COMMON_BIRD_03,       Snd::SND_COMMON_MACRO_PTR,
};

std::string StringId(const std::string& variable)
{
    return "A_" + Upper(variable);
}

// The object's part of its picture and description ids; the tent's chest and the locked Chest differ in case
// only.
std::string ObjectKey(const std::string& object)
{
    return object == "chest" ? "TENT_CHEST" : Upper(object);
}

std::string PictureId(const std::string& object)
{
    return "IMAGE_A_" + ObjectKey(object);
}

// What a player reads on each object: the word its description uses.
std::string ObjectWords(const std::string& object)
{
    static const std::pair<const char*, const char*> kWords[] = {
        {"path", "Jungle"},        {"traces", "Footprints"},  {"tents", "Tents"},        {"shed", "Shed"},
        {"cloths", "Clothes"},     {"table", "Table"},        {"chest", "Travel chest"}, {"bottle", "Bottle"},
        {"casket", "Casket"},      {"wallRuins", "Old wall"}, {"ruins", "Ruins"},        {"statues2", "Statue"},
        {"statues3", "Statue"},    {"ceramics", "Pottery"},   {"spade", "Spade"},        {"spatula1", "Spatula"},
        {"spatula2", "Spatula"},   {"smallbrush", "Brush"},   {"largebrush", "Brush"},   {"Chest", "Chest"},
        {"Excavations", "Excavations"},
    };
    for (const auto& [name, words] : kWords)
        if (object == name)
            return words;
    return object;
}

// The items' words, as their hints and the search list say them.
const std::pair<const char*, const char*> kItemWords[] = {
    {"IMAGE_A_CHESTKEY", "Chest key"}, {"IMAGE_A_SHEDKEY", "Shed key"}, {"IMAGE_A_MACHETE", "Machete"}};

// An opened picture lies centred over its closed thing, shorter by a line of words (and a row between) at top and
// bottom: the closed thing's words along its top stay in sight. The shed's wide band writes them at scale 2. Its
// own words go along its foot, apart from the closed thing's ("Chest" right above "Open chest" read as one).
constexpr int OpenedShorter(int scale)
{
    return 2 * (PixelFont::kCellHeight * scale + 1);
}

// The jungle held over the path stands below the band of the path's words (a quarter of its height), which stay
// in sight.
constexpr sRowPlace kPath = kObjects[0];
static_assert(kPath.mRow == ARows::Path, "the path's place");
constexpr int kJungleHeight = kPath.mHeight - kPath.mHeight / 4;
constexpr int kJungleY = kPath.mY + kPath.mHeight / 8;

std::vector<LabelledPicture> Pictures()
{
    std::vector<LabelledPicture> pictures = {
        {"IMAGE_A_BACKGROUND", 1024, 768, kBackground, true, "Background", "Camp"},
        {"IMAGE_A_HO_BACKGROUND", 1024, 768, kHOBackground, true, "HOBackground", "Excavations"},
        {"IMAGE_A_CRITICAL", 600, 300, 0xFF302820u, true, "Critical", "Shed"},
        {"IMAGE_A_BOX_OPENED", 110, 80 - OpenedShorter(1), 0xFFE0A050u, false, "BoxOpened", "Open chest", true},
        {"IMAGE_A_DOORS_OPENED", 160, 180 - OpenedShorter(2), 0xFF202020u, false, "DoorsOpened", "Open shed", true},
        {"IMAGE_A_CASKET_OPENED", 70, 50 - OpenedShorter(1), 0xFFA070E0u, false, "CasketOpened", "Open casket", true},
        {"IMAGE_A_JUNGLE", kPath.mWidth, kJungleHeight, 0xFF80C060u, false, "Jungle", "Jungle"},
        {"IMAGE_A_BIRDS", 60, 30, 0xFF202830u, false, "Birds", "Birds"},
        {"IMAGE_A_PTR_UP", 64, 104, 0xFFC08040u, false, "PtrUp", "Look"},
        {"IMAGE_A_PTR_UP_OVER", 64, 104, 0xFFF0C080u, false, "PtrUpOver", "Look"},
        {"IMAGE_A_PTR_SIDE", 104, 64, 0xFFC08040u, false, "PtrSide", "Look"},
        {"IMAGE_A_PTR_SIDE_OVER", 104, 64, 0xFFF0C080u, false, "PtrSideOver", "Look"},
        {"IMAGE_A_ARROW_L", 64, 64, 0xFF40A0C0u, false, "ArrowL", "Way on"},
        {"IMAGE_A_ARROW_L_OVER", 64, 64, 0xFF80E0F0u, false, "ArrowLOver", "Way on"},
        {"IMAGE_A_GLOW", 64, 64, 0xFFFFFFFFu, false, "Glow", "Held"},
    };
    for (const sRowPlace& place : kObjects) {
        const std::string name = RowOf(place).mName;
        const uint32_t colour = name == "Chest"         ? kChest
                                : name == "casket"      ? kCasket
                                : name == "Excavations" ? kExcavations
                                                        : ColourFor(name);
        // The excavations lie right of and below the screen's middle: their lesson's arrow comes from the upper
        // left, over the top of their picture, so their words go along its bottom.
        pictures.push_back({PictureId(name), place.mWidth, place.mHeight, colour, false, "Obj_" + ObjectKey(name),
                            ObjectWords(name), name == "Excavations"});
    }
    for (const auto& [item, words] : kItemWords) {
        const std::string id = item;
        const std::string file = id.substr(std::string("IMAGE_A_").size());
        pictures.push_back({id, 56, 24, ColourFor(id), false, file, words});
        const uint32_t icon = id == "IMAGE_A_CHESTKEY" ? kChestKeyIcon : ColourFor(id + "_ICON");
        pictures.push_back({id + "_ICON", 48, 48, icon, false, file + "Icon", words});
        pictures.push_back({id + "_TEX", 56, 24, ColourFor(id + "_TEX"), false, file + "Tex", words});
    }
    for (const auto& find : kFinds) {
        const std::string id = find.second;
        const std::string file = id.substr(std::string("IMAGE_A_").size());
        pictures.push_back({id, 48, 40, ColourFor(id), false, file, find.first});
        pictures.push_back({id + "_ICON", 48, 48, ColourFor(id + "_ICON"), false, file + "Icon", find.first});
        pictures.push_back({id + "_TEX", 48, 40, ColourFor(id + "_TEX"), false, file + "Tex", find.first});
    }
    return pictures;
}

SceneWriter CampScene()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    for (const sRowPlace& place : kObjects)
        scene.Empty("struct", {{"name", RowOf(place).mDef},
                               {"Width", std::to_string(place.mWidth)},
                               {"Height", std::to_string(place.mHeight)},
                               {"Hint", "A_DESC_" + ObjectKey(RowOf(place).mName)},
                               // Found by the picture the camp draws in its place.
                               {"HitImage", PictureId(RowOf(place).mName)}});
    ClickItemDef(scene, ARows::kChestKey.mDef, "IMAGE_A_CHESTKEY");
    ClickItemDef(scene, ARows::kShedKey.mDef, "IMAGE_A_SHEDKEY");
    ClickItemDef(scene, ItemRows::kMachete.mDef, "IMAGE_A_MACHETE");
    for (const auto& text : kStrings)
        Var(scene, text.first, StringId(text.first));
    for (const auto& text : kTutorialStrings)
        Var(scene, text.first, text.second);
    Var(scene, "_root.M1.Dir", "0");
    // Shown on the first entry; its close starts a new profile's tutorial.
    Var(scene, "LocationStartHint", ATexts::kStart.mId);
    scene.Close();

    LocationLibrary(scene, "IMAGE_A_GLOW", "IMAGE_A_PTR_UP", "IMAGE_A_PTR_SIDE", {{"ArrowL", "IMAGE_A_ARROW_L"}});

    scene.Open("root");
    PlacedImage(scene, "Background", "IMAGE_A_BACKGROUND", 512, 384);
    for (const char* birds : {"birdsL", "birdsR", "birdsU"}) {
        const int x = std::string(birds) == "birdsL" ? 650 : std::string(birds) == "birdsR" ? 200 : 450;
        scene.Open("clip", At(birds, x, 40));
        PlacedImage(scene, "Picture", "IMAGE_A_BIRDS", 0, 0);
        scene.Close();
    }
    // Each row under the clip its parent path names.
    for (const char* parent : {"tent", "dig", "chests", ""}) {
        const bool own = *parent != '\0';
        const std::string path = own ? std::string("_root.") + parent : std::string("_root");
        if (own)
            scene.Open("clip", At(parent, 0, 0));
        for (const sRowPlace& place : kObjects) {
            const sSceneRow& row = RowOf(place);
            if (path != row.mParent)
                continue;
            PlacedImage(scene, std::string(row.mName) + "Picture", PictureId(row.mName), place.mX, place.mY);
            Clip(scene, row.mName, place.mX, place.mY);
        }
        if (own)
            scene.Close();
    }
    // The opened pictures over the closed ones, hidden until the story opens them.
    PlacedImage(scene, "BoxOpened", "IMAGE_A_BOX_OPENED", 250, 420, false);
    PlacedImage(scene, "DoorsOpened", "IMAGE_A_DOORS_OPENED", 620, 180, false);
    PlacedImage(scene, "casket", "IMAGE_A_CASKET_OPENED", 560, 330, false);
    scene.Empty("InfFader", At("Jungle", kPath.mX, kJungleY,
                               {{"Path", "IMAGE_A_JUNGLE"},
                                {"fFadeInTime", "0.5"},
                                {"fFadeOutTime", "0.5"},
                                {"Looping", "false"},
                                // Held over the path until the machete starts it: then it fades out once.
                                {"bFadeInFirst", "false"},
                                {"Paused", "true"}}));
    scene.Open("clip", At("TorchClip", 620, 120));
    scene.Empty("particle", At("TorchParticle", 0, 0, {{"Path", "PARTICLE_A_TORCH"}, {"visible", "0"}}));
    scene.Close();
    Clip(scene, "M1", kPointerX, kPointerY);
    Clip(scene, "MacroB", kArrowX, kArrowY);
    // The items lying about, the gears a used item leaves, the HUD's bars, the inventory strip on them, the
    // carried item over everything.
    Clip(scene, "Items", 0, 0);
    Clip(scene, "Gears", 0, 0);
    Clip(scene, "Menu", 0, 0);
    Clip(scene, "Inventory", kInventoryX, kInventoryY);
    Clip(scene, "Picked", 0, 0);
    scene.Close();
    scene.Close();
    return scene;
}

PropertyRows CampTexts()
{
    PropertyRows rows;
    for (const auto& text : kStrings)
        rows.emplace_back(StringId(text.first), text.second);
    for (const sRowPlace& place : kObjects)
        rows.emplace_back("A_DESC_" + ObjectKey(RowOf(place).mName), place.mHint);
    for (const auto& row : TextRows(ATexts::kA))
        rows.push_back(row);
    for (const auto& find : kFinds)
        rows.emplace_back("A_HO_" + Upper(find.first), find.first);
    return rows;
}

} // namespace

PropertyRows CampTutorialTexts()
{
    return TextRows(ATexts::kTutorial);
}

bool AddCampSounds(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    manifest.BeginSection("CommonGame1", "sounds");
    for (const char* id : kSounds)
        if (!AddToneSound(out, manifest, Archive::Main, "sounds", id, 0.25, error))
            return false;
    return manifest.GetError().empty() || Fail(error, manifest.GetError());
}

bool AddCampData(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    std::vector<std::string> names;
    for (const sSceneRow& row : ARows::kA)
        names.push_back(row.mName);
    NoteRowNames('A', names);
    manifest.BeginSection(kGroup, kImageFolder);
    AtlasBuilder atlas(kAtlas, kTextureFolder, 1024, 1024);
    if (!AddLabelledPictures(manifest, out, atlas, kImageFolder, Pictures(), error))
        return false;
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    if (!atlas.Write(out, Archive::Main, error))
        return false;
    if (!out.AddText(Archive::Localized, kTexts, WorkbookXml("A", CampTexts())))
        return Fail(error, out.GetError());
    return AddScene(out, Archive::Main, ARows::kSceneFiles[0], CampScene(), error) &&
           AddScene(out, Archive::Main, kHOScene, SearchScene("A", {std::begin(kFinds), std::end(kFinds)}, 150, 250, 120), error) &&
           AddScene(out, Archive::Main, kCriticalScene, CriticalMomentScene("A"), error);
}

} // namespace DataGen
} // namespace Mivo
