// qm-pak: the pak archive tool over the game's own file layer and writer.
//   qm-pak create OUT.pak DIR | qm-pak list PAK | qm-pak cat PAK NAME
#include <cstdio>
#include <string>
#include <vector>

#include "base/PakInterface.h"
#include "base/TextUtils.h"
#include "resources/PakWriter.h"

namespace {

// Packs a folder into an archive, lists an archive's entries or copies one entry to standard
// output. main picks the command by its word and exact argument count; List and Cat each mount the
// archive in a fresh PakInterface, while Create goes through PakWriter alone. Results go to stdout
// and messages to stderr, so a piped entry is not mixed with errors. The exit code is 0 for
// success, 1 for a failure and 2 for a wrong command line.
int Usage()
{
    std::fprintf(stderr,
                 "usage: qm-pak create OUT.pak DIR   pack a folder\n"
                 "       qm-pak list PAK             one name and size per line\n"
                 "       qm-pak cat PAK NAME         write one entry to standard output\n");
    return 2;
}

int Error(const std::string& text)
{
    std::fprintf(stderr, "qm-pak: %s\n", text.c_str());
    return 1;
}

bool Mount(Mivo::PakInterface& pak, const std::string& path, std::string& error)
{
    return pak.AddPakFile(path, std::string(), &error);
}

int Create(const std::string& out, const std::string& folder)
{
    Mivo::PakWriter writer;
    std::string error;
    if (!writer.AddFolder(Mivo::UTF8ToWString(folder), std::string(), &error))
        return Error(error);
    if (!writer.Write(Mivo::UTF8ToWString(out), &error))
        return Error(error);
    return 0;
}

int List(const std::string& path)
{
    Mivo::PakInterface pak;
    std::string error;
    if (!Mount(pak, path, error))
        return Error(error);
    // Nothing is listed from a truncated archive: a listing would claim entries that cannot be read.
    const Mivo::PakCollection& archive = pak.GetCollections().back();
    error = Mivo::FindEntryPastTheEnd(archive);
    if (!error.empty())
        return Error(error);
    for (const Mivo::PakRecord& r : archive.mEntries)
        std::printf("%s\t%lld\n", r.mName.c_str(), static_cast<long long>(r.mSize));
    // Output is buffered, so a full disk may show up only at the flush; checking it turns that
    // into exit code 1.
    return std::fflush(stdout) == 0 ? 0 : Error("cannot write the listing");
}

int Cat(const std::string& path, const std::string& name)
{
    Mivo::PakInterface pak;
    std::string error;
    if (!Mount(pak, path, error))
        return Error(error);
    // The archive is entered under its own path too; that is not one of its entries.
    const Mivo::PakRecord* record = pak.FindRecord(name);
    if (record == nullptr || Mivo::PakInterface::NormalizePath(name) == Mivo::PakInterface::NormalizePath(path))
        return Error("no entry '" + name + "' in '" + path + "'");
    Mivo::PakFile* file = pak.FOpen(name, "rb");
    if (file == nullptr)
        return Error("cannot open entry '" + name + "'");
    // The entry passes through in pieces of at most 65536 bytes, so this buffer does not grow with
    // the entry's size.
    std::vector<char> buffer(1 << 16);
    int64_t total = 0;
    for (;;) {
        size_t got = pak.FRead(buffer.data(), 1, buffer.size(), file);
        if (got == 0)
            break;
        // Counted because a read of 0 bytes ends the loop without telling the end of the entry
        // from data that stops early; the comparison with the recorded size below tells them
        // apart.
        total += int64_t(got);
        if (std::fwrite(buffer.data(), 1, got, stdout) != got) {
            pak.FClose(file);
            return Error("cannot write to standard output");
        }
    }
    pak.FClose(file);
    // By now the bytes that could be read have already gone to stdout, so a caller must look at
    // the exit code before using them.
    if (total != record->mSize)
        return Error("'" + path + "' is truncated: entry '" + name + "' holds " + std::to_string(total) + " of " +
                     std::to_string(record->mSize) + " bytes");
    return std::fflush(stdout) == 0 ? 0 : Error("cannot write to standard output");
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "create")
        return Create(args[1], args[2]);
    if (args.size() == 2 && args[0] == "list")
        return List(args[1]);
    if (args.size() == 3 && args[0] == "cat")
        return Cat(args[1], args[2]);
    return Usage();
}
