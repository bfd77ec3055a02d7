// Location F's scene, texts, pictures and sounds.
#include "tools/qm-data/SceneF.h"

#include "game/locations/LocationFRows.h"
#include "tools/qm-data/RowPlaces.h"

#include "tools/qm-data/Images.h"
#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"
#include "game/core/SoundIds.h"
#include "game/locations/LocationFTexts.h"

#include <utility>
#include <vector>

namespace Mivo {
namespace DataGen {

namespace {

const char* const kGroup = "MacroFGame";
const char* const kFolder = "locations/F";
const char* const kPick = "SND_MF_PICK";
const char* const kDrop = "SND_MF_DROP";
const char* const kGather = "SND_MF_GATHER";
const int kFlashFrames = 4;

std::string N(int n)
{
    return std::to_string(n);
}

// Every item of F: its definition, picture and whether it glints among the hidden objects.
struct sItem {
    std::string mName;
    std::string mDef;
    std::string mPicture;
    bool mGlimmering;
};

std::vector<sItem> Items()
{
    const auto item = [](const sItemDescriptor& row, const std::string& picture, bool glimmering) {
        return sItem{row.mName, row.mDef, picture, glimmering};
    };
    std::vector<sItem> items = {item(ItemRows::kMachete, "IMAGE_MF_MACHETE", false),
                                item(FRows::kLooseItems[0], "IMAGE_MF_BOWL", false),
                                item(FRows::kOil, "IMAGE_MF_OIL", false),
                                item(FRows::kSilverKey, "IMAGE_MF_SILVER_KEY", false),
                                item(FRows::kGoldKeyA, "IMAGE_MF_GOLD_KEY_A", false),
                                item(FRows::kGoldKeyB, "IMAGE_MF_GOLD_KEY_B", false)};
    int n = 0;
    for (const sItemDescriptor* gold = FRows::kGoldItems; gold->mName != nullptr; ++gold)
        items.push_back(item(*gold, "IMAGE_MF_GOLD" + N(++n), true));
    return items;
}

// The masks' flashes: a strip of frames played once.
bool AddFlashes(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    const std::string folder = std::string("images/") + kFolder;
    manifest.BeginSection(kGroup, folder);
    const std::string path = folder + "/MASK_FLASH";
    manifest.Add("Image", "IMAGE_MF_MASK_FLASH", path,
                 {{"cols", N(kFlashFrames)}, {"rows", "1"}, {"anim", "once"}, {"framedelay", "6"}});
    manifest.BeginSection(kGroup, "");
    manifest.Add("Particle", "PARTICLE_MF_CHEST", "particles/CommonGlimmering.psi");
    manifest.Add("Particle", "PARTICLE_MF_SPLASH", "particles/CommonTrace.psi");
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    const PixelBuffer strip = PaintPlaceholder(100 * kFlashFrames, 100, Shape::SoftHole, {"MASK_FLASH"});
    if (!out.Add(Archive::Main, path + ".png", EncodePng(strip)))
        return Fail(error, out.GetError());
    return true;
}

void ItemDef(SceneWriter& scene, const sItem& item)
{
    scene.Empty("struct", {{"name", item.mDef},
                           {"Lay", item.mPicture},
                           {"Icon", item.mPicture + "_ICON"},
                           {"Tex", item.mPicture + "_TEX"},
                           {"PickSound", kPick},
                           {"DropSound", kDrop},
                           {"GatherSound", kGather},
                           {"Glimmering", item.mGlimmering ? "true" : "false"},
                           {"Hint", "F1_" + item.mName + "_HINT"}});
}

void Particles(SceneWriter& scene, const std::string& name, const char* id, int x, int y)
{
    scene.Empty("particle", {{"name", name}, {"Path", id}, {"transx", N(x)}, {"transy", N(y)}, {"Paused", "1"}});
}

// The fish's body and its two water points, as the jumping fish looks them up.
void Fish(SceneWriter& scene)
{
    scene.Open("clip", At("Fish", -100, -100));
    scene.Open("clip", At("imClip", 0, 0));
    scene.Empty("ImageEx", {{"name", "im"}, {"Path", "IMAGE_MF_FISH"}, {"visible", "false"}});
    scene.Close();
    for (const char* point : {"jumpOut", "jumpIn"}) {
        scene.Open("clip", At(point, 0, 0));
        Particles(scene, "parSplash", "PARTICLE_MF_SPLASH", 0, 0);
        for (int i = 1; i <= 3; ++i)
            Particles(scene, "parRounds" + N(i), "PARTICLE_MF_SPLASH", 0, 0);
        scene.Close();
    }
    scene.Close();
}

// The texts a handler shows, by the scene variable that names them.
const std::pair<const char*, const char*> kTexts[] = {
    {"TooHighHint", "It is too high to reach from here."},
    {"WebCutHint", "The cobweb falls apart: three stone masks look out of the wall."},
    {"OiledHint", "The oil soaks into the rusty mask."},
    {"ChestOpenHint", "The chest is open and empty now."},
    {"ChestCloseHint", "A heavy chest with a silver lock."},
    {"GoldKeyFoundA", "A golden key lay in the chest. And the gold pieces in the wall glitter now."},
    {"GoldKeyFoundB", "A golden key lay in the chest. Something to gather the gold in would help."},
    {"BowlHint1", "With the bowl the scattered gold can be gathered."},
    {"GoldHint1", "A piece of gold, stuck fast in the wall."},
    {"GoldHint2", "A piece of gold. The bowl would hold it."},
    {"GateHint1", "The gate has a keyhole high up."},
    {"Observation1", "The stone figure holds a bowl in its hands, like the one lying here."},
    {"HO_Gold", "Gold"},
    {"MacheteStatuteWarning", "The machete would only scratch the figure."},
    {"OilStatuteWarning", "The figure does not need oiling."},
    {"MacheteStairsWarning", "The stairs are solid stone."},
    {"GoldKeyAMaskWarning", "The mask has no keyhole."},
    {"GoldKeyBMaskWarning", "The mask has no keyhole for this key."},
    {"MacheteMaskWarning", "The machete would break on the mask."},
    {"OilMaskWarning", "This mask turns well enough without oil."},
    {"MacheteChestWarning", "The chest is too strong for the machete."},
    {"OilChestWarning", "Oil will not open the lock."},
    {"BowlChestWarning", "The bowl does not fit the lock."},
    {"GateGoldKeyAWarning", "This golden key does not fit the gate."},
    {"GateSilverKeyWarning", "The silver key is far too small for this lock."},
    {"BowlGateWarning", "The bowl cannot open a gate."},
    {"MacheteGateWarning", "The gate will not give way to the machete."},
    {"DefaultCantUse", "That does not work here."},
};

// The places of F's rows, keyed to them: each stairs' front beside it, then the lockers, the masks' hooks and the
// rest. Each hints with its own name's text.
constexpr sRowPlace kF1Places[] = {
    {FRows::F1Stairs1A, FStairsTrackX(1), FStairsTrackY(1), FStairsTrackWidth(1), kFStairsTrackHeight},
    {FRows::F1Stairs1B, kFStairsX + FStairsDistance(1), FStairsY(1), 120, 40},
    {FRows::F1Stairs2A, FStairsTrackX(2), FStairsTrackY(2), FStairsTrackWidth(2), kFStairsTrackHeight},
    {FRows::F1Stairs2B, kFStairsX + FStairsDistance(2), FStairsY(2), 120, 40},
    {FRows::F1Stairs3A, FStairsTrackX(3), FStairsTrackY(3), FStairsTrackWidth(3), kFStairsTrackHeight},
    {FRows::F1Stairs3B, kFStairsX + FStairsDistance(3), FStairsY(3), 120, 40},
    {FRows::F1Locker1, kFLockerX, FLockerY(1), 100, 100},
    {FRows::F1Locker2, kFLockerX, FLockerY(2), 100, 100},
    {FRows::F1MaskHook1, FMaskX(1), kFMaskY, 100, 100},
    {FRows::F1MaskHook2, FMaskX(2), kFMaskY, 100, 100},
    {FRows::F1MaskHook3, FMaskX(3), kFMaskY, 100, 100},
    {FRows::F1Web, kFWebX, kFWebY, 520, 60},
    {FRows::F1Figure, kFFigureX, kFFigureY, 80, 140},
    {FRows::F1Chest, kFChestX, kFChestY, 120, 90},
    {FRows::F1Gate, kFGateX, kFGateY, 140, 180},
};
static_assert(PlacesEachRow(kF1Places, FRows::kF1Count), "an F1 row without a place");

// The picture a player finds the row by: the wall's own whole picture in its place where there is one (the stairs
// slid out, the lockers' doors, the figure, the gate), else one of its own drawn under the wall's pictures, which shows
// through their open parts. Each stairs' track is an outline round the whole way the stairs slide, so the stairs
// are seen inside it wherever they stand, and it never lies over them.
std::string RowPicture(int row)
{
    switch (row) {
    case FRows::F1Stairs1B:
    case FRows::F1Stairs2B:
    case FRows::F1Stairs3B:
        return "IMAGE_MF_STAIRS";
    case FRows::F1Locker1:
    case FRows::F1Locker2:
        return "IMAGE_MF_LOCKER_DOOR";
    case FRows::F1Figure:
        return "IMAGE_MF_FIGURE";
    case FRows::F1Gate:
        return "IMAGE_MF_GATE";
    case FRows::F1Chest:
        return kFChestOutline;
    default:
        return FoundPictureId("MF", FRows::kF1[row].mDef);
    }
}

bool HasOwnPicture(int row)
{
    return row == FRows::F1Chest || RowPicture(row).find("_FIND_") != std::string::npos;
}

// What takes the row's clicks: the chest's outline is open, its hit picture filled.
std::string HitPicture(int row)
{
    return row == FRows::F1Chest ? std::string(kFChestOutline) + "_HIT" : RowPicture(row);
}

// The masks' hooks are drawn over the masks, which the wall darkens while they flash.
bool DrawnOnTop(int row)
{
    return row == FRows::F1MaskHook1 || row == FRows::F1MaskHook2 || row == FRows::F1MaskHook3;
}

// The words on an item's pictures.
std::string ItemWords(const sItem& item)
{
    static const std::pair<const char*, const char*> kWords[] = {
        {"Bowl", "Bowl"},           {"Oil", "Oil"},            {"SilverKey", "Silver key"},
        {"GoldKeyA", "Short key"}, {"GoldKeyB", "Long key"},
    };
    for (const auto& [name, words] : kWords)
        if (item.mName == name)
            return words;
    // The gold's list entry.
    return item.mGlimmering ? "Gold" : "";
}

LocationGroup Pictures()
{
    LocationGroup group{kGroup, kFolder, "", {}, {}};
    auto& p = group.mPictures;
    p.push_back({"IMAGE_MF_BACKGROUND", 1024, 768, Shape::Rectangle, false, kFBackgroundColour});
    p.push_back({"IMAGE_MF_MASK", 100, 100, Shape::Ellipse});
    p.push_back({"IMAGE_MF_WEB", 520, 60, Shape::Frame});
    p.push_back({"IMAGE_MF_STAIRS", 120, 40, Shape::Bar});
    p.push_back({"IMAGE_MF_STAIRS_SHADOW", 120, 40, Shape::SoftHole});
    p.push_back({"IMAGE_MF_LOCKER", 100, 100, Shape::Frame});
    p.push_back({"IMAGE_MF_LOCKER_DOOR", 100, 100, Shape::Rectangle, false, 0, "Locker"});
    p.push_back({"IMAGE_MF_CHEST", 120, 90, Shape::Rectangle});
    p.push_back({"IMAGE_MF_CHEST_CLOSED", 120, 90, Shape::Frame});
    p.push_back({"IMAGE_MF_CHEST_OPEN", 120, 90, Shape::Ellipse});
    p.push_back({"IMAGE_MF_EYES_GLOW", 120, 30, Shape::Ellipse});
    p.push_back({"IMAGE_MF_FIGURE", 80, 140, Shape::Rectangle, false, 0, "Figure"});
    p.push_back({"IMAGE_MF_GATE", 140, 180, Shape::Rectangle, false, 0, "Gate"});
    p.push_back({"IMAGE_MF_GATE_KEY", 30, 30, Shape::Diamond});
    p.push_back({"IMAGE_MF_FISH", 40, 20, Shape::Ellipse});
    p.push_back({"IMAGE_MF_PTR", 64, 104, Shape::Arrow});
    p.push_back({"IMAGE_MF_PTR_OVER", 64, 104, Shape::Arrow});
    p.push_back({"IMAGE_MF_GLOW", 64, 64, Shape::Ellipse});
    p.push_back({"IMAGE_MF_MOMENT", 400, 200, Shape::Frame});
    // What the texts call them: the masks turn on the hooks, the stairs slide along their tracks, the web is a
    // cobweb.
    for (const sRowPlace& track : kF1Places) {
        if (track.mRow != FRows::F1Stairs1A && track.mRow != FRows::F1Stairs2A && track.mRow != FRows::F1Stairs3A)
            continue;
        LocationPicture outline{FoundPictureId("MF", FRows::kF1[track.mRow].mDef), track.mWidth, track.mHeight,
                                Shape::Frame, false, 0, "Stairs " + N(track.mRow - FRows::F1Stairs1A + 1)};
        outline.mOutline = true;
        outline.mPlateAtTop = true;
        p.push_back(outline);
    }
    for (const sRowPlace& place : kF1Places)
        if (HasOwnPicture(place.mRow))
            AddFoundPicture(p, "MF", FRows::kF1[place.mRow].mDef, place.mWidth, place.mHeight);
    // The chest, slid out, closed or open, stands inside its outline, which is drawn over it: its words on a plate
    // along the top, clear of the chest's middle where the key lies. (The filled picture above is drawn by saves of
    // earlier builds only.)
    AddTopOutline(p, kFChestOutline, HitPicture(FRows::F1Chest), 120, 90, "Chest", false);
    // The chest still in the wall is a soft shade of its recess: only the slid-out chest in its outline answers a
    // click, and a solid block beside the outline would be taken for a thing of its own.
    ShadePictures(group, {{"IMAGE_MF_CHEST", 0x0C0A08u}});
    for (int k = 0; k < 3; ++k)
        NameFound(p, "MF", FRows::kF1[FRows::F1MaskHook1 + k].mDef, "Mask " + N(k + 1));
    NameFound(p, "MF", FRows::kF1[FRows::F1Web].mDef, "Cobweb");
    p.push_back({"IMAGE_MF_BOWL_CURSOR", kFBowlCursorSize, kFBowlCursorSize, Shape::Ellipse, false,
                 kFBowlCursorColour});
    // Each item says what its hint calls it; a piece of gold says "Gold", its list entry, in the corner of its
    // gold.
    for (const sItem& item : Items())
        for (const auto& picture : ItemPictures(item.mPicture, Shape::Rectangle)) {
            const bool gold = item.mGlimmering && picture.mId == item.mPicture;
            LocationPicture drawn{picture.mId, gold ? kFGoldSize : picture.mWidth, gold ? kFGoldSize : picture.mHeight,
                                  picture.mShape, false, gold ? kFGoldColour : 0u, ItemWords(item)};
            drawn.mOutline = gold;
            drawn.mPlateInCorner = gold;
            p.push_back(drawn);
        }
    group.mSounds = {Snd::SND_MF_STAIRS_MOVE, Snd::SND_MF_RUSTY_MASK, Snd::SND_MF_MASK_ROTATE, Snd::SND_MF_WEB_CUT,
                     Snd::SND_MF_OIL_MASK,    Snd::SND_MF_CHEST_SLIDE, Snd::SND_MF_KEY_ROTATE, Snd::SND_MF_WATER,
                     kPick, kDrop, kGather};
    return group;
}

std::string HintOf(const sSceneRow& row)
{
    return std::string(row.mName) + "_HINT";
}

// What a click on an object of the wall says about it, in the words its picture carries.
std::string ObjectDescription(int row)
{
    switch (row) {
    case FRows::F1Stairs1A:
    case FRows::F1Stairs2A:
    case FRows::F1Stairs3A:
        return "Stairs " + N(row - FRows::F1Stairs1A + 1) + ": a stone step that slides out of the wall and back.";
    case FRows::F1Stairs1B:
    case FRows::F1Stairs2B:
    case FRows::F1Stairs3B:
        return "Stairs " + N(row - FRows::F1Stairs1B + 1) + ", slid out of the wall.";
    case FRows::F1Locker1:
        return "A locker high up in the wall.";
    case FRows::F1Locker2:
        return "Another locker high up in the wall.";
    case FRows::F1MaskHook1:
    case FRows::F1MaskHook2:
        return "Mask " + N(row - FRows::F1MaskHook1 + 1) + ": a stone mask that turns.";
    case FRows::F1MaskHook3:
        return "Mask 3: a stone mask, stiff with rust.";
    case FRows::F1Web:
        return "A thick cobweb across the wall.";
    case FRows::F1Figure:
        return "A stone figure standing by the wall.";
    case FRows::F1Chest:
        return "A chest set into the wall.";
    case FRows::F1Gate:
        return "A heavy stone gate.";
    default:
        return "";
    }
}

SceneWriter Wall()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    for (const auto& text : kTexts)
        Var(scene, text.first, std::string("F1_") + text.first);
    AskedStartText(scene, FTexts::kStart.mId);
    for (const sRowPlace& place : kF1Places) {
        const sSceneRow& row = FRows::kF1[place.mRow];
        FoundObjectDef(scene, row.mDef, place.mWidth, place.mHeight, HintOf(row), HitPicture(place.mRow));
    }
    for (const sItem& item : Items()) {
        ItemDef(scene, item);
        if (item.mGlimmering)
            NoteSearchEntry(item.mPicture, "F1_HO_Gold");
    }
    Var(scene, "FishJumpCount", "2");
    Var(scene, "FishJumpNextTime", "8");
    const int fishX[2] = {760, 940};
    for (int n = 1; n <= 2; ++n) {
        scene.Empty("struct", {{"name", "FishJumpPos_" + N(n)}, {"x", N(fishX[n - 1])}, {"y", "720"}});
        Var(scene, "FishJumpLeft_" + N(n), n == 1 ? "false" : "true");
        Var(scene, "FishJumpDist_" + N(n), "90");
    }
    scene.Close();
    LocationLibrary(scene, "IMAGE_MF_GLOW", "IMAGE_MF_PTR", "IMAGE_MF_PTR");
    scene.Open("root");
    LocationImage(scene, "Background", "IMAGE_MF_BACKGROUND", 512, 384);
    for (const sRowPlace& place : kF1Places)
        if (HasOwnPicture(place.mRow) && !DrawnOnTop(place.mRow) && place.mRow != FRows::F1Chest)
            FoundObjectClip(scene, FRows::kF1[place.mRow].mName, place.mX, place.mY, RowPicture(place.mRow));
    for (int k = 1; k <= 3; ++k) {
        LocationImage(scene, "Mask" + N(k), "IMAGE_MF_MASK", FMaskX(k), kFMaskY);
        scene.Empty("ImageEx", {{"name", "MaskFlash" + N(k)},
                                {"Path", "IMAGE_MF_MASK_FLASH"},
                                {"transx", N(FMaskX(k))},
                                {"transy", N(kFMaskY)}});
    }
    LocationFader(scene, "EyesGlow1", "IMAGE_MF_EYES_GLOW", FMaskX(2), kFMaskY, true);
    LocationFader(scene, "Web", "IMAGE_MF_WEB", kFWebX, kFWebY, false);
    LocationFader(scene, "StairsShadow", "IMAGE_MF_STAIRS_SHADOW", kFStairsX, FStairsY(1), false);
    for (int k = 1; k <= 3; ++k)
        LocationImage(scene, "Stairs" + N(k), "IMAGE_MF_STAIRS", kFStairsX, FStairsY(k));
    for (int n = 1; n <= 2; ++n) {
        LocationImage(scene, "Locker" + N(n), "IMAGE_MF_LOCKER", kFLockerX, FLockerY(n));
        LocationImage(scene, "LockerDoor" + N(n), "IMAGE_MF_LOCKER_DOOR", kFLockerX, FLockerY(n));
        // In front of the door: it rises only a little, and what the locker held comes out only once it has.
        Clip(scene, n == 1 ? "SilverKey" : "Oil", kFLockerX, FLockerY(n));
        Clip(scene, n == 1 ? "M2" : "M3", kFLockerX, FLockerY(n) - 80);
    }
    // The chest: in the wall, it slides out and fades into the closed chest; the open one replaces that.
    LocationFader(scene, "Chest1", "IMAGE_MF_CHEST", kFChestWallX, kFChestWallY, false);
    LocationFader(scene, "Chest2", "IMAGE_MF_CHEST_CLOSED", kFChestX, kFChestY, true);
    LocationFader(scene, "Chest3", "IMAGE_MF_CHEST_OPEN", kFChestX, kFChestY, true);
    FoundObjectClip(scene, FRows::kF1[FRows::F1Chest].mName, kFChestX, kFChestY, RowPicture(FRows::F1Chest));
    Clip(scene, "GoldKeyA", kFChestX, kFChestY);
    Particles(scene, "ChestPar1", "PARTICLE_MF_CHEST", kFChestX - 40, kFChestY);
    Particles(scene, "ChestPar2", "PARTICLE_MF_CHEST", kFChestX + 40, kFChestY);
    LocationImage(scene, "Figure", "IMAGE_MF_FIGURE", kFFigureX, kFFigureY);
    Clip(scene, "F_Observation1", kFFigureX, kFFigureY);
    // The gate with its lock; the key shows once it is put in.
    scene.Open("clip", At("Gate", kFGateX, kFGateY));
    scene.Empty("Image", {{"name", "Picture"}, {"Path", "IMAGE_MF_GATE"}});
    scene.Open("clip", At("KeyScaler", 0, -40));
    scene.Empty("Image", {{"name", "Key"}, {"Path", "IMAGE_MF_GATE_KEY"}, {"visible", "0"}});
    scene.Close();
    scene.Close();
    Clip(scene, "M1", kFGateX, kFGateY - 130);
    for (const sRowPlace& place : kF1Places)
        if (DrawnOnTop(place.mRow))
            FoundObjectClip(scene, FRows::kF1[place.mRow].mName, place.mX, place.mY, RowPicture(place.mRow));
        else if (!HasOwnPicture(place.mRow))
            Clip(scene, FRows::kF1[place.mRow].mName, place.mX, place.mY);
    Clip(scene, "Bowl", kFBowlX, kFBowlY);
    for (int n = 1; n <= 6; ++n)
        Clip(scene, "Gold" + N(n), FGoldX(n), FGoldY(n));
    Fish(scene);
    LocationHudPlaces(scene);
    // After the HUD's place, so the gold's entry is drawn on the bar and not under it.
    Clip(scene, "List", kFListX, kFListY);
    scene.Close();
    scene.Close();
    return scene;
}

SceneWriter Moments()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    Var(scene, "DisplayTime", "4");
    scene.Close();
    scene.Open("root");
    LocationImage(scene, "Moment", "IMAGE_MF_MOMENT", 512, 384);
    scene.Close();
    scene.Close();
    return scene;
}

// What a click on an item says about it; the gold speaks as it lies in the wall, before the bowl can gather it.
std::string ItemDescription(const std::string& name)
{
    static const std::pair<const char*, const char*> descriptions[] = {
        {"Machete", "A heavy machete, good for cutting."},
        {"Bowl", "A shallow stone bowl."},
        {"Oil", "A little flask of oil."},
        {"SilverKey", "A small silver key."},
        {"GoldKeyA", "A golden key with a short bit."},
        {"GoldKeyB", "A golden key with a long, notched bit."},
    };
    for (const auto& description : descriptions)
        if (name == description.first)
            return description.second;
    if (name.rfind("Gold", 0) == 0)
        for (const auto& text : kTexts)
            if (std::string(text.first) == "GoldHint1")
                return text.second;
    return name;
}

PropertyRows Texts()
{
    PropertyRows rows;
    for (const auto& text : kTexts)
        rows.emplace_back(std::string("F1_") + text.first, text.second);
    for (const sRowPlace& place : kF1Places)
        rows.emplace_back(HintOf(FRows::kF1[place.mRow]), ObjectDescription(place.mRow));
    for (const sItem& item : Items())
        rows.emplace_back("F1_" + item.mName + "_HINT", ItemDescription(item.mName));
    for (const auto& row : TextRows(FTexts::kF1))
        rows.push_back(row);
    return rows;
}

} // namespace

bool AddLocationF(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    std::vector<std::string> names;
    for (const sSceneRow& row : FRows::kF1)
        names.push_back(row.mName);
    NoteRowNames('F', names);
    if (!AddLocationGroup(manifest, out, Pictures(), error) || !AddFlashes(manifest, out, error))
        return false;
    if (!out.AddText(Archive::Localized, "properties/localized/F1.xml", WorkbookXml("F1", Texts())))
        return Fail(error, out.GetError());
    return AddScene(out, Archive::Main, FRows::kSceneFiles[0], Wall(), error) &&
           AddScene(out, Archive::Main, "properties/CryticMoments/F.xml", Moments(), error);
}

} // namespace DataGen
} // namespace Mivo
