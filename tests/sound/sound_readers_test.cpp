// The sound file readers: the order Ogg, WAVE, AU; the WAVE chunks of our own
// ("xor ", "dep "); AU mu-law and linear data; bad files.
#include "sound/DSoundManager.h"

#include "SoundFixtures.h"
#include "support/DamagedCopies.h"
#include "support/OggPages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

using namespace Mivo;
using Mivo::test::ForEachDamagedCopy;
using namespace SoundFixtures;
using Mivo::Platform::WaveFormat;

namespace {

// Tests write a file, call Load and then compare mFormat and mBytes, which Load fills from the
// sound's buffer. A refused file leaves both as the previous Load set them, so the result of Load
// has to be asserted first. mDirectSound is declared before mManager and therefore outlives it.
class SoundReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mManager = std::make_unique<DSoundManager>();
        ASSERT_TRUE(mManager->Init());
        ASSERT_TRUE(mManager->IsInitialized());
    }

    // Loads name into slot 0; on success reads back the format and the bytes.
    bool Load(const std::string& name)
    {
        // The name has no extension: the manager tries the Ogg, WAVE and AU files of that name in
        // turn.
        if (!mManager->LoadSound(0, mFolder.Path(name)))
            return false;
        // An unchecked downcast, valid as long as the manager hands out DSoundInstance objects; a
        // null result stays null and is caught below.
        auto instance = std::static_pointer_cast<DSoundInstance>(mManager->GetSoundInstance(0));
        Mivo::Platform::IDirectSoundBuffer* buffer = instance ? instance->GetBuffer() : nullptr;
        EXPECT_NE(buffer, nullptr);
        if (!buffer)
            return false;
        buffer->GetFormat(&mFormat);
        uint32_t size = mManager->GetSoundSize(0);
        void* p = nullptr;
        uint32_t n = 0;
        // Starting at offset 0 with the whole size, the locked range cannot wrap round the
        // buffer's end, so one region is enough and the second is passed as null.
        EXPECT_EQ(buffer->Lock(0, size, &p, &n, nullptr, nullptr, 0), 0);
        // The copy has to be made before Unlock, after which p may no longer be used.
        mBytes.assign(static_cast<const char*>(p), n);
        buffer->Unlock(p, n, nullptr, 0);
        // Giving back the instance and its channel lets a test call Load repeatedly without
        // running into the channel limit or keeping an instance on a sound about to be replaced.
        instance->Release();
        mManager->ReleaseChannels();
        return true;
    }

    // The index counts samples, not frames: in a stereo sound frame i has its left sample at i * 2
    // and its right one at i * 2 + 1. It is meant for 16-bit sounds and does not check the index
    // against mBytes.
    int16_t Sample16(size_t i) const
    {
        return static_cast<int16_t>(static_cast<uint8_t>(mBytes[i * 2]) | (static_cast<uint8_t>(mBytes[i * 2 + 1]) << 8));
    }

    ScratchFolder mFolder;
    TestDirectSound mDirectSound;
    std::unique_ptr<DSoundManager> mManager;
    WaveFormat mFormat;
    Bytes mBytes;
};

// The mixer's device, noting the largest buffer asked for.
class SizeRecordingDevice : public Mivo::Platform::IDirectSound {
public:
    // Has the parameters of DirectSoundCreate, so it can be registered in its place. On success
    // the wrapper takes over the reference to inner and gives it back in its last Release; on
    // failure the caller gets null and the mixer's result.
    static Mivo::Platform::HResult Create(const void*, Mivo::Platform::IDirectSound** out, void*)
    {
        Mivo::Platform::IDirectSound* inner = nullptr;
        const Mivo::Platform::HResult result =
            Mivo::Platform::CreateDirectSoundOnMixer(TestDirectSound::Mixer(), &inner);
        *out = Mivo::Platform::Failed(result) ? nullptr : new SizeRecordingDevice(inner);
        return result;
    }
    // Static because the manager creates the device itself and the test has no pointer to it. The
    // value outlives devices and tests, so it has to be reset before a measurement.
    static uint32_t& Largest()
    {
        static uint32_t largest = 0;
        return largest;
    }

