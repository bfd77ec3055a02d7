// CapturingGraphics: a drawing context for tests of clip contents that keeps every image, fill and text
// draw together with the graphics state it was made in, instead of sending it to a renderer.
#pragma once

#include "graphics/Graphics.h"
#include "graphics/Image.h"

#include <string>
#include <vector>

namespace Mivo {

struct CapturedDraw {
    enum Kind { ImageDraw, FillDraw, TextDraw };

    Kind mKind = ImageDraw;
    std::string mImage; // the image's name
    MivoMatrix3 mMatrix; // images and fills: the final matrix, the draw offset included
    TRect<float> mSource;
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    Color mColor;
    bool mBlend = true;
    int mWrapMode = 0;
    bool mSnap = false;
    bool mColorize = false;
    bool mFilter = true;
    int mSrcBlend = 0;
    int mDstBlend = 0;
    // Text: one line as handed to DrawString.
    std::wstring mText;
    float mX = 0.0f;
    float mY = 0.0f;
    int mJustify = 0;
    MivoTransform2D mTransform;

    MivoVector2 Translation() const { return MivoVector2(mMatrix.m[6], mMatrix.m[7]); }
};

class CapturingGraphics : public Graphics {
public:
    void SubmitImageMatrix(Image* image, const MivoMatrix3& matrix, const DrawImageParams* params) override
    {
        CapturedDraw d = State(CapturedDraw::ImageDraw);
        d.mImage = image != nullptr ? image->GetName() : std::string();
        d.mMatrix = matrix;
        if (params != nullptr) {
            d.mSource = params->mSrcRect;
            d.mWidth = params->mWidth;
            d.mHeight = params->mHeight;
            d.mColor = Color(params->mColor);
            d.mBlend = params->mBlendEnabled;
        }
        mDraws.push_back(d);
    }
    void SubmitFillRectMatrix(const MivoMatrix3& matrix, float w, float h, int argb) override
    {
        CapturedDraw d = State(CapturedDraw::FillDraw);
        d.mMatrix = matrix;
        d.mWidth = w;
        d.mHeight = h;
        d.mColor = Color(argb);
        mDraws.push_back(d);
    }
    void DrawString(std::wstring& text, float x, float y, int justify, const MivoTransform2D* transform) override
    {
        CapturedDraw d = State(CapturedDraw::TextDraw);
        d.mText = text;
        d.mX = x;
        d.mY = y;
        d.mJustify = justify;
        if (transform != nullptr)
            d.mTransform = *transform;
        mDraws.push_back(d);
    }

    std::vector<CapturedDraw> Of(CapturedDraw::Kind kind) const
    {
        std::vector<CapturedDraw> out;
        for (const CapturedDraw& d : mDraws)
            if (d.mKind == kind)
                out.push_back(d);
        return out;
    }

    std::vector<CapturedDraw> mDraws;

private:
    CapturedDraw State(CapturedDraw::Kind kind) const
    {
        CapturedDraw d;
        d.mKind = kind;
        d.mColor = mColor;
        d.mBlend = mBlendEnabled;
        d.mWrapMode = mWrapMode;
        d.mSnap = mSnapToPixels;
        d.mColorize = mColorizeImages;
        d.mFilter = mLinearFilter;
        d.mSrcBlend = mSrcBlend;
        d.mDstBlend = mDstBlend;
        return d;
    }
};

} // namespace Mivo
