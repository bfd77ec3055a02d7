// TTimeAnimation: the keyframe animation of a scene file's Animation element. It steps at 60 frames a
// second, moves, turns, scales, fades, shows and hides the clips its timelines name, swaps their pictures
// and texts, starts and stops their sounds, and runs the commands of the named frames it reaches.
#pragma once

#include "scene/ClipContent.h"
#include "scene/Timeline.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class ClipBase;

// The value between p1 and p2 at t in [0, 1], p0 and p3 being the values before and after: held
// (either code 1), straight (neither code 2), else a Catmull-Rom curve that mirrors a missing smooth end.
float InterpolateKeyFloat(float p0, float p1, float p2, float p3, int currentCode, int nextCode, float t);
MivoVector2 InterpolateKeyVector2(const MivoVector2& p0, const MivoVector2& p1, const MivoVector2& p2,
                                  const MivoVector2& p3, int currentCode, int nextCode, float t);

class TTimeAnimation : public TUpdatable {
public:
    // Slightly longer than 1/60 s, as the animations were timed with it.
    static constexpr float kStep = 0.016666668f;
    // A long stall skips time instead of replaying it.
    static constexpr int kMaxStepsPerUpdate = 61;
    // Gotos chained within one step; a frame that goes to itself stops there.
    static constexpr int kMaxGotosPerStep = 8;

    TTimeAnimation();

    // The copy's appliers act on the copy. It keeps the clip until the deep copy of that clip takes it over.
    TTimeAnimation* Clone() const override;
    void ClipCopied(const ClipBase* original, const std::shared_ptr<ClipBase>& copy) override;
    void Update(float dt) override;

    // The clip below which the animated clips are found; kept weakly.
    void SetClip(const std::weak_ptr<ClipBase>& clip) { mClip = clip; }
    // Adding a named frame of this name jumps to it.
    void SetJumpTo(const std::string& name) { mJumpTo = name; }
    void AddTimeline(TTimeline timeline);
    void AddNamedFrame(NamedFrame frame);
    bool HasNamedFrame(const std::string& name) const;
    // Among the frames of the name, the first later than the current frame (else the first); -1 for an
    // unknown name, else the index chosen.
    int GotoNamedFrame(const std::string& name);
    // Moves to the frame, executes it and applies the frame it lands on. An unknown frame does nothing.
    void GotoNamedFrameAt(const std::string& name, int index);
    // Called whenever a named frame of that name executes; an empty callback removes it.
    void SetFrameCallback(const std::string& name, const std::function<void()>& callback);

    bool IsPlaying() const { return mPlaying; }
    int GetCurrentFrame() const { return mCurrentFrame; }
    float GetTimeLeftOver() const { return mTimeLeftOver; }
    const std::string& GetJumpTo() const { return mJumpTo; }
    std::shared_ptr<ClipBase> GetClip() const { return mClip.lock(); }
    const std::vector<TTimeline>& GetTimelines() const { return mTimelines; }
    // By name; frames that share a name in the order added.
    const std::map<std::string, std::vector<NamedFrame>>& GetNamedFrames() const { return mNamedFrames; }

private:
    TTimeAnimation(const TTimeAnimation& other) = default;
    TTimeAnimation& operator=(const TTimeAnimation&) = delete;

    // Every timeline whose keyframes span the current frame; an intermediate step applies only keyframes
    // that stand exactly on it.
    void ApplyFrame(bool intermediate);
    // At most one named frame executes per step: one the frame reaches while playing, or a delayed one
    // whose countdown ran out.
    void ProcessNamedFrames();
    void ExecuteNamedFrame(NamedFrame& frame);
    void BuildAppliers(TKeyframeAttributes& keyframe);
    // The pivot clip that holds the animated clip.
    std::shared_ptr<ClipBase> FindParentClip(const std::shared_ptr<ClipBase>& clip) const;
    // Where the current frame stands between the two keyframes.
    float IntervalParameter(const TKeyframeAttributes& current, const TKeyframeAttributes& next) const;

    using Applier = void (TTimeAnimation::*)(const TKeyframeAttributes&, const TKeyframeAttributes&,
                                             const TKeyframeAttributes&, const TKeyframeAttributes&,
                                             const std::shared_ptr<ClipBase>&);
    void ApplyPosition(const TKeyframeAttributes& previous, const TKeyframeAttributes& current,
                       const TKeyframeAttributes& next, const TKeyframeAttributes& afterNext,
                       const std::shared_ptr<ClipBase>& object);
    void ApplyRotation(const TKeyframeAttributes& previous, const TKeyframeAttributes& current,
                       const TKeyframeAttributes& next, const TKeyframeAttributes& afterNext,
                       const std::shared_ptr<ClipBase>& object);
    void ApplyScale(const TKeyframeAttributes& previous, const TKeyframeAttributes& current,
                    const TKeyframeAttributes& next, const TKeyframeAttributes& afterNext,
                    const std::shared_ptr<ClipBase>& object);
    void ApplyImage(const TKeyframeAttributes& previous, const TKeyframeAttributes& current,
                    const TKeyframeAttributes& next, const TKeyframeAttributes& afterNext,
                    const std::shared_ptr<ClipBase>& object);
    void ApplyOpacity(const TKeyframeAttributes& previous, const TKeyframeAttributes& current,
                      const TKeyframeAttributes& next, const TKeyframeAttributes& afterNext,
                      const std::shared_ptr<ClipBase>& object);
    void ApplyText(const TKeyframeAttributes& previous, const TKeyframeAttributes& current,
                   const TKeyframeAttributes& next, const TKeyframeAttributes& afterNext,
                   const std::shared_ptr<ClipBase>& object);
    void ApplyTextColor(const TKeyframeAttributes& previous, const TKeyframeAttributes& current,
                        const TKeyframeAttributes& next, const TKeyframeAttributes& afterNext,
                        const std::shared_ptr<ClipBase>& object);
    void ApplySound(const TKeyframeAttributes& previous, const TKeyframeAttributes& current,
                    const TKeyframeAttributes& next, const TKeyframeAttributes& afterNext,
                    const std::shared_ptr<ClipBase>& object);
    void ApplyShow(const TKeyframeAttributes& previous, const TKeyframeAttributes& current,
                   const TKeyframeAttributes& next, const TKeyframeAttributes& afterNext,
                   const std::shared_ptr<ClipBase>& object);

    std::weak_ptr<ClipBase> mClip;
    std::string mJumpTo;
    std::map<std::string, std::vector<NamedFrame>> mNamedFrames;
    std::map<std::string, std::function<void()>> mFrameCallbacks;
    std::vector<TTimeline> mTimelines;
    bool mPlaying;
    int mCurrentFrame;
    float mTimeLeftOver; // seconds
    // Gotos running inside one another, counted against kMaxGotosPerStep.
    int mGotoDepth;
};

} // namespace Mivo
