// The words on the pictures a player acts on in the front end and the HUD: buttons carry their captions, question
// panels their questions, dialogs their prompts and the captions of their controls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/qm-data/Images.h"
#include "tools/qm-data/PixelBuffer.h"

namespace Mivo {
namespace DataGen {

// The stroke over a search list's found entries: a light yellow, apart from the HUD strip's red the lists stand on,
// from their dark letters and from the scenes' dark walls.
constexpr uint32_t kCrushLineColour = 0xFFFFE84Cu;

// The picture of the image (its ids share it): its words drawn where a player reads them, or the labelled
// placeholder for pictures without words.
PixelBuffer PaintGamePicture(const std::vector<std::string>& ids, int width, int height, Shape shape);

// The pictures painted so far with no words of their own, only their ids: a player must never read one, so the
// generator fails on them.
std::vector<std::string>& IdLabels();

} // namespace DataGen
} // namespace Mivo
