// MivoAppBase: settings, volumes and mute, sound effects, the string table and property files.
#include "app/MivoAppBase.h"

#include "app/PlayerSettings.h"
#include "base/IConfiguration.h"
#include "base/ICursorManager.h"
#include "base/PakInterface.h"
#include "base/System.h"
#include "base/Utils.h"
#include "resources/LookupMisses.h"
#include "resources/PropertiesParser.h"
#include "resources/ResourceManager.h"
#include "scene/Scene.h"
#include "sound/MusicInterface.h"
#include "sound/SoundManager.h"

#include <algorithm>

namespace Mivo {

namespace {

// Keeps the volumes, the mute counts, the string table and the tuning properties, and starts sound
// effects. ReadSettings only fills the volume and mute members; the sound and music players learn
// of a volume through the setters. Mute and Unmute change the count and then reapply the master
// volume, which is sent as zero while the count is positive. The sample calls end in one helper
// that configures a channel before playing it. System services may be absent, so each is checked
// before use.
int ClampPercent(int value) { return std::min(100, std::max(0, value)); }

// Takes a channel for the sound, sets what is given and starts it; every instance releases itself
// when it ends, so callers may drop it.
std::shared_ptr<SoundInstance> PlayOnFreeChannel(int number, const int* pan, const float* volume, bool looping) {
    std::shared_ptr<SoundManager> sound = System::GetSoundManager();
    // The negative check has to precede the cast below, which would turn -1 into a huge unsigned
    // number.
    if (!sound || number < 0)
        return nullptr;
    std::shared_ptr<SoundInstance> instance = sound->GetSoundInstance(static_cast<unsigned int>(number));
    if (instance) {
        // A null pan or volume leaves the instance's own setting alone. Both are applied before
        // Play so that the sound starts with them.
        if (pan != nullptr)
            instance->SetPan(*pan);
        if (volume != nullptr)
            instance->SetVolume(*volume);
        instance->Play(looping, true);
    }
    return instance;
}

} // namespace

void MivoAppBase::ReadSettings() {
    std::shared_ptr<IConfiguration> config = System::GetConfiguration();
    if (!config)
        return;
    int value = 0;
    // A hand-edited store must not give volumes outside the players' range or a negative mute count.
    config->GetInt(config->QualifyKey("MasterVolume"), &value, 100);
    // Stored as whole percent: 85 becomes 0.85, while 150 is clamped to 100 and gives 1.0.
    mMasterVolume = static_cast<float>(ClampPercent(value)) / 100.0f;
    config->GetInt(config->QualifyKey("MusicVolume"), &value, 100);
    mMusicVolume = static_cast<float>(ClampPercent(value)) / 100.0f;
    config->GetInt(config->QualifyKey("SfxVolume"), &value, 100);
    mSfxVolume = static_cast<float>(ClampPercent(value)) / 100.0f;
    config->GetInt(config->QualifyKey("Muted"), &value, 0);
    mMuteCount = std::max(0, value);
    config->GetInt(config->QualifyKey("CustomCursors"), &value, 1);
    if (std::shared_ptr<ICursorManager> cursors = System::GetCursorManager())
        cursors->SetCustomCursors(value != 0);
    // Saved at once, so the store holds 1 until WriteSettings puts it back to 0. A run that ends
    // without WriteSettings leaves the 1 behind.
    config->SetInt(config->QualifyKey("InProgress"), 1);
    config->Save();
}

void MivoAppBase::WriteSettings() {
    std::shared_ptr<IConfiguration> config = System::GetConfiguration();
    if (!config)
        return;
    // The cast drops the fraction: 0.856 is stored as 85 and comes back as 0.85.
    config->SetInt(config->QualifyKey("MasterVolume"), static_cast<int>(mMasterVolume * 100.0f));
    config->SetInt(config->QualifyKey("MusicVolume"), static_cast<int>(mMusicVolume * 100.0f));
    config->SetInt(config->QualifyKey("SfxVolume"), static_cast<int>(mSfxVolume * 100.0f));
    // Automatic mutes are left out, so quitting while one is active does not make the next start
    // silent. A count of 2 with 1 automatic stores 1; a count of 1 with 1 automatic stores 0.
    // Several manual mutes are also stored as 1.
    config->SetInt(config->QualifyKey("Muted"), mMuteCount - mAutoMuteCount > 0 ? 1 : 0);
    std::shared_ptr<ICursorManager> cursors = System::GetCursorManager();
    config->SetInt(config->QualifyKey("CustomCursors"), cursors && cursors->GetCustomCursors() ? 1 : 0);
    config->SetInt(config->QualifyKey("InProgress"), 0);
    config->Save();
}

// The member keeps the requested volume even while muted and only the players get zero. A volume
// set during a mute therefore takes effect at the last Unmute.
void MivoAppBase::SetMasterVolume(float volume) {
    mMasterVolume = volume;
    const float applied = mMuteCount >= 1 ? 0.0f : volume;
    if (std::shared_ptr<SoundManager> sound = System::GetSoundManager())
        sound->SetMasterVolume(applied);
    if (std::shared_ptr<MusicInterface> music = System::GetMusicInterface())
        music->SetMasterVolume(applied);
}

// Needs no look at the mute count, because muting works through the separate master factor.
void MivoAppBase::SetMusicVolume(float volume) {
    mMusicVolume = volume;
    if (std::shared_ptr<MusicInterface> music = System::GetMusicInterface())
        music->SetVolume(volume);
}

void MivoAppBase::SetSfxVolume(float volume) {
    mSfxVolume = volume;
    if (std::shared_ptr<SoundManager> sound = System::GetSoundManager())
        sound->SetVolume(volume);
}

// Mutes nest: each call needs its own Unmute. The count must rise before SetMasterVolume, which
// reads it to decide on zero.
void MivoAppBase::Mute(bool automatic) {
    ++mMuteCount;
    if (automatic)
        ++mAutoMuteCount;
    SetMasterVolume(mMasterVolume);
    if (std::shared_ptr<MusicInterface> music = System::GetMusicInterface())
        music->PauseAllMusic();
}

// Pass the same flag as the matching Mute; otherwise the difference of the two counts, which
// WriteSettings stores, no longer gives the manual mutes.
void MivoAppBase::Unmute(bool automatic) {
    // A surplus Unmute changes neither count, so the mute count cannot fall below zero here.
    if (mMuteCount > 0) {
        --mMuteCount;
        if (automatic)
            --mAutoMuteCount;
    }
    SetMasterVolume(mMasterVolume);
    if (std::shared_ptr<MusicInterface> music = System::GetMusicInterface())
        music->ResumeAllMusic();
}

// Goes through the setters so that the players hear the new volumes immediately. The master volume
// and the mute counts are not part of a profile and stay as they are.
void MivoAppBase::ApplyProfileSettings(const std::shared_ptr<IPlayerSettings>& profile) {
    if (!profile)
        return;
    SetMusicVolume(profile->GetMusicVolume());
    SetSfxVolume(profile->GetSoundVolume());
    if (std::shared_ptr<ICursorManager> cursors = System::GetCursorManager())
        cursors->SetCustomCursors(profile->IsCustomCursor());
}

std::shared_ptr<SoundInstance> MivoAppBase::PlaySampleId(int number, int pan, float volume, bool looping) {
    return PlayOnFreeChannel(number, &pan, &volume, looping);
}

// Passes null for the volume, so the instance keeps the one it has.
std::shared_ptr<SoundInstance> MivoAppBase::PlaySampleIdPan(int number, int pan, bool looping) {
    return PlayOnFreeChannel(number, &pan, nullptr, looping);
}

std::shared_ptr<SoundInstance> MivoAppBase::PlaySampleIdLooped(int number, bool looping) {
    return PlayOnFreeChannel(number, nullptr, nullptr, looping);
}

// Resolves the name to a number and drops the returned instance, so the caller cannot stop or
// adjust the sound afterwards. A negative number plays nothing.
void MivoAppBase::PlaySample(const std::string& id, int pan, float volume, bool looping) {
    ResourceManager* resources = GetGlobalResourceManager();
    if (resources != nullptr)
        PlaySampleId(resources->GetSoundId(id), pan, volume, looping);
}

void MivoAppBase::PlaySampleByName(const std::string& id) {
    ResourceManager* resources = GetGlobalResourceManager();
    if (resources != nullptr)
        PlaySampleIdLooped(resources->GetSoundId(id), false);
}

void MivoAppBase::ReleaseSample(SoundInstance* instance) {
    if (instance != nullptr)
        instance->Release();
}

// A second text for the same id replaces the first.
void MivoAppBase::AddString(const std::string& id, const std::wstring& text) { mStrings[id] = text; }

// On a miss, out still receives the id as text, so callers must go by the return value. An empty
// id is not reported as a miss.
bool MivoAppBase::GetString(const std::string& id, std::wstring& out) {
    if (FindString(id, out))
        return true;
    if (!id.empty())
        ReportLookupMiss(eLookupMiss::Text, id);
    return false;
}

// An empty id leaves out untouched, unlike an unknown one, which is copied into it.
bool MivoAppBase::FindString(const std::string& id, std::wstring& out) {
    if (id.empty())
        return false;
    auto found = mStrings.find(id);
    if (found != mStrings.end()) {
        out = found->second;
        return true;
    }
    out = StringToWString(id);
    return false;
}

// An unknown id comes back as its own text, which makes it visible on screen; an empty id gives
// empty text.
std::wstring MivoAppBase::GetString(const std::string& id) {
    std::wstring text;
    GetString(id, text);
    return text;
}

// The wide string argument selects the overload that returns bool. On a miss the id it wrote into
// text is discarded in favour of def.
std::wstring MivoAppBase::GetString(const std::string& id, const std::string& def) {
    std::wstring text;
    if (GetString(id, text))
        return text;
    return StringToWString(def);
}

// False only when a required file failed to load; for an optional one the caller cannot tell
// failure from success.
bool MivoAppBase::LoadProperties(const std::string& fileName, bool required) {
    PropertiesParser parser(this);
    const bool loaded = parser.LoadFile(fileName);
    return loaded || !required;
}

void MivoAppBase::LoadPropertiesScene(const std::string& name) {
    const std::string path = "properties/" + name + ".xml";
    // Opened only to see whether the file exists. If it is missing, the scene loaded before stays
    // in place and GetPropertyInt goes on answering from it.
    PakFile* file = PakFileOpen(path, "rb");
    if (file == nullptr)
        return;
    PakFileClose(file);
    mPropertiesScene = Scene::Create();
    mPropertiesScene->Load(path);
}

int MivoAppBase::GetPropertyInt(const std::string& name) {
    if (!mPropertiesScene)
        return 1;
    // Holds the answer for a missing name, and the same number is passed as the default. A
    // property whose real value is -66 cannot be told from a missing one.
    int value = -66;
    mPropertiesScene->GetIntVar(name, value, -66);
    return value;
}

} // namespace Mivo
