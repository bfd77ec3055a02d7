// Per-thread nice values stand in for Windows thread priorities.
#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace Mivo::Platform {

int NiceOffsetForPriority(int windowsPriority)
{
    if (windowsPriority <= -15)
        return 19;
    switch (windowsPriority) {
    case -2: return 10;
    case -1: return 5;
    case 0: return 0;
    case 1: return -5;
    default: return windowsPriority > 0 ? -10 : 10;
    }
}

bool SetCurrentThreadPriority(int windowsPriority)
{
    const int offset = NiceOffsetForPriority(windowsPriority);
    if (offset == 0)
        return true;
    errno = 0;
    const int base = getpriority(PRIO_PROCESS, 0);
    if (base == -1 && errno != 0)
        return false;
    int nice = base + offset;
    if (nice > 19)
        nice = 19;
    if (nice < -20)
        nice = -20;
    // On Linux a thread id names one thread for setpriority.
    const pid_t tid = static_cast<pid_t>(syscall(SYS_gettid));
    return setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice) == 0;
}

} // namespace Mivo::Platform
