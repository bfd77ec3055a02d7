// Streamed songs: Ogg and MP3 sources told by their data, exact lengths, and output streams on a mixer
// the test pulls (positions, stop and reset, seamless repeat, one-shot ends, volume); the shared output.
#include "platform/AudioDevice.h"
#include "platform/AudioMixer.h"
#include "platform/AudioStream.h"
#include "platform/SampleSource.h"

#include "fuzz/FuzzEntries.h"

#include "support/AudioFiles.h"
#include "support/OggPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

using namespace Mivo::Platform;

namespace {

constexpr int kSongRate = 22050;
constexpr uint32_t kOutputRate = 44100;

// A file in memory, counting its own references.
class MemoryFile : public StreamFile {
public:
    explicit MemoryFile(std::string bytes, bool* deleted = nullptr) : mBytes(std::move(bytes)), mDeleted(deleted) {}

    void AddRef() override { ++mRefs; }
    void Release() override
    {
        if (--mRefs == 0)
            delete this;
    }
    int Read(void* buffer, int size) override
    {
        const int n = std::max(0, std::min(size, static_cast<int>(mBytes.size()) - mPos));
        std::memcpy(buffer, mBytes.data() + mPos, static_cast<size_t>(n));
        mPos += n;
        return n;
    }
    bool Seek(int position, SeekMode mode) override
    {
        const int size = static_cast<int>(mBytes.size());
        const int target = mode == Begin ? position : mode == Current ? mPos + position : size - std::abs(position);
        if (target < 0 || target > size)
            return false;
        mPos = target;
        return true;
    }
    int Tell() override { return mPos; }

private:
    ~MemoryFile() override
    {
        if (mDeleted)
            *mDeleted = true;
    }

    std::string mBytes;
    int mPos = 0;
    int mRefs = 0;
    bool* mDeleted;
};

std::unique_ptr<SampleSource> Open(const std::string& bytes)
{
    return OpenSampleSource(new MemoryFile(bytes));
}

std::string MonoOgg(double seconds, double hz)
{
    const size_t frames = static_cast<size_t>(seconds * kSongRate);
    return AudioFiles::EncodeOgg(1, kSongRate, AudioFiles::Sine(frames, 1, kSongRate, hz, 0.5));
}

// Every frame of a source, read in small pieces.
std::vector<int16_t> ReadAll(SampleSource& source)
{
    std::vector<int16_t> all;
    std::vector<int16_t> piece(300 * source.GetChannels());
    for (;;) {
        const size_t got = source.Read(piece.data(), 300);
        all.insert(all.end(), piece.begin(), piece.begin() + got * source.GetChannels());
        if (got < 300)
            return all;
    }
}

// A device on a mixer the test pulls; the decoder runs only in Pull, so every run is the same.
class StreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSongBytes = MonoOgg(1.0, 441);
        std::unique_ptr<SampleSource> reference = Open(mSongBytes);
        ASSERT_TRUE(reference);
        mSong = ReadAll(*reference);
        ASSERT_EQ(mSong.size(), size_t(kSongRate));
    }

    std::shared_ptr<StreamOutput> OpenStream(const std::string& bytes)
    {
        return mDevice->OpenStream(Open(bytes));
    }

    // Left channel of the next frames, decoding ahead before each small piece as the worker would.
    std::vector<float> Pull(size_t frames)
    {
        std::vector<float> left;
        std::vector<float> piece(2 * 512);
        while (left.size() < frames) {
            const size_t n = std::min<size_t>(512, frames - left.size());
            mDevice->Pump();
            mMixer->Mix(piece.data(), n);
            for (size_t i = 0; i < n; ++i)
                left.push_back(piece[i * 2]);
        }
        return left;
    }

    // The song's frame at a position, as the mixer scales it.
    float Expected(size_t frame) const { return mSong[frame % mSong.size()] / 32768.0f; }

    // Output frame k of a song started at from plays song frame from + k/2 (the output runs twice as fast);
    // odd frames lie halfway to the next one.
    void ExpectSongFrom(const std::vector<float>& out, size_t from, size_t count, const char* what) const
    {
        for (size_t k = 0; k < count; ++k) {
            const size_t at = from + k / 2;
            const float expected = k % 2 == 0 ? Expected(at) : (Expected(at) + Expected(at + 1)) / 2;
            ASSERT_NEAR(out[k], expected, 1e-4f) << what << ", output frame " << k;
        }
    }

    std::shared_ptr<AudioMixer> mMixer = std::make_shared<AudioMixer>(kOutputRate);
    std::shared_ptr<StreamDevice> mDevice = StreamDevice::CreateOnMixer(mMixer, false);
    std::string mSongBytes;
    std::vector<int16_t> mSong;
};

} // namespace

