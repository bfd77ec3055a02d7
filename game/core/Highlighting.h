// Highlighting: the full-screen darkening with soft holes over chosen points, held for a time and then
// faded out; the holes are drawn into a small render target that is stretched over the game area. HoleHint:
// a second darkening layer whose picture the game never sets, so it only keeps its time.
#pragma once

#include "scene/ClipContent.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Mivo {

class Image;
class TTransform;

class Highlighting : public TRenderable {
public:
    // The render target is this fraction of the game area in each direction.
    static constexpr int kTargetDivisor = 8;
    static constexpr int kMinSpotSize = 32;

    Highlighting();
    ~Highlighting() override;

    TClipContent* Clone() const override { return nullptr; }
    void Update(float dt) override;
    // Darkens the game area around the holes; the matrix is not used.
    void Draw(Graphics* g, const MivoTransform2D& m) override;

    // Forgets the spots; the render target keeps showing the old ones until the next spot is added.
    void Start(float holdTime, uint8_t alpha, float fadeDuration);
    void Reset(float holdTime, uint8_t alpha, float fadeDuration) { Start(holdTime, alpha, fadeDuration); }
    // A hole of the size (clamped to 32 .. the game width) centred at (x, y); its index, -1 without the spot
    // image.
    int AddSpot(int x, int y, int size);
    // Skips the rest of the hold.
    void StartFade();
    bool IsDone() const { return mDone; }
    float GetElapsed() const { return mElapsed; }
    uint8_t GetAlpha() const { return mAlpha; }
    const std::vector<std::shared_ptr<TTransform>>& GetSpots() const { return mSpots; }
    const std::shared_ptr<Image>& GetTarget() const { return mTarget; }

    // The soft hole's picture, set once by the application; without it the highlighting does nothing.
    static void SetSpotImage(Image* image);
    static Image* GetSpotImage();

private:
    void RedrawTarget();

    std::vector<std::shared_ptr<TTransform>> mSpots;
    float mElapsed;
    float mHoldTime;
    float mFadeDuration;
    uint8_t mBaseAlpha;
    uint8_t mAlpha;
    bool mDone;
    // Set once the render target was made, whether or not the renderer could make it.
    bool mTargetMade;
    std::shared_ptr<Image> mTarget;
};

class HoleHint : public TUpdatable {
public:
    TClipContent* Clone() const override { return nullptr; }
    void Update(float dt) override { mTime += dt; }
    // Draws nothing: the hole's picture is never set.
    void Draw(Graphics* g, const MivoTransform2D& m) override;
    float GetTime() const { return mTime; }

private:
    float mTime = 0.0f;
    int mStartTime = 0;
    int mEndTime = 0;
    uint8_t mMaxAlpha = 192;
    bool mDone = false;
    std::shared_ptr<TTransform> mHole;
};

} // namespace Mivo
