// Folder and file queries on the disk, over POSIX.
#include "platform/Folders.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace Mivo::Platform {

bool MakeFolder(const std::string& path)
{
    if (path.empty())
        return false;
    // The per-user data lives here: nobody else gets access.
    return mkdir(path.c_str(), 0700) == 0;
}

bool FolderExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace Mivo::Platform
