// Location E's scenes, texts, pictures, sounds and particles. Labelled placeholders throughout; every text
// variable of a scene is "L#E<n>_<name>" and has its row in that sub-scene's localized file.
#include "tools/qm-data/SceneE.h"

#include "game/locations/LocationERows.h"
#include "tools/qm-data/Hud.h"
#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/RowPlaces.h"
#include "tools/qm-data/Scenes.h"
#include "game/core/SoundIds.h"
#include "game/locations/LocationETexts.h"

#include <map>
#include <vector>

namespace Mivo {
namespace DataGen {

namespace {

using Attributes = SceneWriter::Attributes;

const char* const kPick = "SND_E_PICK";
const char* const kDrop = "SND_E_DROP";

std::string N(int n)
{
    return std::to_string(n);
}

struct sObject {
    std::string mName;
    std::string mDef;
    int mX;
    int mY;
    int mWidth;
    int mHeight;
};

struct sItem {
    std::string mName;
    int mX;
    int mY;
};

// Every item, from E's rows: name, definition, the group whose atlas holds its pictures.
struct sItemDef {
    std::string mName;
    std::string mDef;
    int mGroup;
};

std::vector<sItemDef> ItemDefs()
{
    std::vector<sItemDef> items;
    const auto add = [&items](const sItemDescriptor& item, int group) {
        items.push_back({item.mName, item.mDef, group});
    };
    for (const sItemDescriptor* item :
         {&ItemRows::kMachete, &ERows::kE1StartItems[0], &ERows::kE1StartItems[1], &ERows::kRockItem,
          &ERows::kE2StartItems[0], &ERows::kE2StartItems[1], &ERows::kBetterRockItem, &ERows::kBowlWaterItem,
          &ERows::kRootStickItem, &ERows::kE3StartItems[0], &ERows::kFigureItem, &ERows::kAxeItem,
          &ERows::kFruitsItem})
        add(*item, 1);
    for (const sItemDescriptor* item = ERows::kE4SearchItems; item->mName != nullptr; ++item)
        add(*item, 4);
    for (const sItemDescriptor* item = ERows::kE5SearchItems; item->mName != nullptr; ++item)
        add(*item, 5);
    return items;
}

// The text of a search's list entry by its scene variable.
std::string WordsFor(const std::string& name);

// The search an item is found in (4 or 5), else 0, and its family ("Bat" for "Bat2", "RR" for "RR3").
int SearchOf(const sItemDef& item, std::string& family)
{
    if (item.mGroup < 4)
        return 0;
    family = item.mName.substr(0, item.mName.find_last_not_of("0123456789") + 1);
    return item.mGroup;
}

// The words on an item's pictures: what its hint calls it, or a search's find its list entry, so a player reading
// "Dark red" on the list finds the stone saying so.
std::string ItemWords(const sItemDef& item)
{
    static const std::pair<const char*, const char*> kWords[] = {
        {"BetterRock", "Right rock"}, {"BowlWater", "Water bowl"}, {"RootStick", "Root stick"},
        {"Statute", "Statue"},        {"Fruits", "Fruit"},         {"Scale", "Scale"},
        {"Rock", "Rock"},             {"Hammer", "Hammer"},        {"Hat", "Hat"},
        {"Bowl", "Bowl"},             {"Figure", "Figure"},        {"Axe", "Axe"}};
    std::string family;
    if (SearchOf(item, family) != 0)
        return WordsFor("HO_" + family);
    for (const auto& [name, words] : kWords)
        if (item.mName == name)
            return words;
    return {};
}

std::string ItemPicture(const std::string& name)
{
    return "IMAGE_E_" + Upper(name);
}

// Where things stand clear of the HUD's compass corner and bar. The way out of each room keeps to the left edge
// above the corner, hit where its arrow is drawn; E1's stones and E2's root lie right of the corner, E2's rocks
// above the bar, and E4's lower row of finds starts right of the corner.
constexpr int kEWayX = 60;
constexpr int kEWayY = 440;
// The arrow stands on the way it points along: a click on it goes there. The way is hit by a triangle a little
// larger than the arrow's, which holds the arrow as it bobs after sliding in.
constexpr int kEWayArrowY = kEWayY;
constexpr int kEArrowSize = 48;
constexpr int kEWaySize = 60;
// The arrow of the way the lianas hid, at the foot of their place: as it slides in from below and bobs, it leaves
// their words alone (and the branch's below, which go along its foot).
// A gate's arrow stands this far below the gate's middle.
constexpr int kEGateArrowDrop = 40;
constexpr int kE5ArrowX = 880;
constexpr int kE5ArrowY = 400 + 120 / 2 - kEArrowSize / 2;
const char* const kEArrow = "IMAGE_E_ARROW";
const char* const kEWayHit = "IMAGE_E_WAY";
constexpr int kEStonesX = 250;
constexpr int kEStonesY = 560;
constexpr int kERootX = 250;
constexpr int kERootY = 520;
constexpr int ERockX(int n) { return 300 + (n - 1) * 80; }
constexpr int kERockY = 640;
constexpr int E4FindX(int i) { return 220 + 110 * (i % 6); }
constexpr int E4FindY(int i) { return i < 6 ? 150 : 560; }
static_assert(ClearOfHud(kEWayX, kEWayY, kEWaySize, kEWaySize) && ClearOfHud(kEStonesX, kEStonesY, 100, 60) &&
                  ClearOfHud(kERootX, kERootY, 120, 50) && ClearOfHud(ERockX(1), kERockY, 50, 30) &&
                  ClearOfHud(ERockX(3), kERockY, 50, 30) && ClearOfHud(E4FindX(6), E4FindY(6), 40, 40) &&
                  ClearOfHud(E4FindX(11), E4FindY(11), 40, 40),
              "an object of E under the HUD");

// The places of E's rows, keyed to them; each hint is named after its object.
constexpr sRowPlace kE1TablePlaces[] = {
    {ERows::E1Tree1, 70, 150, 100, 150},
    {ERows::E1Tree2, 190, 110, 100, 130},
    {ERows::E1Tree3, 950, 150, 100, 150},
    {ERows::E1Table, 512, 490, 220, 80},
};
static_assert(PlacesEachRow(kE1TablePlaces, ERows::kE1TableCount), "an E1 table row without a place");
// The animal heads stand clear of the trees, the gates' pointers and the wall's signs, and rise 30 pixels when they
// peek out (once half hidden behind the trees' plates), still whole on the screen.
constexpr int kEHeadWidth = 64;
constexpr int kEHeadHeight = 40;
constexpr int kEHeadRise = 30;
constexpr int kE1Heads[2][2] = {{70, 54}, {820, 60}};
constexpr int kE2Heads[2][2] = {{110, 60}, {720, 60}};
constexpr bool HeadsPeekOnScreen()
{
    for (const auto* heads : {kE1Heads, kE2Heads})
        for (int i = 0; i < 2; ++i)
            if (heads[i][1] - kEHeadHeight / 2 - kEHeadRise < 0)
                return false;
    return true;
}
static_assert(HeadsPeekOnScreen(), "an animal head peeks out over the screen's top");
// Just above the table's edge and below the lianas' words: the edge's line is the table's to click wherever it shows.
// As wide as the lianas: the rock set on it stands in its middle, its words on a plate at its right end.
constexpr sRowPlace kE1ButtonPlace = {0, 512, 424, 120, 30};
// The button's frame and the filled picture that takes its clicks; the narrow outline with its words in the middle,
// under the rock, is drawn by saves of earlier builds only.
const char* const kE1ButtonOutline = "IMAGE_E1_BUTTON_OUTLINE";
const char* const kE1ButtonHit = "IMAGE_E1_BUTTON_OUTLINE_HIT";
constexpr int kE1OldButtonWidth = 50;
// The lianas over the button reach down to the table's top edge, not over it.
constexpr int kE1LianasHeight = 50;
constexpr sRowPlace kE1TablePlace = kE1TablePlaces[3];
static_assert(kE1TablePlace.mRow == ERows::E1Table, "the table's place");
constexpr int kE1LianasY = kE1TablePlace.mY - kE1TablePlace.mHeight / 2 - kE1LianasHeight / 2;
// The table outline's edge line, and how far its opening under the button reaches past the button's sides.
constexpr int kE1TableEdge = 3;
constexpr int kE1TableNotchMargin = 2;
constexpr sRowPlace kE1GatePlaces[] = {
    {ERows::E1Gate1, 310, 250, 120, 160},
    {ERows::E1Gate2, 512, 200, 120, 150},
    {ERows::E1Gate3, 714, 250, 120, 160},
};
static_assert(PlacesEachRow(kE1GatePlaces, ERows::kE1GatesCount), "an E1 gate without a place");
constexpr sRowPlace kE1Places[] = {
    {ERows::E1Lianas, 880, 400, 90, 120}, {ERows::E1GotoE2, kEWayX, kEWayY, kEWaySize, kEWaySize},
    {ERows::E1Root, 512, 305, 160, 40},            {ERows::E1Stones, kEStonesX, kEStonesY, 100, 60},
    {ERows::E1Fruits, 700, 620, 60, 40},           {ERows::E1Rock01, 330, 640, 50, 40},
    {ERows::E1Rock02, 420, 640, 50, 40},           {ERows::E1Footprints, 640, 570, 80, 40},
    {ERows::E1Branch, 880, 560, 80, 50},
};
static_assert(PlacesEachRow(kE1Places, ERows::kE1Count), "an E1 row without a place");
constexpr sRowPlace kE2Places[] = {
    {ERows::E2Balance, 512, 380, 200, 160},        {ERows::E2Root, kERootX, kERootY, 120, 50},
    {ERows::E2Tree, 880, 200, 120, 200},           {ERows::E2Stream, 700, 610, 200, 50},
    {ERows::E2GotoE1, kEWayX, kEWayY, kEWaySize, kEWaySize}, {ERows::E2Rim, 880, 470, 80, 60},
    {ERows::E2Rock01, ERockX(1), kERockY, 50, 30}, {ERows::E2Rock02, ERockX(2), kERockY, 50, 30},
    {ERows::E2Rock03, ERockX(3), kERockY, 50, 30},
};
static_assert(PlacesEachRow(kE2Places, ERows::kE2Count), "an E2 row without a place");
constexpr sRowPlace kE3Places[] = {
    {ERows::E3Cabinet, 150, 300, 120, 200},
    {ERows::E3Pedestal, 880, 450, 100, 120},
    {ERows::E3GotoE1, kEWayX, kEWayY, kEWaySize, kEWaySize},
};
static_assert(PlacesEachRow(kE3Places, ERows::kE3Count), "an E3 row without a place");
constexpr sRowPlace kE4Places[] = {
    {ERows::E4StoneShelf1, 300, 420, 140, 60},
    {ERows::E4StoneShelf2, 724, 420, 140, 60},
    {ERows::E4GotoE1, kEWayX, kEWayY, kEWaySize, kEWaySize},
};
static_assert(PlacesEachRow(kE4Places, ERows::kE4Count), "an E4 row without a place");
constexpr sRowPlace kE5Places[] = {
    {ERows::E5GotoE1, kEWayX, kEWayY, kEWaySize, kEWaySize},
};
static_assert(PlacesEachRow(kE5Places, ERows::kE5Count), "an E5 row without a place");

void AddObject(std::vector<sObject>& objects, const sSceneRow& row, const sRowPlace& place)
{
    objects.push_back({row.mName, row.mDef, place.mX, place.mY, place.mWidth, place.mHeight});
}

template <size_t N>
void AddObjects(std::vector<sObject>& objects, const sSceneRow* rows, const sRowPlace (&places)[N])
{
    for (const sRowPlace& place : places)
        AddObject(objects, rows[place.mRow], place);
}

bool IsWay(const sObject& object)
{
    return object.mName.find("Goto") != std::string::npos;
}

bool IsE1Button(const sObject& object)
{
    return object.mName == ERows::kE1Button.mName;
}

// The picture an object is drawn by, and the one that takes its clicks.
std::string DrawnPicture(int sub, const sObject& object)
{
    return IsE1Button(object) ? std::string(kE1ButtonOutline) : FoundPictureId("E" + N(sub), object.mDef);
}

std::string HitPicture(int sub, const sObject& object)
{
    return IsE1Button(object) ? std::string(kE1ButtonHit) : FoundPictureId("E" + N(sub), object.mDef);
}

std::vector<sObject> Objects(int sub)
{
    std::vector<sObject> objects;
    switch (sub) {
    case 1:
        AddObjects(objects, ERows::kE1Table, kE1TablePlaces);
        AddObject(objects, ERows::kE1Button, kE1ButtonPlace);
        AddObjects(objects, ERows::kE1Gates, kE1GatePlaces);
        AddObjects(objects, ERows::kE1, kE1Places);
        break;
    case 2:
        AddObjects(objects, ERows::kE2, kE2Places);
        break;
    case 3:
        AddObjects(objects, ERows::kE3, kE3Places);
        break;
    case 4:
        AddObjects(objects, ERows::kE4, kE4Places);
        break;
    default:
        AddObjects(objects, ERows::kE5, kE5Places);
        break;
    }
    return objects;
}

// The statues stand under "_root.S1" and "_root.S2", at their clips' origin.
const int kStatue1X = 380;
const int kStatue2X = 644;
const int kStatueY = 360;

std::vector<sItem> Items(int sub)
{
    std::vector<sItem> items;
    if (sub == 1)
        return {{"Statute", 260, 420}, {"Scale", 770, 470}};
    if (sub == 2)
        return {{"Hammer", 250, 620}, {"Hat", 960, 640}, {"BetterRock", 512, 410}};
    if (sub == 3)
        return {{"Bowl", 900, 620}};
    if (sub == 4) {
        int i = 0;
        for (const char* family : {"Bat", "Bird", "Spider", "Snake"})
            for (int n = 1; n <= 3; ++n, ++i)
                items.push_back({family + N(n), E4FindX(i), E4FindY(i)});
        items.push_back({"Axe", 512, 300});
        return items;
    }
    int i = 0;
    for (const char* family : {"R", "RR", "G", "Y"})
        for (int n = 1; n <= 4; ++n, ++i)
            items.push_back({family + N(n), 200 + 90 * (i % 8), i < 8 ? 200 : 450});
    return items;
}

// The texts a sub-scene's handlers read from its scene.
std::vector<std::string> TextVars(int sub)
{
    switch (sub) {
    case 1:
        return {"LianasCutHint",        "ButtonWarning1",      "HammerButtonWarning", "StatuteButtonWarning",
                "ScaleButtonWarning",   "FruitsButtonWarning", "ButtonHint2",         "ButtonHint3",
                "StonesHint1",          "HammerBranchWarning", "BowlBranchWarning",   "MacheteBranchWarning",
                "StatuteBranchWarning", "FootprintsHint",      "HammerTreeWarning",   "AxeTreeWarning",
                "MacheteTreeWarning",   "HammerStonesWarning", "MacheteLianasWarning", "MacheteGatesWarning",
                "HammerGatesWarning",   "MacheteBigRootWarning", "HammerBigRootWarning"};
    case 2:
        return {"ScaleOkHint1",  "BalanceHint2",          "NoScaleHint",           "TooHeavyHint",
                "BalanceHammerWarning1", "MacheteBalanceWarning", "StatuteBalanceWarning", "WeightOkHint",
                "RootUseles",    "HammerRootWarning",     "BowlWaterHint1",        "ScaleStreamWarning",
                "StatuteStreamWarning", "MacheteTreeWarning", "RimHint1"};
    case 3:
        return {"HatOkHint1",         "StatuteHint2",          "EmptyBowlWarning",     "WrongMatchWarning",
                "HammerStatuteWarning", "MacheteStatuteWarning", "FruitsStatuteWarning", "WaterStatuteBWarning",
                "PedestalHint1",      "PedestalHint2",         "PedestalHint3",        "CabinetObservation",
                "HammerCabinetWarning", "MacheteCabinetWarning", "AxeCabinetWarning",   "MachetePedestalWarning",
                "StatutePedestalWarning"};
    case 4:
        return {"StartHOHint", "MacheteShelf1Warning", "HO_Bat", "HO_Bird", "HO_Spider", "HO_Snake"};
    default:
        return {"HO_R", "HO_RR", "HO_G", "HO_Y"};
    }
}

std::string TextId(int sub, const std::string& var)
{
    return "E" + N(sub) + "_" + var;
}

std::string ObjectHint(int sub, const sObject& object)
{
    return "E" + N(sub) + "_" + object.mName + "_HINT";
}

// The pictures of a sub-scene's group; items of E4 and E5 in their own groups, every other item in E1's.
LocationGroup Group(int sub)
{
    const std::string group = sub == 5 ? "MacroE5_HO" : "MacroE" + N(sub);
    const std::string prefix = "IMAGE_E" + N(sub) + "_";
    LocationGroup g{group, "locations/E" + N(sub), "properties/atlases/Location_E" + N(sub) + "_atlas.xml", {}, {}};
    auto& p = g.mPictures;
    // Each room by what its texts call it.
    static const char* const kRooms[] = {"Gates", "Well", "Statues", "Shelves", "Coloured stones"};
    // Its name in the top-left corner: in the middle it lay on the plates of what stands there (E1's lianas).
    LocationPicture background{prefix + "BACKGROUND", 1024, 768, Shape::Rectangle, false, ColourFor(kRooms[sub - 1]),
                               kRooms[sub - 1]};
    background.mOutline = true;
    background.mPlateInCorner = true;
    p.push_back(background);
    p.push_back({prefix + "MARK", 32, 32, Shape::Diamond, true});
    if (sub == 1) {
        p.push_back({"IMAGE_E_PTR", 64, 104, Shape::Arrow, true});
        p.push_back({"IMAGE_E_PTR_OVER", 64, 104, Shape::Arrow, true});
        // Every arrow of E leads somewhere: a way on, through a gate, into the lianas. A whole triangle with its
        // word inside, lit in the same shape when pointed at; a way takes clicks on a triangle a little larger.
        p.push_back({kEArrow, kEArrowSize, kEArrowSize, Shape::ArrowUp, true, 0, "Way"});
        p.push_back({std::string(kEArrow) + "_OVER", kEArrowSize, kEArrowSize, Shape::ArrowUp, true, 0, "Way"});
        p.push_back({kEWayHit, kEWaySize, kEWaySize, Shape::ArrowUp, true, 0, "Way"});
        p.push_back({"IMAGE_E_GLOW", 64, 64, Shape::Ellipse, true});
        p.push_back({"IMAGE_E_MOMENT", 400, 200, Shape::Frame, true});
        p.push_back({"IMAGE_E1_GATE", 120, 160, Shape::Rectangle, true});
        p.push_back({"IMAGE_E1_BUTTON", 50, 30, Shape::Ellipse, true});
        // Their words on a band along the top, above the button's outline, which is drawn over them.
        p.push_back({"IMAGE_E1_LIANAS", 120, kE1LianasHeight, Shape::Bar, true, 0, "Lianas"});
        p.back().mBand = true;
        p.push_back({"IMAGE_E1_SIGN", 30, 30, Shape::Diamond, true});
        p.push_back({"IMAGE_E1_STONES", 100, 60, Shape::Ellipse, true});
        p.push_back({"IMAGE_E1_BRANCH", 120, 30, Shape::Bar, true});
        p.push_back({"IMAGE_E1_ROOT", 160, 40, Shape::Bar, true});
        // The animals that peek out now and then, in sight and by the word the texts use for them.
        p.push_back({"IMAGE_E1_HEAD", kEHeadWidth, kEHeadHeight, Shape::Ellipse, true, 0, "Animal"});
        g.mSounds = {Snd::SND_COMMON_LIANAS_CUT, Snd::SND_COMMON_STONE_MOVE, Snd::SND_COMMON_BRANCH_FILL,
                     Snd::SND_COMMON_ROOT_CUT,   Snd::SND_COMMON_ROOT_CUT_LAST,
                     Snd::SND_COMMON_FRUIT_PICKUP, Snd::SND_COMMON_AXE, Snd::SND_E2_WATER, Snd::SND_E_ITEM_USED,
                     Snd::SND_E_WATERSPLASH,     kPick, kDrop};
    } else if (sub == 2) {
        p.push_back({"IMAGE_E2_BALANCE", 200, 160, Shape::Frame, true});
        p.push_back({"IMAGE_E2_ROPE", 24, 80, Shape::Bar, true});
        p.push_back({"IMAGE_E2_ROCK", 60, 50, Shape::Ellipse, true, 0, "Rock"});
        p.push_back({"IMAGE_E2_ROOT", 120, 50, Shape::Bar, true});
    } else if (sub == 3) {
        p.push_back({"IMAGE_E3_STATUE", 100, 180, Shape::Rectangle, true});
        p.push_back({"IMAGE_E3_OFFERING", 56, 40, Shape::Rectangle, true, 0, "Offering"});
        p.push_back({"IMAGE_E3_TABLE", 144, 40, Shape::Bar, true});
        p.push_back({"IMAGE_E3_TABLE_CENTER", 80, 40, Shape::Rectangle, true, kETableCenterColour});
    } else if (sub == 4) {
        p.push_back({"IMAGE_E4_SHELF", 140, 60, Shape::Bar, true});
        p.push_back({"IMAGE_E4_POSTUMENT", 120, 80, Shape::Rectangle, true, 0, "Pedestal"});
        p.push_back({"IMAGE_E4_FIGURE", 40, 60, Shape::Diamond, true});
    }
    for (const sItemDef& item : ItemDefs())
        if (item.mGroup == sub)
            for (const auto& picture : ItemPictures(ItemPicture(item.mName), Shape::Ellipse))
                p.push_back({picture.mId, picture.mWidth, picture.mHeight, picture.mShape, true, 0, ItemWords(item)});
    for (const sObject& object : Objects(sub)) {
        if (IsWay(object))
            continue;
        // The lianas hide a way whose arrow shows in their middle once they are cut: their words go in a corner.
        if (object.mName == "E1Lianas") {
            AddFoundCornerOutline(p, "E1", object.mDef, object.mWidth, object.mHeight, FoundWords(object.mDef));
        } else if (IsE1Button(object)) {
            AddFoundOutline(p, "E1", object.mDef, kE1OldButtonWidth, object.mHeight);
            AddEndOutline(p, kE1ButtonOutline, kE1ButtonHit, object.mWidth, object.mHeight, FoundWords(object.mDef));
        } else {
            AddFoundOutline(p, "E" + N(sub), object.mDef, object.mWidth, object.mHeight);
            if (object.mName == "E1Branch")
                KeepWordsClear(p, FoundPictureId("E1", object.mDef),
                               PointerWayOver(kE5ArrowX, kE5ArrowY, kEArrowSize, kEArrowSize, object.mX, object.mY,
                                              object.mWidth, object.mHeight));
            // A gate's words keep clear of the arrow that slides in and bobs over it once it is open.
            for (const sRowPlace& gate : kE1GatePlaces)
                if (sub == 1 && object.mName == ERows::kE1Gates[gate.mRow].mName)
                    KeepWordsClear(p, FoundPictureId("E1", object.mDef),
                                   PointerWayOver(object.mX, object.mY + kEGateArrowDrop, kEArrowSize, kEArrowSize,
                                                  object.mX, object.mY, object.mWidth, object.mHeight));
        }
    }
    // The table's top edge is open where the button sits in it: the button, pressed down, and the rock set on it
    // reach below the edge's line.
    if (sub == 1)
        for (LocationPicture& picture : p)
            if (picture.mId == FoundPictureId("E1", ERows::kE1Table[ERows::E1Table].mDef))
                picture.mClearAreas.push_back({kE1ButtonPlace.mX - kE1ButtonPlace.mWidth / 2 - kE1TableNotchMargin -
                                                   (kE1TablePlace.mX - kE1TablePlace.mWidth / 2),
                                               0, kE1ButtonPlace.mWidth + 2 * kE1TableNotchMargin, kE1TableEdge});
    if (sub == 3)
        for (const sSceneRow& statue : ERows::kE3Statues)
            AddFoundOutline(p, "E3", statue.mDef, 100, 180);
    if (sub == 1)
        NameFound(p, "E1", ERows::kE1[ERows::E1Fruits].mDef, "Fruit");
    // The rocks by what their texts call them ("A rock.", "Another rock.", "A small rock."), not by their numbers.
    if (sub == 1)
        for (const int row : {ERows::E1Rock01, ERows::E1Rock02})
            NameFound(p, "E1", ERows::kE1[row].mDef, "Rock");
    if (sub == 2) {
        for (const int row : {ERows::E2Rock01, ERows::E2Rock02})
            NameFound(p, "E2", ERows::kE2[row].mDef, "Rock");
        NameFound(p, "E2", ERows::kE2[ERows::E2Rock03].mDef, "Small rock");
    }
    return g;
}

void Library(SceneWriter& scene)
{
    LocationLibrary(scene, "IMAGE_E_GLOW", "IMAGE_E_PTR", "IMAGE_E_PTR", {{"Arrow", "IMAGE_E_ARROW"}, {"ArrowL", "IMAGE_E_ARROW"}});
}

void Image(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y, bool visible = true)
{
    Attributes a = At(name, x, y, visible ? Attributes{} : Attributes{{"visible", "0"}});
    a.emplace_back("Path", image);
    scene.Empty("Image", a);
}

void Particles(SceneWriter& scene, const std::string& name, const char* id, int x, int y)
{
    scene.Empty("particle", {{"name", name}, {"Path", id}, {"transx", N(x)}, {"transy", N(y)}, {"Paused", "1"}});
}

void Variables(SceneWriter& scene, int sub)
{
    scene.Open("variables");
    for (const std::string& var : TextVars(sub))
        Var(scene, var, "L#" + TextId(sub, var));
    // A use no object answers is told.
    Var(scene, "DefaultCantUse", "L#E_CANT_USE");
    // A way to another place is hit where its arrow is drawn; the arrow's looks are its pictures.
    for (const sObject& object : Objects(sub))
        if (IsWay(object))
            scene.Empty("struct", {{"name", object.mDef},
                                   {"Width", N(object.mWidth)},
                                   {"Height", N(object.mHeight)},
                                   {"Hint", ObjectHint(sub, object)},
                                   {"HitImage", kEWayHit},
                                   {"OverImage", std::string(kEArrow) + "_OVER"},
                                   {"OnImage", kEArrow}});
        else
            FoundObjectDef(scene, object.mDef, object.mWidth, object.mHeight, ObjectHint(sub, object),
                           HitPicture(sub, object));
    if (sub == 3) {
        for (const sSceneRow& statue : ERows::kE3Statues)
            FoundObjectDef(scene, statue.mDef, 100, 180, std::string("E3_") + statue.mName + "_HINT",
                           FoundPictureId("E3", statue.mDef));
        for (const char* effect : {"StatuteParticleEffect", "BowlParticleEffect", "HatParticleEffect",
                                   "FruitsParticleEffect"})
            Var(scene, effect, "PARTICLE_E_OFFERING");
    }
    // Items may be made in any sub-scene (a reward lands where the player is).
    for (const sItemDef& item : ItemDefs()) {
        LocationItemDef(scene, item.mDef, ItemPicture(item.mName), kPick, kDrop, "E_" + Upper(item.mName) + "_HINT");
        std::string family;
        if (SearchOf(item, family) == sub)
            NoteSearchEntry(ItemPicture(item.mName), TextId(sub, "HO_" + family));
    }
    // E5's search starts when its first balloon has gone.
    if (sub == 5)
        Var(scene, "LocationStartHint", "E5_START");
    else
        AskedStartText(scene, ETexts::kStarts[sub - 1].mId);
    if (sub <= 2) {
        Var(scene, "AnimalHeadsCount", "2");
        scene.Empty("struct", {{"name", "AnimalHeadsShift"}, {"x", "0"}, {"y", N(-kEHeadRise)}});
        Var(scene, "AnimalHeadsMoveTime", "0.5");
        Var(scene, "AnimalHeadsStayTime", "1");
    }
    scene.Close();
}

void ObjectClips(SceneWriter& scene, int sub)
{
    // Each object outlined and named over what the place draws there.
    // A way's arrow is its picture, drawn by the arrow's own clip.
    for (const sObject& object : Objects(sub))
        if (IsWay(object))
            Clip(scene, object.mName, object.mX, object.mY);
        else
            FoundObjectClip(scene, object.mName, object.mX, object.mY, DrawnPicture(sub, object));
    for (const sItem& item : Items(sub))
        Clip(scene, item.mName, item.mX, item.mY);
}

void Hud(SceneWriter& scene, int sub)
{
    LocationHudPlaces(scene);
    // After the HUD's place, so the search's entries are drawn on the bar and not under it.
    if (sub >= 4)
        Clip(scene, "List", kEListX, kEListY);
}

SceneWriter E1()
{
    SceneWriter scene;
    scene.Open("scene");
    Variables(scene, 1);
    Library(scene);
    scene.Open("root");
    LocationImage(scene, "Background", "IMAGE_E1_BACKGROUND", 512, 384);
    for (int i = 1; i <= 2; ++i)
        Image(scene, "AnimalHead" + N(i), "IMAGE_E1_HEAD", kE1Heads[i - 1][0], kE1Heads[i - 1][1]);
    for (int i = 1; i <= 3; ++i) {
        const int x = 310 + 202 * (i - 1);
        Image(scene, "Gate" + N(i), "IMAGE_E1_GATE", x, i == 2 ? 200 : 250);
        scene.Open("clip", At("Gate" + N(i) + "G", x, i == 2 ? 200 : 250));
        LocationFader(scene, "Fader", "IMAGE_E1_SIGN", 0, 0, true);
        scene.Close();
        Particles(scene, "Gate" + N(i) + "Particle", "PARTICLE_E_GATE", x, 170);
        Clip(scene, "M" + N(i), x, 110);
        // Over the gate's lower half, on the gate it opens.
        Clip(scene, "ArrowG" + N(i), x, (i == 2 ? 200 : 250) + kEGateArrowDrop);
        LocationFader(scene, "Sign" + N(i), "IMAGE_E1_SIGN", 440 + 72 * (i - 1), 520, true);
        LocationFader(scene, "WallSign" + N(i), "IMAGE_E1_SIGN", 400 + 112 * (i - 1), 60, true);
        LocationFader(scene, "Sign" + N(i) + "G", "IMAGE_E1_SIGN", x - 40, 340, true);
        Image(scene, "Sign" + N(i) + "P", "IMAGE_E1_MARK", x + 40, 340, false);
    }
    Image(scene, "Root", "IMAGE_E1_ROOT", 512, 305);
    Image(scene, "Button", "IMAGE_E1_BUTTON", kE1ButtonPlace.mX, kE1ButtonPlace.mY);
    LocationFader(scene, "TableLianas", "IMAGE_E1_LIANAS", kE1ButtonPlace.mX, kE1LianasY, false);
    Image(scene, "StoneImage", "IMAGE_E1_STONES", kEStonesX, kEStonesY);
    Image(scene, "StonePickImg", "IMAGE_E1_MARK", kEStonesX, kEStonesY - 30);
    Image(scene, "Branch", "IMAGE_E1_BRANCH", 880, 470, false);
    ObjectClips(scene, 1);
    Clip(scene, "ArrowE2", kEWayX, kEWayArrowY);
    scene.Empty("clip", At("ArrowE5", kE5ArrowX, kE5ArrowY, {{"visible", "0"}}));
    Hud(scene, 1);
    scene.Close().Close();
    return scene;
}

SceneWriter E2()
{
    SceneWriter scene;
    scene.Open("scene");
    Variables(scene, 2);
    Library(scene);
    scene.Open("root");
    LocationImage(scene, "Background", "IMAGE_E2_BACKGROUND", 512, 384);
    for (int i = 1; i <= 2; ++i)
        Image(scene, "AnimalHead" + N(i), "IMAGE_E1_HEAD", kE2Heads[i - 1][0], kE2Heads[i - 1][1]);
    for (int i = 1; i <= 4; ++i)
        Image(scene, "Balance" + N(i), "IMAGE_E2_BALANCE", 512, 380, i == 1);
    Image(scene, "Rope3", "IMAGE_E2_ROPE", 512, 320, false);
    Image(scene, "Rope4", "IMAGE_E2_ROPE", 512, 320, false);
    // Rock0 stands for "no rock yet": the blows hide from it on.
    Clip(scene, "Rock0", 512, 410);
    for (int i = 1; i <= 5; ++i)
        Image(scene, "Rock" + N(i), "IMAGE_E2_ROCK", 512, 410, false);
    Image(scene, "RootImg", "IMAGE_E2_ROOT", kERootX, kERootY);
    ObjectClips(scene, 2);
    Clip(scene, "ArrowE1", kEWayX, kEWayArrowY);
    Hud(scene, 2);
    scene.Close().Close();
    return scene;
}

SceneWriter E3()
{
    SceneWriter scene;
    scene.Open("scene");
    Variables(scene, 3);
    Library(scene);
    scene.Open("root");
    LocationImage(scene, "Background", "IMAGE_E3_BACKGROUND", 512, 384);
    Image(scene, "TableLeft", "IMAGE_E3_TABLE", kETableCenterX - 112, 470);
    Image(scene, "TableRight", "IMAGE_E3_TABLE", kETableCenterX + 112, 470);
    scene.Open("clip", At("TableCenter", kETableCenterX, kETableCenterY));
    LocationImage(scene, "Top", "IMAGE_E3_TABLE_CENTER", 0, 0);
    Clip(scene, "Figure", 0, kEFigureLift);
    scene.Close();
    for (int s = 1; s <= 2; ++s) {
        scene.Open("clip", At("S" + N(s), s == 1 ? kStatue1X : kStatue2X, kStatueY));
        LocationImage(scene, "Statue", "IMAGE_E3_STATUE", 0, 0);
        FoundObjectClip(scene, ERows::kE3Statues[s - 1].mName, 0, 0, FoundPictureId("E3", ERows::kE3Statues[s - 1].mDef));
        LocationFader(scene, s == 1 ? "StatueHand" : "StatueHat", "IMAGE_E3_OFFERING", 0, -70, true);
        LocationFader(scene, s == 1 ? "StatueBowl" : "StatueFruits", "IMAGE_E3_OFFERING", 0, 30, true);
        scene.Close();
    }
    for (const char* smoke : {"Stat1Smoke", "Stat2Smoke", "Stat1SmokeB", "Stat2SmokeB"})
        Particles(scene, smoke, "PARTICLE_E_SMOKE", smoke[4] == '1' ? kStatue1X : kStatue2X, 450);
    ObjectClips(scene, 3);
    Clip(scene, "ArrowE1", kEWayX, kEWayArrowY);
    Hud(scene, 3);
    scene.Close().Close();
    return scene;
}

SceneWriter E4()
{
    SceneWriter scene;
    scene.Open("scene");
    Variables(scene, 4);
    Library(scene);
    scene.Open("root");
    LocationImage(scene, "Background", "IMAGE_E4_BACKGROUND", 512, 384);
    Image(scene, "Shelf1", "IMAGE_E4_SHELF", 300, 420);
    Image(scene, "Shelf2", "IMAGE_E4_SHELF", 724, 420);
    LocationFader(scene, "Figure", "IMAGE_E4_FIGURE", 300, 370, true);
    LocationFader(scene, "Postument1", "IMAGE_E4_POSTUMENT", 470, 300, false);
    LocationFader(scene, "Postument2", "IMAGE_E4_POSTUMENT", 554, 300, false);
    Clip(scene, "AxeSign", 512, 300);
    Image(scene, "AxeGlow", "IMAGE_E_GLOW", 512, 300, false);
    ObjectClips(scene, 4);
    Clip(scene, "ArrowE1", kEWayX, kEWayArrowY);
    Hud(scene, 4);
    scene.Close().Close();
    return scene;
}

SceneWriter E5()
{
    SceneWriter scene;
    scene.Open("scene");
    Variables(scene, 5);
    Library(scene);
    scene.Open("root");
    LocationImage(scene, "Background", "IMAGE_E5_BACKGROUND", 512, 384);
    ObjectClips(scene, 5);
    Clip(scene, "ArrowE1", kEWayX, kEWayArrowY);
    Hud(scene, 5);
    scene.Close().Close();
    return scene;
}

SceneWriter Moments(int n)
{
    SceneWriter scene;
    scene.Open("scene").Open("variables");
    Var(scene, "DisplayTime", "3");
    scene.Close().Open("root");
    LocationImage(scene, "Moment" + N(n), "IMAGE_E_MOMENT", 512, 384);
    scene.Close().Close();
    return scene;
}

std::string Cutscene4()
{
    return "<?xml version=\"1.0\"?>\n"
           "<cutscene>\n"
           "  <frame time=\"2\">\n"
           "    <image name=\"IMAGE_CUTSCENE_4\" positionX=\"512\" positionY=\"360\" fadeInTime=\"0.3\" time=\"1.4\" "
           "fadeOutTime=\"0.3\"/>\n"
           "    <text sText=\"L#CUTSCENE_4_1\" positionX=\"512\" positionY=\"640\" fadingTime=\"0.3\" time=\"1.2\"/>\n"
           "  </frame>\n"
           "  <frame time=\"2\">\n"
           "    <image name=\"IMAGE_E1_BACKGROUND\" positionX=\"512\" positionY=\"384\" time=\"2\"/>\n"
           "    <text sText=\"L#CUTSCENE_4_2\" positionX=\"512\" positionY=\"640\"/>\n"
           "  </frame>\n"
           "</cutscene>\n";
}

// What the player reads for each text E shows, by its scene variable or text id.
const std::map<std::string, const char*>& Words()
{
    static const std::map<std::string, const char*> words = {
        // E1's texts.
        {"LianasCutHint", "The lianas fall away: a path opens behind them."},
        {"ButtonWarning1", "The button does not move. The table is missing something."},
        {"HammerButtonWarning", "Hitting the button would only break it."},
        {"StatuteButtonWarning", "The statue does not fit on the button."},
        {"ScaleButtonWarning", "The scale has nothing to do with the button."},
        {"FruitsButtonWarning", "The fruit would only squash on the button."},
        {"ButtonHint2", "Something clicked inside the table."},
        {"ButtonHint3", "The gates answer the button."},
        {"StonesHint1", "A heap of stones. One of them looks loose."},
        {"HammerBranchWarning", "The branch bends under the hammer and springs back."},
        {"BowlBranchWarning", "The bowl will not hold on the branch."},
        {"MacheteBranchWarning", "The branch is too tough to cut."},
        {"StatuteBranchWarning", "The statue does not belong on a branch."},
        {"FootprintsHint", "Small footprints: the child passed here."},
        {"HammerTreeWarning", "The tree does not care for the hammer."},
        {"AxeTreeWarning", "Felling the tree would not help."},
        {"MacheteTreeWarning", "The bark is too hard for the machete."},
        {"HammerStonesWarning", "The stones only chip under the hammer."},
        {"MacheteLianasWarning", "The lianas are too thick here. Try elsewhere."},
        {"MacheteGatesWarning", "The gate is stone: the machete cannot open it."},
        {"HammerGatesWarning", "The gate is too strong to break."},
        {"MacheteBigRootWarning", "The root is too thick to cut."},
        {"HammerBigRootWarning", "The root takes the blows and does not budge."},
        // E2's texts.
        {"ScaleOkHint1", "The scale hangs on the balance."},
        {"BalanceHint2", "The balance waits for a weight."},
        {"NoScaleHint", "The balance has no scale to put it on."},
        {"TooHeavyHint", "The rock is too heavy: the balance tips all the way down."},
        {"BalanceHammerWarning1", "There is nothing on the balance to break."},
        {"MacheteBalanceWarning", "The machete would only cut the ropes."},
        {"StatuteBalanceWarning", "The statue does not belong on the balance."},
        {"WeightOkHint", "Now the rock weighs just right."},
        {"RootUseles", "Nothing more to cut here."},
        {"HammerRootWarning", "The root only shakes under the hammer."},
        {"BowlWaterHint1", "The bowl is full of water."},
        {"ScaleStreamWarning", "The scale would float away in the stream."},
        {"StatuteStreamWarning", "The statue would sink in the stream."},
        {"RimHint1", "Old carvings run along the rim of the well."},
        // E3's texts.
        {"HatOkHint1", "The hat sits well on the statue."},
        {"StatuteHint2", "The statues wait for their offerings."},
        {"EmptyBowlWarning", "The bowl is empty. Fill it first."},
        {"WrongMatchWarning", "That offering does not suit this statue."},
        {"HammerStatuteWarning", "Breaking the statue would anger the temple."},
        {"MacheteStatuteWarning", "The machete would only notch the stone."},
        {"FruitsStatuteWarning", "This statue does not want fruit."},
        {"WaterStatuteBWarning", "This statue does not want water."},
        {"PedestalHint1", "An empty pedestal. Something stood here once."},
        {"PedestalHint2", "The pedestal is missing its figure."},
        {"PedestalHint3", "The figure stands on its pedestal again."},
        {"CabinetObservation", "Pictures on the cabinet: offerings carried to two statues."},
        {"HammerCabinetWarning", "The cabinet is too old to hit."},
        {"MacheteCabinetWarning", "The machete would only scratch the cabinet."},
        {"AxeCabinetWarning", "Chopping the cabinet would ruin what is painted on it."},
        {"MachetePedestalWarning", "The pedestal is solid stone."},
        {"StatutePedestalWarning", "This statue is too big for the pedestal."},
        // E4's and E5's searches.
        {"StartHOHint", "Animals of stone hide on the shelves. Find them."},
        {"MacheteShelf1Warning", "The shelf is stone: the machete cannot move it."},
        {"HO_Bat", "Bat"},
        {"HO_Bird", "Bird"},
        {"HO_Spider", "Spider"},
        {"HO_Snake", "Snake"},
        // Short: the four entries stand in one row of the HUD's bar.
        {"HO_R", "Red"},
        {"HO_RR", "Dark red"},
        {"HO_G", "Green"},
        {"HO_Y", "Yellow"},
        // The objects a player points at.
        {"E1Tree1", "A tall tree."},
        {"E1Tree2", "A tree with thick roots."},
        {"E1Tree3", "An old tree."},
        {"E1Table", "A stone table with signs on it."},
        {"E1Button", "A stone button in the table."},
        {"E1Gate1", "The left gate."},
        {"E1Gate2", "The middle gate."},
        {"E1Gate3", "The right gate."},
        {"E1Lianas", "Thick lianas hang across a passage."},
        {"E1GotoE2", "The way to the well."},
        {"E1Root", "A big root across the ground."},
        {"E1Stones", "A heap of stones."},
        {"E1Fruits", "Ripe fruit."},
        {"E1Rock01", "A rock."},
        {"E1Rock02", "Another rock."},
        {"E1Rock03", "A small rock."},
        {"E1Footprints", "Marks on the ground."},
        {"E1Branch", "A low branch."},
        {"E2Balance", "An old balance."},
        {"E2Root", "A root in the way."},
        {"E2Tree", "A tree by the well."},
        {"E2Stream", "A clear stream."},
        {"E2GotoE1", "The way back to the gates."},
        {"E2Rim", "The rim of the well."},
        {"E3Cabinet", "A painted cabinet."},
        {"E3Pedestal", "A stone pedestal."},
        {"E3GotoE1", "The way back to the gates."},
        {"E4StoneShelf1", "A stone shelf."},
        {"E4StoneShelf2", "Another stone shelf."},
        {"E4GotoE1", "The way back to the gates."},
        {"E5GotoE1", "The way back to the gates."},
        {"E3Statute1", "A statue holding out its hands."},
        {"E3Statute2", "A statue with an empty bowl."},
        // The items.
        {"Machete", "The machete."},
        {"Statute", "A small statue."},
        {"Scale", "The scale of a balance."},
        {"Rock", "A heavy rock."},
        {"Hammer", "A stone hammer."},
        {"Hat", "A feathered hat."},
        {"BetterRock", "A rock of the right weight."},
        {"BowlWater", "A bowl of water."},
        {"RootStick", "A stick cut from a root."},
        {"Bowl", "An empty bowl."},
        {"Figure", "A small figure."},
        {"Axe", "An axe."},
        {"Fruits", "Ripe fruit."},
        {"Bat", "A stone bat."},
        {"Bird", "A stone bird."},
        {"Spider", "A stone spider."},
        {"Snake", "A stone snake."},
        {"R", "A red stone."},
        {"RR", "A dark red stone."},
        {"G", "A green stone."},
        {"Y", "A yellow stone."},
    };
    return words;
}

// The words for a name; a numbered find ("Bat2", "RR3") reads as its family. A name without words stays itself,
// which the data's check of shown texts reports.
std::string WordsFor(const std::string& name)
{
    const std::map<std::string, const char*>& words = Words();
    auto found = words.find(name);
    if (found == words.end()) {
        const size_t digits = name.find_last_not_of("0123456789");
        if (digits != std::string::npos && digits + 1 < name.size())
            found = words.find(name.substr(0, digits + 1));
    }
    return found != words.end() ? found->second : name;
}

PropertyRows Texts(int sub)
{
    PropertyRows rows;
    for (const std::string& var : TextVars(sub))
        rows.emplace_back(TextId(sub, var), WordsFor(var));
    for (const sObject& object : Objects(sub))
        rows.emplace_back(ObjectHint(sub, object), WordsFor(object.mName));
    if (sub == 1) {
        for (const sItemDef& item : ItemDefs())
            rows.emplace_back("E_" + Upper(item.mName) + "_HINT", WordsFor(item.mName));
        // Texts the handlers set by their ids.
        for (const auto& row : TextRows(ETexts::kE1Ways))
            rows.push_back(row);
        rows.emplace_back("RootUseles", WordsFor("RootUseles"));
        for (const auto& row : TextRows(ETexts::kE1Notes))
            rows.push_back(row);
        rows.emplace_back("E_CANT_USE", "That does not help here.");
        for (int i = 1; i <= 3; ++i)
            rows.emplace_back(ETexts::kCutsceneNotes + N(i), "Cutscene 4, note " + N(i));
        rows.emplace_back("CUTSCENE_4_1", "Cutscene 4: the gate closes behind");
        rows.emplace_back("CUTSCENE_4_2", "Cutscene 4: the path leads on");
    }
    if (sub == 5)
        rows.emplace_back("E5_START", "Coloured stones lie all around. Find them.");
    else
        rows.emplace_back(ETexts::kStarts[sub - 1].mId, ETexts::kStarts[sub - 1].mText);
    if (sub == 3)
        for (const sSceneRow& statue : ERows::kE3Statues)
            rows.emplace_back(std::string("E3_") + statue.mName + "_HINT", WordsFor(statue.mName));
    return rows;
}

} // namespace

bool LocationEPosition(int subScene, const std::string& name, int& x, int& y)
{
    for (const sObject& object : Objects(subScene))
        if (object.mName == name) {
            x = object.mX;
            y = object.mY;
            return true;
        }
    for (const sItem& item : Items(subScene))
        if (item.mName == name) {
            x = item.mX;
            y = item.mY;
            return true;
        }
    return false;
}

bool AddLocationE(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    for (int sub = 1; sub <= 5; ++sub)
        if (!AddLocationGroup(manifest, out, Group(sub), error))
            return false;
    LocationGroup cutscene{
        "Cutscene4", "cutscenes/E", "", {{"IMAGE_CUTSCENE_4", 400, 240, Shape::Rectangle, false, 0, "Cutscene 4"}}, {}};
    if (!AddLocationGroup(manifest, out, cutscene, error))
        return false;
    manifest.BeginSection("MacroE1", "");
    for (const char* particle : {"PARTICLE_DIDAZ_E_HAMMER", "COMMON_SIGN_SPARKLE", "PARTICLE_E_OFFERING",
                                 "PARTICLE_E_SMOKE", "PARTICLE_E_GATE"})
        manifest.Add("Particle", particle, "particles/CommonGlimmering.psi");
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    for (int sub = 1; sub <= 5; ++sub)
        if (!out.AddText(Archive::Localized, "properties/localized/E" + N(sub) + ".xml",
                         WorkbookXml("E" + N(sub), Texts(sub))))
            return Fail(error, out.GetError());
    if (!out.AddText(Archive::Main, "properties/Cutscenes/Cutscene4.xml", Cutscene4()))
        return Fail(error, out.GetError());
    return AddScene(out, Archive::Main, ERows::kSceneFiles[0], E1(), error) &&
           AddScene(out, Archive::Main, ERows::kSceneFiles[1], E2(), error) &&
           AddScene(out, Archive::Main, ERows::kSceneFiles[2], E3(), error) &&
           AddScene(out, Archive::Main, ERows::kSceneFiles[3], E4(), error) &&
           AddScene(out, Archive::Main, ERows::kSceneFiles[4], E5(), error) &&
           AddScene(out, Archive::Main, "properties/CryticMoments/E1.xml", Moments(1), error) &&
           AddScene(out, Archive::Main, "properties/CryticMoments/E2.xml", Moments(2), error);
}

} // namespace DataGen
} // namespace Mivo
