// The labyrinth minigame's data. Each level is a maze framed by walls with its keys at the ends of side
// corridors; before it is written, the game's own level plays it: the full arrow list must win and the short
// one must reach the exit with a key missed.
#include "tools/qm-data/Labyrinth.h"

#include "game/minigames/Labirynth.h"
#include "tools/qm-data/Atlases.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"
#include "tools/qm-data/Sounds.h"
#include "game/core/SoundIds.h"
#include "game/minigames/LabirynthTexts.h"

#include <memory>

namespace Mivo {
namespace DataGen {


namespace {

using namespace LabyrinthData;

const char* const kGroup = "Labirynth";
const char* const kAtlas = "properties/atlases/Minigame_Labirynth_atlas.xml";
const char* const kTextureFolder = "properties/atlases/textures";
const char* const kImageFolder = "images/minigames/labirynth";
const char* const kSoundFolder = "sounds/minigames/labirynth";
const char* const kScene = "properties/SceneLabirynth.xml";
const char* const kLevelFolder = "properties/MinigameInstances/Labirynth/";
const char* const kProperties = "properties/localized/Labirynth.xml";
const char* const kSheet = "Labirynth";
// The free square the lesson asks to click, one cell of the level.
const char* const kSquareImage = "IMAGE_LAB_SQUARE";
const int kCellSize = 40;
const int kCharacterFrames = 4;
const int kCharacterSize = 24;

const char* const kSounds[] = {
    Snd::SOUND_LAB_MOVING,        Snd::SOUND_LAB_RESET,      Snd::SOUND_LAB_KEY_COLLECT, Snd::SOUND_LAB_KEY_SPAWN,
    Snd::SOUND_LAB_ARROW_COLLECT, Snd::SOUND_LAB_ARROW_TURN, Snd::SOUND_LAB_ARROW_SET,   Snd::SOUND_LAB_BAD_MOVE,
    Snd::SOUND_LAB_HINT,
};

std::string Number(float value)
{
    return std::to_string(static_cast<int>(value));
}

// 4 x 4 frames, one per tile index: each of the tile's four cells drawn as wall or floor as its index says, on
// the square the game's clicks give the tile; the margin round it stays clear.
PixelBuffer Tileset()
{
    constexpr int kCell = cLabLevel::kCellSize;
    PixelBuffer sheet(4 * kTileFrame, 4 * kTileFrame, 0);
    for (int frame = 0; frame < 16; ++frame) {
        const int left = (frame % 4) * kTileFrame + kTileInFrameX;
        const int top = (frame / 4) * kTileFrame + kTileInFrameY;
        for (int quarter = 0; quarter < 4; ++quarter) {
            const bool wall = cLabLevel::kTilePatterns[frame][quarter] != 0;
            const int qx = left + (quarter % 2) * kCell;
            const int qy = top + (quarter / 2) * kCell;
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x) {
                    const bool rim = x < kWallRim || y < kWallRim || x >= kCell - kWallRim || y >= kCell - kWallRim;
                    sheet.Set(qx + x, qy + y, !wall ? kFloorColour : rim ? kWallRimColour : kWallColour);
                }
        }
    }
    return sheet;
}

// A walking figure of four frames side by side.
PixelBuffer Character()
{
    PixelBuffer sheet(kCharacterFrames * kCharacterSize, kCharacterSize, 0);
    for (int frame = 0; frame < kCharacterFrames; ++frame) {
        // The traveller's frames differ by colour; the lessons call it the traveller, too long a word for it.
        const PixelBuffer figure =
            PaintButton(kCharacterSize, kCharacterSize, Shape::Arrow, "C" + std::to_string(frame), "");
        for (int y = 0; y < kCharacterSize; ++y)
            for (int x = 0; x < kCharacterSize; ++x)
                sheet.Set(frame * kCharacterSize + x, y, figure.Get(x, y));
    }
    return sheet;
}

// Level 1's level is centred on the clip; its cell (x, y) has its centre here.
float Level1CellCentreX(int x)
{
    return kLabX - 10.0f * 80.0f / 2.0f + static_cast<float>(x * 40 + 20);
}
float Level1CellCentreY(int y)
{
    return kLabY - 7.0f * 80.0f / 2.0f + static_cast<float>(y * 40 + 20);
}

SceneWriter LabyrinthScene()
{
    SceneWriter scene;
    scene.Open("scene").Open("variables");
    scene.Empty("struct", {{"name", "StartBtnDef"},
                           {"Image", "IMAGE_LAB_START"},
                           {"OverImage", "IMAGE_LAB_START_OVER"},
                           {"OnImage", "IMAGE_LAB_START_OVER"},
                           {"UseMask", "0"},
                           {"ID", "3001"}});
    // The lesson's point is the free square it marks, drawn while the lesson waits for it.
    scene.Empty("struct", {{"name", "ArrowTutorialPointDef"},
                           {"Width", "40"},
                           {"Height", "40"},
                           {"HitImage", kSquareImage},
                           {"HintTime", "0"}});
    // The level is one sub-scene: entering it is no walk.
    Var(scene, "mbNoWalkSnd", "true");
    scene.Close();

    scene.Open("root");
    scene.Empty("Image", {{"name", "Background"}, {"Path", "IMAGE_LAB_BACKGROUND"}, {"align", "left"}, {"valign", "top"}});
    scene.Empty("clip", {{"name", "Lab"}, {"transx", Number(kLabX)}, {"transy", Number(kLabY)}});
    // The key and the arrow stand as a legend at the left; the level draws their pictures on its cells.
    scene.Open("Image", {{"name", "FancyKey"}, {"Path", "IMAGE_LAB_KEY"}, {"transx", "36"}, {"transy", "200"}});
    scene.Empty("particle", {{"name", "Sparkle"}, {"Path", "PARTICLE_LAB_KEY_SPARKLE"}, {"bInfinite", "false"}});
    scene.Close();
    scene.Empty("Image", {{"name", "FancyArrow"}, {"Path", "IMAGE_LAB_ARROW"}, {"transx", "36"}, {"transy", "280"}});
    // From a cell's resting point to the middle of the cell.
    scene.Empty("clip", {{"name", "PlayerShift"}, {"transx", "12"}, {"transy", "12"}});
    scene.Empty("clip", {{"name", "StartButton"}, {"transx", Number(kStartButtonX)}, {"transy", Number(kStartButtonY)}});
    scene.Open("clip", {{"name", "ArrowTutorialPoint"},
                        {"transx", Number(Level1CellCentreX(kTutorialCellX))},
                        {"transy", Number(Level1CellCentreY(kTutorialCellY))}});
    scene.Empty("Image", {{"name", "Square"}, {"Path", kSquareImage}, {"visible", "false"}});
    scene.Close();
    scene.Empty("clip", {{"name", "Menu"}});
    scene.Close().Close();
    return scene;
}

// The game's level plays the arrows from its start; "won", "missed" (the exit with a key missing), "bumped"
// or "stuck".
std::string Play(int level, const std::vector<sArrow>& arrows, std::string* why)
{
    const std::vector<uint8_t> bytes = LevelBytes(level);
    cLabLevel lab;
    if (!lab.LoadLevelData(bytes.data(), bytes.size())) {
        *why = "refused";
        return "refused";
    }
    const int columns = 2 * lab.GetWidth();
    const int rows = 2 * lab.GetHeight();
    for (const sArrow& a : arrows) {
        if (a.mX < 4 || a.mX >= columns - 2 || a.mY < 2 || a.mY >= rows - 2 || !lab.IsFree(a.mX, a.mY)) {
            *why = "an arrow off the cells a click reaches";
            return "refused";
        }
        // Laid as a player lays it: a click, then turns until it points the way.
        lab.SetCursor(lab.GetOriginX() + static_cast<float>(a.mX * 40 + 20),
                      lab.GetOriginY() + static_cast<float>(a.mY * 40 + 20));
        lab.Click();
        for (int turn = 0; turn < 4 && lab.GetArrow(a.mX, a.mY) && lab.GetArrow(a.mX, a.mY)->mDirection != a.mDirection;
             ++turn) {
            lab.Click();
        }
        if (!lab.GetArrow(a.mX, a.mY) || lab.GetArrow(a.mX, a.mY)->mDirection != a.mDirection) {
            *why = "an arrow that cannot point its way";
            return "refused";
        }
    }
    std::string outcome;
    lab.SetAllKeysCallback([&outcome] { outcome = "won"; });
    lab.SetKeysMissingCallback([&outcome] { outcome = "missed"; });
    TLabirynth::StartRun(lab);
    for (int tick = 0; tick < 100000 && outcome.empty(); ++tick) {
        lab.Tick(0.01f);
        if (lab.GetWalkBackTimer() >= 0.0f)
            outcome = "bumped";
    }
    return outcome.empty() ? "stuck" : outcome;
}

bool ProveLevel(int level, std::string* error)
{
    const std::string name = "labyrinth level " + std::to_string(level);
    std::string why;
    const std::string full = Play(level, WinningArrows(level), &why);
    if (full != "won")
        return Fail(error, name + ": the full arrow list " + (why.empty() ? full : why));
    const std::string shortList = Play(level, ShortArrows(level), &why);
    if (shortList != "missed")
        return Fail(error, name + ": the short arrow list " + (why.empty() ? shortList : why));
    return true;
}

} // namespace

bool AddLabyrinth(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    for (int level = 1; level <= kLevelCount; ++level) {
        if (!ProveLevel(level, error))
            return false;
        if (!out.Add(Archive::Main, std::string(kLevelFolder) + std::to_string(level) + ".bin", LevelBytes(level)))
            return Fail(error, out.GetError());
    }

    manifest.BeginSection(kGroup, kImageFolder);
    struct sFile {
        const char* mId;
        const char* mFile;
        PixelBuffer mPixels;
        ManifestWriter::Attributes mExtra;
    };
    const sFile files[] = {
        {"IMAGE_LAB_BACKGROUND", "Background", PixelBuffer(1024, 768, kBackground), {}},
        {"IMAGE_LAB_TILESET", "Tileset", Tileset(), {{"cols", "4"}, {"rows", "4"}}},
        {"IMAGE_LAB_CHAR", "Character", Character(),
         {{"cols", std::to_string(kCharacterFrames)}, {"rows", "1"}, {"anim", "loop"}, {"framedelay", "10"}}},
    };
    for (const sFile& file : files) {
        const std::string path = std::string(kImageFolder) + "/" + file.mFile;
        manifest.Add("Image", file.mId, path, file.mExtra);
        if (!out.Add(Archive::Main, path + ".png", EncodePng(file.mPixels)))
            return Fail(error, out.GetError());
    }
    struct sPicture {
        const char* mId;
        const char* mFile;
        int mWidth;
        int mHeight;
        Shape mShape;
        // The words on it, as the lessons call it.
        const char* mLabel;
    };
    const sPicture pictures[] = {
        // Round, so its word stays inside it.
        {"IMAGE_LAB_KEY", "Key", 24, 24, Shape::Ellipse, "Key"},
        // An arrow reads by its shape, which turns with it.
        {"IMAGE_LAB_ARROW", "Arrow", 32, 32, Shape::Arrow, ""},
        {"IMAGE_LAB_START", "Start", kStartButtonSize, kStartButtonSize, Shape::Ellipse, "Start"},
        {"IMAGE_LAB_START_OVER", "StartOver", kStartButtonSize, kStartButtonSize, Shape::Ellipse, "Start"},
        {kSquareImage, "Square", kCellSize, kCellSize, Shape::Rectangle, "Square"},
    };
    AtlasBuilder atlas(kAtlas, kTextureFolder, 256, 256);
    for (const sPicture& picture : pictures) {
        const std::string path = std::string(kImageFolder) + "/" + picture.mFile;
        manifest.Add("Image", picture.mId, path);
        atlas.Add(picture.mId, path,
                  PaintBoardPicture({kSheet}, picture.mId, picture.mWidth, picture.mHeight, picture.mShape,
                                    picture.mLabel));
    }
    if (!atlas.Write(out, Archive::Main, error))
        return false;

    manifest.BeginSection(kGroup, kSoundFolder);
    for (const char* sound : kSounds)
        if (!AddToneSound(out, manifest, Archive::Main, kSoundFolder, sound, 0.2, error))
            return false;
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());

    const PropertyRows texts = TextRows(LabTexts::kTexts);
    if (!out.AddText(Archive::Localized, kProperties, WorkbookXml(kSheet, texts)))
        return Fail(error, out.GetError());
    return AddScene(out, Archive::Main, kScene, LabyrinthScene(), error);
}

} // namespace DataGen
} // namespace Mivo
