// HResult: the result code of the Windows-shaped interfaces our stand-ins provide (DirectSound, Direct3D):
// zero or above succeeds, below zero fails.
#pragma once

#include <cstdint>

namespace Mivo::Platform {

using HResult = int32_t;

inline bool Failed(HResult hr) { return hr < 0; }

} // namespace Mivo::Platform
