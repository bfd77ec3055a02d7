// TFaderInf: a fader that drives its own value through fade-in, hold-high, fade-out and hold-low phases,
// looping, or for a number of phase changes after which it stays paused and reports its finish once.
#pragma once

#include "scene/Fader.h"

#include <functional>

namespace Mivo {

class TFaderInf : public TFader {
public:
    TFaderInf();
    explicit TFaderInf(const std::string& imageId);

    TFaderInf* Clone() const override;
    // The three run only while running is set.
    void Draw(Graphics* g, const MivoTransform2D& m) override;
    void DrawAt(Graphics* g, int x, int y, double rotation, float scale) override;
    void Update(float dt) override;

    // From the start of the current direction's phase: timer 0, value at the phase's start.
    void Start();
    // Places the fader t seconds into a cycle that begins with the current direction.
    void Advance(float t);

    // Times of 0.001 s or less become 0.001 s.
    void SetFadeInTime(float seconds);
    void SetFadeOutTime(float seconds);
    void SetFadeIn(bool fadeIn) { mFadingIn = fadeIn; }
    void SetPaused(bool paused) { mPaused = paused; }
    void SetLoop(bool loop) { mLooping = loop; }
    // Phase changes still allowed once looping is off.
    void SetCycles(int cycles) { mCycles = cycles; }
    // Called once when the fader finishes, then dropped.
    void SetFinishFunction(const std::function<void()>& finish) { mFinishFunction = finish; }

    bool IsRunning() const { return mRunning && !mPaused; }
    bool IsFadingIn() const { return mFadingIn; }
    bool IsPaused() const { return mPaused; }
    bool IsLooping() const { return mLooping; }
    int GetCycles() const { return mCycles; }
    float GetTimer() const { return mTimer; }
    float GetFadeInTime() const { return mFadeInTime; }
    float GetFadeOutTime() const { return mFadeOutTime; }

    // Ends the fader after the current phase and at most one more phase in that direction.
    void RequestDirection(bool fadeIn);
    // Turns to that direction at once, from the value where it stands, and ends after that phase.
    void SetDirection(bool fadeIn);

    // Holds at the minimum after a fade-out and at the maximum after a fade-in, in seconds. The scene
    // loader writes them, and the running flag, directly.
    float mWaitTimeLow;
    float mWaitTimeHigh;
    // Neither updated nor drawn while clear.
    bool mRunning;

private:
    // The value the current direction gives at the timer.
    void ApplyTimer();
    // Fade time plus hold time of the current direction.
    float PhaseEnd() const;

    float mFadeInTime;
    float mFadeOutTime;
    float mTimer;
    bool mPaused;
    bool mFadingIn;
    bool mLooping;
    int mCycles;
    std::function<void()> mFinishFunction;

    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo

MIVO_EXPORT_KEY(Mivo::TFaderInf, "Mivo::TFaderInf")
