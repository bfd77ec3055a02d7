// The contents of a profile file: boost's wide-character XML archive with the elements "name" (the
// player's name) and "profile" (the PlayerProfile), kept as UTF-8 text.
#pragma once

#include <string>

namespace Mivo {

class PlayerProfile;

// False when the archive could not be written (for example a trophy of a class without export key).
bool WriteProfileArchive(PlayerProfile& profile, std::string& utf8);

// Reads the profile's members; false on any error of the archive or its contents.
bool ReadProfileArchive(const std::string& utf8, PlayerProfile& profile);

enum class eProfileNameRead {
    NoHeader, // the archive header cannot be read
    NoName,   // the header reads, the name does not
    Read,
};

// Reads only as far as the player's name.
eProfileNameRead ReadProfileArchiveName(const std::string& utf8, std::wstring& name);

} // namespace Mivo
