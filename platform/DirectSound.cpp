// Our stand-in for DirectSound: buffers are voices of a software mixer that an
// SDL audio device plays.
#include "platform/DirectSound.h"

#include "platform/AudioDevice.h"
#include "platform/AudioMixer.h"
#include "platform/LibraryTable.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <vector>

namespace Mivo::Platform {

namespace {

constexpr uint32_t DSBLOCK_ENTIREBUFFER = 0x2;

// One voice of the shared mixer, plus the flags the buffer was made with. Each playback call turns
// into a mixer call on that voice, while Lock, GetCaps and GetFormat work on the voice's
// SampleData. Duplicates point at the same SampleData, so bytes written through one buffer are
// what the others play too.
class SoftSoundBuffer final : public IDirectSoundBuffer {
public:
    SoftSoundBuffer(std::shared_ptr<AudioMixer> mixer, std::shared_ptr<SampleData> data, uint32_t flags)
        : mMixer(std::move(mixer)), mFlags(flags)
    {
        // The parameter has already been moved from, so the voice has to come from the member.
        mVoice = mMixer->CreateVoice(std::move(data));
    }

    uint32_t AddRef() override { return ++mRefs; }

    uint32_t Release() override
    {
        // The count is copied to a local because the members are gone after the delete. The atomic
        // decrement lets exactly one caller see zero.
        uint32_t left = --mRefs;
        if (left == 0)
            delete this;
        return left;
    }

    HResult GetCaps(BufferCaps* caps) override
    {
        if (!caps)
            return DSERR_INVALIDPARAM;
        caps->flags = mFlags;
        caps->bufferBytes = static_cast<uint32_t>(Data().bytes.size());
        return DS_OK;
    }

    HResult GetFormat(WaveFormat* format) override
    {
        if (!format)
            return DSERR_INVALIDPARAM;
        const PcmFormat& f = Data().format;
        format->formatTag = WAVE_FORMAT_PCM;
        format->channels = static_cast<uint16_t>(f.channels);
        format->samplesPerSec = f.sampleRate;
        format->blockAlign = static_cast<uint16_t>(f.BlockAlign());
        // Worked out from the stored format rather than kept from the caller's: 44100 Hz with
        // 4-byte frames gives 176400.
        format->avgBytesPerSec = f.sampleRate * f.BlockAlign();
        format->bitsPerSample = static_cast<uint16_t>(f.bitsPerSample);
        return DS_OK;
    }

    HResult GetStatus(uint32_t* status) override
    {
        if (!status)
            return DSERR_INVALIDPARAM;
        *status = 0;
        if (mMixer->IsPlaying(*mVoice))
            *status |= DSBSTATUS_PLAYING;
        if (mMixer->IsLooping(*mVoice))
            *status |= DSBSTATUS_LOOPING;
        return DS_OK;
    }

    // Treats the samples as a ring and hands out pointers straight into them, without a copy. With
    // 1000 bytes, a lock of 300 at offset 900 gives 100 bytes at 900 as the first part and 200
    // bytes at the start as the second.
    HResult Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2,
                 uint32_t* bytes2, uint32_t flags) override
    {
        std::vector<uint8_t>& mem = Data().bytes;
        const uint32_t size = static_cast<uint32_t>(mem.size());
        if (!part1 || !bytes1)
            return DSERR_INVALIDPARAM;
        if (flags & DSBLOCK_ENTIREBUFFER) {
            offset = 0;
            bytes = size;
        }
        // Must come before the subtraction below, which would wrap round if offset were past size.
        // An empty buffer is refused here even when the entire buffer is asked for, since offset 0
        // is not below size 0.
        if (offset >= size || bytes == 0 || bytes > size)
            return DSERR_INVALIDPARAM;
        uint32_t first = std::min(bytes, size - offset);
        *part1 = mem.data() + offset;
        *bytes1 = first;
        uint32_t rest = bytes - first;
        if (rest > 0 && !part2)
            return DSERR_INVALIDPARAM;
        // Without a wrap the second part is null with 0 bytes, a pair that Unlock accepts.
        if (part2)
            *part2 = rest > 0 ? mem.data() : nullptr;
        if (bytes2)
            *bytes2 = rest;
        return DS_OK;
    }

    // Only checks that both parts lie within the samples. There is nothing to write back, because
    // the caller wrote into the sample memory itself.
    HResult Unlock(void* part1, uint32_t bytes1, void* part2, uint32_t bytes2) override
    {
        std::vector<uint8_t>& mem = Data().bytes;
        auto inside = [&](void* p, uint32_t n) {
            if (!p)
                return n == 0;
            auto* b = static_cast<uint8_t*>(p);
            return b >= mem.data() && b + n <= mem.data() + mem.size();
        };
        return inside(part1, bytes1) && inside(part2, bytes2) ? DS_OK : DSERR_INVALIDPARAM;
    }

