// Painting placeholder pictures and writing them as PNG files with libpng.
#include "tools/qm-data/Images.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "tools/qm-data/PixelFont.h"

namespace Mivo {
namespace DataGen {

namespace {

uint32_t Argb(int a, int r, int g, int b)
{
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

uint32_t Darker(uint32_t argb)
{
    const int r = int((argb >> 16) & 0xFF) / 2;
    const int g = int((argb >> 8) & 0xFF) / 2;
    const int b = int(argb & 0xFF) / 2;
    return Argb(255, r, g, b);
}

// Black or white, whichever stands out more from the colour as the eye sees it: a light green reads its words in
// black, though its plain channel sum would take white.
uint32_t TextColourOn(uint32_t argb)
{
    const auto channel = [argb](int shift) {
        const double c = double((argb >> shift) & 0xFF) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double luminance = 0.2126 * channel(16) + 0.7152 * channel(8) + 0.0722 * channel(0);
    // Contrast with black (luminance + 0.05) / 0.05 against with white 1.05 / (luminance + 0.05).
    return (luminance + 0.05) * (luminance + 0.05) > 0.05 * 1.05 ? Argb(255, 0, 0, 0) : Argb(255, 255, 255, 255);
}

bool Inside(Shape shape, int x, int y, int w, int h)
{
    const double u = (x + 0.5) / w;
    const double v = (y + 0.5) / h;
    switch (shape) {
    case Shape::Ellipse: {
        const double du = u - 0.5;
        const double dv = v - 0.5;
        return du * du + dv * dv <= 0.25;
    }
    case Shape::Diamond:
        return std::fabs(u - 0.5) + std::fabs(v - 0.5) <= 0.5;
    case Shape::Arrow:
        // A pointer with its tip at the top-left corner.
        return u + v <= 1.0 && u <= 2.0 * v + 0.1 && v <= 2.0 * u + 0.1;
    case Shape::Frame:
        return x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
    case Shape::ArrowUp:
        return std::fabs(u - 0.5) <= v * 0.5;
    case Shape::Panel:
    case Shape::Rectangle:
    case Shape::Bar:
    case Shape::SoftHole:
        return true;
    }
    return true;
}

// Where a label's ink may fall and still be read: the shape's fill, off its outline (an arrow's triangle too, its
// words in the ink that stands out from its fill); a frame's open middle, a pixel clear of the frame (its words are
// written in the frame's colour); a pointer's whole picture (its words go on the captions' plate); a panel inside
// its rim.
bool InLabelArea(Shape shape, int x, int y, int w, int h)
{
    if (x < 0 || y < 0 || x >= w || y >= h)
        return false;
    switch (shape) {
    case Shape::Frame:
        return x >= 4 && y >= 4 && x < w - 4 && y < h - 4;
    case Shape::Arrow:
        return true;
    case Shape::Panel:
        return x >= 4 && y >= 4 && x < w - 4 && y < h - 4;
    default:
        return x > 0 && y > 0 && x < w - 1 && y < h - 1 && Inside(shape, x, y, w, h) &&
               Inside(shape, x - 1, y, w, h) && Inside(shape, x + 1, y, w, h) && Inside(shape, x, y - 1, w, h) &&
               Inside(shape, x, y + 1, w, h);
    }
}

// Whether every ink pixel of a line written with its cell's top-left corner at (x, y) falls in the shape's label
// area.
bool LineInside(Shape shape, int w, int h, const std::string& line, int x, int y, int scale)
{
    for (unsigned char c : line) {
        const PixelFont::Rows rows = PixelFont::GetGlyph(c);
        for (int row = 0; row < PixelFont::kCellHeight; ++row)
            for (int col = 0; col < PixelFont::kGlyphWidth; ++col) {
                if (!(rows[size_t(row)] & (1 << (PixelFont::kGlyphWidth - 1 - col))))
                    continue;
                for (int j = 0; j < scale; ++j)
                    for (int i = 0; i < scale; ++i)
                        if (!InLabelArea(shape, x + col * scale + i, y + row * scale + j, w, h))
                            return false;
            }
        x += PixelFont::kAdvance * scale;
    }
    return true;
}

// Whether a line written on the captions' plate, its cell's top-left corner at (x, y), keeps its letters on the
// picture and its plate on the shape (anywhere in an open shape's box: an outline's plate stands in its middle); the
// plate hides the outline under it.
bool PlatedLineInside(Shape shape, int w, int h, const std::string& line, int x, int y, int scale)
{
    if (!LineInside(Shape::Arrow, w, h, line, x, y, scale))
        return false;
    if (shape == Shape::Frame || shape == Shape::Arrow || shape == Shape::ArrowUp)
        return true;
    const int right = x + PixelFont::TextWidth(line, scale) + 2 * scale;
    for (int j = std::max(0, y); j < std::min(h, y + PixelFont::TextHeight(scale)); ++j)
        for (int i = std::max(0, x - 2 * scale); i < std::min(w, right); ++i)
            if (!Inside(shape, i, j, w, h))
                return false;
    return true;
}

void DrawPlatedLine(PixelBuffer& picture, const std::string& line, int x, int y, int scale)
{
    picture.FillRect(x - 2 * scale, y, PixelFont::TextWidth(line, scale) + 4 * scale, PixelFont::TextHeight(scale),
                     kCaptionPlate);
    PixelFont::DrawText(picture, x, y, line, scale, kCaptionInk);
}

// What a report calls a shape.
std::string OutOf(Shape shape)
{
    static const char* const kNames[] = {"rectangle", "ellipse", "diamond", "pointer", "bar",
                                         "frame",     "glow",    "panel",   "arrow"};
    return std::string(" (out of its ") + kNames[int(shape)] + ")";
}

// Splits text into lines of at most maxChars characters, breaking at spaces where it can (a longer word is cut).
std::vector<std::string> Wrap(const std::string& text, int maxChars)
{
    std::vector<std::string> lines;
    if (maxChars < 1)
        return lines;
    std::string rest = text;
    while (int(rest.size()) > maxChars) {
        const size_t space = rest.rfind(' ', size_t(maxChars));
        if (space == std::string::npos || space == 0) {
            lines.push_back(rest.substr(0, size_t(maxChars)));
            rest.erase(0, size_t(maxChars));
        } else {
            lines.push_back(rest.substr(0, space));
            rest.erase(0, space + 1);
        }
    }
    if (!rest.empty())
        lines.push_back(rest);
    return lines;
}

// Characters that fit a width at a scale; the last glyph's spacing column may fall outside.
int CharsIn(int width, int scale) { return (width + scale) / (PixelFont::kAdvance * scale); }


void WriteToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

} // namespace

uint32_t ColourFor(const std::string& text)
{
    // FNV-1a: stable across runs and platforms.
    uint32_t hash = 2166136261u;
    for (unsigned char c : text)
        hash = (hash ^ c) * 16777619u;
    const double hue = (hash % 360u) / 60.0;
    const double s = 0.55 + ((hash >> 9) % 30u) / 100.0;
    const double v = 0.70 + ((hash >> 17) % 25u) / 100.0;
    const int sector = int(hue) % 6;
    const double f = hue - std::floor(hue);
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    double r = v, g = t, b = p;
    switch (sector) {
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    case 5: r = v, g = p, b = q; break;
    default: break;
    }
    return Argb(255, int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5));
}

namespace {

PixelBuffer PaintSoftHole(int width, int height)
{
    PixelBuffer picture(width, height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double du = (x + 0.5) / width - 0.5;
            const double dv = (y + 0.5) / height - 0.5;
            // 0 at the centre, 1 at the rim; smooth, so the hole has no visible edge.
            const double t = std::min(1.0, std::sqrt(du * du + dv * dv) / 0.5);
            const double alpha = t * t * (3.0 - 2.0 * t);
            picture.Set(x, y, Argb(int(std::lround(alpha * 255.0)), 0, 0, 0));
        }
    }
    return picture;
}

} // namespace

namespace {

uint32_t PanelFill(uint32_t argb) { return Darker(Darker(argb)); }

PixelBuffer PaintShape(int width, int height, Shape shape, uint32_t fill)
{
    PixelBuffer picture(width, height, 0);
    const uint32_t edge = Darker(fill);
    const uint32_t inside = shape == Shape::Panel ? PanelFill(fill) : fill;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!Inside(shape, x, y, width, height))
                continue;
            if (shape == Shape::Panel) {
                const bool rim = x < 4 || y < 4 || x >= width - 4 || y >= height - 4;
                picture.Set(x, y, rim ? fill : inside);
                continue;
            }
            const bool border = !Inside(shape, x - 1, y, width, height) || !Inside(shape, x + 1, y, width, height) ||
                                !Inside(shape, x, y - 1, width, height) || !Inside(shape, x, y + 1, width, height) ||
                                x == 0 || y == 0 || x == width - 1 || y == height - 1;
            picture.Set(x, y, border ? edge : inside);
        }
    }
    // An orientation mark in the top-left corner shows whether a picture was turned the right way.
    if (width >= 4 && height >= 4 && Inside(shape, 0, 0, width, height))
        picture.FillRect(0, 0, 2, 2, TextColourOn(inside) == Argb(255, 0, 0, 0) ? Argb(255, 0, 0, 0) : Argb(255, 255, 255, 255));
    return picture;
}

