// The game's music on SDL's disk audio driver: the game on the generated data writes the menu's first
// song (its pitch, a two-second fade in, then its level) and an effect into one file; without an audio
// device it runs silent.
#include "base/System.h"
#include "game/frontend/GameApp.h"
#include "platform/SampleSource.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "sound/AudiereMusicInterface.h"
#include "sound/SoundManager.h"
#include "support/GameProcess.h"
#include "support/ScopedEnvironment.h"
#include "support/SystemRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Mivo {
namespace {

constexpr int kOutputRate = 44100;

double Rms(const std::vector<int16_t>& samples, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / count) / 32768.0;
}

// Half the sign changes per second.
double Pitch(const std::vector<int16_t>& samples, size_t from, size_t count, int rate) {
    int changes = 0;
    for (size_t i = from + 1; i < from + count; ++i)
        changes += (samples[i] >= 0) != (samples[i - 1] >= 0);
    return changes / 2.0 / (double(count) / rate);
}

// The game, noting what the test needs to know once it has initialised: the first song of the menu's
// playlist, read from the data as the music player reads it, and the music's state once the intro screen runs.
class MusicProbeApp : public GameApp {
public:
    void InitGame() override {
        GameApp::InitGame();
        mInitialised = true;
        mLevel = GetMasterVolume() * GetMusicVolume();
        ReadFirstMenuSong();
    }

    void UpdateApp(float dt) override {
        GameApp::UpdateApp(dt);
        auto music = std::dynamic_pointer_cast<AudiereMusicInterface>(System::GetMusicInterface());
        // The main menu selects its playlist when it is built, after the splashes and the intro.
        if (mInitialised && music && (mMenuFrames > 0 || music->GetCurrentPlaylist().mName == "TMenuScreen") &&
            ++mMenuFrames == 2) {
            mHasDevice = music->HasDevice();
            mPlaylist = music->GetCurrentPlaylist().mName;
            mSongPlaying = music->IsPlaying(music->GetCurrentSongId());
        }
        mSeconds += GetFrameTime();
        if (mMenuFrames == 0) {
            if (mSeconds > 120.0)
                Quit(); // the menu never came: the test fails on the playlist
            return;
        }
        if (mSeconds > 240.0)
            Quit(); // the audio never came: the test fails on the file's length
        // Written to a file, the sound is paced by its own thread: a loaded machine runs it behind the game,
        // so the effect and the end follow what the file holds, not the game's clock. They count from the end
        // of the song's fade in, which late frames draw out (a frame's step is capped).
        const double since = SecondsSinceMenu();
        if (mFadeEndAt < 0.0 && FadeDone(*music))
            mFadeEndAt = since;
        if (mFadeEndAt < 0.0)
            return;
        if (!mEffectPlayed && since >= mFadeEndAt + mEffectAt) {
            PlaySample("SND_COMMON_HINT", 0, 1.0f, false);
            mEffectPlayed = true;
        }
        if (since >= mFadeEndAt + mRunFor)
            Quit();
    }

    // Signed 16-bit stereo at the output rate written here by SDL's disk driver; empty: none.
    std::string mAudioFile;

    // Seconds after the menu's song has faded in (or, without one, after the menu came).
    double mEffectAt = 2.0;
    double mRunFor = 3.5;
    bool mInitialised = false;
    int mMenuFrames = 0;
    bool mHasDevice = false;
    bool mSongPlaying = false;
    bool mEffectPlayed = false;
    std::string mPlaylist;
    float mLevel = 0.0f;
    double mSongPitch = 0.0;
    double mSongRms = 0.0;

private:
    // The current song at its level, or none playing.
    static bool FadeDone(AudiereMusicInterface& music) {
        const Song* song = music.FindSong(music.GetCurrentSongId());
        return !music.IsPlaying(music.GetCurrentSongId()) || !song || song->mFadeDuration == 0.0f;
    }

