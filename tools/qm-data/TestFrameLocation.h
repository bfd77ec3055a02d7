// The files of the test location on the location frame, test pack only: its first scene (a flat background, a
// bell, a way on, a gate to the labyrinth, a chest that opens a minigame, a key lying there and the places the frame
// fills), two more sub-scenes, each with its label, the four places the frame fills and a coin lying in the
// second, its texts and its critical-moments scene. Its hidden-object search uses the test location's scene.
#pragma once

#include <cstdint>
#include <string>

#include "tools/qm-data/DataFolder.h"

namespace Mivo {
namespace DataGen {

constexpr const char* kTestFrameScene = "properties/SceneTestFrame.xml";
constexpr const char* kTestFrameScene2 = "properties/SceneTestFrame2.xml";
constexpr const char* kTestFrameScene3 = "properties/SceneTestFrame3.xml";
constexpr const char* kTestFrameTexts = "properties/localized/TestFrame.xml";
constexpr const char* kTestFrameMoments = "properties/CryticMoments/TestFrame.xml";
// The scene's background over the whole game area.
constexpr uint32_t kTestFrameBackground = 0xFF30A050u;
// The backgrounds of the second and third sub-scenes.
constexpr uint32_t kTestFrameBackground2 = 0xFF5060B0u;
constexpr uint32_t kTestFrameBackground3 = 0xFFB07040u;
// Where the scene's objects stand (their clips' centres).
constexpr int kTestFrameBellX = 400;
constexpr int kTestFrameBellY = 300;
constexpr int kTestFrameNextX = 800;
constexpr int kTestFrameNextY = 300;
constexpr int kTestFrameChestX = 600;
constexpr int kTestFrameChestY = 550;
constexpr int kTestFrameGateX = 150;
constexpr int kTestFrameGateY = 250;

bool AddTestFrameLocation(DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
