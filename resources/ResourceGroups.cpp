// Resource groups and their handles, the group registry, and the background loader thread.
#include "resources/ResourceGroups.h"

#include "resources/ResourceManager.h"

#include "base/OSFunctions.h"
#include "graphics/DecodeBatch.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"

#include <algorithm>
#include <utility>

namespace Mivo {

namespace {

std::atomic<IResourceLoadingHost*> gLoadingHost{nullptr};

// The background loader's process-wide state. The busy flag is the gate between the threads;
// the pending and batch lists are also guarded by the queue lock, since the main thread reads
// the batch while the loader fills and empties it.
struct LoaderState {
    std::atomic<int> mBusy{0};
    CriticalSection mLoaderLock; // held by the loader thread for a whole load
    CriticalSection mQueueLock;  // held briefly around every read or write of the lists
    int mPendingTotal = 0;
    std::vector<std::pair<std::string, std::shared_ptr<cResGroup>>> mPending;
    std::vector<std::string> mBatch;
    std::atomic<LoaderThreadStarter> mStarter{nullptr};
};

// Never destroyed: handles and managers released by static destructors still reach it.
LoaderState& Loader()
{
    static LoaderState* state = new LoaderState();
    return *state;
}

bool ReadBusyFlag()
{
    return InterlockedCompareExchangeValue(&Loader().mBusy, 1, 1) != 0;
}

// Sleeps at least once, then until no background load runs.
void WaitWhileBusy()
{
    do {
        SleepMs(1);
    } while (ReadBusyFlag());
}

// One group on the calling thread, through the application when it has installed itself.
bool LoadGroupOnThisThread(cResGroup& group)
{
    if (IResourceLoadingHost* host = gLoadingHost.load())
        return host->LoadResourceGroup(group.mName.c_str());
    ResourceManager* manager = group.GetManager();
    if (!manager)
        return false;
    manager->StartLoadingGroup(group.mName);
    while (manager->LoadNextResource()) {
    }
    return !manager->HadError();
}

} // namespace

void SetResourceLoadingHost(IResourceLoadingHost* host)
{
    gLoadingHost.store(host);
}

IResourceLoadingHost* GetResourceLoadingHost()
{
    return gLoadingHost.load();
}

// ---------------------------------------------------------------- cResGroup

cResGroup::cResGroup(const std::string& name, ResourceManager* manager) : mName(name), mManager(manager) {}

cResGroup::~cResGroup()
{
    mUseCount.store(0);
    UnloadIfUnused();
}

bool cResGroup::UnloadIfUnused()
{
    // Only groups that wait in the queue can enter the batch, and those are refused below,
    // so the answer cannot go stale between this check and the unload.
    if (IsGroupInLoadingBatch(mName))
        return false;
    if (!mLoaded.load())
        return true;
    if (mUseCount.load() > 1 || mQueued.load())
        return false;
    if (ResourceManager* manager = GetManager())
        manager->DeleteResources(mName);
    mLoaded.store(false);
    return true;
}

bool cResGroup::QueueLoad()
{
    WaitWhileBusy();
    if (!mLoaded.load() && !mQueued.load()) {
        ResourceManager* manager = GetManager();
        int count = manager ? manager->CountGroupResources(mName) : 0;
        LoaderState& loader = Loader();
        CriticalSectionLock lock(loader.mQueueLock);
        loader.mPendingTotal += count;
        loader.mPending.emplace_back(mName, shared_from_this());
        mQueued.store(true);
    }
    return true;
}

// ---------------------------------------------------------------- cResInstance

cResInstance::cResInstance(std::shared_ptr<cResGroup> group) : mGroup(std::move(group))
{
    if (mGroup)
        ++mGroup->mUseCount;
}

cResInstance::cResInstance(const cResInstance& other) : mGroup(other.mGroup)
{
    if (mGroup)
        ++mGroup->mUseCount;
}

cResInstance& cResInstance::operator=(const cResInstance& other)
{
    Assign(other);
    return *this;
}

cResInstance::~cResInstance()
{
    Release();
}

void cResInstance::Assign(const cResInstance& other)
{
    if (&other == this)
        return;
    std::shared_ptr<cResGroup> group = other.mGroup;
    Release();
    mGroup = std::move(group);
    if (mGroup)
        ++mGroup->mUseCount;
}

void cResInstance::Release()
{
    if (!mGroup)
        return;
    // Before the count drops, so that the last handle unloads.
    mGroup->UnloadIfUnused();
    --mGroup->mUseCount;
    mGroup.reset();
}

bool cResInstance::IsLoaded() const
{
    return mGroup && mGroup->IsLoaded();
}

void cResInstance::LoadNow()
{
    if (!mGroup || mGroup->IsLoaded())
        return;
    LoadGroupOnThisThread(*mGroup);
    mGroup->mLoaded.store(true);
    mGroup->mQueued.store(false);
}

bool cResInstance::QueueLoad()
{
    return mGroup ? mGroup->QueueLoad() : false;
}

// ---------------------------------------------------------------- cResGroupRegistry

cResGroupRegistry::~cResGroupRegistry()
{
    DetachManager();
}

void cResGroupRegistry::DetachManager()
{
    for (auto& group : mGroups)
        group->DetachManager();
    mManager = nullptr;
}

std::shared_ptr<cResGroup> cResGroupRegistry::FindGroup(const char* name) const
{
    if (!name)
        return nullptr;
    for (const auto& group : mGroups) {
        if (group->mName == name)
            return group;
    }
    return nullptr;
}

std::shared_ptr<cResGroup> cResGroupRegistry::CreateGroup(const char* name)
{
    if (!name || FindGroup(name))
        return nullptr;
    auto group = std::make_shared<cResGroup>(name, mManager);
    mGroups.push_back(group);
    return group;
}

std::shared_ptr<cResGroup> cResGroupRegistry::FindOrCreate(const char* name)
{
    std::shared_ptr<cResGroup> group = FindGroup(name);
    return group ? group : CreateGroup(name);
}

std::shared_ptr<cResInstance> cResGroupRegistry::CreateInstance(const char* name)
{
    return std::make_shared<cResInstance>(FindOrCreate(name));
}

cResInstance cResGroupRegistry::MakeInstance(const char* name)
{
    return cResInstance(FindOrCreate(name));
}

std::shared_ptr<cResInstance> cResGroupRegistry::GetSharedInstance(const char* name)
{
    if (!name)
        return nullptr;
    auto found = mInstanceCache.find(name);
    if (found != mInstanceCache.end()) {
        if (std::shared_ptr<cResInstance> live = found->second.lock())
            return live;
    }
    std::shared_ptr<cResInstance> instance = CreateInstance(name);
    mInstanceCache[name] = instance;
    return instance;
}

// ---------------------------------------------------------------- background loader

bool IsBackgroundLoading()
{
    return ReadBusyFlag();
}

void WaitForBackgroundLoading()
{
    WaitWhileBusy();
}

int GetPendingResourceTotal()
{
    LoaderState& loader = Loader();
    CriticalSectionLock lock(loader.mQueueLock);
    return loader.mPendingTotal;
}

bool IsGroupInLoadingBatch(const std::string& name)
{
    LoaderState& loader = Loader();
    CriticalSectionLock lock(loader.mQueueLock);
    return std::find(loader.mBatch.begin(), loader.mBatch.end(), name) != loader.mBatch.end();
}

void SetLoaderThreadStarter(LoaderThreadStarter starter)
{
    Loader().mStarter.store(starter);
}

void StartBackgroundLoading()
{
    LoaderState& loader = Loader();
    WaitWhileBusy();
    int total = 0;
    {
        CriticalSectionLock lock(loader.mQueueLock);
        if (loader.mPending.empty())
            return;
        total = loader.mPendingTotal;
    }
    InterlockedExchangeValue(&loader.mBusy, 1);
    if (IResourceLoadingHost* host = gLoadingHost.load())
        host->BeginLoading(total);
    LoaderThreadStarter starter = loader.mStarter.load();
    bool started = starter ? starter(LoadQueuedGroups, 0, 0) : StartWorkerThread(LoadQueuedGroups, 0, 0);
    if (!started) {
        // No thread: load here, so the groups still arrive and the busy flag clears.
        LoadQueuedGroups(0);
    }
}

void LoadQueuedGroups(int)
{
    LoaderState& loader = Loader();
    CriticalSectionLock loaderLock(loader.mLoaderLock);
    Stopwatch stopwatch;
    stopwatch.Start();

    std::vector<std::pair<std::string, std::shared_ptr<cResGroup>>> pending;
    {
        CriticalSectionLock lock(loader.mQueueLock);
        loader.mBatch.clear();
        for (const auto& entry : loader.mPending)
            loader.mBatch.push_back(entry.first);
        pending = loader.mPending;
    }

    // Every picture of the batch is decoded ahead by helpers, outside the renderer's lock that each frame
    // holds: the loads then only install pixels, many of them between two frames.
    std::vector<std::string> names;
    ResourceManager* manager = nullptr;
    for (const auto& entry : pending)
        if (!entry.second->IsLoaded()) {
            names.push_back(entry.first);
            manager = manager != nullptr ? manager : entry.second->GetManager();
        }
    DecodeBatch decodeAhead(manager != nullptr ? manager->PicturesToDecode(names) : std::vector<std::string>());

    for (auto& entry : pending) {
        cResGroup* group = entry.second.get();
        if (group->IsLoaded())
            continue;
        // Whatever the result: a failed group stays flagged loaded, its error stays in the manager.
        // Nothing may escape the thread, or the busy flag would never clear.
        try {
            LoadGroupOnThisThread(*group);
        } catch (...) {
        }
        group->mLoaded.store(true);
        group->mQueued.store(false);
    }

    {
        CriticalSectionLock lock(loader.mQueueLock);
        loader.mBatch.clear();
        loader.mPending.clear();
    }
    pending.clear();

    if (IResourceLoadingHost* host = gLoadingHost.load())
        host->LoadingFinished();

    {
        CriticalSectionLock lock(loader.mQueueLock);
        loader.mPendingTotal = 0;
    }

    InterlockedExchangeValue(&loader.mBusy, 0);
    stopwatch.Stop();
}

// ---------------------------------------------------------------- the manager's group operations

void ResourceManager::StartLoadingGroup(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(mStateLock);
    mErrorText.clear();
    mHadError = false;
    mCurrentGroupName = name;
    mCurrentGroup = &mGroupMap[name];
    mCurrentPosition = 0;
}

bool ResourceManager::LoadNextResource()
{
    BaseRes* record = nullptr;
    {
        // The main thread may append path-made records to the current list meanwhile.
        std::lock_guard<std::recursive_mutex> lock(mStateLock);
        if (mHadError || !mCurrentGroup)
            return false;
        while (!record) {
            if (mCurrentPosition >= mCurrentGroup->size())
                return false;
            BaseRes* next = (*mCurrentGroup)[mCurrentPosition++];
            if (!next)
                continue;
            if (next->mKind == BaseRes::kImage ||
                (next->mKind == BaseRes::kSound && static_cast<SoundRes*>(next)->mSoundId == -1) ||
                (next->mKind == BaseRes::kFont && !static_cast<FontRes*>(next)->mFont))
                record = next;
        }
    }
    switch (record->mKind) {
    case BaseRes::kImage: {
        // Decoded before the load takes the renderer's lock, so frames drawn meanwhile do not wait for it.
        DecodeAheadFor(*static_cast<ImageRes*>(record));
        std::shared_ptr<Image> image;
        LoadImageRes(image, static_cast<ImageRes*>(record), false);
        DropImagesDecodedAhead();
        break;
    }
    case BaseRes::kSound:
        LoadSound(static_cast<SoundRes*>(record));
        break;
    default:
        LoadFont(static_cast<FontRes*>(record));
        break;
    }
    return true;
}

void ResourceManager::DecodeAheadFor(const ImageRes& record)
{
    const std::string path = PathToDecodeFor(record);
    if (path.empty())
        return;
    // OpenGL's images take their pixels as bytes red, green, blue, alpha: swapped here, outside the lock.
    Renderer* renderer = GetAppRenderer();
    const bool swapToRGBA = renderer != nullptr && renderer->GetType() == RENDERER_OPENGL;
    DecodeImageAhead(path, swapToRGBA);
    // The load reads the alpha companion too (most pictures have none: that is learnt here as well).
    DecodeImageAhead(AlphaCompanionPath(path), swapToRGBA);
}

std::string ResourceManager::PathToDecodeFor(const ImageRes& record)
{
    // The file the load will read: the atlas page when no texture holds the page yet, else the picture's
    // own file unless the page has it. A guess that misses costs only the decode; the load decodes again.
    // The null renderer's images decode nothing.
    Renderer* renderer = GetAppRenderer();
    if (renderer == nullptr || renderer->GetType() == RENDERER_NULL)
        return std::string();
    CriticalSectionLock lock(GetImageLoadingLock());
    if (record.mImage && record.mImage->IsTextureCurrent())
        return std::string();
    const std::shared_ptr<AtlasInfo>& placement = record.mAtlasInfo;
    if (record.mImage && placement && placement->mDesc) {
        if (placement->mDesc->mTexture.expired())
            return placement->mDesc->mPath;
        return placement->mDesc->mLoaded ? std::string() : record.mPath;
    }
    return record.mPath;
}

std::vector<std::string> ResourceManager::PicturesToDecode(const std::vector<std::string>& groups)
{
    std::vector<std::string> paths;
    for (const std::string& group : groups)
        for (BaseRes* record : GetGroupList(group))
            if (record != nullptr && record->mKind == BaseRes::kImage) {
                std::string path = PathToDecodeFor(*static_cast<ImageRes*>(record));
                if (path.empty())
                    continue;
                // The load looks for the picture's alpha companion too; a missing one is learnt here.
                std::string companion = AlphaCompanionPath(path);
                paths.push_back(std::move(path));
                paths.push_back(std::move(companion));
            }
    return paths;
}

bool ResourceManager::LoadGroup(const std::string& name)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mStateLock);
        mErrorText.clear();
        mHadError = false;
        if (mGroupMap.find(name) == mGroupMap.end())
            return false;
    }
    StartLoadingGroup(name);
    while (LoadNextResource()) {
    }
    std::lock_guard<std::recursive_mutex> lock(mStateLock);
    if (mHadError)
        return false;
    mLoadedGroups.insert(name);
    return true;
}

