// TTransModifer and TRenderModifer: their base parts hold no data and save nothing.
#include "scene/Modifiers.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>

namespace Mivo {

TTransModifer::~TTransModifer() = default;

TRenderModifer::~TRenderModifer() = default;

template <class Archive>
void TTransModifer::serialize(Archive&, const unsigned int)
{
}

template <class Archive>
void TRenderModifer::serialize(Archive&, const unsigned int)
{
}

template void TTransModifer::serialize<boost::archive::binary_oarchive>(boost::archive::binary_oarchive&,
                                                                         const unsigned int);
template void TTransModifer::serialize<boost::archive::binary_iarchive>(boost::archive::binary_iarchive&,
                                                                         const unsigned int);
template void TRenderModifer::serialize<boost::archive::binary_oarchive>(boost::archive::binary_oarchive&,
                                                                          const unsigned int);
template void TRenderModifer::serialize<boost::archive::binary_iarchive>(boost::archive::binary_iarchive&,
                                                                          const unsigned int);

} // namespace Mivo
