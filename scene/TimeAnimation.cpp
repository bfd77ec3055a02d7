// TTimeAnimation: fixed steps, the keyframe appliers and their interpolation, and the named frames.
#include "scene/TimeAnimation.h"

#include "base/IApplication.h"
#include "base/Utils.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/RenderableString.h"
#include "scene/TSoundXAudio.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace Mivo {

namespace {

using Keyframe = TKeyframeAttributes;

// The keyframe's value of a track, or the property's present value when the keyframe lacks it.
template <class T>
T ValueOr(const std::optional<T>& value, const T& present)
{
    return value ? *value : present;
}

// The two overloads let the Interpolate template below serve numbers and vectors alike; the value
// type picks the function.
float InterpolateValue(float p0, float p1, float p2, float p3, int c, int d, float t)
{
    return InterpolateKeyFloat(p0, p1, p2, p3, c, d, t);
}

MivoVector2 InterpolateValue(const MivoVector2& p0, const MivoVector2& p1, const MivoVector2& p2,
                             const MivoVector2& p3, int c, int d, float t)
{
    return InterpolateKeyVector2(p0, p1, p2, p3, c, d, t);
}

// Four values, one per keyframe of an interval and its neighbours, interpolated.
template <class T, class Read>
T Interpolate(const Keyframe& previous, const Keyframe& current, const Keyframe& next, const Keyframe& afterNext,
              float t, Read read)
{
    // Only the codes at the two ends of the interval choose the curve; the outer keyframes supply
    // values alone.
    return InterpolateValue(read(previous), read(current), read(next), read(afterNext), current.mInterpolation,
                            next.mInterpolation, t);
}

// Keeps count of the gotos running inside one another.
class GotoDepth {
public:
    // Counting in the constructor and destructor restores the depth on each way out of a goto,
    // including an exception thrown by a callback.
    explicit GotoDepth(int& depth) : mDepth(depth) { ++mDepth; }
    ~GotoDepth() { --mDepth; }
    // A copy would lower the count a second time for a single increment.
    GotoDepth(const GotoDepth&) = delete;
    GotoDepth& operator=(const GotoDepth&) = delete;

private:
    int& mDepth;
};

} // namespace

// Blends from p1 to p2 as t runs from 0 to 1; p0 and p3 are the values before and after the
// interval and matter only when an end is smooth. The spacing of the keyframes in time is not
// taken into account.
float InterpolateKeyFloat(float p0, float p1, float p2, float p3, int currentCode, int nextCode, float t)
{
    const int hold = Keyframe::InterpolationHold;
    const int smooth = Keyframe::InterpolationSmooth;
    // Hold at either end wins over the other code, so the value stays at p1 for the whole
    // interval.
    if (currentCode == hold || nextCode == hold)
        return p1;
    // With p1 = 10, p2 = 20 and t = 0.25 this gives 12.5.
    if (currentCode != smooth && nextCode != smooth)
        return p1 + (p2 - p1) * t;
    // When just one end is smooth, the neighbour beyond the other end is replaced by a mirrored
    // point, so the curve meets that end with the straight line's slope. For p1 = 10 and p2 = 20,
    // p3 becomes 30 and the slope at p2 is (30 - 10) / 2 = 10.
    if (currentCode == smooth && nextCode != smooth)
        p3 = 2.0f * p2 - p1;
    else if (nextCode == smooth && currentCode != smooth)
        p0 = 2.0f * p1 - p2;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // A Catmull-Rom curve: it passes through p1 at t = 0 and p2 at t = 1. It can leave the
    // straight path in between: the values 0, 0, 10, 0 give 5.625 at t = 0.5, not 5.
    return 0.5f * ((-t3 + 2.0f * t2 - t) * p0 + (3.0f * t3 - 5.0f * t2 + 2.0f) * p1 +
                   (-3.0f * t3 + 4.0f * t2 + t) * p2 + (t3 - t2) * p3);
}

MivoVector2 InterpolateKeyVector2(const MivoVector2& p0, const MivoVector2& p1, const MivoVector2& p2,
                                  const MivoVector2& p3, int currentCode, int nextCode, float t)
{
    return MivoVector2(InterpolateKeyFloat(p0.x, p1.x, p2.x, p3.x, currentCode, nextCode, t),
                       InterpolateKeyFloat(p0.y, p1.y, p2.y, p3.y, currentCode, nextCode, t));
}

