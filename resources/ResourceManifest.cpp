// The resource manager's registry: reading manifests into resource records, error reporting,
// the image animation record, and the process-wide manager pointer.
#include "resources/ResourceManager.h"

#include "base/TextUtils.h"
#include "base/Utils.h"
#include "resources/XMLParser.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace Mivo {

namespace {

// Readers on other threads load this pointer without a lock. It owns nothing: the shared pointer
// next to it keeps the manager alive, and SetGlobalResourceManager changes the two together.
std::atomic<ResourceManager*> gResourceManager{nullptr};
std::shared_ptr<ResourceManager> gResourceManagerOwner;
// Set during static initialisation by the scene system; plain zero before any of it runs.
IParticleLoader* gParticleLoader = nullptr;

// The limit is 65536 cells, for example a 256 by 256 grid. A ping-pong list over that many cells
// has 131070 entries.
const long long kMaxAnimationCells = 1 << 16;

// The C library's decimal conversion: leading blanks, a sign, digits; no digits give 0.
int DecimalAttribute(const XMLElement& element, const char* name, int defaultValue)
{
    // The default stands in for a missing attribute, not for a bad one: rows="x" gives 0 rather
    // than the default of 1.
    const char* value = nullptr;
    if (!element.FindAttribute(name, &value) || !value)
        return defaultValue;
    return std::atoi(value);
}

float FloatAttribute(const XMLElement& element, const char* name, float defaultValue)
{
    const char* value = nullptr;
    float out = defaultValue;
    if (element.FindAttribute(name, &value) && value)
        StringToFloat(value, out, defaultValue);
    return out;
}

bool BoolAttribute(const XMLElement& element, const char* name)
{
    const char* value = nullptr;
    bool out = false;
    if (element.FindAttribute(name, &value) && value)
        StringToBool(value, out, false);
    return out;
}

// Decimal numbers separated by commas: one conversion from the start and one after every comma.
void IntListAttribute(const XMLElement& element, const char* name, std::vector<int>& out)
{
    // A missing attribute leaves the list as it was, while a present one replaces it. std::atoi
    // stops at the first comma, so the text needs no splitting. "3,5,,7" gives 3, 5, 0, 7, and an
    // empty value gives a single 0.
    const char* value = nullptr;
    if (!element.FindAttribute(name, &value) || !value)
        return;
    out.clear();
    const char* p = value;
    out.push_back(std::atoi(p));
    while ((p = std::strchr(p, ',')) != nullptr) {
        ++p;
        out.push_back(std::atoi(p));
    }
}

} // namespace

ResourceManager* GetGlobalResourceManager()
{
    return gResourceManager.load();
}

// Passing null clears both the pointer and the owner. Passing the current manager again is
// harmless, because the new reference is taken before the old one is dropped.
void SetGlobalResourceManager(const std::shared_ptr<ResourceManager>& manager)
{
    gResourceManager.store(manager.get());
    // The old owner may be the last holder; it goes after the plain pointer moved on.
    std::shared_ptr<ResourceManager> old = std::move(gResourceManagerOwner);
    gResourceManagerOwner = manager;
    old.reset();
}

// The loader is not owned, so it has to outlive its use here. It must be set before a manifest
// with Particle elements is read, or each of those elements records an error.
void SetParticleLoader(IParticleLoader* loader)
{
    gParticleLoader = loader;
}

IParticleLoader* GetParticleLoader()
{
    return gParticleLoader;
}

// ---------------------------------------------------------------- records

void SoundRes::DeleteResource()
{
    // Sound id 0 is valid and -1 means no sound. Setting -1 afterwards keeps a second call from
    // releasing the same sound twice.
    if (mSoundId >= 0 && mSoundManager)
        mSoundManager->ReleaseSound(static_cast<unsigned>(mSoundId));
    mSoundId = -1;
}

void FontRes::DeleteResource()
{
    mFont.reset();
}

void ImageRes::DeleteResource()
{
    mImage.reset();
    mAtlasInfo.reset();
}

// ---------------------------------------------------------------- ImageAnimation

