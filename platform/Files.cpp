// Disk-file helpers over POSIX, with the case-insensitive lookup that game data relies on.
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/Utf8Text.h"

namespace Mivo::Platform {

namespace {

bool Exists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Lower case for the scripts file names use (Latin, Greek, Cyrillic); the C locale's
// towlower knows only ASCII.
wchar_t FoldCase(wchar_t c)
{
    if (c >= L'A' && c <= L'Z')
        return static_cast<wchar_t>(c + 32);
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return static_cast<wchar_t>(c + 32);
    if (c >= 0x400 && c <= 0x40F)
        return static_cast<wchar_t>(c + 80);
    if (c == 0x178)
        return 0xFF;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return static_cast<wchar_t>(c | 1);
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? static_cast<wchar_t>(c + 1) : c;
    return c;
}

bool IsAscii(const char* text, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    }
    return true;
}

bool SameIgnoringCase(const char* a, size_t aSize, const std::string& b)
{
    if (aSize == b.size()) {
        bool same = true;
        for (size_t i = 0; i < aSize && same; ++i) {
            unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
            if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
            if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
            same = x == y;
        }
        if (same)
            return true;
    }
    // Folding maps no letter beyond ASCII into it: an ASCII name matches only the ASCII names compared above.
    if (IsAscii(a, aSize) || IsAscii(b.data(), b.size()))
        return false;
    // Letters beyond ASCII: compare character by character.
    const std::wstring wa = Utf8ToWide(std::string(a, aSize)), wb = Utf8ToWide(b);
    if (wa.size() != wb.size())
        return false;
    for (size_t i = 0; i < wa.size(); ++i) {
        if (FoldCase(wa[i]) != FoldCase(wb[i]))
            return false;
    }
    return true;
}

// Calls visit with the name and length of each entry of the folder, "." and ".." among them; false when the
// folder cannot be read.
template <class Visit>
bool ForEachEntry(const char* folder, Visit&& visit)
{
    DIR* dir = opendir(folder);
    if (dir == nullptr)
        return false;
    while (const dirent* entry = readdir(dir))
        visit(entry->d_name, std::char_traits<char>::length(entry->d_name));
    closedir(dir);
    return true;
}

// A folder's names as last read, kept while the folder stays as it was: a missed name (a picture's other
// extensions, a file the data has only in a pak) is looked up again and again in the same few folders.
class KeptFolderNames {
public:
    // File systems keep times to a tick of up to two seconds: a folder changed within the last few could change
    // again without its times moving.
    static inline std::atomic<int> sSettleSeconds{3};

    // The names of the folder (its stat given), without "." and ".."; empty when it cannot be read.
    std::shared_ptr<const std::vector<std::string>> Of(const std::string& folder, const struct stat& st)
    {
        const bool settled = Settled(st);
        if (settled) {
            std::lock_guard<std::mutex> lock(mLock);
            auto it = mKept.find(folder);
            if (it != mKept.end() && it->second.Same(st))
                return it->second.mNames;
        }
        auto names = std::make_shared<const std::vector<std::string>>(ListFolder(folder.empty() ? "/" : folder));
        if (settled) {
            std::lock_guard<std::mutex> lock(mLock);
            if (mKept.size() >= kMaxFolders)
                mKept.clear();
            mKept[folder] = Kept{st.st_dev, st.st_ino, st.st_mtim, st.st_ctim, names};
        }
        return names;
    }

private:
    static constexpr size_t kMaxFolders = 256;

    struct Kept {
        dev_t mDevice;
        ino_t mNode;
        timespec mModified;
        timespec mChanged;
        std::shared_ptr<const std::vector<std::string>> mNames;

        bool Same(const struct stat& st) const
        {
            return mDevice == st.st_dev && mNode == st.st_ino && SameTime(mModified, st.st_mtim) &&
                   SameTime(mChanged, st.st_ctim);
        }
    };

    static bool SameTime(const timespec& a, const timespec& b)
    {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    }
    static bool Settled(const struct stat& st)
    {
        timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        const int settle = sSettleSeconds.load();
        return now.tv_sec - st.st_mtim.tv_sec > settle && now.tv_sec - st.st_ctim.tv_sec > settle;
    }

