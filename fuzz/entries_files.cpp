// The scratch folder of the fuzz entries and the file layer that searches it.
#include "fuzz/FuzzFiles.h"

#include "base/PakInterface.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace Mivo::Fuzz {

namespace {

PakInterface& FolderFiles()
{
    static PakInterface pak;
    return pak;
}

} // namespace

const std::string& Folder()
{
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-fuzz-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real path from here on.
        if (mkdtemp(&pattern[0]) == nullptr)
            std::abort();
        // Removed again when the process ends.
        static const std::string remove = pattern;
        // atexit takes a plain function, so the lambda captures nothing and reads the path from a
        // static.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(remove, ignored);
        });
        FolderFiles().AddSearchFolder(pattern + "/");
        return pattern + "/";
    }();
    return folder;
}

// Folder() runs first, so the folder exists and is searched before the file is written.
Input::Input(const std::string& name, const uint8_t* data, size_t size) : mPath(Folder() + name)
{
    FILE* file = std::fopen(mPath.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
    // Inputs that overlap must end in reverse order, or the wrong layer comes back.
    mPrevious = SetPakInterface(&FolderFiles());
}

Input::~Input()
{
    SetPakInterface(mPrevious);
}

} // namespace Mivo::Fuzz