void ImageAnimation::Compute(int cells, int beginDelay, int endDelay, int pongDelay)
{
    // Turns the parsed attributes into the tables GetFrame reads. The frame map must be settled
    // first, because its length replaces the cell count and places the end delay. Four ping-pong
    // cells with a frame delay of 100 and a begin delay of 200 give six frames lasting 200 + 5 *
    // 100 = 700.
    mCellCount = std::max(cells, 1);
    mFrameDelay = std::max(mFrameDelay, 1);

    // The way back leaves out both end cells, so neither shows twice in a row when the animation
    // turns or repeats: four cells give 0, 1, 2, 3, 2, 1. This replaces any framemap from the
    // manifest.
    if (mType == kPingPong && cells > 1) {
        mFrameMap.clear();
        for (int i = 0; i < cells; ++i)
            mFrameMap.push_back(i);
        for (int i = cells - 2; i >= 1; --i)
            mFrameMap.push_back(i);
    }
    if (!mFrameMap.empty())
        mCellCount = static_cast<int>(mFrameMap.size());

    // The three special delays override entries of the per-frame list. Slots added to reach an
    // entry hold 0, which the totalling loop below replaces with the ordinary frame delay.
    if (beginDelay > 0) {
        if (mPerFrameDelays.empty())
            mPerFrameDelays.resize(1, 0);
        mPerFrameDelays[0] = beginDelay;
    }
    if (endDelay > 0) {
        if (static_cast<int>(mPerFrameDelays.size()) < mCellCount)
            mPerFrameDelays.resize(mCellCount, 0);
        mPerFrameDelays[mCellCount - 1] = endDelay;
    }
    // The pong delay belongs to the turning point, the last cell of the way out: index 3 for four
    // cells, while the end delay sits at index 5.
    if (pongDelay > 0 && mType == kPingPong) {
        // A grid without cells still has its one frame.
        size_t index = static_cast<size_t>(std::max(cells, 1) - 1);
        if (mPerFrameDelays.size() <= index)
            mPerFrameDelays.resize(index + 1, 0);
        mPerFrameDelays[index] = pongDelay;
    }

    // Huge delays saturate the total instead of wrapping it negative.
    long long total = 0;
    if (!mPerFrameDelays.empty()) {
        // One delay per frame is needed from here on: surplus entries are cut and missing ones are
        // added as 0. Raising each entry to at least 1 also keeps the total positive, which
        // GetFrame needs for its modulo.
        mPerFrameDelays.resize(mCellCount, 0);
        for (int& delay : mPerFrameDelays) {
            if (delay < 1)
                delay = mFrameDelay;
            total += delay;
        }
    } else {
        total = static_cast<long long>(mCellCount) * mFrameDelay;
    }
    mTotalDuration = static_cast<int>(std::min<long long>(total, INT_MAX));

    if (!mFrameMap.empty())
        mFrameMap.resize(mCellCount, 0);
}

int ImageAnimation::GetFrame(int t) const
{
    // Turns a position in the animation into a grid cell. Without a frame map the two are the
    // same; a position outside the map gives its last cell.
    auto cellOf = [this](int frame) {
        if (mFrameMap.empty())
            return frame;
        if (frame < 0 || frame >= static_cast<int>(mFrameMap.size()))
            return mFrameMap.back();
        return mFrameMap[frame];
    };

    // A one-shot animation stays on its last frame once its time is over. Without this test the
    // modulo below would start it again.
    if (mType == kOnce && t >= mTotalDuration)
        return mFrameMap.empty() ? mCellCount - 1 : mFrameMap.back();
    if (mTotalDuration <= 0)
        return 0;
    // Time before the start shows the first frame rather than a negative index.
    if (t < 0)
        return cellOf(0);

    int frame = 0;
    // Subtracts each frame's delay from the time within the cycle until it goes negative. With
    // delays 200, 100, 100, 100, 100, 100 and t = 950, r starts at 250, becomes 50, then -50, so
    // frame 1 shows.
    if (!mPerFrameDelays.empty()) {
        int r = t % mTotalDuration;
        int count = static_cast<int>(mPerFrameDelays.size());
        frame = count - 1;
        for (int i = 0; i < count; ++i) {
            r -= mPerFrameDelays[i];
            if (r < 0) {
                frame = i;
                break;
            }
        }
    } else {
        // With equal delays a division is enough: six frames of 100 at t = 1350 leave 150 in the
        // cycle, which is frame 1. Compute keeps mFrameDelay at 1 or more, so the divisor is not
        // zero.
        frame = (t % mTotalDuration) / mFrameDelay;
        if (mCellCount > 0)
            frame %= mCellCount;
    }
    return cellOf(frame);
}

// ---------------------------------------------------------------- ResourceManager

ResourceManager::ResourceManager() : mGroupRegistry(this) {}

