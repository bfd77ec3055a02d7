// Resource groups: handles and use counts, loading at once, the queue, and the background loader
// thread (progress, handles released during a load, the fall-back when no thread starts).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "resource_test_fakes.h"
#include "resources/ResourceManager.h"
#include "support/ThreadGate.h"

using namespace Mivo;
using namespace Mivo::test;

namespace {

// Loads groups the way the application does: one resource at a time, counting each.
class CountingHost : public IResourceLoadingHost {
public:
    // The host registers itself for its own lifetime. A host local to a test goes before the
    // fixture's destructor waits for the loader, so a test that starts a loader thread has to wait
    // for it before leaving its scope.
    explicit CountingHost(ResourceManager& rm) : mRm(rm) { SetResourceLoadingHost(this); }
    ~CountingHost() override { SetResourceLoadingHost(nullptr); }

    bool LoadResourceGroup(const char* group) override
    {
        {
            // Covers only the two lists. Holding the lock through the load would block Groups()
            // and Threads() until the group is done, and a step hook calling them would wait for
            // itself.
            std::lock_guard<std::mutex> lock(mMutex);
            mGroups.push_back(group);
            mThreads.push_back(std::this_thread::get_id());
        }
        mRm.StartLoadingGroup(group);
        while (mRm.LoadNextResource()) {
            ++mLoaded;
            if (mOnStep)
                mOnStep(group);
        }
        // The end of the loop does not tell success from failure, so the manager's error flag
        // decides the answer.
        return !mRm.HadError();
    }
    bool BeginLoading(int total) override
    {
        // Starting again from 0 makes the progress that of the current batch rather than a sum
        // over several.
        mLoaded = 0;
        mTotal = total;
        ++mBegun;
        return true;
    }
    void LoadingFinished() override
    {
        // Samples the busy flag at the moment of the notice, so a test can check afterwards which
        // of the two came first.
        mBusyWhenFinished = IsBackgroundLoading();
        mFinished = true;
    }
    float GetLoadingProgress() const
    {
        // The total is read once, so the test for zero and the division use the same value even if
        // the loader changes it in between. Without a total the progress is 0; 3 of 4 gives 0.75,
        // and the cap keeps it from passing 1.
        int total = mTotal;
        return total == 0 ? 0.0f : std::min(1.0f, static_cast<float>(mLoaded) / static_cast<float>(total));
    }
    std::vector<std::string> Groups()
    {
        // Returns a copy made under the lock, since the loader thread may be appending at the same
        // time.
        std::lock_guard<std::mutex> lock(mMutex);
        return mGroups;
    }
    std::vector<std::thread::id> Threads()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mThreads;
    }

    ResourceManager& mRm;
    // Runs on the loading thread after a resource has been counted. It is a plain member without a
    // lock, so it must be set before loading starts.
    std::function<void(const std::string&)> mOnStep;
    // This and the following counters and flags are atomic because the loader thread writes them
    // while the test thread reads.
    std::atomic<int> mLoaded{0};
    std::atomic<int> mTotal{0};
    std::atomic<int> mBegun{0};
    std::atomic<bool> mFinished{false};
    std::atomic<bool> mBusyWhenFinished{false};

private:
    std::mutex mMutex;
    std::vector<std::string> mGroups;
    std::vector<std::thread::id> mThreads;
};

std::atomic<int> gStarterCalls{0};
// Stands for a system that cannot create a thread: it counts the attempt and never runs the
// function.
bool FailingStarter(WorkerFunction, int, int)
{
    ++gStarterCalls;
    return false;
}
bool CountingStarter(WorkerFunction function, int argument, int priority)
{
    ++gStarterCalls;
    return StartWorkerThread(function, argument, priority);
}

