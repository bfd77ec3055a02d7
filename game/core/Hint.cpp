// Hint: the show, hide and fade clock of the text box.
#include "game/core/Hint.h"

#include <algorithm>

namespace Mivo {

Hint::Hint()
    : mAlpha(255), mTimed(false), mStyle(2), mElapsed(0.0), mEnd(0.0), mFadeTime(0.8f), mTextHeight(1.0f),
      mLineHeight(12.0f), mWrapWidth(0.0f), mTextColor(255, 255, 255, 255)
{
}

Hint::~Hint() = default;

void Hint::Show(float duration)
{
    mTimed = true;
    mEnd = 2.0 * mFadeTime + duration;
    mElapsed = 0.0;
}

void Hint::Hide(bool keepFadeOut)
{
    mElapsed = mEnd - (keepFadeOut ? mFadeTime : 0.0);
}

void Hint::SetText(const std::string& text)
{
    mText = text;
}

void Hint::Finish()
{
    mElapsed = mEnd;
}

bool Hint::IsActive() const
{
    return !mTimed || mElapsed < mEnd;
}

void Hint::Update(float dt)
{
    if (IsActive())
        mElapsed += dt;
}

int Hint::GetAlpha() const
{
    double a = 0.0;
    const double f = mFadeTime;
    if (f > 0.0) {
        if (mElapsed < f)
            a = mElapsed / f * 255.0;
        else if (mElapsed >= mEnd - f)
            a = (mEnd - mElapsed) / f * 255.0;
        else
            a = 255.0;
    } else {
        a = mElapsed >= mEnd ? 0.0 : 255.0;
    }
    return std::clamp(static_cast<int>(a), 0, 255);
}

void Hint::Draw(Graphics* /*g*/, float /*x*/, float /*y*/)
{
    if (mTimed && mElapsed >= mEnd)
        return;
    mAlpha = GetAlpha();
}

} // namespace Mivo
