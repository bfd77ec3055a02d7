// ProfileManager: the settings store on the global profile, and the profile files of the per-user folder.
#include "game/profile/ProfileManager.h"

#include "base/OSFunctions.h"
#include "base/System.h"
#include "base/TextUtils.h"
#include "base/Utils.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "game/profile/ProfileArchive.h"
#include "game/profile/SaveNotices.h"

#include <algorithm>
#include <cstdio>

namespace Mivo {

// Files are reached by absolute path: the process never changes its working folder for them.
// Without a per-user folder there is no file at all.
std::wstring GetProfileFilePath(const std::string& fileName) {
    const std::wstring folder = GetProfileFolder();
    if (folder.empty() || folder[0] != L'/' || fileName.empty())
        return std::wstring();
    // Names come from ids; one holding a separator would reach outside the folder.
    if (fileName.find_first_of("/\\") != std::string::npos || fileName == "." || fileName == "..")
        return std::wstring();
    return folder + UTF8ToWString(fileName);
}

namespace {

std::wstring ProfilePath(const std::string& fileName) { return GetProfileFilePath(fileName); }

void ReportDamagedFile(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "The profile file %s is damaged and was not loaded: %s\n", file.c_str(), why.c_str());
}

// Deletes the file; a name that nothing in the folder has is no error.
bool DeleteIfPresent(const std::wstring& path) {
    if (DeleteDiskFile(path))
        return true;
    const std::wstring name = path.substr(path.find_last_of(L'/') + 1);
    const std::vector<std::wstring> names = ListDiskFolder(GetProfileFolder());
    return std::find(names.begin(), names.end(), name) == names.end();
}

// Deletes the temporary files left beside the file of that name; false when one stays.
bool DeleteTemporariesOf(const std::string& fileName) {
    const std::wstring folder = GetProfileFolder();
    const std::wstring target = UTF8ToWString(fileName);
    bool deleted = true;
    for (const std::wstring& name : ListDiskFolder(folder))
        if (IsReplaceTemporaryName(name, target))
            deleted = DeleteIfPresent(ProfilePath(WStringToUTF8(name))) && deleted;
    return deleted;
}

std::shared_ptr<PlayerProfile> MakeGlobalProfile() {
    auto profile = std::make_shared<PlayerProfile>();
    profile->SetName(ProfileManager::kGlobalName);
    profile->SetId(ProfileManager::kGlobalId);
    return profile;
}

} // namespace

const char* const ProfileManager::kGlobalId = "globalcfg";
const wchar_t* const ProfileManager::kGlobalName = L"Global Configuration Profile";

std::string MakeProfileId(int slot) {
    char id[32];
    std::snprintf(id, sizeof(id), "Profile_%02d", slot + 1);
    return id;
}

ProfileManager::ProfileManager(int keyPrefix) : mGlobalProfile(MakeGlobalProfile()), mKeyPrefix(keyPrefix) {}

ProfileManager::~ProfileManager() = default;

void ProfileManager::Load() {
    ScanProfiles();
    std::shared_ptr<PlayerProfile> global;
    // A settings file that cannot be read never stops the start: defaults, written at the next save.
    if (LoadProfile(global, kGlobalId))
        mGlobalProfile = global;
    else
        mGlobalProfile = MakeGlobalProfile();
}

// ---------------------------------------------------------------- settings store

bool ProfileManager::Save() { return SaveProfile(mGlobalProfile); }

bool ProfileManager::GetString(const std::string& key, std::string& out, const std::string& def) {
    return mGlobalProfile->TryGetString(key, out, def);
}

bool ProfileManager::GetInt(const std::string& key, int* out, int def) {
    int value = def;
    const bool read = mGlobalProfile->TryGetInt(key, value, def);
    if (out != nullptr)
        *out = value;
    return read;
}

bool ProfileManager::GetBool(const std::string& key, bool* out, bool def) {
    bool value = def;
    const bool read = mGlobalProfile->TryGetBool(key, value, def);
    if (out != nullptr)
        *out = value;
    return read;
}

void ProfileManager::SetString(const std::string& key, const std::string& value) {
    mGlobalProfile->SetString(key, value);
}

