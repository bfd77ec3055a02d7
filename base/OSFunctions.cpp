// Free operating-system functions, carried out by the platform layer; disk paths cross it as UTF-8.
#include "base/OSFunctions.h"

#include "base/Utils.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Process.h"
#include "platform/Utf8Text.h"

#include <algorithm>
#include <cwctype>
#include <utility>

namespace Mivo {

namespace {

// Passes requests with wide paths on to the platform layer as UTF-8, and holds back file
// replacements while a gathering is open on the calling thread. ReplaceDiskFileGathered adds to a
// per-thread list, which is written when the outermost DiskWriteGathering is destroyed, or sooner
// when another call needs the disk up to date. Deletes, moves, immediate replaces and listings
// write the list first; reading a file does so when that file is on it. List and depth are
// thread-local, so they need no lock.
struct sKeptWrite {
    std::wstring mPath;
    std::string mBytes;
    std::function<void()> mOnFailure;
};

struct sGathering {
    int mDepth = 0;
    std::vector<sKeptWrite> mKept;
};

thread_local sGathering tGathering;

void WriteKept()
{
    // Taken whole first: a failure's report may save again, which then goes to the disk at once.
    std::vector<sKeptWrite> kept;
    kept.swap(tGathering.mKept);
    // Writing can happen while a gathering is still open, so the depth is set aside for the loop
    // and put back after it.
    const int depth = std::exchange(tGathering.mDepth, 0);
    for (sKeptWrite& write : kept) {
        const std::string path = Platform::WideToUtf8(write.mPath);
        // A failed write does not stop the loop, so the files after it still get their turn.
        if (!Platform::ReplaceFile(path, write.mBytes.data(), write.mBytes.size(), true) && write.mOnFailure)
            write.mOnFailure();
    }
    tGathering.mDepth = depth;
}

// Ignores case and the kind of separator, as the disk lookup does: "Save\A.dat" and "save/a.DAT"
// match. The sizes are compared first because std::equal gets no end for b.
bool SamePath(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(x == L'\\' ? L'/' : x) == std::towlower(y == L'\\' ? L'/' : y);
           });
}

// Before anything else is done to the files: what is kept reaches the disk first, in the order it was asked for.
void WriteAnyKept()
{
    if (!tGathering.mKept.empty())
        WriteKept();
}

// Before the file is read: when bytes are kept for it, all that is kept reaches the disk first, in order.
void WriteKeptBeforeReading(const std::wstring& path)
{
    for (const sKeptWrite& write : tGathering.mKept)
        if (SamePath(write.mPath, path)) {
            // This empties the list being walked, so the loop must end here.
            WriteKept();
            return;
        }
}

} // namespace

DiskWriteGathering::DiskWriteGathering()
{
    ++tGathering.mDepth;
}

DiskWriteGathering::~DiskWriteGathering()
{
    // With two nested gatherings the depth goes 2, 1, 0, and the writing happens at 0. Failure
    // callbacks then run inside this destructor, where an escaping exception would end the
    // program.
    if (--tGathering.mDepth == 0)
        WriteAnyKept();
}

void WriteGatheredFiles()
{
    WriteAnyKept();
}

void ReplaceDiskFileGathered(const std::wstring& path, std::string bytes, std::function<void()> onFailure)
{
    // An empty path is not kept: the immediate route refuses it, so onFailure is called at once.
    if (tGathering.mDepth == 0 || path.empty()) {
        if (!ReplaceDiskFileUnlessHeld(path, bytes) && onFailure)
            onFailure();
        return;
    }
    // A second save of the same path takes over the entry in its old place, and the earlier
    // callback is dropped uncalled. Paths are compared exactly here, so two spellings make two
    // entries and the later one is written last.
    for (sKeptWrite& write : tGathering.mKept)
        if (write.mPath == path) {
            write.mBytes = std::move(bytes);
            write.mOnFailure = std::move(onFailure);
            return;
        }
    tGathering.mKept.push_back({path, std::move(bytes), std::move(onFailure)});
}

int TimeBeginPeriod1()
{
    return 0;
}

int TimeEndPeriod1()
{
    return 0;
}

void SleepMs(int ms)
{
    Platform::SleepMilliseconds(ms);
}

std::wstring GetCurrentDir()
{
    return Platform::Utf8ToWide(Platform::GetWorkingFolder());
}

