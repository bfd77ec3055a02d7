// The audio output device: an SDL audio device fed by a software mixer.
#pragma once

#include <cstdint>
#include <memory>

namespace Mivo::Platform {

class AudioMixer;

class AudioDevice {
public:
    // Opens the default output device (whatever SDL_AUDIODRIVER selects) at
    // 44100 Hz stereo, pulling from the mixer; null when no device opens.
    static std::unique_ptr<AudioDevice> Open(std::shared_ptr<AudioMixer> mixer);
    ~AudioDevice();

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    const std::shared_ptr<AudioMixer>& GetMixer() const { return mMixer; }

private:
    AudioDevice(std::shared_ptr<AudioMixer> mixer, uint32_t deviceId);
    static void Callback(void* user, uint8_t* stream, int length);

    std::shared_ptr<AudioMixer> mMixer;
    uint32_t mDeviceId = 0;
};

} // namespace Mivo::Platform
