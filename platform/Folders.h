// Folder and file queries on the disk: the few POSIX calls the path helpers need.
// Paths are UTF-8 with "/" separators.
#pragma once

#include <string>

namespace Mivo::Platform {

// Creates one folder readable and writable by the user alone. False when it
// could not be made (it may already exist).
bool MakeFolder(const std::string& path);

bool FolderExists(const std::string& path);
bool FileExists(const std::string& path);

} // namespace Mivo::Platform
