// The names of a location's scene objects as plain data: the location builds its objects from them, and the data
// generator, which links nothing of the game, writes the scene files' objects from the same rows, so a renamed
// object changes in both at once. Nothing here may include more than the standard library and the item rows.
#pragma once

#include "game/core/ItemRows.h"

#include <cstddef>

namespace Mivo {

// One object: the clip it goes under, its name and its definition.
struct sSceneRow {
    const char* mParent;
    const char* mName;
    const char* mDef;
};

// A numbered family ("HumanDeco%d"): the name and definition are formats taking each number from mFirst to
// mLast.
struct sSceneFamily {
    const char* mParent;
    const char* mName;
    const char* mDef;
    int mFirst;
    int mLast;
};

// The length of the family's names before their number.
constexpr size_t FamilyPrefixLength(const sSceneFamily& family)
{
    size_t length = 0;
    while (family.mName[length] != '\0' && family.mName[length] != '%')
        ++length;
    return length;
}

} // namespace Mivo
