// SceneFiles: a test fixture whose data files are written into a temporary folder and read through a file
// layer of the test's own, with a helper that loads a scene from the written text; ChildNames lists a
// clip's children.
#pragma once

#include "base/PakInterface.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace Mivo {

// The names of the clip's children in order; none for an empty pointer.
inline std::vector<std::string> ChildNames(const std::shared_ptr<ClipBase>& clip)
{
    std::vector<std::string> names;
    if (clip) {
        for (const auto& child : clip->GetChildren())
            names.push_back(child->GetName());
    }
    return names;
}

class SceneFilesTest : public ::testing::Test {
protected:
    SceneFilesTest()
    {
        static std::atomic<int> counter{0};
        mDir = std::filesystem::temp_directory_path() /
               ("qm_scene_files_" + std::to_string(getpid()) + "_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" +
                std::to_string(counter++));
        std::filesystem::create_directories(mDir);
        mPak.AddSearchFolder(mDir.string() + "/");
        mPrevious = SetPakInterface(&mPak);
    }
    ~SceneFilesTest() override
    {
        SetPakInterface(mPrevious);
        std::error_code ec;
        std::filesystem::remove_all(mDir, ec);
    }

    // Writes a data file; name is relative to the folder ("sub/a.xml" makes the sub-folder).
    void Write(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = mDir / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // A new scene loaded from the text, written as name; mLoaded holds Scene::Load's answer.
    std::shared_ptr<Scene> LoadText(const std::string& text, const std::string& name = "scene_under_test.xml")
    {
        Write(name, text);
        std::shared_ptr<Scene> scene = Scene::Create();
        mLoaded = scene->Load(name);
        return scene;
    }

    std::filesystem::path mDir;
    PakInterface mPak;
    PakInterface* mPrevious = nullptr;
    bool mLoaded = false;
};

} // namespace Mivo
