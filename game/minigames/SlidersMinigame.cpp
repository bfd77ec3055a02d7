// SlidersMinigame: construction, the scene build, the stage cycle with its counters and reset, the tutorial,
// the floor and lock under the board, and the level file reader.
#include "game/minigames/SlidersMinigame.h"

#include "app/MivoAppBase.h"
#include "bindings/BoundCall.h"
#include "game/core/ActiveObject.h"
#include "game/core/Inventory.h"
#include "game/core/MenuWidget.h"
#include "game/profile/ProfileAccess.h"
#include "resources/ResourceManager.h"
#include "resources/XMLParser.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/CommandManager.h"
#include "scene/Fader.h"
#include "scene/FaderControler2.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"
#include "widgets/ButtonWidget.h"
#include "game/core/SoundIds.h"
#include "game/minigames/SlidersTexts.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace Mivo {

namespace {

// Indexed by tutorial step: RunTutorialStep shows entry n in step n, so the order here is the
// order of the lesson.
const char* const kTutorialTexts[] = {SlidersTexts::kSlidersTutLaunch.mId, SlidersTexts::kSlidersTutMoveBlock.mId,
                                      SlidersTexts::kSlidersTutCantstop.mId, SlidersTexts::kSlidersTutCubby.mId,
                                      SlidersTexts::kSlidersTutReset.mId};
const char* const kCreateBoardParticle = "PARTICLE_SLIDERS_CREATE_BOARD";
const char* const kKeyGlowParticle = "PARTICLE_SLIDERS_KEY_GLOW_1";
const char* const kKnockerParticle = "PARTICLE_SLIDERS_KNOCKER";
const char* const kResetSound = Snd::SOUND_SLIDERS_RESET;
const char* const kTilePrefix = "IMAGE_MINIGAME_SLIDERS_TILE_";
const char* const kLockPrefix = "IMAGE_MINIGAME_SLIDERS_KEY_LOCK_";
const char* const kBoard = "_root.root2.Board";
const char* const kBoardTemp = "_root.root2.BoardTemp";
const char* const kBackground = "_root.root2.BoardBackground";
const char* const kBackgroundTemp = "_root.root2.BoardBackgroundTemp";
const char* const kBoardTransform = "SlidersBoardTransform";
constexpr float kCounterFadeRate = 1.5f;
// Seconds the old board's copy stays on screen after a win or a reset, while the new one is
// already built.
constexpr float kAfterWinDelay = 0.5f;

// The reader's errors; their texts are never shown.
class SlidersReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Formats into a fixed buffer, where a longer text is cut short, and throws. ReadLevelFile catches
// the error, writes it to stderr and reports the level as unread.
[[noreturn]] void Fail(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    throw SlidersReadError(text);
}

// Accepts a whole decimal number with blanks or tabs after it: "12 " gives 12, while "12a" and an
// empty text fail. The limit of a million either way keeps the result within int and leaves room
// for adding positions and lengths.
int ToInt(const std::string& text, const char* name)
{
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    while (end != nullptr && (*end == ' ' || *end == '\t'))
        ++end;
    if (text.empty() || end == text.c_str() || *end != '\0' || errno == ERANGE || value < -1000000 ||
        value > 1000000)
        Fail("Niepoprawna liczba '%s' w atrybucie '%s'", text.c_str(), name);
    return static_cast<int>(value);
}

int RequiredInt(const XMLElement& element, const char* name)
{
    std::string value;
    if (!element.GetAttribute(name, value))
        Fail("Brak atrybtu '%s'", name);
    return ToInt(value, name);
}

// A missing attribute and other spellings such as "True" or "1" all count as false, without an
// error.
bool IsExactlyTrue(const XMLElement& element, const char* name)
{
    std::string value;
    return element.GetAttribute(name, value) && value == "true";
}

} // namespace

