// The records a scene file's keyframe animations are read into: TKeyframeAttributes (one keyframe and the
// tracks it sets), TTimeline (the keyframes of one animated object) and NamedFrame (a labelled frame and its
// command).
#pragma once

#include "base/Color.h"
#include "base/MivoVector.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Mivo {

class ClipBase;
struct TKeyframeAttributes;

// Sets one property of the animated clip (or of its pivot clip) over the interval [current, next).
using KeyframeApplier =
    std::function<void(const TKeyframeAttributes& previous, const TKeyframeAttributes& current,
                       const TKeyframeAttributes& next, const TKeyframeAttributes& afterNext,
                       const std::shared_ptr<ClipBase>& object)>;

struct TKeyframeAttributes {
    // How a keyframe's values lead to the next keyframe's.
    enum eInterpolation { InterpolationLinear = 0, InterpolationHold = 1, InterpolationSmooth = 2 };

    // The frame, in steps of 1/60 second, at which the keyframe stands.
    int mTime = 0;
    int mInterpolation = InterpolationLinear;
    // A track is empty when the keyframe does not set that property.
    std::optional<bool> mShow;
    std::optional<MivoVector2> mScale;
    // The top-left corner of the object's image.
    std::optional<MivoVector2> mPosition;
    // Measured from the image's top-left corner.
    std::optional<MivoVector2> mPivot;
    std::optional<float> mRotation; // radians
    std::optional<float> mOpacity;
    std::optional<std::string> mImagePath;
    // True plays the sound once, false stops it.
    std::optional<bool> mState;
    std::optional<std::string> mFile;
    std::optional<float> mVolume;
    std::optional<std::string> mText;
    std::optional<Color> mTextColor;
    // Filled by the animation the timeline is added to, from the tracks present.
    std::vector<KeyframeApplier> mAppliers;
};

struct TTimeline {
    // Names the animated clip: "PIVOT_<Id>.<Id>" below the animation's clip.
    std::string mId;
    std::vector<TKeyframeAttributes> mKeyframes;
};

struct NamedFrame {
    enum eCommand {
        CommandNone = -1,
        CommandPlay = 0,
        CommandStop = 1,
        CommandGoto = 2,
        CommandGotoAndPlay = 3,
        CommandGotoAndStop = 4
    };

    // "play", "stop", "goto", "gotoandplay" or "gotoandstop", exactly; any other text leaves the code.
    void SetCommand(const std::string& text);

    std::string mName;
    int mTime = -1;
    int mCommand = CommandNone;
    // The named frame a goto goes to.
    std::string mCommandParams;
    // Steps between repeated executions once the frame has executed.
    int mDelay = 0;
    // Steps until the delayed frame executes again; -1 until its first execution.
    int mCountdown = -1;
    bool mHasDelay = false;
    // The countdown is drawn from [delay / 2, delay / 2 + delay).
    bool mRandomDelay = false;
};

} // namespace Mivo