TTimeAnimation::TTimeAnimation() : mPlaying(true), mCurrentFrame(0), mTimeLeftOver(0.0f), mGotoDepth(0) {}

TTimeAnimation* TTimeAnimation::Clone() const
{
    TTimeAnimation* copy = new TTimeAnimation(*this);
    // The depth belongs to gotos running on the original. A copy made during one would otherwise
    // keep a count that nothing lowers again.
    copy->mGotoDepth = 0;
    // The copied appliers still hold the original's this pointer and would use its current frame,
    // so they are built anew for the copy.
    for (TTimeline& timeline : copy->mTimelines) {
        for (Keyframe& keyframe : timeline.mKeyframes)
            copy->BuildAppliers(keyframe);
    }
    return copy;
}

// Moves the animation to the copied clip if it was bound to the original. The null test matters
// because an expired mClip also locks to null and would match a null original.
void TTimeAnimation::ClipCopied(const ClipBase* original, const std::shared_ptr<ClipBase>& copy)
{
    // An imported copy of a library template animates its own clips, never the template's.
    if (original != nullptr && mClip.lock().get() == original)
        mClip = copy;
}

void TTimeAnimation::Update(float dt)
{
    // A time that is not finite would stay in the time left over and stop or race the animation for good.
    if (!std::isfinite(dt))
        return;
    mTimeLeftOver += dt;
    // In double: in float, 0.05 s divided by the step rounds up to exactly 3 steps.
    const double steps = static_cast<double>(mTimeLeftOver) / static_cast<double>(kStep);
    // Time worth 2.6 steps runs 2 and carries 0.6 over to the next call. A negative total gives no
    // positive count, so no frame runs.
    const int due = TruncateToInt(steps);
    for (int i = 1; i <= due && i <= kMaxStepsPerUpdate; ++i) {
        if (mPlaying) {
            // Steps before the last apply only timelines with a keyframe exactly on their frame.
            // This keeps a sound or image change from being skipped, while in-between values are
            // left to the last step.
            ApplyFrame(i != due);
            ProcessNamedFrames();
            // Advances even if a command has just stopped the animation: after a stop at frame 10
            // the next play resumes at 11 and does not hit the same stop again.
            ++mCurrentFrame;
        } else {
            // While stopped, only a delayed named frame can fire. If it starts playback, the frame
            // is moved on so that the next step does not execute it a second time by its time.
            ProcessNamedFrames();
            if (mPlaying)
                ++mCurrentFrame;
        }
    }
    // Whole steps are consumed, run or not; beyond an int's count only the fraction of a step stays.
    if (std::fabs(steps) > double(INT_MAX))
        mTimeLeftOver = std::isfinite(mTimeLeftOver) ? std::fmod(mTimeLeftOver, kStep) : 0.0f;
    else
        mTimeLeftOver -= static_cast<float>(due) * kStep;
}

// Takes over a timeline and prepares its keyframes. They must be in ascending order of time,
// because ApplyFrame treats the first and last as the range and searches between them. The
// appliers do not refer to the keyframe's address, so the timeline can be moved afterwards.
void TTimeAnimation::AddTimeline(TTimeline timeline)
{
    for (Keyframe& keyframe : timeline.mKeyframes)
        BuildAppliers(keyframe);
    mTimelines.push_back(std::move(timeline));
}

void TTimeAnimation::AddNamedFrame(NamedFrame frame)
{
    // Copied because the frame is moved into the list on the next line and the name is needed
    // after that.
    const std::string name = frame.mName;
    mNamedFrames[name].push_back(std::move(frame));
    // An animation without a jump-to name never jumps, not even to a frame without a name.
    if (!mJumpTo.empty() && name == mJumpTo)
        GotoNamedFrame(mJumpTo);
}

bool TTimeAnimation::HasNamedFrame(const std::string& name) const
{
    return mNamedFrames.count(name) != 0;
}

// Jumps to the first listed frame of that name later than the current one, or back to index 0 if
// none is later. With frames at 10 and 50, a call at frame 10 picks index 1 and a call at 50 picks
// index 0. The index is returned even when the goto limit refuses the jump; -1 means the name is
// unknown.
int TTimeAnimation::GotoNamedFrame(const std::string& name)
{
    const auto found = mNamedFrames.find(name);
    if (found == mNamedFrames.end() || found->second.empty())
        return -1;
    const std::vector<NamedFrame>& frames = found->second;
    int index = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].mTime > mCurrentFrame) {
            index = static_cast<int>(i);
            break;
        }
    }
    GotoNamedFrameAt(name, index);
    return index;
}

