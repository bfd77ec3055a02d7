// The temple entrance's data. Every object has a labelled picture of its size under its clip's place; the
// broken trunk, the snakes' finished sockets and the sign poles lie hidden until the story shows them; the
// glows are faders that wait hidden for their start.
#include "tools/qm-data/TempleEntrance.h"

#include "tools/qm-data/Atlases.h"
#include "tools/qm-data/Hud.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/PixelFont.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"
#include "tools/qm-data/Sounds.h"
#include "game/core/SoundIds.h"
#include "game/locations/LocationBTexts.h"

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
const char* const kHOScene = "properties/SceneB_HO.xml";
const char* const kCriticalScene = "properties/CryticMoments/B.xml";
const char* const kTexts = "properties/localized/B.xml";

// An object's names and place: the rows' tables each with their places, in the order the scene lists them.
struct sObjectPlace {
    const sSceneRow& mRow;
    const sRowPlace& mPlace;
};

template <size_t N, size_t M>
void AddObjectPlaces(std::vector<sObjectPlace>& places, const sSceneRow (&rows)[N], const sRowPlace (&table)[M])
{
    for (const sRowPlace& place : table)
        places.push_back({rows[place.mRow], place});
}

std::vector<sObjectPlace> ObjectPlaces()
{
    std::vector<sObjectPlace> places;
    AddObjectPlaces(places, BRows::kGate, kGatePlaces);
    AddObjectPlaces(places, BRows::kHiding, kHidingPlaces);
    AddObjectPlaces(places, BRows::kEyes, kEyePlaces);
    AddObjectPlaces(places, BRows::kSymbols, kSymbolPlaces);
    return places;
}

// A row's place in its table of places.
template <size_t N>
const sRowPlace& Place(const sRowPlace (&table)[N], int row)
{
    for (const sRowPlace& place : table)
        if (place.mRow == row)
            return place;
    return table[0];
}

// True when the row is one of the table's.
template <size_t N>
bool IsRowOf(const sSceneRow& row, const sSceneRow (&rows)[N])
{
    return &row >= rows && &row < rows + N;
}

// The nine items: name, definition, picture stem, colour of the picture, the words on its picture where it lies
// and on its icon.
struct sItemData {
    sItemDescriptor mItem;
    const char* mPicture;
    uint32_t mColour;
    const char* mWords;
    const char* mIconWords;
};

const sItemData kItemData[] = {
    {BRows::kLooseItems[0], "IMAGE_B_BLCRYS", kBlueCrystal, "Blue", "Blue crystal"},
    {BRows::kLooseItems[1], "IMAGE_B_STONEL", 0xFF808890u, "Scale", "Scale"},
    {BRows::kLooseItems[2], "IMAGE_B_ROCK", 0xFF605040u, "Rock", "Rock"},
    {BRows::kLooseItems[3], "IMAGE_B_STICK", 0xFF9A6A30u, "Stick", "Stick"},
    {ItemRows::kMachete, "IMAGE_B_MACHETE", 0xFFB0B0C0u, "Machete", "Machete"},
    {BRows::kWhiteCrystal, "IMAGE_B_WHCRYS", kWhiteCrystal, "White", "White crystal"},
    {BRows::kOrangeCrystal, "IMAGE_B_ORCRYS", kOrangeCrystal, "Orange", "Orange crystal"},
    {BRows::kGreenCrystal, "IMAGE_B_GREENCRYS", kGreenCrystal, "Green", "Green crystal"},
    // The tooth as it shows once set in its socket, unlike the grey statue it lay under.
    {BRows::kToothStone, "IMAGE_B_STONEK", 0xFFE0E0D0u, "Tooth", "Tooth"},
};

// The scene's strings: the variable and its text (the id is "B_" and the variable in capitals).
const std::pair<const char*, const char*> kStrings[] = {
    {"DefaultCantUse", "That does not help here."},
    {"Holehint2", "The wall is broken. Something glitters inside."},
    {"CristalsIncorect", "The eyes are full, but the gate does not move. Some crystals are in the wrong eyes."},
    {"ChildrenTrace", "Small footprints. The children came this way."},
    {"TutorialHint6", "A trace went into your notebook. Click the notebook to read it."},
};