// These four are shared by all instances. SetTuning replaces them, and ReadTuning uses the current
// values as fallbacks.
float SlidersMinigame::sBoardCellSize = 64.0f;
float SlidersMinigame::sBoardSize = 384.0f;
float SlidersMinigame::sSlidingSpeed = 1.0f;
int SlidersMinigame::sNoOfDifferentTiles = 1;

SlidersMinigame::SlidersMinigame()
    : mStageCountersFadingTime(0.0f), mRandom([] { return std::rand(); })
{
    mProgress = 1;
}

SlidersMinigame::SlidersMinigame(MivoAppBase* app, const std::string& instance)
    : TMinigameBase(app, ProgressKey(instance), 1), mInstanceName(instance), mStageCountersFadingTime(0.0f),
      mRandom([] { return std::rand(); })
{
    // A damaged profile value would name a stage file that does not exist.
    mProgress = std::clamp(mProgress, 1, kStages);
}

SlidersMinigame::~SlidersMinigame()
{
    // The board lets go of its buttons while this scene still is one.
    mBoard.reset();
}

void SlidersMinigame::SetTuning(float cellSize, float boardSize, float slidingSpeed, int tiles)
{
    // From the scene file: a size that is not finite, not positive or larger than the game area, and a speed
    // that is not finite or not positive, take their defaults; every cell is divided by them.
    const auto tuned = [](float value, float fallback, float high) {
        return std::isfinite(value) && value > 0.0f && value <= high ? value : fallback;
    };
    sBoardCellSize = tuned(cellSize, 64.0f, kMaxTunedSize);
    sBoardSize = tuned(boardSize, 384.0f, kMaxTunedSize);
    sSlidingSpeed = tuned(slidingSpeed, 1.0f, std::numeric_limits<float>::max());
    // At least 1, because BuildBackground takes a random number modulo this count.
    sNoOfDifferentTiles = std::clamp(tiles, 1, kMaxTiles);
}

// An empty source falls back to std::rand, so Random has something to call.
void SlidersMinigame::SetRandomSource(RandomSource random)
{
    mRandom = random ? std::move(random) : RandomSource([] { return std::rand(); });
}

int SlidersMinigame::Random()
{
    return std::abs(mRandom());
}

// A borrowed pointer: the scene stays owned by the sub-game, and the result is null while no scene
// is held.
Scene* SlidersMinigame::GetSceneForBoard() const
{
    return mSubGame.mScene.get();
}

void SlidersMinigame::UpdateF(float dt)
{
    TMinigameBase::UpdateF(dt);
    if (mInventory)
        mInventory->LayoutItems(dt);
    MarkDirty();
}

void SlidersMinigame::KeyDown(int key)
{
    TMinigameBase::KeyDown(key);
}

void SlidersMinigame::GetOwnResourceGroups(NameList& groups, NameList& atlases)
{
    groups.push_back(kGroup);
    atlases.push_back(kAtlas);
}

// Takes the ids of the blocks' arrows for itself and passes the others to the base class. The
// range runs from the first back arrow to 199 past the first forward one.
void SlidersMinigame::ButtonPress(int id)
{
    if (id >= kArrowBackId && id < kArrowForwardId + 200) {
        ArrowClicked(id);
        return;
    }
    TMinigameBase::ButtonPress(id);
}

void SlidersMinigame::ArrowClicked(int id)
{
    if (!mBoard)
        return;
    // The ids come in bands of 200, and the band gives the direction: 405 / 200 is 2, a move
    // forward, and 205 / 200 is 1, a move back. What remains after taking off the band's base is
    // the block index.
    if (id / 200 == 2)
        mBoard->Move(id - kArrowForwardId, 1);
    else if (id / 200 == 1)
        mBoard->Move(id - kArrowBackId, -1);
}

// The lock is held in two places. While a board exists its own moving flag is the one IsMoveLocked
// reads; mMoveLocked answers only when there is no board.
void SlidersMinigame::SetMoveLock(bool locked)
{
    mMoveLocked = locked;
    if (mBoard)
        mBoard->SetMoving(locked);
}