void TTimeAnimation::GotoNamedFrameAt(const std::string& name, int index)
{
    const auto found = mNamedFrames.find(name);
    if (found == mNamedFrames.end() || index < 0 || index >= static_cast<int>(found->second.size()))
        return;
    // Named frames may send the animation to one another in a circle. At the limit the request is
    // dropped and the current frame stays, which ends the recursion.
    if (mGotoDepth >= kMaxGotosPerStep)
        return;
    const GotoDepth depth(mGotoDepth);
    NamedFrame& frame = found->second[static_cast<size_t>(index)];
    mCurrentFrame = frame.mTime;
    // The frame number is set first so that a goto in this command can replace it. If the target
    // at 10 sends on to 40, the apply below shows 40, not 10. The reference must not be used after
    // this call, since the list may have moved.
    ExecuteNamedFrame(frame);
    ApplyFrame(false);
}

void TTimeAnimation::SetFrameCallback(const std::string& name, const std::function<void()>& callback)
{
    if (callback)
        mFrameCallbacks[name] = callback;
    else
        mFrameCallbacks.erase(name);
}

// Brings the objects of the bound clip to the current frame, timeline by timeline. The clip is
// held weakly, so once it is gone the animation still counts frames but changes nothing.
void TTimeAnimation::ApplyFrame(bool intermediate)
{
    const std::shared_ptr<ClipBase> clip = mClip.lock();
    if (!clip)
        return;
    const int f = mCurrentFrame;
    for (const TTimeline& timeline : mTimelines) {
        const std::vector<Keyframe>& k = timeline.mKeyframes;
        // A timeline without keyframes has nothing to apply.
        if (k.empty())
            continue;
        const int last = static_cast<int>(k.size()) - 1;
        // Outside its first and last keyframes, both included, a timeline leaves its object as it
        // is.
        if (k[last].mTime < f || f < k[0].mTime)
            continue;
        int i = last;
        // Finds the last keyframe at or before the frame: with times 0, 10 and 20, frame 14 gives
        // the one at 10. Of several at the same time, the later entry is taken.
        while (i > 0 && k[i].mTime > f)
            --i;
        if (intermediate && k[i].mTime != f)
            continue;
        // For the id "door" the pivot is the clip "PIVOT_door" and the object its child "door". A
        // timeline whose clips are not found is skipped for this frame and looked up again on the
        // next.
        const std::shared_ptr<ClipBase> pivot = clip->FindChild("PIVOT_" + timeline.mId);
        const std::shared_ptr<ClipBase> object = pivot ? pivot->FindChild(timeline.mId) : nullptr;
        if (!object)
            continue;
        // Indices are held within the list, so the end keyframes stand in for missing neighbours.
        // On the last keyframe, current, next and afterNext are the same one.
        const Keyframe& previous = k[std::max(i - 1, 0)];
        const Keyframe& current = k[i];
        const Keyframe& next = k[std::min(i + 1, last)];
        const Keyframe& afterNext = k[std::min(i + 2, last)];
        // The properties animated over [current, next) are those that next carries.
        for (const KeyframeApplier& apply : next.mAppliers)
            apply(previous, current, next, afterNext, object);
    }
}

// Executes at most one named frame per step. Leaving right after it is also needed because its
// command or callback may change the containers being walked; countdowns not yet reached wait for
// the next step.
void TTimeAnimation::ProcessNamedFrames()
{
    for (auto& entry : mNamedFrames) {
        for (NamedFrame& frame : entry.second) {
            if (frame.mHasDelay && frame.mCountdown > 0)
                --frame.mCountdown;
            // A match by time counts only during playback; otherwise a stopped animation would
            // repeat its frame's command on each step.
            if (frame.mTime == mCurrentFrame && mPlaying) {
                ExecuteNamedFrame(frame);
                return;
            }
            // A delay that has run out pulls the animation to this frame from wherever it is,
            // playing or not.
            if (frame.mHasDelay && frame.mCountdown == 0) {
                mCurrentFrame = frame.mTime;
                ExecuteNamedFrame(frame);
                return;
            }
        }
    }
}