TEST(SampleSource, OggReportsItsLayoutAndExactLength)
{
    std::unique_ptr<SampleSource> source = Open(MonoOgg(1.0, 441));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->GetChannels(), 1);
    EXPECT_EQ(source->GetRate(), kSongRate);
    EXPECT_EQ(source->GetLength(), kSongRate);

    const std::string stereo = AudioFiles::EncodeOgg(2, 44100, AudioFiles::Sine(30000, 2, 44100, 300, 0.3));
    source = Open(stereo);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->GetChannels(), 2);
    EXPECT_EQ(source->GetRate(), 44100);
    EXPECT_EQ(source->GetLength(), 30000);
    EXPECT_EQ(ReadAll(*source).size(), size_t(2 * 30000));
}

TEST(SampleSource, Mp3LengthIsTheSamplesItPlays)
{
    struct Case {
        int channels;
        int rate;
        size_t frames;
    } cases[] = {{1, kSongRate, 22050}, {2, 44100, 50000}, {1, 32000, 1000}};
    for (const Case& c : cases) {
        const std::vector<int16_t> pcm = AudioFiles::ToS16(AudioFiles::Sine(c.frames, c.channels, c.rate, 500, 0.5));
        const std::string mp3 = AudioFiles::EncodeMp3(c.channels, c.rate, pcm);
        ASSERT_FALSE(mp3.empty());
        std::unique_ptr<SampleSource> source = Open(mp3);
        ASSERT_TRUE(source) << c.frames;
        EXPECT_EQ(source->GetChannels(), c.channels);
        EXPECT_EQ(source->GetRate(), c.rate);
        EXPECT_EQ(source->GetLength(), int64_t(c.frames));
        EXPECT_EQ(ReadAll(*source).size() / c.channels, c.frames);
        // From the middle on, the rest.
        ASSERT_TRUE(source->SetPosition(int64_t(c.frames / 2)));
        EXPECT_EQ(ReadAll(*source).size() / c.channels, c.frames - c.frames / 2);
    }
}

TEST(SampleSource, FormatComesFromTheDataAndAnythingElseFails)
{
    // An ID3 tag before the first frame is passed over.
    const std::vector<int16_t> pcm = AudioFiles::ToS16(AudioFiles::Sine(5000, 1, kSongRate, 700, 0.5));
    std::string id3 = std::string("ID3\x03\x00\x00\x00\x00\x00\x0A", 10) + std::string(10, '\0');
    std::unique_ptr<SampleSource> tagged = Open(id3 + AudioFiles::EncodeMp3(1, kSongRate, pcm));
    ASSERT_TRUE(tagged);
    EXPECT_EQ(tagged->GetLength(), 5000);

    const std::string rejected[] = {
        "This is a text file, not a song.\n",
        "",
        "Og",
        // An Ogg page header over nothing, an MPEG frame header over nothing.
        std::string("OggS\0\x02", 6) + std::string(40, '\0'),
        std::string("\xFF\xFB\x90\x00", 4) + std::string(400, '\x55'),
    };
    for (const std::string& bytes : rejected)
        EXPECT_FALSE(Open(bytes)) << bytes.size() << " bytes";
}

