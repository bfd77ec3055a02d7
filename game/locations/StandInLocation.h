// TStandInLocation: a small location that stands in for a chapter location until its real class lands. It
// loads its generated scene "properties\TestLocations\" + class name + ".xml" (a labelled background and the
// "_root.Menu" slot for the HUD), reports its row's class name, marks its notebook location discovered, and
// has one object, "_root.Next", that hands over to the next row as a location does at its end. Locations that
// open minigames have an object for each, from their row's launchers ("_root.Minigame" opens the wheels or the
// trap, "_root.Matching" the two-matching minigame, "_root.Rotate" the pipe puzzle, "_root.Labirynth" the
// labyrinth, which hands over itself).
#pragma once

// The take-and-use scene base is not on this branch yet; the stand-in derives from the scene base until then.
#include "game/core/GamesBase.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class ButtonEx;
class MivoAppBase;
class Scene;

// A minigame a stand-in opens from one of its objects.
struct sStandInLauncher {
    // The object's clip, "_root." and a name.
    std::string mObject;
    // Builds the minigame, not yet pushed; `won` counts a win for the location's hint and stays safe to call
    // after the location has gone.
    std::function<std::shared_ptr<GamesBase>(MivoAppBase* app, const std::function<void()>& won)> mLaunch;
};

class TStandInLocation : public GamesBase {
public:
    static constexpr const char* kSceneFolder = "properties\\TestLocations\\";
    // The text of the HUD's question button: this prefix and the class name.
    static constexpr const char* kHelpTextPrefix = "TESTLOC_HELP_";

    // The stand-in of a row by its class name (no location builds one through the factory any more); null for
    // a name without a row.
    static std::shared_ptr<TStandInLocation> CreateForRow(MivoAppBase* app, const std::string& className);

    // Without side effects: loading a save builds one first.
    TStandInLocation();
    TStandInLocation(MivoAppBase* app, const std::string& className, const std::string& locationId,
                     const std::string& nextClassName, std::vector<sStandInLauncher> launchers = {});
    ~TStandInLocation() override;

    std::string GetClassName() const override { return mClassName; }
    // The scene base's, then the scene's set-up.
    void AddedToManager(WidgetManager* manager) override;
    // The group of the stand-ins' pictures.
    void GetResourceGroups(NameList& groups, NameList& atlases) override;
    void StartSceneInit() override;
    // The HUD's exit: back to the main menu under it.
    void CloseScene() override;
    // The HUD's hint: the glimmer over the object that comes next (the first minigame until one is won, then the
    // way on).
    bool ShowHint() override;
    // The HUD's question button: a panel saying what the stand-in is and offers.
    void OnQuestionButton() override;
    void Draw(Graphics* g) override;

    void SceneInit();
    // The object's click: the location is finished and the next row follows.
    void HandOver();
    // The click on a launcher's object: its minigame over the location, one minigame at a time whichever
    // object opened it. An object the location does not have opens nothing.
    void Launch(const std::string& object);
    int GetMinigameWins() const { return mMinigameWins; }

    const std::string& GetLocationId() const { return mLocationId; }
    const std::string& GetNextClassName() const { return mNextClassName; }
    const std::shared_ptr<Scene>& GetOwnScene() const { return mOwnScene; }
    const std::shared_ptr<ButtonEx>& GetNextButton() const { return mNextButton; }
    // The button of a launcher's object, null when the location has none.
    std::shared_ptr<ButtonEx> GetObjectButton(const std::string& object) const;

private:
    static constexpr float kHintSeconds = 3.0f;
    static constexpr float kHelpSeconds = 6.0f;
    static constexpr float kHelpFade = 0.2f;

    std::string mClassName;
    // The name its background group is listed under (the list holds C strings).
    std::string mOwnGroup;
    std::string mLocationId;
    std::string mNextClassName;
    std::shared_ptr<Scene> mOwnScene;
    std::shared_ptr<ButtonEx> mNextButton;
    std::vector<sStandInLauncher> mLaunchers;
    // One per launcher, in its order.
    std::vector<std::shared_ptr<ButtonEx>> mObjectButtons;
    std::weak_ptr<GamesBase> mMinigame;
    int mMinigameWins = 0;
};

} // namespace Mivo
