// Highlighting: hold and fade, the holes drawn into the render target, and the darkening drawn from it.
#include "game/core/Highlighting.h"

#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Mivo {

namespace {
// Darkens the game area except for soft holes, first at a steady alpha and then fading. Start sets
// the times and the alpha, AddSpot stores a hole and redraws the small target, Update runs the
// clock, and Draw stretches the target over the area with the current alpha. Holes are drawn into
// the target by AddSpot alone, so a frame costs one image however many there are. The spot image
// is shared by the whole class and not owned here; it must be set before AddSpot and outlive its
// use.
Image* gSpotImage = nullptr;
}

void Highlighting::SetSpotImage(Image* image)
{
    gSpotImage = image;
}

Image* Highlighting::GetSpotImage()
{
    return gSpotImage;
}

Highlighting::Highlighting()
    : mElapsed(0.0f), mHoldTime(1.0f), mFadeDuration(0.01f), mBaseAlpha(192), mAlpha(192), mDone(false),
      mTargetMade(false)
{
}

Highlighting::~Highlighting() = default;

void Highlighting::Start(float holdTime, uint8_t alpha, float fadeDuration)
{
    mSpots.clear();
    mElapsed = 0.0f;
    mBaseAlpha = mAlpha = alpha;
    mHoldTime = holdTime;
    mDone = false;
    // Update divides by this, so a zero or negative duration becomes a hundredth of a second.
    mFadeDuration = fadeDuration <= 0.01f ? 0.01f : fadeDuration;
}

// During the fade this rewinds the clock to the end of the hold, but the alpha carries on from its
// lowered value.
void Highlighting::StartFade()
{
    if (!mDone)
        mElapsed = mHoldTime;
}

int Highlighting::AddSpot(int x, int y, int size)
{
    if (gSpotImage == nullptr)
        return -1;
    int width = 0;
    int height = 0;
    GetAppSize(width, height);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    size = std::clamp(size, kMinSpotSize, std::max(kMinSpotSize, width));
    const float imageWidth = gSpotImage->GetWidth();
    // One factor serves both directions, so the hole keeps the image's proportions: size 256 with
    // an image 128 wide gives 2.
    const float scale = imageWidth > 0.0f ? static_cast<float>(size) / imageWidth : 1.0f;
    auto spot = std::make_shared<TTransform>();
    spot->SetScale(scale, scale);
    spot->SetTranslation(static_cast<float>(x), static_cast<float>(y));
    mSpots.push_back(spot);
    RedrawTarget();
    return static_cast<int>(mSpots.size()) - 1;
}

void Highlighting::RedrawTarget()
{
    Renderer* renderer = GetAppRenderer();
    if (renderer == nullptr)
        return;
    int width = 0;
    int height = 0;
    GetAppSize(width, height);
    // Creation is tried once; after a failure the target stays null and Draw shows nothing.
    if (!mTargetMade) {
        mTargetMade = true;
        mTarget = renderer->CreateImage();
        if (mTarget && !mTarget->Create(width / kTargetDivisor, height / kTargetDivisor))
            mTarget.reset();
    }
    if (!mTarget || !renderer->SetRenderTarget(mTarget.get()))
        return;
    const int clearColour = renderer->GetClearColor();
    renderer->SetClearColor(static_cast<int>(0xFF000000u));
    renderer->BeginFrame();
    renderer->ClearColorBuffer();
    {
        Graphics g;
        g.SetColor(Color(0, 0, 0, 255));
        g.SetColorizeImages(false);
        g.SetBlendEnabled(true);
        g.SetLinearFilter(true);
        g.SetSnapToPixels(false);
        g.SetWrapMode(WRAP_CLAMP);
        // The hole's own pixels replace the target's, so its soft alpha is what the darkening keeps.
        renderer->SetBlendFunc(BLEND_ONE, BLEND_ZERO);
        const float divisor = static_cast<float>(kTargetDivisor);
        for (const std::shared_ptr<TTransform>& spot : mSpots) {
            const MivoVector2 scale = spot->GetScale();
            const MivoVector2 centre = spot->GetTranslation();
            // Spots are kept in game coordinates and divided down here: an image 128 wide at scale
            // 2 becomes 32, and a centre at 400 puts its left at 50 - 16 = 34.
            const float w = std::trunc(gSpotImage->GetWidth() * scale.x / divisor);
            const float h = std::trunc(gSpotImage->GetHeight() * scale.y / divisor);
            g.DrawImageStretched(gSpotImage, std::trunc(centre.x / divisor - w / 2.0f),
                                 std::trunc(centre.y / divisor - h / 2.0f), w, h);
        }
        // Back to ordinary alpha blending, since the renderer would otherwise keep the replacing
        // mode.
        renderer->SetBlendFunc(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    }
    renderer->EndFrame();
    renderer->SetRenderTarget(nullptr);
    renderer->SetClearColor(clearColour);
}

// With alpha 192, a hold of 1 and a fade of 0.5, updates 0.1 apart after the hold give about 153,
// 91, 36, 7 and 0.
void Highlighting::Update(float dt)
{
    if (gSpotImage == nullptr || mDone)
        return;
    mElapsed += dt;
    if (mElapsed <= mHoldTime)
        return;
    // Deliberately compounding: the base alpha takes each new value, so every update multiplies the alpha by
    // what is left of the fade, as the game has always faded its highlights.
    float a = mBaseAlpha - mBaseAlpha * ((mElapsed - mHoldTime) / mFadeDuration);
    // A step past the end of the fade gives a negative value, which must not reach the cast to
    // uint8_t.
    if (a < 0.0f)
        a = 0.0f;
    mBaseAlpha = mAlpha = static_cast<uint8_t>(a);
    mDone = mAlpha == 0;
}

void Highlighting::Draw(Graphics* g, const MivoTransform2D& /*m*/)
{
    if (g == nullptr || gSpotImage == nullptr || mDone || !mTarget)
        return;
    int width = 0;
    int height = 0;
    GetAppSize(width, height);
    g->SetColor(Color(0, 0, 0, mAlpha));
    g->SetDrawMode(0);
    g->SetColorizeImages(true);
    g->SetBlendEnabled(true);
    g->SetLinearFilter(true);
    g->DrawImageStretched(mTarget.get(), 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
}

void HoleHint::Draw(Graphics* /*g*/, const MivoTransform2D& /*m*/) {}

} // namespace Mivo