// The words of a label line: an id becomes its short name with spaces between its words.
std::string Words(const std::string& line)
{
    std::string words = ShortName(line);
    std::replace(words.begin(), words.end(), '_', ' ');
    return words;
}

} // namespace

std::string ShortName(const std::string& id)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= id.size()) {
        const size_t end = id.find('_', start);
        parts.push_back(id.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    size_t first = 0;
    size_t last = parts.size();
    if (last - first > 1 && parts[first] == "IMAGE")
        ++first;
    // A location's letter ("A", "G1", or "MF" for F's hall) and its search scene's "HO" name the place, not the
    // thing.
    const auto isPlace = [](const std::string& part) {
        if (part.size() == 2 && part[0] == 'M' && part[1] >= 'A' && part[1] <= 'L')
            return true;
        return !part.empty() && part.size() <= 2 && std::isupper(static_cast<unsigned char>(part[0])) &&
               (part.size() == 1 || std::isdigit(static_cast<unsigned char>(part[1])));
    };
    if (last - first > 1 && isPlace(parts[first]))
        ++first;
    if (last - first > 1 && parts[first] == "HO")
        ++first;
    while (last - first > 1 && (parts[last - 1] == "ICON" || parts[last - 1] == "TEX" || parts[last - 1] == "OVER"))
        --last;
    std::string name;
    for (size_t i = first; i < last; ++i)
        name += (i == first ? "" : "_") + parts[i];
    return name;
}

bool WordsWhole(const std::string& text, int width, int scale)
{
    for (size_t at = 0; at <= text.size();) {
        const size_t end = std::min(text.find(' ', at), text.size());
        if (PixelFont::TextWidth(text.substr(at, end - at), scale) > width)
            return false;
        at = end + 1;
    }
    return true;
}

std::vector<std::string> CaptionLines(const std::string& text, int maxWidth, int scale)
{
    return Wrap(text, CharsIn(maxWidth, scale));
}

int CaptionScale(const std::string& text, int maxWidth, int maxHeight)
{
    // Scale 2 only where no word has to be cut.
    const bool fits = int(CaptionLines(text, maxWidth, 2).size()) * PixelFont::TextHeight(2) <= maxHeight;
    return fits && WordsWhole(text, maxWidth, 2) ? 2 : 1;
}

namespace {

struct Box {
    int mX;
    int mY;
    int mWidth;
    int mHeight;
};

int ScaleOf(const Caption& caption, int pictureHeight)
{
    return caption.mScale > 0 ? caption.mScale
                              : CaptionScale(caption.mText, caption.mMaxWidth, pictureHeight - caption.mY);
}

// Each line of a caption with the top-left corner of its cell; its plate reaches 2 font pixels beyond it aside.
std::vector<std::pair<std::string, Box>> CaptionLayout(const Caption& caption, int pictureHeight)
{
    const int scale = ScaleOf(caption, pictureHeight);
    std::vector<std::pair<std::string, Box>> layout;
    int y = caption.mY;
    for (const std::string& line : CaptionLines(caption.mText, caption.mMaxWidth, scale)) {
        const int width = PixelFont::TextWidth(line, scale);
        layout.push_back({line, {caption.mX - width / 2, y, width, PixelFont::TextHeight(scale)}});
        y += PixelFont::TextHeight(scale);
    }
    return layout;
}

bool CaptionInside(Shape shape, int width, int height, const Caption& caption)
{
    const int scale = ScaleOf(caption, height);
    for (const auto& [line, box] : CaptionLayout(caption, height))
        if (!PlatedLineInside(shape, width, height, line, box.mX, box.mY, scale))
            return false;
    return true;
}

} // namespace

void DrawCaption(PixelBuffer& picture, const Caption& caption)
{
    const int scale = ScaleOf(caption, picture.mHeight);
    // Even the small letters do not hold a word: it is cut where the line wraps.
    if (!WordsWhole(caption.mText, caption.mMaxWidth, 1))
        CutLabels().push_back(caption.mText + " on " + std::to_string(picture.mWidth) + " x " +
                              std::to_string(picture.mHeight));
    for (const auto& [line, box] : CaptionLayout(caption, picture.mHeight))
        DrawPlatedLine(picture, line, box.mX, box.mY, scale);
}

PixelBuffer PaintCaptioned(int width, int height, Shape shape, const std::string& colourKey,
                           const std::vector<Caption>& captions)
{
    PixelBuffer picture = PaintShape(width, height, shape, ColourFor(colourKey));
    for (const Caption& caption : captions) {
        if (!CaptionInside(shape, width, height, caption))
            CutLabels().push_back(caption.mText + " on " + std::to_string(width) + " x " + std::to_string(height) +
                                  OutOf(shape));
        DrawCaption(picture, caption);
    }
    return picture;
}

PixelBuffer PaintButton(int width, int height, Shape shape, const std::string& colourKey, const std::string& words)
{
    if (words.empty())
        return PaintShape(width, height, shape, ColourFor(colourKey));
    // Round and pointed shapes keep their words in their middle part; where their lines stand out of its fill
    // there, in narrower lines.
    const bool round = shape == Shape::Ellipse || shape == Shape::Diamond;
    const int middle = round ? width * 3 / 4 : width - 8;
    const int middleScale = CaptionScale(words, middle, round ? height * 3 / 4 : height - 4);
    const int middleLines = int(CaptionLines(words, middle, middleScale).size());
    const Caption inMiddle{words, width / 2,
                           std::max(0, (height - middleLines * PixelFont::TextHeight(middleScale)) / 2), middle};
    if (!round || CaptionInside(shape, width, height, inMiddle))
        return PaintCaptioned(width, height, shape, colourKey, {inMiddle});
    for (int scale = 2; scale >= 1; --scale)
        for (int room = width; room >= 1; --room) {
            if (!WordsWhole(words, room, scale))
                break;
            const int lines = int(CaptionLines(words, room, scale).size());
            const Caption caption{words, width / 2, std::max(0, (height - lines * PixelFont::TextHeight(scale)) / 2),
                                  room, scale};
            if (CaptionInside(shape, width, height, caption))
                return PaintCaptioned(width, height, shape, colourKey, {caption});
        }
    // Held nowhere: reported.
    return PaintCaptioned(width, height, shape, colourKey, {inMiddle});
}

std::vector<std::string>& CutLabels()
{
    static std::vector<std::string> labels;
    return labels;
}

std::vector<std::string> BandLines(int width, int height, const std::string& name)
{
    const int lineHeight = PixelFont::TextHeight(1);
    std::vector<std::string> lines = CaptionLines(name, width, 1);
    const bool whole = WordsWhole(name, width, 1);
    // A line taller than the picture loses its letters' feet.
    if (whole && lineHeight <= height && (lines.size() == 1 || int(lines.size()) * lineHeight <= height / 2))
        return lines;
    CutLabels().push_back(name + " on " + std::to_string(width) + " x " + std::to_string(height));
    // One line: a name too long for it keeps its beginning and its number, which tells twins apart.
    const size_t room = size_t(std::max(1, (width + 1) / PixelFont::kAdvance));
    if (name.size() <= room)
        return {name};
    size_t digits = 0;
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[name.size() - 1 - digits])))
        ++digits;
    digits = std::min(digits, room / 2);
    return {name.substr(0, room - digits) + name.substr(name.size() - digits)};
}