bool SetCurrentDir(const std::wstring& path)
{
    if (path.empty())
        return false;
    const std::string resolved = Platform::ResolvePathCase(Platform::WideToUtf8(path));
    return !resolved.empty() && Platform::SetWorkingFolder(resolved);
}

bool DeleteDiskFile(const std::wstring& path)
{
    if (path.empty())
        return false;
    // A replace still waiting for this file would otherwise bring it back after the delete.
    WriteAnyKept();
    return Platform::DeleteFile(Platform::WideToUtf8(path));
}

bool MoveDiskFileNoReplace(const std::wstring& from, const std::wstring& to)
{
    // The file to be moved, or the one that takes the new name, may so far exist only in the list.
    WriteAnyKept();
    return Platform::MoveFileNoReplace(Platform::WideToUtf8(from), Platform::WideToUtf8(to));
}

bool DiskFileExists(const std::wstring& path)
{
    WriteKeptBeforeReading(path);
    return !path.empty() && Platform::FileExists(Platform::WideToUtf8(path));
}

bool ReadDiskFile(const std::wstring& path, std::string& bytes)
{
    WriteKeptBeforeReading(path);
    return !path.empty() && Platform::ReadWholeFile(Platform::WideToUtf8(path), bytes);
}

bool ReplaceDiskFile(const std::wstring& path, const std::string& bytes)
{
    WriteAnyKept();
    return !path.empty() && Platform::ReplaceFile(Platform::WideToUtf8(path), bytes.data(), bytes.size());
}

bool ReplaceDiskFileUnlessHeld(const std::wstring& path, const std::string& bytes)
{
    WriteAnyKept();
    return !path.empty() && Platform::ReplaceFile(Platform::WideToUtf8(path), bytes.data(), bytes.size(), true);
}

bool IsReplaceTemporaryName(const std::wstring& name, const std::wstring& target)
{
    return Platform::IsReplaceTemporary(Platform::WideToUtf8(name), Platform::WideToUtf8(target));
}

std::vector<std::wstring> ListDiskFolder(const std::wstring& path)
{
    std::vector<std::wstring> names;
    if (path.empty())
        return names;
    // A kept file may not be on the disk yet and would be absent from the listing.
    WriteAnyKept();
    for (const std::string& name : Platform::ListFolder(Platform::WideToUtf8(path)))
        names.push_back(Platform::Utf8ToWide(name));
    return names;
}

std::wstring GetExecutablePath()
{
    return Platform::Utf8ToWide(Platform::GetExecutablePath());
}

std::wstring GetExecutableName()
{
    return GetFileName(GetExecutablePath(), true);
}

std::wstring GetExecutableFolder()
{
    const std::wstring path = GetExecutablePath();
    // The executable in the root folder keeps its "/".
    if (path.size() > 1 && path[0] == L'/' && path.find_first_of(L"/\\", 1) == std::wstring::npos)
        return L"/";
    return GetPathDir(path, false);
}

std::wstring QueryAppDataFolder()
{
    std::string base;
    std::string value;
    if (Platform::GetEnvironmentValue("XDG_DATA_HOME", value) && !value.empty() && value[0] == '/') {
        base = value;
    } else if (Platform::GetEnvironmentValue("HOME", value) && !value.empty()) {
        base = value;
        if (base.back() != '/')
            base += '/';
        base += ".local/share";
    } else {
        return std::wstring();
    }
    if (base.size() > 1 && (base.back() == '/' || base.back() == '\\'))
        base.pop_back();
    return Platform::Utf8ToWide(base);
}

FILE* OpenDiskFile(const std::string& path, const std::string& mode)
{
    return OpenDiskFile(Platform::NarrowToWide(path), Platform::NarrowToWide(mode));
}

FILE* OpenDiskFile(const std::wstring& path, const std::wstring& mode)
{
    if (path.empty() || mode.empty())
        return nullptr;
    // A mode with w, a or + can change files, so the whole list goes first; for "rb" it is enough
    // that this file is up to date.
    if (mode.find_first_of(L"wa+") != std::wstring::npos)
        WriteAnyKept();
    else
        WriteKeptBeforeReading(path);
    return Platform::OpenFile(Platform::WideToUtf8(path), Platform::WideToUtf8(mode));
}

} // namespace Mivo
