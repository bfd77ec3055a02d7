// AtlasBuilder: packs placeholder pictures onto atlas pages and writes the atlas description
// file with its page textures ("<texture folder>/<atlas name><page>.png", or "<set>_<page>" in a
// MetaAtlas).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/PixelBuffer.h"

namespace Mivo {
namespace DataGen {

struct AtlasEntry {
    std::vector<std::string> mIds; // every id shares the one picture
    std::string mPath;             // the manifest records' full path, without extension
    PixelBuffer mPicture;          // upright; turned a quarter on the page when rotated
    bool mRotated = false;
    // Where the packer put it (region on the page; w x h swapped when rotated).
    int mX = 0;
    int mY = 0;
};

class AtlasBuilder {
public:
    // file: the atlas description path, e.g. "properties/atlases/TitleScreen_atlas.xml".
    // meta: write a MetaAtlas with one AtlasSet, whose pages are named "<name>1_<page>".
    AtlasBuilder(std::string file, std::string textureFolder, int pageWidth, int pageHeight, bool meta = false);

    // Adds a picture to a page (numbered from 1; pages are made as needed).
    void Add(int page, AtlasEntry entry);
    // One picture under one id on the first page.
    void Add(const std::string& id, const std::string& path, PixelBuffer picture)
    {
        AtlasEntry entry;
        entry.mIds = {id};
        entry.mPath = path;
        entry.mPicture = std::move(picture);
        Add(1, std::move(entry));
    }
    // Packs the pages in shelves; false when a picture does not fit its page.
    bool Pack(std::string* error);
    // Writes the description and page textures (packs first when not packed yet).
    bool Write(DataFolder& out, Archive archive, std::string* error);

    std::string GetFile() const { return mFile; }
    std::string PageTexturePath(int page) const; // without extension
    const std::vector<std::vector<AtlasEntry>>& GetPages() const { return mPages; }

private:
    std::string DescriptionXml() const;

    std::string mFile;
    std::string mTextureFolder;
    int mPageWidth;
    int mPageHeight;
    bool mMeta;
    bool mPacked = false;
    std::vector<std::vector<AtlasEntry>> mPages;
};

} // namespace DataGen
} // namespace Mivo