void TTimeAnimation::ExecuteNamedFrame(NamedFrame& frame)
{
    // Copied first: a goto or a callback may add named frames, which moves the frames of that name.
    const std::string name = frame.mName;
    const std::string target = frame.mCommandParams;
    const int command = frame.mCommand;
    // Starts the countdown again on each execution; left at 0, the frame would fire on every step
    // that reaches it.
    if (frame.mHasDelay && frame.mDelay > 0) {
        // A random delay of 10 gives 0 to 9 plus 5, so 5 to 14 steps. The sum is made in 64 bits
        // because a large delay could exceed an int before the limit below.
        const long long countdown =
            frame.mRandomDelay ? static_cast<long long>(std::rand() % frame.mDelay) + frame.mDelay / 2 : frame.mDelay;
        frame.mCountdown = static_cast<int>(std::min<long long>(countdown, INT_MAX));
    }
    switch (command) {
    case NamedFrame::CommandPlay:
        mPlaying = true;
        break;
    case NamedFrame::CommandStop:
        mPlaying = false;
        break;
    case NamedFrame::CommandGoto:
        // Commands go to the first frame of the target name, unlike GotoNamedFrame, which looks
        // for a later one.
        GotoNamedFrameAt(target, 0);
        break;
    case NamedFrame::CommandGotoAndPlay:
        // The playing state is set after the goto because the target's own command runs inside it.
        // Even if that command stops the animation, this one has the last word.
        GotoNamedFrameAt(target, 0);
        mPlaying = true;
        break;
    case NamedFrame::CommandGotoAndStop:
        GotoNamedFrameAt(target, 0);
        mPlaying = false;
        break;
    default:
        break;
    }
    // Looked up only after the command, since callbacks run by a nested goto may have changed the
    // map. The callback therefore sees the state the command left, and a goto target's callback
    // runs before this one.
    const auto callback = mFrameCallbacks.find(name);
    if (callback != mFrameCallbacks.end() && callback->second) {
        // A copy: the callback may replace itself.
        const std::function<void()> call = callback->second;
        call();
    }
}

// Turns the values present in a keyframe into the list of functions that ApplyFrame runs, in the
// order tested here. Clearing first lets Clone call it on keyframes that already have a list.
void TTimeAnimation::BuildAppliers(Keyframe& keyframe)
{
    keyframe.mAppliers.clear();
    const auto add = [this, &keyframe](Applier applier) {
        keyframe.mAppliers.push_back([this, applier](const Keyframe& previous, const Keyframe& current,
                                                     const Keyframe& next, const Keyframe& afterNext,
                                                     const std::shared_ptr<ClipBase>& object) {
            (this->*applier)(previous, current, next, afterNext, object);
        });
    };
    // Position and pivot share one applier because each of the two clip translations may depend on
    // both.
    if (keyframe.mPosition || keyframe.mPivot)
        add(&TTimeAnimation::ApplyPosition);
    if (keyframe.mRotation)
        add(&TTimeAnimation::ApplyRotation);
    if (keyframe.mScale)
        add(&TTimeAnimation::ApplyScale);
    if (keyframe.mImagePath)
        add(&TTimeAnimation::ApplyImage);
    if (keyframe.mOpacity)
        add(&TTimeAnimation::ApplyOpacity);
    if (keyframe.mText)
        add(&TTimeAnimation::ApplyText);
    if (keyframe.mTextColor)
        add(&TTimeAnimation::ApplyTextColor);
    if (keyframe.mVolume || keyframe.mFile || keyframe.mState)
        add(&TTimeAnimation::ApplySound);
    if (keyframe.mShow)
        add(&TTimeAnimation::ApplyShow);
}

std::shared_ptr<ClipBase> TTimeAnimation::FindParentClip(const std::shared_ptr<ClipBase>& clip) const
{
    return clip ? clip->GetParent() : nullptr;
}

float TTimeAnimation::IntervalParameter(const Keyframe& current, const Keyframe& next) const
{
    // A value reaches the next keyframe's one frame before the next keyframe.
    // In 64 bits: keyframe times come from the file and may be any int.
    const long long span = static_cast<long long>(next.mTime) - current.mTime;
    // With neighbouring keyframes there is one frame to show, and the division below would be by
    // zero.
    if (span == 1)
        return 0.0f;
    // For keyframes at 10 and 20, frame 10 gives 0, frame 14 gives 4/9 and frame 19 gives 1. On
    // the last keyframe the span is 0 and the result is 0 / -1, again zero, so its own value is
    // used.
    return static_cast<float>(static_cast<long long>(mCurrentFrame) - current.mTime) / static_cast<float>(span - 1);
}

