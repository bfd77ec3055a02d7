// TLocationF: the wall of masks. The cobweb cut, the three masks turn the stairs out of the wall; two high
// lockers hold a riddle and a matching game, the chest slides out and opens with the silver key, the six pieces
// of gold are gathered with the bowl, and gold key B opens the gate, through which the labyrinth leads to G.
#pragma once

#include "game/locations/LocationBase.h"
#include "game/locations/LocationFRows.h"
#include "game/core/SoundIds.h"
#include "game/profile/LocationOrder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Mivo {

class ActiveObject;
class HiddenObjectsList;
class Image;
class Item;
class MinigamePointer;
class TLabirynth;

class TLocationF : public TLocationBase {
public:
    static constexpr const char* kClassName = "TLocationF";
    static constexpr const char* kNextClassName = NextLocationAfter(kClassName);
    static constexpr const char* kListName = "FHO";
    static constexpr const char* kWaterSound = Snd::SND_MF_WATER;
    static constexpr const char* kMaskSound = Snd::SND_MF_MASK_ROTATE;
    static constexpr const char* kRustySound = Snd::SND_MF_RUSTY_MASK;
    static constexpr const char* kStairsSound = Snd::SND_MF_STAIRS_MOVE;
    static constexpr const char* kBowlCursorImage = "IMAGE_MF_BOWL_CURSOR";
    static constexpr int kBowlCursor = 15;
    static constexpr int kGold = 6;

    static constexpr const auto& kLooseItems = FRows::kLooseItems;
    static constexpr const auto& kGoldItems = FRows::kGoldItems;
    static constexpr const auto& kOil = FRows::kOil;
    static constexpr const auto& kSilverKey = FRows::kSilverKey;
    static constexpr const auto& kGoldKeyA = FRows::kGoldKeyA;
    static constexpr const auto& kGoldKeyB = FRows::kGoldKeyB;

    // Without an application, a location save's surrogate.
    explicit TLocationF(MivoAppBase* app = nullptr);
    ~TLocationF() override;

    std::string GetClassName() const override { return kClassName; }
    const sLocationDesc& GetDesc() const override;
    void mReset() override;
    void OnItemPicked() override;
    // The water starts again whenever F is the top screen once more.
    void OnBecameTop() override { PlayAmbientSound(); }
    void PlayAmbientSound();
    // The first of the masks 1, 2, 3 whose bit differs from the pattern, and where its hook is.
    bool FindPatternDifference(int pattern, MivoVector2& at) override;

    // The stairs each pattern slides out (stairs 1, 2, 3).
    static std::array<bool, 3> StairsOfPattern(int pattern);

    // ---- handlers, registered by name
    // One of each per mask: a handler bound to its object by name carries no mask number.
    void mF1MaskClick1(ActiveObject&) { TurnMask(0); }
    void mF1MaskClick2(ActiveObject&) { TurnMask(1); }
    void mF1MaskClick3(ActiveObject&) { TurnMask(2); }
    eUseResult mF1MaskUse1(ActiveObject& mask, std::shared_ptr<Item>& item) { return MaskUse(0, mask, item); }
    eUseResult mF1MaskUse2(ActiveObject& mask, std::shared_ptr<Item>& item) { return MaskUse(1, mask, item); }
    eUseResult mF1MaskUse3(ActiveObject& mask, std::shared_ptr<Item>& item) { return MaskUse(2, mask, item); }
    eUseResult mF1WebUse(ActiveObject& web, std::shared_ptr<Item>& item);
    eUseResult mF1StatueUse(ActiveObject& figure, std::shared_ptr<Item>& item);
    eUseResult mF1StairsUse(ActiveObject& stairs, std::shared_ptr<Item>& item);
    void mF1SetMaskRotating(bool rotating, int mask);
    void mF1Locker1Click(ActiveObject& locker);
    void mF1Locker2Click(ActiveObject& locker);
    void mF1LaunchMatching(int index);
    void mF1MatchingWin(int index);
    void mF1MatchingWinFin(int index);
    void mF1MinigameExit();
    void mF1ChestClick(ActiveObject& chest);
    eUseResult mF1ChestUse(ActiveObject& chest, std::shared_ptr<Item>& item);
    void mF1SetProperChest();
    void mF1StartHo();
    void mF1HOWin();
    void mF1GateClick(ActiveObject& gate);
    eUseResult mF1GateUse(ActiveObject& gate, std::shared_ptr<Item>& item);
    void mF1OpenGate();
    void mF1FlashAnim(float delay);
    void mF1FishAnim(float delay);
    void FigureClick(ActiveObject& figure);