// Three groups: A has three images and a sound, so 4 resources, B has 2 and C has 1. The tests
// move them through handles, the queue and the loader thread, and look at the records to see what
// is in memory.
class GroupsTest : public ::testing::Test {
protected:
    GroupsTest() : mScoped(&mRenderer)
    {
        for (const char* name : {"a1", "a2", "a3", "b1", "b2", "c1"})
            mRenderer.mDisk.Add(std::string("gfx/") + name, 8, 8);
        // SetDefaults stands only in section A, yet its path and id prefix carry on into B and C:
        // their images are found as IMAGE_b1, IMAGE_b2 and IMAGE_c1.
        std::string file = mDir.Write(
            "res.xml", "<ResourceManifest>\n<Resources id=\"A\">\n<SetDefaults path=\"gfx\" idprefix=\"IMAGE_\"/>\n"
                       "<Image path=\"a1\"/>\n<Image path=\"a2\"/>\n<Image path=\"a3\"/>\n<Sound path=\"snd\"/>\n"
                       "</Resources>\n<Resources id=\"B\">\n<Image path=\"b1\"/>\n<Image path=\"b2\"/>\n</Resources>\n"
                       "<Resources id=\"C\">\n<Image path=\"c1\"/>\n</Resources>\n</ResourceManifest>\n");
        mRm.SetSoundManager(&mSounds);
        // A constructor cannot use the ASSERT macros, which return from the function, so a bad
        // manifest is only recorded here.
        EXPECT_TRUE(mRm.LoadManifest(file)) << mRm.GetErrorText();
        gStarterCalls = 0;
    }
    ~GroupsTest() override
    {
        // The loader works on members of this fixture, so it has to end before they are destroyed,
        // and before the starter is changed back for the next test.
        WaitForBackgroundLoading();
        SetLoaderThreadStarter(nullptr);
    }

    // Looks at the record directly. Asking the manager with GetImage would load a missing image
    // and so hide what the test wants to know.
    bool HasImage(const std::string& id)
    {
        auto found = mRm.GetImageMap().find(id);
        return found != mRm.GetImageMap().end() && static_cast<ImageRes*>(found->second.get())->mImage != nullptr;
    }
    bool GroupImagesLoaded(const std::vector<std::string>& ids)
    {
        return std::all_of(ids.begin(), ids.end(), [this](const std::string& id) { return HasImage(id); });
    }
    // Not the opposite of GroupImagesLoaded: for a partly loaded group both answer false, so an
    // incomplete unload does not pass unnoticed.
    bool NoGroupImages(const std::vector<std::string>& ids)
    {
        return std::none_of(ids.begin(), ids.end(), [this](const std::string& id) { return HasImage(id); });
    }

    const std::vector<std::string> mA = {"IMAGE_a1", "IMAGE_a2", "IMAGE_a3"};
    const std::vector<std::string> mB = {"IMAGE_b1", "IMAGE_b2"};

    // Members are destroyed in reverse order, so the manager goes first, while the sound manager,
    // the renderer and the folder still exist.
    TempFolder mDir;
    FakeRenderer mRenderer;
    ScopedAppRenderer mScoped;
    FakeSoundManager mSounds;
    ResourceManager mRm;
};

TEST_F(GroupsTest, TheLastHandleUnloadsItsGroup)
{
    CountingHost host(mRm);
    cResInstance first = mRm.GetResGroup("A");
    cResInstance second = mRm.GetResGroup("A");
    // Both handles share one group object. The loaded state lives there, which is why loading
    // through the first shows in the second.
    ASSERT_EQ(first.GetGroup(), second.GetGroup());
    EXPECT_EQ(first.GetGroup()->GetUseCount(), 2);
    EXPECT_FALSE(first.IsLoaded());

    first.LoadNow();
    EXPECT_TRUE(second.IsLoaded());
    EXPECT_TRUE(GroupImagesLoaded(mA));
    EXPECT_EQ(mSounds.GetNumSounds(), 1);
    // Loading again does nothing.
    second.LoadNow();
    EXPECT_EQ(host.Groups(), (std::vector<std::string>{"A"}));

    // This pointer keeps the group object alive for the checks below but is not a use: after one
    // release the count is 1, not 2.
    std::shared_ptr<cResGroup> group = first.GetGroup();
    first.Release();
    EXPECT_TRUE(group->IsLoaded());
    EXPECT_TRUE(GroupImagesLoaded(mA));
    EXPECT_EQ(group->GetUseCount(), 1);

    second.Release();
    EXPECT_FALSE(group->IsLoaded());
    EXPECT_TRUE(NoGroupImages(mA));
    EXPECT_EQ(mSounds.GetNumSounds(), 0);
    EXPECT_EQ(group->GetUseCount(), 0);
    EXPECT_FALSE(second.IsLoaded());
}

