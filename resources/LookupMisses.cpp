// The listener for lookup misses; set and called from any thread.
#include "resources/LookupMisses.h"

#include <memory>
#include <mutex>

namespace Mivo {

namespace {

// Keeps one listener for the whole process, which SetLookupMissListener swaps and ReportLookupMiss
// calls. The lock guards the pointer, not the call; a reporting thread holds its own share, so a
// listener replaced meanwhile stays alive and may still be running after the swap.
std::mutex gListenerLock;
std::shared_ptr<LookupMissListener> gListener;

} // namespace

const char* LookupMissKindName(eLookupMiss kind)
{
    switch (kind) {
    case eLookupMiss::Image:
        return "image";
    case eLookupMiss::StandInImage:
        return "stand-in image";
    case eLookupMiss::Sound:
        return "sound";
    case eLookupMiss::Music:
        return "music";
    case eLookupMiss::Font:
        return "font";
    case eLookupMiss::Particle:
        return "particle";
    case eLookupMiss::Text:
        return "text";
    case eLookupMiss::Clip:
        return "clip";
    case eLookupMiss::Definition:
        return "definition";
    }
    // Reached only by a value outside the enumerators.
    return "name";
}

LookupMissListener SetLookupMissListener(LookupMissListener listener)
{
    std::shared_ptr<LookupMissListener> next;
    // An empty function is kept as a null pointer, so reporting has one test to make.
    if (listener)
        next = std::make_shared<LookupMissListener>(std::move(listener));
    std::lock_guard<std::mutex> lock(gListenerLock);
    std::shared_ptr<LookupMissListener> previous = std::move(gListener);
    gListener = std::move(next);
    // A copy, because a report under way may still be using the old object.
    return previous ? *previous : LookupMissListener();
}

void ReportLookupMiss(eLookupMiss kind, const std::string& name)
{
    std::shared_ptr<LookupMissListener> listener;
    {
        std::lock_guard<std::mutex> lock(gListenerLock);
        listener = gListener;
    }
    // Called outside the lock: a listener may look names up itself.
    if (listener)
        (*listener)(kind, name);
}

} // namespace Mivo
