// RecordingTakeUseOwner: a take-and-use scene as the scene loader sees it, for tests. It logs what the loader
// asks of it and of the items it makes, keeps the hidden-object definitions, and hands out a particle manager
// when the test gives it one.
#pragma once

#include "scene/ObjectDefs.h"
#include "scene/SceneOwner.h"
#include "scene/TakeUseOwner.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace test {

class RecordingTakeUseOwner : public ISceneOwner, public ITakeUseOwner {
public:
    class Item : public ISceneItem {
    public:
        Item(std::vector<std::string>& log, std::string name) : mLog(log), mName(std::move(name)) {}
        void SetEnabled(bool enabled) override
        {
            mLog.push_back("SetEnabled " + mName + (enabled ? " true" : " false"));
        }
        void SetHoverState(bool hoverable, int state) override
        {
            mLog.push_back("SetHoverState " + mName + (hoverable ? " true " : " false ") + std::to_string(state));
        }

        std::vector<std::string>& mLog;
        std::string mName;
    };

    std::shared_ptr<ISceneItem> CreateItemFromDef(const char* name, const char* type, const char* def,
                                                  const std::string& parentPath) override
    {
        mLog.push_back(std::string("CreateItemFromDef ") + name + " " + type + " " + def + " " + parentPath);
        if (std::string(def) == "Missing")
            return nullptr;
        return std::make_shared<Item>(mLog, name);
    }
    void AddHiddenObject(const ItemDef& def, const std::string& parentPath, const std::string& listName,
                         const std::string& inventoryNameId) override
    {
        mLog.push_back("AddHiddenObject " + std::string(def.mName) + " " + parentPath + " " + listName + " " +
                       inventoryNameId);
        mDefs.push_back(def);
        mDefNames.push_back(std::string(def.mName) + "/" + def.mType);
    }
    void PlaceObjectRecorded(const std::shared_ptr<ISceneItem>& object, bool recorded) override
    {
        const auto item = std::dynamic_pointer_cast<Item>(object);
        mLog.push_back("PlaceObjectRecorded " + (item ? item->mName : std::string("?")) +
                       (recorded ? " recorded" : ""));
    }

    std::shared_ptr<PYX::pyxParticleManager> GetParticleManager() const override { return mParticles; }

    std::vector<std::string> mLog;
    std::vector<ItemDef> mDefs;
    // The definitions' name and type, copied while their texts lived.
    std::vector<std::string> mDefNames;
    std::shared_ptr<PYX::pyxParticleManager> mParticles;
};

} // namespace test
} // namespace Mivo
