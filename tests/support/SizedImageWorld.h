// SizedImageWorld: the global resource manager for tests of clip contents. It reads a manifest that the
// test writes (ids, cell grids, animations) and "loads" each image as a picture of the size the test gives
// for its path, without pixels. Images are named after their paths.
#pragma once

#include "graphics/Image.h"
#include "resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

namespace Mivo {

class SizedImage : public Image {
public:
    bool Apply(int) override { return true; }
    bool IsTextureCurrent() const override { return true; }
    bool LoadFromFile(const char*, const char*) override { return true; }
    bool Create(int, int) override { return true; }
    bool SetBits(int, int, const uint32_t*) override { return true; }
};

class SizedImageManager : public ResourceManager {
public:
    bool LoadImageFile(std::shared_ptr<Image>& slot, const std::string& path, bool) override
    {
        const auto found = mSizes.find(path);
        if (found == mSizes.end())
            return false;
        auto image = std::make_shared<SizedImage>();
        image->mWidth = found->second.first;
        image->mHeight = found->second.second;
        image->mName = path;
        const auto powerOfTwo = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
        image->mPowerOfTwo = powerOfTwo(image->mWidth) && powerOfTwo(image->mHeight);
        slot = image;
        ++mLoads;
        return true;
    }

    // path -> width, height
    std::map<std::string, std::pair<int, int>> mSizes;
    int mLoads = 0;
};

class SizedImageWorld {
public:
    // elements: the Image elements of one resource group.
    SizedImageWorld(const std::string& elements, const std::map<std::string, std::pair<int, int>>& sizes)
        : mManager(std::make_shared<SizedImageManager>())
    {
        static std::atomic<int> counter{0};
        mFile = std::filesystem::temp_directory_path() /
                ("qm_contents_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" +
                 std::to_string(reinterpret_cast<uintptr_t>(this)) + ".xml");
        std::ofstream(mFile, std::ios::binary) << "<?xml version=\"1.0\"?>\n<ResourceManifest>\n"
                                                  "<Resources id=\"Contents\">\n"
                                               << elements << "</Resources>\n</ResourceManifest>\n";
        mManager->mSizes = sizes;
        EXPECT_TRUE(mManager->LoadManifest(mFile.string())) << mManager->GetErrorText();
        SetGlobalResourceManager(mManager);
    }
    ~SizedImageWorld()
    {
        SetGlobalResourceManager(nullptr);
        std::error_code ec;
        std::filesystem::remove(mFile, ec);
    }
    SizedImageWorld(const SizedImageWorld&) = delete;
    SizedImageWorld& operator=(const SizedImageWorld&) = delete;

    SizedImageManager& Manager() { return *mManager; }
    // Drops a loaded image, as a group unload does.
    void Unload(const std::string& id)
    {
        auto found = mManager->GetImageMap().find(id);
        if (found != mManager->GetImageMap().end())
            found->second->DeleteResource();
    }

private:
    std::shared_ptr<SizedImageManager> mManager;
    std::filesystem::path mFile;
};

} // namespace Mivo
