// TLocationE: chapter 3, five sub-scenes around the hub E1. A stone button under lianas, the balance that
// chips the rock to the right weight, two statues that lift a figure, two searches (E4, E5) and the three gates
// of E1 whose minigames lead to E3, E4 and out of the location through cutscene 4 to F.
#pragma once

#include "game/locations/LocationBase.h"
#include "game/locations/LocationERows.h"
#include "game/profile/LocationOrder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class ChangeLocationPtr;
class Cutscene;
class HiddenMatchingElements;
class HiddenObjectsList;
class ItemSlot;
class MinigamePointer;
class SlidersMinigame;
class TwoMatchingMinigame;

class TLocationE : public TLocationBase {
public:
    static constexpr const char* kClassName = "TLocationE";
    static constexpr const char* kNextClassName = NextLocationAfter(kClassName);
    static constexpr const char* kCutscene4 = "properties\\Cutscenes\\Cutscene4.xml";

    static constexpr const auto& kE1StartItems = ERows::kE1StartItems;
    static constexpr const auto& kMacheteItem = ItemRows::kMachete;
    static constexpr const auto& kRockItem = ERows::kRockItem;
    static constexpr const auto& kE2StartItems = ERows::kE2StartItems;
    static constexpr const auto& kBetterRockItem = ERows::kBetterRockItem;
    static constexpr const auto& kBowlWaterItem = ERows::kBowlWaterItem;
    static constexpr const auto& kRootStickItem = ERows::kRootStickItem;
    static constexpr const auto& kE3StartItems = ERows::kE3StartItems;
    static constexpr const auto& kFigureItem = ERows::kFigureItem;
    static constexpr const auto& kAxeItem = ERows::kAxeItem;
    static constexpr const auto& kE4SearchItems = ERows::kE4SearchItems;
    static constexpr const auto& kFruitsItem = ERows::kFruitsItem;
    static constexpr const auto& kE5SearchItems = ERows::kE5SearchItems;

    // The button's travel, pixels per second, and its presses.
    static constexpr float kButtonSpeed = 7.0f;
    static constexpr float kClickPress = 1.5f;
    static constexpr float kRockPress = 3.0f;
    static constexpr float kGateRise = -40.0f;
    static constexpr float kGateSeconds = 3.0f;
    static constexpr int kRootBlows = 3;
    static constexpr int kHammerBlows = 5;
    static constexpr float kTableSeconds = 4.0f;

    // Without an application, a location save's surrogate.
    explicit TLocationE(MivoAppBase* app = nullptr);
    ~TLocationE() override;

    std::string GetClassName() const override { return kClassName; }
    const sLocationDesc& GetDesc() const override;
    void Close() override;
    void mReset() override;
    void OnPanelClosed() override;
    void CancelPending() override;
    void OnItemPicked() override;

    // The one way every handler changes the sub-scene: the searches' HUD layouts, the arrival, the water.
    void SwitchToSubScene(sSubGame* target);

    // ---- handlers, registered by name

