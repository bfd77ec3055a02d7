// SingleInstance: flock on a per-user lock file holding the first instance's process id; the
// notification is SIGUSR1 to that process.
#include "platform/SingleInstance.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Mivo::Platform {

namespace {

std::atomic<int> gNotified{0};

extern "C" void OnNotifySignal(int) { gNotified.store(1); }

void InstallNotifyHandler() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true))
        return;
    struct sigaction sa {};
    sa.sa_handler = OnNotifySignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &sa, nullptr);
}

bool IsFolder(const char* path) {
    struct stat st {};
    return path != nullptr && path[0] == '/' && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

SingleInstance::~SingleInstance() { Release(); }

std::string SingleInstance::LockPathFor(const std::string& name) {
    std::string file;
    for (char c : name)
        file += (c == '/' || c == '\0') ? '_' : c;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (IsFolder(runtime))
        return std::string(runtime) + "/" + file + ".lock";
    // The temporary folder is shared between users: the user id keeps their locks apart.
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = IsFolder(tmp) ? std::string(tmp) : std::string("/tmp");
    return folder + "/" + file + "-" + std::to_string(static_cast<unsigned long>(getuid())) + ".lock";
}

bool SingleInstance::Acquire(const std::string& name) {
    Release();
    // The handler is in place before the process id is published.
    InstallNotifyHandler();
    mPath = LockPathFor(name);
    mFd = open(mPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (mFd < 0)
        return true; // no lock possible: run without one rather than refuse to start
    if (flock(mFd, LOCK_EX | LOCK_NB) != 0) {
        mHeld = false;
        return false;
    }
    mHeld = true;
    const std::string pid = std::to_string(static_cast<long>(getpid())) + "\n";
    if (ftruncate(mFd, 0) == 0 && pwrite(mFd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size()))
        fsync(mFd);
    return true;
}

bool SingleInstance::NotifyHolder() {
    if (mFd < 0 || mHeld)
        return false;
    // The holder writes its id just after taking the lock: give it a moment.
    for (int attempt = 0; attempt < 50; ++attempt) {
        char buf[32] = {};
        const ssize_t n = pread(mFd, buf, sizeof(buf) - 1, 0);
        if (n > 0) {
            char* end = nullptr;
            const long pid = std::strtol(buf, &end, 10);
            if (pid > 0 && end != buf && *end == '\n')
                return kill(static_cast<pid_t>(pid), SIGUSR1) == 0;
        }
        usleep(10000);
    }
    return false;
}

void SingleInstance::Release() {
    if (mFd >= 0) {
        if (mHeld) {
            // Empty the id first so a late second instance does not signal a stale process.
            if (ftruncate(mFd, 0) != 0) {
            }
            flock(mFd, LOCK_UN);
        }
        close(mFd);
    }
    mFd = -1;
    mHeld = false;
}

bool SingleInstance::TakeNotification() { return gNotified.exchange(0) != 0; }

} // namespace Mivo::Platform
