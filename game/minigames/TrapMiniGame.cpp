// TrapMiniGame: construction, the scene and its stages, input, the stage flow with its statistics and
// callbacks, hints and the tutorial.
#include "game/minigames/TrapMiniGame.h"
#include "game/minigames/TrapTexts.h"

#include "app/MivoAppBase.h"
#include "bindings/BoundCall.h"
#include "game/core/Hint.h"
#include "game/core/MenuWidget.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/ParticleContents.h"
#include "scene/Scene.h"
#include "scene/WidgetContents.h"
#include "widgets/ButtonEx.h"
#include "game/core/SoundIds.h"

#include <cmath>
#include <random>

namespace Mivo {

namespace {

// The arrow buttons' click area.
constexpr int kArrowWidth = 60;
constexpr int kArrowHeight = 64;
// The glow of arrow k (up, down, left, right) is the upward one turned by these degrees; the button turns with it,
// so it takes clicks where its glow shows.
constexpr float kGlowTurns[4] = {0.0f, 180.0f, 90.0f, -90.0f};
// The clip under arrow k's place that turns its button and glow.
std::string GlowPath(int k)
{
    return "_root.Arrows." + std::to_string(k) + ".Glow";
}
// The timer's start as the minigames ask for it.
constexpr float kTimerSeconds = 6.0f;

// Both paths lie under the tremble clip, the one mReset shakes, so tiles, pieces and bolts shake
// together with it.
const char* const kBlocksPath = "_root.tremble.BoardBlocks";
const char* const kEffectsPath = "_root.tremble.BoardEffects";

// The letter makes the key distinct, so each lettered instance of the puzzle keeps a stage number
// of its own in the profile.
std::string ProgressKey(const std::string& letter)
{
    return letter + TrapMiniGame::kClassName;
}

} // namespace

TrapMiniGame::TrapMiniGame() : GamesBase(nullptr) {}

// Resumes at the stage the profile holds for this letter; StoreStage writes that same key when the
// scene goes. The board itself is not read here but in StartStage, after AddedToManager has queued
// the scene's setup.
TrapMiniGame::TrapMiniGame(MivoAppBase* app, const std::string& letter) : GamesBase(app), mLetter(letter)
{
    mTrapScene = Scene::Create();
    mTrapScene->SetOwner(this);
    if (app != nullptr)
        app->LoadProperties(kStringsFile, false);
    if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile())
        mStage = profile->GetInt(ProgressKey(mLetter), 1);
}

// Queued commands and the scene's callbacks capture this object, so they are dropped before its
// members go. SetScene received a raw pointer to mTrapScene in InitScene, hence the final reset to
// null.
TrapMiniGame::~TrapMiniGame()
{
    if (mTrapScene)
        mTrapScene->Clear();
    mOnWin = nullptr;
    mOnClose = nullptr;
    mCommands.RemoveAll();
    SetScene(nullptr);
}

// Queues an action to run once after the delay. It lives in mCommands, so a later RemoveAll, as in
// StartSceneInit or mReset, cancels it; anything that must outlast those calls has to be queued
// after them.
TrapMiniGame::CommandPtr TrapMiniGame::Later(float delay, const std::function<void()>& action)
{
    return mCommands.AddCommand(nsFunctionInfo::Transient(action), 0.0f, delay, false);
}

// A value from 0 up to but not including 1. mRandom, when set, replaces the generator. The
// built-in engine is static with a fixed seed, so all instances draw from one sequence, and that
// sequence is the same on every run of the program.
float TrapMiniGame::Random()
{
    if (mRandom)
        return mRandom();
    static std::mt19937 engine(12345u);
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine);
}

// ---------------------------------------------------------------- scene base

void TrapMiniGame::AddedToManager(WidgetManager* manager)
{
    GamesBase::AddedToManager(manager);
    // These flags belong to one visit: mFirstShow picks the menu's opening in InitScene, while the
    // other three keep the win, the final report and the close from happening twice. They are
    // reset before the setup is queued.
    mFirstShow = true;
    mWon = false;
    mEndReported = false;
    mCloseQueued = false;
    StartSceneInit();
}

void TrapMiniGame::RemovedFromManager(WidgetManager* manager)
{
    StoreStage();
    GamesBase::RemovedFromManager(manager);
}

// Writes the stage to resume at. Solving stage 1 with three stages left stores 2 even though
// mStage is still 1. On the last stage solvedOne is false and mStage is stored as it is, which
// RunWin has already set back to 1.
void TrapMiniGame::StoreStage()
{
    // A stage counts as solved once she reaches the last column: leaving while she walks to its pole must not
    // bring it back as new on the next visit. The last one's win sets the stage back to 1.
    const bool solvedOne = mStageComplete && mBoard.GetStagesLeft() >= 2;
    if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile())
        profile->SetInt(ProgressKey(mLetter), solvedOne ? mStage + 1 : mStage);
}

