// The sound manager on a real SDL audio device: SDL's "disk" driver writes
// the mix to a file, which the tests read back.
#include "sound/DSoundManager.h"

#include "SoundFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

using namespace Mivo;
using namespace SoundFixtures;

namespace {

// The WAVs are written at this rate and the output is counted in the same frames, so the checks
// hold while the device mixes at it too.
constexpr uint32_t kRate = 44100;

// Points SDL's audio at the disk driver for the life of the object.
class DiskAudio {
public:
    // The initialisers copy the old values before the body overwrites the variables.
    explicit DiskAudio(const std::string& file)
        : mDriver(Get("SDL_AUDIODRIVER")), mFile(Get("SDL_DISKAUDIOFILE"))
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~DiskAudio()
    {
        Restore("SDL_AUDIODRIVER", mDriver);
        Restore("SDL_DISKAUDIOFILE", mFile);
    }

private:
    // nullopt keeps an unset variable apart from an empty one; the copy is needed because a later
    // setenv may invalidate getenv's pointer.
    static std::optional<std::string> Get(const char* name)
    {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    std::optional<std::string> mDriver;
    std::optional<std::string> mFile;
};

// Waits (without a time limit that a slow machine could hit) until the instance stops.
void WaitUntilStopped(SoundInstance& instance)
{
    // At most 3000 polls 10 ms apart: a sound that never stops fails the assertion below after
    // some 30 s instead of hanging the test.
    for (int i = 0; i < 3000 && instance.IsPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(instance.IsPlaying());
}

// Plays a silent one-shot of 0.1 s to the end: the device has mixed at least that much since.
void LetSilenceThrough(DSoundManager& manager, int silentId)
{
    // The quiet sound adds zeros to the mix, so it measures device time without disturbing the
    // output.
    auto marker = manager.GetSoundInstance(silentId);
    ASSERT_TRUE(marker);
    ASSERT_TRUE(marker->Play(false, true));
    WaitUntilStopped(*marker);
}

std::vector<int16_t> ReadStereo(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> out(bytes.size() / 2);
    // Joins little-endian byte pairs: 0x18, 0xFC gives 0xFC18, which is -1000. Without the uint8_t
    // casts a low byte above 0x7F would sign-extend over the high one.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[i * 2]) | (static_cast<uint8_t>(bytes[i * 2 + 1]) << 8));
    return out;
}

// Runs each test with a manager writing to out.raw and two sounds loaded. Members are destroyed in
// reverse order: the manager closes its device before the variables are restored and the folder
// goes.
class SoundDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(mFolder.Path("tone.wav"), MonoWav(Tone(kToneFrames, kRate, 1000, 0.5), kRate));
        WriteFile(mFolder.Path("quiet.wav"), MonoWav(std::vector<int16_t>(kRate / 10, 0), kRate));
        // Made here, after mDisk's constructor has selected the disk driver.
        mManager = std::make_unique<DSoundManager>();
        ASSERT_TRUE(mManager->Init());
        ASSERT_TRUE(mManager->IsInitialized()) << "the disk audio device did not open";
        mTone = mManager->LoadSoundFile(mFolder.Path("tone"));
        mQuiet = mManager->LoadSoundFile(mFolder.Path("quiet"));
        ASSERT_GE(mTone, 0);
        ASSERT_GE(mQuiet, 0);
    }

    // Closes the device (flushing the file) and reads what it wrote.
    std::vector<int16_t> Finish()
    {
        // mManager is null from here on, so a test calls this after its last use of the manager.
        mManager.reset();
        return ReadStereo(mOutput);
    }

    static constexpr size_t kToneFrames = kRate / 4;
    ScratchFolder mFolder;
    std::string mOutput = mFolder.Path("out.raw");
    DiskAudio mDisk{mOutput};
    std::unique_ptr<DSoundManager> mManager;
    int mTone = -1;
    int mQuiet = -1;
};

} // namespace

