// LocationFactory: the creators by exact class name.
#include "game/frontend/LocationFactory.h"

#include "game/core/GamesBase.h"

#include <map>

namespace Mivo {

namespace {

// Keeps one creator per location class name in a map that Register fills and the lookups read. The
// map is a function-local static, built on first use, so a LocationRegistrar that runs during
// static initialisation in another file finds it ready.
std::map<std::string, LocationFactory::Creator>& Creators()
{
    static std::map<std::string, LocationFactory::Creator> creators;
    return creators;
}

} // namespace

void LocationFactory::Register(const std::string& className, const Creator& creator)
{
    Creators()[className] = creator;
}

std::shared_ptr<GamesBase> LocationFactory::Create(const std::string& className, MivoAppBase* app)
{
    const auto found = Creators().find(className);
    // An empty creator counts as none here, since calling an empty std::function would throw.
    if (found == Creators().end() || !found->second)
        return nullptr;
    return found->second(app);
}

LocationFactory::Creator LocationFactory::Find(const std::string& className)
{
    const auto found = Creators().find(className);
    return found == Creators().end() ? Creator() : found->second;
}

bool LocationFactory::IsRegistered(const std::string& className) { return Creators().count(className) != 0; }

// The map's ordering returns the names sorted, not in registration order.
std::vector<std::string> LocationFactory::GetRegisteredNames()
{
    std::vector<std::string> names;
    for (const auto& entry : Creators())
        names.push_back(entry.first);
    return names;
}

} // namespace Mivo
