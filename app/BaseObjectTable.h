// The global table of 256 scene-object slots; an object's index in it is its identity
// (its button id is 1000 plus the index). All slots start empty.
#pragma once

namespace Mivo {

class BaseObject;

class BaseObjectTable {
public:
    static constexpr int kSlotCount = 256;

    // The object in a slot; null for an empty slot and for any index outside 0..255.
    static BaseObject* GetSlot(int index);

    // Stores object (or null) in a slot; indices outside 0..255 are ignored (answers false).
    static bool SetSlot(int index, BaseObject* object);

    // The lowest-numbered empty slot, -1 when all are taken.
    static int FindFreeSlot();

    // Empties the slot only when it still holds this object.
    static bool ClearSlotIf(int index, const BaseObject* object);
};

} // namespace Mivo
