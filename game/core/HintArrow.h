// HintArrow: the pointer the hint system draws: a frame with a mouse-button icon at one point and an arrow
// bobbing towards another, fading with its own hint clock.
#pragma once

#include "base/MivoVector.h"
#include "base/TRect.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Mivo {

class Graphics;
class Hint;
class Image;

class HintArrow {
public:
    HintArrow();

    void Start(float frameX, float frameY, float targetX, float targetY, float duration, bool showFrame);
    // Fades out a shown arrow; false when it was not shown.
    bool Stop();
    void SetFadeTime(float seconds);
    // A click the lesson does not take: the arrow bobs wide and fast for a moment, so the player looks where it
    // points.
    void Pulse();
    bool IsPulsing() const { return mPulse > 0.0f; }
    void Update(float dt);
    void Draw(Graphics* g);

    // 0..2 the icon shown in the frame, -1 neither frame nor icon.
    void SetIconIndex(int index) { mIconIndex = index; }
    int GetIconIndex() const { return mIconIndex; }
    const std::shared_ptr<Hint>& GetHint() const { return mHint; }
    float GetTime() const { return mTime; }
    float GetTargetX() const { return mTargetX; }
    float GetTargetY() const { return mTargetY; }
    float GetFrameX() const { return mFrameX; }
    float GetFrameY() const { return mFrameY; }
    bool IsFrameShown() const { return mShowFrame; }

    // The arrow's rotation (radians, as drawn) and its position at the current time.
    float GetArrowRotation() const;
    void GetArrowPosition(float& x, float& y) const;
    // Where the drawn arrow's point lies at a moment of its bob (-1 farthest from the target, 1 nearest), so that
    // what it points at can be checked against what the player sees; false without an arrow picture.
    bool GetArrowTip(float bob, float& x, float& y) const;
    // The boxes the pointer covers while it is drawn: its frame with the icon, and its arrow wherever it bobs.
    std::vector<TRect<float>> GetDrawnAreas() const;
    // Those of the frame with the mouse picture alone; none when they are not drawn.
    std::vector<TRect<float>> GetFrameAreas() const;
    // The points, about a step apart, that its pictures would cover if it were started from the frame point to the
    // target (the frame as the flag says, the arrow wherever it bobs): a way to the target can be chosen by them.
    std::vector<MivoVector2> GetCoveredPoints(float frameX, float frameY, float targetX, float targetY,
                                              bool showFrame, float step) const;

    // The box of a button whose words stand in its middle: the arrow's point stops at the box's rim (a little inside
    // the oval the box holds) instead of reaching the middle, so it points at the button without covering its words.
    // None: the point bobs about the target itself.
    void SetTargetBox(const std::optional<TRect<float>>& box) { mTargetBox = box; }

    // Class-wide image ids, set once by the application; each is "IMAGE_BLACK_PIXEL" until then.
    static void SetImages(const std::string& arrow, const std::string& frame, const std::string& icon0,
                          const std::string& icon1, const std::string& icon2);

private:
    void Direction(float& nx, float& ny) const;
    static void Direction(float frameX, float frameY, float targetX, float targetY, float& nx, float& ny);
    // How far short of the target the middle of the arrow's bob stands, for the direction.
    float Gap(float nx, float ny) const;
    std::vector<TRect<float>> FrameAreasAt(float frameX, float frameY, bool showFrame) const;

    std::shared_ptr<Hint> mHint;
    float mFrameX;
    float mFrameY;
    float mTargetX;
    float mTargetY;
    int mIconIndex;
    bool mShowFrame;
    float mTime;
    bool mImagesLoaded;
    float mPulse = 0.0f;
    std::optional<TRect<float>> mTargetBox;
};

} // namespace Mivo
