// TakeUseFixture: the game booted with the test location on screen, its scene initialisation run, and an
// in-game menu that notes the points it is given and the hints it is told of.
#pragma once

#include "game/core/MenuWidget.h"
#include "support/LocationFixture.h"
#include "support/SceneCoreScreen.h"
#include "support/TTestLocation.h"

#include <memory>
#include <optional>
#include <vector>

namespace Mivo {

class PointsMenu : public TMenuWidget {
public:
    explicit PointsMenu(GamesBase* owner) : TMenuWidget(owner) {}
    int AddPoints(int points) override
    {
        mPoints.push_back(points);
        return TMenuWidget::AddPoints(points);
    }
    void UseHint() override { ++mHintsUsed; }

    std::vector<int> mPoints;
    int mHintsUsed = 0;
};

class PointsMenuSpawner : public TMenuWidgetSpawner {
public:
    std::shared_ptr<TMenuWidget> Spawn(GamesBase* owner) override
    {
        auto menu = std::make_shared<PointsMenu>(owner);
        mLast = menu;
        return menu;
    }
    std::weak_ptr<PointsMenu> mLast;
};

// The game booted with the test location's pictures and sounds loaded.
class TestLocationFixture : public LocationFixture {
protected:
    // The location's texts, which a location of the game loads itself.
    static constexpr const char* kTexts = "properties/localized/TestLocation.xml";

    void SetUp() override;
    // The test pack has every name the test location looks up.
    bool StrictLookups() const override { return true; }
};

class TakeUseFixture : public TestLocationFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The location on screen with its scene initialisation run (and its first frames after it).
    void StartLocation(std::shared_ptr<TTestLocation> location = nullptr);
    PointsMenu& Menu() { return *mSpawner->mLast.lock(); }
    GamesBase* Played() const override { return mLocation.get(); }

    std::shared_ptr<PointsMenuSpawner> mSpawner;
    std::optional<MenuSpawnerScope> mScope;
    std::shared_ptr<TTestLocation> mLocation;
};

} // namespace Mivo
