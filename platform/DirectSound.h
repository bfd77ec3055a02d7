// Our stand-in for the DirectSound calls the sound manager makes: a device
// object and secondary buffers, mixed in software and played through SDL.
// It is reached by name as "dsound.dll" / "DirectSoundCreate" in the library table.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/HResult.h"

namespace Mivo::Platform {

class AudioMixer;

constexpr HResult DS_OK = 0;
constexpr HResult DSERR_GENERIC = static_cast<HResult>(0x80004005u);
constexpr HResult DSERR_INVALIDPARAM = static_cast<HResult>(0x80070057u);
constexpr HResult DSERR_OUTOFMEMORY = static_cast<HResult>(0x8007000Eu);
constexpr HResult DSERR_INVALIDCALL = static_cast<HResult>(0x88780032u);
constexpr HResult DSERR_BADFORMAT = static_cast<HResult>(0x88780064u);
constexpr HResult DSERR_NODRIVER = static_cast<HResult>(0x88780078u);

// Buffer status bits.
constexpr uint32_t DSBSTATUS_PLAYING = 0x1;
constexpr uint32_t DSBSTATUS_BUFFERLOST = 0x2;
constexpr uint32_t DSBSTATUS_LOOPING = 0x4;

constexpr uint32_t DSBPLAY_LOOPING = 0x1;

// Buffer description flags.
constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 0x1;
constexpr uint32_t DSBCAPS_STATIC = 0x2;
constexpr uint32_t DSBCAPS_LOCSOFTWARE = 0x8;
constexpr uint32_t DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr uint32_t DSBCAPS_CTRLPAN = 0x40;
constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x80;
constexpr uint32_t DSBCAPS_GLOBALFOCUS = 0x8000;

constexpr uint32_t DSSCL_NORMAL = 1;

constexpr int32_t DSBVOLUME_MIN = -10000;
constexpr int32_t DSBVOLUME_MAX = 0;
constexpr int32_t DSBPAN_LEFT = -10000;
constexpr int32_t DSBPAN_RIGHT = 10000;
constexpr uint32_t DSBFREQUENCY_MIN = 100;
constexpr uint32_t DSBFREQUENCY_MAX = 100000;
constexpr uint32_t DSBSIZE_MIN = 4;
constexpr uint32_t DSBSIZE_MAX = 0x0FFFFFFF;

constexpr uint16_t WAVE_FORMAT_PCM = 1;

struct WaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

struct BufferDesc {
    uint32_t size = sizeof(BufferDesc);
    uint32_t flags = 0;
    uint32_t bufferBytes = 0;
    uint32_t reserved = 0;
    const WaveFormat* format = nullptr;
};

struct BufferCaps {
    uint32_t flags = 0;
    uint32_t bufferBytes = 0;
};

// A secondary buffer. Reference counted: Release drops one reference.
class IDirectSoundBuffer {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    virtual HResult GetCaps(BufferCaps* caps) = 0;
    virtual HResult GetFormat(WaveFormat* format) = 0;
    virtual HResult GetStatus(uint32_t* status) = 0;
    // Locks a region; the second part is used only when the region wraps past the end.
    virtual HResult Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1,
                         void** part2, uint32_t* bytes2, uint32_t flags) = 0;
    virtual HResult Unlock(void* part1, uint32_t bytes1, void* part2, uint32_t bytes2) = 0;
    virtual HResult Play(uint32_t reserved, uint32_t priority, uint32_t flags) = 0;
    virtual HResult Stop() = 0;
    virtual HResult SetCurrentPosition(uint32_t position) = 0;
    virtual HResult GetCurrentPosition(uint32_t* play, uint32_t* write) = 0;
    virtual HResult SetVolume(int32_t volume) = 0;
    virtual HResult GetVolume(int32_t* volume) = 0;
    virtual HResult SetPan(int32_t pan) = 0;
    virtual HResult GetPan(int32_t* pan) = 0;
    virtual HResult SetFrequency(uint32_t frequency) = 0;
    virtual HResult GetFrequency(uint32_t* frequency) = 0;

protected:
    virtual ~IDirectSoundBuffer() = default;
};

// The device object.
class IDirectSound {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    virtual HResult SetCooperativeLevel(void* window, uint32_t level) = 0;
    virtual HResult CreateSoundBuffer(const BufferDesc* desc, IDirectSoundBuffer** buffer, void* outer) = 0;
    virtual HResult DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate) = 0;

protected:
    virtual ~IDirectSound() = default;
};

// The library's entry point: opens the default audio device (guid must be null).
using DirectSoundCreateFunc = HResult (*)(const void* guid, IDirectSound** out, void* outer);
HResult DirectSoundCreate(const void* guid, IDirectSound** out, void* outer);

// A device object that mixes into the given mixer without opening an audio
// device (tests pull the mix themselves).
HResult CreateDirectSoundOnMixer(std::shared_ptr<AudioMixer> mixer, IDirectSound** out);

} // namespace Mivo::Platform