bool SlidersMinigame::IsMoveLocked() const
{
    return mBoard ? mBoard->IsMoving() : mMoveLocked;
}

void SlidersMinigame::ReleaseArrow(const std::shared_ptr<ButtonWidget>& button)
{
    ReleaseLayerButton(button);
}

// More than a query: it runs the solver and starts the arrows, or moves the highlight to the reset
// corner if no solution is found. Calling it just to test for a hint would show one.
bool SlidersMinigame::HasOpenHint()
{
    return mBoard ? mBoard->ShowHint() : false;
}

// ---------------------------------------------------------------- build

void SlidersMinigame::ReadTuning()
{
    const Scene& scene = *mSubGame.mScene;
    // Gives the fallback when the text is empty or does not begin with a number; trailing
    // characters are ignored. strtof also accepts "nan" and "inf", which is why the results are
    // checked again afterwards.
    const auto number = [&scene](const char* name, float fallback) {
        const std::string text = scene.GetString(name, std::string());
        char* end = nullptr;
        const float value = std::strtof(text.c_str(), &end);
        return text.empty() || end == text.c_str() ? fallback : value;
    };
    // The count is checked before it becomes an int: a value that is not finite keeps the one before.
    const float tiles = number("NoOfDifferentTiles", static_cast<float>(sNoOfDifferentTiles));
    // The tile count is clamped as a float before the cast, because converting a float outside the
    // range of int is undefined.
    SetTuning(number("BoardCellSize", sBoardCellSize), number("BoardSize", sBoardSize),
              number("SlidingSpeed", sSlidingSpeed),
              std::isfinite(tiles) ? static_cast<int>(std::clamp(tiles, 1.0f, static_cast<float>(kMaxTiles)))
                                   : sNoOfDifferentTiles);
    const float fading = number("StageCountersFadingTime", mStageCountersFadingTime);
    // Used as a delay in StageWon, so negative and non-finite values become 0.
    mStageCountersFadingTime = std::isfinite(fading) ? std::max(fading, 0.0f) : 0.0f;
}

// The order matters: the old board goes before its scene is replaced, the scene must be loaded
// before its strings can be read, and the tuning must be set before LoadStage sizes the floor and
// the board with it.
void SlidersMinigame::InitScene()
{
    mBoard.reset();
    BeginInit();
    LoadLocalizedFile(kTextsFile);
    LoadOwnScene(kSceneFile);
    BindSceneWidgets();
    ReadTuning();

    mResetButton = CreateActiveObject("_root.root2", "ResetButton", "ResetDef");
    if (mResetButton) {
        mResetButton->SetClickHandler(nsFunctionInfo::Transient([this](ActiveObject&) { OnResetClicked(); }));
        // Off until the delayed command in LoadStage turns it on, so it stays off if the first
        // level cannot be read.
        mResetButton->mSetActive(false);
    }
    if (mMenu)
        mMenu->ShowMinigameExit(true);
    LoadStage(0.0f);
    ShowStageCounters();

    if (mMenu) {
        // The recharge of the hint starts from the mode change's callback, and only for a player
        // who has finished the tutorial.
        mMenu->SetMode(0);
        mMenu->ChangeMode(kMinigameMode, nsFunctionInfo::Transient([this] {
                              if (IsTutorialDone())
                                  StartHintRecharge();
                          }));
        mMenu->SetEndButtonLabel(false);
    }
    ShowMajorHint(false);
    if (mInstanceName != "TEMP")
        RunTutorialStep(0);
    PlayStartSound();
    LoadQuestionScene(kQuestionScene);
}