    uint32_t AddRef() override { return ++mReferences; }
    uint32_t Release() override
    {
        // The count is kept in a local because mReferences is gone after delete this.
        const uint32_t left = --mReferences;
        if (left == 0) {
            mInner->Release();
            delete this;
        }
        return left;
    }
    Mivo::Platform::HResult SetCooperativeLevel(void* window, uint32_t level) override
    {
        return mInner->SetCooperativeLevel(window, level);
    }
    Mivo::Platform::HResult CreateSoundBuffer(const Mivo::Platform::BufferDesc* desc,
                                              Mivo::Platform::IDirectSoundBuffer** buffer, void* outer) override
    {
        // Noted before the request is passed on, so a size the mixer refuses counts as well. A
        // null desc goes through for the mixer to answer.
        if (desc)
            Largest() = std::max(Largest(), desc->bufferBytes);
        return mInner->CreateSoundBuffer(desc, buffer, outer);
    }
    Mivo::Platform::HResult DuplicateSoundBuffer(Mivo::Platform::IDirectSoundBuffer* original,
                                                 Mivo::Platform::IDirectSoundBuffer** duplicate) override
    {
        // A duplicate names no size of its own, so there is nothing to note.
        return mInner->DuplicateSoundBuffer(original, duplicate);
    }

private:
    explicit SizeRecordingDevice(Mivo::Platform::IDirectSound* inner) : mInner(inner) {}
    Mivo::Platform::IDirectSound* mInner;
    // Starts at 1 for the reference that Create hands to its caller.
    uint32_t mReferences = 1;
};

// The channels differ in pitch and level (440 Hz at 0.5, 660 Hz at 0.25), so swapped or merged
// channels show up in a level check.
std::vector<float> StereoTone(size_t frames, long rate)
{
    std::vector<float> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        out[i * 2] = static_cast<float>(0.5 * std::sin(2 * M_PI * 440 * i / rate));
        out[i * 2 + 1] = static_cast<float>(0.25 * std::sin(2 * M_PI * 660 * i / rate));
    }
    return out;
}

} // namespace

TEST_F(SoundReaderTest, OggIsPreferredToWave)
{
    const size_t frames = 22050;
    ASSERT_TRUE(WriteOgg(mFolder.Path("both.ogg"), 2, 44100, StereoTone(frames, 44100)));
    // This file differs from the Ogg in channels, rate and length, so the format checks tell which
    // of the two was read.
    WriteFile(mFolder.Path("both.wav"), MonoWav(std::vector<int16_t>(100, 5), 11025));
    ASSERT_TRUE(Load("both"));
    EXPECT_EQ(mManager->GetSoundName(0), mFolder.Path("both"));
    EXPECT_EQ(mFormat.channels, 2);
    EXPECT_EQ(mFormat.samplesPerSec, 44100u);
    EXPECT_EQ(mFormat.bitsPerSample, 16);
    // 22050 frames of two 16-bit samples: 88200 bytes, or half a second at 44100 Hz.
    EXPECT_EQ(mBytes.size(), frames * 2 * 2);
    EXPECT_NEAR(mManager->GetSoundLength(0), 0.5f, 1e-4f);

    // The decoded samples are the encoded tone (Vorbis is lossy: compare levels).
    double left = 0, right = 0;
    // Leaves out 1000 frames at each end, where lossy coding may distort the tone's abrupt start
    // and stop; 20050 frames remain.
    for (size_t i = 1000; i < frames - 1000; ++i) {
        left += std::pow(Sample16(i * 2) / 32768.0, 2);
        right += std::pow(Sample16(i * 2 + 1) / 32768.0, 2);
    }
    const double n = static_cast<double>(frames - 2000);
    // The expected levels are about 0.354 and 0.177. The tolerance of 0.03 is far below their
    // difference, so exchanged channels would fail.
    EXPECT_NEAR(std::sqrt(left / n), 0.5 / std::sqrt(2.0), 0.03);
    EXPECT_NEAR(std::sqrt(right / n), 0.25 / std::sqrt(2.0), 0.03);
}

