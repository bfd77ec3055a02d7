// The rotate minigame's data: the scene files of locations A, H, I and L with their levels (each generated from a
// chosen path between its endpoints, numbered for the hint), its texts, the group "RotateGame" with its atlas,
// pictures and sounds. The layout numbers are shared with the tests that look at the frames.
#pragma once

#include <cstdint>
#include <string>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

struct RotateLayout {
    // The cell picture's size: five rows fill the 420 units of the field without scaling.
    static constexpr int kCellSize = 84;
    // Where the grid's centre stands ("_root.Rotate"): right of the screen's middle, so that the lesson's mouse
    // picture, 120 units from cell (0, 0) towards the middle, falls left of the field, not on its pipes.
    static constexpr int kCentreX = 690;
    static constexpr int kCentreY = 330;
    // The spout's centre above the grid's centre: over the field's top edge (210 above), beside the hinges.
    static constexpr int kSpoutY = -252;
    // The pipes are white, so a tint shows its own colour.
    static constexpr uint32_t kPipeColour = 0xFFFFFFFFu;
    static constexpr uint32_t kCellColour = 0xFF50463Cu;
    static constexpr uint32_t kCellFrameColour = 0xFF2A241Eu;
    static constexpr uint32_t kWheelColour = 0xFF8C7850u;
    // The band of a pipe: this wide, along the middle of the cell.
    static constexpr int kPipeWidth = 24;
    // The reset area and its picture: left of the widest field (a level of three rows scaled up), above the corner
    // the HUD's compass takes. The lesson points 30 right of its centre and 100 below: tall enough to hold that
    // point, as far as the pointer bobs, on the picture.
    static constexpr int kResetX = 100;
    static constexpr int kResetY = 310;
    static constexpr int kResetWidth = 120;
    static constexpr int kResetHeight = 280;
    static constexpr int kResetLessonDx = 30;
    static constexpr int kResetLessonDy = 100;
};

constexpr const char* kRotateSceneA = "properties/SceneA_Rotate.xml";
constexpr const char* kRotateSceneH = "properties/SceneH_Rotate1.xml";
constexpr const char* kRotateSceneI = "properties/SceneI_Rotate.xml";
constexpr const char* kRotateSceneL = "properties/SceneL_Rotate.xml";
// Test pack: a scene without the grid's parent clips, whose level is too large to show.
constexpr const char* kRotateTestSceneNoGrid = "properties/test/SceneRotate_NoGrid.xml";

// Declares the group in the manifest and writes its files, the scenes and the texts; false with the reason.
bool AddRotateData(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
