// SavePointer and LoadPointer: one object written through a shared pointer into a binary archive of its
// own, and read back, as saved-form tests round-trip objects.
#pragma once

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <memory>
#include <sstream>
#include <string>

namespace Mivo {

template <class T>
std::string SavePointer(const std::shared_ptr<T>& object)
{
    std::ostringstream out(std::ios::binary);
    {
        boost::archive::binary_oarchive ar(out);
        ar << object;
    }
    return out.str();
}

template <class T>
std::shared_ptr<T> LoadPointer(const std::string& bytes)
{
    std::istringstream in(bytes, std::ios::binary);
    boost::archive::binary_iarchive ar(in);
    std::shared_ptr<T> object;
    ar >> object;
    return object;
}

} // namespace Mivo
