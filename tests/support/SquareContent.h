// SquareContent: a clip content for tests that fills a w x h rectangle centred on its clip's origin in
// the colour the clip passes down, and counts the draws, updates and transform pushes it receives.
#pragma once

#include "base/Color.h"
#include "base/MivoTransform2D.h"
#include "graphics/Graphics.h"
#include "scene/ClipContent.h"

namespace Mivo {

class SquareContent : public TRenderable {
public:
    explicit SquareContent(float width = 10.0f, float height = 10.0f) : mWidth(width), mHeight(height) {}

    TClipContent* Clone() const override { return new SquareContent(*this); }
    void Draw(Graphics* g, const MivoTransform2D& m) override
    {
        ++mDraws;
        mDrawn = m;
        if (g == nullptr)
            return;
        g->SetColor(mColor);
        g->FillRectTransformed(m, mWidth, mHeight);
    }
    void SetColor(const Color& c) override { mColor = c; }
    void Update(float dt) override
    {
        ++mUpdates;
        mElapsed += dt;
    }
    void SetTransform(const MivoTransform2D& world) override
    {
        mWorld = world;
        ++mTransformPushes;
    }

    float mWidth;
    float mHeight;
    // Opaque white until a clip pushes its colour.
    Color mColor{255, 255, 255, 255};
    MivoTransform2D mWorld;
    MivoTransform2D mDrawn;
    int mDraws = 0;
    int mUpdates = 0;
    float mElapsed = 0.0f;
    int mTransformPushes = 0;
};

} // namespace Mivo