ResourceManager::~ResourceManager()
{
    // A background load works on these maps and records, so it has to end before they are torn
    // down.
    if (IsBackgroundLoading())
        WaitForBackgroundLoading();
    ResourceManager* self = this;
    // Clears the global pointer if it still names this manager. When SetGlobalResourceManager has
    // already stored a successor, the exchange fails and leaves the successor in place.
    gResourceManager.compare_exchange_strong(self, nullptr);
    mGroupRegistry.DetachManager();
    // The path index holds plain pointers to records the image map owns, so it is emptied before
    // they are freed.
    mImagesByPath.clear();
    for (ResMap* map : {&mImageMap, &mSoundMap, &mFontMap, &mMusicMap, &mParticleMap}) {
        for (auto& entry : *map) {
            if (entry.second)
                entry.second->DeleteResource();
        }
        map->clear();
    }
}

std::string ResourceManager::GetErrorText() const
{
    // Returns a copy made under the lock, so another thread's Fail cannot change the caller's
    // string. LoadManifest resets the error flag but not this text, so HadError is the test for an
    // error.
    std::lock_guard<std::recursive_mutex> lock(mStateLock);
    return mErrorText;
}

bool ResourceManager::HadError() const
{
    std::lock_guard<std::recursive_mutex> lock(mStateLock);
    return mHadError;
}

bool ResourceManager::Fail(const std::string& message)
{
    std::lock_guard<std::recursive_mutex> lock(mStateLock);
    mHadError = true;
    if (!mParser) {
        mErrorText = message;
        return false;
    }
    std::string text = "ResourceManager::" + message;
    int line = mParser->CountLines();
    if (line > 0)
        text += " on Line " + std::to_string(line);
    std::string file = mParser->GetFileName();
    if (!file.empty())
        text += " in File '" + file + "'";
    mErrorText = text;
    return false;
}

namespace {

// Points the manager's parser pointer at a parser for a scope and clears it however the scope
// ends, so no error text is ever formatted from a parser that is gone.
class CurrentParser {
public:
    // The destructor writes null, not the pointer that was there before, so two of these scopes on
    // one slot must not nest.
    CurrentParser(XMLParser*& slot, XMLParser& parser) : mSlot(slot) { mSlot = &parser; }
    ~CurrentParser() { mSlot = nullptr; }
    CurrentParser(const CurrentParser&) = delete;
    CurrentParser& operator=(const CurrentParser&) = delete;

private:
    XMLParser*& mSlot;
};

} // namespace

// Checks the root tag, then hands each Resources section to ParseResources. Nothing is rolled back
// on an error: records declared before it stay registered. The current group, default path and id
// prefix also carry over to the next manifest.
bool ResourceManager::LoadManifest(const std::string& name)
{
    // Particle records look their textures up while the manifest is read: the image-loading
    // locks come before the state lock, as everywhere.
    ImageLoadingScope imageLock;
    std::lock_guard<std::recursive_mutex> lock(mStateLock);
    // The answer tells whether this manifest recorded an error; an older error stays raised.
    bool earlierError = mHadError;
    mHadError = false;

    XMLParser parser;
    // Declared after the parser so that it is destroyed first, and mParser is null again before
    // the parser goes.
    CurrentParser current(mParser, parser);
    if (!parser.OpenFile(name, XMLParser::kBytes, true))
        Fail("Resource file not found: " + name);

    bool foundRoot = false;
    XMLElement element(false);
    while (!parser.HasFailed()) {
        if (!parser.NextElement(&element)) {
            if (parser.HasFailed())
                Fail(parser.GetErrorText());
            break;
        }
        // Whatever precedes the first start tag is skipped, and that first tag must be the root.
        if (element.mKind == XMLElement::kStart) {
            foundRoot = CStringCompare(element, "ResourceManifest");
            break;
        }
    }
    if (!foundRoot)
        Fail("Expecting ResourceManifest tag");

    while (!parser.HasFailed() && parser.NextElement(&element)) {
        if (element.mKind == XMLElement::kStart) {
            if (!CStringCompare(element, "Resources")) {
                Fail(std::string("Invalid Section '") + element.mName + "'");
                break;
            }
            std::string id;
            // A section without an id continues the group named last, and a repeated id adds to
            // the existing list. The pointer into mGroupMap stays valid as groups are added,
            // because std::map does not move its elements.
            if (element.GetAttribute("id", id)) {
                mCurrentGroupName = id;
                mCurrentGroup = &mGroupMap[id];
            }
            if (mCurrentGroupName.empty()) {
                Fail("No id specified in section Resources.");
                break;
            }
            if (!ParseResources())
                break;
        } else if (element.mKind == XMLElement::kText) {
            Fail("Element Not Expected '" + WStringToUTF8(element.mText) + "'");
            break;
        }
    }

    if (parser.HasFailed())
        Fail(parser.GetErrorText());
    bool ok = !mHadError;
    mHadError = mHadError || earlierError;
    return ok;
}

