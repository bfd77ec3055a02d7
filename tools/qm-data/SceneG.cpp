// Location G's scenes, texts, sounds, particles and pictures. Placeholders throughout: flat colours for the walls
// and the riddle doors (the display test reads them), labelled shapes for the rest. The particles reuse the
// common particle descriptions under G's own ids.
#include "tools/qm-data/SceneG.h"

#include "game/locations/LocationGRows.h"
#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/RowPlaces.h"
#include "tools/qm-data/Scenes.h"
#include "game/core/SoundIds.h"
#include "game/locations/LocationGTexts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace Mivo {
namespace DataGen {

namespace {

const char* const kAtlas = "properties/atlases/Location_G_atlas.xml";
const char* const kPick = "SND_MG_PICK";
const char* const kDrop = "SND_MG_DROP";
const char* const kSparks = "PARTICLE_MG_SPARKS";
const char* const kSplash = "PARTICLE_MG_SPLASH";
const char* const kLamp = "RIDDLE_PARTICLE_FIRE_LAMP";
// The planks by the water, and the raft built in their place.
const char* const kPlanksPicture = "IMAGE_G2_PLANKS";
const char* const kRaftPicture = "IMAGE_G2_RAFT";

std::string N(int n)
{
    return std::to_string(n);
}

std::string Two(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// One object's placeholder: the word its hint and text are named by, its clip's parent, its names, its centre
// and size.
struct sPlace {
    std::string mWord;
    std::string mParent;
    std::string mName;
    std::string mDef;
    int mX;
    int mY;
    int mWidth;
    int mHeight;
};

// The items both scenes define: whichever sub-scene makes one finds its pictures and sounds.
struct sItem {
    const sItemDescriptor& mItem;
    const char* mPicture;
};
const sItem kItems[] = {
    {ItemRows::kMachete, "IMAGE_G_MACHETE"},           {GRows::kCrank, "IMAGE_G_CRANK"},
    {GRows::kRope, "IMAGE_G_ROPE"},                    {GRows::kLever, "IMAGE_G_LEVER"},
    {GRows::kFigures[0], "IMAGE_G_FIGURE_BIRD"},       {GRows::kFigures[1], "IMAGE_G_FIGURE_SPIDER"},
    {GRows::kFigures[2], "IMAGE_G_FIGURE_TURTLE"},
};

// The cenote's search objects as its list names them (texts "G2_ELEM1".."G2_ELEM10"), written on their pictures.
const char* const kG2ElementNames[10] = {"Shell", "Feather", "Key", "Coin", "Mask", "Jar", "Bell", "Comb", "Arrow", "Bead"};

// G1's rows: the slots, the wheel's axis and button, the doors. Children of a parent clip are placed relative to
// it in the scene and absolutely here.
// Tall enough that a figure set in the middle stands below the words' two lines ("Spider / hollow").
constexpr sRowPlace kSlotPlaces[] = {
    {GRows::BirdSlot, 420, 520, 70, 100},
    {GRows::SpiderSlot, 560, 520, 70, 100},
    {GRows::TurtleSlot, 700, 520, 70, 100},
};
static_assert(PlacesEachRow(kSlotPlaces, GRows::kFigureSlotCount), "a figure slot without a place");
constexpr sRowPlace kG1Places[] = {
    {GRows::Slot, 560, 280, 60, 60},
    {GRows::Button, 560, 380, 50, 40},
    {GRows::Cenote, 930, 420, 120, 200},
    {GRows::Riddle, kG1RiddleX, kG1RiddleY, 140, 180},
};
static_assert(PlacesEachRow(kG1Places, GRows::kG1Count), "a G1 row without a place");
// The ways' arrows' size.
constexpr int kGArrowSize = 48;
const int kWheelX = 560;
const int kWheelY = 280;
// The crank set into the axis stands below the axis' words, along its top.
const int kCrankDrop = 14;
// A hollow's closer lies in the hollow below its words, along its top: the shut hollow is named where it is seen.
const int kCloserDrop = 10;

// The paintings and the lianas: each member's x on one line, under its family's clip with a picture of its own;
// the hints name them by the word and the number.
struct sFamilyPlaces {
    const sSceneFamily* mFamily;
    const char* mWord;
    const char* mPicture;
    int mX[4];
    int mY;
    int mWidth;
    int mHeight;
};
const sFamilyPlaces kG1FamilyPlaces[] = {
    {&GRows::kPaintings, "Painting", "IMAGE_G1_PAINTING", {90, 200}, 110, 90, 70},
    {&GRows::kLianas, "Liana", "IMAGE_G1_LIANA", {380, 470, 650, 740}, 60, 40, 90},
};
static_assert(GRows::kPaintings.mLast - GRows::kPaintings.mFirst < 4 &&
                  GRows::kLianas.mLast - GRows::kLianas.mFirst < 4,
              "a family member without a place");

sPlace RowPlace(const sSceneRow& row, const sRowPlace& place)
{
    return {row.mName, row.mParent, row.mName, row.mDef, place.mX, place.mY, place.mWidth, place.mHeight};
}

std::vector<sPlace> FamilyPlaces(const sFamilyPlaces& places)
{
    std::vector<sPlace> members;
    const sSceneFamily& family = *places.mFamily;
    for (int n = family.mFirst; n <= family.mLast; ++n)
        members.push_back({places.mWord + Two(n), family.mParent, FamilyName(family, n), FamilyDef(family, n),
                           places.mX[n - family.mFirst], places.mY, places.mWidth, places.mHeight});
    return members;
}

std::vector<sPlace> SlotObjects()
{
    std::vector<sPlace> places;
    for (const sRowPlace& place : kSlotPlaces)
        places.push_back(RowPlace(GRows::kFigureSlots[place.mRow], place));
    return places;
}

// G1's objects after the slots: the wheel's, the doors, the paintings and the lianas.
std::vector<sPlace> DungeonObjects()
{
    std::vector<sPlace> places;
    for (const sRowPlace& place : kG1Places)
        places.push_back(RowPlace(GRows::kG1[place.mRow], place));
    for (const sFamilyPlaces& family : kG1FamilyPlaces)
        for (const sPlace& member : FamilyPlaces(family))
            places.push_back(member);
    return places;
}

std::vector<sPlace> G1Objects()
{
    std::vector<sPlace> places = SlotObjects();
    for (const sPlace& place : DungeonObjects())
        places.push_back(place);
    return places;
}

// The dungeon's door stands above the HUD's compass corner, clear of the first column and the first element.
constexpr sRowPlace kG2Places[] = {
    {GRows::StoneTrigg, 300, 280, 100, 80},   {GRows::PlanksTrigg, 520, 570, 160, 60},
    {GRows::LeverOk, 390, 300, 40, 80},       {GRows::Water, 420, 120, 200, 60},
    {GRows::RaftBorder, 520, 570, 160, 60},   {GRows::RaftWaterButton, 512, 200, 120, 60},
    {GRows::Column1, 140, 200, 60, 120},      {GRows::Column2, 960, 330, 60, 120},
    {GRows::Tunnel, 760, 110, 140, 100},      {GRows::Statute, 640, 300, 80, 120},
    {GRows::DungeonDoor, 50, 340, 70, 120},   {GRows::G2Trace, 900, 570, 60, 60},
};
static_assert(PlacesEachRow(kG2Places, GRows::kG2Count), "a G2 row without a place");

std::vector<sPlace> CenoteObjects()
{
    std::vector<sPlace> places;
    for (const sRowPlace& place : kG2Places)
        places.push_back(RowPlace(GRows::kG2[place.mRow], place));
    return places;
}

// G2's rows, then the clips of the items the cenote places: the lever and the hidden objects.
std::vector<sPlace> G2Objects()
{
    std::vector<sPlace> places = CenoteObjects();
    places.push_back({"Lever", "_root", "Lever", "", 230, 570, 40, 40});
    for (int n = 1; n <= 10; ++n)
        places.push_back({"Elem" + N(n), "_root", "Elem" + N(n), "", 100 + 85 * (n - 1), 440, 40, 40});
    return places;
}

// The planks and the raft built in their place are the scene's own pictures, which the game hides and shows as
// the raft is built and floats off: each says what it is and takes its object's clicks, so the words there always
// name what lies there now.
bool DrawnByTheScene(const sPlace& place)
{
    return place.mName == GRows::kG2[GRows::PlanksTrigg].mName || place.mName == GRows::kG2[GRows::RaftBorder].mName;
}

// What the scenes' texts call each definition's objects, written on their pictures.
std::string Words(const std::string& def)
{
    static const std::vector<FoundWordsRow> kWords = {
        {"BirdSlotDef", "Bird hollow"},
        {"SpiderSlotDef", "Spider hollow"},
        {"TurtleSlotDef", "Turtle hollow"},
        {"WheelSlotDef", "Wheel axis"},
        {"WheelButtonDef", "Button"},
        {"DoorsCenoteDef", "Way to the cenote"},
        {"DoorsRiddleDef", "Face with a riddle"},
        {"PaintingDef1", "Painting"},
        {"PaintingDef2", "Painting"},
        {"LianaDef1", "Lianas"},
        {"LianaDef2", "Lianas"},
        {"LianaDef3", "Lianas"},
        {"LianaDef4", "Lianas"},
        {"StoneTrigDef", "Big stone"},
        {"planks", "Planks"},
        {"LeverOkDef", "Notch"},
        {"WaterDef", "Water"},
        {"RaftWaterDef", "Open water"},
        {"ColumnDef1", "Column"},
        {"ColumnDef2", "Column"},
        {"TunnelDef", "Tunnel"},
        {"StatuteDef", "Statue"},
        {"DungeonDoorDef", "Way to the dungeon"},
        {"G2TraceDef", "Footprints"},
    };
    return WordsFor(kWords, def);
}

// Objects over pictures that change with the story (the stone that moves, the lever in its notch, the raft on the
// planks and on the water) are outlined, their words on a plate in the middle where an item is used on them, so
// what stands in their place shows round it.
bool Outlined(const sPlace& place)
{
    for (const char* def : {"StoneTrigDef", "LeverOkDef", "WaterDef", "RaftWaterDef"})
        if (place.mDef == def)
            return true;
    return false;
}

bool IsHollow(const sPlace& place)
{
    return std::any_of(std::begin(kSlotPlaces), std::end(kSlotPlaces), [&place](const sRowPlace& slot) {
        return place.mDef == GRows::kFigureSlots[slot.mRow].mDef;
    });
}

// The object's picture, whole or outlined, named in the game's words. The riddle doors' middle shows whether they
// still stand: their words go in a corner. Their whole drawn face takes the clicks, its middle too.
void AddPicture(std::vector<LocationPicture>& pictures, const std::string& scene, const sPlace& place)
{
    if (place.mDef == GRows::kG1[GRows::Riddle].mDef) {
        AddFoundCornerOutline(pictures, scene, place.mDef, place.mWidth, place.mHeight, Words(place.mDef),
                              kG1RiddleColour);
        return;
    }
    if (Outlined(place))
        AddFoundOutline(pictures, scene, place.mDef, place.mWidth, place.mHeight);
    else
        AddFoundPicture(pictures, scene, place.mDef, place.mWidth, place.mHeight);
    NameFound(pictures, scene, place.mDef, Words(place.mDef));
    // The axis' words go on a band along its top: the crank set into it shows below them, named. So do a way's,
    // whose arrow stands in its middle, and a hollow's, whose closer lies in it until the wheel turns.
    if (IsHollow(place) || place.mDef == GRows::kG1[GRows::Slot].mDef || place.mDef == GRows::kG1[GRows::Cenote].mDef ||
        place.mDef == GRows::kG2[GRows::Tunnel].mDef || place.mDef == GRows::kG2[GRows::DungeonDoor].mDef)
        for (LocationPicture& picture : pictures)
            picture.mBand = picture.mBand || picture.mId == FoundPictureId(scene, place.mDef);
}

// A hollow is drawn as a frame with its words on a band along the top, its middle open: the figure set into it
// shows there, below the words. The whole hollow takes the clicks, by a filled picture of the same band.
// (The filled picture under the find id is drawn by saves of earlier builds only.)
std::string HollowPicture(const sPlace& place)
{
    return "IMAGE_G1_" + Upper(place.mWord.substr(0, place.mWord.find("Slot"))) + "_HOLLOW";
}

std::string HollowHitPicture(const sPlace& place)
{
    return HollowPicture(place) + "_HIT";
}

void AddHollowPictures(std::vector<LocationPicture>& pictures, const sPlace& place)
{
    // Below the band the frame keeps the border of the slot's own picture.
    constexpr int kBorder = 3;
    const int band = BandHeight(place.mWidth, place.mHeight, Words(place.mDef));
    LocationPicture hit{HollowHitPicture(place), place.mWidth, place.mHeight, Shape::Rectangle, false, 0,
                        Words(place.mDef)};
    hit.mBand = true;
    LocationPicture drawn = hit;
    drawn.mId = HollowPicture(place);
    drawn.mClearAreas.push_back(
        {kBorder, band, place.mWidth - 2 * kBorder, place.mHeight - band - kBorder});
    pictures.push_back(drawn);
    pictures.push_back(hit);
}

// The picture a player finds an object of the scene (G1 or G2) by; none for the items the cenote places.
std::string FoundOf(const std::string& scene, const sPlace& place)
{
    if (scene == "G1" && IsHollow(place))
        return HollowHitPicture(place);
    if (place.mName == GRows::kG2[GRows::PlanksTrigg].mName)
        return kPlanksPicture;
    if (place.mName == GRows::kG2[GRows::RaftBorder].mName)
        return kRaftPicture;
    return place.mDef.empty() ? std::string() : FoundPictureId(scene, place.mDef);
}

// The object's clip at (x, y), drawing its picture.
void ObjectClip(SceneWriter& scene, const std::string& sceneName, const sPlace& place, int x, int y)
{
    const std::string picture = sceneName == "G1" && IsHollow(place) ? HollowPicture(place) : FoundOf(sceneName, place);
    // The riddle doors' own picture draws their outline and words; the stone's clip draws the big stone's.
    if (picture.empty() || DrawnByTheScene(place) || place.mDef == GRows::kG1[GRows::Riddle].mDef ||
        place.mDef == GRows::kG2[GRows::StoneTrigg].mDef)
        Clip(scene, place.mName, x, y);
    else
        FoundObjectClip(scene, place.mName, x, y, picture);
}

// The clips of the objects under that parent clip, placed relative to its origin.
void ClipsUnder(SceneWriter& scene, const std::vector<sPlace>& places, const std::string& parent, int x, int y)
{
    for (const sPlace& place : places)
        if (place.mParent == parent)
            ObjectClip(scene, "G1", place, place.mX - x, place.mY - y);
}

void ItemDefs(SceneWriter& scene, const std::string& prefix)
{
    for (const sItem& item : kItems)
        LocationItemDef(scene, item.mItem.mDef, item.mPicture, kPick, kDrop, prefix + "_ITEM_" + item.mItem.mName);
    // The search's items in their numbers' order (the game lists them in the order its list shows them).
    std::vector<sItemDescriptor> elements;
    for (const sItemDescriptor* row = GRows::kHiddenObjects; row->mName != nullptr; ++row)
        elements.push_back(*row);
    std::sort(elements.begin(), elements.end(), [](const sItemDescriptor& a, const sItemDescriptor& b) {
        return std::make_pair(std::strlen(a.mName), std::string(a.mName)) <
               std::make_pair(std::strlen(b.mName), std::string(b.mName));
    });
    for (size_t i = 0; i < elements.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        LocationItemDef(scene, elements[i].mDef, "IMAGE_G_ELEM" + N(n), kPick, kDrop, "G2_ITEM_Elem" + N(n));
    }
}

void Particles(SceneWriter& scene, const std::string& name, const char* id, int x, int y)
{
    scene.Empty("particle", {{"name", name},
                             {"Path", id},
                             {"transx", N(x)},
                             {"transy", N(y)},
                             {"Paused", "1"}});
}

void Hidden(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y)
{
    scene.Empty("ImageEx", {{"name", name}, {"Path", image}, {"transx", N(x)}, {"transy", N(y)}, {"visible", "0"}});
}

void Flat(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y)
{
    LocationImage(scene, name, image, x, y);
}

void Library(SceneWriter& scene)
{
    LocationLibrary(scene, "IMAGE_G_GLOW", "IMAGE_G_PTR", "IMAGE_G_PTR", {{"Arrow", "IMAGE_G_ARROW"}, {"ArrowL", "IMAGE_G_ARROW"}});
}

// A fish that jumps once per turn at the given water point.
void FishVariables(SceneWriter& scene, int x, int y)
{
    Var(scene, "FishJumpCount", "1");
    Var(scene, "FishJumpNextTime", "8");
    scene.Empty("struct", {{"name", "FishJumpPos_1"}, {"x", N(x)}, {"y", N(y)}});
    Var(scene, "FishJumpLeft_1", "true");
    Var(scene, "FishJumpDist_1", "80");
}

void FishClips(SceneWriter& scene)
{
    scene.Open("clip", At("Fish", -100, -100));
    scene.Open("clip", At("imClip", 0, 0));
    Hidden(scene, "im", "IMAGE_G_FISH", 0, 0);
    scene.Close();
    for (const char* water : {"jumpOut", "jumpIn"}) {
        scene.Open("clip", At(water, 0, 0));
        Particles(scene, "parSplash", kSplash, 0, 0);
        for (int i = 1; i <= 3; ++i)
            Particles(scene, "parRounds" + N(i), kSplash, 0, 0);
        scene.Close();
    }
    scene.Close();
}

void Texts(SceneWriter& scene, const std::vector<std::string>& names, const std::string& prefix)
{
    for (const std::string& name : names)
        Var(scene, name, "L#" + prefix + "_" + name);
}

const std::vector<std::string>& G1TextNames()
{
    static const std::vector<std::string> names = {
        "CrankOkHint",      "CrankMovedHint",    "FigureOkHint",     "FigureSlotsHint2", "Observation1",
        "LeverCrankSlWarning", "FigureSlotWarning", "CrankSlotWarning", "LeverSlotWarning", "MacheteLianasHint", "DefaultCantUse"};
    return names;
}

const std::vector<std::string>& G2TextNames()
{
    static const std::vector<std::string> names = {
        "RockMovedHint",    "PlanksHint2",       "WaterHint2",       "RaftOnWaterUseHint", "MachetePlanksWarning",
        "ChildrenTrace",    "Observation2",      "MacheteRockWarning", "RopeRockWarning",  "FigureRockWarning",
        "CrankRockWarning", "ColumnHitWarning", "DefaultCantUse"};
    return names;
}

SceneWriter G1()
{
    SceneWriter scene;
    scene.Open("scene").Open("variables");
    Texts(scene, G1TextNames(), "G1");
    AskedStartText(scene, GTexts::kG1Start.mId);
    ItemDefs(scene, "G1");
    for (const sPlace& place : SlotObjects())
        // The figure slots keep the figure on their point, a little raised.
        scene.Empty("struct", {{"name", place.mDef},
                               {"Width", N(place.mWidth)},
                               {"Height", N(place.mHeight)},
                               {"Hint", GTexts::kG1SlotHint.mId},
                               {"HitImage", FoundOf("G1", place)},
                               {"SnapItem", "1"},
                               {"ItemShiftX", "0"},
                               {"ItemShiftY", "-4"}});
    for (const sPlace& place : DungeonObjects())
        FoundObjectDef(scene, place.mDef, place.mWidth, place.mHeight, "G1_HINT_" + place.mWord, FoundOf("G1", place));
    FishVariables(scene, 900, 640);
    Var(scene, "mbNoWalkSnd", "true");
    scene.Close();
    Library(scene);
    scene.Open("root");
    scene.Empty("Image", {{"name", "Background"}, {"Path", "IMAGE_G1_BACKGROUND"}, {"transx", "512"},
                          {"transy", "384"}});
    Flat(scene, "Riddle", "IMAGE_G1_RIDDLE", kG1RiddleX, kG1RiddleY);
    Flat(scene, "CenoteDoor", "IMAGE_G1_CENOTE_DOOR", 930, 420);
    scene.Open("clip", At("Doors", 0, 0));
    ClipsUnder(scene, DungeonObjects(), "_root.Doors", 0, 0);
    scene.Close();
    for (int i = 1; i <= 6; ++i)
        LocationFader(scene, "Circle" + N(i), "IMAGE_G1_CIRCLE", 440 + 40 * (i - 1), 440, true);
    scene.Open("clip", At("Wheel", kWheelX, kWheelY));
    Flat(scene, "Picture", "IMAGE_G1_WHEEL", 0, 0);
    const sRowPlace& button = kG1Places[GRows::Button];
    Flat(scene, "ButtonPicture", "IMAGE_G1_BUTTON", button.mX - kWheelX, button.mY - kWheelY);
    // The shine lights the wheel under the axis and the crank, whose words it would darken; the crank set in the
    // axis shows over the axis' picture.
    LocationFader(scene, "Fader", "IMAGE_G1_WHEEL_SHINE", 0, 0, true);
    ClipsUnder(scene, DungeonObjects(), "_root.Wheel", kWheelX, kWheelY);
    Hidden(scene, "Ok", "IMAGE_G1_WHEEL_OK", 0, kCrankDrop);
    scene.Close();
    scene.Open("clip", At("Face", 800, 200));
    Flat(scene, "Picture", "IMAGE_G1_FACE", 0, 0);
    Flat(scene, "Teeth", "IMAGE_G1_TEETH", 0, 40);
    LocationFader(scene, "Fader", "IMAGE_G1_FACE_EYES", 0, -30, true);
    Particles(scene, "RopePar", kSparks, 0, 60);
    Clip(scene, "Rope", 0, 60);
    scene.Close();
    scene.Open("clip", At("Slots", 0, 0));
    for (const sPlace& place : SlotObjects()) {
        Flat(scene, place.mName + "Picture", "IMAGE_G1_SLOT", place.mX, place.mY);
        ObjectClip(scene, "G1", place, place.mX, place.mY);
    }
    scene.Close();
    for (int k = 1; k <= 3; ++k) {
        Flat(scene, "Closer" + N(k), "IMAGE_G1_CLOSER", 420 + 140 * (k - 1), 520 + kCloserDrop);
        Particles(scene, "SlotOpenPar" + N(k), kSparks, 420 + 140 * (k - 1), 520);
    }
    for (const sFamilyPlaces& family : kG1FamilyPlaces) {
        // The family's clip under the root: its parent's last part.
        const std::string parent = family.mFamily->mParent;
        scene.Open("clip", At(parent.substr(parent.rfind('.') + 1), 0, 0));
        int picture = 0;
        for (const sPlace& member : FamilyPlaces(family)) {
            Flat(scene, "Picture" + N(++picture), family.mPicture, member.mX, member.mY);
            ObjectClip(scene, "G1", member, member.mX, member.mY);
        }
        scene.Close();
    }
    Clip(scene, GTexts::kG1Observation1.mId, 145, 110);
    // On the doors it opens: a click on it is a click on them.
    Clip(scene, "M1", kG1RiddlePointerX, kG1RiddlePointerY);
    // At the door's foot: as it slides in from below and bobs it stays clear of the words along its top.
    Clip(scene, "ArrowG2", kG1Places[GRows::Cenote].mX,
         kG1Places[GRows::Cenote].mY + kG1Places[GRows::Cenote].mHeight / 2 - kGArrowSize / 2);
    Clip(scene, "FlyingBat", 0, 0);
    FishClips(scene);
    LocationHudPlaces(scene);
    scene.Close().Close();
    return scene;
}

SceneWriter G2()
{
    SceneWriter scene;
    scene.Open("scene").Open("variables");
    Texts(scene, G2TextNames(), "G2");
    ItemDefs(scene, "G2");
    for (int n = 1; n <= 10; ++n) {
        Var(scene, "Elem" + N(n), "L#G2_ELEM" + N(n));
        NoteSearchEntry("IMAGE_G_ELEM" + N(n), "G2_ELEM" + N(n));
    }
    for (const sPlace& place : CenoteObjects())
        FoundObjectDef(scene, place.mDef, place.mWidth, place.mHeight, "G2_HINT_" + place.mWord, FoundOf("G2", place));
    Var(scene, "LocationStartHint", GTexts::kG2Start.mId);
    scene.Empty("struct", {{"name", "StoneTrans"}, {"x", "60"}, {"y", "-40"}});
    Var(scene, "StoneRot", "20");
    Var(scene, "StoneTime", "1");
    Var(scene, "LeverRot", "-45");
    Var(scene, "LeverTime", "0.5");
    scene.Empty("struct", {{"name", "RaftWater"}, {"x", "512"}, {"y", "200"}});
    // No "RaftMoveTime": the raft floats for the location's own default time.
    FishVariables(scene, 600, 170);
    Var(scene, "mbNoWalkSnd", "true");
    scene.Close();
    Library(scene);
    scene.Open("root");
    scene.Empty("Image", {{"name", "Background"}, {"Path", "IMAGE_G2_BACKGROUND"}, {"transx", "512"},
                          {"transy", "384"}});
    Flat(scene, "WaterPicture", "IMAGE_G2_WATER", 420, 120);
    LocationFader(scene, "StalShadow", "IMAGE_G2_SHADOW", 300, 220, true);
    // The big stone's outline and words are part of the stone: the lever moves and turns them with it.
    scene.Open("clip", At("Stone", 300, 280));
    LocationImage(scene, "Picture", "IMAGE_G2_STONE", 0, 0);
    LocationImage(scene, "Named", FoundPictureId("G2", GRows::kG2[GRows::StoneTrigg].mDef), 0, 0);
    scene.Close();
    scene.Open("clip", At("LeverImg", 390, 300));
    Hidden(scene, "Img", "IMAGE_G2_LEVER_SET", 0, 0);
    scene.Close();
    scene.Empty("Image", {{"name", "Planks"}, {"Path", kPlanksPicture}, {"transx", "520"}, {"transy", "570"}});
    scene.Open("clip", At("Raft", 520, 570));
    // The floating raft under the built one: the built raft fades out over it as it floats, and once gone (its
    // picture faded, not hidden) covers nothing of the floating raft's words.
    LocationFader(scene, "B", "IMAGE_G2_RAFT_FLOATING", 0, 0, true);
    Hidden(scene, "A", kRaftPicture, 0, 0);
    LocationFader(scene, "RaftWater", "IMAGE_G2_RAFT_WATER", 0, 20, true);
    Particles(scene, "dust", kSparks, 0, 0);
    scene.Close();
    for (const sPlace& place : CenoteObjects())
        if (place.mName == GRows::kG2[GRows::Column1].mName || place.mName == GRows::kG2[GRows::Column2].mName)
            Flat(scene, place.mName + "Picture", "IMAGE_G2_COLUMN", place.mX, place.mY);
    Flat(scene, "TunnelPicture", "IMAGE_G2_TUNNEL", 760, 110);
    Flat(scene, "StatuePicture", "IMAGE_G2_STATUE", 640, 300);
    Flat(scene, "DoorPicture", "IMAGE_G2_DOOR", 50, 340);
    Flat(scene, "TracePicture", "IMAGE_G2_TRACE", 900, 570);
    scene.Open("clip", At("Particles", 0, 0));
    Clip(scene, "Dust", 600, 70);
    scene.Close();
    for (const sPlace& place : G2Objects())
        ObjectClip(scene, "G2", place, place.mX, place.mY);
    Clip(scene, GTexts::kG2Observation1.mId, 640, 300);
    // At the door's foot, clear of its words along its top.
    Clip(scene, "ArrowG1", kG2Places[GRows::DungeonDoor].mX,
         kG2Places[GRows::DungeonDoor].mY + kG2Places[GRows::DungeonDoor].mHeight / 2 - kGArrowSize / 2);
    Clip(scene, "ArrowH1", 760, 110);
    FishClips(scene);
    LocationHudPlaces(scene);
    Clip(scene, "List", kG2ListX, kG2ListY);
    scene.Close().Close();
    return scene;
}

SceneWriter Moments()
{
    SceneWriter scene;
    scene.Open("scene").Open("variables");
    Var(scene, "DisplayTime", "3");
    scene.Close().Open("root");
    LocationImage(scene, "Moment", "IMAGE_G_MOMENT", 512, 384);
    scene.Close().Close();
    return scene;
}

// G's scenery that no click uses, drawn as soft shades of what lies under them: the fish in its jump, the shadow
// the moved stone leaves, the hollows' closers (over a shut hollow, and beside it once the wheel has slid them
// aside). No texts name them; a flat shape would be taken for a thing to click.
void ShadeScenery(LocationGroup& group)
{
    ShadePictures(group, {{"IMAGE_G_FISH", 0xC8DCE6u}, {"IMAGE_G2_SHADOW", 0x04080Cu}, {"IMAGE_G1_CLOSER", 0x0C0A08u}});
}

LocationGroup G1Pictures()
{
    LocationGroup group{"MacroG1", "locations/G1", kAtlas, {}, {}};
    auto& p = group.mPictures;
    p.push_back({"IMAGE_G1_BACKGROUND", 1024, 768, Shape::Rectangle, false, kG1BackgroundColour});
    {
        // The riddle doors carry their words themselves, so the words go with them once they open onto the wall.
        LocationPicture riddle{"IMAGE_G1_RIDDLE", 140, 180, Shape::Frame, false, kG1RiddleColour};
        riddle.mOutline = true;
        riddle.mPlateInCorner = true;
        riddle.mLabel = Words(GRows::kG1[GRows::Riddle].mDef);
        // Its pointer slides in and bobs over its right half: the words go beside it.
        riddle.mWordsClearOf.push_back(PointerWayOver(kG1RiddlePointerX, kG1RiddlePointerY, 64, 104, kG1RiddleX,
                                                      kG1RiddleY, riddle.mWidth, riddle.mHeight));
        p.push_back(riddle);
    }
    for (const LocationPicture& picture : std::vector<LocationPicture>{
             {"IMAGE_G1_CENOTE_DOOR", 120, 200, Shape::Frame},  {"IMAGE_G1_CIRCLE", 30, 30, Shape::Ellipse},
             {"IMAGE_G1_WHEEL", 160, 160, Shape::Ellipse},      {"IMAGE_G1_WHEEL_OK", 40, 28, Shape::Rectangle},
             {"IMAGE_G1_BUTTON", 50, 40, Shape::Rectangle},
             {"IMAGE_G1_WHEEL_SHINE", 80, 80, Shape::SoftHole}, {"IMAGE_G1_FACE", 160, 160, Shape::Frame},
             {"IMAGE_G1_TEETH", 100, 30, Shape::Bar},           {"IMAGE_G1_FACE_EYES", 80, 20, Shape::Ellipse},
             {"IMAGE_G1_SLOT", kSlotPlaces[0].mWidth, kSlotPlaces[0].mHeight, Shape::Frame},           {"IMAGE_G1_CLOSER", 46, 46, Shape::Diamond},
             {"IMAGE_G1_PAINTING", 90, 70, Shape::Frame},       {"IMAGE_G1_LIANA", 40, 90, Shape::Bar},
             {"IMAGE_G_PTR", 64, 104, Shape::Arrow},            {"IMAGE_G_PTR_OVER", 64, 104, Shape::Arrow},
             {"IMAGE_G_ARROW", 48, 48, Shape::Arrow},           {"IMAGE_G_ARROW_OVER", 48, 48, Shape::Arrow},
             {"IMAGE_G_GLOW", 64, 64, Shape::SoftHole},         {"IMAGE_G_MOMENT", 300, 120, Shape::Frame},
             {"IMAGE_G_FISH", 40, 20, Shape::Ellipse}})
        p.push_back(picture);
    // The riddle chest's content.
    p.push_back({"IMAGE_G_RIDDLE_CRANK", 120, 90, Shape::Ellipse, true});
    // The figures are square, as K's are: "Turtle figure" stands out of a round picture's fill.
    for (const sItem& item : kItems)
        for (const LocationPicture& picture :
             ItemPictures(item.mPicture, std::string(item.mPicture).rfind("IMAGE_G_FIGURE_", 0) == 0 ? Shape::Rectangle
                                                                                                    : Shape::Ellipse))
            p.push_back(picture);
    // Each search object says what the list calls it.
    for (int n = 1; n <= 10; ++n)
        for (LocationPicture picture : ItemPictures("IMAGE_G_ELEM" + N(n), Shape::Diamond)) {
            picture.mLabel = kG2ElementNames[n - 1];
            // "Feather" is a pixel wider than the 40-pixel pictures, and wider than a diamond's middle: it is round.
            picture.mWidth = std::max(picture.mWidth, 44);
            if (n == 2)
                picture.mShape = Shape::Ellipse;
            p.push_back(picture);
        }
    group.mSounds = {kPick,
                     kDrop,
                     Snd::SOUND_G_FIRE,
                     "SOUNDG_STONE_MOVE_END",
                     Snd::SND_MG_WHEEL_INTO_AXIS,
                     Snd::SND_MG_FIGURE_INSERT,
                     Snd::SND_MG_MOVE_LOOP,
                     Snd::SND_MG_LEVER_MAKING,
                     Snd::SND_MG_LEVER_USE,
                     Snd::SND_MG_RAFT_BUILD,
                     Snd::SND_MG_RAFT_ON_WATER};
    for (const sPlace& place : G1Objects())
        AddPicture(group.mPictures, "G1", place);
    for (const sPlace& place : SlotObjects())
        AddHollowPictures(group.mPictures, place);
    SayPictures(group, {
        // Under the outlines that name them: the doors, the wheel on its axis, the button, the hollows, the
        // paintings and the lianas; the ways' arrows read by their shape, the fish is scenery.
        {"IMAGE_G1_CENOTE_DOOR", ""}, {"IMAGE_G1_WHEEL", ""}, {"IMAGE_G1_BUTTON", ""},
        {"IMAGE_G1_SLOT", ""}, {"IMAGE_G1_PAINTING", ""}, {"IMAGE_G1_LIANA", ""}, {"IMAGE_G_ARROW", ""},
        {"IMAGE_G_ARROW_OVER", ""}, {"IMAGE_G_FISH", ""},
        {"IMAGE_G_MOMENT", "The stone face gives a rope"}, {"IMAGE_G1_FACE", "Stone face"}, {"IMAGE_G_RIDDLE_CRANK", "Crank"}, {"IMAGE_G1_WHEEL_OK", "Crank"},
        {"IMAGE_G_CRANK", "Crank"}, {"IMAGE_G_ROPE", "Rope"}, {"IMAGE_G_LEVER", "Lever"},
        {"IMAGE_G_FIGURE_BIRD", "Bird figure"}, {"IMAGE_G_FIGURE_SPIDER", "Spider figure"},
        {"IMAGE_G_FIGURE_TURTLE", "Turtle figure"},
    });
    // The stone face's words go on a band along its top, clear of its eyes, its teeth and the rope it gives.
    for (LocationPicture& picture : group.mPictures)
        picture.mBand = picture.mBand || picture.mId == "IMAGE_G1_FACE";
    ShadeScenery(group);
    return group;
}

LocationGroup G2Pictures()
{
    LocationGroup group{"MacroG2", "locations/G2", "", {}, {}};
    group.mPictures = {
        {"IMAGE_G2_BACKGROUND", 1024, 768, Shape::Rectangle, false, 0xFF183040u},
        {"IMAGE_G2_WATER", 200, 60, Shape::Bar},     {"IMAGE_G2_SHADOW", 120, 60, Shape::Ellipse},
        {"IMAGE_G2_STONE", 100, 80, Shape::Rectangle}, {"IMAGE_G2_LEVER_SET", 20, 80, Shape::Bar},
        {kPlanksPicture, 160, 60, Shape::Bar},       {kRaftPicture, 160, 60, Shape::Rectangle},
        {"IMAGE_G2_RAFT_FLOATING", 160, 60, Shape::Rectangle}, {"IMAGE_G2_RAFT_WATER", 180, 30, Shape::Ellipse},
        {"IMAGE_G2_COLUMN", 60, 120, Shape::Rectangle}, {"IMAGE_G2_TUNNEL", 140, 100, Shape::Frame},
        {"IMAGE_G2_STATUE", 80, 120, Shape::Rectangle}, {"IMAGE_G2_DOOR", 70, 120, Shape::Frame},
        {"IMAGE_G2_TRACE", 60, 60, Shape::Diamond},
    };
    for (const sPlace& place : CenoteObjects())
        if (!DrawnByTheScene(place))
            AddPicture(group.mPictures, "G2", place);
    // The outline that named the planks and the raft alike, for saves of earlier builds to load.
    AddFoundOutline(group.mPictures, "G2", GRows::kG2[GRows::PlanksTrigg].mDef, kG2Places[GRows::PlanksTrigg].mWidth,
                    kG2Places[GRows::PlanksTrigg].mHeight);
    NameFound(group.mPictures, "G2", GRows::kG2[GRows::PlanksTrigg].mDef, Words(GRows::kG2[GRows::PlanksTrigg].mDef));
    // What the cenote draws under the outlines that name it (the water, the stone, the columns, the tunnel, the
    // statue, the door, the footprints), and the ripples; the planks and the raft name themselves.
    SayPictures(group, {{"IMAGE_G2_WATER", ""}, {"IMAGE_G2_STONE", ""}, {kPlanksPicture, "Planks"},
                        {"IMAGE_G2_RAFT_WATER", ""}, {"IMAGE_G2_COLUMN", ""}, {"IMAGE_G2_TUNNEL", ""},
                        {"IMAGE_G2_STATUE", ""}, {"IMAGE_G2_DOOR", ""}, {"IMAGE_G2_TRACE", ""},
                        {kRaftPicture, "Raft"}, {"IMAGE_G2_RAFT_FLOATING", "Raft"}});
    // The floating raft's word on its top edge, clear of the ripples' ring drawn over its foot.
    for (LocationPicture& picture : group.mPictures)
        picture.mBand = picture.mBand || picture.mId == "IMAGE_G2_RAFT_FLOATING";
    ShadeScenery(group);
    return group;
}

// What the player reads when pointing at each object and item of G, by its name; a name without words of its own
// shows with the place's name, which the data's check of shown texts reports when it is an id.
std::string GWords(const std::string& name, const std::string& where)
{
    static const std::pair<const char*, const char*> words[] = {
        {"BirdSlot", "A hollow shaped like a bird."},
        {"SpiderSlot", "A hollow shaped like a spider."},
        {"TurtleSlot", "A hollow shaped like a turtle."},
        {"Slot", "The axis of a stone wheel."},
        {"Button", "A stone button under the wheel."},
        {"Cenote", "The way down to the cenote."},
        {"Riddle", "A stone face with a riddle."},
        {"Liana01", "Hard lianas over the wall."},
        {"Liana02", "Hard lianas over the wall."},
        {"Liana03", "Hard lianas over the wall."},
        {"Liana04", "Hard lianas over the wall."},
        {"Painting01", "An old painting on the wall."},
        {"Painting02", "Another old painting on the wall."},
        {"StoneTrigg", "A big stone with a notch."},
        {"PlanksTrigg", "Loose planks by the water."},
        {"LeverOk", "The notch in the stone."},
        {"Water", "Still, deep water."},
        {"RaftBorder", "The water's edge."},
        {"RaftWaterButton", "The open water."},
        {"Column1", "A stone column."},
        {"Column2", "Another stone column."},
        {"Tunnel", "A tunnel across the water."},
        {"Statute", "A statue pointing across the water."},
        {"DungeonDoor", "The way back to the dungeon."},
        {"G2Trace", "Small footprints by the water."},
        {"Lever", "A lever."},
        {"Machete", "The machete."},
        {"Crank", "A crank."},
        {"Rope", "A rope."},
        {"FigureBird", "A small bird figure."},
        {"FigureSpider", "A small spider figure."},
        {"FigureTurtle", "A small turtle figure."},
    };
    for (const auto& [object, text] : words)
        if (name == object)
            return text;
    // The cenote's finds, "Elem1" to "Elem10", by what each one is.
    static const char* const finds[10] = {"A shell.", "A feather.", "A key.", "A coin.", "A mask.",
                                          "A jar.",   "A bell.",    "A comb.", "An arrow.", "A bead."};
    if (name.compare(0, 4, "Elem") == 0) {
        const int n = std::atoi(name.c_str() + 4);
        if (n >= 1 && n <= 10)
            return finds[n - 1];
    }
    return name + " " + where;
}

PropertyRows G1TextRows()
{
    PropertyRows rows = TextRows(GTexts::kG1);
    for (const sPlace& place : G1Objects())
        rows.emplace_back("G1_HINT_" + place.mWord, GWords(place.mWord, "of the dungeon."));
    for (const sItem& item : kItems)
        rows.emplace_back(std::string("G1_ITEM_") + item.mItem.mName, GWords(item.mItem.mName, "."));
    return rows;
}

PropertyRows G2TextRows()
{
    PropertyRows rows = TextRows(GTexts::kG2);
    for (const sPlace& place : G2Objects())
        rows.emplace_back("G2_HINT_" + place.mWord, GWords(place.mWord, "of the cenote."));
    for (const sItem& item : kItems)
        rows.emplace_back(std::string("G2_ITEM_") + item.mItem.mName, GWords(item.mItem.mName, "."));
    for (int n = 1; n <= 10; ++n) {
        rows.emplace_back("G2_ELEM" + N(n), kG2ElementNames[n - 1]);
        rows.emplace_back("G2_ITEM_Elem" + N(n), std::string("A ") + kG2ElementNames[n - 1] + ".");
    }
    return rows;
}

} // namespace

bool AddLocationG(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    if (!AddLocationGroup(manifest, out, G1Pictures(), error) || !AddLocationGroup(manifest, out, G2Pictures(), error))
        return false;
    manifest.BeginSection("MacroG1", "");
    for (const char* particle : {kSparks, kSplash})
        manifest.Add("Particle", particle, "particles/CommonGlimmering.psi");
    manifest.Add("Particle", kLamp, "particles/CommonTrace.psi");
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    if (!out.AddText(Archive::Localized, "properties/localized/G1.xml", WorkbookXml("G1", G1TextRows())) ||
        !out.AddText(Archive::Localized, "properties/localized/G2.xml", WorkbookXml("G2", G2TextRows())))
        return Fail(error, out.GetError());
    return AddScene(out, Archive::Main, GRows::kSceneFiles[0], G1(), error) &&
           AddScene(out, Archive::Main, GRows::kSceneFiles[1], G2(), error) &&
           AddScene(out, Archive::Main, "properties/CryticMoments/G.xml", Moments(), error);
}

} // namespace DataGen
} // namespace Mivo