    void ReadFirstMenuSong() {
        ResourceManager* resources = GetGlobalResourceManager();
        std::shared_ptr<Scene> list = Scene::Create();
        if (!resources || !list->Load("properties/SetList.xml"))
            return;
        std::shared_ptr<ClipBase> menu = list->GetClip("_root.TMenuScreen");
        if (!menu)
            return;
        for (const std::shared_ptr<ClipBase>& clip : menu->GetChildren()) {
            if (resources->GetMusicMap().count(clip->GetName()) == 0)
                continue; // a keyword
            auto* file = new TAudiereFile(resources->RequireMusic(clip->GetName()));
            Platform::StreamFileRef hold(file);
            std::unique_ptr<Platform::SampleSource> source = Platform::OpenSampleSource(file);
            if (!source || source->GetChannels() != 1)
                return;
            std::vector<int16_t> samples(size_t(source->GetLength()));
            samples.resize(source->Read(samples.data(), samples.size()));
            mSongRms = Rms(samples, 0, samples.size());
            mSongPitch = Pitch(samples, 0, samples.size(), source->GetRate());
            return;
        }
    }

    // Seconds of sound since the menu's music started: of the file when there is one, else of the game.
    double SecondsSinceMenu() {
        if (mAudioFile.empty()) {
            mSinceMenu += GetFrameTime();
            return mSinceMenu;
        }
        std::error_code error;
        const double bytes = double(std::filesystem::file_size(mAudioFile, error));
        if (error)
            return 0.0;
        if (mMenuBytes < 0.0)
            mMenuBytes = bytes;
        return (bytes - mMenuBytes) / (kOutputRate * 4.0);
    }

    double mSeconds = 0.0;
    double mSinceMenu = 0.0;
    double mMenuBytes = -1.0;
    double mFadeEndAt = -1.0;
};

class GameMusicDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        mFolder.emplace("qm-music-");
        mScratch = mFolder->Path();
        ASSERT_FALSE(mScratch.empty());
        mEnvironment.Set("XDG_RUNTIME_DIR", mScratch);
        mEnvironment.Set("XDG_DATA_HOME", mScratch + "/data");
    }

    // Runs the game in this process until the probe quits; its exit code.
    int RunGame() {
        return RunSystemWith("-null_renderer", [this](SystemFactory& factory) {
            factory.mApplication = [this] {
                mApp = std::make_shared<MusicProbeApp>();
                mApp->mRunFor = mRunFor;
                mApp->mEffectAt = mEffectAt;
                mApp->mAudioFile = mAudioFile;
                return mApp;
            };
        });
    }

    std::optional<ScratchFolder> mFolder;
    std::string mScratch;
    ScopedEnvironment mEnvironment;
    std::shared_ptr<MusicProbeApp> mApp;
    // Seconds after the menu's song has faded in.
    double mRunFor = 3.5;
    double mEffectAt = 2.0;
    std::string mAudioFile;
};

