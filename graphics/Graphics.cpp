// Graphics: state handling, the submission bodies and the image, shape and text draws.
#include "graphics/Graphics.h"

#include "graphics/Font.h"
#include "graphics/Image.h"

namespace Mivo {

// Holds the drawing state and turns draw calls into renderer submissions. A draw adds the current
// translation, packs colour and blend settings into parameters and passes them to a Submit method,
// which forwards them to the application's renderer. State setters record the value in this object
// and also send it to the renderer when ImmediateRenderer returns one, so the two must be kept in
// step, above all after PopState. Text is placed and clipped here, but its glyphs are drawn by the
// current Font, which receives this Graphics.
GraphicsState::GraphicsState()
    : mTransX(0.0f), mTransY(0.0f), mFont(nullptr), mSrcBlend(BLEND_SRC_ALPHA), mDstBlend(BLEND_INV_SRC_ALPHA),
      mColorizeImages(false), mLinearFilter(true), mSnapToPixels(false), mBlendEnabled(true), mWrapMode(WRAP_CLAMP) {
    int width = 0, height = 0;
    GetAppSize(width, height);
    // Clipping starts at the full application area, in absolute coordinates.
    mClipRect = TRect<float>(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
}

Graphics::Graphics() {}

// Takes over the source's current state by copying its GraphicsState part; source must not be
// null.
Graphics::Graphics(const Graphics* source) : GraphicsState(*source) {}

Graphics::~Graphics() {}

// The new object is not recorded here, so deleting it falls to the caller.
Graphics* Graphics::Create() const { return new Graphics(this); }

bool Graphics::IsImmediate() { return true; }

// Null means that a state change is only recorded: either IsImmediate is false or the application
// has no renderer. Callers must test the result.
Renderer* Graphics::ImmediateRenderer() { return IsImmediate() ? GetAppRenderer() : nullptr; }

// ---------------------------------------------------------------- submission

void Graphics::SubmitImageMatrix(Image* image, const MivoMatrix3& matrix, const DrawImageParams* params) {
    // Without a renderer the submission is dropped silently, as in the other Submit methods. They
    // use the application's renderer directly and do not ask IsImmediate.
    if (Renderer* r = GetAppRenderer())
        r->DrawImageTransformedParams(image, matrix, params);
}

void Graphics::SubmitImage(Image* image, float x, float y, const DrawImageParams* params) {
    if (Renderer* r = GetAppRenderer())
        r->DrawImageParams(image, x, y, params);
}

void Graphics::SubmitFillRectMatrix(const MivoMatrix3& matrix, float w, float h, int argb) {
    if (Renderer* r = GetAppRenderer())
        r->FillRectTransformed(matrix, w, h, argb);
}

void Graphics::SubmitRect(float x, float y, float w, float h, int argb) {
    if (Renderer* r = GetAppRenderer())
        r->DrawRect(x, y, w, h, argb);
}

void Graphics::SubmitLine(float x1, float y1, float x2, float y2, int argb) {
    if (Renderer* r = GetAppRenderer())
        r->DrawLine(x1, y1, x2, y2, argb);
}

void Graphics::SubmitImageBatchMatrix(Image* image, SpriteMatrixRecord* records, int count) {
    if (Renderer* r = GetAppRenderer())
        r->DrawImageBatchTransformed(image, records, count);
}

void Graphics::SubmitImageBatch(Image* image, SpriteRecord* records, int count) {
    if (Renderer* r = GetAppRenderer())
        r->DrawImageBatch(image, records, count);
}

// ---------------------------------------------------------------- state

void Graphics::SetDrawMode(int mode) {
    // A mode with 0xFF on top and 0 at the bottom packs both blend factors: 0xFF050600 gives
    // source 5 and destination 6. Other values choose a preset, where 1 means additive. The
    // unsigned copy matters because a packed mode is negative as an int, and shifting that would
    // drag the sign bit along.
    const uint32_t bits = static_cast<uint32_t>(mode);
    if ((bits >> 24) == 0xFF && (bits & 0xFF) == 0) {
        mSrcBlend = static_cast<int>((bits >> 16) & 0xFF);
        mDstBlend = static_cast<int>((bits >> 8) & 0xFF);
    } else {
        mSrcBlend = BLEND_SRC_ALPHA;
        mDstBlend = mode == 1 ? BLEND_ONE : BLEND_INV_SRC_ALPHA;
    }
    if (Renderer* r = ImmediateRenderer())
        r->SetBlendFunc(mSrcBlend, mDstBlend);
}

void Graphics::SetSnapToPixels(bool snap) {
    mSnapToPixels = snap;
    if (Renderer* r = ImmediateRenderer())
        r->SetSnapToPixels(snap);
}

void Graphics::SetLinearFilter(bool linear) {
    mLinearFilter = linear;
    if (Renderer* r = ImmediateRenderer()) {
        const int filter = linear ? FILTER_LINEAR : FILTER_NONE;
        r->SetMagFilter(filter);
        r->SetMinFilter(filter);
    }
}

void Graphics::SetWrapMode(int mode) {
    mWrapMode = mode;
    if (Renderer* r = ImmediateRenderer()) {
        r->SetWrapU(mode);
        r->SetWrapV(mode);
    }
}

void Graphics::SetClipRectXYWH(float x, float y, float w, float h) {
    if (Renderer* r = ImmediateRenderer())
        r->SetClipRect(x, y, w, h);
    // Stored exactly as given: this rectangle is absolute, and the translation is not added.
    mClipRect = TRect<float>(x, y, w, h);
}

void Graphics::ClipRect(float x, float y, float w, float h) {
    // Only the new rectangle is translated, since mClipRect is already absolute. With a clip of 0,
    // 0, 100, 100 and a translation of 10, 0, asking for 50, 0, 80, 40 leaves 60, 0, 40, 40.
    // Clipping this way can only shrink the area; PopState brings the larger one back.
    const TRect<float> clip = mClipRect.Intersection(TRect<float>(mTransX + x, mTransY + y, w, h));
    SetClipRectXYWH(clip.mX, clip.mY, clip.mWidth, clip.mHeight);
}

// Saves just the GraphicsState part, and the renderer is not touched.
void Graphics::PushState() { mStateStack.push_back(static_cast<const GraphicsState&>(*this)); }

void Graphics::PopState() {
    // A pop without a matching push is ignored.
    if (mStateStack.empty())
        return;
    // Copied before pop_back, which destroys the element that back() refers to.
    CopyState(mStateStack.back());
    mStateStack.pop_back();
    if (Renderer* r = ImmediateRenderer()) {
        // The renderer still has the settings made since the push, so each one it holds is sent
        // again. A new setting that reaches the renderer needs a line here too.
        r->SetClipRect(mClipRect.mX, mClipRect.mY, mClipRect.mWidth, mClipRect.mHeight);
        r->SetBlendFunc(mSrcBlend, mDstBlend);
        r->SetWrapU(mWrapMode);
        r->SetWrapV(mWrapMode);
        SetLinearFilter(mLinearFilter);
        r->SetSnapToPixels(mSnapToPixels);
    }
}

// ---------------------------------------------------------------- shapes

void Graphics::FillRect(float x, float y, float w, float h) {
    if (mColor.mAlpha == 0)
        return;
    // The transformed fill is given the centre, not the corner: 10, 20 with size 40 by 10 becomes
    // a translation to 30, 25.
    FillRectTransformed(MivoTransform2D::MakeTranslation(x + w * 0.5f, y + h * 0.5f), w, h);
}

void Graphics::FillRectTransformed(const MivoTransform2D& t, float w, float h) {
    if (mColor.mAlpha == 0)
        return;
    // The current translation is the right-hand factor, as in the transformed image draws. Matrix
    // products do not commute, so the order must stay the same in all of them.
    SubmitFillRectMatrix(t.GetMatrix() * MivoMatrix3::MakeTranslation(mTransX, mTransY), w, h, mColor.ToInt());
}

void Graphics::DrawRect(float x, float y, float w, float h) {
    if (mColor.mAlpha == 0)
        return;
    SubmitRect(mTransX + x, mTransY + y, w, h, mColor.ToInt());
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2) {
    // The integers are converted before the translation is added, so a fractional translation
    // survives: 3 with 0.5 gives 3.5.
    SubmitLine(static_cast<float>(x1) + mTransX, static_cast<float>(y1) + mTransY, static_cast<float>(x2) + mTransX,
               static_cast<float>(y2) + mTransY, mColor.ToInt());
}

// ---------------------------------------------------------------- images

DrawImageParams Graphics::MakeParams(int extraFlags) const {
    DrawImageParams params;
    // Colour and blend are flagged for each image draw; extraFlags must name the further fields
    // that the caller fills in afterwards.
    params.mFlags = DRAWIMAGE_COLOR | DRAWIMAGE_BLEND | extraFlags;
    params.mColor = mColor.ToInt();
    params.mBlendEnabled = mBlendEnabled;
    return params;
}

// A source rectangle in pixels drawn at the given size.
DrawImageParams Graphics::MakeRegionParams(float w, float h, const TRect<float>& src) const {
    DrawImageParams params = MakeParams(DRAWIMAGE_WIDTH | DRAWIMAGE_HEIGHT | DRAWIMAGE_SRC_PIXELS);
    params.mWidth = w;
    params.mHeight = h;
    params.mSrcRect = src;
    return params;
}

void Graphics::DrawImage(Image* image, float x, float y) {
    if (image == nullptr)
        return;
    const DrawImageParams params = MakeParams(0);
    // The parameters live on this stack frame, so a submission that keeps them beyond the call has
    // to copy them.
    SubmitImage(image, mTransX + x, mTransY + y, &params);
}

void Graphics::DrawImageRegion(Image* image, float x, float y, const TRect<float>& src) {
    if (image == nullptr)
        return;
    // Using the source size as the drawn size keeps the region unscaled.
    const DrawImageParams params = MakeRegionParams(src.mWidth, src.mHeight, src);
    SubmitImage(image, mTransX + x, mTransY + y, &params);
}

void Graphics::DrawImageRect(Image* image, const TRect<float>& dest, const TRect<float>& src) {
    if (image == nullptr)
        return;
    // Here the drawn size comes from dest, so a 16 by 16 source in a 32 by 32 dest is doubled.
    const DrawImageParams params = MakeRegionParams(dest.mWidth, dest.mHeight, src);
    SubmitImage(image, mTransX + dest.mX, mTransY + dest.mY, &params);
}

void Graphics::DrawImageStretched(Image* image, float x, float y, float w, float h) {
    if (image == nullptr)
        return;
    DrawImageParams params = MakeParams(DRAWIMAGE_WIDTH | DRAWIMAGE_HEIGHT);
    params.mWidth = w;
    params.mHeight = h;
    SubmitImage(image, mTransX + x, mTransY + y, &params);
}

void Graphics::DrawImageTransformed(Image* image, const MivoTransform2D& t, float x, float y) {
    if (image == nullptr)
        return;
    const DrawImageParams params = MakeParams(0);
    SubmitImageMatrix(image, t.GetMatrix() * MivoMatrix3::MakeTranslation(mTransX + x, mTransY + y), &params);
}

void Graphics::DrawImageRegionTransformed(Image* image, const MivoTransform2D& t, const TRect<float>& src, float x,
                                          float y) {
    if (image == nullptr)
        return;
    const DrawImageParams params = MakeRegionParams(src.mWidth, src.mHeight, src);
    SubmitImageMatrix(image, t.GetMatrix() * MivoMatrix3::MakeTranslation(mTransX + x, mTransY + y), &params);
}

void Graphics::DrawImageBatch(Image* image, SpriteRecord* records, int count) {
    if (image == nullptr)
        return;
    // The translation is written into the caller's records. With a translation of 10, a record at
    // 5 holds 15 after the call, so records must be filled afresh before they are drawn again.
    if ((mTransX != 0.0f || mTransY != 0.0f) && records != nullptr) {
        for (int i = 0; i < count; ++i) {
            records[i].mX += mTransX;
            records[i].mY += mTransY;
        }
    }
    SubmitImageBatch(image, records, count);
}

void Graphics::DrawImageBatchTransformed(Image* image, SpriteMatrixRecord* records, int count) {
    if (image == nullptr)
        return;
    // The matrices are changed in place too, so the same rule about refilling holds.
    if ((mTransX != 0.0f || mTransY != 0.0f) && records != nullptr) {
        const MivoMatrix3 translation = MivoMatrix3::MakeTranslation(mTransX, mTransY);
        for (int i = 0; i < count; ++i)
            records[i].mMatrix = records[i].mMatrix * translation;
    }
    SubmitImageBatchMatrix(image, records, count);
}

// ---------------------------------------------------------------- text

void Graphics::DrawString(std::wstring& text, float x, float y, int justify, const MivoTransform2D* transform) {
    if (mFont == nullptr)
        return;
    const float width = mFont->StringWidth(text);
    const float ascent = mFont->GetAscent();
    // With a width of 80 and x at 100, justify 0 centres the text from 60, 1 ends it at 100 by
    // starting from 20, and other values start it at 100.
    if (justify == 0)
        x -= width * 0.5f;
    else if (justify == 1)
        x -= width;
    // y is the baseline, so the box reaches up from it by the ascent. It serves only to skip text
    // outside the clip rectangle.
    TRect<float> box(mTransX + x, mTransY + y - ascent, width, ascent);
    if (transform != nullptr)
        box = box.TransformedBounds(*transform);
    if (!mClipRect.Intersects(box))
        return;
    const MivoTransform2D t = transform != nullptr ? *transform : gIdentityTransform2D;
    // x and y are passed without the translation, because the draw methods of this Graphics add it
    // themselves.
    mFont->DrawString(this, x, y, t, text, mColor);
}

void Graphics::DrawStringWordWrapped(std::wstring text, float x, float y, float maxWidth, int justify,
                                     const MivoTransform2D* transform) {
    if (mFont == nullptr)
        return;
    std::vector<std::wstring> lines;
    // The lines are separate strings, so a font that rewrites characters while drawing does not
    // alter the caller's text.
    WrapText(text, maxWidth, lines);
    // The font is read once: drawing a line must not change the spacing of the next.
    const float spacing = mFont->GetLineSpacing();
    for (size_t i = 0; i < lines.size(); ++i)
        DrawString(lines[i], x, y + static_cast<float>(i) * spacing, justify, transform);
}

// Breaks greedily, adding up single character widths without kerning, and appends to lines without
// clearing it. With 10 per character and a maxWidth of 50, "aaa bbb" reaches 50 at the first b, so
// "aaa" is pushed and the scan resumes at that b, leaving "bbb" for the end.
void Graphics::WrapText(const std::wstring& text, float maxWidth, std::vector<std::wstring>& lines) {
    if (mFont == nullptr)
        return;
    const size_t kNone = std::wstring::npos;
    float width = 0.0f;
    size_t lineStart = 0;
    size_t lastSpace = kNone;
    size_t i = 0;
    while (i < text.size()) {
        const wchar_t ch = text[i];
        width += mFont->CharWidth(ch);
        // Tested before the width, so a newline ends its line once even when the line is full. Two
        // in a row give an empty line.
        if (ch == L'\n') {
            lines.push_back(text.substr(lineStart, i - lineStart));
            lineStart = ++i;
            width = 0.0f;
            continue;
        }
        if (ch == L' ')
            lastSpace = i;
        // A line that measures exactly maxWidth is already cut.
        if (width >= maxWidth) {
            width = 0.0f;
            if (ch == L' ') {
                // The space that reaches the limit is dropped, so the next line does not begin
                // with it.
                lines.push_back(text.substr(lineStart, i - lineStart));
                lineStart = ++i;
            } else if (lastSpace != kNone && lastSpace > lineStart) {
                // lastSpace is not reset at a line start; comparing it with lineStart rules out a
                // space left over from an earlier line.
                lines.push_back(text.substr(lineStart, lastSpace - lineStart));
                // Steps back to just after the space, so the characters of the unfinished word are
                // measured again for the new line.
                lineStart = i = lastSpace + 1;
            } else if (i == lineStart) {
                // A glyph wider than the whole line goes alone on its line; cutting before it would
                // produce the same empty line for ever.
                lines.push_back(text.substr(i, 1));
                lineStart = ++i;
            } else {
                // A word without a space is cut before the current character, which is then
                // measured again: seven characters of 10 at a maxWidth of 50 give lines of four
                // and three.
                lines.push_back(text.substr(lineStart, i - lineStart));
                lineStart = i;
            }
            continue;
        }
        ++i;
    }
    // Text that is empty or ends in a newline adds no further line.
    if (lineStart < text.size())
        lines.push_back(text.substr(lineStart));
}

float Graphics::GetWordWrappedHeight(Font* font, const std::wstring& text, float maxWidth) {
    if (font == nullptr)
        return 0.0f;
    Graphics g;
    g.SetFont(font);
    std::vector<std::wstring> lines;
    // Uses the same wrapping as DrawStringWordWrapped, so the line count agrees with what is
    // drawn: three lines at a spacing of 18 give 54, and empty text gives 0.
    g.WrapText(text, maxWidth, lines);
    return static_cast<float>(lines.size()) * font->GetLineSpacing();
}

} // namespace Mivo