// The rubble's finds: label, picture.
const std::pair<const char*, const char*> kFinds[] = {
    {"Skull", "IMAGE_B_HO_SKULL"}, {"Feather", "IMAGE_B_HO_FEATHER"}, {"Amulet", "IMAGE_B_HO_AMULET"},
    {"Arrow", "IMAGE_B_HO_ARROW"}, {"Bowl", "IMAGE_B_HO_BOWL"},       {"Idol", "IMAGE_B_HO_IDOL"},
};

const char* const kSounds[] = {
    // The gate's rising sound is a common one.
    Snd::SOUND_STONE_MOVE,          Snd::SOUND_STONE_MOVE_END, Snd::SOUND_WOOD,
    Snd::SOUND_WALL_EXPLO,          Snd::SND_COMMON_SNAKE_TOOTH_IN, Snd::SND_COMMON_SNAKE_SCALE_IN,
    Snd::SOUND_BIRD_1,              Snd::SOUND_BIRD_2,              Snd::SOUND_BIRD_3,         Snd::SOUND_ANIMAL_1,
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
    {"ToothGlow", 250, 305, 50, 50, false}, {"ScaleGlow", 774, 305, 50, 50, false},
    {"EyeGGlow", 410, 110, 64, 64, true},   {"EyeBGlow", 478, 110, 64, 64, true},
    {"EyeOGlow", 546, 110, 64, 64, true},   {"EyeWGlow", 614, 110, 64, 64, true},
    {"ChildrenTraceImg", 250, 620, 60, 40, false},
};

// The glows' size: an eye's with a margin around it.
constexpr int kGlowSize = 64;

// How far the gate rises as the search ends, and the sliders' panel once they are solved (40 px a second, 4 s).
constexpr int kRise = 160;
// A band of words along a picture's foot: one line.
constexpr int kFootBand = PixelFont::kCellHeight + 1;

// A picture's centre and size.
struct sBox {
    int mX;
    int mY;
    int mWidth;
    int mHeight;
};

// The sliders' panel fills the gate's opening below the raised gate (and the eyes) and reaches a band of words out
// below the gate's foot: behind the closed gate only that band shows, and once the panel has risen behind the raised
// gate the band still hangs below it.
sBox SlidersPanel()
{
    const sRowPlace& gate = Place(kGatePlaces, BRows::GateButt);
    const sRowPlace& eye = Place(kEyePlaces, BRows::EyeBlue);
    // Its top, risen, stays below the eyes.
    const int top = std::max(gate.mY + gate.mHeight / 2 - kRise, eye.mY + eye.mHeight / 2 + 5 + kRise);
    const int bottom = gate.mY + gate.mHeight / 2 + kFootBand;
    return {gate.mX, (top + bottom) / 2, 120, bottom - top};
}

// A sign's pole stands below its snake and carries the sign's place on it, under the pole's words.
sBox SignPole(int symbol)
{
    const sRowPlace& snake = Place(kGatePlaces, BRows::Snake1);
    const sRowPlace& sign = Place(kSymbolPlaces, BRows::Symbol1 + symbol - 1);
    const int top = snake.mY + snake.mHeight / 2 + 4;
    const int bottom = sign.mY + sign.mHeight / 2 + 4;
    return {sign.mX, (top + bottom) / 2, 30, bottom - top};
}

// The middle of a snake's blinking eyes: on the band along its top, below the plate its word stands on (the word is
// written at twice the font's size from the band's top).
constexpr int kSnakeEyesHeight = 20;
int SnakeEyesY(const sRowPlace& snake)
{
    return snake.mY - snake.mHeight / 2 + PixelFont::TextHeight(2) + 2 + kSnakeEyesHeight / 2;
}

// What is set into a socket lies below the socket's words.
constexpr int kSetInShorter = kFootBand + 2;

// The crystals the eyes take.
bool SetInAnEye(const sItemData& item)
{
    const std::string name = item.mItem.mName;
    return name == BRows::kLooseItems[0].mName || name == BRows::kWhiteCrystal.mName ||
           name == BRows::kOrangeCrystal.mName || name == BRows::kGreenCrystal.mName;
}

