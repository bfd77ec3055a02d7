// Pictures decoded ahead by a few helper threads, for the loads that follow on the thread that started the batch.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Mivo {

// While a batch lives, LoadImageBits on the thread that made it takes a listed path's pixels from the batch
// (waiting for a helper that is decoding it, decoding it itself when no helper has begun it) instead of
// decoding while it holds the renderer's lock. Helpers decode in list order and stop running ahead while too
// many decoded pixels wait to be taken; what no load took is freed with the batch.
class DecodeBatch {
public:
    explicit DecodeBatch(std::vector<std::string> paths, int helpers = DefaultHelperCount());
    ~DecodeBatch();
    DecodeBatch(const DecodeBatch&) = delete;
    DecodeBatch& operator=(const DecodeBatch&) = delete;

    // The batch of the calling thread, or null.
    static DecodeBatch* ForThisThread();
    // True when the path is the batch's: pixels then hold its decoded picture (empty when it did not decode).
    bool Take(const std::string& path, std::unique_ptr<uint32_t[]>& pixels, int& width, int& height);
    bool Lists(const std::string& path) const;
    // How many listed pictures a helper decoded (the rest were decoded by the loads themselves or not yet).
    int DecodedByHelpers() const;

    static int DefaultHelperCount();
    // Decoded pixels waiting to be taken above which the helpers pause.
    static constexpr size_t kMaxWaitingPixels = size_t(48) * 1024 * 1024;

private:
    enum class eState { Queued, Decoding, Done, Taken };
    struct Entry {
        eState mState = eState::Queued;
        std::unique_ptr<uint32_t[]> mPixels;
        int mWidth = 0;
        int mHeight = 0;
    };
    void Work();

    mutable std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<std::string> mOrder;
    std::map<std::string, Entry> mEntries;
    size_t mNext = 0;
    size_t mWaitingPixels = 0;
    int mDecodedByHelpers = 0;
    bool mStopping = false;
    std::vector<std::thread> mHelpers;
    DecodeBatch* mPrevious = nullptr;
};

} // namespace Mivo
