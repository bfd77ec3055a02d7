// The music interface on a mixer the test pulls at a fixed time step: song files and their names, the
// playlist file, the playlist sequence with fades, repeats and pauses, volumes, and the focus mute.
#include "sound/AudiereMusicInterface.h"

#include "platform/AudioMixer.h"
#include "platform/AudioStream.h"
#include "resources/ResourceManager.h"
#include "support/AppTestSystem.h"

#include "SoundFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace Mivo;
using namespace SoundFixtures;

namespace {

// Half the output rate, so the songs also go through the mixer's rate change. A sine of kSongRate
// samples at this rate lasts exactly one second, which the song lengths and repeat times below
// count on.
constexpr long kSongRate = 22050;
constexpr uint32_t kOutputRate = 44100;
// One step is 0.05 * 44100 = 2205 output frames, and 20 steps make a second.
constexpr float kDt = 0.05f;
// The level of a sine of amplitude 0.5.
const double kToneRms = 0.5 / std::sqrt(2.0);
// Both pitches fit a whole number of cycles into a one-second song (50 and 35 samples a cycle at
// 22050), so the wave runs on without a jump where a song loops.
constexpr double kPitchA = 441.0;
constexpr double kPitchB = 630.0;

// Records the stops the playlist makes.
class RecordingMusic : public AudiereMusicInterface {
public:
    using AudiereMusicInterface::AudiereMusicInterface;
    // As an override it also sees the stops the base class makes itself through the virtual call,
    // for instance from Update. The id is noted first, then the real stop runs, so playback
    // behaves as usual.
    void StopMusic(int songId) override
    {
        mStops.push_back(songId);
        AudiereMusicInterface::StopMusic(songId);
    }
    std::vector<int> mStops;
};

std::string ReadAllBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

double Rms(const std::vector<float>& samples)
{
    double sum = 0;
    for (float s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / samples.size());
}

// Sign changes per second: twice the pitch of a tone.
double Pitch(const std::vector<float>& samples)
{
    // Zero counts as positive, so pure silence gives no changes and a pitch of 0. Half a second of
    // 441 Hz is 22050 samples with about 441 changes: 441 / 2 / 0.5 s = 441. The buffer must not
    // be empty, as its length is the divisor.
    int changes = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        if ((samples[i] >= 0) != (samples[i - 1] >= 0))
            ++changes;
    return changes / 2.0 / (double(samples.size()) / kOutputRate);
}

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One second of each tone, mono. A fatal assertion in SetUp keeps the test body from
        // running, so no test starts with missing songs.
        ASSERT_TRUE(WriteOgg(mFolder.Path("a.ogg"), 1, kSongRate, AudioFiles::Sine(kSongRate, 1, kSongRate, kPitchA, 0.5)));
        ASSERT_TRUE(WriteOgg(mFolder.Path("b.ogg"), 1, kSongRate, AudioFiles::Sine(kSongRate, 1, kSongRate, kPitchB, 0.5)));
        // Half as many samples as the Ogg songs, so this song is told from them by its length of
        // 0.5 s.
        const std::vector<int16_t> mp3 = AudioFiles::ToS16(AudioFiles::Sine(kSongRate / 2, 1, kSongRate, 500, 0.5));
        WriteFile(mFolder.Path("c.mp3"), AudioFiles::EncodeMp3(1, kSongRate, mp3));
        // This file is found by its name but holds no audio data, while "gone" in the manifest
        // below has no file behind it. The two cover different ways for a load to fail.
        WriteFile(mFolder.Path("text.ogg"), "not a song at all");
        // Music paths name no extension: the file is found with ".ogg" or ".mp3".
        WriteFile(mFolder.Path("res.xml"),
                  "<?xml version=\"1.0\"?>\n<ResourceManifest><Resources id=\"Music\">"
                  "<Music id=\"SONG_A\" path=\"" + mFolder.Path("a") + "\"/>"
                  "<Music id=\"SONG_B\" path=\"" + mFolder.Path("b") + "\"/>"
                  "<Music id=\"SONG_C\" path=\"" + mFolder.Path("c") + "\"/>"
                  "<Music id=\"SONG_D\" path=\"" + mFolder.Path("a") + "\"/>"
                  "<Music id=\"SONG_E\" path=\"" + mFolder.Path("b") + "\"/>"
                  "<Music id=\"SONG_TEXT\" path=\"" + mFolder.Path("text") + "\"/>"
                  "<Music id=\"SONG_GONE\" path=\"" + mFolder.Path("gone") + "\"/>"
                  "</Resources></ResourceManifest>\n");
        // The music interface is given resource names such as "SONG_A" and no manager, so the
        // manifest has to be in the global manager before a test loads songs or playlists by
        // resource.
        mResources = std::make_shared<ResourceManager>();
        SetGlobalResourceManager(mResources);
        ASSERT_TRUE(mResources->LoadManifest(mFolder.Path("res.xml")));
    }

    // The global pointer is cleared while the fixture's members are still alive, so the next test
    // does not start with this test's manifest.
    void TearDown() override { SetGlobalResourceManager(nullptr); }

    // A scene file with one clip per playlist: (name, [(clip, transx, transy)]).
    using Clips = std::vector<std::tuple<std::string, float, float>>;
    // Writes the lists as nested clips and loads them. Each call overwrites the same scene file,
    // but what earlier calls loaded stays in mMusic. For a song clip, transx is read as the fewest
    // repeats and transy as the most; for keyword clips the tests pass 0.
    void LoadPlaylists(const std::vector<std::pair<std::string, Clips>>& lists)
    {
        std::string xml = "<scene>\n<root>\n";
        for (const auto& [name, clips] : lists) {
            xml += "<clip name=\"" + name + "\">\n";
            for (const auto& [clip, x, y] : clips)
                xml += "<clip name=\"" + clip + "\" transx=\"" + std::to_string(x) + "\" transy=\"" +
                       std::to_string(y) + "\"/>\n";
            xml += "</clip>\n";
        }
        xml += "</root>\n</scene>\n";
        WriteFile(mFolder.Path("SetList.xml"), xml);
        mMusic.LoadPlaylists(mFolder.Path("SetList.xml"));
    }

    // One frame: the audio of dt, then the update. The left channel of the frame's audio.
    std::vector<float> Step(float dt = kDt)
    {
        // Rounded rather than cut, so a product that lands a hair under a whole number does not
        // lose a frame.
        const size_t frames = static_cast<size_t>(std::lround(dt * kOutputRate));
        std::vector<float> out(frames * 2);
        // The pump comes before the mix so that the streams have data to give. The update comes
        // last, so a volume it sets is first heard in the next step: after 20 updates of a fade,
        // the new level shows in frame 20, counted from 0.
        mDevice->Pump();
        mMixer->Mix(out.data(), frames);
        mMusic.Update(dt);
        std::vector<float> left(frames);
        for (size_t i = 0; i < frames; ++i)
            left[i] = out[i * 2];
        return left;
    }

    // The left channel of seconds of frames; each frame's level goes to levels when given.
    std::vector<float> Run(float seconds, std::vector<double>* levels = nullptr)
    {
        // Steps are rounded to the nearest whole one, so 0.55 s is 11 steps. Levels are appended,
        // not replaced: two runs sharing a vector give one continuous list with an entry per step.
        std::vector<float> all;
        const int steps = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < steps; ++i) {
            std::vector<float> frame = Step();
            if (levels)
                levels->push_back(Rms(frame));
            all.insert(all.end(), frame.begin(), frame.end());
        }
        return all;
    }

    // Playlist songs get their ids while loading, so tests look them up here. A wrong playlist
    // name or entry index throws from at() and fails the test.
    int SongOf(const std::string& playlist, size_t entry) const
    {
        return mMusic.GetPlaylists().at(playlist).mEntries.at(entry).mSongId;
    }

    // The song must be loaded: the result of FindSong is used without a check, here and in Stream.
    float Volume(int songId) const { return mMusic.FindSong(songId)->mVolume; }

    std::shared_ptr<Platform::StreamOutput> Stream(int songId) const
    {
        return static_cast<AudiereMusicSource&>(*mMusic.FindSong(songId)->mSource).GetStream();
    }

    ScratchFolder mFolder;
    std::shared_ptr<ResourceManager> mResources;
    // Members are built in the order declared, so the mixer must stand before the device and the
    // device before mMusic, which takes it in its initializer. Destruction runs backwards: the
    // music goes first and the scratch folder with its files last.
    std::shared_ptr<Platform::AudioMixer> mMixer = std::make_shared<Platform::AudioMixer>(kOutputRate);
    std::shared_ptr<Platform::StreamDevice> mDevice = Platform::StreamDevice::CreateOnMixer(mMixer, false);
    RecordingMusic mMusic{mDevice};
};

} // namespace

