// The last-write time of a disk file, in the form the sound files record it.
#pragma once

#include <cstdint>
#include <string>

namespace Mivo::Platform {

// 100-ns intervals since 1601-01-01 UTC (a Windows file time); 0 when the file does not open.
// The path is a UTF-8 disk path, found whatever the case of its names.
uint64_t GetFileWriteTime(const std::string& path);

// The same time from seconds and nanoseconds since 1970 (for files written by our tools).
uint64_t FileTimeFromUnix(int64_t seconds, uint32_t nanoseconds);

} // namespace Mivo::Platform
