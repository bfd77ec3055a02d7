// The sound-effect interfaces: SoundManager (numbered sound slots, channels,
// volumes) and SoundInstance (one playing copy of a sound).
#pragma once

#include "resources/ResourceLoaders.h"

#include <memory>
#include <string>

namespace Mivo {

class SoundInstance {
public:
    virtual ~SoundInstance() = default;

    virtual void Release() = 0;
    virtual void SetBaseVolume(float volume) = 0;
    virtual void SetBasePan(int pan) = 0;
    // Shifts the playback rate by the given number of semitones from the sound's own rate.
    virtual void AdjustPitch(float semitones) = 0;
    // 0..1.
    virtual void SetVolume(float volume) = 0;
    // In DirectSound pan units, -10000 (left) .. 10000 (right).
    virtual void SetPan(int pan) = 0;
    // Seconds.
    virtual float GetLength() = 0;
    virtual bool Play(bool looping, bool autoRelease) = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsReleased() = 0;
    virtual float GetVolume() = 0;
    // Applies one fade step (once per frame).
    virtual void UpdateFade(float dt) = 0;
    // Volume taken off per UpdateFade; the instance is released when it reaches 0.
    virtual void SetFadeStep(float step) = 0;
};

// The resource manager loads sound records into its slots.
class SoundManager : public ISoundLoader {
public:
    ~SoundManager() override = default;

    virtual bool Init() = 0;
    virtual bool IsInitialized() = 0;
    // The sound id of the name (loading it into a free slot when it is new), or -1.
    virtual int LoadSoundFile(const std::string& name) = 0;
    // Loads name + ".ogg", ".wav" or ".snd" into slot id.
    bool LoadSound(unsigned int id, const std::string& name) override = 0;
    void ReleaseSound(unsigned int id) override = 0;
    // The effects volume, clamped to 0..1.
    virtual void SetVolume(float volume) = 0;
    virtual bool SetBaseVolume(unsigned int id, float volume) = 0;
    virtual bool SetBasePan(unsigned int id, int pan) = 0;
    // A new instance of the sound in a free channel; empty when none is free or the slot is empty.
    virtual std::shared_ptr<SoundInstance> GetSoundInstance(unsigned int id) = 0;
    // Seconds; 0 for an empty slot.
    virtual float GetSoundLength(unsigned int id) = 0;
    virtual void ReleaseSounds() = 0;
    virtual void ReleaseChannels() = 0;
    virtual float GetMasterVolume() = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual void Update() = 0;
    virtual void StopAllSounds() = 0;
    int GetFreeSoundId() override = 0;
    virtual int GetNumSounds() = 0;
    virtual void SetMuted(bool muted) = 0;
    // Advances every channel's fade; once per frame.
    virtual void UpdateFades(float dt) = 0;
};

} // namespace Mivo