std::string StringId(const std::string& variable)
{
    return "B_" + Upper(variable);
}

std::string PictureId(const std::string& object)
{
    return "IMAGE_B_" + Upper(object);
}

// The gate, the trunk, the locker, the trace and the signs show pictures of their own, or none.
bool HasObjectPicture(const sSceneRow& row)
{
    return &row != &BRows::kGate[BRows::GateButt] && &row != &BRows::kGate[BRows::ChildrenTrace] &&
           &row != &BRows::kHiding[BRows::Trunk] && &row != &BRows::kGate[BRows::StoneLocker] &&
           !IsRowOf(row, BRows::kSymbols);
}

// What a player reads on an object's picture: the word its description uses.
std::string ObjectWords(const std::string& object)
{
    static const std::pair<const char*, const char*> kWords[] = {
        {"Snake_1", "Snake"},      {"Snake_2", "Snake"},       {"Tooth_Place", "Socket"},  {"Scale", "Gap"},
        {"UseStatue_ShowTooth", "Statue"}, {"Eye_Green", "Green eye"}, {"Eye_Blue", "Blue eye"},
        {"Eye_Orange", "Orange eye"},      {"Eye_White", "White eye"},
    };
    for (const auto& [name, words] : kWords)
        if (object == name)
            return words;
    return object;
}

// The first row below the words of every eye, on the band along its top (as LabelledFlat lays it out).
int EyeWordsFoot()
{
    int foot = 0;
    for (const sRowPlace& eye : kEyePlaces) {
        const int lines = static_cast<int>(
            BandLines(eye.mWidth, eye.mHeight, ObjectWords(BRows::kEyes[eye.mRow].mName)).size());
        foot = std::max({foot, 12, eye.mHeight / 4, lines * PixelFont::TextHeight(1) + 1});
    }
    return foot;
}

