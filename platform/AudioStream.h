// Streamed songs on the shared audio output: a device whose worker decodes every stream a little
// ahead (about half a second, never a whole song), and the output streams that the mixer pulls.
#pragma once

#include "platform/AudioMixer.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Mivo::Platform {

class AudioDevice;
class SampleSource;
class StreamOutput;

class StreamDevice : public std::enable_shared_from_this<StreamDevice> {
public:
    // The process-wide device on the shared audio output, opened by the first caller and closed
    // when the last holder (a caller or a stream) lets it go; null when no audio device opens.
    static std::shared_ptr<StreamDevice> Open();
    // A device on a mixer the caller pulls (tests). Without a worker nothing decodes until Pump.
    static std::shared_ptr<StreamDevice> CreateOnMixer(std::shared_ptr<AudioMixer> mixer, bool worker);
    ~StreamDevice();

    StreamDevice(const StreamDevice&) = delete;
    StreamDevice& operator=(const StreamDevice&) = delete;

    // A stopped stream at position 0, not repeating, at volume 1; null without a source.
    std::shared_ptr<StreamOutput> OpenStream(std::unique_ptr<SampleSource> source);
    // Fills every stream up to its limit on the caller's thread (what the worker does).
    void Pump();

    const std::shared_ptr<AudioMixer>& GetMixer() const { return mMixer; }

private:
    friend class StreamOutput;

    StreamDevice(std::shared_ptr<AudioMixer> mixer, std::shared_ptr<AudioDevice> output);
    void StartWorker();
    void Work();
    // One decoding step for each stream; true when any of them took data.
    bool DecodePass();
    void Wake();
    void Remove(StreamOutput* stream);

    std::shared_ptr<AudioMixer> mMixer;
    std::shared_ptr<AudioDevice> mOutput; // null on a pulled mixer

    // Held while decoding: a stream leaves only between two steps.
    std::mutex mStreamsLock;
    std::vector<StreamOutput*> mStreams;

    std::mutex mWakeLock;
    std::condition_variable mWake;
    bool mWoken = false;
    bool mQuit = false;
    std::thread mWorker;
};

// One song playing from its source: play, stop (the position stays), reset, repeat, position and
// linear volume. Made by StreamDevice::OpenStream; the caller's thread and the audio thread share it.
class StreamOutput final : public MixerStream {
public:
    ~StreamOutput() override;

    StreamOutput(const StreamOutput&) = delete;
    StreamOutput& operator=(const StreamOutput&) = delete;

    void Play();
    // Stops where it is; Play goes on from there.
    void Stop();
    // Back to the start (playing or not).
    void Reset();
    // False after Stop, and at the natural end unless repeating (which also rewinds).
    bool IsPlaying() const;
    // A repeating stream runs from its end into its start without a gap.
    void SetRepeat(bool repeat);
    bool GetRepeat() const;
    // Linear factor, clamped to 0..1.
    void SetVolume(float volume);
    float GetVolume() const;
    // In sample frames of the song; positions beyond the end are clamped.
    void SetPosition(int64_t frame);
    int64_t GetPosition() const;
    int64_t GetLength() const { return mLength; }
    // Frames decoded and waiting to be mixed: about half a second at most.
    size_t GetBufferedFrames() const;
    int GetChannels() const { return mChannels; }
    int GetRate() const { return mRate; }

    void MixInto(float* out, size_t frames, uint32_t outputRate) override;

private:
    friend class StreamDevice;

    StreamOutput(std::shared_ptr<StreamDevice> device, std::unique_ptr<SampleSource> source);
    // Decodes one chunk when there is room; true when it did something.
    bool DecodeStep();
    // Empties the buffer and starts decoding at frame (lock held).
    void MoveTo(int64_t frame);
    // Moves within the decoded frames when the frame is among them, so a jump (a loop's start) leaves no gap.
    bool SkipTo(int64_t frame);
    void PopFrame();

    std::shared_ptr<StreamDevice> mDevice;
    std::unique_ptr<SampleSource> mSource; // the decoding side only
    int64_t mSourcePosition = 0;           // where the source reads next (decoding side)
    std::vector<int16_t> mDecoded;         // one chunk (decoding side)
    const int mChannels;
    const int mRate;
    const int64_t mLength;
    const size_t mCapacity; // frames decoded ahead at most

    mutable std::mutex mLock;
    // Decoded frames waiting to be mixed, interleaved, as a ring.
    std::vector<int16_t> mRing;
    size_t mReadFrame = 0;
    size_t mCount = 0;
    int64_t mPosition = 0;       // song frame of the first waiting frame
    int64_t mDecodePosition = 0; // song frame that decoding appends next
    uint64_t mPopped = 0;        // frames taken by the mixer since the last move
    uint64_t mAppended = 0;      // frames decoded since the last move
    std::deque<uint64_t> mWraps; // values of mAppended where the song starts again
    uint64_t mGeneration = 0;    // bumped by every move, so a chunk decoded meanwhile is dropped
    bool mEnded = false;         // decoding reached the end and does not repeat
    double mFraction = 0.0;      // between the first and second waiting frame
    bool mPlaying = false;
    bool mRepeat = false;
    float mVolume = 1.0f;
};

} // namespace Mivo::Platform
