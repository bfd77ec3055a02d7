// The sliders minigame's data: its scene with the board's holders, counters, reset and hint arrows, its
// pictures, sounds and texts, and the fifteen level files (SlidersLevels.cpp makes them).
#include "tools/qm-data/Sliders.h"

#include "tools/qm-data/Atlases.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/PixelFont.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"
#include "tools/qm-data/Sounds.h"
#include "game/core/SoundIds.h"
#include "game/minigames/SlidersTexts.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace Mivo {
namespace DataGen {

namespace {

using namespace SlidersData;

const char* const kGroup = "SlidersGame";
const char* const kAtlas = "properties/atlases/Minigame_Sliders_atlas.xml";
const char* const kTextureFolder = "properties/atlases/textures";
const char* const kImageFolder = "images/minigames/sliders";
const char* const kSoundFolder = "sounds/minigames/sliders";
const char* const kScene = "properties/SceneSlidersMinigame.xml";
const char* const kLevelFolder = "properties/MinigameInstances/SlidersMinigameLevels/SlidersMinigameLevel_";
const char* const kTexts = "properties/localized/Sliders.xml";

std::string Num(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

const char* const kSheet = "Sliders";

// The words written straight on the picture's colour, in the middle of the rows from top, as many as height.
void WriteOn(PixelBuffer& picture, const std::string& id, int top, int height, const std::string& words, int scale,
             uint32_t ink)
{
    NoteBoardWords({kSheet}, id, words);
    const int x = (picture.mWidth - PixelFont::TextWidth(words, scale)) / 2;
    // The letters' rows, not the cell's accent rows, stand in the middle.
    const int y = top + (height - 7 * scale) / 2 - PixelFont::kLetterTop * scale;
    PixelFont::DrawText(picture, x, y, words, scale, ink);
}

// A block's flat picture with its words on a band just above its middle, clear of the arrows on its end cells and
// of the key, which a key block shows just below its middle; the rest keeps the colour. Without words, a plain flat.
PixelBuffer Flat(int width, int height, uint32_t colour, const std::string& id, const std::string& words)
{
    if (NoteBoardWords({kSheet}, id, words).empty())
        return PixelBuffer(width, height, colour);
    // One line at twice the font's size: on the board of seven cells a side, drawn smallest, a thinner letter
    // blurs into the block.
    const int band = PixelFont::TextHeight(2);
    const int top = height / 2 - kWordsAboveMiddle - PixelFont::kLetterTop * 2;
    PixelBuffer label = PaintPlaceholder(width, band, Shape::Rectangle, {words});
    PixelBuffer picture(width, height, colour);
    for (int y = 0; y < band; ++y)
        for (int x = 0; x < width; ++x)
            picture.Set(x, top + y, label.Get(x, y));
    return picture;
}

// The key, drawn on the lower half of its picture (the key clip stands on the block's middle): the upper half is
// clear, so that the block's words above the middle stay in sight.
PixelBuffer Key()
{
    PixelBuffer picture(kKeySize, kKeySize, 0);
    picture.FillRect(0, kKeySize - kKeyHeight, kKeySize, kKeyHeight, kKeyColour);
    WriteOn(picture, "IMAGE_MINIGAME_SLIDERS_KEY", kKeySize - kKeyHeight, kKeyHeight, kKeyWords, 1, kKeyInk);
    return picture;
}

// The lock the key block slides down into, one cell of its board wide, named as the lesson names it.
PixelBuffer Lock(int width, const std::string& id)
{
    PixelBuffer picture(width, kLockHeight, kLockColour);
    WriteOn(picture, id, 0, kLockHeight, kLockWords, 2, kLockInk);
    return picture;
}

struct sPicture {
    std::string mId;
    PixelBuffer mPicture;
};

// An arrow on a square plate of the block's colour: the whole square is the button's picture and takes its click,
// corners too. A lesson's pointer comes in on the diagonal and its arrow's point bobs 11 units either way of the
// arrow's middle along it; the plate reaches past that.
PixelBuffer ArrowOnPlate(const char* id)
{
    const PixelBuffer arrow = PaintButton(kArrowSize, kArrowSize, Shape::ArrowUp, id, "");
    PixelBuffer picture(kArrowSize, kArrowSize, kPlateColour);
    for (int y = 0; y < kArrowSize; ++y)
        for (int x = 0; x < kArrowSize; ++x)
            if ((arrow.Get(x, y) >> 24) != 0)
                picture.Set(x, y, arrow.Get(x, y));
    return picture;
}

std::vector<sPicture> Pictures()
{
    std::vector<sPicture> pictures = {
        {"IMAGE_MINIGAME_SLIDERS_BLOCK_2", Flat(kCellSize - 4, 2 * kCellSize - 4, kBlockColour, "IMAGE_MINIGAME_SLIDERS_BLOCK_2", "Block")},
        {"IMAGE_MINIGAME_SLIDERS_BLOCK_3", Flat(kCellSize - 4, 3 * kCellSize - 4, kBlockColour, "IMAGE_MINIGAME_SLIDERS_BLOCK_3", "Block")},
        {"IMAGE_MINIGAME_SLIDERS_KEY", Key()},
        // Pointing up: the board turns it to the block's other end and to the sideways blocks.
        {"IMAGE_MINIGAME_SLIDERS_ARROW", ArrowOnPlate("IMAGE_MINIGAME_SLIDERS_ARROW")},
        {"IMAGE_MINIGAME_SLIDERS_ARROW2", ArrowOnPlate("IMAGE_MINIGAME_SLIDERS_ARROW2")},
        {"IMAGE_MINIGAME_SLIDERS_RESET",
         PaintBoardPicture({kSheet}, "IMAGE_MINIGAME_SLIDERS_RESET", 72, 72, Shape::Ellipse, "RESET")},
        // The stage counter and the hint's arrow are scenery no click uses.
        {"IMAGE_MINIGAME_SLIDERS_STAGE_COUNTER",
         PaintBoardPicture({kSheet}, "IMAGE_MINIGAME_SLIDERS_STAGE_COUNTER", 56, 56, Shape::Diamond, "")},
        {"IMAGE_MINIGAME_SLIDERS_STAGE_COUNTER_BG", PaintPlaceholder(64, 64, Shape::Frame, {})},
        {"IMAGE_MINIGAME_SLIDERS_HINT_ARROW",
         PaintBoardPicture({kSheet}, "IMAGE_MINIGAME_SLIDERS_HINT_ARROW", 40, 24, Shape::Arrow, "")},
    };
    for (int n = 1; n <= kTiles; ++n) {
        // Each tile a shade of the floor's colour.
        const uint32_t shade = kTileColour + 0x00040404u * static_cast<uint32_t>(n - 1);
        pictures.push_back({"IMAGE_MINIGAME_SLIDERS_TILE_" + std::to_string(n), PixelBuffer(kCellSize, kCellSize, shade)});
    }
    // The locks' widths are one cell of their board.
    for (int d = 5; d <= 7; ++d)
        pictures.push_back({"IMAGE_MINIGAME_SLIDERS_KEY_LOCK_" + std::to_string(d),
                            Lock(kBoardSize / d, "IMAGE_MINIGAME_SLIDERS_KEY_LOCK_" + std::to_string(d))});
    return pictures;
}

const char* const kSounds[] = {Snd::SOUND_SLIDERS_MOVING_BLOCK, Snd::SOUND_SLIDERS_KEYBLOCK_TO_CUBBY,
                               Snd::SOUND_SLIDERS_RESET,
                               Snd::SOUND_SLIDERS_KEY_FLYING, Snd::SOUND_SLIDERS_KEY_ON_PLACE};

void Var(SceneWriter& scene, const char* name, const std::string& value)
{
    scene.Empty("var", {{"name", name}, {"value", value}});
}

SceneWriter SlidersScene()
{
    SceneWriter scene;
    scene.Open("scene").Open("variables");
    Var(scene, "BoardCellSize", std::to_string(kCellSize));
    Var(scene, "BoardSize", std::to_string(kBoardSize));
    Var(scene, "SlidingSpeed", "4.0");
    Var(scene, "StageCountersFadingTime", Num(kStageCountersFadingTime));
    Var(scene, "NoOfDifferentTiles", std::to_string(kTiles));
    scene.Empty("struct", {{"name", "ResetDef"}, {"Width", "72"}, {"Height", "72"}});
    scene.Close().Open("root");
    scene.Empty("Image", {{"name", "Background"},
                          {"Path", "IMAGE_MINIGAME_SLIDERS_BACKGROUND"},
                          {"align", "left"},
                          {"valign", "top"}});
    scene.Open("clip", {{"name", "root2"}});
    const SceneWriter::Attributes at = {{"transx", Num(kBoardX)}, {"transy", Num(kBoardY)}};
    SceneWriter::Attributes a = at;
    a.insert(a.begin(), {"name", "BoardBackground"});
    scene.Empty("clip", a);
    scene.Empty("clip", {{"name", "BoardBackgroundTemp"}});
    a = at;
    a.insert(a.begin(), {"name", "Board"});
    scene.Empty("clip", a);
    a = at;
    a.insert(a.begin(), {"name", "BoardTemp"});
    scene.Empty("clip", a);
    for (int n = 1; n <= 3; ++n) {
        scene.Open("clip", {{"name", "StageCounter" + std::to_string(n)},
                            {"transx", "820"},
                            {"transy", Num(220 + 100 * (n - 1))}});
        scene.Empty("Image", {{"name", "bg"}, {"Path", "IMAGE_MINIGAME_SLIDERS_STAGE_COUNTER_BG"}});
        scene.Empty("Fader", {{"name", "im"}, {"Path", "IMAGE_MINIGAME_SLIDERS_STAGE_COUNTER"}, {"visible", "false"}});
        scene.Close();
    }
    scene.Open("clip", {{"name", "ResetButton"}, {"transx", "512"}, {"transy", "75"}});
    scene.Empty("Image", {{"name", "img"}, {"Path", "IMAGE_MINIGAME_SLIDERS_RESET"}});
    scene.Close();
    scene.Close();
    // The hint arrows wait off the screen until a hint places them.
    scene.Open("clip", {{"name", "root3"}});
    for (int n = 1; n <= 4; ++n) {
        scene.Open("clip", {{"name", "Hint" + std::to_string(n)}, {"transx", "-200"}, {"transy", "-200"}});
        scene.Empty("Image", {{"name", "img"}, {"Path", "IMAGE_MINIGAME_SLIDERS_HINT_ARROW"}});
        scene.Empty("particle", {{"name", "par"}, {"Path", "PARTICLE_SLIDERS_HINT_ARROW"}, {"Paused", "true"}});
        scene.Empty("particle",
                    {{"name", "parTail"}, {"Path", "PARTICLE_SLIDERS_HINT_ARROW_TAIL"}, {"Paused", "true"}});
        scene.Close();
    }
    scene.Close();
    for (const char* slot : {"Items", "Inventory", "Picked", "Menu"})
        scene.Empty("clip", {{"name", slot}});
    scene.Close().Close();
    return scene;
}

} // namespace

bool AddSliders(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    manifest.BeginSection(kGroup, kImageFolder);
    const std::string background = std::string(kImageFolder) + "/Background";
    manifest.Add("Image", "IMAGE_MINIGAME_SLIDERS_BACKGROUND", background);
    if (!out.Add(Archive::Main, background + ".png",
                 EncodePng(Flat(1024, 768, kBackgroundColour, "IMAGE_MINIGAME_SLIDERS_BACKGROUND", ""))))
        return Fail(error, out.GetError());
    AtlasBuilder atlas(kAtlas, kTextureFolder, 1024, 1024);
    for (sPicture& picture : Pictures()) {
        const std::string path = std::string(kImageFolder) + "/" + picture.mId;
        manifest.Add("Image", picture.mId, path);
        atlas.Add(picture.mId, path, std::move(picture.mPicture));
    }
    if (!atlas.Write(out, Archive::Main, error))
        return false;
    manifest.BeginSection(kGroup, kSoundFolder);
    for (const char* sound : kSounds) {
        const double seconds = std::string(sound) == Snd::SOUND_SLIDERS_KEYBLOCK_TO_CUBBY ? 1.0 : 0.25;
        if (!AddToneSound(out, manifest, Archive::Main, kSoundFolder, sound, seconds, error))
            return false;
    }
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());

    const PropertyRows texts = TextRows(SlidersTexts::kTexts);
    if (!out.AddText(Archive::Localized, kTexts, WorkbookXml(kSheet, texts)))
        return Fail(error, out.GetError());

    for (int instance = 0; instance < 5; ++instance)
        for (int stage = 1; stage <= 3; ++stage) {
            const std::string path =
                std::string(kLevelFolder) + kInstances[instance] + "_" + std::to_string(stage) + ".xml";
            if (!out.AddText(Archive::Main, path, LevelXml(Level(instance, stage))))
                return Fail(error, out.GetError());
        }
    return AddScene(out, Archive::Main, kScene, SlidersScene(), error);
}

} // namespace DataGen
} // namespace Mivo
