// The rows of the trophy room's list that the trophies draw: the fonts the room sets, the images they use,
// and the width of a progress bar.
#pragma once

#include <string>

namespace Mivo {

class Font;
class Graphics;

// Set by the trophy room each time one is built; each falls back to "FONT_DEFAULT".
void SetTrophyRowFonts(Font* listFont, Font* largeFont);
Font* GetTrophyListFont();
Font* GetTrophyLargeFont();

// The images of the rows' signs and progress bar, set once by the application at start-up; until then the rows
// draw neither.
struct sTrophyRowImages {
    std::string mOkSign;
    std::string mFailSign;
    std::string mBar;
    std::string mBarBackground;
};
void SetTrophyRowImages(const sTrophyRowImages& images);
const sTrophyRowImages& GetTrophyRowImages();

// The drawn part of a bar image of that width: full when nothing is required, never beyond the image.
int TrophyBarWidth(int imageWidth, int total, int required);

// White, normal blending, colourised and filtered images, no pixel snapping, clamped wrapping.
void ResetTrophyRowState(Graphics* g);

} // namespace Mivo
