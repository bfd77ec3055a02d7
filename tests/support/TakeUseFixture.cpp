// TakeUseFixture: the location's start and the helpers that carry and use items.
#include "support/TakeUseFixture.h"

#include "app/BaseObjectTable.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

namespace Mivo {

void TestLocationFixture::SetUp()
{
    GameFixture::SetUp();
    if (HasFatalFailure())
        return;
    TakeUseGamesBase::ResetGlimmer();
    ASSERT_TRUE(LoadResources(TTestLocation::kManifest, TTestLocation::kGroup));
    ASSERT_TRUE(LoadResources(TTestLocation::kHOManifest, TTestLocation::kHOGroup));
}

Item* TestLocationFixture::FindItem(const std::string& name) const
{
    return dynamic_cast<Item*>(BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, name)));
}

void TakeUseFixture::SetUp()
{
    TestLocationFixture::SetUp();
    if (HasFatalFailure())
        return;
    mSpawner = std::make_shared<PointsMenuSpawner>();
    mScope.emplace(mSpawner);
}

void TakeUseFixture::TearDown()
{
    mLocation.reset();
    mScope.reset();
    GameFixture::TearDown();
}

void TakeUseFixture::StartLocation(std::shared_ptr<TTestLocation> location)
{
    mLocation = location ? std::move(location) : std::make_shared<TTestLocation>(&App());
    Show(mLocation);
    Step();
    mLocation->ButtonDepress(10001);
    Step();
    Step();
    ClearSoundLog();
}

void TakeUseFixture::Carry(const std::string& name)
{
    Item* item = FindItem(name);
    ASSERT_NE(item, nullptr) << name;
    // One lying in the scene would fly into the inventory with the strip on.
    const bool lying = !item->GetContainer();
    const bool active = mLocation->GetInventory()->IsActive();
    if (lying)
        mLocation->GetInventory()->mSetActive(false);
    ASSERT_TRUE(mLocation->TakeItem(item));
    if (lying)
        mLocation->GetInventory()->mSetActive(active);
    ASSERT_TRUE(mLocation->GetCarried());
}

bool TakeUseFixture::UseAt(float x, float y)
{
    mLocation->GetCarried()->MoveTo(x, y);
    return mLocation->UseCarriedItem();
}

MivoVector2 TakeUseFixture::ClipPosition(TakeUseGamesBase::sSubGame& subGame, const std::string& name) const
{
    const std::shared_ptr<ClipBase> clip = subGame.mScene->GetClip("_root." + name);
    return clip ? clip->GetTranslationAbsolute() : MivoVector2(-1.0f, -1.0f);
}

} // namespace Mivo