TEST_F(MusicTest, SongFilesAreFoundByNameAndToldByTheirData)
{
    // Without an extension, then ".ogg", then ".mp3"; an Ogg file named ".mp3" is still an Ogg.
    WriteFile(mFolder.Path("ogg-in-disguise.mp3"), ReadAllBytes(mFolder.Path("a.ogg")));
    // Ids are handed out from 1 in the order of this table, so the song played after the loop, id
    // 4, is the Ogg file named ".mp3". A row added above it would shift that id.
    const struct {
        std::string path;
        bool loads;
        float seconds;
    } cases[] = {
        {mFolder.Path("a"), true, 1.0f},
        {mFolder.Path("a.ogg"), true, 1.0f},
        {mFolder.Path("c"), true, 0.5f},
        {mFolder.Path("ogg-in-disguise.mp3"), true, 1.0f},
        {mFolder.Path("text.ogg"), false, 0.0f},
        {mFolder.Path("gone"), false, 0.0f},
    };
    int id = 1;
    for (const auto& c : cases) {
        EXPECT_EQ(mMusic.LoadMusic(id, c.path), c.loads) << c.path;
        // An id whose load failed has no song, and its length reads as 0.
        EXPECT_FLOAT_EQ(mMusic.GetSongLength(id), c.seconds) << c.path;
        ++id;
    }
    mMusic.PlayMusic(4, 0, true);
    // The level and pitch of a.ogg show that the disguised file was decoded properly, not just
    // accepted.
    const std::vector<float> heard = Run(0.5f);
    EXPECT_NEAR(Rms(heard), kToneRms, kToneRms * 0.05);
    EXPECT_NEAR(Pitch(heard), kPitchA, 5.0);

    // A taken id keeps its song.
    EXPECT_TRUE(mMusic.LoadMusic(1, mFolder.Path("b")));
    EXPECT_FLOAT_EQ(mMusic.GetSongLength(1), 1.0f);
    // The stream counts its length in samples of the file's own rate, so one second is 22050 here
    // and not 44100.
    EXPECT_EQ(Stream(1)->GetLength(), kSongRate);
    EXPECT_FALSE(mMusic.LoadMusicResource(20, "SONG_NOT_DECLARED"));
    EXPECT_TRUE(mMusic.LoadMusicResource(20, "SONG_B"));
}

