// Class export keys: the names under which classes written through base pointers are recorded in archives.
// A class registers itself in its own .cpp, after including the archive headers it is saved with:
//     MIVO_CLASS_EXPORT(Mivo::TTransformTree, "Mivo::TTransformTree")
// or, when other files must see the key, MIVO_EXPORT_KEY(T, "Key") in its header and MIVO_EXPORT_IMPLEMENT(T)
// in its .cpp. Both forms register with boost.serialization and with the list below, which tests check.
#pragma once

#include <boost/serialization/export.hpp>

#include <string>
#include <vector>

namespace Mivo {

// Every key the game registers, in registration order.
const std::vector<std::string>& GetExportKeyTable();

// Keys registered by the classes linked into this program: table keys in table order, then any others
// in the order they registered.
std::vector<std::string> GetRegisteredExportKeys();
bool IsExportKeyRegistered(const std::string& key);

class ExportKeyRegistration {
public:
    explicit ExportKeyRegistration(const char* key);
};

} // namespace Mivo

#define MIVO_EXPORT_CAT_(a, b) a##b
#define MIVO_EXPORT_CAT(a, b) MIVO_EXPORT_CAT_(a, b)

#define MIVO_EXPORT_KEY(T, K) BOOST_CLASS_EXPORT_KEY2(T, K)

#define MIVO_EXPORT_IMPLEMENT(T)                                                                           \
    BOOST_CLASS_EXPORT_IMPLEMENT(T)                                                                        \
    namespace {                                                                                            \
    const ::Mivo::ExportKeyRegistration MIVO_EXPORT_CAT(sExportKeyRegistration, __COUNTER__)(              \
        ::boost::serialization::guid<T>());                                                                \
    }

#define MIVO_CLASS_EXPORT(T, K) \
    MIVO_EXPORT_KEY(T, K)       \
    MIVO_EXPORT_IMPLEMENT(T)
