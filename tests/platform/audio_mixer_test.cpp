// The software mixer and the DirectSound stand-in over it: volume curve, pan,
// frequency, loops, one-shots, buffer formats and the calls' error answers.
#include "platform/AudioMixer.h"
#include "platform/DirectSound.h"
#include "platform/LibraryTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace Mivo::Platform;

namespace {

// Buffers default to the mixer's own rate, so one source sample yields one output frame unless a
// test calls SetFrequency. The frame indices and position checks below rely on that.
constexpr uint32_t kRate = 44100;

// A device object on a mixer the test pulls from, with helpers to make buffers.
class MixerTest : public ::testing::Test {
protected:
    // The mixer is made first because the device is created over it. The test keeps its own shared
    // reference so it can pull output directly.
    void SetUp() override
    {
        mMixer = std::make_shared<AudioMixer>(kRate);
        ASSERT_EQ(CreateDirectSoundOnMixer(mMixer, &mDs), DS_OK);
    }

    // Buffers are released before the device that created them. Each pointer in mBuffers stands
    // for one reference, so a test must not also release a buffer it has put there.
    void TearDown() override
    {
        for (IDirectSoundBuffer* b : mBuffers)
            b->Release();
        mDs->Release();
    }

    // Creates a PCM buffer, fills it through one lock over its whole length and records it for
    // TearDown. Callers therefore borrow the result. A failed creation records a failure and
    // returns null, which the callers do not check for.
    IDirectSoundBuffer* MakeBuffer(const std::vector<uint8_t>& bytes, int channels, int bits, uint32_t rate = kRate)
    {
        WaveFormat f;
        f.formatTag = WAVE_FORMAT_PCM;
        f.channels = static_cast<uint16_t>(channels);
        f.bitsPerSample = static_cast<uint16_t>(bits);
        f.samplesPerSec = rate;
        // Bytes per frame: stereo at 16 bits gives 2 * 16 / 8 = 4, and the byte rate follows from
        // it.
        f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
        f.avgBytesPerSec = f.blockAlign * rate;
        BufferDesc desc;
        desc.flags = 0x80EA;
        desc.bufferBytes = static_cast<uint32_t>(bytes.size());
        desc.format = &f;
        IDirectSoundBuffer* b = nullptr;
        EXPECT_EQ(mDs->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
        if (!b)
            return nullptr;
        void* p = nullptr;
        uint32_t n = 0;
        // A lock from offset 0 over the full length cannot wrap, so the second part's pointers may
        // be null.
        EXPECT_EQ(b->Lock(0, desc.bufferBytes, &p, &n, nullptr, nullptr, 0), DS_OK);
        std::memcpy(p, bytes.data(), n);
        EXPECT_EQ(b->Unlock(p, n, nullptr, 0), DS_OK);
        mBuffers.push_back(b);
        return b;
    }

    // Stores the low byte first: -8192 is 0xE000 and becomes 00 E0. Interleaved left and right
    // samples can be passed as well, as the stereo test does.
    static std::vector<uint8_t> Mono16(const std::vector<int16_t>& samples)
    {
        std::vector<uint8_t> bytes(samples.size() * 2);
        for (size_t i = 0; i < samples.size(); ++i) {
            bytes[i * 2] = static_cast<uint8_t>(samples[i] & 0xFF);
            bytes[i * 2 + 1] = static_cast<uint8_t>((samples[i] >> 8) & 0xFF);
        }
        return bytes;
    }

    // Pulls interleaved stereo: frame i has its left sample at i * 2 and its right at i * 2 + 1.
    // Each call advances the playing buffers, so a second call continues where the first ended.
    std::vector<float> Mix(size_t frames)
    {
        std::vector<float> out(frames * 2);
        mMixer->Mix(out.data(), frames);
        return out;
    }

    // Tests the one bit, since a looping buffer reports a second bit beside it.
    static bool IsPlaying(IDirectSoundBuffer* b)
    {
        uint32_t status = 0;
        b->GetStatus(&status);
        return (status & DSBSTATUS_PLAYING) != 0;
    }

    std::shared_ptr<AudioMixer> mMixer;
    IDirectSound* mDs = nullptr;
    // References owned by the fixture, including a duplicate that a test adds itself.
    std::vector<IDirectSoundBuffer*> mBuffers;
};

} // namespace

TEST(AudioMixerGain, FollowsTheDecibelCurve)
{
    // The curve is 10^(volume / 2000), so -2000 gives 0.1 and -6000 gives 0.001. From -10000 down,
    // silence is expected.
    struct Case {
        int32_t volume;
        float gain;
    } cases[] = {{0, 1.0f}, {-605, 0.49831f}, {-2000, 0.1f}, {-6000, 0.001f}, {-10000, 0.0f}, {-20000, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(GainFromHundredthsDb(c.volume), c.gain, 1e-5f) << c.volume;
}

TEST_F(MixerTest, VolumeScalesTheSamples)
{
    IDirectSoundBuffer* b = MakeBuffer(Mono16(std::vector<int16_t>(1000, 16384)), 1, 16);
    ASSERT_EQ(b->SetVolume(-605), DS_OK);
    int32_t v = 0;
    b->GetVolume(&v);
    EXPECT_EQ(v, -605);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    std::vector<float> out = Mix(100);
    // A sample of 16384 is 0.5 of full scale, and -605 scales it by about 0.498, giving about
    // 0.249. Indices 20 and 21 are the two sides of frame 10, so a centred mono buffer must reach
    // both at the same level.
    const float expected = 0.5f * std::pow(10.0f, -605.0f / 2000.0f);
    EXPECT_NEAR(out[20], expected, 1e-4f);
    EXPECT_NEAR(out[21], expected, 1e-4f);
    EXPECT_NEAR(expected / 0.5f, 0.498f, 0.001f);
}

TEST_F(MixerTest, PanAttenuatesOnlyTheOppositeSide)
{
    // Pan follows the volume curve on one side: -2000 leaves the left at 0.5 and cuts the right to
    // 0.5 * 0.1 = 0.05.
    struct Case {
        int32_t pan;
        float left;
        float right;
    } cases[] = {{0, 0.5f, 0.5f}, {-10000, 0.5f, 0.0f}, {10000, 0.0f, 0.5f}, {-2000, 0.5f, 0.05f}, {2000, 0.05f, 0.5f}};
    IDirectSoundBuffer* b = MakeBuffer(Mono16(std::vector<int16_t>(1000, 16384)), 1, 16);
    // One playing loop serves all the cases, so each new pan must take effect in mid-play. The
    // samples are constant, so the position does not affect the result.
    b->Play(0, 0, DSBPLAY_LOOPING);
    for (const Case& c : cases) {
        ASSERT_EQ(b->SetPan(c.pan), DS_OK);
        std::vector<float> out = Mix(10);
        EXPECT_NEAR(out[4], c.left, 1e-5f) << c.pan;
        EXPECT_NEAR(out[5], c.right, 1e-5f) << c.pan;
    }
}

TEST_F(MixerTest, FrequencySetsTheDurationOfAOneShot)
{
    // Duration is 1000 samples times kRate / frequency: at 88200 two samples pass per frame,
    // leaving 500 frames.
    struct Case {
        uint32_t frequency;
        size_t frames;
    } cases[] = {{kRate, 1000}, {kRate * 2, 500}, {kRate / 2, 2000}};
    IDirectSoundBuffer* b = MakeBuffer(Mono16(std::vector<int16_t>(1000, 8000)), 1, 16);
    for (const Case& c : cases) {
        ASSERT_EQ(b->SetFrequency(c.frequency), DS_OK);
        uint32_t f = 0;
        b->GetFrequency(&f);
        EXPECT_EQ(f, c.frequency);
        // Replaying the same buffer for each case depends on the previous one-shot having ended
        // and rewound.
        b->Play(0, 0, 0);
        // 3000 frames outlast the longest case of 2000, so each run reaches its end. The constant
        // non-zero samples make every sounding frame countable.
        std::vector<float> out = Mix(3000);
        size_t sounding = 0;
        for (size_t i = 0; i < 3000; ++i)
            sounding += out[i * 2] != 0.0f ? 1 : 0;
        EXPECT_EQ(sounding, c.frames) << c.frequency;
        EXPECT_FALSE(IsPlaying(b));
    }
}

TEST_F(MixerTest, OneShotStopsAtItsEndAndRewinds)
{
    IDirectSoundBuffer* b = MakeBuffer(Mono16(std::vector<int16_t>(300, 1000)), 1, 16);
    b->Play(0, 0, 0);
    std::vector<float> first = Mix(200);
    EXPECT_TRUE(IsPlaying(b));
    uint32_t pos = 0;
    b->GetCurrentPosition(&pos, nullptr);
    // Positions are in bytes: 200 mono frames of 2 bytes each.
    EXPECT_EQ(pos, 400u);
    std::vector<float> second = Mix(200);
    // Frame 99 of this block is sample 299, the buffer's last. Everything after it must be silent.
    EXPECT_NE(second[2 * 99], 0.0f);
    for (size_t i = 100; i < 200; ++i)
        ASSERT_EQ(second[i * 2], 0.0f) << i;
    EXPECT_FALSE(IsPlaying(b));
    b->GetCurrentPosition(&pos, nullptr);
    EXPECT_EQ(pos, 0u);
}

TEST_F(MixerTest, LoopPlaysSeamlessly)
{
    // Exactly four periods of a sine: a seamless loop continues the wave.
    const size_t n = 400;
    std::vector<int16_t> sine(n);
    for (size_t i = 0; i < n; ++i)
        sine[i] = static_cast<int16_t>(std::lround(16000.0 * std::sin(2 * M_PI * 4 * i / n)));
    IDirectSoundBuffer* b = MakeBuffer(Mono16(sine), 1, 16);
    b->Play(0, 0, DSBPLAY_LOOPING);
    uint32_t status = 0;
    b->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    // 1217 frames cross the seam three times and stop partway through the fourth pass, leaving the
    // loop at sample 17.
    std::vector<float> out = Mix(n * 3 + 17);
    for (size_t i = 0; i < n * 3 + 17; ++i)
        ASSERT_NEAR(out[i * 2], sine[i % n] / 32768.0f, 1e-6f) << i;
    EXPECT_TRUE(IsPlaying(b));

    // At a rate that does not divide the buffer the wave still has no jump at the seam.
    b->SetFrequency(kRate * 3 / 4 + 7);
    std::vector<float> slow = Mix(n * 5);
    // The steepest step of the sine is amplitude times phase per sample, 0.488 * 2π * 4 / 400, or
    // about 0.031, with 5% to spare. Playing below kRate moves less than one sample per frame, so
    // a larger step would mean a jump.
    const float maxStep = 16000.0f / 32768.0f * 2 * static_cast<float>(M_PI) * 4 / n * 1.05f;
    for (size_t i = 1; i < n * 5; ++i)
        ASSERT_LE(std::fabs(slow[i * 2] - slow[(i - 1) * 2]), maxStep) << i;
    EXPECT_TRUE(IsPlaying(b));
    b->Stop();
    EXPECT_FALSE(IsPlaying(b));
}

TEST_F(MixerTest, ReadsEightBitAndStereoSamples)
{
    // Eight-bit samples are unsigned with silence at 128, so 0xC0 gives (192 - 128) / 128 = 0.5.
    IDirectSoundBuffer* eight = MakeBuffer(std::vector<uint8_t>(100, 0xC0), 1, 8);
    eight->Play(0, 0, 0);
    std::vector<float> out = Mix(10);
    EXPECT_NEAR(out[0], 0.5f, 1e-6f);
    EXPECT_NEAR(out[1], 0.5f, 1e-6f);
    // Still mid-play after 10 of its 100 samples, this voice would otherwise add to the stereo
    // output checked next.
    eight->Stop();

    std::vector<uint8_t> stereo = Mono16({16384, -8192, 16384, -8192, 16384, -8192, 16384, -8192});
    IDirectSoundBuffer* two = MakeBuffer(stereo, 2, 16);
    two->Play(0, 0, DSBPLAY_LOOPING);
    out = Mix(4);
    EXPECT_NEAR(out[2], 0.5f, 1e-6f);
    EXPECT_NEAR(out[3], -0.25f, 1e-6f);
}

TEST_F(MixerTest, VoicesAddUpAndClipInSixteenBitOutput)
{
    IDirectSoundBuffer* a = MakeBuffer(Mono16(std::vector<int16_t>(100, 30000)), 1, 16);
    IDirectSoundBuffer* b = MakeBuffer(Mono16(std::vector<int16_t>(100, 30000)), 1, 16);
    a->Play(0, 0, 0);
    b->Play(0, 0, 0);
    std::vector<int16_t> out(20);
    mMixer->MixS16(out.data(), 10);
    // The sum of 60000 must clamp to the 16-bit maximum; plain wrapping would give -5536.
    EXPECT_EQ(out[0], 32767);
}

TEST_F(MixerTest, DuplicateSharesSamplesButNotState)
{
    IDirectSoundBuffer* original = MakeBuffer(Mono16(std::vector<int16_t>(100, 1000)), 1, 16);
    original->SetVolume(-2000);
    original->SetFrequency(22050);
    IDirectSoundBuffer* copy = nullptr;
    ASSERT_EQ(mDs->DuplicateSoundBuffer(original, &copy), DS_OK);
    // The duplicate carries its own reference, so it is listed for TearDown like the others.
    mBuffers.push_back(copy);
    int32_t v = 0;
    uint32_t f = 0;
    copy->GetVolume(&v);
    copy->GetFrequency(&f);
    EXPECT_EQ(v, -2000);
    EXPECT_EQ(f, 22050u);

    // Samples written through the original are heard through the copy.
    void* p = nullptr;
    uint32_t n = 0;
    ASSERT_EQ(original->Lock(0, 200, &p, &n, nullptr, nullptr, 0), DS_OK);
    std::vector<uint8_t> loud = Mono16(std::vector<int16_t>(100, 16384));
    std::memcpy(p, loud.data(), n);
    original->Unlock(p, n, nullptr, 0);
    // Full volume on the copy exposes the new samples at 0.5, while the original must keep its
    // -2000.
    copy->SetVolume(0);
    copy->Play(0, 0, 0);
    EXPECT_FALSE(IsPlaying(original));
    std::vector<float> out = Mix(2);
    EXPECT_NEAR(out[0], 0.5f, 1e-6f);
    original->GetVolume(&v);
    EXPECT_EQ(v, -2000);
}

TEST_F(MixerTest, RefusesWhatDirectSoundRefuses)
{
    IDirectSoundBuffer* b = MakeBuffer(Mono16(std::vector<int16_t>(100, 0)), 1, 16);
    // These values sit one step outside the accepted ranges. Position 200 is refused because the
    // buffer's 200 bytes end at offset 199.
    EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetVolume(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetPan(10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetFrequency(99), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetFrequency(100001), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetCurrentPosition(200), DSERR_INVALIDPARAM);

    // A lock that runs past the end wraps into a second part.
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    // 150 + 100 passes the end by 50 bytes, so the lock splits into 50 at the tail and 50 at the
    // start. The second pointer is the buffer's base, which puts the first 150 bytes above it.
    ASSERT_EQ(b->Lock(150, 100, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 50u);
    EXPECT_EQ(n2, 50u);
    EXPECT_EQ(static_cast<uint8_t*>(p1) - static_cast<uint8_t*>(p2), 150);
    EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    EXPECT_EQ(b->Lock(0, 201, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);

    // The first row is accepted, and each later row changes one field of it, so a refusal points
    // to that field.
    struct Case {
        uint16_t tag, channels, bits;
        uint32_t rate, bytes;
        HResult expected;
    } cases[] = {
        {1, 1, 16, 44100, 100, DS_OK},
        {3, 1, 16, 44100, 100, DSERR_BADFORMAT},
        {1, 0, 16, 44100, 100, DSERR_BADFORMAT},
        {1, 3, 16, 44100, 100, DSERR_BADFORMAT},
        {1, 1, 12, 44100, 100, DSERR_BADFORMAT},
        {1, 1, 16, 50, 100, DSERR_BADFORMAT},
        {1, 1, 16, 44100, 2, DSERR_INVALIDPARAM},
        {1, 1, 16, 44100, DSBSIZE_MAX + 1, DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        WaveFormat f;
        f.formatTag = c.tag;
        f.channels = c.channels;
        f.bitsPerSample = c.bits;
        f.samplesPerSec = c.rate;
        f.blockAlign = static_cast<uint16_t>(c.channels * c.bits / 8);
        f.avgBytesPerSec = f.blockAlign * c.rate;
        BufferDesc desc;
        desc.flags = 0x80EA;
        desc.bufferBytes = c.bytes;
        desc.format = &f;
        // Stays null when creation is refused, so the release below runs just for a buffer that
        // was made.
        IDirectSoundBuffer* out = nullptr;
        EXPECT_EQ(mDs->CreateSoundBuffer(&desc, &out, nullptr), c.expected) << c.tag << " " << c.channels;
        if (out)
            out->Release();
    }
    EXPECT_EQ(mDs->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
}

TEST(DirectSoundLibrary, IsRegisteredByName)
{
    LibraryHandle lib = LoadLibrary("dsound.dll");
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(GetProcAddress(lib, "DirectSoundCreate"), reinterpret_cast<EntryPoint>(&DirectSoundCreate));
    IDirectSound* ds = nullptr;
    // The address of a local serves as a device id that matches no device, so creation must fail
    // and leave the output null.
    int dummy = 0;
    EXPECT_EQ(DirectSoundCreate(&dummy, &ds, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(ds, nullptr);
}
