// The per-frame controllers that the scene's starters schedule: each applies its rate times the frame time to
// one fader value or one transform. Their per-frame members are registered by name, so a running controller
// is saved with the location, together with its target, and resumes after loading.
#pragma once

#include "base/MivoVector.h"

#include <boost/serialization/access.hpp>

#include <memory>

namespace Mivo {

class TFader;
class TTransform;

// The fields every controller has, in their saved order: the rate, then the target it keeps alive.
// "Controler", here and in the four kinds below: the saves name their handlers so ("cMoveControler::mUpdate").
template <class Rate, class Target>
class cControler {
public:
    cControler() = default;
    cControler(const Rate& rate, const std::shared_ptr<Target>& target) : mRate(rate), mTarget(target) {}
    virtual ~cControler() = default;

    Rate mRate{};
    std::shared_ptr<Target> mTarget;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Value units per second.
class cFaderControler : public cControler<float, TFader> {
public:
    using cControler::cControler;
    void mUpdate(float dt);
};

// Pixels per second.
class cMoveControler : public cControler<MivoVector2, TTransform> {
public:
    using cControler::cControler;
    void mUpdate(float dt);
};

// Degrees per second.
class cRotationControler : public cControler<float, TTransform> {
public:
    using cControler::cControler;
    void mUpdate(float dt);
};

// Scale units per second, per axis.
class cScaleControler : public cControler<MivoVector2, TTransform> {
public:
    using cControler::cControler;
    void mUpdate(float dt);
};

} // namespace Mivo
