// DSoundManager and DSoundInstance: sound effects over DirectSound (our
// platform stand-in, loaded by name as "dsound.dll").
#pragma once

#include "sound/SoundManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Mivo {

namespace Platform {
class IDirectSound;
class IDirectSoundBuffer;
}

class OSServices;

// Volume factor 0..1 to hundredths of a decibel, -10000 (silence) below -2000.
int VolumeToDirectSound(float volume);

// The factors every instance's volume is multiplied by; instances share them
// with their manager so that one kept after the manager is gone stays safe.
struct DSoundLevels {
    float mMasterVolume = 1.0f;
    float mEffectsVolume = 1.0f;
    float mMuteFactor = 1.0f;
};

class DSoundInstance : public SoundInstance {
public:
    DSoundInstance(std::shared_ptr<const DSoundLevels> levels, Platform::IDirectSound* directSound,
                   Platform::IDirectSoundBuffer* source);
    ~DSoundInstance() override;

    DSoundInstance(const DSoundInstance&) = delete;
    DSoundInstance& operator=(const DSoundInstance&) = delete;

    void Release() override;
    void SetBaseVolume(float volume) override;
    void SetBasePan(int pan) override;
    void AdjustPitch(float semitones) override;
    void SetVolume(float volume) override;
    void SetPan(int pan) override;
    float GetLength() override;
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    void Pause() override;
    bool IsPlaying() override;
    bool IsReleased() override;
    float GetVolume() override;
    void UpdateFade(float dt) override;
    void SetFadeStep(float step) override;

    // Sends the effective volume to the buffer.
    void RehupVolume();
    uint32_t GetBaseFrequency() const { return mBaseFrequency; }
    bool HasBuffer() const { return mBuffer != nullptr; }
    Platform::IDirectSoundBuffer* GetBuffer() const { return mBuffer; }
    // StopAllSounds keeps the flag across the stop, so the sweep still frees the channel.
    bool GetAutoRelease() const { return mAutoRelease; }
    void SetAutoRelease(bool autoRelease) { mAutoRelease = autoRelease; }

private:
    std::shared_ptr<const DSoundLevels> mLevels;
    Platform::IDirectSoundBuffer* mBuffer = nullptr;
    float mVolume = 1.0f;
    float mBaseVolume = 1.0f;
    int mPan = 0;
    int mBasePan = 0;
    uint32_t mBaseFrequency = 44100;
    float mFadeStep = 0.0f;
    bool mReleased = false;
    bool mAutoRelease = false;
    bool mHasPlayed = false;
    bool mPaused = false;
};

class DSoundManager : public SoundManager {
public:
    static constexpr int kMaxSounds = 256;
    static constexpr int kMaxChannels = 32;

    using TimeSource = std::function<uint32_t()>;
    // The game window (a platform window handle) the device cooperates with, asked for when it opens.
    using WindowQuery = std::function<void*()>;

    // The services give the tick count of the channel sweep; without them the system clock is used. The
    // platform's System gives the window query; without one the device cooperates with no window.
    explicit DSoundManager(std::shared_ptr<OSServices> services = nullptr, WindowQuery window = nullptr);
    ~DSoundManager() override;

    DSoundManager(const DSoundManager&) = delete;
    DSoundManager& operator=(const DSoundManager&) = delete;

    bool Init() override;
    bool IsInitialized() override;
    int LoadSoundFile(const std::string& name) override;
    bool LoadSound(unsigned int id, const std::string& name) override;
    void ReleaseSound(unsigned int id) override;
    void SetVolume(float volume) override;
    bool SetBaseVolume(unsigned int id, float volume) override;
    bool SetBasePan(unsigned int id, int pan) override;
    std::shared_ptr<SoundInstance> GetSoundInstance(unsigned int id) override;
    float GetSoundLength(unsigned int id) override;
    void ReleaseSounds() override;
    void ReleaseChannels() override;
    float GetMasterVolume() override;
    void SetMasterVolume(float volume) override;
    void Update() override;
    void StopAllSounds() override;
    int GetFreeSoundId() override;
    int GetNumSounds() override;
    void SetMuted(bool muted) override;
    void UpdateFades(float dt) override;

    // Replaces the tick count used by the channel sweep (tests); empty restores the default.
    void SetTimeSource(TimeSource source);
    float GetEffectsVolume() const { return mLevels->mEffectsVolume; }
    bool IsMuted() const { return mLevels->mMuteFactor == 0.0f; }
    // The name stored in a slot (empty for ids out of range).
    std::string GetSoundName(unsigned int id) const;
    uint32_t GetSoundSize(unsigned int id) const;
    // Why the last LoadSound refused a file it found ("name.wav: the sample rate ..."); empty when it loaded or
    // found none.
    const std::string& GetLoadError() const { return mLoadError; }

    // The last-write time of a disk file as 100-ns intervals since 1601, 0 when it does not open.
    static uint64_t GetSourceFileTime(const std::string& name);

private:
    struct SoundSlot {
        Platform::IDirectSoundBuffer* mBuffer = nullptr;
        std::string mName;
        uint32_t mSize = 0;
        float mBaseVolume = 1.0f;
        int mBasePan = 0;
    };

    int FindFreeChannel();
    void ApplyVolumes();
    void ReleaseDirectSound();
    uint32_t Now() const;

    // Creates the slot's buffer in the given PCM format and locks all of it.
    uint8_t* CreateLockedBuffer(unsigned int id, uint32_t channels, uint32_t rate, uint32_t bits, uint32_t size);
    bool UnlockBuffer(unsigned int id, uint8_t* data);
    void DropBuffer(unsigned int id);

    bool LoadOGGSound(unsigned int id, const std::string& fileName);
    bool LoadWAVSound(unsigned int id, const std::string& fileName);
    bool LoadAUSound(unsigned int id, const std::string& fileName);
    // Notes why a found file is refused (the first reason of a load counts); false.
    bool Refuse(const std::string& fileName, const std::string& why);

    std::shared_ptr<OSServices> mServices;
    WindowQuery mWindowQuery;
    TimeSource mTimeSource;
    SoundSlot mSounds[kMaxSounds];
    std::shared_ptr<DSoundInstance> mChannels[kMaxChannels];
    std::shared_ptr<DSoundLevels> mLevels;
    uint32_t mLastReleaseTick = 0;
    Platform::IDirectSound* mDirectSound = nullptr;
    const void* mLibrary = nullptr;
    std::string mLoadError;
};

} // namespace Mivo