TEST_F(SoundReaderTest, BrokenOggFallsBackToWaveThenAu)
{
    // It begins with the right four letters, so the Ogg reader has to fail on what follows them
    // before the WAVE is tried.
    WriteFile(mFolder.Path("x.ogg"), "OggS but not really a stream");
    WriteFile(mFolder.Path("x.wav"), MonoWav({1, 2, 3, 4}, 22050));
    ASSERT_TRUE(Load("x"));
    EXPECT_EQ(mFormat.samplesPerSec, 22050u);
    EXPECT_EQ(Sample16(3), 4);

    // With no y.ogg and a WAVE whose first tag is wrong, the AU file is the last candidate; its
    // 8000 Hz shows that it was the one read.
    WriteFile(mFolder.Path("y.wav"), "RIFX");
    WriteFile(mFolder.Path("y.snd"), AuFile(2, 8000, 1, Bytes(8, '\x10')));
    ASSERT_TRUE(Load("y"));
    EXPECT_EQ(mFormat.samplesPerSec, 8000u);

    EXPECT_FALSE(mManager->LoadSound(1, mFolder.Path("none")));
    EXPECT_EQ(mManager->GetSoundName(1), mFolder.Path("none")) << "the name stays after a failed load";
    // x and then y went into slot 0, and the failed load into slot 1 does not count.
    EXPECT_EQ(mManager->GetNumSounds(), 1);
}

TEST_F(SoundReaderTest, WaveFormatAndDefaults)
{
    // Before any "fmt " chunk: 16-bit mono at 22050 Hz.
    WriteFile(mFolder.Path("bare.wav"), Riff(Chunk("data", Samples16({100, -100}))));
    ASSERT_TRUE(Load("bare"));
    EXPECT_EQ(mFormat.channels, 1);
    EXPECT_EQ(mFormat.bitsPerSample, 16);
    EXPECT_EQ(mFormat.samplesPerSec, 22050u);
    EXPECT_EQ(Sample16(1), -100);

    // Unknown chunks are skipped, also odd-sized ones (no pad byte).
    WriteFile(mFolder.Path("eight.wav"),
              Riff(Chunk("LIST", "abc") + FmtChunk(2, 11025, 8) + Chunk("data", "\x01\x02\x03\x04")));
    ASSERT_TRUE(Load("eight"));
    EXPECT_EQ(mFormat.channels, 2);
    EXPECT_EQ(mFormat.bitsPerSample, 8);
    EXPECT_EQ(mFormat.samplesPerSec, 11025u);
    // 11025 frames of two one-byte samples each: 22050 bytes a second.
    EXPECT_EQ(mFormat.avgBytesPerSec, 22050u);
    // 8-bit WAVE data reaches the buffer unchanged, unlike the AU data in AuMuLawAndLinear.
    EXPECT_EQ(mBytes, "\x01\x02\x03\x04");
}

TEST_F(SoundReaderTest, XorChunkUnscramblesOnlyWhenItComesFirst)
{
    const Bytes plain = Samples16({1000, -2000, 3000, -4000});
    Bytes scrambled = plain;
    // XOR with the same byte undoes itself: 1000 is stored as E8 03, scrambled to B2 59, and the
    // reader's XOR gives E8 03 again.
    for (char& c : scrambled)
        c = static_cast<char>(c ^ 0x5A);

    WriteFile(mFolder.Path("before.wav"), Riff(FmtChunk(1, 22050, 16) + Chunk("xor ", "\x5A") + Chunk("data", scrambled)));
    ASSERT_TRUE(Load("before"));
    EXPECT_EQ(mBytes, plain);

    // The same chunks with the last two exchanged: the data is read before the key is known, so
    // the scrambled bytes come out as they are.
    WriteFile(mFolder.Path("after.wav"), Riff(FmtChunk(1, 22050, 16) + Chunk("data", scrambled) + Chunk("xor ", "\x5A")));
    ASSERT_TRUE(Load("after"));
    EXPECT_EQ(mBytes, scrambled);
}

