// SingleInstance: the lock that lets one copy of the game run (a file lock in $XDG_RUNTIME_DIR, else
// the temporary folder) and the notification a second copy sends to the first.
#pragma once

#include <string>

namespace Mivo::Platform {

class SingleInstance {
public:
    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock of the given name (UTF-8). False when another process holds it.
    bool Acquire(const std::string& name);
    // Second instance: asks the holder to come to the front; false when it cannot be reached.
    bool NotifyHolder();
    void Release();
    bool IsHeld() const { return mFd >= 0 && mHeld; }
    const std::string& GetLockPath() const { return mPath; }

    // True once per notification received by this process (the holder).
    static bool TakeNotification();

    // The lock file for a name: folder + "/" + name (with '/' replaced) + ".lock".
    static std::string LockPathFor(const std::string& name);

private:
    int mFd = -1;
    bool mHeld = false;
    std::string mPath;
};

} // namespace Mivo::Platform
