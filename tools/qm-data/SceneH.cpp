// Location H's scenes, texts, sounds, particle and pictures. Placeholders throughout: flat rectangles for the
// caves' backgrounds and the gems, labelled shapes for everything else.
#include "tools/qm-data/SceneH.h"

#include "game/locations/LocationHRows.h"
#include "tools/qm-data/RowPlaces.h"

#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"
#include "game/core/SoundIds.h"
#include "game/locations/LocationHTexts.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Mivo {
namespace DataGen {

namespace {

const char* const kPick = "SND_MH_PICK";
const char* const kDrop = "SND_MH_DROP";
const char* const kMaskParticle = "PARTICLE_MH_MASK";

std::string N(int n)
{
    return std::to_string(n);
}

std::string Argb(uint32_t colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(colour));
    return text;
}

// The places and hints of each sub-scene's rows, keyed to them.
constexpr int HPedestalX(int n) { return 80 + 110 * (n - 1); }
// A statue set on a pedestal stands in its outline's middle, its words below the outline's words along the top.
constexpr int kH1StatueY = 410;
constexpr sRowPlace kH1Places[] = {
    {HRows::ThinStal, 300, 200, 80, 180, HTexts::kH1ThinStalHint.mId},
    {HRows::ThickStal, 480, 220, 120, 220, HTexts::kH1ThickStalHint.mId},
    {HRows::Chest, kHChestX, kHChestY, 80, 60, HTexts::kH1ChestHint.mId},
    {HRows::Relief, 820, 150, 120, 100, HTexts::kH1ReliefHint.mId},
    {HRows::Corridor, 700, 420, 120, 160, HTexts::kH1CorridorHint.mId},
    {HRows::Pedestal1, HPedestalX(1), 420, 70, 90, HTexts::kH1PedestalHint.mId},
    {HRows::Pedestal2, HPedestalX(2), 420, 70, 90, HTexts::kH1PedestalHint.mId},
    {HRows::Pedestal3, HPedestalX(3), 420, 70, 90, HTexts::kH1PedestalHint.mId},
    {HRows::Pedestal4, HPedestalX(4), 420, 70, 90, HTexts::kH1PedestalHint.mId},
};
constexpr sRowPlace kH2Places[] = {
    {HRows::Chest1, 200, 450, 100, 80, HTexts::kH2ChestHint.mId},
    {HRows::Chest2, 450, 450, 100, 80, HTexts::kH2ChestHint.mId},
    // The third chest stands on the staircase's top: the stairs laid lead up to it.
    {HRows::Chest3, kHStairsX, kHStairsY - kHStairsHeight / 2 - kHChest3Height / 2, 100, kHChest3Height,
     HTexts::kH2Chest3Hint.mId},
    {HRows::Stairs, kHStairsX, kHStairsY, kHStairsWidth, kHStairsHeight, HTexts::kH2StairsHint.mId},
    {HRows::H2Entrance, kHH2EntranceX, kHH2EntranceY, kHWayWidth, kHWayHeight, HTexts::kHEntranceHint.mId},
};
// A step of the staircase: four fill its place.
constexpr int kHStepHeight = 50;
static_assert(4 * kHStepHeight == kH2Places[HRows::Stairs].mHeight, "four steps fill the staircase");
// The minigame pointers' width and the ways' arrows' size.
constexpr int kHPointerWidth = 64;
constexpr int kHArrowSize = 48;
constexpr sRowPlace kH3Places[] = {
    {HRows::GateAct, 512, 300, 200, 260, HTexts::kH3GateHint.mId},
    {HRows::GateKeyAct1, 452, 400, 40, 40, HTexts::kH3KeyholeHint.mId},
    {HRows::GateKeyAct2, 512, 400, 40, 40, HTexts::kH3KeyholeHint.mId},
    {HRows::GateKeyAct3, 572, 400, 40, 40, HTexts::kH3KeyholeHint.mId},
    {HRows::H3Entrance, 960, 420, kHWayWidth, kHWayHeight, HTexts::kHEntranceHint.mId},
    {HRows::Painting1, 150, 200, 100, 120, HTexts::kH3PaintingHint.mId},
    {HRows::Painting2, 870, 200, 100, 120, HTexts::kH3PaintingHint.mId},
    {HRows::H3Trace, 920, 600, 60, 60, HTexts::kH3TraceHint.mId},
};
// A way back's arrow stands at its foot and takes no click of its own, so a click on it goes to the way; the way's
// words stand above the arrow's slide and bob.
constexpr int WayArrowY(const sRowPlace& way)
{
    return way.mY + way.mHeight / 2 - kHArrowSize / 2;
}
// H3's arrow stands in its way's right half: its slide from below passes right of the trace's words.
constexpr int kH3WayArrowX = 970;
static_assert(kH3WayArrowX + kHArrowSize / 2 <= kH3Places[HRows::H3Entrance].mX + kHWayWidth / 2,
              "H3's arrow back beside its way");
static_assert(PlacesEachRow(kH1Places, HRows::kH1Count), "an H1 row without a place");
static_assert(PlacesEachRow(kH2Places, HRows::kH2Count), "an H2 row without a place");
static_assert(PlacesEachRow(kH3Places, HRows::kH3Count), "an H3 row without a place");
static_assert(kH2Places[HRows::H2Entrance].mRow == HRows::H2Entrance && kH3Places[HRows::H3Entrance].mRow == HRows::H3Entrance,
              "the ways back's places by their rows");

// An opened chest is drawn whole over the closed one (or over the bare outline of H1's), its words at its foot below
// the chest's own along the outline's top: it reads open at a glance.
LocationPicture OpenChestPicture(const char* id, int width, int height, bool inAtlas)
{
    LocationPicture open{id, width, height, Shape::Frame, inAtlas, 0, "Open"};
    open.mOutline = true;
    open.mPlateAtTop = true;
    open.mPlateAtBottom = true;
    open.mFilled = true;
    return open;
}

struct sItem {
    std::string mDef;
    std::string mPicture;
};

// The gem search's kinds: the item type and the list entry, whose words its gems carry so that a player reading
// "Opals" on the list finds the gems saying "Opals".
struct sGemKind {
    const char* mType;
    const sTextRow& mEntry;
};
const sGemKind kGemKinds[] = {
    {"Ametyst", HTexts::kH3GemAmetysts},
    {"Emerald", HTexts::kH3GemEmeralds},
    {"Opal", HTexts::kH3GemOpals},
    {"Rubin", HTexts::kH3GemRubins},
};

std::string GemPicture(const std::string& type)
{
    return "IMAGE_MH_GEM_" + Upper(type);
}

// Every item of H, from its rows, defined in every sub-scene: carried items and items placed later may land in any
// of them.
std::vector<sItem> Items()
{
    std::vector<sItem> items = {{ItemRows::kMachete.mDef, "IMAGE_MH_MACHETE"},
                                {HRows::kKeyH1.mDef, "IMAGE_MH_KEY"},
                                {HRows::kStatute.mDef, "IMAGE_MH_STATUTE"},
                                {HRows::kSmallKey.mDef, "IMAGE_MH_SMALL_KEY"},
                                {HRows::kGemsItem.mDef, "IMAGE_MH_GEMS"}};
    for (const sItemDescriptor* stones : {HRows::kH1Items, HRows::kH2Items})
        for (const sItemDescriptor* stone = stones; stone->mName != nullptr; ++stone)
            items.push_back({stone->mDef, "IMAGE_MH_STONE"});
    for (const sItemDescriptor* gem = HRows::kGems; gem->mName != nullptr; ++gem)
        items.push_back({gem->mDef, GemPicture(gem->mType)});
    return items;
}

const char* const kSounds[] = {Snd::SND_MH_MACHETTE_STALS, Snd::SND_MH_FIGURE_INSERT, Snd::SND_MH_CHEST_OPEN,
                               Snd::SND_MH_ROCK_STAIRS,    Snd::SND_MH_JEWEL_INSERT,  Snd::SND_MH_KEY_ON_PLACE,
                               kPick,                   kDrop};

// The prefix of a sub-scene's object pictures: H2 and H3 both have an "Entrance".
std::string FoundPrefix(const sSceneRow* rows)
{
    return rows == HRows::kH1 ? "MH1" : rows == HRows::kH2 ? "MH2" : "MH3";
}

// What the game's texts call each object.
std::string Words(const std::string& object)
{
    static const std::pair<const char*, const char*> kWords[] = {
        {"ThinStal", "Thin stalactite"}, {"ThickStal", "Thick stalactite"}, {"Chest", "Chest"},
        {"Relief", "Relief"},            {"Corridor", "Corridor"},          {"Pedestal", "Pedestal"},
        {"Stairs", "Stairs"},            {"Entrance", "To the hall"},       {"GateAct", "Gate"},
        {"GateKeyAct", "Key hole"},      {"Painting", "Painting"},          {"H3Trace", "Trace"},
    };
    for (const auto& [name, words] : kWords)
        if (object.compare(0, std::string(name).size(), name) == 0)
            return words;
    return FoundWords(object);
}

// The outlines of the sub-scene's objects, each with its name along its top: what the cave draws in their places
// (the chests opening, the stairs and the statues set in, the doors and the gate) shows inside them.
template <size_t N>
void AddFoundPictures(LocationGroup& group, const sSceneRow* rows, const sRowPlace (&places)[N])
{
    for (const sRowPlace& place : places)
        AddFoundTopOutline(group.mPictures, FoundPrefix(rows), rows[place.mRow].mDef, place.mWidth, place.mHeight,
                           Words(rows[place.mRow].mName));
}

void KeepWayWordsClear(LocationGroup& group, const sSceneRow* rows, const sRowPlace& way, int arrowX)
{
    KeepWordsClear(group.mPictures, FoundPictureId(FoundPrefix(rows), rows[way.mRow].mDef),
                   PointerWayOver(arrowX, WayArrowY(way), kHArrowSize, kHArrowSize, way.mX, way.mY, way.mWidth,
                                  way.mHeight));
}

LocationGroup H1Pictures()
{
    LocationGroup group{"MacroH1", "locationH1", "", {}, {}};
    auto& p = group.mPictures;
    // The rock the stalactites hang from: a filled shape, as an empty frame without words over the thin
    // stalactite would read as an outline naming nothing.
    p.push_back({"IMAGE_MH_STALBACK", 160, 120, Shape::Ellipse});
    p.push_back({"IMAGE_MH_STAL", 30, 120, Shape::Bar});
    // The fragments hang from the thin stalactite, inside its outline, until the cut drops them into the water.
    p.push_back({"IMAGE_MH_FRAGMENT", 20, 30, Shape::Diamond});
    p.push_back({"IMAGE_MH_STARS", 120, 60, Shape::Ellipse});
    p.push_back(OpenChestPicture("IMAGE_MH_CHEST_OPENED", 80, 60, false));
    {
        // The stone doors close the corridor, named as its hint names them; raised, they are gone into the rock.
        LocationPicture doors{"IMAGE_MH_DOORS", 120, 160, Shape::Rectangle};
        doors.mLabel = "Stone doors";
        p.push_back(doors);
    }
    {
        // The thick stalactite fallen, its place is the way to the side cave, named as its hover text names it.
        LocationPicture way{kHWayToH2Picture, kH1Places[HRows::ThickStal].mWidth,
                            kH1Places[HRows::ThickStal].mHeight, Shape::Frame, false, 0, HTexts::kH1GoToH2.mText};
        way.mOutline = true;
        way.mPlateAtTop = true;
        p.push_back(way);
    }
    {
        // The figure set on a pedestal, named as the game's texts name it.
        LocationPicture statue{"IMAGE_MH_PEDESTAL_STATUE", 40, 70, Shape::Ellipse};
        statue.mLabel = "Statue";
        p.push_back(statue);
    }
    p.push_back({"IMAGE_MH_MOMENT", 400, 200, Shape::Frame});
    AddFoundPictures(group, HRows::kH1, kH1Places);
    SayPictures(group, {{"IMAGE_MH_MOMENT", "The doors of the hall open"}});
    return group;
}

LocationGroup H2Pictures()
{
    LocationGroup group{"MacroH2", "locationH2", "properties/atlases/Location_H2_atlas.xml", {}, {}};
    auto& p = group.mPictures;
    p.push_back({"IMAGE_MH_STAIRS", kH2Places[HRows::Stairs].mWidth, kHStepHeight, Shape::Bar, true});
    p.push_back(OpenChestPicture("IMAGE_MH_CHEST_OPEN", 100, 80, true));
    // What a player finds in H2 before anything opens: the three chests and the broken staircase.
    for (int n = 1; n <= 3; ++n)
        p.push_back({"IMAGE_MH_CHEST_" + N(n), 100, 80, Shape::Rectangle, true});
    p.push_back({"IMAGE_MH_STAIRCASE", 120, 200, Shape::Frame, true});
    p.push_back({"IMAGE_MH_PTR", 64, 104, Shape::Arrow, true});
    p.push_back({"IMAGE_MH_PTR_OVER", 64, 104, Shape::Arrow, true});
    p.push_back({"IMAGE_MH_ARROW", 48, 48, Shape::Arrow, true});
    p.push_back({"IMAGE_MH_ARROW_OVER", 48, 48, Shape::Arrow, true});
    p.push_back({"IMAGE_MH_ARROW_L", 64, 64, Shape::Arrow, true});
    p.push_back({"IMAGE_MH_ARROW_L_OVER", 64, 64, Shape::Arrow, true});
    p.push_back({"IMAGE_MH_GLOW", 64, 64, Shape::SoftHole, true});
    // "Statue" and "Small key" are wider than a diamond's middle: they are round.
    for (const char* picture : {"IMAGE_MH_MACHETE", "IMAGE_MH_KEY", "IMAGE_MH_STATUTE", "IMAGE_MH_SMALL_KEY",
                                "IMAGE_MH_GEMS", "IMAGE_MH_STONE"}) {
        const std::string id = picture;
        const bool round = id == "IMAGE_MH_STATUTE" || id == "IMAGE_MH_SMALL_KEY";
        for (const auto& item : ItemPictures(picture, round ? Shape::Ellipse : Shape::Diamond))
            p.push_back(item);
    }
    // The gems lie flat in one colour, so a display test can read how transparent they are, their kind's list entry
    // on a band along their top. The one picture of every gem that saves of earlier builds name stays.
    p.push_back({"IMAGE_MH_GEM", 40, 40, Shape::Rectangle, false, kHGemColour});
    p.back().mPlain = true;
    for (const sGemKind& kind : kGemKinds) {
        LocationPicture gem{GemPicture(kind.mType), kHGemWidth, kHGemHeight, Shape::Rectangle, false, kHGemColour};
        gem.mLabel = kind.mEntry.mText;
        gem.mBand = true;
        p.push_back(gem);
        for (const LocationPicture& item : ItemPictures(gem.mId, Shape::Diamond))
            if (item.mId != gem.mId) {
                p.push_back(item);
                p.back().mLabel = "Gem";
            }
        NoteSearchEntry(gem.mId, kind.mEntry.mId);
    }
    p.push_back({"IMAGE_MH_GEM_ICON", 48, 48, Shape::Diamond, true});
    p.push_back({"IMAGE_MH_GEM_TEX", 40, 40, Shape::Diamond, true});
    p[p.size() - 2].mLabel = p.back().mLabel = "Gem";
    group.mSounds.assign(std::begin(kSounds), std::end(kSounds));
    AddFoundPictures(group, HRows::kH2, kH2Places);
    KeepWayWordsClear(group, HRows::kH2, kH2Places[HRows::H2Entrance], kHH2EntranceX);
    // The ways' arrows read by their shape.
    SayPictures(group, {{"IMAGE_MH_ARROW", ""}, {"IMAGE_MH_ARROW_OVER", ""},
                        {"IMAGE_MH_ARROW_L", ""}, {"IMAGE_MH_ARROW_L_OVER", ""}, {"IMAGE_MH_KEY", "Key"},
                        {"IMAGE_MH_STATUTE", "Statue"}, {"IMAGE_MH_SMALL_KEY", "Small key"},
                        {"IMAGE_MH_GEMS", "Gems"}, {"IMAGE_MH_STONE", "Stone"}});
    return group;
}

LocationGroup H3Pictures()
{
    LocationGroup group{"MacroH3", "locationH3", "properties/atlases/Location_H3_atlas.xml", {}, {}};
    auto& p = group.mPictures;
    p.push_back({"IMAGE_MH_GATE", 200, 260, Shape::Frame, true});
    p.push_back({"IMAGE_MH_MASKS", 160, 100, Shape::Ellipse, true});
    p.push_back({"IMAGE_MH_HOLE_KEY", 30, 30, Shape::Diamond, true});
    p.push_back({"IMAGE_MH_GATE_GEMS", 200, 60, Shape::Bar, true});
    p.push_back({"IMAGE_CAVES_3_EYES", 60, 20, Shape::Ellipse, true});
    p.push_back({"IMAGE_CAVES_3_EYES_2", 60, 20, Shape::Bar, true});
    AddFoundPictures(group, HRows::kH3, kH3Places);
    KeepWayWordsClear(group, HRows::kH3, kH3Places[HRows::H3Entrance], kH3WayArrowX);
    // The key holes lie inside the gate's place and wait for the gems, then each for its key: the gate does not take
    // the clicks on them meanwhile.
    const auto placeOf = [](int row) {
        return *std::find_if(std::begin(kH3Places), std::end(kH3Places),
                             [row](const sRowPlace& place) { return place.mRow == row; });
    };
    const sRowPlace gate = placeOf(HRows::GateAct);
    for (LocationPicture& picture : p)
        if (picture.mId == FoundHitPictureId("MH3", HRows::kH3[HRows::GateAct].mDef))
            for (const int hole : {HRows::GateKeyAct1, HRows::GateKeyAct2, HRows::GateKeyAct3}) {
                const sRowPlace place = placeOf(hole);
                picture.mClearAreas.push_back({place.mX - place.mWidth / 2 - (gate.mX - gate.mWidth / 2),
                                               place.mY - place.mHeight / 2 - (gate.mY - gate.mHeight / 2),
                                               place.mWidth, place.mHeight});
            }
    // The gate's masks, key holes and gem bar lie inside the gate's outline; the eyes glint in the dark.
    SayPictures(group, {{"IMAGE_MH_GATE", ""}, {"IMAGE_MH_MASKS", ""}, {"IMAGE_MH_HOLE_KEY", ""},
                        {"IMAGE_MH_GATE_GEMS", ""}, {"IMAGE_CAVES_3_EYES", ""}, {"IMAGE_CAVES_3_EYES_2", ""}});
    return group;
}

void Picture(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y, bool visible = true)
{
    SceneWriter::Attributes attributes = At(name, x, y, visible ? SceneWriter::Attributes{} : SceneWriter::Attributes{{"visible", "0"}});
    attributes.emplace_back("Path", image);
    scene.Empty("Image", attributes);
}

void Background(SceneWriter& scene, uint32_t colour)
{
    scene.Empty("FilledRect", {{"name", "Background"},
                               {"transx", "512"},
                               {"transy", "384"},
                               {"width", "1024"},
                               {"height", "768"},
                               {"color", Argb(colour)}});
}

void Library(SceneWriter& scene)
{
    LocationLibrary(scene, "IMAGE_MH_GLOW", "IMAGE_MH_PTR", "IMAGE_MH_PTR", {{"Arrow", "IMAGE_MH_ARROW"}, {"ArrowL", "IMAGE_MH_ARROW_L"}});
}

// The definitions every sub-scene holds: its objects, all items, the shared texts.
template <size_t N>
void Definitions(SceneWriter& scene, const sSceneRow* rows, const sRowPlace (&places)[N])
{
    for (const sRowPlace& place : places)
        FoundObjectDef(scene, rows[place.mRow].mDef, place.mWidth, place.mHeight, place.mHint,
                       FoundHitPictureId(FoundPrefix(rows), rows[place.mRow].mDef));
    for (const sItem& item : Items())
        LocationItemDef(scene, item.mDef, item.mPicture, kPick, kDrop, HTexts::kHItemHint.mId);
    Var(scene, "mbNoWalkSnd", "true");
}

template <size_t N>
void ObjectClips(SceneWriter& scene, const sSceneRow* rows, const sRowPlace (&places)[N])
{
    for (const sRowPlace& place : places)
        FoundObjectClip(scene, rows[place.mRow].mName, place.mX, place.mY,
                        FoundPictureId(FoundPrefix(rows), rows[place.mRow].mDef));
}

SceneWriter H1()
{
    SceneWriter scene;
    scene.Open("scene").Open("variables");
    Definitions(scene, HRows::kH1, kH1Places);
    AskedStartText(scene, HTexts::kH1Start.mId);
    Var(scene, "StalWaveXScale", "3");
    Var(scene, "StalWaveXSpeed", "30");
    Var(scene, "WaterLevel", "400");
    for (const char* text : {"StalHit", "PlayStalsHint2", "ThickStalWarning1", "ThickStalWarning2", "ChestCloWarning",
                             "ChestOpeWarning", "WrongKey", "WrongKey2", "Observation1", "ReliefWarning1",
                             "PedestalOk", "PedestalWarning1", "PedestalWarning2", "CheesWin", "DefaultCantUse"})
        Var(scene, text, std::string("H1_") + text);
    scene.Close();
    Library(scene);
    scene.Open("root");
    Background(scene, kH1BackgroundColour);
    Picture(scene, "Stalback", "IMAGE_MH_STALBACK", 300, 140);
    for (int n = 1; n <= 3; ++n)
        Picture(scene, "Stal" + N(n), "IMAGE_MH_STAL", 260 + 40 * (n - 1), 150);
    for (int n = 1; n <= 4; ++n)
        Picture(scene, "Fragment" + N(n), "IMAGE_MH_FRAGMENT", kHFragmentX(n), kHFragmentY);
    Picture(scene, "StarsOnStalactites", "IMAGE_MH_STARS", 480, 120);
    Clip(scene, "HighlightPos", kHHighlightX, kHHighlightY);
    Picture(scene, "ChestOpened", "IMAGE_MH_CHEST_OPENED", kHChestX, kHChestY, false);
    for (int n = 1; n <= 4; ++n)
        Picture(scene, "Pedestal" + N(n) + "Img", "IMAGE_MH_PEDESTAL_STATUE", HPedestalX(n), kH1StatueY, false);
    Picture(scene, "Doors", "IMAGE_MH_DOORS", 700, 420);
    ObjectClips(scene, HRows::kH1, kH1Places);
    Clip(scene, "Key", 900, 600);
    Clip(scene, "Stone1", 620, 620);
    Clip(scene, "Stone2", 760, 640);
    // Right of the corridor: over it, its slide from below and its bob would hide the corridor's words.
    Clip(scene, "M1", 794, 310);
    // On the thick stalactite, whose click it answers for.
    Clip(scene, "ArrowH2", kH1Places[HRows::ThickStal].mX, kH1Places[HRows::ThickStal].mY);
    // At the corridor's foot, clear of its words along its top.
    Clip(scene, "ArrowH3", 700, 420 + 160 / 2 - kHArrowSize / 2);
    Clip(scene, "Bat", 512, 60);
    LocationHudPlaces(scene);
    scene.Close().Close();
    return scene;
}

SceneWriter H2()
{
    SceneWriter scene;
    scene.Open("scene").Open("variables");
    Definitions(scene, HRows::kH2, kH2Places);
    AskedStartText(scene, HTexts::kH2Start.mId);
    for (const char* text : {"EmptyChest", "ChestsWarning1", "GotStatute", "StairsFinished", "DefaultCantUse"})
        Var(scene, text, std::string("H2_") + text);
    scene.Close();
    Library(scene);
    scene.Open("root");
    Background(scene, kH2BackgroundColour);
    Picture(scene, "Staircase", "IMAGE_MH_STAIRCASE", kH2Places[HRows::Stairs].mX, kH2Places[HRows::Stairs].mY);
    for (int n = 1; n <= 3; ++n) {
        const sRowPlace& chest = kH2Places[HRows::Chest1 + n - 1];
        Picture(scene, "Chest" + N(n) + "Closed", "IMAGE_MH_CHEST_" + N(n), chest.mX, chest.mY);
    }
    // The steps laid stand on the staircase's foot, one on another, all inside its outline.
    const sRowPlace& stairs = kH2Places[HRows::Stairs];
    for (int n = 1; n <= 4; ++n)
        Picture(scene, "Stairs" + N(n), "IMAGE_MH_STAIRS", stairs.mX,
                stairs.mY + stairs.mHeight / 2 - kHStepHeight / 2 - kHStepHeight * (n - 1), false);
    for (int n = 1; n <= 3; ++n) {
        const sRowPlace& chest = kH2Places[HRows::Chest1 + n - 1]; // the places in the rows' order
        Picture(scene, "Chest" + N(n) + "Img", "IMAGE_MH_CHEST_OPEN", chest.mX, chest.mY, false);
    }
    ObjectClips(scene, HRows::kH2, kH2Places);
    Clip(scene, "Key", 620, 600);
    Clip(scene, "Stone3", 350, 620);
    Clip(scene, "Stone4", 500, 640);
    // Each chest's pointer stands upright right of it: over it, its slide from below and its bob would hide the
    // chest's words.
    for (int n = 1; n <= 3; ++n) {
        const sRowPlace& chest = kH2Places[HRows::Chest1 + n - 1];
        Clip(scene, "M" + N(n), chest.mX + chest.mWidth / 2 + kHPointerWidth / 2 + 2, chest.mY - 80);
    }
    Clip(scene, "ArrowH1", kHH2EntranceX, WayArrowY(kH2Places[HRows::H2Entrance]));
    Clip(scene, "Bat", 512, 60);
    LocationHudPlaces(scene);
    scene.Close().Close();
    return scene;
}

SceneWriter H3()
{
    SceneWriter scene;
    scene.Open("scene").Open("variables");
    Definitions(scene, HRows::kH3, kH3Places);
    AskedStartText(scene, HTexts::kH3Start.mId);
    Var(scene, "MaskParticle", kMaskParticle);
    for (const char* text : {"NeedKeys", "H3DefaultWarning", "UselessKey", "GateWarning1", "KeysGate",
                             "GateUnlocked", "AllGems", "Observation2", "Trace1Hint", "DefaultCantUse"})
        Var(scene, text, std::string("H3_") + text);
    scene.Close();
    Library(scene);
    scene.Open("root");
    Background(scene, kH3BackgroundColour);
    Picture(scene, "Gate", "IMAGE_MH_GATE", 512, 300);
    scene.Empty("InfFader", {{"name", "Masks"},
                             {"Path", "IMAGE_MH_MASKS"},
                             {"transx", "512"},
                             {"transy", "240"},
                             {"visible", "0"},
                             {"fFadeInTime", "0.5"},
                             {"fFadeOutTime", "0.5"},
                             {"bFadeInFirst", "true"},
                             {"Looping", "false"},
                             {"Paused", "true"}});
    Clip(scene, "MasksParticles", 470, 200);
    scene.Open("clip", At("GateGems", 512, 340));
    Picture(scene, "Bar", "IMAGE_MH_GATE_GEMS", 0, 0);
    for (int n = 1; n <= 3; ++n)
        Picture(scene, "Hole" + N(n), "IMAGE_MH_HOLE_KEY", -60 + 60 * (n - 1), 60, false);
    scene.Close();
    Clip(scene, "Eyes1", 250, 110);
    Clip(scene, "Eyes2", 780, 100);
    Clip(scene, "Eyes3", 650, 660);
    ObjectClips(scene, HRows::kH3, kH3Places);
    const char* kinds[] = {"Ametyst", "Emerald", "Opal", "Rubin"};
    for (int i = 0; i < 16; ++i)
        Clip(scene, std::string(kinds[i / 4]) + N(i % 4 + 1), HGemX(i), HGemY(i));
    Clip(scene, "SmallKey", 700, 420);
    Clip(scene, "ArrowH1", kH3WayArrowX, WayArrowY(kH3Places[HRows::H3Entrance]));
    Clip(scene, "ArrowI", 512, 250);
    Clip(scene, "Bat", 512, 60);
    LocationHudPlaces(scene);
    Clip(scene, "List", 157, 690);
    scene.Close().Close();
    return scene;
}

SceneWriter Moments()
{
    SceneWriter scene;
    scene.Open("scene").Open("variables");
    Var(scene, "DisplayTime", "3");
    scene.Close().Open("root");
    Picture(scene, "Moment", "IMAGE_MH_MOMENT", 512, 384);
    scene.Close().Close();
    return scene;
}

} // namespace