void TrapMiniGame::Draw(Graphics* g)
{
    DrawSceneFrame(g, mTrapScene && mTrapScene->GetRoot() ? mTrapScene.get() : nullptr);
}

void TrapMiniGame::KeyDown(int key)
{
    // No arrow buttons means no heroine to move: the list is empty from StartSceneInit or mReset
    // until CreateArrows fills it, and stays empty on a stage without a board. Keys pressed in
    // that time are dropped, not kept for later.
    if (mMoveRunning || mShaking || mArrowButtons.empty())
        return;
    GamesBase::KeyDown(key);
    // Only while a lesson speaks: once it hands the board back, her keys move her as the arrows do.
    if (mLessonRunning && IsTutorialRunning())
        return;
    // Virtual key codes of the arrow keys, which run left, up, right, down; the directions are
    // numbered up, down, left, right, so they can't be computed from each other by subtraction as
    // the button ids are.
    switch (key) {
    case 37:
        TryMove(TRAP_LEFT);
        break;
    case 38:
        TryMove(TRAP_UP);
        break;
    case 39:
        TryMove(TRAP_RIGHT);
        break;
    case 40:
        TryMove(TRAP_DOWN);
        break;
    default:
        break;
    }
}

void TrapMiniGame::ButtonPress(int id)
{
    if (mMoveRunning || mShaking)
        return;
    // CreateArrows gives the four buttons consecutive ids in the order of eTrapDirection, so the
    // difference is the direction: kArrowUpId + 3 gives 3, TRAP_RIGHT. Changing either order turns
    // her the wrong way.
    if (id >= kArrowUpId && id < kArrowUpId + 4) {
        TryMove(id - kArrowUpId);
    } else if (id == kLeverId) {
        StartSceneInit();
        PlaySound(Snd::SOUND_MINIGAME_TRAP_RESET);
        // Pulling the lever replays the same stage from its level file, and the stage no longer
        // counts as clean in the statistics. The flag becomes true again only when FinishStage
        // moves on to the next stage.
        mCleanStage = false;
    }
}

void TrapMiniGame::GetResourceGroups(NameList& groups, NameList& atlases)
{
    groups.push_back(kGroup);
    atlases.push_back(kAtlas);
}

// ---------------------------------------------------------------- stages

void TrapMiniGame::StartSceneInit()
{
    mBoard.GetHints().clear();
    mBoard.GetArrangementHints().clear();
    mBoard.GetFires().clear();
    mHeroineTransform.reset();
    mArrowButtons.clear();
    // Must come before the Later call below, which would otherwise be cancelled along with the old
    // commands and leave the scene unbuilt.
    mCommands.RemoveAll();
    if (mMenu)
        mMenu->Init();
    Later(0.0f, [this] { InitScene(); });
}

// Builds the scene from its file for the current mStage, on entry, after the lever and after each
// finished stage. The order matters: the scene is loaded before StartStage looks up clips in it,
// and the tutorial comes last because its steps need the board size, cell positions and arrow
// buttons.
void TrapMiniGame::InitScene()
{
    if (!mTrapScene)
        return;
    mTrapScene->Clear();
    mTrapScene->Load(kSceneFile);
    SetScene(mTrapScene.get());
    if (mMenu && mTrapScene->GetClip("_root.Menu"))
        if (const std::shared_ptr<ClipBase> root = mTrapScene->GetRoot())
            root->ReplaceChildWithContent(mMenu, "Menu", true);

    StartStage();

    if (mMenu) {
        if (mFirstShow) {
            mMenu->SetMode(0);
            mMenu->ChangeMode(2, [this] {
                // While the tutorial runs the timer isn't started here; HandBackMenu does it at
                // the end of the lesson, so that the explanation costs the player no time.
                if (!IsTutorialRunning())
                    mMenu->StartTimer(kTimerSeconds, nullptr);
            });
            mFirstShow = false;
        } else {
            mMenu->SetMode(2);
            mMenu->RefreshProgress();
        }
        mMenu->LoadQuestionScene("properties/QuestionHints/Trap1.xml", true, 0);
        mMenu->LoadQuestionScene("properties/QuestionHints/Trap2.xml", true, 1);
    }
    ShowMajorHint(false);
    if (mMenu)
        mMenu->ShowMinigameExit(true);
    // Nothing else lifts the cover that hides a scene while it is built: without this the board stays black.
    StartCoverFadeOut();
    Tutorial(0);
}

std::string TrapMiniGame::LevelFileName() const
{
    return "properties\\MinigameInstances\\Trap\\TrapMinigameLevel_" + mLetter + "_Stage_" + std::to_string(mStage) +
           ".xml";
}

