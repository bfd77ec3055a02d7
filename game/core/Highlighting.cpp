// Highlighting: hold and fade.
#include "game/core/Highlighting.h"

namespace Mivo {

namespace {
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
    : mElapsed(0.0f), mHoldTime(1.0f), mFadeDuration(0.01f), mBaseAlpha(192), mAlpha(192), mDone(false)
{
}

void Highlighting::Start(float holdTime, uint8_t alpha, float fadeDuration)
{
    mElapsed = 0.0f;
    mBaseAlpha = mAlpha = alpha;
    mHoldTime = holdTime;
    mDone = false;
    mFadeDuration = fadeDuration <= 0.01f ? 0.01f : fadeDuration;
}

void Highlighting::StartFade()
{
    if (!mDone)
        mElapsed = mHoldTime;
}

void Highlighting::Update(float dt)
{
    if (gSpotImage == nullptr || mDone)
        return;
    mElapsed += dt;
    if (mElapsed <= mHoldTime)
        return;
    float a = mBaseAlpha - mBaseAlpha * ((mElapsed - mHoldTime) / mFadeDuration);
    if (a < 0.0f)
        a = 0.0f;
    mBaseAlpha = mAlpha = static_cast<uint8_t>(a);
    mDone = mAlpha == 0;
}

} // namespace Mivo
