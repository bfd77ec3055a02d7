// Software mixer behind our DirectSound and music stand-ins.
#include "platform/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace Mivo::Platform {

namespace {

constexpr int32_t kSilence = -10000;

// Scales one sample to -1..1. In 8-bit data 128 is the zero line, so 0 gives -1 and 192 gives 0.5.
// 16-bit samples are put together from little-endian bytes, which works for any host byte order
// and alignment.
float ReadSample(const uint8_t* frame, int bits, int channel)
{
    if (bits == 8)
        return (static_cast<int>(frame[channel]) - 128) / 128.0f;
    const uint8_t* p = frame + channel * 2;
    int16_t v = static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
    return v / 32768.0f;
}

} // namespace

float GainFromHundredthsDb(int32_t volume)
{
    if (volume <= kSilence)
        return 0.0f;
    if (volume >= 0)
        return 1.0f;
    // 2000 units are 20 dB, a factor of ten in amplitude: -2000 gives 0.1 and -600 about 0.5.
    return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

MixerVoice::MixerVoice(std::shared_ptr<SampleData> data) : mData(std::move(data)) {}

// MixVoice divides by the output rate, so zero is replaced.
AudioMixer::AudioMixer(uint32_t outputRate) : mOutputRate(outputRate ? outputRate : 44100) {}

std::shared_ptr<MixerVoice> AudioMixer::CreateVoice(std::shared_ptr<SampleData> data)
{
    auto voice = std::make_shared<MixerVoice>(std::move(data));
    std::lock_guard<std::mutex> guard(mLock);
    // The mixer shares ownership: a voice stays in the mix until RemoveVoice, even if the caller
    // drops its pointer.
    mVoices.push_back(voice);
    return voice;
}

void AudioMixer::RemoveVoice(const std::shared_ptr<MixerVoice>& voice)
{
    std::lock_guard<std::mutex> guard(mLock);
    mVoices.erase(std::remove(mVoices.begin(), mVoices.end(), voice), mVoices.end());
}

void AudioMixer::AddStream(MixerStream* stream)
{
    std::lock_guard<std::mutex> guard(mLock);
    mStreams.push_back(stream);
}

void AudioMixer::RemoveStream(MixerStream* stream)
{
    std::lock_guard<std::mutex> guard(mLock);
    // Once this returns, no mix can still be using the stream, so its owner may destroy it.
    mStreams.erase(std::remove(mStreams.begin(), mStreams.end(), stream), mStreams.end());
}

// The position is left alone, so a voice stopped midway resumes there; call SetPosition first to
// start from the beginning.
void AudioMixer::Play(MixerVoice& voice, bool looping)
{
    std::lock_guard<std::mutex> guard(mLock);
    voice.mPlaying = true;
    voice.mLooping = looping;
}

void AudioMixer::Stop(MixerVoice& voice)
{
    std::lock_guard<std::mutex> guard(mLock);
    voice.mPlaying = false;
}

bool AudioMixer::IsPlaying(const MixerVoice& voice) const
{
    std::lock_guard<std::mutex> guard(mLock);
    return voice.mPlaying;
}

bool AudioMixer::IsLooping(const MixerVoice& voice) const
{
    std::lock_guard<std::mutex> guard(mLock);
    return voice.mPlaying && voice.mLooping;
}

void AudioMixer::SetPosition(MixerVoice& voice, uint32_t byteOffset)
{
    std::lock_guard<std::mutex> guard(mLock);
    // At least 1, because the offset is divided by it.
    int align = std::max(1, voice.mData->format.BlockAlign());
    size_t frames = voice.mData->bytes.size() / align;
    // Rounds down to a whole frame: with 4-byte frames, offset 10 becomes frame 2. An offset past
    // the end lands on the last frame, and empty data gives 0.
    size_t frame = byteOffset / align;
    voice.mPosition = static_cast<double>(frames ? std::min(frame, frames - 1) : 0);
}

uint32_t AudioMixer::GetPosition(const MixerVoice& voice) const
{
    std::lock_guard<std::mutex> guard(mLock);
    int align = std::max(1, voice.mData->format.BlockAlign());
    // The fraction between two frames is dropped: position 2.75 with 4-byte frames reports 8.
    return static_cast<uint32_t>(std::floor(voice.mPosition)) * align;
}

void AudioMixer::SetVolume(MixerVoice& voice, int32_t volume)
{
    std::lock_guard<std::mutex> guard(mLock);
    voice.mVolume = volume;
}

int32_t AudioMixer::GetVolume(const MixerVoice& voice) const
{
    std::lock_guard<std::mutex> guard(mLock);
    return voice.mVolume;
}

void AudioMixer::SetPan(MixerVoice& voice, int32_t pan)
{
    std::lock_guard<std::mutex> guard(mLock);
    voice.mPan = pan;
}

int32_t AudioMixer::GetPan(const MixerVoice& voice) const
{
    std::lock_guard<std::mutex> guard(mLock);
    return voice.mPan;
}

void AudioMixer::SetFrequency(MixerVoice& voice, uint32_t frequency)
{
    std::lock_guard<std::mutex> guard(mLock);
    voice.mFrequency = frequency;
}

uint32_t AudioMixer::GetFrequency(const MixerVoice& voice) const
{
    std::lock_guard<std::mutex> guard(mLock);
    return voice.mFrequency ? voice.mFrequency : voice.mData->format.sampleRate;
}

void AudioMixer::Mix(float* out, size_t frames)
{
    // Voices and streams add to what is already in the buffer, so it must start at zero. Their sum
    // is not limited here and may go beyond -1..1.
    std::fill(out, out + frames * 2, 0.0f);
    std::lock_guard<std::mutex> guard(mLock);
    for (auto& voice : mVoices) {
        if (voice->mPlaying)
            MixVoice(*voice, out, frames);
    }
    for (MixerStream* stream : mStreams)
        stream->MixInto(out, frames, mOutputRate);
}

void AudioMixer::MixS16(int16_t* out, size_t frames)
{
    // The scratch buffer is used outside the lock, so only one thread at a time may call this.
    mScratch.resize(frames * 2);
    Mix(mScratch.data(), frames);
    for (size_t i = 0; i < frames * 2; ++i) {
        // Clamping comes before scaling, so a sum of 1.5 becomes 32767 instead of overflowing the
        // 16-bit range.
        float v = std::clamp(mScratch[i], -1.0f, 1.0f) * 32767.0f;
        out[i] = static_cast<int16_t>(std::lround(v));
    }
}

// Runs with mLock already held by Mix. The mutex is not recursive, so nothing in here may call the
// locking methods such as Stop.
void AudioMixer::MixVoice(MixerVoice& voice, float* out, size_t frames)
{
    const SampleData& data = *voice.mData;
    const int channels = data.format.channels;
    const int bits = data.format.bitsPerSample;
    const int align = data.format.BlockAlign();
    // Counts whole frames only; stray bytes at the end are never played.
    const size_t total = align > 0 ? data.bytes.size() / align : 0;
    if (total == 0 || (bits != 8 && bits != 16) || channels < 1 || channels > 2) {
        // A voice with no frames or an unsupported layout is stopped, so later mixes skip it.
        voice.mPlaying = false;
        return;
    }

    const float gain = GainFromHundredthsDb(voice.mVolume);
    // Pan attenuates only the opposite side, as DirectSound does.
    const float left = gain * (voice.mPan > 0 ? GainFromHundredthsDb(-voice.mPan) : 1.0f);
    // Both sides start from the volume's gain. A pan of 600 leaves the right at that gain and
    // halves the left, roughly; -600 does the reverse.
    const float right = gain * (voice.mPan < 0 ? GainFromHundredthsDb(voice.mPan) : 1.0f);
    const uint32_t rate = voice.mFrequency ? voice.mFrequency : data.format.sampleRate;
    // Source frames advanced per output frame: 22050 Hz data on a 44100 Hz output gives 0.5, so
    // each source frame spans two output frames.
    const double step = static_cast<double>(rate) / mOutputRate;
    const double end = static_cast<double>(total);
    const uint8_t* bytes = data.bytes.data();

    double pos = voice.mPosition;
    for (size_t f = 0; f < frames; ++f) {
        size_t i = static_cast<size_t>(pos);
        if (i >= total)
            i = total - 1;
        float frac = static_cast<float>(pos - static_cast<double>(i));
        // Interpolate towards the next frame; a loop continues into its start.
        size_t next = i + 1 < total ? i + 1 : (voice.mLooping ? 0 : i);
        const uint8_t* a = bytes + i * align;
        const uint8_t* b = bytes + next * align;
        float l0 = ReadSample(a, bits, 0), l1 = ReadSample(b, bits, 0);
        // Mono data feeds the same sample to both sides.
        float r0 = channels == 2 ? ReadSample(a, bits, 1) : l0;
        float r1 = channels == 2 ? ReadSample(b, bits, 1) : l1;
        // At position 2.25 the result is three quarters of frame 2 and one quarter of frame 3.
        out[f * 2] += (l0 + (l1 - l0) * frac) * left;
        out[f * 2 + 1] += (r0 + (r1 - r0) * frac) * right;

        pos += step;
        if (pos >= end) {
            if (voice.mLooping) {
                // Keeps the overshoot so the loop stays in time: with 10 frames, 10.5 continues at
                // 0.5. The remainder also copes with a step longer than the whole sample.
                pos = std::fmod(pos, end);
            } else {
                // A one-shot stops at its end and rewinds, ready to play again.
                voice.mPlaying = false;
                // The rest of the block keeps what the other voices have added.
                pos = 0.0;
                break;
            }
        }
    }
    // The fraction is stored too, so the next block continues exactly where this one ended.
    voice.mPosition = pos;
}

} // namespace Mivo::Platform
