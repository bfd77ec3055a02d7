// Building pak archives: header, directory and data, every byte XOR-scrambled.
#include "resources/PakWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/PakInterface.h"
#include "base/TextUtils.h"

namespace Mivo {

namespace fs = std::filesystem;

namespace {

// Collects entries in memory and turns them into one block: magic and version, a directory of
// names, sizes and time stamps, an end marker, then the data, all XORed with one key. No offsets
// are stored, so an entry's data is found by adding up the sizes before it, and directory and data
// must follow the same order. Both ways of adding end in the first AddFile, which does the checks;
// Write puts Build's result on disk. Failures return false and, if asked, the reason.
void PutLE32(std::vector<uint8_t>& out, uint32_t v)
{
    // Low byte first on any machine: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

bool Fail(std::string* error, const std::string& why)
{
    if (error != nullptr)
        *error = why;
    return false;
}

} // namespace

bool PakWriter::AddFile(const std::string& name, std::vector<uint8_t> data, std::string* error)
{
    std::string stored = name;
    std::replace(stored.begin(), stored.end(), '/', '\\');
    if (stored.empty())
        return Fail(error, "an entry needs a name");
    // Build stores the length in a single byte.
    if (stored.size() > 255)
        return Fail(error, "name longer than 255 bytes: '" + name + "'");
    // The directory's size field has 32 bits.
    if (data.size() > 0xFFFFFFFFull)
        return Fail(error, "entry of 4 GiB or more: '" + name + "'");
    // The game upper-cases stored names and nothing more, so a name must already be in
    // lookup form (no "." or ".." parts, no empty parts) to be found at all.
    std::string key;
    // Only ASCII letters change; other bytes, such as those of UTF-8 sequences, pass as they are.
    // "img/a.png" gives the key "IMG\A.PNG".
    for (char c : stored)
        key += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    if (PakInterface::NormalizePath(stored) != key || key.back() == '\\')
        return Fail(error, "'" + name + "' cannot be looked up: use plain folder and file names");
    // Inserting is both the test and the record, so "a.txt" followed by "A.TXT" is refused. It
    // comes last so that a name refused earlier leaves no key behind.
    if (!mKeys.insert(key).second)
        return Fail(error, "'" + name + "' looks up the same as an entry already added");
    Entry entry;
    entry.mName = stored;
    entry.mData = std::move(data);
    mEntries.push_back(std::move(entry));
    return true;
}

bool PakWriter::AddFile(const std::string& name, const std::string& bytes, std::string* error)
{
    return AddFile(name, std::vector<uint8_t>(bytes.begin(), bytes.end()), error);
}

bool PakWriter::AddFolder(const std::wstring& folder, const std::string& prefix, std::string* error)
{
    std::string folderUtf8 = WStringToUTF8(folder);
    fs::path root = fs::u8path(folderUtf8);
    std::error_code ec;
    if (!fs::is_directory(root, ec))
        return Fail(error, "not a folder: '" + folderUtf8 + "'");

    std::vector<std::pair<std::string, fs::path>> files;
    fs::recursive_directory_iterator it(root, ec);
    if (ec)
        return Fail(error, "cannot read folder '" + folderUtf8 + "': " + ec.message());
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec)
            return Fail(error, "cannot read folder '" + folderUtf8 + "': " + ec.message());
        if (!it->is_regular_file(ec))
            continue;
        std::string rel = it->path().lexically_relative(root).generic_u8string();
        std::replace(rel.begin(), rel.end(), '/', '\\');
        // The prefix is joined as it stands: "data/" with "a.txt" makes "data/a.txt", but "data"
        // makes "dataa.txt".
        files.emplace_back(prefix + rel, it->path());
    }
    // A failed increment makes the iterator equal to the end, so the loop stops before its own
    // test can see the error.
    if (ec)
        return Fail(error, "cannot read folder '" + folderUtf8 + "': " + ec.message());
    // Directory iteration has no fixed order; sorting gives the same archive for the same files.
    std::sort(files.begin(), files.end());

    // Files are added as they are read, so a failure here leaves the earlier ones in the writer.
    for (const auto& [name, path] : files) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return Fail(error, "cannot open '" + path.u8string() + "'");
        std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad())
            return Fail(error, "cannot read '" + path.u8string() + "'");
        if (!AddFile(name, std::move(data), error))
            return false;
    }
    return true;
}

std::vector<uint8_t> PakWriter::Build() const
{
    std::vector<uint8_t> out;
    PutLE32(out, kPakMagic);
    PutLE32(out, kPakVersion);
    for (const Entry& e : mEntries) {
        // A zero byte opens each entry; the end marker stands in the same position after the last.
        // With a name of 5 bytes an entry takes 1 + 1 + 5 + 4 + 8 = 19 bytes.
        out.push_back(0);
        out.push_back(uint8_t(e.mName.size()));
        out.insert(out.end(), e.mName.begin(), e.mName.end());
        PutLE32(out, uint32_t(e.mData.size()));
        PutLE32(out, uint32_t(e.mTimeStamp));
        PutLE32(out, uint32_t(e.mTimeStamp >> 32));
    }
    out.push_back(kPakEndOfDirectory);
    for (const Entry& e : mEntries)
        out.insert(out.end(), e.mData.begin(), e.mData.end());
    // Done last, so header and directory are scrambled too. XOR with the same key restores the
    // bytes.
    for (uint8_t& b : out)
        b ^= kPakXorKey;
    return out;
}

bool PakWriter::Write(const std::wstring& path, std::string* error) const
{
    std::string pathUtf8 = WStringToUTF8(path);
    fs::path target = fs::u8path(pathUtf8);
    fs::path temp = target;
    // Beside the target, so the rename stays within one folder and a failed write leaves the old
    // archive in place.
    temp += ".tmp";
    std::vector<uint8_t> bytes = Build();
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return Fail(error, "cannot write '" + temp.u8string() + "'");
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Pushes buffered bytes out now, so that a full disk shows in the test below.
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            fs::remove(temp, ignored);
            return Fail(error, "cannot write '" + temp.u8string() + "'");
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        // A separate code, so that the cleanup does not overwrite the rename's error before it is
        // reported.
        std::error_code ignored;
        fs::remove(temp, ignored);
        return Fail(error, "cannot write '" + pathUtf8 + "': " + ec.message());
    }
    return true;
}

} // namespace Mivo
