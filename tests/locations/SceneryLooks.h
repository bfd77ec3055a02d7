// SceneryLooks: how a place's pictures look in the drawn frame. Scenery no click uses lets what lies under it show
// through; the words a thing carries read against what is drawn around their letters.
#pragma once

#include "scene/Clip.h"
#include "scene/Scene.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Mivo {

// The relative luminance of a colour (0xRRGGBB), as for text on a screen.
inline double InkLuminance(uint32_t rgb)
{
    const auto channel = [rgb](int shift) {
        const double c = static_cast<double>((rgb >> shift) & 0xFFu) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(16) + 0.7152 * channel(8) + 0.0722 * channel(0);
}

// The contrast ratio of two colours (1 to 21).
inline double InkContrastRatio(uint32_t a, uint32_t b)
{
    const double la = InkLuminance(a);
    const double lb = InkLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast ratio under which a letter's edge does not read.
constexpr double kLeastInkContrast = 3.0;

template <class Base>
class SceneryLooks : public Base {
protected:
    // The points of the picture the clip draws (unturned, centred on the clip), within `reach` of its middle
    // (all of it for a negative reach), where the frame with the clip drawn is not what lies under it seen through
    // at most half of the picture: scenery drawn as a thing of its own.
    std::vector<std::string> NotSeenThrough(Scene& scene, const std::string& path, const std::string& imageId,
                                            int width, int height, int reach = -1)
    {
        std::vector<std::string> faults;
        const std::shared_ptr<ClipBase> clip = scene.GetClip(path);
        if (!clip) {
            faults.push_back("no clip " + path);
            return faults;
        }
        int left = 0;
        int top = 0;
        CornerOf(*clip, width, height, left, top);
        const SeenFrame shown = this->DrawFrameNow();
        clip->SetVisible(false);
        const SeenFrame under = this->DrawFrameNow();
        clip->SetVisible(true);
        for (int y = 0; y < height; y += 2)
            for (int x = 0; x < width; x += 2) {
                if (reach >= 0 && (std::abs(x - width / 2) > reach || std::abs(y - height / 2) > reach))
                    continue;
                if (this->Pictures().ImageAlphaAt(imageId, x, y) == 0)
                    continue;
                const std::optional<uint32_t> drawn = shown.At(left + x, top + y);
                const std::optional<uint32_t> behind = under.At(left + x, top + y);
                if (!drawn || !behind)
                    continue;
                const uint32_t own = this->Pictures().ImagePixelAt(imageId, x, y);
                for (int shift : {0, 8, 16}) {
                    const auto channel = [shift](uint32_t argb) { return static_cast<int>((argb >> shift) & 0xFFu); };
                    const int change = std::abs(channel(*drawn) - channel(*behind));
                    if (change > std::abs(channel(own) - channel(*behind)) / 2 + 8) {
                        std::ostringstream fault;
                        fault << imageId << " at (" << left + x << ", " << top + y << ") drawn " << std::hex << *drawn
                              << " over " << *behind;
                        faults.push_back(fault.str());
                        break;
                    }
                }
            }
        return faults;
    }

    // The words of the image as the frame shows them where the clip (or a clip under it) draws it: the edges
    // between a letter's point and a point beside it that is no letter, and how many of them read too faintly.
    struct sLetterEdges {
        int mEdges = 0;
        int mFaint = 0;
        // The first faint one, for the message.
        std::string mFirst;
    };
    sLetterEdges LetterEdgesSeen(const SeenFrame& frame, const ClipBase& clip, const std::string& imageId)
    {
        sLetterEdges seen;
        std::vector<sDrawnPicture> pictures;
        CollectDrawnImages(clip, pictures);
        const auto drawn = std::find_if(pictures.begin(), pictures.end(),
                                        [&imageId](const sDrawnPicture& picture) { return picture.mImageId == imageId; });
        if (drawn == pictures.end()) {
            seen.mFirst = imageId + " is not drawn";
            return seen;
        }
        const int left = drawn->mBox.mX;
        const int top = drawn->mBox.mY;
        std::vector<std::pair<int, int>> letters;
        for (const WidgetPictures::WordPoint& point : this->Pictures().ImageWordPoints(imageId))
            letters.push_back({point.mX, point.mY});
        std::sort(letters.begin(), letters.end());
        for (const auto& [x, y] : letters) {
            const std::optional<uint32_t> ink = frame.At(left + x, top + y);
            if (!ink)
                continue;
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{0, -1}}) {
                if (std::binary_search(letters.begin(), letters.end(), std::pair{x + dx, y + dy}))
                    continue;
                const std::optional<uint32_t> beside = frame.At(left + x + dx, top + y + dy);
                if (!beside)
                    continue;
                ++seen.mEdges;
                if (InkContrastRatio(*ink & 0xFFFFFFu, *beside & 0xFFFFFFu) >= kLeastInkContrast)
                    continue;
                if (seen.mFaint++ == 0) {
                    std::ostringstream first;
                    first << "at (" << left + x << ", " << top + y << ") " << std::hex << *ink << " beside " << *beside;
                    seen.mFirst = first.str();
                }
            }
        }
        return seen;
    }

private:
    // The top-left corner of a picture of the size the clip draws centred on itself, unturned.
    static void CornerOf(ClipBase& clip, int width, int height, int& left, int& top)
    {
        const MivoVector2 at = clip.GetTranslationAbsolute();
        left = static_cast<int>(std::lround(at.x)) - width / 2;
        top = static_cast<int>(std::lround(at.y)) - height / 2;
    }
};

} // namespace Mivo