// Lights the counters of the stages already won: with mProgress at 3, counters 1 and 2 are shown
// at full value and the third stays as the scene has it.
void SlidersMinigame::ShowStageCounters()
{
    const Scene& scene = *mSubGame.mScene;
    for (int n = 1; n < mProgress && n <= kStages; ++n) {
        const std::string path = "_root.root2.StageCounter" + std::to_string(n) + ".im";
        if (const std::shared_ptr<ClipBase> counter = scene.GetClip(path)) {
            counter->SetVisible(true);
            if (const auto fader = std::dynamic_pointer_cast<TFader>(counter->GetContent()))
                fader->SetValue(1.0f);
        }
    }
}

// Puts a copy of the old board and floor into the temporary holders, builds the new ones at once,
// and empties the temporary holders after the delay. The first stage, later stages and a reset all
// come through here; mProgress alone decides which level is read.
void SlidersMinigame::LoadStage(float delay)
{
    const Scene& scene = *mSubGame.mScene;
    // No board before the first stage.
    if (const std::shared_ptr<ClipBase> old = scene.FindClip(std::string(kBoard) + "." + kBoardTransform, 0)) {
        // The copy must be made before the holder is emptied. Without the emptying, the old board
        // would remain beside the one CreateBoard adds to the same holder.
        scene.AddClone(kBoardTemp, old);
        if (const std::shared_ptr<ClipBase> holder = scene.GetClip(kBoard))
            holder->RemoveAllChildren();
    }
    if (const std::shared_ptr<ClipBase> background = scene.GetClip(kBackground)) {
        scene.AddClone(kBackgroundTemp, background);
        background->RemoveAllChildren();
    }
    // A weak reference, so a queued command does not keep a replaced scene alive; it does nothing
    // if the scene is gone by then.
    const std::weak_ptr<Scene> weakScene = mSubGame.mScene;
    AddCommand(nsFunctionInfo::Transient([weakScene] {
                   if (const std::shared_ptr<Scene> s = weakScene.lock()) {
                       for (const char* path : {kBoardTemp, kBackgroundTemp})
                           if (const std::shared_ptr<ClipBase> temp = s->GetClip(path))
                               temp->RemoveAllChildren();
                   }
               }),
               0.0f, delay, false);

    // Set before reading, since OnStageFileFailed prints it.
    mLevelPath = LevelPath(mInstanceName, mProgress);
    if (!ReadLevelFile(mLevelPath)) {
        OnStageFileFailed();
        return;
    }
    // Attached for each stage anew, because reading a level creates a new board object.
    mBoard->SetOnKeyOut(nsFunctionInfo::Transient([this] { StageWon(); }));
    if (mMenu)
        mMenu->RaiseWidgets();
    SpawnParticles(kCreateBoardParticle, 512.0f, 334.0f, true);
    // The board is sent back first and the floor second, which leaves the floor lowest, under the
    // blocks.
    if (const std::shared_ptr<ClipBase> root2 = scene.GetClip("_root.root2")) {
        root2->SendToBack(scene.GetClip(kBoard));
        root2->SendToBack(scene.GetClip(kBackground));
    }
    AddCommand(nsFunctionInfo::Transient([this] {
                   const Scene& s = *mSubGame.mScene;
                   if (const std::shared_ptr<ClipBase> root2 = s.GetClip("_root.root2")) {
                       const std::shared_ptr<ClipBase> board = s.GetClip(kBoard);
                       const std::shared_ptr<ClipBase> boardTemp = s.GetClip(kBoardTemp);
                       const std::shared_ptr<ClipBase> background = s.GetClip(kBackground);
                       const std::shared_ptr<ClipBase> backgroundTemp = s.GetClip(kBackgroundTemp);
                       if (board && boardTemp)
                           root2->PlaceAbove(boardTemp, board);
                       if (background && backgroundTemp)
                           root2->PlaceAbove(backgroundTemp, background);
                   }
                   // Back on only after the delay. StageWon and InitScene switch the button off,
                   // and this is where it returns.
                   if (mResetButton)
                       mResetButton->mSetActive(true);
               }),
               0.0f, delay, false);
    StatsReportStageStarted();
}

