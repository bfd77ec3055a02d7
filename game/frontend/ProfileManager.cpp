// ProfileManager: the settings store's values, kept as text in memory.
#include "game/frontend/ProfileManager.h"

#include "app/System.h"

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace Mivo {

// Keeps settings as text in a map and converts them when they are read. Nothing reaches a disk:
// loading does nothing and saving only counts its calls, so values last as long as the object.
ProfileManager::ProfileManager(int argument) : mArgument(argument) {}

bool ProfileManager::Load() { return true; }

bool ProfileManager::Save() {
    ++mSaveCount;
    return true;
}

// A stored empty string counts as found; def is used only for an absent key.
bool ProfileManager::GetString(const std::string& key, std::string& out, const std::string& def) {
    auto found = mValues.find(key);
    if (found == mValues.end()) {
        out = def;
        return false;
    }
    out = found->second;
    return true;
}

bool ProfileManager::GetInt(const std::string& key, int* out, int def) {
    auto found = mValues.find(key);
    if (found != mValues.end() && !found->second.empty()) {
        const char* text = found->second.c_str();
        char* end = nullptr;
        // strtol reports overflow only through errno, so an older error must be cleared first.
        errno = 0;
        const long value = std::strtol(text, &end, 10);
        // The whole text must be a number that fits an int: "12" gives 12, while "12px" stops at
        // the p and yields def. The range check matters where long is wider than int, as
        // 3000000000 parses there without an error.
        if (end != text && *end == '\0' && errno == 0 && value >= INT32_MIN && value <= INT32_MAX) {
            *out = static_cast<int>(value);
            return true;
        }
    }
    *out = def;
    return false;
}

// Matching is exact, so "True" yields def. A 1 stored by SetInt reads as true, but GetInt cannot
// read the "true" stored by SetBool.
bool ProfileManager::GetBool(const std::string& key, bool* out, bool def) {
    auto found = mValues.find(key);
    if (found != mValues.end()) {
        if (found->second == "true" || found->second == "1") {
            *out = true;
            return true;
        }
        if (found->second == "false" || found->second == "0") {
            *out = false;
            return true;
        }
    }
    *out = def;
    return false;
}

void ProfileManager::SetString(const std::string& key, const std::string& value) { mValues[key] = value; }

void ProfileManager::SetInt(const std::string& key, int value) { mValues[key] = std::to_string(value); }

void ProfileManager::SetBool(const std::string& key, bool value) { mValues[key] = value ? "true" : "false"; }

// Prefix "a" and key "b" give "a.b"; the getters and setters above use their key as passed.
std::string ProfileManager::QualifyKey(const std::string& key) {
    return mKeyPrefix.empty() ? key : mKeyPrefix + "." + key;
}

std::shared_ptr<IConfiguration> CreateSettingsStore(int profileArgument) {
    auto store = std::make_shared<ProfileManager>(profileArgument);
    store->Load();
    return store;
}

} // namespace Mivo
