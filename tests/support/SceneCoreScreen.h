// SceneCoreScreen: a scene of the scene base for tests, counting its starts, closings, escapes and saves, with
// a scene file of its own (the test pack's "SceneCoreTest" by default) drawn under its particles and overlay.
// RecordingMenu: an in-game menu whose trophies button takes clicks and which notes the trophies it shows;
// MenuSpawnerScope installs its spawner for a test. The screen has no export key (every test program links
// this file, and the game's key table is checked): archives that hold one register its class first.
#pragma once

#include "game/core/GamesBase.h"
#include "game/core/MenuWidget.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class SceneCoreScreen : public GamesBase {
public:
    static constexpr const char* kSceneFile = "properties/test/SceneCoreTest.xml";
    static constexpr const char* kManifest = "properties/test/SceneCoreTest_res.xml";
    static constexpr const char* kGroup = "SceneCoreTest";

    explicit SceneCoreScreen(MivoAppBase* app = nullptr) : GamesBase(app) {}

    void StartSceneInit() override { ++mStarts; }
    // Leaves the screen stack after the leave delay, as every scene's closing ends.
    void CloseScene() override;
    void OnEscape() override { ++mEscapes; }
    void SaveState() override { ++mSaves; }
    void Draw(Graphics* g) override;

    // A new scene, owned by this screen and worked on by its operations by name; false when it did not load.
    bool LoadSceneFile(const std::string& file = kSceneFile);
    const std::shared_ptr<Scene>& GetOwnScene() const { return mOwnScene; }

    int mStarts = 0;
    int mCloses = 0;
    int mEscapes = 0;
    int mSaves = 0;

private:
    std::shared_ptr<Scene> mOwnScene;

    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

class RecordingMenu : public TMenuWidget {
public:
    explicit RecordingMenu(GamesBase* owner) : TMenuWidget(owner) {}
    bool IsTrophyButtonLocked() const override { return false; }
    void ShowTrophyPopup(const std::wstring& name) override { mShown.push_back(name); }

    std::vector<std::wstring> mShown;
};

class RecordingMenuSpawner : public TMenuWidgetSpawner {
public:
    std::shared_ptr<TMenuWidget> Spawn(GamesBase* owner) override
    {
        auto menu = std::make_shared<RecordingMenu>(owner);
        mMenus.push_back(menu);
        return menu;
    }
    std::vector<std::weak_ptr<RecordingMenu>> mMenus;
};

// The spawner (a RecordingMenuSpawner unless given, or none) for the life of the scope.
class MenuSpawnerScope {
public:
    explicit MenuSpawnerScope(std::shared_ptr<TMenuWidgetSpawner> spawner = std::make_shared<RecordingMenuSpawner>())
        : mPrevious(GetMenuWidgetSpawner()), mSpawner(std::move(spawner))
    {
        SetMenuWidgetSpawner(mSpawner);
    }
    ~MenuSpawnerScope() { SetMenuWidgetSpawner(mPrevious); }
    MenuSpawnerScope(const MenuSpawnerScope&) = delete;
    MenuSpawnerScope& operator=(const MenuSpawnerScope&) = delete;

private:
    std::shared_ptr<TMenuWidgetSpawner> mPrevious;
    std::shared_ptr<TMenuWidgetSpawner> mSpawner;
};

} // namespace Mivo