TEST_F(SoundReaderTest, DepChunkChecksTheSourceFileTime)
{
    // Builds the chunk as a 16-bit name length, the name, then the stamp's low and high 32 bits.
    // The length is passed separately so that it can differ from the real length of the name.
    auto dep = [](const std::string& name, uint64_t stamp, size_t lengthField) {
        return Chunk("dep ", LE16(static_cast<uint32_t>(lengthField)) + name + LE32(static_cast<uint32_t>(stamp))
                                 + LE32(static_cast<uint32_t>(stamp >> 32)));
    };
    const Bytes data = Chunk("data", Samples16({7, 8}));
    const std::string source = mFolder.Path("source.aif");
    WriteFile(source, "original recording");
    const uint64_t stamp = DSoundManager::GetSourceFileTime(source);
    // An absent file has time 0, so a source with a stamp of 0 could not be told from a missing
    // one in the cases below.
    ASSERT_NE(stamp, 0u);
    EXPECT_EQ(DSoundManager::GetSourceFileTime(mFolder.Path("absent.aif")), 0u);

    // A sound loads when the stored stamp equals the source's present time. For an absent source
    // that time is 0, so a stored 0 matches and a stored 1 does not.
    struct Case {
        std::string name;
        uint64_t stamp;
        bool loads;
    } cases[] = {
        {source, stamp, true},
        {source, stamp + 1, false},
        {source, stamp ^ (1ULL << 40), false}, // the high half counts too
        {mFolder.Path("absent.aif"), 0, true},
        {mFolder.Path("absent.aif"), 1, false},
    };
    for (const Case& c : cases) {
        WriteFile(mFolder.Path("dep.wav"), Riff(dep(c.name, c.stamp, c.name.size()) + data));
        EXPECT_EQ(mManager->LoadSound(0, mFolder.Path("dep")), c.loads) << c.name << " " << c.stamp;
    }

    // A name longer than 255: 255 bytes are the name, the stamp follows them.
    std::string longName(300, 'n');
    // The field says 300 but 255 name bytes are written. A reader that took 300 would swallow the
    // stamp and run into the data chunk; one that stops at 255 finds stamp 0, which matches a
    // source that does not exist.
    WriteFile(mFolder.Path("long.wav"), Riff(dep(longName.substr(0, 255), 0, 300) + data));
    EXPECT_TRUE(mManager->LoadSound(0, mFolder.Path("long")));
}

TEST_F(SoundReaderTest, AuMuLawAndLinear)
{
    // Inverted, a code holds a sign bit, a 3-bit exponent e and a 4-bit mantissa m, and the
    // expected sizes all fit ((8m + 128) << e) - 128. Code 0x90 inverts to 0x6F, so e is 6, m is
    // 15 and 248 * 64 - 128 = 15744. 0xFF and 0x7F are the two zeros, and a clear top bit in the
    // code means a negative sample.
    struct Case {
        uint8_t code;
        int16_t sample;
    } cases[] = {{0xFF, 0},     {0x7F, 0},        {0xF0, 120},       {0x70, -120},  {0xE0, 92 * 4},
                 {0x90, 15744}, {0x81, 30592},    {0x80, 31616},     {0x00, -31616}, {0xA0, (12192 - 160 * 64) * 4}};
    Bytes codes;
    for (const Case& c : cases)
        codes += static_cast<char>(c.code);
    WriteFile(mFolder.Path("mulaw.snd"), AuFile(1, 8000, 1, codes, 32));
    ASSERT_TRUE(Load("mulaw"));
    EXPECT_EQ(mFormat.bitsPerSample, 16);
    EXPECT_EQ(mFormat.samplesPerSec, 8000u);
    // Each one-byte code becomes a 16-bit sample, in file order, so sample i belongs to cases[i].
    ASSERT_EQ(mBytes.size(), codes.size() * 2);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Sample16(i), cases[i].sample) << std::hex << int(cases[i].code);

    // Linear samples are signed in the file and unsigned in the buffer.
    WriteFile(mFolder.Path("linear.snd"), AuFile(2, 11025, 2, Bytes("\x00\x7F\x80\xFF", 4)));
    ASSERT_TRUE(Load("linear"));
    EXPECT_EQ(mFormat.bitsPerSample, 8);
    EXPECT_EQ(mFormat.channels, 2);
    // The conversion flips the top bit: 0x00 becomes 0x80 and 0xFF becomes 0x7F. The explicit
    // length 4 is needed because a zero byte would otherwise end the literal.
    EXPECT_EQ(mBytes, Bytes("\x80\xFF\x00\x7F", 4));
}