void SlidersMinigame::OnStageFileFailed()
{
    // Without a board the player can still skip the puzzle and the story goes on.
    std::fprintf(stderr, "Sliders stage not loaded: %s\n", mLevelPath.c_str());
    if (mResetButton)
        mResetButton->mSetActive(false);
    if (mMenu)
        mMenu->SetEndButtonLabel(false);
}

// Runs when the key has left the board. The counter's fade and glow start after lead, and the next
// stage or the end of the game follows at the full fading time.
void SlidersMinigame::StageWon()
{
    const Scene& scene = *mSubGame.mScene;
    // The fade begins one second before the stage changes: a fading time of 3 gives a lead of 2.
    // Times of a second or less start it at once.
    const float lead = std::max(mStageCountersFadingTime - 1.0f, 0.0f);
    const std::string counterPath = "_root.root2.StageCounter" + std::to_string(mProgress) + ".im";
    MivoVector2 at(512.0f, 75.0f);
    if (const std::shared_ptr<ClipBase> counter = scene.GetClip(counterPath)) {
        at = counter->GetTranslationAbsolute();
        if (const auto fader = std::dynamic_pointer_cast<TFader>(counter->GetContent())) {
            counter->SetVisible(true);
            fader->SetValue(0.0f);
            // With a rate of 1.5 the fade takes about 0.67 seconds, so it is over before the stage
            // changes when the fading time is at least a second.
            cFaderControler2::Start(fader, mCommands, true, 1.0f / kCounterFadeRate, lead);
        }
    }
    SpawnParticleLater(kKeyGlowParticle, at.x, at.y, lead, true);
    if (mBoard)
        mBoard->FlyKey(at.x, at.y);
    if (mProgress >= kStages) {
        SetMinigameCompleted(true);
        // The ending is stored first and run by the command later, so RunPendingEnd finds it when
        // the delay is over.
        SetPendingEnd([this] { EndGame(true); });
        AddCommand(nsFunctionInfo::Transient([this] { RunPendingEnd(); }), 0.0f, mStageCountersFadingTime, false);
    } else {
        // Raised now, although the stage loads later, because LoadStage builds the level path from
        // it. The counter's path above had to be formed with the old value.
        ++mProgress;
        AddCommand(nsFunctionInfo::Transient([this] { LoadStage(kAfterWinDelay); }), 0.0f, mStageCountersFadingTime,
                   false);
        PlaySoundDelayed(mStageCountersFadingTime, kResetSound);
        StatsReportStageEnd(true);
    }
    // Must be off during the wait: mProgress already names the next stage, so a reset now would
    // load that stage early and the queued command would load it a second time.
    if (mResetButton)
        mResetButton->mSetActive(false);
}

// Refused while a block is moving. The progress is unchanged, so LoadStage reads the same level
// again, and the attempt is reported as ended without a win before the new start is reported.
void SlidersMinigame::OnResetClicked()
{
    if (!mBoard || mBoard->IsMoving())
        return;
    AttachParticleClip(kKnockerParticle, "_root.root2.ResetButton");
    StatsReportStageEnd(false);
    PlaySound(kResetSound);
    LoadStage(kAfterWinDelay);
}

