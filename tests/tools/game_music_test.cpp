// The generated music: every song that "properties/SetList.xml" lists loads from Game.pak as a Music
// record, each a tone of its own pitch; the playlists the game names are there with their keywords.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/PakInterface.h"
#include "platform/AudioMixer.h"
#include "platform/AudioStream.h"
#include "platform/SampleSource.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "sound/AudiereMusicInterface.h"

using namespace Mivo;

namespace {

// The main menu and the location classes the game hands playlists to.
const char* const kPlaylists[] = {
    "TMenuScreen", "TLocationA", "TLocationB", "TMemoBoard", "TLocationD", "TLocationE", "TLocationF",
    "TLocationG",  "TLocationH", "TLocationI", "TLocationJ", "TLocationK", "TLocationL", "TLocationK_2",
    "Credits",     "Cutscene1",  "Cutscene2",  "Cutscene7",  "Cutscene9",  "Cutscene10", "DEFAULT",
};
// Each spelling here must occur somewhere in the set list: the first test ends by looking for
// every one, so adding an entry also demands it of the data.
const char* const kKeywords[] = {"InOrder", "inorder", "Inorder", "nofade", "NoFade", "Nofade", "MakePause"};

// The comparison is case-sensitive. The two extra spellings of makepause count as keywords, so
// they are never taken for songs, but no test requires the list to use them.
bool IsKeyword(const std::string& name)
{
    return std::find(std::begin(kKeywords), std::end(kKeywords), name) != std::end(kKeywords) ||
           name == "makepause" || name == "MAKEPAUSE";
}

class GameMusicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mPrevious = SetPakInterface(&mPak);
        std::string error;
        ASSERT_TRUE(mPak.AddPakFile(std::string(QM_BIN_DIR) + "/Game.pak", std::string(), &error)) << error;
        SetGlobalResourceManager(mRm);
        ASSERT_TRUE(mRm->LoadManifest("properties/KesaVoran_res_sounds.xml")) << mRm->GetErrorText();
        ASSERT_NE(mPak.FindRecord("properties/SetList.xml"), nullptr);
        mList->Load("properties/SetList.xml");
        ASSERT_TRUE(mList->IsLoaded()) << mList->GetErrorText();
    }
    // GoogleTest runs this even when an ASSERT in SetUp fails, so the global pointers never
    // outlive the fixture's members they point to.
    void TearDown() override
    {
        SetGlobalResourceManager(nullptr);
        SetPakInterface(mPrevious);
    }

    // The clip names of each playlist in the file, in order.
    std::map<std::string, std::vector<std::string>> ListedClips() const
    {
        // Keywords stay in the lists beside the songs. Two playlists of one name would merge into
        // one entry, and a playlist without clips gets none, because the entry is only created
        // when a clip is appended.
        std::map<std::string, std::vector<std::string>> lists;
        for (const std::shared_ptr<ClipBase>& list : mList->GetRoot()->GetChildren())
            for (const std::shared_ptr<ClipBase>& clip : list->GetChildren())
                lists[list->GetName()].push_back(clip->GetName());
        return lists;
    }

    PakInterface mPak;
    PakInterface* mPrevious = nullptr;
    std::shared_ptr<ResourceManager> mRm = std::make_shared<ResourceManager>();
    std::shared_ptr<Scene> mList = Scene::Create();
};

} // namespace