bool AddLocationH(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    if (!AddLocationGroup(manifest, out, H1Pictures(), error) ||
        !AddLocationGroup(manifest, out, H2Pictures(), error) || !AddLocationGroup(manifest, out, H3Pictures(), error))
        return false;
    manifest.BeginSection("MacroH3", "");
    manifest.Add("Particle", kMaskParticle, "particles/CommonGlimmering.psi");
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    if (!out.AddText(Archive::Localized, "properties/localized/H1.xml", WorkbookXml("H1", TextRows(HTexts::kH1))) ||
        !out.AddText(Archive::Localized, "properties/localized/H2.xml", WorkbookXml("H2", TextRows(HTexts::kH2))) ||
        !out.AddText(Archive::Localized, "properties/localized/H3.xml", WorkbookXml("H3", TextRows(HTexts::kH3))))
        return Fail(error, out.GetError());
    return AddScene(out, Archive::Main, HRows::kSceneFiles[0], H1(), error) &&
           AddScene(out, Archive::Main, HRows::kSceneFiles[1], H2(), error) &&
           AddScene(out, Archive::Main, HRows::kSceneFiles[2], H3(), error) &&
           AddScene(out, Archive::Main, "properties/CryticMoments/H.xml", Moments(), error);
}

} // namespace DataGen
} // namespace Mivo
