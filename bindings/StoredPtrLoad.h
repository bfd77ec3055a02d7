// The loaders of stored pointers: read a pointer field from a binary archive, then remember the field so the
// end of the location load can re-point it from a surrogate to the live object (bindings/StoredPtr.h).
// Include this only in .cpp files that read such fields: it brings in the archive's pointer serialization.
#pragma once

#include "bindings/StoredPtr.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/weak_ptr.hpp>

namespace Mivo {

// A holder is registered whatever was read, an empty pointer included. When the read throws, nothing is
// registered for this field.
template <class T>
void LoadStoredSharedPtr(boost::archive::binary_iarchive& ar, std::shared_ptr<T>& field) {
    ar >> field;
    RegisterStoredPtr(std::make_shared<sStoredSPtr<T>>(&field));
}

template <class T>
void LoadStoredPtr(boost::archive::binary_iarchive& ar, T*& field) {
    ar >> field;
    RegisterStoredPtr(std::make_shared<sStoredPtr<T>>(&field));
}

template <class T>
void LoadStoredWeakPtr(boost::archive::binary_iarchive& ar, std::weak_ptr<T>& field) {
    ar >> field;
    RegisterStoredPtr(std::make_shared<sStoredWPtr<T>>(&field));
}

} // namespace Mivo
