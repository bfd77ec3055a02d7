// The transform modifiers a clip can carry: TWaver swings and rocks it on sine waves that may die away,
// TRotator spins it at a speed that may settle at a minimum or grow to a maximum, TScaler pulses its scale.
// Each rebuilds its transform from the identity at every update; dampings of waves and pulses work per
// hundredth of a second.
#pragma once

#include "base/MivoTransform2D.h"
#include "resources/ExportKeys.h"
#include "scene/Modifiers.h"

#include <boost/serialization/version.hpp>

#include <functional>

namespace Mivo {

class TWaver : public TTransModifer {
public:
    const MivoTransform2D& GetMatrix() override { return mTransform; }
    void Update(float dt) override;
    // Restarts the phase only.
    void Reset() override { mTime = 0.0f; }
    // Copies the finish function too.
    TWaver* Clone() const override { return new TWaver(*this); }

    // Clamped to [0, 1].
    void SetXDamping(float damping);
    void SetWaveFactor(float damping);
    void SetRotDamping(float damping);
    float GetXDamping() const { return mDampingX; }
    float GetWaveFactor() const { return mDampingY; }
    float GetRotDamping() const { return mRotationDamping; }
    // Called once when all three amplitudes have died away, then dropped.
    void SetFinishFunction(const std::function<void()>& finish) { mFinishFunction = finish; }

    // Written directly by their owners and the scene loader.
    float mAmplitudeX = 0.0f; // pixels
    float mSpeedX = 0.0f;     // radians per second
    float mAmplitudeY = 0.0f;
    float mSpeedY = 0.0f;
    float mRotationAmplitude = 0.0f; // degrees
    float mRotationSpeed = 0.0f;     // radians per second
    float mTime = 0.0f;
    // The transform keeps its last value while clear.
    bool mEnabled = true;

private:
    float mDampingY = 0.0f;
    float mDampingX = 0.0f;
    float mRotationDamping = 0.0f;
    MivoTransform2D mTransform;
    std::function<void()> mFinishFunction;

    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

class TRotator : public TTransModifer {
public:
    const MivoTransform2D& GetMatrix() override { return mTransform; }
    void Update(float dt) override;
    void Reset() override { mAngle = 0.0f; }
    TRotator* Clone() const override { return new TRotator(*this); }

    // Clamped to [-1000, 1]: positive slows the spin down to the minimum speed, negative speeds it up to
    // the maximum.
    void SetDamping(float damping);
    float GetDamping() const { return mDamping; }

    // Degrees per second, degrees; written directly by their owners and the scene loader.
    float mSpeed = 0.0f;
    float mMinSpeed = 0.0f;
    float mMaxSpeed = 3.4028235e38f;
    float mAngle = 0.0f;
    bool mEnabled = true;

private:
    float mDamping = 0.0f;
    MivoTransform2D mTransform;

    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

class TScaler : public TTransModifer {
public:
    const MivoTransform2D& GetMatrix() override { return mTransform; }
    void Update(float dt) override;
    // Also zeroes both amplitudes, which stops the pulse for good.
    void Reset() override;
    TScaler* Clone() const override { return new TScaler(*this); }

    // Clamped to [0, 1].
    void SetXDamping(float damping);
    void SetYDamping(float damping);
    float GetXDamping() const { return mDampingX; }
    float GetYDamping() const { return mDampingY; }

    // Radians per second and scale units; written directly by their owners and the scene loader.
    float mSpeedX = 0.0f;
    float mAmplitudeX = 0.0f;
    float mSpeedY = 0.0f;
    float mAmplitudeY = 0.0f;
    float mTime = 0.0f;
    bool mEnabled = true;

private:
    float mDampingX = 0.0f;
    float mDampingY = 0.0f;
    MivoTransform2D mTransform;

    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo

// Version 0 of a saved rotator holds one more float after the angle.
BOOST_CLASS_VERSION(Mivo::TRotator, 1)

MIVO_EXPORT_KEY(Mivo::TWaver, "TWaver")
MIVO_EXPORT_KEY(Mivo::TRotator, "TRotator")
MIVO_EXPORT_KEY(Mivo::TScaler, "TScaler")
