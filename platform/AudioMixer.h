// Software mixer behind our DirectSound and music stand-ins: PCM voices with volume in
// hundredths of a decibel, pan, playback frequency, loops and one-shots; streams mix themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Mivo::Platform {

// The PCM layout of a voice's samples: 8-bit unsigned or 16-bit signed, mono or stereo.
struct PcmFormat {
    int channels = 1;
    int bitsPerSample = 16;
    uint32_t sampleRate = 22050;

    int BlockAlign() const { return channels * bitsPerSample / 8; }
};

// Sample memory shared between a buffer and its duplicates.
struct SampleData {
    PcmFormat format;
    std::vector<uint8_t> bytes;
};

// Linear gain of a volume given in hundredths of a decibel; -10000 and below is silence.
float GainFromHundredthsDb(int32_t volume);

// One playing (or stopped) view of a block of samples.
class MixerVoice {
public:
    explicit MixerVoice(std::shared_ptr<SampleData> data);

    const std::shared_ptr<SampleData>& GetData() const { return mData; }

private:
    friend class AudioMixer;

    std::shared_ptr<SampleData> mData;
    double mPosition = 0.0;        // in sample frames
    uint32_t mFrequency = 0;       // playback rate; the format's rate until set
    int32_t mVolume = 0;           // hundredths of a decibel, 0 = unchanged
    int32_t mPan = 0;              // -10000 (left only) .. 10000 (right only)
    bool mPlaying = false;
    bool mLooping = false;
};

// A source that adds itself to the mix (a streamed song). Called on the audio
// thread with the mixer's lock held; it must not call back into the mixer.
class MixerStream {
public:
    virtual ~MixerStream() = default;
    // Adds the next frames (left, right, ...) at the mixer's output rate to out.
    virtual void MixInto(float* out, size_t frames, uint32_t outputRate) = 0;
};

// Mixes every registered voice and stream into an interleaved stereo stream. The audio
// thread calls Mix while the game thread changes voices, so all access goes
// through the mixer's lock.
class AudioMixer {
public:
    explicit AudioMixer(uint32_t outputRate = 44100);

    uint32_t GetOutputRate() const { return mOutputRate; }

    std::shared_ptr<MixerVoice> CreateVoice(std::shared_ptr<SampleData> data);
    void RemoveVoice(const std::shared_ptr<MixerVoice>& voice);

    // Streams are not owned: each removes itself before it goes; removal waits for a running mix.
    void AddStream(MixerStream* stream);
    void RemoveStream(MixerStream* stream);

    void Play(MixerVoice& voice, bool looping);
    void Stop(MixerVoice& voice);
    bool IsPlaying(const MixerVoice& voice) const;
    bool IsLooping(const MixerVoice& voice) const;
    // Positions are byte offsets into the voice's samples.
    void SetPosition(MixerVoice& voice, uint32_t byteOffset);
    uint32_t GetPosition(const MixerVoice& voice) const;
    void SetVolume(MixerVoice& voice, int32_t volume);
    int32_t GetVolume(const MixerVoice& voice) const;
    void SetPan(MixerVoice& voice, int32_t pan);
    int32_t GetPan(const MixerVoice& voice) const;
    // 0 restores the format's own rate.
    void SetFrequency(MixerVoice& voice, uint32_t frequency);
    uint32_t GetFrequency(const MixerVoice& voice) const;

    // Mixes the next frames into out (left, right, ...), values nominally in -1..1.
    void Mix(float* out, size_t frames);
    // The same, clipped to signed 16-bit samples.
    void MixS16(int16_t* out, size_t frames);

private:
    void MixVoice(MixerVoice& voice, float* out, size_t frames);

    uint32_t mOutputRate;
    mutable std::mutex mLock;
    std::vector<std::shared_ptr<MixerVoice>> mVoices;
    std::vector<MixerStream*> mStreams;
    std::vector<float> mScratch;
};

} // namespace Mivo::Platform
