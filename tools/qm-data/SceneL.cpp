// Location L's scene, texts, pictures and sounds.
#include "tools/qm-data/SceneL.h"

#include <algorithm>
#include <array>

#include "game/locations/LocationLRows.h"
#include "game/locations/LocationLTexts.h"
#include "tools/qm-data/RowPlaces.h"

#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"
#include "game/core/SoundIds.h"

namespace Mivo {
namespace DataGen {

namespace {

const char* const kGroup = "MacroLGame";
const char* const kAtlas = "properties/atlases/Location_L_atlas.xml";
const char* const kPick = "SND_ML_PICK";
const char* const kDrop = "SND_ML_DROP";

std::string N(int n)
{
    return std::to_string(n);
}

// What takes the fence's clicks and items: its ring, as drawn; the doors in its middle take their own.
std::string FenceHitPicture()
{
    return std::string(kLFenceRing) + "_HIT";
}

// The box (left, top, width, height) round the ink of the inner door's words on its picture, a pixel to spare.
std::array<int, 4> InnerDoorWordsWindow()
{
    const PixelBuffer door =
        PaintBanded(kLInnerDoorWidth, kLInnerDoorHeight, ColourFor("IMAGE_L_DOOR2"), "IMAGE_L_DOOR2", "Inner door");
    int left = door.mWidth, top = door.mHeight, right = -1, bottom = -1;
    for (int y = 0; y < door.mHeight; ++y)
        for (int x = 0; x < door.mWidth; ++x) {
            const uint32_t rgb = door.Get(x, y) & 0xFFFFFFu;
            // The orientation mark in the corner is no word.
            if ((x < 2 && y < 2) || (rgb != 0x000000u && rgb != 0xFFFFFFu && rgb != 0xFFF0B4u))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (right < 0)
        return {0, 0, 0, 0};
    left = std::max(0, left - 1);
    top = std::max(0, top - 1);
    right = std::min(door.mWidth - 1, right + 1);
    bottom = std::min(door.mHeight - 1, bottom + 1);
    return {left, top, right - left + 1, bottom - top + 1};
}

LocationGroup Pictures()
{
    LocationGroup group{kGroup,
                        "locations/L",
                        kAtlas,
                        {},
                        // The chest sounds L plays are the common ones.
                        {Snd::SND_ML_GETTING_TOOL, Snd::SND_ML_KEY_REVEAL, Snd::SND_ML_FENCE_CUT,
                         Snd::SND_L_DOOR_OPENED, kPick,
                         kDrop}};
    auto& p = group.mPictures;
    p.push_back({"IMAGE_L_BACKGROUND", 1024, 768, Shape::Rectangle});
    const LocationPicture atlasPictures[] = {
        {"IMAGE_L_TOOLBOX", 120, 80, Shape::Rectangle},  {"IMAGE_L_MAT1", 160, 60, Shape::Bar},
        {"IMAGE_L_MAT2", 160, 60, Shape::Frame},          {"IMAGE_L_LOCK_A", 40, 40, Shape::Ellipse},
        {"IMAGE_L_LOCK_B", 40, 40, Shape::Diamond},       {"IMAGE_L_DOORS_CLOSED", 140, 260, Shape::Rectangle},
        {"IMAGE_L_DOORS_OPEN", 140, 260, Shape::Frame},   {"IMAGE_L_GRILL", 140, 260, Shape::Frame},
        {"IMAGE_L_CHEST", 120, 90, Shape::Rectangle},     {"IMAGE_L_FIGURES", 100, 100, Shape::Diamond},
        {"IMAGE_L_DOOR2", kLInnerDoorWidth, kLInnerDoorHeight, Shape::Rectangle},
        {kLDoorOpenPicture, kLInnerDoorWidth, kLInnerDoorHeight, Shape::Frame},
        {"IMAGE_L_HANDLE", 40, 30, Shape::Ellipse},       {"IMAGE_L_HANDLE2", 60, 30, Shape::Diamond},
        {"IMAGE_L_RAT", 60, 30, Shape::Ellipse},          {"IMAGE_L_PTR", 64, 104, Shape::Arrow},
        {"IMAGE_L_PTR_OVER", 64, 104, Shape::Arrow},      {"IMAGE_L_GLOW", 64, 64, Shape::Ellipse},
    };
    for (const LocationPicture& picture : atlasPictures)
        p.push_back({picture.mId, picture.mWidth, picture.mHeight, picture.mShape, true});
    AddFoundOutline(p, "L", LRows::kL1[LRows::L1Fence].mDef, 140, 260);
    // The fence: a broad ring round the doorway, its words on a plate below the doors, clear of them. Its middle
    // shows the doors and the inner door, and a click or an item there goes to them: the hit picture is the ring.
    AddTopOutline(p, kLFenceRing, FenceHitPicture(), kLFenceWidth, kLFenceHeight, "Fence", true);
    for (LocationPicture& ring : p)
        if (ring.mId == kLFenceRing || ring.mId == FenceHitPicture()) {
            ring.mFilled = true;
            ring.mClearAreas.push_back({(kLFenceWidth - 140) / 2, (kLFenceHeight - 260) / 2, 140, 260});
        }
    AddFoundOutline(p, "L", LRows::kL1[LRows::L1Doormat2].mDef, 160, 60);
    NameFound(p, "L", LRows::kL1[LRows::L1Doormat2].mDef, "Doormat");
    for (const char* item : {"IMAGE_L_MACHETE", "IMAGE_L_KEY", "IMAGE_L_PINCERS", "IMAGE_L_DOOR_HANDLE"})
        for (LocationPicture picture : ItemPictures(item, Shape::Diamond)) {
            // "Pincers" is a pixel wider than the 40-pixel pictures; it and "Door handle" are wider than a diamond's
            // middle, so they are round.
            picture.mWidth = std::max(picture.mWidth, 44);
            if (std::string(item) == "IMAGE_L_PINCERS" || std::string(item) == "IMAGE_L_DOOR_HANDLE")
                picture.mShape = Shape::Ellipse;
            p.push_back(picture);
        }
    // The doors and the inner door share one place, which the fence's ring goes round, and the two sides of the
    // doormat another: the doors and the mat carry their words on a band along their top, the open doors on a
    // plate along their frame's top, above the inner door's words (a bare frame round the inner door read as its).
    // The locks and the handles are parts of the doors, the rat and the glow scenery. The bare grille and the
    // fence's outline of the doors' size are drawn by saves of earlier builds only: the scene now draws the ring.
    SayPictures(group, {{"IMAGE_L_BACKGROUND", ""}, {"IMAGE_L_GRILL", ""}, {kLDoorOpenPicture, ""},
                        {"IMAGE_L_LOCK_A", ""}, {"IMAGE_L_LOCK_B", ""}, {"IMAGE_L_HANDLE", ""},
                        {"IMAGE_L_HANDLE2", ""}, {"IMAGE_L_RAT", ""}, {"IMAGE_L_GLOW", ""},
                        {"IMAGE_L_TOOLBOX", "Toolbox"}, {"IMAGE_L_MAT1", "Doormat"}, {"IMAGE_L_CHEST", "Chest"},
                        {"IMAGE_L_FIGURES", "Figures"}, {"IMAGE_L_DOORS_CLOSED", "Door"}, {"IMAGE_L_DOORS_OPEN", "Open door"},
                        {"IMAGE_L_DOOR2", "Inner door"}, {"IMAGE_L_KEY", "Key"}, {"IMAGE_L_PINCERS", "Pincers"},
                        {"IMAGE_L_DOOR_HANDLE", "Door handle"}});
    for (LocationPicture& picture : p)
        picture.mBand = picture.mBand || picture.mId == "IMAGE_L_DOORS_CLOSED" || picture.mId == "IMAGE_L_DOOR2" ||
                         picture.mId == "IMAGE_L_MAT1";
    for (LocationPicture& picture : p)
        if (picture.mId == "IMAGE_L_DOORS_OPEN") {
            picture.mOutline = true;
            picture.mPlateAtTop = true;
        }
    static_assert(kLDoorsY - 260 / 2 + 3 + 2 * 11 < kLDoorsY - kLInnerDoorHeight / 2,
                  "the open doors' words over the inner door's");
    // The closed doors have a window where the inner door behind them carries its words, so its name is never
    // hidden under them.
    const std::array<int, 4> window = InnerDoorWordsWindow();
    for (LocationPicture& picture : p)
        if (picture.mId == "IMAGE_L_DOORS_CLOSED")
            picture.mClearAreas.push_back({(picture.mWidth - kLInnerDoorWidth) / 2 + window[0],
                                           (picture.mHeight - kLInnerDoorHeight) / 2 + window[1], window[2], window[3]});
    return group;
}

// The places, sizes and hints of L1's rows, keyed to them; the doors, the fence and the inner door share a place.
constexpr sRowPlace kL1Places[] = {
    {LRows::L1Toolbox, kLToolboxX, kLToolboxY, 120, 80, LTexts::kToolboxHint.mId},
    {LRows::L1Doormat, kLDoormatX, kLDoormatY, 160, 60, LTexts::kDoormatHint.mId},
    {LRows::L1Doormat2, kLDoormatX, kLDoormatY, 160, 60, LTexts::kDoormat2Hint.mId},
    {LRows::L1Chest, kLChestX, kLChestY, 120, 90, LTexts::kChestHint.mId},
    {LRows::L1Figures, kLFiguresX, kLFiguresY, 100, 100, LTexts::kFiguresHint.mId},
    {LRows::L1Doors2, kLDoorsX, kLDoorsY, kLInnerDoorWidth, kLInnerDoorHeight, LTexts::kDoors2Hint.mId},
    {LRows::L1Fence, kLDoorsX, kLDoorsY, kLFenceWidth, kLFenceHeight, LTexts::kFenceHint.mId},
    {LRows::L1Doors, kLDoorsX, kLDoorsY, 140, 260, LTexts::kDoorsHint.mId},
};
static_assert(PlacesEachRow(kL1Places, LRows::kL1Count), "an L1 row without a place");

// The picture L draws in the row's place, which a player finds it by and which it takes the click over; the
// fence's grille is a ring round the doorway, named on a plate below the doors, where the pincers meet it; the
// turned mat is an open picture, outlined and named with a plate in the middle, where the hand meets it. The
// grille's fader draws the fence's ring, the turned mat's fader the mat's outline, which shows only once the mat
// is turned.
std::string RowPicture(int row)
{
    switch (row) {
    case LRows::L1Toolbox:
        return "IMAGE_L_TOOLBOX";
    case LRows::L1Doormat:
        return "IMAGE_L_MAT1";
    case LRows::L1Doormat2:
        return FoundPictureId("L", LRows::kL1[row].mDef);
    case LRows::L1Chest:
        return "IMAGE_L_CHEST";
    case LRows::L1Figures:
        return "IMAGE_L_FIGURES";
    case LRows::L1Doors2:
        return "IMAGE_L_DOOR2";
    case LRows::L1Fence:
        return kLFenceRing;
    default:
        return "IMAGE_L_DOORS_CLOSED";
    }
}

SceneWriter Place()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    AskedStartText(scene, LTexts::kStart.mId);
    const std::pair<const char*, const char*> texts[] = {
        {"ChestHint2", LTexts::kChestHint2.mId},
        {"ToolboxHint2", LTexts::kToolboxHint2.mId},
        {"MatUseHint", LTexts::kMatUseHint.mId},
        {"DoorOpenHint", LTexts::kDoorOpenHint.mId},
        {"CantGoHint", LTexts::kCantGoHint.mId},
        {"TrapWinHint", LTexts::kTrapWinHint.mId},
        {"LevelWin", LTexts::kLevelWin.mId},
        {"MacheteToolboxWarning", LTexts::kMacheteToolbox.mId},
        {"MacheteDoormatWarning", LTexts::kMacheteDoormat.mId},
        {"PincersDoormatWarning", LTexts::kPincersDoormat.mId},
        {"PincersDoorsWarning", LTexts::kPincersDoors.mId},
        {"MacheteFenceWarning", LTexts::kMacheteFence.mId},
        {"MacheteFiguresWarning", LTexts::kMacheteFigures.mId},
        {"DefaultCantUse", LTexts::kCantUse.mId},
    };
    for (const auto& text : texts)
        Var(scene, text.first, text.second);
    for (const sRowPlace& place : kL1Places)
        FoundObjectDef(scene, LRows::kL1[place.mRow].mDef, place.mWidth, place.mHeight, place.mHint,
                       place.mRow == LRows::L1Fence ? FenceHitPicture() : RowPicture(place.mRow));
    LocationItemDef(scene, ItemRows::kMachete.mDef, "IMAGE_L_MACHETE", kPick, kDrop, LTexts::kMacheteHint.mId);
    LocationItemDef(scene, LRows::kKey.mDef, "IMAGE_L_KEY", kPick, kDrop, LTexts::kKeyHint.mId);
    LocationItemDef(scene, LRows::kPincers.mDef, "IMAGE_L_PINCERS", kPick, kDrop, LTexts::kPincersHint.mId);
    LocationItemDef(scene, LRows::kDoorHandle.mDef, "IMAGE_L_DOOR_HANDLE", kPick, kDrop, LTexts::kDoorHandleHint.mId);
    scene.Close();
    LocationLibrary(scene, "IMAGE_L_GLOW", "IMAGE_L_PTR", "IMAGE_L_PTR");
    scene.Open("root");
    LocationImage(scene, "Background", "IMAGE_L_BACKGROUND", 512, 384);
    // Behind the door: the inner door with its handle, the figures and the fence's grille in front of them.
    LocationImage(scene, "Door2Closed", "IMAGE_L_DOOR2", kLDoorsX, kLDoorsY);
    LocationFader(scene, "Door2", kLDoorOpenPicture, kLDoorsX, kLDoorsY, true);
    LocationFader(scene, "Handle", "IMAGE_L_HANDLE", kLDoorsX + 30, kLDoorsY, true);
    scene.Empty("InfFader", {{"name", "Handle2"},
                             {"Path", "IMAGE_L_HANDLE2"},
                             {"fFadeInTime", "0.5"},
                             {"fFadeOutTime", "0.5"},
                             {"bFadeInFirst", "true"},
                             {"Looping", "false"},
                             {"Paused", "true"},
                             {"visible", "false"},
                             {"transx", N(kLDoorsX + 30)},
                             {"transy", N(kLDoorsY + 20)}});
    LocationImage(scene, "FiguresPicture", "IMAGE_L_FIGURES", kLFiguresX, kLFiguresY);
    // The grille is the fence's named ring round the doors, gone with the fence once it is cut.
    LocationFader(scene, "Grill", RowPicture(LRows::L1Fence), kLDoorsX, kLDoorsY, false);
    LocationFader(scene, "DoorsO", "IMAGE_L_DOORS_OPEN", kLDoorsX, kLDoorsY, true);
    LocationFader(scene, "DoorsC", "IMAGE_L_DOORS_CLOSED", kLDoorsX, kLDoorsY, false);
    LocationFader(scene, "LockA", "IMAGE_L_LOCK_A", kLDoorsX - 40, kLDoorsY, false);
    LocationFader(scene, "LockB", "IMAGE_L_LOCK_B", kLDoorsX - 40, kLDoorsY + 50, false);
    // The toolbox and the chest stay where they stood once emptied and their pictures fade: still clicked for
    // their words.
    LocationImage(scene, "ToolBoxEmpty", "IMAGE_L_TOOLBOX", kLToolboxX, kLToolboxY);
    LocationFader(scene, "ToolBox", "IMAGE_L_TOOLBOX", kLToolboxX, kLToolboxY, false);
    LocationFader(scene, "Mat2", RowPicture(LRows::L1Doormat2), kLDoormatX, kLDoormatY, true);
    LocationFader(scene, "Mat1", "IMAGE_L_MAT1", kLDoormatX, kLDoormatY, false);
    LocationImage(scene, "ChestEmpty", "IMAGE_L_CHEST", kLChestX, kLChestY);
    LocationFader(scene, "Chest", "IMAGE_L_CHEST", kLChestX, kLChestY, false);
    LocationImage(scene, "rat", "IMAGE_L_RAT", kLRatX, kLRatY);
    for (const sRowPlace& place : kL1Places)
        Clip(scene, LRows::kL1[place.mRow].mName, place.mX, place.mY);
    // The pointers stand upright beside the chest and left of the fence round the doors: over them, their slide
    // from below and their bob would hide the chest's and the inner door's words.
    Clip(scene, "M1", kLChestPointerX, kLChestPointerY);
    Clip(scene, "M2", kLDoorPointerX, kLDoorPointerY);
    Clip(scene, "Key", kLKeyX, kLKeyY);
    LocationHudPlaces(scene);
    scene.Close();
    scene.Close();
    return scene;
}

} // namespace

bool AddLocationL(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    if (!AddLocationGroup(manifest, out, Pictures(), error))
        return false;
    if (!out.AddText(Archive::Localized, "properties/localized/L1.xml", WorkbookXml("L1", TextRows(LTexts::kL1))))
        return Fail(error, out.GetError());
    return AddScene(out, Archive::Main, LRows::kSceneFiles[0], Place(), error);
}

} // namespace DataGen
} // namespace Mivo
