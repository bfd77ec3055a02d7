// GameProcess: helpers for tests that run the built game as a child process through the shell: a private
// scratch folder, the game's command line with its own per-user folders, and the started program.
#pragma once

#include <functional>
#include <string>

namespace Mivo {

// Runs a shell command; true when it exited with 0.
bool Shell(const std::string& command);
void Pause(int ms);
// Polls the condition until it holds; false when it did not within the guard, which only catches a hang: a
// loaded machine may take long, so the guard is far above any expected wait.
bool WaitUntil(const std::function<bool()>& done, int guardSeconds = 120);
// The whole file, empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Without trailing newlines and spaces.
std::string Trimmed(std::string text);

// A private folder for the lock file, the per-user data and the command outputs, so that other builds
// running the game on this machine neither block nor see the test; removed with everything in it.
class ScratchFolder {
public:
    // prefix: the start of the folder's name in the temporary folder. Path() is empty when none was made.
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

// The shell command that runs the game in binDir with arguments, its runtime and data folders in scratch.
// environment: shell words put before the game's own variables ("NAME=value ", or "unset NAME; ").
std::string GameCommand(const std::string& binDir, const std::string& scratch, const std::string& arguments,
                        const std::string& environment = std::string());

// A program started in the background by the shell; its output goes to <scratch>/<tag>.log and its exit
// code lands in a file. The destructor kills it (by its own id) when the test left it running.
class ChildProcess {
public:
    ChildProcess(const std::string& scratch, const std::string& tag, const std::string& command);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return !mPid.empty(); }
    bool HasExited() const;
    void Signal(const std::string& name);
    // The exit code, or -1 when the program did not end within the guard time (attempts of 25 ms; the
    // default only catches a hang).
    int Wait(int attempts = 4800);
    std::string Log() const;

private:
    std::string mPidFile;
    std::string mRcFile;
    std::string mLog;
    std::string mPid;
};

} // namespace Mivo
