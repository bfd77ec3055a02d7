// SimpleFont: the bitmap font read from a font descriptor and drawn as batches of image quads. The resource
// manager's font factory makes one for every font record.
#pragma once

#include "graphics/Font.h"
#include "graphics/FontDescriptor.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class Image;

class SimpleFont : public Font {
public:
    SimpleFont();
    ~SimpleFont() override;

    bool Load(const std::string& id, const std::string& path) override;
    float GetAscent() override;
    float GetAscentPadding() override;
    float GetDescent() override;
    float GetHeight() override;
    float GetLineSpacingOffset() override;
    float GetLineSpacing() override;
    float StringWidth(const std::wstring& text) override;
    float CharWidth(wchar_t ch) override;
    float CharWidthKern(wchar_t ch, wchar_t previous) override;
    // x is the pen position and y the baseline. A character the font has no glyph for is given a
    // stand-in glyph; with an underscore glyph the character is replaced in text by a run of them.
    void DrawString(Graphics* g, float x, float y, const MivoTransform2D& transform, std::wstring& text,
                    const Color& color) override;
    bool HasCharacter(wchar_t ch) override;

    void SetScale(float sx, float sy)
    {
        mScaleX = sx;
        mScaleY = sy;
    }
    void SetUpperCase(bool upper) { mUpperCase = upper; }
    void SetLinearFilter(bool linear) { mLinearFilter = linear; }
    void SetWidenNarrowGlyphs(bool widen) { mWidenNarrowGlyphs = widen; }
    // Finds the font's page image by its path (the resource manager's lookup); without one the font has no image
    // and does not load.
    using ImageLookup = std::function<std::shared_ptr<Image>(const std::string& path)>;
    void SetImageLookup(ImageLookup lookup) { mImageLookup = std::move(lookup); }

    float GetGlyphOffsetX(wchar_t ch);
    float GetGlyphOffsetY(wchar_t ch);

    // Only the letters a to z are folded; accented letters stay as they are.
    static wchar_t FoldCase(wchar_t ch) { return ch >= L'a' && ch <= L'z' ? static_cast<wchar_t>(ch - 32) : ch; }

    // Whether the application draws into an off-screen image; the application installs the answer.
    // Without one the answer is false.
    using ScreenImageQuery = bool (*)();
    static void SetScreenImageQuery(ScreenImageQuery query);

    std::string mDescriptorPath;
    std::string mImageName;
    std::map<wchar_t, std::shared_ptr<CharData>> mGlyphs;
    std::vector<std::shared_ptr<CharData>> mGlyphList;
    int mPointSize;
    std::shared_ptr<Image> mImage;
    float mScaleX;
    float mScaleY;
    bool mUpperCase;
    bool mLinearFilter;
    bool mWidenNarrowGlyphs;

private:
    wchar_t Fold(wchar_t ch) const { return mUpperCase ? FoldCase(ch) : ch; }
    // The glyph to draw for text[index] (null: skip it), applying the missing-glyph rule.
    CharData* GlyphForDrawing(std::wstring& text, size_t index);
    void DrawTransformed(Graphics* g, float x, float y, const MivoTransform2D& transform, std::wstring& text,
                         int color);
    void DrawFast(Graphics* g, float x, float y, std::wstring& text, int color);

    ImageLookup mImageLookup;
};

} // namespace Mivo
