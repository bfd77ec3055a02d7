// What the benches that run the game in processes of their own share: settings from the environment, the
// process's CPU time, a child process whose output comes back through a pipe, a scratch folder for the game's
// lock and settings, and a run of the game with a measuring application.
#pragma once

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "base/OSFunctions.h"
#include "base/System.h"
#include "base/Utils.h"
#include "game/profile/ProfileManager.h"

namespace Mivo {
namespace Bench {

// The positive whole number in the variable, or the fallback.
inline int EnvInt(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

inline double ProcessCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The folder of the running bench, where the game and the floors are built too.
inline std::filesystem::path BinFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// Runs body in a child process and reads back what it writes to the pipe it is given.
template <class Body>
std::string RunChild(Body body)
{
    int fds[2];
    if (pipe(fds) != 0)
        return std::string();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        body(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    if (child > 0) {
        char buffer[256];
        ssize_t n;
        while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, size_t(n));
        int status = 0;
        waitpid(child, &status, 0);
    }
    close(fds[0]);
    return text;
}

// A folder of its own for the game's lock and settings, so a game running on this machine neither blocks nor
// sees the run; removed with the object (by the process that made it).
class Scratch {
public:
    explicit Scratch(const std::string& prefix)
    {
        std::random_device random;
        mPath = std::filesystem::temp_directory_path() / (prefix + std::to_string(random()));
        std::filesystem::create_directories(mPath / "data");
    }
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::map<std::string, std::string> Environment() const
    {
        return {{"XDG_RUNTIME_DIR", mPath.string()},
                {"XDG_DATA_HOME", (mPath / "data").string()},
                {"SDL_AUDIODRIVER", "dummy"}};
    }
    // Sets the environment in this process, which is to run the game.
    void Enter() const
    {
        for (const auto& [name, value] : Environment())
            setenv(name.c_str(), value.c_str(), 1);
    }
    // Enters and writes settings that have the game in a 1024x768 window, as the floors draw; in a process that
    // becomes the game or ends. With returning, a player's profile is made and recorded as the last one, so the
    // menu opens as a returning player sees it (no new-profile frame over it).
    void WriteWindowedSettings(bool returning = false) const
    {
        Enter();
        const std::wstring folder = QueryAppDataFolder() + L"/Brennick/Quillmere";
        MakeDirs(folder);
        SetAppDataFolder(folder);
        ProfileManager settings(0);
        settings.Load();
        settings.SetInt(settings.QualifyKey("ScreenMode"), 0);
        if (returning) {
            const std::wstring name = L"Bench";
            ProfileEntry entry;
            if (settings.CreateProfile(name) && settings.FindProfileByName(name, entry))
                settings.SetString("CurrentProfilePath", MakeProfileId(entry.mSlot));
        }
        settings.Save();
    }

private:
    std::filesystem::path mPath;
};

// Runs the game in this process with the renderer switch, its application made by make; answers that
// application once the game has ended (null when the system made none).
template <class App, class Make>
std::shared_ptr<App> RunGameApp(const std::string& switches, Make make)
{
    std::shared_ptr<App> app;
    if (System* system = System::GetInstance())
        system->GetFactory().mApplication = [&] {
            app = make();
            return app;
        };
    std::string line = switches;
    char* args[] = {&line[0], nullptr};
    RunSystemMain(1, args, 0);
    return app;
}

} // namespace Bench
} // namespace Mivo
