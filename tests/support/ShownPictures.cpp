// ShownPictures: data pictures read through the generated archives, compared with what a window shows.
#include "support/ShownPictures.h"

#include "graphics/ImageDecoders.h"
#include "support/GamePaks.h"

#include <algorithm>
#include <memory>

namespace Mivo {

WindowPicture DataPicture(const std::string& path)
{
    ScopedGamePaks paks(false);
    WindowPicture picture;
    const std::unique_ptr<ImageLib::Image> image = ImageLib::GetImage(path);
    if (!image)
        return picture;
    picture.mWidth = image->mWidth;
    picture.mHeight = image->mHeight;
    picture.mPixels.assign(image->mBits.get(), image->mBits.get() + size_t(image->mWidth) * size_t(image->mHeight));
    // Clears the top byte, so 0xFF102030 becomes 0x102030 and only the colour is compared.
    for (uint32_t& pixel : picture.mPixels)
        pixel &= 0xFFFFFF;
    return picture;
}

namespace {

int Channel(uint32_t v, int shift) { return int((v >> shift) & 0xFF); }

} // namespace

bool NearAround(const WindowPicture& picture, int x, int y, uint32_t seen, int tolerance)
{
    // Each channel is judged by itself: with neighbours from 40 to 90 and a tolerance of 24,
    // values from 16 to 114 pass. One channel outside its range rejects the pixel.
    for (int shift : {16, 8, 0}) {
        int lo = 255;
        int hi = 0;
        // The 3 x 3 window is cut at the borders, so a corner pixel is judged by four pixels.
        for (int j = std::max(0, y - 1); j <= std::min(picture.mHeight - 1, y + 1); ++j)
            for (int i = std::max(0, x - 1); i <= std::min(picture.mWidth - 1, x + 1); ++i) {
                lo = std::min(lo, Channel(picture.At(i, j), shift));
                hi = std::max(hi, Channel(picture.At(i, j), shift));
            }
        const int c = Channel(seen, shift);
        if (c < lo - tolerance || c > hi + tolerance)
            return false;
    }
    return true;
}

double ShareShowing(const WindowPicture& seen, const WindowPicture& picture, int left, int top, const Area& area)
{
    if (seen.mWidth <= 0 || picture.mWidth <= 0)
        return 0.0;
    // The smaller ratio fits the whole game area and the rest becomes even bars: a 1280 x 720
    // window gives scale 0.9375, a 960 wide area and an offsetX of 160.
    const double scale = std::min(seen.mWidth / 1024.0, seen.mHeight / 768.0);
    const double offsetX = (seen.mWidth - 1024 * scale) / 2;
    const double offsetY = (seen.mHeight - 768 * scale) / 2;
    int samples = 0;
    int shown = 0;
    for (int y = area.mTop; y < area.mBottom; y += area.mStep)
        for (int x = area.mLeft; x < area.mRight; x += area.mStep) {
            const int px = x - left;
            const int py = y - top;
            // Points off the data picture are not counted as samples, so they do not lower the
            // share.
            if (px < 0 || py < 0 || px >= picture.mWidth || py >= picture.mHeight)
                continue;
            // The half unit aims at the middle of the game pixel: in that 1280 x 720 window, x =
            // 60 reads column 216. The min keeps rounding inside the picture.
            const int wx = std::min(seen.mWidth - 1, int(offsetX + (x + 0.5) * scale));
            const int wy = std::min(seen.mHeight - 1, int(offsetY + (y + 0.5) * scale));
            ++samples;
            if (NearAround(picture, px, py, seen.At(wx, wy), 24))
                ++shown;
        }
    return samples == 0 ? 0.0 : double(shown) / samples;
}

bool MainMenuShown(const WindowPicture& seen, const WindowPicture& menuBackground)
{
    // The area gives 50 columns by 7 rows, 350 samples when the background covers it all, of which
    // at least 316 must match.
    return ShareShowing(seen, menuBackground, 0, 0, {60, 180, 560, 250, 10}) > 0.9;
}

} // namespace Mivo
