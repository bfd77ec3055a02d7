// TwoMatchingGame's effects: the pulsing glow of a selected element, the particle swoop over it, the flight of
// a correct pair into the stage's slot, the wobble of a wrong pair and the filling of a stage's slot.
#include "game/minigames/TwoMatchingGame.h"

#include "bindings/BoundCall.h"
#include "game/core/GamesBase.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "scene/Clip.h"
#include "scene/Fader.h"
#include "scene/FaderControler2.h"
#include "scene/ImageExRenderable.h"
#include "scene/ParticleContents.h"
#include "scene/Path.h"
#include "scene/PathWalker.h"
#include "scene/Scene.h"
#include "scene/pyxParticleSystem.h"
#include "game/core/SoundIds.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Mivo {

namespace {

// Plays the effects on the elements of a matching game as timed commands: a glow that pulses by
// restarting itself, particles, turns, scalings and a flight along a path. The commands outlive
// the calls that start them, so the glow, the swoop and the pausing of particles hold weak
// pointers and do nothing once their objects are gone. The flight and the filling both look up the
// current stage's slot, and go without it when it is missing. The functions that return a number
// give the seconds their animation takes, for the caller to wait.
const char* const kGlowImage = "IMAGE_MINIGAME_TWOMATCHING_GLOW1";
const char* const kCounterSupport = "IMAGE_MINIGAME_TWOMATCHING_STAGE_COUNTER_SUPPORT";
const char* const kSelectParticles = "PARTICLE_FIND_TWO_MATCH_ONE_TYPED";
const char* const kMatchParticles = "PARTICLE_FIND_TWO_MATCH_TWO_MATCHED";
const char* const kEndLevelSound = Snd::SOUND_MINIGAME_TWOMATCHING_END_LEVEL;

constexpr float kGlowFade = 2.0f;
// Slightly longer than the fade, so both faders have 0.05 s to arrive before the next cycle reads
// their values.
constexpr float kGlowPeriod = 2.05f;
constexpr float kSwell = 0.8f;
constexpr float kSwellRate = 0.5f;
constexpr float kFlight = 1.2f;
constexpr float kFlownScale = 0.5f;
// The swelling and the flight together, 0.8 + 1.2 seconds; it has to change along with either of
// them.
constexpr float kArrival = 2.0f;

// Used on a scale, where a negative value means a mirrored element. Zero gives 0.
float Sign(float value)
{
    return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
}

// One turn of the wobble. The delay counts from the start of the whole shake, not from the end of
// the step before.
struct sShakeStep {
    float mDelay;
    float mDuration;
    float mRate;
};

// The turns add up to nothing: the element ends where it started.
const sShakeStep kShake[] = {
    {0.0f, 0.05f, 300.0f}, {0.1f, 0.1f, -300.0f}, {0.2f, 0.1f, 300.0f},  {0.3f, 0.1f, -300.0f},
    {0.4f, 0.1f, 300.0f},  {0.5f, 0.1f, -300.0f}, {0.6f, 0.1f, 300.0f},  {0.7f, 0.05f, -300.0f},
};

} // namespace

// Lays two copies of the glow image behind the element, one invisible and one full, and lets
// GlowCycle swap them again and again. The clip's name is what Unhighlight removes it by.
void TwoMatchingGame::Highlight(Elem& elem)
{
    if (!elem.mClip)
        return;
    const std::shared_ptr<Clip> glow = elem.mClip->AddClone(Clip::CreateNamed("Glow"));
    if (!glow)
        return;
    // Behind the element's own picture, which would otherwise be covered.
    elem.mClip->SendToBack(glow);
    const auto first = std::make_shared<TImageExRenderable>(kGlowImage);
    const auto second = std::make_shared<TImageExRenderable>(kGlowImage);
    glow->AddChildWithContentPtr(first, "");
    glow->AddChildWithContentPtr(second, "");
    const std::shared_ptr<TFader> a = first->GetFader();
    const std::shared_ptr<TFader> b = second->GetFader();
    a->SetValue(0.0f);
    b->SetValue(1.0f);
    GlowCycle(a, b);
}

