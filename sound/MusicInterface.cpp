// MusicInterface: songs, volumes, fades and the playlist sequence.
#include "sound/MusicInterface.h"

#include "base/IApplication.h"
#include "base/Utils.h"
#include "resources/ResourceManager.h"
#include "resources/ResourceRecords.h"

#include <algorithm>
#include <cmath>

namespace Mivo {

namespace {

// Fresh song ids of the playlists start here, above any id the game chooses itself.
constexpr int kFirstPlaylistSongId = 100000;

// The comparison is case-sensitive, so "INORDER" matches none of its spellings and AddPlaylistClip
// goes on to treat it as a song name.
bool IsExactly(const std::string& name, std::initializer_list<const char*> spellings)
{
    for (const char* spelling : spellings)
        if (name == spelling)
            return true;
    return false;
}

} // namespace

MusicInterface::MusicInterface() = default;

MusicInterface::~MusicInterface()
{
    // Drops this object's share of the source; one that is also held elsewhere lives on.
    for (auto& [id, song] : mSongs)
        song.mSource.reset();
    mSongs.clear();
    mPlaylists.clear();
}

// ---------------------------------------------------------------- songs

Song* MusicInterface::GetSong(int songId)
{
    // The pointer stays valid while other songs are added, since map nodes do not move, but not
    // after the song itself is unloaded.
    auto found = mSongs.find(songId);
    return found != mSongs.end() ? &found->second : nullptr;
}

const Song* MusicInterface::FindSong(int songId) const
{
    auto found = mSongs.find(songId);
    return found != mSongs.end() ? &found->second : nullptr;
}

void MusicInterface::AddSong(int songId, std::shared_ptr<MusicSource> source, int sampleRate)
{
    // A new song has volume 0: PlayMusic raises it to the song's maximum, while FadeIn starts from
    // that silence.
    Song song;
    song.mSource = std::move(source);
    song.mSampleRate = sampleRate;
    mSongs.emplace(songId, std::move(song));
}

bool MusicInterface::LoadMusicResource(int songId, const std::string& resourceId)
{
    // Without a resource manager, or when the resource is not found, the answer is false, so
    // callers need not handle the exception.
    ResourceManager* resources = GetGlobalResourceManager();
    if (resources == nullptr)
        return false;
    try {
        return LoadMusic(songId, resources->RequireMusic(resourceId));
    } catch (const ResourceManagerException&) {
        return false;
    }
}

void MusicInterface::ApplyVolume(Song& song)
{
    // Master 1.0, music 0.5 and song 0.5 give 0.25. Code that changes one of the factors has to
    // call this, or the source keeps its old level until the next call.
    if (song.mSource)
        song.mSource->SetVolume(mMasterVolume * mMusicVolume * song.mVolume);
}

void MusicInterface::PlayMusic(int songId, int position, bool noLoop)
{
    Song* song = GetSong(songId);
    if (!song || !song->mSource)
        return;
    // Playing outright overrides a fade: the volume jumps to the maximum, and a duration of 0
    // makes Update leave it alone.
    song->mVolume = song->mMaxVolume;
    song->mFadeDuration = 0.0f;
    ApplyVolume(*song);
    song->mSource->SetLooping(!noLoop);
    if (position != -1)
        song->mSource->SetPosition(position);
    song->mSource->Play();
}

void MusicInterface::FadeIn(int songId, int position, double duration, bool noLoop, float target)
{
    Song* song = GetSong(songId);
    if (!song || !song->mSource)
        return;
    // The volume is not reset: a fade in starts from where the song is.
    song->mFadeDuration = static_cast<float>(duration);
    song->mFadeTarget = target;
    song->mFadeToTarget = true;
    // The level is sent before Play, so the song does not start at one left from earlier.
    ApplyVolume(*song);
    song->mSource->SetLooping(!noLoop);
    if (position != -1)
        song->mSource->SetPosition(position);
    song->mSource->Play();
}

void MusicInterface::FadeOut(int songId, bool stopWhenSilent, double duration)
{
    Song* song = GetSong(songId);
    if (!song)
        return;
    // Nothing is heard yet: this sets the direction and the flags, and Update lowers the volume
    // frame by frame. Clearing mFadeToTarget lets the fade run down to silence, where the stop
    // flag is looked at.
    song->mStopWhenSilent = stopWhenSilent;
    song->mFadeToTarget = false;
    song->mFadeDuration = -static_cast<float>(duration);
}

void MusicInterface::FadeOutAll(bool stopWhenSilent, double duration)
{
    for (auto& [id, song] : mSongs)
        FadeOut(id, stopWhenSilent, duration);
}

void MusicInterface::FadeToVolume(int songId, float target, double duration)
{
    Song* song = GetSong(songId);
    if (!song)
        return;
    // The sign of the given duration does not matter; the direction comes from comparing the
    // target with the present volume. From 1.0 to 0.5 with 2 seconds stores -2.
    const float d = static_cast<float>(std::fabs(duration));
    song->mFadeTarget = target;
    song->mFadeToTarget = true;
    song->mFadeDuration = target < song->mVolume ? -d : d;
}

void MusicInterface::FadeAllToVolume(float target, double duration)
{
    // Songs already fading are left out, so a song on its way to silence is not pulled back up.
    for (auto& [id, song] : mSongs)
        if (song.mSource && song.mSource->IsPlaying() && song.mFadeDuration == 0.0f)
            FadeToVolume(id, target, duration);
    // A current song that is not timed is fading out or has made way for a pause. The target is
    // then kept for the song that follows, and StartPlaylistSong uses it.
    if (!mSongTimed && mCurrentSong != -1)
        mNextSongVolume = target;
}

void MusicInterface::SetSongVolume(int songId, float volume)
{
    Song* song = GetSong(songId);
    if (!song)
        return;
    song->mVolume = volume;
    ApplyVolume(*song);
    song->mFadeToTarget = false;
}

void MusicInterface::StopMusic(int songId)
{
    Song* song = GetSong(songId);
    if (!song || !song->mSource)
        return;
    song->mSource->Stop();
    // Stopping leaves the position where it is, so without this a later PlayMusic with position -1
    // would go on from the middle.
    song->mSource->SetPosition(0);
}

void MusicInterface::PauseMusic(int songId)
{
    Song* song = GetSong(songId);
    // A song that is not playing is not marked as paused, so ResumeAllMusic will not start songs
    // that were silent before.
    if (!song || !song->mSource || !song->mSource->IsPlaying())
        return;
    song->mSource->Pause();
    song->mPaused = true;
}

void MusicInterface::ResumeMusic(int songId)
{
    Song* song = GetSong(songId);
    if (!song || !song->mSource)
        return;
    song->mSource->Play();
    song->mPaused = false;
}

void MusicInterface::StopAllMusic()
{
    for (auto& [id, song] : mSongs) {
        // With the stored volume at 0 a later FadeIn rises from silence; PlayMusic sets its own
        // volume.
        song.mVolume = 0.0f;
        song.mFadeToTarget = false;
        if (song.mSource) {
            song.mSource->Stop();
            song.mSource->Rewind();
        }
    }
}

void MusicInterface::PauseAllMusic()
{
    for (auto& [id, song] : mSongs)
        PauseMusic(id);
}

void MusicInterface::ResumeAllMusic()
{
    for (auto& [id, song] : mSongs)
        if (song.mPaused)
            ResumeMusic(id);
}

void MusicInterface::ResumeAllMusicAfter(float seconds)
{
    // Update counts this down and then resumes the paused songs. A new call replaces a running
    // delay, and a value of 0 or less resumes nothing.
    mResumeDelay = seconds;
}

float MusicInterface::GetSongLength(int songId)
{
    Song* song = GetSong(songId);
    if (!song || !song->mSource || song->mSampleRate <= 0)
        return 0.0f;
    // 441000 samples at a rate of 44100 are 10 seconds. The test above keeps an unset rate of 0
    // from being a divisor.
    return static_cast<float>(song->mSource->GetLength()) / static_cast<float>(song->mSampleRate);
}

void MusicInterface::UnloadMusic(int songId)
{
    auto found = mSongs.find(songId);
    if (found == mSongs.end())
        return;
    if (found->second.mSource) {
        found->second.mSource->Stop();
        found->second.mSource->Rewind();
    }
    // Pointers from GetSong to this song end here. Playlist entries with its id stay, and
    // PlayMusic and FadeIn ignore an id they cannot find.
    mSongs.erase(found);
}

void MusicInterface::UnloadAllMusic()
{
    // UnloadMusic erases from the map, so the first song is fetched anew each time; a loop over
    // the map would lose its iterator.
    while (!mSongs.empty())
        UnloadMusic(mSongs.begin()->first);
}

bool MusicInterface::IsPlaying(int songId)
{
    Song* song = GetSong(songId);
    return song && song->mSource && song->mSource->IsPlaying();
}

void MusicInterface::SetVolume(float volume)
{
    mMusicVolume = std::clamp(volume, 0.0f, 1.0f);
    for (auto& [id, song] : mSongs) {
        ApplyVolume(song);
        song.mFadeToTarget = false;
    }
}

void MusicInterface::SetMasterVolume(float volume)
{
    mMasterVolume = volume;
    for (auto& [id, song] : mSongs)
        ApplyVolume(song);
}

// ---------------------------------------------------------------- per frame

float MusicInterface::GetFrameTime(float dt) const
{
    // The playlist countdown in Update uses this time, while fades, pauses and the resume delay
    // run on dt.
    const IApplication* app = GetCurrentApplication();
    return app != nullptr ? app->GetFrameTime() : dt;
}

void MusicInterface::Update(float dt)
{
    // During the silence between songs nothing else advances: fades and the resume delay wait as
    // well.
    if (mPausing) {
        mPauseTimer -= dt;
        if (mPauseTimer <= 0.0f) {
            mPauseTimer = 0.0f;
            // mPausing is still true here, which tells OnSongFinished that the pause is over and
            // the next song is due.
            OnSongFinished();
        }
        return;
    }

    // A song that ends its fade may start the next one: walk a copy of the ids.
    std::vector<int> ids;
    ids.reserve(mSongs.size());
    for (const auto& [id, song] : mSongs)
        ids.push_back(id);
    for (int id : ids) {
        // Looked up again by id, because handling an earlier song may have changed the map.
        Song* song = GetSong(id);
        if (!song || !song->mSource || !song->mSource->IsPlaying())
            continue;
        const float d = song->mFadeDuration;
        if (d != 0.0f) {
            // The step is scaled by the target, so the time depends on the distance as well.
            // Rising to 0.5 with d = 2 moves 0.25 a second: from 0 that takes 2 seconds, from 0.2
            // it takes 1.2.
            if (song->mFadeToTarget) {
                // Towards 0 the target gives no step: the fade then crosses the range in |d| seconds.
                song->mVolume += song->mFadeTarget != 0.0f ? dt * song->mFadeTarget / d : dt / d;
                // A step can overshoot, so the volume is set to the exact target, and the zero
                // duration ends the fade.
                if ((d > 0.0f && song->mVolume >= song->mFadeTarget) ||
                    (d < 0.0f && song->mVolume <= song->mFadeTarget)) {
                    song->mVolume = song->mFadeTarget;
                    song->mFadeDuration = 0.0f;
                    song->mFadeToTarget = false;
                }
            } else {
                // Without a target the full range takes |d| seconds, and the sign of d gives the
                // direction: d = -2 and dt = 0.5 change the volume by -0.25.
                song->mVolume += dt / d;
                if (song->mVolume > song->mMaxVolume) {
                    song->mVolume = song->mMaxVolume;
                    song->mFadeDuration = 0.0f;
                } else if (song->mVolume < 0.0f) {
                    song->mVolume = 0.0f;
                    song->mFadeDuration = 0.0f;
                    if (song->mStopWhenSilent && song->mSource->IsPlaying()) {
                        song->mSource->Stop();
                        song->mSource->Rewind();
                        if (id == mCurrentSong) {
                            // The `continue` below skips the usual call, so the silence is sent
                            // here, before the next song can set its own volume.
                            ApplyVolume(*song);
                            OnSongFinished();
                            // If the playlist picked the same song again, going on would take this
                            // frame off its newly set time.
                            continue;
                        }
                    }
                }
            }
            ApplyVolume(*song);
        }
        // The countdown runs only while the current song is really playing, so a paused song keeps
        // its remaining time.
        if (id == mCurrentSong && !song->mPaused)
            mRemainingTime -= GetFrameTime(dt);
    }

    if (mSongTimed) {
        if (mCurrentPlaylist.mFade) {
            // The fade out begins 2 seconds before the time is up, so a song at full volume is
            // silent about when its last repeat ends. -1 marks that no time is being counted.
            if (mRemainingTime <= kPlaylistFade && mRemainingTime != -1.0)
                FadeOutCurrentSong();
        } else if (mRemainingTime <= 0.0) {
            OnSongTimeUp();
        }
    }

    if (mResumeDelay > 0.0f) {
        mResumeDelay -= dt;
        if (mResumeDelay <= 0.0f) {
            ResumeAllMusic();
            mResumeDelay = 0.0f;
        }
    }
}

// ---------------------------------------------------------------- playlists

int MusicInterface::FindEntry(int songId) const
{
    const std::vector<PlaylistEntry>& entries = mCurrentPlaylist.mEntries;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].mSongId == songId)
            return static_cast<int>(i);
    return -1;
}

