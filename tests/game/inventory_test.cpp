// The inventory in the running game: the flight of put items, cells and stacks, the thirteenth name, locking,
// items in flight, clearing, switching the strip off, and the hover sound.
#include "support/SceneObjectsFixture.h"

#include "widgets/ButtonEx.h"

#include <cmath>
#include <vector>

namespace Mivo {
namespace {

// Drives an inventory strip of twelve cells through puts, stores, takes and removals, and checks
// where the items end up. StoreItem lands an item in its cell directly, while PutItem reserves a
// cell by name and adds the item to the floating list, from which LayoutItems moves it step by
// step until it lands. A successful call empties the caller's pointer, so the tests keep a second
// pointer to look at the item afterwards.
class InventoryTest : public SceneObjectsFixture {
protected:
    void SetUp() override
    {
        SceneObjectsFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that call; without this check the
        // inventory would be built on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        mInventory = MakeInventory();
    }
    void TearDown() override
    {
        mInventory.reset();
        SceneObjectsFixture::TearDown();
    }
    // An item of that name lying at (x, y).
    std::shared_ptr<Item> ItemAt(const std::string& name, float x, float y)
    {
        std::shared_ptr<Item> item = MakeItem(name);
        item->SetPosition(x, y);
        return item;
    }
    std::shared_ptr<Item> Stored(const std::string& name)
    {
        std::shared_ptr<Item> item = MakeItem(name);
        // StoreItem empties the pointer it is given, so this copy is what the helper returns.
        const std::shared_ptr<Item> kept = item;
        EXPECT_TRUE(mInventory->StoreItem(item));
        EXPECT_FALSE(item) << "the caller's pointer is emptied";
        return kept;
    }
    float DistanceToCell(const Item& item, int cell) const
    {
        const MivoVector2 p = item.GetPosition();
        const MivoVector2 c = mInventory->GetCellCentre(cell);
        return std::hypot(c.x - p.x, c.y - p.y);
    }
    const Inventory::sGroup& Cell(int i) const { return mInventory->GetGroups().at(static_cast<size_t>(i)); }

