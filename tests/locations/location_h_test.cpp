// Location H played as a player: the set-up and its save, the stalactites and the order minigame, the stairs
// and chests of H2, the statues, doors and trap, the gate and its holes, the gem search and the way to I.
#include "locations/LocationHFixture.h"

#include "game/core/LocationSave.h"
#include "scene/Transform.h"
#include "scene/TransformTree.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <sstream>

namespace Mivo {
namespace {

using LocationHTest = LocationHFixture;

bool Discovered(const std::string& id)
{
    const std::shared_ptr<NotebookInfo> notebook = GetMivoApp() ? GetMivoApp()->GetNotebookData() : nullptr;
    if (!notebook)
        return false;
    const auto& ids = notebook->GetDiscoveredLocations();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

TEST_F(LocationHTest, TheSetUpsOwnStateReadsBackFieldByFieldWithTheMacheteInTheInventory)
{
    auto location = Start();
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->GetCurrentSubGame(), &location->SubGameH1());
    EXPECT_TRUE(Discovered("H1"));
    EXPECT_FALSE(Discovered("H2"));
    ASSERT_NE(location->GetInventory(), nullptr);
    std::vector<std::string> held;
    for (const Inventory::sGroup& group : location->GetInventory()->GetGroups())
        for (const std::shared_ptr<Item>& item : group.mItems)
            if (item)
                held.push_back(item->GetName());
    EXPECT_EQ(held, std::vector<std::string>{"Machete"});

    std::ostringstream out(std::ios::binary);
    {
        boost::archive::binary_oarchive ar(out);
        location->SaveTakeUseState(ar);
    }
    // Read once the location has gone: the objects read back take the table slots the live ones held.
    const std::shared_ptr<TMenuWidget> hud = location->GetMenu();
    ASSERT_NE(hud, nullptr);
    PressKey(kEscape);
    Step();
    ASSERT_TRUE(ClickButton(hud->GetExitButton()));
    Step();
    ASSERT_TRUE(ClickButton(hud->GetYesButton()));
    ASSERT_NE(WaitForTop<TMenuScreen>(), nullptr);
    const std::weak_ptr<TLocationH> old = location;
    location.reset();
    RunFor(0.5f);
    ASSERT_TRUE(old.expired());
    std::istringstream in(out.str(), std::ios::binary);
    boost::archive::binary_iarchive ar(in);
    const auto boolean = [&ar] {
        bool value = true;
        ar >> value;
        return value;
    };
    const auto int32 = [&ar] {
        int32_t value = -7;
        ar >> value;
        return value;
    };
    EXPECT_FALSE(boolean()) << "trap won";
    EXPECT_EQ(int32(), 4) << "stalactite stages";
    for (const char* field : {"passage", "small chest", "search started", "search done", "observation 2",
                              "trace", "doors"})
        EXPECT_FALSE(boolean()) << field;
    EXPECT_EQ(int32(), 1) << "statues";
    for (const char* field : {"chest 1 result", "chest 2 result", "chest 3 level"})
        EXPECT_EQ(int32(), 0) << field;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(boolean()) << "chest " << i + 1 << " opened";
    EXPECT_FALSE(boolean()) << "H1 was marked as it was entered";
    EXPECT_TRUE(boolean()) << "H2 unvisited";
    EXPECT_TRUE(boolean()) << "H3 unvisited";
    EXPECT_EQ(int32(), 0) << "gate";
    EXPECT_EQ(int32(), 3) << "keys missing";
    EXPECT_EQ(int32(), 0) << "stairs";
    std::shared_ptr<HiddenObjectsList> list;
    ar >> list;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetName(), "HHO");
    EXPECT_EQ(list->GetTypes().size(), 4u);
    for (int i = 0; i < TLocationH::kGemCount; ++i) {
        std::shared_ptr<Item> gem;
        ar >> gem;
        ASSERT_NE(gem, nullptr) << i;
        EXPECT_EQ(gem->GetName(), TLocationH::kGems[i].mName);
        EXPECT_FALSE(gem->IsPickable());
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(int32(), 0) << "reserved " << i;
    for (const char* hint : {"ThinStal", "Chest1", "Chest2", "Chest3"}) {
        TakeUseGamesBase::HintPtr step;
        ar >> step;
        EXPECT_NE(step, nullptr) << hint;
    }
    std::shared_ptr<Item> smallKey;
    ar >> smallKey;
    ASSERT_NE(smallKey, nullptr);
    EXPECT_EQ(smallKey->GetName(), "SmallKey");
    std::shared_ptr<ChangeLocationPtr> arrows[5];
    for (auto& arrow : arrows)
        ar >> arrow;
    EXPECT_NE(arrows[0], nullptr) << "ArrowH2";
    EXPECT_EQ(arrows[1], nullptr) << "ArrowH3 comes with the trap's win";
    EXPECT_EQ(arrows[2], nullptr) << "reserved";
    EXPECT_EQ(arrows[3], nullptr) << "reserved";
    EXPECT_NE(arrows[4], nullptr) << "ArrowI";
    for (int i = 0; i < 4; ++i) {
        std::shared_ptr<MinigamePointer> pointer;
        ar >> pointer;
        EXPECT_NE(pointer, nullptr) << "pointer " << i;
    }
    for (const char* name : {"GateAct", "GateKeyAct1", "GateKeyAct2", "GateKeyAct3", "ThickStal", "Corridor", "Chest1",
                             "Chest2", "Chest3", "H3Trace", "ThinStal"}) {
        std::shared_ptr<ActiveObject> object;
        ar >> object;
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->GetName(), name);
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(boolean()) << "key in hole " << i + 1;
    EXPECT_EQ(Stdout().find("There is no function info"), std::string::npos) << Stdout();
}

} // namespace
} // namespace Mivo
