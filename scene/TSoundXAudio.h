// TSoundXAudio: a clip content holding one sound instance for the scene's
// animation timelines.
#pragma once

#include "scene/ClipContent.h"

#include <memory>
#include <string>

namespace Mivo {

class SoundInstance;
class SoundManager;

class TSoundXAudio : public TClipContent {
public:
    // Looks the sound up through the resource manager and takes an instance of
    // it from the system's sound manager.
    explicit TSoundXAudio(const std::string& resourceId);
    // Takes an instance of the sound from the manager; the resource id is kept
    // only when an instance was obtained.
    TSoundXAudio(SoundManager* manager, int soundId, const std::string& resourceId);
    ~TSoundXAudio() override;

    TSoundXAudio& operator=(const TSoundXAudio&) = delete;

    // A new content sharing the same instance.
    TClipContent* Clone() const override;

    // Plays once and frees the channel when done.
    void Play();
    void SetVolume(float volume);
    // The timeline's stop: the instance stops and the playing flag clears.
    void Stop();
    // The timeline's replacement of the sound by resource id.
    void SetSound(const std::string& resourceId);
    void SetSound(SoundManager* manager, int soundId, const std::string& resourceId);

    const std::shared_ptr<SoundInstance>& GetInstance() const { return mInstance; }
    const std::string& GetResourceId() const { return mResourceId; }
    int GetPlaying() const { return mPlaying; }

private:
    TSoundXAudio(const TSoundXAudio& other) = default;
    void ReleaseInstance();

    std::shared_ptr<SoundInstance> mInstance;
    std::string mResourceId;
    int mPlaying = 0;
};

} // namespace Mivo
