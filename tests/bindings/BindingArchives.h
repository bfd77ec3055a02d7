// Small helpers of the binding tests: archives over strings without the library's header.
#pragma once

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>

#include <functional>
#include <sstream>
#include <string>

namespace Mivo {

inline std::string WriteArchive(const std::function<void(boost::archive::binary_oarchive&)>& write) {
    std::ostringstream out(std::ios::binary);
    {
        boost::archive::binary_oarchive ar(out, boost::archive::no_header);
        write(ar);
    }
    return out.str();
}

// Reads the bytes; true when the reader consumed all of them.
inline bool ReadArchive(const std::string& bytes, const std::function<void(boost::archive::binary_iarchive&)>& read) {
    std::istringstream in(bytes, std::ios::binary);
    boost::archive::binary_iarchive ar(in, boost::archive::no_header);
    read(ar);
    return in.peek() == std::char_traits<char>::eof();
}

} // namespace Mivo