    std::mutex mLock;
    std::unordered_map<std::string, Kept> mKept;
};

KeptFolderNames& TheKeptFolderNames()
{
    static KeptFolderNames kept;
    return kept;
}

// Finds the entry of folder named like name: exact first, then the first match in sorted order. folderStat is
// the folder's when the caller has it; exactMissing, that the exact name is known not to exist.
bool FindEntry(const std::string& folder, const std::string& name, std::string& found,
               const struct stat* folderStat = nullptr, bool exactMissing = false)
{
    if (name == "." || name == ".." || (!exactMissing && Exists(folder + "/" + name))) {
        found = name;
        return true;
    }
    struct stat st {};
    if (folderStat == nullptr) {
        if (stat(folder.empty() ? "/" : folder.c_str(), &st) != 0)
            return false;
        folderStat = &st;
    }
    const auto names = TheKeptFolderNames().Of(folder, *folderStat);
    bool any = false;
    for (const std::string& entry : *names) {
        if (SameIgnoringCase(entry.data(), entry.size(), name) && (!any || found.compare(entry) > 0)) {
            found = entry;
            any = true;
        }
    }
    return any;
}

} // namespace

std::string GetWorkingFolder()
{
    std::string buffer(256, '\0');
    for (;;) {
        if (getcwd(&buffer[0], buffer.size()) != nullptr) {
            buffer.resize(std::char_traits<char>::length(buffer.c_str()));
            return buffer;
        }
        if (errno != ERANGE)
            return std::string();
        buffer.assign(buffer.size() * 2, '\0');
    }
}

bool SetWorkingFolder(const std::string& path)
{
    return chdir(path.c_str()) == 0;
}

std::vector<std::string> ListFolder(const std::string& path)
{
    std::vector<std::string> names;
    ForEachEntry(path.empty() ? "." : path.c_str(), [&](const char* entry, size_t size) {
        if (std::strcmp(entry, ".") != 0 && std::strcmp(entry, "..") != 0)
            names.emplace_back(entry, size);
    });
    std::sort(names.begin(), names.end());
    return names;
}

std::string MakeAbsolutePath(const std::string& path)
{
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    if (!p.empty() && p[0] == '/')
        return p;
    std::string base = GetWorkingFolder();
    if (base.empty())
        return p;
    if (base.back() != '/')
        base += '/';
    return base + p;
}

std::string ResolvePathCase(const std::string& path)
{
    const std::string absolute = MakeAbsolutePath(path);
    if (absolute.empty())
        return absolute;
    if (Exists(absolute))
        return absolute;

    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= absolute.size()) {
        size_t slash = absolute.find('/', start);
        if (slash == std::string::npos)
            slash = absolute.size();
        if (slash > start)
            parts.push_back(absolute.substr(start, slash - start));
        start = slash + 1;
    }
    auto join = [&parts](size_t count) {
        std::string joined;
        for (size_t i = 0; i < count; ++i)
            joined += "/" + parts[i];
        return joined;
    };
    // The deepest folder that exists as written: the names down to it are taken as they are, and the first
    // name below it is known to be missing as written.
    size_t kept = parts.size();
    std::string resolved;
    struct stat folder {};
    do {
        if (kept == 0)
            return std::string();
        --kept;
        resolved = join(kept);
    } while (stat(resolved.empty() ? "/" : resolved.c_str(), &folder) != 0);
    // Then the names below it one by one, whatever their letter case.
    for (size_t i = kept; i < parts.size(); ++i) {
        std::string found;
        if (!FindEntry(resolved, parts[i], found, i == kept ? &folder : nullptr, i == kept)) {
            if (i + 1 == parts.size())
                return resolved + "/" + parts[i];
            return std::string();
        }
        resolved += "/" + found;
    }
    return resolved.empty() ? std::string("/") : resolved;
}

FILE* OpenFile(const std::string& path, const std::string& mode)
{
    if (path.empty() || mode.empty())
        return nullptr;
    const std::string resolved = ResolvePathCase(path);
    if (resolved.empty())
        return nullptr;
    std::string m;
    for (char c : mode) {
        if (c != 't')
            m += c;
    }
    return std::fopen(resolved.c_str(), m.c_str());
}