TEST_F(GameMusicTest, EveryListedSongLoadsIntoItsPlaylist)
{
    auto mixer = std::make_shared<Platform::AudioMixer>(44100);
    AudiereMusicInterface music(Platform::StreamDevice::CreateOnMixer(mixer, false));
    music.LoadPlaylists("properties/SetList.xml");

    const std::map<std::string, std::vector<std::string>> listed = ListedClips();
    // Equal counts here, together with the lookup of each name below, rule out a playlist in the
    // file that kPlaylists does not know.
    EXPECT_EQ(listed.size(), std::size(kPlaylists));
    for (const char* name : kPlaylists) {
        ASSERT_EQ(music.GetPlaylists().count(name), 1u) << name;
        const Playlist& playlist = music.GetPlaylists().at(name);
        const std::vector<std::string>& clips = listed.at(name);
        // A song listed twice counts twice, since the playlist is expected to hold one entry per
        // listing.
        const size_t songs = size_t(std::count_if(clips.begin(), clips.end(), [](const std::string& c) { return !IsKeyword(c); }));
        EXPECT_GE(songs, 1u) << name;
        EXPECT_EQ(playlist.mEntries.size(), songs) << name << ": a listed song did not load";
        for (const PlaylistEntry& entry : playlist.mEntries) {
            const float seconds = music.GetSongLength(entry.mSongId);
            EXPECT_GE(seconds, 3.0f) << name;
            EXPECT_LE(seconds, 5.0f) << name;
        }
    }

    const Playlist& menu = music.GetPlaylists().at("TMenuScreen");
    EXPECT_FALSE(menu.mShuffle);
    ASSERT_EQ(menu.mEntries.size(), 2u);
    // One repeat range, on the menu's first song.
    EXPECT_EQ(menu.mEntries[0].mMinRepeats, 2);
    EXPECT_EQ(menu.mEntries[0].mMaxRepeats, 3);

    // Gathered over all playlists, because a keyword needs to appear in only one of them.
    std::set<std::string> spellings;
    for (const auto& [name, clips] : listed)
        for (const std::string& clip : clips)
            if (IsKeyword(clip))
                spellings.insert(clip);
    for (const char* keyword : kKeywords)
        EXPECT_EQ(spellings.count(keyword), 1u) << keyword << " is not used";
}

TEST_F(GameMusicTest, SongsAreTonesOfTheirOwnPitchInOggAndMp3)
{
    // A set, because a song may stand in several playlists; measured twice, it would fail the
    // pitch comparison against itself.
    std::set<std::string> songs;
    for (const auto& [name, clips] : ListedClips())
        for (const std::string& clip : clips)
            if (!IsKeyword(clip))
                songs.insert(clip);
    std::set<std::string> formats;
    std::vector<double> pitches;
    for (const std::string& id : songs) {
        // The path carries no extension, so both are tried to learn which format the archive
        // holds.
        const std::string path = mRm->RequireMusic(id);
        for (const char* extension : {".ogg", ".mp3"})
            if (mPak.FindRecord(path + extension))
                formats.insert(extension);
        auto* file = new TAudiereFile(path);
        Platform::StreamFileRef hold(file);
        std::unique_ptr<Platform::SampleSource> source = Platform::OpenSampleSource(file);
        ASSERT_TRUE(source) << id;
        // Length counts frames, so the buffer needs one value per channel for each of them.
        std::vector<int16_t> samples(size_t(source->GetLength()) * source->GetChannels());
        ASSERT_EQ(source->Read(samples.data(), size_t(source->GetLength())), size_t(source->GetLength())) << id;
        // Zero counts as positive. Channels are interleaved; when they carry the same signal,
        // neighbours within a frame share a sign and add no changes.
        int changes = 0;
        for (size_t i = 1; i < samples.size(); ++i)
            changes += (samples[i] >= 0) != (samples[i - 1] >= 0);
        // A tone changes sign twice per period: 3520 changes in 4 seconds give 1760 periods, so
        // 440 Hz.
        const double pitch = changes / 2.0 / (double(source->GetLength()) / source->GetRate());
        // Comparing with every earlier song covers all pairs. Against 440 Hz the gap must exceed
        // 13.2 Hz, so 450 fails and 460 passes.
        for (double other : pitches)
            EXPECT_GT(std::fabs(pitch - other), other * 0.03) << id << " sounds like another song";
        pitches.push_back(pitch);
    }
    // Also keeps the test from passing on an empty list, where the loop above would check nothing.
    EXPECT_GE(songs.size(), 4u);
    EXPECT_EQ(formats, (std::set<std::string>{".mp3", ".ogg"}));
}
