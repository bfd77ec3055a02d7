// LocationFactory: the per-name creators of the locations, one per row, each registered by its location's own
// file. The main menu's play and a location's hand-over to the next one build a location only through these.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class GamesBase;
class MivoAppBase;

class LocationFactory {
public:
    using Creator = std::function<std::shared_ptr<GamesBase>(MivoAppBase*)>;

    // A later registration of a name replaces the earlier one.
    static void Register(const std::string& className, const Creator& creator);
    // A new scene of the class, empty when no creator has the exact name.
    static std::shared_ptr<GamesBase> Create(const std::string& className, MivoAppBase* app);
    static bool IsRegistered(const std::string& className);
    // The creator registered under the exact name; empty when none is.
    static Creator Find(const std::string& className);
    static std::vector<std::string> GetRegisteredNames();
};

// Registers a creator from a static object of the location's own file.
struct LocationRegistrar {
    LocationRegistrar(const char* className, const LocationFactory::Creator& creator)
    {
        LocationFactory::Register(className, creator);
    }
};

} // namespace Mivo
