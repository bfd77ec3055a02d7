// FixedWidthFont: a font for layout tests: every character 10 wide, 16 high with lines 20 apart, ascent
// 12 of which 2 are padding. It loads under any id, so a resource manager can hand it out.
#pragma once

#include "graphics/Font.h"

#include <string>

namespace Mivo {

class FixedWidthFont : public Font {
public:
    FixedWidthFont()
    {
        mAscent = 12;
        mAscentPadding = 2;
        mHeight = 16;
        mLineSpacingOffset = 4;
    }
    bool Load(const std::string&, const std::string&) override { return true; }
    float StringWidth(const std::wstring& text) override { return 10.0f * static_cast<float>(text.size()); }
};

} // namespace Mivo
