// The resource manager: the registry of resource records read from the manifests, loading and
// lookup of images (own files and atlases), sounds, fonts, music paths and particle systems, and
// loading and unloading by group.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "resources/ResourceGroups.h"
#include "resources/ResourceRecords.h"

namespace PYX {
class pyxParticleSystem;
}

namespace Mivo {

class XMLParser;
class XMLElement;
class Image;
class ImageTexture;
class Font;
class Renderer;

class ResourceManager {
public:
    using BaseRes = Mivo::BaseRes;
    using ImageRes = Mivo::ImageRes;
    using SoundRes = Mivo::SoundRes;
    using FontRes = Mivo::FontRes;
    using ParticleRes = Mivo::ParticleRes;
    using AtlasDesc = Mivo::AtlasDesc;
    using AtlasInfo = Mivo::AtlasInfo;

    // id -> owned record; byte-wise, case-sensitive ordering.
    using ResMap = std::map<std::string, std::unique_ptr<BaseRes>>;
    using ResList = std::vector<BaseRes*>;
    using ResGroupMap = std::map<std::string, ResList>;

    // Makes a font object for a font record, with the record's scale and flags applied; null when
    // no font can be made. Installed by the font code; without one no font loads.
    using FontFactory = std::function<std::shared_ptr<Font>(const FontRes& record)>;

    ResourceManager();
    virtual ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // ------------------------------------------------------------ manifests and errors
    bool LoadManifest(const std::string& name);
    std::string GetErrorText() const;
    bool HadError() const;
    bool Fail(const std::string& message);

    virtual bool ParseCommonAttributes(XMLElement& element, BaseRes* record, ResMap& map);
    virtual bool ParseSoundResource(XMLElement& element);
    virtual bool ParseMusicResource(XMLElement& element);
    virtual bool ParseImageResource(XMLElement& element);
    virtual bool ParseFontResource(XMLElement& element);
    virtual bool ParseParticleResource(XMLElement& element);
    virtual bool ParseSetDefaults(XMLElement& element);
    virtual bool ParseResources();

    // ------------------------------------------------------------ groups
    virtual void DeleteResources(const std::string& group);
    virtual void DeleteResourceMap(ResMap& map, const std::string& group);
    virtual bool LoadNextResource();
    // The picture files that loading these groups' images will decode, in load order; empty for a renderer
    // whose images hold no pixels.
    std::vector<std::string> PicturesToDecode(const std::vector<std::string>& groups);
    virtual void StartLoadingGroup(const std::string& name);
    virtual bool LoadGroup(const std::string& name);
    int CountGroupResources(const std::string& name) const;
    bool IsGroupLoaded(const std::string& name) const;
    cResInstance GetResGroup(const std::string& name);
    std::shared_ptr<cResInstance> GetResGroupInstance(const char* name);
    cResGroupRegistry& GetGroupRegistry() { return mGroupRegistry; }

    // ------------------------------------------------------------ loaders
    virtual bool LoadImage(ImageRes* record, bool sameFileAlpha);
    virtual bool LoadFont(FontRes* record);
    virtual bool LoadSound(SoundRes* record);
    virtual bool LoadAtlasTexture(const std::shared_ptr<ImageTexture>& texture, const std::string& path, int width,
                                  int height);
    virtual bool LoadImageFile(std::shared_ptr<Image>& slot, const std::string& path, bool sameFileAlpha);

    // ------------------------------------------------------------ images
    Image* GetImage(const std::string& id);
    void GetSharedImage(std::shared_ptr<Image>& out, const std::string& id, bool sameFileAlpha = false);
    std::shared_ptr<Image> GetSharedImage(const std::string& id, bool sameFileAlpha = false);
    Image* RequireImage(const std::string& id);
    bool HasImage(const std::string& id) const;
    void LoadTransientImage(std::shared_ptr<Image>& out, const std::string& id);
    ImageRes* FindImageRes(const std::string& id);
    ImageRes* FindImageResByPath(const std::string& path, const std::string& id);
    ImageRes* CreateImageResFromPath(const std::string& path);
    void LoadImageRes(std::shared_ptr<Image>& out, ImageRes* record, bool sameFileAlpha);

    // False for a missing or malformed file. Numbers no page can hold (a position or size that is not a
    // whole number, a placement outside its page, a page larger than any texture) throw
    // ResourceManagerException naming the entry.
    bool LoadAtlasFile(const char* name);
    void SetAtlasTexturePath(const std::string& folder);
    void SetAtlasFilePath(const std::string& folder);
    const std::string& GetAtlasTexturePath() const { return mAtlasTexturePath; }
    const std::string& GetAtlasFilePath() const { return mAtlasFilePath; }

    // ------------------------------------------------------------ sounds, fonts, music, particles
    int GetSoundId(const std::string& id);
    int CreateSoundResFromPath(const std::string& path);
    virtual int RequireSound(const std::string& id);

    Font* FindFont(const std::string& id);
    Font* GetDefaultFont();
    virtual Font* RequireFont(const std::string& id);

    virtual std::string RequireMusic(const std::string& id);

