// LoadCollectionCount: the head of a collection as the serialization library writes it, read on its own so a
// reader can bound the count against what the file can hold before it builds any item.
#pragma once

#include <boost/archive/basic_archive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/nvp.hpp>

namespace Mivo {

// Reads the count and, in archives of library version 4 on, the item version (which is not used).
template <class Archive>
boost::serialization::collection_size_type LoadCollectionCount(Archive& ar)
{
    using boost::serialization::make_nvp;
    boost::serialization::collection_size_type count;
    ar >> make_nvp("count", count);
    boost::serialization::item_version_type itemVersion(0);
    if (boost::archive::library_version_type(3) < ar.get_library_version())
        ar >> make_nvp("item_version", itemVersion);
    return count;
}

} // namespace Mivo
