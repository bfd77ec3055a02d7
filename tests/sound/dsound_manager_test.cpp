// DSoundManager and DSoundInstance over a mixer the test pulls: slots, channels,
// the sweep, volumes, pan, pitch, fades and running without DirectSound.
#include "scene/TSoundXAudio.h"
#include "sound/DSoundManager.h"

#include "base/System.h"
#include "resources/ResourceManager.h"

#include "SoundFixtures.h"

#include <gtest/gtest.h>

using namespace Mivo;
using namespace SoundFixtures;

namespace {

// Runs the sound manager against a mixer and a clock that the test controls, so neither playback
// nor sweeping depends on real time. A test writes a WAVE file, loads it into a slot, asks the
// manager for an instance, and then checks either the values that reached the DirectSound buffer
// or the samples pulled through Mix. Playback advances only when Mix is called, and the manager's
// time only when mNow is changed. The last tests build their own manager to cover a missing
// library and a device that won't open.
class DSoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mManager = std::make_unique<DSoundManager>();
        mManager->SetTimeSource([this] { return mNow; });
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can rely
        // on a working manager.
        ASSERT_TRUE(mManager->Init());
        ASSERT_TRUE(mManager->IsInitialized());
    }

    // Loads a mono 16-bit sound of constant level into a free slot.
    int LoadFlat(const std::string& name, size_t frames, int16_t level = 16384)
    {
        // The file gets the ending ".wav" but is loaded without it, since the loader finds the
        // ending itself. The default level 16384 is 0.5 of full scale.
        WriteFile(mFolder.Path(name + ".wav"), MonoWav(std::vector<int16_t>(frames, level), 44100));
        return mManager->LoadSoundFile(mFolder.Path(name));
    }

    static int BufferVolume(const std::shared_ptr<SoundInstance>& instance)
    {
        // DirectSound volumes run from -10000 to 0, so a leftover 1 would show that the call wrote
        // nothing.
        int32_t v = 1;
        static_cast<DSoundInstance&>(*instance).GetBuffer()->GetVolume(&v);
        return v;
    }

    static uint32_t BufferFrequency(const std::shared_ptr<SoundInstance>& instance)
    {
        uint32_t f = 0;
        static_cast<DSoundInstance&>(*instance).GetBuffer()->GetFrequency(&f);
        return f;
    }

    ScratchFolder mFolder;
    TestDirectSound mDirectSound;
    // Milliseconds. The start lies more than 1000 above 0, so the first request for an instance
    // already sweeps.
    uint32_t mNow = 5000;
    // Declared last and so destroyed first, while the mixer, the registered library and the clock
    // value it uses still exist.
    std::unique_ptr<DSoundManager> mManager;
};

} // namespace

// The curve isn't a plain logarithm down to zero: 0.05 still gives -1956, while 0.02 already drops
// to -10000, the silent end. Zero, negative values and NaN end there too.
TEST(DSoundVolume, FollowsTheCurveInHundredthsOfADecibel)
{
    struct Case {
        float volume;
        int expected;
    } cases[] = {{1.0f, 0},        {0.5f, -605},      {0.25f, -1138},    {0.05f, -1956},         {0.02f, -10000},
                 {0.0f, -10000},   {-0.5f, -10000},   {-1.0f / 9.0f, -10000}, {NAN, -10000}};
    for (const Case& c : cases)
        EXPECT_EQ(VolumeToDirectSound(c.volume), c.expected) << c.volume;
}

TEST_F(DSoundManagerTest, HalfVolumeIsSentAsMinus605AndMixedAtHalfGain)
{
    int id = LoadFlat("flat", 4000);
    // The first file loaded goes into the top slot, 255.
    ASSERT_EQ(id, 255);
    auto instance = mManager->GetSoundInstance(id);
    ASSERT_TRUE(instance);
    instance->SetVolume(0.5f);
    EXPECT_EQ(BufferVolume(instance), -605);
    ASSERT_TRUE(instance->Play(false, false));
    std::vector<float> out = TestDirectSound::Mix(100);
    // Index 40 is the left sample of frame 20. Dividing by the source level 0.5 leaves the gain:
    // -605 hundredths of a decibel is 10^(-605/2000), about 0.498.
    EXPECT_NEAR(out[40] / 0.5f, std::pow(10.0f, -605.0f / 2000.0f), 1e-4f);
    EXPECT_NEAR(out[40] / 0.5f, 0.498f, 0.001f);
}

