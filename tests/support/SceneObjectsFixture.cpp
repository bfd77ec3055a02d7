// SceneObjectsFixture: the screen, its scene and the object makers.
#include "support/SceneObjectsFixture.h"

#include "game/core/BaseObjectTable.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

namespace Mivo {

void SceneObjectsFixture::SetUp()
{
    GameFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the set-up would go on over a game that failed to start.
    if (HasFatalFailure())
        return;
    for (int i = 0; i < BaseObjectTable::kSlotCount; ++i)
        ASSERT_EQ(BaseObjectTable::GetSlot(i), nullptr) << "slot " << i << " left over by an earlier test";
    ASSERT_TRUE(LoadResources(kManifest, kGroup));
    mScreen = std::make_shared<SceneCoreScreen>(&App());
    ASSERT_TRUE(mScreen->LoadSceneFile(kScene));
    Show(mScreen);
    // Sounds logged while the screen was being shown do not count towards the test.
    ClearSoundLog();
}

void SceneObjectsFixture::TearDown()
{
    // The fixture lets go of its screen before the base takes down the game the screen was made
    // with.
    mScreen.reset();
    GameFixture::TearDown();
}

MivoVector2 SceneObjectsFixture::ClipPosition(const std::string& name) const
{
    // The name is relative to "_root". A name without a clip yields (0, 0), so a misspelt one
    // shows up as an object at the origin, not as a failure.
    const std::shared_ptr<ClipBase> clip = GetScene()->GetClip("_root." + name);
    return clip ? clip->GetTranslationAbsolute() : MivoVector2(0.0f, 0.0f);
}

void SceneObjectsFixture::Place(BaseObject& object, const std::string& name)
{
    object.SetOwner(mScreen.get());
    object.EnsureButton(false);
    // The position comes from the screen's scene even when mSceneless is set, so objects made
    // without a scene still lie where the clip is.
    const MivoVector2 at = ClipPosition(name);
    object.SetPosition(at.x, at.y);
}

std::shared_ptr<ActiveObject> SceneObjectsFixture::MakeHotspot(const std::string& name, int width, int height)
{
    const std::shared_ptr<ActiveObject> object = ActiveObject::Create(name.c_str(), "_root", ObjectScene());
    Place(*object, name);
    object->SetSize(width, height, false);
    return object;
}

std::shared_ptr<Item> SceneObjectsFixture::MakeItem(const std::string& name, bool gem)
{
    // One base name gives the three picture ids: for a gem IMAGE_SOT_GEM, IMAGE_SOT_GEM_ICON and
    // IMAGE_SOT_GEM_PLACED.
    const std::string picture = gem ? "IMAGE_SOT_GEM" : "IMAGE_SOT_KEY";
    const std::shared_ptr<Item> item = Item::Create(name.c_str(), "_root", ObjectScene(), picture, picture + "_ICON",
                                                    picture + "_PLACED", "SND_SOT_PICK", "SND_SOT_DROP");
    Place(*item, name);
    return item;
}

std::shared_ptr<ItemSlot> SceneObjectsFixture::MakeSlot(const std::string& name)
{
    const std::shared_ptr<ItemSlot> slot = ItemSlot::Create(name.c_str(), "_root", ObjectScene());
    Place(*slot, name);
    slot->SetImage("IMAGE_SOT_LOCK", false);
    return slot;
}

std::shared_ptr<Inventory> SceneObjectsFixture::MakeInventory()
{
    const std::shared_ptr<Inventory> inventory = Inventory::Create();
    // This goes to the screen's scene directly, so mSceneless has no effect on the inventory.
    GetScene()->SetContent("_root.Inventory", inventory);
    inventory->SetPosition(ClipPosition("Inventory"));
    return inventory;
}

} // namespace Mivo