    // ---- what the tests look at
    sSubGame& SubGameF1() { return mSubGameF1; }
    int32_t GetMaskPattern() const { return mF.mMaskPattern; }
    const std::array<int32_t, 3>& GetMaskTurns() const { return mF.mMaskTurns; }
    const std::array<bool, 3>& GetStairsOut() const { return mF.mStairsOut; }
    const std::array<bool, 3>& GetMaskRotating() const { return mF.mMaskRotating; }
    const std::array<bool, 2>& GetLockerOpen() const { return mF.mLockerOpen; }
    // The sixteen flags in their save order.
    std::array<bool, 16> GetFlags() const;
    bool IsChestSlidOut() const { return mF.mChestSlidOut; }
    bool IsBowlTaken() const { return mF.mBowlTaken; }
    bool IsChestOpen() const { return mF.mChestOpen; }
    bool IsMask3Oiled() const { return mF.mMask3Oiled; }
    bool IsKeyInserted() const { return mF.mKeyInserted; }
    bool IsKeyTurned() const { return mF.mKeyTurned; }
    bool IsGoldSearchActive() const { return mF.mGoldSearchActive; }
    bool IsGateOpen() const { return mF.mGateOpen; }
    const std::shared_ptr<HiddenObjectsList>& GetGoldList() const { return mF.mGoldList; }
    const std::array<std::shared_ptr<Item>, 9>& GetItems() const { return mF.mF1Items; }
    const std::array<std::shared_ptr<PatternHint>, 7>& GetPatternHints() const { return mF.mPatternHints; }
    const HintPtr& GetLocker1Hint() const { return mF.mHintF1Locker1; }
    const HintPtr& GetLocker2Hint() const { return mF.mHintF1Locker2; }
    const std::array<std::shared_ptr<MinigamePointer>, 2>& GetLockerPointers() const { return mF.mF1LockerPointers; }
    const std::shared_ptr<MinigamePointer>& GetGatePointer() const { return mF.mF1GatePointer; }
    const std::shared_ptr<GamesBase>& GetLockerGame(int index) const { return mLockerGames[index & 1]; }
    const std::array<MivoVector2, 3>& GetMaskHookPositions() const { return mF.mMaskHookPos; }
    Image* GetBowlCursor() const { return mBowlCursor; }
    const std::shared_ptr<TLabirynth>& GetLabyrinth() const { return mLabyrinth; }

    // Every saved field with its start value, in the save's order.
    struct sSavedFields {
        std::array<std::shared_ptr<ActiveObject>, 3> mF1Stairs;
        std::array<std::shared_ptr<ActiveObject>, 3> mF1MaskHooks;
        std::array<std::shared_ptr<ActiveObject>, 2> mF1Lockers;
        std::shared_ptr<ActiveObject> mF1Chest;
        std::shared_ptr<ActiveObject> mF1Gate;
        std::shared_ptr<MinigamePointer> mF1GatePointer;
        std::array<std::shared_ptr<MinigamePointer>, 2> mF1LockerPointers;
        std::array<std::shared_ptr<Item>, 9> mF1Items;
        std::shared_ptr<HiddenObjectsList> mGoldList;
        HintPtr mHintF1Locker1;
        HintPtr mHintF1Locker2;
        std::array<std::shared_ptr<PatternHint>, 7> mPatternHints;
        std::array<int32_t, 3> mMaskTurns{};
        int32_t mMaskPattern = 0;
        std::array<bool, 3> mStairsOut{};
        std::array<bool, 3> mMaskRotating{};
        std::array<bool, 2> mLockerOpen{};
        bool mChestSlidOut = false;
        bool mBowlTaken = false;
        bool mChestOpen = false;
        bool mMask3Oiled = false;
        bool mKeyInserted = false;
        bool mKeyTurned = false;
        bool mGoldSearchActive = false;
        bool mGateOpen = false;
        std::array<MivoVector2, 3> mMaskHookPos{};
    };

protected:
    void ResetOwnState() override;
    void BuildScene() override;
    void AddHints() override;
    void StartStory() override;
    void UpdateLocation(float dt) override;
    // The list read back bound into the scene and the search; the water again.
    void AfterRead() override;
    // The chest still in the wall and the stairs in the wall are named where the wall draws them.
    bool SayWaitingThing(float x, float y) override;

private:
    MIVO_LOCATION_SERIALIZE
    MIVO_LOCATION_FIELDS

    void TurnMask(int index);
    eUseResult MaskUse(int index, ActiveObject& mask, std::shared_ptr<Item>& item);
    void ApplyMaskPattern();
    void SetStairs(bool stairs1, bool stairs2, bool stairs3);
    void FadeStairsShadow(bool direction);
    void SlideChestOut();
    void TryStartGoldSearch();
    void GoToLabyrinth();
    void RemoveItem(std::shared_ptr<Item>& item);
    void UpdatePatternHints();
    bool IsF1Current() const { return mCurrentSubGame == &mSubGameF1; }

    sSubGame mSubGameF1;
    Image* mBowlCursor = nullptr;
    std::array<std::shared_ptr<GamesBase>, 2> mLockerGames;
    std::shared_ptr<TLabirynth> mLabyrinth;

    sSavedFields mF;
};

} // namespace Mivo
