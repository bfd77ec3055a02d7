// The temple entrance's data. Every object has a labelled picture of its size under its clip's place; the
// broken trunk, the snakes' finished sockets and the sign poles lie hidden until the story shows them; the
// glows are faders that wait hidden for their start.
#include "tools/qm-data/TempleEntrance.h"

#include "tools/qm-data/Atlases.h"
#include "tools/qm-data/Hud.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"
#include "tools/qm-data/Sounds.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace Mivo {
namespace DataGen {

namespace {

using namespace TempleEntranceData;
using Attributes = SceneWriter::Attributes;

const char* const kGroup = "EntranceGame";
const char* const kAtlas = "properties/atlases/Location_B_atlas.xml";
const char* const kTextureFolder = "properties/atlases/textures";
const char* const kImageFolder = "images/locations/b";
const char* const kSoundFolder = "sounds/b";
const char* const kScene = "properties/SceneB.xml";
const char* const kHOScene = "properties/SceneB_HO.xml";
const char* const kCriticalScene = "properties/CryticMoments/B.xml";
const char* const kTexts = "properties/localized/B.xml";

// The definition of each object of kObjects, in its order, and its description.
struct sObjectData {
    const char* mDef;
    const char* mDescription;
};

const sObjectData kObjectData[] = {
    {"GateButtDef", "A heavy stone gate. Four empty eyes stare above it."},
    {"Snake1Def", "A stone snake. It misses a tooth."},
    {"Snake2Def", "A stone snake. A scale is missing from its neck."},
    {"ToothPlaceDef", "An empty socket in the snake's jaw."},
    {"ScaleDef", "A gap where a scale should be."},
    {"StoneLockerDef", "A small locker of stone, its wall cracked."},
    {"ChildrenTraceDef", "Small footprints in the dust."},
    {"TrunkDef", "An old hollow tree trunk."},
    {"SmallStatDef", "A small statue on a stone slab."},
    {"EyeGDef", "The green eye of the gate."},
    {"EyeBDef", "The blue eye of the gate."},
    {"EyeODef", "The orange eye of the gate."},
    {"EyeWDef", "The white eye of the gate."},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {"StoneSymbol3Def", "A sign carved in stone."},
    {"StoneSymbol4Def", "A sign carved in stone."},
};
static_assert(sizeof(kObjectData) / sizeof(kObjectData[0]) == sizeof(kObjects) / sizeof(kObjects[0]),
              "one definition per object");

// The nine items: name, definition, picture stem, colour of the picture.
struct sItemData {
    const char* mName;
    const char* mDef;
    const char* mPicture;
    uint32_t mColour;
};

const sItemData kItemData[] = {
    {"BlCrys", "BlCrysDef", "IMAGE_B_BLCRYS", kBlueCrystal},
    {"StoneL", "StoneLDef", "IMAGE_B_STONEL", 0xFF808890u},
    {"Rock", "RockDef", "IMAGE_B_ROCK", 0xFF605040u},
    {"Stick", "StickDef", "IMAGE_B_STICK", 0xFF9A6A30u},
    {"Machete", "MacheteDef", "IMAGE_B_MACHETE", 0xFFB0B0C0u},
    {"WhCrys", "WhCrysDef", "IMAGE_B_WHCRYS", kWhiteCrystal},
    {"OrCrys", "OrCrysDef", "IMAGE_B_ORCRYS", kOrangeCrystal},
    {"GreenCrys", "GreenCrysDef", "IMAGE_B_GREENCRYS", kGreenCrystal},
    {"StoneK", "StoneKDef", "IMAGE_B_STONEK", 0xFFA0A090u},
};

// The scene's strings: the variable and its text (the id is "B_" and the variable in capitals).
const std::pair<const char*, const char*> kStrings[] = {
    {"Holehint2", "The wall is broken. Something glitters inside."},
    {"CristalsIncorect", "The eyes are full, but the gate does not move. Some crystals are in the wrong eyes."},
    {"ChildrenTrace", "Small footprints. The children came this way."},
    {"TutorialHint6", "A trace went into your notebook. Click the notebook to read it."},
};

// Texts named by id: the note, the search, the gate's context, the critical moment.
const std::pair<const char*, const char*> kNamedTexts[] = {
    {"B_S_CHILDREN_TRACE_NOTE", "The children walked into the temple."},
    {"B_HO_START", "Search the rubble by the gate."},
    {"B_ENTER", "Enter the temple"},
    {"B_CRITICAL_MOMENT", "The four eyes glow: the gate answers."},
};

// The rubble's finds: label, picture.
const std::pair<const char*, const char*> kFinds[] = {
    {"Skull", "IMAGE_B_HO_SKULL"}, {"Feather", "IMAGE_B_HO_FEATHER"}, {"Amulet", "IMAGE_B_HO_AMULET"},
    {"Arrow", "IMAGE_B_HO_ARROW"}, {"Bowl", "IMAGE_B_HO_BOWL"},       {"Idol", "IMAGE_B_HO_IDOL"},
};

const char* const kSounds[] = {
    // The gate's rising sound is a common one.
    "SOUND_STONE_MOVE",          "SOUND_STONE_MOVE_END", "SOUND_WOOD",
    "SOUND_WALL_EXPLO",          "SND_COMMON_SNAKE_TOOTH_IN", "SND_COMMON_SNAKE_SCALE_IN",
    "SOUND_BIRD_1",              "SOUND_BIRD_2",              "SOUND_BIRD_3",         "SOUND_ANIMAL_1",
};

// B's particle ids over the common descriptions.
const std::pair<const char*, const char*> kParticles[] = {
    {"PARTICLE_ENTRANCE_SIGN_SPARKLE", "particles/JewelSparkle.psi"},
    {"PARTICLE_ENTRANCE_CRYS_BAD", "particles/CommonTrace.psi"},
};

// The three glows of each snake and eye and the gate, all hidden until started.
struct sGlow {
    const char* mName;
    int mX;
    int mY;
    int mWidth;
    int mHeight;
    bool mLooping;
};

const sGlow kGlows[] = {
    {"ToothGlow", 250, 250, 50, 50, false}, {"ScaleGlow", 774, 250, 50, 50, false},
    {"EyeGGlow", 410, 110, 64, 64, true},   {"EyeBGlow", 478, 110, 64, 64, true},
    {"EyeOGlow", 546, 110, 64, 64, true},   {"EyeWGlow", 614, 110, 64, 64, true},
    {"ChildrenTraceImg", 250, 620, 60, 40, false},
};

std::string StringId(const std::string& variable)
{
    return "B_" + Upper(variable);
}

std::string PictureId(const std::string& object)
{
    return "IMAGE_B_" + Upper(object);
}

// The gate, the trunk, the locker, the trace and the signs show pictures of their own, or none.
bool HasObjectPicture(const std::string& name)
{
    return name != "GateButt" && name != "ChildrenTrace" && name != "UseTrunk_ShowOrCrystal" &&
           name != "StoneLocker" && name.rfind("StoneSymbol_", 0) != 0;
}

std::vector<LabelledPicture> Pictures()
{
    std::vector<LabelledPicture> pictures = {
        {"IMAGE_B_BACKGROUND", 1024, 768, kBackground, true, "Background"},
        {"IMAGE_B_HO_BACKGROUND", 1024, 768, 0xFF5A4A38u, true, "HOBackground"},
        {"IMAGE_B_CRITICAL", 600, 300, 0xFF302820u, false, "Critical"},
        {"IMAGE_B_GATE", 180, 220, kGate, false, "Gate"},
        {"IMAGE_B_GATE_GLOW", 180, 220, kGateGlow, false, "GateGlow"},
        {"IMAGE_B_SLIDERS_PANEL", 120, 90, 0xFF504030u, false, "SlidersPanel"},
        {"IMAGE_B_STATUE", 60, 90, 0xFF8A8070u, false, "Statue"},
        {"IMAGE_B_TREETRUNK_1", 120, 80, 0xFF6A4020u, false, "TreeTrunk1"},
        {"IMAGE_B_TREETRUNK_2", 120, 80, 0xFF4A2A10u, false, "TreeTrunk2"},
        {"IMAGE_B_TEMPLE_HOLE", 100, 90, 0xFF706860u, false, "TempleHole"},
        {"IMAGE_B_SIGN_POLE", 30, 100, 0xFFC0A060u, false, "SignPole"},
        {"IMAGE_B_SNAKE_TOOTH_OK", 40, 40, 0xFFE0E0D0u, false, "SnakeToothOK"},
        {"IMAGE_B_SNAKE_SCALE_OK", 40, 40, 0xFF70A070u, false, "SnakeScaleOK"},
        {"IMAGE_B_GLOW", 64, 64, 0xFFFFFFE0u, false, "Glow"},
        {"IMAGE_B_TRACE", 60, 40, 0xFF302010u, false, "Trace"},
        {"IMAGE_ENTERANCE_SNAKE_1_EYES_ON", 60, 20, 0xFFFF3020u, false, "Snake1EyesOn"},
        {"IMAGE_ENTERANCE_SNAKE_2_EYES_ON", 60, 20, 0xFFFF3020u, false, "Snake2EyesOn"},
        {"IMAGE_B_PTR_UP", 64, 104, 0xFFC08040u, false, "PtrUp"},
        {"IMAGE_B_PTR_UP_OVER", 64, 104, 0xFFF0C080u, false, "PtrUpOver"},
        {"IMAGE_B_PTR_SIDE", 104, 64, 0xFFC08040u, false, "PtrSide"},
        {"IMAGE_B_PTR_SIDE_OVER", 104, 64, 0xFFF0C080u, false, "PtrSideOver"},
        {"IMAGE_B_ARROW_L", 64, 64, 0xFF40A0C0u, false, "ArrowL"},
        {"IMAGE_B_ARROW_L_OVER", 64, 64, 0xFF80E0F0u, false, "ArrowLOver"},
    };
    for (size_t i = 0; i < sizeof(kObjects) / sizeof(kObjects[0]); ++i) {
        const std::string name = kObjects[i].mName;
        if (!HasObjectPicture(name))
            continue;
        // The eyes are dark hollows.
        const uint32_t colour = name.rfind("Eye_", 0) == 0 ? 0xFF181818u : ColourFor(name);
        pictures.push_back({PictureId(name), kObjects[i].mWidth, kObjects[i].mHeight, colour, false, "Obj_" + name});
    }
    for (const sItemData& item : kItemData) {
        const std::string id = item.mPicture;
        const std::string file = id.substr(std::string("IMAGE_B_").size());
        pictures.push_back({id, 40, 40, item.mColour, false, file});
        pictures.push_back({id + "_ICON", 48, 48, item.mColour, false, file + "Icon"});
        pictures.push_back({id + "_TEX", 40, 40, item.mColour, false, file + "Tex"});
    }
    for (const auto& find : kFinds) {
        const std::string id = find.second;
        const std::string file = id.substr(std::string("IMAGE_B_").size());
        pictures.push_back({id, 48, 40, ColourFor(id), false, file});
        pictures.push_back({id + "_ICON", 48, 48, ColourFor(id + "_ICON"), false, file + "Icon"});
        pictures.push_back({id + "_TEX", 48, 40, ColourFor(id + "_TEX"), false, file + "Tex"});
    }
    return pictures;
}

// A fader that waits, hidden, for its start.
void Fader(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y, bool looping)
{
    scene.Empty("InfFader", At(name, x, y,
                               {{"Path", image},
                                {"visible", "0"},
                                {"fFadeInTime", "0.5"},
                                {"fFadeOutTime", "0.5"},
                                {"fWaitTimeHigh", looping ? "0" : "1"},
                                {"Looping", looping ? "true" : "false"}}));
}

const sPlace& Place(const std::string& name)
{
    for (const sPlace& place : kObjects)
        if (name == place.mName)
            return place;
    return kObjects[0];
}

SceneWriter EntranceScene()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    for (size_t i = 0; i < sizeof(kObjects) / sizeof(kObjects[0]); ++i) {
        if (kObjectData[i].mDef == nullptr)
            continue;
        scene.Empty("struct", {{"name", kObjectData[i].mDef},
                               {"Width", std::to_string(kObjects[i].mWidth)},
                               {"Height", std::to_string(kObjects[i].mHeight)},
                               {"Hint", "B_DESC_" + Upper(kObjects[i].mName)}});
    }
    for (const sItemData& item : kItemData)
        ClickItemDef(scene, item.mDef, item.mPicture);
    for (const auto& text : kStrings)
        Var(scene, text.first, StringId(text.first));
    Var(scene, "_root.GateMinigamepointer.Dir", "0");
    // Coming back from the search, or being built, plays no walking sound.
    Var(scene, "mbNoWalkSnd", "true");
    scene.Close();

