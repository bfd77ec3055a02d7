// The flying bat and the jumping fish.
#include "game/frontend/AmbientEffects.h"

#include "app/MivoAppBase.h"
#include "base/Utils.h"
#include "bindings/BoundCall.h"
#include "game/core/GamesBase.h"
#include "graphics/Image.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/ImageExRenderable.h"
#include "scene/Path.h"
#include "scene/PathWalker.h"
#include "scene/Scene.h"
#include "game/core/SoundIds.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Mivo {

namespace {

// One fixed name per parent: LaunchFlyingBat removes the child of this name before it adds the
// next.
constexpr const char* kBatName = "BatTree";
constexpr float kBatSpeed = 1000.0f;
constexpr float kBatScale = 2.0f;
// Returned by LaunchJumpingFish when no jump was started.
constexpr float kNoFishDelay = 10.0f;
constexpr float kFishSpeed = 150.0f;
// The splash rings after the jump out and again after the jump in.
constexpr float kRoundDelays[] = {0.0f, 0.5f, 1.5f};

// One shared instance, built on first use, which SetAmbientRandom writes and the three Draw
// helpers read.
sAmbientRandom& Random()
{
    static sAmbientRandom random;
    return random;
}

// Each hook is optional by itself: an empty one falls back to the ordinary generator while the
// others stay in force.
int DrawInt(int n)
{
    return Random().mRandInt ? Random().mRandInt(n) : RandInt(n);
}

float DrawFloat(float max)
{
    return Random().mRandFloat ? Random().mRandFloat(max) : RandFloat(max);
}

int DrawRand()
{
    return Random().mRand ? Random().mRand() : std::rand();
}

// Builds the key of a numbered scene variable: "FishJumpPos_%d" with 2 gives "FishJumpPos_2".
// Longer results are cut to 63 characters.
std::string Numbered(const char* pattern, int n)
{
    char key[64];
    std::snprintf(key, sizeof(key), pattern, n);
    return key;
}

} // namespace

// Replaces all three hooks at once, so a hook left empty in the argument also drops the one set
// earlier.
void SetAmbientRandom(const sAmbientRandom& random)
{
    Random() = random;
}

// Flies a bat in a straight line at constant speed and removes it on arrival. The duration is
// written only when the launch succeeds, so after false the caller's value is unchanged.
bool LaunchFlyingBat(TGameBaseWidget* scene, const std::string& imageId, const std::string& soundId, float* duration,
                     const std::shared_ptr<ClipBase>& parent)
{
    if (!parent || imageId.empty() || scene == nullptr)
        return false;
    const auto bat = std::make_shared<TImageExRenderable>(imageId);
    parent->RemoveChild(kBatName);
    const std::shared_ptr<Clip> child = parent->AddChildWithContentPtr(bat, kBatName);
    if (!child)
        return false;

    MivoAppBase* app = scene->GetApp();
    const float width = app != nullptr ? static_cast<float>(app->GetWidth()) : 1024.0f;
    const float height = app != nullptr ? static_cast<float>(app->GetHeight()) : 768.0f;
    Image* image = bat->GetImage();
    const float w = image != nullptr ? image->GetOriginalWidth() : 0.0f;
    const float h = image != nullptr ? image->GetOriginalHeight() : 0.0f;
    // The start lies one unscaled image width left of x = 0, with a height drawn from a range of
    // two thirds of the screen, 512 for a height of 768.
    MivoVector2 start(-w, DrawFloat(2.0f * height / 3.0f));
    MivoVector2 end;
    // One outcome leaves past the right edge, the other past the top. For a width of 1024 the top
    // exit subtracts a draw of up to about 683 from 1024, which keeps it in the right two thirds.
    if (DrawInt(2) == 0)
        end = MivoVector2(width + w, DrawFloat(2.0f * height / 3.0f));
    else
        end = MivoVector2(width - DrawFloat(2.0f * width / 3.0f), -h);
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    const float distance = std::hypot(dx, dy);
    // An offset of 1200 by 500 gives a distance of 1300 and so a flight of 1.3 seconds.
    const float seconds = distance / kBatSpeed;

    child->SetScale(kBatScale);
    child->SetTranslation(start.x, start.y);
    // The offset is scaled to length kBatSpeed; the test avoids dividing by zero when start and
    // end coincide.
    const float vx = distance > 0.0f ? dx / distance * kBatSpeed : 0.0f;
    const float vy = distance > 0.0f ? dy / distance * kBatSpeed : 0.0f;
    const TGameBaseWidget::CommandPtr move = scene->StartMove(child, vx, vy, seconds, 0.0f, false);
    // Weak references let the finish function neither keep the clips alive nor touch ones already
    // gone.
    const std::weak_ptr<ClipBase> weakParent = parent;
    const std::weak_ptr<Clip> weakChild = child;
    if (move)
        move->AddFinishFunction(nsFunctionInfo::Transient([weakParent, weakChild] {
            const std::shared_ptr<ClipBase> owner = weakParent.lock();
            const std::shared_ptr<Clip> flown = weakChild.lock();
            // A newer bat may have taken the name already.
            if (owner && flown)
                owner->RemoveChildPtr(flown);
        }));
    if (app != nullptr)
        app->PlaySample(soundId, 0, 0.7f, false);
    if (duration != nullptr)
        *duration = seconds;
    bat->Play();
    return true;
}

