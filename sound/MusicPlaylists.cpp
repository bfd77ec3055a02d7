// The playlist file of the music interface: one list per playlist, each of a clip per keyword or song, read by the
// reader the scene system installs.
#include "sound/MusicInterface.h"

namespace Mivo {

namespace {
// Set during static initialisation; plain zero before any of it runs.
PlaylistFileReader gPlaylistFileReader = nullptr;
}

void MusicInterface::SetPlaylistFileReader(PlaylistFileReader reader)
{
    gPlaylistFileReader = reader;
}

void MusicInterface::LoadPlaylists(const std::string& fileName)
{
    if (gPlaylistFileReader == nullptr)
        return;
    for (const PlaylistFileList& list : gPlaylistFileReader(fileName)) {
        Playlist playlist;
        playlist.mName = list.mName;
        for (const PlaylistFileList::Clip& clip : list.mClips)
            AddPlaylistClip(playlist, clip.mName, clip.mX, clip.mY);
        AddPlaylist(playlist);
    }
}

} // namespace Mivo