namespace {

// Where PaintPlaceholder writes its lines: each centred, the block in the picture's middle.
int FirstLineTop(int height, size_t lines, int scale)
{
    return std::max(0, (height - int(lines) * PixelFont::TextHeight(scale)) / 2);
}

int LineLeft(int width, const std::string& line, int scale)
{
    return std::max(0, (width - PixelFont::TextWidth(line, scale)) / 2);
}

// Whether the lines, written where PaintPlaceholder writes them, keep every letter on the shape's fill; plated: on
// the captions' plate, which may cover the outline but not stand out of the shape.
bool LinesInside(Shape shape, int width, int height, const std::vector<std::string>& lines, int scale, bool plated)
{
    int y = FirstLineTop(height, lines.size(), scale);
    for (const std::string& line : lines) {
        const int x = LineLeft(width, line, scale);
        if (plated ? !PlatedLineInside(shape, width, height, line, x, y, scale)
                   : !LineInside(shape, width, height, line, x, y, scale))
            return false;
        y += PixelFont::TextHeight(scale);
    }
    return true;
}

struct PlaceholderLayout {
    std::vector<std::string> mLines;
    int mScale = 1;
    // On the captions' plate: the words fit the picture but not its fill off the outline.
    bool mPlated = false;
};

// The largest scale at which every word stays whole and every letter on the shape's fill, the lines as wide as the
// picture lets them; where none holds them, narrower lines (a round or pointed shape is wide only in its middle);
// then the same on the captions' plate (a pointer's words on the plate first). Reported where nothing holds them: scale 1, as wide as the picture.
PlaceholderLayout LayOut(int width, int height, Shape shape, const std::vector<std::string>& label)
{
    std::vector<std::string> texts;
    size_t longest = 0;
    for (const std::string& line : label) {
        texts.push_back(Words(line));
        for (size_t at = 0; at <= texts.back().size();) {
            const size_t end = std::min(texts.back().find(' ', at), texts.back().size());
            longest = std::max(longest, end - at);
            at = end + 1;
        }
    }
    const auto wrap = [&](int chars) {
        std::vector<std::string> wrapped;
        for (const std::string& text : texts) {
            const std::vector<std::string> part = Wrap(text, chars);
            wrapped.insert(wrapped.end(), part.begin(), part.end());
        }
        return wrapped;
    };
    // A pointer's fill is too narrow for its words, which would stand half on whatever lies around it: they go on
    // the captions' plate, read on any background.
    const bool pointed = shape == Shape::Arrow;
    for (const bool plated : {pointed, !pointed})
        for (const bool narrower : {false, true})
            for (int s = 4; s >= 1; --s) {
                const int chars = CharsIn(width, s);
                if (int(longest) > chars)
                    continue;
                for (int c = chars; c >= (narrower ? int(longest) : chars) && c >= 1; --c) {
                    std::vector<std::string> lines = wrap(c);
                    if (LinesInside(shape, width, height, lines, s, plated))
                        return {std::move(lines), s, plated};
                }
            }
    std::string text;
    for (const std::string& line : label)
        text += (text.empty() ? "" : " / ") + line;
    const bool whole = int(longest) <= CharsIn(width, 1);
    CutLabels().push_back(text + " on " + std::to_string(width) + " x " + std::to_string(height) +
                          (whole ? OutOf(shape) : ""));
    return {wrap(CharsIn(width, 1)), 1, false};
}

} // namespace

