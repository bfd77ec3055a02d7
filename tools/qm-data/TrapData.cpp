// The trap minigame's data: pictures in flat colours on the minigame's atlas, its sounds, the scene file
// with the board, stage poles, arrows and lever, its strings, and its level files. Every game level is
// solvable by its main solution steps taken in order, marks every dead end, and gives a step towards a win
// for every arrangement of its pieces that can still be won; the test pack adds one small level per rule.
#include "tools/qm-data/TrapData.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "base/PakInterface.h"
#include "game/minigames/TrapSolver.h"
#include "game/minigames/TrapTexts.h"

#include "tools/qm-data/Atlases.h"
#include "tools/qm-data/Hud.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/PixelFont.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"
#include "tools/qm-data/Sounds.h"
#include "game/core/SoundIds.h"

namespace Mivo {
namespace DataGen {

namespace {

const char* const kGroup = "TrapMiniGame";
const char* const kAtlas = "properties/atlases/Minigame_Trap_atlas.xml";
const char* const kTextureFolder = "properties/atlases/textures";
const char* const kImageFolder = "images/trap";
const char* const kSoundFolder = "sounds/trap";
const char* const kLevelFolder = "properties/MinigameInstances/Trap/";
constexpr int kTile = 96;

// A transparent square with a disc of the colour: a piece that leaves its tile's corners visible.
PixelBuffer Disc(int size, uint32_t argb)
{
    PixelBuffer picture(size, size, 0);
    const float centre = (size - 1) * 0.5f;
    const float radius = size * 0.35f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (std::hypot(x - centre, y - centre) <= radius)
                picture.Set(x, y, argb);
    return picture;
}

// A piece's disc with its name below the middle, where the disc's own colour stays in sight at its centre: the
// player tells her, the statues, the rocks and the crystals apart by their words.
PixelBuffer SaidDisc(const char* id, int size, uint32_t argb, const std::string& words)
{
    PixelBuffer picture = Disc(size, argb);
    DrawCaption(picture, {NoteBoardWords({"Trap"}, id, words), size / 2, size / 2 + 4, size * 2 / 3, 1});
    return picture;
}

struct Picture {
    const char* mId;
    const char* mFile;
    PixelBuffer mPixels;
    int mPage; // 0: its own file
};

// The trap's words are its lessons': the arrows beside her, the lever and the lightning between two crystals; the
// stage lights' poles, joined by a bolt for each stage left, say "Stage". The hand over a stuck statue is scenery
// no click uses.
PixelBuffer Said(const char* id, int width, int height, Shape shape, const std::string& words = std::string())
{
    return PaintBoardPicture({"Trap"}, id, width, height, shape, words);
}

// A stage light's pole: its word near its top, above the bolt that runs from its middle to its partner's.
PixelBuffer Pole()
{
    const char* const id = "IMAGE_MINIGAME_TRAP_POLE";
    PixelBuffer picture = Said(id, 40, 72, Shape::Bar);
    DrawCaption(picture, {NoteBoardWords({"Trap"}, id, "Stage"), 20, 10, 36, 1});
    return picture;
}

// Her arrows: each takes clicks over the game's 60 x 64 area about its place, turned with it, so the places stand far
// enough from her that the four areas keep clear of each other. What is drawn of an arrow is a flat triangle pointing
// away from her on the inner end of its area, all four at one distance: between her disc and the words of the piece
// beside her. The pieces write theirs just below their middle, within kWordsReach of it on the games' six-cell
// boards.
constexpr int kArrowAreaWidth = 60;
constexpr int kArrowAreaHeight = 64;
constexpr int kArrowReach = 64;
constexpr int kArrowWidth = 40;
constexpr int kArrowHeight = 24;
constexpr int kArrowDrawnReach = 44;
static_assert(kArrowReach - kArrowAreaHeight / 2 >= kArrowAreaWidth / 2, "the arrows' click areas overlap");
static_assert(kArrowDrawnReach - kArrowHeight / 2 >= kArrowReach - kArrowAreaHeight / 2 &&
                  kArrowWidth <= kArrowAreaWidth,
              "an arrow drawn out of its click area");
constexpr int kCell = kTrapBoardSize / 6;
constexpr int kWordsReach = 23;
static_assert(kArrowDrawnReach - kArrowHeight / 2 > kWordsReach &&
                  kArrowDrawnReach + kArrowHeight / 2 < kCell - kWordsReach,
              "an arrow drawn over her words or those of the piece beside her");

// The arrow's word on its wide end, the triangle's point left clear.
PixelBuffer Arrow()
{
    const char* const id = "IMAGE_MINIGAME_TRAP_ARROW";
    return PaintCaptioned(kArrowWidth, kArrowHeight, Shape::ArrowUp, id,
                          {{NoteBoardWords({"Trap"}, id, "Arrow"), kArrowWidth / 2,
                            kArrowHeight - PixelFont::TextHeight(1), kArrowWidth, 1}});
}

// The glow under an arrow button: a third of it, towards the arrow's point, in another shade, so the glow shows
// which way it is turned. It is drawn over the arrow, so it says "Arrow" as the arrow does.
PixelBuffer ArrowGlow()
{
    PixelBuffer glow = Said("IMAGE_MINIGAME_TRAP_ARROW_GLOW", 60, 64, Shape::Ellipse, "Arrow");
    for (int y = 0; y < glow.mHeight / 3; ++y)
        for (int x = 0; x < glow.mWidth; ++x)
            if ((glow.Get(x, y) >> 24) != 0)
                glow.Set(x, y, glow.Get(x, y) ^ 0x00808080u);
    return glow;
}

std::vector<Picture> Pictures()
{
    using namespace TrapColours;
    return {
        {"IMAGE_MINIGAME_TRAP_BACKGROUND", "Background", PixelBuffer(1024, 768, kBackground), 0},
        {"IMAGE_MINIGAME_TRAP_BLOCK_RED", "BlockRed", PixelBuffer(kTile, kTile, kBlockRed), 1},
        {"IMAGE_MINIGAME_TRAP_BLOCK_WHITE", "BlockWhite", PixelBuffer(kTile, kTile, kBlockWhite), 1},
        {"IMAGE_MINIGAME_TRAP_END_RED", "EndRed", PixelBuffer(kTile, kTile, kEndRed), 1},
        {"IMAGE_MINIGAME_TRAP_END_WHITE", "EndWhite", PixelBuffer(kTile, kTile, kEndWhite), 1},
        {"IMAGE_MINIGAME_TRAP_STATUE_1", "Statue1", SaidDisc("IMAGE_MINIGAME_TRAP_STATUE_1", kTile, kStatueSmall, "Statue"), 1},
        {"IMAGE_MINIGAME_TRAP_STATUE_2", "Statue2", SaidDisc("IMAGE_MINIGAME_TRAP_STATUE_2", kTile, kStatueRock, "Rock"), 1},
        {"IMAGE_MINIGAME_TRAP_STATUE_3", "Statue3", SaidDisc("IMAGE_MINIGAME_TRAP_STATUE_3", kTile, kObstacle, "Obstacle"), 1},
        {"IMAGE_MINIGAME_TRAP_STATUE_4", "Statue4", SaidDisc("IMAGE_MINIGAME_TRAP_STATUE_4", kTile, kStatueFire, "Fire"), 1},
        {"IMAGE_MINIGAME_TRAP_STATUE_5", "Statue5", SaidDisc("IMAGE_MINIGAME_TRAP_STATUE_5", kTile, kCrystal, "Crystal"), 1},
        {"IMAGE_MINIGAME_TRAP_STEP_ANIM", "StepAnim", SaidDisc("IMAGE_MINIGAME_TRAP_STEP_ANIM", kTile, kHeroine, "Her"), 2},
        {"IMAGE_MINIGAME_TRAP_PUSH_ANIM", "PushAnim", SaidDisc("IMAGE_MINIGAME_TRAP_PUSH_ANIM", kTile, kHeroine, "Her"), 2},
        {"IMAGE_MINIGAME_TRAP_BOLT_1", "Bolt1", Said("IMAGE_MINIGAME_TRAP_BOLT_1", 128, 16, Shape::Bar, "Lightning"), 2},
        {"IMAGE_MINIGAME_TRAP_BOLT_2", "Bolt2", Said("IMAGE_MINIGAME_TRAP_BOLT_2", 128, 16, Shape::Bar, "Lightning"), 2},
        {"IMAGE_MINIGAME_TRAP_HAND", "Hand", Said("IMAGE_MINIGAME_TRAP_HAND", 64, 64, Shape::Arrow), 2},
        {"IMAGE_MINIGAME_TRAP_ARROW", "Arrow", Arrow(), 2},
        {"IMAGE_MINIGAME_TRAP_ARROW_GLOW", "ArrowGlow", ArrowGlow(), 2},
        {"IMAGE_MINIGAME_TRAP_POLE", "Pole", Pole(), 2},
        {"IMAGE_MINIGAME_TRAP_LEVER", "Lever", Said("IMAGE_MINIGAME_TRAP_LEVER", 80, 80, Shape::Diamond, "Lever"), 2},
    };
}

const char* const kSounds[] = {
    Snd::SOUND_MINIGAME_TRAP_FIRE_LINE,      Snd::SOUND_MINIGAME_TRAP_MOVING,
    Snd::SOUND_MINIGAME_TRAP_MOVE_LOOP,      Snd::SOUND_MINIGAME_TRAP_MOVE_START,
    Snd::SOUND_MINIGAME_TRAP_BRIDGE_CRUSH,   Snd::SOUND_MINIGAME_TRAP_STATUE_CRUSH,
    Snd::SOUND_MINIGAME_TRAP_RESET,          Snd::SOUND_MINIGAME_TRAP_NEW_STAGE,
    Snd::SOUND_MINIGAME_TRAP_HINT,           Snd::SOUND_MINIGAME_TRAP_FIRE_BLOW,
    Snd::SOUND_MINIGAME_TRAP_FIREBALL_HIT_STATUE, Snd::SOUND_MINIGAME_TRAP_CRYSTAL_CRUSH,
};

// ---------------------------------------------------------------- scene

// The lever left of the board, above the HUD's compass: a player stuck on a stage looks for it.
constexpr int kLeverDx = -390;
constexpr int kLeverDy = -100;
static_assert(ClearOfHud(kTrapBoardX + kLeverDx, kTrapBoardY + kLeverDy, 80, 80), "the trap's lever under the HUD");
static_assert(kTrapBoardX + kLeverDx + 40 < kTrapBoardX - kTrapBoardSize / 2 - kArrowReach - kArrowAreaHeight / 2,
              "the trap's lever under the arrows beside her");

SceneWriter TrapScene()
{
    const std::string half = std::to_string(kTrapBoardSize / 2);
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    scene.Empty("var", {{"name", "BoardSize"}, {"value", std::to_string(kTrapBoardSize)}});
    scene.Empty("struct", {{"name", "LeverBtnDef"},
                           {"Image", "IMAGE_MINIGAME_TRAP_LEVER"},
                           {"OverImage", "IMAGE_MINIGAME_TRAP_LEVER"},
                           {"OnImage", "IMAGE_MINIGAME_TRAP_LEVER"},
                           {"UseMask", "0"},
                           {"ID", "2004"}});
    // The scene names the text each message shows; the texts live in the localized strings.
    for (const TrapTexts::sSceneText& text : TrapTexts::kSceneTexts)
        scene.Empty("var", {{"name", text.mVar}, {"value", text.mRow.mId}});
    scene.Close();

    scene.Open("root");
    scene.Empty("Image", {{"name", "Background"}, {"Path", "IMAGE_MINIGAME_TRAP_BACKGROUND"}, {"align", "left"},
                          {"valign", "top"}});
    scene.Open("clip", {{"name", "tremble"}, {"transx", std::to_string(kTrapBoardX)},
                        {"transy", std::to_string(kTrapBoardY)}});
    scene.Empty("clip", {{"name", "BoardBlocks"}});
    scene.Empty("clip", {{"name", "BoardEffects"}});
    scene.Empty("clip", {{"name", "Character"}});
    scene.Empty("clip", {{"name", "Lever"}, {"transx", std::to_string(kLeverDx)}, {"transy", std::to_string(kLeverDy)}});
    // Three stage lights right of the board, each a pair of poles.
    for (int i = 1; i <= 3; ++i) {
        const std::string y = std::to_string(-200 + 80 * (i - 1));
        for (const char* side : {"a", "b"}) {
            const std::string x = side[0] == 'a' ? "300" : "400";
            scene.Empty("Image", {{"name", "stage_" + std::to_string(i) + side},
                                  {"Path", "IMAGE_MINIGAME_TRAP_POLE"},
                                  {"transx", x},
                                  {"transy", y}});
        }
    }
    scene.Empty("clip", {{"name", "StageLightnings"}});
    scene.Empty("clip", {{"name", "LightningsOnStage"}});
    scene.Close();
    // Around the heroine; the game moves the clip onto her cell.
    scene.Open("clip", {{"name", "Arrows"}});
    // Up, down, left, right; each arrow turned as its button's glow is.
    const int ways[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    const char* turns[4] = {"0", "180", "90", "-90"};
    for (int k = 1; k <= 4; ++k) {
        const int* way = ways[k - 1];
        scene.Open("clip", {{"name", std::to_string(k)},
                            {"transx", std::to_string(way[0] * kArrowReach)},
                            {"transy", std::to_string(way[1] * kArrowReach)}});
        const int back = kArrowDrawnReach - kArrowReach;
        scene.Empty("Image", {{"name", "Arrow"},
                              {"Path", "IMAGE_MINIGAME_TRAP_ARROW"},
                              {"transx", std::to_string(way[0] * back)},
                              {"transy", std::to_string(way[1] * back)},
                              {"rotate", turns[k - 1]}});
        scene.Close();
    }
    scene.Close();
    scene.Empty("clip", {{"name", "Menu"}});
    scene.Close();
    scene.Close();
    return scene;
}

// ---------------------------------------------------------------- levels

// Cells are 0-based here; the files hold them 1-based.
struct Piece {
    std::string mElement;
    int mX;
    int mY;
    std::vector<std::pair<std::string, std::string>> mExtra;
};

struct Step {
    Step(int sx, int sy, int dx, int dy, bool over = false, std::vector<Step> alternatives = {})
        : mSx(sx), mSy(sy), mDx(dx), mDy(dy), mOver(over), mAlternatives(std::move(alternatives))
    {
    }
    int mSx, mSy, mDx, mDy;
    bool mOver;
    std::vector<Step> mAlternatives;
};

struct Level {
    std::string mLetter;
    int mStage;
    int mDimension;
    int mStagesLeft;
    std::vector<Piece> mPieces;
    std::vector<Step> mSteps;
};

std::string Cell(int x, int y)
{
    return std::to_string(x + 1) + "," + std::to_string(y + 1);
}

std::string StepXml(const Step& step, const std::string& indent, int number)
{
    std::string text = indent + "<Hint";
    if (number > 0)
        text += " number=\"" + std::to_string(number) + "\"";
    text += " sx=\"" + std::to_string(step.mSx + 1) + "\" sy=\"" + std::to_string(step.mSy + 1) + "\" dx=\"" +
            std::to_string(step.mDx + 1) + "\" dy=\"" + std::to_string(step.mDy + 1) + "\"";
    if (step.mOver)
        text += " over=\"true\"";
    if (step.mAlternatives.empty())
        return text + "/>\n";
    text += ">\n";
    for (const Step& alternative : step.mAlternatives)
        text += StepXml(alternative, indent + "  ", 0);
    return text + indent + "</Hint>\n";
}

// With the solver's step for each arrangement of the pieces that can still be won.
std::string LevelXml(const Level& level, const std::vector<TrapSolver::Step>& arrangementSteps = {})
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TrapLevelDefinition dimention=\"" +
                       std::to_string(level.mDimension) + "\" stages_left=\"" + std::to_string(level.mStagesLeft) +
                       "\">\n";
    for (const Piece& piece : level.mPieces) {
        text += "  <" + piece.mElement + " row=\"" + std::to_string(piece.mY + 1) + "\" col=\"" +
                std::to_string(piece.mX + 1) + "\"";
        for (const auto& attribute : piece.mExtra)
            text += " " + attribute.first + "=\"" + attribute.second + "\"";
        text += "/>\n";
    }
    int number = 1;
    for (const Step& step : level.mSteps)
        text += StepXml(step, "  ", number++);
    for (const TrapSolver::Step& step : arrangementSteps)
        text += "  <Hint when=\"" + step.mWhen + "\" sx=\"" + std::to_string(step.mSx + 1) + "\" sy=\"" +
                std::to_string(step.mSy + 1) + "\" dx=\"" + std::to_string(step.mDx + 1) + "\" dy=\"" +
                std::to_string(step.mDy + 1) + "\"/>\n";
    return text + "</TrapLevelDefinition>\n";
}

std::string LevelPath(const Level& level)
{
    return std::string(kLevelFolder) + "TrapMinigameLevel_" + level.mLetter + "_Stage_" +
           std::to_string(level.mStage) + ".xml";
}

// The game's levels. H: a rock into a fire line; a crystal pair broken by fire through a small statue (which
// must not land on the bolt), for the tutorial with its crystal on cell 1/1; a rock that opens the board's top
// row. I: a small statue into the fire towards a crystal, beside a rock that could block that fire (the
// obstacles keep a rock from reaching the line once the statue's cell there is taken, so that a rock in the
// line is a dead end in every arrangement); a rock into a fire line. L: a rock that must not end at the edge,
// with a shorter alternative that makes the second push unnecessary. Their dead ends ("banned_places") and
// the steps for every arrangement of the pieces come from the solver.
std::vector<Level> GameLevels()
{
    return {
        {"H", 1, 6, 3,
         {{"Character", 0, 2, {}},
          {"FigureFire", 3, 0, {{"dir", "d"}}},
          {"FigureWithRock", 2, 2, {}},
          {"Obstacle", 1, 5, {}}},
         {{2, 2, 3, 2}}},
        {"H", 2, 6, 2,
         {{"Obstacle", 0, 1, {}},
          {"Obstacle", 4, 2, {}},
          {"Obstacle", 4, 3, {}},
          {"Obstacle", 4, 4, {}},
          {"Obstacle", 4, 5, {}},
          {"Crystals", 1, 1, {{"distance", "3"}}},
          {"FigureFire", 1, 5, {{"dir", "g"}}},
          {"FigureSmall", 2, 3, {{"destroyed", ""}}},
          {"Character", 3, 4, {}}},
         {{2, 3, 1, 3}}},
        {"H", 3, 6, 1,
         {{"Character", 0, 3, {}},
          {"FigureFire", 2, 5, {{"dir", "g"}}},
          {"FigureWithRock", 1, 1, {}},
          {"Obstacle", 3, 3, {}}},
         {{1, 1, 2, 1}}},
        {"I", 1, 6, 2,
         {{"Obstacle", 3, 0, {}},
          {"Obstacle", 2, 0, {}},
          {"Obstacle", 1, 1, {}},
          {"Obstacle", 2, 5, {}},
          {"Crystals", 3, 1, {{"distance", "4"}, {"vertical", "true"}}},
          {"FigureFire", 0, 1, {{"dir", "p"}}},
          {"FigureSmall", 2, 3, {}},
          {"FigureWithRock", 1, 3, {}},
          {"Character", 0, 4, {}}},
         {{2, 3, 2, 1}}},
        {"I", 2, 6, 1,
         {{"FigureFire", 0, 2, {{"dir", "p"}}},
          {"Obstacle", 4, 0, {}},
          {"Obstacle", 4, 1, {}},
          {"Obstacle", 4, 3, {}},
          {"Obstacle", 4, 4, {}},
          {"Obstacle", 4, 5, {}},
          {"FigureWithRock", 2, 3, {}},
          {"Character", 2, 5, {}}},
         {{2, 3, 2, 2}}},
        {"L", 1, 6, 1,
         {{"FigureFire", 3, 0, {{"dir", "d"}}},
          {"FigureWithRock", 2, 3, {{"not_movable", ""}}},
          {"Character", 0, 3, {}}},
         {Step(2, 3, 2, 2, false, {Step(2, 3, 3, 3, true)}), Step(2, 2, 3, 2)}},
    };
}

// One small level per rule, for the scene's tests.
std::vector<Level> TestLevels()
{
    return {
        {"TestPush", 1, 5, 1, {{"Character", 2, 2, {}}, {"FigureWithRock", 2, 3, {}}}, {}},
        {"TestEdge", 1, 4, 1, {{"Character", 2, 2, {}}, {"FigureWithRock", 2, 3, {}}}, {}},
        {"TestFireLine", 1, 5, 1, {{"FigureFire", 0, 1, {{"dir", "p"}}}, {"Character", 1, 2, {}}}, {}},
        {"TestTrial", 1, 5, 1,
         {{"FigureFire", 0, 1, {{"dir", "p"}}}, {"FigureWithRock", 2, 1, {}}, {"Character", 3, 1, {}}}, {}},
        {"TestSmall", 1, 5, 1,
         {{"Crystals", 0, 3, {{"distance", "3"}}}, {"FigureSmall", 1, 1, {}}, {"Character", 1, 0, {}}}, {}},
        {"TestWalk", 1, 4, 1, {{"Character", 2, 1, {}}}, {}},
        {"TestFire", 1, 6, 1,
         {{"FigureFire", 0, 2, {{"dir", "p"}}}, {"FigureWithRock", 3, 3, {}}, {"Character", 3, 4, {}}}, {}},
        {"TestCrystal", 1, 6, 1,
         {{"FigureFire", 0, 2, {{"dir", "p"}}},
          {"Crystals", 5, 2, {{"distance", "2"}, {"vertical", "true"}}},
          {"FigureSmall", 3, 3, {}},
          {"Character", 3, 4, {}}},
         {}},
        {"TestBanned", 1, 6, 1,
         {{"FigureWithRock", 2, 2, {{"banned_places", Cell(2, 3)}}}, {"Character", 2, 1, {}}},
         {{2, 2, 4, 2}}},
    };
}


// The level as the game reads it, through the game's own reader.
bool ReadLevelBack(const Level& level, TrapBoard& board, std::string* error)
{
    static std::atomic<int> counter{0};
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qm_data_trap_" + std::to_string(counter++));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    {
        std::ofstream file(folder / "level.xml", std::ios::binary);
        file << LevelXml(level);
    }
    PakInterface pak;
    pak.AddSearchFolder(folder.string() + "/");
    PakInterface* previous = SetPakInterface(&pak);
    const bool read = board.LoadLevel("level.xml");
    SetPakInterface(previous);
    std::filesystem::remove_all(folder, ec);
    if (!read)
        return Fail(error, LevelPath(level) + ": " + board.GetLevelError());
    return true;
}

// Every dead end of the level, found by a search over the states it can reach under the game's rules: each
// statue gets the cells where a push of it leaves a stage that can no longer be won. A cell where one push
// is a dead end and another is not cannot be written so; the level has to change then. The search runs
// again on the written level, which must mark every dead end and no other push, and gives the step for
// each arrangement of the pieces.
bool SolveLevel(Level& level, std::vector<TrapSolver::Step>& arrangementSteps, std::string* error)
{
    const std::string name = LevelPath(level);
    TrapBoard board;
    if (!ReadLevelBack(level, board, error))
        return false;
    TrapSolver solver;
    if (!solver.Explore(board))
        return Fail(error, name + ": too many states");
    const auto& states = solver.GetStates();
    if (!solver.IsWinnable(0))
        return Fail(error, name + ": cannot be won");
    std::map<int, std::set<std::pair<int, int>>> dead;
    std::map<int, std::set<std::pair<int, int>>> safe;
    for (size_t i = 0; i < states.size(); ++i) {
        if (!solver.IsWinnable(i))
            continue;
        for (const TrapSolver::Edge& edge : states[i].mEdges) {
            if (edge.mPiece < 0)
                continue;
            const std::pair<int, int> to(edge.mOutcome.mPieceToX, edge.mOutcome.mPieceToY);
            (solver.IsWinnable(edge.mTo) ? safe : dead)[edge.mPiece].insert(to);
        }
    }
    for (auto& piece : level.mPieces) {
        const auto& starts = solver.GetPieceStarts();
        const auto start = std::find(starts.begin(), starts.end(), std::make_pair(piece.mX, piece.mY));
        if (start == starts.end())
            continue;
        const int index = static_cast<int>(start - starts.begin());
        std::string cells;
        for (const auto& cell : dead[index]) {
            if (safe[index].count(cell))
                return Fail(error, name + ": a push of the statue from " + Cell(start->first, start->second) +
                                       " to " + Cell(cell.first, cell.second) +
                                       " is a dead end only in some arrangements of the other pieces");
            cells += (cells.empty() ? "" : ";") + Cell(cell.first, cell.second);
        }
        piece.mExtra.erase(std::remove_if(piece.mExtra.begin(), piece.mExtra.end(),
                                          [](const auto& attribute) { return attribute.first == "banned_places"; }),
                           piece.mExtra.end());
        if (!cells.empty())
            piece.mExtra.emplace_back("banned_places", cells);
    }

    if (!ReadLevelBack(level, board, error))
        return false;
    if (!solver.Explore(board))
        return Fail(error, name + ": too many states");
    const std::vector<bool> reached = solver.ReachedWithoutNotice();
    for (size_t i = 0; i < states.size(); ++i) {
        if (!reached[i] || !solver.IsWinnable(i))
            continue;
        for (const TrapSolver::Edge& edge : states[i].mEdges)
            if (edge.mOutcome.mDeadEnd != !solver.IsWinnable(edge.mTo))
                return Fail(error, name + (edge.mOutcome.mDeadEnd ? ": a push that is no dead end shows the notice"
                                                                  : ": a dead end shows no notice"));
    }
    std::string why;
    return solver.ArrangementSteps(arrangementSteps, &why) || Fail(error, name + ": " + why);
}

} // namespace

bool AddTrapMiniGame(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    manifest.BeginSection(kGroup, "images");
    AtlasBuilder atlas(kAtlas, kTextureFolder, 512, 512);
    for (const Picture& picture : Pictures()) {
        const std::string path = std::string(kImageFolder) + "/" + picture.mFile;
        manifest.Add("Image", picture.mId, path);
        if (picture.mPage == 0) {
            if (!out.Add(Archive::Main, path + ".png", EncodePng(picture.mPixels)))
                return Fail(error, out.GetError());
            continue;
        }
        AtlasEntry entry;
        entry.mIds = {picture.mId};
        entry.mPath = path;
        entry.mPicture = picture.mPixels;
        atlas.Add(picture.mPage, std::move(entry));
    }
    if (!atlas.Write(out, Archive::Main, error))
        return false;

    manifest.BeginSection(kGroup, kSoundFolder);
    for (const char* sound : kSounds)
        if (!AddToneSound(out, manifest, Archive::Main, kSoundFolder, sound, 0.2, error))
            return false;
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());

