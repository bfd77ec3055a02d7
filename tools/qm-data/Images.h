// Placeholder pictures: flat shapes in distinct colours labelled with their ids, and PNG encoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/qm-data/PixelBuffer.h"

namespace Mivo {
namespace DataGen {

// SoftHole: black, clear at the centre and turning opaque towards the rim and beyond (no label), the
// highlight's hole.
enum class Shape { Rectangle, Ellipse, Diamond, Arrow, Bar, Frame, SoftHole };

// A colour of its own for every text: a hue from a hash of the text, fixed saturation and value.
uint32_t ColourFor(const std::string& text);

// Paints a placeholder: the shape in the colour of the first label line, a darker outline, and
// the label lines written over it in the built-in font (wrapped at "_" and clipped to the picture).
// Shapes that cover the top-left corner get a 2x2 mark there in the label colour.
PixelBuffer PaintPlaceholder(int width, int height, Shape shape, const std::vector<std::string>& label);

// Encodes the picture as an 8-bit RGBA PNG; the bytes depend only on the pixels.
std::vector<uint8_t> EncodePng(const PixelBuffer& picture);

} // namespace DataGen
} // namespace Mivo