// Reads the level and builds everything that shows it. LoadLevel goes before the lights and the
// board, since ShowStageLights needs the stages left and BuildBoard the squares. Its result is not
// checked here: BuildBoard asks IsBuilt itself. Input opens again when mMoveRunning and mShaking
// are cleared near the end.
void TrapMiniGame::StartStage()
{
    mStageComplete = false;
    mHeroineTransform = mTrapScene->GetTransform("_root.Arrows");
    mBoard.LoadLevel(LevelFileName());
    StatsReportStageStarted();
    ShowStageLights();
    CreateLever();
    BuildBoard();
    InitFires();
    mMoveRunning = false;
    mShaking = false;
    mHintsValid = true;
    PlaySound(mStage == 1 ? Snd::SND_COMMON_MG_START : Snd::SOUND_MINIGAME_TRAP_NEW_STAGE);
}

std::shared_ptr<ClipBase> TrapMiniGame::FindClip(const std::string& path) const
{
    return mTrapScene ? mTrapScene->GetClip(path) : nullptr;
}

// mBlocks is set only when the scene lacks the clip and BuildBoard made a substitute; otherwise
// the clip is looked up on each call, so no pointer into a reloaded scene is kept.
std::shared_ptr<ClipBase> TrapMiniGame::BoardBlocks() const
{
    if (mBlocks)
        return mBlocks;
    return FindClip(kBlocksPath);
}

std::shared_ptr<ClipBase> TrapMiniGame::BoardEffects() const
{
    const std::shared_ptr<ClipBase> effects = FindClip(kEffectsPath);
    return effects ? effects : BoardBlocks();
}

// The name of a piece's clip, such as "2/3" for column 2, row 3, both 0-based. AddBlockClip
// replaces clips by it and BuildBoard finds the heroine's clip by it, so both must use the same
// form.
std::string TrapMiniGame::CellName(int x, int y)
{
    return std::to_string(x) + "/" + std::to_string(y);
}

// The cell's centre relative to the middle of the board, where the board clip has its origin. With
// a board size of 400 and 4 cells a side, c is 100: column 0 lies at 50 - 200 = -150 and column 3
// at 350 - 200 = 150. A dimension of 0 gives c = 0 instead of a division by zero.
MivoVector2 TrapMiniGame::CellCenter(int x, int y) const
{
    const int n = mBoard.GetDimension();
    const float c = n > 0 ? mBoardSize / static_cast<float>(n) : 0.0f;
    return MivoVector2(c * static_cast<float>(x) + c / 2.0f - mBoardSize / 2.0f,
                       c * static_cast<float>(y) + c / 2.0f - mBoardSize / 2.0f);
}

// Shifts the centre by the board clip's absolute translation only; a scale or rotation of that
// clip would not be taken into account. Without a clip the board-relative position is returned.
MivoVector2 TrapMiniGame::CellScreenPosition(int x, int y) const
{
    MivoVector2 position = CellCenter(x, y);
    if (const std::shared_ptr<ClipBase> blocks = BoardBlocks()) {
        const MivoVector2 origin = blocks->GetTranslationAbsolute();
        position.x += origin.x;
        position.y += origin.y;
    }
    return position;
}

void TrapMiniGame::AddBlockClip(int x, int y, const std::string& imageId)
{
    const std::shared_ptr<ClipBase> blocks = BoardBlocks();
    if (!blocks)
        return;
    // Removing the old clip first keeps one piece per cell name. The floor stays, because its
    // clips are named with the prefix "Tile".
    blocks->RemoveChild(CellName(x, y));
    const std::shared_ptr<Clip> clip = blocks->AddChildWithContentPtr(std::make_shared<TImageExRenderable>(imageId),
                                                                      CellName(x, y));
    if (!clip)
        return;
    const MivoVector2 centre = CellCenter(x, y);
    clip->SetTranslation(centre.x, centre.y);
    clip->SetScale(mTileScale);
}

