// The resource manager's loading and lookup: images from their own files or atlas pages, atlas
// files, transient images, sounds, fonts, music paths and particle systems.
#include "resources/ResourceManager.h"

#include "base/PakInterface.h"
#include "base/TextUtils.h"
#include "base/Utils.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/SimpleFont.h"
#include "resources/LookupMisses.h"
#include "resources/XMLParser.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Mivo {

namespace {

// The whole text must be a decimal integer (optional sign); anything else is refused.
bool StrictDecimal(const char* text, int& out)
{
    if (!text || !*text)
        return false;
    // strtol sets errno on overflow but does not clear it on success, so a stale ERANGE from an
    // earlier call would refuse a good number.
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // Where long is wider than int, 3000000000 converts without ERANGE and is caught by the
    // INT_MAX test. "12px" stops at the p and is refused as well. out is left untouched on each
    // refusal.
    if (end == text || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return false;
    // strtol accepts leading blanks; a strict integer does not.
    if (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        return false;
    out = static_cast<int>(value);
    return true;
}

// The extension with its dot, or an empty string. A dot before the last separator belongs to a
// folder: "v1.2/star" has no extension, "v1.2/star.png" gives ".png".
std::string ExtensionOf(const std::string& path)
{
    size_t dot = path.rfind('.');
    size_t sep = path.find_last_of("/\\");
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return std::string();
    return path.substr(dot);
}

// Callers record their message through Fail first, because the exception carries whatever
// GetErrorText returns at this moment.
[[noreturn]] void ThrowError(ResourceManager& manager)
{
    throw ResourceManagerException(manager.GetErrorText());
}

// One of an atlas entry's numbers, which must be a whole number.
int AtlasNumber(const std::string& path, const char* name, const char* text)
{
    int value = 0;
    if (!StrictDecimal(text, value))
        throw ResourceManagerException(
            StrFormat("Atlas entry %s: %s \"%s\" is not a whole number", path.c_str(), name, text));
    return value;
}

// Whether a picture file stands behind an image path (any of the decoders' extensions, or its alpha
// companion); without a file layer nothing can be told, and the answer is yes.
bool ImageFileExists(const std::string& path)
{
    PakInterface* paks = GetPakInterface();
    if (paks == nullptr)
        return true;
    // The given extension is put aside and each known one is tried on the base: "ui/star.png"
    // probes "ui/star.tga" and "ui/star_.tga", then the next extension. A file with an extension
    // outside the list still counts through the last test, which uses the path as given.
    const std::string extension = ExtensionOf(path);
    const std::string base = path.substr(0, path.size() - extension.size());
    for (const char* known : {".tga", ".jpg", ".png", ".gif"})
        if (paks->FileExists(base + known) || paks->FileExists(base + "_" + known))
            return true;
    return !extension.empty() && paks->FileExists(path);
}

// Set while a record made for a missing file loads: that miss is reported once, already.
thread_local bool tStandInReported = false;

} // namespace

// Never destroyed, so managers released by static destructors can still take it.
CriticalSection& GetImageLoadingLock()
{
    static CriticalSection* lock = new CriticalSection();
    return *lock;
}

// Lock order for image work: the renderer first, then the image-loading lock. Scopes nest
// (LoadImageRes holds one while LoadImage opens another), so both locks must be re-enterable by
// the thread that holds them. Without a renderer just the second lock is taken.
ImageLoadingScope::ImageLoadingScope() : mRenderer(GetAppRenderer())
{
    if (mRenderer)
        mRenderer->Lock();
    GetImageLoadingLock().Enter();
}

// Released in reverse order, on the renderer remembered by the constructor, so Lock and Unlock
// reach the same object even if the application's renderer changes in between.
ImageLoadingScope::~ImageLoadingScope()
{
    GetImageLoadingLock().Leave();
    if (mRenderer)
        mRenderer->Unlock();
}

// ---------------------------------------------------------------- images

ResourceManager::BaseRes* ResourceManager::FindRecord(const ResMap& map, const std::string& id) const
{
    // The lock covers the lookup alone. The map still owns the record, so the returned pointer is
    // good for as long as the entry stays in the map.
    std::lock_guard<std::recursive_mutex> lock(mStateLock);
    auto found = map.find(id);
    return found == map.end() ? nullptr : found->second.get();
}

// Looks the text up as an id first and as a file path second. Nothing is loaded or declared here,
// so null means that the caller has to create a record.
ResourceManager::ImageRes* ResourceManager::FindImageRes(const std::string& id)
{
    if (id.empty())
        return nullptr;
    if (ImageRes* declared = FindDeclaredImage(id))
        return declared;
    // The records' images are set under the image-loading lock.
    ImageLoadingScope imageLock;
    // Taken after the image locks, the same order as in DeleteResourceMap; the opposite order in
    // one place could deadlock the loader thread against the main thread.
    std::lock_guard<std::recursive_mutex> lock(mStateLock);
    // The extension is dropped before the key is made, so "art/star.png" and "art/star" reach the
    // same records.
    auto byPath = mImagesByPath.find(PathCompareKey(RemoveExtension(id)));
    if (byPath == mImagesByPath.end())
        return nullptr;
    // In id order: the first record with an image, else the first record.
    ImageRes* remembered = nullptr;
    for (const auto& entry : byPath->second) {
        if (entry.second->mImage)
            return entry.second;
        if (!remembered)
            remembered = entry.second;
    }
    return remembered;
}

// An empty id accepts the first record of the path; any other id must match exactly, with no
// fall-back to the path's other records. ParseAtlasImage relies on both forms.
ResourceManager::ImageRes* ResourceManager::FindImageResByPath(const std::string& path, const std::string& id)
{
    std::lock_guard<std::recursive_mutex> lock(mStateLock);
    auto byPath = mImagesByPath.find(PathCompareKey(path));
    if (byPath == mImagesByPath.end() || byPath->second.empty())
        return nullptr;
    if (id.empty())
        return byPath->second.begin()->second;
    auto found = byPath->second.find(id);
    return found == byPath->second.end() ? nullptr : found->second;
}

ResourceManager::ImageRes* ResourceManager::FindDeclaredImage(const std::string& id) const
{
    // The cast holds as long as nothing but ImageRes records is put into mImageMap.
    return static_cast<ImageRes*>(FindRecord(mImageMap, id));
}

// Declares a resource that no resource file lists, by building the element such a file would
// contain and passing it to the matching parse method. The path serves as the id too, so callers
// can find the new record under the same text.
void ResourceManager::DeclareFromPath(const std::string& path, bool (ResourceManager::*parse)(XMLElement&))
{
    std::lock_guard<std::recursive_mutex> lock(mStateLock);
    // The group name, default path and id prefix of a declaration in progress would otherwise be
    // applied to this record. They are set aside, and the state lock is held throughout so that no
    // other thread sees them blank.
    std::string savedGroup = std::move(mCurrentGroupName);
    std::string savedPath = std::move(mDefaultPath);
    std::string savedPrefix = std::move(mIdPrefix);
    // A moved-from string has no guaranteed content, so each one is cleared explicitly before the
    // parse reads it.
    mCurrentGroupName.clear();
    mDefaultPath.clear();
    mIdPrefix.clear();

    XMLElement element(false);
    element.SetAttribute("path", path.c_str());
    element.SetAttribute("id", path.c_str());
    (this->*parse)(element);

    // The interrupted declaration continues with its own settings from here.
    mCurrentGroupName = std::move(savedGroup);
    mDefaultPath = std::move(savedPath);
    mIdPrefix = std::move(savedPrefix);
}

void ResourceManager::DeclareImageFromPath(const std::string& path)
{
    DeclareFromPath(path, &ResourceManager::ParseImageResource);
}

ResourceManager::ImageRes* ResourceManager::CreateImageResFromPath(const std::string& path)
{
    // The record made here serves whatever the renderer makes of a missing file.
    const bool missing = !ImageFileExists(path);
    if (missing)
        ReportLookupMiss(eLookupMiss::StandInImage, path);
    // The record's id is the path without its extension. A later request for "art/star.png"
    // therefore misses by id and is found by path in FindImageRes.
    std::string p = RemoveExtension(path);
    DeclareImageFromPath(p);
    ImageRes* record = FindDeclaredImage(p);
    if (!record)
        return nullptr;
    std::shared_ptr<Image> image;
    // Tells LoadImageFile, further down this call on the same thread, that the miss was reported
    // above. The flag is per thread, so a load running on the loader thread still reports its own
    // misses.
    tStandInReported = missing;
    LoadImageRes(image, record, false);
    tStandInReported = false;
    ImageLoadingScope lock;
    return record->mImage ? record : nullptr;
}

// Finds or creates the record, makes sure its image has a current texture, and shares that image.
// out is empty when the id is empty or no image could be made.
void ResourceManager::GetSharedImage(std::shared_ptr<Image>& out, const std::string& id, bool sameFileAlpha)
{
    out.reset();
    if (id.empty())
        return;
    ImageRes* record = FindImageRes(id);
    if (!record) {
        record = CreateImageResFromPath(id);
        if (!record) {
            ReportLookupMiss(eLookupMiss::Image, id);
            return;
        }
    } else {
        // Held across both the test and the load, so another thread cannot load or drop the image
        // between them.
        ImageLoadingScope lock;
        // An image can exist without a usable texture: one placed on an atlas page has none until
        // its first use.
        if (!record->mImage || !record->mImage->IsTextureCurrent()) {
            std::shared_ptr<Image> loaded;
            LoadImageRes(loaded, record, sameFileAlpha);
        }
    }
    ImageLoadingScope lock;
    // Read from the record and not from the load's output, so the image is handed out even when
    // LoadImageRes left its output empty.
    out = record->mImage;
}

std::shared_ptr<Image> ResourceManager::GetSharedImage(const std::string& id, bool sameFileAlpha)
{
    std::shared_ptr<Image> image;
    GetSharedImage(image, id, sameFileAlpha);
    return image;
}

Image* ResourceManager::GetImage(const std::string& id)
{
    if (id.empty())
        return nullptr;
    // The record keeps the image alive.
    return GetSharedImage(id, false).get();
}

// Goes through GetImage, so an undeclared id is tried as a file path before this throws.
// RequireSound, RequireFont and RequireMusic accept declared ids alone.
Image* ResourceManager::RequireImage(const std::string& id)
{
    Image* image = GetImage(id);
    if (!image) {
        Fail(StrFormat("Image resource not found: %s", id.c_str()));
        ThrowError(*this);
    }
    return image;
}

bool ResourceManager::HasImage(const std::string& id) const
{
    // Neither loads nor searches by path. A record made earlier from a path does count, under its
    // path without the extension.
    return FindDeclaredImage(id) != nullptr;
}

void ResourceManager::LoadImageRes(std::shared_ptr<Image>& out, ImageRes* record, bool sameFileAlpha)
{
    out.reset();
    if (!record)
        return;
    ImageLoadingScope lock;
    if (record->mImage && record->mImage->IsTextureCurrent()) {
        // The picture is already usable, for instance because another id of the same atlas entry
        // loaded it, so this record no longer needs its claim on the page.
        record->mAtlasInfo.reset();
        out = record->mImage;
        return;
    }
    if (LoadImage(record, sameFileAlpha))
        out = record->mImage;
}

// Brings the record's image to a usable state from one of three sources: its own file when there
// is no image, the atlas page when a placement waits, or its own file again when the texture was
// lost or the page could not be read. True means that the record has an image, not that a file was
// read.
bool ResourceManager::LoadImage(ImageRes* record, bool sameFileAlpha)
{
    if (!record)
        return false;
    ImageLoadingScope lock;

    if (!record->mImage) {
        // The result is ignored: success is judged below by whether an image exists.
        LoadImageFile(record->mImage, record->mPath, sameFileAlpha);
    } else if (!record->mImage->IsTextureCurrent()) {
        bool loaded = false;
        std::shared_ptr<AtlasInfo> placement = record->mAtlasInfo;
        if (placement && placement->mDesc) {
            AtlasDesc& page = *placement->mDesc;
            // The page holds its texture weakly and the images own it. The first image to load
            // creates the texture, later ones share it, and once the last owner is gone the next
            // load creates it again.
            std::shared_ptr<ImageTexture> texture = page.mTexture.lock();
            if (texture) {
                record->mImage->SetTexture(texture);
                // False when the page's file could not be read earlier. The texture is then a
                // blank page, and this image must still bring its pixels from its own file.
                loaded = page.mLoaded;
            } else {
                Renderer* renderer = GetAppRenderer();
                texture = renderer ? renderer->CreateTexture() : nullptr;
                if (texture) {
                    // A page filled entry by entry from the images' own files waits for all of
                    // them before it is uploaded.
                    texture->SetRequestedVersion(page.mEntryCount);
                    // With three entries the requested version is 3. A page read from its file
                    // contains them all, so its loaded version becomes 3 at once; otherwise an
                    // empty page of the same size is created for the entries to fill.
                    loaded = LoadAtlasTexture(texture, page.mPath, page.mWidth, page.mHeight);
                    if (loaded)
                        texture->SetLoadedVersion(page.mEntryCount);
                    else
                        texture->Create(page.mWidth, page.mHeight);
                    record->mImage->SetTexture(texture);
                    page.mTexture = texture;
                }
                // Remembered for the page's other images, which find the texture alive and skip
                // this branch. It is also set to false when no texture could be created.
                page.mLoaded = loaded;
            }
            // placement is the same object the record holds, so this also ends the record's tie to
            // the page; the coordinates stay readable for the steps below.
            placement->mDesc.reset();
        }
        if (placement) {
            // Set before any fall-back to the image's own file, so that load already knows which
            // rectangle of the page belongs to the picture.
            record->mImage->SetAtlasPlacement(placement->mX, placement->mY, placement->mRotated, placement->mWidth,
                                              placement->mHeight);
            if (loaded)
                record->mImage->FinishLoad(std::string(), record->mPath);
        }
        // A missing page falls back to the image's own file.
        if (!placement || !loaded)
            LoadImageFile(record->mImage, record->mPath, sameFileAlpha);
    }

    if (!record->mImage)
        return false;
    // The placement serves one load. If the texture is lost later, the next call finds no
    // placement and reads the image's own file.
    record->mAtlasInfo.reset();
    record->mImage->mResource = record;
    // Size of one cell of an image strip. The float division keeps fractions: 100 pixels over 8
    // columns give 12.5.
    record->mCellWidth = record->mImage->GetWidth() / static_cast<float>(record->mCols);
    record->mCellHeight = record->mImage->GetHeight() / static_cast<float>(record->mRows);
    return true;
}

// Fills an existing image in place, so pointers already handed out see the new pixels; an empty
// slot gets a new image first. With no image to be had it answers true and leaves the slot empty,
// so callers must test the slot.
bool ResourceManager::LoadImageFile(std::shared_ptr<Image>& slot, const std::string& path, bool sameFileAlpha)
{
    if (!slot) {
        Renderer* renderer = GetAppRenderer();
        if (renderer)
            slot = renderer->CreateImage();
        if (!slot)
            return true;
    }
    // With sameFileAlpha the picture itself is named as the alpha source; otherwise the companion
    // file is.
    std::string alphaPath = sameFileAlpha ? path : AlphaCompanionPath(path);
    const bool loaded = slot->LoadFromFile(path.c_str(), alphaPath.c_str());
    // The image keeps whatever stand-in the renderer made for a file it could not read.
    if (!loaded && !tStandInReported)
        ReportLookupMiss(eLookupMiss::StandInImage, path);
    return loaded;
}

bool ResourceManager::LoadAtlasTexture(const std::shared_ptr<ImageTexture>& texture, const std::string& path, int width,
                                       int height)
{
    return texture && texture->Load(path.c_str(), width, height);
}

// For pictures wanted once. A declared image stays shared with its record, while one found or made
// by path is handed over and the record lets go of it.
void ResourceManager::LoadTransientImage(std::shared_ptr<Image>& out, const std::string& id)
{
    out.reset();
    if (ImageRes* record = FindDeclaredImage(id)) {
        ImageLoadingScope lock;
        if (!record->mImage)
            LoadImageRes(out, record, false);
        out = record->mImage;
        return;
    }

    ImageRes* record = FindImageRes(id);
    if (!record)
        record = CreateImageResFromPath(id);
    if (!record)
        return;
    ImageLoadingScope lock;
    // A record found by its path may not be loaded yet; the caller wants a picture either way.
    if (!record->mImage || !record->mImage->IsTextureCurrent()) {
        std::shared_ptr<Image> loaded;
        LoadImageRes(loaded, record, false);
    }
    // Taken before the record releases its resource; in the other order the picture would be gone
    // before the caller held it.
    out = record->mImage;
    // The caller becomes the only owner; a later request loads the file again.
    record->DeleteResource();
}

void ResourceManager::SetAtlasTexturePath(const std::string& folder)
{
    mAtlasTexturePath = folder;
    // Page paths are built by plain concatenation, so the separator is added here: "atlas" becomes
    // "atlas/". An empty folder stays empty, since a lone "/" would point at the root.
    if (!mAtlasTexturePath.empty())
        mAtlasTexturePath += "/";
}

void ResourceManager::SetAtlasFilePath(const std::string& folder)
{
    mAtlasFilePath = folder;
    if (!mAtlasFilePath.empty())
        mAtlasFilePath += "/";
}

// ---------------------------------------------------------------- atlas files

bool ResourceManager::LoadAtlasFile(const char* name)
{
    if (!name)
        return false;
    std::string file = mAtlasFilePath + name;
    auto parser = std::make_unique<XMLParser>();
    // The name is tried as given, then with ".xml" added. A name that already ends in ".xml", in
    // any case, is not tried a second time.
    if (!parser->OpenFile(file, XMLParser::kBytes, true)) {
        std::string extension = ExtensionOf(file);
        if (!extension.empty() && CompareNoCase(extension.c_str(), ".xml") == 0)
            return false;
        parser = std::make_unique<XMLParser>();
        if (!parser->OpenFile(file + ".xml", XMLParser::kBytes, true))
            return false;
    }

    XMLElement element(false);
    if (!parser->NextElement(&element) || element.mKind != XMLElement::kStart)
        return false;
    // A lone set has number 0, which leaves the set number out of its page names.
    if (CStringCompare(element, "AtlasSet"))
        return ParseAtlasSet(*parser, name, 0);
    if (!CStringCompare(element, "MetaAtlas"))
        return false;

    // Sets inside a MetaAtlas count from 1, in file order, so reordering them changes which page
    // files are looked for.
    int setNumber = 0;
    for (;;) {
        // The data ended before the closing MetaAtlas tag. Pages parsed up to here keep their
        // declarations.
        if (!parser->NextElement(&element))
            return false;
        if (element.mKind == XMLElement::kStart) {
            if (!CStringCompare(element, "AtlasSet"))
                return false;
            if (!ParseAtlasSet(*parser, name, ++setNumber))
                return false;
        } else if (element.mKind == XMLElement::kEnd) {
            if (CStringCompare(element, "MetaAtlas"))
                return true;
        }
    }
}

bool ResourceManager::ParseAtlasSet(XMLParser& parser, const std::string& fileName, int setNumber)
{
    XMLElement element(false);
    // Pages count from 1 again in each set; together with the set number this forms the page's
    // file name.
    int pageNumber = 0;
    for (;;) {
        if (!parser.NextElement(&element))
            return false;
        if (element.mKind == XMLElement::kStart) {
            if (!CStringCompare(element, "Atlas"))
                return false;
            if (!ParseAtlasPage(parser, fileName, setNumber, ++pageNumber, element))
                return false;
        } else if (element.mKind == XMLElement::kEnd) {
            if (CStringCompare(element, "AtlasSet"))
                return true;
        }
    }
}

bool ResourceManager::ParseAtlasPage(XMLParser& parser, const std::string& fileName, int setNumber, int pageNumber,
                                     XMLElement& atlas)
{
    // A missing width or height leaves 0 here, and the size check on each entry then measures
    // against whatever page size results.
    int width = 0;
    int height = 0;
    const char* value = nullptr;
    if (atlas.FindAttribute("width", &value))
        StringToInt(value, width, 1024);
    if (atlas.FindAttribute("height", &value))
        StringToInt(value, height, 1024);

    auto page = std::make_shared<AtlasDesc>();
    // The page takes power-of-two sides, so a declared width of 600 gives a 1024 wide texture.
    // Entries are checked against the rounded size.
    page->mWidth = NextPowerOf2(width);
    page->mHeight = NextPowerOf2(height);
    // For the atlas file "ui" in folder "atlas/", page 3 of set 2 is "atlas/ui2_3", and page 3 of
    // a lone set is "atlas/ui3".
    page->mPath = mAtlasTexturePath + GetFileName(fileName, true);
    if (setNumber > 0)
        page->mPath += std::to_string(setNumber) + "_";
    page->mPath += std::to_string(pageNumber);
    // A page no texture can be would let any placement pass as inside it.
    if (page->mWidth > kMaxImageSide || page->mHeight > kMaxImageSide)
        throw ResourceManagerException(StrFormat("Atlas page %s: %d x %d is larger than any texture",
                                                 page->mPath.c_str(), page->mWidth, page->mHeight));

    XMLElement element(false);
    for (;;) {
        if (!parser.NextElement(&element))
            return false;
        // ParseAtlasImage consumes everything up to the closing Image tag. Other start tags are
        // passed over and their contents are read by this same loop, but text fails the page.
        if (element.mKind == XMLElement::kStart) {
            if (CStringCompare(element, "Image") && !ParseAtlasImage(parser, element, page))
                return false;
        } else if (element.mKind == XMLElement::kText) {
            return false;
        } else if (element.mKind == XMLElement::kEnd) {
            if (CStringCompare(element, "Atlas"))
                return true;
        }
    }
}

// Reads one entry with its ID children and ties each matching record to a rectangle of the page.
// No pixels are read here; that happens in LoadImage on first use.
bool ResourceManager::ParseAtlasImage(XMLParser& parser, XMLElement& element, const std::shared_ptr<AtlasDesc>& page)
{
    std::string path;
    const char* xText = nullptr;
    const char* yText = nullptr;
    // path, X and Y are required. W and H may be absent and then count as 0.
    if (!element.GetAttribute("path", path) || !element.FindAttribute("X", &xText) ||
        !element.FindAttribute("Y", &yText))
        return false;
    const int x = AtlasNumber(path, "X", xText);
    const int y = AtlasNumber(path, "Y", yText);
    int w = 0, h = 0;
    const char* value = nullptr;
    if (element.FindAttribute("W", &value))
        w = AtlasNumber(path, "W", value);
    if (element.FindAttribute("H", &value))
        h = AtlasNumber(path, "H", value);
    // Turning swaps the sides in the check below. On a 64 x 64 page, a 30 x 50 entry at (20, 0)
    // fits upright, since 20 + 30 is 50, but not turned, since 20 + 50 is 70.
    bool rotated = false;
    if (element.FindAttribute("rot", &value))
        StringToBool(value, rotated, false);
    // Refused here, where the file can still be named, rather than when the page is filled or read.
    // A turned entry covers H x W page pixels.
    if (!RectFitsInside(x, y, rotated ? h : w, rotated ? w : h, page->mWidth, page->mHeight))
        throw ResourceManagerException(StrFormat("Atlas entry %s at (%d, %d), %d x %d%s, lies outside its %d x %d "
                                                 "page %s",
                                                 path.c_str(), x, y, w, h, rotated ? " turned" : "", page->mWidth,
                                                 page->mHeight, page->mPath.c_str()));

    std::vector<std::string> ids;
    XMLElement child(false);
    for (;;) {
        if (!parser.NextElement(&child))
            return false;
        if (child.mKind == XMLElement::kStart) {
            if (!CStringCompare(child, "ID"))
                continue;
            std::string id;
            // An ID element without an id attribute adds nothing to the list.
            if (child.GetAttribute("id", id))
                ids.push_back(id);
            // An ID must close at once; a nested element or text inside it fails the file.
            if (!parser.NextElement(&child) || child.mKind != XMLElement::kEnd)
                return false;
        } else if (child.mKind == XMLElement::kText) {
            return false;
        } else if (child.mKind == XMLElement::kEnd && CStringCompare(child, "Image")) {
            break;
        }
    }
    // An entry without ids still has to reach a record: the one empty id makes FindImageResByPath
    // take the first record of the path.
    if (ids.empty())
        ids.emplace_back();

    // Taken after the entry's XML has been read, so frames do not wait on the parser.
    ImageLoadingScope lock;
    Renderer* renderer = GetAppRenderer();
    // Every id of the entry shares one picture; it loads from the page on first use.
    std::shared_ptr<Image> image = renderer ? renderer->CreateImage() : nullptr;
    for (size_t i = 0; i < ids.size(); ++i) {
        ImageRes* record = FindImageResByPath(path, ids[i]);
        if (!record) {
            // No record has this path and id, so one is made whose id is the path without
            // extension. The id from the atlas file is not declared.
            std::string declared = RemoveExtension(path);
            DeclareImageFromPath(declared);
            record = FindDeclaredImage(declared);
            if (!record)
                continue;
        }
        // The record was still waiting for a different page, so that page expects one entry fewer
        // before its upload.
        if (record->mAtlasInfo && record->mAtlasInfo->mDesc && record->mAtlasInfo->mDesc != page)
            --record->mAtlasInfo->mDesc->mEntryCount;
        // Counted once per entry and not per id: two ids share one picture and fill one rectangle,
        // so the count rises by 1.
        if (i == 0)
            ++page->mEntryCount;
        // Each record gets a placement of its own, because LoadImage clears the page link inside
        // it once that record has loaded.
        auto placement = std::make_shared<AtlasInfo>();
        placement->mX = x;
        placement->mY = y;
        placement->mWidth = w;
        placement->mHeight = h;
        placement->mRotated = rotated;
        placement->mDesc = page;
        record->mAtlasInfo = placement;
        // Replaces an image the record had before; whoever still shares the old one keeps it.
        // Without a renderer this is null, and a later load starts from the picture's own file.
        record->mImage = image;
    }
    return true;
}

// ---------------------------------------------------------------- sounds

int ResourceManager::SoundIdOf(const SoundRes& record) const
{
    // The loader thread writes the slot number under this lock while the main thread asks for it.
    std::lock_guard<std::recursive_mutex> lock(mStateLock);
    return record.mSoundId;
}

int ResourceManager::GetSoundId(const std::string& id)
{
    // A declared sound answers with its slot, or -1 while it is not loaded; asking does not start
    // a load. This also holds for a record made from a path that failed to load, so its file is
    // not tried again here.
    if (auto* record = static_cast<SoundRes*>(FindRecord(mSoundMap, id)))
        return SoundIdOf(*record);
    if (id.empty())
        return -1;
    const int made = CreateSoundResFromPath(id);
    // A sound system that is there would have loaded a file of that name.
    if (made < 0 && mSoundManager != nullptr)
        ReportLookupMiss(eLookupMiss::Sound, id);
    return made;
}

int ResourceManager::CreateSoundResFromPath(const std::string& path)
{
    DeclareFromPath(path, &ResourceManager::ParseSoundResource);
    auto* record = static_cast<SoundRes*>(FindRecord(mSoundMap, path));
    if (!record)
        return -1;
    // The record may already hold a slot; loading again would take a second one for the same
    // sound.
    if (SoundIdOf(*record) >= 0)
        return SoundIdOf(*record);
    LoadSound(record);
    return SoundIdOf(*record);
}

// False means that nothing was attempted: no record, no sound manager or no free slot. A file that
// fails to load still gives true, so callers read the record's slot number to learn the outcome.
bool ResourceManager::LoadSound(SoundRes* record)
{
    if (!record)
        return false;
    // Without a sound system there is no free slot: the game runs silent.
    int id = mSoundManager ? mSoundManager->GetFreeSoundId() : -1;
    if (id < 0)
        return false;
    // The file is read without the state lock, so lookups go on meanwhile; the slot number becomes
    // visible to them after the load has succeeded.
    const bool loaded = mSoundManager->LoadSound(static_cast<unsigned>(id), record->mPath);
    std::lock_guard<std::recursive_mutex> lock(mStateLock);
    if (loaded) {
        record->mSoundId = id;
        record->mSoundManager = mSoundManager;
    } else {
        Fail(StrFormat("Failed to load sound: %s", record->mPath.c_str()));
        record->mSoundId = -1;
    }
    return true;
}

int ResourceManager::RequireSound(const std::string& id)
{
    auto* record = static_cast<SoundRes*>(FindRecord(mSoundMap, id));
    if (!record) {
        ReportLookupMiss(eLookupMiss::Sound, id);
        Fail(StrFormat("Sound resource not found: %s", id.c_str()));
        ThrowError(*this);
    }
    // May be -1 for a sound that is declared but not loaded; the exception is for undeclared ids.
    return SoundIdOf(*record);
}

// ---------------------------------------------------------------- fonts

void InstallBitmapFontFactory(ResourceManager& manager)
{
    // The factory keeps a reference to the manager, which must therefore outlive it. It sets the
    // font up but does not load it: LoadFont does that once the factory has returned.
    manager.SetFontFactory([&manager](const FontRes& record) -> std::shared_ptr<Font> {
        auto font = std::make_shared<SimpleFont>();
        font->SetScale(record.mCorScaleX, record.mCorScaleY);
        font->SetUpperCase(record.mUpper);
        font->SetLinearFilter(record.mFiltering);
        font->SetWidenNarrowGlyphs(record.mCorrectCharWidths);
        font->SetImageLookup(FontImagesOf(manager));
        return font;
    });
}

std::function<std::shared_ptr<Image>(const std::string& path)> FontImagesOf(ResourceManager& manager)
{
    // Holds the manager by reference, so a font that keeps this lookup must not use it after the
    // manager is gone.
    return [&manager](const std::string& path) { return manager.GetSharedImage(path); };
}

bool ResourceManager::LoadFont(FontRes* record)
{
    if (!record)
        return false;
    // Unlocked while the font loads: its page image takes the image-loading locks.
    std::shared_ptr<Font> font = mFontFactory ? mFontFactory(*record) : nullptr;
    if (font) {
        font->SetResourceId(record->mId);
        // The record receives the font after a successful load, so lookups never meet a
        // half-loaded one. After a failure mFont stays as it was, and a null one makes
        // LoadNextResource pick the record up again the next time its group loads.
        if (font->Load(record->mId, record->mPath)) {
            font->SetPath(record->mPath);
            std::lock_guard<std::recursive_mutex> lock(mStateLock);
            record->mFont = font;
            return true;
        }
    }
    Fail(StrFormat("Failed to load font: %s", record->mPath.c_str()));
    return false;
}

Font* ResourceManager::FindFont(const std::string& id)
{
    // The state lock is recursive, so FindRecord can take it again. Holding it here keeps the
    // loader thread from storing a font between the lookup and the read.
    std::lock_guard<std::recursive_mutex> lock(mStateLock);
    auto* record = static_cast<FontRes*>(FindRecord(mFontMap, id));
    if (!record)
        ReportLookupMiss(eLookupMiss::Font, id);
    // Null also for a font that is declared but not loaded yet; that case is not reported as a
    // miss.
    return record ? record->mFont.get() : nullptr;
}

Font* ResourceManager::GetDefaultFont()
{
    std::lock_guard<std::recursive_mutex> lock(mStateLock);
    auto* named = static_cast<FontRes*>(FindRecord(mFontMap, "FONT_DEFAULT"));
    Font* font = named ? named->mFont.get() : nullptr;
    // Without a loaded FONT_DEFAULT the map's first font stands in, loaded or not, so the answer
    // can still be null.
    if (!font && !mFontMap.empty() && mFontMap.begin()->second)
        font = static_cast<FontRes*>(mFontMap.begin()->second.get())->mFont.get();
    return font;
}

Font* ResourceManager::RequireFont(const std::string& id)
{
    std::lock_guard<std::recursive_mutex> lock(mStateLock);
    auto* record = static_cast<FontRes*>(FindRecord(mFontMap, id));
    if (!record) {
        ReportLookupMiss(eLookupMiss::Font, id);
        Fail(StrFormat("Font resource not found: %s", id.c_str()));
        ThrowError(*this);
    }
    // An undeclared id throws, but a declared font that has not loaded yet comes back as null.
    return record->mFont.get();
}

// ---------------------------------------------------------------- music and particles

std::string ResourceManager::RequireMusic(const std::string& id)
{
    BaseRes* record = FindRecord(mMusicMap, id);
    if (!record) {
        ReportLookupMiss(eLookupMiss::Music, id);
        Fail(StrFormat("Music resource not found: %s", id.c_str()));
        ThrowError(*this);
    }
    // Music has no loaded object here: the caller gets the file path and opens it itself.
    return record->mPath;
}

void ResourceManager::GetParticleSystem(std::shared_ptr<PYX::pyxParticleSystem>& out, const std::string& id)
{
    out.reset();
    auto* record = static_cast<ParticleRes*>(FindRecord(mParticleMap, id));
    // A declared particle whose description was not read is treated like an unknown id.
    if (!record || !record->mDesc) {
        ReportLookupMiss(eLookupMiss::Particle, id);
        return;
    }
    // Every request gets its own copy; the stored description is never handed out.
    if (IParticleLoader* loader = GetParticleLoader())
        out = loader->Copy(*record->mDesc);
}

std::shared_ptr<PYX::pyxParticleSystem> ResourceManager::RequireParticle(const std::string& id)
{
    std::shared_ptr<PYX::pyxParticleSystem> system;
    GetParticleSystem(system, id);
    // Also reached when no particle loader is installed, since GetParticleSystem then leaves the
    // result empty.
    if (!system) {
        Fail(StrFormat("Particle resource not found: %s", id.c_str()));
        ThrowError(*this);
    }
    return system;
}

} // namespace Mivo