// Starts one randomly chosen jump and returns the delay until the next. All later effects are
// timed from the walker's duration, so sound, splash, rotation and hiding agree on the moment of
// landing.
float LaunchJumpingFish(GamesBase* scene)
{
    Scene* current = scene != nullptr ? scene->GetScene() : nullptr;
    if (current == nullptr)
        return kNoFishDelay;
    int count = 0;
    current->GetIntVar("FishJumpCount", count, 0);
    const std::shared_ptr<ClipBase> fish = current->GetClip("_root.Fish");
    const std::shared_ptr<ClipBase> body = current->GetClip("_root.Fish.imClip");
    const std::shared_ptr<ClipBase> out = current->GetClip("_root.Fish.jumpOut");
    const std::shared_ptr<ClipBase> in = current->GetClip("_root.Fish.jumpIn");
    // A scene without the whole fish jumps nothing.
    if (count <= 0 || !fish || !body || !out || !in || body->GetChildren().empty())
        return kNoFishDelay;

    // Jumps are numbered from 1: with a count of 3, a draw of 7 picks jump 2 and reads the
    // variables ending in _2.
    const int jump = DrawRand() % count + 1;
    MivoVector2 place;
    bool left = false;
    float distance = 0.0f;
    current->GetVectorVar(Numbered("FishJumpPos_%d", jump), place, MivoVector2(100.0f, 100.0f));
    current->GetBoolVar(Numbered("FishJumpLeft_%d", jump), left, false);
    current->GetFloatVar(Numbered("FishJumpDist_%d", jump), distance, 0.0f);

    fish->SetTranslationAbsolute(place.x, place.y);
    // The previous walk moved the body, so it goes back to the fish's origin before the new path
    // starts.
    body->SetTranslation(0.0f, 0.0f);
    const std::shared_ptr<ClipBase> shape = body->GetChildren().front();
    shape->SetRotation(left ? -45.0f : 225.0f);
    out->SetTranslation(0.0f, 0.0f);
    // The landing point is relative to the fish, and a leftward jump negates the distance.
    in->SetTranslation(left ? -distance : distance, 0.0f);

    const MivoVector2 landing = in->GetTranslation();
    const float reach = std::hypot(landing.x, landing.y);
    const auto walker = std::make_shared<PathWalker>(std::weak_ptr<TTransform>(body));
    // The 0.6 factor ties the path to the jump's length: a distance of 200 passes 120.
    walker->AddCirclePath(CirclePath(landing.x, landing.y, 0.6f * reach, kFishSpeed, !left, true));
    const float seconds = walker->GetDuration();
    PathWalker::Start(walker, scene->GetCommandManager(), 0.0f);
    // The shape turns a quarter circle over the whole jump, from -45 to 45 degrees leftward or
    // from 225 to 135 rightward. A jump of 2 seconds turns at 45 degrees per second; a zero
    // duration skips the division.
    if (seconds > 0.0f)
        scene->StartRotation(shape, (left ? 90.0f : -90.0f) / seconds, seconds, 0.0f, false);

    scene->SetVisible("_root.Fish.imClip.im", true);
    // The steps live in the scene's own command manager and go with it; they act on the fish's scene even when
    // the player has gone on to another one in between.
    const std::weak_ptr<Scene> fishScene = current->GetShared();
    scene->AddCommand(nsFunctionInfo::Transient([scene, fishScene] {
                          scene->SetContentVisible("_root.Fish.imClip.im", fishScene, false);
                      }),
                      seconds);
    scene->FireParticles("_root.Fish.jumpOut.parSplash");
    // The name is captured by value because the command runs after this function has returned.
    const auto fireLater = [scene, fishScene](const std::string& name, float delay) {
        scene->AddCommand(nsFunctionInfo::Transient([scene, fishScene, name] { scene->FireSceneParticles(name, fishScene); }),
                          delay);
    };
    fireLater("_root.Fish.jumpIn.parSplash", seconds);
    bool rounds = true;
    current->GetBoolVar("FishShowRounds", rounds, true);
    if (rounds)
        for (int i = 0; i < 3; ++i) {
            // The ring with no delay fires at once at the jump out. For a jump of 2 seconds the
            // landing rings follow at 2, 2.5 and 3.5 seconds.
            const std::string ring = "parRounds" + std::to_string(i + 1);
            if (kRoundDelays[i] == 0.0f)
                scene->FireParticles("_root.Fish.jumpOut." + ring);
            else
                fireLater("_root.Fish.jumpOut." + ring, kRoundDelays[i]);
            fireLater("_root.Fish.jumpIn." + ring, seconds + kRoundDelays[i]);
        }
    scene->PlaySound(Snd::SND_COMMON_FISH_JUMP, 0, 1.0);
    scene->PlaySoundDelayed(seconds, Snd::SND_COMMON_FISH_JUMP_BACK, 0, 1.0);
    const std::weak_ptr<ClipBase> weakFish = fish;
    // Moves the fish away 1.6 seconds after landing, just after the last ring's start at 1.5, so
    // the rings are not shifted before they fire.
    scene->AddCommand(nsFunctionInfo::Transient([weakFish] {
                          if (const std::shared_ptr<ClipBase> away = weakFish.lock())
                              away->SetTranslationAbsolute(-100.0f, -100.0f);
                      }),
                      seconds + 1.6f);

    float next = 6.0f;
    current->GetFloatVar("FishJumpNextTime", next, 6.0f);
    // The draw is centred on the scene's value: with 6 and a draw of 1 the result is 4 seconds.
    return next + DrawFloat(6.0f) - 3.0f;
}

} // namespace Mivo
