// The rotate minigame's data. Every level comes from a path chosen between its entry and its exit: the path's
// cells get the shape the path needs (a straight piece where it runs on, an elbow where it turns) and the hint
// numbers 1..n from the entry on; the other cells are mixed, and some rows end early so their last cells are
// left to chance. Around the grid stand the hinges above, the final tubes below, the oil spout and the outlet.
#include "tools/qm-data/Rotate.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "tools/qm-data/Atlases.h"
#include "tools/qm-data/Hud.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"
#include "tools/qm-data/Sounds.h"
#include "game/core/SoundIds.h"
#include "game/minigames/RotateTexts.h"

namespace Mivo {
namespace DataGen {

namespace {

using L = RotateLayout;

static_assert(ClearOfHud(L::kResetX, L::kResetY, L::kResetWidth, L::kResetHeight), "the reset area under the HUD");
// The lesson's point with the pointer's bob (about 24 units) round it.
static_assert(L::kResetLessonDx + 24 < L::kResetWidth / 2 && L::kResetLessonDy + 24 < L::kResetHeight / 2,
              "the lesson points beside the reset area");

const char* const kGroup = "RotateGame";
const char* const kAtlas = "properties/atlases/Minigame_Rotate_atlas.xml";
const char* const kTextureFolder = "properties/atlases/textures";
const char* const kImageFolder = "images/minigames/rotate";
const char* const kSoundFolder = "sounds/minigames/rotate";
// The outlet: the final tube, and the band of its base above it with the outlet's word.
constexpr int kTubeSize = 40;
constexpr int kOutletBand = 16;
// The final tubes' row below the grid's centre.
constexpr int kTubesY = 250;
// The oil below the spout's middle.
constexpr int kSpoutOilDrop = 20;

// A chosen path: the grid's size, the entry in the frame around the grid (cell (c, r) is at (c + 1, r + 1)), the
// moves from the entry cell ('U', 'R', 'D', 'L') and the side through which the last cell leaves.
struct sPath {
    int mWidth;
    int mHeight;
    int mStartX;
    int mStartY;
    const char* mMoves;
    char mExit;
};

// Every way enters from the spout above the middle column (odd widths have one) and leaves downwards into the
// outlet under a column beside it, so the spout's place is one for every stage of a scene and the outlet's offset
// is a whole number of cells. Every field is five columns wide and at least as high, so that it fits right of the
// screen's middle (see FitsRightOfMiddle): none is drawn larger than its cells.
constexpr sPath kPaths[] = {
    {5, 5, 3, 0, "LDDRRRDD", 'D'},
    {5, 6, 3, 0, "RDDLLDDD", 'D'},
    {5, 6, 3, 0, "LLDDRRRRDDD", 'D'},
    {5, 5, 3, 0, "RRDLLLDDD", 'D'},
    {5, 6, 3, 0, "LDDDRRRDD", 'D'},
    {5, 5, 3, 0, "RRDDLLLLDD", 'D'},
};

// The game scales a field to 420 units high, so a level of few rows is drawn wider than its cells.
constexpr int FieldWidth(const sPath& p)
{
    return p.mWidth * 420 / p.mHeight;
}

constexpr int WidestField()
{
    int widest = 0;
    for (const sPath& p : kPaths)
        widest = std::max(widest, FieldWidth(p));
    return widest;
}
static_assert(L::kResetX + L::kResetWidth / 2 < L::kCentreX - WidestField() / 2, "the reset area under a field");

// Every lesson waits for cell (0, 0) first; its mouse picture (a frame 120 wide) stands 120 units from that cell
// towards the screen's middle. With the field right of the middle it falls left of the field, beside its pipes,
// where the field's cells are less than 120 units wide; and the field stays clear of the HUD and its exit, which
// stands at x 950 as wide as the end tab.
constexpr bool FitsRightOfMiddle(const sPath& p)
{
    const int width = FieldWidth(p);
    const int cell = 420 / p.mHeight;
    const int left = L::kCentreX - width / 2;
    const int firstCellX = left + cell / 2;
    return firstCellX > 512 && firstCellX - 120 + 60 < left && ClearOfHud(L::kCentreX, L::kCentreY, width, 420) &&
           L::kCentreX + width / 2 < 950 - kHudEndTabWidth / 2;
}

constexpr bool AllFitRightOfMiddle()
{
    for (const sPath& p : kPaths)
        if (!FitsRightOfMiddle(p))
            return false;
    return true;
}
static_assert(AllFitRightOfMiddle(), "a field where the lesson's mouse picture falls on its pipes");

int DirectionOf(char move)
{
    switch (move) {
    case 'U': return 0;
    case 'R': return 1;
    case 'D': return 2;
    default: return 3;
    }
}

const int kDx[4] = {0, 1, 0, -1};
const int kDy[4] = {-1, 0, 1, 0};

struct sLevel {
    int mWidth = 0;
    int mHeight = 0;
    int mStartX = 0, mStartY = 0;
    int mEndX = 0, mEndY = 0;
    std::vector<std::string> mRows;
    std::vector<std::string> mHints;
};

// The entry cell and the direction in which the start opens, by the frame rule of the game.
void EntryOf(const sPath& p, int& column, int& row, int& opening)
{
    if (p.mStartY == 0) {
        column = p.mStartX > 0 ? p.mStartX - 1 : 0, row = 0, opening = 2;
    } else if (p.mStartY == p.mHeight + 1) {
        column = p.mStartX > 0 ? p.mStartX - 1 : 0, row = p.mHeight - 1, opening = 0;
    } else if (p.mStartX == 0) {
        column = 0, row = p.mStartY - 1, opening = 1;
    } else {
        column = p.mWidth - 1, row = p.mStartY - 1, opening = 3;
    }
}

sLevel MakeLevel(const sPath& p, int seed)
{
    sLevel level;
    level.mWidth = p.mWidth;
    level.mHeight = p.mHeight;
    level.mStartX = p.mStartX;
    level.mStartY = p.mStartY;
    std::vector<std::vector<std::string>> kinds(p.mHeight, std::vector<std::string>(p.mWidth));
    std::vector<std::vector<int>> hints(p.mHeight, std::vector<int>(p.mWidth, 0));
    int c = 0, r = 0, opening = 0;
    EntryOf(p, c, r, opening);
    int in = (opening + 2) % 4;
    const std::string moves = std::string(p.mMoves) + p.mExit;
    for (size_t i = 0; i < moves.size(); ++i) {
        const int out = DirectionOf(moves[i]);
        kinds[r][c] = out == (in + 2) % 4 ? "D" : "1";
        hints[r][c] = static_cast<int>(i) + 1;
        if (i + 1 == moves.size()) {
            // The exit: the frame position beside the last cell.
            level.mEndX = c + 1 + kDx[out];
            level.mEndY = r + 1 + kDy[out];
            break;
        }
        c += kDx[out];
        r += kDy[out];
        in = (out + 2) % 4;
    }
    for (int row = 0; row < p.mHeight; ++row) {
        std::string text;
        std::string hint;
        // Off the path the shapes are mixed; a row may end early, leaving its last cells to chance.
        int last = p.mWidth - 1;
        if ((row + seed) % 3 == 0)
            while (last >= 0 && kinds[row][last].empty())
                --last;
        for (int col = 0; col <= last; ++col) {
            std::string token = kinds[row][col];
            if (token.empty())
                token = (col + row + seed) % 3 == 0 ? "D" : (col + row + seed) % 3 == 1 ? "1" : "x";
            text += (col == 0 ? "" : (col + row) % 2 ? "  " : " ") + token;
        }
        for (int col = 0; col < p.mWidth; ++col)
            hint += (col == 0 ? "" : " ") + std::to_string(hints[row][col]);
        level.mRows.push_back(text);
        level.mHints.push_back(hint);
    }
    return level;
}

std::string Num(int value)
{
    return std::to_string(value);
}

// The offsets of hinges 1..3 with hinge `current` at `exit` (never the middle column), the others beside it in
// order, skipping the middle column. All three stand over columns of the field: a narrow field scaled up would
// otherwise push the last ones off the screen or under the HUD's buttons; there the others keep their order
// around the one of this stage.
std::vector<int> HingePositions(int exit, int current, int width)
{
    const int half = (width - 1) / 2;
    std::vector<int> columns;
    for (int offset = -half; offset <= half; ++offset)
        if (offset != 0)
            columns.push_back(offset);
    const int k = std::clamp(current, 1, 3) - 1;
    const int at = static_cast<int>(std::find(columns.begin(), columns.end(), exit) - columns.begin());
    // Three neighbouring columns holding the exit, with the exit at hinge k's place where the field allows it.
    const int first = std::clamp(at - k, 0, std::max(0, static_cast<int>(columns.size()) - 3));
    std::vector<int> others;
    for (int i = first; i < first + 3 && i < static_cast<int>(columns.size()); ++i)
        if (i != at)
            others.push_back(columns[i]);
    std::vector<int> positions(3, exit);
    for (int i = 0, next = 0; i < 3; ++i)
        if (i != k && next < static_cast<int>(others.size()))
            positions[i] = others[next++];
    return positions;
}

void Fader(SceneWriter& scene, const std::string& name, const char* image, int x, int y, bool running, bool looping,
           bool fadeInFirst, bool paused)
{
    scene.Empty("InfFader", {{"name", name},
                             {"Path", image},
                             {"fFadeInTime", "0.5"},
                             {"fFadeOutTime", "0.5"},
                             {"bFadeInFirst", fadeInFirst ? "true" : "false"},
                             {"Looping", looping ? "true" : "false"},
                             {"Paused", paused ? "true" : "false"},
                             {"visible", running ? "true" : "false"},
                             {"transx", Num(x)},
                             {"transy", Num(y)}});
}

void Image(SceneWriter& scene, const std::string& name, const char* image, int x, int y, bool visible = true)
{
    scene.Empty("Image", {{"name", name},
                          {"Path", image},
                          {"transx", Num(x)},
                          {"transy", Num(y)},
                          {"visible", visible ? "true" : "false"}});
}

// stages: the levels by stage number from firstStage on; hinges: the rusty hinges, one a stage the board plays (a
// single stage played out of three shows the three, the game mending the other two); the rest of the three stand
// mended from the start, so the board's end leaves none rusty.
SceneWriter RotateScene(const std::vector<sLevel>& stages, int firstStage, int levels, int hinges)
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    Var(scene, "Levels", Num(levels));
    Var(scene, "HintDelay", "0.1");
    Var(scene, "HintParticle", "PARTICLE_ROT_HINT");
    scene.Empty("struct",
                {{"name", "ResetAreaDef"}, {"Width", Num(L::kResetWidth)}, {"Height", Num(L::kResetHeight)}});
    for (size_t i = 0; i < stages.size(); ++i) {
        const sLevel& level = stages[i];
        const int n = firstStage + static_cast<int>(i);
        const std::string prefix = "L" + Num(n);
        scene.Empty("struct",
                    {{"name", "Level" + Num(n)}, {"Width", Num(level.mWidth)}, {"Height", Num(level.mHeight)}});
        for (int r = 0; r < level.mHeight; ++r) {
            Var(scene, prefix + "_Y" + Num(r + 1), level.mRows[r]);
            Var(scene, prefix + "_Y" + Num(r + 1) + "_HINT", level.mHints[r]);
        }
        scene.Empty("struct", {{"name", prefix + "_Start"}, {"x", Num(level.mStartX)}, {"y", Num(level.mStartY)}});
        scene.Empty("struct", {{"name", prefix + "_End"}, {"x", Num(level.mEndX)}, {"y", Num(level.mEndY)}});
        // Hinges and final tubes one cell apart, left to right; the one of this stage also places the outlet,
        // under the column the way leaves by. None stands over the middle column, where the spout is.
        const std::vector<int> hinges =
            HingePositions(level.mEndX - 1 - (level.mWidth - 1) / 2, n + 1, level.mWidth);
        for (int k = 1; k <= 3; ++k)
            Var(scene, prefix + "_Hinge" + Num(k) + "Pos", Num(hinges[k - 1]));
    }
    scene.Close();

