// Handle lookup through the object table.
#include "game/core/BaseObjectHandle.h"

#include "game/core/BaseObjectTable.h"

namespace Mivo {

BaseObject* BaseObjectHandle::GetObjectAt(int32_t index)
{
    // Compared unsigned, so every negative index is out of range too.
    if (static_cast<uint32_t>(index) > 255u)
        return nullptr;
    return BaseObjectTable::GetSlot(index);
}

} // namespace Mivo
