// TSoundXAudio: a clip content holding one sound instance for the scene's
// animation timelines.
#include "scene/TSoundXAudio.h"

#include "base/System.h"
#include "resources/ResourceManager.h"
#include "sound/SoundManager.h"

namespace Mivo {

// Holds at most one sound instance and drives it as clip content. Both constructors end in the
// SetSound that takes a manager, which releases the old instance before asking for a new one. Play
// and Stop update the playing flag even when no instance is held.
TSoundXAudio::TSoundXAudio(const std::string& resourceId)
{
    SetSound(resourceId);
}

TSoundXAudio::TSoundXAudio(SoundManager* manager, int soundId, const std::string& resourceId)
{
    SetSound(manager, soundId, resourceId);
}

TSoundXAudio::~TSoundXAudio()
{
    ReleaseInstance();
}

void TSoundXAudio::ReleaseInstance()
{
    if (mInstance)
        mInstance->Release();
    mInstance.reset();
}

TClipContent* TSoundXAudio::Clone() const
{
    return new TSoundXAudio(*this);
}

void TSoundXAudio::Play()
{
    if (mInstance)
        mInstance->Play(false, true);
    mPlaying = 1;
}

void TSoundXAudio::SetVolume(float volume)
{
    if (mInstance)
        mInstance->SetVolume(volume);
}

void TSoundXAudio::Stop()
{
    if (mInstance)
        mInstance->Stop();
    mPlaying = 0;
}

void TSoundXAudio::SetSound(const std::string& resourceId)
{
    ResourceManager* resources = GetGlobalResourceManager();
    // Without a resource manager the id is -1, which the other SetSound turns down, leaving the
    // content empty.
    const int soundId = resources ? resources->GetSoundId(resourceId) : -1;
    SetSound(System::GetSoundManager().get(), soundId, resourceId);
}

void TSoundXAudio::SetSound(SoundManager* manager, int soundId, const std::string& resourceId)
{
    ReleaseInstance();
    // Cleared first so that a failed lookup leaves an empty id; ApplySound then sees a different
    // file name and tries again.
    mResourceId.clear();
    mPlaying = 0;
    if (manager && soundId >= 0)
        mInstance = manager->GetSoundInstance(static_cast<unsigned int>(soundId));
    if (mInstance)
        mResourceId = resourceId;
}

} // namespace Mivo