    scene.Open("root");
    scene.Empty("Image", {{"name", "Background"}, {"Path", "IMAGE_ROTATE_BACKGROUND"}, {"align", "left"},
                          {"valign", "top"}});
    scene.Open("clip", {{"name", "Rotate"}, {"transx", Num(L::kCentreX)}, {"transy", Num(L::kCentreY)}});
    scene.Empty("clip", {{"name", "Pipes"}});
    // High enough that the glow of a hinge scaled up with a field of three rows keeps off its top edge.
    scene.Open("clip", {{"name", "Hinges"}, {"transy", "-272"}});
    for (int k = 1; k <= 3; ++k) {
        const std::string n = Num(k);
        const bool rusty = k <= hinges;
        Image(scene, "Hinge" + n, "IMAGE_ROTATE_HINGE", 0, 0, !rusty);
        Fader(scene, "RustHinge" + n, "IMAGE_ROTATE_HINGE_RUST", 0, 0, rusty, false, false, true);
        Fader(scene, "GlowHinge" + n, "IMAGE_ROTATE_HINGE_GLOW", 0, 0, k == 1, true, true, false);
    }
    scene.Close();
    scene.Open("clip", {{"name", "FinalTubes"}, {"transy", Num(kTubesY)}});
    for (int k = 1; k <= 3; ++k) {
        // The base reaches above its tube by its band, where the outlet's word shows; its foot stays level with
        // the tube's, clear of the HUD's torch below.
        Image(scene, "Base" + Num(k), "IMAGE_ROTATE_TUBE_BASE", 0, -kOutletBand / 2);
        Image(scene, "Tube" + Num(k), "IMAGE_ROTATE_TUBE", 0, 0);
    }
    scene.Close();
    // The outlet's oil fills its tube: below it, the HUD's torch would stand over the oil's word where the way
    // leaves by the rightmost column.
    scene.Open("clip", {{"name", "Out"}, {"transy", Num(kTubesY)}});
    Image(scene, "OilAnim", "IMAGE_ROTATE_OIL_ANIM", 0, 0, false);
    Image(scene, "Oil", "IMAGE_ROTATE_OIL", 0, 0, false);
    scene.Close();
    // Above the middle column, where every way enters; its oil falls to the field's top edge.
    Image(scene, "Spout", "IMAGE_ROTATE_SPOUT", 0, L::kSpoutY);
    Image(scene, "OilAnim", "IMAGE_ROTATE_OIL_ANIM", 0, L::kSpoutY + kSpoutOilDrop, false);
    Image(scene, "Oil", "IMAGE_ROTATE_OIL", 0, L::kSpoutY + kSpoutOilDrop, false);
    scene.Close();
    scene.Open("clip", {{"name", "ResetArea"}, {"transx", Num(L::kResetX)}, {"transy", Num(L::kResetY)}});
    Image(scene, "Img", "IMAGE_ROTATE_RESET", 0, 0);
    scene.Close();
    scene.Empty("clip", {{"name", "Menu"}});
    scene.Close();
    scene.Close();
    return scene;
}

SceneWriter NoGridScene()
{
    SceneWriter scene;
    scene.Open("scene").Open("variables");
    Var(scene, "Levels", "2");
    scene.Empty("struct", {{"name", "Level0"}, {"Width", "100000"}, {"Height", "100000"}});
    scene.Close().Open("root");
    scene.Empty("Image", {{"name", "Background"}, {"Path", "IMAGE_ROTATE_BACKGROUND"}, {"align", "left"},
                          {"valign", "top"}});
    scene.Open("clip", {{"name", "Rotate"}});
    scene.Empty("clip", {{"name", "Hinges"}});
    scene.Close();
    scene.Empty("clip", {{"name", "Menu"}});
    scene.Close().Close();
    return scene;
}

// A piece as one opaque tile that turns as a whole: the cell's ground framed on all four sides (so a turn keeps
// the frame in place), the wheel in the middle and a white band from the middle to each open side. No words: they
// would turn with the tile and read upside down, and the band's shape says what the piece is. Drawn over the
// cell's base and taking the clicks up to its edges, it is the piece's picture wherever the piece answers; the
// oil colours the whole tile.
PixelBuffer PaintPipe(bool elbow)
{
    const int s = L::kCellSize;
    const int w = L::kPipeWidth;
    const int a = (s - w) / 2;
    PixelBuffer picture(s, s, L::kCellColour);
    for (int i = 0; i < s; ++i)
        for (const auto& [x, y] : {std::pair(i, 0), std::pair(0, i), std::pair(i, s - 1), std::pair(s - 1, i)})
            picture.Set(x, y, L::kCellFrameColour);
    // The wheel the piece turns on, as large as the game draws its own wheel under the piece.
    const int d = s * 3 / 5;
    const float c = (s - 1) * 0.5f;
    const float r = d * 0.5f;
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x)
            if ((x - c) * (x - c) + (y - c) * (y - c) <= r * r)
                picture.Set(x, y, L::kWheelColour);
    picture.FillRect(a, 0, w, a + w, L::kPipeColour);
    if (elbow)
        picture.FillRect(0, a, a + w, w, L::kPipeColour);
    else
        picture.FillRect(a, a, w, s - a, L::kPipeColour);
    return picture;
}

PixelBuffer PaintDisc(int size, uint32_t colour)
{
    PixelBuffer picture(size, size, 0);
    const float c = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((x - c) * (x - c) + (y - c) * (y - c) <= c * c)
                picture.Set(x, y, colour);
    return picture;
}

PixelBuffer PaintCell()
{
    PixelBuffer picture(L::kCellSize, L::kCellSize, L::kCellColour);
    for (int i = 0; i < L::kCellSize; ++i) {
        picture.Set(i, 0, L::kCellFrameColour);
        picture.Set(0, i, L::kCellFrameColour);
    }
    return picture;
}

// Frames side by side, each a little further filled.
PixelBuffer PaintStrip(int frames, int size, uint32_t colour)
{
    PixelBuffer picture(frames * size, size, 0);
    for (int f = 0; f < frames; ++f)
        picture.FillRect(f * size + size / 3, 0, size / 3, size * (f + 1) / frames, colour);
    return picture;
}

struct sPicture {
    const char* mId;
    PixelBuffer mPicture;
};

const std::string& Said(const std::string& id, const std::string& words)
{
    return NoteBoardWords({"Rotate"}, id, words);
}

// The spout, its word above the oil that stands in its lower half once a stage is won (the oil's disc, 40 across,
// 20 below the spout's middle).
PixelBuffer PaintSpout()
{
    constexpr int kWidth = 80;
    constexpr int kHeight = 60;
    constexpr int kOil = 40;
    PixelBuffer picture = PaintButton(kWidth, kHeight, Shape::Rectangle, "IMAGE_ROTATE_SPOUT", "");
    WriteWordsClearOf(picture, Said("IMAGE_ROTATE_SPOUT", "Spout"),
                      {{(kWidth - kOil) / 2, kHeight / 2 + kSpoutOilDrop - kOil / 2, kOil, kOil}});
    return picture;
}

// The board's own pictures in the words of its rules ("the spout", "the outlet", "the hinges", "\"Mix anew\" mixes
// the pipes again"); the outlet's word stands on its base's band above the tube, and the background lies under
// everything, so it carries none.
std::vector<sPicture> AtlasPictures()
{
    return {
        {"IMAGE_ROTATE_BASE", PaintCell()},
        {"IMAGE_ROTATE_PIPE1", PaintPipe(true)},
        {"IMAGE_ROTATE_PIPE2", PaintPipe(false)},
        {"IMAGE_ROTATE_WHEEL", PaintDisc(L::kCellSize, L::kWheelColour)},
        {"IMAGE_ROTATE_HINGE", PaintPlaceholder(60, 60, Shape::Diamond, {Said("IMAGE_ROTATE_HINGE", "Hinge")})},
        {"IMAGE_ROTATE_HINGE_RUST",
         PaintPlaceholder(60, 60, Shape::Diamond, {Said("IMAGE_ROTATE_HINGE_RUST", "Rusty hinge")})},
        {"IMAGE_ROTATE_HINGE_GLOW", PaintDisc(72, 0xA0FFF0A0u)},
        {"IMAGE_ROTATE_TUBE_BASE", PaintBanded(70, kTubeSize + kOutletBand, ColourFor("IMAGE_ROTATE_TUBE_BASE"),
                                               "IMAGE_ROTATE_TUBE_BASE", Said("IMAGE_ROTATE_TUBE_BASE", "Outlet"))},
        {"IMAGE_ROTATE_TUBE", PixelBuffer(kTubeSize, kTubeSize, 0xFFFFFFFFu)},
        {"IMAGE_ROTATE_SPOUT", PaintSpout()},
        {"IMAGE_ROTATE_OIL", PaintPlaceholder(40, 40, Shape::Ellipse, {Said("IMAGE_ROTATE_OIL", "Oil")})},
        {"IMAGE_ROTATE_RESET", PaintPlaceholder(L::kResetWidth, L::kResetHeight, Shape::Rectangle,
                                                {Said("IMAGE_ROTATE_RESET", "Mix anew")})},
    };
}

const char* const kSounds[] = {Snd::SND_ROT_TURN, Snd::SND_ROT_RESET, Snd::SND_ROT_OIL, Snd::SND_ROT_STAGE_FINISH};

bool AddPictures(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    manifest.BeginSection(kGroup, kImageFolder);
    const std::string background = std::string(kImageFolder) + "/Background";
    manifest.Add("Image", "IMAGE_ROTATE_BACKGROUND", background);
    if (!out.Add(Archive::Main, background + ".png",
                 EncodePng(PaintButton(1024, 768, Shape::Rectangle, "IMAGE_ROTATE_BACKGROUND", ""))))
        return Fail(error, out.GetError());
    // The oil's animation, four frames in a strip of its own.
    const std::string anim = std::string(kImageFolder) + "/OilAnim";
    manifest.Add("Image", "IMAGE_ROTATE_OIL_ANIM", anim,
                 {{"cols", "4"}, {"rows", "1"}, {"anim", "loop"}, {"framedelay", "10"}});
    if (!out.Add(Archive::Main, anim + ".png", EncodePng(PaintStrip(4, 40, 0xFFB4E632u))))
        return Fail(error, out.GetError());
    AtlasBuilder atlas(kAtlas, kTextureFolder, 512, 512);
    for (sPicture& picture : AtlasPictures()) {
        const std::string path = std::string(kImageFolder) + "/" + picture.mId;
        manifest.Add("Image", picture.mId, path);
        atlas.Add(picture.mId, path, std::move(picture.mPicture));
    }
    if (!atlas.Write(out, Archive::Main, error))
        return false;
    manifest.BeginSection(kGroup, kSoundFolder);
    for (const char* sound : kSounds) {
        const double seconds = std::string(sound) == Snd::SND_ROT_OIL ? 1.0 : 0.25;
        if (!AddToneSound(out, manifest, Archive::Main, kSoundFolder, sound, seconds, error))
            return false;
    }
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    return true;
}

} // namespace