TEST_F(MusicTest, EndRelativeSeeksCountBackFromTheEndOfLooseFiles)
{
    WriteFile(mFolder.Path("bytes.bin"), "0123456789");
    // The raw pointer is for calling the file's methods; the ref on the next line holds the
    // object, so the test never deletes it.
    auto* file = new TAudiereFile(mFolder.Path("bytes.bin"));
    Platform::StreamFileRef hold(file);
    ASSERT_TRUE(file->IsOpen());
    // The sign of the distance does not matter from the end: both 3 and -3 land on 10 - 3 = 7.
    for (int distance : {3, -3}) {
        EXPECT_TRUE(file->Seek(distance, Platform::StreamFile::End));
        EXPECT_EQ(file->Tell(), 7);
    }
    char c = 0;
    EXPECT_EQ(file->Read(&c, 1), 1);
    EXPECT_EQ(c, '7');
    // A seek before the start fails and leaves the position alone. The read of '7' had moved it to
    // 8, so the relative seek of -2 that follows must arrive at 6.
    EXPECT_FALSE(file->Seek(11, Platform::StreamFile::End));
    EXPECT_TRUE(file->Seek(-2, Platform::StreamFile::Current));
    EXPECT_EQ(file->Tell(), 6);

    // A file that could not be opened still answers its calls: seeks fail, reads give 0 bytes and
    // the position is 0.
    auto* missing = new TAudiereFile(mFolder.Path("nothing"));
    Platform::StreamFileRef holdMissing(missing);
    EXPECT_FALSE(missing->IsOpen());
    EXPECT_FALSE(missing->Seek(0, Platform::StreamFile::Begin));
    EXPECT_EQ(missing->Read(&c, 1), 0);
    EXPECT_EQ(missing->Tell(), 0);
}

