// PixelFont: the small built-in bitmap font of the data generator. 5x7 glyphs for printable
// ASCII, Latin-1 letters composed from a base letter and a drawn diacritic, a box for the rest.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/qm-data/PixelBuffer.h"

namespace Mivo {
namespace DataGen {

class PixelFont {
public:
    // A glyph cell: 5 columns of ink plus one column of spacing; 11 rows, of which rows 0-1 hold
    // accents over capitals, rows 2-8 the letter (row 8 is the baseline row) and rows 9-10 a cedilla.
    static constexpr int kGlyphWidth = 5;
    static constexpr int kAdvance = 6;
    static constexpr int kCellHeight = 11;
    static constexpr int kLetterTop = 2;
    static constexpr int kAscent = 9; // rows from the cell top down to just below the baseline row

    // One bit per column (bit 4 = leftmost column) for each row of the cell.
    using Rows = std::array<uint8_t, kCellHeight>;

    // Characters 32-126 and 160-255 have their own glyph; every other code draws as a box.
    static bool HasGlyph(uint32_t ch);
    static Rows GetGlyph(uint32_t ch);

    // Draws one glyph with its cell's top-left corner at (x, y), each font pixel as a
    // scale x scale square. Only ink pixels are written.
    static void DrawGlyph(PixelBuffer& target, int x, int y, uint32_t ch, int scale, uint32_t argb);
    // Draws a line of Latin-1 text (one byte per character), advancing kAdvance * scale per glyph.
    // Every line is kept in WrittenLines(), so the generator can tell whether each word on a picture was judged.
    static void DrawText(PixelBuffer& target, int x, int y, const std::string& text, int scale, uint32_t argb);
    // The lines DrawText wrote so far, in order.
    static std::vector<std::string>& WrittenLines();
    static int TextWidth(const std::string& text, int scale);
    static int TextHeight(int scale) { return kCellHeight * scale; }
};

} // namespace DataGen
} // namespace Mivo
