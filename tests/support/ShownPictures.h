// ShownPictures: whether a window dump or a screenshot shows a picture of the generated data where the game
// draws it, for tests that watch the built game from outside.
#pragma once

#include "support/XWindows.h"

#include <cstdint>
#include <string>

namespace Mivo {

// A picture of the generated data, as the game loads it (alpha dropped); empty when it cannot be read.
WindowPicture DataPicture(const std::string& path);

// Whether the colour lies within tolerance of the range of the picture's pixels around (x, y): scaling with
// linear filtering mixes neighbours at edges.
bool NearAround(const WindowPicture& picture, int x, int y, uint32_t seen, int tolerance);

// A rectangle of game coordinates, sampled every mStep units.
struct Area {
    int mLeft;
    int mTop;
    int mRight;
    int mBottom;
    int mStep;
};

// The share of the area's samples at which the seen picture (the game area scaled into it, aspect kept and
// centred, or the game's own 1024 x 768 screenshot) shows the data picture placed with its top-left corner at
// (left, top) in game coordinates.
double ShareShowing(const WindowPicture& seen, const WindowPicture& picture, int left, int top, const Area& area);

// The main menu's background around its player name frame at (200, 110) and below it, where neither the
// studio logo before it nor the name frame over it draws.
bool MainMenuShown(const WindowPicture& seen, const WindowPicture& menuBackground);

} // namespace Mivo