void ProfileManager::SetInt(const std::string& key, int value) { mGlobalProfile->SetInt(key, value); }

void ProfileManager::SetBool(const std::string& key, bool value) { mGlobalProfile->SetBool(key, value); }

std::string ProfileManager::QualifyKey(const std::string& key) {
    if (mKeyPrefix == 0)
        return key;
    return std::to_string(mKeyPrefix) + "." + key;
}

// ---------------------------------------------------------------- the list

bool ProfileManager::GetProfileName(int index, std::wstring& name) const {
    if (index < 0 || index >= GetProfileCount())
        return false;
    name = mEntries[static_cast<size_t>(index)].mName;
    return true;
}

bool ProfileManager::FindProfileByName(const std::wstring& name, ProfileEntry& entry) const {
    for (const ProfileEntry& e : mEntries) {
        if (e.mName == name) {
            entry = e;
            return true;
        }
    }
    return false;
}

bool ProfileManager::HasProfileNamed(const std::wstring& name) const {
    ProfileEntry entry;
    return FindProfileByName(name, entry);
}

bool ProfileManager::FindFreeSlot(int& slot) const {
    for (int s = 0; s < kSlotCount; ++s) {
        bool used = false;
        for (const ProfileEntry& e : mEntries)
            used = used || e.mSlot == s;
        // A file left out of the list (its name is listed under a lower slot) is not replaced either.
        if (!used && !DiskFileExists(ProfilePath(MakeProfileFileName(s)))) {
            slot = s;
            return true;
        }
    }
    return false;
}

std::string ProfileManager::MakeProfileFileName(int slot) { return MakeProfileId(slot) + ".xml"; }

bool ProfileManager::ReadProfileName(const std::string& fileName, std::wstring& name) const {
    std::string bytes;
    if (!ReadDiskFile(ProfilePath(fileName), bytes))
        return false;
    switch (ReadProfileArchiveName(bytes, name)) {
    case eProfileNameRead::NoHeader:
        name = StringToWString(fileName);
        return true;
    case eProfileNameRead::NoName:
        return false;
    case eProfileNameRead::Read:
        return true;
    }
    return false;
}

void ProfileManager::ScanProfiles() {
    mEntries.clear();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        std::wstring name;
        if (ReadProfileName(MakeProfileFileName(slot), name) && !HasProfileNamed(name))
            mEntries.push_back(ProfileEntry{name, slot});
    }
}

// ---------------------------------------------------------------- profile files

bool ProfileManager::LoadProfile(std::shared_ptr<PlayerProfile>& profile, const std::string& id) const {
    const std::string file = id + ".xml";
    const std::wstring path = ProfilePath(file);
    std::string bytes;
    if (!ReadDiskFile(path, bytes)) {
        // A missing file is simply no profile.
        if (DiskFileExists(path))
            ReportDamagedFile(file, "the file cannot be read");
        return false;
    }
    auto loaded = std::make_shared<PlayerProfile>();
    std::string why;
    if (!ReadProfileArchive(bytes, *loaded, &why)) {
        ReportDamagedFile(file, why);
        return false;
    }
    loaded->SetId(id);
    profile = loaded;
    return true;
}

bool ProfileManager::LoadProfileByName(std::shared_ptr<PlayerProfile>& profile, const std::wstring& name) const {
    ProfileEntry entry;
    return FindProfileByName(name, entry) && LoadProfile(profile, MakeProfileId(entry.mSlot));
}

bool ProfileManager::SaveProfile(const std::shared_ptr<PlayerProfile>& profile) const {
    if (!profile)
        return false;
    // The file on disk stays as it was; the player hears what was not saved.
    const bool settings = profile == mGlobalProfile;
    const std::string id = profile->GetId();
    const auto notWritten = [settings, id] {
        std::fprintf(stderr, "%s not written: %s.xml could not be replaced\n", settings ? "Settings" : "Profile",
                     id.c_str());
        NoteNotWritten(settings ? kSavedSettings : kSavedProfile);
    };
    const std::wstring path = ProfilePath(id + ".xml");
    std::string bytes;
    if (path.empty() || !WriteProfileArchive(*profile, bytes)) {
        notWritten();
        return false;
    }
    // Every save of the profile writes the settings too, mostly unchanged, and a location's build saves the
    // profile more than once in a frame: each file reaches the disk once a frame, and only when it changed.
    ReplaceDiskFileGathered(path, std::move(bytes), notWritten);
    return true;
}