    HResult Play(uint32_t, uint32_t, uint32_t flags) override
    {
        mMixer->Play(*mVoice, (flags & DSBPLAY_LOOPING) != 0);
        return DS_OK;
    }

    HResult Stop() override
    {
        mMixer->Stop(*mVoice);
        return DS_OK;
    }

    HResult SetCurrentPosition(uint32_t position) override
    {
        // A byte offset from 0 to size - 1; the size itself is already out of range.
        if (position >= Data().bytes.size())
            return DSERR_INVALIDPARAM;
        mMixer->SetPosition(*mVoice, position);
        return DS_OK;
    }

    HResult GetCurrentPosition(uint32_t* play, uint32_t* write) override
    {
        // Read once, so the play and write positions are equal. Either pointer may be null.
        uint32_t pos = mMixer->GetPosition(*mVoice);
        if (play)
            *play = pos;
        if (write)
            *write = pos;
        return DS_OK;
    }

    HResult SetVolume(int32_t volume) override
    {
        // The mixer's volume changes only when both checks pass; a refused call leaves the old
        // value in force.
        HResult hr = CheckControl(DSBCAPS_CTRLVOLUME, volume >= DSBVOLUME_MIN && volume <= DSBVOLUME_MAX);
        if (!Failed(hr))
            mMixer->SetVolume(*mVoice, volume);
        return hr;
    }

    HResult GetVolume(int32_t* volume) override { return Answer(volume, mMixer->GetVolume(*mVoice)); }

    HResult SetPan(int32_t pan) override
    {
        HResult hr = CheckControl(DSBCAPS_CTRLPAN, pan >= DSBPAN_LEFT && pan <= DSBPAN_RIGHT);
        if (!Failed(hr))
            mMixer->SetPan(*mVoice, pan);
        return hr;
    }

    HResult GetPan(int32_t* pan) override { return Answer(pan, mMixer->GetPan(*mVoice)); }

    HResult SetFrequency(uint32_t frequency) override
    {
        // 0 restores the buffer's own rate.
        HResult hr = CheckControl(DSBCAPS_CTRLFREQUENCY,
                                  frequency == 0 || (frequency >= DSBFREQUENCY_MIN && frequency <= DSBFREQUENCY_MAX));
        // 0 passes the range check and goes to the mixer unchanged.
        if (!Failed(hr))
            mMixer->SetFrequency(*mVoice, frequency);
        return hr;
    }

    HResult GetFrequency(uint32_t* frequency) override { return Answer(frequency, mMixer->GetFrequency(*mVoice)); }

    // The duplicate shares the samples and starts stopped at the start, with
    // the original's volume, pan and frequency.
    SoftSoundBuffer* Duplicate()
    {
        auto* copy = new (std::nothrow) SoftSoundBuffer(mMixer, mVoice->GetData(), mFlags);
        if (!copy)
            return nullptr;
        // Goes to the mixer directly: SetVolume, SetPan and SetFrequency on the copy would refuse
        // any control its flags lack.
        copy->mMixer->SetVolume(*copy->mVoice, mMixer->GetVolume(*mVoice));
        copy->mMixer->SetPan(*copy->mVoice, mMixer->GetPan(*mVoice));
        copy->mMixer->SetFrequency(*copy->mVoice, mMixer->GetFrequency(*mVoice));
        return copy;
    }

    // Lets DuplicateSoundBuffer tell whether a buffer belongs to its own mixer.
    const AudioMixer* GetMixer() const { return mMixer.get(); }

private:
    // Private, so a buffer ends only through Release. The samples live on for as long as a
    // duplicate's voice shares them.
    ~SoftSoundBuffer() override { mMixer->RemoveVoice(mVoice); }

    // A control works only when the buffer was created with its flag.
    HResult CheckControl(uint32_t flag, bool inRange) const
    {
        // The flag is tested first, so a buffer without the control answers DSERR_INVALIDCALL even
        // for a value out of range.
        if (!(mFlags & flag))
            return DSERR_INVALIDCALL;
        return inRange ? DS_OK : DSERR_INVALIDPARAM;
    }

    // T is deduced from both arguments, so a mixer getter must return exactly the type that out
    // points to, or the call does not compile.
    template <typename T>
    static HResult Answer(T* out, T value)
    {
        if (!out)
            return DSERR_INVALIDPARAM;
        *out = value;
        return DS_OK;
    }

    SampleData& Data() { return *mVoice->GetData(); }

    // Keeps the mixer alive after the SoftDirectSound that made the buffer is released. The audio
    // device is not held here.
    std::shared_ptr<AudioMixer> mMixer;
    std::shared_ptr<MixerVoice> mVoice;
    uint32_t mFlags;
    // Starts at 1: the creator owns the first reference and must release it.
    std::atomic<uint32_t> mRefs{1};
};

// Makes and duplicates buffers that all play on one mixer, and holds the audio device for as long
// as it lives itself.
class SoftDirectSound final : public IDirectSound {
public:
    SoftDirectSound(std::shared_ptr<AudioMixer> mixer, std::shared_ptr<AudioDevice> device)
        : mMixer(std::move(mixer)), mDevice(std::move(device))
    {
    }