    std::shared_ptr<Inventory> mInventory;
};

TEST_F(InventoryTest, AFlyingItemMovesTwentyPixelsAFrameThenSlowsDownAndLands)
{
    EXPECT_EQ(mInventory->GetPosition().x, 100.0f) << "the strip follows its clip";
    std::shared_ptr<Item> key = ItemAt("Key", 700.0f, 300.0f);
    const std::shared_ptr<Item> kept = key;
    ASSERT_TRUE(mInventory->PutItem(key));
    EXPECT_FALSE(key);
    EXPECT_EQ(kept->GetState(), Item::StateInInventory);
    EXPECT_FALSE(kept->IsShown()) << "an item in flight catches no clicks";
    EXPECT_EQ(Cell(0).mName, "Key") << "the cell is reserved at once";
    EXPECT_TRUE(Cell(0).mItems.empty());

    struct Step {
        float mFrom;
        float mMoved;
    };
    // The moves fit a fifth of the distance held between 1 and 20 pixels: 150 / 5 = 30 is cut to
    // 20, 50 / 5 gives 10, 20 / 5 gives 4, and 3 / 5 is raised to 1.
    for (const Step& step : {Step{400.0f, 20.0f}, Step{150.0f, 20.0f}, Step{50.0f, 10.0f}, Step{20.0f, 4.0f},
                             Step{3.0f, 1.0f}}) {
        const MivoVector2 c = mInventory->GetCellCentre(0);
        // The offset (0.6, -0.8) has length 1, so the item starts exactly mFrom pixels from the
        // centre: 50 gives (30, -40).
        kept->MoveTo(c.x + step.mFrom * 0.6f, c.y - step.mFrom * 0.8f);
        mInventory->LayoutItems(0.02f);
        EXPECT_NEAR(DistanceToCell(*kept, 0), step.mFrom - step.mMoved, 0.01f) << "from " << step.mFrom;
        ASSERT_EQ(mInventory->GetFloating().size(), 1u);
    }
    // Closer than a step: it lands.
    const MivoVector2 c = mInventory->GetCellCentre(0);
    // Half a pixel is less than the smallest step of 1, so this update puts the item on the centre
    // and moves it from the floating list into the cell.
    kept->MoveTo(c.x + 0.5f, c.y);
    mInventory->LayoutItems(0.02f);
    EXPECT_TRUE(mInventory->GetFloating().empty());
    ASSERT_EQ(Cell(0).mItems.size(), 1u);
    EXPECT_EQ(kept->GetPosition().x, c.x);
    EXPECT_TRUE(kept->IsShown());
    EXPECT_EQ(kept->GetContainer(), mInventory);
}

TEST_F(InventoryTest, DropsGoToTheCellUnderThemOnlyWhenItHoldsTheirNameOrNothing)
{
    const std::shared_ptr<Item> first = Stored("Key");
    EXPECT_EQ(Cell(0).mName, "Key");
    struct Case {
        const char* mName;
        float mX, mY;
        int mCell;
    };
    // Cell i spans 100 + 60 i .. 100 + 60 (i + 1) and 690 .. 738.
    const Case cases[] = {
        {"Gem", 100.0f + 60 * 4 + 30, 700.0f, 4},  // a free cell under it
        {"Gem", 100.0f + 60 * 0 + 30, 700.0f, 4},  // the key's cell: to its own name's cell
        {"Ring", 100.0f + 60 * 0 + 30, 700.0f, 1}, // the key's cell: to the first free one
        {"Coin", 99.0f, 700.0f, 2},                // left of the strip
        {"Cup", 100.0f + 60 * 7 + 30, 738.0f, 3},  // 48 below its top
        {"Key", 100.0f + 60 * 9 + 30, 700.0f, 9},  // a free cell, though the name has one
    };
    // The cases build on each other, since a put reserves its cell at once: Gem's second drop
    // finds cell 4 from the first, Ring then takes cell 1, which leaves 2 for Coin and 3 for Cup.
    // Reordering the table changes the expected cells.
    for (const Case& c : cases) {
        std::shared_ptr<Item> item = ItemAt(c.mName, c.mX, c.mY);
        ASSERT_TRUE(mInventory->PutItem(item)) << c.mName;
        EXPECT_EQ(mInventory->GetFloating().back().mGroup, c.mCell) << c.mName << " at " << c.mX << ", " << c.mY;
    }
}

TEST_F(InventoryTest, StacksCountOnlyTheFirstItemAndTheThirteenthNameSharesTheLastCell)
{
    const std::shared_ptr<Item> a = Stored("Key");
    const std::shared_ptr<Item> b = Stored("Key");
    EXPECT_EQ(Cell(0).mItems.size(), 2u);
    EXPECT_TRUE(a->IsActive());
    EXPECT_FALSE(b->IsActive()) << "only the first of a stack reacts";

    std::vector<std::shared_ptr<Item>> others;
    // Key holds cell 0, so these eleven names fill cells 1 to 11 and leave no free one for the
    // next name.
    for (int i = 1; i < 12; ++i)
        others.push_back(Stored("Thing" + std::to_string(i)));
    EXPECT_EQ(Cell(11).mName, "Thing11");
    const std::shared_ptr<Item> thirteenth = Stored("Thirteenth");
    EXPECT_EQ(Cell(11).mName, "Thirteenth") << "the cell keeps the newest name";
    EXPECT_EQ(Cell(11).mItems.size(), 2u);
    // It lies behind Thing11 in the cell, so the stack rule applies although the names differ.
    EXPECT_FALSE(thirteenth->IsActive());

    // Taking the first enables the second; taking the last frees the cell.
    const std::shared_ptr<Item> taken = mInventory->TakeItem(a->GetIndex());
    EXPECT_EQ(taken, a);
    EXPECT_EQ(a->GetState(), Item::StateCarried);
    EXPECT_FALSE(a->GetContainer());
    EXPECT_TRUE(b->IsActive());
    EXPECT_EQ(mInventory->TakeItem(b->GetIndex()), b);
    EXPECT_EQ(Cell(0).mName, "");
    EXPECT_TRUE(Cell(0).mItems.empty());
}

TEST_F(InventoryTest, LockedOrOffItRefusesPutAndTakeButRemoves)
{
    const std::shared_ptr<Item> key = Stored("Key");
    std::shared_ptr<Item> gem = ItemAt("Gem", 500.0f, 300.0f);
    // The first pass tests the lock alone. The second unlocks the strip and switches it off, so
    // the refusal comes from the inactive state.
    for (bool locked : {true, false}) {
        mInventory->SetLocked(locked);
        if (!locked)
            mInventory->mSetActive(false);
        EXPECT_FALSE(mInventory->PutItem(gem)) << locked;
        EXPECT_FALSE(mInventory->StoreItem(gem)) << locked;
        EXPECT_TRUE(gem) << "a refused item stays with the caller";
        EXPECT_FALSE(mInventory->TakeItem(key->GetIndex())) << locked;
    }
    EXPECT_FALSE(key->IsActive()) << "switched off with the strip";
    mInventory->mSetActive(true);
    EXPECT_TRUE(key->IsActive());
    mInventory->SetLocked(true);
    // Removing ignores the lock that stops a take; the second try below fails because the index is
    // no longer there.
    EXPECT_TRUE(mInventory->RemoveItem(key->GetIndex()));
    EXPECT_FALSE(mInventory->HasItem(key->GetIndex()));
    EXPECT_FALSE(key->GetContainer());
    EXPECT_FALSE(mInventory->RemoveItem(key->GetIndex()));

    // An item already in the inventory's state is not put again.
    mInventory->SetLocked(false);
    // The strip is active and unlocked again and the key has no container, so the state alone
    // causes the refusal.
    key->ChangeState(Item::StateInInventory);
    std::shared_ptr<Item> again = key;
    EXPECT_FALSE(mInventory->PutItem(again));
}

TEST_F(InventoryTest, AnItemInFlightIsFoundAndRemovedButNotTaken)
{
    std::shared_ptr<Item> key = ItemAt("Key", 700.0f, 300.0f);
    const std::shared_ptr<Item> kept = key;
    ASSERT_TRUE(mInventory->PutItem(key));
    EXPECT_TRUE(mInventory->HasItem(kept->GetIndex()));
    // HasItem and RemoveItem cover the floating list as well as the cells, but TakeItem returns
    // null until the item has landed. A true HasItem is thus no promise that a take works.
    EXPECT_FALSE(mInventory->TakeItem(kept->GetIndex()));
    EXPECT_TRUE(mInventory->RemoveItem(kept->GetIndex()));
    EXPECT_TRUE(mInventory->GetFloating().empty());
    EXPECT_FALSE(kept->GetContainer());
    EXPECT_FALSE(mInventory->HasItem(kept->GetIndex()));
}

TEST_F(InventoryTest, ClearUnlinksEveryItemAndKeepsTheCellNames)
{
    const std::shared_ptr<Item> key = Stored("Key");
    const std::shared_ptr<Item> gem = Stored("Gem");
    std::shared_ptr<Item> flying = ItemAt("Ring", 700.0f, 300.0f);
    const std::shared_ptr<Item> ring = flying;
    ASSERT_TRUE(mInventory->PutItem(flying));
    mInventory->Clear();
    for (const std::shared_ptr<Item>& item : {key, gem, ring})
        EXPECT_FALSE(item->GetContainer()) << item->GetName();
    EXPECT_TRUE(mInventory->GetFloating().empty());
    EXPECT_EQ(Cell(0).mName, "Key");
    EXPECT_EQ(Cell(1).mName, "Gem");
    // Ring never landed, yet the name reserved by its put stays as well.
    EXPECT_EQ(Cell(2).mName, "Ring");
    EXPECT_TRUE(Cell(0).mItems.empty());
}

TEST_F(InventoryTest, TheStripsHitAreaAndTheHoverSound)
{
    struct Case {
        float mX, mY;
        bool mOver;
    };
    // The area includes its edges: x from 100 to 820, which is 100 + 12 * 60, and y from 690 to
    // 754. It reaches lower than the drop zone of the cells, where 738 is already outside.
    for (const Case& c : {Case{100, 690, true}, Case{820, 754, true}, Case{821, 700, false}, Case{99, 700, false},
                          Case{400, 755, false}})
        EXPECT_EQ(mInventory->IsPointOver(MivoVector2(c.mX, c.mY)), c.mOver) << c.mX << ", " << c.mY;

    const std::shared_ptr<Item> key = Stored("Key");
    ClearSoundLog();
    key->OnMouseEnter();
    EXPECT_EQ(SoundLog(), (std::vector<std::string>{"play SND_COMMON_GUI_OVER"}));
    key->OnMouseLeave();
    key->SetHidden(true);
    key->OnMouseEnter();
    // The one entry is the first hover; neither leaving nor entering while hidden has added
    // another.
    EXPECT_EQ(SoundLog().size(), 1u) << "a hidden item is silent";
}

} // namespace
} // namespace Mivo