    LocationLibrary(scene, "IMAGE_B_GLOW", "IMAGE_B_PTR_UP", "IMAGE_B_PTR_SIDE", {{"ArrowL", "IMAGE_B_ARROW_L"}});

    scene.Open("root");
    PlacedImage(scene, "Background", "IMAGE_B_BACKGROUND", 512, 384);
    // The sliders' panel behind the gate: the gate rises off it, then it rises itself.
    const sPlace& gate = Place("GateButt");
    PlacedImage(scene, "sliders", "IMAGE_B_SLIDERS_PANEL", gate.mX, gate.mY + 40);
    scene.Open("clip", At("Gate", gate.mX, gate.mY));
    PlacedImage(scene, "Picture", "IMAGE_B_GATE", 0, 0);
    Fader(scene, "GateGlow", "IMAGE_B_GATE_GLOW", 0, 0, true);
    scene.Close();
    PlacedImage(scene, "TreeTrunk_1", "IMAGE_B_TREETRUNK_1", Place("UseTrunk_ShowOrCrystal").mX,
                Place("UseTrunk_ShowOrCrystal").mY);
    PlacedImage(scene, "TreeTrunk_2", "IMAGE_B_TREETRUNK_2", Place("UseTrunk_ShowOrCrystal").mX,
                Place("UseTrunk_ShowOrCrystal").mY, false);
    PlacedImage(scene, "Temple_Hole", "IMAGE_B_TEMPLE_HOLE", Place("StoneLocker").mX, Place("StoneLocker").mY);
    for (int i = 1; i <= 4; ++i) {
        const sPlace& symbol = Place("StoneSymbol_" + std::to_string(i));
        PlacedImage(scene, "Sign_Pole_" + std::to_string(i), "IMAGE_B_SIGN_POLE", symbol.mX, symbol.mY - 60, false);
        Clip(scene, "Sign_Particle_" + std::to_string(i), symbol.mX, symbol.mY - 60);
    }
    // Every object's picture under its clip; the statue's picture is its own clip, so that it slides.
    for (const sPlace& place : kObjects) {
        const std::string name = place.mName;
        if (name == "UseStatue_ShowTooth")
            PlacedImage(scene, "Statue", PictureId(name), place.mX, place.mY);
        else if (HasObjectPicture(name))
            PlacedImage(scene, name + "Picture", PictureId(name), place.mX, place.mY);
        Clip(scene, name, place.mX, place.mY);
    }
    PlacedImage(scene, "SnakeToothOK", "IMAGE_B_SNAKE_TOOTH_OK", Place("Tooth_Place").mX, Place("Tooth_Place").mY, false);
    PlacedImage(scene, "SnakeScaleOK", "IMAGE_B_SNAKE_SCALE_OK", Place("Scale").mX, Place("Scale").mY, false);
    Clip(scene, "Snake_1_Eyes_Fader", Place("Snake_1").mX, Place("Snake_1").mY - 70);
    Clip(scene, "Snake_2_Eyes_Fader", Place("Snake_2").mX, Place("Snake_2").mY - 70);
    for (const sGlow& glow : kGlows)
        Fader(scene, glow.mName, std::string(glow.mName) == "ChildrenTraceImg" ? "IMAGE_B_TRACE" : "IMAGE_B_GLOW",
              glow.mX, glow.mY, glow.mLooping);
    for (const sPlace& item : kItems)
        Clip(scene, item.mName, item.mX, item.mY);
    Clip(scene, "GateMinigamepointer", gate.mX, gate.mY - 150);
    Clip(scene, "MacroC", gate.mX, gate.mY - 60);
    Clip(scene, "FlyingBat", 0, 0);
    // The items lying about, the gears a used item leaves, the HUD's bars, the inventory strip on them, the
    // carried item over everything.
    Clip(scene, "EnteranceGameItems", 0, 0);
    Clip(scene, "Gears", 0, 0);
    Clip(scene, "Menu", 0, 0);
    Clip(scene, "EnteranceGameInventory", kInventoryX, kInventoryY);
    Clip(scene, "Picked", 0, 0);
    scene.Close();
    scene.Close();
    return scene;
}

PropertyRows EntranceTexts()
{
    PropertyRows rows;
    for (const auto& text : kStrings)
        rows.emplace_back(StringId(text.first), text.second);
    for (size_t i = 0; i < sizeof(kObjects) / sizeof(kObjects[0]); ++i)
        if (kObjectData[i].mDescription != nullptr)
            rows.emplace_back("B_DESC_" + Upper(kObjects[i].mName), kObjectData[i].mDescription);
    for (const auto& text : kNamedTexts)
        rows.emplace_back(text.first, text.second);
    for (const auto& find : kFinds)
        rows.emplace_back("B_HO_" + Upper(find.first), find.first);
    return rows;
}

} // namespace

bool AddTempleEntranceData(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    manifest.BeginSection(kGroup, "");
    AtlasBuilder atlas(kAtlas, kTextureFolder, 1024, 1024);
    if (!AddLabelledPictures(manifest, out, atlas, kImageFolder, Pictures(), error))
        return false;
    for (const auto& particle : kParticles)
        manifest.Add("Particle", particle.first, particle.second);
    for (const char* id : kSounds)
        if (!AddToneSound(out, manifest, Archive::Main, kSoundFolder, id, 0.25, error))
            return false;
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    if (!atlas.Write(out, Archive::Main, error))
        return false;
    if (!out.AddText(Archive::Localized, kTexts, WorkbookXml("B", EntranceTexts())))
        return Fail(error, out.GetError());
    return AddScene(out, Archive::Main, kScene, EntranceScene(), error) &&
           AddScene(out, Archive::Main, kHOScene, SearchScene("B", {std::begin(kFinds), std::end(kFinds)}, 160, 260, 110), error) &&
           AddScene(out, Archive::Main, kCriticalScene, CriticalMomentScene("B"), error);
}

} // namespace DataGen
} // namespace Mivo
