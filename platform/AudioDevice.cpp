// The shared audio output: an SDL audio device fed by a software mixer.
#include "platform/AudioDevice.h"

#include "platform/AudioMixer.h"

#include <SDL.h>

#include <mutex>

namespace Mivo::Platform {

namespace {

// Built on first use, so Acquire also works when called while another file's statics are being
// initialised.
std::mutex& SharedLock()
{
    static std::mutex lock;
    return lock;
}

// Not owning: the holders keep the device open.
std::weak_ptr<AudioDevice>& SharedDevice()
{
    static std::weak_ptr<AudioDevice> device;
    return device;
}

} // namespace

std::shared_ptr<AudioDevice> AudioDevice::Acquire()
{
    std::lock_guard<std::mutex> guard(SharedLock());
    // The lookup and the opening share one lock, so two first users cannot each open a device.
    if (std::shared_ptr<AudioDevice> open = SharedDevice().lock())
        return open;
    std::shared_ptr<AudioDevice> device = Open(std::make_shared<AudioMixer>(44100));
    // After a failed opening this stores null, and the next Acquire tries again.
    SharedDevice() = device;
    return device;
}

std::shared_ptr<AudioDevice> AudioDevice::Open(std::shared_ptr<AudioMixer> mixer)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;

    SDL_AudioSpec want{};
    want.freq = static_cast<int>(mixer->GetOutputRate());
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioDevice::Callback;
    want.userdata = mixer.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to the device's own format for us.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        // SDL counts subsystem initialisations, so each successful one needs its own quit.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::shared_ptr<AudioDevice> device(new AudioDevice(std::move(mixer), id));
    // SDL opens a device paused; the callback starts only here, once the new object holds the
    // mixer that userdata points to.
    SDL_PauseAudioDevice(id, 0);
    return device;
}

AudioDevice::AudioDevice(std::shared_ptr<AudioMixer> mixer, uint32_t deviceId)
    : mMixer(std::move(mixer)), mDeviceId(deviceId)
{
}

AudioDevice::~AudioDevice()
{
    // Closing ends the callbacks while mMixer is still alive, as members are destroyed after this
    // body.
    SDL_CloseAudioDevice(mDeviceId);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Callback(void* user, uint8_t* stream, int length)
{
    auto* mixer = static_cast<AudioMixer*>(user);
    // A stereo 16-bit frame takes 4 bytes, so a length of 4096 asks for 1024 frames.
    mixer->MixS16(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / 4);
}

} // namespace Mivo::Platform
