// Lookups of names the data does not have: the resource manager, the string table, scenes and their
// definitions report each miss here. Nobody listens in the game; tests listen to fail on any miss.
#pragma once

#include <functional>
#include <string>

namespace Mivo {

enum class eLookupMiss {
    Image,
    // An image record made up for a name no file stands behind.
    StandInImage,
    Sound,
    Music,
    Font,
    Particle,
    Text,
    Clip,
    Definition,
};

// "image", "stand-in image", "sound", ...
const char* LookupMissKindName(eLookupMiss kind);

// Called on the thread that looked the name up (the loader thread too).
using LookupMissListener = std::function<void(eLookupMiss kind, const std::string& name)>;

// Replaces the listener; an empty one stops the reports. Answers the one it replaces.
LookupMissListener SetLookupMissListener(LookupMissListener listener);
void ReportLookupMiss(eLookupMiss kind, const std::string& name);

} // namespace Mivo