std::vector<std::string> PlaceholderLines(int width, int height, Shape shape, const std::vector<std::string>& label,
                                          int& scale)
{
    PlaceholderLayout layout = LayOut(width, height, shape, label);
    scale = layout.mScale;
    return std::move(layout.mLines);
}

PixelBuffer PaintPlaceholder(int width, int height, Shape shape, const std::vector<std::string>& label)
{
    if (shape == Shape::SoftHole)
        return PaintSoftHole(width, height);
    const uint32_t fill = ColourFor(label.empty() ? std::string() : label.front());
    PixelBuffer picture = PaintShape(width, height, shape, fill);
    const uint32_t edge = Darker(fill);
    // An outline's open middle shows whatever lies behind it: its words are written in the outline's colour.
    const bool open = shape == Shape::Frame || shape == Shape::Arrow;
    const uint32_t ink = open ? edge : TextColourOn(shape == Shape::Panel ? PanelFill(fill) : fill);
    PlaceholderLayout layout = LayOut(width, height, shape, label);
    std::vector<std::string>& lines = layout.mLines;
    const int scale = layout.mScale;
    const int lineHeight = PixelFont::TextHeight(scale);
    const int room = std::max(1, (height + scale * 2) / lineHeight);
    if (int(lines.size()) > room)
        lines.erase(lines.begin(), lines.end() - room);
    int y = FirstLineTop(height, lines.size(), scale);
    for (const std::string& line : lines) {
        if (layout.mPlated)
            DrawPlatedLine(picture, line, LineLeft(width, line, scale), y, scale);
        else
            PixelFont::DrawText(picture, LineLeft(width, line, scale), y, line, scale, ink);
        y += lineHeight;
    }
    return picture;
}