    void mGotoE1(ActiveObject& object);
    void mGotoE2(ActiveObject& object);
    void mGotoE3(ActiveObject& object);
    void mGotoE4(ActiveObject& object);
    void mGotoE5(ActiveObject& object);
    void mE1StonesClick(ActiveObject& object);
    void mE1ButtonClick(ActiveObject& object);
    void mE1FootprintsClick(ActiveObject& object);
    // One per gate: a click bound by name carries no gate number.
    void mE1ClickGate1(ActiveObject& object);
    void mE1EndGateClick(ActiveObject& object);
    void mE1ClickGate3(ActiveObject& object);
    void mE1WinSliders(int gate);
    eUseResult mE1TableUse(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mE1ButtonUse(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mE1StonesUse(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mE1TreeUse(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mE1LianasUse(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mE1GatesTest(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mE1BranchUse(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mE1RootUse(ActiveObject& object, std::shared_ptr<Item>& item);
    void mE1ButSlotFun(ItemSlot& slot, std::shared_ptr<Item>& item, bool put);
    void mE1DepressButton(float time);
    void mE1FadeTableSigns(bool on);
    void mSetButtonPressed(bool pressed);
    void mE1FadeWallSigns();
    void mE1AxeFinal();
    void mE2RockHit(int left);
    void mE2RockHitLast();
    void mE2RimClick(ActiveObject& object);
    void mE3CabinetClick(ActiveObject& object);
    eUseResult mE2RootUse(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mE2StreamUse(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mE2Balance1Use(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mE2TreeUse(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mE3CabinetUse(ActiveObject& object, std::shared_ptr<Item>& item);
    // "Statute" here and "Postument" below: saves name these handlers so, as the scene files name the statues.
    eUseResult mE3Statute1Use(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mE3Statute2Use(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mE3PedestalUse(ActiveObject& object, std::shared_ptr<Item>& item);
    void mE3EnableFigure();
    eUseResult mE4Shelf1Use(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mE4Shelf2Use(ActiveObject& object, std::shared_ptr<Item>& item);
    void mE4OpenPostument();
    void mE5Win();
    void mE4SpawnAxe();

    // ---- own operations

    void PressE1Button(float time, bool release, bool unblock, bool signsOff);
    float RevealFootprints(ActiveObject& footprints, bool fromClick);
    void ShowMessageDelayed(const std::string& text, float delay);
    void ActivateE1Gates();
    void LeaveLocation();
    void ShowCutscene4();
    void GoToLocationF();
    // E5's search started when E5 is current and the search neither started nor done.
    void StartE5Search();
    void StartE4HiddenObjects();
    // The figure, used on either shelf, starts E4's search; false for any other item.
    bool PutFigureOnShelf(std::shared_ptr<Item>& item);
    void AdvanceStatueTable();
    void AnimateAnimalHeads(float delay);
    void PlayTreeSounds();
    void PlayAnimalSounds();

    // The process-wide first-tick flags of the two sound loops and the delayed message's text, back to their
    // start values (tests).
    static void ResetProcessState();
    static bool IsTreeTickPending();
    static bool IsAnimalTickPending();

    // ---- for tests

    sSubGame& SubGame(int index) { return *mSubGames5[static_cast<size_t>(index < 0 || index > 4 ? 0 : index)]; }
    sSubGame& E1() { return mE1; }
    sSubGame& E2() { return mE2; }
    sSubGame& E3() { return mE3; }
    sSubGame& E4() { return mE4; }
    sSubGame& E5() { return mE5; }
    const std::shared_ptr<Scene>& GetCriticalMoments2() const { return mCriticalMoments2; }
    const std::shared_ptr<TwoMatchingMinigame>& GetMatchingGame() const { return mMatchingGame; }
    const std::shared_ptr<Cutscene>& GetCutscene4() const { return mCutscene4; }
    bool IsLeavingE() const { return mLeavingE; }

    // The saved fields, in their save order; public so the save's tests set and compare every one.
    struct sSavedFields {
        bool axeNoticeShown = false;
        std::shared_ptr<Item> figureItem;
        std::shared_ptr<ItemSlot> e1ButtonSlot;
        std::shared_ptr<ActiveObject> e1Table;
        std::shared_ptr<ActiveObject> e1Footprints;
        std::array<std::shared_ptr<ActiveObject>, 3> e1Gates;
        std::array<std::shared_ptr<MinigamePointer>, 3> gatePointers;
        // The tenth slot is never filled: saved as a null pointer in its place.
        std::array<std::shared_ptr<ChangeLocationPtr>, 10> arrows;
        std::shared_ptr<ActiveObject> e3Pedestal;
        std::shared_ptr<ActiveObject> e1Lianas;
        std::shared_ptr<HiddenObjectsList> E5HiddenObjects;
        std::shared_ptr<HiddenObjectsList> E4HiddenObjects;
        std::vector<std::shared_ptr<Item>> e4SearchItems;
        std::shared_ptr<ActiveObject> e4Shelf1;
        std::shared_ptr<ActiveObject> e4Shelf2;
        bool lianasOnTable = false;
        bool buttonPressed = false;
        bool tableSignsLit = false;
        bool scaleOnBalance = false;
        bool rockOnBalance = false;
        bool e2RootCut = false;
        bool statue1Hand = false;
        bool statue2Hat = false;
        bool statue2Fruits = false;
        bool statue1Water = false;
        bool e5SearchDone = false;
        bool e4SearchActive = false;
        bool footprintsRevealed = false;
        bool gameLaunched = false;
        std::array<bool, 3> gateOpen{};
        std::array<bool, 5> ArrivalFlags{};
        int32_t statueStages = 0;
        int32_t hammerHitsLeft = 0;
        int32_t axeCuts = 0;
    };
    sSavedFields& Fields() { return mF; }
    const sSavedFields& Fields() const { return mF; }

protected:
    // Every saved field back to its start value but the axe's notice, which outlives a reset, and the two lists,
    // which mReset replaces; the minigames let go.
    void ResetOwnState() override;
    void BuildScene() override;
    void AddHints() override;
    void StartStory() override;
    // The water of E2 as the read state has it.
    void AfterRead() override;

private:
    MIVO_LOCATION_SERIALIZE
    MIVO_LOCATION_FIELDS

    void BuildE1();
    void BuildE2();
    void BuildE3();
    void BuildE4();
    void BuildE5();
    void SetUpList(HiddenObjectsList& list, sSubGame& subGame, const char* const (*entries)[2], int each);
    // A search's items in the current sub-scene, without their glimmer; with a list to wait in, out of reach and
    // kept there until the search starts.
    void PlaceSearchItems(const sItemDescriptor* table, std::vector<std::shared_ptr<Item>>* waiting);
    // The water of E2 runs while E2 with its way back is current.
    void UpdateWaterSound();
    // The ambient loops started again after a load; ticks of an earlier start end there.
    void RestartLoops();
    // The loop's next tick 3 to 12 s on, unless the loops are started again before.
    void QueueAmbientTick(void (TLocationE::*loop)());
    // One tick of a sound loop: one of the sounds while E1, E2 or E5 is shown (the program's very first tick
    // silent), then the next tick.
    void PlayAmbientTick(const char* const* sounds, int count, bool& firstTick, void (TLocationE::*loop)());
    static std::string& DelayedMessageText();
    // The HUD from a search's list back to the inventory, whose items work again at its end.
    void HudToInventory();
    // The HUD to the list layout; the list shows once the panel is in place.
    void HudToList(const std::shared_ptr<HiddenObjectsList>& list);
    // The HUD into the layout, the widget turned on at its end (bound by name: a save keeps the change under way);
    // without a HUD, at once.
    template <class W>
    void HudTo(int mode, const std::shared_ptr<W>& shown);
    bool InSearch(const sSubGame* subGame) const;
    std::shared_ptr<HiddenObjectsList> ListOf(const sSubGame* subGame) const;
    void GoToDiscovered(sSubGame& target, const char* notebookId);
    void ClickGate(int gate, ActiveObject& object);
    void LaunchGate(int gate);
    eUseResult Offer(int statue, std::shared_ptr<Item>& item);

    sSubGame mE1;
    sSubGame mE2;
    sSubGame mE3;
    sSubGame mE4;
    sSubGame mE5;
    std::array<sSubGame*, 5> mSubGames5{{&mE1, &mE2, &mE3, &mE4, &mE5}};

    // Not saved.
    std::shared_ptr<Scene> mCriticalMoments2;
    std::shared_ptr<TwoMatchingMinigame> mMatchingGame;
    std::shared_ptr<SlidersMinigame> mSlidersGame;
    std::shared_ptr<HiddenMatchingElements> mHiddenMatchingGame;
    std::shared_ptr<Cutscene> mCutscene4;
    // Set by the way out; later triggers (the gate again, the trace message's end) do nothing.
    bool mLeavingE = false;
    // The way out from the completion report to cutscene 4, held as a story step.
    CommandPtr mLeaveStep;
    // Which start of the ambient loops is the live one.
    int mLoopRun = 0;

    sSavedFields mF;
};

} // namespace Mivo
