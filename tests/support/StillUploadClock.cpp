// The tests' frames send queued pixels by the clock standing still, so each frame sends the same bytes on any
// machine and under any load (the timed pacing has its own test, with a clock of its own).
#include <chrono>

#include "Renderer/Renderer/UploadQueue.h"

namespace {

const bool kStill = [] {
    Mivo::UploadClock::Set([] { return std::chrono::nanoseconds(0); });
    return true;
}();

} // namespace
