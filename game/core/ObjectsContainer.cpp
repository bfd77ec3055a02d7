// ObjectsContainer: drawing, blocking, adding and taking objects, and its saved form.
#include "game/core/ObjectsContainer.h"

#include "game/core/BaseObject.h"
#include "scene/SceneArchive.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/vector.hpp>

#include <algorithm>

namespace Mivo {

void ObjectsContainer::Draw(Graphics* g, const MivoTransform2D&)
{
    DrawObjects(g);
}

void ObjectsContainer::DrawObjects(Graphics* g)
{
    for (const std::shared_ptr<BaseObject>& object : mObjects)
        object->DrawFromContainer(g);
}

void ObjectsContainer::SetBlocked(bool blocked)
{
    for (const std::shared_ptr<BaseObject>& object : mObjects)
        object->SetBlocked(blocked);
}

bool ObjectsContainer::AddObject(const std::shared_ptr<BaseObject>& object)
{
    if (!object)
        return false;
    mObjects.push_back(object);
    return true;
}

std::shared_ptr<BaseObject> ObjectsContainer::TakeObject(int objectIndex)
{
    for (auto it = mObjects.begin(); it != mObjects.end(); ++it) {
        if ((*it)->GetIndex() == objectIndex && (*it)->IsActive()) {
            std::shared_ptr<BaseObject> object = *it;
            mObjects.erase(it);
            return object;
        }
    }
    return nullptr;
}

template <class Archive>
void ObjectsContainer::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::make_nvp("TRenderable", boost::serialization::base_object<TRenderable>(*this));
    try {
        ar& boost::serialization::make_nvp("m_objects", mObjects);
    } catch (...) {
        // A failed load leaves the half-read container behind: it lets go of the objects it already read.
        mObjects.clear();
        throw;
    }
    // A damaged archive may hold empty entries; the list never does.
    if (Archive::is_loading::value)
        mObjects.erase(std::remove(mObjects.begin(), mObjects.end(), nullptr), mObjects.end());
}

MIVO_SCENE_ARCHIVE_INSTANTIATE(ObjectsContainer)

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::ObjectsContainer)
