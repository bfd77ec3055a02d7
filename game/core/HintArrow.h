// HintArrow: the pointer the hint system draws: a frame with a mouse-button icon at one point and an arrow
// bobbing towards another, fading with its own hint clock. Its drawing comes with the hint visuals.
#pragma once

#include <memory>

namespace Mivo {

class Graphics;
class Hint;

class HintArrow {
public:
    HintArrow();

    void Start(float frameX, float frameY, float targetX, float targetY, float duration, bool showFrame);
    // Fades out a shown arrow; false when it was not shown.
    bool Stop();
    void SetFadeTime(float seconds);
    void Update(float dt);
    void Draw(Graphics* g);

    const std::shared_ptr<Hint>& GetHint() const { return mHint; }
    float GetTime() const { return mTime; }

private:
    std::shared_ptr<Hint> mHint;
    float mFrameX;
    float mFrameY;
    float mTargetX;
    float mTargetY;
    // 0..2 the icon shown in the frame, -1 neither frame nor icon.
    int mIconIndex;
    bool mShowFrame;
    float mTime;
};

} // namespace Mivo
