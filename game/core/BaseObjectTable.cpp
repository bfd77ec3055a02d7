// The object table's storage: plain pointers, used from the main thread only.
#include "game/core/BaseObjectTable.h"

namespace Mivo {

namespace {

// Slots hold plain pointers and own nothing: overwriting or clearing one deletes no object, and an
// object destroyed while still listed leaves a dangling pointer here.
BaseObject* gSlots[BaseObjectTable::kSlotCount] = {};

// As unsigned, -1 becomes 4294967295, so one comparison rejects negatives as well as 256 and up.
bool InRange(int index)
{
    return static_cast<unsigned>(index) < static_cast<unsigned>(BaseObjectTable::kSlotCount);
}

} // namespace

BaseObject* BaseObjectTable::GetSlot(int index)
{
    return InRange(index) ? gSlots[index] : nullptr;
}

bool BaseObjectTable::SetSlot(int index, BaseObject* object)
{
    if (!InRange(index))
        return false;
    // Replaces any occupant, unlike InsertAt.
    gSlots[index] = object;
    return true;
}

int BaseObjectTable::FindFreeSlot()
{
    for (int i = 0; i < kSlotCount; ++i) {
        if (gSlots[i] == nullptr)
            return i;
    }
    return -1;
}

int BaseObjectTable::Insert(BaseObject* object)
{
    const int index = FindFreeSlot();
    // A null object leaves the slot free, so the next call gets the same index.
    if (index >= 0)
        gSlots[index] = object;
    return index;
}

bool BaseObjectTable::InsertAt(int index, BaseObject* object)
{
    // The range test comes first so that a bad index never reads the array.
    if (!InRange(index) || gSlots[index] != nullptr)
        return false;
    gSlots[index] = object;
    return true;
}

bool BaseObjectTable::ClearSlotIf(int index, const BaseObject* object)
{
    // If the slot was reused, the newer object stays. Null matches an empty slot and answers true.
    if (!InRange(index) || gSlots[index] != object)
        return false;
    gSlots[index] = nullptr;
    return true;
}

} // namespace Mivo
