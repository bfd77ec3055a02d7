// Location I's files: the three cave scenes with their objects, pointers, arrows, glints and fish, the two
// searches, the critical-moments scene, the texts, and the five groups' placeholder pictures, atlases, sounds and
// particles.
#pragma once

#include <cstdint>
#include <string>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

// The islands of I3 in flat colours a display test can find, at their centres.
constexpr uint32_t kIIslands1Colour = 0xFF2080E0u;
constexpr uint32_t kIIslands2Colour = 0xFFE08020u;
constexpr int kIIslands1X = 300;
constexpr int kIIslands1Y = 450;
constexpr int kIIslands2X = 560;
constexpr int kIIslands2Y = 500;
// Elements of each search.
constexpr int kISearchElements = 4;

bool AddLocationI(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
