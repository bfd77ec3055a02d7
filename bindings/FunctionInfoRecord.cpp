// The argument encodings of bound values that do not depend on a class, and the head of a saved binding.
#include "bindings/FunctionInfoRecord.h"

#include <boost/serialization/string.hpp>

namespace Mivo {
namespace nsFunctionInfo {

void WriteBindingHead(boost::archive::binary_oarchive& ar, const std::string& name, int32_t kind, int32_t size) {
    ar << name;
    ar << kind;
    ar << size;
}

sKindAndSize ReadKindAndSize(boost::archive::binary_iarchive& ar) {
    sKindAndSize codes;
    ar >> codes.mKind;
    ar >> codes.mSize;
    return codes;
}

void sArgCodec<int>::Save(boost::archive::binary_oarchive& ar, int value) {
    const int32_t v = value;
    ar << v;
}

void sArgCodec<int>::Load(boost::archive::binary_iarchive& ar, int& value) {
    int32_t v = 0;
    ar >> v;
    value = v;
}

void sArgCodec<float>::Save(boost::archive::binary_oarchive& ar, float value) {
    ar << value;
}

void sArgCodec<float>::Load(boost::archive::binary_iarchive& ar, float& value) {
    ar >> value;
}

// One byte, 0 or 1; any other byte reads as true rather than as an invalid bool.
void sArgCodec<bool>::Save(boost::archive::binary_oarchive& ar, bool value) {
    const uint8_t v = value ? 1 : 0;
    ar << v;
}

void sArgCodec<bool>::Load(boost::archive::binary_iarchive& ar, bool& value) {
    uint8_t v = 0;
    ar >> v;
    value = v != 0;
}

void sArgCodec<std::string>::Save(boost::archive::binary_oarchive& ar, const std::string& value) {
    ar << value;
}

void sArgCodec<std::string>::Load(boost::archive::binary_iarchive& ar, std::string& value) {
    ar >> value;
}

} // namespace nsFunctionInfo
} // namespace Mivo