void MusicInterface::StartPlaylistSong(int index)
{
    // The index must be valid, so the callers first make sure that the playlist has entries.
    const PlaylistEntry entry = mCurrentPlaylist.mEntries[static_cast<size_t>(index)];
    mSongTimed = true;
    mCurrentSong = entry.mSongId;
    // Time left over from a song that was cut short also leads to a fade in, even in a playlist
    // without fades.
    if (mCurrentPlaylist.mFade || mRemainingTime > 0.0) {
        FadeIn(mCurrentSong, 0, kPlaylistFade, false, mNextSongVolume);
    } else {
        PlayMusic(mCurrentSong, 0, false);
        // This has to follow PlayMusic, which sets the volume to the song's maximum.
        SetSongVolume(mCurrentSong, mNextSongVolume);
    }
    // A volume kept by FadeAllToVolume counts for one song; the next starts from the default
    // again.
    mNextSongVolume = 1.0f;
    // Deliberately minimum + RandInt(maximum - minimum): the maximum itself is never drawn.
    const int repeats = entry.mMinRepeats + RandInt(entry.mMaxRepeats - entry.mMinRepeats);
    // The song itself loops without end, so this time is what ends it: 30 seconds with 3 repeats
    // give 90.
    mRemainingTime = static_cast<double>(GetSongLength(mCurrentSong)) * repeats;
}

