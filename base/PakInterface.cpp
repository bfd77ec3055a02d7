// The pak file layer: mounting archives, name lookup, reads of archive entries
// and loose files, and the free functions most readers use.
#include "base/PakInterface.h"

#include "base/Utils.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/OSFunctions.h"
#include "base/TextUtils.h"
#include "base/Threads.h"
#include "platform/Files.h"

namespace Mivo {

namespace {

// Finds names in mounted archives or on disk and reads both through one kind of handle, PakFile.
// AddPakFile turns an archive's directory into records, kept in mRecords under normalized names.
// FOpen looks there first for plain read modes, then tries loose files; the handle holds either a
// record or a C file, and the read methods branch on which. Reads from archives meet in ReadAt,
// which fetches bytes by offset and decodes them. The free functions at the end forward to the
// process-wide instance, or use plain C files when there is none.
PakInterface* gPakInterface = nullptr;

// The static instance exists before the application starts.
PakInterface sPakInterface;

// Changes a to z alone, whatever the locale, so keys do not depend on the system; the bytes of
// other UTF-8 letters stay as they are.
char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The whole mode must match: "RB" passes, while "r+" does not, and FOpen then leaves the archives
// out.
bool IsReadMode(const std::string& mode)
{
    std::string m;
    for (char c : mode)
        m += char(std::tolower(static_cast<unsigned char>(c)));
    return m == "r" || m == "rb" || m == "rt";
}

// Narrow names of files on disk are UTF-8.
std::string CurrentFolderNarrow()
{
    return WStringToUTF8(GetCurrentDir());
}

// The bytes 0x34, 0x12, 0, 0 give 0x1234 on any machine. The casts come before the shifts because
// a byte of 0x80 or more, shifted by 24 as an int, would not fit.
uint32_t ReadLE32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

} // namespace

PakInterface* GetPakInterface()
{
    return gPakInterface;
}

// Swaps the pointer and deletes nothing; the caller gets the old instance back and can restore it
// later.
PakInterface* SetPakInterface(PakInterface* pak)
{
    PakInterface* old = gPakInterface;
    gPakInterface = pak;
    return old;
}

PakInterface::PakInterface() : mLock(std::make_unique<CriticalSection>())
{
    // An instance built while another is installed leaves that one in place.
    if (gPakInterface == nullptr)
        gPakInterface = this;
}

PakInterface::~PakInterface()
{
    if (gPakInterface == this)
        gPakInterface = nullptr;
    // Open handles point into mRecords, so they must not be read from once this has run.
    mRecords.clear();
    for (PakCollection& c : mCollections) {
        if (c.mFile != nullptr)
            std::fclose(c.mFile);
        c.mFile = nullptr;
    }
    mCollections.clear();
    mSearchFolders.clear();
}

// Builds the key for lookups in mRecords: runs of separators become one backslash, and a to z
// become upper case. For example, "./images//../data/a.txt" gives "DATA\A.TXT".
std::string PakInterface::NormalizePath(const std::string& name)
{
    size_t start = 0;
    // A leading "./" or ".\" names the current folder, which is where lookups start anyway.
    while (start + 1 < name.size() && name[start] == '.' && IsSeparator(name[start + 1])) {
        start += 2;
        while (start < name.size() && IsSeparator(name[start]))
            ++start;
    }

    // A drive path inside the current folder looks up its remainder.
    if (name.size() >= 2 + start && name[start + 1] == ':') {
        std::string folder = CurrentFolderNarrow();
        if (!folder.empty()) {
            // The added separator keeps a sibling with a longer name from matching: with C:\Game
            // as the folder, C:\Game2\a is not inside it.
            folder += '\\';
            if (name.size() - start >= folder.size()) {
                bool same = true;
                for (size_t i = 0; i < folder.size() && same; ++i) {
                    char a = name[start + i];
                    char b = folder[i];
                    if (IsSeparator(a) && IsSeparator(b))
                        continue;
                    same = AsciiUpper(a) == AsciiUpper(b);
                }
                if (same)
                    start += folder.size();
            }
        }
    }

    std::string key;
    key.reserve(name.size() - start);
    // A leading separator is kept, so "/a" and "a" have different keys.
    if (start < name.size() && IsSeparator(name[start]))
        key += '\\';
    // Component by component: "." vanishes, ".." takes the previous component with it.
    std::vector<size_t> componentStarts;
    size_t i = start;
    while (i < name.size()) {
        while (i < name.size() && IsSeparator(name[i]))
            ++i;
        if (i >= name.size())
            break;
        size_t end = i;
        while (end < name.size() && !IsSeparator(name[end]))
            ++end;
        std::string part = name.substr(i, end - i);
        bool trailingSeparator = end < name.size();
        i = end;
        if (part == ".")
            continue;
        if (part == ".." && !componentStarts.empty()) {
            size_t from = componentStarts.back();
            // A ".." that had nothing to remove stays in the key and must not be removed by the
            // next one: "../../a" gives "..\..\A", while "a/../b" gives "B".
            if (key.compare(from, std::string::npos, "..\\") != 0 && key.compare(from, std::string::npos, "..") != 0) {
                componentStarts.pop_back();
                key.erase(from);
                continue;
            }
        }
        componentStarts.push_back(key.size());
        for (char c : part)
            key += AsciiUpper(c);
        if (trailingSeparator)
            key += '\\';
    }
    return key;
}

// Tries the name as given, then behind the search folders in the order they were added. Folder and
// name are joined as they stand, so a folder must end with its own separator.
FILE* PakInterface::OpenLoose(const std::string& name, const std::string& mode) const
{
    if (FILE* f = OpenDiskFile(name, mode))
        return f;
    for (const std::string& folder : mSearchFolders) {
        if (FILE* f = OpenDiskFile(folder + name, mode))
            return f;
    }
    return nullptr;
}

const PakRecord* PakInterface::FindRecord(const std::string& name) const
{
    auto it = mRecords.find(NormalizePath(name));
    return it == mRecords.end() ? nullptr : &it->second;
}

// Answers how many decoded bytes were placed in buffer, which is fewer than asked for at the end
// of the file. Requests of 64 KiB or more go straight to the caller's buffer; shorter ones are
// copied from the archive's cached block, under the lock because a refill changes that block for
// whoever else reads the archive.
size_t PakInterface::ReadAt(PakCollection* collection, int64_t offset, void* buffer, size_t bytes)
{
    if (bytes == 0 || collection == nullptr || collection->mFile == nullptr)
        return 0;
    constexpr size_t kBlockBytes = 64 * 1024;
    uint8_t* p = static_cast<uint8_t*>(buffer);
    size_t got = 0;
    if (bytes >= kBlockBytes) {
        got = Platform::ReadFileAt(collection->mFile, offset, buffer, bytes);
    } else {
        CriticalSectionLock lock(*mLock);
        std::vector<uint8_t>& block = collection->mBlock;
        // The block serves a request only if it covers it whole. With 65536 bytes cached from
        // offset 1000, the block ends at 66536; 100 bytes at 66500 would end at 66600, so a new
        // block is read from 66500.
        if (offset < collection->mBlockOffset ||
            offset + int64_t(bytes) > collection->mBlockOffset + int64_t(block.size())) {
            block.resize(kBlockBytes);
            // The first resize makes room for the read, and this one cuts the block to what
            // arrived, so its size stays true near the end of the file.
            block.resize(Platform::ReadFileAt(collection->mFile, offset, block.data(), kBlockBytes));
            collection->mBlockOffset = offset;
        }
        const int64_t from = offset - collection->mBlockOffset;
        // If a refill at the end of the file brought 40 bytes for a request of 100, 40 are copied.
        got = size_t(std::min<int64_t>(int64_t(bytes), int64_t(block.size()) - from));
        std::memcpy(p, block.data() + from, got);
    }
    // Decoding works on the caller's copy and leaves the cached block encoded; a second XOR over
    // the same block would encode it again. The key does not depend on the position, so a read can
    // begin at any byte.
    for (size_t i = 0; i < got; ++i)
        p[i] ^= kPakXorKey;
    return got;
}

// Opens the archive, enters the file itself as a record, reads the directory through that record,
// and adds the entries once the directory has proved complete. On failure the reason goes to
// error, which may be null.
bool PakInterface::AddPakFile(const std::string& path, const std::string& prefix, std::string* error)
{
    auto fail = [error](const std::string& why) {
        if (error != nullptr)
            *error = why;
        return false;
    };

    FILE* f = OpenDiskFile(path, "rb");
    if (f == nullptr)
        return fail("cannot open '" + path + "'");
    std::fseek(f, 0, SEEK_END);
    long fileSize = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    if (fileSize < 0) {
        std::fclose(f);
        return fail("cannot read '" + path + "'");
    }

    mCollections.emplace_back();
    // Records keep this address, so the container must not move its elements when it grows.
    PakCollection* collection = &mCollections.back();
    collection->mFile = f;
    collection->mPath = path;
    collection->mFileSize = fileSize;

    // The archive becomes an entry of its own, at offset 0 and as long as the file. The FOpen
    // below therefore finds a record, and its reads pass through ReadAt and come out decoded; a
    // plain disk handle would deliver the raw bytes.
    PakRecord& self = mRecords[NormalizePath(path)];
    self.mCollection = collection;
    self.mName = path;
    self.mOffset = 0;
    self.mSize = fileSize;

    PakFile* in = FOpen(path, "rb");
    if (in == nullptr)
        return fail("cannot open '" + path + "'");

    uint8_t header[8];
    if (FRead(header, 1, 8, in) != 8 || ReadLE32(header) != kPakMagic) {
        FClose(in);
        return fail("'" + path + "' is not a pak archive (bad magic)");
    }
    if (ReadLE32(header + 4) != kPakVersion) {
        FClose(in);
        return fail("'" + path + "' has unsupported pak version " + std::to_string(ReadLE32(header + 4)));
    }

    // Read the whole directory first: a broken one adds nothing.
    std::string upperPrefix;
    for (char c : prefix)
        upperPrefix += AsciiUpper(c);
    std::vector<PakRecord> entries;
    // The directory stores sizes but no offsets, as the data follow one another in directory
    // order. Sizes of 100, 50 and 30 give offsets 0, 100 and 150, and dataStart is added to them
    // later.
    int64_t running = 0;
    bool ended = false;
    for (;;) {
        uint8_t flags = 0;
        // A short read leaves the loop with ended still false, which tells a cut directory from a
        // complete one.
        if (FRead(&flags, 1, 1, in) != 1)
            break;
        if (flags & kPakEndOfDirectory) {
            ended = true;
            break;
        }
        uint8_t nameLength = 0;
        if (FRead(&nameLength, 1, 1, in) != 1)
            break;
        // The length is one byte, at most 255, so the name fits. It has no terminating zero, which
        // is why assign gets the length.
        char name[256];
        if (FRead(name, 1, nameLength, in) != nameLength)
            break;
        // The size is in the first four bytes; the other eight are read just to move past them.
        uint8_t sizeAndTime[12];
        if (FRead(sizeAndTime, 1, 12, in) != 12)
            break;
        PakRecord r;
        r.mCollection = collection;
        r.mName.assign(name, nameLength);
        r.mOffset = running;
        r.mSize = ReadLE32(sizeAndTime);
        running += r.mSize;
        entries.push_back(std::move(r));
    }
    // The position right after the end flag is where the first entry's data begin; it must be
    // taken before the handle is closed.
    int64_t dataStart = FTell(in);
    FClose(in);
    if (!ended)
        return fail("'" + path + "' is broken: its directory runs past the end of the file");

    for (PakRecord& r : entries) {
        r.mOffset += dataStart;
        // Keys are made here without NormalizePath, so the prefix and the stored names must
        // already have its form, with backslashes between components, for lookups to find them.
        std::string key = upperPrefix;
        for (char c : r.mName)
            key += AsciiUpper(c);
        // An entry whose key is already present replaces the older one, so the archive mounted
        // last wins.
        mRecords[key] = r;
    }
    collection->mEntries = std::move(entries);
    return true;
}

// Answers a message about the first entry that ends past the file, or an empty text if there is
// none. An entry at 900 with 200 bytes ends at 1100 and fails in a 1000-byte file; ending exactly
// at 1000 is fine. AddPakFile does not make this check itself.
std::string FindEntryPastTheEnd(const PakCollection& archive)
{
    for (const PakRecord& r : archive.mEntries) {
        if (r.mOffset + r.mSize > archive.mFileSize)
            return "'" + archive.mPath + "' is truncated: entry '" + r.mName + "' ends at byte " +
                   std::to_string(r.mOffset + r.mSize) + " of a " + std::to_string(archive.mFileSize) + "-byte file";
    }
    return std::string();
}

bool PakInterface::AddSearchFolder(const std::string& folder)
{
    if (folder.empty())
        return false;
    mSearchFolders.push_back(folder);
    return true;
}

// In a read mode an archive entry hides a loose file of the same name. The handle points to the
// record without owning it, and the caller gives the handle back through FClose.
PakFile* PakInterface::FOpen(const std::string& name, const std::string& mode)
{
    if (IsReadMode(mode)) {
        auto it = mRecords.find(NormalizePath(name));
        if (it != mRecords.end()) {
            PakFile* file = new PakFile;
            file->mRecord = &it->second;
            return file;
        }
    }
    FILE* f = OpenLoose(name, mode);
    if (f == nullptr)
        return nullptr;
    PakFile* file = new PakFile;
    file->mFile = f;
    return file;
}

int PakInterface::FClose(PakFile* file)
{
    if (file == nullptr)
        return 0;
    // A handle on an archive entry has no C file of its own; the archive's file stays open for
    // other handles.
    if (file->mFile != nullptr) {
        CriticalSectionLock lock(*mLock);
        std::fclose(file->mFile);
    }
    delete file;
    return 0;
}

int PakInterface::FSeek(PakFile* file, long offset, int origin)
{
    if (file == nullptr)
        return -1;
    if (file->mRecord == nullptr)
        return file->mFile != nullptr ? std::fseek(file->mFile, offset, origin) : -1;
    int64_t size = file->mRecord->mSize;
    int64_t pos = file->mPosition;
    switch (origin) {
    case 0: pos = offset; break;
    case 1: pos += offset; break;
    case 2: pos = size - offset; break;
    default: break;
    }
    // A position outside the entry is drawn to its nearer end and still counts as success: in a
    // 100-byte entry, 150 becomes 100 and -5 becomes 0.
    file->mPosition = std::clamp<int64_t>(pos, 0, size);
    return 0;
}

long PakInterface::FTell(PakFile* file)
{
    if (file == nullptr)
        return -1;
    if (file->mRecord == nullptr)
        return file->mFile != nullptr ? std::ftell(file->mFile) : -1;
    return long(file->mPosition);
}

size_t PakInterface::FRead(void* buffer, size_t size, size_t count, PakFile* file)
{
    if (file == nullptr || size == 0 || count == 0)
        return 0;
    if (file->mRecord == nullptr)
        return file->mFile != nullptr ? std::fread(buffer, size, count, file->mFile) : 0;
    const PakRecord* r = file->mRecord;
    int64_t left = std::max<int64_t>(0, r->mSize - file->mPosition);
    // Dividing first avoids an overflow in size * count. With 10 bytes left and items of 4, a
    // count of 3 is more than 10 / 4 = 2, so the 10 bytes are read; the answer is 2 whole items,
    // but the position moves by 10.
    size_t bytes = count > size_t(left) / size ? size_t(left) : size * count;
    size_t got = ReadAt(r->mCollection, r->mOffset + file->mPosition, buffer, bytes);
    file->mPosition += int64_t(got);
    return got / size;
}

int PakInterface::FGetC(PakFile* file)
{
    if (file == nullptr)
        return -1;
    if (file->mRecord == nullptr)
        return file->mFile != nullptr ? std::fgetc(file->mFile) : -1;
    const PakRecord* r = file->mRecord;
    // Carriage returns (13) are skipped in archive entries, so a CR LF pair arrives as a single
    // LF.
    while (file->mPosition < r->mSize) {
        uint8_t c = 0;
        if (ReadAt(r->mCollection, r->mOffset + file->mPosition, &c, 1) != 1)
            return -1;
        ++file->mPosition;
        if (c != 13)
            return c;
    }
    return -1;
}

int PakInterface::UnGetC(int c, PakFile* file)
{
    if (file == nullptr)
        return -1;
    if (file->mRecord == nullptr)
        return file->mFile != nullptr ? std::ungetc(c, file->mFile) : -1;
    // Just steps back and does not store c: the next read gives the archive's own byte.
    if (file->mPosition > 0)
        --file->mPosition;
    return c;
}

wchar_t* PakInterface::FGetWS(wchar_t* buffer, int, PakFile*)
{
    return buffer;
}

char* PakInterface::FGetS(char* buffer, int length, PakFile* file)
{
    if (file == nullptr || buffer == nullptr || length <= 0)
        return nullptr;
    if (file->mRecord == nullptr)
        return file->mFile != nullptr ? std::fgets(buffer, length, file->mFile) : nullptr;
    int stored = 0;
    bool atEnd = false;
    // One place is left for the terminating zero, so a length of 5 stores at most 4 characters.
    // The line feed is stored too and ends the line.
    while (stored < length - 1) {
        int c = FGetC(file);
        if (c < 0) {
            atEnd = true;
            break;
        }
        buffer[stored++] = char(c);
        if (c == 10)
            break;
    }
    buffer[stored] = 0;
    // A last line without a line feed is still returned; null means the end came before any
    // character.
    return (atEnd && stored == 0) ? nullptr : buffer;
}

bool PakInterface::FEof(PakFile* file)
{
    if (file == nullptr)
        return true;
    if (file->mRecord == nullptr)
        return file->mFile == nullptr || std::feof(file->mFile) != 0;
    // True as soon as the last byte has been read, whereas std::feof on a loose file turns true
    // after a read has tried to go past the end.
    return file->mPosition >= file->mRecord->mSize;
}

bool PakInterface::FileExists(const std::string& name)
{
    if (mRecords.count(NormalizePath(name)) != 0)
        return true;
    // Asks by opening, so a file that exists but cannot be read counts as absent.
    FILE* f = OpenLoose(name, "rb");
    if (f == nullptr)
        return false;
    std::fclose(f);
    return true;
}

// Free functions: the process-wide instance, or plain disk files without one.

namespace {

// The handle takes over the C file, which is closed together with it; a null file gives a null
// handle.
PakFile* WrapDiskFile(FILE* f)
{
    if (f == nullptr)
        return nullptr;
    PakFile* file = new PakFile;
    file->mFile = f;
    return file;
}

} // namespace

PakFile* PakFileOpen(const std::string& name, const std::string& mode)
{
    if (gPakInterface != nullptr)
        return gPakInterface->FOpen(name, mode);
    return WrapDiskFile(OpenDiskFile(name, mode));
}

int PakFileClose(PakFile* file)
{
    if (gPakInterface != nullptr)
        return gPakInterface->FClose(file);
    if (file == nullptr)
        return 0;
    // Here the result of std::fclose reaches the caller, while FClose answers 0 in any case.
    int result = file->mFile != nullptr ? std::fclose(file->mFile) : 0;
    delete file;
    return result;
}

int PakFileSeek(PakFile* file, long offset, int origin)
{
    if (gPakInterface != nullptr)
        return gPakInterface->FSeek(file, offset, origin);
    // Without an instance, a handle on an archive entry has no C file to work on and gets -1.
    return (file != nullptr && file->mFile != nullptr) ? std::fseek(file->mFile, offset, origin) : -1;
}

long PakFileTell(PakFile* file)
{
    if (gPakInterface != nullptr)
        return gPakInterface->FTell(file);
    return (file != nullptr && file->mFile != nullptr) ? std::ftell(file->mFile) : -1;
}

size_t PakFileRead(void* buffer, size_t size, size_t count, PakFile* file)
{
    if (gPakInterface != nullptr)
        return gPakInterface->FRead(buffer, size, count, file);
    return (file != nullptr && file->mFile != nullptr) ? std::fread(buffer, size, count, file->mFile) : 0;
}

bool PakFileEof(PakFile* file)
{
    if (gPakInterface != nullptr)
        return gPakInterface->FEof(file);
    return file == nullptr || file->mFile == nullptr || std::feof(file->mFile) != 0;
}

PakFile* PakFileOpenW(const std::wstring& name, const std::wstring& mode)
{
    // FOpen takes narrow names, so both texts are turned into UTF-8 first; without an instance the
    // wide ones are used directly.
    if (gPakInterface != nullptr)
        return gPakInterface->FOpen(WStringToUTF8(name), WStringToUTF8(mode));
    return WrapDiskFile(OpenDiskFile(name, mode));
}

} // namespace Mivo