// A song's header is only numbers in the file: a rate, channel count or length outside what a song can be is
// refused with its reason, before anything is sized by it (the stream buffers half a second at the song's rate).
TEST(SampleSource, RatesChannelsAndLengthsBeyondTheBoundsAreRefusedWithTheirReason)
{
    const std::string ogg = MonoOgg(0.2, 300);
    const std::string longOgg = Mivo::test::WithLastGranule(ogg, int64_t(1) << 40);
    struct Case {
        std::string what;
        std::string bytes;
        std::string error; // empty: the song opens
    } cases[] = {
        {"rate 2147483647", Mivo::test::WithVorbisRate(ogg, 2147483647u),
         "the sample rate 2147483647 Hz is outside 1000..192000 Hz"},
        {"rate 1e9", Mivo::test::WithVorbisRate(ogg, 1000000000u),
         "the sample rate 1000000000 Hz is outside 1000..192000 Hz"},
        {"rate 192001", Mivo::test::WithVorbisRate(ogg, 192001u), "the sample rate 192001 Hz is outside 1000..192000 Hz"},
        {"rate 999", Mivo::test::WithVorbisRate(ogg, 999u), "the sample rate 999 Hz is outside 1000..192000 Hz"},
        {"rate 192000", Mivo::test::WithVorbisRate(ogg, 192000u), ""},
        {"rate 1000", Mivo::test::WithVorbisRate(ogg, 1000u), ""},
        {"three channels", AudioFiles::EncodeOgg(3, kSongRate, AudioFiles::Sine(2000, 3, kSongRate, 300, 0.5)),
         "the channel count 3 is outside 1..2"},
        {"length 2^40", longOgg,
         "its length of 1099511627776 samples is more than its " + std::to_string(longOgg.size()) + " bytes can hold"},
        {"text", "This is a text file, not a song.\n", "it is neither Ogg nor MP3"},
        {"Ogg page over nothing", std::string("OggS\0\x02", 6) + std::string(40, '\0'),
         "it is not an Ogg Vorbis stream that decodes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.empty());
        std::string error = "not set";
        std::unique_ptr<SampleSource> source = OpenSampleSource(new MemoryFile(c.bytes), &error);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(source != nullptr, c.error.empty());
    }
}

// The Ogg fuzz target's mutator reseals the pages after its change: a changed header then reaches the reader,
// where without it the page fails its checksum and the stream does not open at all.
TEST(SampleSource, ResealedPagesCarryAChangeToTheReader)
{
    const std::string ogg = MonoOgg(0.2, 300);
    const size_t pages = Mivo::test::OggPageList(ogg).size();
    ASSERT_GT(pages, 2u);
    const std::string changed = Mivo::test::WithVorbisRate(ogg, 44100);
    // The same change with the first page's old checksum.
    std::string stale = changed;
    std::copy(ogg.begin() + 22, ogg.begin() + 26, stale.begin() + 22);
    std::string error;
    EXPECT_FALSE(OpenSampleSource(new MemoryFile(stale), &error));
    EXPECT_EQ(error, "it is not an Ogg Vorbis stream that decodes");

    EXPECT_EQ(Mivo::ResealOggPages(reinterpret_cast<uint8_t*>(&stale[0]), stale.size()), pages);
    EXPECT_EQ(stale, changed);
    std::unique_ptr<SampleSource> source = OpenSampleSource(new MemoryFile(stale));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->GetRate(), 44100);
    // Pages are resealed up to the first that is cut off.
    EXPECT_EQ(Mivo::ResealOggPages(reinterpret_cast<uint8_t*>(&stale[0]), stale.size() - 1), pages - 1);
}

// A song whose setup header libvorbis takes but whose decoder then fails to start (found by fuzzing): a second
// start, by the next read or a move, would decode with half-made codebooks and divide by zero.
TEST(SampleSource, AStreamWhoseDecoderFailedIsNotDecodedAgain)
{
    std::ifstream in(std::string(QM_SOURCE_DIR) + "/tests/regression/ogg/decoder_fails_to_start.ogg", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    std::unique_ptr<SampleSource> source = Open(bytes);
    ASSERT_TRUE(source);
    std::vector<int16_t> piece(300 * source->GetChannels());
    EXPECT_EQ(source->Read(piece.data(), 300), 0u);
    EXPECT_FALSE(source->SetPosition(1000));
    EXPECT_EQ(source->Read(piece.data(), 300), 0u);
}

// A source that claims any layout, as a broken decoder could.
class ClaimingSource : public SampleSource {
public:
    ClaimingSource(int channels, int rate)
    {
        mChannels = channels;
        mRate = rate;
        mLength = 1000;
    }
    size_t Read(int16_t*, size_t) override { return 0; }
    bool SetPosition(int64_t) override { return true; }
};

TEST(SampleSource, NoStreamBuffersAtARateOrChannelCountBeyondTheBounds)
{
    const std::shared_ptr<StreamDevice> device = StreamDevice::CreateOnMixer(std::make_shared<AudioMixer>(44100), false);
    EXPECT_FALSE(device->OpenStream(std::make_unique<ClaimingSource>(2, 2147483647)));
    EXPECT_FALSE(device->OpenStream(std::make_unique<ClaimingSource>(2, 192001)));
    EXPECT_FALSE(device->OpenStream(std::make_unique<ClaimingSource>(2, 0)));
    EXPECT_FALSE(device->OpenStream(std::make_unique<ClaimingSource>(3, 22050)));
    EXPECT_TRUE(device->OpenStream(std::make_unique<ClaimingSource>(2, 192000)));
}

TEST(SampleSource, KeepsItsFileUntilItGoes)
{
    bool deleted = false;
    std::unique_ptr<SampleSource> source = OpenSampleSource(new MemoryFile(MonoOgg(0.2, 300), &deleted));
    ASSERT_TRUE(source);
    EXPECT_FALSE(deleted);
    source.reset();
    EXPECT_TRUE(deleted);

    deleted = false;
    EXPECT_FALSE(OpenSampleSource(new MemoryFile("not a song", &deleted)));
    EXPECT_TRUE(deleted);
}

TEST_F(StreamTest, PlaysFromAPositionToTheEndThenStopsRewound)
{
    std::shared_ptr<StreamOutput> stream = OpenStream(mSongBytes);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetLength(), kSongRate);
    EXPECT_FALSE(stream->IsPlaying());
    EXPECT_EQ(stream->GetPosition(), 0);

    stream->SetPosition(11025);
    EXPECT_EQ(stream->GetPosition(), 11025);
    stream->Play();
    const std::vector<float> out = Pull(2 * 11025 + 2000);
    ExpectSongFrom(out, 11025, 2 * 11025 - 1, "second half");
    for (size_t k = 2 * 11025; k < out.size(); ++k)
        ASSERT_EQ(out[k], 0.0f) << "after the end, output frame " << k;
    EXPECT_FALSE(stream->IsPlaying());
    EXPECT_EQ(stream->GetPosition(), 0);

    // Played again, it starts at the start.
    stream->Play();
    ExpectSongFrom(Pull(4000), 0, 4000, "played again");
}

