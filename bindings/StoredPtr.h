// Stored pointers: every pointer read from a location save that may refer to the location or its menu is
// remembered, and once the state is read the surrogate copies the archive built are replaced by the live objects.
//
// A load of a location's state:
//     sStoredPtrScope scope;                                  // empty list now and on every exit
//     ... ar >> surrogateRaw; ar >> surrogateShared; ar >> surrogateMenu; read the state, using
//         LoadStoredPtr / LoadStoredSharedPtr / LoadStoredWeakPtr (bindings/StoredPtrLoad.h) for such pointers ...
//     ReplaceStoredSharedPtrs(surrogateMenu, liveMenu);
//     ReplaceStoredSharedPtrs(surrogateShared, liveShared);
//     ReplaceStoredRawPtrs(surrogateRaw, liveRaw);
//     ClearStoredPtrs();
//
// Holders compare most-derived addresses, so a field reached through any base of the surrogate matches; the live
// object must be of the surrogate's class.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace Mivo {

namespace detail {

template <class T>
const void* MostDerivedAddress(T* p) {
    if constexpr (std::is_polymorphic_v<T>)
        return p ? dynamic_cast<const void*>(p) : nullptr;
    else
        return p;
}

// When p points into the most-derived object at `object`, sets rebased to the same place inside newObject (null
// for no new object) and answers true.
template <class T>
bool RebaseIfInside(T* p, const void* object, void* newObject, T*& rebased) {
    const void* mostDerived = MostDerivedAddress(p);
    if (!mostDerived || mostDerived != object)
        return false;
    const std::ptrdiff_t offset = reinterpret_cast<const char*>(p) - static_cast<const char*>(mostDerived);
    rebased = newObject ? reinterpret_cast<T*>(static_cast<char*>(newObject) + offset) : nullptr;
    return true;
}

} // namespace detail

// A remembered pointer field. Both arguments of each operation address most-derived objects; the new shared
// pointer owns the new object. True when the field held the old object and now refers to the new one.
class sStoredPtrBase {
public:
    virtual bool ReplaceShared(const std::shared_ptr<void>& oldObject, const std::shared_ptr<void>& newObject) = 0;
    virtual bool ReplaceRaw(void* oldObject, void* newObject) = 0;

protected:
    ~sStoredPtrBase() = default; // owned through shared pointers made from the concrete holder
};

template <class T>
class sStoredSPtr final : public sStoredPtrBase {
public:
    explicit sStoredSPtr(std::shared_ptr<T>* field) : mField(field) {}

    bool ReplaceShared(const std::shared_ptr<void>& oldObject, const std::shared_ptr<void>& newObject) override {
        T* rebased = nullptr;
        if (!detail::RebaseIfInside(mField->get(), oldObject.get(), newObject.get(), rebased))
            return false;
        *mField = std::shared_ptr<T>(newObject, rebased);
        return true;
    }
    bool ReplaceRaw(void*, void*) override { return false; }

private:
    std::shared_ptr<T>* mField;
};

template <class T>
class sStoredPtr final : public sStoredPtrBase {
public:
    explicit sStoredPtr(T** field) : mField(field) {}

    bool ReplaceShared(const std::shared_ptr<void>&, const std::shared_ptr<void>&) override { return false; }
    bool ReplaceRaw(void* oldObject, void* newObject) override {
        return detail::RebaseIfInside(*mField, oldObject, newObject, *mField);
    }

private:
    T** mField;
};

template <class T>
class sStoredWPtr final : public sStoredPtrBase {
public:
    explicit sStoredWPtr(std::weak_ptr<T>* field) : mField(field) {}

    bool ReplaceShared(const std::shared_ptr<void>& oldObject, const std::shared_ptr<void>& newObject) override {
        // An expired or empty weak pointer designates nothing and matches nothing.
        T* rebased = nullptr;
        if (!detail::RebaseIfInside(mField->lock().get(), oldObject.get(), newObject.get(), rebased))
            return false;
        *mField = std::shared_ptr<T>(newObject, rebased);
        return true;
    }
    bool ReplaceRaw(void*, void*) override { return false; }

private:
    std::weak_ptr<T>* mField;
};

// The stored-pointer list, in registration order.
void RegisterStoredPtr(std::shared_ptr<sStoredPtrBase> holder);
size_t GetStoredPtrCount();
void ClearStoredPtrs();

// Offer the pair to every holder from the first; a holder that re-pointed its field leaves the list at once.
// Both take most-derived addresses; use the typed forms below.
void ReplaceStoredSharedPtrsAt(const std::shared_ptr<void>& oldObject, const std::shared_ptr<void>& newObject);
void ReplaceStoredRawPtrsAt(void* oldObject, void* newObject);

// Throws std::invalid_argument when the live object is not of the surrogate's class, since fields reached
// through a base would otherwise be re-pointed into the wrong place.
void CheckSameClass(const std::type_info& oldClass, const std::type_info& newClass);

template <class T>
const std::type_info& DynamicClassOf(T* p) {
    if constexpr (std::is_polymorphic_v<T>)
        return typeid(*p);
    else
        return typeid(T);
}

template <class O, class N>
void ReplaceStoredSharedPtrs(const std::shared_ptr<O>& oldObject, const std::shared_ptr<N>& newObject) {
    if (!oldObject)
        return;
    if (newObject)
        CheckSameClass(DynamicClassOf(oldObject.get()), DynamicClassOf(newObject.get()));
    const std::shared_ptr<void> oldAt(oldObject, const_cast<void*>(detail::MostDerivedAddress(oldObject.get())));
    const std::shared_ptr<void> newAt(newObject, const_cast<void*>(detail::MostDerivedAddress(newObject.get())));
    ReplaceStoredSharedPtrsAt(oldAt, newAt);
}

template <class O, class N>
void ReplaceStoredRawPtrs(O* oldObject, N* newObject) {
    if (!oldObject)
        return;
    if (newObject)
        CheckSameClass(DynamicClassOf(oldObject), DynamicClassOf(newObject));
    ReplaceStoredRawPtrsAt(const_cast<void*>(detail::MostDerivedAddress(oldObject)),
                           const_cast<void*>(detail::MostDerivedAddress(newObject)));
}

// Empties the list when made and when left, so holders of an interrupted load never write into objects that
// the failed load destroyed.
class sStoredPtrScope {
public:
    sStoredPtrScope() { ClearStoredPtrs(); }
    ~sStoredPtrScope() { ClearStoredPtrs(); }
    sStoredPtrScope(const sStoredPtrScope&) = delete;
    sStoredPtrScope& operator=(const sStoredPtrScope&) = delete;
};

} // namespace Mivo
