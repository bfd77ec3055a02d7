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

// Black on light colours, white on dark ones.
uint32_t TextColourOn(uint32_t argb)
{
    const int r = int((argb >> 16) & 0xFF);
    const int g = int((argb >> 8) & 0xFF);
    const int b = int(argb & 0xFF);
    return (r * 299 + g * 587 + b * 114) / 1000 > 140 ? Argb(255, 0, 0, 0) : Argb(255, 255, 255, 255);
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

std::vector<std::string> CaptionLines(const std::string& text, int maxWidth, int scale)
{
    return Wrap(text, CharsIn(maxWidth, scale));
}

int CaptionScale(const std::string& text, int maxWidth, int maxHeight)
{
    // Scale 2 only where no word has to be cut.
    bool fits = int(CaptionLines(text, maxWidth, 2).size()) * PixelFont::TextHeight(2) <= maxHeight;
    size_t at = 0;
    while (fits && at <= text.size()) {
        const size_t end = std::min(text.find(' ', at), text.size());
        fits = PixelFont::TextWidth(text.substr(at, end - at), 2) <= maxWidth;
        at = end + 1;
    }
    return fits ? 2 : 1;
}

void DrawCaption(PixelBuffer& picture, const Caption& caption)
{
    const int scale = CaptionScale(caption.mText, caption.mMaxWidth, picture.mHeight - caption.mY);
    const int lineHeight = PixelFont::TextHeight(scale);
    // Even the small letters do not hold a word: it is cut where the line wraps.
    for (size_t at = 0; at <= caption.mText.size();) {
        const size_t end = std::min(caption.mText.find(' ', at), caption.mText.size());
        if (PixelFont::TextWidth(caption.mText.substr(at, end - at), 1) > caption.mMaxWidth) {
            CutLabels().push_back(caption.mText + " on " + std::to_string(picture.mWidth) + " x " +
                                  std::to_string(picture.mHeight));
            break;
        }
        at = end + 1;
    }
    int y = caption.mY;
    for (const std::string& line : CaptionLines(caption.mText, caption.mMaxWidth, scale)) {
        const int width = PixelFont::TextWidth(line, scale);
        const int x = caption.mX - width / 2;
        picture.FillRect(x - 2 * scale, y, width + 4 * scale, lineHeight, kCaptionPlate);
        PixelFont::DrawText(picture, x, y, line, scale, kCaptionInk);
        y += lineHeight;
    }
}

PixelBuffer PaintCaptioned(int width, int height, Shape shape, const std::string& colourKey,
                           const std::vector<Caption>& captions)
{
    PixelBuffer picture = PaintShape(width, height, shape, ColourFor(colourKey));
    for (const Caption& caption : captions)
        DrawCaption(picture, caption);
    return picture;
}

PixelBuffer PaintButton(int width, int height, Shape shape, const std::string& colourKey, const std::string& words)
{
    if (words.empty())
        return PaintShape(width, height, shape, ColourFor(colourKey));
    // Round and pointed shapes keep their words in their middle part.
    const bool round = shape == Shape::Ellipse || shape == Shape::Diamond;
    const int room = round ? width * 3 / 4 : width - 8;
    const int scale = CaptionScale(words, room, round ? height * 3 / 4 : height - 4);
    const int lines = int(CaptionLines(words, room, scale).size());
    const int top = std::max(0, (height - lines * PixelFont::TextHeight(scale)) / 2);
    return PaintCaptioned(width, height, shape, colourKey, {{words, width / 2, top, room}});
}

namespace {

// Whether a block of text this wide and high, centred, stays inside the shape's fill.
bool BlockFits(Shape shape, int width, int height, int blockWidth, int blockHeight)
{
    if (blockWidth > width || blockHeight > height - 2)
        return false;
    const double u = double(blockWidth) / width;
    const double v = double(blockHeight) / height;
    switch (shape) {
    case Shape::Diamond:
    case Shape::ArrowUp:
        return u + v <= 1.0;
    case Shape::Ellipse:
        return u * u + v * v <= 1.0;
    default:
        return true;
    }
}

} // namespace

std::vector<std::string>& CutLabels()
{
    static std::vector<std::string> labels;
    return labels;
}

std::vector<std::string> BandLines(int width, int height, const std::string& name)
{
    const int lineHeight = PixelFont::TextHeight(1);
    std::vector<std::string> lines = CaptionLines(name, width, 1);
    bool whole = true;
    for (size_t at = 0; at <= name.size();) {
        const size_t end = std::min(name.find(' ', at), name.size());
        whole = whole && PixelFont::TextWidth(name.substr(at, end - at), 1) <= width;
        at = end + 1;
    }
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

std::vector<std::string> PlaceholderLines(int width, int height, Shape shape, const std::vector<std::string>& label,
                                          int& scale)
{
    // The largest scale at which the whole label fits inside the shape with every word whole; else scale 1
    // keeping the last lines, which tell neighbouring pictures apart (their ids share their beginnings).
    for (int s = 4; s >= 1; --s) {
        std::vector<std::string> wrapped;
        bool whole = true;
        int widest = 0;
        for (const std::string& text : label) {
            const std::string words = Words(text);
            for (size_t at = 0; at <= words.size();) {
                const size_t end = std::min(words.find(' ', at), words.size());
                whole = whole && PixelFont::TextWidth(words.substr(at, end - at), s) <= width;
                at = end + 1;
            }
            const std::vector<std::string> part = Wrap(words, CharsIn(width, s));
            wrapped.insert(wrapped.end(), part.begin(), part.end());
        }
        for (const std::string& line : wrapped)
            widest = std::max(widest, PixelFont::TextWidth(line, s));
        const int tall = int(wrapped.size()) * PixelFont::TextHeight(s);
        const bool open = shape == Shape::Frame || shape == Shape::Arrow;
        if ((whole && BlockFits(open ? Shape::Rectangle : shape, width, height, widest, tall)) || s == 1) {
            if (!whole) {
                std::string text;
                for (const std::string& line : label)
                    text += (text.empty() ? "" : " / ") + line;
                CutLabels().push_back(text + " on " + std::to_string(width) + " x " + std::to_string(height));
            }
            scale = s;
            return wrapped;
        }
    }
    return {};
}

PixelBuffer PaintPlaceholder(int width, int height, Shape shape, const std::vector<std::string>& label)
{
    if (shape == Shape::SoftHole)
        return PaintSoftHole(width, height);
    const uint32_t fill = ColourFor(label.empty() ? std::string() : label.front());
    PixelBuffer picture = PaintShape(width, height, shape, fill);
    const uint32_t edge = Darker(fill);
    // Open shapes leave the label partly outside the fill: write it in the outline colour.
    const bool open = shape == Shape::Frame || shape == Shape::Arrow || shape == Shape::ArrowUp;
    const uint32_t ink = open ? edge : TextColourOn(shape == Shape::Panel ? PanelFill(fill) : fill);
    int scale = 1;
    std::vector<std::string> lines = PlaceholderLines(width, height, shape, label, scale);
    const int lineHeight = PixelFont::TextHeight(scale);
    const int room = std::max(1, (height + scale * 2) / lineHeight);
    if (int(lines.size()) > room)
        lines.erase(lines.begin(), lines.end() - room);
    int y = std::max(0, (height - int(lines.size()) * lineHeight) / 2);
    for (const std::string& line : lines) {
        const int x = std::max(0, (width - PixelFont::TextWidth(line, scale)) / 2);
        PixelFont::DrawText(picture, x, y, line, scale, ink);
        y += lineHeight;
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
