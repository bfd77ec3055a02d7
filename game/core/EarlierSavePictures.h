// The pictures of a scene read from a save that an earlier build wrote, brought to those today's build shows there:
// placeholders were redrawn under new ids (the old ones stay in the data so that such saves still load) and scene
// files gained clips, but a saved scene keeps the clips and ids of the build that wrote it.
#pragma once

#include "base/MivoVector.h"

#include <map>
#include <memory>
#include <string>

namespace Mivo {

class BaseObject;
class ClipBase;
class Scene;
class TImageExRenderable;

// Whether only saves of earlier builds name the picture: no scene or object of today's build shows it.
bool IsRetiredPicture(const std::string& id);

// The saved scene takes from a copy of the scene's root as the build made it, before the load: the clips of
// pictures it lacks (where their parent clip is there), and at each clip that shows a retired picture, the built
// one's picture there; a saved clip the built scene no longer has gives a retired picture up. A saved clip whose
// picture the built scene shows in a child clip it lacked gives its own up.
// A scene saved by today's build holds every built clip and no retired picture: it is left as it is. The answer
// is how many clips changed.
int AdoptTodaysPictures(const std::shared_ptr<Scene>& saved, const ClipBase& builtRoot);

// The cut and grid of a picture saved when its image had another size, taken again from today's image: the size
// comes from the picture, not from the save. A cut that does not start at the image's corner stays. The answer is
// whether anything changed.
bool FitToTodaysImage(TImageExRenderable& image);
// Every picture of the saved scene fitted so; the answer is how many changed.
int FitToTodaysImages(const ClipBase& savedRoot);

// Where today's build stands each clip of a scene before any play, by its path of names (a name that two
// siblings share is left out: the two cannot be told apart).
using ClipPlaces = std::map<std::string, MivoVector2>;
ClipPlaces BuiltPlaces(const ClipBase& builtRoot);
// The places of the location's clips brought to today's: a clip (a thing's, an item's, an arrow's, a pointer's or
// scenery) saved at a place an earlier build gave it where today's build stands it elsewhere goes to today's
// place; a thing takes with it the pictures beside it that stood at its place then and stand at its place now.
// A clip anywhere else was moved there by play and stays. The answer is how many clips moved.
int AdoptTodaysPlaces(const ClipBase& savedRoot, const ClipPlaces& built, const std::string& location);

// The pictures an object was built with, before the load.
struct sBuiltPictures {
    std::string mHit;
    std::string mPlaced;
    std::string mIcon;
    std::string mScene;
};
sBuiltPictures BuiltPicturesOf(const BaseObject& object);
// The saved object takes the built one's hit picture where it has none or a retired one, and an item each of its
// pictures that is retired, each of the others cut as today's image. The answer is whether anything changed.
bool AdoptTodaysPictures(BaseObject& saved, const sBuiltPictures& built);

} // namespace Mivo
