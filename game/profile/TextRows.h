// The texts as plain data: a location's (or a part's) texts are spelled once in its texts header
// (LocationXTexts.h), which the game names them from and qm-data writes the localized workbooks from, so a renamed
// or reworded text changes in both at once. Nothing here may include more than the standard library.
#pragma once

#include <cstddef>

namespace Mivo {

// One text: the id the game shows it by and its English words.
struct sTextRow {
    const char* mId;
    const char* mText;
};

} // namespace Mivo