    uint32_t AddRef() override { return ++mRefs; }

    uint32_t Release() override
    {
        uint32_t left = --mRefs;
        if (left == 0)
            delete this;
        return left;
    }

    HResult SetCooperativeLevel(void*, uint32_t level) override
    {
        // Normal (1) through write-primary (4); the mixer needs nothing from the window.
        return level >= 1 && level <= 4 ? DS_OK : DSERR_INVALIDPARAM;
    }

    HResult CreateSoundBuffer(const BufferDesc* desc, IDirectSoundBuffer** buffer, void* outer) override
    {
        if (!desc || !buffer || outer || !desc->format)
            return DSERR_INVALIDPARAM;
        *buffer = nullptr;
        if (desc->flags & DSBCAPS_PRIMARYBUFFER)
            return DSERR_INVALIDPARAM; // only secondary buffers are mixed here
        if (desc->bufferBytes < DSBSIZE_MIN || desc->bufferBytes > DSBSIZE_MAX)
            return DSERR_INVALIDPARAM;
        const WaveFormat& f = *desc->format;
        // The block align must agree with the other fields: 16-bit stereo needs 2 * 16 / 8 = 4,
        // 8-bit mono needs 1. The caller's avgBytesPerSec is not looked at.
        if (f.formatTag != WAVE_FORMAT_PCM || f.channels < 1 || f.channels > 2
            || (f.bitsPerSample != 8 && f.bitsPerSample != 16)
            || f.blockAlign != f.channels * f.bitsPerSample / 8
            || f.samplesPerSec < DSBFREQUENCY_MIN || f.samplesPerSec > DSBFREQUENCY_MAX)
            return DSERR_BADFORMAT;

        auto data = std::make_shared<SampleData>();
        data->format.channels = f.channels;
        data->format.bitsPerSample = f.bitsPerSample;
        data->format.sampleRate = f.samplesPerSec;
        try {
            // A new buffer is silent: 8-bit PCM is unsigned with its middle at 0x80, 16-bit is
            // signed around 0.
            data->bytes.assign(desc->bufferBytes, f.bitsPerSample == 8 ? 0x80 : 0);
        } catch (const std::bad_alloc&) {
            return DSERR_OUTOFMEMORY;
        }
        *buffer = new SoftSoundBuffer(mMixer, std::move(data), desc->flags);
        return DS_OK;
    }

    HResult DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate) override
    {
        if (!original || !duplicate)
            return DSERR_INVALIDPARAM;
        *duplicate = nullptr;
        auto* source = dynamic_cast<SoftSoundBuffer*>(original);
        // Refuses buffers of another implementation and those on a different mixer, since a
        // duplicate joins its source's mixer and not this object's.
        if (!source || source->GetMixer() != mMixer.get())
            return DSERR_INVALIDPARAM;
        SoftSoundBuffer* copy = source->Duplicate();
        if (!copy)
            return DSERR_OUTOFMEMORY;
        *duplicate = copy;
        return DS_OK;
    }

private:
    ~SoftDirectSound() override = default;

    std::shared_ptr<AudioMixer> mMixer;
    std::shared_ptr<AudioDevice> mDevice; // null when a test pulls the mixer itself
    std::atomic<uint32_t> mRefs{1};
};

} // namespace

HResult DirectSoundCreate(const void* guid, IDirectSound** out, void* outer)
{
    if (!out || outer)
        return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (guid)
        return DSERR_NODRIVER; // only the default device exists here
    // The music streams play through the same device and mixer.
    std::shared_ptr<AudioDevice> device = AudioDevice::Acquire();
    if (!device)
        return DSERR_NODRIVER;
    // Fetched before the call below: the order in which arguments are evaluated is not fixed, so
    // device could already be empty when asked for its mixer there.
    std::shared_ptr<AudioMixer> mixer = device->GetMixer();
    *out = new SoftDirectSound(std::move(mixer), std::move(device));
    return DS_OK;
}

// Skips the audio device altogether, so the caller has to pull the sound from the mixer.
HResult CreateDirectSoundOnMixer(std::shared_ptr<AudioMixer> mixer, IDirectSound** out)
{
    if (!mixer || !out)
        return DSERR_INVALIDPARAM;
    *out = new SoftDirectSound(std::move(mixer), nullptr);
    return DS_OK;
}

namespace {
// The cast drops the signature, so whoever looks the name up must cast it back to the type of
// DirectSoundCreate before calling it.
const LibraryRegistration gDirectSoundLibrary(
    "dsound.dll", {{"DirectSoundCreate", reinterpret_cast<EntryPoint>(&DirectSoundCreate)}});
}

} // namespace Mivo::Platform