TEST_F(SoundReaderTest, BadFilesFailWithoutLeavingABuffer)
{
    const Bytes tone = Samples16({1, 2, 3, 4});
    // The sizes are chosen so that little else is wrong: five channels get 20 bytes, two whole
    // frames, and "one byte short" declares 9 bytes where 8 follow. 0xFFFFFFF0 and 0xFFFFFFFF
    // would wrap if a reader added them to a 32-bit position. The short AU file keeps its 24-byte
    // header and 2 of the 8 data bytes.
    struct Case {
        const char* what;
        const char* file;
        Bytes bytes;
    } cases[] = {
        {"not RIFF", "a.wav", "RIFX" + LE32(0) + "WAVE" + FmtChunk(1, 22050, 16) + Chunk("data", tone)},
        {"not WAVE", "a.wav", "RIFF" + LE32(0) + "AVI " + Chunk("data", tone)},
        {"not PCM", "a.wav", Riff(FmtChunk(1, 22050, 16, 3) + Chunk("data", tone))},
        {"no data", "a.wav", Riff(FmtChunk(1, 22050, 16))},
        {"cut header", "a.wav", Riff(FmtChunk(1, 22050, 16) + "dat")},
        {"data past the end", "a.wav", Riff(FmtChunk(1, 22050, 16) + Chunk("data", tone, 0xFFFFFFF0u))},
        {"data one byte short", "a.wav", Riff(FmtChunk(1, 22050, 16) + Chunk("data", tone, 9))},
        {"huge skipped chunk", "a.wav", Riff(Chunk("junk", "", 0xFFFFFFFFu) + Chunk("data", tone))},
        {"five channels", "a.wav", Riff(FmtChunk(5, 22050, 16) + Chunk("data", Bytes(20, '\0')))},
        {"empty data", "a.wav", Riff(Chunk("data", ""))},
        {"AU encoding 3", "a.snd", AuFile(3, 8000, 1, tone)},
        {"AU bad magic", "a.snd", "snd." + AuFile(2, 8000, 1, tone).substr(4)},
        {"AU short data", "a.snd", AuFile(2, 8000, 1, tone).substr(0, 26)},
        {"AU offset past the end", "a.snd", AuFile(2, 8000, 1, tone).replace(4, 4, BE32(5000))},
        {"AU zero channels", "a.snd", AuFile(2, 8000, 0, tone)},
        {"Ogg garbage", "a.ogg", Bytes(500, 'x')},
    };
    for (const Case& c : cases) {
        // A file left by the case before could be the one that decides the result, so all three
        // names are cleared first.
        std::filesystem::remove(mFolder.Path("a.wav"));
        std::filesystem::remove(mFolder.Path("a.snd"));
        std::filesystem::remove(mFolder.Path("a.ogg"));
        WriteFile(mFolder.Path(c.file), c.bytes);
        EXPECT_FALSE(mManager->LoadSound(0, mFolder.Path("a"))) << c.what;
        EXPECT_EQ(mManager->GetNumSounds(), 0) << c.what;
    }
}

