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

    // A new named object's slot: the lowest-numbered empty one, which it now holds;
    // -1 (nothing stored) when all are taken.
    static int Insert(BaseObject* object);

    // A loaded object's saved slot; false (nothing stored) when the index is outside
    // 0..255 or the slot already holds an object, which the loader treats as a broken save.
    static bool InsertAt(int index, BaseObject* object);

    // Empties the slot only when it still holds this object.
    static bool ClearSlotIf(int index, const BaseObject* object);
};

} // namespace Mivo
