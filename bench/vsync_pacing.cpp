// The game at rest on its first screen under a real display (Xvfb in CI), with vertical sync as the game sets
// it and with it switched off as the baseline: the process's CPU use over 5 s, in cores, and the range of
// its frame-rate counter, on -gl, -dx9 and -dx8; then Direct3D 8 in a window against OpenGL, five rounds (the
// medians are the aggregate rows). Each run is the game's own start-up in a child process of its own.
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

#include "base/System.h"
#include "bench/BenchProcess.h"
#include "game/frontend/GameApp.h"
#include "graphics/Renderer.h"

namespace {

using namespace Mivo;
using namespace Mivo::Bench;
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
    const Scratch scratch("qm-vsync-bench-");
    const std::string text = RunChild([&](int out) {
        scratch.Enter();
        const std::shared_ptr<MeasuredGameApp> app =
            RunGameApp<MeasuredGameApp>(switches, [vsync] { return std::make_shared<MeasuredGameApp>(vsync); });
        if (app != nullptr && app->mFigures.mOk) {
            const RunFigures& f = app->mFigures;
            const std::string figures = std::to_string(f.mStartSeconds) + " " + std::to_string(f.mCpuCores) + " " +
                                        std::to_string(f.mFpsMin) + " " + std::to_string(f.mFpsMax) + " " +
                                        std::to_string(f.mRendererType);
            if (write(out, figures.data(), figures.size()) < 0)
                _exit(2);
        }
    });
    RunFigures figures;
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

// Direct3D 8 in a window against OpenGL as the baseline, one start of each in turn, both as the game sets
// vertical sync (goal: frame rate and CPU within 5 % of OpenGL's).
void Dx8WindowAgainstGl(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    for (auto _ : state) {
        const RunFigures gl = RunGame("-gl", true);
        const RunFigures dx8 = RunGame("-dx8", true);
        if (!gl.mOk || !dx8.mOk) {
            state.SkipWithError("the game did not reach its first screen");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(2 * kWindow).count());
        state.counters["dx8_cpu_cores"] = dx8.mCpuCores;
        state.counters["dx8_fps"] = dx8.mFpsMax;
        state.counters["gl_cpu_cores"] = gl.mCpuCores;
        state.counters["gl_fps"] = gl.mFpsMax;
        state.counters["cpu_dx8_to_gl"] = gl.mCpuCores > 0 ? dx8.mCpuCores / gl.mCpuCores : 0;
        state.counters["fps_dx8_to_gl"] = gl.mFpsMax > 0 ? double(dx8.mFpsMax) / gl.mFpsMax : 0;
    }
}

BENCHMARK_CAPTURE(GameAtRest, gl, "-gl")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(GameAtRest, dx9, "-dx9")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(GameAtRest, dx8, "-dx8")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Dx8WindowAgainstGl)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