void TrapMiniGame::BuildBoard()
{
    mBlocks.reset();
    if (!FindClip(kBlocksPath)) {
        // A scene without the board's clip still gets one, so that nothing below looks it up in vain.
        mBlocks = Clip::Create("ERROR", mTrapScene);
    }
    const int n = mBoard.GetDimension();
    // A stage without a board builds nothing; it can only be skipped or left.
    if (!mBoard.IsBuilt())
        return;
    mBoardSize = mTrapScene->GetFloat("BoardSize", 0.0f);
    const float cell = mBoardSize / static_cast<float>(n);
    mTileScale = 1.0f;
    if (ResourceManager* resources = GetGlobalResourceManager())
        if (resources->HasImage("IMAGE_MINIGAME_TRAP_BLOCK_RED"))
            if (const Image* red = resources->GetImage("IMAGE_MINIGAME_TRAP_BLOCK_RED"))
                if (red->GetWidth() > 0)
                    mTileScale = cell / static_cast<float>(red->GetWidth());

    const std::shared_ptr<ClipBase> blocks = BoardBlocks();
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            // Colours alternate as on a chessboard: (0,0) is red, (1,0) and (0,1) are white. The
            // last column, the one she has to reach, gets the end tiles in the same pattern.
            const bool odd = (x + y) % 2 == 1;
            const char* image = x == n - 1 ? (odd ? "IMAGE_MINIGAME_TRAP_END_WHITE" : "IMAGE_MINIGAME_TRAP_END_RED")
                                           : (odd ? "IMAGE_MINIGAME_TRAP_BLOCK_WHITE" : "IMAGE_MINIGAME_TRAP_BLOCK_RED");
            if (!blocks)
                continue;
            const std::shared_ptr<Clip> tile =
                blocks->AddChildWithContentPtr(std::make_shared<TImageExRenderable>(image), "Tile" + CellName(x, y));
            if (!tile)
                continue;
            const MivoVector2 centre = CellCenter(x, y);
            tile->SetTranslation(centre.x, centre.y);
            tile->SetScale(mTileScale);
        }
    }

    // The level names only the first crystal of a pair, so the second has to be put on the board
    // before the loop below, or it would get no clip.
    mBoard.CompleteCrystalPairs();
    const std::shared_ptr<ClipBase> effects = BoardEffects();
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            const Square& square = *mBoard.At(x, y);
            switch (square.mKind) {
            case SQUARE_CRYSTALS: {
                AddBlockClip(x, y, "IMAGE_MINIGAME_TRAP_STATUE_5");
                int px = 0;
                int py = 0;
                // Only the first crystal has a distance of 1 or more; its partner holds the
                // negative value. That draws one bolt per pair, named after the first crystal's
                // cell.
                if (square.mDistance >= 1 && mBoard.CrystalPartner(x, y, px, py) && effects) {
                    const std::shared_ptr<Clip> bolt =
                        Clip::CreateSpanClip("IMAGE_MINIGAME_TRAP_BOLT_1", CellCenter(x, y), CellCenter(px, py));
                    if (bolt) {
                        bolt->SetName(BoltName(x, y));
                        effects->AddChild(bolt);
                    }
                }
                break;
            }
            case SQUARE_CHARACTER:
                AddBlockClip(x, y, "IMAGE_MINIGAME_TRAP_STEP_ANIM");
                break;
            case SQUARE_FIGURE_FIRE:
                AddBlockClip(x, y, "IMAGE_MINIGAME_TRAP_STATUE_4");
                break;
            case SQUARE_FIGURE_SMALL:
                AddBlockClip(x, y, "IMAGE_MINIGAME_TRAP_STATUE_1");
                break;
            case SQUARE_OBSTACLE:
                AddBlockClip(x, y, "IMAGE_MINIGAME_TRAP_STATUE_3");
                break;
            case SQUARE_FIGURE_WITH_ROCK:
                AddBlockClip(x, y, "IMAGE_MINIGAME_TRAP_STATUE_2");
                break;
            default:
                break;
            }
        }
    }
    // With kNoCell left in place no clip matches the name "-1000/-1000", and CreateArrows stops at
    // its IsInside check, so a board without a heroine gets no arrows.
    int heroX = TrapBoard::kNoCell;
    int heroY = TrapBoard::kNoCell;
    mBoard.FindHeroine(heroX, heroY);
    mBoard.SetHeroine(heroX, heroY);
    mHeroineClip = blocks ? blocks->FindChild(CellName(heroX, heroY)) : nullptr;
    CreateArrows();
}

// Places the arrow group on the heroine's cell and gives each of its four places a new button. The
// glow clips are reused when they exist, so a second call on the same scene only replaces their
// content. Places missing from the scene are skipped, so an index in mArrowButtons matches a
// direction only when all four are there.
void TrapMiniGame::CreateArrows()
{
    mArrowButtons.clear();
    const std::shared_ptr<ClipBase> arrows = FindClip("_root.Arrows");
    if (!arrows || !mBoard.IsInside(mBoard.GetHeroX(), mBoard.GetHeroY()))
        return;
    // The arrows stand around the heroine and move with her.
    const MivoVector2 hero = CellScreenPosition(mBoard.GetHeroX(), mBoard.GetHeroY());
    arrows->SetTranslation(hero.x, hero.y);
    for (int k = 1; k <= 4; ++k) {
        const std::shared_ptr<ClipBase> place = FindClip("_root.Arrows." + std::to_string(k));
        if (!place)
            continue;
        // A scene loaded anew has none yet.
        if (!mTrapScene->FindClip(GlowPath(k), 0)) {
            const std::shared_ptr<Clip> glow = Clip::Create("Glow", mTrapScene);
            glow->Rotate(kGlowTurns[k - 1]);
            place->AddChild(glow);
        }
        const std::shared_ptr<ButtonEx> button =
            CreateLayerButton(nullptr, "IMAGE_MINIGAME_TRAP_ARROW_GLOW", "IMAGE_MINIGAME_TRAP_ARROW_GLOW",
                              kArrowUpId - 1 + k);
        button->SetUseHitMask(false);
        // The button must take clicks even while its glow isn't drawn, otherwise an arrow could
        // not be pressed before it lights up.
        button->SetHitTestWhenHidden(true);
        button->SetBounds(0, 0, kArrowWidth, kArrowHeight);
        const auto controler = std::make_shared<TWidgetControler>(button);
        controler->SetHoldWidget(true);
        mTrapScene->SetContent(GlowPath(k), controler);
        mArrowButtons.push_back(button);
    }
    mHeroineTransform = arrows->GetTransform();
}

