// The game at rest on its first screen under a real display (Xvfb in CI), with vertical sync as the game sets
// it and with it switched off as the baseline: the process's CPU use over 5 s, in cores, and the range of
// its frame-rate counter. Each run is the game's own start-up in a child process of its own.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "app/System.h"
#include "game/frontend/GameApp.h"
#include "graphics/Renderer.h"

namespace {

using namespace Mivo;
using Clock = std::chrono::steady_clock;

constexpr auto kSettle = std::chrono::seconds(1);
constexpr auto kWindow = std::chrono::seconds(5);

struct RunFigures {
    bool mOk = false;
    double mStartSeconds = 0; // from the first frame to InitGame
    double mCpuCores = 0;
    int mFpsMin = 0;
    int mFpsMax = 0;
    int mRendererType = -1;
};

double ProcessCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The game as it runs, measuring itself once it rests on its first screen, then quitting.
class MeasuredGameApp : public GameApp {
public:
    explicit MeasuredGameApp(bool vsync) : mVSync(vsync) {}

    void InitGame() override
    {
        GameApp::InitGame();
        mFigures.mStartSeconds = std::chrono::duration<double>(Clock::now() - mFirstFrame).count();
        mInitDone = Clock::now();
        if (std::shared_ptr<Renderer> renderer = System::GetRenderer()) {
            if (!mVSync)
                renderer->SetVSync(false);
            mFigures.mRendererType = renderer->GetType();
        }
    }

    void UpdateApp(float dt) override
    {
        const Clock::time_point now = Clock::now();
        if (!mStarted) {
            mStarted = true;
            mFirstFrame = now;
        }
        GameApp::UpdateApp(dt);
        // A guard against a start that never ends.
        if (now - mFirstFrame > std::chrono::seconds(120))
            Quit();
        if (mInitDone == Clock::time_point() || now - mInitDone < kSettle)
            return;
        if (!mMeasuring) {
            mMeasuring = true;
            mWindowStart = now;
            mCpuStart = ProcessCpuSeconds();
            mNextSample = now + std::chrono::seconds(1);
            return;
        }
        if (now >= mNextSample) {
            // The counter holds the frames of the second before.
            const int fps = GetFramesPerSecond();
            mFigures.mFpsMin = mSamples == 0 ? fps : std::min(mFigures.mFpsMin, fps);
            mFigures.mFpsMax = mSamples == 0 ? fps : std::max(mFigures.mFpsMax, fps);
            ++mSamples;
            mNextSample += std::chrono::seconds(1);
        }
        if (now - mWindowStart >= kWindow) {
            const double wall = std::chrono::duration<double>(now - mWindowStart).count();
            mFigures.mCpuCores = (ProcessCpuSeconds() - mCpuStart) / wall;
            mFigures.mOk = mSamples > 0;
            Quit();
        }
    }

    RunFigures mFigures;

private:
    bool mVSync;
    bool mStarted = false;
    bool mMeasuring = false;
    int mSamples = 0;
    double mCpuStart = 0;
    Clock::time_point mFirstFrame, mInitDone, mWindowStart, mNextSample;
};

// Runs the game with switches in a child process and reads its figures back through a pipe.
RunFigures RunGame(const std::string& switches, bool vsync)
{
    RunFigures figures;
    int fds[2];
    if (pipe(fds) != 0)
        return figures;
    std::random_device random;
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("qm-vsync-bench-" + std::to_string(random()));
    std::filesystem::create_directories(scratch / "data");
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // Its own lock and settings, so a game running on this machine neither blocks nor sees the run.
        setenv("XDG_RUNTIME_DIR", scratch.c_str(), 1);
        setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::shared_ptr<MeasuredGameApp> app;
        if (System* system = System::GetInstance())
            system->GetFactory().mApplication = [&app, vsync] {
                app = std::make_shared<MeasuredGameApp>(vsync);
                return app;
            };
        std::string line = switches;
        char* args[] = {&line[0], nullptr};
        RunSystemMain(1, args, 0);
        if (app != nullptr && app->mFigures.mOk) {
            const RunFigures& f = app->mFigures;
            const std::string text = std::to_string(f.mStartSeconds) + " " + std::to_string(f.mCpuCores) + " " +
                                     std::to_string(f.mFpsMin) + " " + std::to_string(f.mFpsMax) + " " +
                                     std::to_string(f.mRendererType);
            if (write(fds[1], text.data(), text.size()) < 0)
                _exit(2);
        }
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
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    std::istringstream in(text);
    figures.mOk = bool(in >> figures.mStartSeconds >> figures.mCpuCores >> figures.mFpsMin >> figures.mFpsMax >>
                       figures.mRendererType);
    return figures;
}

// One start with vertical sync off (the baseline), one as the game sets it.
void GameAtRest(benchmark::State& state, const char* switches)
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    for (auto _ : state) {
        const RunFigures off = RunGame(switches, false);
        const RunFigures on = RunGame(switches, true);
        if (!off.mOk || !on.mOk) {
            state.SkipWithError("the game did not reach its first screen");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(kWindow).count());
        state.counters["cpu_cores"] = on.mCpuCores;
        state.counters["fps_min"] = on.mFpsMin;
        state.counters["fps_max"] = on.mFpsMax;
        state.counters["start_s"] = on.mStartSeconds;
        state.counters["renderer"] = on.mRendererType;
        state.counters["off_cpu_cores"] = off.mCpuCores;
        state.counters["off_fps"] = off.mFpsMax;
        state.counters["off_start_s"] = off.mStartSeconds;
        state.counters["cpu_on_to_off"] = off.mCpuCores > 0 ? on.mCpuCores / off.mCpuCores : 0;
    }
}

BENCHMARK_CAPTURE(GameAtRest, gl, "-gl")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(GameAtRest, dx9, "-dx9")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
