// Message boxes through SDL, watched so that a signal or the time limit ends an unanswered one; the text
// also goes to stderr, the only trace when headless.
#include "platform/MessageBox.h"

#include <SDL.h>

#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/SdlVideo.h"
#include "platform/Signals.h"

namespace Mivo::Platform {

namespace {

// The processes whose parent is this one, from /proc.
std::vector<pid_t> ChildProcesses()
{
    std::vector<pid_t> children;
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return children;
    const pid_t self = getpid();
    while (dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || pid <= 0)
            continue;
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        // "pid (name) state ppid ...": the name may hold spaces and parentheses, so read after the last ')'.
        const size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        long parent = 0;
        if (rest >> state >> parent && parent == self)
            children.push_back(pid_t(pid));
    }
    closedir(proc);
    return children;
}

// SDL shows its box from a child process of its own and waits for that child with signals restarting
// the wait, so neither a signal nor the lack of an answer would ever end it. While the box is up, this
// watches for both and ends the box's process when either comes.
class BoxWatchdog {
public:
    explicit BoxWatchdog(int timeoutMs)
        : mBefore(ChildProcesses()),
          mDeadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs)),
          mThread([this] { Run(); })
    {
    }
    ~BoxWatchdog()
    {
        {
            std::lock_guard<std::mutex> guard(mLock);
            mDone = true;
        }
        mWake.notify_all();
        mThread.join();
    }
    BoxWatchdog(const BoxWatchdog&) = delete;
    BoxWatchdog& operator=(const BoxWatchdog&) = delete;

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(mLock);
        while (!mDone) {
            // Checked again until the box returns: the signal may come before SDL has started its child.
            if (SessionSignalPending() || std::chrono::steady_clock::now() >= mDeadline) {
                for (pid_t child : ChildProcesses()) {
                    if (std::find(mBefore.begin(), mBefore.end(), child) == mBefore.end()) {
                        kill(child, SIGKILL);
                        mBefore.push_back(child);
                    }
                }
            }
            mWake.wait_for(lock, std::chrono::milliseconds(20));
        }
    }

    std::vector<pid_t> mBefore; // children that are not the box, and boxes already ended
    const std::chrono::steady_clock::time_point mDeadline;
    std::mutex mLock;
    std::condition_variable mWake;
    bool mDone = false;
    std::thread mThread; // last: it starts running in the constructor
};

// Set while a box is up: a process forked then is the box, and it goes when the game goes, however the
// game ends (a killed game would leave it on screen).
std::atomic<bool> gBoxUp{false};

extern "C" void OnForkChild()
{
    if (!gBoxUp.load())
        return;
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(1);
}

} // namespace

void ShowMessageBox(void* window, const std::string& caption, const std::string& text, bool warning, int timeoutMs)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    if (!HasDisplay())
        return;
    // A box can come before the window that installs these, and SDL's own handlers would only queue
    // a quit event that nobody reads while the box is up.
    InstallSessionSignals();
    if (SessionSignalPending())
        return;
    static const int forkHandler = pthread_atfork(nullptr, nullptr, &OnForkChild);
    (void)forkHandler;
    BoxWatchdog watchdog(timeoutMs);
    gBoxUp = true;
    SDL_ShowSimpleMessageBox(warning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION, caption.c_str(),
                             text.c_str(), static_cast<SDL_Window*>(window));
    gBoxUp = false;
}

} // namespace Mivo::Platform