void TrapMiniGame::CreateLever()
{
    CreateWidgetControler("tremble.Lever", "LeverBtnDef");
}

// Draws a bolt between the two poles of each stage still to be solved, this one included, and
// replaces the commands of an earlier call.
void TrapMiniGame::ShowStageLights()
{
    for (CommandPtr& command : mStageLightCommands) {
        if (command)
            mCommands.Remove(command);
        command.reset();
    }
    const std::shared_ptr<ClipBase> lights = FindClip("_root.tremble.StageLightnings");
    if (!lights)
        return;
    lights->RemoveAllChildren();
    const int stagesLeft = mBoard.GetStagesLeft();
    for (int i = 0; i < 3; ++i) {
        // With 3 stages left all three bolts are lit; with 2 left i = 0 is skipped and poles 2 and
        // 3 stay lit; with 1 left only pole 3.
        if (i < 3 - stagesLeft)
            continue;
        const std::string pole = "_root.tremble.stage_" + std::to_string(i + 1);
        const std::shared_ptr<ClipBase> a = FindClip(pole + "a");
        const std::shared_ptr<ClipBase> b = FindClip(pole + "b");
        if (!a || !b)
            continue;
        const std::shared_ptr<Clip> bolt =
            Clip::CreateSpanClip("IMAGE_MINIGAME_TRAP_BOLT_1", a->GetTranslation(), b->GetTranslation());
        if (!bolt)
            continue;
        bolt->SetName("Light" + std::to_string(i + 1));
        bolt->SetVisible(false);
        lights->AddChild(bolt);
        // The command runs practically without end and may outlive a cleared scene, so it holds
        // the bolt weakly and does nothing once the clip is gone.
        const std::weak_ptr<Clip> weak = bolt;
        // The bolt shows after its start delay and flickers between its two images.
        mStageLightCommands[i] = mCommands.AddUpdateCommand(
            nsFunctionInfo::Transient([this, weak](float) {
                const std::shared_ptr<Clip> clip = weak.lock();
                if (!clip)
                    return;
                clip->SetVisible(true);
                // On about one update in ten an image is picked at random, and half of those picks
                // may show the same image again, which makes the flicker irregular. The start
                // delays of 0, 0.2 and 0.4 light the bolts one after another.
                if (Random() < 0.1f)
                    if (const auto image = std::dynamic_pointer_cast<TImageExRenderable>(clip->GetContent()))
                        image->SetImage(Random() < 0.5f ? "IMAGE_MINIGAME_TRAP_BOLT_1" : "IMAGE_MINIGAME_TRAP_BOLT_2");
            }),
            1.0e9f, 0.2f * static_cast<float>(i), false);
    }
    mStageLightsReady = true;
}

