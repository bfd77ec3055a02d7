// Placeholder pictures: flat shapes in distinct colours labelled with their ids, and PNG encoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/qm-data/PixelBuffer.h"

namespace Mivo {
namespace DataGen {

// SoftHole: black, clear at the centre and turning opaque towards the rim and beyond (no label), the
// highlight's hole. Panel: an opaque dialog with a thick rim, so nothing behind it shows through.
// ArrowUp: a triangle pointing up (the code turns it to the other directions).
enum class Shape { Rectangle, Ellipse, Diamond, Arrow, Bar, Frame, SoftHole, Panel, ArrowUp };

// The words a player reads on a picture are written in the game's own font (the pixel font at scale 2, or 1 where
// that does not fit) in this ink on a plate of this colour, whatever the picture's colour, so they read on any
// fill and a display test can find them.
constexpr uint32_t kCaptionInk = 0xFFFFF0B4u;
constexpr uint32_t kCaptionPlate = 0xFF1C2028u;

// Words written on a picture: centred on x, their first line's top at y, wrapped at spaces to maxWidth.
struct Caption {
    std::string mText;
    int mX;
    int mY;
    int mMaxWidth;
    // 0: CaptionScale's.
    int mScale = 0;
};

// Whether every word of the text is at most the width at the scale, so no wrap cuts one.
bool WordsWhole(const std::string& text, int width, int scale);
// The lines of a caption at a scale: wrapped at spaces to the width (a longer word is cut).
std::vector<std::string> CaptionLines(const std::string& text, int maxWidth, int scale);
// The scale a caption is written at: 2 where its lines fit the width and height, else 1.
int CaptionScale(const std::string& text, int maxWidth, int maxHeight);
// Writes a caption on its plate into the picture (at its scale, else CaptionScale with no height limit but the
// picture's).
void DrawCaption(PixelBuffer& picture, const Caption& caption);

// A picture a player acts on: the shape in the colour of colourKey and its captions written on it. A caption whose
// plate stands out of the shape's fill, or whose letters out of the picture, is reported in CutLabels().
PixelBuffer PaintCaptioned(int width, int height, Shape shape, const std::string& colourKey,
                           const std::vector<Caption>& captions);
// A button picture: the shape with its words in the middle (none: a plain button whose words the scene writes); a
// round or pointed one in lines as narrow as its fill needs.
PixelBuffer PaintButton(int width, int height, Shape shape, const std::string& colourKey, const std::string& words);

// A short name of a picture's id a player can tell apart from its neighbours': without "IMAGE_", a location's
// letter and "HO", and the "_ICON"/"_TEX"/"_OVER" of its other looks, its words apart ("IMAGE_A_SHEDKEY_ICON":
// "SHEDKEY").
std::string ShortName(const std::string& id);

// A colour of its own for every text: a hue from a hash of the text, fixed saturation and value.
uint32_t ColourFor(const std::string& text);

// Paints a placeholder: the shape in the colour of the first label line, a darker outline, and
// the label lines written over it in the built-in font as short names (wrapped at "_"; where they do not fit,
// their last words are kept, which tell pictures apart).
// Shapes that cover the top-left corner get a 2x2 mark there in the label colour.
PixelBuffer PaintPlaceholder(int width, int height, Shape shape, const std::vector<std::string>& label);
// The lines PaintPlaceholder writes and their scale: the largest at which every word stays whole and the lines stay
// inside the shape (a round or pointed one keeps them off its edges); scale 1 where none does.
std::vector<std::string> PlaceholderLines(int width, int height, Shape shape, const std::vector<std::string>& label,
                                          int& scale);
// The lines of a name on a flat picture's band, at scale 1: one, or more where its words need them and the
// picture's upper half holds them (its middle keeps its colour for whoever looks for it). A name that fits
// neither way keeps its beginning and its number on one line, and is reported in CutLabels().
std::vector<std::string> BandLines(int width, int height, const std::string& name);
// The labels written so far with a word cut (a word wider than its picture even at scale 1), or with letters out of
// their shape's fill, with their sizes.
std::vector<std::string>& CutLabels();

// PaintPlaceholder's picture lit: its fill and outline in the lit colour's, its words where and as they stand, so a
// lit look drawn over the picture keeps them in sight.
PixelBuffer PaintLit(int width, int height, Shape shape, const std::vector<std::string>& label, uint32_t lit);
// A glow around a thing: clear over the box (left, top, width, height) the thing stands in, so its words stay in
// sight, brightest along the box's edge and fading out towards the picture's edges.
PixelBuffer PaintHalo(int width, int height, int left, int top, int boxWidth, int boxHeight, uint32_t argb);
// A soft shade of the colour in the shape (an ellipse or a diamond; a rectangle fills the picture), at most half
// opaque at its middle and clear at its rim: a shadow, or scenery seen against what lies behind it, which the eye
// does not take for a thing to click.
PixelBuffer PaintShade(int width, int height, Shape shape, uint32_t rgb);

// Encodes the picture as an 8-bit RGBA PNG; the bytes depend only on the pixels.
std::vector<uint8_t> EncodePng(const PixelBuffer& picture);

} // namespace DataGen
} // namespace Mivo
