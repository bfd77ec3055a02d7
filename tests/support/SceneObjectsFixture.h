// SceneObjectsFixture: the game booted with a scene screen showing the test pack's "SceneObjectsTest" scene, and
// makers of its objects as a take-and-use scene makes them (owner set, button made, placed at their clip).
// Each test starts with an empty object table, and every object it made is gone after it.
#pragma once

#include "game/core/ActiveObject.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "support/GameFixture.h"
#include "support/SceneCoreScreen.h"

#include <memory>
#include <string>

namespace Mivo {

class SceneObjectsFixture : public GameFixture {
protected:
    static constexpr const char* kScene = "properties/SceneObjectsTest.xml";
    static constexpr const char* kManifest = "properties/test/SceneObjectsTest_res.xml";
    static constexpr const char* kGroup = "SceneObjectsTest";
    static constexpr const char* kHitImage = "IMAGE_SOT_HIT";

    void SetUp() override;
    void TearDown() override;

    std::shared_ptr<Scene> GetScene() const { return mScreen->GetOwnScene(); }

    // A hotspot on the clip of that name, its button sized and centred on the clip.
    std::shared_ptr<ActiveObject> MakeHotspot(const std::string& name, int width, int height);
    // The key (or, with gem, the gem) lying on the clip of that name.
    std::shared_ptr<Item> MakeItem(const std::string& name, bool gem = false);
    std::shared_ptr<ItemSlot> MakeSlot(const std::string& name);
    // A fresh inventory whose strip is the content of "_root.Inventory".
    std::shared_ptr<Inventory> MakeInventory();
    // Where a clip of the scene is.
    MivoVector2 ClipPosition(const std::string& name) const;

    std::shared_ptr<SceneCoreScreen> mScreen;
    // Set: the makers make objects outside the scene (no clip, and a save of them holds no scene).
    bool mSceneless = false;

private:
    std::shared_ptr<Scene> ObjectScene() const { return mSceneless ? nullptr : GetScene(); }
    void Place(BaseObject& object, const std::string& name);
};

} // namespace Mivo