    void GetParticleSystem(std::shared_ptr<PYX::pyxParticleSystem>& out, const std::string& id);
    virtual std::shared_ptr<PYX::pyxParticleSystem> RequireParticle(const std::string& id);

    // ------------------------------------------------------------ wiring
    // The sound manager sounds are loaded into (not owned); null: sounds do not load.
    void SetSoundManager(ISoundLoader* soundManager) { mSoundManager = soundManager; }
    ISoundLoader* GetSoundManager() const { return mSoundManager; }
    void SetFontFactory(FontFactory factory) { mFontFactory = std::move(factory); }

    // ------------------------------------------------------------ inspection
    const ResMap& GetImageMap() const { return mImageMap; }
    const ResMap& GetSoundMap() const { return mSoundMap; }
    const ResMap& GetFontMap() const { return mFontMap; }
    const ResMap& GetMusicMap() const { return mMusicMap; }
    const ResMap& GetParticleMap() const { return mParticleMap; }
    // A copy of a group's record list (fonts first), empty for an unknown group.
    ResList GetGroupList(const std::string& name) const;
    const std::string& GetDefaultPath() const { return mDefaultPath; }
    const std::string& GetIdPrefix() const { return mIdPrefix; }

protected:
    // The map's record for the id, or null; FindDeclaredImage looks in the image map (no path
    // lookup).
    BaseRes* FindRecord(const ResMap& map, const std::string& id) const;
    ImageRes* FindDeclaredImage(const std::string& id) const;
    int SoundIdOf(const SoundRes& record) const;
    // Declares an image record for a path (id = path) outside any group; it joins the current
    // group list when there is one.
    void DeclareImageFromPath(const std::string& path);
    void DeclareFromPath(const std::string& path, bool (ResourceManager::*parse)(XMLElement&));
    bool ParseAtlasSet(XMLParser& parser, const std::string& fileName, int setNumber);
    bool ParseAtlasPage(XMLParser& parser, const std::string& fileName, int setNumber, int pageNumber,
                        XMLElement& element);
    bool ParseAtlasImage(XMLParser& parser, XMLElement& element, const std::shared_ptr<AtlasDesc>& page);
    // Decodes the file the record's next load will read, on this thread and outside the renderer's lock.
    void DecodeAheadFor(const ImageRes& record);
    // The file the record's next load will read, empty when it reads none.
    std::string PathToDecodeFor(const ImageRes& record);

    // Inserts into the maps and lookups in them hold mStateLock: the loader thread declares
    // records (a font's page image) while the main thread looks ids up.
    ResMap mImageMap;
    ResMap mSoundMap;
    ResMap mFontMap;
    ResMap mMusicMap;
    ResMap mParticleMap;

    // The image records by path (PathCompareKey), each path's records by id: finding an image by
    // its path costs one lookup, not a walk of the image map.
    std::unordered_map<std::string, std::map<std::string, ImageRes*>> mImagesByPath;

    ResGroupMap mGroupMap;
    std::set<std::string> mLoadedGroups;

    // The group being declared or loaded; the position is used by group loading.
    std::string mCurrentGroupName;
    ResList* mCurrentGroup = nullptr;
    size_t mCurrentPosition = 0;

    std::string mDefaultPath;
    std::string mIdPrefix;

    std::string mErrorText;
    bool mHadError = false;

    XMLParser* mParser = nullptr;

    cResGroupRegistry mGroupRegistry;
    std::string mAtlasTexturePath;
    std::string mAtlasFilePath;

    ISoundLoader* mSoundManager = nullptr;
    FontFactory mFontFactory;

    // Guards the resource maps, the error state, the group lists and the current-group position,
    // which the loader thread and the main thread both touch during a background load. Taken
    // after the renderer's and the image-loading locks, never before them.
    mutable std::recursive_mutex mStateLock;
};

// Makes the manager create a SimpleFont, with the record's scale and flags and its page image looked up in the
// manager, for every font it loads.
void InstallBitmapFontFactory(ResourceManager& manager);
// A font's page image looked up in the manager (SimpleFont::SetImageLookup).
std::function<std::shared_ptr<Image>(const std::string& path)> FontImagesOf(ResourceManager& manager);

// The process-wide resource manager: a plain pointer with a shared owner. The application sets it
// at start and clears it at shutdown.
ResourceManager* GetGlobalResourceManager();
void SetGlobalResourceManager(const std::shared_ptr<ResourceManager>& manager);

// The lock under which images load; one thread loads an image at a time.
CriticalSection& GetImageLoadingLock();

// Holds the renderer's lock, then the image-loading lock, for a scope. Image work takes the two in
// this order on every thread, so the main thread (which holds the renderer's lock for a whole
// frame) and the loader thread never wait for each other the other way round.
class ImageLoadingScope {
public:
    ImageLoadingScope();
    ~ImageLoadingScope();
    ImageLoadingScope(const ImageLoadingScope&) = delete;
    ImageLoadingScope& operator=(const ImageLoadingScope&) = delete;

private:
    Renderer* mRenderer;
};

} // namespace Mivo
