// A scene object's handle: the index of its slot in the object table, -1 for none.
// It owns nothing and carries no generation: a reused slot names the newer object.
#pragma once

#include <cstdint>

namespace Mivo {

class BaseObject;

class BaseObjectHandle {
public:
    BaseObjectHandle() = default;
    // Kept unchanged, even outside 0..255.
    explicit BaseObjectHandle(int32_t index) : mIndex(index) {}

    int32_t GetIndex() const { return mIndex; }
    bool IsEmpty() const { return mIndex == -1; }

    bool operator==(const BaseObjectHandle& other) const { return mIndex == other.mIndex; }
    bool operator!=(const BaseObjectHandle& other) const { return mIndex != other.mIndex; }

    // The object in the slot; null for an empty slot and for every index outside 0..255.
    static BaseObject* GetObjectAt(int32_t index);

    // The object this handle names now.
    BaseObject* GetObject() const { return GetObjectAt(mIndex); }

private:
    int32_t mIndex = -1;
};

} // namespace Mivo
