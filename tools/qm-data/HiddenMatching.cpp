// The hidden matching minigame's data: the scene, the level definitions (stage 1 a 3 x 3 board, stage 2 a 4 x 4
// one, the sizes the game falls back to as well), the lid's opening frames, the face, holes, twelve symbols,
// counters, sounds and the tutorial's texts.
#include "tools/qm-data/HiddenMatching.h"

#include "tools/qm-data/Atlases.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"
#include "tools/qm-data/Sounds.h"
#include "game/core/SoundIds.h"
#include "game/minigames/HiddenMatchingTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace Mivo {
namespace DataGen {

namespace {

using namespace HiddenMatchingData;

const char* const kGroup = "HiddenMatchingElements";
const char* const kAtlas = "properties/atlases/Minigame_HiddenMatching_atlas.xml";
const char* const kTextureFolder = "properties/atlases/textures";
const char* const kImageFolder = "images/minigames/hiddenmatching";
const char* const kSoundFolder = "sounds/minigames/hiddenmatching";
const char* const kScene = "properties/SceneHiddenMatchingElements.xml";
const char* const kLevels = "properties/MinigameInstances/HiddenMatchingElements/LevelsDefinition.xml";
const char* const kTexts = "properties/localized/HiddenMatchingElements.xml";
const char* const kPrefix = "IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_";

// Whether the pixel lies in the regular octagon of this half width about the centre (c, c): a square with its
// corners cut where a square turned by 45 degrees ends, so the octagon turned by 45 degrees covers itself. The
// board's cells are octagons: the lid lies inside its button's square and the hole, turned, under the lid.
bool InOctagon(int x, int y, float c, float half)
{
    const float dx = std::fabs(static_cast<float>(x) + 0.5f - c);
    const float dy = std::fabs(static_cast<float>(y) + 0.5f - c);
    return dx <= half && dy <= half && dx + dy <= half * std::sqrt(2.0f);
}

const char* const kSheet = "HiddenMatchingElements";

// A cell's picture: an octagon in its colour, its words in a band above the middle, which keeps the colour.
PixelBuffer Octagon(int size, uint32_t colour, const std::string& id, const std::string& words)
{
    PixelBuffer picture(size, size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (InOctagon(x, y, size * 0.5f, size * 0.5f))
                picture.Set(x, y, colour);
    if (!NoteBoardWords({kSheet}, id, words).empty())
        picture.Blit(PaintPlaceholder(size * 3 / 4, size / 7, Shape::Rectangle, {words}), size / 8, size * 3 / 10,
                     false);
    return picture;
}

// A flat picture with a plain band along the top (a fifth of its height unless given): the board's title, which
// carries no words of its own.
PixelBuffer Flat(int width, int height, uint32_t colour, int band = 0)
{
    band = band > 0 ? band : std::max(1, height / 5);
    PixelBuffer picture(width, height, colour);
    picture.Blit(PaintPlaceholder(width, band, Shape::Rectangle, {}), 0, 0, false);
    return picture;
}

// The lid's frames side by side: a gold octagon that shrinks to nothing, the label above its middle.
PixelBuffer LidFrames()
{
    const int size = kLidSize;
    PixelBuffer strip(size * kLidFrames, size, 0);
    for (int f = 0; f < kLidFrames; ++f) {
        // Frame 0 covers the cell; the last one leaves it open.
        const float half = size * 0.5f * static_cast<float>(kLidFrames - 1 - f) / static_cast<float>(kLidFrames - 1);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (half > 0.0f && InOctagon(x, y, size * 0.5f, half))
                    strip.Set(f * size + x, y, kLidColour);
    }
    strip.Blit(Octagon(size, kLidColour, std::string(kPrefix) + "GOLDEN_PLATE", "Lid"), 0, 0, false);
    return strip;
}

struct sPicture {
    std::string mId;
    PixelBuffer mPicture;
};

std::vector<sPicture> Pictures()
{
    std::vector<sPicture> pictures = {
        // The cell's face and hole lie under its lid and symbol: scenery no click uses.
        {std::string(kPrefix) + "FACE", Octagon(kCellSize, kFaceColour, std::string(kPrefix) + "FACE", "")},
        {std::string(kPrefix) + "BACKGROUND_HOLE",
         Octagon(kCellSize, kHoleColour, std::string(kPrefix) + "BACKGROUND_HOLE", "")},
        // The lesson points at "this counter".
        {std::string(kPrefix) + "STAGE_COUNTER",
         PaintBoardPicture({kSheet}, std::string(kPrefix) + "STAGE_COUNTER", 72, 72, Shape::Diamond, "Counter")},
        {std::string(kPrefix) + "STAGE_COUNTER_BG", PaintPlaceholder(84, 84, Shape::Frame, {})},
    };
    for (int n = 1; n <= 12; ++n)
        pictures.push_back({std::string(kPrefix) + "SYMBOL_" + std::to_string(n),
                            PaintBoardPicture({kSheet}, std::string(kPrefix) + "SYMBOL_" + std::to_string(n), 80,
                                              80, Shape::Ellipse, "Symbol " + std::to_string(n))});
    return pictures;
}

const char* const kSounds[] = {Snd::SOUND_HIDDEN_EL_CHEST_REVEAL,       Snd::SOUND_HIDDEN_EL_CHEST_HIDE,
                               Snd::SOUND_HIDDEN_EL_CHEST_MATCH,        Snd::SOUND_HIDDEN_EL_CHEST_MATCH_FLY,
                               Snd::SOUND_HIDDEN_EL_CHEST_STAGE_FINISH, Snd::SOUND_HIDDEN_EL_CHEST_NEW_STAGE};

SceneWriter HiddenMatchingScene()
{
    SceneWriter scene;
    scene.Open("scene").Open("root");
    scene.Empty("Image", {{"name", "Background"},
                          {"Path", std::string(kPrefix) + "BACKGROUND"},
                          {"align", "left"},
                          {"valign", "top"}});
    scene.Empty("clip", {{"name", "Board"}});
    scene.Open("clip", {{"name", "StageCounter"}});
    for (int n = 1; n <= 2; ++n) {
        scene.Open("clip", At(std::to_string(n), kCounterX, kCounterY[n - 1]));
        scene.Empty("Image", {{"name", "bg"}, {"Path", std::string(kPrefix) + "STAGE_COUNTER_BG"}});
        scene.Empty("Image",
                    {{"name", "image"}, {"Path", std::string(kPrefix) + "STAGE_COUNTER"}, {"visible", "false"}});
        scene.Empty("clip", {{"name", "particle"}});
        scene.Close();
    }
    scene.Close();
    for (const char* slot : {"Items", "Inventory", "Picked", "Menu"})
        scene.Empty("clip", {{"name", slot}});
    scene.Close().Close();
    return scene;
}

// The first stage, where a new player meets the lesson, is one row of four lids: the lesson waits for the first
// lid, and its mouse picture, 120 units below and right of it towards the screen's middle, falls under the row.
// On the second stage's four rows the next row's first lid lies there, so the pointer comes another way.
std::string LevelsXml()
{
    return "<HiddenMatchingElements>\n"
           "  <Level nr=\"1\" row=\"1\" col=\"4\"/>\n"
           "  <Level nr=\"2\" row=\"4\" col=\"4\"/>\n"
           "</HiddenMatchingElements>\n";
}

} // namespace

bool AddHiddenMatching(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    manifest.BeginSection(kGroup, kImageFolder);
    const std::string background = std::string(kImageFolder) + "/Background";
    manifest.Add("Image", std::string(kPrefix) + "BACKGROUND", background);
    if (!out.Add(Archive::Main, background + ".png",
                 EncodePng(Flat(1024, 768, kBackgroundColour, kTitleBand))))
        return Fail(error, out.GetError());
    // The lid opens once and stays open on its last frame.
    const std::string lid = std::string(kImageFolder) + "/GoldenPlate";
    manifest.Add("Image", std::string(kPrefix) + "GOLDEN_PLATE", lid,
                 {{"cols", std::to_string(kLidFrames)}, {"rows", "1"}, {"anim", "once"}, {"framedelay", "10"}});
    if (!out.Add(Archive::Main, lid + ".png", EncodePng(LidFrames())))
        return Fail(error, out.GetError());
    AtlasBuilder atlas(kAtlas, kTextureFolder, 1024, 512);
    for (sPicture& picture : Pictures()) {
        const std::string path = std::string(kImageFolder) + "/" + picture.mId;
        manifest.Add("Image", picture.mId, path);
        atlas.Add(picture.mId, path, std::move(picture.mPicture));
    }
    if (!atlas.Write(out, Archive::Main, error))
        return false;
    manifest.BeginSection(kGroup, kSoundFolder);
    for (const char* sound : kSounds)
        if (!AddToneSound(out, manifest, Archive::Main, kSoundFolder, sound, 0.25, error))
            return false;
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());

    const PropertyRows texts = TextRows(HiddenMatchingTexts::kTexts);
    if (!out.AddText(Archive::Localized, kTexts, WorkbookXml(kSheet, texts)))
        return Fail(error, out.GetError());
    if (!out.AddText(Archive::Main, kLevels, LevelsXml()))
        return Fail(error, out.GetError());
    return AddScene(out, Archive::Main, kScene, HiddenMatchingScene(), error);
}

} // namespace DataGen
} // namespace Mivo
