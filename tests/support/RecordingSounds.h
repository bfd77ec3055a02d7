// RecordingSounds: a sound manager whose instances log what is asked of them ("play 3 looping", "pause 3",
// ...) into one shared log, with a settable number of free channels; SoundSystemScope installs it as the
// System's sound manager for the life of the scope.
#pragma once

#include "base/System.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace test {

class RecordingSoundInstance : public SoundInstance {
public:
    RecordingSoundInstance(unsigned id, std::vector<std::string>& log) : mId(id), mLog(log) {}

    void Release() override { mReleased = true; }
    void SetBaseVolume(float) override {}
    void SetBasePan(int) override {}
    void AdjustPitch(float) override {}
    // Kept, not logged: the volume a fade or a timeline leaves is read back.
    void SetVolume(float volume) override { mVolume = volume; }
    void SetPan(int) override {}
    float GetLength() override { return 1.0f; }
    bool Play(bool looping, bool autoRelease) override
    {
        mLog.push_back("play " + std::to_string(mId) + (looping ? " looping" : "") + (autoRelease ? "" : " kept"));
        return true;
    }
    void Stop() override { mLog.push_back("stop " + std::to_string(mId)); }
    void Pause() override { mLog.push_back("pause " + std::to_string(mId)); }
    bool IsPlaying() override { return false; }
    bool IsReleased() override { return mReleased; }
    float GetVolume() override { return mVolume; }
    void UpdateFade(float) override {}
    void SetFadeStep(float) override {}

    unsigned mId;
    bool mReleased = false;
    float mVolume = 1.0f;

private:
    std::vector<std::string>& mLog;
};

// Every slot loads; instances come while channels are free.
class RecordingSoundManager : public SoundManager {
public:
    bool Init() override { return true; }
    bool IsInitialized() override { return true; }
    int LoadSoundFile(const std::string&) override { return -1; }
    bool LoadSound(unsigned int id, const std::string& name) override
    {
        mLog.push_back("load " + std::to_string(id) + " " + name);
        mSlots.resize(std::max<size_t>(mSlots.size(), id + 1));
        mSlots[id] = name;
        return true;
    }
    void ReleaseSound(unsigned int) override {}
    void SetVolume(float) override {}
    bool SetBaseVolume(unsigned int, float) override { return true; }
    bool SetBasePan(unsigned int, int) override { return true; }
    std::shared_ptr<SoundInstance> GetSoundInstance(unsigned int id) override
    {
        if (mFreeChannels <= 0)
            return nullptr;
        --mFreeChannels;
        return std::make_shared<RecordingSoundInstance>(id, mLog);
    }
    float GetSoundLength(unsigned int) override { return 1.0f; }
    void ReleaseSounds() override {}
    void ReleaseChannels() override {}
    float GetMasterVolume() override { return 1.0f; }
    void SetMasterVolume(float) override {}
    void Update() override {}
    void StopAllSounds() override {}
    int GetFreeSoundId() override { return static_cast<int>(mSlots.size()); }
    int GetNumSounds() override { return static_cast<int>(mSlots.size()); }
    void SetMuted(bool) override {}
    void UpdateFades(float) override {}

    std::vector<std::string> mLog;
    // The name loaded into each slot.
    std::vector<std::string> mSlots;
    int mFreeChannels = 32;
};

class SoundSystemScope : public System {
public:
    explicit SoundSystemScope(std::shared_ptr<SoundManager> sounds)
    {
        mSound = std::move(sounds);
        mPrevious = System::GetInstance();
        System::SetInstance(this);
    }
    ~SoundSystemScope() override { System::SetInstance(mPrevious); }
    void InitPlatform() override {}

private:
    System* mPrevious;
};

} // namespace test
} // namespace Mivo