bool ResourceManager::IsGroupLoaded(const std::string& name) const
{
    std::lock_guard<std::recursive_mutex> lock(mStateLock);
    return mLoadedGroups.count(name) != 0;
}

void ResourceManager::DeleteResources(const std::string& group)
{
    DeleteResourceMap(mImageMap, group);
    DeleteResourceMap(mSoundMap, group);
    DeleteResourceMap(mFontMap, group);
    DeleteResourceMap(mMusicMap, group);
    DeleteResourceMap(mParticleMap, group);
    std::lock_guard<std::recursive_mutex> lock(mStateLock);
    mLoadedGroups.erase(group);
}

void ResourceManager::DeleteResourceMap(ResMap& map, const std::string& group)
{
    // Images are dropped under the image-loading lock, like they are loaded.
    ImageLoadingScope imageLock;
    std::lock_guard<std::recursive_mutex> lock(mStateLock);
    for (auto& entry : map) {
        if (entry.second && (group.empty() || entry.second->mGroup == group))
            entry.second->DeleteResource();
    }
}

int ResourceManager::CountGroupResources(const std::string& name) const
{
    std::lock_guard<std::recursive_mutex> lock(mStateLock);
    if (name.empty())
        return static_cast<int>(mImageMap.size() + mSoundMap.size() + mFontMap.size());
    int count = 0;
    for (const ResMap* map : {&mImageMap, &mSoundMap, &mFontMap}) {
        for (const auto& entry : *map) {
            if (entry.second && entry.second->mGroup == name)
                ++count;
        }
    }
    return count;
}

cResInstance ResourceManager::GetResGroup(const std::string& name)
{
    return mGroupRegistry.MakeInstance(name.c_str());
}

std::shared_ptr<cResInstance> ResourceManager::GetResGroupInstance(const char* name)
{
    return mGroupRegistry.GetSharedInstance(name);
}

ResourceManager::ResList ResourceManager::GetGroupList(const std::string& name) const
{
    std::lock_guard<std::recursive_mutex> lock(mStateLock);
    auto found = mGroupMap.find(name);
    return found == mGroupMap.end() ? ResList() : found->second;
}

} // namespace Mivo
