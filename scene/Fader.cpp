// TFader: value range, colours and saved form.
#include "scene/Fader.h"

#include "resources/ArchiveSupport.h"
#include "resources/ExportKeys.h"
#include "scene/SceneArchive.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/void_cast.hpp>

#include <algorithm>

namespace Mivo {

TFader::TFader() : TFader(std::string()) {}

TFader::TFader(const std::string& imageId)
    : mImageId(imageId), mValue(0.0f), mMaxValue(1.0f), mMinValue(0.0f), mWidth(0), mHeight(0),
      mOwnColor(255, 255, 255, 255), mInheritedColor(255, 255, 255, 255), mFinalColor(255, 255, 255, 255),
      mAdditive(false), mFiltering(true)
{
}

TFader* TFader::Clone() const
{
    return new TFader(*this);
}

void TFader::SetValue(float value)
{
    mValue = std::max(std::min(value, mMaxValue), mMinValue);
}

void TFader::SetMaxValue(float value)
{
    mMaxValue = std::clamp(value, 0.0f, 1.0f);
}

void TFader::SetMinValue(float value)
{
    mMinValue = std::clamp(value, 0.0f, 1.0f);
}

void TFader::SetColor(const Color& c)
{
    mInheritedColor = c;
    mFinalColor = mOwnColor * mInheritedColor;
}

void TFader::SetOwnColor(const Color& c)
{
    mOwnColor = c;
    mFinalColor = mOwnColor * mInheritedColor;
}

template <class Archive>
void TFader::serialize(Archive& ar, const unsigned int)
{
    // The saved form starts at the renderable part; the image is fetched again when next drawn.
    boost::serialization::void_cast_register<TFader, TUpdatable>();
    ar& boost::serialization::base_object<TRenderable>(*this);
    ar& boost::serialization::make_nvp("m_imageId", mImageId);
    ar& boost::serialization::make_nvp("m_value", mValue);
    ar& boost::serialization::make_nvp("m_maxValue", mMaxValue);
    ar& boost::serialization::make_nvp("m_minValue", mMinValue);
    ar& boost::serialization::make_nvp("m_width", mWidth);
    ar& boost::serialization::make_nvp("m_height", mHeight);
    ar& boost::serialization::make_nvp("m_ownColor", mOwnColor);
    ar& boost::serialization::make_nvp("m_inheritedColor", mInheritedColor);
    ar& boost::serialization::make_nvp("m_finalColor", mFinalColor);
    ar& boost::serialization::make_nvp("m_additive", mAdditive);
    ar& boost::serialization::make_nvp("m_filtering", mFiltering);
}

MIVO_SCENE_ARCHIVE_INSTANTIATE(TFader)

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::TFader)
