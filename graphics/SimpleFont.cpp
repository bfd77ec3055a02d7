// SimpleFont: loading a bitmap font from its descriptor, measuring text and drawing it.
#include "graphics/SimpleFont.h"

#include "base/PakInterface.h"
#include "base/TextUtils.h"
#include "base/Utils.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Mivo {

namespace {

SimpleFont::ScreenImageQuery gScreenImageQuery = nullptr;

// A missing character drawn with the underscore glyph becomes this many underscores.
const size_t kMissingUnderscores = 18;

int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

void SimpleFont::SetScreenImageQuery(ScreenImageQuery query)
{
    gScreenImageQuery = query;
}

SimpleFont::SimpleFont()
    : mPointSize(0), mScaleX(1.0f), mScaleY(1.0f), mUpperCase(false), mLinearFilter(false),
      mWidenNarrowGlyphs(false)
{
}

SimpleFont::~SimpleFont() = default;

bool SimpleFont::Load(const std::string& id, const std::string& path)
{
    (void)id;
    mAscent = 0;
    mAscentPadding = 0;
    mLineSpacingOffset = 0;
    mPointSize = 0;
    mHeight = 0;

    PakFile* file = PakFileOpen(path, "rb");
    if (file == nullptr)
        return false;
    mDescriptorPath = path;
    UTFReader reader;
    reader.Attach(file, UTFReader::kUTF8Bom);
    reader.LoadWholeFile();
    PakFileClose(file);

    mGlyphs.clear();
    mGlyphList.clear();
    FontDescription description;
    const bool read = ReadFontDescription(reader, description);
    reader.Release();
    mGlyphList = std::move(description.mGlyphs);
    mImageName = description.mImageName;
    mAscent = description.mAscent;
    mAscentPadding = description.mAscentPadding;
    mLineSpacingOffset = description.mLineSpacingOffset;
    mPointSize = description.mPointSize;
    if (!read)
        return false;

    for (const std::shared_ptr<CharData>& glyph : mGlyphList) {
        // Sums are taken wide so that extreme numbers in a broken descriptor saturate, not wrap.
        const long long wide = static_cast<long long>(glyph->mRectWidth) + glyph->mOffsetX + 1;
        if (mWidenNarrowGlyphs && glyph->mAdvance < wide && glyph->mOffsetX <= 10)
            glyph->mAdvance = ClampToInt(wide);
        // A character listed twice keeps its first glyph.
        mGlyphs.emplace(glyph->mChar, glyph);
        mHeight = std::max(mHeight, ClampToInt(static_cast<long long>(glyph->mOffsetY) + glyph->mRectHeight));
    }
    mGlyphList.clear();
    mImage.reset();

    if (mImageLookup)
        mImage = mImageLookup(GetPathFrom("_" + mImageName, GetPathDir(path)));
    return mImage && mImage->IsTextureCurrent();
}

float SimpleFont::GetAscent() { return static_cast<float>(mAscent) * mScaleY; }
float SimpleFont::GetAscentPadding() { return static_cast<float>(mAscentPadding) * mScaleY; }
float SimpleFont::GetDescent() { return GetHeight() - GetAscent(); }
float SimpleFont::GetHeight() { return static_cast<float>(mHeight) * mScaleY; }
float SimpleFont::GetLineSpacingOffset() { return static_cast<float>(mLineSpacingOffset) * mScaleY; }
float SimpleFont::GetLineSpacing() { return GetHeight() + GetLineSpacingOffset(); }

float SimpleFont::StringWidth(const std::wstring& text)
{
    float width = 0.0f;
    wchar_t previous = 0;
    for (wchar_t ch : text) {
        const wchar_t c = Fold(ch);
        width += CharWidthKern(c, previous);
        previous = c;
    }
    return width;
}

float SimpleFont::CharWidth(wchar_t ch) { return CharWidthKern(ch, 0); }

float SimpleFont::CharWidthKern(wchar_t ch, wchar_t previous)
{
    (void)previous; // no kerning
    // Folding here too keeps single-character measurements (word wrapping) in step with StringWidth.
    const std::shared_ptr<CharData>& glyph = mGlyphs[Fold(ch)];
    return glyph ? static_cast<float>(glyph->mAdvance) * mScaleX : 0.0f;
}

bool SimpleFont::HasCharacter(wchar_t ch) { return mGlyphs.find(ch) != mGlyphs.end(); }

float SimpleFont::GetGlyphOffsetX(wchar_t ch)
{
    const std::shared_ptr<CharData>& glyph = mGlyphs[Fold(ch)];
    return glyph ? static_cast<float>(glyph->mOffsetX) * mScaleX : 0.0f;
}

float SimpleFont::GetGlyphOffsetY(wchar_t ch)
{
    const std::shared_ptr<CharData>& glyph = mGlyphs[Fold(ch)];
    return glyph ? static_cast<float>(glyph->mOffsetY) * mScaleY : 0.0f;
}

CharData* SimpleFont::GlyphForDrawing(std::wstring& text, size_t index)
{
    std::shared_ptr<CharData>& slot = mGlyphs[Fold(text[index])];
    if (slot)
        return slot.get();
    auto underscore = mGlyphs.find(L'_');
    if (underscore != mGlyphs.end() && underscore->second) {
        slot = underscore->second;
        text.replace(index, 1, kMissingUnderscores, L'_');
        return slot.get();
    }
    // Without an underscore the lowest glyph stands in from the next draw on; this time nothing shows.
    for (const auto& entry : mGlyphs) {
        if (entry.second) {
            slot = entry.second;
            break;
        }
    }
    return nullptr;
}

void SimpleFont::DrawString(Graphics* g, float x, float y, const MivoTransform2D& transform, std::wstring& text,
                            const Color& color)
{
    if (g == nullptr || color.mAlpha <= 2 || mGlyphs.empty())
        return;
    if (text.empty() || !mImage)
        return;
    Renderer* renderer = GetAppRenderer();
    const bool hasScreenImage = gScreenImageQuery != nullptr && gScreenImageQuery();
    const bool fullscreen = renderer != nullptr && renderer->IsFullscreen();
    const bool fast = !mLinearFilter && transform.IsPureTranslation() && !(!hasScreenImage && fullscreen);

    g->SetColor(color);
    g->SetDrawMode(0);
    g->SetColorizeImages(true);
    g->SetBlendEnabled(true);
    g->SetLinearFilter(fast ? false : mLinearFilter);
    g->SetSnapToPixels(false);
    g->SetWrapMode(1);

    const int packed = color.ToInt();
    if (fast) {
        const MivoVector2 t = transform.GetTranslation();
        DrawFast(g, x + t.x, y + t.y, text, packed);
    } else {
        DrawTransformed(g, x, y, transform, text, packed);
    }
}

void SimpleFont::DrawTransformed(Graphics* g, float x, float y, const MivoTransform2D& transform,
                                 std::wstring& text, int color)
{
    const MivoMatrix3 m = transform.GetMatrix();
    const float iw = 1.0f / mImage->GetWidth();
    const float ih = 1.0f / mImage->GetHeight();
    const float top = y - static_cast<float>(mAscent) * mScaleY;
    std::vector<SpriteMatrixRecord> records;
    float pen = x;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == 0)
            continue;
        const CharData* glyph = GlyphForDrawing(text, i);
        if (glyph == nullptr)
            continue;
        const float w = static_cast<float>(glyph->mRectWidth) * mScaleX;
        const float h = static_cast<float>(glyph->mRectHeight) * mScaleY;
        const float cx = static_cast<float>(glyph->mOffsetX) * mScaleX + pen + w / 2.0f;
        const float cy = static_cast<float>(glyph->mOffsetY) * mScaleY + top + h / 2.0f;
        SpriteMatrixRecord record;
        record.mMatrix = MivoMatrix3::MakeTranslation(cx, cy) * m;
        record.mWidth = w;
        record.mHeight = h;
        record.mSrcRect = TRect<float>(static_cast<float>(glyph->mRectX) * iw, static_cast<float>(glyph->mRectY) * ih,
                                       static_cast<float>(glyph->mRectWidth) * iw,
                                       static_cast<float>(glyph->mRectHeight) * ih);
        record.mColor = color;
        records.push_back(record);
        pen += static_cast<float>(glyph->mAdvance) * mScaleX;
    }
    if (!records.empty())
        g->DrawImageBatchTransformed(mImage.get(), records.data(), static_cast<int>(records.size()));
}

