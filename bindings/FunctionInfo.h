// Named handler bindings: the registry of named functions and the saving and loading of bound handlers.
//
// Public API for the owners of saved handlers:
//   - Bind / Transient (bindings/BoundCall.h): make a handler; only Bind's calls of registered callees are saved.
//   - Registration, in the owner's .cpp (bindings/FunctionInfoRecord.h):
//         MIVO_REGISTER_HANDLER(TTransform, mTTransformSetTranslationAbsolute);  // "TTransform::mTTransform..."
//     and MIVO_HANDLER_ACCESS; inside the class when the handler is not public.
//   - In binary save and load bodies: nsFunctionInfo::SaveFunction(ar, mAction) / LoadFunction(ar, mAction);
//     SaveFunctionCopy and SaveFunctor save a copy.
//   - Pointers that may refer to the location or its menu: LoadStoredPtr / LoadStoredSharedPtr /
//     LoadStoredWeakPtr (bindings/StoredPtrLoad.h); the re-pointing pass and its scope guard in bindings/StoredPtr.h.
//   - A handler that must stay unsaved: nsFunctionInfo::Transient(callable). Anything else that no record recognises
//     prints "Saving boost::function failed - There is no function info" and saves as no function.
//
// Saved form of one handler: flag byte (1: no function; 0: a binding follows), then the registered name, the
// int32 kind (eBindKind), the int32 bound size, the object and the bound argument values.
#pragma once

#include "bindings/BoundCall.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace boost {
namespace archive {
class binary_oarchive;
class binary_iarchive;
} // namespace archive
} // namespace boost

namespace Mivo {
namespace nsFunctionInfo {

// The kind code saved after a binding's name.
enum eBindKind : int32_t {
    BindFree = 0,       // free function, arguments open
    BindFreeArgs = 1,   // free function, every argument bound
    BindRaw = 2,        // member on a raw object pointer, arguments open
    BindShared = 3,     // member on a shared object pointer, arguments open
    BindRawArgs = 4,    // member on a raw object pointer, every argument bound
    BindSharedArgs = 5, // member on a shared object pointer, every argument bound
};

// Bound sizes are numbers of the save format (the widths of the original 32-bit layout), never sizeof.
constexpr int32_t kBoundSizeRawPtr = 4;
constexpr int32_t kBoundSizeSharedPtr = 8;
constexpr int32_t kBoundSizeWeakPtr = 8;
constexpr int32_t kBoundSizeInt = 4;
constexpr int32_t kBoundSizeFloat = 4;
constexpr int32_t kBoundSizeBool = 1;
constexpr int32_t kBoundSizeString = 28;

constexpr const char* kSaveErrorText = "Saving boost::function failed - There is no function info\n";
constexpr const char* kLoadErrorFormat = "Loading boost::function failed - Can't find function info named '%s'\n";

// A saved name that no record carries. The rest of that binding cannot be skipped, so the load must stop.
class xUnknownFunctionName : public std::runtime_error {
public:
    explicit xUnknownFunctionName(const std::string& name);
    const std::string& GetName() const { return mName; }

private:
    std::string mName;
};

// The typed handle on the function being saved or loaded; records find its signature by dynamic_cast.
class sFunWrapper {
public:
    virtual ~sFunWrapper();
    virtual bool IsEmpty() const = 0;
    virtual bool IsTransient() const = 0;
    // The type of the stored call; typeid(void) when empty.
    virtual const std::type_info& GetTargetType() const = 0;
    virtual void Clear() = 0;
};

template <class Sig>
class sFunWrapperImpl final : public sFunWrapper {
public:
    explicit sFunWrapperImpl(std::function<Sig>* function) : mFunction(function) {}

    bool IsEmpty() const override { return !*mFunction; }
    bool IsTransient() const override { return mFunction->template target<sTransientCall<Sig>>() != nullptr; }
    const std::type_info& GetTargetType() const override { return mFunction->target_type(); }
    void Clear() override { *mFunction = nullptr; }