TEST_F(MusicTest, PlaylistFileKeywordsRepeatRangesAndSongs)
{
    // Each keyword is known in a few fixed spellings, not in any mix of case. In "Plain" the
    // unknown spellings leave the defaults in place, and as they name no song resource they add no
    // entry either.
    LoadPlaylists({
        {"Keywords", {{"InOrder", 0, 0}, {"NoFade", 0, 0}, {"MakePause", 0, 0}, {"SONG_A", 0, 0}}},
        {"Spellings", {{"inorder", 0, 0}, {"nofade", 0, 0}, {"makepause", 0, 0}}},
        {"Spellings2", {{"Inorder", 0, 0}, {"Nofade", 0, 0}, {"MAKEPAUSE", 0, 0}}},
        {"Plain", {{"SONG_A", 0, 0}, {"INORDER", 0, 0}, {"NOFADE", 0, 0}, {"MakePAUSE", 0, 0}}},
        {"Ranges",
         {{"SONG_A", 2, 1}, {"SONG_B", 0, 3}, {"SONG_C", 2.7f, 5.9f}, {"SONG_D", -4, -1}, {"SONG_E", 0.5f, 0.5f}}},
        {"Failing", {{"SONG_TEXT", 0, 0}, {"SONG_GONE", 0, 0}, {"SONG_B", 0, 0}}},
        {"Twice", {{"SONG_A", 0, 0}}},
        // A scene holds a place past its reach at the reach (more repeats than any session plays); one that is not
        // finite takes the default.
        {"Huge", {{"SONG_A", 3e9f, std::numeric_limits<float>::infinity()}, {"SONG_B", 2, 3e9f}}},
    });
    // A later file adds its playlists; one of a name already there replaces it.
    LoadPlaylists({{"Twice", {{"InOrder", 0, 0}, {"SONG_B", 0, 0}, {"SONG_C", 0, 0}}}});
    // Seven names plus "Huge" make eight, so the second "Twice" took the place of the first
    // instead of adding a ninth.
    const std::map<std::string, Playlist>& lists = mMusic.GetPlaylists();
    ASSERT_EQ(lists.size(), size_t(8));

    // "Failing" shows the defaults: shuffle and fade on, no pause. Its one entry is SONG_B, since
    // songs that do not load are left out. "Twice" has two songs; had the lists been merged, it
    // would have three.
    const struct {
        const char* name;
        bool shuffle, fade, makePause;
        size_t songs;
    } flags[] = {
        {"Keywords", false, false, true, 1}, {"Spellings", false, false, true, 0},
        {"Spellings2", false, false, true, 0}, {"Plain", true, true, true, 1},
        {"Failing", true, true, false, 1},   {"Twice", false, true, false, 2},
    };
    for (const auto& f : flags) {
        const Playlist& list = lists.at(f.name);
        EXPECT_EQ(list.mName, f.name);
        EXPECT_EQ(list.mShuffle, f.shuffle) << f.name;
        EXPECT_EQ(list.mFade, f.fade) << f.name;
        EXPECT_EQ(list.mMakePause, f.makePause) << f.name;
        EXPECT_EQ(list.mEntries.size(), f.songs) << f.name;
    }

    const std::vector<PlaylistEntry>& ranges = lists.at("Ranges").mEntries;
    // Fractions are cut off, the minimum is raised to at least 1, and the maximum to at least the
    // minimum. So (2, 1) gives 2 to 2, (2.7, 5.9) gives 2 to 5, and (0.5, 0.5) is cut to 0 and
    // raised to 1.
    const std::vector<std::pair<int, int>> expected = {{2, 2}, {1, 3}, {2, 5}, {1, 1}, {1, 1}};
    ASSERT_EQ(ranges.size(), expected.size());
    for (size_t i = 0; i < ranges.size(); ++i) {
        EXPECT_EQ(ranges[i].mMinRepeats, expected[i].first) << i;
        EXPECT_EQ(ranges[i].mMaxRepeats, expected[i].second) << i;
        // Playlist songs are numbered from 100000 up, clear of the small ids that callers choose
        // for LoadMusic.
        EXPECT_GE(ranges[i].mSongId, 100000);
        EXPECT_TRUE(mMusic.FindSong(ranges[i].mSongId)) << i;
    }
    const std::vector<PlaylistEntry>& huge = lists.at("Huge").mEntries;
    ASSERT_EQ(huge.size(), 2u);
    // 3e9 does not fit an int, so it has to be held before it is converted. For SONG_A the
    // infinite maximum falls back to the default and is then raised to the minimum, which is
    // already 65536.
    const int reach = 65536;
    EXPECT_EQ(huge[0].mMinRepeats, reach);
    EXPECT_EQ(huge[0].mMaxRepeats, reach);
    EXPECT_EQ(huge[1].mMinRepeats, 2);
    EXPECT_EQ(huge[1].mMaxRepeats, reach);
    // Every song clip is a song of its own, even of a resource loaded before.
    EXPECT_NE(ranges[0].mSongId, lists.at("Keywords").mEntries[0].mSongId);
    EXPECT_FLOAT_EQ(mMusic.GetSongLength(lists.at("Failing").mEntries[0].mSongId), 1.0f);
}