std::vector<LabelledPicture> Pictures()
{
    const sRowPlace& gate = Place(kGatePlaces, BRows::GateButt);
    const sBox panel = SlidersPanel();
    const sBox pole = SignPole(1);
    std::vector<LabelledPicture> pictures = {
        {"IMAGE_B_BACKGROUND", 1024, 768, kBackground, true, "Background", "Temple entrance"},
        {"IMAGE_B_HO_BACKGROUND", 1024, 768, 0xFF5A4A38u, true, "HOBackground", "Rubble"},
        {"IMAGE_B_CRITICAL", 600, 300, 0xFF302820u, false, "Critical", "Gate"},
        {"IMAGE_B_GATE", gate.mWidth, gate.mHeight, kGate, false, "Gate", "Gate"},
        {"IMAGE_B_GATE_GLOW", gate.mWidth, gate.mHeight, kGateGlow, false, "GateGlow", "Gate"},
        {"IMAGE_B_SLIDERS_PANEL", panel.mWidth, panel.mHeight, 0xFF504030u, false, "SlidersPanel", "Gate lock", true},
        {"IMAGE_B_STATUE", 60, 90, 0xFF8A8070u, false, "Statue", "Statue"},
        {"IMAGE_B_TREETRUNK_1", 120, 80, 0xFF6A4020u, false, "TreeTrunk1", "Tree trunk"},
        {"IMAGE_B_TREETRUNK_2", 120, 80, 0xFF4A2A10u, false, "TreeTrunk2", "Tree trunk"},
        {"IMAGE_B_TEMPLE_HOLE", 100, 90, 0xFF706860u, false, "TempleHole", "Stone locker"},
        // The locker once the rock has broken its wall: dark inside, where the stick reaches in.
        {"IMAGE_B_TEMPLE_HOLE_OPEN", 100, 90, 0xFF2A2420u, false, "TempleHoleOpen", "Stone locker"},
        {"IMAGE_B_SIGN_POLE", pole.mWidth, pole.mHeight, 0xFFC0A060u, false, "SignPole", "Sign"},
        {"IMAGE_B_SNAKE_TOOTH_OK", 40, 40 - kSetInShorter, 0xFFE0E0D0u, false, "SnakeToothOK", "Tooth"},
        {"IMAGE_B_SNAKE_SCALE_OK", 40, 40 - kSetInShorter, 0xFF70A070u, false, "SnakeScaleOK", "Scale"},
        {"IMAGE_B_TRACE", 60, 40, 0xFF302010u, false, "Trace", "Footprints"},
        {"IMAGE_ENTERANCE_SNAKE_1_EYES_ON", 60, kSnakeEyesHeight, 0xFFFF3020u, false, "Snake1EyesOn", "Eyes"},
        {"IMAGE_ENTERANCE_SNAKE_2_EYES_ON", 60, kSnakeEyesHeight, 0xFFFF3020u, false, "Snake2EyesOn", "Eyes"},
        {"IMAGE_B_PTR_UP", 64, 104, 0xFFC08040u, false, "PtrUp", "Look"},
        {"IMAGE_B_PTR_UP_OVER", 64, 104, 0xFFF0C080u, false, "PtrUpOver", "Look"},
        {"IMAGE_B_PTR_SIDE", 104, 64, 0xFFC08040u, false, "PtrSide", "Look"},
        {"IMAGE_B_PTR_SIDE_OVER", 104, 64, 0xFFF0C080u, false, "PtrSideOver", "Look"},
        {"IMAGE_B_ARROW_L", 64, 64, 0xFF40A0C0u, false, "ArrowL", "Enter"},
        {"IMAGE_B_ARROW_L_OVER", 64, 64, 0xFF80E0F0u, false, "ArrowLOver", "Enter"},
    };
    // The glow of a filled eye or socket, and of the carried item: clear over an eye, so that the eye's words stay
    // in sight while it glows.
    const sRowPlace& eye = Place(kEyePlaces, BRows::EyeGreen);
    LabelledPicture glow{"IMAGE_B_GLOW", kGlowSize, kGlowSize, 0xFFFFFFE0u, false, "Glow", ""};
    glow.mOpening = {(kGlowSize - eye.mWidth) / 2, (kGlowSize - eye.mHeight) / 2, eye.mWidth, eye.mHeight};
    glow.mHalo = true;
    pictures.push_back(glow);
    for (const sObjectPlace& object : ObjectPlaces()) {
        if (!HasObjectPicture(object.mRow))
            continue;
        const std::string name = object.mRow.mName;
        // The eyes and the snakes' socket and gap are dark hollows, unlike the snakes around them.
        const bool hollow = IsRowOf(object.mRow, BRows::kEyes) || &object.mRow == &BRows::kGate[BRows::ToothPlace] ||
                            &object.mRow == &BRows::kGate[BRows::Scale];
        const uint32_t colour = hollow ? 0xFF181818u : ColourFor(name);
        LabelledPicture picture{PictureId(name), object.mPlace.mWidth, object.mPlace.mHeight, colour, false,
                                "Obj_" + name, ObjectWords(name)};
        // A snake is open where its socket lies: once the socket is filled and answers no more, a click on it
        // does not fall to the snake.
        const int snake = &object.mRow == &BRows::kGate[BRows::Snake1]   ? BRows::ToothPlace
                          : &object.mRow == &BRows::kGate[BRows::Snake2] ? BRows::Scale
                                                                          : -1;
        if (snake >= 0) {
            const sRowPlace& socket = Place(kGatePlaces, snake);
            picture.mOpening = {socket.mX - socket.mWidth / 2 - (object.mPlace.mX - object.mPlace.mWidth / 2),
                                socket.mY - socket.mHeight / 2 - (object.mPlace.mY - object.mPlace.mHeight / 2),
                                socket.mWidth, socket.mHeight};
        }
        pictures.push_back(picture);
    }
    for (const sItemData& item : kItemData) {
        const std::string id = item.mPicture;
        const std::string file = id.substr(std::string("IMAGE_B_").size());
        // "Machete" is a pixel wider than the 40-px pictures.
        const int width = std::string(item.mItem.mName) == ItemRows::kMachete.mName ? 48 : 40;
        pictures.push_back({id, width, 40, item.mColour, false, file, item.mWords});
        pictures.push_back({id + "_ICON", 48, 48, item.mColour, false, file + "Icon", item.mIconWords});
        LabelledPicture set{id + "_TEX", width, 40, item.mColour, false, file + "Tex", item.mWords};
        // A crystal set into an eye stands below the eye's words: clear over them, its own words along its foot.
        if (SetInAnEye(item)) {
            set.mWordsAtFoot = true;
            set.mOpening = {0, 0, width, EyeWordsFoot() - (eye.mHeight - set.mHeight) / 2 + 1};
        }
        pictures.push_back(set);
    }
    for (const auto& find : kFinds) {
        const std::string id = find.second;
        const std::string file = id.substr(std::string("IMAGE_B_").size());
        pictures.push_back({id, 48, 40, ColourFor(id), false, file, find.first});
        pictures.push_back({id + "_ICON", 48, 48, ColourFor(id + "_ICON"), false, file + "Icon", find.first});
        pictures.push_back({id + "_TEX", 48, 40, ColourFor(id + "_TEX"), false, file + "Tex", find.first});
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

SceneWriter EntranceScene()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    for (const sObjectPlace& object : ObjectPlaces()) {
        if (object.mPlace.mHint == nullptr)
            continue;
        SceneWriter::Attributes def = {{"name", object.mRow.mDef},
                                       {"Width", std::to_string(object.mPlace.mWidth)},
                                       {"Height", std::to_string(object.mPlace.mHeight)},
                                       {"Hint", "B_DESC_" + Upper(object.mRow.mName)}};
        // Found by the picture the entrance draws in its place: its own, or the gate's, the trunk's, the hole's.
        if (HasObjectPicture(object.mRow) || &object.mRow == &BRows::kHiding[BRows::Statue])
            def.emplace_back("HitImage", PictureId(object.mRow.mName));
        else if (&object.mRow == &BRows::kGate[BRows::GateButt])
            def.emplace_back("HitImage", "IMAGE_B_GATE");
        else if (&object.mRow == &BRows::kGate[BRows::StoneLocker])
            def.emplace_back("HitImage", "IMAGE_B_TEMPLE_HOLE");
        else if (&object.mRow == &BRows::kHiding[BRows::Trunk])
            def.emplace_back("HitImage", "IMAGE_B_TREETRUNK_1");
        scene.Empty("struct", def);
    }
    for (const sItemData& item : kItemData)
        ClickItemDef(scene, item.mItem.mDef, item.mPicture);
    for (const auto& text : kStrings)
        Var(scene, text.first, StringId(text.first));
    Var(scene, "_root.GateMinigamepointer.Dir", "0");
    // Coming back from the search, or being built, plays no walking sound.
    Var(scene, "mbNoWalkSnd", "true");
    AskedStartText(scene, BTexts::kStart.mId);
    scene.Close();

    LocationLibrary(scene, "IMAGE_B_GLOW", "IMAGE_B_PTR_UP", "IMAGE_B_PTR_SIDE", {{"ArrowL", "IMAGE_B_ARROW_L"}});

    scene.Open("root");
    PlacedImage(scene, "Background", "IMAGE_B_BACKGROUND", 512, 384);
    // The sliders' panel behind the gate: the gate rises off it, then it rises itself.
    const sRowPlace& gate = Place(kGatePlaces, BRows::GateButt);
    const sRowPlace& trunk = Place(kHidingPlaces, BRows::Trunk);
    const sRowPlace& locker = Place(kGatePlaces, BRows::StoneLocker);
    const sBox panel = SlidersPanel();
    PlacedImage(scene, "sliders", "IMAGE_B_SLIDERS_PANEL", panel.mX, panel.mY);
    scene.Open("clip", At("Gate", gate.mX, gate.mY));
    PlacedImage(scene, "Picture", "IMAGE_B_GATE", 0, 0);
    Fader(scene, "GateGlow", "IMAGE_B_GATE_GLOW", 0, 0, true);
    scene.Close();
    PlacedImage(scene, "TreeTrunk_1", "IMAGE_B_TREETRUNK_1", trunk.mX, trunk.mY);
    PlacedImage(scene, "TreeTrunk_2", "IMAGE_B_TREETRUNK_2", trunk.mX, trunk.mY, false);
    PlacedImage(scene, "Temple_Hole_Open", "IMAGE_B_TEMPLE_HOLE_OPEN", locker.mX, locker.mY, false);
    PlacedImage(scene, "Temple_Hole", "IMAGE_B_TEMPLE_HOLE", locker.mX, locker.mY);
    for (int i = 1; i <= BRows::kSymbolCount; ++i) {
        const sBox pole = SignPole(i);
        PlacedImage(scene, "Sign_Pole_" + std::to_string(i), "IMAGE_B_SIGN_POLE", pole.mX, pole.mY, false);
        Clip(scene, "Sign_Particle_" + std::to_string(i), pole.mX, pole.mY);
    }
    // Every object's picture under its clip; the statue's picture is its own clip, so that it slides.
    for (const sObjectPlace& object : ObjectPlaces()) {
        const std::string name = object.mRow.mName;
        const sRowPlace& place = object.mPlace;
        if (&object.mRow == &BRows::kHiding[BRows::Statue])
            PlacedImage(scene, "Statue", PictureId(name), place.mX, place.mY);
        else if (HasObjectPicture(object.mRow))
            PlacedImage(scene, name + "Picture", PictureId(name), place.mX, place.mY);
        Clip(scene, name, place.mX, place.mY);
    }
    const sRowPlace& tooth = Place(kGatePlaces, BRows::ToothPlace);
    const sRowPlace& scale = Place(kGatePlaces, BRows::Scale);
    const sRowPlace& leftSnake = Place(kGatePlaces, BRows::Snake1);
    const sRowPlace& rightSnake = Place(kGatePlaces, BRows::Snake2);
    PlacedImage(scene, "SnakeToothOK", "IMAGE_B_SNAKE_TOOTH_OK", tooth.mX, tooth.mY + kSetInShorter / 2, false);
    PlacedImage(scene, "SnakeScaleOK", "IMAGE_B_SNAKE_SCALE_OK", scale.mX, scale.mY + kSetInShorter / 2, false);
    Clip(scene, "Snake_1_Eyes_Fader", leftSnake.mX, SnakeEyesY(leftSnake));
    Clip(scene, "Snake_2_Eyes_Fader", rightSnake.mX, SnakeEyesY(rightSnake));
    for (const sGlow& glow : kGlows)
        Fader(scene, glow.mName, std::string(glow.mName) == "ChildrenTraceImg" ? "IMAGE_B_TRACE" : "IMAGE_B_GLOW",
              glow.mX, glow.mY, glow.mLooping);
    for (const sPlace& item : kItems)
        Clip(scene, item.mName, item.mX, item.mY);
    // The sliders' pointer (104 high) stands below the panel, clear of its words at the top of its 40 px bob; the
    // way's arrow (64 high) in the opening the risen panel leaves under the gate's foot.
    Clip(scene, "GateMinigamepointer", gate.mX, panel.mY + panel.mHeight / 2 + 4 + 40 + 52);
    const int opening = panel.mY + panel.mHeight / 2 - kRise;
    Clip(scene, "MacroC", gate.mX, (opening + gate.mY + gate.mHeight / 2) / 2);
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
    for (const sObjectPlace& object : ObjectPlaces())
        if (object.mPlace.mHint != nullptr)
            rows.emplace_back("B_DESC_" + Upper(object.mRow.mName), object.mPlace.mHint);
    for (const auto& row : TextRows(BTexts::kB))
        rows.push_back(row);
    for (const auto& find : kFinds)
        rows.emplace_back("B_HO_" + Upper(find.first), find.first);
    return rows;
}

} // namespace

bool AddTempleEntranceData(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    std::vector<std::string> names;
    for (const sItemData& item : kItemData)
        names.push_back(item.mItem.mName);
    NoteRowNames('B', names);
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
    return AddScene(out, Archive::Main, BRows::kSceneFiles[0], EntranceScene(), error) &&
           AddScene(out, Archive::Main, kHOScene, SearchScene("B", {std::begin(kFinds), std::end(kFinds)}, 160, 260, 110), error) &&
           AddScene(out, Archive::Main, kCriticalScene, CriticalMomentScene("B"), error);
}

} // namespace DataGen
} // namespace Mivo
