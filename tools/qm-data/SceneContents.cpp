// The pictures and texts of clip contents built in code: flat colours, so that a drawn cell, border or
// corner can be told apart by its pixels.
#include "tools/qm-data/SceneContents.h"

#include <cstdint>
#include <vector>

#include "tools/qm-data/Images.h"
#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/Manifests.h"
#include "tools/qm-data/PixelBuffer.h"
#include "tools/qm-data/Properties.h"

namespace Mivo {
namespace DataGen {

const char* const kSceneContentsManifest = "properties/SceneContents_res.xml";
const char* const kSceneContentsGroup = "SceneContents";
const char* const kSceneContentsTexts = "properties/localized/SceneContents.xml";

namespace {

const char* const kFolder = "images";

// Sheet cells in frame order: red, green, blue, yellow / magenta, cyan, orange, white.
const uint32_t kCellColours[8] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u,
                                  0xFFFF00FFu, 0xFF00FFFFu, 0xFFFF8000u, 0xFFFFFFFFu};
constexpr int kCell = 32;
constexpr int kColumns = 4;
constexpr int kRows = 2;

PixelBuffer Sheet()
{
    PixelBuffer sheet(kCell * kColumns, kCell * kRows);
    for (int frame = 0; frame < kColumns * kRows; ++frame)
        sheet.FillRect((frame % kColumns) * kCell, (frame / kColumns) * kCell, kCell, kCell, kCellColours[frame]);
    return sheet;
}

// Left half and right half in two colours, so that a scroll shows.
PixelBuffer Halves(int size, uint32_t left, uint32_t right)
{
    PixelBuffer picture(size, size, left);
    picture.FillRect(size / 2, 0, size - size / 2, size, right);
    return picture;
}

// Outer quarters of a border in one colour, the middle half (the part a frame stretches) in another.
PixelBuffer Border(int width, int height, uint32_t outer, uint32_t middle)
{
    PixelBuffer picture(width, height, outer);
    picture.FillRect(width / 4, 0, width / 2, height, middle);
    return picture;
}

struct Picture {
    std::vector<std::string> mIds;
    std::string mPath; // below "images/", without extension
    PixelBuffer mPixels;
    ManifestWriter::Attributes mAttributes;
};

std::vector<Picture> Pictures()
{
    const ManifestWriter::Attributes grid = {{"cols", "4"}, {"rows", "2"}};
    ManifestWriter::Attributes loop = grid;
    loop.emplace_back("anim", "loop");
    loop.emplace_back("framedelay", "10");
    // Seven cells of a tenth and the last held three tenths: one second in all.
    ManifestWriter::Attributes once = grid;
    once.emplace_back("anim", "once");
    once.emplace_back("framedelay", "10");
    once.emplace_back("enddelay", "30");
    return {
        {{"IMAGE_CONTENT_SHEET"}, "contents/Sheet", Sheet(), loop},
        {{"IMAGE_CONTENT_SHEET_ONCE"}, "contents/SheetOnce", Sheet(), once},
        // A file of its own with power-of-two sides: it can repeat while it scrolls.
        {{"IMAGE_CONTENT_SCROLL"}, "contents/Scroll", Halves(64, 0xFF2040C0u, 0xFFE0C020u), {}},
        {{"IMAGE_CONTENT_FRAME_BORDER"}, "contents/FrameBorder", Border(32, 8, 0xFF808080u, 0xFF40C040u), {}},
        {{"IMAGE_CONTENT_FRAME_CORNER"}, "contents/FrameCorner", PixelBuffer(16, 16, 0xFFFF4040u), {}},
        {{"IMAGE_CONTENT_FADER"}, "contents/Fader", PixelBuffer(64, 64, 0xFFFFFFFFu), {}},
        // A glow: no words.
        {{"IMAGE_CONTENT_FADER_GLOW"}, "contents/FaderGlow",
         PaintBoardPicture({"SceneContents"}, "IMAGE_CONTENT_FADER_GLOW", 96, 96, Shape::Ellipse, ""), {}},
    };
}

// Texts with the escapes a text content undoes: a line break, a backslash and double spaces.
const PropertyRows kTexts = {
    {"CONTENT_TEXT_THREE_LINES", "First line\\nSecond line\\nThird line"},
    {"CONTENT_TEXT_BACKSLASH", "Saved in C:\\\\Quillmere"},
    {"CONTENT_TEXT_SPACES", "Two  spaces  apart"},
};

} // namespace

bool AddSceneContents(DataFolder& out, std::string* error)
{
    ManifestWriter manifest;
    manifest.BeginSection(kSceneContentsGroup, kFolder);
    for (const Picture& picture : Pictures()) {
        const std::string path = std::string(kFolder) + "/" + picture.mPath;
        for (const std::string& id : picture.mIds)
            manifest.Add("Image", id, path, picture.mAttributes);
        if (!out.Add(Archive::Main, path + ".png", EncodePng(picture.mPixels)))
            return Fail(error, out.GetError());
    }
    if (!manifest.GetError().empty())
        return Fail(error, manifest.GetError());
    if (!out.AddText(Archive::Main, kSceneContentsManifest, manifest.Xml()) ||
        !out.AddText(Archive::Localized, kSceneContentsTexts, WorkbookXml("SceneContents", kTexts)))
        return Fail(error, out.GetError());
    return true;
}

} // namespace DataGen
} // namespace Mivo