// Runs when she has reached the last column: takes the arrows away, walks her to the poles and
// queues FinishStage. mMoveRunning stays true and blocks keys, buttons and hints until StartStage
// clears it for the next stage. mStageComplete is set at once, so a leave during the walk still
// counts the stage.
void TrapMiniGame::CompleteStage()
{
    mStageComplete = true;
    mMoveRunning = true;
    mHeroineTransform.reset();
    for (int k = 1; k <= 4; ++k)
        if (mTrapScene)
            mTrapScene->SetContent(GlowPath(k), std::shared_ptr<TClipContent>());
    mArrowButtons.clear();
    // Her arrows stay behind on the board as she walks off it; the next stage's scene brings them back.
    if (const std::shared_ptr<ClipBase> arrows = FindClip("_root.Arrows"))
        arrows->SetVisible(false);

    const int stagesLeft = mBoard.GetStagesLeft();
    // Three stages left means the first poles, two the second, otherwise the third: the first pair
    // that ShowStageLights has lit for this stage.
    const std::string light = stagesLeft == 3 ? "_1" : stagesLeft == 2 ? "_2" : "_3";
    const std::shared_ptr<ClipBase> a = FindClip("_root.tremble.stage" + light + "a");
    const std::shared_ptr<ClipBase> b = FindClip("_root.tremble.stage" + light + "b");
    const std::shared_ptr<ClipBase> blocks = BoardBlocks();
    if (a && b && blocks && mHeroineClip) {
        // She walks to the middle between the poles, in the board clip's space.
        const MivoVector2 pa = a->GetTranslationAbsolute();
        const MivoVector2 pb = b->GetTranslationAbsolute();
        const MivoVector2 origin = blocks->GetTranslationAbsolute();
        const MivoVector2 from = mHeroineClip->GetTranslation();
        const float walk = 2.0f;
        // Speed is the distance divided by the walking time. With poles at 600 and 700, the
        // board's origin at 400 and her clip at 150, it is (650 - 400 - 150) / 2 = 50 per second.
        const float vx = ((pa.x + pb.x) / 2.0f - origin.x - from.x) / walk;
        const float vy = ((pa.y + pb.y) / 2.0f - origin.y - from.y) / walk;
        StartHeroineAnimation(vx > 0.0f ? 1 : -1, 0, false, kMoveTime);
        StartMove(mHeroineClip->GetTransform(), vx, vy, walk, kMoveTime, false);
    }
    Later(kFinishStageDelay, [this] { FinishStage(true); });
    if (mMenu)
        mMenu->HideMinigameEndButton();
}

// Ends the current stage, solved or skipped. With fewer than 2 stages left the puzzle is won and
// the scene closes; otherwise the stage is reported and the next one is built. RunWin comes before
// CloseScene, whose finish function reads mWon to tell an ended puzzle from a mere leave.
void TrapMiniGame::FinishStage(bool completed)
{
    // A leave ran the win already and its close is under way.
    if (mWon)
        return;
    mCleanStage = mCleanStage && completed;
    mNotSkipped = mNotSkipped && completed;
    if (mBoard.GetStagesLeft() < 2) {
        RunWin();
        PlaySound(Snd::SND_COMMON_MG_FINISH);
        CloseScene();
        return;
    }
    StatsReportStageEnd(mCleanStage);
    // The stage reached is now the next one.
    mStageComplete = false;
    ++mStage;
    mReset();
    mCleanStage = true;
}

// Plays the collapse of the old board and queues InitScene for the next one 1.5 seconds later. The
// old squares are still needed for the effects, so the board isn't cleared here; LoadLevel does
// that. RemoveAll comes first, so that it can't cancel the commands queued below it.
void TrapMiniGame::mReset()
{
    mCommands.RemoveAll();
    mBoard.GetHints().clear();
    mBoard.GetArrangementHints().clear();
    mHeroineTransform.reset();
    mArrowButtons.clear();
    const std::shared_ptr<ClipBase> effects = BoardEffects();
    const int n = mBoard.IsBuilt() ? mBoard.GetDimension() : 0;
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            const int kind = mBoard.KindAt(x, y);
            // Dust rises only from cells that hold a piece; bare floor and the heroine's square
            // get none.
            if (kind == SQUARE_EMPTY || kind == SQUARE_CHARACTER || !effects)
                continue;
            const MivoVector2 centre = CellCenter(x, y);
            if (const auto system = LoadParticleSystem("PARTICLE_TRAP_NEW_LEVEL", 0.0f, 0.0f))
                if (const auto clip = effects->AddChildWithContentPtr(std::make_shared<TParticleControler>(system, false), ""))
                    clip->SetTranslation(centre.x, centre.y);
        }
    }
    Shake("_root.tremble", 20, 160.0f);
    PlaySound(Snd::SOUND_MINIGAME_TRAP_BRIDGE_CRUSH);
    MivoAppBase* app = mApp != nullptr ? mApp : GetMivoApp();
    if (app != nullptr)
        SpawnParticles("PARTICLE_TRAP_NEW_BOARD", static_cast<float>(app->GetWidth()) / 2.0f,
                       static_cast<float>(app->GetHeight()) / 2.0f, true);
    mBoard.GetFires().clear();
    Later(1.5f, [this] { InitScene(); });
}

// Gives up the whole puzzle, not just the stage: zero stages left sends FinishStage into its
// winning branch from any stage, and false records it as neither clean nor unskipped. RunWin then
// runs the win callback as for a solved puzzle.
void TrapMiniGame::Skip()
{
    CancelHint();
    EndObjectHighlight(nullptr);
    if (mMenu) {
        mMenu->PushInputBlock();
        mMenu->HideMinigameEndButton();
    }
    mBoard.SetStagesLeft(0);
    FinishStage(false);
}

void TrapMiniGame::RunWin()
{
    // Set before the callback runs, so that a FinishStage or SettleBeforeLeave reached from it or
    // after it does not win a second time.
    mWon = true;
    mStage = 1;
    if (mOnWin)
        mOnWin();
}