TEST_F(DSoundManagerTest, EveryVolumeFactorReachesPlayingInstances)
{
    int id = LoadFlat("flat", 4000);
    auto instance = mManager->GetSoundInstance(id);
    ASSERT_TRUE(instance);
    EXPECT_EQ(BufferVolume(instance), 0);

    // This is the effects volume. The instance already exists, so the new value has to be pushed
    // to its buffer and not just used for later ones.
    mManager->SetVolume(0.5f);
    EXPECT_EQ(BufferVolume(instance), -605);
    mManager->SetVolume(7.0f); // clamped to 1
    EXPECT_FLOAT_EQ(mManager->GetEffectsVolume(), 1.0f);
    EXPECT_EQ(BufferVolume(instance), 0);
    mManager->SetMasterVolume(0.5f);
    EXPECT_EQ(BufferVolume(instance), -605);
    // The master volume is not clamped; above 1 the buffer plays at full volume.
    mManager->SetMasterVolume(1.5f);
    EXPECT_EQ(BufferVolume(instance), 0);
    mManager->SetMasterVolume(1.0f);
    mManager->SetMuted(true);
    EXPECT_EQ(BufferVolume(instance), -10000);
    // Back to 0 without setting a volume again: muting leaves the stored volumes alone.
    mManager->SetMuted(false);
    EXPECT_EQ(BufferVolume(instance), 0);

    // The slot's base volume applies to instances made later.
    ASSERT_TRUE(mManager->SetBaseVolume(id, 0.5f));
    // Slots run from 0 to 255, so 256 is refused.
    EXPECT_FALSE(mManager->SetBaseVolume(256, 0.5f));
    auto later = mManager->GetSoundInstance(id);
    EXPECT_EQ(BufferVolume(later), -605);
    // The earlier instance keeps the base volume it was made with.
    EXPECT_EQ(BufferVolume(instance), 0);
}

TEST_F(DSoundManagerTest, BasePanAndPanAddUp)
{
    int id = LoadFlat("flat", 4000);
    ASSERT_TRUE(mManager->SetBasePan(id, -4000));
    EXPECT_FALSE(mManager->SetBasePan(300, 0));
    auto instance = mManager->GetSoundInstance(id);
    instance->SetPan(-6000);
    int32_t pan = 0;
    static_cast<DSoundInstance&>(*instance).GetBuffer()->GetPan(&pan);
    // -4000 from the slot and -6000 from the instance add up to -10000, which is fully left.
    EXPECT_EQ(pan, -10000);
    instance->Play(true, false);
    std::vector<float> out = TestDirectSound::Mix(10);
    // The left channel carries the full source level of 0.5 and the right one is silent.
    EXPECT_NEAR(out[0], 0.5f, 1e-5f);
    EXPECT_EQ(out[1], 0.0f);
}

TEST_F(DSoundManagerTest, PitchScalesTheBaseFrequency)
{
    int id = LoadFlat("flat", 4000);
    auto instance = mManager->GetSoundInstance(id);
    ASSERT_EQ(static_cast<DSoundInstance&>(*instance).GetBaseFrequency(), 44100u);
    struct Case {
        float semitones;
        // Twelve semitones double the frequency. The steps don't build on each other: -12 right
        // after 12 gives 22050, half the base, and not 44100. The extremes are held to 100 and
        // 100000.
        uint32_t frequency;
    } cases[] = {{12, 88200}, {-12, 22050}, {0, 44100}, {-200, 100}, {200, 100000}};
    for (const Case& c : cases) {
        instance->AdjustPitch(c.semitones);
        EXPECT_NEAR(BufferFrequency(instance), c.frequency, 1u) << c.semitones;
    }
}

TEST_F(DSoundManagerTest, SlotsAreHandedOutFromTheTop)
{
    // This search starts at the bottom, while LoadSoundFile fills slots from 255 down, so the two
    // agree only when few slots are left.
    EXPECT_EQ(mManager->GetFreeSoundId(), 0);
    int a = LoadFlat("a", 100);
    int b = LoadFlat("b", 100);
    EXPECT_EQ(a, 255);
    EXPECT_EQ(b, 254);
    // A name that is already loaded returns its slot instead of taking another, so the count stays
    // at 2.
    EXPECT_EQ(mManager->LoadSoundFile(mFolder.Path("a")), 255);
    EXPECT_EQ(mManager->GetNumSounds(), 2);
    // 100 mono frames of 2 bytes each.
    EXPECT_EQ(mManager->GetSoundSize(255), 200u);
    EXPECT_NEAR(mManager->GetSoundLength(255), 100.0f / 44100.0f, 1e-6f);
    EXPECT_EQ(mManager->GetSoundLength(3), 0.0f);
    EXPECT_EQ(mManager->LoadSoundFile(mFolder.Path("missing")), -1);
    EXPECT_FALSE(mManager->LoadSound(256, mFolder.Path("a")));

    ASSERT_TRUE(mManager->LoadSound(0, mFolder.Path("a")));
    // Slot 0 is now taken, so the lowest free one is 1.
    EXPECT_EQ(mManager->GetFreeSoundId(), 1);
    mManager->ReleaseSound(0);
    EXPECT_EQ(mManager->GetSoundName(0), "");
    EXPECT_EQ(mManager->GetFreeSoundId(), 0);
    mManager->ReleaseSounds();
    EXPECT_EQ(mManager->GetNumSounds(), 0);
    // The slot number is valid but empty now; 1000 in the next check is out of range. Both give a
    // null instance.
    EXPECT_FALSE(mManager->GetSoundInstance(255));
    EXPECT_FALSE(mManager->GetSoundInstance(1000));
}

