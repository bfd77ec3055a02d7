// The playlist file of the music interface: a scene file whose root holds one clip per playlist,
// and each of those a clip per keyword or song.
#include "sound/MusicInterface.h"

#include "scene/Clip.h"
#include "scene/Scene.h"

namespace Mivo {

void MusicInterface::LoadPlaylists(const std::string& fileName)
{
    std::shared_ptr<Scene> scene = Scene::Create();
    // A file that does not load leaves an empty root: no playlists.
    scene->Load(fileName);
    const std::shared_ptr<ClipBase> root = scene->GetRoot();
    if (!root)
        return;
    for (const std::shared_ptr<ClipBase>& list : root->GetChildren()) {
        if (!list)
            continue;
        Playlist playlist;
        playlist.mName = list->GetName();
        // The repeat range is written as the clip's translation.
        for (const std::shared_ptr<ClipBase>& clip : list->GetChildren())
            if (clip)
                AddPlaylistClip(playlist, clip->GetName(), clip->GetTranslation().x, clip->GetTranslation().y);
        AddPlaylist(playlist);
    }
}

} // namespace Mivo
