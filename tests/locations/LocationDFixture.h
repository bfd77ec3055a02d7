// LocationDFixture: the game booted to its menu with profile 1 current and location D shown over it, built, its
// saved state served and its cover gone; D played as a player does (LocationDPlayer).
#pragma once

#include "LocationDPlayer.h"

namespace Mivo {

class LocationDFixture : public LocationDPlayer<ChapterLocationFixture> {
protected:
    // A new D shown over the menu and built.
    std::shared_ptr<TLocationD> StartD()
    {
        auto d = std::make_shared<TLocationD>(&App());
        Show(d);
        EXPECT_TRUE(WaitBuilt(*d)) << "D was not built";
        return d;
    }

    // D's screen taken off and let go: the next StartD reads the save the last one left.
    void Leave(std::shared_ptr<TLocationD>& d)
    {
        const std::weak_ptr<TLocationD> old = d;
        App().PopScreen();
        d.reset();
        RunFor(0.3f);
        EXPECT_TRUE(old.expired()) << "the old location left";
    }
};

} // namespace Mivo
