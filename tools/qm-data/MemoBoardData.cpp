// The memory board's data. Placeholders throughout: a flat wall, a board with its holes marked, gems as flat
// squares in seven distinct colours (so a frame shows which gem lies where), labelled shapes for the rest. The
// particles reuse common descriptions under the board's own ids.
#include "tools/qm-data/MemoBoardData.h"

#include <cstdio>
#include "game/core/ItemRows.h"
#include "tools/qm-data/LocationPictures.h"

#include "game/minigames/MemoBoard.h"
#include "tools/qm-data/Atlases.h"
#include "tools/qm-data/Hud.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"
#include "tools/qm-data/Sounds.h"
#include "game/core/SoundIds.h"
#include "game/minigames/MemoBoardTexts.h"

#include <string>
#include <utility>
#include <vector>

namespace Mivo {
namespace DataGen {

namespace {

using namespace MemoBoardData;
using Attributes = SceneWriter::Attributes;

const char* const kGroup = "MemoGame";
const char* const kAtlas = "properties/atlases/Location_C_atlas.xml";
const char* const kTextureFolder = "properties/atlases/textures";
const char* const kImageFolder = "images/locationC";
const char* const kSoundFolder = "sounds/locationC";
const char* const kScene = "properties/SceneMemo.xml";
const char* const kTexts = "properties/localized/C.xml";

const char* const kSounds[] = {Snd::SOUND_MEMO_GATE_MOVE,        Snd::SOUND_BOARD_COLLISION,
                               Snd::SOUND_ITEM_COLLISION,        Snd::SOUND_JEWEL_PICK_UP,
                               Snd::SOUND_JEWEL_INSERT,          Snd::SOUND_MEMO_VERIFY,
                               Snd::SOUND_MEMO_JEWEL_DISAPPEAR,  Snd::SOUND_MEMO_STARS_FLYING,
                               Snd::SOUND_MEMO_JEWEL_SHOW,       Snd::SOUND_MEMO_FIRE,
                               Snd::SOUND_MEMO_WATER,            Snd::SOUND_MEMO_BIG_JEWEL_INSERT};

// The board's particle ids over common descriptions; the appear effect has its own (Particles.cpp).
const std::pair<const char*, const char*> kParticles[] = {
    {"PARTICLE_SIGN_SPARKLE2", "particles/JewelSparkle.psi"},
    {"PARTICLE_ITEM_BANG", "particles/CommonTrace.psi"},
    {"PARTICLE_BOARD_BANG", "particles/TrapStatueDestroy.psi"},
    {"PARTICLE_JEWEL_GOOD", "particles/MacroJElementFit.psi"},
    {"PARTICLE_JEWEL_BAD", "particles/DidazSoundEffectBad.psi"},
    {"PARTICLE_CRYSTALS_DISAPPEAR", "particles/TrapNewLevel.psi"},
    {"PARTICLE_MEMO_WATER", "particles/Wheels2DDust.psi"},
};

// The wall the board's things stand on.
constexpr uint32_t kWallColour = 0xFF283038u;

std::string Hex(uint32_t argb)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", argb);
    return text;
}

struct sObject {
    const char* mName;
    const char* mDef;
    int mX;
    int mY;
    int mWidth;
    int mHeight;
    const char* mHint;
};

// The clickable objects and their definitions. The holes stand where the board lands: they only take part
// once it is down.
constexpr sObject kObjects[] = {
    {"Column1", "Column1", 300, 380, 60, 560, MemoTexts::kCColumn.mId},
    {"Column2", "Column2", 720, 380, 60, 560, MemoTexts::kCColumn.mId},
    {"Chink", "Chink", kChinkX, kChinkY, 80, 60, MemoTexts::kCChink.mId},
    {"Gate", "Gate", 509, 285, kBoardWidth, kBoardHeight, MemoTexts::kCGate.mId},
    {"AcceptButton", "AcceptButtonDef", 506, 238, 50, 50, nullptr},
    {"HiddenCrystalSlot", "HiddenCrystalSlot", kSlotX, kSlotY, kSlotWidth, kSlotHeight, MemoTexts::kCSlot.mId},
    {"ResetButton", "ResetButtonDef", kResetX, kResetY, 60, 40, nullptr},
    {"M2", "M2Def", kSlotX, kSlotY + kSetCrystalDrop, 40, 40, nullptr},
    {"Exit", "ExitDef", kExitX, kExitY, 120, 120, MemoTexts::kCExit.mId},
};

constexpr bool AllClearOfHud()
{
    for (const sObject& object : kObjects)
        if (!ClearOfHud(object.mX, object.mY, object.mWidth, object.mHeight))
            return false;
    // The arrows that stand over the launcher and the exit once they open.
    return ClearOfHud(kSlotX, kSlotY - kArrowRise, 64, 104) && ClearOfHud(kExitX, kExitY - kArrowRise, 64, 64);
}
static_assert(AllClearOfHud(), "an object of the memory board under the HUD");

PixelBuffer BoardPicture()
{
    PixelBuffer board(kBoardWidth, kBoardHeight, kBoardColour);
    for (const auto& hole : TMemoBoard::kHoles)
        board.FillRect(kBoardWidth / 2 + hole[0] - 14, kBoardHeight / 2 + hole[1] - 14, 28, 28, 0xFF3A2E22u);
    return board;
}

struct sPicture {
    std::string mId;
    PixelBuffer mPicture;
};

std::vector<sPicture> Pictures()
{
    std::vector<sPicture> pictures;
    pictures.push_back({"IMAGE_BOARD_ITEM", BoardPicture()});
    for (int n = 1; n <= 7; ++n)
        pictures.push_back({"IMAGE_ITEM" + std::to_string(n), PixelBuffer(kGemSize, kGemSize, kGemColours[n - 1])});
    const struct {
        const char* mId;
        int mWidth;
        int mHeight;
        Shape mShape;
    } shapes[] = {
        {"IMAGE_C_COLUMN", 60, 560, Shape::Rectangle},     {"IMAGE_C_CHINK", 80, 60, Shape::Rectangle},
        // Wide enough for "Crystal" whole.
        {"IMAGE_C_HIDDEN_CRYSTAL_LAY", 44, 40, Shape::Rectangle}, {"IMAGE_C_HIDDEN_CRYSTAL", 44, 40, Shape::Rectangle},
        {"IMAGE_C_HIDDEN_CRYSTAL_ICON", 48, 48, Shape::Rectangle}, {"IMAGE_C_HIDDEN_CRYSTAL_TEX", 44, 40, Shape::Rectangle},
        {"IMAGE_C_MACHETE", 48, 24, Shape::Bar},           {"IMAGE_C_MACHETE_ICON", 48, 48, Shape::Bar},
        {"IMAGE_C_MACHETE_TEX", 48, 24, Shape::Bar},       {"IMAGE_C_SLOT", kSlotWidth, kSlotHeight, Shape::Frame},
        {"IMAGE_ACCEPT_BUTTON", 50, 50, Shape::Ellipse},   {"IMAGE_ACCEPT_GLOW", 64, 64, Shape::SoftHole},
        {"IMAGE_ACCEPT_GOOD", 50, 50, Shape::Ellipse},     {"IMAGE_ACCEPT_BAD", 50, 50, Shape::Ellipse},
        {"IMAGE_RESET_BUTTON", 60, 40, Shape::Rectangle},  {"IMAGE_RESET_GLOW", 60, 40, Shape::Frame},
        {"IMAGE_MEMO_GLOW", 40, 40, Shape::SoftHole},      {"IMAGE_MEMO_STAGE", 40, 20, Shape::Bar},
        {"IMAGE_C_EXIT", 120, 120, Shape::Rectangle},      {"IMAGE_C_PTR", 64, 104, Shape::Arrow},
        {"IMAGE_C_PTR_OVER", 64, 104, Shape::Arrow},       {"IMAGE_C_PTR_SIDE", 104, 64, Shape::Arrow},
        {"IMAGE_C_PTR_SIDE_OVER", 104, 64, Shape::Arrow},   {"IMAGE_C_ARROW_L", 64, 64, Shape::Arrow},
        {"IMAGE_C_ARROW_L_OVER", 64, 64, Shape::Arrow},  {"IMAGE_C_GLOW", 64, 64, Shape::SoftHole},
    };
    // The wall's things in the words their descriptions and lessons use (the board's button, its RESET button,
    // the machete by its name as everywhere); the slot an outline, so the crystal set into it shows inside,
    // with its name on a plate along its top, where the crystal leaves it in sight, and its middle filled with the
    // wall's colour, so it takes the press over all its place. The chink's name on a band along its top, so the
    // crystal hidden in it shows below the name. A pointer says "Look", as everywhere. The rest is scenery no click
    // uses, drawn without words.
    const std::pair<const char*, const char*> words[] = {
        {"IMAGE_C_COLUMN", "Column"}, {"IMAGE_C_CHINK", "Chink"},    {"IMAGE_C_EXIT", "Way on"},
        {"IMAGE_C_HIDDEN_CRYSTAL", "Crystal"}, {"IMAGE_C_HIDDEN_CRYSTAL_LAY", "Crystal"},
        {"IMAGE_C_HIDDEN_CRYSTAL_ICON", "Crystal"}, {"IMAGE_C_HIDDEN_CRYSTAL_TEX", "Crystal"},
        {"IMAGE_C_SLOT", "Slot"}, {"IMAGE_ACCEPT_BUTTON", "Button"}, {"IMAGE_RESET_BUTTON", "RESET"},
        {"IMAGE_C_MACHETE", "Machete"}, {"IMAGE_C_MACHETE_ICON", "Machete"}, {"IMAGE_C_MACHETE_TEX", "Machete"},
        {"IMAGE_C_PTR", kPointerWords}, {"IMAGE_C_PTR_OVER", kPointerWords}, {"IMAGE_C_PTR_SIDE", kPointerWords},
        {"IMAGE_C_PTR_SIDE_OVER", kPointerWords},
    };
    for (const auto& shape : shapes) {
        std::string label;
        for (const auto& [id, said] : words)
            if (shape.mId == std::string(id))
                label = NoteBoardWords({"C"}, id, said);
        pictures.push_back({shape.mId, std::string(shape.mId) == "IMAGE_C_SLOT"
                                           ? PaintCornerOutline(shape.mWidth, shape.mHeight, label, kWallColour)
                                       // An icon's words on a band along its top, clear of a stack's count.
                                       : std::string(shape.mId) == "IMAGE_C_CHINK" || (IsItemIcon(shape.mId) && !label.empty())
                                           ? PaintBanded(shape.mWidth, shape.mHeight, ColourFor(label), shape.mId, label)
                                       : label.empty() && shape.mShape != Shape::SoftHole
                                           ? PaintButton(shape.mWidth, shape.mHeight, shape.mShape, shape.mId, "")
                                           : PaintPlaceholder(shape.mWidth, shape.mHeight, shape.mShape, {label})});
    }
    return pictures;
}

void Picture(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y, bool visible = true)
{
    Attributes attributes = At(name, x, y, visible ? Attributes{} : Attributes{{"visible", "0"}});
    attributes.emplace_back("Path", image);
    scene.Empty("Image", attributes);
}

// A fader that waits, hidden, for its start; a looping one pulses from then.
void Fader(SceneWriter& scene, const std::string& name, const std::string& image, int x, int y, bool looping)
{
    scene.Empty("InfFader", At(name, x, y,
                               {{"Path", image},
                                {"visible", "0"},
                                {"fFadeInTime", "0.5"},
                                {"fFadeOutTime", "0.5"},
                                {"Looping", looping ? "true" : "false"}}));
}

SceneWriter MemoScene()
{
    SceneWriter scene;
    scene.Open("scene").Open("variables");
    for (const sObject& object : kObjects) {
        Attributes def = {{"name", object.mDef},
                          {"Width", std::to_string(object.mWidth)},
                          {"Height", std::to_string(object.mHeight)}};
        if (object.mHint != nullptr)
            def.emplace_back("Hint", object.mHint);
        // Found by the picture the wall draws in its place.
        const std::string name = object.mName;
        const char* picture = name == "Column1" || name == "Column2" ? "IMAGE_C_COLUMN"
                              : name == "Chink"                      ? "IMAGE_C_CHINK"
                              : name == "Exit"                       ? "IMAGE_C_EXIT"
                              : name == "HiddenCrystalSlot"          ? "IMAGE_C_SLOT"
                              // The board's launcher stands where the crystal set into the slot shows.
                              : name == "M2"                         ? "IMAGE_C_HIDDEN_CRYSTAL"
                                                                     : nullptr;
        if (picture != nullptr)
            def.emplace_back("HitImage", picture);
        // The hole hint glimmers only the holes the fall marks.
        if (std::string(object.mName) == "Gate")
            def.emplace_back("Glimmering", "false");
        scene.Empty("struct", def);
    }
    scene.Empty("struct", {{"name", "Hole"}, {"Width", "28"}, {"Height", "28"}, {"Glimmering", "false"}});
    scene.Empty("struct", {{"name", ItemRows::kHiddenCrystal.mDef},
                           {"Lay", "IMAGE_C_HIDDEN_CRYSTAL_LAY"},
                           {"Icon", "IMAGE_C_HIDDEN_CRYSTAL_ICON"},
                           {"Tex", "IMAGE_C_HIDDEN_CRYSTAL_TEX"},
                           {"PickSound", Snd::SND_COMMON_CLICK},
                           {"DropSound", Snd::SND_COMMON_CLICK}});
    scene.Empty("struct", {{"name", ItemRows::kMachete.mDef},
                           {"Lay", "IMAGE_C_MACHETE"},
                           {"Icon", "IMAGE_C_MACHETE_ICON"},
                           {"Tex", "IMAGE_C_MACHETE_TEX"},
                           {"PickSound", Snd::SND_COMMON_CLICK},
                           {"DropSound", Snd::SND_COMMON_CLICK}});
    Var(scene, "LocationStartHint", MemoTexts::kCStartHint.mId);
    Var(scene, "_root.M1.Dir", "0");
    scene.Close();

    LocationLibrary(scene, "IMAGE_C_GLOW", "IMAGE_C_PTR", "IMAGE_C_PTR_SIDE", {{"ArrowL", "IMAGE_C_ARROW_L"}});

    scene.Open("root");
    scene.Empty("FilledRect", {{"name", "Background"},
                               {"transx", "512"},
                               {"transy", "384"},
                               {"width", "1024"},
                               {"height", "768"},
                               {"color", Hex(kWallColour)}});
    // The shaking parts of the wall: the columns, and the stones that mark the stages won.
    scene.Open("clip", At("shake1", 0, 0));
    Picture(scene, "Column1Picture", "IMAGE_C_COLUMN", 300, 380);
    scene.Close();
    scene.Open("clip", At("shake2", 0, 0));
    Picture(scene, "Column2Picture", "IMAGE_C_COLUMN", 720, 380);
    scene.Close();
    scene.Open("clip", At("shake3", 0, 0));
    for (int stage = 1; stage <= 3; ++stage)
        for (const char* half : {"a", "b"})
            Picture(scene, "stage" + std::to_string(stage) + half, "IMAGE_MEMO_STAGE",
                    std::string(half) == "a" ? 380 : 638, 120 + 40 * stage, false);
    scene.Close();
    scene.Open("clip", At("Chink", kChinkX, kChinkY));
    Picture(scene, "chinkPicture", "IMAGE_C_CHINK", 0, 0);
    Picture(scene, "hiddenCrystal", "IMAGE_C_HIDDEN_CRYSTAL", 0, kChinkCrystalDrop, false);
    scene.Close();
    scene.Empty("particle", At("WaterParticle", kChinkX, kChinkY + 30, {{"Path", "PARTICLE_MEMO_WATER"}, {"Paused", "1"}}));
    Picture(scene, "SlotPicture", "IMAGE_C_SLOT", kSlotX, kSlotY);
    Picture(scene, "SlotCrystal", "IMAGE_C_HIDDEN_CRYSTAL", kSlotX, kSlotY + kSetCrystalDrop, false);
    Picture(scene, "ResetPicture", "IMAGE_RESET_BUTTON", kResetX, kResetY);
    scene.Open("clip", At("ResetButton", kResetX, kResetY));
    Picture(scene, "ResetButtonGlowImage", "IMAGE_RESET_GLOW", 0, 0, false);
    scene.Close();
    Picture(scene, "ExitPicture", "IMAGE_C_EXIT", kExitX, kExitY);
    Clip(scene, "MemoBoard", 0, 0);
    for (int n = 1; n <= 7; ++n) {
        scene.Open("clip", At("Glow" + std::to_string(n), 0, 0));
        Fader(scene, "glow", "IMAGE_MEMO_GLOW", 0, 0, true);
        scene.Close();
    }
    scene.Open("clip", At("AcceptButton", 506, 238));
    Picture(scene, "buttonImage", "IMAGE_ACCEPT_BUTTON", 0, 0, false);
    Picture(scene, "glow", "IMAGE_ACCEPT_GLOW", 0, 0, false);
    Fader(scene, "good", "IMAGE_ACCEPT_GOOD", 0, 0, false);
    Fader(scene, "bad", "IMAGE_ACCEPT_BAD", 0, 0, false);
    scene.Close();
    Clip(scene, "MemoItems", 0, 0);
    Clip(scene, "BoardBangParticle", 0, 0);
    for (const sObject& object : kObjects)
        if (std::string(object.mName) != "Chink" && std::string(object.mName) != "AcceptButton" &&
            std::string(object.mName) != "ResetButton")
            Clip(scene, object.mName, object.mX, object.mY);
    for (int i = 0; i < TMemoBoard::kHoleCount; ++i)
        Clip(scene, "Hole" + std::to_string(i), 509 + TMemoBoard::kHoles[i][0],
             kLandedBoardY + TMemoBoard::kHoles[i][1]);
    Clip(scene, "HiddenCrystal", kCrystalX, kCrystalY);
    Clip(scene, "M1", kSlotX, kSlotY - kArrowRise);
    Clip(scene, "MacroD", kExitX, kExitY - kArrowRise);
    Clip(scene, "Spider1", 0, 0);
    Clip(scene, "Spider2", 0, 0);
    Clip(scene, "FlyingBat", 0, 0);
    // The items lying about, the HUD's bars, the inventory strip on them, the carried gem and the carried item
    // over everything.
    Clip(scene, "Items", 0, 0);
    Clip(scene, "Gears", 0, 0);
    Clip(scene, "Menu", 0, 0);
    Clip(scene, "Inventory", kInventoryX, kInventoryY);
    Clip(scene, "DraggingItem", 0, 0);
    Clip(scene, "Picked", 0, 0);
    scene.Close().Close();
    return scene;
}

PropertyRows Texts()
{
    return TextRows(MemoTexts::kC);
}

} // namespace

bool AddMemoBoardData(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    // The board's items are named by their rows, the machete as everywhere.
    NoteRowNames('C', {ItemRows::kHiddenCrystal.mName, ItemRows::kMachete.mName});
    manifest.BeginSection(kGroup, "");
    AtlasBuilder atlas(kAtlas, kTextureFolder, 1024, 1024);
    for (sPicture& picture : Pictures()) {
        const std::string path = std::string(kImageFolder) + "/" + picture.mId;
        // The falling board and gems take their bodies' sizes from their pictures: their own files with the
        // sizes given, so the sizes are there on any renderer.
        const bool body = picture.mId == "IMAGE_BOARD_ITEM" || picture.mId.compare(0, 10, "IMAGE_ITEM") == 0;
        if (!body) {
            manifest.Add("Image", picture.mId, path);
            atlas.Add(picture.mId, path, std::move(picture.mPicture));
            continue;
        }
        manifest.Add("Image", picture.mId, path,
                     {{"W", std::to_string(picture.mPicture.mWidth)}, {"H", std::to_string(picture.mPicture.mHeight)}});
        if (!out.Add(Archive::Main, path + ".png", EncodePng(picture.mPicture)))
            return Fail(error, out.GetError());
    }
    // The spider that crawls by is scenery, without words; its strip is too wide for the atlas page.
    const std::string spider = std::string(kImageFolder) + "/Spider";
    manifest.Add("Image", "IMAGE_SPIDER", spider,
                 {{"cols", std::to_string(kSpiderFrames)},
                  {"rows", "1"},
                  {"anim", "once"},
                  {"framedelay", "1"},
                  {"W", std::to_string(32 * kSpiderFrames)},
                  {"H", "48"}});
    if (!out.Add(Archive::Main, spider + ".png",
                 EncodePng(PaintButton(32 * kSpiderFrames, 48, Shape::Diamond, "IMAGE_SPIDER", ""))))
        return Fail(error, out.GetError());
    for (const auto& particle : kParticles)
        manifest.Add("Particle", particle.first, particle.second);
    for (const char* id : kSounds)
        if (!AddToneSound(out, manifest, Archive::Main, kSoundFolder, id, 0.25, error))
            return false;
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    if (!atlas.Write(out, Archive::Main, error))
        return false;
    if (!out.AddText(Archive::Localized, kTexts, WorkbookXml("C", Texts())))
        return Fail(error, out.GetError());
    return AddScene(out, Archive::Main, kScene, MemoScene(), error);
}

} // namespace DataGen
} // namespace Mivo
