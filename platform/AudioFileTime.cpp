// The last-write time of a disk file, in the form the sound files record it.
#include "platform/AudioFileTime.h"

#include "platform/Files.h"

#include <cstdio>
#include <sys/stat.h>

namespace Mivo::Platform {

uint64_t FileTimeFromUnix(int64_t seconds, uint32_t nanoseconds)
{
    // Seconds between 1601-01-01 and 1970-01-01.
    constexpr int64_t kEpochDifference = 11644473600LL;
    int64_t s = seconds + kEpochDifference;
    if (s < 0)
        return 0;
    return static_cast<uint64_t>(s) * 10000000ULL + nanoseconds / 100;
}

uint64_t GetFileWriteTime(const std::string& path)
{
    FILE* file = OpenFile(path, "rb");
    if (!file)
        return 0;
    struct stat info {};
    int rc = fstat(fileno(file), &info);
    std::fclose(file);
    if (rc != 0)
        return 0;
    return FileTimeFromUnix(info.st_mtim.tv_sec, static_cast<uint32_t>(info.st_mtim.tv_nsec));
}

} // namespace Mivo::Platform
