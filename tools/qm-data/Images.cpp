// Painting placeholder pictures and writing them as PNG files with libpng.
#include "tools/qm-data/Images.h"

#include <png.h>

#include <algorithm>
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
    case Shape::Rectangle:
    case Shape::Bar:
    case Shape::SoftHole:
        return true;
    }
    return true;
}

// Splits a label into lines no wider than the width, breaking after "_" where it can.
std::vector<std::string> Wrap(const std::string& text, int maxChars)
{
    std::vector<std::string> lines;
    if (maxChars < 1)
        return lines;
    std::string rest = text;
    while (int(rest.size()) > maxChars) {
        size_t cut = rest.rfind('_', size_t(maxChars - 1));
        cut = cut == std::string::npos || cut == 0 ? size_t(maxChars) : cut + 1;
        lines.push_back(rest.substr(0, cut));
        rest.erase(0, cut);
    }
    if (!rest.empty())
        lines.push_back(rest);
    return lines;
}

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

PixelBuffer PaintPlaceholder(int width, int height, Shape shape, const std::vector<std::string>& label)
{
    if (shape == Shape::SoftHole)
        return PaintSoftHole(width, height);
    PixelBuffer picture(width, height, 0);
    const uint32_t fill = ColourFor(label.empty() ? std::string() : label.front());
    const uint32_t edge = Darker(fill);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!Inside(shape, x, y, width, height))
                continue;
            const bool border = !Inside(shape, x - 1, y, width, height) || !Inside(shape, x + 1, y, width, height) ||
                                !Inside(shape, x, y - 1, width, height) || !Inside(shape, x, y + 1, width, height) ||
                                x == 0 || y == 0 || x == width - 1 || y == height - 1;
            picture.Set(x, y, border ? edge : fill);
        }
    }

    // An orientation mark in the top-left corner shows whether a picture was turned the right way.
    if (width >= 4 && height >= 4 && Inside(shape, 0, 0, width, height))
        picture.FillRect(0, 0, 2, 2, TextColourOn(fill) == Argb(255, 0, 0, 0) ? Argb(255, 0, 0, 0) : Argb(255, 255, 255, 255));

    // The largest scale at which the whole label fits, else scale 1 clipped.
    // Open shapes leave the label partly outside the fill: write it in the outline colour.
    const bool open = shape == Shape::Frame || shape == Shape::Arrow;
    const uint32_t ink = open ? edge : TextColourOn(fill);
    std::vector<std::string> lines;
    int scale = 1;
    for (int s = 4; s >= 1; --s) {
        const int maxChars = (width - 2 + s) / (PixelFont::kAdvance * s);
        std::vector<std::string> wrapped;
        for (const std::string& text : label) {
            const std::vector<std::string> part = Wrap(text, maxChars);
            wrapped.insert(wrapped.end(), part.begin(), part.end());
        }
        if (int(wrapped.size()) * PixelFont::TextHeight(s) <= height - 2 || s == 1) {
            lines = wrapped;
            scale = s;
            break;
        }
    }
    const int lineHeight = PixelFont::TextHeight(scale);
    int y = std::max(0, (height - int(lines.size()) * lineHeight) / 2);
    for (const std::string& line : lines) {
        if (y + lineHeight > height + scale * 2)
            break;
        const int x = std::max(1, (width - PixelFont::TextWidth(line, scale)) / 2);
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