int MusicInterface::PickRandomSong() const
{
    const int count = static_cast<int>(mCurrentPlaylist.mEntries.size());
    const bool anotherExists =
        std::any_of(mCurrentPlaylist.mEntries.begin(), mCurrentPlaylist.mEntries.end(),
                    [this](const PlaylistEntry& e) { return e.mSongId != mCurrentSong; });
    // The draw repeats while it hits the current song. With entries 7, 7, 9 and song 7 current,
    // only the last can be chosen; with 7, 7 the first draw stands.
    int index = RandInt(count);
    // Every entry holding the current song would never give another one.
    while (count >= 2 && anotherExists && mCurrentPlaylist.mEntries[static_cast<size_t>(index)].mSongId == mCurrentSong)
        index = RandInt(count);
    return index;
}

int MusicInterface::PickNextSong() const
{
    // With three entries, 0 leads to 1 and 2 wraps to 0. A current song that is not in the list,
    // as after a change of playlist, also leads to 0.
    const int at = FindEntry(mCurrentSong);
    if (at < 0 || at + 1 >= static_cast<int>(mCurrentPlaylist.mEntries.size()))
        return 0;
    return at + 1;
}

void MusicInterface::OnSongFinished()
{
    mSongTimed = false;
    // A playlist with pauses comes through here twice: first to start the silence, then from
    // Update when it is over. A song from a previous playlist gets no pause, so the newly selected
    // list starts at once.
    if (!mPausing && mCurrentPlaylist.mMakePause && FindEntry(mCurrentSong) >= 0) {
        mPausing = true;
        mPauseTimer = kPlaylistPause;
        return;
    }
    mPausing = false;
    if (mCurrentPlaylist.mEntries.empty())
        return;
    StartPlaylistSong(mCurrentPlaylist.mShuffle ? PickRandomSong() : PickNextSong());
}

