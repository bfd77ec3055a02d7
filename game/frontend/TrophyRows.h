// The rows of the trophy room's list that the trophies draw: the fonts the room sets, the images they use,
// and the width of a progress bar.
#pragma once

namespace Mivo {

class Font;
class Graphics;

// Set by the trophy room each time one is built; each falls back to "FONT_DEFAULT".
void SetTrophyRowFonts(Font* listFont, Font* largeFont);
Font* GetTrophyListFont();
Font* GetTrophyLargeFont();

extern const char* const IMAGE_TROP_OK_SIGN;
extern const char* const IMAGE_TROP_FAIL_SIGN;
extern const char* const IMAGE_TROP_BAR;
extern const char* const IMAGE_TROP_BAR_BKG;

// The drawn part of a bar image of that width: full when nothing is required, never beyond the image.
int TrophyBarWidth(int imageWidth, int total, int required);

// White, normal blending, colourised and filtered images, no pixel snapping, clamped wrapping.
void ResetTrophyRowState(Graphics* g);

} // namespace Mivo
