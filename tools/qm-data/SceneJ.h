// Location J's files: the courtyard scene with its reliefs, statues, gate, trace and ten pieces, the search
// behind the gate, the critical-moments scene, the texts, and the group's placeholder pictures and sounds.
#pragma once

#include <cstdint>
#include <string>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Hud.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

// Where the objects stand (their clips' centres).
constexpr int kJReliefY = 90;
constexpr int JReliefX(int n) { return 150 + (n - 1) * 200; }
constexpr int JStatueX(int n) { return 80 + ((n - 1) % 6) * 120; }
constexpr int JStatueY(int n) { return n <= 6 ? 270 : 430; }
// The pieces (40 x 40) lie in a row between the HUD's compass corner and its torch.
constexpr int JPieceX(int n) { return 220 + (n - 1) * 64; }
constexpr int kJPieceY = 600;
static_assert(ClearOfHud(JPieceX(1), kJPieceY, 40, 40) && ClearOfHud(JPieceX(10), kJPieceY, 40, 40),
              "a piece under the HUD cannot be clicked");
constexpr int kJGateX = 860;
constexpr int kJGateY = 170;
constexpr int kJTraceX = 960;
constexpr int kJTraceY = 420;
// The search's elements.
constexpr int JSearchX(int n) { return 450 + (n - 1) * 120; }
constexpr int kJSearchY = 350;
constexpr int kJSearchElements = 5;

// The picture of the gate that comes at the tenth piece, flat in its colour.
constexpr const char* kJGatePicture = "IMAGE_J_GATE";
// The gate's outline and name, drawn over its pictures.
constexpr const char* kJGateOutline = "IMAGE_J_GATE_OUTLINE";
constexpr uint32_t kJGateColour = 0xFF20C0A0u;

bool AddLocationJ(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
