// MusicInterface: the loaded songs by id with their volumes and fades, and the named playlists whose
// songs follow one another with fades, repeat counts and pauses. MusicSource is one song's stream.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

// One song's output stream; every operation answers false when there is no stream.
class MusicSource {
public:
    virtual ~MusicSource() = default;
    virtual bool Play() = 0;
    // Pause and Stop both stop where the song is.
    virtual bool Pause() = 0;
    virtual bool Stop() = 0;
    virtual bool Rewind() = 0;
    virtual bool IsPlaying() = 0;
    // Linear, 0..1.
    virtual bool SetVolume(float volume) = 0;
    virtual bool SetLooping(bool looping) = 0;
    // In samples; 0 rewinds.
    virtual bool SetPosition(int position) = 0;
    // In samples.
    virtual int GetLength() = 0;
};

struct Song {
    std::shared_ptr<MusicSource> mSource;
    float mVolume = 0.0f;
    // Seconds, signed: above 0 rises, below 0 falls, 0 is no fade.
    float mFadeDuration = 0.0f;
    float mMaxVolume = 1.0f;
    float mFadeTarget = 1.0f;
    bool mFadeToTarget = false;
    bool mStopWhenSilent = false;
    int mSampleRate = 0;
    bool mPaused = false;
};

struct PlaylistEntry {
    int mSongId = -1;
    int mMinRepeats = 1;
    int mMaxRepeats = 1;
};

struct Playlist {
    std::vector<PlaylistEntry> mEntries;
    bool mShuffle = true;
    bool mFade = true;
    std::string mName = "DEFAULT";
    bool mMakePause = false;
};

// One playlist as the playlist file gives it: its name and its clips (a keyword, or a song with its repeat range
// as the clip's translation), in file order.
struct PlaylistFileList {
    struct Clip {
        std::string mName;
        float mX = 0.0f;
        float mY = 0.0f;
    };
    std::string mName;
    std::vector<Clip> mClips;
};
// Reads a playlist file; a file that does not load gives no lists. The playlist file is a scene file, so the scene
// system installs the reader at start-up.
using PlaylistFileReader = std::vector<PlaylistFileList> (*)(const std::string& fileName);

class MusicInterface {
public:
    static constexpr double kPlaylistFade = 2.0;  // seconds of a playlist song's fade in or out
    static constexpr float kPlaylistPause = 4.0f; // seconds of silence between songs with make-pause

    MusicInterface();

    // Loads the music resource under a fresh id into the current playlist; the id, or -1.
    virtual int AddMusicResourceToPlaylist(const std::string& resourceId);
    virtual void AddToPlaylist(int songId);
    virtual ~MusicInterface();
    virtual bool LoadMusic(int songId, const std::string& fileName) = 0;
    virtual bool LoadMusicResource(int songId, const std::string& resourceId);
    // position in samples, -1 keeps where the song is.
    virtual void PlayMusic(int songId, int position = 0, bool noLoop = false);
    virtual void StopMusic(int songId);
    virtual void PauseMusic(int songId);
    virtual void ResumeMusic(int songId);
    virtual void StopAllMusic();
    // In seconds.
    virtual float GetSongLength(int songId);
    virtual void UnloadMusic(int songId);
    virtual void UnloadAllMusic();
    virtual void PauseAllMusic();
    virtual void ResumeAllMusic();
    virtual void ResumeAllMusicAfter(float seconds);
    virtual void FadeIn(int songId, int position, double duration, bool noLoop, float target);
    virtual void FadeOut(int songId, bool stopWhenSilent, double duration);
    virtual void FadeOutAll(bool stopWhenSilent, double duration);
    virtual void SetSongVolume(int songId, float volume);
    virtual void FadeToVolume(int songId, float target, double duration);
    virtual void FadeAllToVolume(float target, double duration);
    virtual bool IsPlaying(int songId);
    // The music volume, clamped to 0..1.
    virtual void SetVolume(float volume);
    virtual void Update(float dt);
    virtual void PlayNextInPlaylist(int songId);
    // With fade the song fades out and stays current, so the playlist goes on; without it stops and
    // no song is current.
    virtual void StopPlaylistSong(bool fade);
    virtual void SelectPlaylist(const std::string& name);
    virtual void LoadPlaylists(const std::string& fileName);
    virtual void SetMasterVolume(float volume);

    // The names the front end uses for the same operations.
    void StopCurrentMusic(bool fade) { StopPlaylistSong(fade); }
    void ResumeAllAfter(float seconds) { ResumeAllMusicAfter(seconds); }

    // Loads a music resource under a fresh id and appends it with its repeat counts (taken when
    // above 0; the minimum at least 1, the maximum at least the minimum); the id, or -1.
    int AddPlaylistSong(Playlist& playlist, const std::string& resourceId, float minRepeats, float maxRepeats);
    // One clip of a playlist in the playlist file: a keyword, or a song with its repeat range.
    void AddPlaylistClip(Playlist& playlist, const std::string& clipName, float x, float y);
    // Enters a playlist under its name; one of the same name is replaced.
    void AddPlaylist(const Playlist& playlist);
    // Without a reader no playlist file loads.
    static void SetPlaylistFileReader(PlaylistFileReader reader);

    const Song* FindSong(int songId) const;
    const std::map<int, Song>& GetSongs() const { return mSongs; }
    const Playlist& GetCurrentPlaylist() const { return mCurrentPlaylist; }
    const std::map<std::string, Playlist>& GetPlaylists() const { return mPlaylists; }
    int GetCurrentSongId() const { return mCurrentSong; }
    float GetMusicVolume() const { return mMusicVolume; }
    float GetMasterVolume() const { return mMasterVolume; }
    bool IsSongTimed() const { return mSongTimed; }
    double GetRemainingTime() const { return mRemainingTime; }
    bool IsPausing() const { return mPausing; }
    float GetResumeDelay() const { return mResumeDelay; }

protected:
    void StartPlaylistSong(int index);
    void OnSongFinished();
    void OnSongTimeUp();
    void FadeOutCurrentSong();
    int PickRandomSong() const;
    int PickNextSong() const;
    // The entry holding the song, or -1.
    int FindEntry(int songId) const;
    Song* GetSong(int songId);
    // Master factor x music volume x the song's volume.
    void ApplyVolume(Song& song);
    // The application's last frame time (unclamped), else dt.
    float GetFrameTime(float dt) const;
    // Inserts a loaded song unless the id is taken (the existing song stays).
    void AddSong(int songId, std::shared_ptr<MusicSource> source, int sampleRate);
    int NewSongId() const;

    std::map<int, Song> mSongs;
    float mMusicVolume = 1.0f;
    float mMasterVolume = 1.0f;
    float mResumeDelay = 0.0f;
    Playlist mCurrentPlaylist;
    std::map<std::string, Playlist> mPlaylists;
    int mCurrentSong = -1;
    bool mSongTimed = false;
    double mRemainingTime = -1.0;
    bool mPausing = false;
    float mPauseTimer = 0.0f;
    float mNextSongVolume = 1.0f;
};

} // namespace Mivo
