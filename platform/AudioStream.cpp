// Streamed songs: the decoding worker of the device and the mixing of each output stream.
#include "platform/AudioStream.h"

#include "platform/AudioDevice.h"
#include "platform/SampleSource.h"

#include <algorithm>
#include <chrono>

namespace Mivo::Platform {

namespace {

// Frames decoded in one step.
constexpr size_t kChunk = 2048;

} // namespace

// ---------------------------------------------------------------- StreamDevice

std::shared_ptr<StreamDevice> StreamDevice::Open()
{
    static std::mutex lock;
    static std::weak_ptr<StreamDevice> shared; // not owning: the holders keep it open
    std::lock_guard<std::mutex> guard(lock);
    if (std::shared_ptr<StreamDevice> open = shared.lock())
        return open;
    std::shared_ptr<AudioDevice> output = AudioDevice::Acquire();
    if (!output)
        return nullptr;
    std::shared_ptr<AudioMixer> mixer = output->GetMixer();
    std::shared_ptr<StreamDevice> device(new StreamDevice(std::move(mixer), std::move(output)));
    device->StartWorker();
    shared = device;
    return device;
}

std::shared_ptr<StreamDevice> StreamDevice::CreateOnMixer(std::shared_ptr<AudioMixer> mixer, bool worker)
{
    if (!mixer)
        return nullptr;
    std::shared_ptr<StreamDevice> device(new StreamDevice(std::move(mixer), nullptr));
    if (worker)
        device->StartWorker();
    return device;
}

StreamDevice::StreamDevice(std::shared_ptr<AudioMixer> mixer, std::shared_ptr<AudioDevice> output)
    : mMixer(std::move(mixer)), mOutput(std::move(output))
{
}

StreamDevice::~StreamDevice()
{
    if (mWorker.joinable()) {
        {
            std::lock_guard<std::mutex> guard(mWakeLock);
            mQuit = true;
        }
        mWake.notify_all();
        mWorker.join();
    }
}

void StreamDevice::StartWorker()
{
    mWorker = std::thread([this] { Work(); });
}

void StreamDevice::Work()
{
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(mWakeLock);
            if (mQuit)
                return;
        }
        if (DecodePass())
            continue;
        // Nothing to decode: the mixer takes about 23 ms per pull, so a short nap keeps every buffer full.
        std::unique_lock<std::mutex> wait(mWakeLock);
        mWake.wait_for(wait, std::chrono::milliseconds(10), [this] { return mWoken || mQuit; });
        mWoken = false;
    }
}

bool StreamDevice::DecodePass()
{
    std::lock_guard<std::mutex> guard(mStreamsLock);
    bool busy = false;
    for (StreamOutput* stream : mStreams)
        busy = stream->DecodeStep() || busy;
    return busy;
}

void StreamDevice::Pump()
{
    while (DecodePass()) {
    }
}

void StreamDevice::Wake()
{
    {
        std::lock_guard<std::mutex> guard(mWakeLock);
        mWoken = true;
    }
    mWake.notify_one();
}

std::shared_ptr<StreamOutput> StreamDevice::OpenStream(std::unique_ptr<SampleSource> source)
{
    // The buffer holds half a second at the source's rate: a rate beyond the bounds would size it.
    if (!source || !SampleFormatProblem(source->GetRate(), source->GetChannels(), 2).empty() ||
        source->GetLength() <= 0)
        return nullptr;
    std::shared_ptr<StreamOutput> stream(new StreamOutput(shared_from_this(), std::move(source)));
    {
        std::lock_guard<std::mutex> guard(mStreamsLock);
        mStreams.push_back(stream.get());
    }
    mMixer->AddStream(stream.get());
    Wake();
    return stream;
}

void StreamDevice::Remove(StreamOutput* stream)
{
    std::lock_guard<std::mutex> guard(mStreamsLock);
    mStreams.erase(std::remove(mStreams.begin(), mStreams.end(), stream), mStreams.end());
}

// ---------------------------------------------------------------- StreamOutput

StreamOutput::StreamOutput(std::shared_ptr<StreamDevice> device, std::unique_ptr<SampleSource> source)
    : mDevice(std::move(device)), mSource(std::move(source)), mChannels(mSource->GetChannels()),
      mRate(mSource->GetRate()), mLength(mSource->GetLength()),
      mCapacity(std::max(kChunk, static_cast<size_t>(mRate) / 2))
{
    mRing.resize(mCapacity * static_cast<size_t>(mChannels));
}

StreamOutput::~StreamOutput()
{
    // Out of the mix, then out of the worker's list: each waits for a pass that is under way.
    mDevice->GetMixer()->RemoveStream(this);
    mDevice->Remove(this);
}

void StreamOutput::Play()
{
    {
        std::lock_guard<std::mutex> guard(mLock);
        mPlaying = true;
    }
    mDevice->Wake();
}

void StreamOutput::Stop()
{
    std::lock_guard<std::mutex> guard(mLock);
    mPlaying = false;
}

void StreamOutput::Reset()
{
    SetPosition(0);
}

bool StreamOutput::IsPlaying() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mPlaying;
}

void StreamOutput::SetRepeat(bool repeat)
{
    {
        std::lock_guard<std::mutex> guard(mLock);
        if (repeat == mRepeat)
            return;
        mRepeat = repeat;
        ++mGeneration; // a chunk decoded under the old setting is dropped
        if (!repeat && !mWraps.empty()) {
            // What was decoded past the end is not played.
            mCount = static_cast<size_t>(mWraps.front() - mPopped);
            mAppended = mWraps.front();
            mWraps.clear();
            mEnded = true;
        } else if (repeat && mEnded) {
            mEnded = false;
            mWraps.push_back(mAppended);
            mDecodePosition = 0;
        }
    }
    mDevice->Wake();
}

