// Resource groups: the group objects and their handles (cResInstance), the group registry of the
// resource manager, and the one background loader thread that loads queued groups.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Threads.h"

namespace Mivo {

class ResourceManager;

// What the loader needs of the application. The application installs itself; without a host a
// group is loaded straight through its resource manager and nothing is shown.
class IResourceLoadingHost {
public:
    virtual ~IResourceLoadingHost() = default;
    // Loads one group on the calling thread (main or loader thread), reporting each resource;
    // false when the group failed or loading was aborted.
    virtual bool LoadResourceGroup(const char* group) = 0;
    // A background load of total resources is about to start (main thread).
    virtual bool BeginLoading(int total) = 0;
    // The loader's last step before it goes idle (loader thread).
    virtual void LoadingFinished() = 0;
};

// Not owned; null removes the host.
void SetResourceLoadingHost(IResourceLoadingHost* host);
IResourceLoadingHost* GetResourceLoadingHost();

// A named group of resources; always held by a shared pointer.
class cResGroup : public std::enable_shared_from_this<cResGroup> {
public:
    cResGroup(const std::string& name, ResourceManager* manager);
    ~cResGroup();
    cResGroup(const cResGroup&) = delete;
    cResGroup& operator=(const cResGroup&) = delete;

    // Unloads the group unless another handle, the queue or the running load still needs it.
    // True when the group is (now) unloaded.
    bool UnloadIfUnused();
    // Queues the group for the background loader (waits while a background load runs).
    bool QueueLoad();

    const std::string& GetName() const { return mName; }
    bool IsLoaded() const { return mLoaded.load(); }
    bool IsQueued() const { return mQueued.load(); }
    int GetUseCount() const { return mUseCount.load(); }

    // The manager goes away before handles that outlive it; then nothing is unloaded.
    void DetachManager() { mManager.store(nullptr); }
    ResourceManager* GetManager() const { return mManager.load(); }

    std::string mName;
    // Written by the loader thread, read by the main thread.
    std::atomic<bool> mLoaded{false};
    std::atomic<bool> mQueued{false};
    std::atomic<int> mUseCount{0};

private:
    std::atomic<ResourceManager*> mManager;
};

// A handle on a group; a set handle counts one use of its group.
class cResInstance {
public:
    cResInstance() = default;
    explicit cResInstance(std::shared_ptr<cResGroup> group);
    cResInstance(const cResInstance& other);
    cResInstance(cResInstance&& other) noexcept : mGroup(std::move(other.mGroup)) {}
    cResInstance& operator=(const cResInstance& other);
    ~cResInstance();

    void Assign(const cResInstance& other);
    // Lets go of the group; the last handle unloads it.
    void Release();
    bool IsLoaded() const;
    // Loads the group on the calling thread unless it is loaded.
    void LoadNow();
    bool QueueLoad();

    const std::shared_ptr<cResGroup>& GetGroup() const { return mGroup; }

private:
    std::shared_ptr<cResGroup> mGroup;
};

// The resource manager's groups, in creation order, and the shared handle of each name.
class cResGroupRegistry {
public:
    explicit cResGroupRegistry(ResourceManager* manager = nullptr) : mManager(manager) {}
    ~cResGroupRegistry();
    cResGroupRegistry(const cResGroupRegistry&) = delete;
    cResGroupRegistry& operator=(const cResGroupRegistry&) = delete;

    std::shared_ptr<cResGroup> FindGroup(const char* name) const;
    // Empty when the name is null or already present.
    std::shared_ptr<cResGroup> CreateGroup(const char* name);
    std::shared_ptr<cResInstance> CreateInstance(const char* name);
    // A handle for the name, into a handle returned by value.
    cResInstance MakeInstance(const char* name);
    // The live shared handle of the name, or a new one kept weakly in the cache.
    std::shared_ptr<cResInstance> GetSharedInstance(const char* name);

    // Cuts the groups loose from the manager (it is going away).
    void DetachManager();

    const std::vector<std::shared_ptr<cResGroup>>& GetGroups() const { return mGroups; }

private:
    std::shared_ptr<cResGroup> FindOrCreate(const char* name);

    ResourceManager* mManager;
    std::vector<std::shared_ptr<cResGroup>> mGroups;
    std::map<std::string, std::weak_ptr<cResInstance>> mInstanceCache;
};

// Starts the loader thread on the queued groups (main thread). Nothing happens when nothing is
// queued. When no thread can be started, the groups are loaded at once on the calling thread.
void StartBackgroundLoading();
// The loader thread's routine: loads every queued group, then goes idle.
void LoadQueuedGroups(int unused);
// Whether a background load runs (an interlocked read of the busy flag).
bool IsBackgroundLoading();
// Waits (1 ms polls) until no background load runs.
void WaitForBackgroundLoading();
// The number of resources in the queued groups.
int GetPendingResourceTotal();
// Whether the running background load holds the group.
bool IsGroupInLoadingBatch(const std::string& name);

// How the loader thread is started; tests replace it to see the fall-back. Null restores the default.
using LoaderThreadStarter = bool (*)(WorkerFunction function, int argument, int priority);
void SetLoaderThreadStarter(LoaderThreadStarter starter);

} // namespace Mivo
