// Location I's scenes, searches, texts, pictures, sounds and particles. The particles reuse the common particle
// descriptions under I's own ids.
#include "tools/qm-data/SceneI.h"

#include "game/locations/LocationIRows.h"
#include "tools/qm-data/RowPlaces.h"
#include "tools/qm-data/Hud.h"
#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"
#include "game/core/SoundIds.h"
#include "game/locations/LocationITexts.h"

#include <vector>

namespace Mivo {
namespace DataGen {

namespace {

using Attributes = SceneWriter::Attributes;

// Each item definition below, in the caves and in the searches, gets this sound and the drop
// sound, but of the groups built here only I1's lists the two. Keep them there when I1's sounds
// change.
const char* const kPick = "SND_MI_PICK";
const char* const kDrop = "SND_MI_DROP";

// The way back from I3 to I1, its arrow on it: left, above the HUD's corner.
constexpr int kI1TriggX = 60;
// Used twice: as the middle of I1Trigg's place and as the base from which I3 works out where its
// arrow goes. Moving the way back here moves both.
constexpr int kI1TriggY = 420;
// Places are given by their middle. The barrel, 100 high around y 530, has its top at 480; the
// rock, 60 high around 450, ends at 480 as well, so it rests on the top. The row's place and the
// BigRock picture share this value and must not drift apart.
constexpr int kI1BigRockY = 450;

// The places of each sub-scene's rows, keyed to them.
constexpr sRowPlace kI1Places[] = {
    {IRows::I2Door, 200, 300, 140, 220},
    {IRows::I3Door, 860, 300, 140, 220},
    {IRows::BrokenStals, 520, 110, 160, 80},
    {IRows::Barrel, 380, 530, 80, 100},
    {IRows::I1Trace, 700, 620, 60, 60},
    // Resting on the barrel's top, not over its words.
    {IRows::BigRockTrigg, 380, kI1BigRockY, 100, 60},
    {IRows::Statute1, 500, 400, 70, 110},
    {IRows::Statute2, 600, 400, 70, 110},
    {IRows::Statute3, 700, 400, 70, 110},
};
// Several of these places are repeated as plain numbers where I2 sets its pictures: Roots for the
// roots picture, I2Bridge for the boards, Shelf for the arrow. Change a place here and change the
// numbers there too.
constexpr sRowPlace kI2Places[] = {
    {IRows::I2Cliff, 90, 220, 120, 200}, {IRows::Shelf, 950, 420, 110, 180},   {IRows::Roots, 300, 540, 140, 90},
    {IRows::Island, 760, 600, 120, 80},  {IRows::I2Bridge, 512, 380, 260, 60}, {IRows::I2Stairs, 90, 420, 80, 80},
    {IRows::Gate, 850, 150, 100, 120},   {IRows::I2Relief, 650, 150, 80, 80},
};
// The plank's trigger, a row of its own after I2's table.
constexpr sRowPlace kPlankTriggPlace = {0, 512, 630, 220, 70};
// The height 120 of I1Trigg is written again in the arrow's sum in I3, and the places of
// MovedRaft, RootTrigg, I3Gate and I3Relief return there as plain numbers. Both spots have to
// change together.
constexpr sRowPlace kI3Places[] = {
    {IRows::I1Trigg, kI1TriggX, kI1TriggY, 100, 120},
    {IRows::I3Cliff, 60, 250, 100, 150},
    {IRows::I3Island, kIIslands1X, kIIslands1Y, 160, 100},
    {IRows::Island2, kIIslands2X, kIIslands2Y, 160, 100},
    {IRows::BigIsland, 850, 440, 200, 90},
    {IRows::MovedRaft, 720, 600, 100, 60},
    {IRows::I3Bridge, 512, 110, 200, 40},
    {IRows::I3Gate, 880, 250, 100, 140},
    {IRows::I3Stairs, 990, 600, 40, 80},
    {IRows::RootTrigg, 220, 170, 100, 80},
    {IRows::I3Relief, 740, 250, 60, 80},
};
// The tables refer to rows by index, so a row added to the game's table without a place stops the
// build here instead of leaving an object out of the data.
static_assert(PlacesEachRow(kI1Places, IRows::kI1Count), "an I1 row without a place");
static_assert(PlacesEachRow(kI2Places, IRows::kI2Count), "an I2 row without a place");
static_assert(PlacesEachRow(kI3Places, IRows::kI3Count), "an I3 row without a place");

// A sub-scene's object: its row and its place.
struct sObject {
    // A copy of the game's row. Its mDef names the definition and the pictures; its mName names
    // the clip, the hint and the words.
    sSceneRow mRow;
    // The one source of the object's size: the outline picture and the object's definition both
    // read width and height from here, so they agree.
    sRowPlace mPlace;
};

// Walks the places, not the rows, and looks each row up through the place's index. The result is
// therefore in the order of the places table, and so are the outlines, definitions, clips and hint
// texts made from it. The rows pointer carries no length; the assertions above tie the tables to
// the row counts.
template <size_t N>
std::vector<sObject> Objects(const sSceneRow* rows, const sRowPlace (&places)[N])
{
    std::vector<sObject> objects;
    for (const sRowPlace& place : places)
        objects.push_back({rows[place.mRow], place});
    return objects;
}

// Pictures, variables, clips and texts each call this anew, so one list feeds the four and an
// object cannot have a clip but lack its picture or hint.
std::vector<sObject> I1Objects()
{
    return Objects(IRows::kI1, kI1Places);
}

// Adds the plank's trigger by hand behind the table's objects, because its row is not part of kI2.
std::vector<sObject> I2Objects()
{
    std::vector<sObject> objects = Objects(IRows::kI2, kI2Places);
    // The row is given directly, so the 0 in kPlankTriggPlace is not used as an index. Were it
    // sent through Objects, it would fetch the first row of kI2 instead.
    objects.push_back({IRows::kPlankTrigg, kPlankTriggPlace});
    return objects;
}

std::vector<sObject> I3Objects()
{
    return Objects(IRows::kI3, kI3Places);
}

// The stone lies on the shore below the first islands, right of the HUD's corner and above its bar.
constexpr int kI3StoneX = 240;
// The Stone clip in I3 stands at this point, so the check that follows tests the place the scene
// really uses.
constexpr int kI3StoneY = 600;
static_assert(ClearOfHud(kI3StoneX, kI3StoneY, 40, 40), "I3's stone under the HUD");

// Runs at compile time over a table of any length and gives up at the first place that touches the
// HUD's areas. An object moved under the HUD thus breaks the build, not the game.
template <size_t Count>
constexpr bool AllClearOfHud(const sRowPlace (&places)[Count])
{
    for (const sRowPlace& place : places)
        if (!ClearOfHud(place.mX, place.mY, place.mWidth, place.mHeight))
            return false;
    return true;
}
// The plank's place is tested on its own since it belongs to none of the three tables. A further
// place kept outside them needs its own term here.
static_assert(AllClearOfHud(kI1Places) && AllClearOfHud(kI2Places) && AllClearOfHud(kI3Places) &&
                  ClearOfHud(kPlankTriggPlace.mX, kPlankTriggPlace.mY, kPlankTriggPlace.mWidth,
                             kPlankTriggPlace.mHeight),
              "an object of I under the HUD");

// Attributes and variables are written as text, so numbers pass through here on their way into a
// scene; it also builds numbered names such as Board1.
std::string N(int n)
{
    return std::to_string(n);
}

// Variables writes this id into the scene and Texts writes the row that answers it, so both must
// build it here. For scene I1 and object Barrel it gives I1_Barrel_HINT.
std::string Hint(const std::string& scene, const std::string& object)
{
    return scene + "_" + object + "_HINT";
}

// Gives the picture a fixed colour in the last field, which the other pictures here leave at its
// default. I3 uses it for the first two island pictures, whose colours are shared constants.
LocationPicture Flat(const std::string& id, int width, int height, uint32_t colour)
{
    return {id, width, height, Shape::Rectangle, true, colour};
}

// One item may need several pictures, so the whole list made from the base id is appended. The
// shape also decides how much room the item's name has.
void AddItemPictures(LocationGroup& group, const char* picture, Shape shape)
{
    for (const LocationPicture& p : ItemPictures(picture, shape))
        group.mPictures.push_back(p);
}

// What the game's texts call each object, by its name.
std::string Words(const std::string& object)
{
    // The short name drawn on the outline; the sentence shown as a hint stands in ObjectWords. A
    // new object usually needs an entry in both tables, under the same name.
    static const std::pair<const char*, const char*> kWords[] = {
        {"I2Door", "Left door"},       {"I3Door", "Right door"},      {"BrokenStals", "Broken stalactites"},
        {"Barrel", "Barrel"},          {"I1Trace", "Marks"},          {"BigRockTrigg", "Big rock"},
        {"Statute1", "Statue"},        {"Statute2", "Statue"},        {"Statute3", "Statue"},
        {"Cliff", "Cliff"},            {"Shelf", "Rock shelf"},       {"Roots", "Roots"},
        {"Island", "Island"},          {"Bridge", "Bridge"},          {"Stairs", "Stairs"},
        {"Gate", "Gate"},              {"Relief", "Relief"},          {"PlankTrigg", "Plank behind the bridge"},
        {"I1Trigg", "Way back"},       {"I3Island", "Island"},        {"Island2", "Second island"},
        {"BigIsland", "Big island"},   {"MovedRaft", "Raft"},         {"I3Gate", "Gate"},
        {"RootTrigg", "Thick roots"},
    };
    for (const auto& [name, words] : kWords)
        if (object == name)
            return words;
    // A name missing from the table is handed on to the shared words, so names known there need no
    // entry here.
    return FoundWords(object);
}

// Each object's outline with its name along its top, over what the cave draws in its place.
void AddOutlines(LocationGroup& group, const std::string& id, const std::vector<sObject>& objects)
{
    // The outline takes the object's own size from its place, the same numbers Variables hands to
    // the object's definition.
    for (const sObject& object : objects)
        AddFoundTopOutline(group.mPictures, id, object.mRow.mDef, object.mPlace.mWidth, object.mPlace.mHeight,
                           Words(object.mRow.mName));
}

// Collects the group in a fixed order: first the cave's pictures, then the items', then the
// outlines, and last the words for pictures already in the list.
LocationGroup I1Pictures()
{
    LocationGroup group{"MacroI1",
                        "locations/I1",
                        "properties/atlases/Location_I1_atlas.xml",
                        {},
                        {Snd::SND_MI_BARREL_CRUSH, kPick, kDrop}};
    // Refers to the vector itself, not to an element, so it stays valid while AddItemPictures and
    // AddOutlines append to the same vector and make it grow.
    auto& p = group.mPictures;
    p.push_back({"IMAGE_I1_BACKGROUND", 1024, 768, Shape::Rectangle});
    // The sizes of the door, barrel, rock, marks, statue and stalactites repeat those in
    // kI1Places, so that each outline fits the picture it lies over. Resize them in both tables.
    const LocationPicture pictures[] = {
        {"IMAGE_I_DOOR_CLOSED", 140, 220, Shape::Rectangle}, {"IMAGE_I_BARREL", 80, 100, Shape::Rectangle},
        {"IMAGE_I_BIG_ROCK", 100, 60, Shape::Ellipse},        {"IMAGE_I_TRACE", 60, 60, Shape::Diamond},
        {"IMAGE_I_STATUE", 70, 110, Shape::Rectangle},        {"IMAGE_I_STALS", 160, 80, Shape::Frame},
        {"IMAGE_I_PTR", 64, 104, Shape::Arrow},               {"IMAGE_I_PTR_OVER", 64, 104, Shape::Arrow},
        {"IMAGE_I_ARROW", 48, 48, Shape::Arrow},              {"IMAGE_I_ARROW_OVER", 48, 48, Shape::Arrow},
        {"IMAGE_I_ARROW_L", 64, 64, Shape::Arrow},            {"IMAGE_I_ARROW_L_OVER", 64, 64, Shape::Arrow},
        {"IMAGE_I_GLOW", 64, 64, Shape::Ellipse},             {"IMAGE_I_MOMENT", 400, 200, Shape::Frame},
    };
    // The table leaves out the fifth field, and this loop sets it to true for the whole table.
    // Pushing the entries as they stand would give them the default, as the background has.
    for (const LocationPicture& picture : pictures)
        p.push_back({picture.mId, picture.mWidth, picture.mHeight, picture.mShape, true});
    for (const char* item : {"IMAGE_I_MACHETE", "IMAGE_I_BOARD", "IMAGE_I_STALS_ALL"})
        AddItemPictures(group, item, Shape::Bar);
    AddOutlines(group, "I1", I1Objects());
    // What the cave draws under the outlines that name it, the background, the glow and the ways' arrows.
    SayPictures(group, {{"IMAGE_I1_BACKGROUND", ""}, {"IMAGE_I_DOOR_CLOSED", ""}, {"IMAGE_I_BARREL", ""},
                        {"IMAGE_I_BIG_ROCK", ""}, {"IMAGE_I_TRACE", ""}, {"IMAGE_I_STATUE", ""},
                        {"IMAGE_I_STALS", ""}, {"IMAGE_I_ARROW", ""}, {"IMAGE_I_ARROW_OVER", ""},
                        {"IMAGE_I_ARROW_L", ""}, {"IMAGE_I_ARROW_L_OVER", ""}, {"IMAGE_I_GLOW", ""},
                        {"IMAGE_I_MOMENT", "The roots bind the stalactites into a raft"},
                        {"IMAGE_I_BOARD", "Board"}, {"IMAGE_I_STALS_ALL", "Bundle"}});
    return group;
}

LocationGroup I2Pictures()
{
    LocationGroup group{"MacroI2",
                        "locations/I2",
                        "properties/atlases/Location_I2_atlas.xml",
                        {},
                        {Snd::SND_MI_MBRIDGE_REPAIR}};
    auto& p = group.mPictures;
    p.push_back({"IMAGE_I2_BACKGROUND", 1024, 768, Shape::Rectangle});
    p.push_back({"IMAGE_I_ROOTS", 140, 90, Shape::Frame, true});
    // Three of these lie side by side across the bridge: 3 x 80 is 240, which fits the bridge's
    // width of 260.
    p.push_back({"IMAGE_I_BRIDGE_BOARD", 80, 50, Shape::Bar, true});
    p.push_back({"IMAGE_I_FISH", 40, 20, Shape::Ellipse, true});
    AddItemPictures(group, "IMAGE_I_LONG_PLANK", Shape::Bar);
    // "Thin roots" and "Thick root" are wider than a diamond's middle.
    AddItemPictures(group, "IMAGE_I_THIN_ROOTS", Shape::Ellipse);
    AddOutlines(group, "I2", I2Objects());
    SayPictures(group, {{"IMAGE_I2_BACKGROUND", ""}, {"IMAGE_I_ROOTS", ""}, {"IMAGE_I_BRIDGE_BOARD", ""},
                        {"IMAGE_I_FISH", ""}, {"IMAGE_I_LONG_PLANK", "Long plank"},
                        {"IMAGE_I_THIN_ROOTS", "Thin roots"}});
    return group;
}

LocationGroup I3Pictures()
{
    LocationGroup group{"MacroI3",
                        "locations/I3",
                        "properties/atlases/Location_I3_atlas.xml",
                        {},
                        {Snd::SND_MI_STALS_ISLANDS, Snd::SND_MI_ROOTS_STALS, Snd::SND_MI_PLANK_RAFT, Snd::SND_MI_SWIM}};
    auto& p = group.mPictures;
    p.push_back({"IMAGE_I3_BACKGROUND", 1024, 768, Shape::Rectangle});
    // The first two island pictures are plain colours so that they can be told apart on the screen
    // by colour alone.
    p.push_back(Flat("IMAGE_I_ISLANDS1", 160, 100, kIIslands1Colour));
    p.push_back(Flat("IMAGE_I_ISLANDS2", 160, 100, kIIslands2Colour));
    // The four island pictures are the same size because those for the second island stand at one
    // point and take each other's place; I3 starts the later ones hidden.
    p.push_back({"IMAGE_I_ISLANDS3", 160, 100, Shape::Frame, true});
    p.push_back({"IMAGE_I_ISLANDS4", 160, 100, Shape::Diamond, true});
    // Drawn 40 below the middle of the second island. With 30 in height it covers 25 to 55 below
    // that middle, while the island ends at 50, so it reaches 5 past the lower edge.
    p.push_back({"IMAGE_I_ISLANDS_STICK", 160, 30, Shape::Bar, true});
    p.push_back({"IMAGE_I_RAFT", 100, 60, Shape::Rectangle, true});
    p.push_back({"IMAGE_I_ROOT", 100, 80, Shape::Frame, true});
    AddItemPictures(group, "IMAGE_I_STONE", Shape::Ellipse);
    AddItemPictures(group, "IMAGE_I_THICK_ROOT", Shape::Ellipse);
    AddOutlines(group, "I3", I3Objects());
    SayPictures(group, {{"IMAGE_I3_BACKGROUND", ""}, {"IMAGE_I_ISLANDS3", ""}, {"IMAGE_I_ISLANDS4", ""},
                        {"IMAGE_I_ISLANDS_STICK", ""}, {"IMAGE_I_RAFT", ""}, {"IMAGE_I_ROOT", ""},
                        {"IMAGE_I_STONE", "Stone"}, {"IMAGE_I_THICK_ROOT", "Thick root"}});
    return group;
}

// What the searches' lists call their objects (texts "I_HO_STAL1".., "I_HO_CENOTE1"..), short enough to stand
// whole on the objects' pictures.
const char* const kStalSearchWords[kISearchElements] = {"Bone", "Tooth", "Ring", "Bead"};
// Holds one word for each search object. If kISearchElements grows, add words to both lists: the
// compiler fills missing ones with null pointers, and the labels and text rows are made from these
// entries.
const char* const kCenoteSearchWords[kISearchElements] = {"Jade", "Pearl", "Idol", "Coin"};

// Builds the group of one search. The prefix must be the one given to Search for the same search,
// since both derive the background's and the elements' picture ids from it.
LocationGroup SearchPictures(const char* group, const char* folder, const char* atlas, const std::string& prefix,
                             const char* const* words)
{
    LocationGroup pictures{group, folder, atlas, {}, {}};
    pictures.mPictures.push_back({prefix + "BACKGROUND", 1024, 768, Shape::Rectangle});
    // Each object says what the list calls it.
    for (int n = 1; n <= kISearchElements; ++n)
        for (LocationPicture picture : ItemPictures(prefix + "ELEMENT" + N(n), Shape::Ellipse)) {
            // The loop takes each picture by value, so the label can be set on the copy before it
            // is stored. The elements count from 1, the words from 0, hence n - 1.
            picture.mLabel = words[n - 1];
            pictures.mPictures.push_back(picture);
        }
    // The joined string lives until the end of this statement, which covers the call. Do not keep
    // its c_str() in a variable beyond it.
    SayPictures(pictures, {{(prefix + "BACKGROUND").c_str(), ""}});
    return pictures;
}

// Writes a plain picture the scene can show or hide by name. Its visible attribute is 1 or 0,
// while the faders below write true or false.
void ImageEx(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y, bool visible)
{
    scene.Empty("ImageEx", {{"name", name},
                            {"Path", image},
                            {"transx", N(x)},
                            {"transy", N(y)},
                            {"visible", visible ? "1" : "0"}});
}

// A fader that shows at once when its start fades it out; hidden ones wait to be shown first.
void FadeOut(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y, bool visible)
{
    // Paused and not looping: the fade waits until it is started and then runs once, beginning
    // with the fade out because bFadeInFirst is false.
    scene.Empty("InfFader", {{"name", name},
                             {"Path", image},
                             {"fFadeInTime", "0.5"},
                             {"fFadeOutTime", "0.5"},
                             {"bFadeInFirst", "false"},
                             {"Looping", "false"},
                             {"Paused", "true"},
                             {"visible", visible ? "true" : "false"},
                             {"transx", N(x)},
                             {"transy", N(y)}});
}

// Written paused, so the particle waits for the scene to start it. The id must be among
// kParticles, which AddLocationI puts into the manifest.
void Particles(SceneWriter& scene, const std::string& name, const char* id, int x, int y)
{
    scene.Empty("particle", {{"name", name}, {"Path", id}, {"transx", N(x)}, {"transy", N(y)}, {"Paused", "1"}});
}

void Library(SceneWriter& scene)
{
    LocationLibrary(scene, "IMAGE_I_GLOW", "IMAGE_I_PTR", "IMAGE_I_PTR", {{"Arrow", "IMAGE_I_ARROW"}, {"ArrowL", "IMAGE_I_ARROW_L"}});
}

// The texts every sub-scene may show: the warnings, the raft's and the searches' messages.
const char* const kSceneTexts[] = {
    "StatuteHint2",          "Trace1Hint1",           "Trace1Hint2",         "MacheteBarrelWarning",
    "MacheteStatuteWarning", "MacheteStalsWarning",   "MacheteBridgeWarning", "AllBoardOK",
    "RootsPickup",           "RootPickup",            "PlankIslands1Warning", "MacheteIslands1Warning",
    "MacheteIslands2Warning", "BoardIslands2Warning", "StalsNeeded",          "RaftFinished",
    "RaftStickNeeded",       "RaftStick",             "HOWin",                "MacheteBigIslandWarning",
    "MacheteReliefWarning1", "Reliefhint2",           "DefaultCantUse",
};

// Ties a scene variable to its text row: StatuteHint2 becomes I_TEXT_StatuteHint2 both in
// Variables and in SceneTexts.
std::string TextId(const std::string& variable)
{
    return "I_TEXT_" + variable;
}

// Opens the variables element and leaves it open, so that the caller can add the start text and
// the fish's values. The caller must close it before it writes the library and the root.
void Variables(SceneWriter& scene, const std::string& id, const std::vector<sObject>& objects)
{
    scene.Open("variables");
    for (const char* text : kSceneTexts)
        Var(scene, text, TextId(text));
    // The definition gets the hit picture's id, while ObjectClips draws the ordinary outline,
    // except for the plank.
    for (const sObject& object : objects)
        FoundObjectDef(scene, object.mRow.mDef, object.mPlace.mWidth, object.mPlace.mHeight,
                       Hint(id, object.mRow.mName), FoundHitPictureId(id, object.mRow.mDef));
    // The three caves define the same items, wherever an item is found: I1 defines the stone that
    // lies in I3 as well. A new item goes here once and reaches each cave.
    LocationItemDef(scene, ItemRows::kMachete.mDef, "IMAGE_I_MACHETE", kPick, kDrop, ITexts::kMacheteHint.mId);
    // Three definitions, Board1Def to Board3Def, share one picture and one hint, so the boards
    // differ by name alone.
    for (int n = 1; n <= 3; ++n)
        LocationItemDef(scene, "Board" + N(n) + "Def", "IMAGE_I_BOARD", kPick, kDrop, ITexts::kBoardHint.mId);
    LocationItemDef(scene, IRows::kStalsAll.mDef, "IMAGE_I_STALS_ALL", kPick, kDrop, ITexts::kStalsAllHint.mId);
    LocationItemDef(scene, IRows::kLongPlank.mDef, "IMAGE_I_LONG_PLANK", kPick, kDrop, ITexts::kLongPlankHint.mId);
    LocationItemDef(scene, IRows::kThinRoots.mDef, "IMAGE_I_THIN_ROOTS", kPick, kDrop, ITexts::kThinRootsHint.mId);
    LocationItemDef(scene, IRows::kStones[0].mDef, "IMAGE_I_STONE", kPick, kDrop, ITexts::kStoneHint.mId);
    LocationItemDef(scene, IRows::kThickRoot.mDef, "IMAGE_I_THICK_ROOT", kPick, kDrop, ITexts::kThickRootHint.mId);
    Var(scene, "mbNoWalkSnd", "true");
}

// Each object outlined and named over what the cave draws in its place.
// The plank behind the bridge lies over the long plank until the bridge is mended: drawn whole, named as the plank,
// so the plank itself shows only once it can be taken (the scene then hides this picture).
bool CoversThePlank(const sObject& object)
{
    // Making one side a std::string compares the letters of the names. Comparing two plain
    // character pointers would compare their addresses.
    return object.mRow.mName == std::string(IRows::kPlankTrigg.mName);
}

// Each scene calls this after its cave pictures, so that the outlines and their names come over
// them.
void ObjectClips(SceneWriter& scene, const std::string& id, const std::vector<sObject>& objects)
{
    for (const sObject& object : objects)
        FoundObjectClip(scene, object.mRow.mName, object.mPlace.mX, object.mPlace.mY,
                        CoversThePlank(object) ? FoundHitPictureId(id, object.mRow.mDef)
                                               : FoundPictureId(id, object.mRow.mDef));
}


// The jumping fish: where it may jump, and its body, take-off and landing with their splashes.
void FishVariables(SceneWriter& scene, int x, int y)
{
    // Must equal the number of jump places written by the loop below; change both together.
    Var(scene, "FishJumpCount", "2");
    for (int n = 1; n <= 2; ++n) {
        // The second place is 120 to the right of the first: I2 starts from 700 and gets 700 and
        // 820, I3 starts from 420 and gets 420 and 540.
        scene.Empty("struct", {{"name", "FishJumpPos_" + N(n)}, {"x", N(x + 120 * (n - 1))}, {"y", N(y)}});
        Var(scene, "FishJumpLeft_" + N(n), n == 1 ? "true" : "false");
        Var(scene, "FishJumpDist_" + N(n), "80");
    }
}

// Builds the clip whose places FishVariables describes; a cave with a fish needs both, the
// variables before the root and this inside it.
void Fish(SceneWriter& scene)
{
    scene.Open("clip", {{"name", "Fish"}});
    scene.Open("clip", {{"name", "imClip"}});
    // Starts hidden, so no fish lies in the cave before its first jump.
    scene.Empty("Image", {{"name", "im"}, {"Path", "IMAGE_I_FISH"}, {"visible", "0"}});
    scene.Close();
    // Take-off and landing have children of the same names. They stay apart because each set sits
    // in its own clip, which is closed before the next one opens.
    for (const char* end : {"jumpOut", "jumpIn"}) {
        scene.Open("clip", {{"name", end}});
        Particles(scene, "parSplash", "PAR_MI_SPLASH", 0, 0);
        for (int i = 1; i <= 3; ++i)
            Particles(scene, "parRounds" + N(i), "PAR_MI_ROUNDS", 0, 0);
        scene.Close();
    }
    scene.Close();
}

// The order of the calls makes the file's nesting: variables, then the library, then the root,
// each closed before the next. Inside the root the cave's pictures come first, then the objects'
// outlines, then boards, pointers and arrows.
SceneWriter I1()
{
    SceneWriter scene;
    scene.Open("scene");
    Variables(scene, "I1", I1Objects());
    AskedStartText(scene, ITexts::kI1Start.mId);
    scene.Close();
    Library(scene);
    scene.Open("root");
    LocationImage(scene, "Background", "IMAGE_I1_BACKGROUND", 512, 384);
    LocationImage(scene, "StalsPicture", "IMAGE_I_STALS", 520, 110);
    // Gives x 500, 600 and 700, the places of the three Statute rows.
    for (int n = 1; n <= 3; ++n)
        LocationImage(scene, "Statue" + N(n), "IMAGE_I_STATUE", 400 + 100 * n, 400);
    LocationImage(scene, "TracePicture", "IMAGE_I_TRACE", 700, 620);
    ImageEx(scene, "Gate1", "IMAGE_I_DOOR_CLOSED", 200, 300, true);
    ImageEx(scene, "Gate2", "IMAGE_I_DOOR_CLOSED", 860, 300, true);
    FadeOut(scene, "BarrelImg", "IMAGE_I_BARREL", 380, 530, true);
    // Hidden at the start, at the place of the BigRockTrigg row.
    ImageEx(scene, "BigRock", "IMAGE_I_BIG_ROCK", 380, kI1BigRockY, false);
    // The crystals, eyes and smoke of the cave.
    for (int n = 1; n <= 14; ++n)
        Clip(scene, "Particle" + N(n), 60 + 65 * (n - 1), n % 2 == 0 ? 60 : 700);
    ObjectClips(scene, "I1", I1Objects());
    // The barrel's boards lie where their places are: each board item finds its own "Board" clip inside.
    for (int n = 1; n <= 3; ++n) {
        // The boards stand at x 290, 360 and 430. The inner clip has the same name, Board, in each
        // of the three, so the number belongs to the outer clip alone.
        scene.Open("clip", At("Board" + N(n), 220 + 70 * n, 640));
        Clip(scene, "Board", 0, 0);
        scene.Close();
    }
    // The pointers stand upright beside the first statue and outside the doors: over them, their slide from below
    // and their bob would hide the words.
    Clip(scene, "M1", 431, 260);
    // The left door covers x 130 to 270. A pointer 64 wide around 96 ends at 128, just outside it;
    // M3 does the same on the right, where the door ends at 930 and the pointer begins at 932.
    Clip(scene, "M2", 96, 130);
    Clip(scene, "M3", 964, 130);
    Clip(scene, "ArrowI2", 200, 300);
    Clip(scene, "ArrowI3", 860, 300);
    LocationHudPlaces(scene);
    scene.Close();
    scene.Close();
    return scene;
}

SceneWriter I2()
{
    SceneWriter scene;
    scene.Open("scene");
    Variables(scene, "I2", I2Objects());
    AskedStartText(scene, ITexts::kI2Start.mId);
    // Has to come before the next Close, while the variables element is still open.
    FishVariables(scene, 700, 300);
    scene.Close();
    Library(scene);
    scene.Open("root");
    LocationImage(scene, "Background", "IMAGE_I2_BACKGROUND", 512, 384);
    ImageEx(scene, "RootsImg", "IMAGE_I_ROOTS", 300, 540, true);
    // The boards' middles are 432, 512 and 592, so they cover 392 to 632 inside the bridge's 382
    // to 642. They start hidden.
    for (int n = 1; n <= 3; ++n)
        ImageEx(scene, "Board" + N(n), "IMAGE_I_BRIDGE_BOARD", 432 + 80 * (n - 1), 380, false);
    // Comes before the outlines, so the fish passes beneath the objects' names.
    Fish(scene);
    // Under the plank behind the bridge.
    Clip(scene, "LongPlank", kPlankTriggPlace.mX, kPlankTriggPlace.mY);
    // Must follow the LongPlank clip: the plank trigger's picture is to cover the plank, which it
    // can only do when drawn later.
    ObjectClips(scene, "I2", I2Objects());
    Clip(scene, "ThinRoots", 300, 540);
    // Stands on the Shelf row's place, so the rock shelf is the way back to I1.
    Clip(scene, "ArrowI1", 950, 420);
    LocationHudPlaces(scene);
    scene.Close();
    scene.Close();
    return scene;
}

// Built like the other caves, with the islands' stages laid over one another. At the start the
// first island, the root and the raft show, and the second island's pictures are hidden.
SceneWriter I3()
{
    SceneWriter scene;
    scene.Open("scene");
    Variables(scene, "I3", I3Objects());
    AskedStartText(scene, ITexts::kI3Start.mId);
    FishVariables(scene, 420, 650);
    scene.Close();
    Library(scene);
    scene.Open("root");
    LocationImage(scene, "Background", "IMAGE_I3_BACKGROUND", 512, 384);
    ImageEx(scene, "RootImg", "IMAGE_I_ROOT", 220, 170, true);
    ImageEx(scene, "Islands1", "IMAGE_I_ISLANDS1", kIIslands1X, kIIslands1Y, true);
    // This one and the next three share the second island's place from the common constants, the
    // stick a little lower, so the stages line up when one replaces another.
    ImageEx(scene, "Islands2", "IMAGE_I_ISLANDS2", kIIslands2X, kIIslands2Y, false);
    ImageEx(scene, "Islands3", "IMAGE_I_ISLANDS3", kIIslands2X, kIIslands2Y, false);
    FadeOut(scene, "Islands4", "IMAGE_I_ISLANDS4", kIIslands2X, kIIslands2Y, false);
    FadeOut(scene, "IslandsStick", "IMAGE_I_ISLANDS_STICK", kIIslands2X, kIIslands2Y + 40, false);
    FadeOut(scene, "Raft", "IMAGE_I_RAFT", 720, 600, true);
    Fish(scene);
    ObjectClips(scene, "I3", I3Objects());
    Clip(scene, "Stone", kI3StoneX, kI3StoneY);
    // Lies at the same point as the root's picture and the RootTrigg outline, and is written after
    // both.
    Clip(scene, "ThickRoot", 220, 170);
    // The clip takes its name from the text's id, so renaming that text renames the clip too. It
    // stands on the I3Relief row's place.
    Clip(scene, ITexts::kReliefObservation.mId, 740, 250);
    // At the way's foot, clear of its words along its top.
    Clip(scene, "ArrowI1", kI1TriggX, kI1TriggY + 120 / 2 - 48 / 2);
    // In the middle of the I3Gate row's place, the way on from this cave.
    Clip(scene, "ArrowJ", 880, 250);
    // Right of the gate: over it, its slide and bob would hide the gate's words.
    Clip(scene, "GateMinigamepointer", 964, 130);
    LocationHudPlaces(scene);
    scene.Close();
    scene.Close();
    return scene;
}

// Writes one search, with picture ids from prefix and text ids from textPrefix. The first four
// objects stand at x 250, 420, 590 and 760. The ids must match those in SearchPictures and
// I1Texts, or an object has no picture or no word.
SceneWriter Search(const std::string& prefix, const std::string& textPrefix, const char* startText)
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    Var(scene, "ElementsCount", N(kISearchElements));
    for (int n = 1; n <= kISearchElements; ++n) {
        Var(scene, "Element" + N(n) + "Name", textPrefix + N(n));
        // Records which picture belongs to which text id, so that the object and its entry in the
        // list can be matched.
        NoteSearchEntry(prefix + "ELEMENT" + N(n), textPrefix + N(n));
        Var(scene, "Element" + N(n) + "Type", textPrefix + N(n));
        LocationItemDef(scene, "Element" + N(n) + "Def", prefix + "ELEMENT" + N(n), kPick, kDrop, "");
    }
    Var(scene, "ListColSize", "2");
    Var(scene, "ListColSpace", "160");
    // The lesson greets the player; the text answers "How to play".
    AskedStartText(scene, startText);
    scene.Close();
    scene.Open("root");
    LocationImage(scene, "Background", prefix + "BACKGROUND", 512, 384);
    // The even ones stand below the mouse picture of the lesson that points at the first.
    for (int n = 1; n <= kISearchElements; ++n)
        Clip(scene, "Element" + N(n), 250 + (n - 1) * 170, n % 2 == 1 ? 420 : 350);
    Clip(scene, "Items", 0, 0);
    Clip(scene, "Menu", 0, 0);
    Clip(scene, "List", 157, 690);
    scene.Close();
    scene.Close();
    return scene;
}

// A scene without a library, objects or start text: one picture and how long it shows. The picture
// belongs to I1's group, so it has to stay there.
SceneWriter Moments()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    Var(scene, "DisplayTime", "4");
    scene.Close();
    scene.Open("root");
    LocationImage(scene, "Moment", "IMAGE_I_MOMENT", 512, 384);
    scene.Close();
    scene.Close();
    return scene;
}

// Must hold a row for each name in kSceneTexts. Nothing compares the two lists at compile time, so
// add or rename a text in both.
PropertyRows SceneTexts()
{
    const std::pair<const char*, const char*> texts[] = {
        {"StatuteHint2", "The statues stand still now that the trap is quiet."},
        {"Trace1Hint1", "Marks on the floor, but the trap hides the way."},
        {"Trace1Hint2", "Small footprints lead to the door on the right: the child went this way."},
        {"MacheteBarrelWarning", "The blade bounces off the iron hoops."},
        {"MacheteStatuteWarning", "The machete would only notch the stone."},
        {"MacheteStalsWarning", "The stalactites are too hard to cut."},
        {"MacheteBridgeWarning", "Cutting the bridge would not mend it."},
        {"AllBoardOK", "The bridge holds again. The long plank behind it is free."},
        {"RootsPickup", "A bundle of thin roots."},
        {"RootPickup", "A thick root, strong as a rope."},
        {"PlankIslands1Warning", "The plank is too short to reach the island."},
        {"MacheteIslands1Warning", "The machete will not help with the water."},
        {"MacheteIslands2Warning", "There is nothing to cut on the island."},
        {"BoardIslands2Warning", "The boards belong to the bridge."},
        {"StalsNeeded", "Something must float first before the roots can bind it."},
        {"RaftFinished", "The roots bind the stalactites into a raft."},
        {"RaftStickNeeded", "The raft needs something to push it along."},
        {"RaftStick", "The long plank will serve as a pole."},
        {"HOWin", "The cenote gave up its secrets: the second island can be reached."},
        {"MacheteBigIslandWarning", "The island is too far for the blade."},
        {"MacheteReliefWarning1", "The relief is too old to scratch."},
        {"Reliefhint2", "The relief shows a raft crossing to a gate of stone."},
        {"DefaultCantUse", "That does not help here."},
    };
    PropertyRows rows;
    for (const auto& text : texts)
        rows.emplace_back(TextId(text.first), text.second);
    return rows;
}

// What the player reads when pointing at each object of the cave, by its name.
std::string ObjectWords(const std::string& name)
{
    // Names carry no cave in front where caves share them, so one entry such as Cliff can serve
    // objects of more than one cave; the id from Hint keeps their rows apart.
    static const std::pair<const char*, const char*> words[] = {
        {"I2Door", "A door on the left."},
        {"I3Door", "A door on the right."},
        {"BrokenStals", "Broken stalactites."},
        {"Barrel", "An old barrel bound with iron hoops."},
        {"I1Trace", "Marks on the floor."},
        {"BigRockTrigg", "A big rock."},
        {"Statute1", "A stone statue."},
        {"Statute2", "A second stone statue."},
        {"Statute3", "A third stone statue."},
        {"Cliff", "A steep cliff."},
        {"Shelf", "A rock shelf."},
        {"Roots", "Roots hang from the ceiling."},
        {"Island", "A small island in the water."},
        {"Bridge", "A broken bridge."},
        {"Stairs", "Stairs cut in the rock."},
        {"Gate", "A gate of stone."},
        {"Relief", "An old relief on the wall."},
        {"PlankTrigg", "A long plank behind the bridge."},
        {"I1Trigg", "The way back to the cave's entrance."},
        {"I3Island", "An island near the shore."},
        {"Island2", "A second island, further out."},
        {"BigIsland", "The big island with the gate."},
        {"MovedRaft", "The raft."},
        {"I3Gate", "The gate on the island."},
        {"RootTrigg", "Thick roots by the water."},
    };
    for (const auto& [object, text] : words)
        if (name == object)
            return text;
    // Without words of its own the name shows, which the data's check of shown texts reports.
    return name;
}

// Uses the same list and the same Hint as Variables, so each hint id written into the scene has
// its row.
PropertyRows Texts(const std::string& id, const std::vector<sObject>& objects)
{
    PropertyRows rows;
    for (const sObject& object : objects)
        rows.emplace_back(Hint(id, object.mRow.mName), ObjectWords(object.mRow.mName));
    return rows;
}

// The objects' words, then the rows the texts header gives.
template <size_t Count>
PropertyRows WithRows(PropertyRows rows, const sTextRow (&more)[Count])
{
    // The rows come in by value, so adding to them leaves the caller's list as it was, and the
    // longer list is returned.
    for (const auto& row : TextRows(more))
        rows.push_back(row);
    return rows;
}

// I1's workbook also carries the texts shared by the three caves and the words of both searches.
// I2's and I3's hold just their own rows, so shared ids are written once.
PropertyRows I1Texts()
{
    PropertyRows rows = SceneTexts();
    for (auto& row : Texts("I1", I1Objects()))
        rows.push_back(row);
    for (auto& row : TextRows(ITexts::kI1))
        rows.push_back(row);
    // Yields pairs such as I_HO_STAL1 with Bone and I_HO_CENOTE1 with Jade, the same words
    // SearchPictures puts on the objects.
    for (int n = 1; n <= kISearchElements; ++n) {
        rows.emplace_back("I_HO_STAL" + N(n), kStalSearchWords[n - 1]);
        rows.emplace_back("I_HO_CENOTE" + N(n), kCenoteSearchWords[n - 1]);
    }
    return rows;
}

// I's particle ids over the common descriptions.
const char* const kParticles[] = {"PAR_MI_GREEN_CRYS_1", "PAR_MI_GREEN_CRYS_2", "PAR_MI_GREEN_CRYS_3",
                                  "PAR_MI_GREEN_CRYS_4", "PAR_MI_GREEN_CRYS_5", "PAR_MI_EYE_BLINK",
                                  "PAR_MI_EYE_SMALL_BLINK", "PAR_MI_SMOKE_1",    "PAR_MI_SMOKE_2",
                                  "PAR_MI_SMOKE_3",      "PAR_MI_SPLASH",       "PAR_MI_ROUNDS"};

} // namespace