TEST_F(DSoundManagerTest, ThirtyThirdInstanceWaitsForAFreeChannel)
{
    int id = LoadFlat("short", 50);
    std::vector<std::shared_ptr<SoundInstance>> held;
    for (int i = 0; i < DSoundManager::kMaxChannels; ++i) {
        held.push_back(mManager->GetSoundInstance(id));
        ASSERT_TRUE(held.back()) << i;
    }
    EXPECT_FALSE(mManager->GetSoundInstance(id));

    // A released instance frees its channel at once.
    held[7]->Release();
    EXPECT_TRUE(held[7]->IsReleased());
    // Takes the channel that held[7] gave up, so all channels are busy again and the next request
    // fails.
    auto reused = mManager->GetSoundInstance(id);
    ASSERT_TRUE(reused);
    EXPECT_FALSE(mManager->GetSoundInstance(id));

    // So does an auto-release instance that has finished.
    held[3]->Play(false, true);
    // The sound is still playing, so its channel can't be taken yet.
    EXPECT_FALSE(mManager->GetSoundInstance(id));
    // 100 frames run past the 50-frame sound and let it finish.
    TestDirectSound::Mix(100);
    EXPECT_FALSE(held[3]->IsPlaying());
    // The returned pointer is dropped at once, yet the channel stays in use, because the manager
    // holds a reference of its own. That is why the last request in this test fails.
    EXPECT_TRUE(mManager->GetSoundInstance(id));
    EXPECT_TRUE(held[3]->IsReleased());

    // A paused one is not released, nor is a stopped one.
    held[4]->Play(false, true);
    held[4]->Pause();
    held[5]->Play(false, true);
    held[5]->Stop();
    // Enough frames for the sound to finish had it kept playing, so auto-release isn't triggered
    // by pausing or stopping.
    TestDirectSound::Mix(100);
    EXPECT_FALSE(held[4]->IsReleased());
    EXPECT_FALSE(held[5]->IsReleased());
    EXPECT_FALSE(mManager->GetSoundInstance(id));
}

TEST_F(DSoundManagerTest, SweepEmptiesReleasedChannelsAtMostOncePerSecond)
{
    int id = LoadFlat("short", 50);
    auto first = mManager->GetSoundInstance(id); // sweeps: 5000 - 0 > 1000
    std::weak_ptr<SoundInstance> watch = first;
    first->Release();
    // The test's own reference is gone, so from here on the weak pointer shows whether the manager
    // still holds the instance.
    first.reset();
    // The clock reads 6000, exactly 1000 after the sweep at 5000. The limit has to be exceeded, so
    // nothing is swept until 6001.
    mNow += 1000;
    EXPECT_TRUE(mManager->GetSoundInstance(id));
    EXPECT_FALSE(watch.expired()) << "no sweep within a second";
    mNow += 1;
    EXPECT_TRUE(mManager->GetSoundInstance(id));
    EXPECT_TRUE(watch.expired());

    // The difference is unsigned, so the sweep keeps its pace across the clock's wrap.
    mNow = 0xFFFFFF00u;
    auto second = mManager->GetSoundInstance(id);
    std::weak_ptr<SoundInstance> watch2 = second;
    second->Release();
    second.reset();
    // From 0xFFFFFF00 to 0x200 the unsigned difference is 0x300, or 768 ms, which is too short for
    // a sweep.
    mNow = 0x200;
    EXPECT_TRUE(mManager->GetSoundInstance(id));
    EXPECT_FALSE(watch2.expired());
    // The difference is now 0x500, or 1280 ms, so the sweep runs.
    mNow = 0x400;
    EXPECT_TRUE(mManager->GetSoundInstance(id));
    EXPECT_TRUE(watch2.expired());
}