TEST_F(SoundDeviceTest, PlaysAToneThenSilence)
{
    auto instance = mManager->GetSoundInstance(mTone);
    ASSERT_TRUE(instance);
    ASSERT_TRUE(instance->Play(false, true));
    WaitUntilStopped(*instance);
    LetSilenceThrough(*mManager, mQuiet);
    std::vector<int16_t> out = Finish();

    const size_t frames = out.size() / 2;
    size_t onset = 0;
    // Skips the silence written before Play. An all-zero file ends with onset equal to frames and
    // fails the next assertion.
    while (onset < frames && out[onset * 2] == 0 && out[onset * 2 + 1] == 0)
        ++onset;
    ASSERT_LT(onset + kToneFrames, frames);
    // The sine starts at 0, so the first sounding frame is the tone's second.
    onset -= 1;

    double left = 0, right = 0;
    int crossings = 0;
    for (size_t i = onset; i < onset + kToneFrames; ++i) {
        left += double(out[i * 2]) * out[i * 2];
        right += double(out[i * 2 + 1]) * out[i * 2 + 1];
        // Counts sign changes on the left channel: 1000 Hz for 0.25 s is 250 cycles of two
        // crossings, so about 500.
        if (i > onset && (out[i * 2] >= 0) != (out[(i - 1) * 2] >= 0))
            ++crossings;
    }
    // A sine's RMS is its amplitude over the root of two: 16383.5 / 1.414 is about 11585.
    const double expected = 0.5 * 32767 / std::sqrt(2.0);
    EXPECT_NEAR(std::sqrt(left / kToneFrames), expected, expected * 0.1);
    EXPECT_NEAR(std::sqrt(right / kToneFrames), expected, expected * 0.1);
    EXPECT_NEAR(crossings, 2 * 1000 / 4, 4) << "a 1000 Hz tone for a quarter second";

    size_t silent = 0;
    // The extra 1 leaves one frame of slack at the tone's end.
    for (size_t i = onset + kToneFrames + 1; i < frames; ++i) {
        ASSERT_EQ(out[i * 2], 0) << i;
        ASSERT_EQ(out[i * 2 + 1], 0) << i;
        ++silent;
    }
    // The marker's 4410 frames must all have reached the file.
    EXPECT_GE(silent, kRate / 10);
}

TEST_F(SoundDeviceTest, ThirtyThirdInstanceIsRefused)
{
    std::vector<std::shared_ptr<SoundInstance>> held;
    // Looping and held, no instance ends by itself and frees its channel; volume 0 keeps the mix
    // silent.
    for (int i = 0; i < DSoundManager::kMaxChannels; ++i) {
        held.push_back(mManager->GetSoundInstance(mTone));
        ASSERT_TRUE(held.back());
        held.back()->SetVolume(0.0f);
        ASSERT_TRUE(held.back()->Play(true, true));
    }
    EXPECT_FALSE(mManager->GetSoundInstance(mTone));
    // Release frees the channel even though held still owns the object.
    held[0]->Release();
    EXPECT_TRUE(mManager->GetSoundInstance(mTone));
}

TEST_F(SoundDeviceTest, FadeReleasesTheInstanceWhenItEnds)
{
    auto instance = mManager->GetSoundInstance(mTone);
    ASSERT_TRUE(instance);
    // Looped, so the sound cannot end by itself: the stop seen below comes from the fade.
    ASSERT_TRUE(instance->Play(true, false));
    // Each UpdateFades takes off 0.25: three calls leave 0.25 of full volume, the fourth reaches 0
    // and releases the instance.
    instance->SetFadeStep(0.25f);
    for (int frame = 0; frame < 3; ++frame) {
        // Gives the device time to write some of the tone, which the sounded check needs.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        mManager->UpdateFades(0.03f);
        EXPECT_FALSE(instance->IsReleased());
        EXPECT_TRUE(instance->IsPlaying());
    }
    mManager->UpdateFades(0.03f);
    EXPECT_TRUE(instance->IsReleased());
    EXPECT_FALSE(instance->IsPlaying());
    LetSilenceThrough(*mManager, mQuiet);
    std::vector<int16_t> out = Finish();

    // The tone sounded, and the file ends in silence.
    ASSERT_GT(out.size(), size_t(kRate / 10) * 2);
    bool sounded = false;
    for (int16_t s : out)
        sounded = sounded || s != 0;
    EXPECT_TRUE(sounded);
    // Covers the last 4410 frames, 8820 samples; the size assertion above keeps the subtraction
    // from wrapping.
    for (size_t i = out.size() - kRate / 10 * 2; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0) << i;
}