void MusicInterface::OnSongTimeUp()
{
    // One song without pauses keeps looping; it is only timed again.
    if (!mCurrentPlaylist.mMakePause && mCurrentPlaylist.mEntries.size() < 2) {
        OnSongFinished();
        return;
    }
    // The song loops, so without the stop it would sound on through the pause or under the next
    // song.
    StopMusic(mCurrentSong);
    OnSongFinished();
}

void MusicInterface::FadeOutCurrentSong()
{
    // Clearing this keeps Update from starting the fade again in the next frame. The song stays
    // current, because Update calls OnSongFinished only for the current song once it has gone
    // silent.
    mSongTimed = false;
    FadeOut(mCurrentSong, true, kPlaylistFade);
    mRemainingTime = -1.0;
}

void MusicInterface::AddToPlaylist(int songId)
{
    // Only a loaded song is entered, and it plays once per turn.
    if (GetSong(songId))
        mCurrentPlaylist.mEntries.push_back({songId, 1, 1});
}

int MusicInterface::NewSongId() const
{
    // 2147383647 + 100000 is 2147483647, the largest 32-bit int, so the sum stays in range. Ids
    // already in use are drawn again.
    int id = RandInt(2147383647) + kFirstPlaylistSongId;
    while (mSongs.count(id) != 0)
        id = RandInt(2147383647) + kFirstPlaylistSongId;
    return id;
}

