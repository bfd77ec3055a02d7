// Critical sections, interlocked flags, worker-thread starts and the stopwatch.
#include "base/Threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/OSFunctions.h"

namespace Mivo {
namespace {

// Runs the threading helpers on real threads and checks results that only hold when locking,
// atomic swaps and worker starts behave. The lock and interlocked tests join their own
// std::threads before reading plain counters. The worker tests get no handle to join, so their
// work functions report through file-level atomics, which each test resets before starting a
// worker and then polls with WaitFor. The stopwatch test runs on one thread and checks state
// changes, not durations.
TEST(ThreadsCriticalSection, OwnerMayEnterAgainAndOthersAreExcluded)
{
    CriticalSection section;
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                section.Enter();
                section.Enter(); // recursive entry must not deadlock
                // The counter is a plain int, so only the lock keeps increments from being lost.
                // Four threads of 5000 rounds must give exactly 20000.
                ++counter;
                // Each Enter needs its own Leave. With one fewer, the section would stay held and
                // the other threads would block for good.
                section.Leave();
                section.Leave();
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 20000);
}

TEST(ThreadsCriticalSection, ScopedLockLeavesOnException)
{
    CriticalSection section;
    try {
        CriticalSectionLock lock(section);
        throw std::runtime_error("load failed");
    } catch (const std::runtime_error&) {
    }
    // Another thread can take it, so the throwing scope did leave.
    bool taken = false;
    std::thread other([&] {
        CriticalSectionLock lock(section);
        taken = true;
    });
    // Joining orders the write to the plain bool before the read below. Were the section still
    // held, this join would hang rather than fail the check.
    other.join();
    EXPECT_TRUE(taken);
}

// One row holds the starting value, the two arguments, the expected return value and the value
// left in the variable. For {5, 4, 9, 5, 5}, 5 differs from 4, so 9 is not stored and 5 is both
// answered and kept.
struct CompareExchangeCase {
    int flag, comparand, exchange, answer, after;
};

TEST(ThreadsInterlocked, CompareExchangeAnswersPreviousValue)
{
    const CompareExchangeCase cases[] = {
        {0, 1, 1, 0, 0}, // atomic read of a cleared flag
        {1, 1, 1, 1, 1}, // atomic read of a set flag
        {0, 0, 1, 0, 1}, // swap taken
        {5, 4, 9, 5, 5}, // swap refused
    };
    for (const auto& c : cases) {
        int plain = c.flag;
        EXPECT_EQ(InterlockedCompareExchangeValue(&plain, c.comparand, c.exchange), c.answer);
        EXPECT_EQ(plain, c.after);
        std::atomic<int> atomic{c.flag};
        EXPECT_EQ(InterlockedCompareExchangeValue(&atomic, c.comparand, c.exchange), c.answer);
        EXPECT_EQ(atomic.load(), c.after);
    }
}

TEST(ThreadsInterlocked, ExchangeAnswersPreviousAndIsAtomicUnderContention)
{
    int flag = 3;
    EXPECT_EQ(InterlockedExchangeValue(&flag, 7), 3);
    EXPECT_EQ(flag, 7);
    std::atomic<int> atomic{0};
    EXPECT_EQ(InterlockedExchangeValue(&atomic, 1), 0);
    EXPECT_EQ(atomic.load(), 1);

    // Increments built on compare-exchange lose nothing across threads.
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                // Comparing with 0 and storing 0 is an atomic read: a zero is replaced by itself
                // and another value stays untouched.
                int seen = InterlockedCompareExchangeValue(&counter, 0, 0);
                // The add took effect only if the answer equals seen. If seen is 7 but another
                // thread has already stored 8, the answer is 8, nothing is written, and the loop
                // reads again.
                while (InterlockedCompareExchangeValue(&counter, seen, seen + 1) != seen)
                    seen = InterlockedCompareExchangeValue(&counter, 0, 0);
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 40000);
}

