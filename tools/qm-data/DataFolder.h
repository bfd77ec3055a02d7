// DataFolder: the files of the generated data folder, each destined for the main archive, the language
// archive or the test pack; written out as Game.pak, Game_en.pak and GameTest.pak, and optionally as
// loose folders.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Mivo {
namespace DataGen {

// Every writer's way out: stores the text as the error (when asked for) and answers false.
bool Fail(std::string* error, const std::string& text);

// The test pack holds what only tests load; the game never mounts it.
enum class Archive { Main, Localized, Test };

class DataFolder {
public:
    struct File {
        Archive mArchive = Archive::Main;
        std::string mPath; // "/" separators, as the game names it
        std::vector<uint8_t> mData;
    };

    // Adds a file; false (and the error) when the path is empty or already taken.
    bool Add(Archive archive, const std::string& path, std::vector<uint8_t> data);
    bool AddText(Archive archive, const std::string& path, const std::string& text);

    bool Has(const std::string& path) const;
    const File* Find(const std::string& path) const;
    const std::vector<File>& GetFiles() const { return mFiles; }
    const std::string& GetError() const { return mError; }

    // Writes "Game.pak", "Game_en.pak" and "GameTest.pak" into the folder (created when missing).
    bool WritePaks(const std::wstring& folder, std::string* error) const;
    // Writes the files below folder + "/Game/", "/Game_en/" and "/GameTest/", the layout of a
    // development data folder.
    bool WriteLoose(const std::wstring& folder, std::string* error) const;

    // Not "Game_..." for the test pack: the game takes every "Game_*.pak" for a language archive.
    static const char* ArchiveName(Archive archive)
    {
        return archive == Archive::Main ? "Game" : archive == Archive::Localized ? "Game_en" : "GameTest";
    }

private:
    static std::string Key(const std::string& path);

    std::vector<File> mFiles;
    std::map<std::string, size_t> mIndex; // lookup key -> position in mFiles
    std::string mError;
};

} // namespace DataGen
} // namespace Mivo
