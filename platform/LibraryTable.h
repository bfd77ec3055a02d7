// Stand-in for loading Windows libraries by name ("d3d9.dll", "dsound.dll"):
// our own back ends register their entry points here at start-up, and tests
// may hide an entry to exercise the fall-backs.
#pragma once

#include <map>
#include <string>

namespace Mivo::Platform {

using LibraryHandle = const void*;
using EntryPoint = void*;

// Registers (or replaces) a library and its named entry points.
void RegisterLibrary(const std::string& name, const std::map<std::string, EntryPoint>& entries);

// The handle of a registered, visible library, or null. Names match exactly
// (a capitalised name is another library), as they would on this table.
LibraryHandle LoadLibrary(const std::string& name);

// An entry point of a loaded library, or null.
EntryPoint GetProcAddress(LibraryHandle library, const std::string& entry);

// Hides a library from LoadLibrary (tests), or shows it again.
void SetLibraryHidden(const std::string& name, bool hidden);

// A static registration of one library.
struct LibraryRegistration {
    LibraryRegistration(const std::string& name, const std::map<std::string, EntryPoint>& entries);
};

} // namespace Mivo::Platform