TEST_F(DSoundManagerTest, FadeReleasesOnTheFourthStepOfAQuarter)
{
    int id = LoadFlat("flat", 44100);
    auto instance = mManager->GetSoundInstance(id);
    instance->Play(true, false);
    instance->SetFadeStep(0.25f);
    for (int i = 1; i <= 3; ++i) {
        mManager->UpdateFades(100.0f); // the step is per call, whatever the time
        EXPECT_FLOAT_EQ(instance->GetVolume(), 1.0f - 0.25f * i);
        EXPECT_FALSE(instance->IsReleased());
    }
    // The faded volume also reaches the buffer, through the same curve as one set by hand.
    EXPECT_EQ(BufferVolume(instance), VolumeToDirectSound(0.25f));
    // The fourth step brings 0.25 to 0, and that releases the instance. An elapsed time of 0 still
    // counts as a step.
    mManager->UpdateFades(0.0f);
    EXPECT_TRUE(instance->IsReleased());
    EXPECT_FALSE(instance->IsPlaying());
    std::vector<float> out = TestDirectSound::Mix(10);
    // Only a few frames of the 44100 could have been played, so the silence comes from the release
    // and not from the end of the sound.
    EXPECT_EQ(out[0], 0.0f);
}

TEST_F(DSoundManagerTest, StopAllSoundsKeepsAutoRelease)
{
    int id = LoadFlat("flat", 44100);
    auto autoReleased = mManager->GetSoundInstance(id);
    auto kept = mManager->GetSoundInstance(id);
    autoReleased->Play(true, true);
    kept->Play(true, false);
    mManager->StopAllSounds();
    EXPECT_FALSE(autoReleased->IsPlaying());
    EXPECT_FALSE(kept->IsPlaying());
    // Unlike Stop on a single instance, which leaves an auto-release one unreleased, StopAllSounds
    // releases it. An instance played without auto-release survives and can be played again.
    EXPECT_TRUE(autoReleased->IsReleased());
    EXPECT_FALSE(kept->IsReleased());
}