TEST_F(StreamTest, StopKeepsThePositionAndResetRewinds)
{
    std::shared_ptr<StreamOutput> stream = OpenStream(mSongBytes);
    ASSERT_TRUE(stream);
    stream->Play();
    Pull(6000);
    stream->Stop();
    EXPECT_FALSE(stream->IsPlaying());
    EXPECT_EQ(stream->GetPosition(), 3000);
    const std::vector<float> stopped = Pull(3000);
    EXPECT_TRUE(std::all_of(stopped.begin(), stopped.end(), [](float v) { return v == 0.0f; }));
    EXPECT_EQ(stream->GetPosition(), 3000);

    stream->Play();
    ExpectSongFrom(Pull(2000), 3000, 2000, "resumed");
    EXPECT_EQ(stream->GetPosition(), 4000);

    stream->Reset();
    EXPECT_EQ(stream->GetPosition(), 0);
    EXPECT_TRUE(stream->IsPlaying());
    ExpectSongFrom(Pull(2000), 0, 2000, "reset while playing");
}

TEST_F(StreamTest, RepeatLoopsWithoutAGapAndCanBeLetRunOut)
{
    std::shared_ptr<StreamOutput> stream = OpenStream(mSongBytes);
    ASSERT_TRUE(stream);
    stream->SetRepeat(true);
    EXPECT_TRUE(stream->GetRepeat());
    stream->SetPosition(kSongRate - 3000);
    stream->Play();
    // Over the end twice: each wrap runs from the last frame straight into the first.
    const size_t frames = 2 * (3000 + kSongRate + 1000);
    ExpectSongFrom(Pull(frames), kSongRate - 3000, frames, "looping");
    EXPECT_TRUE(stream->IsPlaying());
    EXPECT_EQ(stream->GetPosition(), 1000);

    // Back to the start from near the end: the start is decoded already, so it plays with nothing
    // decoded in between.
    stream->SetPosition(kSongRate - 500);
    mDevice->Pump();
    stream->SetPosition(100);
    std::vector<float> jumped(2 * 2000);
    mMixer->Mix(jumped.data(), 2000);
    std::vector<float> jumpedLeft;
    for (size_t i = 0; i < jumped.size(); i += 2)
        jumpedLeft.push_back(jumped[i]);
    ExpectSongFrom(jumpedLeft, 100, 2000, "jumped into the decoded start");

    // Repeat off after the start was already decoded again: it ends at the end of this pass.
    stream->SetPosition(kSongRate - 2000);
    Pull(2);
    stream->SetRepeat(false);
    const std::vector<float> out = Pull(2 * 2000 + 1000);
    ExpectSongFrom(out, kSongRate - 1999, 2 * 1999 - 1, "last pass");
    for (size_t k = 2 * 1999; k < out.size(); ++k)
        ASSERT_EQ(out[k], 0.0f) << k;
    EXPECT_FALSE(stream->IsPlaying());
}

