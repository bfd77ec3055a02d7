// Threads, locks and timing: the recursive critical section, the interlocked
// flag operations, the worker-thread starter and the stopwatch.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Mivo {

// A recursive lock: the owning thread may enter again; every Enter needs one Leave on the same thread.
class CriticalSection {
public:
    CriticalSection() = default;
    ~CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter();
    void Leave();

private:
    std::recursive_mutex mMutex;
};

// Holds a critical section for a scope, so every exit path (exceptions too) leaves it.
class CriticalSectionLock {
public:
    explicit CriticalSectionLock(CriticalSection& section) : mSection(section) { mSection.Enter(); }
    ~CriticalSectionLock() { mSection.Leave(); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
    CriticalSection& mSection;
};

// Atomically stores value and answers the previous value (full barrier).
int InterlockedExchangeValue(int* target, int value);
int InterlockedExchangeValue(std::atomic<int>* target, int value);

// Atomically stores exchange when *target == comparand; answers the previous value either way.
// With (target, 1, 1) it is an atomic read of a 0/1 flag.
int InterlockedCompareExchangeValue(int* target, int comparand, int exchange);
int InterlockedCompareExchangeValue(std::atomic<int>* target, int comparand, int exchange);

using WorkerFunction = void (*)(int);

// Identifies a started worker thread; a default-constructed id means "no thread".
using WorkerThreadId = std::thread::id;

// Starts function(argument) on a new detached thread with the given engine priority and
// returns once the thread has started (not once the work is done). Default id on failure.
WorkerThreadId CreateWorkerThread(WorkerFunction function, int argument, int priority);

// CreateWorkerThread, answering whether a thread was created; keeps no handle.
bool StartWorkerThread(WorkerFunction function, int argument, int priority);

// Engine priority to the Windows thread priority scale (-15 idle .. 2 highest).
int MapThreadPriority(int priority);

// Always true here: thread priorities are applied (best effort).
bool IsNtPlatform();

// High-resolution stopwatch on the steady clock.
class Stopwatch {
public:
    void Start();
    // Measures and stops; does nothing when not running.
    void Stop();
    // elapsed = milliseconds since Start.
    void Measure();

    double GetElapsedMs() const { return mElapsed; }
    bool IsRunning() const { return mRunning; }

private:
    int64_t mStart = 0;
    double mElapsed = 0.0;
    bool mRunning = false;
};

} // namespace Mivo