// Writes the picture groups, then the particles, the texts and the scenes, and stops at the first
// failure with false and the reason in error. What was added before the failure stays in manifest
// and out, so the caller should not use them after false.
bool AddLocationI(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    if (!AddLocationGroup(manifest, out, I1Pictures(), error) || !AddLocationGroup(manifest, out, I2Pictures(), error) ||
        !AddLocationGroup(manifest, out, I3Pictures(), error) ||
        !AddLocationGroup(manifest, out,
                          SearchPictures("MacroI_HOstalactits", "locations/I_HOstal",
                                         "properties/atlases/Location_I_atlas_HOstal.xml", "IMAGE_I_HO_STAL_",
                                         kStalSearchWords),
                          error) ||
        !AddLocationGroup(manifest, out,
                          SearchPictures("MacroI_HOcenote", "locations/I_HOcenote",
                                         "properties/atlases/Location_I_atlas_HOcenote.xml", "IMAGE_I_HO_CENOTE_",
                                         kCenoteSearchWords),
                          error))
        return false;
    // The same section name as I1's picture group, so the particles are listed with I1 although
    // the fish of I2 and I3 use them too.
    manifest.BeginSection("MacroI1", "");
    // Twelve ids point at one description file, so the effects look alike and differ by id only.
    for (const char* particle : kParticles)
        manifest.Add("Particle", particle, "particles/CommonGlimmering.psi");
    // The result of each Add is not looked at; an error is read from the manifest once, after the
    // loop.
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    // The workbooks are joined by ||, so after one fails the later ones are not built, and the
    // folder's error is that of the failed one.
    if (!out.AddText(Archive::Localized, "properties/localized/I1.xml", WorkbookXml("I1", I1Texts())) ||
        !out.AddText(Archive::Localized, "properties/localized/I2.xml",
                     WorkbookXml("I2", WithRows(Texts("I2", I2Objects()), ITexts::kI2))) ||
        !out.AddText(Archive::Localized, "properties/localized/I3.xml",
                     WorkbookXml("I3", WithRows(Texts("I3", I3Objects()), ITexts::kI3))))
        return Fail(error, out.GetError());
    // The entries of kSceneFiles must stay in the order I1, I2, I3, as they are paired by index.
    // Mind the two searches: SceneI3_HO2 is the stalactites' and SceneI3_HO the cenote's, each
    // with its own picture prefix, text prefix and start text.
    return AddScene(out, Archive::Main, IRows::kSceneFiles[0], I1(), error) &&
           AddScene(out, Archive::Main, IRows::kSceneFiles[1], I2(), error) &&
           AddScene(out, Archive::Main, IRows::kSceneFiles[2], I3(), error) &&
           AddScene(out, Archive::Main, "properties/SceneI3_HO2.xml",
                    Search("IMAGE_I_HO_STAL_", "I_HO_STAL", ITexts::kStalsSearchStart.mId), error) &&
           AddScene(out, Archive::Main, "properties/SceneI3_HO.xml",
                    Search("IMAGE_I_HO_CENOTE_", "I_HO_CENOTE", ITexts::kCenoteSearchStart.mId), error) &&
           AddScene(out, Archive::Main, "properties/CryticMoments/I.xml", Moments(), error);
}

} // namespace DataGen
} // namespace Mivo