std::vector<TRect<float>> SlidersMinigame::GetAreasKeptClear() const
{
    std::vector<TRect<float>> areas;
    // The blocks' arrows, then the floor the blocks slide on.
    if (mBoard) {
        std::vector<Widget*> arrows;
        for (const Block& block : mBoard->GetBlocks())
            for (const auto& button : block.buttons)
                arrows.push_back(button.get());
        areas = AreaAround(arrows);
    }
    if (mSubGame.mScene)
        if (const std::shared_ptr<ClipBase> holder = mSubGame.mScene->GetClip(kBoard)) {
            const MivoVector2 at = holder->GetTranslationAbsolute();
            // The holder's position is taken as the top left corner, and the board fills a square
            // of sBoardSize from there whatever its dimension.
            areas.emplace_back(at.x, at.y, sBoardSize, sBoardSize);
        }
    if (mResetButton)
        for (const TRect<float>& area : AreaAround({mResetButton->GetButton().get()}))
            areas.push_back(area);
    // The lock under the exit, where the key block goes: the lesson teaches it.
    if (mBackground)
        for (const std::shared_ptr<ClipBase>& floor : mBackground->GetChildren())
            if (const std::shared_ptr<ClipBase> lock = floor ? floor->FindChild("Lock") : nullptr) {
                const auto picture = std::dynamic_pointer_cast<TImageExRenderable>(lock->GetContent());
                if (!picture || !lock->GetTransform())
                    continue;
                // The lock's position is its centre, so half the scaled size is taken off to get
                // the corner. A picture of 80 by 60 centred on 500, 600 gives 460, 570. The
                // absolute scale keeps the size positive for a mirrored clip.
                const MivoTransform2D world = lock->GetTransform()->GetWorldTransform();
                const float width = static_cast<float>(picture->GetWidth()) * std::fabs(world.GetScale().x);
                const float height = static_cast<float>(picture->GetHeight()) * std::fabs(world.GetScale().y);
                areas.emplace_back(world.GetTranslation().x - width * 0.5f, world.GetTranslation().y - height * 0.5f,
                                   width, height);
            }
    return areas;
}

// Each step hands over a callback for the next one, so the lesson advances as messages and zooms
// finish. Step 5 marks it as done, and from then on a late callback returns at once.
void SlidersMinigame::RunTutorialStep(int step)
{
    if (IsTutorialDone())
        return;
    const Action next = nsFunctionInfo::Transient([this, step] { RunTutorialStep(step + 1); });
    switch (step) {
    case 0:
        ShowLongMessage(kTutorialTexts[0], next);
        break;
    case 1: {
        ShowModalLayer(false);
        // This message gets no callback; the zoom on the arrow below carries the lesson on
        // instead.
        ShowModalMessage(kTutorialTexts[1], nullptr);
        // The first block that can move, on the position as it is; -1 before +1.
        std::shared_ptr<ButtonWidget> target;
        if (mBoard) {
            const std::vector<Block>& blocks = mBoard->GetBlocks();
            // Stops at the first arrow found. A free side whose button is null leaves target
            // empty, so the search goes on to the next side or block.
            for (size_t i = 0; i < blocks.size() && !target; ++i)
                for (int which = 0; which < 2 && !target; ++which)
                    if (SlidersGame::CountFree(mBoard->GetGrid(), blocks[i], which == 0 ? -1 : 1) > 0)
                        target = blocks[i].buttons[which];
        }
        // Without a movable block the lesson goes on without its zoom.
        if (target)
            ZoomToObject(target, next, "", 1.0);
        else
            RunTutorialStep(2);
        break;
    }
    case 2:
        ShowModalMessage(kTutorialTexts[2], next);
        break;
    case 3: {
        float x = 512.0f;
        if (mBoard) {
            float holderX = 0.0f;
            if (const std::shared_ptr<ClipBase> holder = mSubGame.mScene->GetClip(kBoard))
                holderX = holder->GetTranslation().x;
            // Middle of the exit's column: for exit column 3 on a board of dimension 6 and size
            // 384 with its holder at 320, 192 + 320 - 32 gives 480.
            x = mBoard->GetExitCol() * sBoardSize / std::max(mBoard->GetDimension(), 1) + holderX -
                sBoardCellSize * 0.5f;
        }
        ZoomToPoint(kTutorialTexts[3], x, 526.0f, next, true, false);
        break;
    }
    case 4:
        ZoomToPoint(kTutorialTexts[4], 512.0f, 75.0f, next, true, false);
        break;
    case 5:
        CompleteTutorial();
        break;
    default:
        break;
    }
}

