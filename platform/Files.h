// Disk files by UTF-8 path: the working folder, folder listings, deleting, and opening a
// file whatever the letter case of the names along its path.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Mivo::Platform {

// The working folder (any length); empty on failure.
std::string GetWorkingFolder();
bool SetWorkingFolder(const std::string& path);

// The names in a folder (no "." or ".."), sorted by byte value; empty when it cannot be read.
std::vector<std::string> ListFolder(const std::string& path);

// "\" becomes "/", and a relative path is made absolute against the working folder.
std::string MakeAbsolutePath(const std::string& path);

// The path of an existing file or folder whose names match the given ones without regard to
// letter case (an exact match wins); when the last name does not exist, its folder is still
// resolved and the name kept as given. Empty when a folder along the path is missing.
std::string ResolvePathCase(const std::string& path);

// fopen on the case-resolved absolute path; the Windows-only mode letter "t" is dropped.
FILE* OpenFile(const std::string& path, const std::string& mode);

// Up to size bytes of an open file from the given offset, without moving its position (other readers of the
// same FILE are not disturbed); the bytes really read, fewer only at the file's end or on an error.
size_t ReadFileAt(FILE* file, int64_t offset, void* to, size_t size);

// The lookup keeps the names of the folders it reads while they stay unchanged; a folder whose times are
// within this many seconds of the clock is read afresh each time (3 by default: file systems keep times to a
// tick of up to two seconds). For tests that cannot wait that long.
void SetFolderSettleSeconds(int seconds);

bool DeleteFile(const std::string& path);
// Gives the file a new name in one step; false, touching nothing, when a file of the new name exists.
bool MoveFileNoReplace(const std::string& from, const std::string& to);

// Replaces the file's contents all at once: the bytes go to a new file beside it, are flushed to the
// disk and renamed over the old file, so a crash or a full disk never leaves a half-written file.
// On a failure the old file stays as it was, the new one is removed and the answer is false.
// The file is made readable and writable by the user alone. The path is taken as given (no case lookup).
// With leaveIfHeld, a file that already holds exactly these bytes (and is the user's alone) is left as it is.
bool ReplaceFile(const std::string& path, const void* data, size_t size, bool leaveIfHeld = false);
// How ReplaceFile fails in the folder a test names: as in one that takes no new file (read-only, which permissions
// cannot arrange for a user allowed to write anywhere), or as on a full disk (the new file made, its bytes refused).
enum class eWriteRefusal { ReadOnly, Full };
// Makes ReplaceFile fail in this folder (given without its last "/"); for tests of failing writes. Empty: none.
void SetFolderRefusingWrites(const std::string& folder, eWriteRefusal how = eWriteRefusal::ReadOnly);

// Whether name (without folder) is the name of a temporary file that ReplaceFile makes for the file named
// target (without folder): one a killed process may have left behind.
bool IsReplaceTemporary(const std::string& name, const std::string& target);

// The whole contents of a file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// The running executable's full path (/proc/self/exe); empty when it cannot be read.
std::string GetExecutablePath();

} // namespace Mivo::Platform
