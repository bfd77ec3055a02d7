// Location H's files: the hall H1, the side cave H2 and the gate cave H3 with their objects, items and pictures,
// the critical-moments scene, the texts, sounds and the mask particle.
#pragma once

#include <cstdint>
#include <string>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

// Flat colours a display test can find: the caves' backgrounds and the gems.
constexpr uint32_t kH1BackgroundColour = 0xFF283848u;
constexpr uint32_t kH3BackgroundColour = 0xFF203020u;
constexpr uint32_t kHGemColour = 0xFFF0E040u;
// Where things stand.
constexpr int kHHighlightX = 300;
constexpr int kHHighlightY = 220;
constexpr int HGemX(int i) { return 100 + (i % 8) * 100; }
constexpr int HGemY(int i) { return i < 8 ? 480 : 590; }

bool AddLocationH(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
