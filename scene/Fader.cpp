// TFader: value range, colours, drawing and saved form.
#include "scene/Fader.h"

#include "base/Utils.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "resources/ArchiveSupport.h"
#include "resources/ExportKeys.h"
#include "scene/SceneArchive.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/void_cast.hpp>

#include <algorithm>

namespace Mivo {

namespace {

// Compared with the final colour in Draw: this white lets a nearly full fader draw without
// colorizing.
const Color kOpaqueWhite(255, 255, 255, 255);

} // namespace

int FadedAlpha(int alpha, float value)
{
    // Truncated before clamping: 0.5 of 255 is 127.5 and gives 127, while 1.5 would give 382 and
    // is held at 255.
    return std::clamp(TruncateToInt(value * static_cast<float>(alpha)), 0, 255);
}

TFader::TFader() : TFader(std::string()) {}

// The value starts at 0, so Draw paints nothing until it is raised.
TFader::TFader(const std::string& imageId)
    : mImageId(imageId), mValue(0.0f), mMaxValue(1.0f), mMinValue(0.0f), mWidth(0), mHeight(0),
      mAdditive(false), mFiltering(true)
{
    if (mImageId.empty())
        return;
    if (const Image* image = mImage.Get(mImageId)) {
        mWidth = static_cast<int>(image->GetWidth());
        mHeight = static_cast<int>(image->GetHeight());
    }
}

void TFader::SetImage(const std::string& imageId)
{
    mImageId = imageId;
    mImage.Reset();
    // Cleared first, so an empty or unknown id leaves 0 x 0 instead of the former image's size.
    mWidth = 0;
    mHeight = 0;
    if (const Image* image = mImageId.empty() ? nullptr : mImage.Get(mImageId)) {
        mWidth = static_cast<int>(image->GetWidth());
        mHeight = static_cast<int>(image->GetHeight());
    }
}

TFader* TFader::Clone() const
{
    return new TFader(*this);
}

void TFader::SetValue(float value)
{
    mValue = std::max(std::min(value, mMaxValue), mMinValue);
}

// Only the limit moves: a value of 1 stays above a new maximum of 0.5 until the next SetValue.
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
    mColor.SetInherited(c);
}

void TFader::SetOwnColor(const Color& c)
{
    mColor.SetOwn(c);
}

void TFader::SetSize(int width, int height)
{
    mWidth = width;
    mHeight = height;
}

void TFader::Draw(Graphics* g, const MivoTransform2D& m)
{
    Image* image = mImage.Get(mImageId);
    // Written as a negated comparison, so a value that is not a number draws nothing too.
    if (image == nullptr || !(mValue > 0.01f))
        return;

    const float imageWidth = image->GetWidth();
    const float imageHeight = image->GetHeight();
    const TRect<float> source(0.0f, 0.0f, imageWidth, imageHeight);
    // The stretch acts on the image before the world transform places it; an image of no size is not
    // stretched.
    MivoTransform2D t = m;
    // The left factor acts first: a 100 pixel wide image with mWidth 200 is stretched by 2, and m
    // then places the result.
    if (imageWidth > 0.0f && imageHeight > 0.0f)
        t = MivoTransform2D::MakeScale(static_cast<float>(mWidth) / imageWidth,
                                       static_cast<float>(mHeight) / imageHeight) *
            m;

    Color c = mColor.mFinal;
    // White at 0.99 or more takes the plain path, its alpha unscaled; a tinted image at 0.995
    // still has its alpha scaled.
    if (c != kOpaqueWhite || mValue < 0.99f) {
        g->SetColorizeImages(true);
        if (mValue < 1.0f)
            c.mAlpha = FadedAlpha(c.mAlpha, mValue);
    } else {
        g->SetColorizeImages(false);
    }
    g->SetColor(c);
    g->SetDrawMode(mAdditive ? 1 : 0);
    g->SetBlendEnabled(true);
    g->SetLinearFilter(mFiltering);
    g->SetSnapToPixels(false);
    g->SetWrapMode(WRAP_CLAMP);
    g->DrawImageRegionTransformed(image, t, source, 0.0f, 0.0f);
}

void TFader::DrawAt(Graphics* g, int x, int y, double rotation, float scale)
{
    if (mValue == 0.0f)
        return;
    // Turning before moving keeps the image's local origin at (x, y); the other order would swing
    // that position around the world origin.
    const MivoTransform2D t = MivoTransform2D::MakeScale(scale, scale) *
                              MivoTransform2D::MakeRotationDegrees(static_cast<float>(rotation)) *
                              MivoTransform2D::MakeTranslation(static_cast<float>(x), static_cast<float>(y));
    Draw(g, t);
}

// The order is the saved form, shared by reading and writing, so changing it makes existing binary
// saves unreadable. The final colour is stored too, not recomputed on loading.
template <class Archive>
void TFader::SerializeFaderFields(Archive& ar)
{
    ar& boost::serialization::base_object<TRenderable>(*this);
    ar& boost::serialization::make_nvp("m_imageId", mImageId);
    ar& boost::serialization::make_nvp("m_value", mValue);
    ar& boost::serialization::make_nvp("m_maxValue", mMaxValue);
    ar& boost::serialization::make_nvp("m_minValue", mMinValue);
    ar& boost::serialization::make_nvp("m_width", mWidth);
    ar& boost::serialization::make_nvp("m_height", mHeight);
    ar& boost::serialization::make_nvp("m_ownColor", mColor.mOwn);
    ar& boost::serialization::make_nvp("m_inheritedColor", mColor.mInherited);
    ar& boost::serialization::make_nvp("m_finalColor", mColor.mFinal);
    ar& boost::serialization::make_nvp("m_additive", mAdditive);
    ar& boost::serialization::make_nvp("m_filtering", mFiltering);
}

// The base part names TRenderable and skips the direct base TUpdatable, so that relation is
// registered by hand for casts between base and derived pointers.
template <class Archive>
void TFader::serialize(Archive& ar, const unsigned int)
{
    // The saved form starts at the renderable part; the image is fetched again when next drawn.
    boost::serialization::void_cast_register<TFader, TUpdatable>();
    SerializeFaderFields(ar);
}

// The template's body is visible only in this file, so derived faders elsewhere link against these
// two instantiations.
template void TFader::SerializeFaderFields<boost::archive::binary_oarchive>(boost::archive::binary_oarchive&);
template void TFader::SerializeFaderFields<boost::archive::binary_iarchive>(boost::archive::binary_iarchive&);
MIVO_SCENE_ARCHIVE_INSTANTIATE(TFader)

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::TFader)