// A rate or channel count beyond what a sound can be is refused with its reason, which the manager keeps (and
// prints) for the file it found; the slot stays empty and the game goes on without the sound.
TEST_F(SoundReaderTest, RatesAndChannelsBeyondTheBoundsAreRefusedWithTheirReason)
{
    const Bytes tone = Samples16({1, 2, 3, 4});
    // Encoded once at a valid rate; the cases change just the rate in its header.
    const Bytes ogg = AudioFiles::EncodeOgg(1, 8000, std::vector<float>(400, 0.25f));
    // The texts start with the bare file name; the folder is put in front when they are compared.
    // The data sizes fit the formats: 36 bytes are two frames of nine 16-bit channels, 6 bytes two
    // samples of 24 bits.
    struct Case {
        const char* file;
        Bytes bytes;
        std::string error;
    } cases[] = {
        {"a.ogg", Mivo::test::WithVorbisRate(ogg, 2147483647u),
         "a.ogg: the sample rate 2147483647 Hz is outside 1000..192000 Hz"},
        {"a.ogg", Mivo::test::WithVorbisRate(ogg, 1000000000u),
         "a.ogg: the sample rate 1000000000 Hz is outside 1000..192000 Hz"},
        {"a.wav", Riff(FmtChunk(1, 2147483647u, 16) + Chunk("data", tone)),
         "a.wav: the sample rate 2147483647 Hz is outside 1000..192000 Hz"},
        {"a.wav", Riff(FmtChunk(1, 0, 16) + Chunk("data", tone)), "a.wav: the sample rate 0 Hz is outside 1000..192000 Hz"},
        {"a.wav", Riff(FmtChunk(9, 22050, 16) + Chunk("data", Bytes(36, '\0'))), "a.wav: the channel count 9 is outside 1..2"},
        {"a.wav", Riff(FmtChunk(1, 22050, 24) + Chunk("data", Bytes(6, '\0'))),
         "a.wav: its 24 bits per sample are neither 8 nor 16"},
        {"a.snd", AuFile(2, 1000000000u, 1, tone), "a.snd: the sample rate 1000000000 Hz is outside 1000..192000 Hz"},
        {"a.snd", AuFile(2, 8000, 0, tone), "a.snd: the channel count 0 is outside 1..2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // An empty file would be refused as well, but not for its rate, so a failed patch has to
        // be caught here.
        ASSERT_FALSE(c.bytes.empty());
        for (const char* name : {"a.wav", "a.snd", "a.ogg"})
            std::filesystem::remove(mFolder.Path(name));
        WriteFile(mFolder.Path(c.file), c.bytes);
        EXPECT_FALSE(mManager->LoadSound(0, mFolder.Path("a")));
        EXPECT_EQ(mManager->GetLoadError(), mFolder.Path(c.error));
        EXPECT_EQ(mManager->GetNumSounds(), 0);
    }
    // A sound that loads, or none found, leaves no reason behind.
    WriteFile(mFolder.Path("b.wav"), MonoWav({1, 2}, 22050));
    EXPECT_TRUE(mManager->LoadSound(0, mFolder.Path("b")));
    EXPECT_EQ(mManager->GetLoadError(), "");
    EXPECT_FALSE(mManager->LoadSound(1, mFolder.Path("none")));
    EXPECT_EQ(mManager->GetLoadError(), "");
}

// An Ogg file's length is only the number on its last page. One larger than the file's packets can
// decode to is refused before a buffer of that size is asked for; 2^30 samples would pass as a
// buffer below 4 GiB.
TEST_F(SoundReaderTest, OggLengthsBeyondWhatTheFileHoldsAreRefusedBeforeAnyBuffer)
{
    ASSERT_TRUE(WriteOgg(mFolder.Path("tone.ogg"), 1, 8000, std::vector<float>(400, 0.25f)));
    std::ifstream in(mFolder.Path("tone.ogg"), std::ios::binary);
    const Bytes ogg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(Load("tone"));
    // Mono 16-bit data, so half the byte count is the number of samples the file really decodes
    // to. The claimed lengths below are measured against it.
    const int64_t samples = static_cast<int64_t>(mBytes.size() / 2);
    mManager->ReleaseSound(0);

    const auto create = reinterpret_cast<Mivo::Platform::EntryPoint>(&SizeRecordingDevice::Create);
    // Has to come before the new manager's Init, which then opens its device through
    // SizeRecordingDevice.
    Mivo::Platform::RegisterLibrary("dsound.dll", {{"DirectSoundCreate", create}});
    mManager = std::make_unique<DSoundManager>();
    ASSERT_TRUE(mManager->Init());

    // The same length on a last page of its own still loads whole.
    const Bytes honest = Mivo::test::WithLastGranule(ogg, samples);
    ASSERT_FALSE(honest.empty());
    WriteFile(mFolder.Path("tone.ogg"), honest);
    ASSERT_TRUE(Load("tone"));
    EXPECT_EQ(mBytes.size(), size_t(samples) * 2);
    mManager->ReleaseSound(0);

    // At two bytes a sample, 2^30 samples make 2^31 bytes, which fits a 32-bit size. 2^40 make
    // 2^41, whose low 32 bits are 0, and doubling INT64_MAX overflows a signed 64-bit number.
    for (int64_t claimed : {int64_t(1) << 30, int64_t(1) << 40, INT64_MAX}) {
        SCOPED_TRACE(claimed);
        // Earlier loads may have raised the value, and it would otherwise carry over from one
        // claim to the next.
        SizeRecordingDevice::Largest() = 0;
        WriteFile(mFolder.Path("tone.ogg"), Mivo::test::WithLastGranule(ogg, claimed));
        EXPECT_FALSE(mManager->LoadSound(0, mFolder.Path("tone")));
        EXPECT_EQ(mManager->GetNumSounds(), 0);
        // 0 means that no buffer with a size was asked for at all, not just that none was kept.
        EXPECT_EQ(SizeRecordingDevice::Largest(), 0u);
    }
}

// Every damaged copy of a WAVE (with "xor " and "dep " chunks), of both AU encodings and (at a
// sample of positions) of an Ogg file loads, or fails without leaving a buffer.
TEST_F(SoundReaderTest, DamagedFilesFailCleanly)
{
    const Bytes tone = Samples16({1000, -2000, 3000, -4000, 5, 6});
    Bytes scrambled = tone;
    for (char& c : scrambled)
        c = static_cast<char>(c ^ 0x5A);
    // The file does not exist and the stored stamp is 0, so the undamaged WAVE passes the source
    // check.
    const std::string absent = "no/such/source.aif";
    const Bytes dep = Chunk("dep ", LE16(static_cast<uint32_t>(absent.size())) + absent + LE32(0) + LE32(0));
    ASSERT_TRUE(WriteOgg(mFolder.Path("tone.ogg"), 1, 8000, std::vector<float>(400, 0.25f)));
    std::ifstream in(mFolder.Path("tone.ogg"), std::ios::binary);
    const Bytes ogg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(mFolder.Path("tone.ogg"));

    // A step of 1 tries each position; the Ogg file is sampled at about 150 positions and 300
    // lengths. A file of 4500 bytes gives steps of 30 and 15, and the lower bound of 1 keeps a
    // small file from getting a step of 0.
    struct Case {
        const char* file;
        Bytes bytes;
        size_t positionStep;
        size_t truncationStep;
    } cases[] = {
        {"v.wav", Riff(Chunk("LIST", "abc") + FmtChunk(2, 11025, 16) + dep + Chunk("xor ", "\x5A") +
                       Chunk("data", scrambled)), 1, 1},
        {"v.snd", AuFile(1, 8000, 1, Bytes("\x00\x7F\x80\xFF\x10\x90", 6), 28), 1, 1},
        {"v.snd", AuFile(2, 11025, 2, tone), 1, 1},
        {"v.ogg", ogg, std::max<size_t>(ogg.size() / 150, 1), std::max<size_t>(ogg.size() / 300, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile(mFolder.Path(c.file), c.bytes);
        // The undamaged file must load, or the failures below would say nothing about the damage.
        ASSERT_TRUE(mManager->LoadSound(0, mFolder.Path("v")));
        mManager->ReleaseSound(0);
        ForEachDamagedCopy(
            c.bytes,
            [&](const Bytes& bytes, const std::string& what) {
                WriteFile(mFolder.Path(c.file), bytes);
                // Damage may still leave a playable sound, so both results are accepted; a loaded
                // one must have data and is released to bring the count back to 0.
                if (mManager->LoadSound(0, mFolder.Path("v"))) {
                    EXPECT_GT(mManager->GetSoundSize(0), 0u) << what;
                    mManager->ReleaseSound(0);
                }
                EXPECT_EQ(mManager->GetNumSounds(), 0) << what;
            },
            c.positionStep, c.truncationStep);
        // The next case looks for the same name v, and a leftover v.wav would be tried before
        // v.snd.
        std::filesystem::remove(mFolder.Path(c.file));
    }
}
