// The in-game menu's data: "properties\Menu.xml" with every object the HUD looks up, its pictures, sounds and
// texts, and the question-hint pages under "properties/QuestionHints/".
#pragma once

#include <string>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Manifests.h"
#include "tools/qm-data/Properties.h"

namespace Mivo {
namespace DataGen {

extern const char* const kHudScene;
// The widths the HUD's code and tests rely on.
constexpr int kHudProgressWidth = 400;
constexpr int kHudCompassSegments = 4;
// The minigame end tab slides in by 54 units (360 a second for 0.15 s): no wider, or part of it stays outside.
constexpr int kHudEndTabWidth = 54;
// The bottom bar: the notebook and question buttons left of the inventory's strip (twelve cells of 60 units),
// the trophies and menu buttons right of it, none over a cell. The compass and its hint button sit above the
// bar's left end, clear of the strip and of the minigames' end tab on the right.
constexpr int kHudBarY = 718;
constexpr int kInventoryX = 134;
constexpr int kInventoryY = 690;
constexpr int kHudNoteX = 36;
constexpr int kHudQuestionX = 102;
constexpr int kHudTrophiesX = 888;
constexpr int kHudMenuX = 970;
// The compass's hint button stays left of the mouse picture of the lesson that points at the notebook button.
constexpr int kHudCompassX = 64;
constexpr int kHudCompassY = 596;
constexpr int kHudTorchX = 848;
constexpr int kHudTorchY = 636;
// What the HUD draws over the scene above the bar: the compass with its wheels and, above them, the hint-ready
// caption (grown by a tenth while it pops up) take the corner left of kHudCornerRight and below kHudCornerTop;
// the torch (40 x 64) stands on the bar at (kHudTorchX, kHudTorchY). No clickable object of a scene reaches into
// either.
constexpr int kHudCornerRight = 180;
constexpr int kHudCornerTop = 484;
constexpr int kHudBarTop = 668;

// True when an area of the scene (its centre and size) lies clear of all that.
// The heroine's portrait beside a tutorial panel: the game draws it with its left edge at x 100 and its foot 55
// above the screen's bottom, so its height decides whether it covers the "Hint ready" caption above the compass
// (its letters end about 20 below the caption's point, 22 once grown while it pops up).
constexpr int kPortraitHeight = 190;
static_assert(768 - 55 - kPortraitHeight >= kHudCompassY - 98 + 22, "the portrait over the Hint ready caption");

constexpr bool ClearOfHud(int x, int y, int width, int height)
{
    const int left = x - width / 2;
    const int right = left + width;
    const int bottom = y - height / 2 + height;
    const bool inCorner = left < kHudCornerRight && bottom > kHudCornerTop;
    const bool onTorch = right > kHudTorchX - 20 && left < kHudTorchX + 20 && bottom > kHudTorchY - 32;
    return !inCorner && !onTorch && bottom <= kHudBarTop;
}

// Declares the HUD's pictures in the start-up group and writes their files.
bool AddHudImages(ManifestWriter& manifest, DataFolder& out, std::string* error);
// Declares the HUD's sounds and writes their files.
bool AddHudSounds(ManifestWriter& manifest, DataFolder& out, std::string* error);
// The HUD's and the question pages' texts.
PropertyRows HudTexts();
// The HUD description file and the eleven question pages.
bool AddHudScenes(DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