    std::function<Sig>* mFunction;
};

// One registered function: its name, and how to save and rebuild bindings of it. Records are static objects made
// by the registration macros; constructing one appends it to the registry, destroying it removes it.
class cFunctionInfoBase {
public:
    virtual ~cFunctionInfoBase();
    cFunctionInfoBase(const cFunctionInfoBase&) = delete;
    cFunctionInfoBase& operator=(const cFunctionInfoBase&) = delete;

    // Writes name, kind, bound size, object and arguments of f's binding. Throws the int 0 when handed a
    // no-argument function for a callee with a reference parameter.
    virtual bool Save(boost::archive::binary_oarchive& ar, const sFunWrapper& f) const = 0;
    // Reads kind, bound size, object and arguments into f; false (f unchanged) for a kind it does not take.
    // Throws the int 0 like Save.
    virtual bool Load(boost::archive::binary_iarchive& ar, sFunWrapper& f) const = 0;
    // The kind this record would save f with, or -1 when f does not hold a binding of its callee in one of its
    // forms. Only the first form whose call type is f's decides.
    virtual int GetTargetKind(const sFunWrapper& f) const = 0;

    bool IsTargetOf(const sFunWrapper& f) const { return GetTargetKind(f) >= 0; }
    const std::string& GetName() const { return mName; }

    // The first registered record that recognises f's binding, or null.
    static const cFunctionInfoBase* FindByTarget(const sFunWrapper& f);
    // The first registered record of exactly this name, or null.
    static const cFunctionInfoBase* FindByName(const std::string& name);
    // Every live record, in registration order.
    static std::vector<const cFunctionInfoBase*> GetRegistered();

protected:
    explicit cFunctionInfoBase(const char* name);

    std::string mName;
};

// The registration macros (bindings/FunctionInfoRecord.h) define their records as members of specialisations of
// this template; a class whose registered handlers are not public befriends it with MIVO_HANDLER_ACCESS.
template <class Tag>
struct sRegistration;

// printf to standard output.
void ReportError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The untyped halves of SaveFunction and LoadFunction.
bool SaveFunctionRecord(boost::archive::binary_oarchive& ar, const sFunWrapper& f);
bool LoadFunctionRecord(boost::archive::binary_iarchive& ar, sFunWrapper& f);

// Writes f: flag 1 when it is empty, transient, or not a binding that a record recognises (the last with the save
// message on standard output); otherwise flag 0 and the record's fields. True when the record wrote everything.
template <class Sig>
bool SaveFunction(boost::archive::binary_oarchive& ar, const std::function<Sig>& f) {
    const sFunWrapperImpl<Sig> wrapper(const_cast<std::function<Sig>*>(&f));
    return SaveFunctionRecord(ar, wrapper);
}

// Reads one saved function into f: a non-zero flag empties it; a name that no record carries prints the load
// message, empties the stored-pointer list and throws xUnknownFunctionName. False when the record refused the
// kind it read (f unchanged).
template <class Sig>
bool LoadFunction(boost::archive::binary_iarchive& ar, std::function<Sig>& f) {
    sFunWrapperImpl<Sig> wrapper(&f);
    return LoadFunctionRecord(ar, wrapper);
}

template <class Sig>
bool SaveFunctionCopy(boost::archive::binary_oarchive& ar, std::function<Sig> f) {
    return SaveFunction(ar, f);
}

template <class Sig>
bool SaveFunctor(boost::archive::binary_oarchive& ar, std::function<Sig> f) {
    return SaveFunctionCopy(ar, f);
}

} // namespace nsFunctionInfo
} // namespace Mivo

// Inside a class body: lets the registrations in the class's .cpp name its non-public handlers.
#define MIVO_HANDLER_ACCESS                                                                                   \
    template <class>                                                                                          \
    friend struct ::Mivo::nsFunctionInfo::sRegistration