int MusicInterface::AddPlaylistSong(Playlist& playlist, const std::string& resourceId, float minRepeats,
                                    float maxRepeats)
{
    const int id = NewSongId();
    // Loading comes first, so a song that fails to load leaves no entry behind.
    if (!LoadMusicResource(id, resourceId))
        return -1;
    // Counts beyond an int (3e9, infinity) are clamped, not converted into nonsense.
    int minimum = minRepeats > 0.0f ? TruncateToInt(minRepeats) : 0;
    int maximum = maxRepeats > 0.0f ? TruncateToInt(maxRepeats) : 0;
    // Repeats of 0 and 0 become 1 and 1, 3 and 0 become 3 and 3, and 2.7 and 5.9 become 2 and 5. A
    // negative range thus never reaches the draw in StartPlaylistSong.
    if (minimum < 1)
        minimum = 1;
    if (maximum < minimum)
        maximum = minimum;
    playlist.mEntries.push_back({id, minimum, maximum});
    return id;
}

int MusicInterface::AddMusicResourceToPlaylist(const std::string& resourceId)
{
    return AddPlaylistSong(mCurrentPlaylist, resourceId, 0.0f, 0.0f);
}

void MusicInterface::AddPlaylistClip(Playlist& playlist, const std::string& clipName, float x, float y)
{
    // Keywords are tested before songs, so a song resource with such a name cannot be added this
    // way.
    if (IsExactly(clipName, {"InOrder", "inorder", "Inorder"}))
        playlist.mShuffle = false;
    else if (IsExactly(clipName, {"nofade", "NoFade", "Nofade"}))
        playlist.mFade = false;
    else if (StringToLower(clipName) == "makepause")
        playlist.mMakePause = true;
    else
        AddPlaylistSong(playlist, clipName, x, y);
}

void MusicInterface::AddPlaylist(const Playlist& playlist)
{
    // The current playlist is a copy of its own, so replacing an entry here does not change what
    // is playing until it is selected again.
    mPlaylists[playlist.mName] = playlist;
}

void MusicInterface::PlayNextInPlaylist(int songId)
{
    // While a song is being timed the playlist already runs by itself, and the call changes
    // nothing.
    if (mSongTimed || mCurrentPlaylist.mEntries.empty())
        return;
    const int at = FindEntry(songId);
    // A song outside the playlist, such as -1, means a random start, whatever the shuffle setting.
    StartPlaylistSong(at >= 0 ? at : RandInt(static_cast<int>(mCurrentPlaylist.mEntries.size())));
}

void MusicInterface::StopPlaylistSong(bool fade)
{
    if (fade) {
        FadeOutCurrentSong();
        return;
    }
    StopMusic(mCurrentSong);
    // With no current song, the next SelectPlaylist starts its first song at once instead of
    // waiting for a fade out.
    mCurrentSong = -1;
    mSongTimed = false;
}

void MusicInterface::SelectPlaylist(const std::string& name)
{
    auto found = mPlaylists.find(name);
    if (found == mPlaylists.end())
        return;
    // Selecting the playlist that is already running must not restart it.
    if (mCurrentSong != -1 && mCurrentPlaylist.mName == name)
        return;
    // The new list is put in place before the old song has faded, so when Update reports that song
    // finished, the next one is picked from here.
    mCurrentPlaylist = found->second;
    if (mCurrentSong == -1) {
        // A playlist without songs (none loaded, or no audio device) is current but starts nothing.
        if (!mCurrentPlaylist.mEntries.empty())
            StartPlaylistSong(mCurrentPlaylist.mShuffle ? PickRandomSong() : 0);
        return;
    }
    // Nothing new starts yet: the old song first fades to silence, and OnSongFinished then begins
    // the new list.
    FadeOutCurrentSong();
}

} // namespace Mivo