void TrapMiniGame::ReportPuzzleEnd()
{
    if (mEndReported)
        return;
    mEndReported = true;
    StatsReportStageEnd(mCleanStage);
    StatsReportMinigameEnd(mNotSkipped);
}

// Covers a leave between reaching the last column of the last stage and the delayed FinishStage.
// The win is run and reported now; FinishStage then returns at its mWon check. Earlier stages need
// only StoreStage, which counts a solved one by itself.
void TrapMiniGame::SettleBeforeLeave()
{
    if (!mWon && mStageComplete && mBoard.GetStagesLeft() < 2) {
        RunWin();
        // The close that would have reported it may never run: the game is going.
        ReportPuzzleEnd();
    }
    // The profile may be written before this scene is detached.
    StoreStage();
}

void TrapMiniGame::CloseScene()
{
    if (mCloseQueued)
        return;
    mCloseQueued = true;
    // The command itself does nothing; it only waits for the leave delay, and the finish function
    // does the closing. mCloseQueued keeps a second call from queueing another.
    const CommandPtr command = mCommands.AddCommand(nsFunctionInfo::Transient([] {}), 0.0f, GetLeaveDelay(), false);
    command->AddFinishFunction(nsFunctionInfo::Transient([this] {
        // Leaving may end this scene: what the reports need is taken first. Only a puzzle that was won or
        // skipped has ended; a leave before that ends its stage unfinished.
        const bool report = !mEndReported;
        const bool ended = mWon;
        const bool clean = mCleanStage;
        const bool notSkipped = mNotSkipped;
        const Callback onClose = mOnClose;
        // Marked before LeaveScreen, so that a ReportPuzzleEnd reached while leaving finds the end
        // already reported.
        mEndReported = mEndReported || ended;
        LeaveScreen();
        if (report && ended) {
            StatsReportStageEnd(clean);
            StatsReportMinigameEnd(notSkipped);
        } else if (report) {
            StatsReportStageEnd(false);
        }
        if (onClose)
            onClose();
    }));
}

// ---------------------------------------------------------------- hints and tutorial

bool TrapMiniGame::ShowHint()
{
    if (mMoveRunning || mShaking)
        return false;
    ShowTrapHint();
    return true;
}

void TrapMiniGame::ShowTrapHint()
{
    // mHintsValid is set anew with every stage start. While it is false the steps no longer fit
    // the board, and the player is told to restart instead.
    if (!mHintsValid) {
        ShowSceneText(TrapTexts::kRestart.mVar, 0.2f);
        return;
    }
    const TrapBoard::HintPtr step = mBoard.NextHintStep();
    if (!step) {
        ShowSceneText(TrapTexts::kLastMoveHint.mId, 0.2f);
        return;
    }
    // Steps that leave the board mark nothing: their cells are not the board's.
    int sx = 0;
    int sy = 0;
    int dx = 0;
    int dy = 0;
    if (!mBoard.CellOf(step->mSx, sx) || !mBoard.CellOf(step->mSy, sy) || !mBoard.CellOf(step->mDx, dx) ||
        !mBoard.CellOf(step->mDy, dy))
        return;
    // A step runs along one axis, the column when it differs, otherwise the row. From (4,2) to
    // (1,2) d is -3 and sign -1, so the marks appear on columns 4, 3, 2 and 1 after 0, 0.5, 1 and
    // 1.5 seconds, showing the way of the move.
    const bool horizontal = dx != sx;
    const int d = horizontal ? dx - sx : dy - sy;
    const int sign = d < 0 ? -1 : 1;
    for (int k = 0; k <= std::abs(d); ++k) {
        const int x = sx + (horizontal ? k * sign : 0);
        const int y = sy + (horizontal ? 0 : k * sign);
        const MivoVector2 at = CellScreenPosition(x, y);
        const float delay = 0.5f * static_cast<float>(k);
        Later(delay, [this, at] { SpawnParticles("PARTICLE_TRAP_HINT", at.x, at.y, true); });
        PlaySoundDelayed(delay, Snd::SOUND_MINIGAME_TRAP_HINT);
    }
}

// Looks the text up in the scene's variables and falls back to the id itself, so a missing text
// shows its id. The id is recorded and counted even then.
std::string TrapMiniGame::SceneText(const std::string& id)
{
    mLastMessage = id;
    ++mMessageCount;
    if (mTrapScene && mTrapScene->FindVar(id))
        return mTrapScene->GetString(id, id);
    return id;
}

void TrapMiniGame::ShowSceneText(const std::string& id, float fade, const Callback& onEnd)
{
    ShowMessage(SceneText(id), fade, onEnd);
}

