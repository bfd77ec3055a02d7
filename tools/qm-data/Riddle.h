// The riddle minigame's data: the chest scenes of locations D, F and G with their riddles, the common texts, the
// group "RiddleMinigame" with its atlas, pictures and sounds, and the location groups the riddle loads for F and
// G. The layout numbers are shared with the tests that look at the frames.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

struct RiddleLayout {
    // The tooth picture's width is the width of a letter slot.
    static constexpr int kToothWidth = 64;
    static constexpr int kToothHeight = 120;
    // "_root.Answer": the left edge of the first of the eight slots, and the letters' row.
    static constexpr int kAnswerX = 512 - 4 * kToothWidth;
    static constexpr int kAnswerY = 420;
    static constexpr int kTeethY = 470;
    static constexpr uint32_t kToothColour = 0xFF4A3A2Au;
    static constexpr uint32_t kBackgroundColour = 0xFF20242Cu;
};

// The riddles of a location in order: (answer, question).
std::vector<std::pair<std::string, std::string>> RiddleTexts(const std::string& letter);

// The Greek capitals the riddle fonts carry, each with the Latin letter it is drawn as.
std::vector<std::pair<uint32_t, char>> RiddleFontLookAlikes();

// Declares the groups in the manifest and writes their files, the scenes and the texts; false with the reason.
bool AddRiddleData(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