void TwoMatchingGame::GlowCycle(const std::weak_ptr<TFader>& a, const std::weak_ptr<TFader>& b)
{
    const std::shared_ptr<TFader> fa = a.lock();
    const std::shared_ptr<TFader> fb = b.lock();
    // The glow's clip is gone with its board: the cycle ends with it.
    if (!fa || !fb)
        return;
    // The list keeps only the cycle's running commands, however long the element stays selected.
    mGlowCommands.erase(std::remove_if(mGlowCommands.begin(), mGlowCommands.end(),
                                       [](const TCommandManager::CommandPtr& c) { return !c || c->IsFinished(); }),
                        mGlowCommands.end());
    // Both values are read before either fade starts, as each fader heads for the other's value:
    // (0, 1) goes to (1, 0) and back again.
    const float va = fa->GetValue();
    const float vb = fb->GetValue();
    mGlowCommands.push_back(cFaderControler2::StartTo(fa, Commands(), vb, kGlowFade, 0.0f));
    mGlowCommands.push_back(cFaderControler2::StartTo(fb, Commands(), va, kGlowFade, 0.0f));
    // The next cycle gets weak pointers, so the repetition does not keep the faders alive.
    mGlowCommands.push_back(
        Commands().AddCommand(nsFunctionInfo::Transient([this, a, b] { GlowCycle(a, b); }), 0.0f, kGlowPeriod, false));
}

void TwoMatchingGame::Unhighlight(Elem& elem)
{
    // Stops the running fades and the waiting cycle; without this the cycle could start once more
    // after the glow is taken away.
    for (const TCommandManager::CommandPtr& command : mGlowCommands)
        Commands().Remove(command);
    mGlowCommands.clear();
    if (elem.mClip)
        elem.mClip->RemoveChild("Glow");
}

void TwoMatchingGame::SpawnSelectParticles(const Elem& elem)
{
    const std::shared_ptr<Scene> scene = mOwner->GetOwnScene();
    const std::shared_ptr<ClipBase> board = scene ? scene->GetClip("_root.Board") : nullptr;
    const std::shared_ptr<PYX::pyxParticleSystem> system = GamesBase::LoadParticleSystem(kSelectParticles, 0.0f, 0.0f);
    if (!board || !system)
        return;
    const std::shared_ptr<Clip> clip =
        board->AddChildWithContentPtr(std::make_shared<TParticleControler>(system, false), "");
    if (!clip)
        return;
    // Starts 75 to the left; the two paths then go 150 right and 150 back. For an element at x =
    // 400 that is 325, 475 and 325 again, each way taking half the lifetime.
    clip->SetTranslation(elem.mX - 75.0f, elem.mY);
    // From the left of the element to its right and back, over the system's lifetime.
    const float half = system->GetInfo().fLifetime * 0.5f;
    const auto walker = std::make_shared<PathWalker>(clip);
    walker->AddCirclePath(CirclePath(CirclePath::kInTime, half, 150.0f, 0.0f, 90.0f, true, true));
    walker->AddCirclePath(CirclePath(CirclePath::kInTime, half, -150.0f, 0.0f, 90.0f, true, true));
    PathWalker::Start(walker, Commands(), 0.0f);
    const std::weak_ptr<ClipBase> weakBoard = board;
    const std::weak_ptr<Clip> weakClip = clip;
    // The particles' clip is taken off the board when the system has run its whole duration,
    // unless the board or the clip has gone before.
    Commands().AddCommand(nsFunctionInfo::Transient([weakBoard, weakClip] {
                              const std::shared_ptr<ClipBase> parent = weakBoard.lock();
                              const std::shared_ptr<Clip> child = weakClip.lock();
                              if (parent && child)
                                  parent->RemoveChildPtr(child);
                          }),
                          0.0f, system->GetTotalDuration(), false);
}

// Both elements swell, shrink back and then fly to the slot while they get smaller. Everything is
// started here at once with delays, so the order on screen comes from the delays and not from the
// order of the lines.
float TwoMatchingGame::PlayMatchAnimation(Elem& first, Elem& second)
{
    const std::shared_ptr<Clip> slot = FindSlot();
    Elem* pair[] = {&first, &second};
    // Both are brought to the front before any movement starts, so that they pass over the rest of
    // the board.
    for (Elem* elem : pair) {
        if (!elem->mClip)
            continue;
        if (const std::shared_ptr<ClipBase> parent = elem->mClip->GetParent())
            parent->BringToFront(elem->mClip);
    }
    for (Elem* elem : pair) {
        const std::shared_ptr<Clip>& clip = elem->mClip;
        if (!clip)
            continue;
        const float s = clip->GetScale().x;
        const float sign = Sign(s);
        // Swells by 0.4 and shrinks back during the first 1.6 s.
        mOwner->StartScale2(clip, sign * kSwellRate, kSwellRate, kSwell, 0.0f, true);
        mOwner->StartScale2(clip, -sign * kSwellRate, -kSwellRate, kSwell, kSwell, true);
        // A missing slot leaves the pair where it is.
        if (slot) {
            // Taken between absolute positions, since the slot and the element may have different
            // parents. For d = (300, 400) the distance is 500 and the radius 400.
            const MivoVector2 d = slot->GetTranslationAbsolute() - clip->GetTranslationAbsolute();
            const float radius = 0.8f * std::sqrt(d.x * d.x + d.y * d.y);
            const auto walker = std::make_shared<PathWalker>(clip);
            walker->AddCirclePath(CirclePath(CirclePath::kInTime, kFlight, d.x, d.y, radius, elem == &first, true));
            PathWalker::Start(walker, Commands(), kSwell);
        }
        // Shrinks to half size during the flight, a mirrored element staying mirrored.
        const float k = (std::fabs(s) - kFlownScale) / -kFlight;
        // At scale 1 the rate is (1 - 0.5) / -1.2, about -0.417 a second, which leaves 0.5 after
        // 1.2 s. At -1 the sign turns the rate round and the scale ends at -0.5.
        mOwner->StartScale2(clip, sign * k, k, kFlight, kSwell, true);
        AttachParticles(kMatchParticles, *elem, kSwell, kFlight);
    }
    return kArrival;
}

