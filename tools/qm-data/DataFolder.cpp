// Collecting the generated files and writing them as pak archives or loose folders.
#include "tools/qm-data/DataFolder.h"

#include <filesystem>
#include <fstream>

#include "base/PakInterface.h"
#include "resources/PakWriter.h"

namespace Mivo {
namespace DataGen {

bool Fail(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
    return false;
}

std::string DataFolder::Key(const std::string& path)
{
    // Lookups use this normalised form, while File keeps the path as it was given, so two
    // spellings that normalise alike count as the same file, whichever archive each is meant for.
    return PakInterface::NormalizePath(path);
}

bool DataFolder::Add(Archive archive, const std::string& path, std::vector<uint8_t> data)
{
    if (path.empty()) {
        // A later successful add does not clear mError, so its text is only meaningful right after
        // a false answer.
        mError = "empty file name";
        return false;
    }
    const std::string key = Key(path);
    if (mIndex.count(key) != 0) {
        mError = "file added twice: " + path;
        return false;
    }
    // The position is taken before the push, so it is the new file's own: with three files held,
    // the fourth is stored as 3.
    mIndex[key] = mFiles.size();
    mFiles.push_back(File{archive, path, std::move(data)});
    return true;
}

bool DataFolder::AddText(Archive archive, const std::string& path, const std::string& text)
{
    return Add(archive, path, std::vector<uint8_t>(text.begin(), text.end()));
}

bool DataFolder::Has(const std::string& path) const
{
    return mIndex.count(Key(path)) != 0;
}

const DataFolder::File* DataFolder::Find(const std::string& path) const
{
    auto found = mIndex.find(Key(path));
    // The pointer leads into mFiles, so a later Add may reallocate the vector and leave it
    // dangling.
    return found == mIndex.end() ? nullptr : &mFiles[found->second];
}

bool DataFolder::WritePaks(const std::wstring& folder, std::string* error) const
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(folder), ec);
    // An archive without files still gets its writer and its Write call.
    for (Archive archive : {Archive::Main, Archive::Localized, Archive::Test}) {
        PakWriter writer;
        for (const File& file : mFiles) {
            if (file.mArchive == archive && !writer.AddFile(file.mPath, file.mData, error))
                return false;
        }
        const std::filesystem::path target = std::filesystem::path(folder) / (std::string(ArchiveName(archive)) + ".pak");
        if (!writer.Write(target.wstring(), error))
            return false;
    }
    return true;
}

bool DataFolder::WriteLoose(const std::wstring& folder, std::string* error) const
{
    for (const File& file : mFiles) {
        const std::filesystem::path target =
            std::filesystem::path(folder) / ArchiveName(file.mArchive) / std::filesystem::path(file.mPath);
        std::error_code ec;
        // The error code overload keeps this from throwing; if the folder cannot be made, the
        // stream below fails to open and that is reported.
        std::filesystem::create_directories(target.parent_path(), ec);
        // Written beside the target and renamed, so an interrupted run leaves no half file.
        std::filesystem::path temp = target;
        temp += ".tmp";
        {
            // The inner scope closes the stream before the rename, since Windows may refuse to
            // rename an open file.
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(file.mData.data()), std::streamsize(file.mData.size()));
            // Buffered bytes are pushed out first, so a full disk shows in the stream's state
            // checked next.
            out.flush();
            if (!out) {
                if (error != nullptr)
                    *error = "cannot write " + temp.string();
                return false;
            }
        }
        std::filesystem::rename(temp, target, ec);
        if (ec) {
            if (error != nullptr)
                *error = "cannot rename " + temp.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

} // namespace DataGen
} // namespace Mivo
