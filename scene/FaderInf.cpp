// TFaderInf: the phase cycle, direction changes and saved form.
#include "scene/FaderInf.h"

#include "base/Utils.h"
#include "resources/ArchiveSupport.h"
#include "resources/ExportKeys.h"
#include "scene/SceneArchive.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include <algorithm>

namespace Mivo {

namespace {

// Runs a fader through timed phases, each a fade followed by a hold at the value reached. Update
// advances the timer, ApplyTimer turns timer and direction into a value, and PhaseEnd tells when
// to change direction or finish. Start, Advance and SetDirection reposition the same timer and
// direction, so the next Update goes on from there. The constant is the floor for fade times,
// which ApplyTimer divides by.
constexpr float kShortestFade = 0.001f;

} // namespace

TFaderInf::TFaderInf() : TFaderInf(std::string()) {}

TFaderInf::TFaderInf(const std::string& imageId)
    : TFader(imageId), mWaitTimeLow(0.0f), mWaitTimeHigh(0.0f), mRunning(true), mFadeInTime(1.0f),
      mFadeOutTime(1.0f), mTimer(0.0f), mPaused(false), mFadingIn(true), mLooping(true), mCycles(0)
{
}

TFaderInf* TFaderInf::Clone() const
{
    // The finish function is copied too, so original and copy each report their own finish.
    return new TFaderInf(*this);
}

void TFaderInf::Draw(Graphics* g, const MivoTransform2D& m)
{
    // Tests the running flag alone: a paused fader is still drawn, at the value it holds.
    if (mRunning)
        TFader::Draw(g, m);
}

void TFaderInf::DrawAt(Graphics* g, int x, int y, double rotation, float scale)
{
    if (mRunning)
        TFader::DrawAt(g, x, y, rotation, scale);
}

float TFaderInf::PhaseEnd() const
{
    return mFadingIn ? mWaitTimeHigh + mFadeInTime : mWaitTimeLow + mFadeOutTime;
}

void TFaderInf::ApplyTimer()
{
    // During the hold the clamping keeps the value at the end of the fade.
    const float range = mMaxValue - mMinValue;
    if (mFadingIn)
        SetValue(mMinValue + range * mTimer / mFadeInTime);
    else
        SetValue(mMaxValue - range * mTimer / mFadeOutTime);
}

void TFaderInf::Update(float dt)
{
    if (!mRunning || mPaused)
        return;
    mTimer = mTimer + dt;
    ApplyTimer();
    const float end = PhaseEnd();
    // With a fade-in of 1 s and a high hold of 0.5 s the phase ends at 1.5; a timer of 1.6 starts
    // the fade-out at 0.1. One update changes phase at most once, so a long frame is worked off
    // over later updates.
    if (!(mTimer > end))
        return;
    if (mLooping || mCycles != 0) {
        // The excess carries into the new phase, whose value is first set at the next update.
        mFadingIn = !mFadingIn;
        mTimer = mTimer - end;
        // The count is used up while looping too.
        if (mCycles != 0)
            --mCycles;
        return;
    }
    mPaused = true;
    if (mFinishFunction) {
        // Cleared before the call, and called through a copy, so the callback may restart the
        // fader or set a new finish function without losing it.
        const std::function<void()> finish = mFinishFunction;
        mFinishFunction = nullptr;
        finish();
    }
}

void TFaderInf::Start()
{
    mTimer = 0.0f;
    mRunning = true;
    mPaused = false;
    // Direction, looping and cycle count stay as they are.
    SetValue(mFadingIn ? mMinValue : mMaxValue);
}

void TFaderInf::Advance(float t)
{
    float cycle = mWaitTimeLow + (mWaitTimeHigh + mFadeInTime) + mFadeOutTime;
    if (cycle == 0.0f)
        cycle = 0.0001f;
    // Drops whole cycles. With a 1 s fade-in, 0.5 s high hold, 1 s fade-out and 0.5 s low hold, t
    // = 8 leaves 2; a fade-in phase takes 1.5 of it, so the fader stands 0.5 s into the fade-out.
    float r = t - cycle * static_cast<float>(TruncateToInt(t / cycle));
    const float end = PhaseEnd();
    if (r > end) {
        r = r - end;
        mFadingIn = !mFadingIn;
    }
    mTimer = r;
    mRunning = true;
    mPaused = false;
    ApplyTimer();
}

void TFaderInf::SetFadeInTime(float seconds)
{
    // Written so that a NaN also falls to the shortest time.
    mFadeInTime = seconds > kShortestFade ? seconds : kShortestFade;
}

void TFaderInf::SetFadeOutTime(float seconds)
{
    mFadeOutTime = seconds > kShortestFade ? seconds : kShortestFade;
}

void TFaderInf::RequestDirection(bool fadeIn)
{
    if (!IsRunning())
        return;
    mLooping = false;
    // Already going that way, it ends with this phase; otherwise one change is allowed and it ends
    // after the next.
    mCycles = mFadingIn != fadeIn ? 1 : 0;
}

void TFaderInf::SetDirection(bool fadeIn)
{
    if (!IsRunning())
        return;
    mLooping = false;
    mCycles = 0;
    if (fadeIn == mFadingIn)
        return;
    const float range = mMaxValue - mMinValue;
    // With no range the fader counts as at its maximum rather than dividing by zero.
    const float p = range != 0.0f ? std::clamp((mValue - mMinValue) / range, 0.0f, 1.0f) : 1.0f;
    mFadingIn = fadeIn;
    // Picks the timer at which ApplyTimer gives the present value, so nothing jumps. At 0.3 in a
    // range of 0 to 1, turning to a 2 s fade-out sets 1.4, and 1 - 1.4 / 2 is 0.3 again.
    mTimer = fadeIn ? p * mFadeInTime : (1.0f - p) * mFadeOutTime;
}

template <class Archive>
void TFaderInf::serialize(Archive& ar, const unsigned int)
{
    // The fader part twice: as the base object, then its fields once more. The finish function is not saved.
    ar& boost::serialization::make_nvp("TFader", boost::serialization::base_object<TFader>(*this));
    SerializeFaderFields(ar);
    ar& boost::serialization::make_nvp("m_fadeInTime", mFadeInTime);
    ar& boost::serialization::make_nvp("m_fadeOutTime", mFadeOutTime);
    ar& boost::serialization::make_nvp("m_waitTimeLow", mWaitTimeLow);
    ar& boost::serialization::make_nvp("m_waitTimeHigh", mWaitTimeHigh);
    ar& boost::serialization::make_nvp("m_timer", mTimer);
    ar& boost::serialization::make_nvp("m_running", mRunning);
    ar& boost::serialization::make_nvp("m_paused", mPaused);
    ar& boost::serialization::make_nvp("m_fadingIn", mFadingIn);
    ar& boost::serialization::make_nvp("m_looping", mLooping);
    ar& boost::serialization::make_nvp("m_cycles", mCycles);
}

MIVO_SCENE_ARCHIVE_INSTANTIATE(TFaderInf)

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::TFaderInf)
