// ObjectsContainer: the clip content that draws and blocks the objects of one sub-scene of a take-and-use
// location, in the order they were added; the scene adds the objects it places and takes picked ones out.
#pragma once

#include "resources/ExportKeys.h"
#include "scene/ClipContent.h"

#include <memory>
#include <vector>

namespace Mivo {

class BaseObject;

class ObjectsContainer : public TRenderable {
public:
    using ObjectList = std::vector<std::shared_ptr<BaseObject>>;

    TClipContent* Clone() const override { return nullptr; }
    // Each object draws with its own transform; the matrix is not used.
    void Draw(Graphics* g, const MivoTransform2D& m) override;
    virtual void SetBlocked(bool blocked);

    void DrawObjects(Graphics* g);
    // False for an empty pointer; the same object may be added twice.
    bool AddObject(const std::shared_ptr<BaseObject>& object);
    // The first active entry of that object index, removed from the list; empty when there is none.
    std::shared_ptr<BaseObject> TakeObject(int objectIndex);
    void GetObjects(ObjectList& out) const { out = mObjects; }
    const ObjectList& GetObjectList() const { return mObjects; }

private:
    ObjectList mObjects;

    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo

MIVO_EXPORT_KEY(Mivo::ObjectsContainer, "ObjectsContainer")
