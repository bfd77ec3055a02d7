// PlayerProfile: values by key and their text forms, trophies, the current location and the end-of-game
// reset. Reading and writing the profile is in ProfileArchive.cpp.
#include "game/profile/PlayerProfile.h"

#include "base/IConfiguration.h"
#include "base/System.h"
#include "base/Utils.h"
#include "game/profile/ProfileAccess.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/Trophy.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace Mivo {

namespace {

std::vector<std::string>& LocationNames() {
    static std::vector<std::string> names;
    return names;
}

// The value's text as bytes, when every character is one; numbers are plain ASCII.
bool NarrowNumberText(const std::wstring& value, std::string& out) {
    out.clear();
    for (wchar_t c : value) {
        if (c <= 0 || c > 0x7F)
            return false;
        out += static_cast<char>(c);
    }
    return !out.empty();
}

// The whole text as a number; from_chars needs no locale.
template <class T>
bool ParseWhole(const std::wstring& value, T& out) {
    std::string text;
    if (!NarrowNumberText(value, text))
        return false;
    T parsed{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return false;
    out = parsed;
    return true;
}

template <class T>
bool TryGetNumber(const PlayerProfile::Vars& vars, const std::string& key, T& out, T def) {
    auto found = vars.find(key);
    if (found != vars.end() && ParseWhole(found->second, out))
        return true;
    out = def;
    return false;
}

// Keys of the settings copies, as the settings store qualifies them.
std::string QualifiedKey(const char* key) {
    if (std::shared_ptr<IConfiguration> store = System::GetConfiguration())
        return store->QualifyKey(key);
    return key;
}

} // namespace

PlayerProfile::PlayerProfile() { CreateStatsCollector(); }

// The collector empties its lists and records as it goes; one still held elsewhere no longer
// reaches this profile.
PlayerProfile::~PlayerProfile() {
    if (mStatsCollector && mStatsCollector->GetProfile() == this)
        mStatsCollector->SetProfile(nullptr);
}

void PlayerProfile::SetLocationNames(const std::vector<std::string>& names) { LocationNames() = names; }

const std::vector<std::string>& PlayerProfile::GetLocationNames() { return LocationNames(); }

void PlayerProfile::CreateStatsCollector() {
    if (!mStatsCollector)
        mStatsCollector = std::make_shared<GameStatsCollector>();
}

void PlayerProfile::SetCurrentLocation(const std::string& className) {
    const std::vector<std::string>& names = LocationNames();
    if (std::find(names.begin(), names.end(), className) == names.end())
        return;
    msCurLocation = className;
    if (GetCurrentProfile().get() == this)
        SaveCurrentProfile();
}

void PlayerProfile::OnLevelStarted(sLevelInfo& level) { SetCurrentLocation(level.mClassName); }

bool PlayerProfile::IsGameCompleted(const std::string& name) const {
    return std::find(m_completedGames.begin(), m_completedGames.end(), name) != m_completedGames.end();
}

void PlayerProfile::AddTrophy(const std::shared_ptr<TrophyBase>& trophy) {
    if (!trophy)
        return;
    mTrophies.push_back(trophy);
    CreateStatsCollector();
    mStatsCollector->AddListener(trophy);
}

int PlayerProfile::FindTrophy(int index) const {
    for (size_t i = mTrophies.size(); i-- > 0;) {
        auto* trophy = dynamic_cast<TrophyBase*>(mTrophies[i].get());
        if (trophy != nullptr && trophy->GetIndex() == index)
            return static_cast<int>(i);
    }
    return -1;
}

void PlayerProfile::AddTrophyIfMissing(const std::shared_ptr<TrophyBase>& trophy) {
    if (trophy && FindTrophy(trophy->GetIndex()) < 0)
        AddTrophy(trophy);
}

// The trophies are listened to afresh (a load replaces them); any other listener stays registered, after
// them, so a save never silences it.
void PlayerProfile::RegisterListeners() {
    CreateStatsCollector();
    std::vector<std::shared_ptr<StatsListener>> others;
    for (const std::shared_ptr<StatsListener>& listener : mStatsCollector->GetListeners())
        if (listener && !std::dynamic_pointer_cast<TrophyBase>(listener))
            others.push_back(listener);
    mStatsCollector->ClearListeners();
    for (const std::shared_ptr<Trophy>& trophy : mTrophies)
        if (auto listener = std::dynamic_pointer_cast<TrophyBase>(trophy))
            mStatsCollector->AddListener(listener);
    for (const std::shared_ptr<StatsListener>& listener : others)
        mStatsCollector->AddListener(listener);
    mStatsCollector->SetProfile(this);
}

void PlayerProfile::StoreSettingsInVars() {
    SetBool(QualifiedKey("mbFullscreen"), mbFullscreen);
    SetBool(QualifiedKey("m_customCursor"), m_customCursor);
    SetFloat(QualifiedKey("mfSoundVolume"), mfSoundVolume);
    SetFloat(QualifiedKey("mfMusicVolume"), mfMusicVolume);
}

// The copies win over the members; one that does not convert gives the member's default, so a
// hand-edited file still loads.
void PlayerProfile::TakeSettingsFromVars() {
    mbFullscreen = GetBool(QualifiedKey("mbFullscreen"), true);
    m_customCursor = GetBool(QualifiedKey("m_customCursor"), true);
    mfSoundVolume = GetFloat(QualifiedKey("mfSoundVolume"), 1.0f);
    mfMusicVolume = GetFloat(QualifiedKey("mfMusicVolume"), 1.0f);
}

// ---------------------------------------------------------------- values by key

void PlayerProfile::SetString(const std::string& key, const std::string& value) {
    m_Vars[key] = StringToWString(value);
}

std::string PlayerProfile::GetString(const std::string& key, const std::string& def) const {
    std::string out;
    TryGetString(key, out, def);
    return out;
}

bool PlayerProfile::TryGetString(const std::string& key, std::string& out, const std::string& def) const {
    auto found = m_Vars.find(key);
    if (found == m_Vars.end()) {
        out = def;
        return false;
    }
    out = WStringToString(found->second);
    return true;
}

void PlayerProfile::SetInt(const std::string& key, int value) { m_Vars[key] = std::to_wstring(value); }

int PlayerProfile::GetInt(const std::string& key, int def) const {
    int out = def;
    TryGetInt(key, out, def);
    return out;
}

bool PlayerProfile::TryGetInt(const std::string& key, int& out, int def) const {
    return TryGetNumber(m_Vars, key, out, def);
}

void PlayerProfile::SetBool(const std::string& key, bool value) { m_Vars[key] = value ? L"1" : L"0"; }

bool PlayerProfile::GetBool(const std::string& key, bool def) const {
    bool out = def;
    TryGetBool(key, out, def);
    return out;
}

bool PlayerProfile::TryGetBool(const std::string& key, bool& out, bool def) const {
    auto found = m_Vars.find(key);
    if (found != m_Vars.end() && (found->second == L"0" || found->second == L"1")) {
        out = found->second == L"1";
        return true;
    }
    out = def;
    return false;
}

void PlayerProfile::SetFloat(const std::string& key, float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    m_Vars[key] = StringToWString(text);
}

float PlayerProfile::GetFloat(const std::string& key, float def) const {
    float out = def;
    TryGetFloat(key, out, def);
    return out;
}

bool PlayerProfile::TryGetFloat(const std::string& key, float& out, float def) const {
    return TryGetNumber(m_Vars, key, out, def);
}

// ---------------------------------------------------------------- end of the game

void PlayerProfile::ClearVars() {
    m_Vars.clear();
    msCurLocation.clear();
    // Deleting by name drops the current profile when it is this one; it comes back at once and is
    // written anew without its progress.
    std::shared_ptr<PlayerProfile> current = GetCurrentProfile();
    DeleteProfileByName(m_Name);
    SetCurrentProfile(current);
    SaveCurrentProfile();
    if (std::shared_ptr<ProfileManager> store = GetProfileManager())
        store->ScanProfiles();
}

} // namespace Mivo