TEST(ThreadsPriority, MapsEnginePrioritiesToTheWindowsScale)
{
    // Values from -2 to 2 pass through unchanged. Anything higher is held at 2, while -3 and below
    // drop straight to -15.
    const std::pair<int, int> cases[] = {{-7, -15}, {-3, -15}, {-2, -2}, {-1, -1}, {0, 0},
                                         {1, 1},    {2, 2},    {5, 2},   {1000, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(MapThreadPriority(c.first), c.second) << c.first;
    EXPECT_TRUE(IsNtPlatform());
}

// Wait without a time assertion: the bound only keeps a broken build from hanging.
template <typename Predicate>
bool WaitFor(Predicate done)
{
    for (int i = 0; i < 30000 && !done(); ++i)
        SleepMs(1);
    // Asks once more, because the condition may have come true during the last sleep. The
    // predicate must therefore stay true once it has been met.
    return done();
}

std::atomic<int> gQuickRuns{0};
std::atomic<unsigned> gQuickSeen[200];

void QuickWork(int argument)
{
    gQuickSeen[argument].fetch_add(1);
    // Counted last, so a test that sees 200 runs also sees the per-argument counts written before
    // them. The argument indexes a 200-entry array and must stay within 0 to 199.
    gQuickRuns.fetch_add(1);
}

TEST(ThreadsWorker, ManyQuickStartsEachRunOnceWithTheirArgument)
{
    gQuickRuns = 0;
    for (auto& seen : gQuickSeen)
        seen = 0;
    int started = 0;
    for (int i = 0; i < 200; ++i) {
        // Alternate priorities: lowering is allowed, raising may be refused; neither may fail the start.
        if (StartWorkerThread(QuickWork, i, (i % 5) - 2))
            ++started;
    }
    EXPECT_EQ(started, 200);
    ASSERT_TRUE(WaitFor([] { return gQuickRuns.load() == 200; }));
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(gQuickSeen[i].load(), 1u) << i;
}

std::atomic<bool> gReleaseWork{false};
std::atomic<bool> gWorkDone{false};
std::atomic<bool> gWorkRanOffMain{false};
std::thread::id gMainThread;

void BlockingWork(int argument)
{
    // Stored before the wait, so it is already set when gWorkDone becomes true.
    gWorkRanOffMain = std::this_thread::get_id() != gMainThread && argument == 42;
    while (!gReleaseWork.load())
        SleepMs(1);
    gWorkDone = true;
}

TEST(ThreadsWorker, StarterReturnsOnceStartedWithoutWaitingForTheWork)
{
    // This id is not atomic, so it is written before the worker that reads it exists.
    gMainThread = std::this_thread::get_id();
    gReleaseWork = false;
    gWorkDone = false;
    // A starter that waited for the work to finish would never return here, since the release flag
    // is set only further down.
    const WorkerThreadId id = CreateWorkerThread(BlockingWork, 42, 0);
    EXPECT_NE(id, WorkerThreadId());
    EXPECT_NE(id, gMainThread);
    EXPECT_FALSE(gWorkDone.load()); // the work is still held back
    gReleaseWork = true;
    ASSERT_TRUE(WaitFor([] { return gWorkDone.load(); }));
    EXPECT_TRUE(gWorkRanOffMain.load());
}

TEST(ThreadsWorker, NoFunctionStartsNothing)
{
    EXPECT_FALSE(StartWorkerThread(nullptr, 0, 0));
    EXPECT_EQ(CreateWorkerThread(nullptr, 0, 0), WorkerThreadId());
}

TEST(ThreadsStopwatch, StopWithoutStartChangesNothingAndStopEndsARun)
{
    Stopwatch idle;
    idle.Stop();
    EXPECT_FALSE(idle.IsRunning());
    EXPECT_EQ(idle.GetElapsedMs(), 0.0);

    Stopwatch watch;
    watch.Start();
    EXPECT_TRUE(watch.IsRunning());
    watch.Measure();
    EXPECT_TRUE(watch.IsRunning()); // measuring alone keeps it running
    watch.Stop();
    EXPECT_FALSE(watch.IsRunning());
    const double measured = watch.GetElapsedMs();
    EXPECT_GE(measured, 0.0);
    watch.Stop(); // a second stop keeps the measured value
    // Exact comparison of doubles is right here, because the second stop must not take a new
    // reading.
    EXPECT_EQ(watch.GetElapsedMs(), measured);
}

} // namespace
} // namespace Mivo
