// TWaver, TRotator and TScaler: updates, clamped setters and saved forms.
#include "scene/TransModifiers.h"

#include "resources/ArchiveSupport.h"
#include "resources/ExportKeys.h"
#include "scene/SceneArchive.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include <algorithm>
#include <cmath>

namespace Mivo {

namespace {

// Dampings of waves and pulses work per hundredth of a second.
float HundredthsIn(float dt)
{
    // A step of 1/60 s gives about 1.67, so a damping of 0.1 takes about 17 percent off an
    // amplitude in that step.
    return dt / 0.01f;
}

// The clamp of the damping setters: anything at or below the lower bound becomes the lower bound.
float ClampDamping(float value, float low, float high)
{
    // The lower bound also catches NaN, because a comparison with NaN is false.
    return value > low ? std::min(value, high) : low;
}

// An amplitude below half a unit has died away.
float DieAway(float amplitude)
{
    // Repeated multiplication only creeps towards zero. This cut makes the amplitude exactly 0,
    // which TWaver::Update tests for before it calls the finish function. The magnitude is
    // compared, so negative amplitudes die away too.
    return std::fabs(amplitude) < 0.5f ? 0.0f : amplitude;
}

// The transform as its 3 x 3 matrix; read back with its scale and turn worked out from the matrix.
template <class Archive>
void SerializeMatrix(Archive& ar, MivoTransform2D& t)
{
    // Works on a copy in both directions: saving writes the copy, while loading overwrites it and
    // the lines below carry it back into the transform.
    MivoMatrix3 matrix = t.GetMatrix();
    ar& boost::serialization::make_nvp("m_transform", matrix);
    if (!Archive::is_loading::value)
        return;
    for (int i = 0; i < 9; ++i)
        t.m[i] = matrix.m[i];
    // Row lengths give the scales up to their sign. That fits the matrices built in this file,
    // which either turn or scale but never do both.
    t.mScaleX = std::hypot(matrix.m[0], matrix.m[1]);
    t.mScaleY = std::hypot(matrix.m[3], matrix.m[4]);
    // Rotations are built from the negated angle.
    t.mRotRad = WrapRotation(-std::atan2(matrix.m[1], matrix.m[0]));
}

} // namespace

// ---------------------------------------------------------------- wave

void TWaver::SetXDamping(float damping)
{
    mDampingX = ClampDamping(damping, 0.0f, 1.0f);
}

void TWaver::SetWaveFactor(float damping)
{
    // This is the damping of the y amplitude, despite the method's name.
    mDampingY = ClampDamping(damping, 0.0f, 1.0f);
}

void TWaver::SetRotDamping(float damping)
{
    mRotationDamping = ClampDamping(damping, 0.0f, 1.0f);
}

// Damps the amplitudes first, then advances the time and samples the sines, so the transform
// reflects the state at the end of the step.
void TWaver::Update(float dt)
{
    // While disabled, the time and the amplitudes stand still as well, and the finish function is
    // not called.
    if (!mEnabled)
        return;
    mTransform.SetIdentity();
    const float k = HundredthsIn(dt);
    // An amplitude of 10 with damping 0.1 becomes 9 after 0.01 s. With damping 0 the amplitude is
    // left alone, so an undamped 0.3 keeps swinging although it is below the cut in DieAway.
    const auto damp = [k](float& amplitude, float damping) {
        if (damping != 0.0f && amplitude != 0.0f)
            amplitude = DieAway(amplitude * (1.0f - damping * k));
    };
    damp(mAmplitudeX, mDampingX);
    damp(mAmplitudeY, mDampingY);
    damp(mRotationAmplitude, mRotationDamping);
    mTime = mTime + dt;

    const float dx = mSpeedX != 0.0f && mAmplitudeX != 0.0f ? std::sin(mTime * mSpeedX) * mAmplitudeX : 0.0f;
    const float dy = mSpeedY != 0.0f && mAmplitudeY != 0.0f ? std::sin(mTime * mSpeedY) * mAmplitudeY : 0.0f;
    // The turn is multiplied in before the shift. Matrix products do not commute, so swapping the
    // two blocks would change the motion.
    if (mRotationSpeed != 0.0f && mRotationAmplitude != 0.0f)
        mTransform = mTransform *
                     MivoTransform2D::MakeRotationDegrees(mRotationAmplitude * std::sin(mRotationSpeed * mTime));
    if (dx != 0.0f || dy != 0.0f)
        mTransform = mTransform * MivoTransform2D::MakeTranslation(dx, dy);

    // Only the amplitudes count, not the speeds. A waver whose amplitudes are all zero from the
    // start therefore finishes at its first enabled update.
    if (mFinishFunction && mAmplitudeX == 0.0f && mAmplitudeY == 0.0f && mRotationAmplitude == 0.0f) {
        // The member is copied and cleared before the call, so the callback may set a new finish
        // function without having it wiped afterwards, and it does not destroy itself while
        // running.
        const std::function<void()> finish = mFinishFunction;
        mFinishFunction = nullptr;
        finish();
    }
}

// The order and names of these fields are the saved format, so changing either breaks existing
// saves.
template <class Archive>
void TWaver::serialize(Archive& ar, const unsigned int)
{
    // Damping x is written before damping y. The finish function is not saved.
    ar& boost::serialization::make_nvp("TTransModifer", boost::serialization::base_object<TTransModifer>(*this));
    ar& boost::serialization::make_nvp("m_amplitudeX", mAmplitudeX);
    ar& boost::serialization::make_nvp("m_speedX", mSpeedX);
    ar& boost::serialization::make_nvp("m_amplitudeY", mAmplitudeY);
    ar& boost::serialization::make_nvp("m_speedY", mSpeedY);
    ar& boost::serialization::make_nvp("m_rotationAmplitude", mRotationAmplitude);
    ar& boost::serialization::make_nvp("m_rotationSpeed", mRotationSpeed);
    ar& boost::serialization::make_nvp("m_dampingX", mDampingX);
    ar& boost::serialization::make_nvp("m_dampingY", mDampingY);
    ar& boost::serialization::make_nvp("m_rotationDamping", mRotationDamping);
    ar& boost::serialization::make_nvp("m_time", mTime);
    ar& boost::serialization::make_nvp("m_enabled", mEnabled);
    // The matrix has to be saved although Update rebuilds it: a disabled waver never rebuilds, and
    // would otherwise lose the pose it holds.
    SerializeMatrix(ar, mTransform);
}

// ---------------------------------------------------------------- spin

void TRotator::SetDamping(float damping)
{
    mDamping = ClampDamping(damping, -1000.0f, 1.0f);
}

void TRotator::Update(float dt)
{
    if (!mEnabled)
        return;
    mTransform.SetIdentity();
    // With a step of zero or less the speed and angle stay put, but the matrix below is still
    // rebuilt, so an angle written directly or reset shows up.
    if (dt > 0.0f) {
        if (mDamping != 0.0f && mSpeed != 0.0f) {
            // Works per second, unlike the dampings of waves and pulses: at speed 100 and dt 0.1,
            // a damping of 0.5 gives 95 and one of -0.5 gives 105.
            mSpeed = mSpeed * (1.0f - dt * mDamping);
            // The floor of 0.1 lets a spin with minimum 0 come to rest, which shrinking by a
            // factor alone would not achieve. Clearing the damping ends the settling, so it must
            // be set again to change the speed further. Magnitudes are compared, but the limit is
            // taken over with its own sign.
            if (std::fabs(mSpeed) < std::max(std::fabs(mMinSpeed), 0.1f)) {
                mSpeed = mMinSpeed;
                mDamping = 0.0f;
            }
            // Runs after the minimum check, so the maximum wins if the two limits contradict each
            // other.
            if (std::fabs(mMaxSpeed) < std::fabs(mSpeed)) {
                mSpeed = mMaxSpeed;
                mDamping = 0.0f;
            }
        }
        // Not wrapped: the angle keeps growing past a full turn.
        mAngle = dt * mSpeed + mAngle;
    }
    if (mAngle != 0.0f)
        mTransform = mTransform * MivoTransform2D::MakeRotationDegrees(mAngle);
}

template <class Archive>
void TRotator::serialize(Archive& ar, const unsigned int version)
{
    ar& boost::serialization::make_nvp("TTransModifer", boost::serialization::base_object<TTransModifer>(*this));
    ar& boost::serialization::make_nvp("m_damping", mDamping);
    ar& boost::serialization::make_nvp("m_speed", mSpeed);
    ar& boost::serialization::make_nvp("m_minSpeed", mMinSpeed);
    ar& boost::serialization::make_nvp("m_maxSpeed", mMaxSpeed);
    ar& boost::serialization::make_nvp("m_angle", mAngle);
    // The extra float stands between the angle and the enabled flag. It must be read here and
    // thrown away, or the fields after it would be read from the wrong place.
    if (version == 0) {
        float dropped = 0.0f;
        ar& boost::serialization::make_nvp("m_dropped", dropped);
    }
    ar& boost::serialization::make_nvp("m_enabled", mEnabled);
    SerializeMatrix(ar, mTransform);
}

// ---------------------------------------------------------------- pulse

void TScaler::SetXDamping(float damping)
{
    mDampingX = ClampDamping(damping, 0.0f, 1.0f);
}

void TScaler::SetYDamping(float damping)
{
    mDampingY = ClampDamping(damping, 0.0f, 1.0f);
}

// The speeds and dampings stay, so writing new amplitudes starts a pulse again. The matrix keeps
// its last value until the next enabled update.
void TScaler::Reset()
{
    mTime = 0.0f;
    mAmplitudeX = 0.0f;
    mAmplitudeY = 0.0f;
}

void TScaler::Update(float dt)
{
    if (!mEnabled)
        return;
    mTransform.SetIdentity();
    float sx = 1.0f;
    float sy = 1.0f;
    const float k = HundredthsIn(dt);
    if (mDampingX != 0.0f)
        mAmplitudeX = DieAway((1.0f - mDampingX * k) * mAmplitudeX);
    if (mDampingY != 0.0f)
        mAmplitudeY = DieAway((1.0f - mDampingY * k) * mAmplitudeY);
    mTime = mTime + dt;
    // The pulse swings around scale 1: an undamped amplitude of 0.2 moves the scale between 0.8
    // and 1.2.
    if (mAmplitudeX != 0.0f && mSpeedX != 0.0f)
        sx = std::sin(mTime * mSpeedX) * mAmplitudeX + 1.0f;
    if (mAmplitudeY != 0.0f && mSpeedY != 0.0f)
        sy = std::sin(mTime * mSpeedY) * mAmplitudeY + 1.0f;
    if (sx != 1.0f || sy != 1.0f)
        mTransform = mTransform * MivoTransform2D::MakeScale(sx, sy);
}

// The order differs from TWaver's, with damping, speed and amplitude for each axis in turn, and it
// must stay that way for existing saves.
template <class Archive>
void TScaler::serialize(Archive& ar, const unsigned int)
{
    // The time is not saved: a scaler read back starts its phase at 0.
    ar& boost::serialization::make_nvp("TTransModifer", boost::serialization::base_object<TTransModifer>(*this));
    ar& boost::serialization::make_nvp("m_dampingX", mDampingX);
    ar& boost::serialization::make_nvp("m_speedX", mSpeedX);
    ar& boost::serialization::make_nvp("m_amplitudeX", mAmplitudeX);
    ar& boost::serialization::make_nvp("m_dampingY", mDampingY);
    ar& boost::serialization::make_nvp("m_speedY", mSpeedY);
    ar& boost::serialization::make_nvp("m_amplitudeY", mAmplitudeY);
    ar& boost::serialization::make_nvp("m_enabled", mEnabled);
    SerializeMatrix(ar, mTransform);
    if (Archive::is_loading::value)
        mTime = 0.0f;
}

// The serialize templates are defined in this source file, so their instantiations have to be made
// here too.
MIVO_SCENE_ARCHIVE_INSTANTIATE(TWaver)
MIVO_SCENE_ARCHIVE_INSTANTIATE(TRotator)
MIVO_SCENE_ARCHIVE_INSTANTIATE(TScaler)

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::TWaver)
MIVO_EXPORT_IMPLEMENT(Mivo::TRotator)
MIVO_EXPORT_IMPLEMENT(Mivo::TScaler)
