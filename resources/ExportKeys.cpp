// The table of class export keys and the record of which of them the linked classes registered.
#include "resources/ExportKeys.h"

#include <algorithm>
#include <mutex>

namespace Mivo {

namespace {

// Gathers the keys that ExportKeyRegistration objects hand in while static objects are built, and
// answers questions about them against a fixed table. The two lists are independent: standing in
// the table registers nothing, and a registered key may be absent from the table. Registering and
// both queries hold the registry's mutex, while the table does not change once built and needs no
// lock. Keys are compared exactly, including case and namespace prefix.
struct Registry {
    std::mutex mMutex;
    // Holds no duplicates, since the constructor below searches before it adds.
    std::vector<std::string> mKeys; // in registration order
};

// Built on first use: registrations run during static initialisation in any file order.
Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

const std::vector<std::string>& GetExportKeyTable() {
    // Built on the first call and kept, so the returned reference stays good until static
    // destruction. The order here is the order GetRegisteredExportKeys answers in.
    static const std::vector<std::string> table = {
        "TMenuWidget",
        "ArchTrophy",
        "MayaTrophy",
        "TracesTrophy",
        "SlidersTrophy",
        "FishTrophy",
        "SpeedTrophy",
        "AMUTTrophy",
        "EMUTTrophy",
        "ELUTTrophy",
        "NoMistakeTrophy",
        "AAFATrophy",
        "HoUnderTimeTrophy",
        "AllHoUnderTimeTrophy",
        "TLocationA",
        "TLocationB",
        "TLocationD",
        "TLocationE",
        "TLocationF",
        "PatternHint",
        "TLocationG",
        "TLocationH",
        "TLocationI",
        "TLocationJ",
        "TLocationK",
        "TLocationL",
        "TClipVar",
        "Clip",
        "Mivo::TImageExRenderable",
        "Mivo::TRenderableString",
        "Mivo::TParticleControler",
        "Mivo::TParticleRenderable",
        "Mivo::TParticleUpdatable",
        "Mivo::TWidgetUpdatable",
        "Mivo::TWidgetControler",
        "Mivo::TRenderableParticleSystem",
        "Mivo::TRectRenderable",
        "Mivo::TFrameRenderable",
        "TCommand",
        "TCommandUpdateCounter",
        "TCommandWithStops",
        "Mivo::TTransform",
        "Mivo::TTransformTree",
        "TakeUseGamesBase::cPickHint",
        "TakeUseGamesBase::cClickHint",
        "TakeUseGamesBase::cUseHint",
        "TakeUseGamesBase::cLocationHint",
        "RequiredHint",
        "HintNeg",
        "And",
        "Or",
        "BaseObject",
        "BaseObject::BaseRenderDelegate",
        "LinePath",
        "CirclePath",
        "cBezierPath",
        "PathWalker",
        "Mivo::TFader",
        "Mivo::TFaderInf",
        "Mivo::TFaderSin",
        "TWaver",
        "TRotator",
        "TScaler",
        "ItemStringCondition",
        "ItemNameCondition",
        "ItemTypeCondition",
        "Inventory",
        "ItemSlot",
        "HiddenObjectsList",
        "MinigamePointer",
        "ActiveObject",
        "Item",
        "ObjectsContainer",
    };
    return table;
}

ExportKeyRegistration::ExportKeyRegistration(const char* key) {
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mMutex);
    // Searching and adding happen under one lock, so two threads cannot both add the same key. A
    // null key is ignored, and a repeated one keeps its first place.
    if (key != nullptr && std::find(registry.mKeys.begin(), registry.mKeys.end(), key) == registry.mKeys.end())
        registry.mKeys.push_back(key);
}

std::vector<std::string> GetRegisteredExportKeys() {
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mMutex);
    const std::vector<std::string>& table = GetExportKeyTable();
    // With a table of A, B, C and registrations X, C, A in that order, the result is A, C, X. It
    // is a copy, so the caller can read it after the lock is released.
    std::vector<std::string> result;
    for (const std::string& key : table)
        if (std::find(registry.mKeys.begin(), registry.mKeys.end(), key) != registry.mKeys.end())
            result.push_back(key);
    // Keys the table does not know are appended rather than dropped, so a comparison with the
    // table reveals them.
    for (const std::string& key : registry.mKeys)
        if (std::find(table.begin(), table.end(), key) == table.end())
            result.push_back(key);
    return result;
}

bool IsExportKeyRegistered(const std::string& key) {
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mMutex);
    // Asks the registry alone: a table key whose class is not linked in gives false.
    return std::find(registry.mKeys.begin(), registry.mKeys.end(), key) != registry.mKeys.end();
}

} // namespace Mivo