    if (!AddScene(out, Archive::Main, "properties/SceneTrap.xml", TrapScene(), error))
        return false;
    if (!out.AddText(Archive::Localized, "properties/localized/Trap.xml",
                     WorkbookXml("Trap", TextRows(TrapTexts::kTexts))))
        return Fail(error, out.GetError());
    for (Level& level : GameLevels()) {
        std::vector<TrapSolver::Step> arrangementSteps;
        if (!SolveLevel(level, arrangementSteps, error))
            return false;
        if (!out.AddText(Archive::Main, LevelPath(level), LevelXml(level, arrangementSteps)))
            return Fail(error, out.GetError());
    }
    for (const Level& level : TestLevels())
        if (!out.AddText(Archive::Test, LevelPath(level), LevelXml(level)))
            return Fail(error, out.GetError());
    const std::string noBoard =
        "<TrapLevelDefinition dimention=\"0\" stages_left=\"1\"><Obstacle row=\"1\" col=\"1\"/></TrapLevelDefinition>\n";
    if (!out.AddText(Archive::Test, std::string(kLevelFolder) + "TrapMinigameLevel_TestNoBoard_Stage_1.xml", noBoard))
        return Fail(error, out.GetError());
    return true;
}

} // namespace DataGen
} // namespace Mivo
