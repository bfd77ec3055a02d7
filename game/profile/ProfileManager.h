// ProfileManager: the settings store and the keeper of up to ten player profiles. Every profile,
// the global configuration profile "globalcfg" among them, is a file of the per-user folder.
#pragma once

#include "base/IConfiguration.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class PlayerProfile;

struct ProfileEntry {
    std::wstring mName;
    int mSlot = 0;
};

// The absolute path of a file of the per-user folder; empty without that folder or for a name that would
// leave it.
std::wstring GetProfileFilePath(const std::string& fileName);

// "Profile_%02d" with slot + 1: Profile_01 to Profile_10.
std::string MakeProfileId(int slot);

class ProfileManager : public IConfiguration {
public:
    static const int kSlotCount = 10;
    static const char* const kGlobalId;
    static const wchar_t* const kGlobalName;

    // Until Load reads the settings file, the global profile holds the defaults.
    explicit ProfileManager(int keyPrefix);
    ~ProfileManager() override;

    // Lists the profiles and loads the global profile, or keeps the defaults when it cannot be read.
    void Load();

    // The settings store: the global profile's values. Save writes its file.
    bool Save() override;
    bool GetString(const std::string& key, std::string& out, const std::string& def) override;
    bool GetInt(const std::string& key, int* out, int def) override;
    bool GetBool(const std::string& key, bool* out, bool def) override;
    void SetString(const std::string& key, const std::string& value) override;
    void SetInt(const std::string& key, int value) override;
    void SetBool(const std::string& key, bool value) override;
    // With a prefix other than 0: the prefix, "." and the key.
    std::string QualifyKey(const std::string& key) override;

    std::shared_ptr<PlayerProfile> GetGlobalProfile() const { return mGlobalProfile; }

    int GetProfileCount() const { return static_cast<int>(mEntries.size()); }
    const std::vector<ProfileEntry>& GetEntries() const { return mEntries; }
    // False, leaving the name alone, for an index outside the list.
    bool GetProfileName(int index, std::wstring& name) const;
    // Names compare exactly; the first match.
    bool FindProfileByName(const std::wstring& name, ProfileEntry& entry) const;
    bool HasProfileNamed(const std::wstring& name) const;
    // The lowest slot that no listed profile uses and whose file does not exist, so a new profile
    // never replaces a file.
    bool FindFreeSlot(int& slot) const;
    static std::string MakeProfileFileName(int slot);

    // The player's name in a profile file of the per-user folder. A file whose archive header cannot be
    // read answers its file name; a file that cannot be opened, or has no readable name, answers false.
    bool ReadProfileName(const std::string& fileName, std::wstring& name) const;
    // The list from the profile files; a name already listed under a lower slot is left out.
    void ScanProfiles();

    bool LoadProfile(std::shared_ptr<PlayerProfile>& profile, const std::string& id) const;
    bool LoadProfileByName(std::shared_ptr<PlayerProfile>& profile, const std::wstring& name) const;
    // Saves the profile's file (unless it already holds these bytes): at once, or at the close of the gathering
    // of writes the frame runs in. A file that cannot be written is reported then and keeps its old contents.
    bool SaveProfile(const std::shared_ptr<PlayerProfile>& profile) const;
    // Writes through a temporary file renamed over the old one; a failure keeps the old file.
    bool WriteProfileFile(const std::shared_ptr<PlayerProfile>& profile, const std::string& id) const;
    // Writes a new profile of that name in the first free slot; false, writing nothing, without one.
    bool CreateProfile(const std::wstring& name);
    // Deletes the file of the profile's id with the extra suffix (".locsave" for the location save; a
    // missing one is no error), then the profile's file, with any temporary file a killed write left of
    // either, and lists the profiles again. False when the profile is not listed or a file could not be
    // deleted; a profile whose save stays keeps its own file too.
    bool DeleteProfile(const std::wstring& name, const std::string& extraSuffix);
    bool DeleteProfileFiles(const std::wstring& name, const std::string& extension) {
        return DeleteProfile(name, extension);
    }
    // Records the current profile's id in the global profile ("CurrentProfilePath").
    void StoreCurrentProfileId();
    // A recorded id whose file exists but yields no name is reported on stderr.
    bool GetCurrentProfileName(std::wstring& name) const;
    // A current profile id is recorded and its file exists (whether or not it can be read).
    bool HasCurrentProfileFile() const;

    // Removes the temporary files that writes killed midway left beside the settings file and the profiles'
    // files with these suffixes (".xml" and the location save's); they hold a player's data and would stay
    // forever.
    void RemoveStaleTemporaries(const std::vector<std::string>& suffixes) const;

private:
    std::vector<ProfileEntry> mEntries;
    std::shared_ptr<PlayerProfile> mGlobalProfile;
    int mKeyPrefix;
};

// The settings store, made with the profile argument and loaded.
std::shared_ptr<IConfiguration> CreateSettingsStore(int profileArgument);

} // namespace Mivo
