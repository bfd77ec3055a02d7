// The archives the scene graph is saved with: the binary archives of location saves, and nothing else.
// Include in .cpp files only.
#pragma once

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>

// Compiles a class's serialize member for both binary archives.
#define MIVO_SCENE_ARCHIVE_INSTANTIATE(T)                                                                     \
    template void T::serialize<boost::archive::binary_oarchive>(boost::archive::binary_oarchive&,            \
                                                                 const unsigned int);                         \
    template void T::serialize<boost::archive::binary_iarchive>(boost::archive::binary_iarchive&,            \
                                                                 const unsigned int);
