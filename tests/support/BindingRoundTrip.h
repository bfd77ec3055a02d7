// RoundTripBinding: a named handler bound to an object, written after that object as a location save
// writes them, read back and handed over with the restored object; and the head the binding was saved with.
#pragma once

#include "bindings/FunctionInfo.h"
#include "bindings/StoredPtr.h"
#include "support/OutputCapture.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace Mivo {

// The saved head of a binding: flag byte, registered name, form code, size code.
struct SavedBindingHead {
    uint8_t mFlag = 0xEE;
    std::string mName;
    int32_t mKind = -1;
    int32_t mSize = -1;
};

// The save fails the test when it reports an unregistered handler. use(restored binding, restored object)
// runs while the archive is still open.
template <class Sig, class T, class Use>
SavedBindingHead RoundTripBinding(const std::function<Sig>& binding, const std::shared_ptr<T>& object, Use use)
{
    std::ostringstream out(std::ios::binary);
    std::streampos bindingStart;
    SaveWithoutUnregisteredHandlers([&] {
        boost::archive::binary_oarchive ar(out, boost::archive::no_header);
        ar << object;
        out.flush();
        bindingStart = out.tellp();
        EXPECT_TRUE(nsFunctionInfo::SaveFunction(ar, binding));
    });
    const std::string bytes = out.str();

    SavedBindingHead head;
    {
        std::istringstream in(bytes.substr(static_cast<size_t>(bindingStart)), std::ios::binary);
        boost::archive::binary_iarchive ar(in, boost::archive::no_header);
        ar >> head.mFlag >> head.mName >> head.mKind >> head.mSize;
    }

    sStoredPtrScope scope;
    std::istringstream in(bytes, std::ios::binary);
    boost::archive::binary_iarchive ar(in, boost::archive::no_header);
    std::shared_ptr<T> restored;
    ar >> restored;
    std::function<Sig> loaded;
    EXPECT_TRUE(nsFunctionInfo::LoadFunction(ar, loaded));
    use(loaded, restored);
    return head;
}

} // namespace Mivo
