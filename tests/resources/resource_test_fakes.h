// Fakes for the resource manager tests: a renderer whose images and textures "load" from a set of
// known paths and log what they do, a sound manager with numbered slots, a font, and a temp folder.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "graphics/Font.h"
#include "graphics/NullRenderer.h"
#include "sound/SoundManager.h"
#include "support/RecordingRenderer.h"
#include "support/TempFolder.h"

namespace Mivo {
namespace test {

// What the fake renderer's pictures can find on "disk", and what was asked of it.
struct FakeDisk {
    // Guards both the file table and the log. It is not recursive, and each method below takes it
    // for its whole body, so none of them may call another.
    std::mutex mMutex;
    // path -> pixel size
    std::map<std::string, std::pair<int, int>> mFiles;
    // One line for each request, in call order, failed loads included: "image <path>", "texture
    // <path>" or "empty texture <w>x<h>".
    std::vector<std::string> mLog;

    void Add(const std::string& path, int w, int h)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Adding a known path again replaces its size.
        mFiles[path] = {w, h};
    }
    // On a miss w and h stay as the caller set them, which is why the callers start them at 0.
    bool Find(const std::string& path, int& w, int& h)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto found = mFiles.find(path);
        if (found == mFiles.end())
            return false;
        w = found->second.first;
        h = found->second.second;
        return true;
    }
    void Log(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLog.push_back(line);
    }
    // Hands out a copy taken under the lock, so a test can walk it while another thread still
    // logs.
    std::vector<std::string> GetLog()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLog;
    }
    // Compares whole lines: "image a.png" logged twice counts 2, while asking for "image a" counts
    // 0.
    int Count(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        int n = 0;
        for (const auto& entry : mLog)
            n += entry == line;
        return n;
    }
};

// Keeps a reference to the disk, so the disk must outlive each texture made from it.
class FakeTexture : public ImageTexture {
public:
    explicit FakeTexture(FakeDisk& disk) : mDisk(disk) {}

    bool IsCreated() const override { return true; }
    bool Upload() override { return true; }
    bool CreateEmpty(int w, int h) override
    {
        mWidth = w;
        mHeight = h;
        // Only the log and the size change here; mLoaded stays as it was, so an image given a
        // fresh empty texture does not count as current.
        mDisk.Log("empty texture " + std::to_string(w) + "x" + std::to_string(h));
        return true;
    }
    bool LoadDds(const char*, int, int) override { return false; }
    bool LoadImage(const char* path, int w, int h) override
    {
        // Logged before the lookup, so that attempts on missing files can be counted too.
        mDisk.Log(std::string("texture ") + path);
        // The stored size only serves the lookup. The texture takes the size it is asked for: a
        // 64x64 file loaded with 128, 128 reports 128x128.
        int fw = 0, fh = 0;
        if (!mDisk.Find(path, fw, fh))
            return false;
        mWidth = w;
        mHeight = h;
        mLoaded = true;
        return true;
    }

    // Set by a successful LoadImage alone and read by FakeImage::SetTexture.
    bool mLoaded = false;

private:
    FakeDisk& mDisk;
};

class FakeImage : public Image {
public:
    explicit FakeImage(FakeDisk& disk) : mDisk(disk) {}

    bool Apply(int) override { return true; }
    void Unload() override {}
    bool IsTextureCurrent() const override { return mTextureCurrent; }
    std::shared_ptr<ImageTexture> GetTexture() const override { return mTexture; }
    bool SetTexture(std::shared_ptr<ImageTexture> texture) override
    {
        // Must be read before the move below empties the parameter. A null texture, or one of
        // another type, gives null here and leaves the image not current.
        auto* fake = dynamic_cast<FakeTexture*>(texture.get());
        mTexture = std::move(texture);
        mTextureCurrent = fake && fake->mLoaded;
        return true;
    }
    // A miss returns before anything is changed, so the earlier texture, size and current flag
    // survive a failed load.
    bool LoadFromFile(const char* path, const char*) override
    {
        mDisk.Log(std::string("image ") + path);
        int w = 0, h = 0;
        if (!mDisk.Find(path, w, h))
            return false;
        // The old texture belongs to the former picture. After a load the image reports itself
        // current although GetTexture returns null.
        mTexture.reset();
        ClearAtlasPlacement();
        mWidth = w;
        mHeight = h;
        mTextureCurrent = true;
        FinishLoad(std::string(), path);
        return true;
    }
    bool Create(int w, int h) override
    {
        mWidth = w;
        mHeight = h;
        return true;
    }
    bool SetBits(int, int, const uint32_t*) override { return true; }

    std::shared_ptr<ImageTexture> mTexture;

private:
    FakeDisk& mDisk;
};

// A null renderer with a real recursive lock and images that load from the fake disk.
class FakeRenderer : public NullRenderer {
public:
    // Images and textures refer to this renderer's mDisk and must not outlive it.
    std::shared_ptr<Image> CreateImage() override { return std::make_shared<FakeImage>(mDisk); }
    std::shared_ptr<ImageTexture> CreateTexture() override { return std::make_shared<FakeTexture>(mDisk); }
    // The same thread may lock again while it holds the lock; each Lock needs its own Unlock
    // before another thread gets in.
    void Lock() override { mLock.lock(); }
    void Unlock() override { mLock.unlock(); }

    FakeDisk mDisk;

private:
    std::recursive_mutex mLock;
};

class FakeSoundManager : public SoundManager {
public:
    bool Init() override { return true; }
    bool IsInitialized() override { return true; }
    int LoadSoundFile(const std::string&) override { return -1; }
    // A name listed in mMissing fails and leaves the slot untouched; another name takes the slot
    // over, even one already in use.
    bool LoadSound(unsigned int id, const std::string& name) override
    {
        if (mMissing.count(name))
            return false;
        mSlots[id] = name;
        return true;
    }
    void ReleaseSound(unsigned int id) override
    {
        mSlots.erase(id);
        // Counts calls, also those for an empty slot. ReleaseSounds clears the slots without
        // counting.
        ++mReleased;
    }
    void SetVolume(float) override {}
    bool SetBaseVolume(unsigned int, float) override { return true; }
    bool SetBasePan(unsigned int, int) override { return true; }
    std::shared_ptr<SoundInstance> GetSoundInstance(unsigned int) override { return nullptr; }
    float GetSoundLength(unsigned int) override { return 0.0f; }
    void ReleaseSounds() override { mSlots.clear(); }
    void ReleaseChannels() override {}
    float GetMasterVolume() override { return 1.0f; }
    void SetMasterVolume(float) override {}
    void Update() override {}
    void StopAllSounds() override {}
    // Counts down from 255, like the real manager.
    int GetFreeSoundId() override
    {
        // The signed counter lets the loop end below 0. With 255 and 253 taken the answer is 254;
        // with all 256 slots taken it is -1.
        for (int id = 255; id >= 0; --id) {
            if (!mSlots.count(id))
                return id;
        }
        return -1;
    }
    int GetNumSounds() override { return static_cast<int>(mSlots.size()); }
    void SetMuted(bool) override {}
    void UpdateFades(float) override {}

    std::map<unsigned, std::string> mSlots;
    // Names a test wants LoadSound to refuse.
    std::set<std::string> mMissing;
    int mReleased = 0;
};

// Load gives the answer chosen at construction, whatever it is asked to load.
class FakeFont : public Font {
public:
    explicit FakeFont(bool loads) : mLoads(loads) {}
    bool Load(const std::string&, const std::string&) override { return mLoads; }

private:
    bool mLoads;
};

} // namespace test
} // namespace Mivo
