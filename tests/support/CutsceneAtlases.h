// The cutscenes' atlases placed, as the screens that launch a cutscene place them before it loads: a cutscene
// read outside its screen finds its pictures on their pages rather than looking for files they do not have.
#pragma once

#include "base/PakInterface.h"
#include "resources/ResourceManager.h"

#include <string>
#include <vector>

namespace Mivo {

// Every atlas of the mounted archives whose name is a cutscene's or the credits'; the ones that did not load.
inline std::vector<std::string> LoadCutsceneAtlases()
{
    std::vector<std::string> failed;
    ResourceManager* resources = GetGlobalResourceManager();
    PakInterface* paks = GetPakInterface();
    if (resources == nullptr || paks == nullptr)
        return {"(no resources or archives)"};
    // The archives keep their names in capitals.
    const std::string folder = PakInterface::NormalizePath("properties\\atlases\\");
    for (const PakCollection& collection : paks->GetCollections())
        for (const PakRecord& record : collection.mEntries) {
            const std::string name = PakInterface::NormalizePath(record.mName);
            if (name.rfind(folder, 0) != 0 || name.size() < 4 || name.compare(name.size() - 4, 4, ".XML") != 0)
                continue;
            const std::string file = name.substr(folder.size());
            if (file.rfind("CUTSCENE", 0) != 0 && file.rfind("CREDITS", 0) != 0)
                continue;
            if (!resources->LoadAtlasFile(record.mName.c_str()))
                failed.push_back(record.mName);
        }
    return failed;
}

} // namespace Mivo