void TTimeAnimation::ApplyPosition(const Keyframe& previous, const Keyframe& current, const Keyframe& next,
                                   const Keyframe& afterNext, const std::shared_ptr<ClipBase>& object)
{
    const std::shared_ptr<ClipBase> pivot = FindParentClip(object);
    if (!pivot)
        return;
    // Position is the image's top-left corner and Pivot is measured from it; the image draws centred.
    MivoVector2 half(0.0f, 0.0f);
    // Content other than an image keeps a half size of zero, so its position and pivot are used
    // unshifted.
    if (const auto image = std::dynamic_pointer_cast<TImageExRenderable>(object->GetContent()))
        half = MivoVector2(static_cast<float>(image->GetWidth()) * 0.5f, static_cast<float>(image->GetHeight()) * 0.5f);
    const MivoVector2 objectAt = object->GetTranslation();
    const MivoVector2 pivotAt = pivot->GetTranslation();
    // These undo the two assignments at the end: the pivot clip is set to p + q and the object to
    // -q, so q is the negated object offset and p the sum of both. A missing value thus keeps the
    // present placement.
    const MivoVector2 presentPivot(-objectAt.x, -objectAt.y);
    const MivoVector2 presentPosition(pivotAt.x + objectAt.x, pivotAt.y + objectAt.y);
    const auto pivotOf = [&](const Keyframe& k) {
        return k.mPivot ? MivoVector2(k.mPivot->x - half.x, k.mPivot->y - half.y) : presentPivot;
    };
    const auto positionOf = [&](const Keyframe& k) {
        return k.mPosition ? MivoVector2(k.mPosition->x + half.x, k.mPosition->y + half.y) : presentPosition;
    };
    const float t = IntervalParameter(current, next);
    const MivoVector2 q = Interpolate<MivoVector2>(previous, current, next, afterNext, t, pivotOf);
    const MivoVector2 p = Interpolate<MivoVector2>(previous, current, next, afterNext, t, positionOf);
    // The opposite offsets keep the unturned object's centre at p while the pivot clip sits on the
    // turning point. A 100 by 40 image at (200, 100) with pivot (0, 0) gives p = (250, 120) and q
    // = (-50, -20): the pivot clip goes to (200, 100), the object to (50, 20).
    pivot->SetTranslationXY(p.x + q.x, p.y + q.y);
    object->SetTranslationXY(-q.x, -q.y);
}

void TTimeAnimation::ApplyRotation(const Keyframe& previous, const Keyframe& current, const Keyframe& next,
                                   const Keyframe& afterNext, const std::shared_ptr<ClipBase>& object)
{
    const std::shared_ptr<ClipBase> pivot = FindParentClip(object);
    if (!pivot)
        return;
    // Read once before the change, so that each of the four keyframes lacking a rotation stands
    // for the same angle. The pivot clip is turned, not the object, which swings the object around
    // the pivot point.
    const float present = pivot->GetRotationRad();
    const auto rotationOf = [present](const Keyframe& k) { return ValueOr(k.mRotation, present); };
    pivot->SetRotationRad(
        Interpolate<float>(previous, current, next, afterNext, IntervalParameter(current, next), rotationOf));
}

void TTimeAnimation::ApplyScale(const Keyframe& previous, const Keyframe& current, const Keyframe& next,
                                const Keyframe& afterNext, const std::shared_ptr<ClipBase>& object)
{
    const std::shared_ptr<ClipBase> pivot = FindParentClip(object);
    if (!pivot)
        return;
    const MivoVector2 present = pivot->GetScale();
    const auto scaleOf = [present](const Keyframe& k) { return ValueOr(k.mScale, present); };
    // Scaling the pivot clip keeps the pivot point in place while the object grows or shrinks
    // around it.
    pivot->SetScale(
        Interpolate<MivoVector2>(previous, current, next, afterNext, IntervalParameter(current, next), scaleOf));
}

void TTimeAnimation::ApplyImage(const Keyframe&, const Keyframe& current, const Keyframe&, const Keyframe&,
                                const std::shared_ptr<ClipBase>& object)
{
    const auto image = std::dynamic_pointer_cast<TImageExRenderable>(object->GetContent());
    // Images are not blended: the interval shows the path of its first keyframe. The applier comes
    // from next, so a path in current alone does not bring the code here.
    if (image && current.mImagePath)
        image->SetImage(*current.mImagePath);
}

