// TMemoBoard: the effects that set the board's rhythm: the spiralling lights that bring the gems of a stage, the
// glows under the gems, the sparkles on them, the bat and the spider.
#include "game/minigames/MemoBoard.h"

#include "base/Utils.h"
#include "bindings/BoundCall.h"
#include "game/frontend/AmbientEffects.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "scene/BouncingBody.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/ImageExRenderable.h"
#include "scene/ParticleContents.h"
#include "scene/Path.h"
#include "scene/PathWalker.h"
#include "scene/Scene.h"
#include "scene/TransformTree.h"
#include "scene/pyxParticleManager.h"
#include "scene/pyxParticleSystem.h"
#include "game/core/SoundIds.h"

#include <algorithm>

namespace Mivo {

namespace {

// The appear effect's half circles: radius, start angle, sweep, speed.
constexpr float kAppearArcs[6][4] = {{10, 180, 180, 300}, {20, 0, 180, 300}, {30, 180, 180, 300},
                                     {40, 0, 180, 300},   {50, 180, 180, 300}, {50, 0, 180, 300}};
// Taken with alternating signs, the diameters in kAppearArcs add up to 20 - 40 + 60 - 80 + 100 -
// 100 = -40, the same size as this offset, so changing a radius there calls for a look at this
// value too.
constexpr float kAppearStart = 40.0f;
// The spider's animation runs at 100 frames per second.
constexpr float kSpiderFrameTime = 0.01f;
// Without an animation the spider would come back every update.
constexpr float kSpiderMinWait = 10.0f;

// Image 3 gives "_root.Glow3". Callers append ".glow" to show or fade the light itself, while
// PlaceGlow moves the clip with the bare name.
std::string GlowName(int image)
{
    return "_root.Glow" + std::to_string(image);
}

} // namespace

// Starts one particle system per gem, sends its emitter along the half circles, and queues the
// gems, glows and sounds to follow when the effect has run its time.
void TMemoBoard::CrystalsAppear(const char* particleName)
{
    Scene* scene = mCurrentSubGame != nullptr ? mCurrentSubGame->mScene.get() : nullptr;
    const std::shared_ptr<ClipBase> root = scene != nullptr ? scene->GetClip("_root") : nullptr;
    // Holds the time of the last gem that got a system. If none did, it stays 0: the glows and the
    // jewel sound then come without a delay, and ShowGems is not queued here at all.
    float duration = 0.0f;
    for (int k = 0; k < mGemCount; ++k) {
        const MivoVector2 at = mGemBodies[static_cast<size_t>(k)]->GetPosition();
        const std::shared_ptr<PYX::pyxParticleSystem> system =
            SpawnParticles(particleName, at.x - kAppearStart, at.y, true);
        if (!system || !root)
            continue;
        const std::shared_ptr<Clip> emitter =
            root->AddChildWithContentPtr(std::make_shared<TParticleRenderable>(system), std::string());
        if (!emitter)
            continue;
        // The manager draws the system; the clip only carries its emitter along the spiral.
        emitter->SetContentPtr(std::make_shared<TParticleUpdatable>(system, false));
        emitter->SetTranslationAbsolute(at.x - kAppearStart, at.y);
        duration = system->GetTotalDuration();
        // The function keeps its own pointers to the root and the emitter, so both live until the
        // emitter is taken out of the scene.
        const CommandPtr remove = AddCommand(TCommand::Action(), 0.0f, duration, false);
        remove->AddFinishFunction(nsFunctionInfo::Transient([root, emitter] { root->RemoveChildPtr(emitter); }));
        const auto walker = std::make_shared<PathWalker>(emitter);
        for (const auto& arc : kAppearArcs)
            walker->AddCirclePath(CirclePath(arc[0], arc[1], arc[2], arc[3]));
        PathWalker::Start(walker, GetCommandManager(), 0.0f);
        // Queued once per gem: when the gems show, each gets the sparkle once per gem.
        const int count = mGemCount;
        // With four gems that all got a system, this is queued four times and asks for 16
        // sparkles. Repeating ShowGems does no harm, as it only sets the same flag again.
        const CommandPtr show = AddCommand(TCommand::Action(), 0.0f, duration, false);
        show->AddFinishFunction(nsFunctionInfo::Transient([this, count] {
            SpawnOnGems("PARTICLE_SIGN_SPARKLE2", count);
            ShowGems();
        }));
    }
    // Queued after the loop, so the glows come on once rather than once per gem.
    const CommandPtr glows = AddCommand(TCommand::Action(), 0.0f, duration, false);
    glows->AddFinishFunction(nsFunctionInfo::Transient([this] { ShowGlows(); }));
    PlaySound(Snd::SOUND_MEMO_STARS_FLYING);
    AddTrackedCommand(nsFunctionInfo::Transient([this] { PlaySound(Snd::SOUND_MEMO_JEWEL_SHOW); }), 0.0f, duration);
}

void TMemoBoard::ShowGems()
{
    for (int k = 0; k < mGemCount; ++k)
        if (const auto image =
                std::dynamic_pointer_cast<TImageExRenderable>(mGemTrees[static_cast<size_t>(k)]->GetRenderable()))
            image->mSetVisible(true);
}

// Takes the glows away with the gems. ShowGems does not bring them back, so whoever shows the gems
// must call ShowGlows as well.
void TMemoBoard::HideGems()
{
    for (int k = 0; k < mGemCount; ++k)
        if (const auto image =
                std::dynamic_pointer_cast<TImageExRenderable>(mGemTrees[static_cast<size_t>(k)]->GetRenderable()))
            image->mSetVisible(false);
    HideGlows();
}

void TMemoBoard::SpawnOnGems(const char* particleName, int n)
{
    const std::shared_ptr<PYX::pyxParticleManager> particles = GetParticleManager();
    if (!particles)
        return;
    // Both limits are needed: n may have been fixed when a command was queued, and the board may
    // hold fewer gems by the time it runs.
    for (int k = 0; k < n && k < mGemCount; ++k) {
        const MivoVector2 at = mGemBodies[static_cast<size_t>(k)]->GetPosition();
        particles->SpawnByName(particleName, at.x, at.y);
    }
}

// A glow belongs to a gem's image, not to its place in the row: if mGemImageOrder[2] is 5, gem 2
// lights "_root.Glow5.glow".
void TMemoBoard::ShowGlows()
{
    for (int k = 0; k < mGemCount; ++k) {
        const std::string glow = GlowName(mGemImageOrder[static_cast<size_t>(k)]) + ".glow";
        SetVisible(glow, true);
        StartFader(glow, 0.0f, true);
        PlaceGlow(k);
    }
}

// The commands are stopped before the faders are reset, so none of them can go on changing a glow
// that has just been hidden. The image order must still be the one the glows were shown with, or
// other glows get hidden.
void TMemoBoard::HideGlows()
{
    for (const CommandPtr& command : mGlowCommands)
        if (command)
            command->Stop();
    mGlowCommands.clear();
    for (int k = 0; k < mGemCount; ++k) {
        const std::string glow = GlowName(mGemImageOrder[static_cast<size_t>(k)]) + ".glow";
        SetFaderValue(glow, false, true);
        SetVisible(glow, false);
    }
}

void TMemoBoard::PlaceGlow(int k)
{
    if (k < 0 || k >= mGemCount)
        return;
    // Placed once: a gem that moves later leaves its glow behind (the fall hides the glows first).
    if (const std::shared_ptr<ClipBase> glow = SceneClip(GlowName(mGemImageOrder[static_cast<size_t>(k)])))
        glow->SetTranslation(mGemTrees[static_cast<size_t>(k)]->GetTranslation());
}

// Sparkles on one random gem, then queues itself again after 1 to 4 seconds. The queueing stands
// outside the gem check, so the loop goes on while the board is empty. A second call from
// elsewhere would start a second loop.
void TMemoBoard::SparkleLoop()
{
    if (mGemCount > 0) {
        const size_t k = static_cast<size_t>(RandInt(mGemCount));
        const std::shared_ptr<TTransformTree> gem = mGemTrees[k];
        const MivoVector2 at = gem->GetTranslation();
        if (const std::shared_ptr<PYX::pyxParticleManager> particles = GetParticleManager())
            if (const std::shared_ptr<PYX::pyxParticleSystem> sparkle =
                    particles->SpawnByName("PARTICLE_JEWEL_SPARKLE", at.x, at.y)) {
                // The emitter hangs on a node under the gem's own tree, so the sparkle follows a
                // gem that moves.
                const auto node = std::make_shared<TTransformTree>();
                node->SetSecondContent(std::make_shared<TParticleUpdatable>(sparkle, false));
                gem->AddChild(node);
                // A negative lifetime is raised to zero, so the command never gets a negative
                // delay.
                const CommandPtr remove =
                    AddCommand(TCommand::Action(), 0.0f, std::max(0.0f, sparkle->GetInfo().fLifetime), false);
                remove->AddFinishFunction(nsFunctionInfo::Transient([gem, node] { gem->RemoveChild(node); }));
            }
    }
    const CommandPtr again = AddCommand(TCommand::Action(), 0.0f, 1.0f + RandFloat(3.0f), false);
    again->AddFinishFunction(nsFunctionInfo::Transient([this] { SparkleLoop(); }));
}

// The next bat comes 3 to 13 seconds after the flight time that LaunchFlyingBat reports, so a long
// flight pushes it back.
void TMemoBoard::BatLoop()
{
    float flight = 0.0f;
    LaunchFlyingBat(this, "IMAGE_NETOPEREK", Snd::SND_COMMON_NETOPEREK, &flight, SceneClip("_root.FlyingBat"));
    const CommandPtr again = AddCommand(TCommand::Action(), 0.0f, RandFloat(10.0f) + flight + 3.0f, false);
    again->AddFinishFunction(nsFunctionInfo::Transient([this] { BatLoop(); }));
}

void TMemoBoard::CreateSpider()
{
    const std::shared_ptr<ClipBase> place = SceneClip("_root.Spider1");
    if (!place)
        return;
    mSpiderClip = place->AddChildWithContent(nullptr, "SpiderImage");
    if (!mSpiderClip)
        return;
    float width = 0.0f;
    if (ResourceManager* resources = GetGlobalResourceManager())
        if (Image* image = resources->GetImage("IMAGE_SPIDER"))
            width = image->GetOriginalWidth();
    // Half the image width is taken off: a spider 200 wide is moved by 924. Without the image the
    // width stays 0 and the clip is moved by the full 1024.
    mSpiderClip->TranslateBy(MivoVector2(1024.0f - width / 2.0f, 355.0f));
    const CommandPtr first = AddCommand(TCommand::Action(), 0.0f, 10.0f + RandFloat(10.0f), false);
    first->AddFinishFunction(nsFunctionInfo::Transient([this] { SpiderLoop(); }));
}

// Gives the clip a new renderable on each round, so the animation starts afresh, and clears it
// when the frames have run.
void TMemoBoard::SpiderLoop()
{
    if (!mSpiderClip)
        return;
    const auto spider = std::make_shared<TImageExRenderable>("IMAGE_SPIDER");
    mSpiderClip->SetContentPtr(spider);
    const int frames = spider->GetFrameCount();
    const float length = frames > 1 ? static_cast<float>(frames) * kSpiderFrameTime : 0.0f;
    spider->Play();
    // The clip is captured by itself, so the clearing reaches this very clip even if mSpiderClip
    // is changed meanwhile.
    const std::shared_ptr<Clip> clip = mSpiderClip;
    const CommandPtr away = AddCommand(TCommand::Action(), 0.0f, length, false);
    away->AddFinishFunction(nsFunctionInfo::Transient([clip] { clip->SetContent(nullptr); }));
    // 50 frames last 0.5 seconds, so the next round starts after 4 to 6.5 seconds. At eight
    // lengths or more, the wait always outlasts the clearing above.
    const float wait = length > 0.0f ? 8.0f * length + RandFloat(5.0f * length) : kSpiderMinWait;
    const CommandPtr again = AddCommand(TCommand::Action(), 0.0f, wait, false);
    again->AddFinishFunction(nsFunctionInfo::Transient([this] { SpiderLoop(); }));
}

} // namespace Mivo
