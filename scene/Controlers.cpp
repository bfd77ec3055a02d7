// The controllers' per-frame steps, their saved forms and their registered names.
#include "scene/Controlers.h"

#include "bindings/FunctionInfoRecord.h"
#include "resources/ArchiveSupport.h"
#include "scene/Fader.h"
#include "scene/Transform.h"

#include <boost/serialization/split_member.hpp>

namespace Mivo {

void cFaderControler::mUpdate(float dt)
{
    if (mTarget)
        mTarget->SetValue(mTarget->GetValue() + mRate * dt);
}

void cMoveControler::mUpdate(float dt)
{
    if (mTarget)
        mTarget->Translate(mRate.x * dt, mRate.y * dt);
}

void cRotationControler::mUpdate(float dt)
{
    if (mTarget)
        mTarget->Rotate(mRate * dt);
}

void cScaleControler::mUpdate(float dt)
{
    if (mTarget)
        mTarget->AddScale(MivoVector2(mRate.x * dt, mRate.y * dt));
}

// The saved forms are instantiated here, by the registrations below: a controller is only ever written as
// the object of its own bound per-frame member.
template <class Rate, class Target>
template <class Archive>
void cControler<Rate, Target>::save(Archive& ar, const unsigned int) const
{
    ar << mRate;
    ar << mTarget;
}

template <class Rate, class Target>
template <class Archive>
void cControler<Rate, Target>::load(Archive& ar, const unsigned int)
{
    ar >> mRate;
    // The target may be a surrogate of something the location re-points after loading.
    LoadStoredSharedPtr(ar, mTarget);
}

template <class Rate, class Target>
template <class Archive>
void cControler<Rate, Target>::serialize(Archive& ar, const unsigned int version)
{
    boost::serialization::split_member(ar, *this, version);
}

MIVO_REGISTER_HANDLER(cFaderControler, mUpdate);
MIVO_REGISTER_HANDLER(cMoveControler, mUpdate);
MIVO_REGISTER_HANDLER(cRotationControler, mUpdate);
MIVO_REGISTER_HANDLER(cScaleControler, mUpdate);
// A second name for the same member, registered after the first: saves carry the first, loads take either.
MIVO_REGISTER_HANDLER_AS(cScaleControler, mUpdate, "cScaleControler::mUpdate2");

} // namespace Mivo
