// The location save file: one per profile ("<profile id>.locsave" in the per-user folder), a 20-byte header
// (magic, version, hash of the body, body length, header size) in front of a binary archive of the current
// location's state.
#pragma once

#include "game/profile/ProfileAccess.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Mivo {

class PlayerProfile;

constexpr uint32_t kLocationSaveMagic = 0xA471FE80u;
constexpr uint32_t kLocationSaveVersion = 1;
constexpr uint32_t kLocationSaveHeaderSize = 20;
// The first value of the archive body.
constexpr int32_t kLocationSaveFormat = 1;

// The absolute path of the profile's location save; empty without a per-user folder or a usable id.
std::wstring GetLocationSavePath(const PlayerProfile& profile);

// The header, then the body.
std::string MakeLocationSaveFile(const std::string& body);

enum class eLocationSaveCheck {
    Accepted,
    // Wrong magic, a header size other than 20, or a length that does not match the file.
    BadHeader,
    BadHash,
};

// Checks the header and the hash of a whole file; on acceptance body holds the bytes after the header.
// The header's version word is not looked at.
eLocationSaveCheck CheckLocationSaveFile(const std::string& file, std::string& body);

// An object id as the location save's reader met it: its offset in the body, the class id of the pointer it was
// read for (-1 for an object read in place), and whether it refers back to an object read before.
struct sLocationSaveObjectId {
    size_t mOffset;
    int mPointerClass;
    uint32_t mId;
    bool mBackReference;
};
// While set, every location save read lists its object ids there: tests find the one to damage through it.
void TraceLocationSaveObjectIds(std::vector<sLocationSaveObjectId>* trace);

// Deletes the profile's file and its location save; false, deleting nothing, without a settings store or a
// profile of that name. A current profile of that name is current no more.
bool DeleteProfile(const std::wstring& name);

} // namespace Mivo
