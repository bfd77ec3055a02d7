// The audio output of the process: one SDL audio device fed by one software mixer,
// shared by the sound effects and the music, opened by the first user and closed by the last.
#pragma once

#include <cstdint>
#include <memory>

namespace Mivo::Platform {

class AudioMixer;

class AudioDevice {
public:
    // The shared output: the open one, or a newly opened default device (whatever
    // SDL_AUDIODRIVER selects) at 44100 Hz stereo; null when no device opens.
    // The device closes when the last holder lets it go.
    static std::shared_ptr<AudioDevice> Acquire();
    ~AudioDevice();

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    const std::shared_ptr<AudioMixer>& GetMixer() const { return mMixer; }

private:
    AudioDevice(std::shared_ptr<AudioMixer> mixer, uint32_t deviceId);
    static std::shared_ptr<AudioDevice> Open(std::shared_ptr<AudioMixer> mixer);
    static void Callback(void* user, uint8_t* stream, int length);

    std::shared_ptr<AudioMixer> mMixer;
    uint32_t mDeviceId = 0;
};

} // namespace Mivo::Platform
