// ProfileFolder: HOME, XDG_DATA_HOME and the per-user folder ($XDG_DATA_HOME/Brennick/Quillmere/) in a scratch
// folder while a test runs; CountItems; RecordingTrophyNotices, a stand-in for the scene base's announcements.
#pragma once

#include "base/OSFunctions.h"
#include "base/TextUtils.h"
#include "base/Utils.h"
#include "game/profile/ITrophyNotices.h"
#include "game/profile/ProfileAccess.h"
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace Mivo {

// Points the process at an empty per-user folder for its lifetime and puts the earlier state back
// on destruction. The constructor records the old folder and both variables before changing them,
// then creates the new folder and clears the current profile. The file helpers all work on names
// relative to that folder. Since environment and folder are process-wide, instances that overlap
// must end in reverse order.
class ProfileFolder {
public:
    ProfileFolder() : mScratch("qm-profiles-"), mPreviousFolder(GetAppDataFolder()) {
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, distinct from one set to an empty string, so
            // the destructor knows to unset it again.
            mSaved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("HOME", mScratch.Path().c_str(), 1);
        setenv("XDG_DATA_HOME", (mScratch.Path() + "/data").c_str(), 1);
        mFolder = mScratch.Path() + "/data/Brennick/Quillmere/";
        // The query has to come after the setenv calls for the scratch paths to be able to affect
        // it.
        MakeDirs(QueryAppDataFolder() + L"/Brennick/Quillmere");
        SetAppDataFolder(QueryAppDataFolder() + L"/Brennick/Quillmere");
        SetCurrentProfile(nullptr);
    }
    ~ProfileFolder() {
        SetCurrentProfile(nullptr);
        SetAppDataFolder(mPreviousFolder);
        // Same order as in the constructor, since mSaved is matched to the names by index.
        const char* names[] = {"HOME", "XDG_DATA_HOME"};
        for (size_t i = 0; i < mSaved.size(); ++i) {
            if (mSaved[i])
                setenv(names[i], mSaved[i]->c_str(), 1);
            else
                unsetenv(names[i]);
        }
    }
    ProfileFolder(const ProfileFolder&) = delete;
    ProfileFolder& operator=(const ProfileFolder&) = delete;

    // The per-user folder, ending in "/".
    const std::string& Path() const { return mFolder; }
    std::string File(const std::string& name) const { return mFolder + name; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }
    std::string Read(const std::string& name) const { return ReadFile(File(name)); }
    void Write(const std::string& name, const std::string& bytes) const {
        // ASSERT_TRUE needs a void function and leaves only this one, so the calling test runs on
        // after a failed write.
        ASSERT_TRUE(ReplaceDiskFile(UTF8ToWString(File(name)), bytes));
    }
    // The names in the folder, sorted.
    std::vector<std::string> List() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(mFolder))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no specified order; sorting lets tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    ScratchFolder mScratch;
    std::wstring mPreviousFolder;
    std::vector<std::optional<std::string>> mSaved;
    std::string mFolder;
};

// The number of "item" elements directly in the first element of that name; the elements hold no
// nested "item" of their own.
inline int CountItems(const std::string& xml, const std::string& element) {
    const size_t begin = xml.find("<" + element);
    const size_t end = xml.find("</" + element + ">", begin);
    // A missing opening or closing tag gives -1, which keeps it apart from an element with 0
    // items.
    if (begin == std::string::npos || end == std::string::npos)
        return -1;
    const std::string inside = xml.substr(begin, end - begin);
    // Matches "<item>" and "<item id=...", but neither "</item>" nor "<items>", so each item
    // counts once.
    const std::regex item("<item[ >]");
    return static_cast<int>(std::distance(std::sregex_iterator(inside.begin(), inside.end(), item),
                                          std::sregex_iterator()));
}

// Stands in for the scene base's announcement queue while it lives.
class RecordingTrophyNotices : public ITrophyNotices {
public:
    // mPrevious is initialised before the body installs this object, so it holds the earlier
    // receiver.
    RecordingTrophyNotices() : mPrevious(GetTrophyNotices()) { SetTrophyNotices(this); }
    ~RecordingTrophyNotices() override { SetTrophyNotices(mPrevious); }
    void QueueNewTrophyNotice(const std::wstring& title, int index) override {
        // Title "Gold" with index 3 is recorded as "Gold #3".
        mQueued.push_back(WStringToUTF8(title) + " #" + std::to_string(index));
    }
    // Only counts the call; mQueued keeps its entries, so a test can still see what was announced
    // before.
    void ClearTrophyNotices() override { ++mClears; }

    std::vector<std::string> mQueued;
    int mClears = 0;

private:
    ITrophyNotices* mPrevious;
};

} // namespace Mivo