TEST_F(GroupsTest, AssignAndCopyCountUses)
{
    cResInstance a = mRm.GetResGroup("A");
    cResInstance b = mRm.GetResGroup("B");
    std::shared_ptr<cResGroup> groupA = a.GetGroup();
    std::shared_ptr<cResGroup> groupB = b.GetGroup();
    a.LoadNow();
    // Assigning a handle to itself must keep the count at 1. Letting go first and taking the group
    // again afterwards would drop the count to 0 and unload it.
    a.Assign(a);
    EXPECT_EQ(groupA->GetUseCount(), 1);
    // Taking another group lets go of the first: its last handle unloads it.
    a.Assign(b);
    EXPECT_EQ(groupA->GetUseCount(), 0);
    EXPECT_FALSE(groupA->IsLoaded());
    EXPECT_EQ(groupB->GetUseCount(), 2);
    {
        // The copy counts as a use until the end of the inner block, where its destructor brings 3
        // back to 2.
        cResInstance copy(b);
        EXPECT_EQ(groupB->GetUseCount(), 3);
    }
    EXPECT_EQ(groupB->GetUseCount(), 2);
    // A handle without a group accepts the same calls: it is not loaded, refuses to queue, and
    // loading it has no effect.
    cResInstance empty;
    EXPECT_FALSE(empty.IsLoaded());
    EXPECT_FALSE(empty.QueueLoad());
    empty.LoadNow();
}

TEST_F(GroupsTest, SharedInstancesAreCachedWhileHeld)
{
    std::shared_ptr<cResInstance> first = mRm.GetResGroupInstance("B");
    std::shared_ptr<cResInstance> again = mRm.GetResGroupInstance("B");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, again);
    std::shared_ptr<cResGroup> group = first->GetGroup();
    // Both pointers refer to the same instance, so the group counts one use instead of two.
    EXPECT_EQ(group->GetUseCount(), 1);
    first.reset();
    again.reset();
    // The count falls to 0 once both pointers are gone, so the cache itself does not keep the
    // instance alive.
    EXPECT_EQ(group->GetUseCount(), 0);
    std::shared_ptr<cResInstance> fresh = mRm.GetResGroupInstance("B");
    EXPECT_EQ(fresh->GetGroup(), group);
    EXPECT_EQ(group->GetUseCount(), 1);
    EXPECT_EQ(mRm.GetResGroupInstance(nullptr), nullptr);

    cResGroupRegistry& registry = mRm.GetGroupRegistry();
    EXPECT_EQ(registry.FindGroup("B"), group);
    // Creating a name that exists gives null rather than the existing group, and looking for an
    // unknown name does not create one.
    EXPECT_EQ(registry.CreateGroup("B"), nullptr);
    EXPECT_EQ(registry.CreateGroup(nullptr), nullptr);
    EXPECT_EQ(registry.FindGroup("Z"), nullptr);
}

TEST_F(GroupsTest, AGroupWithoutSectionLoadsNothingButIsFlaggedLoaded)
{
    CountingHost host(mRm);
    cResInstance none = mRm.GetResGroup("Nowhere");
    none.LoadNow();
    // The handle flags its group as loaded although the manifest has no such section. Asking the
    // manager directly for an unknown group, as below, answers false instead.
    EXPECT_TRUE(none.IsLoaded());
    EXPECT_EQ(host.mLoaded, 0);
    EXPECT_FALSE(mRm.LoadGroup("Never"));
}

TEST_F(GroupsTest, WithoutAHostGroupsLoadThroughTheirManager)
{
    // No CountingHost is made here on purpose, since its constructor would register it and the
    // load would go through the host.
    cResInstance c = mRm.GetResGroup("C");
    c.LoadNow();
    EXPECT_TRUE(HasImage("IMAGE_c1"));
    c.Release();
    EXPECT_FALSE(HasImage("IMAGE_c1"));
}

