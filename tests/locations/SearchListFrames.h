// SearchListFrames: where a search list's entry is drawn (its words' box: from its baseline up by the font's
// ascent) and how many pixels of that box the list itself changes, read against the same frame drawn with the list
// put away, for the display tests of the locations' searches.
#pragma once

#include "game/core/HiddenObjectsList.h"
#include "graphics/Font.h"
#include "support/TextBoxes.h"
#include "support/WidgetPictures.h"
#include "tools/qm-data/PixelFont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <utility>
#include <string>
#include <vector>

namespace Mivo {

// In whole pixels.
inline sTextBox EntryBox(const HiddenObjectsList& list, int index)
{
    Font* font = HiddenObjectsList::GetFont();
    if (font == nullptr || index < 0 || index >= static_cast<int>(list.GetTypes().size()))
        return {};
    const MivoVector2 at = list.GetPosition() + list.GetEntryPosition(index);
    const float width = font->StringWidth(list.GetEntryText(list.GetTypes()[static_cast<size_t>(index)]));
    return {std::floor(at.x), std::floor(at.y - font->GetAscent()), std::floor(at.x + width), std::floor(at.y) + 2.0f};
}

inline bool PixelsDiffer(uint32_t a, uint32_t b, int tolerance = 24)
{
    for (const int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu)) > tolerance)
            return true;
    return false;
}

// The pixels of the box that differ between the two frames.
inline int ChangedPixels(const SeenFrame& a, const SeenFrame& b, const sTextBox& box)
{
    int changed = 0;
    for (int y = static_cast<int>(box.mTop); y < static_cast<int>(box.mBottom); ++y)
        for (int x = static_cast<int>(box.mLeft); x < static_cast<int>(box.mRight); ++x)
            changed += PixelsDiffer(a.At(x, y).value_or(0), b.At(x, y).value_or(0)) ? 1 : 0;
    return changed;
}

// The thickest stroke across the box: the most rows in a row that one colour crosses nearly end to end (nine
// tenths of the box's columns) where the frame without the list shows something clearly else, seen at a glance.
// Letters never fill a row so, a strike through them does.
inline int StrikeRows(const SeenFrame& shown, const SeenFrame& without, const sTextBox& box)
{
    // A channel apart by this much: an orange stroke on the red strip was within it.
    constexpr int kAtAGlance = 96;
    const int left = static_cast<int>(box.mLeft);
    const int right = static_cast<int>(box.mRight);
    if (right - left < 4)
        return 0;
    int best = 0;
    int run = 0;
    for (int y = static_cast<int>(box.mTop); y < static_cast<int>(box.mBottom); ++y) {
        std::map<uint32_t, int> colours;
        int most = 0;
        for (int x = left; x < right; ++x) {
            const uint32_t now = shown.At(x, y).value_or(0);
            if (PixelsDiffer(now, without.At(x, y).value_or(0), kAtAGlance))
                most = std::max(most, ++colours[now & 0xF8F8F8u]);
        }
        run = most * 10 >= (right - left) * 9 ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// The horizontal strokes of a found entry's letters (three cells or more of one of the font's rows) that the strike
// hides: a "B" whose middle bar lies under it reads as a "D", an "e" without its bar as a "c". Each stroke must show
// in the entry's own ink over three quarters of its pixels. The list writes in the data's pixel font.
inline std::vector<std::string> HiddenStrokes(const HiddenObjectsList& list, int index, const SeenFrame& shown)
{
    std::vector<std::string> faults;
    Font* font = HiddenObjectsList::GetFont();
    if (font == nullptr || index < 0 || index >= static_cast<int>(list.GetTypes().size()))
        return faults;
    const std::wstring text = list.GetEntryText(list.GetTypes()[static_cast<size_t>(index)]);
    const sTextBox box = EntryBox(list, index);
    const int scale = static_cast<int>(std::lround(font->GetAscent())) / DataGen::PixelFont::kAscent;
    if (scale <= 0)
        return faults;
    const auto ink = [&](wchar_t ch, int row, int column) {
        const DataGen::PixelFont::Rows rows = DataGen::PixelFont::GetGlyph(static_cast<uint32_t>(ch));
        return column >= 0 && column < DataGen::PixelFont::kGlyphWidth &&
               (rows[static_cast<size_t>(row)] & (1 << (DataGen::PixelFont::kGlyphWidth - 1 - column))) != 0;
    };
    const int left = static_cast<int>(box.mLeft);
    const int top = static_cast<int>(box.mTop);
    // The entry's ink: the colour most of its letters' pixels show.
    std::map<uint32_t, int> colours;
    for (size_t i = 0; i < text.size(); ++i)
        for (int row = 0; row < DataGen::PixelFont::kCellHeight; ++row)
            for (int column = 0; column < DataGen::PixelFont::kGlyphWidth; ++column)
                if (ink(text[i], row, column))
                    ++colours[shown.At(left + (static_cast<int>(i) * DataGen::PixelFont::kAdvance + column) * scale,
                                       top + row * scale)
                                  .value_or(0) &
                              0xF0F0F0u];
    if (colours.empty())
        return faults;
    const auto most = [](const auto& a, const auto& b) { return a.second < b.second; };
    const uint32_t letters = std::max_element(colours.begin(), colours.end(), most)->first;
    for (size_t i = 0; i < text.size(); ++i)
        for (int row = 0; row < DataGen::PixelFont::kCellHeight; ++row)
            for (int column = 0; column < DataGen::PixelFont::kGlyphWidth;) {
                int run = 0;
                while (ink(text[i], row, column + run))
                    ++run;
                if (run < 3) {
                    column += std::max(run, 1);
                    continue;
                }
                int all = 0;
                int seen = 0;
                for (int c = column * scale; c < (column + run) * scale; ++c)
                    for (int r = row * scale; r < (row + 1) * scale; ++r) {
                        ++all;
                        const uint32_t at =
                            shown.At(left + static_cast<int>(i) * DataGen::PixelFont::kAdvance * scale + c, top + r)
                                .value_or(0);
                        seen += PixelsDiffer(at, letters, 48) ? 0 : 1;
                    }
                if (seen * 4 < all * 3)
                    faults.push_back("the stroke of row " + std::to_string(row) + " of the letter " +
                                     std::string(1, static_cast<char>(text[i])) + " of the found entry " + box.Text() +
                                     " is hidden: " + std::to_string(all - seen) + " of its " + std::to_string(all) +
                                     " pixels");
                column += run;
            }
    return faults;
}

// What a player would misread in the list's strokes: a found entry not struck through at a glance, or its letters
// misread under the strike; an open one that looks struck. found counts the found entries.
inline std::vector<std::string> StrikeFaults(const HiddenObjectsList& list, const SeenFrame& shown,
                                             const SeenFrame& without, int& found)
{
    std::vector<std::string> faults;
    found = 0;
    for (size_t i = 0; i < list.GetTypes().size(); ++i) {
        const HiddenObjectsList::sHiddenType& entry = list.GetTypes()[i];
        const sTextBox box = EntryBox(list, static_cast<int>(i));
        const int stroke = StrikeRows(shown, without, box);
        if (entry.mFound == entry.mCount) {
            ++found;
            if (stroke < 2)
                faults.push_back("the found entry " + box.Text() + " is not struck through at a glance");
            for (std::string& fault : HiddenStrokes(list, static_cast<int>(i), shown))
                faults.push_back(std::move(fault));
        } else if (stroke != 0) {
            faults.push_back("the open entry " + box.Text() + " looks struck through");
        }
    }
    return faults;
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