// The lessons belong to the instance with letter H and end for good once step 4 of stage 2 enters
// the game as completed in the profile.
bool TrapMiniGame::IsTutorialRunning() const
{
    return mLetter == "H" && !ProfileIsGameCompleted(kClassName);
}

// Ends a lesson and gives the menu back: a pending input block is lifted, or, when there is none,
// the timer that InitScene held back is started.
void TrapMiniGame::HandBackMenu()
{
    mLessonRunning = false;
    if (!mMenu)
        return;
    if (mMenu->IsInputBlocked())
        mMenu->PopInputBlock();
    else
        mMenu->StartTimer(kTimerSeconds, nullptr);
}

// Runs one step of the lesson for the current stage; each step's closing callback starts the next.
// Stage 1 goes through 0, 1, 2 and 3. Stage 2 goes through 0, 1 and 2, and its steps 3 and 4 form
// a second lesson that needs its own call with step 3, which is why that step also sets
// mLessonRunning.
void TrapMiniGame::Tutorial(int step)
{
    if (!IsTutorialRunning())
        return;
    mTutorialStep = step;
    if (step == 0 || step == 3)
        mLessonRunning = true;
    if (mStage == 1) {
        switch (step) {
        case 0:
            ShowLongMessage(SceneText(TrapTexts::kTutorial1.mVar), [this] { Tutorial(1); });
            break;
        case 1: {
            // The view on the board while the fire lines are explained.
            const MivoVector2 board = CellScreenPosition(0, 0) + (CellScreenPosition(mBoard.GetDimension() - 1,
                                                                                    mBoard.GetDimension() - 1) -
                                                                  CellScreenPosition(0, 0)) * 0.5f;
            ZoomToPoint(SceneText(TrapTexts::kTutorial2.mVar), board.x, board.y, [this] { Tutorial(2); }, true, false);
            break;
        }
        case 2: {
            if (mArrowButtons.size() < 4)
                break;
            CancelHint();
            // Index 3 is the right arrow, which holds only with all four buttons present, hence
            // the size check. The pointer is weak because CreateArrows may replace the buttons
            // before the zoom ends.
            const std::weak_ptr<ButtonEx> arrow = mArrowButtons[3];
            // The words name the arrows: they stay up while the lesson waits for one.
            ShowModalMessage(SceneText(TrapTexts::kTutorial3.mVar), nullptr);
            const std::shared_ptr<ButtonEx> button = arrow.lock();
            if (!button) {
                Tutorial(3);
                break;
            }
            // Raised by half its height for the zoom, and put back when it ends.
            const float lift = static_cast<float>(button->mHeight) / 2.0f;
            button->Move(button->mX, button->mY - lift);
            ZoomToObject(button, [this, arrow, lift] {
                if (const std::shared_ptr<ButtonEx> lowered = arrow.lock())
                    lowered->Move(lowered->mX, lowered->mY + lift);
                Tutorial(3);
            }, "", 1.0);
            break;
        }
        case 3:
            CancelHint();
            ShowModalMessage(SceneText(TrapTexts::kTutorial4.mVar), nullptr);
            HandBackMenu();
            break;
        default:
            break;
        }
    } else if (mStage == 2) {
        switch (step) {
        case 0:
            ShowLongMessage(SceneText(TrapTexts::kTutorial5.mVar), [this] { Tutorial(1); });
            break;
        case 1: {
            const MivoVector2 crystal = CellScreenPosition(1, 1);
            ZoomToPoint(SceneText(TrapTexts::kTutorial6.mVar), crystal.x, crystal.y, [this] { Tutorial(2); }, true,
                        true);
            break;
        }
        case 2:
            HandBackMenu();
            break;
        case 3: {
            const std::shared_ptr<ClipBase> lever = FindClip("_root.tremble.Lever");
            const MivoVector2 at = lever ? lever->GetTranslationAbsolute() : MivoVector2(0.0f, 0.0f);
            ZoomToPoint(SceneText(TrapTexts::kTutorial8.mVar), at.x, at.y, [this] { Tutorial(4); }, true, true);
            break;
        }
        case 4: {
            CancelHint();
            MivoVector2 at(0.0f, 0.0f);
            if (mMenu)
                if (const std::shared_ptr<ButtonEx> hint = mMenu->GetHintButton()) {
                    const TPoint<int> corner = hint->GetAbsPos();
                    at = MivoVector2(static_cast<float>(corner.mX + 30), static_cast<float>(corner.mY + 40));
                }
            ZoomToPoint(SceneText(TrapTexts::kTutorial9.mVar), at.x, at.y, [this] { CancelHint(); }, true, true);
            // From here IsTutorialRunning answers false, so later scenes start the timer normally
            // and show no lesson. It is recorded as the last text opens, not when it is closed.
            ProfileAddCompletedGame(kClassName);
            mLessonRunning = false;
            break;
        }
        default:
            break;
        }
    }
}

} // namespace Mivo
