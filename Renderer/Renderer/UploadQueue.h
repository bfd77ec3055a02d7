// UploadQueue: the textures whose pixels wait to go to the device at the ends of frames, filled by the loader's
// threads and sent by the frame within a budget of bytes. Both back ends keep one, under the renderer's own lock.
#pragma once

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "base/Threads.h"

namespace Mivo {

// Entry is what the queue holds of a texture (a strong or a weak pointer).
template <class Entry>
class UploadQueue {
public:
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

    // One frame's sending, in queue order: send(entry, room, sent) sends what it can of the entry within room
    // bytes, adds the bytes to sent, and answers whether the entry is through (sent, gone, or waiting for pixels
    // whose arrival queues it again). An entry not through keeps its turn at the head for the next frame, as do
    // those after the budget is spent. The walk is over a copy: a send may queue or cancel entries.
    template <class Send>
    void SendWithin(size_t budget, Send send)
    {
        CriticalSectionLock guard(mLock);
        std::vector<Entry> waiting;
        waiting.swap(mEntries);
        size_t sent = 0;
        size_t next = 0;
        for (; next < waiting.size() && sent < budget; ++next)
            if (!send(waiting[next], budget - sent, sent))
                break;
        mEntries.insert(mEntries.begin(), std::make_move_iterator(waiting.begin() + std::ptrdiff_t(next)),
                        std::make_move_iterator(waiting.end()));
    }

private:
    CriticalSection& mLock;
    std::vector<Entry> mEntries;
};

} // namespace Mivo