TEST_F(DSoundManagerTest, PauseResumesWhereItStopped)
{
    // Sample i has the value 16 * i, so a mixed sample tells which frame it came from. The
    // largest, 999 * 16 = 15984, fits into 16 bits.
    std::vector<int16_t> ramp(1000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<int16_t>(i * 16);
    WriteFile(mFolder.Path("ramp.wav"), MonoWav(ramp, 44100));
    auto instance = mManager->GetSoundInstance(mManager->LoadSoundFile(mFolder.Path("ramp")));
    instance->Play(false, false);
    TestDirectSound::Mix(300);
    instance->Pause();
    // Frames pulled during the pause must not move the position: the next sample is still that of
    // frame 300, not 350.
    TestDirectSound::Mix(50);
    instance->Play(false, false);
    std::vector<float> out = TestDirectSound::Mix(1);
    EXPECT_NEAR(out[0], 300 * 16 / 32768.0f, 1e-6f);
    instance->Stop();
    instance->Play(false, false);
    out = TestDirectSound::Mix(1);
    // Stop rewinds, unlike Pause, so playback starts again at frame 0, whose value is 0.
    EXPECT_EQ(out[0], 0.0f);
}

TEST_F(DSoundManagerTest, SoundClipHoldsAndReleasesItsInstance)
{
    int id = LoadFlat("flat", 100);
    std::shared_ptr<SoundInstance> instance;
    {
        TSoundXAudio clip(mManager.get(), id, "SND_FLAT");
        EXPECT_EQ(clip.GetResourceId(), "SND_FLAT");
        EXPECT_EQ(clip.GetPlaying(), 0);
        instance = clip.GetInstance();
        ASSERT_TRUE(instance);
        clip.SetVolume(0.5f);
        EXPECT_FLOAT_EQ(instance->GetVolume(), 0.5f);
        clip.Play();
        EXPECT_EQ(clip.GetPlaying(), 1);
        EXPECT_TRUE(instance->IsPlaying());

        std::unique_ptr<TClipContent> copy(clip.Clone());
        auto& twin = static_cast<TSoundXAudio&>(*copy);
        // The clone shares the instance instead of asking for a second one, so both clips act on
        // the same channel. It also takes over the playing flag.
        EXPECT_EQ(twin.GetInstance(), instance);
        EXPECT_EQ(twin.GetResourceId(), "SND_FLAT");
        EXPECT_EQ(twin.GetPlaying(), 1);
        clip.Stop();
        EXPECT_EQ(clip.GetPlaying(), 0);
        // Stopping keeps the instance for another Play; it is released once the clips are gone, as
        // the check after the block shows.
        EXPECT_FALSE(instance->IsReleased());
    }
    EXPECT_TRUE(instance->IsReleased());

    TSoundXAudio empty(mManager.get(), 12, "SND_NONE");
    EXPECT_FALSE(empty.GetInstance());
    // Without an instance the clip doesn't keep the id it was given.
    EXPECT_EQ(empty.GetResourceId(), "");
    empty.Play(); // nothing to play, nothing breaks
}

TEST_F(DSoundManagerTest, SoundClipFindsItsSoundByResourceId)
{
    // A System holding our manager, and a resource manager that takes undeclared ids as paths.
    struct SoundOnlySystem : System {
        // The shared pointer passed in has a deleter that does nothing, because mManager stays the
        // owner.
        explicit SoundOnlySystem(std::shared_ptr<SoundManager> sound) { mSound = std::move(sound); }
        void InitPlatform() override {}
    } system(std::shared_ptr<SoundManager>(mManager.get(), [](SoundManager*) {}));
    // The system is a local object, so it has to be taken out again before the test returns.
    System::SetInstance(&system);
    auto resources = std::make_shared<ResourceManager>();
    resources->SetSoundManager(mManager.get());
    SetGlobalResourceManager(resources);

    WriteFile(mFolder.Path("flat.wav"), MonoWav(std::vector<int16_t>(100, 1000), 44100));
    {
        // Given just a path, the clip reaches the manager through the global objects installed
        // above.
        TSoundXAudio clip(mFolder.Path("flat"));
        EXPECT_TRUE(clip.GetInstance());
        EXPECT_EQ(clip.GetResourceId(), mFolder.Path("flat"));
        EXPECT_EQ(mManager->GetSoundName(unsigned(resources->GetSoundId(mFolder.Path("flat")))), mFolder.Path("flat"));

        std::shared_ptr<SoundInstance> old = clip.GetInstance();
        // A failed change doesn't keep the old sound: the clip lets go of its instance, which is
        // released, and clears its id.
        clip.SetSound(mFolder.Path("missing"));
        EXPECT_FALSE(clip.GetInstance());
        EXPECT_EQ(clip.GetResourceId(), "");
        EXPECT_TRUE(old->IsReleased());
    }

    // These globals outlive the test, and later ones would otherwise find a destroyed system. The
    // clip is already gone at this point.
    SetGlobalResourceManager(nullptr);
    resources.reset();
    System::SetInstance(nullptr);
}

TEST(DSoundManagerWithoutDirectSound, RunsSilentWhenTheLibraryIsMissing)
{
    // Hiding applies to the whole process, so it is undone right after Init, the call that looks
    // for the library.
    Mivo::Platform::SetLibraryHidden("dsound.dll", true);
    DSoundManager manager;
    // A missing library counts as success with sound off; IsInitialized tells the two states
    // apart.
    EXPECT_TRUE(manager.Init());
    Mivo::Platform::SetLibraryHidden("dsound.dll", false);
    EXPECT_FALSE(manager.IsInitialized());

    // Reports success without any such file, so callers needn't handle the silent state.
    EXPECT_TRUE(manager.LoadSound(10, "anything"));
    EXPECT_EQ(manager.LoadSoundFile("one"), 255);
    // The same slot again: nothing is recorded while silent, so 255 stays free and the count stays
    // at 0.
    EXPECT_EQ(manager.LoadSoundFile("two"), 255);
    EXPECT_EQ(manager.GetNumSounds(), 0);
    auto instance = manager.GetSoundInstance(255);
    // Callers still get an object. Its setters can be called without a buffer, Play reports false,
    // and it counts as released from the start.
    ASSERT_TRUE(instance);
    EXPECT_FALSE(instance->Play(false, true));
    EXPECT_FALSE(instance->IsPlaying());
    EXPECT_EQ(instance->GetLength(), 0.0f);
    instance->AdjustPitch(3);
    instance->SetPan(100);
    EXPECT_TRUE(instance->IsReleased());
    EXPECT_EQ(manager.GetSoundLength(255), 0.0f);
}

TEST(DSoundManagerWithoutDirectSound, DeviceThatFailsToOpenTurnsSoundOff)
{
    TestDirectSound failing(false);
    DSoundManager manager;
    // Here the library is found but its device won't open, and Init reports that as a failure.
    // Loading and asking for instances still work silently, as with a missing library.
    EXPECT_FALSE(manager.Init());
    EXPECT_FALSE(manager.IsInitialized());
    EXPECT_TRUE(manager.LoadSound(3, "anything"));
    EXPECT_TRUE(manager.GetSoundInstance(3));
}
