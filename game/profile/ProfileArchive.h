// The contents of a profile file: boost's wide-character XML archive with the elements "name" (the
// player's name) and "profile" (the PlayerProfile), kept as UTF-8 text.
#pragma once

#include <string>

namespace boost {
namespace archive {
class xml_wiarchive;
}
} // namespace boost

namespace Mivo {

class PlayerProfile;

// False when the archive could not be written (for example a trophy of a class without export key).
bool WriteProfileArchive(PlayerProfile& profile, std::string& utf8);

// Reads the profile's members; false on any error of the archive or its contents (text that is not UTF-8,
// damaged ids or counts, a document cut short), with the reason in why.
bool ReadProfileArchive(const std::string& utf8, PlayerProfile& profile, std::string* why = nullptr);

enum class eProfileNameRead {
    NoHeader, // the archive header cannot be read, or the text is not UTF-8
    NoName,   // the header reads, the name does not
    Read,
};

// Told by the root trophy class each time one of its objects is read: the reading archive keeps count of
// the classes the library has met.
void NoteRootTrophyRead(boost::archive::xml_wiarchive& ar);

// Reads only as far as the player's name.
eProfileNameRead ReadProfileArchiveName(const std::string& utf8, std::wstring& name);

} // namespace Mivo