TEST_F(MusicTest, ABrokenOrMissingPlaylistFileGivesNoPlaylists)
{
    // A second root section and an element that must be empty both end the load with nothing in the root.
    WriteFile(mFolder.Path("two-roots.xml"),
              "<scene><root><clip name=\"X\"><clip name=\"SONG_A\"/></clip></root><root/></scene>");
    WriteFile(mFolder.Path("not-empty.xml"),
              "<scene><root><clip name=\"X\"><clip name=\"SONG_A\"/></clip><import id=\"Y\"><clip/></import></root></scene>");
    // In the first two files a good playlist stands ahead of the error, so an empty result shows
    // that what was read before the error is dropped as well.
    for (const char* name : {"two-roots.xml", "not-empty.xml", "missing.xml"}) {
        mMusic.LoadPlaylists(mFolder.Path(name));
        EXPECT_TRUE(mMusic.GetPlaylists().empty()) << name;
    }
    EXPECT_TRUE(mMusic.GetPlaylists().empty());
}

// Two repeats of a one-second song give a playing time of 2 s. When it runs out, the next pick is
// the same song, which must simply play on with a new time.
TEST_F(MusicTest, OneSongWithoutFadeLoopsAndIsTimedAgainWithoutAStop)
{
    LoadPlaylists({{"Solo", {{"NoFade", 0, 0}, {"SONG_A", 2, 2}}}});
    mMusic.SelectPlaylist("Solo");
    const int song = SongOf("Solo", 0);
    EXPECT_EQ(mMusic.GetCurrentSongId(), song);
    EXPECT_DOUBLE_EQ(mMusic.GetRemainingTime(), 2.0);

    int timings = 0;
    double before = mMusic.GetRemainingTime();
    // 110 steps are 5.5 s, which covers the ends at 2 s and 4 s but not the one at 6 s. The
    // remaining time otherwise just falls, so a rise marks a new timing. The level check on each
    // frame would catch a gap at those moments.
    for (int i = 0; i < 110; ++i) {
        const std::vector<float> frame = Step();
        ASSERT_NEAR(Rms(frame), kToneRms, kToneRms * 0.1) << "frame " << i;
        ASSERT_TRUE(mMusic.IsPlaying(song));
        if (mMusic.GetRemainingTime() > before)
            ++timings;
        before = mMusic.GetRemainingTime();
    }
    EXPECT_EQ(timings, 2) << "timed again at 2 s and 4 s";
    EXPECT_TRUE(mMusic.mStops.empty());
    EXPECT_EQ(mMusic.GetCurrentSongId(), song);
}

TEST_F(MusicTest, MakePauseGivesFourSecondsOfSilenceBetweenSongs)
{
    LoadPlaylists({{"Paused", {{"InOrder", 0, 0}, {"NoFade", 0, 0}, {"MakePause", 0, 0}, {"SONG_A", 0, 0},
                               {"SONG_B", 0, 0}}}});
    mMusic.SelectPlaylist("Paused");
    // Six seconds hold one second of the first song, four of silence and about one of the second.
    const std::vector<float> heard = Run(6.0f);
    size_t lastA = 0;
    // Looks for the end of the first song in windows of 441 samples, or 10 ms. The 6 s recording
    // is 264600 samples, exactly 600 windows, so the last window ends at the end of the buffer.
    while (lastA + 1 < heard.size() && Rms({heard.begin() + lastA, heard.begin() + lastA + 441}) > 0.01)
        lastA += 441;
    size_t firstB = lastA;
    while (firstB < heard.size() && heard[firstB] == 0.0f)
        ++firstB;
    ASSERT_LT(firstB, heard.size()) << "the second song never started";
    // The playlist acts once per step, so the gap may be off by one step, plus one 10 ms window
    // from the search above.
    EXPECT_NEAR(double(firstB - lastA) / kOutputRate, 4.0, kDt + 0.011);
    EXPECT_NEAR(Pitch({heard.begin(), heard.begin() + kOutputRate / 2}), kPitchA, 5.0);
    EXPECT_NEAR(Pitch({heard.begin() + firstB, heard.begin() + firstB + kOutputRate / 2}), kPitchB, 5.0);
    EXPECT_EQ(mMusic.mStops, std::vector<int>{SongOf("Paused", 0)});
    EXPECT_EQ(mMusic.GetCurrentSongId(), SongOf("Paused", 1));
}

