// The hidden matching minigame's data: its scene with the board and the two stage counters, the level
// definitions of its two stages, its pictures (the golden lid animated), sounds and texts. The colours and
// sizes are shared with the tests.
#pragma once

#include <cstdint>
#include <string>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

namespace HiddenMatchingData {

constexpr uint32_t kLidColour = 0xFFD4A017u;
constexpr uint32_t kFaceColour = 0xFF8A3C9Eu;
constexpr uint32_t kHoleColour = 0xFF202830u;
constexpr uint32_t kBackgroundColour = 0xFF3A5A40u;
// The lid is an octagon as wide as a cell, over the cell's button; four frames from closed to open.
constexpr int kLidSize = 120;
constexpr int kLidFrames = 4;
constexpr int kCellSize = 120;
// The board's title along the top edge of the background: a lesson's text leaves it in sight.
constexpr int kTitleBand = 18;
// The stage counters, right of the largest board.
constexpr int kCounterX = 940;
constexpr int kCounterY[2] = {300, 440};

} // namespace HiddenMatchingData

bool AddHiddenMatching(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
