// The table of libraries our stand-ins provide.
#include "platform/LibraryTable.h"

#include <mutex>

namespace Mivo::Platform {
namespace {

// Maps library names to tables of entry points for the whole process, filled by registration and
// read by name lookup under one mutex. A handle is the address of a map element, and std::map
// keeps that address as others are added. Nothing here erases an element, so a handle stays good,
// sees entries registered again later, and still resolves after its library is hidden.
struct Library {
    std::map<std::string, EntryPoint> entries;
    bool hidden = false;
};

struct Table {
    std::mutex lock;
    std::map<std::string, Library> libraries;
};

// Built on first call, so registrations made by static constructors elsewhere find it ready.
Table& GetTable()
{
    static Table table;
    return table;
}

} // namespace

void RegisterLibrary(const std::string& name, const std::map<std::string, EntryPoint>& entries)
{
    Table& t = GetTable();
    std::lock_guard<std::mutex> guard(t.lock);
    Library& lib = t.libraries[name];
    lib.entries = entries;
}

LibraryHandle LoadLibrary(const std::string& name)
{
    Table& t = GetTable();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.libraries.find(name);
    if (it == t.libraries.end() || it->second.hidden)
        return nullptr;
    return &it->second;
}

EntryPoint GetProcAddress(LibraryHandle library, const std::string& entry)
{
    if (!library)
        return nullptr;
    Table& t = GetTable();
    std::lock_guard<std::mutex> guard(t.lock);
    const Library* lib = static_cast<const Library*>(library);
    auto it = lib->entries.find(entry);
    return it == lib->entries.end() ? nullptr : it->second;
}

void SetLibraryHidden(const std::string& name, bool hidden)
{
    Table& t = GetTable();
    std::lock_guard<std::mutex> guard(t.lock);
    // The flag survives RegisterLibrary, which replaces only the entries.
    t.libraries[name].hidden = hidden;
}

LibraryRegistration::LibraryRegistration(const std::string& name, const std::map<std::string, EntryPoint>& entries)
{
    RegisterLibrary(name, entries);
}

} // namespace Mivo::Platform
