// UploadQueue: the textures whose pixels wait to go to the device at the ends of frames, filled by the loader's
// threads and sent by the frame within a budget of time. Both back ends keep one, under the renderer's own lock.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "base/Threads.h"

namespace Mivo {

// The clock the queues time their frames' sending by (steady by default). Tests hold it still: a frame's share
// is then a fixed number of bytes, the budget at the first rate.
class UploadClock {
public:
    using Now = std::function<std::chrono::nanoseconds()>;
    // Null brings back the steady clock.
    static void Set(Now now) { Slot() = std::move(now); }
    static std::chrono::nanoseconds Read()
    {
        const Now& now = Slot();
        if (now)
            return now();
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }

private:
    static Now& Slot()
    {
        static Now now;
        return now;
    }
};

// One call of a frame's sending: what the entry may do, and what it did.
struct UploadTurn {
    // Pixels this call may send (rows, or a picture that goes whole).
    size_t mRoom = 0;
    // Whether something went earlier in this frame: the first send of a frame always goes.
    bool mFrameStarted = false;
    // What the entry did: the pixels it sent, and the bytes of device storage it made for them.
    size_t mSent = 0;
    size_t mStorageMade = 0;
    // Whether making storage of so many bytes and sending so many pixels with it fits in what is left of the
    // frame, at the rates seen so far.
    std::function<bool(size_t, size_t)> mFits;
    // The pixels that still fit in this call's room once storage of so many bytes is made in it, at the rates
    // seen so far.
    std::function<size_t(size_t)> mRoomBeside;
};

// Entry is what the queue holds of a texture (a strong or a weak pointer).
template <class Entry>
class UploadQueue {
public:
    // The time a frame may spend sending; a call sends about kSlice of it, so the last overruns it by little.
    static constexpr std::chrono::nanoseconds kFrameBudget = std::chrono::milliseconds(8);
    static constexpr std::chrono::nanoseconds kSlice = std::chrono::milliseconds(2);
    // The rate assumed until sends have been timed: 2 MB in a frame's budget, for pixels and storage alike.
    static constexpr double kFirstBytesPerNs = 2.0 * 1024 * 1024 / 8e6;
    // The bytes a frame and a call send at the first rate (all a frame sends while the clock stands still).
    static size_t FirstFrameBytes() { return Bytes(kFirstBytesPerNs, double(kFrameBudget.count())); }
    static size_t FirstSliceBytes() { return Bytes(kFirstBytesPerNs, double(kSlice.count())); }

    explicit UploadQueue(CriticalSection& lock) : mLock(lock) {}
    UploadQueue(const UploadQueue&) = delete;
    UploadQueue& operator=(const UploadQueue&) = delete;

    void Push(Entry entry)
    {
        CriticalSectionLock guard(mLock);
        mEntries.push_back(std::move(entry));
    }

    bool IsEmpty()
    {
        CriticalSectionLock guard(mLock);
        return mEntries.empty();
    }

    size_t Size()
    {
        CriticalSectionLock guard(mLock);
        return mEntries.size();
    }

    void Clear()
    {
        CriticalSectionLock guard(mLock);
        mEntries.clear();
    }

    // Drops the first entry that matches.
    template <class Matches>
    void RemoveFirst(Matches matches)
    {
        CriticalSectionLock guard(mLock);
        for (auto it = mEntries.begin(); it != mEntries.end(); ++it)
            if (matches(*it)) {
                mEntries.erase(it);
                return;
            }
    }

    // One frame's sending, in queue order, until the frame's budget of time is spent: send(entry, turn) sends
    // what it can of the entry within turn.mRoom, notes what it did in the turn, and answers whether the entry
    // is through (sent, gone, or waiting for pixels whose arrival queues it again). An entry not through keeps
    // its turn: it is called again while time is left, and heads the next frame when nothing went. The walk is
    // over a copy: a send may queue or cancel entries.
    template <class Send>
    void SendWithin(Send send)
    {
        CriticalSectionLock guard(mLock);
        std::vector<Entry> waiting;
        waiting.swap(mEntries);
        const std::chrono::nanoseconds start = UploadClock::Read();
        const double budgetNs = double(kFrameBudget.count());
        double leftNs = budgetNs;
        size_t sent = 0;
        bool started = false;
        size_t next = 0;
        while (next < waiting.size()) {
            // A clock that stands still still ends the frame: at most the budget's worth of pixels.
            const double cap = double(Bytes(mPixelBytesPerNs, budgetNs));
            if (leftNs <= 0 || double(sent) >= cap)
                break;
            UploadTurn turn;
            const double sliceNs = std::min(leftNs, double(kSlice.count()));
            turn.mRoom = std::max<size_t>(1, std::min(Bytes(mPixelBytesPerNs, sliceNs), size_t(cap) - sent));
            turn.mFrameStarted = started;
            // Storage is made whole: a frame that has sent already makes it only if it fits in what is left.
            const double storageNs = std::min(leftNs, (cap - double(sent)) / mPixelBytesPerNs);
            turn.mFits = [this, storageNs](size_t storage, size_t pixels) {
                return double(storage) / mStorageBytesPerNs + double(pixels) / mPixelBytesPerNs <= storageNs;
            };
            turn.mRoomBeside = [this, room = turn.mRoom](size_t storage) {
                const double storageAsPixels = double(storage) * mPixelBytesPerNs / mStorageBytesPerNs;
                return double(room) > storageAsPixels ? size_t(double(room) - storageAsPixels) : size_t(0);
            };
            const std::chrono::nanoseconds before = UploadClock::Read();
            const bool through = send(waiting[next], turn);
            const std::chrono::nanoseconds after = UploadClock::Read();
            Learn(turn, double((after - before).count()));
            sent += turn.mSent;
            started = started || turn.mSent > 0 || turn.mStorageMade > 0;
            leftNs = budgetNs - double((after - start).count());
            if (through)
                ++next;
            else if (turn.mSent == 0 && turn.mStorageMade == 0)
                break;
        }
        mEntries.insert(mEntries.begin(), std::make_move_iterator(waiting.begin() + std::ptrdiff_t(next)),
                        std::make_move_iterator(waiting.end()));
    }

    double GetPixelBytesPerNs() const { return mPixelBytesPerNs; }
    double GetStorageBytesPerNs() const { return mStorageBytesPerNs; }

private:
    static size_t Bytes(double bytesPerNs, double ns) { return size_t(std::llround(bytesPerNs * ns)); }

    // The rates follow the device: a send that made storage teaches the storage rate with the time its pixels
    // took (at the pixel rate) taken off.
    void Learn(const UploadTurn& turn, double tookNs)
    {
        constexpr double kWeight = 0.5;
        constexpr double kLowest = 1e-3, kHighest = 1e3;
        if (tookNs <= 0)
            return;
        if (turn.mStorageMade == 0) {
            if (turn.mSent > 0)
                mPixelBytesPerNs = std::clamp(
                    mPixelBytesPerNs + kWeight * (double(turn.mSent) / tookNs - mPixelBytesPerNs), kLowest, kHighest);
            return;
        }
        const double storageNs = tookNs - double(turn.mSent) / mPixelBytesPerNs;
        if (storageNs > 0)
            mStorageBytesPerNs =
                std::clamp(mStorageBytesPerNs + kWeight * (double(turn.mStorageMade) / storageNs - mStorageBytesPerNs),
                           kLowest, kHighest);
    }

    CriticalSection& mLock;
    std::vector<Entry> mEntries;
    double mPixelBytesPerNs = kFirstBytesPerNs;
    double mStorageBytesPerNs = kFirstBytesPerNs;
};

} // namespace Mivo