TEST_F(GameMusicDisplay, DiskDriverGetsTheMenuSongFadingInAndAnEffectInOneFile) {
    const std::string output = mScratch + "/audio.raw";
    mEnvironment.Set("SDL_AUDIODRIVER", "disk");
    mEnvironment.Set("SDL_DISKAUDIOFILE", output);
    mAudioFile = output;
    EXPECT_EQ(RunGame(), 0);
    ASSERT_NE(mApp, nullptr);
    ASSERT_TRUE(mApp->mInitialised);
    ASSERT_TRUE(mApp->mHasDevice);
    EXPECT_EQ(mApp->mPlaylist, "TMenuScreen");
    EXPECT_TRUE(mApp->mSongPlaying);
    EXPECT_TRUE(mApp->mEffectPlayed);
    ASSERT_GT(mApp->mSongRms, 0.1);

    // Signed 16-bit stereo at 44100 Hz; the song is mono, so the left channel tells everything.
    const std::string bytes = ReadFile(output);
    std::vector<int16_t> left(bytes.size() / 4);
    for (size_t i = 0; i < left.size(); ++i)
        std::memcpy(&left[i], bytes.data() + i * 4, 2);
    // The intro's entry sound comes first; the song starts after the silence that follows it.
    size_t onset = 0;
    while (onset < left.size() && left[onset] == 0)
        ++onset;
    const size_t gap = kOutputRate / 10;
    for (size_t zeros = 0; onset < left.size() && zeros < gap; ++onset)
        zeros = left[onset] == 0 ? zeros + 1 : 0;
    while (onset < left.size() && left[onset] == 0)
        ++onset;
    // A starved machine runs the music's decoder late, and the device writes silence until the song catches up:
    // those gaps (runs of zeros far longer than the tone's crossings) are cut out, so the song reads on.
    std::vector<int16_t> song;
    for (size_t at = onset; at < left.size();) {
        size_t zeros = 0;
        while (at + zeros < left.size() && left[at + zeros] == 0)
            ++zeros;
        if (zeros < 32)
            song.insert(song.end(), left.begin() + at, left.begin() + at + std::max<size_t>(zeros, 1));
        at += std::max<size_t>(zeros, 1);
    }
    left = std::move(song);
    onset = 0;
    const size_t quarter = kOutputRate / 4;
    ASSERT_GE(left.size(), onset + 12 * quarter) << "the file holds too little after the music started";

    // The level of each quarter second from the onset. Late frames draw the fade out in the file and a late
    // audio thread steepens it, so its shape is checked, not its timing: from quiet, never falling, through the
    // middle, up to the song's level, with the steady song and the effect after it.
    const double expected = mApp->mSongRms * mApp->mLevel;
    std::vector<double> levels;
    for (size_t at = onset; at + quarter <= left.size(); at += quarter)
        levels.push_back(Rms(left, at, quarter));
    size_t full = 0;
    while (full + 9 < levels.size() && levels[full] < expected * 0.9)
        ++full;
    ASSERT_LT(full + 9, levels.size()) << "the song never reached its level";
    EXPECT_LT(levels.front(), expected * 0.3);
    for (size_t w = 1; w <= full; ++w)
        EXPECT_GT(levels[w], levels[w - 1] * 0.97) << "the fade fell at quarter second " << w;
    size_t between = 0;
    for (size_t w = 0; w < full; ++w)
        between += levels[w] > expected * 0.2 && levels[w] < expected * 0.8;
    EXPECT_GE(between, 2u) << "the level jumped instead of fading";
    EXPECT_GE(full, 3u) << "the fade is over in less than a second";

    // Then the song at its level and pitch, before the effect (two seconds after the fade's end).
    const size_t steady = onset + (full + 1) * quarter;
    EXPECT_NEAR(Rms(left, steady, 4 * quarter), expected, expected * 0.1);
    EXPECT_NEAR(Pitch(left, steady, 4 * quarter, kOutputRate), mApp->mSongPitch, mApp->mSongPitch * 0.02);

    // The effect adds its own tone to the music in the same file.
    double loudest = 0;
    for (size_t at = steady + 4 * quarter; at + quarter / 2 <= left.size(); at += quarter / 4)
        loudest = std::max(loudest, Rms(left, at, quarter / 2));
    EXPECT_GT(loudest, expected * 1.2) << "no effect over the music";
}

TEST_F(GameMusicDisplay, WithoutAnAudioDeviceTheGameRunsSilent) {
    mEnvironment.Set("SDL_AUDIODRIVER", "no-such-driver");
    mRunFor = 1.0;
    mEffectAt = 0.5;
    EXPECT_EQ(RunGame(), 0);
    ASSERT_NE(mApp, nullptr);
    ASSERT_TRUE(mApp->mInitialised);
    EXPECT_FALSE(mApp->mHasDevice);
    // The playlist is current, with nothing in it to play.
    EXPECT_EQ(mApp->mPlaylist, "TMenuScreen");
    EXPECT_FALSE(mApp->mSongPlaying);
    EXPECT_TRUE(mApp->mEffectPlayed);
}

} // namespace
} // namespace Mivo
