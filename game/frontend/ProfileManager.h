// ProfileManager: the settings store (kept in memory for now) and the player profile fields the
// application takes its volumes and cursor choice from.
#pragma once

#include "app/IConfiguration.h"

#include <map>
#include <string>

namespace Mivo {

class PlayerProfile {
public:
    virtual ~PlayerProfile() = default;

    bool m_customCursor = true;
    float mfSoundVolume = 1.0f;
    float mfMusicVolume = 1.0f;
};

class ProfileManager : public IConfiguration {
public:
    explicit ProfileManager(int argument);

    // Reads the profile list and the global configuration profile.
    bool Load();

    bool Save() override;
    bool GetString(const std::string& key, std::string& out, const std::string& def) override;
    bool GetInt(const std::string& key, int* out, int def) override;
    bool GetBool(const std::string& key, bool* out, bool def) override;
    void SetString(const std::string& key, const std::string& value) override;
    void SetInt(const std::string& key, int value) override;
    void SetBool(const std::string& key, bool value) override;
    std::string QualifyKey(const std::string& key) override;

    void SetKeyPrefix(const std::string& prefix) { mKeyPrefix = prefix; }
    int GetSaveCount() const { return mSaveCount; }
    const std::map<std::string, std::string>& GetValues() const { return mValues; }

private:
    int mArgument;
    std::string mKeyPrefix;
    std::map<std::string, std::string> mValues;
    int mSaveCount = 0;
};

} // namespace Mivo
