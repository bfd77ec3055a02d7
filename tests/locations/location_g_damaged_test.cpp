// Location G continued from a damaged save: the save of a G played past the search, cut at points through its
// body and rewrapped so the file is accepted, is read as far as it goes; G never crashes and plays on, either as
// saved or set up afresh.
#include "LocationGFixture.h"

#include "base/OSFunctions.h"
#include "bindings/StoredPtr.h"
#include "game/core/LocationSave.h"

namespace Mivo {
namespace {

class LocationGDamagedSaveTest : public LocationGFixture, public ::testing::WithParamInterface<int> {};

TEST_P(LocationGDamagedSaveTest, ACutSaveNeverCrashesAndGPlaysOn)
{
    // Damaged data may name pictures and clips the data lacks.
    SetStrictLookups(false);
    std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    FinishSearch(*g);
    ToDungeon(*g);
    RunFor(2.5f);
    g->SaveState();
    const std::wstring path = GetLocationSavePath(*Profile());
    std::string file;
    ASSERT_TRUE(ReadDiskFile(path, file));
    std::string body;
    ASSERT_EQ(CheckLocationSaveFile(file, body), eLocationSaveCheck::Accepted);
    // The cut: a share of the body in per cent.
    const size_t keep = body.size() * static_cast<size_t>(GetParam()) / 100;
    ASSERT_TRUE(ReplaceDiskFile(path, MakeLocationSaveFile(body.substr(0, keep))));

    const std::weak_ptr<TLocationG> old = g;
    g.reset();
    App().PopScreen();
    RunFor(0.5f);
    ASSERT_TRUE(old.expired());
    g = Start<TLocationG>(TLocationG::kClassName);
    ASSERT_NE(g, nullptr);
    RunFor(1.0f);
    EXPECT_EQ(GetStoredPtrCount(), 0u);
    // Either state plays: the dungeon is shown and its doors lead to the cenote.
    ASSERT_NE(g->GetCurrentSubGame(), nullptr);
    if (g->GetCurrentSubGame() != &g->SubGameG1())
        ToDungeon(*g);
    EXPECT_EQ(g->GetCurrentSubGame(), &g->SubGameG1());
    ClickObject(*g, "Cenote");
    RunFor(1.0f);
    EXPECT_EQ(g->GetCurrentSubGame(), &g->SubGameG2());
}

INSTANTIATE_TEST_SUITE_P(Cuts, LocationGDamagedSaveTest, ::testing::Values(10, 40, 70, 90, 97, 99));

} // namespace
} // namespace Mivo
