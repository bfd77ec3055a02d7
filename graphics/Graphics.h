// Graphics: the drawing context handed to every draw routine, with its state, state stack and the
// submission operations through which all drawing reaches the renderer.
#pragma once

#include "base/Color.h"
#include "base/MivoMatrix.h"
#include "base/MivoTransform2D.h"
#include "base/TRect.h"
#include "graphics/Renderer.h"

#include <string>
#include <vector>

namespace Mivo {

class Font;
class Image;

class GraphicsState {
public:
    // The clip starts as the whole game area.
    GraphicsState();

    float mTransX;
    float mTransY;
    TRect<float> mClipRect;
    Color mColor;
    Font* mFont; // not owned
    int mSrcBlend;
    int mDstBlend;
    bool mColorizeImages; // kept with the state; no draw here reads it
    bool mLinearFilter;
    bool mSnapToPixels;
    bool mBlendEnabled;
    int mWrapMode;
};

class Graphics : public GraphicsState {
public:
    Graphics();
    // Copies the state (font pointer included); the new stack is empty.
    explicit Graphics(const Graphics* source);
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    virtual ~Graphics();

    // A heap copy of this context; the caller owns it.
    Graphics* Create() const;

    // Text and the seven submissions: every draw of the program goes through these, which is what lets
    // the overlay record instead of drawing.
    virtual void DrawString(std::wstring& text, float x, float y, int justify, const MivoTransform2D* transform);
    virtual void SubmitImageMatrix(Image* image, const MivoMatrix3& matrix, const DrawImageParams* params);
    virtual void SubmitImage(Image* image, float x, float y, const DrawImageParams* params);
    virtual void SubmitFillRectMatrix(const MivoMatrix3& matrix, float w, float h, int argb);
    virtual void SubmitRect(float x, float y, float w, float h, int argb);
    virtual void SubmitLine(float x1, float y1, float x2, float y2, int argb);
    virtual void SubmitImageBatchMatrix(Image* image, SpriteMatrixRecord* records, int count);
    virtual void SubmitImageBatch(Image* image, SpriteRecord* records, int count);
    // Whether state changes reach the renderer at once.
    virtual bool IsImmediate();

    void SetColor(const Color& color) { mColor = color; }
    const Color& GetColor() const { return mColor; }
    void SetFont(Font* font) { mFont = font; }
    Font* GetFont() const { return mFont; }
    // 0 normal, 1 additive, or 0xFFssdd00 for explicit source and destination factors.
    void SetDrawMode(int mode);
    void SetBlendEnabled(bool enabled) { mBlendEnabled = enabled; }
    void SetColorizeImages(bool colorize) { mColorizeImages = colorize; }
    void SetSnapToPixels(bool snap);
    void SetLinearFilter(bool linear);
    void SetWrapMode(int mode);

    void Translate(float dx, float dy) {
        mTransX += dx;
        mTransY += dy;
    }
    void SetTranslation(float x, float y) {
        mTransX = x;
        mTransY = y;
    }
    float GetTransX() const { return mTransX; }
    float GetTransY() const { return mTransY; }

    void SetClipRectXYWH(float x, float y, float w, float h);
    void SetClipRect(const TRect<float>& rect) { SetClipRectXYWH(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }
    const TRect<float>& GetClipRect() const { return mClipRect; }
    // Narrows the clip to its intersection with the translated rectangle.
    void ClipRect(float x, float y, float w, float h);

    void PushState();
    // Restores the last saved state and re-sends it to the renderer.
    void PopState();
    size_t GetStateDepth() const { return mStateStack.size(); }

    void FillRect(float x, float y, float w, float h);
    void FillRectTransformed(const MivoTransform2D& t, float w, float h);
    void DrawRect(float x, float y, float w, float h);
    void DrawLine(int x1, int y1, int x2, int y2);

    void DrawImage(Image* image, float x, float y);
    void DrawImageRegion(Image* image, float x, float y, const TRect<float>& src);
    void DrawImageRect(Image* image, const TRect<float>& dest, const TRect<float>& src);
    void DrawImageStretched(Image* image, float x, float y, float w, float h);
    // Transformed draws turn and scale the image about its centre, which lands on the translated (x, y).
    void DrawImageTransformed(Image* image, const MivoTransform2D& t, float x, float y);
    void DrawImageRegionTransformed(Image* image, const MivoTransform2D& t, const TRect<float>& src, float x,
                                    float y);
    // Both batch draws add the translation to the caller's records in place.
    void DrawImageBatch(Image* image, SpriteRecord* records, int count);
    void DrawImageBatchTransformed(Image* image, SpriteMatrixRecord* records, int count);

    void DrawStringWordWrapped(std::wstring text, float x, float y, float maxWidth, int justify,
                               const MivoTransform2D* transform);
    // Appends the wrapped lines; the vector is not cleared first.
    void WrapText(const std::wstring& text, float maxWidth, std::vector<std::wstring>& lines);
    static float GetWordWrappedHeight(Font* font, const std::wstring& text, float maxWidth);

protected:
    void CopyState(const GraphicsState& state) { static_cast<GraphicsState&>(*this) = state; }
    // The renderer when state changes are to be sent now, else null.
    Renderer* ImmediateRenderer();
    DrawImageParams MakeParams(int extraFlags) const;
    DrawImageParams MakeRegionParams(float w, float h, const TRect<float>& src) const;

    std::vector<GraphicsState> mStateStack;
};

} // namespace Mivo
