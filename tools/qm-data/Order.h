// The order minigame's data: the icicle scene of location H with its three melodies and tuning values, the
// icicles' pictures, the backgrounds that sink when a melody is done, the machete cursor, the notes and texts.
// The layout values are shared with the tests.
#pragma once

#include <cstdint>
#include <string>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

namespace OrderData {

// Icicle n (1..8) hangs at x = kIcicleX + kIcicleStep * (n - 1), its picture centred at kIcicleY.
constexpr float kIcicleX = 176.0f;
constexpr float kIcicleStep = 96.0f;
constexpr float kIcicleY = 260.0f;
constexpr int kIcicleWidth = 40;
constexpr int kIcicleHeight = 160;
constexpr float kWaterLevel = 520.0f;
constexpr uint32_t kIcicleColour = 0xFFC8E8FFu;
constexpr uint32_t kIcicleRightColour = 0xFF60E070u;
constexpr uint32_t kIcicleWrongColour = 0xFFE04040u;
constexpr uint32_t kBackgroundColour = 0xFF183048u;
// The three melodies of the scene file.
extern const char* const kMelodies[3];

} // namespace OrderData

bool AddOrder(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