TEST_F(MusicTest, SelectingAnotherPlaylistFadesOutThenFadesTheNextSongIn)
{
    // Nine repeats last 9 s, longer than the test plays either song, so a change of song can come
    // from the selection alone.
    LoadPlaylists({{"First", {{"SONG_A", 9, 9}}}, {"Second", {{"SONG_B", 9, 9}}}});
    const int a = SongOf("First", 0), b = SongOf("Second", 0);
    mMusic.SelectPlaylist("First");
    EXPECT_EQ(mMusic.GetCurrentSongId(), a);
    std::vector<double> levels;
    Run(1.0f, &levels);
    EXPECT_NEAR(Volume(a), 0.5f, 1e-4f);
    mMusic.SelectPlaylist("First"); // the playing name: nothing changes
    EXPECT_NEAR(Volume(a), 0.5f, 1e-4f);
    EXPECT_EQ(mMusic.GetCurrentPlaylist().mName, "First");
    Run(2.0f, &levels);
    EXPECT_FLOAT_EQ(Volume(a), 1.0f);
    // The level rose steadily over 2 s, then held.
    for (size_t i = 1; i < 40; ++i)
        EXPECT_GT(levels[i], levels[i - 1]) << i;
    EXPECT_NEAR(levels[20], kToneRms * 0.5, kToneRms * 0.05);
    EXPECT_NEAR(levels[50], kToneRms, kToneRms * 0.05);

    mMusic.SelectPlaylist("Second");
    // The new playlist is current at once, while the song changes later, when the old one has
    // faded out.
    EXPECT_EQ(mMusic.GetCurrentPlaylist().mName, "Second");
    Run(1.0f);
    EXPECT_NEAR(Volume(a), 0.5f, 1e-4f);
    EXPECT_EQ(mMusic.GetCurrentSongId(), a) << "the old song stays current while it fades";
    // Starts at 20 for the second already run. The bound of 45 ends the loop, and fails the check
    // below, if the song never stops.
    int frames = 20;
    while (frames < 45 && mMusic.IsPlaying(a)) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames * kDt, 2.0f, kDt + 1e-4f) << "faded out over 2 s";
    EXPECT_EQ(Volume(a), 0.0f);
    EXPECT_EQ(mMusic.GetCurrentSongId(), b);
    EXPECT_TRUE(mMusic.IsPlaying(b));
    Run(1.0f);
    // The new song starts inside one of the steps above, so its fade may be a step off. One step
    // is 0.05 / 2 = 0.025 of volume, hence the wider tolerance.
    EXPECT_NEAR(Volume(b), 0.5f, 0.03f);
    const std::vector<float> later = Run(1.1f);
    EXPECT_FLOAT_EQ(Volume(b), 1.0f);
    EXPECT_NEAR(Pitch(later), kPitchB, 5.0);
}

TEST_F(MusicTest, SwitchingToAPlaylistWithoutTheSongSkipsThePause)
{
    LoadPlaylists({{"Paused", {{"MakePause", 0, 0}, {"SONG_A", 9, 9}}}, {"Other", {{"MakePause", 0, 0}, {"SONG_B", 9, 9}}}});
    mMusic.SelectPlaylist("Paused");
    // Long enough to finish the 2 s fade-in, so the fade-out starts from full volume. The 2.1 s
    // after the switch just cover that fade-out; with a 4 s pause in between, the new song could
    // not be playing yet.
    Run(2.5f);
    mMusic.SelectPlaylist("Other");
    Run(2.1f);
    EXPECT_FALSE(mMusic.IsPausing());
    EXPECT_EQ(mMusic.GetCurrentSongId(), SongOf("Other", 0));
    EXPECT_TRUE(mMusic.IsPlaying(SongOf("Other", 0)));
}

