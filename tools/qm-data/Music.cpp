// The songs and playlists of the data folder.
#include "tools/qm-data/Music.h"

#include "tools/qm-data/Mp3Encoder.h"
#include "tools/qm-data/Scenes.h"
#include "tools/qm-data/Sounds.h"

namespace Mivo {
namespace DataGen {

namespace {

const int kMusicRate = 22050;

struct SongSpec {
    const char* mId;
    double mPitch;
    double mSeconds;
    bool mMp3;
};

// Each song a tone of its own pitch (a C major scale), between 3 and 5 seconds.
const SongSpec kSongs[] = {
    {"MUSIC_MENU_THEME", 262.0, 5.0, false}, {"MUSIC_MENU_WALTZ", 294.0, 4.0, true},
    {"MUSIC_VILLAGE", 330.0, 4.0, false},    {"MUSIC_FOREST", 349.0, 3.5, false},
    {"MUSIC_HARBOUR", 392.0, 4.5, false},    {"MUSIC_CASTLE", 440.0, 3.0, false},
    {"MUSIC_MARSH", 494.0, 4.0, true},       {"MUSIC_TOWER", 523.0, 3.0, false},
};

struct PlaylistClip {
    std::string mName;
    // A repeat range, written as the clip's translation; 0 for none.
    int mMinRepeats = 0;
    int mMaxRepeats = 0;
};

struct PlaylistSpec {
    std::string mName;
    std::vector<PlaylistClip> mClips;
};

// The main menu's playlist and one per location class, with every spelling of the keywords.
std::vector<PlaylistSpec> Playlists()
{
    return {
        // The first song is heard longest: two or three times through, so its fades leave it time to hold.
        {"TMenuScreen", {{"InOrder"}, {"MUSIC_MENU_THEME", 2, 3}, {"MUSIC_MENU_WALTZ"}}},
        {"TLocationA", {{"MUSIC_VILLAGE"}, {"MUSIC_FOREST"}}},
        {"TLocationB", {{"inorder"}, {"MUSIC_FOREST"}, {"MUSIC_VILLAGE"}}},
        {"TMemoBoard", {{"Inorder"}, {"MUSIC_MENU_WALTZ"}}},
        {"TLocationD", {{"NoFade"}, {"MUSIC_HARBOUR"}}},
        {"TLocationE", {{"nofade"}, {"MUSIC_CASTLE"}, {"MUSIC_MARSH"}}},
        {"TLocationF", {{"Nofade"}, {"MakePause"}, {"MUSIC_TOWER"}, {"MUSIC_MARSH"}}},
        {"TLocationG", {{"MakePause"}, {"MUSIC_VILLAGE"}, {"MUSIC_HARBOUR"}}},
        {"TLocationH", {{"MUSIC_CASTLE"}}},
        {"TLocationI", {{"MUSIC_TOWER"}}},
        {"TLocationJ", {{"MUSIC_FOREST"}, {"MUSIC_MARSH"}}},
        {"TLocationK", {{"MUSIC_HARBOUR"}}},
        {"TLocationK_2", {{"InOrder"}, {"MUSIC_CASTLE"}, {"MUSIC_TOWER"}}},
        {"TLocationL", {{"MakePause"}, {"MUSIC_VILLAGE"}}},
        // The credits, the cutscenes that bring their own music, and the playlist of no particular place.
        {"Credits", {{"InOrder"}, {"MUSIC_MENU_WALTZ"}, {"MUSIC_MENU_THEME"}}},
        {"Cutscene1", {{"MUSIC_VILLAGE"}}},
        {"Cutscene2", {{"MUSIC_FOREST"}}},
        {"Cutscene7", {{"MUSIC_CASTLE"}}},
        {"Cutscene9", {{"MUSIC_TOWER"}}},
        {"Cutscene10", {{"MUSIC_MARSH"}}},
        {"DEFAULT", {{"MUSIC_MENU_THEME"}, {"MUSIC_HARBOUR"}}},
    };
}

SceneWriter SetList()
{
    SceneWriter scene;
    scene.Open("scene").Open("root");
    for (const PlaylistSpec& list : Playlists()) {
        scene.Open("clip", {{"name", list.mName}});
        for (const PlaylistClip& clip : list.mClips) {
            SceneWriter::Attributes attributes = {{"name", clip.mName}};
            if (clip.mMinRepeats > 0 || clip.mMaxRepeats > 0) {
                attributes.emplace_back("transx", std::to_string(clip.mMinRepeats));
                attributes.emplace_back("transy", std::to_string(clip.mMaxRepeats));
            }
            scene.Empty("clip", attributes);
        }
        scene.Close();
    }
    scene.Close().Close();
    return scene;
}

} // namespace

bool AddMusic(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    manifest.BeginSection("Music", "music");
    for (const SongSpec& song : kSongs) {
        // Declared without an extension: the music player tries ".ogg" and ".mp3".
        const std::string path = std::string("music/") + song.mId;
        manifest.Add("Music", song.mId, path);
        const std::vector<int16_t> tone = MakeTone(song.mPitch, song.mSeconds, kMusicRate);
        std::vector<uint8_t> bytes = song.mMp3 ? EncodeMp3(1, kMusicRate, tone) : EncodeOgg(tone, kMusicRate);
        if (bytes.empty())
            return Fail(error, std::string("cannot encode ") + song.mId);
        if (!out.Add(Archive::Main, path + (song.mMp3 ? ".mp3" : ".ogg"), std::move(bytes)))
            return Fail(error, out.GetError());
    }
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    return AddScene(out, Archive::Main, "properties/SetList.xml", SetList(), error);
}

} // namespace DataGen
} // namespace Mivo
