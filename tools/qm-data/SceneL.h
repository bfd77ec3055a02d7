// Location L's files: the scene of the last place with its toolbox, doormat, door, fence, chest, figures and inner
// door, the rat, the texts, and the group's placeholder pictures (most in its atlas) and sounds.
#pragma once

#include <string>

#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/Hud.h"
#include "tools/qm-data/Manifests.h"

namespace Mivo {
namespace DataGen {

// Where the objects stand (their clips' centres).
constexpr int kLToolboxX = 250, kLToolboxY = 520;
static_assert(ClearOfHud(kLToolboxX, kLToolboxY, 120, 80), "the toolbox under the HUD");
constexpr int kLDoormatX = 420, kLDoormatY = 610;
constexpr int kLKeyX = 300, kLKeyY = 640;
constexpr int kLDoorsX = 680, kLDoorsY = 350;
constexpr int kLChestX = 900, kLChestY = 560;
constexpr int kLFiguresX = 450, kLFiguresY = 200;
constexpr int kLRatX = 950, kLRatY = 120;
// The minigame pointers (64 px wide) of the chest and of the inner door, clear of both and of the fence's ring.
constexpr int kLChestPointerX = 806, kLChestPointerY = 520;
constexpr int kLDoorPointerX = 550, kLDoorPointerY = 300;
// The inner door's handle once it is fitted.
constexpr const char* kLDoorOpenPicture = "IMAGE_L_DOOR2_OPEN";
// The inner door, behind the doors (140 x 260).
constexpr int kLInnerDoorWidth = 100;
constexpr int kLInnerDoorHeight = 200;
// The fence: a broad ring round the doors (140 x 260), its plate below them.
constexpr const char* kLFenceRing = "IMAGE_L_FENCE_RING";
constexpr int kLFenceWidth = 180;
constexpr int kLFenceHeight = 308;
static_assert(kLChestPointerX + 32 < kLChestX - 60 && kLChestPointerX - 32 > kLDoorsX + kLFenceWidth / 2 &&
                  kLDoorPointerX + 32 < kLDoorsX - kLFenceWidth / 2,
              "a pointer over the chest or the fence");

bool AddLocationL(ManifestWriter& manifest, DataFolder& out, std::string* error);

} // namespace DataGen
} // namespace Mivo
