// Font: the abstract font that Graphics measures and draws text with; bitmap fonts derive from it.
#pragma once

#include "base/Color.h"
#include "base/MivoTransform2D.h"

#include <string>

namespace Mivo {

// Gives text drawing a common set of metrics and hooks: the getters derive their values from the
// integer fields, which a derived font is expected to fill, and Graphics uses them to place and
// wrap text. Without overrides, text measures zero and draws nothing.
class Graphics;

class Font {
public:
    Font() : mAscent(0), mAscentPadding(0), mHeight(0), mLineSpacingOffset(0) {}
    virtual ~Font() {}

    virtual bool Load(const std::string& id, const std::string& path) = 0;
    virtual float GetAscent() { return static_cast<float>(mAscent); }
    virtual float GetAscentPadding() { return static_cast<float>(mAscentPadding); }
    // Height is counted from the top of the ascent, so a height of 20 with an ascent of 15 leaves
    // a descent of 5.
    virtual float GetDescent() { return static_cast<float>(mHeight - mAscent); }
    virtual float GetHeight() { return static_cast<float>(mHeight); }
    virtual float GetLineSpacingOffset() { return static_cast<float>(mLineSpacingOffset); }
    virtual float GetLineSpacing() { return static_cast<float>(mHeight + mLineSpacingOffset); }
    virtual float StringWidth(const std::wstring& text) {
        (void)text;
        return 0.0f;
    }
    // Goes through the virtual StringWidth, so a font that overrides only that method also gets
    // working single-character and kerned widths, the latter ignoring the previous character.
    virtual float CharWidth(wchar_t ch) { return StringWidth(std::wstring(1, ch)); }
    virtual float CharWidthKern(wchar_t ch, wchar_t previous) {
        (void)previous;
        return CharWidth(ch);
    }
    // The text is taken by reference: a font may rewrite characters it has no glyph for.
    virtual void DrawString(Graphics* g, float x, float y, const MivoTransform2D& transform, std::wstring& text,
                            const Color& color) {
        (void)g, (void)x, (void)y, (void)transform, (void)text, (void)color;
    }
    virtual bool HasCharacter(wchar_t ch) {
        (void)ch;
        return false;
    }

    const std::string& GetPath() const { return mPath; }
    void SetPath(const std::string& path) { mPath = path; }
    const std::string& GetResourceId() const { return mResourceId; }
    void SetResourceId(const std::string& id) { mResourceId = id; }

    int mAscent;
    int mAscentPadding;
    int mHeight;
    int mLineSpacingOffset;
    std::string mPath;
    std::string mResourceId;
};

} // namespace Mivo
