// Placeholder places for the rows of a location's rows header (game/locations/Location*Rows.h): each place is
// keyed to its row's place in the header's table, and a table of places must give each row exactly one.
#pragma once

#include "game/locations/SceneRows.h"

#include <cstddef>
#include <cstdio>
#include <string>

namespace Mivo {
namespace DataGen {

// A row's placeholder: its clip's centre and size, and the text its definition hints with (none: null).
struct sRowPlace {
    int mRow;
    int mX;
    int mY;
    int mWidth;
    int mHeight;
    const char* mHint = nullptr;
};

template <class Place, size_t N>
constexpr bool PlacesEachRow(const Place (&places)[N], int rows)
{
    for (int row = 0; row < rows; ++row) {
        int found = 0;
        for (const Place& place : places)
            found += place.mRow == row ? 1 : 0;
        if (found != 1)
            return false;
    }
    return static_cast<int>(N) == rows;
}

// A member of a numbered family: its name and its definition's.
inline std::string FamilyName(const sSceneFamily& family, int number)
{
    char text[96];
    std::snprintf(text, sizeof text, family.mName, number);
    return text;
}

inline std::string FamilyDef(const sSceneFamily& family, int number)
{
    char text[96];
    std::snprintf(text, sizeof text, family.mDef, number);
    return text;
}

} // namespace DataGen
} // namespace Mivo