bool ProfileManager::WriteProfileFile(const std::shared_ptr<PlayerProfile>& profile, const std::string& id) const {
    const std::wstring path = ProfilePath(id + ".xml");
    std::string bytes;
    if (!profile || path.empty() || !WriteProfileArchive(*profile, bytes))
        return false;
    return ReplaceDiskFileUnlessHeld(path, bytes);
}

bool ProfileManager::CreateProfile(const std::wstring& name) {
    int slot = 0;
    if (!FindFreeSlot(slot))
        return false;
    auto profile = std::make_shared<PlayerProfile>();
    profile->SetName(name);
    profile->SetId(MakeProfileId(slot));
    // A profile that could not be made is the caller's to tell: there is no old file to speak of.
    if (!WriteProfileFile(profile, profile->GetId()))
        return false;
    ScanProfiles();
    return true;
}

bool ProfileManager::DeleteProfile(const std::wstring& name, const std::string& extraSuffix) {
    ProfileEntry entry;
    if (!FindProfileByName(name, entry))
        return false;
    const std::string id = MakeProfileId(entry.mSlot);
    // The save first: a save left without its profile would be taken up by the next profile of that slot.
    bool deleted = DeleteTemporariesOf(id + extraSuffix) && DeleteIfPresent(ProfilePath(id + extraSuffix));
    // The saves its location kept aside as unreadable go with it: a new profile in the slot is another player.
    if (!extraSuffix.empty()) {
        const std::wstring kept = UTF8ToWString(id + extraSuffix + ".damaged");
        for (const std::wstring& file : ListDiskFolder(GetProfileFolder()))
            if (file.compare(0, kept.size(), kept) == 0 &&
                (file.size() == kept.size() || file[kept.size()] == L'-'))
                deleted = DeleteIfPresent(ProfilePath(WStringToUTF8(file))) && deleted;
    }
    deleted = deleted && DeleteTemporariesOf(id + ".xml") && DeleteIfPresent(ProfilePath(id + ".xml"));
    ScanProfiles();
    return deleted;
}

void ProfileManager::StoreCurrentProfileId() {
    if (std::shared_ptr<PlayerProfile> current = GetCurrentProfile())
        mGlobalProfile->SetString("CurrentProfilePath", current->GetId());
}

bool ProfileManager::GetCurrentProfileName(std::wstring& name) const {
    const std::string id = mGlobalProfile->GetString("CurrentProfilePath", "");
    if (id.empty())
        return false;
    if (ReadProfileName(id + ".xml", name))
        return true;
    if (DiskFileExists(ProfilePath(id + ".xml")))
        ReportDamagedFile(id + ".xml", "the player's name cannot be read");
    return false;
}

bool ProfileManager::HasCurrentProfileFile() const {
    const std::string id = mGlobalProfile->GetString("CurrentProfilePath", "");
    return !id.empty() && DiskFileExists(ProfilePath(id + ".xml"));
}

void ProfileManager::RemoveStaleTemporaries(const std::vector<std::string>& suffixes) const {
    std::vector<std::string> files = {std::string(kGlobalId) + ".xml"};
    for (int slot = 0; slot < kSlotCount; ++slot)
        for (const std::string& suffix : suffixes)
            files.push_back(MakeProfileId(slot) + suffix);
    const std::vector<std::wstring> names = ListDiskFolder(GetProfileFolder());
    for (const std::wstring& name : names)
        for (const std::string& file : files)
            if (IsReplaceTemporaryName(name, UTF8ToWString(file)))
                DeleteDiskFile(ProfilePath(WStringToUTF8(name)));
}

std::shared_ptr<IConfiguration> CreateSettingsStore(int profileArgument) {
    auto store = std::make_shared<ProfileManager>(profileArgument);
    store->Load();
    return store;
}

namespace {

// The System makes the profiles' store when its factory names none.
const bool gSettingsStoreCreator = (GameSideCreators().mConfiguration = &CreateSettingsStore, true);

} // namespace

} // namespace Mivo