TEST_F(GroupsTest, QueueingTwiceCountsOnceAndNothingQueuedStartsNothing)
{
    // The counting starter passes the work on to a real thread, so the test sees how many threads
    // were asked for. With an empty queue it must be none.
    SetLoaderThreadStarter(CountingStarter);
    StartBackgroundLoading();
    EXPECT_EQ(gStarterCalls, 0);
    EXPECT_FALSE(IsBackgroundLoading());

    CountingHost host(mRm);
    cResInstance a = mRm.GetResGroup("A");
    EXPECT_TRUE(a.QueueLoad());
    EXPECT_TRUE(a.QueueLoad());
    EXPECT_TRUE(a.GetGroup()->IsQueued());
    // Three images and a sound. The second QueueLoad also answers true but must not raise this to
    // 8.
    EXPECT_EQ(GetPendingResourceTotal(), 4);
    // A queued group is not unloaded by a released handle.
    cResInstance extra(a);
    extra.Release();
    EXPECT_TRUE(a.GetGroup()->IsQueued());

    StartBackgroundLoading();
    // The host's counters and the group's flags are final only after the loader has ended, so the
    // checks wait for it.
    WaitForBackgroundLoading();
    EXPECT_EQ(gStarterCalls, 1);
    EXPECT_EQ(host.Groups(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(host.mTotal, 4);
    EXPECT_EQ(host.mLoaded, 4);
    EXPECT_TRUE(a.IsLoaded());
    EXPECT_FALSE(a.GetGroup()->IsQueued());
    EXPECT_EQ(GetPendingResourceTotal(), 0);
    // A loaded group is not queued again.
    EXPECT_TRUE(a.QueueLoad());
    EXPECT_EQ(GetPendingResourceTotal(), 0);
}

TEST_F(GroupsTest, WhenNoThreadStartsTheGroupsLoadAtOnce)
{
    CountingHost host(mRm);
    SetLoaderThreadStarter(FailingStarter);
    cResInstance a = mRm.GetResGroup("A");
    cResInstance b = mRm.GetResGroup("B");
    a.QueueLoad();
    b.QueueLoad();
    // The starter answers false, so both groups load on this thread before the call returns. That
    // is why no waiting is needed before the checks.
    StartBackgroundLoading();
    EXPECT_EQ(gStarterCalls, 1);
    EXPECT_FALSE(IsBackgroundLoading());
    EXPECT_TRUE(a.IsLoaded() && b.IsLoaded());
    EXPECT_TRUE(GroupImagesLoaded(mA) && GroupImagesLoaded(mB));
    EXPECT_TRUE(host.mFinished);
    // One entry for each of the two groups, both naming the calling thread.
    EXPECT_EQ(host.Threads(), (std::vector<std::thread::id>(2, std::this_thread::get_id())));
    EXPECT_FLOAT_EQ(host.GetLoadingProgress(), 1.0f);
    // The queue works again afterwards.
    cResInstance c = mRm.GetResGroup("C");
    c.QueueLoad();
    EXPECT_EQ(GetPendingResourceTotal(), 1);
    StartBackgroundLoading();
    EXPECT_TRUE(c.IsLoaded());
}

TEST_F(GroupsTest, BackgroundLoadingOfTwoGroups)
{
    CountingHost host(mRm);
    ThreadGate gate;
    std::atomic<bool> held{false};
    // Stops the loader once, after the first resource of B. The exchange lets only that first step
    // arrive; the second image of B would otherwise stop at the gate again.
    host.mOnStep = [&gate, &held](const std::string& group) {
        if (group == "B" && !held.exchange(true))
            gate.Arrive();
    };

    cResInstance a = mRm.GetResGroup("A");
    cResInstance b1 = mRm.GetResGroup("B");
    cResInstance b2 = mRm.GetResGroup("B");
    std::shared_ptr<cResGroup> groupA = a.GetGroup();
    std::shared_ptr<cResGroup> groupB = b1.GetGroup();
    ASSERT_TRUE(a.QueueLoad());
    ASSERT_TRUE(b1.QueueLoad());
    // Taken before the start, for comparison with the finished run: 4 resources in A and 2 in B
    // give 6.
    int total = mRm.CountGroupResources("A") + mRm.CountGroupResources("B");
    EXPECT_EQ(GetPendingResourceTotal(), total);

    StartBackgroundLoading();
    // From here until the gate opens the loader stands still with 5 of 6 resources counted, so the
    // checks in between do not depend on timing.
    ASSERT_TRUE(gate.WaitArrived());
    // The loader has finished A and is inside B; both are in its batch.
    EXPECT_TRUE(IsBackgroundLoading());
    EXPECT_TRUE(IsGroupInLoadingBatch("A"));
    EXPECT_TRUE(groupA->IsLoaded());
    EXPECT_FALSE(host.mFinished);
    // Releasing A's only handle now must not unload it under the running load.
    a.Release();
    EXPECT_EQ(groupA->GetUseCount(), 0);
    EXPECT_TRUE(groupA->IsLoaded());
    EXPECT_TRUE(GroupImagesLoaded(mA));
    b1.Release();
    // A group queued now waits for the running load to end, so the loader's clean-up cannot
    // drop it from the queue.
    cResInstance c = mRm.GetResGroup("C");
    // Needs its own thread. QueueLoad waits for the running load, the loader waits at the gate,
    // and this thread opens the gate only below, so a call from here would block for good.
    std::thread queuer([&c] { c.QueueLoad(); });

    gate.Open();
    // The main thread goes on asking for images while the loader works.
    do {
        // Loads c1 by itself on this thread, which is why its image exists further down although
        // group C is still only queued. The do loop asks at least once even if the loader has
        // already finished.
        mRm.GetImage("IMAGE_c1");
    } while (IsBackgroundLoading());
    WaitForBackgroundLoading();
    // The group's queued state may be read only when QueueLoad has returned on the other thread. C
    // then waits in the queue for a later start, so one resource is pending.
    queuer.join();

    EXPECT_TRUE(host.mFinished);
    EXPECT_TRUE(host.mBusyWhenFinished) << "the finished notice comes before the busy flag clears";
    EXPECT_EQ(host.mBegun, 1);
    EXPECT_EQ(host.mTotal, total);
    EXPECT_EQ(host.mLoaded, total);
    EXPECT_FLOAT_EQ(host.GetLoadingProgress(), 1.0f);
    EXPECT_EQ(host.Groups(), (std::vector<std::string>{"A", "B"}));
    for (std::thread::id id : host.Threads())
        EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_FALSE(IsGroupInLoadingBatch("A"));
    EXPECT_TRUE(c.GetGroup()->IsQueued());
    EXPECT_EQ(GetPendingResourceTotal(), 1);

    // A has had no handle since the release during the load. The unload skipped then is not made
    // up for at the end, so its images stay.
    EXPECT_TRUE(groupA->IsLoaded());
    EXPECT_TRUE(GroupImagesLoaded(mA));
    EXPECT_TRUE(groupB->IsLoaded());
    EXPECT_TRUE(GroupImagesLoaded(mB));
    EXPECT_TRUE(HasImage("IMAGE_c1"));

    // B's last handle unloads it now that the load is over.
    EXPECT_EQ(groupB->GetUseCount(), 1);
    b2.Release();
    EXPECT_FALSE(groupB->IsLoaded());
    EXPECT_TRUE(NoGroupImages(mB));

    StartBackgroundLoading();
    WaitForBackgroundLoading();
    EXPECT_TRUE(c.IsLoaded());
    EXPECT_EQ(host.Groups().back(), "C");
    EXPECT_EQ(GetPendingResourceTotal(), 0);
}

TEST_F(GroupsTest, HandlesMayOutliveTheManager)
{
    // Declared outside the block so that it survives the manager. The group object stays alive
    // through the handle.
    cResInstance kept;
    {
        FakeSoundManager sounds;
        ResourceManager rm;
        rm.SetSoundManager(&sounds);
        std::string file = mDir.Write("small.xml", "<ResourceManifest>\n<Resources id=\"S\">\n"
                                                   "<Image path=\"gfx/a1\"/>\n</Resources>\n</ResourceManifest>\n");
        ASSERT_TRUE(rm.LoadManifest(file));
        kept = rm.GetResGroup("S");
        kept.LoadNow();
        EXPECT_TRUE(kept.IsLoaded());
    }
    // The manager clears the group's pointer to itself when it goes. The release below is then the
    // last one, with no manager left to unload through.
    EXPECT_EQ(kept.GetGroup()->GetManager(), nullptr);
    kept.Release();
}

} // namespace

namespace {

// Loads like a bitmap font: each page picture is asked for by its path, which declares a new image
// record on the loading thread.
class PagedFont : public Font {
public:
    // Ignores the pointers it gets back from GetSharedImage; what matters to the test is that
    // records are added to the image map. Load answers true even though no page picture is on the
    // fake disk.
    PagedFont(ResourceManager& rm, int pages) : mRm(rm), mPages(pages) {}
    bool Load(const std::string&, const std::string& path) override
    {
        for (int i = 0; i < mPages; ++i)
            mRm.GetSharedImage(path + "_page" + std::to_string(i) + ".png");
        return true;
    }

private:
    ResourceManager& mRm;
    int mPages;
};

class LookupDuringLoadTest : public GroupsTest {};

} // namespace

TEST_F(LookupDuringLoadTest, DeclaredIdsStayVisibleWhileAFontLoadDeclaresRecords)
{
    const int kFonts = 40;
    // 40 fonts of 25 pages add 1000 image records on the loader thread while this thread searches
    // the same map.
    const int kPages = 25;
    std::string xml = "<ResourceManifest>\n<Resources id=\"Fonts\">\n<SetDefaults path=\"fonts\" idprefix=\"\"/>\n";
    for (int i = 0; i < kFonts; ++i)
        xml += "<Font id=\"FONT_" + std::to_string(i) + "\" path=\"f" + std::to_string(i) + "\"/>\n";
    xml += "</Resources>\n</ResourceManifest>\n";
    ASSERT_TRUE(mRm.LoadManifest(mDir.Write("fonts.xml", xml))) << mRm.GetErrorText();
    mRm.SetFontFactory([this, kPages](const FontRes&) { return std::make_shared<PagedFont>(mRm, kPages); });
    // The main thread's images are loaded before the font load starts.
    cResInstance a = mRm.GetResGroup("A");
    a.LoadNow();

    CountingHost host(mRm);
    ThreadGate gate;
    std::atomic<bool> held{false};
    // Holds the loader after its first font, so that the loop below surely starts while the load
    // is still running.
    host.mOnStep = [&gate, &held](const std::string&) {
        if (!held.exchange(true))
            gate.Arrive();
    };
    cResInstance fonts = mRm.GetResGroup("Fonts");
    ASSERT_TRUE(fonts.QueueLoad());
    StartBackgroundLoading();
    ASSERT_TRUE(gate.WaitArrived());
    gate.Open();

    // What drawing code does every frame while the loader declares the fonts' pages.
    int lookups = 0;
    int misses = 0;
    do {
        for (const std::string& id : mA) {
            // Adds 1 when a declared image is not found. A lookup that met the map halfway through
            // a change could show up here, so the sum has to stay 0.
            misses += !mRm.HasImage(id);
            misses += mRm.GetImage(id) == nullptr;
            ++lookups;
        }
        // Another case and an extension must lead to the same record as the id, which exercises
        // the search by path while records are being added.
        misses += mRm.FindImageRes("gfx/A2.png") != mRm.FindImageRes("IMAGE_a2");
        misses += mRm.HasImage("IMAGE_undeclared");
        // The result is left unchecked; the call only adds a font lookup to those that run beside
        // the loader.
        mRm.FindFont("FONT_0");
    } while (IsBackgroundLoading());
    WaitForBackgroundLoading();

    EXPECT_GT(lookups, 0);
    EXPECT_EQ(0, misses);
    EXPECT_TRUE(fonts.IsLoaded());
    for (int i = 0; i < kFonts; ++i) {
        const std::string font = "fonts/f" + std::to_string(i);
        EXPECT_NE(nullptr, mRm.FindFont("FONT_" + std::to_string(i)));
        for (int page = 0; page < kPages; ++page)
            EXPECT_TRUE(mRm.HasImage(font + "_page" + std::to_string(page))) << font << " page " << page;
    }
}
