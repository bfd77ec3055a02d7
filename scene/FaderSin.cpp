// TFaderSin: the sine product and saved form.
#include "scene/FaderSin.h"

#include "resources/ArchiveSupport.h"
#include "resources/ExportKeys.h"
#include "scene/SceneArchive.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Mivo {

// Drives a fader's value from four sine terms on one clock. Update advances the clock, multiplies
// the terms in pairs, adds the two products and maps the sum onto the fader's range; SetParams
// changes a term without touching the clock.
TFaderSin::TFaderSin() : TFaderSin(std::string()) {}

TFaderSin::TFaderSin(const std::string& imageId) : TFader(imageId), mTime(0.0f), mEnabled(true)
{
    mParams[0] = {1.0f, 0.0f, 1.0f};
    // Speed 0 and scale 2 make this term a constant (0 + 1) / 2 x 2 = 1, and the last two terms
    // have scale 0. The default is thus the plain wave of the first term, about 6.28 s long.
    mParams[1] = {0.0f, 0.0f, 2.0f};
    mAdditive = true;
}

TFaderSin* TFaderSin::Clone() const
{
    return new TFaderSin(*this);
}

void TFaderSin::Draw(Graphics* g, const MivoTransform2D& m)
{
    if (mEnabled)
        TFader::Draw(g, m);
}

void TFaderSin::Update(float dt)
{
    // The clock stands still while disabled, so the wave later goes on from where it stopped.
    if (!mEnabled)
        return;
    mTime = mTime + dt;
    const float range = mMaxValue - mMinValue;
    float v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = ((std::sin(mParams[i].mSpeed * mTime + mParams[i].mPhase) + 1.0f) * 0.5f) * mParams[i].mScale;
    // Scales above 1 can push the sum past 1; the clamp flattens those peaks at the maximum.
    const float a = std::clamp(v[0] * v[1] + v[2] * v[3], 0.0f, 1.0f);
    SetValue(a * range + mMinValue);
}

void TFaderSin::SetParams(const sSinParams& params, unsigned index)
{
    // A negative int passed here converts to a large unsigned value and is ignored as well.
    if (index <= 3)
        mParams[index] = params;
}

template <class Archive>
void TFaderSin::sSinParams::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::make_nvp("speed", mSpeed);
    ar& boost::serialization::make_nvp("phase", mPhase);
    ar& boost::serialization::make_nvp("scale", mScale);
}

template <class Archive>
void TFaderSin::serialize(Archive& ar, const unsigned int)
{
    // The fader part twice, as TFaderInf writes it; the fourth term is not saved and reads back empty.
    ar& boost::serialization::make_nvp("TFader", boost::serialization::base_object<TFader>(*this));
    SerializeFaderFields(ar);
    ar& boost::serialization::make_nvp("m_time", mTime);
    ar& boost::serialization::make_nvp("m_enabled", mEnabled);
    uint8_t unused = 0;
    // The byte read is thrown away, but it holds a place in the saved order: dropping it would
    // misalign the fields that follow.
    ar& boost::serialization::make_nvp("m_unused", unused);
    for (int i = 0; i < 3; ++i)
        ar& boost::serialization::make_nvp("m_params", mParams[i]);
    // With scale 0 the second product vanishes, so a loaded fader follows the first two terms
    // alone.
    if (Archive::is_loading::value)
        mParams[3] = sSinParams();
}

MIVO_SCENE_ARCHIVE_INSTANTIATE(TFaderSin)

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::TFaderSin)
