// TRectRenderable and TFrameRenderable: fill, border and corners, and saved forms.
#include "scene/RectRenderable.h"

#include "base/Utils.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "resources/ArchiveSupport.h"
#include "resources/ExportKeys.h"
#include "resources/ResourceManager.h"
#include "resources/ResourceRecords.h"
#include "scene/Fader.h"
#include "scene/SceneArchive.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>

#include <cstdint>

namespace Mivo {

namespace {

// Multiplied with the inherited colour in the frame's Draw, and the inherited colour of a
// rectangle that no clip has coloured yet.
const Color kOpaqueWhite(255, 255, 255, 255);

// Null when there is no global resource manager, so a renderable can be built or loaded before one
// exists. The pointer is borrowed and must not be deleted.
Image* FindImage(const std::string& id)
{
    ResourceManager* resources = GetGlobalResourceManager();
    return resources != nullptr ? resources->GetImage(id) : nullptr;
}

// The id of the resource record an image came from; empty for an image without one.
const std::string* ResourceIdOf(const Image* image)
{
    // The cast gives null for a resource that is not an ImageRes, and such an image counts as
    // having no id.
    const auto* record = image != nullptr ? dynamic_cast<const ImageRes*>(image->mResource) : nullptr;
    return record != nullptr ? &record->mId : nullptr;
}

// Writes a presence byte, then the id only when there is one. An image without a resource record
// is written as absent and comes back as null.
template <class Archive>
void SaveImage(Archive& ar, const Image* image)
{
    const std::string* id = ResourceIdOf(image);
    const uint8_t present = id != nullptr ? 1 : 0;
    ar << present;
    if (id != nullptr)
        ar << *id;
}

// Mirrors SaveImage: the id is read only when the byte is not 0, otherwise everything after it in
// the archive would be read out of place.
template <class Archive>
Image* LoadImage(Archive& ar)
{
    uint8_t present = 0;
    ar >> present;
    if (present == 0)
        return nullptr;
    std::string id;
    ar >> id;
    return FindImage(id);
}

} // namespace

// ---------------------------------------------------------------- rectangle

TRectRenderable::TRectRenderable() : TRectRenderable(1.0f, 1.0f) {}

TRectRenderable::TRectRenderable(float width, float height)
    : mOwnColor(0, 0, 0, 170), mInheritedColor(kOpaqueWhite), mVisible(true), mWidth(width), mHeight(height)
{
}

// The caller owns the returned object.
TRectRenderable* TRectRenderable::Clone() const
{
    return new TRectRenderable(*this);
}

// Only the inherited part is replaced. The product with the own colour is formed at each Draw, so
// the order of SetColor and SetOwnColor does not matter.
void TRectRenderable::SetColor(const Color& c)
{
    mInheritedColor = c;
}

void TRectRenderable::SetSize(float width, float height)
{
    mWidth = width;
    mHeight = height;
}

// The colour is worked out afresh from the stored parts at each call, so fading never accumulates.
// On false, c may be untouched or hold the unfaded colour, so callers must not use it.
bool TRectRenderable::FillColor(Color& c) const
{
    if (!mVisible)
        return false;
    c = mOwnColor * mInheritedColor;
    if (mFader) {
        const float value = mFader->GetValue();
        if (value < 0.05f)
            return false;
        // Truncated, not rounded: an alpha of 170 with a fader value of 0.5 gives 85, and 85 with
        // 0.5 gives 42.
        c.mAlpha = TruncateToInt(value * static_cast<float>(c.mAlpha));
    }
    return true;
}

void TRectRenderable::Draw(Graphics* g, const MivoTransform2D& m)
{
    Color c;
    if (!FillColor(c))
        return;
    // Colour, mode and blending are set here instead of relying on what the previous drawing left
    // behind.
    g->SetColor(c);
    g->SetDrawMode(0);
    g->SetBlendEnabled(true);
    g->FillRectTransformed(m, mWidth, mHeight);
}

// One function serves saving and loading, so the order of these lines is the saved layout. The
// quoted names become the tags in XML archives and must stay as they are for such files to load.
template <class Archive>
void TRectRenderable::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::base_object<TRenderable>(*this);
    ar& boost::serialization::make_nvp("m_ownColor", mOwnColor);
    ar& boost::serialization::make_nvp("m_inheritedColor", mInheritedColor);
    ar& boost::serialization::make_nvp("m_fader", mFader);
    ar& boost::serialization::make_nvp("m_visible", mVisible);
    ar& boost::serialization::make_nvp("m_width", mWidth);
    ar& boost::serialization::make_nvp("m_height", mHeight);
}

// ---------------------------------------------------------------- frame

TFrameRenderable::TFrameRenderable() : mBorderImage(nullptr), mCornerImage(nullptr) {}

// Each id is looked up once, here. Either image may be null on its own, and Draw tests them
// separately.
TFrameRenderable::TFrameRenderable(float width, float height, const std::string& borderImageId,
                                   const std::string& cornerImageId)
    : TRectRenderable(width, height), mBorderImage(FindImage(borderImageId)), mCornerImage(FindImage(cornerImageId))
{
}

// Overridden so that a copy made through a base pointer keeps its images. Both frames then point
// to the same images, which neither owns.
TFrameRenderable* TFrameRenderable::Clone() const
{
    return new TFrameRenderable(*this);
}