PixelBuffer PaintLit(int width, int height, Shape shape, const std::vector<std::string>& label, uint32_t lit)
{
    PixelBuffer picture = PaintPlaceholder(width, height, shape, label);
    const uint32_t fill = ColourFor(label.empty() ? std::string() : label.front());
    const uint32_t edge = Darker(fill);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = picture.Get(x, y);
            if (pixel == fill)
                picture.Set(x, y, lit);
            else if (pixel == edge)
                picture.Set(x, y, Darker(lit));
        }
    return picture;
}

PixelBuffer PaintHalo(int width, int height, int left, int top, int boxWidth, int boxHeight, uint32_t argb)
{
    PixelBuffer picture(width, height, 0);
    // The margin the glow fades across: the narrowest between the box and the picture's edges.
    const int margin = std::max(1, std::min({left, top, width - left - boxWidth, height - top - boxHeight}));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double dx = std::max({0.0, left - (x + 0.5), (x + 0.5) - (left + boxWidth)});
            const double dy = std::max({0.0, top - (y + 0.5), (y + 0.5) - (top + boxHeight)});
            if (dx == 0.0 && dy == 0.0)
                continue;
            const double t = std::min(1.0, std::sqrt(dx * dx + dy * dy) / margin);
            const double alpha = (1.0 - t) * (argb >> 24) / 255.0;
            picture.Set(x, y, Argb(int(std::lround(alpha * 255.0)), int((argb >> 16) & 0xFFu), int((argb >> 8) & 0xFFu),
                                   int(argb & 0xFFu)));
        }
    return picture;
}

