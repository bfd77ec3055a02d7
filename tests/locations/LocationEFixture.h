// LocationEFixture: the game booted to its menu with profile 1, location E shown over it (built directly, or
// through the factory and Play) and played by clicks (LocationEPlayer); the in-game menu's exit to save.
#pragma once

#include "LocationEPlayer.h"

#include "tools/qm-data/SceneE.h"

namespace Mivo {

class LocationEFixture : public LocationEPlayer<ChapterLocationFixture> {
protected:
    void SetUp() override
    {
        TLocationE::ResetProcessState();
        ChapterLocationFixture::SetUp();
    }

    // E shown over the menu and built (its save, when there is one, served).
    std::shared_ptr<TLocationE> StartE()
    {
        auto location = std::make_shared<TLocationE>(&App());
        Show(location);
        EXPECT_TRUE(WaitBuilt(*location));
        return location;
    }

    // Escape, the in-game menu's exit and its Yes: the save is written and E leaves.
    void ExitThroughMenu(std::shared_ptr<TLocationE>& location)
    {
        const std::shared_ptr<TMenuWidget> hud = location->GetMenu();
        ASSERT_NE(hud, nullptr);
        PressKey(kEscape);
        Step();
        ASSERT_TRUE(hud->IsMenuOpen());
        ASSERT_TRUE(ClickButton(hud->GetExitButton()));
        Step();
        ASSERT_TRUE(ClickButton(hud->GetYesButton()));
        ASSERT_NE(WaitForTop<TMenuScreen>(), nullptr);
        const std::weak_ptr<TLocationE> old = location;
        location.reset();
        RunFor(0.5f);
        ASSERT_TRUE(old.expired()) << "the old location left";
    }

    // Saved through the menu's exit, then a new E built from the save.
    std::shared_ptr<TLocationE> Reload(std::shared_ptr<TLocationE>& location)
    {
        ExitThroughMenu(location);
        return StartE();
    }

    // Straight into the sub-scene, for tests that need no way there.
    void ToSubScene(TLocationE& e, int sub)
    {
        e.SwitchToSubScene(&e.SubGame(sub - 1));
        RunFor(0.5f);
        ASSERT_EQ(e.GetCurrentSubGame(), &e.SubGame(sub - 1));
    }

    // The statues given their pairs (statuette and hat, then water and fruits); the figure taken.
    void Statues(TLocationE& e)
    {
        ToSubScene(e, 2);
        PickUp(e, "Hat");
        ToSubScene(e, 3);
        PickUp(e, "Bowl");
        UseOn(e, "Statute", "E3Statute1");
        EXPECT_EQ(e.Fields().statueStages, 0) << "half a pair moves nothing";
        UseOn(e, "Hat", "E3Statute2");
        EXPECT_EQ(e.Fields().statueStages, 1);
        ToSubScene(e, 2);
        UseOn(e, "Bowl", "E2Stream");
        RunFor(2.0f);
        ASSERT_TRUE(InInventory(e, "BowlWater"));
        ToSubScene(e, 3);
        UseOn(e, "BowlWater", "E3Statute1");
        UseOn(e, "Fruits", "E3Statute2");
        EXPECT_EQ(e.Fields().statueStages, 2);
        RunFor(3.5f);
        EXPECT_NE(e.Fields().figureItem, nullptr) << "not before 4.0 s";
        RunFor(0.5f);
        EXPECT_EQ(e.Fields().figureItem, nullptr);
        PickUp(e, "Figure");
    }
};

} // namespace Mivo