bool StreamOutput::GetRepeat() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mRepeat;
}

void StreamOutput::SetVolume(float volume)
{
    std::lock_guard<std::mutex> guard(mLock);
    mVolume = std::clamp(volume, 0.0f, 1.0f);
}

float StreamOutput::GetVolume() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mVolume;
}

void StreamOutput::SetPosition(int64_t frame)
{
    {
        std::lock_guard<std::mutex> guard(mLock);
        if (!SkipTo(frame))
            MoveTo(frame);
    }
    mDevice->Wake();
}

bool StreamOutput::SkipTo(int64_t frame)
{
    // The waiting frames run from the position to the first wrap, then from the song's start to the next.
    size_t offset = 0;
    int64_t start = mPosition;
    for (size_t wrap = 0; offset < mCount; ++wrap) {
        const size_t end = wrap < mWraps.size() ? static_cast<size_t>(mWraps[wrap] - mPopped) : mCount;
        if (frame >= start && static_cast<uint64_t>(frame - start) < end - offset) {
            for (size_t skip = offset + static_cast<size_t>(frame - start); skip > 0; --skip)
                PopFrame();
            mFraction = 0.0;
            return true;
        }
        offset = end;
        start = 0;
    }
    return false;
}

int64_t StreamOutput::GetPosition() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mPosition;
}

size_t StreamOutput::GetBufferedFrames() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mCount;
}

void StreamOutput::MoveTo(int64_t frame)
{
    frame = std::clamp<int64_t>(frame, 0, mLength);
    mReadFrame = 0;
    mCount = 0;
    mPosition = frame;
    mDecodePosition = frame;
    mPopped = 0;
    mAppended = 0;
    mWraps.clear();
    ++mGeneration;
    mEnded = false;
    mFraction = 0.0;
}

void StreamOutput::PopFrame()
{
    mReadFrame = (mReadFrame + 1) % mCapacity;
    --mCount;
    ++mPopped;
    ++mPosition;
    if (!mWraps.empty() && mPopped == mWraps.front()) {
        mWraps.pop_front();
        mPosition = 0;
    }
}

bool StreamOutput::DecodeStep()
{
    std::unique_lock<std::mutex> lock(mLock);
    if (mEnded || mCapacity - mCount < kChunk)
        return false;
    const size_t want = kChunk;
    const int64_t from = mDecodePosition;
    const uint64_t generation = mGeneration;
    lock.unlock();

    // Only this side touches the source, so decoding runs without the lock.
    std::vector<int16_t>& decoded = mDecoded;
    decoded.resize(want * static_cast<size_t>(mChannels));
    bool positioned = true;
    if (from != mSourcePosition) {
        positioned = mSource->SetPosition(from);
        mSourcePosition = from;
    }
    const size_t got = positioned ? mSource->Read(decoded.data(), want) : 0;
    mSourcePosition += static_cast<int64_t>(got);

    lock.lock();
    if (generation != mGeneration)
        return true; // moved meanwhile: the next step decodes from the new place
    const size_t channels = static_cast<size_t>(mChannels);
    for (size_t i = 0; i < got; ++i) {
        const size_t slot = (mReadFrame + mCount + i) % mCapacity;
        std::copy_n(decoded.data() + i * channels, channels, mRing.data() + slot * channels);
    }
    mCount += got;
    mAppended += got;
    mDecodePosition += static_cast<int64_t>(got);
    if (got < want) {
        // The end of the song: a repeating stream goes on from its start, unless the song is empty.
        if (mRepeat && positioned && (got > 0 || from > 0)) {
            mWraps.push_back(mAppended);
            mDecodePosition = 0;
        } else {
            mEnded = true;
        }
    }
    return true;
}

void StreamOutput::MixInto(float* out, size_t frames, uint32_t outputRate)
{
    std::lock_guard<std::mutex> guard(mLock);
    if (!mPlaying || outputRate == 0)
        return;
    const double step = static_cast<double>(mRate) / outputRate;
    const size_t channels = static_cast<size_t>(mChannels);
    const float gain = mVolume / 32768.0f;
    auto frameAt = [&](size_t i) { return mRing.data() + ((mReadFrame + i) % mCapacity) * channels; };

    for (size_t f = 0; f < frames; ++f) {
        while (mFraction >= 1.0 && mCount > 0) {
            PopFrame();
            mFraction -= 1.0;
        }
        if (mCount == 0)
            break; // the end, or the decoder is behind: silence until it catches up
        const int16_t* a = frameAt(0);
        float left = a[0];
        float right = a[channels - 1];
        if (mFraction > 0.0) {
            // Interpolate towards the next frame, which a repeat takes from the song's start.
            const int16_t* b = mCount >= 2 ? frameAt(1) : mEnded ? a : nullptr;
            if (!b)
                break;
            const float t = static_cast<float>(mFraction);
            left += (b[0] - a[0]) * t;
            right += (b[channels - 1] - a[channels - 1]) * t;
        }
        out[f * 2] += left * gain;
        out[f * 2 + 1] += right * gain;
        mFraction += step;
    }
    while (mFraction >= 1.0 && mCount > 0) {
        PopFrame();
        mFraction -= 1.0;
    }
    if (mCount == 0 && mEnded) {
        // The natural end of a one-shot: stopped and rewound, ready to play again.
        mPlaying = false;
        MoveTo(0);
        mDevice->Wake();
    }
}

} // namespace Mivo::Platform