// With a delay it only schedules itself again with a delay of 0, so the particle system is loaded
// when it is needed.
void TwoMatchingGame::AttachParticles(const std::string& particleId, const Elem& elem, float delay, float duration)
{
    if (delay > 0.0f) {
        // A copy, because the caller's element may be gone when the command runs.
        const Elem copy = elem;
        Commands().AddCommand(nsFunctionInfo::Transient([this, particleId, copy, duration] {
                                  AttachParticles(particleId, copy, 0.0f, duration);
                              }),
                              0.0f, delay, false);
        return;
    }
    const std::shared_ptr<PYX::pyxParticleSystem> system = GamesBase::LoadParticleSystem(particleId, 0.0f, 0.0f);
    // Written as a negated comparison, so a duration that is not a number is refused along with an
    // endless one.
    if (!system || !elem.mClip || !(duration < FLT_MAX))
        return;
    elem.mClip->AddChildWithContentPtr(std::make_shared<TParticleControler>(system, false), "");
    // When the time is up the system is paused, while its content stays a child of the element's
    // clip.
    const std::weak_ptr<PYX::pyxParticleSystem> weak = system;
    Commands().AddCommand(nsFunctionInfo::Transient([weak] {
                              if (const std::shared_ptr<PYX::pyxParticleSystem> s = weak.lock())
                                  s->SetPaused(true);
                          }),
                          0.0f, duration, false);
}

float TwoMatchingGame::Shake(Elem& elem)
{
    // The turns are 15, then six of 30 with changing sign, then -15: the first swings out to one
    // side, the middle ones go from side to side, and the last returns to the middle.
    for (const sShakeStep& step : kShake)
        mOwner->StartRotation(elem.mClip, step.mRate, step.mDuration, step.mDelay, true);
    // The last step ends at 0.7 + 0.05 = 0.75 s, so the wobble is over by then.
    return 0.8f;
}

void TwoMatchingGame::ShakePair(Elem& first, Elem& second)
{
    Shake(first);
    Shake(second);
}

std::shared_ptr<Clip> TwoMatchingGame::FindSlot() const
{
    const std::shared_ptr<Scene> scene = mOwner->GetOwnScene();
    if (!scene)
        return nullptr;
    // Stages count from 0 and slots from 1: stage 0 uses Slot1. A clip that is missing or not a
    // Clip gives null, which the callers take as no slot.
    return std::dynamic_pointer_cast<Clip>(scene->GetClip("_root.Slot" + std::to_string(mCurrentStage + 1)));
}

// Builds a counter from the support image and the element's picture, and fades it in over 0.3 s.
void TwoMatchingGame::FillStageSlot(const Elem& elem, bool playSound)
{
    const std::shared_ptr<Clip> slot = FindSlot();
    if (slot) {
        const std::shared_ptr<Clip> counter = Clip::CreateNamed("");
        const auto fader = std::make_shared<TFader>(std::string());
        fader->SetValue(0.0f);
        cFaderControler2::Start(fader, Commands(), true, 0.3f, 0.0f);
        mSlotFaders.push_back(fader);
        counter->AddChildWithContentPtr(std::make_shared<TImageExRenderable>(kCounterSupport), "");
        // Unscaled and unturned, 5 units above the support's centre.
        if (const std::shared_ptr<Clip> picture =
                counter->AddChildWithContentPtr(std::make_shared<TImageExRenderable>(elem.mImage), "ElemImage"))
            picture->Translate(0.0f, -5.0f);
        counter->SetFader(fader);
        // Added last, when the counter already has its pictures and its fader.
        slot->AddClone(counter);
    }
    // Outside the slot's test, so the sound is heard even when there is no slot to fill.
    if (playSound)
        mOwner->PlaySound(kEndLevelSound);
}

} // namespace Mivo