// Reads one section up to its closing tag, which is the end element that returns true. The end tag
// of each resource is consumed inside the loop, so it is not mistaken for the section's own.
bool ResourceManager::ParseResources()
{
    XMLElement element(false);
    XMLElement next(false);
    while (mParser->NextElement(&element)) {
        if (element.mKind == XMLElement::kStart) {
            bool parsed;
            if (CStringCompare(element, "Image"))
                parsed = ParseImageResource(element);
            else if (CStringCompare(element, "Sound"))
                parsed = ParseSoundResource(element);
            else if (CStringCompare(element, "Font"))
                parsed = ParseFontResource(element);
            else if (CStringCompare(element, "SetDefaults"))
                parsed = ParseSetDefaults(element);
            else if (CStringCompare(element, "Music"))
                parsed = ParseMusicResource(element);
            else if (CStringCompare(element, "Particle"))
                parsed = ParseParticleResource(element);
            else
                return Fail(std::string("Invalid Section '") + element.mName + "'");
            if (!parsed)
                return false;
            if (!mParser->NextElement(&next))
                return false;
            // A resource element carries attributes alone; a child element or text before its end
            // tag stops the manifest.
            if (next.mKind != XMLElement::kEnd)
                return Fail("Unexpected element found.");
        } else if (element.mKind == XMLElement::kText) {
            return Fail("Element Not Expected '" + WStringToUTF8(element.mText) + "'");
        } else if (element.mKind == XMLElement::kEnd) {
            return true;
        }
    }
    return false;
}

// The defaults apply to records declared after this element, and an attribute left out keeps its
// earlier value. A path of "images" or "images/" is stored as "images/", while an empty one stays
// empty, so no path gains a leading slash.
bool ResourceManager::ParseSetDefaults(XMLElement& element)
{
    std::string value;
    if (element.GetAttribute("path", value)) {
        mDefaultPath = RemoveTrailingSlash(value);
        if (!mDefaultPath.empty())
            mDefaultPath += "/";
    }
    // The prefix is joined to ids with no separator: "UI_" and "OK" give "UI_OK".
    if (element.GetAttribute("idprefix", value))
        mIdPrefix = RemoveTrailingSlash(value);
    return true;
}

// Fills in path, id and group, then registers the record. Returning true means the map has taken
// ownership; on false the caller still owns the record and must delete it.
bool ResourceManager::ParseCommonAttributes(XMLElement& element, BaseRes* record, ResMap& map)
{
    std::string path;
    if (!element.GetAttribute("path", path))
        return Fail("No path specified.");
    record->mPath = mDefaultPath + path;

    std::string id;
    // Without an id, the record is named after the file in its path, with the prefix in front.
    if (element.GetAttribute("id", id))
        record->mId = mIdPrefix + id;
    else
        record->mId = mIdPrefix + GetFileName(record->mPath, true);

    std::lock_guard<std::recursive_mutex> lock(mStateLock);
    record->mGroup = mCurrentGroupName;
    // Ids are unique within one map, so an image and a sound may share one. The test must come
    // before the insert: resetting an existing entry would free a record that the group lists and
    // the path index still point to.
    if (map.find(record->mId) != map.end())
        return Fail("Resource already defined.");
    map[record->mId].reset(record);
    if (&map == &mImageMap)
        mImagesByPath[PathCompareKey(record->mPath)][record->mId] = static_cast<ImageRes*>(record);
    // Each font goes to the very front, so fonts end up in reverse order: image I, font A, font B
    // are listed as B, A, I. The kind is read here, so a font record must carry kFont before this
    // call.
    if (mCurrentGroup) {
        // Fonts head the list, so a group loads its fonts first.
        if (record->mKind == BaseRes::kFont)
            mCurrentGroup->insert(mCurrentGroup->begin(), record);
        else
            mCurrentGroup->push_back(record);
    }
    return true;
}