void TTimeAnimation::ApplyOpacity(const Keyframe& previous, const Keyframe& current, const Keyframe& next,
                                  const Keyframe& afterNext, const std::shared_ptr<ClipBase>& object)
{
    const std::shared_ptr<ClipBase> pivot = FindParentClip(object);
    if (!pivot)
        return;
    // Colour alpha runs to 255 while keyframe opacity is a fraction, so the present value is
    // scaled before it can stand in for a missing one.
    const float present = static_cast<float>(pivot->GetFinalColor().mAlpha) / 255.0f;
    const auto opacityOf = [present](const Keyframe& k) { return ValueOr(k.mOpacity, present); };
    const float opacity =
        Interpolate<float>(previous, current, next, afterNext, IntervalParameter(current, next), opacityOf);
    // An opacity of 0.5 gives 127.5, cut to an alpha of 127.
    pivot->SetOwnColor(Color(255, 255, 255, TruncateToInt(opacity * 255.0f)));
}

void TTimeAnimation::ApplyText(const Keyframe&, const Keyframe& current, const Keyframe&, const Keyframe&,
                               const std::shared_ptr<ClipBase>& object)
{
    const auto text = std::dynamic_pointer_cast<TRenderableString>(object->GetContent());
    if (!text || !current.mText)
        return;
    // A text id when the string table knows it, else the text itself.
    std::wstring localised;
    IApplication* app = GetCurrentApplication();
    // The string found serves only as a test; the id itself is passed on, not the looked-up text.
    if (app != nullptr && app->LookUpString(*current.mText, localised))
        text->SetTextId(*current.mText);
    else
        text->SetText(StringToWString(*current.mText));
}

void TTimeAnimation::ApplyTextColor(const Keyframe& previous, const Keyframe& current, const Keyframe& next,
                                    const Keyframe& afterNext, const std::shared_ptr<ClipBase>& object)
{
    const Color present = object->GetFinalColor();
    const float t = IntervalParameter(current, next);
    // The member pointer lets one function blend all four channels with the same t. Each is
    // blended as a float and cut back to an int, so halfway from 0 to 255 on a straight line gives
    // 127.
    const auto channel = [&](int Color::*member) {
        const auto of = [&](const Keyframe& k) {
            return static_cast<float>(k.mTextColor ? (*k.mTextColor).*member : present.*member);
        };
        return TruncateToInt(Interpolate<float>(previous, current, next, afterNext, t, of));
    };
    object->SetOwnColor(
        Color(channel(&Color::mRed), channel(&Color::mGreen), channel(&Color::mBlue), channel(&Color::mAlpha)));
}

void TTimeAnimation::ApplySound(const Keyframe& previous, const Keyframe& current, const Keyframe& next,
                                const Keyframe& afterNext, const std::shared_ptr<ClipBase>& object)
{
    const auto sound = std::dynamic_pointer_cast<TSoundXAudio>(object->GetContent());
    if (!sound)
        return;
    // Volume is blended on each applied frame, but only when both ends of the interval carry one.
    if (current.mVolume && next.mVolume) {
        const std::shared_ptr<SoundInstance> instance = sound->GetInstance();
        const float present = instance ? instance->GetVolume() : 0.0f;
        const auto volumeOf = [present](const Keyframe& k) { return ValueOr(k.mVolume, present); };
        const float volume =
            Interpolate<float>(previous, current, next, afterNext, IntervalParameter(current, next), volumeOf);
        if (instance)
            instance->SetVolume(volume);
    }
    // File and state are events of the keyframe's own frame; without this test the sound would be
    // started again on each frame of the interval.
    if (mCurrentFrame != current.mTime)
        return;
    // The file comes before the state so that Play starts the new sound. An unchanged file is left
    // alone because SetSound would release the instance and clear the playing flag.
    if (current.mFile && *current.mFile != sound->GetResourceId())
        sound->SetSound(*current.mFile);
    if (current.mState) {
        if (*current.mState)
            sound->Play();
        else
            sound->Stop();
    }
}

void TTimeAnimation::ApplyShow(const Keyframe&, const Keyframe& current, const Keyframe&, const Keyframe&,
                               const std::shared_ptr<ClipBase>& object)
{
    const std::shared_ptr<ClipBase> pivot = FindParentClip(object);
    // Visibility switches with the first keyframe of the interval and is set on the pivot clip,
    // the parent of the object.
    if (pivot && current.mShow)
        pivot->Show(*current.mShow);
}

} // namespace Mivo