PixelBuffer PaintShade(int width, int height, Shape shape, uint32_t rgb)
{
    // At most this opaque anywhere, well short of solid: what lies under it always shows.
    constexpr double kDarkest = 0.45;
    PixelBuffer picture(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double du = std::fabs((x + 0.5) / width - 0.5) / 0.5;
            const double dv = std::fabs((y + 0.5) / height - 0.5) / 0.5;
            const double d = shape == Shape::Ellipse   ? std::sqrt(du * du + dv * dv)
                             : shape == Shape::Diamond ? du + dv
                                                       : std::max(du, dv);
            if (d >= 1.0)
                continue;
            const double alpha = kDarkest * (1.0 - d * d);
            picture.Set(x, y, Argb(int(std::lround(alpha * 255.0)), int((rgb >> 16) & 0xFFu), int((rgb >> 8) & 0xFFu),
                                   int(rgb & 0xFFu)));
        }
    return picture;
}

std::vector<uint8_t> EncodePng(const PixelBuffer& picture)
{
    std::vector<uint8_t> out;
    if (picture.mWidth <= 0 || picture.mHeight <= 0)
        return out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return out;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return out;
    }
    // Rows as RGBA bytes, built before the jump buffer so no object lives across it.
    std::vector<png_bytep> rowPointers(size_t(picture.mHeight));
    std::vector<uint8_t> rgba(size_t(picture.mWidth) * size_t(picture.mHeight) * 4);
    for (size_t i = 0; i < picture.mPixels.size(); ++i) {
        const uint32_t p = picture.mPixels[i];
        rgba[i * 4 + 0] = uint8_t(p >> 16);
        rgba[i * 4 + 1] = uint8_t(p >> 8);
        rgba[i * 4 + 2] = uint8_t(p);
        rgba[i * 4 + 3] = uint8_t(p >> 24);
    }
    for (int y = 0; y < picture.mHeight; ++y)
        rowPointers[size_t(y)] = rgba.data() + size_t(y) * size_t(picture.mWidth) * 4;

    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return out;
    }
    png_set_write_fn(png, &out, &WriteToVector, &NoFlush);
    png_set_IHDR(png, info, png_uint_32(picture.mWidth), png_uint_32(picture.mHeight), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace DataGen
} // namespace Mivo