bool ResourceManager::ParseImageResource(XMLElement& element)
{
    auto* record = new ImageRes();
    if (!ParseCommonAttributes(element, record, mImageMap)) {
        delete record;
        return false;
    }
    // The map owns the record from here on. The failures below therefore return without deleting
    // it, and it stays registered.
    record->mRows = DecimalAttribute(element, "rows", 1);
    record->mCols = DecimalAttribute(element, "cols", 1);
    record->mIPhoneSpecific = BoolAttribute(element, "iPhoneSpecific");
    record->mPcOnly = BoolAttribute(element, "pcOnly");
    record->mIPhoneScale = FloatAttribute(element, "iPhoneScale", 0.46875f);
    record->mW = FloatAttribute(element, "W", -1.0f);
    record->mH = FloatAttribute(element, "H", -1.0f);
    record->mHotSpotX = DecimalAttribute(element, "HotSpotX", 0);
    record->mHotSpotY = DecimalAttribute(element, "HotSpotY", 0);

    std::string anim = "none";
    element.GetAttribute("anim", anim);
    ImageAnimation& animation = record->mAnimation;
    if (anim == "none")
        animation.mType = ImageAnimation::kNone;
    else if (anim == "once")
        animation.mType = ImageAnimation::kOnce;
    else if (anim == "loop")
        animation.mType = ImageAnimation::kLoop;
    else if (anim == "pingpong")
        animation.mType = ImageAnimation::kPingPong;
    else
        return Fail("Invalid animation type.");
    // Still images leave here, so their delay attributes are not read and Compute does not run.
    if (animation.mType == ImageAnimation::kNone)
        return true;

    // A grid this large is no image: its ping-pong frame list alone would not fit in memory.
    long long cells = static_cast<long long>(record->mRows) * record->mCols;
    // The product is taken in 64 bits, since 65536 rows by 65536 columns would overflow an int and
    // could slip past the limit. A product of 0 passes, and Compute counts it as one cell.
    if (cells > kMaxAnimationCells)
        return Fail("Invalid animation cell count.");
    animation.mFrameDelay = DecimalAttribute(element, "framedelay", 1);
    int beginDelay = DecimalAttribute(element, "begindelay", 0);
    int endDelay = DecimalAttribute(element, "enddelay", 0);
    int pongDelay = DecimalAttribute(element, "pongdelay", 0);
    // Both lists must be read before Compute, which extends them and writes the special delays
    // over their entries.
    IntListAttribute(element, "perframedelay", animation.mPerFrameDelays);
    IntListAttribute(element, "framemap", animation.mFrameMap);
    animation.Compute(static_cast<int>(cells), beginDelay, endDelay, pongDelay);
    return true;
}

bool ResourceManager::ParseSoundResource(XMLElement& element)
{
    auto* record = new SoundRes();
    if (!ParseCommonAttributes(element, record, mSoundMap)) {
        delete record;
        return false;
    }
    return true;
}

bool ResourceManager::ParseFontResource(XMLElement& element)
{
    auto* record = new FontRes();
    if (!ParseCommonAttributes(element, record, mFontMap)) {
        delete record;
        return false;
    }
    record->mCorScaleX = FloatAttribute(element, "corScaleX", 1.0f);
    record->mCorScaleY = FloatAttribute(element, "corScaleY", 1.0f);
    record->mUpper = BoolAttribute(element, "upper");
    record->mFiltering = BoolAttribute(element, "filtering");
    record->mCorrectCharWidths = BoolAttribute(element, "correctCharWidths");
    return true;
}

bool ResourceManager::ParseMusicResource(XMLElement& element)
{
    auto* record = new BaseRes();
    if (!ParseCommonAttributes(element, record, mMusicMap)) {
        delete record;
        return false;
    }
    // Set after registration, which is early enough because ParseCommonAttributes tests for fonts
    // alone.
    record->mKind = BaseRes::kMusic;
    return true;
}

bool ResourceManager::ParseParticleResource(XMLElement& element)
{
    auto* record = new ParticleRes();
    if (!ParseCommonAttributes(element, record, mParticleMap)) {
        delete record;
        return false;
    }
    record->mKind = BaseRes::kParticle;

    IParticleLoader* loader = GetParticleLoader();
    // The description is read at once, while the manifest is being parsed, unlike images and
    // sounds, which are just declared here.
    record->mDesc = loader != nullptr ? loader->Read(*this, *record) : nullptr;
    // A missing description does not stop the manifest: the method still returns true and later
    // elements are read. The recorded error makes LoadManifest return false, and the record stays
    // registered with a null mDesc.
    if (!record->mDesc)
        Fail("Particle file not found");
    return true;
}

} // namespace Mivo