size_t ReadFileAt(FILE* file, int64_t offset, void* to, size_t size)
{
    if (file == nullptr || offset < 0)
        return 0;
    const int fd = fileno(file);
    char* at = static_cast<char*>(to);
    size_t got = 0;
    while (got < size) {
        const ssize_t n = pread(fd, at + got, size - got, off_t(offset) + off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    return got;
}

void SetFolderSettleSeconds(int seconds)
{
    KeptFolderNames::sSettleSeconds = seconds;
}

bool DeleteFile(const std::string& path)
{
    const std::string resolved = ResolvePathCase(path);
    if (resolved.empty())
        return false;
    struct stat st {};
    if (stat(resolved.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    return unlink(resolved.c_str()) == 0;
}

bool MoveFileNoReplace(const std::string& from, const std::string& to)
{
    if (from.empty() || to.empty())
        return false;
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a second link fails when the name is taken.
    if (link(from.c_str(), to.c_str()) != 0)
        return false;
    unlink(from.c_str());
    return true;
}

namespace {

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

namespace {

// mkstemp's pattern: six characters it replaces.
const char* const kTemporarySuffix = ".XXXXXX";

std::mutex sRefusedFolderLock;
std::string sRefusedFolder;
eWriteRefusal sRefusal = eWriteRefusal::ReadOnly;

} // namespace

bool IsReplaceTemporary(const std::string& name, const std::string& target)
{
    const size_t length = std::char_traits<char>::length(kTemporarySuffix);
    if (target.empty() || name.size() != target.size() + length || name.compare(0, target.size(), target) != 0 ||
        name[target.size()] != '.')
        return false;
    for (size_t i = target.size() + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

void SetFolderRefusingWrites(const std::string& folder, eWriteRefusal how)
{
    const std::lock_guard<std::mutex> lock(sRefusedFolderLock);
    sRefusedFolder = folder;
    sRefusal = how;
}

namespace {

// Whether the file at exactly this path already holds these bytes.
bool HoldsBytes(const std::string& path, const void* data, size_t size)
{
    struct stat info {};
    // A file of wider permissions is written anew: the new one is the player's alone.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 0777) != 0600 ||
        static_cast<uint64_t>(info.st_size) != size)
        return false;
    std::string bytes;
    return ReadWholeFile(path, bytes) && bytes.size() == size && std::memcmp(bytes.data(), data, size) == 0;
}

} // namespace

bool ReplaceFile(const std::string& path, const void* data, size_t size, bool leaveIfHeld)
{
    if (path.empty() || path.back() == '/')
        return false;
    bool full = false;
    {
        const std::lock_guard<std::mutex> lock(sRefusedFolderLock);
        const size_t slash = path.rfind('/');
        if (!sRefusedFolder.empty() && slash != std::string::npos && path.compare(0, slash, sRefusedFolder) == 0 &&
            slash == sRefusedFolder.size()) {
            if (sRefusal == eWriteRefusal::ReadOnly) {
                errno = EACCES;
                return false;
            }
            full = true;
        }
    }
    if (leaveIfHeld && !full && HoldsBytes(path, data, size))
        return true;
    std::string temp = path + kTemporarySuffix;
    const int fd = mkstemp(&temp[0]);
    if (fd < 0)
        return false;
    bool written = !full && WriteAll(fd, static_cast<const char*>(data), size) && fsync(fd) == 0;
    if (full)
        errno = ENOSPC;
    written = close(fd) == 0 && written;
    if (!written || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk with its folder.
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    FILE* file = OpenFile(path, "rb");
    if (file == nullptr)
        return false;
    std::string contents;
    char buffer[16384];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        contents.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return false;
    bytes.swap(contents);
    return true;
}

std::string GetExecutablePath()
{
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", &buffer[0], buffer.size());
        if (n < 0)
            return std::string();
        if (static_cast<size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<size_t>(n));
            return buffer;
        }
        buffer.assign(buffer.size() * 2, '\0');
    }
}

} // namespace Mivo::Platform
