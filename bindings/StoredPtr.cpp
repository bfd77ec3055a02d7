// The stored-pointer list and its re-pointing walks.
#include "bindings/StoredPtr.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace Mivo {

namespace {

using StoredPtrList = std::vector<std::shared_ptr<sStoredPtrBase>>;

// The list is built on first use, so a call made during another file's static initialisation still
// finds it constructed.
StoredPtrList& GetList() {
    static StoredPtrList list;
    return list;
}

// A holder that re-pointed its field leaves at once; the next one takes its index.
template <class Offer>
void WalkAndErase(Offer offer) {
    StoredPtrList& list = GetList();
    size_t i = 0;
    while (i < list.size()) {
        // The offer must not clear the list, since the erase reuses the same index afterwards.
        // Holders that decline stay, in order, for later walks.
        if (offer(*list[i]))
            list.erase(list.begin() + i);
        else
            ++i;
    }
}

} // namespace

// Duplicates are not filtered: a holder registered twice is counted twice.
void RegisterStoredPtr(std::shared_ptr<sStoredPtrBase> holder) {
    GetList().push_back(std::move(holder));
}

size_t GetStoredPtrCount() {
    return GetList().size();
}

// Drops the list's references without re-pointing any field.
void ClearStoredPtrs() {
    GetList().clear();
}

void ReplaceStoredSharedPtrsAt(const std::shared_ptr<void>& oldObject, const std::shared_ptr<void>& newObject) {
    WalkAndErase([&](sStoredPtrBase& holder) { return holder.ReplaceShared(oldObject, newObject); });
}

void ReplaceStoredRawPtrsAt(void* oldObject, void* newObject) {
    WalkAndErase([&](sStoredPtrBase& holder) { return holder.ReplaceRaw(oldObject, newObject); });
}

// The match is exact: a class derived from the old one also throws.
void CheckSameClass(const std::type_info& oldClass, const std::type_info& newClass) {
    if (oldClass != newClass)
        throw std::invalid_argument(std::string("stored pointers: cannot replace a ") + oldClass.name() +
                                    " by a " + newClass.name());
}

} // namespace Mivo
