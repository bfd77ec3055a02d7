// GameProcess: scratch folders and child programs run through std::system and the shell.
#include "support/GameProcess.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>
#include <thread>

namespace Mivo {

bool Shell(const std::string& command)
{
    // True only for an exit status of 0. A command put in the background returns at once, so its
    // own result does not show here.
    return std::system(command.c_str()) == 0;
}

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool WaitUntil(const std::function<bool()>& done, int guardSeconds)
{
    // The steady clock keeps the limit unaffected by changes to the system time. The condition is
    // tested before the limit, so it is tried at least once.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(guardSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        Pause(20);
    }
    return true;
}

// A file that cannot be opened reads as empty, which the callers below take as "not written yet".
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

ScratchFolder::ScratchFolder(const std::string& prefix)
{
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        return;
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // create_directory returns false for a folder that already exists, so another number is
        // tried. If no attempt succeeds, mPath stays empty.
        const std::filesystem::path folder = base / (prefix + std::to_string(random()));
        if (std::filesystem::create_directory(folder, error)) {
            mPath = folder.string();
            return;
        }
    }
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    if (!mPath.empty())
        std::filesystem::remove_all(mPath, ignored);
}

std::string GameCommand(const std::string& binDir, const std::string& scratch, const std::string& arguments,
                        const std::string& environment)
{
    // environment is joined on directly, so it needs a trailing space when not empty. exec
    // replaces the shell, so the recorded process id is the game's own.
    return "cd " + binDir + " && " + environment + "XDG_RUNTIME_DIR=" + scratch + " XDG_DATA_HOME=" + scratch +
           "/data SDL_AUDIODRIVER=dummy exec ./quillmere " + arguments;
}

ChildProcess::ChildProcess(const std::string& scratch, const std::string& tag, const std::string& command)
    : mPidFile(scratch + "/" + tag + ".pid"), mRcFile(scratch + "/" + tag + ".rc"), mLog(scratch + "/" + tag + ".log")
{
    // Both files are written under a .tmp name and then renamed, so a reader never sees half a
    // number.
    Shell("( " + command + " > " + mLog + " 2>&1 & echo $! > " + mPidFile + ".tmp; mv " + mPidFile + ".tmp " +
          mPidFile + "; wait $!; echo $? > " + mRcFile + ".tmp; mv " + mRcFile + ".tmp " + mRcFile +
          " ) > /dev/null 2>&1 &");
    WaitUntil([this] {
        mPid = Trimmed(ReadFile(mPidFile));
        return !mPid.empty();
    });
}

ChildProcess::~ChildProcess()
{
    // Waiting after the kill lets the shell write the exit code before the scratch folder can go.
    if (!mPid.empty() && !HasExited()) {
        Signal("KILL");
        Wait();
    }
}

bool ChildProcess::HasExited() const
{
    return !ReadFile(mRcFile).empty();
}

void ChildProcess::Signal(const std::string& name)
{
    Shell("kill -" + name + " " + mPid + " 2>/dev/null");
}

int ChildProcess::Wait(int attempts)
{
    // Polls every 25 ms, so 40 attempts take about a second; -1 means no exit code appeared.
    for (int i = 0; i < attempts; ++i) {
        const std::string rc = ReadFile(mRcFile);
        if (!rc.empty())
            return std::atoi(rc.c_str());
        Pause(25);
    }
    return -1;
}

std::string ChildProcess::Log() const
{
    return ReadFile(mLog);
}

} // namespace Mivo
