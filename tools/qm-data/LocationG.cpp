// Location G's scenes, texts, sounds, particles and pictures. Placeholders throughout: flat colours for the walls
// and the riddle doors (the display test reads them), labelled shapes for the rest. The particles reuse the
// common particle descriptions under G's own ids.
#include "tools/qm-data/LocationG.h"

#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"

#include <cstdio>
#include <vector>

namespace Mivo {
namespace DataGen {

namespace {

// Only the MacroG1 group is given this atlas; G2Pictures passes an empty string in its place.
const char* const kAtlas = "properties/atlases/Location_G_atlas.xml";
const char* const kPick = "SND_MG_PICK";
const char* const kDrop = "SND_MG_DROP";
const char* const kSparks = "PARTICLE_MG_SPARKS";
const char* const kSplash = "PARTICLE_MG_SPLASH";
const char* const kLamp = "RIDDLE_PARTICLE_FIRE_LAMP";

std::string N(int n)
{
    return std::to_string(n);
}

// Pads to two digits, so 1 gives "01". The painting and liana clips are named this way inside
// their parents, while their pictures take the plain number from N, as in "Picture1". The buffer
// holds seven characters and the terminator, ample for the 1 to 4 passed here.
std::string Two(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// One clickable object: the name its clip and texts are built from, its point in scene pixels, and
// the size that goes into its definition. The point is the middle: the 1024 x 768 backgrounds are
// placed at (512, 384) in the same way.
struct sPlace {
    std::string mName;
    int mX;
    int mY;
    int mWidth;
    int mHeight;
};

// The items both scenes define: whichever sub-scene makes one finds its pictures and sounds.
struct sItem {
    const char* mName;
    const char* mPicture;
};
// The name feeds three ids that must agree: the definition ("RopeDef"), the hint id the scene
// gives it ("G1_ITEM_Rope") and the text row of that id. All are built by looping over this table,
// so a new item needs one row here and no edits elsewhere in these loops.
const sItem kItems[] = {
    {"Machete", "IMAGE_G_MACHETE"},           {"Crank", "IMAGE_G_CRANK"},
    {"Rope", "IMAGE_G_ROPE"},                 {"Lever", "IMAGE_G_LEVER"},
    {"FigureBird", "IMAGE_G_FIGURE_BIRD"},    {"FigureSpider", "IMAGE_G_FIGURE_SPIDER"},
    {"FigureTurtle", "IMAGE_G_FIGURE_TURTLE"},
};

// G1's objects: the slots, the wheel's axis and button, the doors, the paintings and the lianas. Children of a
// parent clip are placed relative to it in the scene and absolutely here.
std::vector<sPlace> G1Objects()
{
    // G1 writes the definitions and G1TextRows the hint texts from this list, but only the three
    // figure slots take their scene position from it. The other positions are repeated in G1: the
    // wheel at (560, 280) with its button 100 lower gives the (560, 380) listed here. Move such an
    // object in both places.
    return {{"BirdSlot", 420, 520, 70, 70},   {"SpiderSlot", 560, 520, 70, 70}, {"TurtleSlot", 700, 520, 70, 70},
            {"Slot", 560, 280, 60, 60},       {"Button", 560, 380, 50, 40},     {"Cenote", 930, 420, 120, 200},
            {"Riddle", kG1RiddleX, kG1RiddleY, 140, 180},
            {"Painting01", 90, 110, 90, 70},  {"Painting02", 200, 110, 90, 70},
            {"Liana01", 380, 60, 40, 90},     {"Liana02", 470, 60, 40, 90},     {"Liana03", 650, 60, 40, 90},
            {"Liana04", 740, 60, 40, 90}};
}

// The dungeon's door stands above the HUD's compass corner, clear of the first column and the first element.
std::vector<sPlace> G2Objects()
{
    // Unlike G1's list, this one also places every clip of its objects, since G2 loops over it in
    // the root. Most pictures under those clips repeat the numbers by hand, so moving an object
    // here leaves its picture behind unless that line is changed as well; the columns are the
    // exception.
    std::vector<sPlace> places = {
        {"StoneTrigg", 300, 280, 100, 80},   {"PlanksTrigg", 520, 570, 160, 60}, {"LeverOk", 390, 300, 40, 80},
        {"Water", 420, 120, 200, 60},        {"RaftBorder", 520, 570, 160, 60},  {"RaftWaterButton", 512, 200, 120, 60},
        {"Column1", 140, 200, 60, 120},      {"Column2", 960, 330, 60, 120},     {"Tunnel", 760, 110, 140, 100},
        {"Statute", 640, 300, 80, 120},      {"DungeonDoor", 50, 340, 70, 120},  {"G2Trace", 900, 570, 60, 60},
        {"Lever", 230, 570, 40, 40},
    };
    // Ten elements in one row, 85 apart: Elem1 at x = 100, Elem10 at 100 + 85 * 9 = 865. At 40
    // wide they keep a gap of 45, and the last one ends at 885, inside the 1024 wide scene.
    for (int n = 1; n <= 10; ++n)
        places.push_back({"Elem" + N(n), 100 + 85 * (n - 1), 440, 40, 40});
    return places;
}

// Writes the definitions of the seven items and the ten elements into the open "variables"
// section. Both scenes call it, so either can resolve an item that came from the other.
void ItemDefs(SceneWriter& scene, const std::string& prefix)
{
    // The hint id follows the scene: Rope gets "G1_ITEM_Rope" in G1 and "G2_ITEM_Rope" in G2, and
    // each scene's text rows hold its own copy.
    for (const sItem& item : kItems)
        LocationItemDef(scene, std::string(item.mName) + "Def", item.mPicture, kPick, kDrop,
                        prefix + "_ITEM_" + item.mName);
    // The elements keep G2's text ids in both scenes, whatever the prefix, because only G2TextRows
    // writes rows for them.
    for (int n = 1; n <= 10; ++n)
        LocationItemDef(scene, "Elem" + N(n) + "Def", "IMAGE_G_ELEM" + N(n), kPick, kDrop, "G2_ITEM_Elem" + N(n));
}

// Adds a particle that is paused from the start, so placing it in a scene does not by itself set
// it playing. The id is the manifest's, and x and y are relative to the clip that is open.
void Particles(SceneWriter& scene, const std::string& name, const char* id, int x, int y)
{
    scene.Empty("particle", {{"name", name},
                             {"Path", id},
                             {"transx", N(x)},
                             {"transy", N(y)},
                             {"Paused", "1"}});
}

// The picture is in the scene from the start but invisible. It is used for states reached later,
// such as the crank in the wheel, the lever in the stone and the raft.
void Hidden(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y)
{
    scene.Empty("ImageEx", {{"name", name}, {"Path", image}, {"transx", N(x)}, {"transy", N(y)}, {"visible", "0"}});
}

void Flat(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y)
{
    LocationImage(scene, name, image, x, y);
}

// Must be called with "scene" open and "variables" already closed, before "root" opens; both
// scenes keep that order. Both arrow names share one picture.
void Library(SceneWriter& scene)
{
    LocationLibrary(scene, "IMAGE_G_GLOW", "IMAGE_G_PTR", "IMAGE_G_PTR", {{"Arrow", "IMAGE_G_ARROW"}, {"ArrowL", "IMAGE_G_ARROW"}});
}

// A fish that jumps once per turn at the given water point.
void FishVariables(SceneWriter& scene, int x, int y)
{
    // The suffix _1 on the names below belongs to this count of one: there is a single jump point,
    // with its own side and distance.
    Var(scene, "FishJumpCount", "1");
    Var(scene, "FishJumpNextTime", "8");
    scene.Empty("struct", {{"name", "FishJumpPos_1"}, {"x", N(x)}, {"y", N(y)}});
    Var(scene, "FishJumpLeft_1", "true");
    Var(scene, "FishJumpDist_1", "80");
}

void FishClips(SceneWriter& scene)
{
    // The fish waits at (-100, -100), outside the 1024 x 768 picture. The inner clip holds its
    // hidden image, and the splash clips are its siblings under "Fish", so the Close before the
    // loop must end "imClip" only.
    scene.Open("clip", At("Fish", -100, -100));
    scene.Open("clip", At("imClip", 0, 0));
    Hidden(scene, "im", "IMAGE_G_FISH", 0, 0);
    scene.Close();
    // Leaving and entering the water get the same set: one splash and three rounds, all paused and
    // all the same particle. Each pass opens and closes its own clip.
    for (const char* water : {"jumpOut", "jumpIn"}) {
        scene.Open("clip", At(water, 0, 0));
        Particles(scene, "parSplash", kSplash, 0, 0);
        for (int i = 1; i <= 3; ++i)
            Particles(scene, "parRounds" + N(i), kSplash, 0, 0);
        scene.Close();
    }
    scene.Close();
}

// Binds each variable to a localized text by id: "CrankOkHint" with prefix "G1" becomes
// "L#G1_CrankOkHint", and the row without the "L#" mark stands in G1TextRows.
void Texts(SceneWriter& scene, const std::vector<std::string>& names, const std::string& prefix)
{
    for (const std::string& name : names)
        Var(scene, name, "L#" + prefix + "_" + name);
}

const std::vector<std::string>& G1TextNames()
{
    // Each name here needs a row "G1_" + name in G1TextRows. Nothing in this code compares the two
    // lists, so a name added to one alone goes unnoticed when the data is built. The list is made
    // on the first call and shared by reference afterwards.
    static const std::vector<std::string> names = {
        "CrankOkHint",      "CrankMovedHint",    "FigureOkHint",     "FigureSlotsHint2", "Observation1",
        "LeverCrankSlWarning", "FigureSlotWarning", "CrankSlotWarning", "LeverSlotWarning", "MacheteLianasHint"};
    return names;
}

const std::vector<std::string>& G2TextNames()
{
    // The same pairing holds here with "G2_" and the rows of G2TextRows.
    static const std::vector<std::string> names = {
        "RockMovedHint",    "PlanksHint2",       "WaterHint2",       "RaftOnWaterUseHint", "MachetePlanksWarning",
        "ChildrenTrace",    "Observation2",      "MacheteRockWarning", "RopeRockWarning",  "FigureRockWarning",
        "CrankRockWarning", "ColumnHitWarning"};
    return names;
}

SceneWriter G1()
{
    // The writer nests by call order: "scene" stays open throughout, "variables" is filled and
    // closed, the library follows, then "root". Every Open needs its Close, or what comes after
    // lands inside the wrong clip; the last two Closes end "root" and "scene".
    SceneWriter scene;
    scene.Open("scene").Open("variables");
    Texts(scene, G1TextNames(), "G1");
    ItemDefs(scene, "G1");
    for (const sPlace& place : G1Objects()) {
        // Most definitions are the clip's name with "Def" behind it. The names below break that
        // pattern and are spelled out, since the definition is looked up by name. The hint id
        // still uses the clip's name: "Painting02" gets the definition "PaintingDef2" but the hint
        // "G1_HINT_Painting02". Only the last digit is read, so a tenth painting or liana would
        // not fit this scheme.
        std::string def = place.mName + "Def";
        if (place.mName == "Slot")
            def = "WheelSlotDef";
        else if (place.mName == "Button")
            def = "WheelButtonDef";
        else if (place.mName == "Cenote")
            def = "DoorsCenoteDef";
        else if (place.mName == "Riddle")
            def = "DoorsRiddleDef";
        else if (place.mName.rfind("Painting", 0) == 0)
            def = "PaintingDef" + N(place.mName.back() - '0');
        else if (place.mName.rfind("Liana", 0) == 0)
            def = "LianaDef" + N(place.mName.back() - '0');
        // This picks BirdSlot, SpiderSlot and TurtleSlot. The wheel's own "Slot" contains the word
        // too and has to be left out, as it takes an ordinary definition. The three share one
        // hint, "G1_SLOT_HINT", instead of one each.
        if (place.mName.find("Slot") != std::string::npos && place.mName != "Slot")
            // The figure slots keep the figure on their point, a little raised.
            scene.Empty("struct", {{"name", def},
                                   {"Width", N(place.mWidth)},
                                   {"Height", N(place.mHeight)},
                                   {"Hint", "G1_SLOT_HINT"},
                                   {"SnapItem", "1"},
                                   {"ItemShiftX", "0"},
                                   {"ItemShiftY", "-4"}});
        else
            LocationObjectDef(scene, def, place.mWidth, place.mHeight, "G1_HINT_" + place.mName);
    }
    FishVariables(scene, 900, 640);
    Var(scene, "mbNoWalkSnd", "true");
    scene.Close();
    Library(scene);
    scene.Open("root");
    scene.Empty("Image", {{"name", "Background"}, {"Path", "IMAGE_G1_BACKGROUND"}, {"transx", "512"},
                          {"transy", "384"}});
    Flat(scene, "Riddle", "IMAGE_G1_RIDDLE", kG1RiddleX, kG1RiddleY);
    Flat(scene, "CenoteDoor", "IMAGE_G1_CENOTE_DOOR", 930, 420);
    // The parent sits at (0, 0), so its children's relative places equal the absolute ones. The
    // clips "Slots", "Paintings" and "Lianas" do the same.
    scene.Open("clip", At("Doors", 0, 0));
    Clip(scene, "Cenote", 930, 420);
    Clip(scene, "Riddle", kG1RiddleX, kG1RiddleY);
    scene.Close();
    // Six circles in a row, 40 apart, from x = 440 to 640.
    for (int i = 1; i <= 6; ++i)
        LocationFader(scene, "Circle" + N(i), "IMAGE_G1_CIRCLE", 440 + 40 * (i - 1), 440, true);
    // From here to the matching Close all places are offsets from (560, 280): the slot at (0, 0)
    // and the button at (0, 100) meet the absolute points given in G1Objects.
    scene.Open("clip", At("Wheel", 560, 280));
    Flat(scene, "Picture", "IMAGE_G1_WHEEL", 0, 0);
    Hidden(scene, "Ok", "IMAGE_G1_WHEEL_OK", 0, 0);
    LocationFader(scene, "Fader", "IMAGE_G1_WHEEL_SHINE", 0, 0, true);
    Clip(scene, "Slot", 0, 0);
    Clip(scene, "Button", 0, 100);
    scene.Close();
    scene.Open("clip", At("Face", 800, 200));
    Flat(scene, "Picture", "IMAGE_G1_FACE", 0, 0);
    Flat(scene, "Teeth", "IMAGE_G1_TEETH", 0, 40);
    LocationFader(scene, "Fader", "IMAGE_G1_FACE_EYES", 0, -30, true);
    // The sparks and the rope's clip share the offset (0, 60), that is (800, 260) in the scene,
    // just below the teeth at (800, 240).
    Particles(scene, "RopePar", kSparks, 0, 60);
    Clip(scene, "Rope", 0, 60);
    scene.Close();
    scene.Open("clip", At("Slots", 0, 0));
    // The outer loop fixes the order of the slots and the inner one finds each one's place. A name
    // missing from G1Objects would simply add nothing, with no error.
    for (const char* slot : {"BirdSlot", "SpiderSlot", "TurtleSlot"})
        for (const sPlace& place : G1Objects())
            if (place.mName == slot) {
                Flat(scene, std::string(slot) + "Picture", "IMAGE_G1_SLOT", place.mX, place.mY);
                Clip(scene, slot, place.mX, place.mY);
            }
    scene.Close();
    // The closers cover the figure slots: 420 + 140 * (k - 1) gives 420, 560 and 700, the x of
    // BirdSlot, SpiderSlot and TurtleSlot. Closer k therefore belongs to the k-th slot in that
    // order, and a moved slot needs this formula changed too.
    for (int k = 1; k <= 3; ++k) {
        Flat(scene, "Closer" + N(k), "IMAGE_G1_CLOSER", 420 + 140 * (k - 1), 520);
        Particles(scene, "SlotOpenPar" + N(k), kSparks, 420 + 140 * (k - 1), 520);
    }
    scene.Open("clip", At("Paintings", 0, 0));
    for (int i = 1; i <= 2; ++i) {
        Flat(scene, "Picture" + N(i), "IMAGE_G1_PAINTING", i == 1 ? 90 : 200, 110);
        Clip(scene, Two(i), i == 1 ? 90 : 200, 110);
    }
    scene.Close();
    scene.Open("clip", At("Lianas", 0, 0));
    // These repeat the x values of Liana01 to Liana04 in G1Objects and must be kept equal to them.
    const int lianaX[4] = {380, 470, 650, 740};
    for (int i = 1; i <= 4; ++i) {
        Flat(scene, "Picture" + N(i), "IMAGE_G1_LIANA", lianaX[i - 1], 60);
        Clip(scene, Two(i), lianaX[i - 1], 60);
    }
    scene.Close();
    // Midway between the two paintings: (90 + 200) / 2 = 145.
    Clip(scene, "G1_Observation1", 145, 110);
    // The riddle door is 180 high, so it reaches 90 up from its middle; 130 leaves this clip's
    // point 40 above its top edge.
    Clip(scene, "M1", kG1RiddleX, kG1RiddleY - 130);
    Clip(scene, "ArrowG2", 930, 290);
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
    // These variables hold the elements' plain names, such as "L#G2_ELEM3" for "Key". They are
    // separate from the "Elem3Def" definitions that ItemDefs has just written.
    for (int n = 1; n <= 10; ++n)
        Var(scene, "Elem" + N(n), "L#G2_ELEM" + N(n));
    for (const sPlace& place : G2Objects()) {
        // ItemDefs has already written "LeverDef" and the ten "ElemNDef" entries; without this
        // skip they would be defined a second time as plain objects. "LeverOk" is a different name
        // and still gets its definition.
        if (place.mName == "Lever" || place.mName.rfind("Elem", 0) == 0)
            continue;
        // As in G1, the exceptions are exact spellings, "planks" with its small letter and no
        // "Def" included. They are names to be matched, so tidying them would break the match.
        std::string def = place.mName + "Def";
        if (place.mName == "StoneTrigg")
            def = "StoneTrigDef";
        else if (place.mName == "PlanksTrigg")
            def = "planks";
        else if (place.mName == "RaftWaterButton")
            def = "RaftWaterDef";
        else if (place.mName == "Column1" || place.mName == "Column2")
            def = "ColumnDef" + N(place.mName.back() - '0');
        LocationObjectDef(scene, def, place.mWidth, place.mHeight, "G2_HINT_" + place.mName);
    }
    // Given as a bare id without the "L#" mark that Texts adds; the row is "G2_START" in
    // G2TextRows.
    Var(scene, "LocationStartHint", "G2_START");
    scene.Empty("struct", {{"name", "StoneTrans"}, {"x", "60"}, {"y", "-40"}});
    Var(scene, "StoneRot", "20");
    Var(scene, "StoneTime", "1");
    Var(scene, "LeverRot", "-45");
    Var(scene, "LeverTime", "0.5");
    // The same point as the RaftWaterButton object in G2Objects; move the two together.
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
    Flat(scene, "Stone", "IMAGE_G2_STONE", 300, 280);
    // Stands on the point of "LeverOk", with the set lever hidden inside it.
    scene.Open("clip", At("LeverImg", 390, 300));
    Hidden(scene, "Img", "IMAGE_G2_LEVER_SET", 0, 0);
    scene.Close();
    scene.Empty("Image", {{"name", "Planks"}, {"Path", "IMAGE_G2_PLANKS"}, {"transx", "520"}, {"transy", "570"}});
    // The raft is put on the planks' own point, (520, 570), with its plain picture hidden, so the
    // planks are what shows there at first.
    scene.Open("clip", At("Raft", 520, 570));
    Hidden(scene, "A", "IMAGE_G2_RAFT", 0, 0);
    LocationFader(scene, "B", "IMAGE_G2_RAFT_FLOATING", 0, 0, true);
    LocationFader(scene, "RaftWater", "IMAGE_G2_RAFT_WATER", 0, 20, true);
    Particles(scene, "dust", kSparks, 0, 0);
    scene.Close();
    // The column pictures read their place from G2Objects, so picture and clip move together.
    for (const char* column : {"Column1", "Column2"})
        for (const sPlace& place : G2Objects())
            if (place.mName == column)
                Flat(scene, std::string(column) + "Picture", "IMAGE_G2_COLUMN", place.mX, place.mY);
    Flat(scene, "TunnelPicture", "IMAGE_G2_TUNNEL", 760, 110);
    Flat(scene, "StatuePicture", "IMAGE_G2_STATUE", 640, 300);
    Flat(scene, "DoorPicture", "IMAGE_G2_DOOR", 50, 340);
    Flat(scene, "TracePicture", "IMAGE_G2_TRACE", 900, 570);
    scene.Open("clip", At("Particles", 0, 0));
    Clip(scene, "Dust", 600, 70);
    scene.Close();
    // Every place gets a clip, the loose lever and the ten elements included, although those were
    // skipped among the definitions above. The pictures carry names such as "WaterPicture", which
    // keeps them apart from the clip "Water".
    for (const sPlace& place : G2Objects())
        Clip(scene, place.mName, place.mX, place.mY);
    Clip(scene, "G2_Observation1", 640, 300);
    Clip(scene, "ArrowG1", 50, 250);
    // The tunnel's picture is 100 high around y = 110 and so begins at 60; the arrow's point is 20
    // above that.
    Clip(scene, "ArrowH1", 760, 40);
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
    // This picture is listed in G1Pictures, so the moment depends on the MacroG1 group.
    LocationImage(scene, "Moment", "IMAGE_G_MOMENT", 512, 384);
    scene.Close().Close();
    return scene;
}

// Besides G1's own pictures this group holds the shared ones, named "IMAGE_G_": pointers, arrows,
// glow, fish, items and elements. G2 uses them too, so its scene needs MacroG1 as well as MacroG2.
LocationGroup G1Pictures()
{
    LocationGroup group{"MacroG1", "locations/G1", kAtlas, {}, {}};
    auto& p = group.mPictures;
    // The background and the riddle door take their colours from named constants, because a test
    // compares against them; a literal here would part the two.
    p.push_back({"IMAGE_G1_BACKGROUND", 1024, 768, Shape::Rectangle, false, kG1BackgroundColour});
    p.push_back({"IMAGE_G1_RIDDLE", 140, 180, Shape::Rectangle, false, kG1RiddleColour});
    for (const LocationPicture& picture : std::vector<LocationPicture>{
             {"IMAGE_G1_CENOTE_DOOR", 120, 200, Shape::Frame},  {"IMAGE_G1_CIRCLE", 30, 30, Shape::Ellipse},
             {"IMAGE_G1_WHEEL", 160, 160, Shape::Ellipse},      {"IMAGE_G1_WHEEL_OK", 60, 60, Shape::Diamond},
             {"IMAGE_G1_WHEEL_SHINE", 80, 80, Shape::SoftHole}, {"IMAGE_G1_FACE", 160, 160, Shape::Frame},
             {"IMAGE_G1_TEETH", 100, 30, Shape::Bar},           {"IMAGE_G1_FACE_EYES", 80, 20, Shape::Ellipse},
             {"IMAGE_G1_SLOT", 70, 70, Shape::Frame},           {"IMAGE_G1_CLOSER", 60, 60, Shape::Diamond},
             {"IMAGE_G1_PAINTING", 90, 70, Shape::Frame},       {"IMAGE_G1_LIANA", 40, 90, Shape::Bar},
             {"IMAGE_G_PTR", 64, 104, Shape::Arrow},            {"IMAGE_G_PTR_OVER", 64, 104, Shape::Diamond},
             {"IMAGE_G_ARROW", 48, 48, Shape::Arrow},           {"IMAGE_G_ARROW_OVER", 48, 48, Shape::Diamond},
             {"IMAGE_G_GLOW", 64, 64, Shape::SoftHole},         {"IMAGE_G_MOMENT", 300, 120, Shape::Frame},
             {"IMAGE_G_FISH", 40, 20, Shape::Ellipse}})
        p.push_back(picture);
    // The riddle chest's content.
    p.push_back({"IMAGE_G_RIDDLE_CRANK", 120, 90, Shape::Ellipse, true});
    // One item gives a whole set of pictures, built by ItemPictures from the base name, so the
    // sets follow kItems without being listed.
    for (const sItem& item : kItems)
        for (const LocationPicture& picture : ItemPictures(item.mPicture, Shape::Ellipse))
            p.push_back(picture);
    for (int n = 1; n <= 10; ++n)
        for (const LocationPicture& picture : ItemPictures("IMAGE_G_ELEM" + N(n), Shape::Diamond))
            p.push_back(picture);
    // The sounds for the whole location, those of the raft included; G2Pictures leaves its own
    // sound list empty.
    group.mSounds = {kPick,
                     kDrop,
                     "SOUND_G_FIRE",
                     "SOUNDG_STONE_MOVE_END",
                     "SND_MG_WHEEL_INTO_AXIS",
                     "SND_MG_FIGURE_INSERT",
                     "SND_MG_MOVE_LOOP",
                     "SND_MG_LEVER_MAKING",
                     "SND_MG_LEVER_USE",
                     "SND_MG_RAFT_BUILD",
                     "SND_MG_RAFT_ON_WATER"};
    return group;
}

LocationGroup G2Pictures()
{
    LocationGroup group{"MacroG2", "locations/G2", "", {}, {}};
    group.mPictures = {
        {"IMAGE_G2_BACKGROUND", 1024, 768, Shape::Rectangle, false, 0xFF183040u},
        {"IMAGE_G2_WATER", 200, 60, Shape::Bar},     {"IMAGE_G2_SHADOW", 120, 60, Shape::SoftHole},
        {"IMAGE_G2_STONE", 100, 80, Shape::Rectangle}, {"IMAGE_G2_LEVER_SET", 20, 80, Shape::Bar},
        {"IMAGE_G2_PLANKS", 160, 60, Shape::Bar},    {"IMAGE_G2_RAFT", 160, 60, Shape::Frame},
        {"IMAGE_G2_RAFT_FLOATING", 160, 60, Shape::Rectangle}, {"IMAGE_G2_RAFT_WATER", 180, 30, Shape::Ellipse},
        {"IMAGE_G2_COLUMN", 60, 120, Shape::Rectangle}, {"IMAGE_G2_TUNNEL", 140, 100, Shape::Frame},
        {"IMAGE_G2_STATUE", 80, 120, Shape::Rectangle}, {"IMAGE_G2_DOOR", 70, 120, Shape::Frame},
        {"IMAGE_G2_TRACE", 60, 60, Shape::Diamond},
    };
    return group;
}

PropertyRows G1TextRows()
{
    PropertyRows rows = {
        {"G1_CrankOkHint", "The crank sits in the wheel's axis. Something may turn it now."},
        {"G1_CrankMovedHint", "The wheel turns and three hollows open below it."},
        {"G1_FigureOkHint", "The figure sits firmly in its hollow."},
        {"G1_FigureSlotsHint2", "Three hollows, each shaped for a small figure."},
        {"G1_Observation1", "The paintings show a bird, a spider and a turtle before a stone face."},
        {"G1_LeverCrankSlWarning", "The lever does not fit the axis."},
        {"G1_FigureSlotWarning", "The hollow is still shut."},
        {"G1_CrankSlotWarning", "The crank belongs elsewhere."},
        {"G1_LeverSlotWarning", "The lever does not fit this hollow."},
        {"G1_MacheteLianasHint", "The lianas are as hard as wire; the machete slips off."},
        {"G1_SLOT_HINT", "A shut hollow under the wheel."},
        {"G1_Observation1_NAME", "The dungeon's paintings."},
        {"G1_NOTE_OBS_1", "The dungeon's paintings name the three figures the stone face wants."},
    };
    // Hints for all objects, built from the same names as the ids in G1: "Cenote" gives
    // "G1_HINT_Cenote" with "Cenote of the dungeon."
    for (const sPlace& place : G1Objects())
        rows.emplace_back("G1_HINT_" + place.mName, place.mName + " of the dungeon.");
    for (const sItem& item : kItems)
        rows.emplace_back(std::string("G1_ITEM_") + item.mName, std::string("The ") + item.mName + ".");
    return rows;
}

PropertyRows G2TextRows()
{
    PropertyRows rows = {
        {"G2_START", "A cenote: still water deep under the jungle. Many things lie scattered here."},
        {"G2_RockMovedHint", "The lever sits in the stone's notch."},
        {"G2_PlanksHint2", "Planks: with something to bind them they would float."},
        {"G2_WaterHint2", "The raft is ready at the water's edge."},
        {"G2_RaftOnWaterUseHint", "The raft floats on the water."},
        {"G2_MachetePlanksWarning", "Cutting the planks would not help."},
        {"G2_ChildrenTrace", "Small footprints lead to the tunnel: the children came this way."},
        {"G2_Observation2", "The statue points across the water, to the tunnel."},
        {"G2_MacheteRockWarning", "The machete will not move the stone."},
        {"G2_RopeRockWarning", "The rope alone will not move the stone."},
        {"G2_FigureRockWarning", "The figure does not fit the stone."},
        {"G2_CrankRockWarning", "The crank does not fit the stone."},
        {"G2_ColumnHitWarning", "The column is stone; the machete would only break."},
        {"G2_Observation1", "The statue of the cenote."},
        {"G2_NOTE_OBS_1", "The statue of the cenote points to the tunnel."},
        {"G2_ChildrenTrace_NAME", "The children's trace."},
        {"G2_CHILDREN_TRACE_NOTE1", "The children crossed the cenote towards the tunnel."},
    };
    for (const sPlace& place : G2Objects())
        rows.emplace_back("G2_HINT_" + place.mName, place.mName + " of the cenote.");
    for (const sItem& item : kItems)
        rows.emplace_back(std::string("G2_ITEM_") + item.mName, std::string("The ") + item.mName + ".");
    // Indexed by n - 1, so the order fixes which element is which: n = 3 gives "Key" for both
    // "G2_ELEM3" and "G2_ITEM_Elem3". The array must keep as many entries as the loop below
    // counts.
    const char* const names[10] = {"Shell", "Feather", "Key", "Coin", "Mask", "Jar", "Bell", "Comb", "Arrow", "Bead"};
    for (int n = 1; n <= 10; ++n) {
        rows.emplace_back("G2_ELEM" + N(n), names[n - 1]);
        rows.emplace_back("G2_ITEM_Elem" + N(n), std::string("A ") + names[n - 1] + ".");
    }
    return rows;
}

} // namespace

bool AddLocationG(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    // Each step runs only if the one before it succeeded, and the first failure ends the function.
    // What was already added to the manifest or the folder is not taken back here, so after false
    // the output is incomplete.
    if (!AddLocationGroup(manifest, out, G1Pictures(), error) || !AddLocationGroup(manifest, out, G2Pictures(), error))
        return false;
    // The particles go under MacroG1, next to the shared pictures, although G2's scene uses both
    // sparks and splash as well.
    manifest.BeginSection("MacroG1", "");
    for (const char* particle : {kSparks, kSplash})
        manifest.Add("Particle", particle, "particles/CommonGlimmering.psi");
    manifest.Add("Particle", kLamp, "particles/CommonTrace.psi");
    // The results of the Add calls above are not looked at; one check of the manifest's error
    // after them covers all three.
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    if (!out.AddText(Archive::Localized, "properties/localized/G1.xml", WorkbookXml("G1", G1TextRows())) ||
        !out.AddText(Archive::Localized, "properties/localized/G2.xml", WorkbookXml("G2", G2TextRows())))
        return Fail(error, out.GetError());
    // Scenes go to the main archive and texts to the localized one. The scenes refer to texts by
    // id only, so the wording can change without touching them.
    return AddScene(out, Archive::Main, kSceneG1, G1(), error) && AddScene(out, Archive::Main, kSceneG2, G2(), error) &&
           AddScene(out, Archive::Main, "properties/CryticMoments/G.xml", Moments(), error);
}

} // namespace DataGen
} // namespace Mivo