// Lays one random tile per cell and hangs the lock under the exit column. The clips are kept in
// mBackground, where GetAreasKeptClear looks up the lock by the name given here.
void SlidersMinigame::BuildBackground(int dimension, int exitPosition)
{
    const std::shared_ptr<ClipBase> background = mSubGame.mScene->GetClip(kBackground);
    mBackground = background;
    if (!background)
        return;
    background->RemoveAllChildren();
    const int d = std::max(dimension, 1);
    const std::shared_ptr<Clip> floor = background->AddChildWithContent(nullptr, "");
    if (!floor)
        return;
    // Tiles are placed by their centres at whole multiples of a cell, counted from 1. Moving the
    // floor back by half a cell puts the first centre at 32 instead of 64 for a dimension of 6.
    floor->Translate(-sBoardSize / (2.0f * d), -sBoardSize / (2.0f * d));
    const float s = sBoardSize / d / sBoardCellSize;
    for (int i = 1; i <= d; ++i) {
        for (int j = 1; j <= d; ++j) {
            // The picture names count from 1, hence the added 1 after the modulo.
            const std::string image = kTilePrefix + std::to_string(Random() % sNoOfDifferentTiles + 1);
            const std::shared_ptr<Clip> tile =
                floor->AddChildWithContentPtr(std::make_shared<TImageExRenderable>(image), "");
            if (!tile)
                continue;
            tile->MultiplyScale(s);
            tile->Translate(i * sBoardCellSize * s, j * sBoardCellSize * s);
        }
    }
    // Dimensions 5 to 7 have a lock picture of their own, used at its natural size. Other
    // dimensions borrow the one for 5 and scale it along with the cells.
    const bool ownLock = dimension >= 5 && dimension <= 7;
    const std::string lockImage = kLockPrefix + std::to_string(ownLock ? dimension : 5);
    const std::shared_ptr<Clip> lock =
        floor->AddChildWithContentPtr(std::make_shared<TImageExRenderable>(lockImage), "Lock");
    if (!lock)
        return;
    float height = 0.0f;
    if (ResourceManager* resources = GetGlobalResourceManager())
        if (const Image* picture = resources->GetImage(lockImage))
            height = static_cast<float>(picture->GetHeight());
    if (!ownLock) {
        lock->MultiplyScale(s);
        height *= s;
    }
    // Half a cell cancels the floor's shift and half the height moves the centre down, so the
    // lock's top edge meets the board's bottom edge. For a dimension of 6 and a height of 80, 384
    // + 32 + 40 less the shift of 32 is 424, which puts the top at 384.
    lock->Translate(exitPosition * sBoardCellSize * s, sBoardSize + sBoardCellSize * s * 0.5f + height * 0.5f);
}

void SlidersMinigame::CreateBoard(int dimension, int exitPosition)
{
    // Released first, as the assignment alone would construct the new board while the old one
    // still existed.
    mBoard.reset();
    mBoard = std::make_shared<SlidersGame>(this, dimension);
    if (const std::shared_ptr<Clip> copy = mSubGame.mScene->AddClone(kBoard, mBoard->GetBoardClip())) {
        // LoadStage finds the old board under this name when it swaps stages, so the two must stay
        // in step.
        copy->SetName(kBoardTransform);
        copy->MultiplyScale(sBoardSize / std::max(dimension, 1) / sBoardCellSize);
        // The board is given the copy that hangs in the scene, before ReadLevel adds the blocks.
        mBoard->SetBoardClip(copy);
    }
    // Positions count from 1, so the exit row of dimension + 1 lies just below the last row.
    // MatchesGoal looks for the key block one row above it.
    mBoard->SetExit(dimension + 1, exitPosition);
}

// ---------------------------------------------------------------- level file

