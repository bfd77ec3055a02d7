// SearchListFrames: where a search list's entry is drawn (its words' box: from its baseline up by the font's
// ascent) and how many pixels of that box the list itself changes, read against the same frame drawn with the list
// put away, for the display tests of the locations' searches.
#pragma once

#include "game/core/HiddenObjectsList.h"
#include "graphics/Font.h"
#include "support/WidgetPictures.h"

#include <cstdlib>
#include <functional>
#include <utility>
#include <string>

namespace Mivo {

struct sEntryBox {
    int mLeft = 0;
    int mTop = 0;
    int mRight = 0;
    int mBottom = 0;

    int Area() const { return (mRight - mLeft) * (mBottom - mTop); }
    std::string Text() const
    {
        return "(" + std::to_string(mLeft) + ", " + std::to_string(mTop) + ")-(" + std::to_string(mRight) + ", " +
               std::to_string(mBottom) + ")";
    }
};

inline sEntryBox EntryBox(const HiddenObjectsList& list, int index)
{
    Font* font = HiddenObjectsList::GetFont();
    if (font == nullptr || index < 0 || index >= static_cast<int>(list.GetTypes().size()))
        return {};
    const MivoVector2 at = list.GetPosition() + list.GetEntryPosition(index);
    const float width = font->StringWidth(list.GetEntryText(list.GetTypes()[static_cast<size_t>(index)]));
    return {static_cast<int>(at.x), static_cast<int>(at.y - font->GetAscent()), static_cast<int>(at.x + width),
            static_cast<int>(at.y) + 2};
}

inline bool PixelsDiffer(uint32_t a, uint32_t b, int tolerance = 24)
{
    for (const int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu)) > tolerance)
            return true;
    return false;
}

// The pixels of the box that differ between the two frames.
inline int ChangedPixels(const SeenFrame& a, const SeenFrame& b, const sEntryBox& box)
{
    int changed = 0;
    for (int y = box.mTop; y < box.mBottom; ++y)
        for (int x = box.mLeft; x < box.mRight; ++x)
            changed += PixelsDiffer(a.At(x, y).value_or(0), b.At(x, y).value_or(0)) ? 1 : 0;
    return changed;
}

// The frame as the game stands and the same frame without the list, each drawn now by draw.
inline std::pair<SeenFrame, SeenFrame> FramesWithAndWithoutList(HiddenObjectsList& list,
                                                               const std::function<SeenFrame()>& draw)
{
    SeenFrame shown = draw();
    const bool active = list.IsActive();
    list.mSetActive(false);
    SeenFrame without = draw();
    list.mSetActive(active);
    return {std::move(shown), std::move(without)};
}

} // namespace Mivo
