// TLocationL: the last place. After its arrival cutscene the player takes the pincers, the key and the door
// handle past a fence, a chest with the pipe puzzle and an inner door with the trap game; the opening door ends
// the game: the profile is reset for a new game, the last cutscene and the credits play, and L leaves.
#pragma once

#include "game/locations/LocationBase.h"
#include "game/locations/LocationLRows.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Mivo {

class ActiveObject;
class Cutscene;
class Item;
class MinigamePointer;
class TRotateGame;
class TrapMiniGame;

class TLocationL : public TLocationBase {
public:
    static constexpr const char* kClassName = "TLocationL";
    static constexpr const char* kIntroFlag = "CutsceneL_completed";
    static constexpr const char* kRotateScene = "properties/SceneL_Rotate.xml";
    static constexpr float kRatSpeedX = -80.0f;
    static constexpr float kRatSpeedY = 5.0f;
    static constexpr float kRatRun = 16.0f;
    static constexpr float kRatPeriod = 40.0f;
    static constexpr float kHandleDelay = 2.2f;
    static constexpr const auto& kKey = LRows::kKey;
    static constexpr const auto& kPincers = LRows::kPincers;
    static constexpr const auto& kDoorHandle = LRows::kDoorHandle;

    // Without an application, a location save's surrogate.
    explicit TLocationL(MivoAppBase* app = nullptr);
    ~TLocationL() override;

    std::string GetClassName() const override { return kClassName; }
    const sLocationDesc& GetDesc() const override;
    // Nothing once the game has ended: the profile was reset for a new game, and a save of L (when cutscene 10
    // covers it) would bring its location save back.
    void SaveState() override;
    bool HasGameEnded() const { return mGameEnded; }

    // ---- handlers, registered by name
    void mShowCutscene();
    void mL1ToolboxClick(ActiveObject& toolbox);
    void mL1DoormatClick(ActiveObject& doormat);
    void mL1DoorsClick(ActiveObject& door);
    void mL1ChestClick(ActiveObject& chest);
    void mL1Doors2Click(ActiveObject& door);
    eUseResult mL1ToolboxUse(ActiveObject& toolbox, std::shared_ptr<Item>& item);
    eUseResult mL1DoormatUse(ActiveObject& doormat, std::shared_ptr<Item>& item);
    eUseResult mL1DoorsUse(ActiveObject& door, std::shared_ptr<Item>& item);
    eUseResult mL1FenceUse(ActiveObject& fence, std::shared_ptr<Item>& item);
    eUseResult mL1FiguresUse(ActiveObject& figures, std::shared_ptr<Item>& item);
    eUseResult mL1ChestUse(ActiveObject& chest, std::shared_ptr<Item>& item);
    eUseResult mL1Doors2Use(ActiveObject& door, std::shared_ptr<Item>& item);
    void mL1LaunchMinigame1(ActiveObject& chest);
    void mL1LaunchMinigame2(ActiveObject& door);
    void mL1ChestGameWin(ActiveObject& chest, int levelsSolved, bool allSolved);
    void mL1SpawnDoorhandle(int x, int y);
    void mL1TrapGameWin();
    void mOnMinigameExit();
    void mL1RatAnim();
    void mDoors2Open();
    void mFinalAction();
    void mShowCutsceneOnEnd();
    void mShowCredits();
    void mGoNextScene();

    sSubGame& SubGameL1() { return mSubGameL1; }
    const std::shared_ptr<ActiveObject>& GetChest() const { return mF.mL1Chest; }
    const std::shared_ptr<ActiveObject>& GetFence() const { return mF.mL1Fence; }
    const std::shared_ptr<ActiveObject>& GetDoormat2() const { return mF.mL1Doormat2; }
    const std::shared_ptr<ActiveObject>& GetDoors2() const { return mF.mL1Doors2; }
    const std::shared_ptr<ActiveObject>& GetFigures() const { return mF.mL1Figures; }
    const std::shared_ptr<MinigamePointer>& GetChestPointer() const { return mF.mL1ChestPointer; }
    const std::shared_ptr<MinigamePointer>& GetDoors2Pointer() const { return mF.mL1Doors2Pointer; }
    const HintPtr& GetChestHint() const { return mF.mHintL1Chest; }
    const HintPtr& GetDoors2Hint() const { return mF.mHintL1Doors2; }
    bool IsLaunchPending() const { return mF.mLaunchPending; }
    bool IsChestGameWon() const { return mF.mChestGameWon; }
    bool IsTrapGameStarted() const { return mF.mTrapGameStarted; }
    bool IsTrapGameWon() const { return mF.mTrapGameWon; }
    int32_t GetRotateLevelsSolved() const { return mF.mRotateLevelsSolved; }
    const std::shared_ptr<TRotateGame>& GetRotateGame() const { return mRotateGame; }
    const std::shared_ptr<TrapMiniGame>& GetTrapGame() const { return mTrapGame; }
    const std::shared_ptr<Cutscene>& GetEndCutscene() const { return mEndCutscene; }
    const std::shared_ptr<Cutscene>& GetIntroCutscene() const { return mIntroCutscene; }

    // The saved fields with their start values, in the save's order.
    struct sSavedFields {
        std::shared_ptr<ActiveObject> mL1Chest;
        std::shared_ptr<ActiveObject> mL1Fence;
        std::shared_ptr<ActiveObject> mL1Doormat2;
        std::shared_ptr<ActiveObject> mL1Doors2;
        std::shared_ptr<ActiveObject> mL1Figures;
        std::shared_ptr<MinigamePointer> mL1ChestPointer;
        std::shared_ptr<MinigamePointer> mL1Doors2Pointer;
        HintPtr mHintL1Chest;
        HintPtr mHintL1Doors2;
        // Set by a click just before its launcher runs, cleared by the launcher.
        bool mLaunchPending = false;
        // Kept for the save's format: nothing sets it.
        bool mL1Reserved = false;
        bool mChestGameWon = false;
        // Written, never read.
        bool mTrapGameStarted = false;
        bool mTrapGameWon = false;
        // As the rotate game last reported it; written, never read.
        int32_t mRotateLevelsSolved = 0;
    };

protected:
    // The arrival: the intro cutscene first when the profile has not seen it, else the build at once.
    void BeginLocation() override;
    void ResetOwnState() override;
    void BuildScene() override;
    void AddHints() override;
    void StartStory() override;

private:
    MIVO_LOCATION_SERIALIZE
    MIVO_LOCATION_FIELDS

    // The fader of the clip in the current scene, after the delay; bound by name so a pending one is saved.
    void FadeLater(const std::string& clip, float delay);
    // The cutscene of the file over the one before, then the call given.
    void ShowEndCutscene(const char* file, const Action& then);

    sSubGame mSubGameL1;
    std::shared_ptr<TrapMiniGame> mTrapGame;
    std::shared_ptr<TRotateGame> mRotateGame;
    std::shared_ptr<Cutscene> mEndCutscene;
    // The arrival cutscene while it is up; never saved.
    std::shared_ptr<Cutscene> mIntroCutscene;
    // Set by the final action; never saved.
    bool mGameEnded = false;
    sSavedFields mF;
};

} // namespace Mivo