bool SlidersMinigame::ReadLevelFile(const std::string& path)
{
    try {
        ReadLevel(path);
        return true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Sliders level '%s' not read: %s\n", path.c_str(), error.what());
    } catch (...) {
        std::fprintf(stderr, "Sliders level '%s' not read\n", path.c_str());
    }
    // A board filled part-way is no puzzle: none is left in play.
    mBoard.reset();
    if (const std::shared_ptr<ClipBase> holder = mSubGame.mScene->GetClip(kBoard))
        holder->RemoveAllChildren();
    return false;
}

void SlidersMinigame::ReadLevel(const std::string& path)
{
    XMLParser parser;
    if (!parser.OpenFile(path))
        Fail("Nie mozna otworzyc pliku '%s'", path.c_str());

    XMLElement element;
    // The first element has to be a start tag; other kinds fail here rather than being skipped.
    for (;;) {
        if (!parser.NextElement(&element))
            Fail("Brak sekcji 'SlidersLevelDefinition'");
        if (element.mKind == XMLElement::kStart)
            break;
        Fail("Nieoczekiwana sekcja '%s'", element.mName != nullptr ? element.mName : "");
    }
    if (!CStringCompare(element, "SlidersLevelDefinition"))
        Fail("Oczekiwano sekcji 'SlidersLevelDefinition' a jest '%s'", element.mName);
    std::string value;
    // "dimention", "atrybtu": the level files' attribute and the reader's own messages are spelled so.
    if (!element.GetAttribute("dimention", value))
        Fail("Brak atrybtu 'dimention'");
    const int dimension = ToInt(value, "dimention");
    if (!element.GetAttribute("exitPosition", value))
        Fail("Brak atrybtu 'exitPosition'");
    const int exitPosition = ToInt(value, "exitPosition");
    // A position must fit the hint's 9 x 9 cells, and the exit must lie in the bottom wall.
    if (dimension < 1 || dimension > kMaxDimension)
        Fail("Niepoprawny atrybut 'dimention' %d", dimension);
    if (exitPosition < 1 || exitPosition > dimension)
        Fail("Niepoprawny atrybut 'exitPosition' %d", exitPosition);

    // Called only after both attributes have passed their checks, since they size the floor and
    // place the exit. The board must exist before the sliders below are added to it.
    BuildBackground(dimension, exitPosition);
    CreateBoard(dimension, exitPosition);

    while (parser.NextElement(&element)) {
        // SkipToEndTag consumes the end tag of each slider, so an end tag met here closes the
        // level itself.
        if (element.mKind == XMLElement::kEnd)
            return;
        if (element.mKind != XMLElement::kStart)
            continue;
        if (!CStringCompare(element, "slider"))
            Fail("Nieoczekiwana sekcja '%s'", element.mName);
        const int row = RequiredInt(element, "row");
        const int col = RequiredInt(element, "col");
        const int goalRow = RequiredInt(element, "goalRow");
        const int goalCol = RequiredInt(element, "goalCol");
        const bool isHorizontal = IsExactlyTrue(element, "isHorizontal");
        const int length = RequiredInt(element, "length");
        const bool isKey = IsExactlyTrue(element, "isKey");
        // The count is tested after adding, so exactly kMaxBlocks are allowed and their indices
        // stay within what the hint's key can hold. A slider that AddBlock turns down is passed
        // over without failing the level.
        if (mBoard->AddBlock(row, col, goalRow, goalCol, isHorizontal, length, isKey) &&
            static_cast<int>(mBoard->GetBlocks().size()) > kMaxBlocks)
            Fail("Za duzo blokow");
        if (!parser.SkipToEndTag("slider"))
            Fail("Brak konca sekcji 'slider'");
    }
    // NextElement also returns false on a syntax error, so leaving the loop does not yet mean the
    // file was read in full.
    if (parser.HasFailed())
        Fail("Blad skladni w pliku '%s'", path.c_str());
}

} // namespace Mivo
