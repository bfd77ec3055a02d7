// PakWriter: builds pak archives (the packing tool and the data generator use it).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Mivo {

class PakWriter {
public:
    struct Entry {
        std::string mName;          // as stored: folders separated by "\"
        std::vector<uint8_t> mData;
        uint64_t mTimeStamp = 0;    // not read by the game; 0 keeps archives reproducible
    };

    // Adds one entry ("/" is stored as "\"). Fails on an empty name, a name longer than
    // 255 bytes or holding "." or ".." parts, data of 4 GiB or more, or a name that looks
    // up the same as one already added.
    bool AddFile(const std::string& name, std::vector<uint8_t> data, std::string* error = nullptr);
    bool AddFile(const std::string& name, const std::string& bytes, std::string* error = nullptr);
    // Adds every regular file below a disk folder, sorted by name; names are the relative
    // paths with "\" separators, after the given prefix.
    bool AddFolder(const std::wstring& folder, const std::string& prefix = std::string(),
                   std::string* error = nullptr);

    // The scrambled archive.
    std::vector<uint8_t> Build() const;
    // Writes the archive through a temporary file renamed over the target.
    bool Write(const std::wstring& path, std::string* error = nullptr) const;

    const std::vector<Entry>& GetEntries() const { return mEntries; }
    void Clear()
    {
        mEntries.clear();
        mKeys.clear();
    }

private:
    std::vector<Entry> mEntries;
    std::set<std::string> mKeys;
};

} // namespace Mivo
