// TTransform: setters that rebuild the local matrix, and its saved form.
#include "scene/Transform.h"

#include "bindings/FunctionInfoRecord.h"
#include "resources/ArchiveSupport.h"
#include "resources/ExportKeys.h"
#include "scene/SceneArchive.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include <cmath>

namespace Mivo {

namespace {

// Single-precision products, left to right, as saved rotations were computed.
float DegreesToRadians(float degrees)
{
    return degrees * 3.1415927f * 0.0055555557f;
}

} // namespace

TTransform::TTransform() : mScale(1.0f, 1.0f), mRotation(0.0f) {}

// Shared ending of the field setters. The matrix is rebuilt first, so that TransformChanged runs
// with the new one in place.
void TTransform::Changed()
{
    RebuildLocalTransform();
    TransformChanged();
}

void TTransform::SetTranslation(float x, float y)
{
    mTranslation = MivoVector2(x, y);
    Changed();
}

void TTransform::Translate(float dx, float dy)
{
    mTranslation.x += dx;
    mTranslation.y += dy;
    Changed();
}

void TTransform::mTTransformSetTranslationAbsolute(float x, float y)
{
    // Takes off only the parent's shift, not its turn or scale. With a parent at (100, 50), a
    // target of (130, 70) stores (30, 20). The parent is read at this moment only, so later parent
    // changes do not adjust the stored value.
    mTranslation = MivoVector2(x - mParentTransform.m[6], y - mParentTransform.m[7]);
    Changed();
}

void TTransform::SetRotationRad(float radians)
{
    // Stored as given, without the wrapping that RotateRad does.
    mRotation = radians;
    Changed();
}

void TTransform::SetRotation(float degrees)
{
    SetRotationRad(DegreesToRadians(degrees));
}

void TTransform::RotateRad(float radians)
{
    const float sum = mRotation + radians;
    // fmod keeps the sign of the sum, so a negative result gets one full turn added: 0.5 turned by
    // -1 gives -0.5, stored as about 5.783. A tiny negative sum can round to the full turn itself.
    double wrapped = std::fmod(static_cast<double>(sum), 6.2831854820251465);
    if (wrapped < 0.0)
        wrapped += 6.2831855;
    mRotation = static_cast<float>(wrapped);
    Changed();
}

void TTransform::Rotate(float degrees)
{
    RotateRad(DegreesToRadians(degrees));
}

float TTransform::GetRotation() const
{
    // SetRotation(450) reads back as about 450, while Rotate(450) from zero reads back as about
    // 90, because only the latter wraps.
    return mRotation * 180.0f / 3.1415927f;
}

void TTransform::SetScale(float sx, float sy)
{
    mScale = MivoVector2(sx, sy);
    Changed();
}

void TTransform::MultiplyScale(const MivoVector2& s)
{
    // A factor of 0 cannot be undone by multiplying again; SetScale or AddScale has to restore
    // that axis.
    mScale.x *= s.x;
    mScale.y *= s.y;
    Changed();
}

void TTransform::AddScale(const MivoVector2& s)
{
    mScale = mScale + s;
    Changed();
}

void TTransform::SetParentTransform(const MivoTransform2D& parent)
{
    // The local matrix and the fields stay as they are, so nothing is rebuilt here.
    mParentTransform = parent;
    WorldChanged();
    TransformChanged();
}

void TTransform::SetLocalTransform(const MivoTransform2D& local)
{
    mLocalTransform = local;
    // Scale, rotation and translation keep their old values and no longer describe the matrix. The
    // next field setter rebuilds from them and discards the matrix given here.
    mLocalFromFields = false;
    WorldChanged();
    TransformChanged();
}

void TTransform::RebuildLocalTransform()
{
    WorldChanged();
    mLocalFromFields = true;
    // Identity factors are skipped; the product is the same.
    mLocalTransform.SetIdentity();
    // The order is rotation, scale, translation, and it matters because matrix products do not
    // commute.
    if (mRotation != 0.0f)
        mLocalTransform = mLocalTransform * MivoTransform2D::MakeRotation(mRotation);
    if (mScale.x != 1.0f || mScale.y != 1.0f)
        mLocalTransform = mLocalTransform * MivoTransform2D::MakeScale(mScale.x, mScale.y);
    if (mTranslation.x != 0.0f || mTranslation.y != 0.0f)
        mLocalTransform = mLocalTransform * MivoTransform2D::MakeTranslation(mTranslation.x, mTranslation.y);
}

// Copies the matrix and its flag instead of rebuilding, so a matrix set through SetLocalTransform
// survives. Unlike the setters, it does not call TransformChanged.
void TTransform::AssignTransform(const TTransform& other)
{
    mParentTransform = other.mParentTransform;
    mLocalTransform = other.mLocalTransform;
    mLocalFromFields = other.mLocalFromFields;
    WorldChanged();
    mScale = other.mScale;
    mRotation = other.mRotation;
    mTranslation = other.mTranslation;
}

template <class Archive>
void TTransform::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::base_object<TRenderable>(*this);
    ar& boost::serialization::make_nvp("m_scale", mScale);
    ar& boost::serialization::make_nvp("m_rotation", mRotation);
    ar& boost::serialization::make_nvp("m_translation", mTranslation);
    ar& boost::serialization::make_nvp("m_parent", mParentTransform);
    ar& boost::serialization::make_nvp("m_local", mLocalTransform);
    // A matrix read back may not be the fields' own.
    if (Archive::is_loading::value)
        mLocalFromFields = false;
    // No world transform is saved, so this call is needed after loading, just as after the setters
    // that replace a matrix.
    WorldChanged();
}

MIVO_SCENE_ARCHIVE_INSTANTIATE(TTransform)

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::TTransform)

namespace Mivo {
// Scripts move clips through this one by name; its four forms are saved with location saves.
MIVO_REGISTER_HANDLER(TTransform, mTTransformSetTranslationAbsolute);
} // namespace Mivo
