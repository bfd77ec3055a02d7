// TClipContent and its abstract intermediate classes: default operations and saved forms.
#include "scene/ClipContent.h"

#include "scene/SceneArchive.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

namespace Mivo {

// Gives contents do-nothing defaults, so a concrete class overrides just the calls it reacts to.
// Saved forms chain from TUpdatable through TRenderable and TTimeUpdatable to TClipContent, which
// stores no fields.
TClipContent::~TClipContent() = default;

int TClipContent::GetOffsetOf(const void* p) const
{
    // Signed: an object at 0x1000 and p at 0x1010 give 16, swapped they give -16.
    return static_cast<int>(static_cast<const char*>(p) - reinterpret_cast<const char*>(this));
}

void TClipContent::Draw(Graphics*, const MivoTransform2D&) {}

void TClipContent::SetColor(const Color&) {}

void TClipContent::Update(float) {}

void TClipContent::SetTransform(const MivoTransform2D&) {}

template <class Archive>
void TClipContent::serialize(Archive&, const unsigned int)
{
}

template <class Archive>
void TTimeUpdatable::serialize(Archive& ar, const unsigned int)
{
    // Needed although the base stores nothing: base_object also registers the base-derived
    // relation Boost uses to convert polymorphic pointers.
    ar& boost::serialization::base_object<TClipContent>(*this);
}

template <class Archive>
void TRenderable::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::base_object<TTimeUpdatable>(*this);
}

template <class Archive>
void TUpdatable::serialize(Archive& ar, const unsigned int)
{
    // Binary archives ignore this name.
    ar& boost::serialization::make_nvp("TRenderable", boost::serialization::base_object<TRenderable>(*this));
}

// The serialize bodies exist only in this file, so other files rely on these instantiations to
// link.
MIVO_SCENE_ARCHIVE_INSTANTIATE(TClipContent)
MIVO_SCENE_ARCHIVE_INSTANTIATE(TTimeUpdatable)
MIVO_SCENE_ARCHIVE_INSTANTIATE(TRenderable)
MIVO_SCENE_ARCHIVE_INSTANTIATE(TUpdatable)

} // namespace Mivo
