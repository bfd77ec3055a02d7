// The queue of texture uploads paces each frame by the clock: a frame sends for about its budget of time, in
// slices sized by the rates the device has shown, and storage that does not fit in what is left waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/Renderer/UploadQueue.h"
#include "base/Threads.h"

namespace {

using namespace Mivo;
using std::chrono::nanoseconds;

struct FakeTexture {
    std::string mName;
    size_t mBytes;
    size_t mSent = 0;
    bool mStorage = false;
};

// A device whose storage and pixels take known times on a clock the test moves.
class UploadQueueTest : public ::testing::Test {
protected:
    using Queue = UploadQueue<FakeTexture*>;

    void SetUp() override
    {
        UploadClock::Set([this] { return mNow; });
    }
    void TearDown() override
    {
        // Back to the clock every other test runs by.
        UploadClock::Set([] { return nanoseconds(0); });
    }

    FakeTexture* Add(const std::string& name, size_t bytes)
    {
        mTextures.push_back(std::make_unique<FakeTexture>(FakeTexture{name, bytes}));
        mQueue.Push(mTextures.back().get());
        return mTextures.back().get();
    }

    struct Frame {
        nanoseconds mTook{0};
        std::vector<std::string> mStorageMade;
        std::vector<std::string> mDone;
        std::vector<size_t> mSlices;
    };

    Frame RunFrame()
    {
        Frame frame;
        const nanoseconds start = mNow;
        mQueue.SendWithin([&](FakeTexture* texture, UploadTurn& turn) {
            if (!texture->mStorage) {
                if (turn.mFrameStarted && !turn.mFits(texture->mBytes, std::min(texture->mBytes, turn.mRoom)))
                    return false;
                mNow += nanoseconds(std::llround(double(texture->mBytes) / mStorageBytesPerNs));
                texture->mStorage = true;
                turn.mStorageMade = texture->mBytes;
                frame.mStorageMade.push_back(texture->mName);
            }
            const size_t bytes = std::min(turn.mRoom, texture->mBytes - texture->mSent);
            mNow += nanoseconds(std::llround(double(bytes) / kPixelBytesPerNs));
            texture->mSent += bytes;
            turn.mSent += bytes;
            frame.mSlices.push_back(bytes);
            if (texture->mSent < texture->mBytes)
                return false;
            frame.mDone.push_back(texture->mName);
            return true;
        });
        frame.mTook = mNow - start;
        return frame;
    }

    // Pixels at 1 GB/s (faster than the rate first assumed), storage at a fifth of that unless a test says.
    static constexpr double kPixelBytesPerNs = 1.0;
    double mStorageBytesPerNs = 0.2;
    static constexpr size_t kMB = size_t(1) << 20;

    CriticalSection mLock;
    Queue mQueue{mLock};
    nanoseconds mNow{0};
    std::vector<std::unique_ptr<FakeTexture>> mTextures;
};

TEST_F(UploadQueueTest, AFrameSendsForItsBudgetOfTimeInSlicesOnceTheDevicesRatesAreSeen)
{
    // Storage quicker than pixels here, so that frames hold several pictures: 4 MB takes 2 ms to make and 4 ms
    // to fill.
    mStorageBytesPerNs = 2.0;
    std::vector<std::string> queued;
    for (int i = 0; i < 30; ++i)
        queued.push_back(Add("t" + std::to_string(i), 4 * kMB)->mName);
    std::vector<std::string> done;
    std::vector<Frame> frames;
    while (!mQueue.IsEmpty() && frames.size() < 100) {
        frames.push_back(RunFrame());
        done.insert(done.end(), frames.back().mDone.begin(), frames.back().mDone.end());
    }
    EXPECT_EQ(done, queued) << "in queue order, each once";
    ASSERT_GT(frames.size(), 4u);
    EXPECT_NEAR(mQueue.GetPixelBytesPerNs(), kPixelBytesPerNs, 0.01 * kPixelBytesPerNs);
    EXPECT_NEAR(mQueue.GetStorageBytesPerNs(), mStorageBytesPerNs, 0.01 * mStorageBytesPerNs);
    const nanoseconds budget = Queue::kFrameBudget;
    // Once the rates are seen: no frame past its budget by more than a sliver, none that stops at half of it
    // with work left, and no slice longer than a slice's time.
    for (size_t i = 2; i + 1 < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_LE(frames[i].mTook.count(), budget.count() * 21 / 20);
        EXPECT_GE(frames[i].mTook.count(), budget.count() / 2);
        for (size_t slice : frames[i].mSlices)
            EXPECT_LE(double(slice) / kPixelBytesPerNs, double(Queue::kSlice.count()) * 1.05);
    }
}

TEST_F(UploadQueueTest, StorageThatDoesNotFitWhatIsLeftWaitsForTheNextFrameWhereItGoesFirst)
{
    // The rates seen first.
    for (int i = 0; i < 8; ++i)
        Add("warm" + std::to_string(i), 4 * kMB);
    while (!mQueue.IsEmpty())
        RunFrame();

    // A small one, then one whose storage alone takes about 42 ms (five frames' budgets), then another small one.
    Add("small", kMB / 4);
    FakeTexture* big = Add("big", 8 * kMB);
    Add("after", kMB / 4);
    const Frame first = RunFrame();
    EXPECT_EQ(first.mDone, std::vector<std::string>{"small"});
    EXPECT_FALSE(big->mStorage) << "made only where it goes first";
    EXPECT_LT(first.mTook, Queue::kFrameBudget);

    const Frame second = RunFrame();
    EXPECT_EQ(second.mStorageMade, std::vector<std::string>{"big"}) << "nothing else made in its frame";
    EXPECT_TRUE(second.mDone.empty());
    EXPECT_LE(double(second.mTook.count()), double(8 * kMB) / mStorageBytesPerNs + double(Queue::kSlice.count()) * 1.05)
        << "its storage and at most a slice of its pixels";

    std::vector<std::string> done;
    for (int i = 0; i < 20 && !mQueue.IsEmpty(); ++i) {
        const Frame frame = RunFrame();
        EXPECT_LE(frame.mTook.count(), Queue::kFrameBudget.count() * 21 / 20);
        done.insert(done.end(), frame.mDone.begin(), frame.mDone.end());
    }
    EXPECT_EQ(done, (std::vector<std::string>{"big", "after"}));
}

// While the clock stands still (as in the other tests), a frame sends the budget at the first rate, in slices.
TEST_F(UploadQueueTest, AStillClockSendsTheFirstRatesBudgetAFrame)
{
    UploadClock::Set([] { return nanoseconds(0); });
    FakeTexture* texture = Add("page", 3 * Queue::FirstFrameBytes());
    const Frame frame = RunFrame();
    EXPECT_EQ(texture->mSent, Queue::FirstFrameBytes());
    EXPECT_EQ(frame.mSlices, std::vector<size_t>(4, Queue::FirstSliceBytes()));
}

} // namespace
