// The registry of named functions and the untyped halves of saving and loading a bound handler.
#include "bindings/FunctionInfo.h"

#include "bindings/StoredPtr.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/string.hpp>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace Mivo {
namespace nsFunctionInfo {

namespace {

// Made by the first registration during static initialisation; it is destroyed after every static record,
// since it was complete before any of them.
std::vector<cFunctionInfoBase*>& GetRegistry() {
    static std::vector<cFunctionInfoBase*> registry;
    return registry;
}

} // namespace

xUnknownFunctionName::xUnknownFunctionName(const std::string& name)
    : std::runtime_error("no function info named '" + name + "'"), mName(name) {}

sFunWrapper::~sFunWrapper() = default;

cFunctionInfoBase::cFunctionInfoBase(const char* name) : mName(name) {
    GetRegistry().push_back(this);
}

cFunctionInfoBase::~cFunctionInfoBase() {
    std::vector<cFunctionInfoBase*>& registry = GetRegistry();
    const auto it = std::find(registry.begin(), registry.end(), this);
    if (it != registry.end())
        registry.erase(it);
}

const cFunctionInfoBase* cFunctionInfoBase::FindByTarget(const sFunWrapper& f) {
    if (f.IsEmpty())
        return nullptr;
    for (const cFunctionInfoBase* record : GetRegistry())
        if (record->IsTargetOf(f))
            return record;
    return nullptr;
}

const cFunctionInfoBase* cFunctionInfoBase::FindByName(const std::string& name) {
    for (const cFunctionInfoBase* record : GetRegistry())
        if (record->mName == name)
            return record;
    return nullptr;
}

std::vector<const cFunctionInfoBase*> cFunctionInfoBase::GetRegistered() {
    const std::vector<cFunctionInfoBase*>& registry = GetRegistry();
    return std::vector<const cFunctionInfoBase*>(registry.begin(), registry.end());
}

void ReportError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fflush(stdout);
}

bool SaveFunctionRecord(boost::archive::binary_oarchive& ar, const sFunWrapper& f) {
    // Record and form are settled before the flag, so a binding that no record takes is never a bare 0.
    const cFunctionInfoBase* record = nullptr;
    if (!f.IsEmpty() && !f.IsTransient()) {
        record = cFunctionInfoBase::FindByTarget(f);
        if (!record)
            ReportError("%s", kSaveErrorText);
    }
    const uint8_t flag = record ? 0 : 1;
    ar << flag;
    if (!record)
        return true;
    return record->Save(ar, f);
}

bool LoadFunctionRecord(boost::archive::binary_iarchive& ar, sFunWrapper& f) {
    uint8_t flag = 1;
    ar >> flag;
    if (flag != 0) {
        f.Clear();
        return true;
    }
    std::string name;
    ar >> name;
    const cFunctionInfoBase* record = cFunctionInfoBase::FindByName(name);
    if (!record) {
        ReportError(kLoadErrorFormat, name.c_str());
        // The binding's fields cannot be skipped: stop the load, and let no holder of it outlive it.
        ClearStoredPtrs();
        throw xUnknownFunctionName(name);
    }
    return record->Load(ar, f);
}

} // namespace nsFunctionInfo
} // namespace Mivo
