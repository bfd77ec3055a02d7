// The pictures of a scene read from a save that an earlier build wrote, brought to those today's build shows there:
// placeholders were redrawn under new ids (the old ones stay in the data so that such saves still load) and scene
// files gained clips, but a saved scene keeps the clips and ids of the build that wrote it.
#pragma once

#include <memory>
#include <string>

namespace Mivo {

class BaseObject;
class ClipBase;
class Scene;

// Whether only saves of earlier builds name the picture: no scene or object of today's build shows it.
bool IsRetiredPicture(const std::string& id);

// The saved scene takes from a copy of the scene's root as the build made it, before the load: the clips of
// pictures it lacks (where their parent clip is there), and at each clip that shows a retired picture, the built
// one's picture there. A saved clip whose picture the built scene shows in a child clip it lacked gives its own up.
// A scene saved by today's build holds every built clip and no retired picture: it is left as it is. The answer
// is how many clips changed.
int AdoptTodaysPictures(const std::shared_ptr<Scene>& saved, const ClipBase& builtRoot);

// The pictures an object was built with, before the load.
struct sBuiltPictures {
    std::string mHit;
    std::string mPlaced;
    std::string mIcon;
    std::string mScene;
};
sBuiltPictures BuiltPicturesOf(const BaseObject& object);
// The saved object takes the built one's hit picture where it has none or a retired one, and an item each of its
// pictures that is retired. The answer is whether anything changed.
bool AdoptTodaysPictures(BaseObject& saved, const sBuiltPictures& built);

} // namespace Mivo
