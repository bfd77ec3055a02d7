// ITakeUseOwner: what the scene loader needs of a take-and-use scene, whose scene files hold inventory
// items and hidden objects; ISceneItem: what it needs of an item that scene makes. The take-and-use scene
// implements both beside ISceneOwner; a scene whose owner is not one gets no items.
#pragma once

#include <memory>
#include <string>

namespace Mivo {

struct ItemDef;

class ISceneItem {
public:
    virtual ~ISceneItem() = default;

    virtual void SetEnabled(bool enabled) = 0;
    // Whether the pointer may hover over the item; applies the button image of its state again.
    virtual void SetHoverState(bool hoverable, int state) = 0;
};

class ITakeUseOwner {
public:
    virtual ~ITakeUseOwner() = default;

    // The item described by the struct variable def of the owner's scene, under the clip at parentPath;
    // empty when the owner has no scene or no such definition.
    virtual std::shared_ptr<ISceneItem> CreateItemFromDef(const char* name, const char* type, const char* def,
                                                          const std::string& parentPath) = 0;
    // Builds the hidden object, places it (recorded) and enters it into the hidden-object list of that
    // name, made when needed.
    virtual void AddHiddenObject(const ItemDef& def, const std::string& parentPath, const std::string& listName,
                                 const std::string& inventoryNameId) = 0;
    // Into the owner's scene, and with recorded also into its current sub-scene.
    virtual void PlaceObjectRecorded(const std::shared_ptr<ISceneItem>& object, bool recorded = true) = 0;
};

} // namespace Mivo
