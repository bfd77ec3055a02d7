// Threads, locks and timing on std::thread, std::recursive_mutex and the steady clock.
#include "base/Threads.h"

#include <chrono>
#include <memory>
#include <system_error>

#include "base/OSFunctions.h"
#include "platform/ThreadPriority.h"

namespace Mivo {

void CriticalSection::Enter()
{
    mMutex.lock();
}

void CriticalSection::Leave()
{
    mMutex.unlock();
}

int InterlockedExchangeValue(int* target, int value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

int InterlockedExchangeValue(std::atomic<int>* target, int value)
{
    return target->exchange(value);
}

int InterlockedCompareExchangeValue(int* target, int comparand, int exchange)
{
    int previous = comparand;
    __atomic_compare_exchange_n(target, &previous, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return previous;
}

int InterlockedCompareExchangeValue(std::atomic<int>* target, int comparand, int exchange)
{
    int previous = comparand;
    target->compare_exchange_strong(previous, exchange);
    return previous;
}

namespace {

// Owned by the starter and the new thread together: whichever lets go last frees it,
// so a thread that finishes at once never frees what the starter still reads.
struct WorkerStartRecord {
    WorkerFunction mFunction = nullptr;
    int mArgument = 0;
    int mPriority = 0;
    std::atomic<bool> mStarted{false};
};

void WorkerThreadEntry(std::shared_ptr<WorkerStartRecord> record)
{
    // The thread sets its own priority before it signals: the work never runs at the old one.
    if (IsNtPlatform())
        Platform::SetCurrentThreadPriority(MapThreadPriority(record->mPriority));
    const WorkerFunction function = record->mFunction;
    const int argument = record->mArgument;
    record->mStarted.store(true);
    record.reset();
    function(argument);
}

} // namespace

WorkerThreadId CreateWorkerThread(WorkerFunction function, int argument, int priority)
{
    if (function == nullptr)
        return WorkerThreadId();
    auto record = std::make_shared<WorkerStartRecord>();
    record->mFunction = function;
    record->mArgument = argument;
    record->mPriority = priority;

    std::thread thread;
    try {
        thread = std::thread(WorkerThreadEntry, record);
    } catch (const std::system_error&) {
        return WorkerThreadId();
    }
    const WorkerThreadId id = thread.get_id();
    // Nothing joins a worker; its owner's own flags say when it has ended.
    thread.detach();

    while (!record->mStarted.load())
        SleepMs(1);
    return id;
}

bool StartWorkerThread(WorkerFunction function, int argument, int priority)
{
    return CreateWorkerThread(function, argument, priority) != WorkerThreadId();
}

int MapThreadPriority(int priority)
{
    if (priority < -2)
        return -15;
    if (priority > 2)
        return 2;
    return priority;
}

bool IsNtPlatform()
{
    return true;
}

namespace {

int64_t CounterNow()
{
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

double CounterFrequency()
{
    using Period = std::chrono::steady_clock::period;
    return static_cast<double>(Period::den) / static_cast<double>(Period::num);
}

} // namespace

void Stopwatch::Start()
{
    mRunning = true;
    mStart = CounterNow();
}

void Stopwatch::Stop()
{
    if (!mRunning)
        return;
    Measure();
    mRunning = false;
}

void Stopwatch::Measure()
{
    mElapsed = static_cast<double>(CounterNow() - mStart) * 1000.0 / CounterFrequency();
}

} // namespace Mivo
