// The font descriptor language: the glyph record and the reader of the statements ("Define CharList",
// "Define RectList", ..., "CreateLayer ... Main;") that describe a bitmap font.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class UTFReader;

// One glyph: its rectangle in the font image, where that rectangle lands relative to the pen and the
// top of the line, and how far the pen moves.
struct CharData {
    wchar_t mChar = 0;
    int mRectX = 0;
    int mRectY = 0;
    int mRectWidth = 0;
    int mRectHeight = 0;
    int mOffsetX = 0;
    int mOffsetY = 0;
    int mAdvance = 0;
};

// What a descriptor declares, glyphs in the order of its character list.
struct FontDescription {
    std::vector<std::shared_ptr<CharData>> mGlyphs;
    std::string mImageName;
    int mAscent = 0;
    int mAscentPadding = 0;
    int mLineSpacingOffset = 0;
    int mPointSize = 0;
};

// Reads the statements of a descriptor from a reader positioned at its start (the whole file already
// loaded). False at the first line that is no keyword or the first malformed statement; what was read
// until then stays in out.
bool ReadFontDescription(UTFReader& reader, FontDescription& out);

// The exact keyword line of the layer statement: eleven letters, fifteen spaces, "Main;".
extern const wchar_t* const kFontLayerKeyword;

} // namespace Mivo
