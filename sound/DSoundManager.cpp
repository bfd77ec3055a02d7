// DSoundManager: 256 sound slots and 32 channels over DirectSound, which is
// loaded by name so that the game runs silent without it.
#include "sound/DSoundManager.h"

#include "base/OSServices.h"
#include "platform/AudioFileTime.h"
#include "platform/Clock.h"
#include "platform/DirectSound.h"
#include "platform/LibraryTable.h"

#include <cstdio>

namespace Mivo {

using namespace Platform;

// Opens nothing: the device comes with Init. The levels exist from here on, so volumes can be set
// before that.
DSoundManager::DSoundManager(std::shared_ptr<OSServices> services, WindowQuery window)
    : mServices(std::move(services)), mWindowQuery(std::move(window)), mLevels(std::make_shared<DSoundLevels>())
{
}

DSoundManager::~DSoundManager()
{
    ReleaseDirectSound();
}

// Goes from the users to the owner: first the channels with their duplicates, then the slots'
// buffers, then the device that made them. The early return makes a second call harmless, but it
// also leaves the channels alone when there was no device.
void DSoundManager::ReleaseDirectSound()
{
    if (!mDirectSound)
        return;
    ReleaseChannels();
    ReleaseSounds();
    mDirectSound->Release();
    mDirectSound = nullptr;
    mLibrary = nullptr;
}

// A source set by SetTimeSource comes first, then the services, then the system clock.
uint32_t DSoundManager::Now() const
{
    if (mTimeSource)
        return mTimeSource();
    if (mServices)
        return mServices->GetTimeMs();
    return SystemTimeMs();
}

void DSoundManager::SetTimeSource(TimeSource source)
{
    mTimeSource = std::move(source);
}

bool DSoundManager::Init()
{
    // A second Init starts over rather than leaking the first device.
    ReleaseDirectSound();
    // The levels are changed in place because instances share them. The mute factor is not reset,
    // so a muted manager stays muted through Init.
    mLevels->mMasterVolume = 1.0f;
    mLevels->mEffectsVolume = 1.0f;
    mDirectSound = nullptr;
    mLastReleaseTick = 0;
    mLibrary = LoadLibrary("dsound.dll");

    for (SoundSlot& slot : mSounds) {
        slot.mBuffer = nullptr;
        slot.mBaseVolume = 1.0f;
        slot.mBasePan = 0;
    }
    // Needed even after ReleaseDirectSound, which returns early without a device and so keeps the
    // silent instances of an earlier run.
    for (auto& channel : mChannels)
        channel.reset();

    // A missing library or entry point counts as success and means silent running; IsInitialized
    // tells the two apart. Only a device that refuses to be created or set up gives false.
    if (!mLibrary)
        return true;
    auto create = reinterpret_cast<DirectSoundCreateFunc>(GetProcAddress(mLibrary, "DirectSoundCreate"));
    if (!create)
        return true;
    if (Failed(create(nullptr, &mDirectSound, nullptr))) {
        mDirectSound = nullptr;
        return false;
    }
    void* window = mWindowQuery ? mWindowQuery() : nullptr;
    if (Failed(mDirectSound->SetCooperativeLevel(window, DSSCL_NORMAL)))
        return false;
    return true;
}

bool DSoundManager::IsInitialized()
{
    return mDirectSound != nullptr;
}

int DSoundManager::LoadSoundFile(const std::string& name)
{
    for (int i = 0; i < kMaxSounds; ++i) {
        if (mSounds[i].mName == name)
            return i;
    }
    // Counts down from 255 while GetFreeSoundId counts up from 0, which keeps slots picked here
    // away from low ids for as long as possible. The first file in an empty table gets 255.
    for (int i = kMaxSounds - 1; i >= 0; --i) {
        if (!mSounds[i].mBuffer)
            return LoadSound(i, name) ? i : -1;
    }
    return -1;
}

bool DSoundManager::LoadSound(unsigned int id, const std::string& name)
{
    mLoadError.clear();
    if (id >= kMaxSounds)
        return false;
    ReleaseSound(id);
    // In silent mode a load succeeds without looking for the file, and the slot stays empty.
    if (!mDirectSound)
        return true;
    mSounds[id].mName = name;
    // The first format that loads wins, and the later ones are not tried.
    if (LoadOGGSound(id, name + ".ogg") || LoadWAVSound(id, name + ".wav") || LoadAUSound(id, name + ".snd")) {
        // A refused .ogg may have left its reason before the .wav loaded.
        mLoadError.clear();
        return true;
    }
    // The game goes on without the sound; the reason is for whoever looks at the data.
    if (!mLoadError.empty())
        std::fprintf(stderr, "Sound not loaded: %s\n", mLoadError.c_str());
    return false;
}

void DSoundManager::ReleaseSound(unsigned int id)
{
    if (id >= kMaxSounds || !mSounds[id].mBuffer)
        return;
    DropBuffer(id);
    mSounds[id].mName.clear();
}

// Keeps the name, because CreateLockedBuffer also calls this, and LoadSound stores the name before
// it runs the loaders.
void DSoundManager::DropBuffer(unsigned int id)
{
    SoundSlot& slot = mSounds[id];
    if (slot.mBuffer)
        slot.mBuffer->Release();
    slot.mBuffer = nullptr;
    slot.mSize = 0;
}

// Instances read the shared levels only in RehupVolume, so every change of a level must be
// followed by this call to be heard. Instances that no longer sit in a channel are not reached.
void DSoundManager::ApplyVolumes()
{
    for (auto& channel : mChannels) {
        if (channel)
            channel->RehupVolume();
    }
}

void DSoundManager::SetVolume(float volume)
{
    if (volume < 0.0f)
        volume = 0.0f;
    else if (volume > 1.0f)
        volume = 1.0f;
    mLevels->mEffectsVolume = volume;
    ApplyVolumes();
}

// Stored for later: GetSoundInstance copies the value into new instances, and those already handed
// out keep theirs. SetBasePan works the same way.
bool DSoundManager::SetBaseVolume(unsigned int id, float volume)
{
    if (id >= kMaxSounds)
        return false;
    mSounds[id].mBaseVolume = volume;
    return true;
}

bool DSoundManager::SetBasePan(unsigned int id, int pan)
{
    if (id >= kMaxSounds)
        return false;
    mSounds[id].mBasePan = pan;
    return true;
}

int DSoundManager::FindFreeChannel()
{
    const uint32_t now = Now();
    // The unsigned difference survives the wrap of the tick count: from 0xFFFFFF00 to 0x00000400
    // it is 0x500, or 1280 ms, and the sweep runs.
    if (now - mLastReleaseTick > 1000) {
        for (auto& channel : mChannels) {
            // IsReleased does more than ask: it also releases an auto-release instance that has
            // finished playing.
            if (channel && channel->IsReleased())
                channel.reset();
        }
        mLastReleaseTick = now;
    }
    for (int i = 0; i < kMaxChannels; ++i) {
        if (!mChannels[i])
            return i;
    }
    // All channels are taken here, so none is null. This catches instances that ended since the
    // last sweep; if there is none, the caller gets -1 and no playing sound is cut off.
    for (int i = 0; i < kMaxChannels; ++i) {
        if (mChannels[i]->IsReleased()) {
            mChannels[i].reset();
            return i;
        }
    }
    return -1;
}

std::shared_ptr<SoundInstance> DSoundManager::GetSoundInstance(unsigned int id)
{
    if (id >= kMaxSounds)
        return nullptr;
    const int channel = FindFreeChannel();
    if (channel < 0)
        return nullptr;
    const SoundSlot& slot = mSounds[id];
    std::shared_ptr<DSoundInstance> instance;
    if (mDirectSound) {
        if (!slot.mBuffer)
            return nullptr;
        instance = std::make_shared<DSoundInstance>(mLevels, mDirectSound, slot.mBuffer);
    } else {
        // Without a device the caller still gets a working object, only with no buffer: its Play
        // returns false, and it takes up a channel like any other.
        instance = std::make_shared<DSoundInstance>(mLevels, nullptr, nullptr);
    }
    mChannels[channel] = instance;
    // The constructor started from base values of 1 and 0; these calls send the slot's own to the
    // buffer.
    instance->SetBasePan(slot.mBasePan);
    instance->SetBaseVolume(slot.mBaseVolume);
    return instance;
}

float DSoundManager::GetSoundLength(unsigned int id)
{
    if (id >= kMaxSounds || !mSounds[id].mBuffer)
        return 0.0f;
    // A temporary instance does the sum and takes no channel. For example, 88200 bytes at 88200
    // bytes per second last 1 second.
    DSoundInstance instance(mLevels, mDirectSound, mSounds[id].mBuffer);
    return instance.GetLength();
}

void DSoundManager::ReleaseSounds()
{
    for (unsigned int id = 0; id < kMaxSounds; ++id)
        DropBuffer(id);
}

// Gives up only the manager's share. An instance the caller still holds lives on, but volume
// changes, fades and StopAllSounds no longer reach it.
void DSoundManager::ReleaseChannels()
{
    for (auto& channel : mChannels)
        channel.reset();
}

float DSoundManager::GetMasterVolume()
{
    return mLevels->mMasterVolume;
}

// Not clamped, unlike SetVolume; RehupVolume caps the final level instead.
void DSoundManager::SetMasterVolume(float volume)
{
    mLevels->mMasterVolume = volume;
    ApplyVolumes();
}

void DSoundManager::Update() {}

void DSoundManager::StopAllSounds()
{
    for (auto& channel : mChannels) {
        if (!channel)
            continue;
        // Stop clears the flag, and without it IsReleased would never free the channel by itself.
        // A paused instance already lost it in Pause and keeps its channel.
        const bool autoRelease = channel->GetAutoRelease();
        channel->Stop();
        channel->SetAutoRelease(autoRelease);
    }
}

// Reserves nothing: the same id comes back until a buffer is put in the slot.
int DSoundManager::GetFreeSoundId()
{
    for (int i = 0; i < kMaxSounds; ++i) {
        if (!mSounds[i].mBuffer)
            return i;
    }
    return -1;
}

int DSoundManager::GetNumSounds()
{
    int count = 0;
    for (const SoundSlot& slot : mSounds) {
        if (slot.mBuffer)
            ++count;
    }
    return count;
}

// Mute is a factor of its own, so the master and effects volumes come back unchanged afterwards.
void DSoundManager::SetMuted(bool muted)
{
    mLevels->mMuteFactor = muted ? 0.0f : 1.0f;
    ApplyVolumes();
}

// The instances ignore dt and take one step per call, so the call rate sets the speed: from volume
// 1 a step of 0.25 releases the sound on the fourth call.
void DSoundManager::UpdateFades(float dt)
{
    for (auto& channel : mChannels) {
        if (channel)
            channel->UpdateFade(dt);
    }
}

std::string DSoundManager::GetSoundName(unsigned int id) const
{
    return id < kMaxSounds ? mSounds[id].mName : std::string();
}

uint32_t DSoundManager::GetSoundSize(unsigned int id) const
{
    return id < kMaxSounds ? mSounds[id].mSize : 0;
}

uint64_t DSoundManager::GetSourceFileTime(const std::string& name)
{
    return GetFileWriteTime(name);
}

uint8_t* DSoundManager::CreateLockedBuffer(unsigned int id, uint32_t channels, uint32_t rate, uint32_t bits,
                                           uint32_t size)
{
    // Both values must fit the 16-bit fields of the format.
    if (!mDirectSound || channels < 1 || channels > 0xFFFF || bits > 0xFFFF)
        return nullptr;
    WaveFormat format;
    format.formatTag = WAVE_FORMAT_PCM;
    format.channels = static_cast<uint16_t>(channels);
    format.samplesPerSec = rate;
    // Stereo at 16 bits gives 4 bytes per frame, and at 44100 Hz 176400 bytes per second.
    format.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    format.avgBytesPerSec = format.blockAlign * rate;
    format.bitsPerSample = static_cast<uint16_t>(bits);

    BufferDesc desc;
    // The three control flags are what lets an instance change frequency, pan and volume. Global
    // focus keeps the sound audible when another window is in front.
    desc.flags = DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN
                 | DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS;
    desc.bufferBytes = size;
    desc.format = &format;

    IDirectSoundBuffer* buffer = nullptr;
    if (Failed(mDirectSound->CreateSoundBuffer(&desc, &buffer, nullptr)) || !buffer)
        return nullptr;
    void* data = nullptr;
    uint32_t locked = 0;
    // No second region is asked for, so the first must cover the whole buffer; a shorter one could
    // not take all the samples.
    if (Failed(buffer->Lock(0, size, &data, &locked, nullptr, nullptr, 0)) || locked < size) {
        buffer->Release();
        return nullptr;
    }
    // The old buffer goes only once the new one is locked, so a failure above leaves the slot as
    // it was. The caller fills the returned memory and then calls UnlockBuffer.
    DropBuffer(id);
    mSounds[id].mBuffer = buffer;
    mSounds[id].mSize = size;
    return static_cast<uint8_t*>(data);
}

// Takes the pointer CreateLockedBuffer returned and reports the whole stored size as written. The
// id is not checked here, so it must be in range.
bool DSoundManager::UnlockBuffer(unsigned int id, uint8_t* data)
{
    IDirectSoundBuffer* buffer = mSounds[id].mBuffer;
    return buffer && !Failed(buffer->Unlock(data, mSounds[id].mSize, nullptr, 0));
}

} // namespace Mivo
