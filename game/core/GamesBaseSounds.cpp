// GamesBase: sound effects by resource id, and the looping ones the scene keeps until it stops them.
#include "game/core/GamesBase.h"

#include "app/MivoAppBase.h"
#include "bindings/BoundCall.h"
#include "resources/ResourceManager.h"
#include "sound/SoundManager.h"

#include <cfloat>

namespace Mivo {

namespace {

// Volume taken off per sound update when a kept sound fades out.
constexpr float kStopFadeStep = 0.01f;

int SoundIdOf(const std::string& name)
{
    ResourceManager* resources = GetGlobalResourceManager();
    return resources != nullptr ? resources->GetSoundId(name) : -1;
}

MivoAppBase* AppOf(MivoAppBase* app)
{
    return app != nullptr ? app : GetMivoApp();
}

bool IsTimedStop(float stopAfter)
{
    return stopAfter > 0.0f && stopAfter < FLT_MAX;
}

// Fading lowers the volume on every sound update and releases the sound at 0; otherwise it goes at once (the
// application's release of a sample is the instance's own).
void StopInstance(const std::shared_ptr<SoundInstance>& instance, bool fade)
{
    if (fade)
        instance->SetFadeStep(kStopFadeStep);
    else
        instance->Release();
}

} // namespace

bool GamesBase::PlaySound(const std::string& name, int pan, double volume, bool looping, float stopAfter,
                          bool fadeOnStop)
{
    const int id = SoundIdOf(name);
    if (id == -1)
        return false;
    return PlaySoundId(id, pan, volume, looping, stopAfter, fadeOnStop);
}

void GamesBase::PlaySoundDelayed(float delay, const std::string& name, int pan, double volume, bool looping,
                                 float stopAfter, bool fadeOnStop)
{
    const int id = SoundIdOf(name);
    if (id >= 0)
        PlaySoundIdDelayed(delay, id, pan, volume, looping, stopAfter, fadeOnStop);
}

bool GamesBase::PlaySoundId(int soundId, int pan, double volume, bool looping, float stopAfter, bool fadeOnStop)
{
    MivoAppBase* app = AppOf(mApp);
    if (app == nullptr)
        return false;
    const std::shared_ptr<SoundInstance> instance =
        app->PlaySampleId(soundId, pan, static_cast<float>(volume), looping);
    if (!instance)
        return false;
    if (looping) {
        mKeptSounds.push_back(sKeptSound{instance, soundId});
        if (IsTimedStop(stopAfter)) {
            // Not a named call: a location saved before the stop loads without it, and the scene's leaving
            // stops the sound instead.
            const std::weak_ptr<SoundInstance> kept = instance;
            AddTrackedCommand(nsFunctionInfo::Transient([this, kept, fadeOnStop] {
                                  if (const std::shared_ptr<SoundInstance> playing = kept.lock())
                                      StopKeptSound(playing, fadeOnStop);
                              }),
                              0.0f, stopAfter);
        }
    }
    return true;
}

void GamesBase::PlaySoundIdDelayed(float delay, int soundId, int pan, double volume, bool looping, float stopAfter,
                                   bool fadeOnStop)
{
    // Through the virtual operation, so a scene's own sound handling is honoured. Not a named call, like the
    // timed stop.
    AddTrackedCommand(nsFunctionInfo::Transient([this, soundId, pan, volume, looping, stopAfter, fadeOnStop] {
                          PlaySoundId(soundId, pan, volume, looping, stopAfter, fadeOnStop);
                      }),
                      0.0f, delay);
}

int GamesBase::StopSound(const std::string& name, bool fade)
{
    if (mKeptSounds.empty())
        return 0;
    const int id = SoundIdOf(name);
    std::vector<sKeptSound> stopped;
    for (auto it = mKeptSounds.begin(); it != mKeptSounds.end();) {
        if (it->mSoundId == id) {
            stopped.push_back(*it);
            it = mKeptSounds.erase(it);
        } else {
            ++it;
        }
    }
    for (const sKeptSound& sound : stopped)
        StopInstance(sound.mInstance, fade);
    return static_cast<int>(mKeptSounds.size());
}

void GamesBase::StopKeptSound(const std::shared_ptr<SoundInstance>& instance, bool fade)
{
    // A sound already stopped by name or by the scene is not stopped twice.
    for (auto it = mKeptSounds.begin(); it != mKeptSounds.end(); ++it) {
        if (it->mInstance == instance) {
            mKeptSounds.erase(it);
            StopInstance(instance, fade);
            return;
        }
    }
}

void GamesBase::StopAllSounds(bool fade)
{
    std::vector<sKeptSound> kept;
    kept.swap(mKeptSounds);
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        StopInstance(it->mInstance, fade);
}

void GamesBase::ReleaseKeptSounds()
{
    std::vector<sKeptSound> kept;
    kept.swap(mKeptSounds);
    for (const sKeptSound& sound : kept)
        StopInstance(sound.mInstance, false);
}

} // namespace Mivo