void TFrameRenderable::Draw(Graphics* g, const MivoTransform2D& m)
{
    // A false result skips the border and the corners too. They keep their full strength while the
    // fader falls and vanish with the fill once it drops below 0.05.
    Color c;
    if (!FillColor(c))
        return;
    g->SetColor(c);
    g->SetDrawMode(0);
    g->SetColorizeImages(false);
    g->SetBlendEnabled(true);
    // The images below are stretched and turned: linear filtering smooths them, and clamping keeps
    // samples at an edge from wrapping round to the image's other side.
    g->SetLinearFilter(true);
    g->SetSnapToPixels(false);
    g->SetWrapMode(WRAP_CLAMP);
    g->FillRectTransformed(m, mWidth, mHeight);

    // The border and the corners take the inherited colour only, not the own colour or the fader.
    g->SetColor(kOpaqueWhite * mInheritedColor);
    const float w = mWidth;
    const float h = mHeight;

    if (mBorderImage != nullptr) {
        // The middle half of the border image, stretched along each side.
        const float borderWidth = mBorderImage->GetWidth();
        const float borderHeight = mBorderImage->GetHeight();
        const float a = borderWidth / 2.0f;
        const TRect<float> source(borderWidth / 4.0f, 0.0f, a, borderHeight);
        // Guards the divisions by a. For an image 64 wide, a is 32 and the source runs from 16 to
        // 48; in a frame of 320 x 160 the scale is 5 for the upright sides and 10 for the level
        // ones.
        if (a > 0.0f) {
            MivoTransform2D side = MivoTransform2D::MakeScale(h / a, 1.0f);
            side.Rotate(90.0f);
            side.Translate(-w / 2.0f, 0.0f);
            // The order of steps matters: the strip is stretched along its length, turned upright,
            // then moved to the left edge. The clip's transform m comes last, so all of this
            // happens in the frame's own coordinates.
            g->DrawImageRegionTransformed(mBorderImage, side * m, source, 0.0f, 0.0f);
            // The half turn acts after the move, so it swings the strip about the frame's centre
            // to the opposite edge, its outer side still facing outwards.
            side.Rotate(180.0f);
            g->DrawImageRegionTransformed(mBorderImage, side * m, source, 0.0f, 0.0f);

            // Built anew because the level sides are stretched to the width, not the height.
            side = MivoTransform2D::MakeScale(w / a, 1.0f);
            side.Translate(0.0f, -h / 2.0f);
            g->DrawImageRegionTransformed(mBorderImage, side * m, source, 0.0f, 0.0f);
            side.Rotate(180.0f);
            g->DrawImageRegionTransformed(mBorderImage, side * m, source, 0.0f, 0.0f);
        }
    }

    if (mCornerImage != nullptr) {
        // Top-right, bottom-right, bottom-left, top-left: each reached by moving the previous one, its turn
        // set in place.
        MivoTransform2D corner = MivoTransform2D::MakeTranslation(w / 2.0f, -h / 2.0f);
        // Drawn unturned, so the corner image has to show a top-right corner. In a frame of 320 x
        // 160 the four centres are (160, -80), (160, 80), (-160, 80) and (-160, -80).
        g->DrawImageTransformed(mCornerImage, corner * m, 0.0f, 0.0f);
        corner.Translate(0.0f, h);
        corner.SetRotationDegrees(-90.0f);
        g->DrawImageTransformed(mCornerImage, corner * m, 0.0f, 0.0f);
        corner.Translate(-w, 0.0f);
        corner.SetRotationDegrees(-180.0f);
        g->DrawImageTransformed(mCornerImage, corner * m, 0.0f, 0.0f);
        corner.Translate(0.0f, -h);
        corner.SetRotationDegrees(-270.0f);
        g->DrawImageTransformed(mCornerImage, corner * m, 0.0f, 0.0f);
    }
}

template <class Archive>
void TFrameRenderable::save(Archive& ar, const unsigned int) const
{
    ar << boost::serialization::base_object<TRectRenderable>(*this);
    // Nothing in the archive tells the two images apart except their order, border first, which
    // load must follow.
    SaveImage(ar, mBorderImage);
    SaveImage(ar, mCornerImage);
}

template <class Archive>
void TFrameRenderable::load(Archive& ar, const unsigned int)
{
    ar >> boost::serialization::base_object<TRectRenderable>(*this);
    // The old pointers are simply overwritten, since the frame does not own them. The images are
    // looked up by id, so the resource manager must be in place before loading.
    mBorderImage = LoadImage(ar);
    mCornerImage = LoadImage(ar);
}

// Saving and loading differ, because images travel as ids and not as pointers, so the work is
// split into save and load.
template <class Archive>
void TFrameRenderable::serialize(Archive& ar, const unsigned int version)
{
    boost::serialization::split_member(ar, *this, version);
}

// The serialization templates are defined only in this source file, so their instantiations have
// to be made here.
MIVO_SCENE_ARCHIVE_INSTANTIATE(TRectRenderable)
MIVO_SCENE_ARCHIVE_INSTANTIATE(TFrameRenderable)

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::TRectRenderable)
MIVO_EXPORT_IMPLEMENT(Mivo::TFrameRenderable)
