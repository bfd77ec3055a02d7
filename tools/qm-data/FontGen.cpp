// Bitmap font writer: lays the built-in pixel font out on a glyph page (PNG) and writes the font
// descriptor ("Define CharList", ..., "CreateLayer ... Main;") that the game's font reader takes.
#include "tools/qm-data/FontGen.h"

#include "base/TextUtils.h"
#include "base/Utils.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/PixelFont.h"

#include <sstream>

namespace Mivo {
namespace DataGen {

namespace {

// Transparent pixels around every glyph, so filtered drawing never picks up a neighbour.
const int kPadding = 2;
const int kColumns = 16;

// The edit field's command characters (copy, paste, cut, undo) reach it only when the font has a
// glyph for them; they get an empty one.
const uint32_t kControlChars[] = {3, 22, 24, 26};

// Typographic characters common in game texts, drawn like their plain look-alikes.
struct LookAlike {
    uint32_t mChar;
    uint32_t mDrawnAs; // 0: drawn from mRows instead
};
const LookAlike kExtraChars[] = {
    {0x2013, '-'}, {0x2014, '-'}, {0x2018, '\''}, {0x2019, '\''}, {0x201C, '"'}, {0x201D, '"'}, {0x2026, 0},
};

// Latin Extended-A (U+0100 onwards) drawn as its base letters, so names in the languages of Central Europe
// can be typed and shown.
const uint32_t kLatinExtendedAFirst = 0x100;
const char kLatinExtendedABase[] = "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRr"
                                   "SsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

struct GlyphCell {
    uint32_t mChar = 0;
    int mX = 0, mY = 0, mWidth = 0, mHeight = 0;
    int mAdvance = 0;
};

void DrawRows(PixelBuffer& page, int x, int y, const PixelFont::Rows& rows, int scale, uint32_t argb)
{
    for (int row = 0; row < PixelFont::kCellHeight; ++row)
        for (int col = 0; col < PixelFont::kGlyphWidth; ++col)
            if (rows[row] & (1 << (PixelFont::kGlyphWidth - 1 - col)))
                page.FillRect(x + col * scale, y + row * scale, scale, scale, argb);
}

PixelFont::Rows EllipsisRows()
{
    PixelFont::Rows rows{};
    rows[PixelFont::kAscent - 1] = 0x15; // three dots on the baseline row
    return rows;
}

// The printed characters in descriptor order: ASCII, Latin-1, then the look-alikes.
std::vector<uint32_t> PrintedChars(const FontSpec& spec)
{
    std::vector<uint32_t> chars;
    for (uint32_t ch = 32; ch <= 255; ++ch) {
        if (PixelFont::HasGlyph(ch))
            chars.push_back(ch);
    }
    for (const LookAlike& extra : kExtraChars)
        chars.push_back(extra.mChar);
    for (uint32_t ch = kLatinExtendedAFirst; ch < kLatinExtendedAFirst + sizeof(kLatinExtendedABase) - 1; ++ch)
        chars.push_back(ch);
    for (const auto& lookAlike : spec.mLookAlikes)
        chars.push_back(lookAlike.first);
    return chars;
}

void DrawChar(PixelBuffer& page, int x, int y, uint32_t ch, int scale, uint32_t argb, const FontSpec& spec)
{
    for (const auto& lookAlike : spec.mLookAlikes)
        if (lookAlike.first == ch) {
            PixelFont::DrawGlyph(page, x, y, static_cast<unsigned char>(lookAlike.second), scale, argb);
            return;
        }
    for (const LookAlike& extra : kExtraChars) {
        if (extra.mChar != ch)
            continue;
        if (extra.mDrawnAs != 0)
            PixelFont::DrawGlyph(page, x, y, extra.mDrawnAs, scale, argb);
        else
            DrawRows(page, x, y, EllipsisRows(), scale, argb);
        return;
    }
    if (ch >= kLatinExtendedAFirst && ch < kLatinExtendedAFirst + sizeof(kLatinExtendedABase) - 1) {
        PixelFont::DrawGlyph(page, x, y, static_cast<unsigned char>(kLatinExtendedABase[ch - kLatinExtendedAFirst]),
                             scale, argb);
        return;
    }
    PixelFont::DrawGlyph(page, x, y, ch, scale, argb);
}

// The item of a character list: the character between apostrophes, or between double quotes for an
// apostrophe (the reader takes either).
std::string Item(uint32_t ch)
{
    return ch == '\'' ? "\"'\"" : "'" + WStringToUTF8(std::wstring(1, wchar_t(ch))) + "'";
}

std::string Descriptor(const FontSpec& spec, const std::vector<GlyphCell>& cells)
{
    const int scale = spec.mScale;
    std::ostringstream text;
    auto list = [&](const char* keyword, auto item) {
        text << keyword << "\n(";
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i != 0)
                text << (i % kColumns == 0 ? ",\n " : ", ");
            item(cells[i]);
        }
        text << ")\n";
    };
    text << "\xEF\xBB\xBF";
    list("Define CharList", [&](const GlyphCell& c) { text << Item(c.mChar); });
    list("Define WidthList", [&](const GlyphCell& c) { text << c.mAdvance; });
    list("Define RectList",
         [&](const GlyphCell& c) { text << "(" << c.mX << ", " << c.mY << ", " << c.mWidth << ", " << c.mHeight << ")"; });
    list("Define OffsetList", [&](const GlyphCell&) { text << "(0, 0)"; });
    text << "\nCreateLayer               Main;\n"
         << "'" << spec.mImageName << "'\n"
         << "LayerSetAscent Main " << PixelFont::kAscent * scale << ";\n"
         << "LayerSetAscentPadding Main 0;\n"
         << "LineSpacingOffset Main " << scale << ";\n"
         << "LayerSetPointSize Main " << PixelFont::kCellHeight * scale << ";\n";
    return text.str();
}

std::string FolderOf(const std::string& path)
{
    const size_t sep = path.find_last_of("/\\");
    return sep == std::string::npos ? std::string() : path.substr(0, sep);
}

bool WriteFont(DataFolder& out, const FontSpec& spec, std::string* error)
{
    if (spec.mScale < 1 || spec.mScale > 8)
        return Fail(error, "Font " + spec.mId + ": scale out of range");
    if (spec.mImageName.empty() || spec.mImageName.find_first_of("'\r\n") != std::string::npos)
        return Fail(error, "Font " + spec.mId + ": bad image name");
    // The game finds the page as "_" + image name in the descriptor's folder.
    const std::string folder = FolderOf(spec.mDescriptorPath);
    const std::string expected = (folder.empty() ? "" : folder + "/") + "_" + spec.mImageName + ".png";
    if (spec.mImagePath != expected)
        return Fail(error, "Font " + spec.mId + ": image must be " + expected);

    const int scale = spec.mScale;
    const int cellWidth = PixelFont::kGlyphWidth * scale;
    const int cellHeight = PixelFont::kCellHeight * scale;
    const std::vector<uint32_t> printed = PrintedChars(spec);
    const int rows = int((printed.size() + kColumns - 1) / kColumns);
    PixelBuffer page(NextPowerOf2(kPadding + kColumns * (cellWidth + kPadding)),
                     NextPowerOf2(kPadding + rows * (cellHeight + kPadding)), 0);

    std::vector<GlyphCell> cells;
    for (uint32_t ch : kControlChars) {
        GlyphCell cell;
        cell.mChar = ch;
        cells.push_back(cell);
    }
    for (size_t i = 0; i < printed.size(); ++i) {
        GlyphCell cell;
        cell.mChar = printed[i];
        cell.mX = kPadding + int(i % kColumns) * (cellWidth + kPadding);
        cell.mY = kPadding + int(i / kColumns) * (cellHeight + kPadding);
        cell.mWidth = cellWidth;
        cell.mHeight = cellHeight;
        cell.mAdvance = PixelFont::kAdvance * scale;
        DrawChar(page, cell.mX, cell.mY, cell.mChar, scale, spec.mColour, spec);
        cells.push_back(cell);
    }

    if (!out.AddText(spec.mArchive, spec.mDescriptorPath, Descriptor(spec, cells)) ||
        !out.Add(spec.mArchive, spec.mImagePath, EncodePng(page)))
        return Fail(error, out.GetError());
    return true;
}

} // namespace

FontSpec MakeFontSpec(const std::string& id, const std::string& name, int scale, uint32_t colour)
{
    FontSpec spec;
    spec.mId = id;
    spec.mName = name;
    spec.mDescriptorPath = "fonts/" + name + ".txt";
    spec.mImageName = name;
    spec.mImagePath = "fonts/_" + name + ".png";
    spec.mScale = scale;
    spec.mColour = colour;
    return spec;
}

bool WriteFonts(DataFolder& out, const std::vector<FontSpec>& fonts, std::string* error)
{
    for (const FontSpec& spec : fonts) {
        if (!WriteFont(out, spec, error))
            return false;
    }
    return true;
}

} // namespace DataGen
} // namespace Mivo
