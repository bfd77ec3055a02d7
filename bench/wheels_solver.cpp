// Cost of the wheels hint's search: SolveWheels on 7-wheel positions scrambled with complexity 50
// ("solve"), measured against a plain breadth-first search over the same positions ("bfs"), which finds a
// shortest sequence of forward turns with a visited table of all 4^7 positions. Each repetition reports
// both medians per position and solve_x, their ratio.
// Run: cmake --build build --target bench_wheels_solver && build/bin/bench_wheels_solver
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "bench/BenchMedian.h"
#include "game/minigames/Wheels2D.h"
#include "game/minigames/WheelsSolver.h"

namespace {

using namespace Mivo;
using Clock = std::chrono::steady_clock;

constexpr int kWheels = 7;
constexpr int kComplexity = 50;
constexpr int kPositions = 200;

struct Position {
    int mGoal;
    std::vector<int> mLinks;
    std::vector<int> mValues;
};

std::vector<Position> MakePositions()
{
    std::mt19937 engine(4711);
    TMinigameWheels2D game;
    game.SetRandomSource([&engine] { return static_cast<int>(engine() & 0x7FFFFFFF); });
    game.SetWheelCount(kWheels);
    std::vector<Position> positions;
    for (int i = 0; i < kPositions; ++i) {
        game.SetGoal(i % 4);
        game.GenerateLinks();
        game.Scramble(kComplexity);
        positions.push_back({game.GetGoal(), game.GetLinks(), game.GetValues()});
    }
    return positions;
}

int Encode(const std::vector<int>& values)
{
    int code = 0;
    for (int i = kWheels - 1; i >= 0; --i)
        code = code * 4 + values[i];
    return code;
}

// Shortest forward-turn sequence by breadth-first search; its length.
size_t BreadthFirst(const Position& position)
{
    constexpr int kStates = 1 << (2 * kWheels);
    std::vector<int16_t> from(kStates, -1);
    std::deque<int> open;
    const int start = Encode(position.mValues);
    const int goal = Encode(std::vector<int>(kWheels, position.mGoal));
    from[start] = static_cast<int16_t>(start & 0x7FFF);
    open.push_back(start);
    std::vector<int> depth(kStates, 0);
    while (!open.empty()) {
        const int at = open.front();
        open.pop_front();
        if (at == goal)
            return static_cast<size_t>(depth[at]);
        for (int wheel = 0; wheel < kWheels; ++wheel) {
            int next = at;
            for (int w : {wheel, position.mLinks[wheel]}) {
                const int shift = 2 * w;
                const int v = (next >> shift) & 3;
                next = (next & ~(3 << shift)) | (((v + 1) & 3) << shift);
            }
            if (from[next] >= 0)
                continue;
            from[next] = 1;
            depth[next] = depth[at] + 1;
            open.push_back(next);
        }
    }
    return 0;
}

void BM_WheelsSolver(benchmark::State& state)
{
    const std::vector<Position> positions = MakePositions();
    std::vector<double> solve;
    std::vector<double> bfs;
    size_t moves = 0;
    size_t shortest = 0;
    for (auto _ : state) {
        solve.clear();
        bfs.clear();
        moves = shortest = 0;
        for (const Position& position : positions) {
            const auto t0 = Clock::now();
            WheelsState::SetSolveParams(kWheels, position.mGoal, position.mLinks);
            std::vector<uint8_t> found;
            SolveWheels(position.mValues, found);
            const auto t1 = Clock::now();
            const size_t length = BreadthFirst(position);
            const auto t2 = Clock::now();
            benchmark::DoNotOptimize(found.data());
            moves += found.size();
            shortest += length;
            solve.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            bfs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
        }
    }
    const double solveUs = Median(solve);
    const double bfsUs = Median(bfs);
    state.counters["solve_us"] = solveUs;
    state.counters["bfs_us"] = bfsUs;
    state.counters["solve_x"] = bfsUs > 0.0 ? solveUs / bfsUs : 0.0;
    // How much longer the hint's sequences are than the shortest ones.
    state.counters["moves_x"] = shortest > 0 ? static_cast<double>(moves) / static_cast<double>(shortest) : 0.0;
}

BENCHMARK(BM_WheelsSolver)->Iterations(3)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
