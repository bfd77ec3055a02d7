// TClipContent and its abstract intermediate classes: default operations and saved forms.
#include "scene/ClipContent.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

namespace Mivo {

TClipContent::~TClipContent() = default;

int TClipContent::GetOffsetOf(const void* p) const
{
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
    ar& boost::serialization::make_nvp("TRenderable", boost::serialization::base_object<TRenderable>(*this));
}

#define MIVO_INSTANTIATE_CONTENT_BASES(A)                                  \
    template void TClipContent::serialize<A>(A&, const unsigned int);    \
    template void TTimeUpdatable::serialize<A>(A&, const unsigned int);  \
    template void TRenderable::serialize<A>(A&, const unsigned int);     \
    template void TUpdatable::serialize<A>(A&, const unsigned int);

MIVO_INSTANTIATE_CONTENT_BASES(boost::archive::binary_oarchive)
MIVO_INSTANTIATE_CONTENT_BASES(boost::archive::binary_iarchive)

} // namespace Mivo
