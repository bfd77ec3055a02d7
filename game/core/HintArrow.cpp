// HintArrow: its clock.
#include "game/core/HintArrow.h"

#include "game/core/Hint.h"

namespace Mivo {

HintArrow::HintArrow()
    : mHint(std::make_shared<Hint>()), mFrameX(512.0f), mFrameY(384.0f), mTargetX(0.0f), mTargetY(0.0f),
      mIconIndex(0), mShowFrame(true), mTime(0.0f)
{
    mHint->SetTimed(true);
}

void HintArrow::Start(float frameX, float frameY, float targetX, float targetY, float duration, bool showFrame)
{
    mFrameX = frameX;
    mFrameY = frameY;
    mTargetX = targetX;
    mTargetY = targetY;
    mShowFrame = showFrame;
    mHint->Show(duration);
}

bool HintArrow::Stop()
{
    if (!mHint->IsActive())
        return false;
    mHint->Hide(true);
    return true;
}

void HintArrow::SetFadeTime(float seconds)
{
    mHint->SetFadeTime(seconds);
}

void HintArrow::Update(float dt)
{
    mTime += dt;
    mHint->Update(dt);
}

void HintArrow::Draw(Graphics* /*g*/) {}

} // namespace Mivo
