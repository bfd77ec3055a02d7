// The test minigame's files, test pack only: its scene (a flat background, the places the frame fills, the carried
// item's place), its texts and its rules page.
#pragma once

#include <cstdint>
#include <string>

#include "tools/qm-data/DataFolder.h"

namespace Mivo {
namespace DataGen {

constexpr const char* kTestMinigameScene = "properties/SceneTestMinigame.xml";
constexpr const char* kTestMinigameTexts = "properties/localized/TestMinigame.xml";
constexpr const char* kTestMinigameQuestion = "properties/QuestionHints/TestMinigame.xml";
// The scene's background over the whole game area, and the rules page's colour.
constexpr uint32_t kTestMinigameBackground = 0xFF2080C0u;
constexpr uint32_t kTestMinigamePage = 0xFFC08020u;

bool AddTestMinigame(DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
