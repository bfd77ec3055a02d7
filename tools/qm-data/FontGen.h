// Bitmap fonts of the data folder: for every FontSpec a font descriptor and its font image,
// rendered from the built-in pixel font (PixelFont).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/qm-data/DataFolder.h"

namespace Mivo {
namespace DataGen {

struct FontSpec {
    std::string mId;             // resource id, e.g. "FONT_DEFAULT"
    std::string mName;           // e.g. "Default"
    std::string mDescriptorPath; // the Font record's path, e.g. "fonts/Default.txt"
    std::string mImageName;      // the name in the descriptor's layer statement, e.g. "Default"
    std::string mImagePath;      // where the font image goes: the descriptor's folder + "/_" + image name + ".png"
    int mScale = 1;              // pixel-font scale of the glyphs
    uint32_t mColour = 0xFFFFFFFFu; // ARGB of the glyphs (white lets the game colour them)
    Archive mArchive = Archive::Main;
    // Characters of other scripts this font also carries, each drawn as its Latin look-alike.
    std::vector<std::pair<uint32_t, char>> mLookAlikes;
};

// A spec with the paths derived from the name: "fonts/<name>.txt" and "fonts/_<name>.png".
FontSpec MakeFontSpec(const std::string& id, const std::string& name, int scale, uint32_t colour = 0xFFFFFFFFu);

// Writes every font's descriptor and image into the data folder; false (with error) on a clash.
bool WriteFonts(DataFolder& out, const std::vector<FontSpec>& fonts, std::string* error);

} // namespace DataGen
} // namespace Mivo
