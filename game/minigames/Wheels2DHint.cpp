// TMinigameWheels2D: the hint (the solver's next turns circled by arrows), the one-time tutorial and the
// minigame timer offered once the tutorial is done.
#include "game/minigames/Wheels2D.h"

#include "bindings/BoundCall.h"
#include "game/core/MenuWidget.h"
#include "game/minigames/WheelsObject.h"
#include "game/minigames/WheelsSolver.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/ParticleContents.h"
#include "scene/Path.h"
#include "scene/PathWalker.h"
#include "scene/Scene.h"
#include "scene/pyxParticleSystem.h"
#include "widgets/ButtonEx.h"
#include "game/core/SoundIds.h"
#include "game/minigames/Wheels2DTexts.h"

#include <algorithm>
#include <cmath>

namespace Mivo {

namespace {

// The hint and the lesson share no state. The hint keeps weak handles to its arrows and their
// pending steps so that a solved stage can end both, while the lesson's state is one completion
// entry in the profile, stored under kClassName without the letter and so shared by the puzzles of
// all letters.
const char* const kHintArrow = "PARTICLE_WHEELS2D_ARROW";
const char* const kClassName = "TMinigameWheels2D";
constexpr float kArrowSpeed = 200.0f;
constexpr float kArrowTurns = 3.0f;
constexpr double kTutorialZoom = 1.0;
// The arrow of the lesson's zoom says which wheel the lesson waits for.
const char* const kTutorialWheelText = WheelsTexts::kWheels2dTutThisWheel.mId;
constexpr float kResetPointX = 512.0f;
constexpr float kResetPointY = 365.0f;

} // namespace

// The solver works on the live position: goal and links go in through SetSolveParams, which must
// run before SolveWheels reads the values. An empty move list means no arrow and no sound.
bool TMinigameWheels2D::HasOpenHint()
{
    WheelsState::SetSolveParams(mWheelCount, mGoal, mLinks);
    std::vector<uint8_t> moves;
    SolveWheels(mValues, moves);
    if (moves.empty())
        return false;
    // The loop reads moves[j], so this count must not exceed the number of moves found.
    const int shown = WheelsHintArrowCount(moves.size());
    for (int j = 0; j < shown; ++j) {
        // Moves name wheels from 0, clip paths count arms from 1: move 0 is circled on arm 1.
        const int arm = moves[j] + 1;
        const float radius = WheelsHintArrowRadius(j);
        // The time passed grows with j (0, 1, 2), so the arrows come in the order of the turns.
        // The wheel is looked up when the step runs, because the scene or clip may be gone by
        // then. The handle is kept for EndHintArrows.
        mHintArrowSpawns.push_back(AddTrackedCommand(nsFunctionInfo::Transient([this, arm, radius] {
                              const std::shared_ptr<ClipBase> wheel =
                                  mWheelsScene ? mWheelsScene->GetClip(WheelPath(arm)) : nullptr;
                              if (!wheel)
                                  return;
                              const MivoVector2 at = wheel->GetTranslationAbsolute();
                              SpawnHintArrow(at.x, at.y, radius);
                          }),
                          0.0f, static_cast<float>(j)));
    }
    PlaySound(Snd::SND_COMMON_HINT, 0, 1.0, false, 0.0f, false);
    return true;
}

// A radius of zero or less is refused because the spin rate below divides by it.
void TMinigameWheels2D::SpawnHintArrow(float x, float y, float radius)
{
    if (!mWheelsScene || !mWheelsScene->GetRoot() || radius <= 0.0f)
        return;
    const std::shared_ptr<PYX::pyxParticleSystem> system = SpawnParticles(kHintArrow, x + radius, y, false);
    const auto root = std::dynamic_pointer_cast<Clip>(mWheelsScene->GetRoot());
    if (!system || !root)
        return;
    // The clip carries the particles round the wheel, starting on its right; the clip draws them.
    const std::shared_ptr<Clip> clip =
        root->AddChildWithContentPtr(std::make_shared<TParticleControler>(system, false), std::string());
    if (!clip)
        return;
    // Held weakly: the scene's root owns the arrow, and an entry whose clip has already gone is
    // skipped later.
    mHintArrows.push_back(clip);
    clip->SetTranslationAbsolute(x + radius, y);
    auto walker = std::make_shared<PathWalker>(clip);
    walker->AddCirclePath(CirclePath(radius, 180.0f, kArrowTurns * 360.0f, kArrowSpeed));
    // Read after the path is added, since it times both the spin and the removal of the clip.
    const float duration = walker->GetDuration();
    PathWalker::Start(walker, mCommands, 0.0f);
    // Turning with its motion.
    StartRotation(clip, -(kArrowSpeed / radius) * 180.0f / 3.1415927f, duration, 0.0f, false);
    // Weak copies keep the waiting step from holding the scene or an arrow that was removed
    // earlier.
    const std::weak_ptr<Clip> weakRoot = root;
    const std::weak_ptr<Clip> weakClip = clip;
    Later(duration, [weakRoot, weakClip] {
        if (const auto parent = weakRoot.lock())
            parent->RemoveChildPtr(weakClip.lock());
    });
}

// Both halves are needed: with only the visible clips removed, a step still waiting would add an
// arrow after the stage has moved on. The lists end empty, so a second call finds nothing to do.
void TMinigameWheels2D::EndHintArrows()
{
    for (const std::weak_ptr<TCommand>& spawn : mHintArrowSpawns)
        if (const CommandPtr command = spawn.lock())
            CancelTrackedCommand(command);
    mHintArrowSpawns.clear();
    const auto root = mWheelsScene ? std::dynamic_pointer_cast<Clip>(mWheelsScene->GetRoot()) : nullptr;
    for (const std::weak_ptr<Clip>& arrow : mHintArrows)
        if (const std::shared_ptr<Clip> clip = arrow.lock(); clip && root)
            root->RemoveChildPtr(clip);
    mHintArrows.clear();
}

// ---------------------------------------------------------------- tutorial and timer

void TMinigameWheels2D::ShowTutorialStep(int step)
{
    // Checked at each step, but the entry is written only in step 3, so a lesson left halfway is
    // not counted as done.
    if (ProfileIsGameCompleted(kClassName))
        return;
    switch (step) {
    case 0:
        ShowTutorialLongMessage(WheelsTexts::kWheels2dTutLaunch.mId, [this] { ShowTutorialStep(1); });
        break;
    case 1:
        // The empty action is deliberate: step 2 is started by the zoom's callback, not by this
        // message.
        ShowTutorialModalMessage(WheelsTexts::kWheels2dTutMoveWheel.mId, Action());
        ZoomTutorialToObject(mWheelObjects.empty() ? nullptr : mWheelObjects.front(),
                             [this] { ShowTutorialStep(2); });
        break;
    case 2:
        ZoomTutorialToPoint(WheelsTexts::kWheels2dTutReset.mId, kResetPointX, kResetPointY,
                            [this] { ShowTutorialStep(3); });
        break;
    case 3:
        // Must come before OfferEndButton, which starts the timer only for a completed lesson.
        ProfileAddCompletedGame(kClassName);
        OfferEndButton();
        break;
    default:
        break;
    }
}

void TMinigameWheels2D::OfferEndButton()
{
    if (ProfileIsGameCompleted(kClassName) && mMenu)
        mMenu->StartTimer(3.0f, Action());
}

void TMinigameWheels2D::ShowTutorialLongMessage(const std::string& textId, const Action& done)
{
    ShowLongMessage(textId, done);
}

void TMinigameWheels2D::ShowTutorialModalMessage(const std::string& textId, const Action& done)
{
    ShowModalMessage(textId, done);
}

void TMinigameWheels2D::ZoomTutorialToObject(const std::shared_ptr<TWheelsObject>& object, const Action& done)
{
    if (object)
        ZoomToObject(object->GetButton(), done, kTutorialWheelText, kTutorialZoom);
}

void TMinigameWheels2D::ZoomTutorialToPoint(const std::string& textId, float x, float y, const Action& done)
{
    ZoomToPoint(textId, x, y, done, true, true);
}

} // namespace Mivo