TEST_F(StreamTest, VolumeIsALinearFactorAndStreamsAddUp)
{
    std::shared_ptr<StreamOutput> first = OpenStream(mSongBytes);
    std::shared_ptr<StreamOutput> second = OpenStream(mSongBytes);
    ASSERT_TRUE(first && second);
    first->SetVolume(0.5f);
    second->SetVolume(0.25f);
    EXPECT_FLOAT_EQ(first->GetVolume(), 0.5f);
    second->SetPosition(0);
    first->Play();
    second->Play();
    const std::vector<float> out = Pull(1000);
    for (size_t k = 0; k < out.size(); k += 2)
        ASSERT_NEAR(out[k], 0.75f * Expected(k / 2), 1e-4f) << k;

    first->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(first->GetVolume(), 1.0f);
    first->SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(first->GetVolume(), 0.0f);
}

TEST_F(StreamTest, DecodesAboutHalfASecondAheadNeverTheWholeSong)
{
    std::shared_ptr<StreamOutput> stream = OpenStream(mSongBytes);
    ASSERT_TRUE(stream);
    mDevice->Pump();
    EXPECT_GE(stream->GetBufferedFrames(), size_t(kSongRate / 2 - 2048));
    EXPECT_LE(stream->GetBufferedFrames(), size_t(kSongRate / 2));
    EXPECT_EQ(stream->GetPosition(), 0);
}

TEST_F(StreamTest, WorkerDecodesAheadOnItsOwn)
{
    auto device = StreamDevice::CreateOnMixer(mMixer, true);
    std::shared_ptr<StreamOutput> stream = device->OpenStream(Open(mSongBytes));
    ASSERT_TRUE(stream);
    for (int i = 0; i < 5000 && stream->GetBufferedFrames() < 4000; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GE(stream->GetBufferedFrames(), size_t(4000));
    stream->Play();
    std::vector<float> out(2 * 8000);
    mMixer->Mix(out.data(), 8000);
    std::vector<float> left;
    for (size_t i = 0; i < out.size(); i += 2)
        left.push_back(out[i]);
    ExpectSongFrom(left, 0, 7999, "decoded by the worker");
}

TEST_F(StreamTest, NoSourceNoStream)
{
    EXPECT_FALSE(mDevice->OpenStream(nullptr));
    EXPECT_FALSE(OpenStream("plain text"));
}

// The worker, the audio thread and the caller all at once (for ThreadSanitizer as much as for the end state).
TEST(SharedAudioOutput, StreamsChangeSafelyWhileTheDevicePlaysThem)
{
    std::shared_ptr<StreamDevice> device = StreamDevice::Open();
    ASSERT_TRUE(device) << "the dummy audio driver did not open";
    const std::string song = MonoOgg(0.5, 300);
    std::vector<std::shared_ptr<StreamOutput>> streams;
    for (int i = 0; i < 3; ++i) {
        streams.push_back(device->OpenStream(Open(song)));
        ASSERT_TRUE(streams.back());
        streams.back()->SetRepeat(i != 1);
        streams.back()->Play();
    }
    for (int round = 0; round < 200; ++round) {
        StreamOutput& stream = *streams[size_t(round) % streams.size()];
        switch (round % 5) {
        case 0: stream.SetPosition(round * 37 % kSongRate); break;
        case 1: stream.SetVolume(float(round % 10) / 10.0f); break;
        case 2: stream.SetRepeat(!stream.GetRepeat()); break;
        case 3: stream.Stop(); break;
        default: stream.Play(); break;
        }
        EXPECT_LE(stream.GetPosition(), stream.GetLength());
        if (round % 20 == 0)
            streams.push_back(device->OpenStream(Open(song)));
        if (round % 30 == 0)
            streams.erase(streams.begin());
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    streams.clear();
}

TEST(SharedAudioOutput, OneDeviceAndMixerForEffectsAndMusicUntilTheLastHolderGoes)
{
    std::shared_ptr<AudioDevice> effects = AudioDevice::Acquire();
    ASSERT_TRUE(effects) << "the dummy audio driver did not open";
    std::shared_ptr<StreamDevice> music = StreamDevice::Open();
    ASSERT_TRUE(music);
    EXPECT_EQ(music->GetMixer(), effects->GetMixer());
    EXPECT_EQ(StreamDevice::Open(), music);

    std::weak_ptr<AudioMixer> watch = effects->GetMixer();
    effects.reset();
    EXPECT_FALSE(watch.expired()) << "the music still holds the output";
    music.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(AudioDevice::Acquire()) << "a new output opens after the last one closed";
}
