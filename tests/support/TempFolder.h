// TempFolder: a folder of its own under the system's temporary folder, removed with the object, with a
// writer of small files for tests.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace Mivo {
namespace test {

// A temporary folder removed with the object.
class TempFolder {
public:
    TempFolder()
    {
        // Test processes run side by side, possibly without address randomisation: a random part keeps
        // their folders apart.
        static std::atomic<int> counter{0};
        std::random_device random;
        mPath = std::filesystem::temp_directory_path() /
                ("qm_res_test_" + std::to_string(random()) + "_" + std::to_string(reinterpret_cast<uintptr_t>(this)) +
                 "_" + std::to_string(counter++));
        std::filesystem::create_directories(mPath);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }

    std::string Write(const std::string& name, const std::string& text) const
    {
        std::filesystem::path path = mPath / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    std::string Path() const { return mPath.string(); }

private:
    std::filesystem::path mPath;
};

} // namespace test
} // namespace Mivo