TEST_F(MusicTest, FadeOutWithStopLeavesTheSongStoppedRewoundAndSilent)
{
    ASSERT_TRUE(mMusic.LoadMusic(7, mFolder.Path("a")));
    mMusic.PlayMusic(7, 0, false);
    Run(0.3f);
    mMusic.FadeOut(7, true, 1.0);
    Run(0.5f);
    EXPECT_NEAR(Volume(7), 0.5f, 1e-4f);
    EXPECT_TRUE(mMusic.IsPlaying(7));
    // Brings the total to 1.05 s, one step past the end of the fade, so rounding in the summed
    // steps cannot decide the result.
    Run(0.55f);
    EXPECT_FALSE(mMusic.IsPlaying(7));
    EXPECT_EQ(Volume(7), 0.0f);
    EXPECT_EQ(Stream(7)->GetPosition(), 0);
    const std::vector<float> after = Run(0.2f);
    EXPECT_EQ(Rms(after), 0.0);
}

TEST_F(MusicTest, TargetFadesReachTheirTargetEvenAtZero)
{
    ASSERT_TRUE(mMusic.LoadMusic(7, mFolder.Path("a")));
    mMusic.PlayMusic(7, 0, false);
    // Halfway from 1 to 0.5 is 0.75. A finished fade sets its duration back to 0, which the checks
    // on mFadeDuration look for.
    mMusic.FadeToVolume(7, 0.5f, 1.0);
    Run(0.5f);
    EXPECT_NEAR(Volume(7), 0.75f, 1e-4f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(Volume(7), 0.5f);
    EXPECT_EQ(mMusic.FindSong(7)->mFadeDuration, 0.0f);

    // This fade starts at 0.5 but falls at 1 per second, as if it had started from full volume. It
    // is at 0.25 after 0.25 s and at zero after 0.5 s, so 0.55 s in total is enough.
    mMusic.FadeToVolume(7, 0.0f, 1.0);
    Run(0.25f);
    EXPECT_NEAR(Volume(7), 0.25f, 1e-4f);
    Run(0.3f);
    EXPECT_EQ(Volume(7), 0.0f);
    EXPECT_EQ(mMusic.FindSong(7)->mFadeDuration, 0.0f);
    EXPECT_TRUE(mMusic.IsPlaying(7)) << "a target fade does not stop the song";
}

TEST_F(MusicTest, MixedLevelIsMasterTimesMusicTimesSongVolume)
{
    ASSERT_TRUE(mMusic.LoadMusic(7, mFolder.Path("a")));
    mMusic.PlayMusic(7, 0, false);
    EXPECT_NEAR(Rms(Run(0.5f)), kToneRms, kToneRms * 0.03);
    mMusic.SetSongVolume(7, 0.5f);
    mMusic.SetVolume(0.8f);
    mMusic.SetMasterVolume(0.5f);
    // 0.5 * 0.8 * 0.5 = 0.2 of the full tone. The tolerance is scaled by the same factor to stay
    // at 3 percent.
    EXPECT_NEAR(Rms(Run(0.5f)), kToneRms * 0.2, kToneRms * 0.2 * 0.03);

    // Volumes outside 0 to 1 are held at the nearer end, and at 0 the mix is exactly silent.
    mMusic.SetVolume(2.0f);
    EXPECT_EQ(mMusic.GetMusicVolume(), 1.0f);
    mMusic.SetVolume(-0.5f);
    EXPECT_EQ(mMusic.GetMusicVolume(), 0.0f);
    EXPECT_EQ(Rms(Run(0.2f)), 0.0);
}

TEST_F(MusicTest, FocusLossSilencesAndFocusBackResumes)
{
    AppTestSystem system;
    std::shared_ptr<MivoAppBase> app = system.MakeApp();
    auto music = std::make_shared<AudiereMusicInterface>(mDevice);
    // The system must have the music before the app sets its volume; the 0.5 set through the app
    // is what the first level check expects to hear.
    system.mMusic = music;
    app->SetMusicVolume(0.5f);
    ASSERT_TRUE(music->LoadMusic(7, mFolder.Path("a")));
    music->PlayMusic(7, 0, false);
    std::vector<float> out(2 * 4410);
    // Mixes 0.1 s without calling Update, so the change of focus has to take effect on the streams
    // without help from the frame loop. The level is taken over both interleaved channels.
    auto heard = [&] {
        mDevice->Pump();
        mMixer->Mix(out.data(), 4410);
        return Rms(out);
    };
    EXPECT_NEAR(heard(), kToneRms * 0.5, kToneRms * 0.02);

    app->SetMinimized(true);
    EXPECT_EQ(heard(), 0.0);
    // Taken after a silent buffer and compared after another one: the position stands still, so
    // the song is held in place and not merely played at zero volume.
    const int64_t held = static_cast<AudiereMusicSource&>(*music->FindSong(7)->mSource).GetStream()->GetPosition();
    EXPECT_EQ(heard(), 0.0);
    EXPECT_EQ(static_cast<AudiereMusicSource&>(*music->FindSong(7)->mSource).GetStream()->GetPosition(), held);

    app->SetMinimized(false);
    EXPECT_NEAR(heard(), kToneRms * 0.5, kToneRms * 0.02);
    // Drops the system's share, so that it does not keep the interface alive while the app and the
    // system are torn down.
    system.mMusic.reset();
}

TEST_F(MusicTest, EmptyPlaylistsAndRepeatedSongsStartNothingOrTheSameSong)
{
    // No audio device: no song loads, the playlists are empty, selecting one starts nothing.
    AudiereMusicInterface silent(nullptr);
    EXPECT_FALSE(silent.HasDevice());
    EXPECT_FALSE(silent.LoadMusic(1, mFolder.Path("a")));
    EXPECT_FALSE(silent.LoadMusicResource(1, "SONG_A"));
    WriteFile(mFolder.Path("List.xml"), "<scene><root><clip name=\"M\"><clip name=\"SONG_A\"/></clip></root></scene>");
    silent.LoadPlaylists(mFolder.Path("List.xml"));
    ASSERT_EQ(silent.GetPlaylists().size(), size_t(1));
    silent.SelectPlaylist("M");
    EXPECT_EQ(silent.GetCurrentPlaylist().mName, "M");
    // -1 means that no playlist song is current. The update after it must cope with that state and
    // with no device.
    EXPECT_EQ(silent.GetCurrentSongId(), -1);
    silent.Update(kDt);

    // Every entry holding the current song: the next random pick is that song again.
    ASSERT_TRUE(mMusic.LoadMusic(7, mFolder.Path("a")));
    mMusic.AddToPlaylist(7);
    mMusic.AddToPlaylist(7);
    mMusic.AddToPlaylist(99); // not loaded: not added
    EXPECT_EQ(mMusic.GetCurrentPlaylist().mEntries.size(), size_t(2));
    mMusic.PlayNextInPlaylist(7);
    EXPECT_EQ(mMusic.GetCurrentSongId(), 7);
    mMusic.StopPlaylistSong(true);
    Step(); // silent already: the fade ends, and the pick must find the song again
    EXPECT_EQ(mMusic.GetCurrentSongId(), 7);
    EXPECT_TRUE(mMusic.IsPlaying(7));

    // Without a fade the song stops at once and no other is picked, so the current id and the
    // timing are both cleared.
    mMusic.StopPlaylistSong(false);
    EXPECT_EQ(mMusic.GetCurrentSongId(), -1);
    EXPECT_FALSE(mMusic.IsPlaying(7));
    EXPECT_FALSE(mMusic.IsSongTimed());
}

TEST_F(MusicTest, PauseAndResumeAllAndTheResumeDelay)
{
    ASSERT_TRUE(mMusic.LoadMusic(7, mFolder.Path("a")));
    ASSERT_TRUE(mMusic.LoadMusic(8, mFolder.Path("b")));
    mMusic.PlayMusic(7, 0, false);
    Run(0.2f);
    mMusic.PauseAllMusic();
    EXPECT_FALSE(mMusic.IsPlaying(7));
    EXPECT_TRUE(mMusic.FindSong(7)->mPaused);
    EXPECT_FALSE(mMusic.FindSong(8)->mPaused) << "a stopped song is not paused";
    // The delay is counted down by Update. The checks fall at 0.45 s and 0.55 s, a step to either
    // side of 0.5 s, so rounding cannot tip them.
    mMusic.ResumeAllMusicAfter(0.5f);
    Run(0.45f);
    EXPECT_FALSE(mMusic.IsPlaying(7));
    Run(0.1f);
    EXPECT_TRUE(mMusic.IsPlaying(7));
    // Resuming reaches songs that PauseAllMusic marked as paused; song 8 was never playing, so it
    // stays stopped.
    EXPECT_FALSE(mMusic.IsPlaying(8));
    EXPECT_EQ(mMusic.GetResumeDelay(), 0.0f);

    // Song 7 is still playing here, so unloading has to silence it as well as remove it.
    mMusic.UnloadMusic(7);
    EXPECT_FALSE(mMusic.FindSong(7));
    EXPECT_EQ(Rms(Run(0.1f)), 0.0);
    mMusic.UnloadAllMusic();
    EXPECT_TRUE(mMusic.GetSongs().empty());
}
