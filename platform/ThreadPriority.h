// Thread priorities on the Windows scale (-15 idle, -2..2), applied as per-thread nice values.
#pragma once

namespace Mivo::Platform {

// Applies the priority to the calling thread, relative to the process's own nice value.
// Best effort: raising a priority usually needs privileges; answers whether it took effect.
bool SetCurrentThreadPriority(int windowsPriority);

// The nice offset used for a Windows thread priority.
int NiceOffsetForPriority(int windowsPriority);

} // namespace Mivo::Platform
