// Highlighting: the full-screen darkening with soft holes over chosen points, held for a time and then
// faded out. Here its clock; the holes and their drawing come with the hint visuals.
#pragma once

#include "scene/ClipContent.h"

#include <cstdint>

namespace Mivo {

class Image;

class Highlighting : public TRenderable {
public:
    Highlighting();

    TClipContent* Clone() const override { return nullptr; }
    void Update(float dt) override;

    void Start(float holdTime, uint8_t alpha, float fadeDuration);
    // Skips the rest of the hold.
    void StartFade();
    bool IsDone() const { return mDone; }
    float GetElapsed() const { return mElapsed; }

    // The soft hole's picture, set once by the application; without it the highlighting does nothing.
    static void SetSpotImage(Image* image);
    static Image* GetSpotImage();

private:
    float mElapsed;
    float mHoldTime;
    float mFadeDuration;
    uint8_t mBaseAlpha;
    uint8_t mAlpha;
    bool mDone;
};

// The second darkening layer, with one hole. Its image is never set, so it only keeps its time.
class HoleHint : public TUpdatable {
public:
    TClipContent* Clone() const override { return nullptr; }
    void Update(float dt) override { mTime += dt; }
    float GetTime() const { return mTime; }

private:
    float mTime = 0.0f;
};

} // namespace Mivo