bool AddRotateData(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    if (!AddPictures(manifest, out, error))
        return false;
    const PropertyRows texts = TextRows(RotateTexts::kTexts);
    if (!out.AddText(Archive::Localized, "properties/localized/Rotate.xml", WorkbookXml("Rotate", texts)))
        return Fail(error, out.GetError());

    std::vector<sLevel> levels;
    for (size_t i = 0; i < sizeof(kPaths) / sizeof(kPaths[0]); ++i)
        levels.push_back(MakeLevel(kPaths[i], static_cast<int>(i)));
    // A plays one stage, numbered 1; H and L three, I two.
    return AddScene(out, Archive::Main, kRotateSceneA, RotateScene({levels[0]}, 1, 1, 3), error) &&
           AddScene(out, Archive::Main, kRotateSceneH, RotateScene({levels[1], levels[0], levels[2]}, 0, 3, 3), error) &&
           AddScene(out, Archive::Main, kRotateSceneI, RotateScene({levels[3], levels[4]}, 0, 2, 2), error) &&
           AddScene(out, Archive::Main, kRotateSceneL, RotateScene({levels[5], levels[1], levels[2]}, 0, 3, 3), error) &&
           AddScene(out, Archive::Test, kRotateTestSceneNoGrid, NoGridScene(), error);
}

} // namespace DataGen
} // namespace Mivo
