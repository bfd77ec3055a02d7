// The music's playlist file, a scene file whose root holds one clip per playlist and each of those a clip per
// keyword or song: read here and handed to the music interface as plain lists, so the sound layer needs no scene.
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "sound/MusicInterface.h"

namespace Mivo {

namespace {

std::vector<PlaylistFileList> ReadPlaylistFile(const std::string& fileName)
{
    std::vector<PlaylistFileList> lists;
    std::shared_ptr<Scene> scene = Scene::Create();
    // A file that does not load leaves an empty root: no playlists.
    scene->Load(fileName);
    const std::shared_ptr<ClipBase> root = scene->GetRoot();
    if (!root)
        return lists;
    for (const std::shared_ptr<ClipBase>& list : root->GetChildren()) {
        if (!list)
            continue;
        PlaylistFileList& read = lists.emplace_back();
        read.mName = list->GetName();
        // The repeat range is written as the clip's translation.
        for (const std::shared_ptr<ClipBase>& clip : list->GetChildren())
            if (clip)
                read.mClips.push_back({clip->GetName(), clip->GetTranslation().x, clip->GetTranslation().y});
    }
    return lists;
}

struct PlaylistFileReaderInstaller {
    PlaylistFileReaderInstaller() { MusicInterface::SetPlaylistFileReader(&ReadPlaylistFile); }
};

PlaylistFileReaderInstaller gPlaylistFileReaderInstaller;

} // namespace

} // namespace Mivo
