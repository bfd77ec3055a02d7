// DSoundInstance: one playing copy of a loaded sound, on its own duplicate
// of the slot's buffer, with volume, pan, pitch and fade of its own.
#include "sound/DSoundManager.h"

#include "platform/DirectSound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Mivo {

using namespace Platform;

int VolumeToDirectSound(float volume)
{
    // Both intermediate values are kept in single precision on purpose.
    const float scaled = 9.0f * volume + 1.0f;
    const float decades = std::log10(scaled);
    const double hundredths = (static_cast<double>(decades) - 1.0) * 2333.0;
    // NaN (a negative volume) and everything below the cut-off is silence.
    if (!(hundredths > -2001.0))
        return DSBVOLUME_MIN;
    if (hundredths > 1.0e6)
        return 1000000;
    return static_cast<int>(hundredths);
}

DSoundInstance::DSoundInstance(std::shared_ptr<const DSoundLevels> levels, IDirectSound* directSound,
                               IDirectSoundBuffer* source)
    : mLevels(std::move(levels))
{
    if (source) {
        uint32_t status = 0;
        if (Failed(source->GetStatus(&status)) || status == DSBSTATUS_BUFFERLOST)
            source = nullptr;
    }
    if (source && directSound) {
        if (Failed(directSound->DuplicateSoundBuffer(source, &mBuffer)))
            mBuffer = nullptr;
    }
    if (mBuffer) {
        uint32_t frequency = 0;
        if (!Failed(mBuffer->GetFrequency(&frequency)))
            mBaseFrequency = frequency;
    }
    RehupVolume();
}

DSoundInstance::~DSoundInstance()
{
    if (mBuffer)
        mBuffer->Release();
}

void DSoundInstance::RehupVolume()
{
    if (!mBuffer)
        return;
    const float v = mVolume * mBaseVolume * mLevels->mEffectsVolume * mLevels->mMasterVolume * mLevels->mMuteFactor;
    // The master and base volumes are not clamped: a product above 1 plays at full
    // volume rather than being refused by the buffer, which would keep the old level.
    mBuffer->SetVolume(std::min(VolumeToDirectSound(v), DSBVOLUME_MAX));
}

void DSoundInstance::Release()
{
    if (mReleased)
        return;
    Stop();
    mReleased = true;
}

void DSoundInstance::SetBaseVolume(float volume)
{
    mBaseVolume = volume;
    RehupVolume();
}

namespace {
// Pan values go to DirectSound unchanged; only the sum is kept inside 32 bits.
int32_t SumPan(int basePan, int pan)
{
    const int64_t sum = static_cast<int64_t>(basePan) + pan;
    if (sum > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}
} // namespace

void DSoundInstance::SetBasePan(int pan)
{
    mBasePan = pan;
    if (mBuffer)
        mBuffer->SetPan(SumPan(mBasePan, mPan));
}

void DSoundInstance::SetPan(int pan)
{
    mPan = pan;
    if (mBuffer)
        mBuffer->SetPan(SumPan(mBasePan, mPan));
}

void DSoundInstance::AdjustPitch(float semitones)
{
    if (!mBuffer)
        return;
    float frequency = static_cast<float>(mBaseFrequency) * std::pow(1.0594631f, semitones);
    if (!(frequency >= 100.0f))
        frequency = 100.0f;
    else if (frequency > 100000.0f)
        frequency = 100000.0f;
    mBuffer->SetFrequency(static_cast<uint32_t>(frequency));
}

void DSoundInstance::SetVolume(float volume)
{
    mVolume = volume > 0.0f ? (volume < 1.0f ? volume : 1.0f) : 0.0f;
    RehupVolume();
}

float DSoundInstance::GetLength()
{
    if (!mBuffer)
        return 0.0f;
    BufferCaps caps;
    WaveFormat format;
    if (Failed(mBuffer->GetCaps(&caps)) || Failed(mBuffer->GetFormat(&format)) || format.avgBytesPerSec == 0)
        return 0.0f;
    return static_cast<float>(caps.bufferBytes) / static_cast<float>(format.avgBytesPerSec);
}

bool DSoundInstance::Play(bool looping, bool autoRelease)
{
    mHasPlayed = true;
    mAutoRelease = autoRelease;
    mPaused = false;
    if (!mBuffer)
        return false;
    return !Failed(mBuffer->Play(0, 0, looping ? DSBPLAY_LOOPING : 0));
}

void DSoundInstance::Stop()
{
    if (mBuffer) {
        mBuffer->Stop();
        mBuffer->SetCurrentPosition(0);
    }
    mAutoRelease = false;
}

void DSoundInstance::Pause()
{
    if (mBuffer)
        mBuffer->Stop();
    mAutoRelease = false;
    mPaused = true;
}

bool DSoundInstance::IsPlaying()
{
    if (!mHasPlayed || !mBuffer)
        return false;
    uint32_t status = 0;
    if (Failed(mBuffer->GetStatus(&status)))
        return false;
    return (status & DSBSTATUS_PLAYING) != 0;
}

bool DSoundInstance::IsReleased()
{
    if (!mReleased && mAutoRelease && mHasPlayed && !mPaused && !IsPlaying())
        Release();
    return mReleased;
}

float DSoundInstance::GetVolume()
{
    return mVolume;
}

void DSoundInstance::UpdateFade(float)
{
    if (mFadeStep <= 0.0f)
        return;
    mVolume -= mFadeStep;
    if (mVolume <= 0.0f) {
        Release();
        mFadeStep = 0.0f;
    } else {
        RehupVolume();
    }
}

void DSoundInstance::SetFadeStep(float step)
{
    mFadeStep = step;
}

} // namespace Mivo
