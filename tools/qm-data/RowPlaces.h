// Placeholder places for the rows of a location's rows header (game/locations/Location*Rows.h): each place is
// keyed to its row's place in the header's table, and a table of places must give each row exactly one.
#pragma once

#include <cstddef>

namespace Mivo {
namespace DataGen {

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

} // namespace DataGen
} // namespace Mivo
