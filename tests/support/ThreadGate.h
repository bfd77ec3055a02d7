// ThreadGate: holds a worker thread at a chosen point until the test thread lets it go on, so a test
// can look at shared state while the worker is known to be in the middle of its work.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Mivo {

class ThreadGate {
public:
    // Worker side: says it has arrived, then waits until the gate opens.
    void Arrive()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mArrived = true;
        mChanged.notify_all();
        mChanged.wait(lock, [this] { return mOpen; });
    }
    // Test side: false when the worker did not arrive within a minute (a hang guard).
    bool WaitArrived()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::seconds(60), [this] { return mArrived; });
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mOpen = true;
        mChanged.notify_all();
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mArrived = false;
    bool mOpen = false;
};

} // namespace Mivo
