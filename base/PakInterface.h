// The file layer every reader of game data goes through: mounted pak archives
// (XOR-scrambled, one directory per archive) in front of loose files on disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class CriticalSection;
struct PakCollection;

// Every byte of an archive is stored XORed with this value.
constexpr uint8_t kPakXorKey = 0xD4;
constexpr uint32_t kPakMagic = 0xBAC04AC0;
constexpr uint32_t kPakVersion = 0;
// A directory flags byte with this bit set ends the directory.
constexpr uint8_t kPakEndOfDirectory = 0x80;

// One directory entry of a mounted archive.
struct PakRecord {
    PakCollection* mCollection = nullptr;
    std::string mName;     // as stored in the archive
    int64_t mOffset = 0;   // absolute offset of the first data byte in the archive file
    int64_t mSize = 0;
};

// One mounted archive; its disk stream stays open for the life of the PakInterface.
struct PakCollection {
    FILE* mFile = nullptr;
    std::string mPath;     // as given to AddPakFile
    int64_t mFileSize = 0;
    // The directory in archive order (names as stored, absolute offsets); for listing tools.
    std::vector<PakRecord> mEntries;
    // The block of the file around the last small read, as stored: most readers take an entry a few bytes at a
    // time (the directory a field at a time, text a character at a time), each a system call of its own otherwise.
    std::vector<uint8_t> mBlock;
    int64_t mBlockOffset = 0;
};

// The handle of one open file: an archive entry (mRecord set) or a loose disk file (mFile set).
struct PakFile {
    PakRecord* mRecord = nullptr;
    int64_t mPosition = 0;
    FILE* mFile = nullptr;
};

class PakInterface {
public:
    PakInterface();
    virtual ~PakInterface();
    PakInterface(const PakInterface&) = delete;
    PakInterface& operator=(const PakInterface&) = delete;

    virtual void* NullSlot(void*, void*) { return nullptr; }
    // Archive lookup for "r", "rb", "rt" (any case), then the disk, then each search folder.
    virtual PakFile* FOpen(const std::string& name, const std::string& mode);
    virtual int FClose(PakFile* file);
    // Origin 0 set, 1 current, 2 end. For archive entries origin 2 counts the
    // offset back from the end, and the position is clamped to 0..size.
    virtual int FSeek(PakFile* file, long offset, int origin);
    virtual long FTell(PakFile* file);
    // Whole elements read; only bytes really read are counted.
    virtual size_t FRead(void* buffer, size_t size, size_t count, PakFile* file);
    // Next byte 0-255 (carriage returns skipped in archive entries) or -1.
    virtual int FGetC(PakFile* file);
    virtual int UnGetC(int c, PakFile* file);
    virtual wchar_t* FGetWS(wchar_t* buffer, int length, PakFile* file);
    virtual char* FGetS(char* buffer, int length, PakFile* file);
    virtual bool FEof(PakFile* file);
    virtual bool FileExists(const std::string& name);

    // Mounts an archive; a later archive overrides names of an earlier one.
    // On failure returns false and, when given, fills error with the reason.
    bool AddPakFile(const std::string& path, const std::string& prefix = std::string(),
                    std::string* error = nullptr);
    // Appends a folder prefix (callers end it with "/"); false when empty.
    bool AddSearchFolder(const std::string& folder);

    // The lookup key of a game-file name: upper case, "\" separators, "." and ".." resolved.
    static std::string NormalizePath(const std::string& name);

    // The archive entry a name resolves to, or null (no disk lookup).
    const PakRecord* FindRecord(const std::string& name) const;
    const std::list<PakCollection>& GetCollections() const { return mCollections; }
    const std::vector<std::string>& GetSearchFolders() const { return mSearchFolders; }

private:
    FILE* OpenLoose(const std::string& name, const std::string& mode) const;
    // Positioned read of an archive stream under the lock; returns the bytes really read.
    size_t ReadAt(PakCollection* collection, int64_t offset, void* buffer, size_t bytes);

    std::unique_ptr<CriticalSection> mLock;
    std::list<PakCollection> mCollections;
    std::map<std::string, PakRecord> mRecords;
    std::vector<std::string> mSearchFolders;
};

// Empty when every entry of a mounted archive lies within its file; otherwise names the first entry that
// runs past the end (a truncated archive still mounts, and its entries read short).
std::string FindEntryPastTheEnd(const PakCollection& archive);

// The process-wide instance (null only before static initialisation or after exit).
PakInterface* GetPakInterface();
// Replaces the process-wide instance (tests); returns the previous one.
PakInterface* SetPakInterface(PakInterface* pak);

// The functions most readers use. Without a process-wide instance they work on disk files.
PakFile* PakFileOpen(const std::string& name, const std::string& mode);
int PakFileClose(PakFile* file);
int PakFileSeek(PakFile* file, long offset, int origin);
long PakFileTell(PakFile* file);
size_t PakFileRead(void* buffer, size_t size, size_t count, PakFile* file);
bool PakFileEof(PakFile* file);
// Wide name and mode, as UTF-8 narrow names (a disk path may hold any character).
PakFile* PakFileOpenW(const std::wstring& name, const std::wstring& mode);

} // namespace Mivo
