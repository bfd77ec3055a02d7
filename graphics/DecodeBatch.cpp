// DecodeBatch: helper threads decode a list of pictures ahead of the loads that take them.
#include "graphics/DecodeBatch.h"

#include <algorithm>

#include "graphics/Image.h"

namespace Mivo {

namespace {

// One per thread: helpers see null here, so their own loads do not turn to the batch.
thread_local DecodeBatch* tBatch = nullptr;

} // namespace

int DecodeBatch::DefaultHelperCount()
{
    // A few: the software rasterizer draws the frames meanwhile on threads of its own.
    const unsigned cores = std::thread::hardware_concurrency();
    // An unknown count (0) or one core gives 1 helper, 4 cores give 3, 16 give 4.
    return int(std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u));
}

DecodeBatch::DecodeBatch(std::vector<std::string> paths, int helpers) : mPrevious(tBatch)
{
    // Empty and repeated paths are dropped, so mOrder names each entry once.
    for (std::string& path : paths)
        if (!path.empty() && mEntries.emplace(path, Entry()).second)
            mOrder.push_back(std::move(path));
    tBatch = this;
    // With no helpers the batch still works: Take then decodes each picture itself.
    const int count = std::min<int>(std::max(helpers, 0), int(mOrder.size()));
    for (int i = 0; i < count; ++i)
        mHelpers.emplace_back([this] { Work(); });
}

DecodeBatch::~DecodeBatch()
{
    {
        std::lock_guard<std::mutex> guard(mLock);
        // Set under the lock so that a helper about to sleep cannot miss it. A helper in the
        // middle of a picture finishes it before the join returns.
        mStopping = true;
    }
    mChanged.notify_all();
    for (std::thread& helper : mHelpers)
        helper.join();
    tBatch = mPrevious;
}

DecodeBatch* DecodeBatch::ForThisThread()
{
    return tBatch;
}

bool DecodeBatch::Lists(const std::string& path) const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mEntries.count(path) != 0;
}

int DecodeBatch::DecodedByHelpers() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mDecodedByHelpers;
}

void DecodeBatch::Work()
{
    std::unique_lock<std::mutex> guard(mLock);
    for (;;) {
        // The limit is checked before a picture is begun, so those already being decoded can carry
        // the total past it.
        mChanged.wait(guard, [this] {
            return mStopping || (mNext < mOrder.size() && mWaitingPixels < kMaxWaitingPixels);
        });
        if (mStopping)
            return;
        Entry& entry = mEntries[mOrder[mNext++]];
        // Take may have claimed this entry before a helper reached it.
        if (entry.mState != eState::Queued)
            continue;
        entry.mState = eState::Decoding;
        // Read before unlocking, because other helpers advance mNext.
        const std::string path = mOrder[mNext - 1];
        guard.unlock();
        std::unique_ptr<uint32_t[]> pixels;
        int w = 0, h = 0;
        // A failed decode still ends as Done, with null pixels, so a waiting Take wakes.
        if (!LoadImageBits(path.c_str(), pixels, &w, &h, false))
            pixels.reset();
        guard.lock();
        entry.mPixels = std::move(pixels);
        entry.mWidth = w;
        entry.mHeight = h;
        entry.mState = eState::Done;
        ++mDecodedByHelpers;
        if (entry.mPixels)
            mWaitingPixels += size_t(w) * size_t(h);
        // Helpers and Take wait on the same condition, so all are woken and each checks its own.
        mChanged.notify_all();
    }
}

bool DecodeBatch::Take(const std::string& path, std::unique_ptr<uint32_t[]>& pixels, int& width, int& height)
{
    std::unique_lock<std::mutex> guard(mLock);
    const auto found = mEntries.find(path);
    // A path is handed out once; a second Take returns false.
    if (found == mEntries.end() || found->second.mState == eState::Taken)
        return false;
    Entry& entry = found->second;
    if (entry.mState == eState::Queued) {
        // No helper has begun it: decoding here is sooner than waiting for one.
        entry.mState = eState::Taken;
        guard.unlock();
        int w = 0, h = 0;
        // Cleared during the load so that it decodes instead of asking this batch again.
        tBatch = nullptr;
        const bool decoded = LoadImageBits(path.c_str(), pixels, &w, &h, false);
        tBatch = this;
        if (!decoded)
            pixels.reset();
        width = w;
        height = h;
        return true;
    }
    mChanged.wait(guard, [&entry] { return entry.mState == eState::Done; });
    entry.mState = eState::Taken;
    // Bounded so that the unsigned total cannot wrap below zero.
    if (entry.mPixels)
        mWaitingPixels -= std::min(mWaitingPixels, size_t(entry.mWidth) * size_t(entry.mHeight));
    pixels = std::move(entry.mPixels);
    width = entry.mWidth;
    height = entry.mHeight;
    // The freed room may let paused helpers go on.
    mChanged.notify_all();
    return true;
}

} // namespace Mivo
