// Free functions over single operating-system calls: timer resolution, sleeping,
// the working folder, deleting and opening disk files, the executable's path and the per-user data folder.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace Mivo {

// Timer resolution requests; the clock here is always precise, so they only answer 0 (no error).
int TimeBeginPeriod1();
int TimeEndPeriod1();

// Sleeps the calling thread; 0 yields, negative values do nothing.
void SleepMs(int ms);

// The process's working folder (whole, no length limit); empty on failure.
std::wstring GetCurrentDir();
// Makes the folder current; true on success.
bool SetCurrentDir(const std::wstring& path);

// Deletes a disk file; true on success. "\" counts as "/" and the name's case need not match.
bool DeleteDiskFile(const std::wstring& path);

// Renames the file unless the new name is taken.
bool MoveDiskFileNoReplace(const std::wstring& from, const std::wstring& to);

bool DiskFileExists(const std::wstring& path);

// The whole contents of a disk file (found whatever the case of its name); false when it cannot be read.
bool ReadDiskFile(const std::wstring& path, std::string& bytes);

// Writes the bytes as the file's new contents through a temporary file in the same folder, flushed
// and renamed over the old one: on any failure the old file is kept as it was and the answer is false.
bool ReplaceDiskFile(const std::wstring& path, const std::string& bytes);
// The same, but a file that already holds exactly these bytes is left as it is: no write and no flush to disk.
bool ReplaceDiskFileUnlessHeld(const std::wstring& path, const std::string& bytes);
// Replaces of files asked for while a gathering is open on this thread are kept, the last bytes of each file, and
// written when the outermost gathering closes (as ReplaceDiskFileUnlessHeld, in the order the files were first
// asked for): a file saved several times in one frame reaches the disk once. Anything else done meanwhile through
// these functions to a kept file (reading it, asking whether it exists), and any other change of files (a delete,
// a move, a replace made at once, a listing, a file opened for writing), writes the kept files first, so it finds
// the disk as if each replace had been made when asked. Writes asked for on other threads are made at once.
class DiskWriteGathering {
public:
    DiskWriteGathering();
    ~DiskWriteGathering();
    DiskWriteGathering(const DiskWriteGathering&) = delete;
    DiskWriteGathering& operator=(const DiskWriteGathering&) = delete;
};

// Replaces the file as ReplaceDiskFileUnlessHeld does: at once outside a gathering, else when it closes. A write
// that fails calls onFailure then (the old file stays as it was).
void ReplaceDiskFileGathered(const std::wstring& path, std::string bytes, std::function<void()> onFailure);
// Writes what the open gathering on this thread keeps, now: for a step that must know whether the saves asked for
// so far reached the disk.
void WriteGatheredFiles();

// Whether the name (without folder) is one of the temporary files ReplaceDiskFile makes for the file named
// target (without folder), which a process killed while writing leaves behind.
bool IsReplaceTemporaryName(const std::wstring& name, const std::wstring& target);

// The names of a folder's entries (no "." or ".."), sorted; empty when it cannot be read.
std::vector<std::wstring> ListDiskFolder(const std::wstring& path);

// The executable's full path (/proc/self/exe), its file name without folder and extension,
// and its folder without the trailing separator (empty when the path has no separator).
std::wstring GetExecutablePath();
std::wstring GetExecutableName();
std::wstring GetExecutableFolder();

// The per-user data folder without a trailing separator: $XDG_DATA_HOME when it is an absolute
// path, else $HOME/.local/share; empty when neither is available.
std::wstring QueryAppDataFolder();

// Opens a disk file with the C library: the path is made absolute against the working folder,
// "\" is taken as "/", and an existing file or folder is found whatever the case of its name.
// Narrow texts are read as UTF-8 (bytes that are not UTF-8 as Latin-1). Null on any failure.
FILE* OpenDiskFile(const std::string& path, const std::string& mode);
FILE* OpenDiskFile(const std::wstring& path, const std::wstring& mode);

} // namespace Mivo
