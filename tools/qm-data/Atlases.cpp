// Packing atlas pages and writing their description files.
#include "tools/qm-data/Atlases.h"

#include <algorithm>

#include "tools/qm-data/Images.h"

namespace Mivo {
namespace DataGen {

namespace {

// Keeps neighbouring regions apart so filtering never blends one picture into another.
const int kPadding = 2;

// Cuts the folder before the extension, so a dot in a folder's name is never taken for the start
// of the extension. "properties/atlases/Location_A_atlas.xml" gives "Location_A_atlas"; a name
// without slash or dot comes back whole.
std::string BaseName(const std::string& file)
{
    std::string name = file;
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

} // namespace

AtlasBuilder::AtlasBuilder(std::string file, std::string textureFolder, int pageWidth, int pageHeight, bool meta)
    : mFile(std::move(file)), mTextureFolder(std::move(textureFolder)), mPageWidth(pageWidth),
      mPageHeight(pageHeight), mMeta(meta)
{
}

void AtlasBuilder::Add(int page, AtlasEntry entry)
{
    if (page < 1)
        page = 1;
    // Skipped pages are made too and stay empty: adding to page 3 first makes three pages, and
    // each gets its own Atlas element and texture.
    if (int(mPages.size()) < page)
        mPages.resize(size_t(page));
    mPages[size_t(page - 1)].push_back(std::move(entry));
    // The new entry has no place yet, so Write must pack again before it uses the positions.
    mPacked = false;
}

std::string AtlasBuilder::PageTexturePath(int page) const
{
    std::string path = mTextureFolder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += BaseName(mFile);
    // For a file "Set.xml", page 2 ends in "Set1_2" with meta and in "Set2" without.
    if (mMeta)
        path += "1_";
    return path + std::to_string(page);
}

// Fills each page from the top in rows, in the order of adding, without sorting. It starts from
// the corner every time, so packing again after an Add may move entries placed before.
bool AtlasBuilder::Pack(std::string* error)
{
    for (size_t p = 0; p < mPages.size(); ++p) {
        int x = kPadding;
        int y = kPadding;
        int shelf = 0;
        for (AtlasEntry& entry : mPages[p]) {
            const int w = entry.mRotated ? entry.mPicture.mHeight : entry.mPicture.mWidth;
            const int h = entry.mRotated ? entry.mPicture.mWidth : entry.mPicture.mHeight;
            // The row is full: the next one starts below its tallest picture. On a 1024 page a
            // second picture 600 wide would begin at 604 and end past the edge, so it goes back to
            // x = 2.
            if (x + w + kPadding > mPageWidth) {
                x = kPadding;
                y += shelf + kPadding;
                shelf = 0;
            }
            // Still too wide on a fresh row, or too low on the page. Padding counts on both sides,
            // so a 1024 page takes at most 1020 pixels.
            if (x + w + kPadding > mPageWidth || y + h + kPadding > mPageHeight) {
                if (error != nullptr)
                    *error = "atlas page " + PageTexturePath(int(p) + 1) + " is too small for " + entry.mPath;
                return false;
            }
            entry.mX = x;
            entry.mY = y;
            x += w + kPadding;
            shelf = std::max(shelf, h);
        }
    }
    mPacked = true;
    return true;
}

std::string AtlasBuilder::DescriptionXml() const
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    const std::string indent = mMeta ? "  " : "";
    if (mMeta)
        xml += "<MetaAtlas>\n";
    xml += indent + "<AtlasSet>\n";
    for (const std::vector<AtlasEntry>& page : mPages) {
        xml += indent + "  <Atlas width=\"" + std::to_string(mPageWidth) + "\" height=\"" +
               std::to_string(mPageHeight) + "\">\n";
        for (const AtlasEntry& entry : page) {
            // W and H are the upright size even for a rotated entry: 48 x 40 with rot covers 40 x
            // 48 on the page.
            xml += indent + "    <Image path=\"" + entry.mPath + "\" X=\"" + std::to_string(entry.mX) + "\" Y=\"" +
                   std::to_string(entry.mY) + "\" W=\"" + std::to_string(entry.mPicture.mWidth) + "\" H=\"" +
                   std::to_string(entry.mPicture.mHeight) + "\"" + (entry.mRotated ? " rot=\"true\"" : "") + ">\n";
            for (const std::string& id : entry.mIds)
                xml += indent + "      <ID id=\"" + id + "\"/>\n";
            xml += indent + "    </Image>\n";
        }
        xml += indent + "  </Atlas>\n";
    }
    xml += indent + "</AtlasSet>\n";
    if (mMeta)
        xml += "</MetaAtlas>\n";
    return xml;
}

bool AtlasBuilder::Write(DataFolder& out, Archive archive, std::string* error)
{
    if (!mPacked && !Pack(error))
        return false;
    if (!out.AddText(archive, mFile, DescriptionXml())) {
        if (error != nullptr)
            *error = out.GetError();
        return false;
    }
    // Pictures are drawn at the same mX and mY the description has just named, so nothing may
    // repack between the two steps.
    for (size_t p = 0; p < mPages.size(); ++p) {
        PixelBuffer texture(mPageWidth, mPageHeight, 0);
        for (const AtlasEntry& entry : mPages[p])
            texture.Blit(entry.mPicture, entry.mX, entry.mY, entry.mRotated);
        if (!out.Add(archive, PageTexturePath(int(p) + 1) + ".png", EncodePng(texture))) {
            if (error != nullptr)
                *error = out.GetError();
            return false;
        }
    }
    return true;
}

} // namespace DataGen
} // namespace Mivo
