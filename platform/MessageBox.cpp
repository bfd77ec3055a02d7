// Message boxes through SDL, watched so that a signal or the time limit ends an unanswered one; the text
// also goes to stderr, the only trace when headless.
#include "platform/MessageBox.h"

#include <SDL.h>

#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Ends this process with its parent, or at once when the parent is no longer the one given.
void EndWithParent(pid_t parent)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(1);
}

extern "C" void OnForkChild()
{
    if (gBoxUp.load())
        EndWithParent(getppid());
}

void ShowSdlBox(void* window, const std::string& caption, const std::string& text, bool warning)
{
    static const int forkHandler = pthread_atfork(nullptr, nullptr, &OnForkChild);
    (void)forkHandler;
    gBoxUp = true;
    SDL_ShowSimpleMessageBox(warning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION, caption.c_str(),
                             text.c_str(), static_cast<SDL_Window*>(window));
    gBoxUp = false;
}

const char* const kBoxProcessSwitch = "--message-box-process";
// The program that shows boxes in a process of their own; empty: boxes are shown in this process.
std::string gBoxProgram;

// Shows the box in a new process of the program, started without copying this one; false when none started.
bool ShowInBoxProcess(const std::string& caption, const std::string& text, bool warning)
{
    if (gBoxProgram.empty())
        return false;
    std::string parent = std::to_string(getpid());
    std::string kind = warning ? "1" : "0";
    std::string captionArg = caption, textArg = text;
    char* argv[] = {gBoxProgram.data(), const_cast<char*>(kBoxProcessSwitch), parent.data(), kind.data(),
                    captionArg.data(), textArg.data(), nullptr};
    pid_t box = 0;
    if (posix_spawn(&box, gBoxProgram.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    // The watchdog ends the box process on a signal or at the time limit; either way it is waited for here.
    int status = 0;
    while (waitpid(box, &status, 0) == -1 && errno == EINTR) {
    }
    return true;
}

} // namespace

bool RunMessageBoxProcess(int argc, char** argv, int& exitCode)
{
    if (argc < 6 || std::strcmp(argv[1], kBoxProcessSwitch) != 0) {
        char path[4096];
        const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
        if (length > 0)
            gBoxProgram.assign(path, size_t(length));
        return false;
    }
    EndWithParent(pid_t(std::atoi(argv[2])));
    // SDL's own copy of this process, which shows the box, goes with it too.
    ShowSdlBox(nullptr, argv[4], argv[5], std::strcmp(argv[3], "1") == 0);
    exitCode = 0;
    return true;
}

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
    BoxWatchdog watchdog(timeoutMs);
    if (!ShowInBoxProcess(caption, text, warning))
        ShowSdlBox(window, caption, text, warning);
}

} // namespace Mivo::Platform
