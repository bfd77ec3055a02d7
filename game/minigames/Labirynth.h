// TLabirynth: the labyrinth minigame scene: its level with the Start button, the hint walker, the tutorial of a
// profile's first game, and the close that goes on to the location the launching location handed it.
// Clamp: the integer clamp its code shares.
#pragma once

#include "game/minigames/LabLevel.h"
#include "game/minigames/MinigameBase.h"
#include "game/minigames/LabirynthTexts.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Mivo {

class ActiveObject;
class ButtonEx;

// low when value < low, else high when value > high, else value.
int32_t Clamp(int32_t value, int32_t low, int32_t high);

// "Labirynth": the profiles' completed games, the trophies and the data files name it so.
class TLabirynth : public TMinigameBase, public ParticlesSpawner {
public:
    static constexpr const char* kClassName = "TLabirynth";
    static constexpr const char* kSceneFile = "properties\\SceneLabirynth.xml";
    static constexpr const char* kDefaultLevel = "properties\\MinigameInstances\\Labirynth\\1.bin";
    static constexpr const char* kSecondLevel = "properties\\MinigameInstances\\Labirynth\\2.bin";
    static constexpr const char* kPropertiesFile = "properties\\localized\\Labirynth.xml";
    static constexpr const char* kQuestionScene = "properties/QuestionHints/Labirynth.xml";
    static constexpr const char* kGroup = "Labirynth";
    static constexpr const char* kAtlas = "properties/atlases/Minigame_Labirynth_atlas.xml";
    static constexpr const char* kTileset = "IMAGE_LAB_TILESET";
    static constexpr const char* kNotEnoughKeys = LabTexts::kLabirynthNotEnoughKeys.mId;

    // For archives and tests: nothing is read, inserted or registered.
    TLabirynth();
    explicit TLabirynth(MivoAppBase* app);
    ~TLabirynth() override;

    // ---- scene operations

    void UpdateF(float dt) override;
    void MouseDownButton(int x, int y, int button, int clicks) override;
    // Lays or turns an arrow under the release, unless the tutorial holds the board.
    void MouseUpAt(int x, int y) override;
    std::string GetClassName() const override { return kClassName; }
    // The hint walker from the character's cell to the exit.
    bool ShowHint() override;
    // Stops the character and closes as skipped.
    void Skip() override;
    void OnQuestionButton() override {}
    bool HasOpenHint() override;
    void InitScene() override;

    std::shared_ptr<PYX::pyxParticleSystem> Spawn(const std::string& name, float x, float y) override;

    // ---- the labyrinth's own

    void SetLevelFile(const std::string& path) { mLevelFile = path; }
    const std::string& GetLevelFile() const { return mLevelFile; }
    // The location the labyrinth itself pushes after a won or skipped game.
    void SetNextLocation(const std::shared_ptr<Widget>& location) { mNextLocation = location; }
    void SetNextLocation(int32_t value, const std::shared_ptr<Widget>& location)
    {
        mNextLocationValue = value;
        mNextLocation = location;
    }
    const std::shared_ptr<Widget>& GetNextLocation() const { return mNextLocation; }
    int32_t GetNextLocationValue() const { return mNextLocationValue; }

    // The run: input off, the first free way of up, right, down, left, the moving sound.
    static void StartRun(cLabLevel& level);
    void OnStartButton();
    void OnWalkBackDone();
    void OnExitReached(bool allKeys);
    void TutorialStep(int step);
    // The free square the tutorial asks to click is drawn while it waits for that click.
    void ShowTutorialSquare(bool show);

    const std::shared_ptr<cLabLevel>& GetLevel() const { return mLevel; }
    const std::shared_ptr<ButtonEx>& GetStartButton() const { return mStartButton; }
    const std::shared_ptr<ActiveObject>& GetArrowTutorialPoint() const { return mArrowTutorialPoint; }
    bool IsWon() const { return mWon; }
    bool IsSkipped() const { return mSkipped; }
    bool IsTutorialLocked() const { return mTutorialLock; }
    // The tutorial step shown last; 0 before the first.
    int GetTutorialStep() const { return mTutorialStep; }

protected:
    // No cover to fade; a new run: not won, not skipped, the first build.
    void OnAttached() override;
    // The looping sounds stop first.
    void OnDetaching() override;
    void GetOwnResourceGroups(NameList& groups, NameList& atlases) override;
    // Pushes the next location after a win or a skip, leaves, reports the won flag twice.
    void AddCloseSteps(TCommand& close) override;
    // Calls back at once whichever way it closes.
    void OnCloseQueued() override;

private:
    std::shared_ptr<ButtonEx> mStartButton;
    std::shared_ptr<ActiveObject> mArrowTutorialPoint;
    std::string mLevelFile;
    std::shared_ptr<cLabLevel> mLevel;
    bool mRightButton = false;
    bool mMouseDown = false;
    bool mWon = false;
    bool mSkipped = false;
    bool mFirstInit = true;
    bool mTutorialLock = false;
    int mTutorialStep = 0;
    int32_t mNextLocationValue = 0;
    std::shared_ptr<Widget> mNextLocation;
};

} // namespace Mivo