void SimpleFont::DrawFast(Graphics* g, float x, float y, std::wstring& text, int color)
{
    // Glyphs land on whole window pixels at their own size, so the screen scale is taken out here and
    // applied to the pen position instead.
    Renderer* renderer = GetAppRenderer();
    MivoVector2 screenScale(1.0f, 1.0f);
    TRect<float> clip;
    if (renderer != nullptr) {
        screenScale = renderer->GetScreenScale();
        renderer->SetScreenScale(1.0f, 1.0f);
        clip = renderer->GetClipRect();
        const TRect<float> scaled = clip.Scale(screenScale);
        renderer->SetClipRect(scaled.mX, scaled.mY, scaled.mWidth, scaled.mHeight);
    }
    const float tx = g->GetTransX();
    const float ty = g->GetTransY();
    g->SetTranslation(0.0f, 0.0f);

    const float iw = 1.0f / mImage->GetWidth();
    const float ih = 1.0f / mImage->GetHeight();
    // The pen walks the text as it was measured, in screen units, scaled to the window: at a window larger than
    // the screen, glyphs of their own pixel size advanced by their own advance drew each line narrower than its
    // measured width, and centred words stood left of their centre by a pixel or so per letter. Each glyph stays
    // at its own size on a whole pixel, in the middle of its scaled cell. Wide arithmetic: a broken font's
    // extreme advances must not wrap.
    const long long origin = static_cast<int>((tx + x) * screenScale.x + 0.5f);
    const double scale = static_cast<double>(screenScale.x);
    long long pen = 0;
    const long long base = static_cast<int>((ty + y) * screenScale.y + 0.5f);
    std::vector<SpriteRecord> records;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == 0)
            continue;
        const CharData* glyph = GlyphForDrawing(text, i);
        if (glyph == nullptr)
            continue;
        const double cell = static_cast<double>(glyph->mAdvance) * scale;
        const double left = static_cast<double>(pen) * scale + (cell - glyph->mAdvance) / 2.0;
        SpriteRecord record;
        record.mX = static_cast<float>(origin + static_cast<long long>(std::floor(left + 0.5)) + glyph->mOffsetX);
        record.mY = static_cast<float>(base + glyph->mOffsetY - mAscent);
        record.mWidth = static_cast<float>(glyph->mRectWidth);
        record.mHeight = static_cast<float>(glyph->mRectHeight);
        record.mSrcRect = TRect<float>(static_cast<float>(glyph->mRectX) * iw, static_cast<float>(glyph->mRectY) * ih,
                                       static_cast<float>(glyph->mRectWidth) * iw,
                                       static_cast<float>(glyph->mRectHeight) * ih);
        record.mColor = color;
        records.push_back(record);
        pen += glyph->mAdvance;
    }
    if (!records.empty())
        g->DrawImageBatch(mImage.get(), records.data(), static_cast<int>(records.size()));

    if (renderer != nullptr) {
        renderer->SetScreenScale(screenScale.x, screenScale.y);
        renderer->SetClipRect(clip.mX, clip.mY, clip.mWidth, clip.mHeight);
    }
    g->SetTranslation(tx, ty);
}

} // namespace Mivo
